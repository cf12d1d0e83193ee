#pragma once
// The simulated Java side of the app: every static method of the app's Java class, recording
// its calls and answering settable values.
#include <optional>
#include <string>

namespace engine {
class Harness;
}

namespace pelmora {

inline constexpr const char* kJavaClass = "com/kestro/pelmoraline/Pelmora_EN";

class JavaSide {
public:
    // Registers the methods on the bridge (through engine::FakeJava). The harness gives the game
    // time, which the rewarded video's play status follows.
    explicit JavaSide(engine::Harness& harness);
    ~JavaSide();
    JavaSide(const JavaSide&) = delete;
    JavaSide& operator=(const JavaSide&) = delete;

    // `java NAME VALUE`; false with the reason for an unknown method or a bad value.
    bool setAnswer(const std::string& name, const std::string& value, std::string* error);
    // Whether the app asked to leave (the exit method was called).
    bool exitRequested() const { return exitRequested_; }

    // How long a rewarded video "plays" before it counts as watched, in game seconds.
    static constexpr double kVideoSeconds = 2.0;

private:
    engine::Harness& harness_;
    std::optional<double> videoStartedAt_;
    bool exitRequested_ = false;
};

}  // namespace pelmora
