#pragma once
// The simulated Java side of the app: every static method of the app's Java class, recording
// its calls and answering settable values.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

    // `java NAME VALUE`; false with the reason for an unknown method or a bad value. The store's
    // purchase method BillPayButtonCall takes "complete" (its default: the purchase completes),
    // "cancel" (it fails), "silent" (the store never answers) or "twice" (it completes and the
    // store reports it completed a second time), as well as "missing".
    bool setAnswer(const std::string& name, const std::string& value, std::string* error);
    // Whether the app asked to leave (the exit method was called).
    bool exitRequested() const { return exitRequested_; }
    // The calls the game made that found no method here ("class.method signature"): a method
    // this side does not have, or has with another signature. Methods dropped on purpose with
    // the answer "missing" are not listed; the game's fallback for them is what is wanted.
    const std::vector<std::string>& failedLookups() const { return failedLookups_; }

    // How long a rewarded video "plays" before it counts as watched, in game seconds.
    static constexpr double kVideoSeconds = 2.0;
    // How long the store takes to answer a purchase, in game seconds.
    static constexpr double kStoreSeconds = 1.0;
    // How long after its first report a store that answers twice repeats it.
    static constexpr double kRepeatSeconds = 0.5;

private:
    enum class StoreAnswer { Complete, Cancel, Silent, Twice };
    struct StoreReply {
        int product = 0;
        double due = 0;
        bool completed = false;
    };
    // Sends the store's answers that are due.
    void answerPurchases();

    engine::Harness& harness_;
    StoreAnswer storeAnswer_ = StoreAnswer::Complete;
    std::vector<StoreReply> storeReplies_;
    std::uint64_t storePoller_ = 0;
    std::optional<double> videoStartedAt_;
    bool exitRequested_ = false;
    std::vector<std::string> failedLookups_;
};

}  // namespace pelmora
