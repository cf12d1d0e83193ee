/*
 * Lets native code call methods by class name, method name and JNI-style signature, with
 * registered C++ functions playing the Java side. Registration accepts only signatures that can be
 * parsed, and call() relies on that to check argument and result types against the same text. A
 * call that cannot be made is logged or reported and gives an empty optional, and callInt() and
 * callString() narrow the result to one type.
 */
#include "engine/services/java_bridge.h"

#include <string_view>

#include "engine/base/log.h"

namespace engine {

namespace {

enum class JavaType { Int, String, Void };

struct Signature {
    std::vector<JavaType> params;
    JavaType result = JavaType::Void;
};

// Reads one type at the front of `s`; only the types the bridge carries.
std::optional<JavaType> readType(std::string_view& s, bool allowVoid) {
    constexpr std::string_view kString = "Ljava/lang/String;";
    if (s.starts_with('I')) {
        s.remove_prefix(1);
        return JavaType::Int;
    }
    // Void is allowed only as a result, so a V among the parameters makes the signature
    // unsupported.
    if (allowVoid && s.starts_with('V')) {
        s.remove_prefix(1);
        return JavaType::Void;
    }
    if (s.starts_with(kString)) {
        s.remove_prefix(kString.size());
        return JavaType::String;
    }
    return std::nullopt;
}

// Turns "(ILjava/lang/String;)V" into the parameters Int and String with the result Void.
std::optional<Signature> parseSignature(std::string_view s) {
    Signature sig;
    if (!s.starts_with('(')) return std::nullopt;
    s.remove_prefix(1);
    // Text that ends before the closing bracket, such as "(I", cannot loop forever: nothing is
    // left to read, so readType() fails.
    while (!s.starts_with(')')) {
        std::optional<JavaType> t = readType(s, false);
        if (!t) return std::nullopt;
        sig.params.push_back(*t);
    }
    s.remove_prefix(1);
    std::optional<JavaType> r = readType(s, true);
    // Leftover text is refused too, so "()VI" is not taken for "()V".
    if (!r || !s.empty()) return std::nullopt;
    sig.result = *r;
    return sig;
}

bool argsMatch(const Signature& sig, const std::vector<JavaArg>& args) {
    if (args.size() != sig.params.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        bool isInt = std::holds_alternative<int>(args[i]);
        // Parameters are only Int or String, so an argument that is not an int passes for a
        // String.
        if (isInt != (sig.params[i] == JavaType::Int)) return false;
    }
    return true;
}

}  // namespace

JavaBridge& JavaBridge::instance() {
    static JavaBridge bridge;
    return bridge;
}

bool JavaBridge::registerMethod(const std::string& className, const std::string& method,
                                const std::string& signature, JavaMethod fn) {
    if (!fn || !parseSignature(signature)) {
        log("java bridge: %s.%s%s not registered: %s", className.c_str(), method.c_str(), signature.c_str(),
            fn ? "unsupported signature" : "no function");
        return false;
    }
    // The key leaves out the signature, so overloads cannot coexist: registering the same method
    // with another signature replaces the first entry.
    methods_[{className, method}] = Entry{signature, std::move(fn)};
    // Forgets an earlier miss, so if the method is removed later, the next failed call is logged
    // again.
    reportedMissing_.erase({className, method, signature});
    return true;
}

void JavaBridge::unregisterMethod(const std::string& className, const std::string& method) {
    methods_.erase({className, method});
}

void JavaBridge::clear() {
    methods_.clear();
    reportedMissing_.clear();
}

bool JavaBridge::lookup(const std::string& className, const std::string& method,
                        const std::string& signature) const {
    auto it = methods_.find({className, method});
    // Signatures are compared as exact text, so a method registered under a different one counts
    // as missing.
    return it != methods_.end() && it->second.signature == signature;
}

std::optional<JavaResult> JavaBridge::call(const std::string& className, const std::string& method,
                                           const std::string& signature, const std::vector<JavaArg>& args) {
    if (!lookup(className, method, signature)) {
        // insert() reports true only for a new entry, so a call repeated every frame logs one
        // line, while the observer below hears of each miss.
        if (reportedMissing_.insert({className, method, signature}).second) {
            log("java bridge: %s.%s%s not found; call skipped", className.c_str(), method.c_str(),
                signature.c_str());
        }
        if (missObserver_) missObserver_(className, method, signature);
        return std::nullopt;
    }
    // The signature was checked at registration.
    Signature sig = *parseSignature(signature);
    // Checked before the function runs, so it can rely on the number of arguments and on which of
    // them are ints.
    if (!argsMatch(sig, args)) {
        log("java bridge: %s.%s%s called with arguments of other types; call skipped", className.c_str(),
            method.c_str(), signature.c_str());
        return std::nullopt;
    }
    // A copy, so that the method may replace or remove itself while it runs.
    JavaMethod fn = methods_.at({className, method}).fn;
    JavaResult result = fn(args);
    // The caller relies on the declared type; anything else is the Java side's fault.
    bool typeOk = (sig.result == JavaType::Void && std::holds_alternative<std::monostate>(result)) ||
                  (sig.result == JavaType::Int && std::holds_alternative<int>(result)) ||
                  (sig.result == JavaType::String && std::holds_alternative<std::string>(result));
    if (!typeOk) {
        log("java bridge: %s.%s%s answered a value of another type", className.c_str(), method.c_str(),
            signature.c_str());
        // A void caller expects no value, so the stray one is dropped and the call counts as made.
        // For the other types the answer is empty, although the method has already run.
        if (sig.result == JavaType::Void) return JavaResult{};
        return std::nullopt;
    }
    return result;
}

std::optional<int> JavaBridge::callInt(const std::string& className, const std::string& method,
                                       const std::string& signature, const std::vector<JavaArg>& args) {
    std::optional<JavaResult> r = call(className, method, signature, args);
    // An empty answer has several causes: no such method, refused arguments, a result of the wrong
    // type, or a signature that does not return an int. In the last case the method has still run.
    if (!r || !std::holds_alternative<int>(*r)) return std::nullopt;
    return std::get<int>(*r);
}

std::optional<std::string> JavaBridge::callString(const std::string& className, const std::string& method,
                                                  const std::string& signature,
                                                  const std::vector<JavaArg>& args) {
    std::optional<JavaResult> r = call(className, method, signature, args);
    // The same holds for strings; an empty string from the method is a real answer and differs
    // from no answer.
    if (!r || !std::holds_alternative<std::string>(*r)) return std::nullopt;
    return std::get<std::string>(*r);
}

}  // namespace engine
