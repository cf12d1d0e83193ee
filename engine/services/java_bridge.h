#pragma once
// The bridge to the app's Java side: static methods looked up by class, method name and
// JNI-style signature ("(II)V", "()I", "(Ljava/lang/String;)V", "()Ljava/lang/String;" ...).
// A caller looks a method up first and skips the call when the look-up fails.
#include <functional>
#include <map>
#include <optional>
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

    void registerMethod(const std::string& className, const std::string& method,
                        const std::string& signature, JavaMethod fn);
    void unregisterMethod(const std::string& className, const std::string& method);
    void clear();

    // Whether a static method with that name and signature exists.
    bool lookup(const std::string& className, const std::string& method, const std::string& signature) const;
    // Calls it; nothing when the look-up fails. Void methods answer std::monostate.
    std::optional<JavaResult> call(const std::string& className, const std::string& method,
                                   const std::string& signature, const std::vector<JavaArg>& args = {});
    // Convenience forms; nothing when the look-up fails or the result has another type.
    std::optional<int> callInt(const std::string& className, const std::string& method,
                               const std::string& signature, const std::vector<JavaArg>& args = {});
    std::optional<std::string> callString(const std::string& className, const std::string& method,
                                          const std::string& signature,
                                          const std::vector<JavaArg>& args = {});

private:
    struct Entry {
        std::string signature;
        JavaMethod fn;
    };
    std::map<std::pair<std::string, std::string>, Entry> methods_;
};

}  // namespace engine
