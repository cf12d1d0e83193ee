#pragma once
// The bridge to the app's Java side: static methods looked up by class, method name and
// JNI-style signature ("(II)V", "()I", "(Ljava/lang/String;)V", "()Ljava/lang/String;" ...).
// A caller looks a method up first and skips the call when the look-up fails.
// Arguments are int (I) and string (Ljava/lang/String;); results void (V), int or string.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace engine {

using JavaArg = std::variant<int, std::string>;
using JavaResult = std::variant<std::monostate, int, std::string>;
using JavaMethod = std::function<JavaResult(const std::vector<JavaArg>&)>;

class JavaBridge {
public:
    static JavaBridge& instance();

    // Registers (or replaces) the method of that class and name. A signature outside the
    // supported types, or an empty function, is refused with a log line.
    bool registerMethod(const std::string& className, const std::string& method, const std::string& signature,
                        JavaMethod fn);
    void unregisterMethod(const std::string& className, const std::string& method);
    void clear();

    // Whether a static method with that name and signature exists.
    bool lookup(const std::string& className, const std::string& method, const std::string& signature) const;
    // Calls it; nothing when the look-up fails or the arguments do not match the signature (the
    // call is skipped then; a missing method is logged once). Void methods answer std::monostate.
    // The method may register or unregister methods while it runs.
    std::optional<JavaResult> call(const std::string& className, const std::string& method,
                                   const std::string& signature, const std::vector<JavaArg>& args = {});
    // Convenience forms; nothing when the look-up fails or the result has another type.
    std::optional<int> callInt(const std::string& className, const std::string& method,
                               const std::string& signature, const std::vector<JavaArg>& args = {});
    std::optional<std::string> callString(const std::string& className, const std::string& method,
                                          const std::string& signature,
                                          const std::vector<JavaArg>& args = {});

    // Told of every call skipped because its look-up failed (class, method, signature), so that
    // a simulated Java side can tell a method it lacks from one it was told to drop.
    using MissObserver = std::function<void(const std::string& className, const std::string& method,
                                            const std::string& signature)>;
    void setMissObserver(MissObserver observer) { missObserver_ = std::move(observer); }

private:
    struct Entry {
        std::string signature;
        JavaMethod fn;
    };
    std::map<std::pair<std::string, std::string>, Entry> methods_;
    // Missing methods already reported, so that a poll every frame logs one line, not thousands.
    std::set<std::tuple<std::string, std::string, std::string>> reportedMissing_;
    MissObserver missObserver_;
};

}  // namespace engine
