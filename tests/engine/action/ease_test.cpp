/*
 * Checks the easing wrappers by looking at what they hand to the action inside them. One table of
 * curves feeds two loops: the first calls update() directly and reads the eased progress back from
 * a Probe, the second runs a real MoveTo frame by frame to its end. The remaining tests cover the
 * forwarding of start and stop to the inner action and the refusal of bad arguments.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "action_test_util.h"
#include "engine/base/log.h"

namespace engine::action_test {
namespace {

using EaseTest = ActionTest;
using MakeEase = std::function<ActionEase*(ActionInterval*)>;

// One easing under test. The factory takes the inner action as its argument, so the same row can
// wrap a Probe or a MoveTo.
struct Curve {
    const char* name;
    MakeEase make;
    std::vector<std::pair<float, float>> samples;  // progress -> eased progress
};

// In with rate r is t^r, so 0.5 gives 0.25 at rate 2; out is t^(1/r), so 0.25 gives 0.5. In-out
// squeezes the in curve into the first half and mirrors it: 0.25 gives 0.5 * 0.5^2 = 0.125, and
// 0.75 gives 1 - 0.125. Back and elastic samples leave the range 0 to 1, so eased progress must
// not be clamped.
std::vector<Curve> curves() {
    return {
        {"in, rate 2",
         [](ActionInterval* a) { return EaseIn::create(a, 2); },
         {{0.5f, 0.25f}, {0.1f, 0.01f}}},
        {"in, rate 1 is linear", [](ActionInterval* a) { return EaseIn::create(a, 1); }, {{0.3f, 0.3f}}},
        {"out, rate 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, {{0.25f, 0.5f}}},
        {"out, rate 0.5", [](ActionInterval* a) { return EaseOut::create(a, 0.5f); }, {{0.5f, 0.25f}}},
        {"out, rate 1 is linear", [](ActionInterval* a) { return EaseOut::create(a, 1); }, {{0.7f, 0.7f}}},
        {"in-out, rate 2",
         [](ActionInterval* a) { return EaseInOut::create(a, 2); },
         {{0.25f, 0.125f}, {0.5f, 0.5f}, {0.75f, 0.875f}}},
        {"in-out, rate 0.5",
         [](ActionInterval* a) { return EaseInOut::create(a, 0.5f); },
         {{0.25f, 0.5f * std::sqrt(0.5f)}, {0.75f, 1 - 0.5f * std::sqrt(0.5f)}}},
        {"sine in", [](ActionInterval* a) { return EaseSineIn::create(a); }, {{0.5f, 1 - std::sqrt(0.5f)}}},
        {"sine out", [](ActionInterval* a) { return EaseSineOut::create(a); }, {{0.5f, std::sqrt(0.5f)}}},
        {"sine in-out",
         [](ActionInterval* a) { return EaseSineInOut::create(a); },
         {{0.25f, (1 - std::sqrt(0.5f)) / 2}, {0.5f, 0.5f}}},
        {"exponential in", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, {{0.9f, 0.499f}}},
        {"exponential out",
         [](ActionInterval* a) { return EaseExponentialOut::create(a); },
         {{0.1f, 0.5f}, {0.5f, 1 - 1.0f / 32}}},
        {"exponential in-out",
         [](ActionInterval* a) { return EaseExponentialInOut::create(a); },
         {{0.45f, 0.25f}, {0.5f, 0.5f}, {0.55f, 0.75f}}},
        {"back in", [](ActionInterval* a) { return EaseBackIn::create(a); }, {{0.5f, -0.0876975f}}},
        {"back out", [](ActionInterval* a) { return EaseBackOut::create(a); }, {{0.5f, 1.0876975f}}},
        {"back in-out", [](ActionInterval* a) { return EaseBackInOut::create(a); }, {{0.5f, 0.5f}}},
        {"bounce out",
         [](ActionInterval* a) { return EaseBounceOut::create(a); },
         {{0.5f, 0.765625f}, {1 / 2.75f, 1}}},
        {"bounce in", [](ActionInterval* a) { return EaseBounceIn::create(a); }, {{0.5f, 0.234375f}}},
        {"bounce in-out", [](ActionInterval* a) { return EaseBounceInOut::create(a); }, {{0.5f, 0.5f}}},
        {"quadratic in", [](ActionInterval* a) { return EaseQuadraticIn::create(a); }, {{0.5f, 0.25f}}},
        {"quadratic out", [](ActionInterval* a) { return EaseQuadraticOut::create(a); }, {{0.5f, 0.75f}}},
        {"quadratic in-out",
         [](ActionInterval* a) { return EaseQuadraticInOut::create(a); },
         {{0.25f, 0.125f}, {0.75f, 0.875f}}},
        {"elastic in", [](ActionInterval* a) { return EaseElasticIn::create(a); }, {{0.5f, -0.015625f}}},
        {"elastic out", [](ActionInterval* a) { return EaseElasticOut::create(a); }, {{0.5f, 1.015625f}}},
        {"elastic in-out", [](ActionInterval* a) { return EaseElasticInOut::create(a); }, {{0.5f, 0.5f}}},
    };
}

TEST_F(EaseTest, CurvesEndExactlyAndPassThroughTheirMidpoints) {
    for (const Curve& c : curves()) {
        SCOPED_TRACE(c.name);
        Probe* probe = Probe::create();
        ActionEase* ease = c.make(probe);
        ASSERT_NE(ease, nullptr);
        EXPECT_EQ(ease->getInnerAction(), probe);
        ease->startWithTarget(Node::create());
        // Both ends are compared without tolerance, because a formula alone can miss them: 2^(10(t
        // - 1)) - 0.001, which fits the sample 0.499 at 0.9, gives about -0.00002 at 0 and 0.999
        // at 1.
        ease->update(0);
        EXPECT_EQ(probe->last, 0.0f);
        ease->update(1);
        EXPECT_EQ(probe->last, 1.0f);
        for (const auto& [t, expected] : c.samples) {
            ease->update(t);
            EXPECT_NEAR(probe->last, expected, 2e-5) << "at " << t;
        }
    }
}

TEST_F(EaseTest, EasedMoveLandsExactlyOnItsTarget) {
    for (const Curve& c : curves()) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setPosition(3, 4);
        ActionEase* ease = c.make(MoveTo::create(0.35f, Vec2(123.4f, -56.7f)));
        EXPECT_FLOAT_EQ(ease->getDuration(), 0.35f);
        EXPECT_GT(runToEnd(ease, node, 1.0f / 60), 0);
        // Exact equality needs a final eased progress of exactly 1, also for curves that overshoot
        // on the way; ending at 0.999 would leave x about 0.12 short.
        EXPECT_EQ(node->getPosition(), Vec2(123.4f, -56.7f));
    }
}

TEST_F(EaseTest, StopReachesTheInnerAction) {
    std::vector<std::string> log;
    ActionEase* ease = EaseExponentialOut::create(Recorder::create(1, "r", &log));
    ease->startWithTarget(Node::create());
    // A tenth of the one-second duration eases to 1 - 2^-1 = 0.5, hence the 0.50 in the log: the
    // inner action receives eased progress, not elapsed time.
    ease->step(0.1f);
    ease->stop();
    EXPECT_THAT(log, ::testing::ElementsAre("r start", "r update 0.50", "r stop"));
}

TEST_F(EaseTest, BadArgumentsGiveNullAndOneLogLine) {
    // The rows hold functions, so no action is created until the sink below is in place to count
    // its log lines.
    const std::vector<std::pair<const char*, std::function<Action*()>>> cases = {
        {"no inner action", [] { return EaseSineOut::create(nullptr); }},
        {"no inner action with a rate", [] { return EaseIn::create(nullptr, 2); }},
        {"zero rate", [] { return EaseOut::create(DelayTime::create(1), 0); }},
        {"negative rate", [] { return EaseInOut::create(DelayTime::create(1), -2); }},
        {"nan rate", [] { return EaseIn::create(DelayTime::create(1), std::nanf("")); }},
        {"zero period", [] { return EaseElasticOut::create(DelayTime::create(1), 0); }},
    };
    std::vector<std::string> lines;
    // The sink captures a local vector by reference, so the previous sink must be put back before
    // this function returns. EXPECT carries on after a failure, which keeps the restore reachable.
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        lines.clear();
        EXPECT_EQ(make(), nullptr);
        EXPECT_EQ(lines.size(), 1u);
    }
    setLogSink(previous);
}

}  // namespace
}  // namespace engine::action_test
