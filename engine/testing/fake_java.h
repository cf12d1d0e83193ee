#pragma once
// A simulated Java side for the bridge: methods that record every call and answer settable
// values. The host declares the app's methods here; tests can declare their own.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/recent_record.h"
#include "engine/services/java_bridge.h"

namespace engine {

class FakeJava {
public:
    struct Call {
        std::string method;
        std::vector<JavaArg> args;
    };
    // Computes the answer when none was set explicitly (e.g. a status that changes with time).
    using Answerer = std::function<JavaResult(const std::vector<JavaArg>&)>;

    static FakeJava& instance();

    // Registers the method on the bridge. Void methods answer nothing; others answer
    // `defaultAnswer`, or what `answerer` computes, until an answer is set.
    void addMethod(const std::string& className, const std::string& method, const std::string& signature,
                   JavaResult defaultAnswer = {}, Answerer answerer = {});
    // From now on the method answers `value` (an integer for "I" results, any text for strings).
    // "missing" unregisters the method so that look-ups fail; any other value registers it again.
    // "default" drops a set answer: the method answers its default (or computed) answer again.
    // False, with the reason, for an unknown method or a value of the wrong kind.
    bool setAnswer(const std::string& method, const std::string& value, std::string* error);
    // Every method is unregistered and forgotten, with the record.
    void clear();

    bool isRegistered(const std::string& method) const;
    // Whether the method was declared (registered, or dropped by "missing").
    bool isDeclared(const std::string& method) const { return methods_.count(method) != 0; }
    // The calls since the record was last drained, oldest first; only the most recent
    // kCallRecordLimit are kept, so a long run that nobody drains stays flat.
    static constexpr std::size_t kCallRecordLimit = 4096;
    const std::vector<Call>& calls() const { return calls_.entries(); }
    // {"calls": [[method, arg, ...], ...]} of the calls since the last dump; clears the record.
    std::string takeCallsJson();
    // Calls of the method since the record was last cleared (tests).
    std::size_t countCalls(const std::string& method) const;

    // Invoked after each recorded call (the host ends its loop on the exit method).
    void setCallObserver(std::function<void(const Call&)> fn) { observer_ = std::move(fn); }

private:
    struct Method {
        std::string className;
        std::string signature;
        JavaResult defaultAnswer;
        Answerer answerer;
        std::optional<JavaResult> answer;
        bool registered = false;
    };
    void registerOnBridge(const std::string& name, Method& m);
    std::map<std::string, Method> methods_;
    RecentRecord<Call> calls_{kCallRecordLimit};
    std::function<void(const Call&)> observer_;
};

}  // namespace engine
