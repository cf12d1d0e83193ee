/*
 * Answers the bridge's Java calls from a table of methods kept by name. Declaring a method puts a
 * handler on the JavaBridge; a call runs that handler, which records it, picks the answer from the
 * table and then tells the observer. Answers set between calls change the table, so the next call
 * sees them. The JSON dump and the call counter read the same record, and the dump empties it.
 */
#include "engine/testing/fake_java.h"

#include <charconv>

#include "engine/testing/json_util.h"

namespace engine {

using testing_detail::JsonWriter;
using testing_detail::writeString;

namespace {

// The character after the closing parenthesis gives the result's kind: "(I)V" gives 'V' and
// "()Ljava/lang/String;" gives 'L'. A signature without ')' or with nothing after it counts as
// void.
char resultKind(const std::string& signature) {
    auto close = signature.find(')');
    if (close == std::string::npos || close + 1 >= signature.size()) return 'V';
    return signature[close + 1];
}

}  // namespace

FakeJava& FakeJava::instance() {
    static FakeJava fake;
    return fake;
}

void FakeJava::registerOnBridge(const std::string& name, Method& m) {
    m.registered = true;
    // The handler keeps the name, not a reference to m, and looks the method up at each call. A
    // new answer thus takes effect without registering again, and a name no longer in the table
    // gives a default-constructed result.
    JavaBridge::instance().registerMethod(m.className, name, m.signature,
                                          [this, name](const std::vector<JavaArg>& args) -> JavaResult {
                                              // Kept apart: the observer may clear the fake.
                                              Call call{name, args};
                                              // Recorded before the answer is worked out, so an
                                              // answerer that counts calls finds the present one
                                              // included.
                                              calls_.push(call);
                                              JavaResult result;
                                              auto it = methods_.find(name);
                                              if (it != methods_.end()) {
                                                  const Method& m = it->second;
                                                  // A set answer goes before the answerer, and the
                                                  // answerer before the default.
                                                  if (m.answer)
                                                      result = *m.answer;
                                                  else if (m.answerer)
                                                      result = m.answerer(args);
                                                  else
                                                      result = m.defaultAnswer;
                                              }
                                              // The result is settled by now: an answer the
                                              // observer sets applies from the next call on.
                                              if (observer_) observer_(call);
                                              return result;
                                          });
}

void FakeJava::addMethod(const std::string& className, const std::string& method,
                         const std::string& signature, JavaResult defaultAnswer, Answerer answerer) {
    // The table is keyed by the method name without the class, so declaring a name again replaces
    // its entry and drops an answer set earlier.
    Method& m = methods_[method];
    m = Method{className, signature, std::move(defaultAnswer), std::move(answerer), std::nullopt, false};
    registerOnBridge(method, m);
}

bool FakeJava::setAnswer(const std::string& method, const std::string& value, std::string* error) {
    auto it = methods_.find(method);
    if (it == methods_.end()) {
        if (error) *error = "unknown Java method '" + method + "'";
        return false;
    }
    Method& m = it->second;
    // Both reserved words are tested before the result's kind, so a method that returns text
    // cannot be made to answer "missing" or "default" literally.
    if (value == "missing") {
        JavaBridge::instance().unregisterMethod(m.className, method);
        m.registered = false;
        return true;
    }
    if (value == "default") {
        m.answer.reset();
        if (!m.registered) registerOnBridge(method, m);
        return true;
    }
    switch (resultKind(m.signature)) {
        case 'I': {
            int v = 0;
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
            // The whole text must be a number that fits an int: "-3" passes, while "12x", "+5" and
            // "99999999999" are refused. A refusal returns before the answer or the registration
            // is touched.
            if (value.empty() || ec != std::errc() || ptr != value.data() + value.size()) {
                if (error) *error = "Java method " + method + " answers an integer, not '" + value + "'";
                return false;
            }
            m.answer = JavaResult(v);
            break;
        }
        case 'L':
            m.answer = JavaResult(value);
            break;
        default:
            break;  // a void method answers nothing; the value only brings it back
    }
    if (!m.registered) registerOnBridge(method, m);
    return true;
}

void FakeJava::clear() {
    // The bridge is emptied before the table, because the class names it needs are in the table.
    // Methods dropped by "missing" are off the bridge already.
    for (auto& [name, m] : methods_)
        if (m.registered) JavaBridge::instance().unregisterMethod(m.className, name);
    methods_.clear();
    calls_.clear();
    observer_ = nullptr;
}

bool FakeJava::isRegistered(const std::string& method) const {
    auto it = methods_.find(method);
    return it != methods_.end() && it->second.registered;
}

std::string FakeJava::takeCallsJson() {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    w.Key("calls");
    w.StartArray();
    for (const Call& call : calls_.entries()) {
        w.StartArray();
        writeString(w, call.method);
        for (const JavaArg& arg : call.args) {
            // An argument that is no int has to be a string here; std::get throws for another
            // type.
            if (const int* i = std::get_if<int>(&arg))
                w.Int(*i);
            else
                writeString(w, std::get<std::string>(arg));
        }
        w.EndArray();
    }
    w.EndArray();
    w.EndObject();
    calls_.clear();
    return buffer.GetString();
}

// Counts within the kept record, so calls pushed out by the record limit or drained by
// takeCallsJson are not included.
std::size_t FakeJava::countCalls(const std::string& method) const {
    std::size_t n = 0;
    for (const Call& c : calls_.entries()) n += c.method == method;
    return n;
}

}  // namespace engine
