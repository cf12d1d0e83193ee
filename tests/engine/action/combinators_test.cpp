/*
 * Steps sequences, spawns, repeats and eases by hand, without an action manager, and checks what
 * happens to their parts, in which order and in which frame. Most tests hand a combinator parts
 * that append to a local log or bump a counter, feed it chosen time steps and compare the record
 * with the exact one expected. Actions and nodes come from the autorelease pool and live until the
 * fixture drains it after the test body. By then the local logs are gone, so a recorder must not
 * write to its log while it is destroyed.
 */
#include <functional>
#include <string>
#include <vector>

#include "action_test_util.h"
#include "engine/base/log.h"

namespace engine::action_test {
namespace {

using ::testing::ElementsAre;
using CombinatorTest = ActionTest;

constexpr float kFrame = 1.0f / 60;

// Both steps last 0.5 s. After 0.3 s the first is at 0.3 / 0.5 = 0.60. At 0.6 s it gets its
// closing 1.00 and its stop, and the 0.1 s beyond its end puts the second at 0.20 in the same step
// call.
TEST_F(CombinatorTest, SequenceFinishesEachStepWithUpdateOneAndStopBeforeTheNext) {
    std::vector<std::string> log;
    Node* node = Node::create();
    Sequence* seq = Sequence::create(Recorder::create(0.5f, "a", &log), Recorder::create(0.5f, "b", &log));
    seq->startWithTarget(node);
    EXPECT_TRUE(log.empty());  // steps start when the sequence reaches them
    seq->step(0.3f);
    seq->step(0.3f);
    seq->step(0.4f);
    EXPECT_TRUE(seq->isDone());
    seq->stop();
    EXPECT_THAT(log, ElementsAre("a start", "a update 0.60", "a update 1.00", "a stop", "b start",
                                 "b update 0.20", "b update 1.00", "b stop"));
}

TEST_F(CombinatorTest, SequenceCarriesLeftoverTimeIntoTheNextStep) {
    // 1.2 + 0.16 + 0.15 s: the reply comes 1.51 s after the start, in frame 91 of 1/60 s.
    int calls = 0;
    int callFrame = 0;
    int frame = 0;
    Node* node = Node::create();
    Sequence* seq = Sequence::create(DelayTime::create(1.2f), DelayTime::create(0.16f),
                                     DelayTime::create(0.15f), CallFunc::create([&] {
                                         ++calls;
                                         callFrame = frame;
                                     }));
    EXPECT_FLOAT_EQ(seq->getDuration(), 1.51f);
    seq->startWithTarget(node);
    bool done = false;
    // The limit of 200 keeps a sequence that never ends from hanging the test. The frame is
    // counted before the step, so the call-back sees the number of the frame it runs in: 1.51 s x
    // 60 = 90.6, which rounds up to 91.
    while (!done && frame < 200) {
        ++frame;
        done = stepOnce(seq, kFrame);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callFrame, 91);
    EXPECT_EQ(frame, 91);
}

TEST_F(CombinatorTest, StepsWithoutDurationRunInTheFrameThePreviousStepEnds) {
    std::vector<std::string> log;
    // The text pointer is captured by value because the call-back runs long after this helper has
    // returned; the log outlives the sequence's steps and can be captured by reference.
    auto mark = [&](const char* s) { return CallFunc::create([&log, s] { log.push_back(s); }); };
    Node* node = Node::create();
    Sequence* seq =
        Sequence::create(mark("first"), DelayTime::create(0.1f), mark("a"), mark("b"), DelayTime::create(0),
                         Show::create(), mark("c"), DelayTime::create(0.1f), mark("last"));
    // Hidden beforehand, so that the node being visible later proves that Show ran, in the same
    // frame as its neighbours.
    node->setVisible(false);
    seq->startWithTarget(node);
    EXPECT_TRUE(log.empty());
    // Even a leading call-back waits for the first step; starting the sequence runs nothing. The
    // second step reaches 0.1 s and runs everything up to the next delay that has a length,
    // passing through the delay of 0 s.
    seq->step(0.05f);
    EXPECT_THAT(log, ElementsAre("first"));
    seq->step(0.05f);
    EXPECT_THAT(log, ElementsAre("first", "a", "b", "c"));
    EXPECT_TRUE(node->isVisible());
    EXPECT_FALSE(stepOnce(seq, 0.05f));
    EXPECT_TRUE(stepOnce(seq, 0.05f));
    EXPECT_THAT(log, ElementsAre("first", "a", "b", "c", "last"));
}

TEST_F(CombinatorTest, AnEmptySequenceEndsOnItsFirstStep) {
    // An empty list is valid input and gives a real action, unlike a list that holds a null step.
    Sequence* seq = Sequence::create(std::vector<FiniteTimeAction*>{});
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(runToEnd(seq, Node::create(), kFrame), 1);
}

// A call-back that stops its sequence (as removing the node with clean-up or stopping by tag
// does through the action manager) ends it there, even for steps due in the same frame.
TEST_F(CombinatorTest, ACallBackThatStopsItsSequenceEndsIt) {
    std::vector<std::string> log;
    Sequence* seq = nullptr;
    RefPtr<Sequence> holder;
    auto stopper = [&] {
        return CallFunc::create([&] {
            log.push_back("stop");
            // The stop comes before the reference is dropped, since the sequence may be destroyed
            // once the holder lets go. This happens inside the sequence's own step, which must
            // therefore survive losing its last outside reference.
            seq->stop();
            holder.reset();  // the manager drops its reference
        });
    };
    auto after = [&] { return CallFunc::create([&] { log.push_back("after"); }); };
    // The call-backs capture the variable by reference because it is still null while they are
    // being built; it is set before the first step can run them.
    seq = Sequence::create(DelayTime::create(0.1f), stopper(), after(), DelayTime::create(0.1f), after());
    holder.reset(seq);
    AutoreleasePool::instance().clear();  // only the holder keeps the sequence now
    seq->startWithTarget(Node::create());
    // Reaches the end of the delay exactly, so the first "after" is due in this same call and only
    // the stop holds it back. The sequence pointer is not used from here on, as its object may be
    // gone.
    seq->step(0.1f);
    EXPECT_THAT(log, ElementsAre("stop"));
}

TEST_F(CombinatorTest, StoppingAnEasedSequenceFromItsCallBackEndsIt) {
    std::vector<std::string> log;
    Node* node = Node::create();
    ActionEase* ease = nullptr;
    Sequence* inner =
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                             log.push_back("stop");
                             // Stops the outer ease, not the sequence the call-back sits in, so
                             // the stop has to travel inwards while the inner sequence is still in
                             // the middle of its update.
                             ease->stop();
                         }),
                         CallFunc::create([&] { log.push_back("after"); }), DelayTime::create(0.5f));
    ease = EaseSineInOut::create(inner);
    ease->startWithTarget(node);
    // Goes on stepping after the stop, up to the full second, so that a later call-back wrongly
    // run by a stopped ease would show up in the log.
    for (int i = 0; i < 10; ++i) ease->step(0.1f);
    EXPECT_THAT(log, ElementsAre("stop"));
}

TEST_F(CombinatorTest, CallBacksInsideAnEasedSequenceFireAtEasedTime) {
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        int frame;  // of 0.1 s
    };
    // With rate 2, easing in gives 0.49 in frame 7 and 0.64 in frame 8, so the half is passed in
    // frame 8. Easing out gives about 0.45 in frame 2 and 0.55 in frame 3.
    const std::vector<Case> cases = {
        {"linear", [](ActionInterval* a) { return a; }, 5},
        {"ease in, rate 2: t^2 >= 0.5", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 8},
        {"ease out, rate 2: sqrt(t) >= 0.5", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 3},
        {"eased with rate 1", [](ActionInterval* a) { return EaseOut::create(a, 1); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int frame = 0;
        int fired = 0;
        Sequence* seq = Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { fired = frame; }),
                                         DelayTime::create(0.5f));
        ActionInterval* a = c.wrap(seq);
        a->startWithTarget(Node::create());
        while (frame < 10) {
            ++frame;
            if (stepOnce(a, 0.1f)) break;
        }
        EXPECT_EQ(fired, c.frame);
        // Easing moves the call-back but not the end: each variant still takes the full ten
        // frames.
        EXPECT_EQ(frame, 10);
    }
}

// The spawn lasts as long as its longest part. The short part is finished and stopped in the step
// that passes its 0.2 s, while the long one is at 0.3 / 0.5 = 0.60, and it gets no further updates
// while the rest runs.
TEST_F(CombinatorTest, SpawnRunsTogetherAndPadsTheShorterOnes) {
    std::vector<std::string> log;
    Node* node = Node::create();
    Spawn* spawn = Spawn::create(Recorder::create(0.2f, "short", &log), Recorder::create(0.5f, "long", &log));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.5f);
    spawn->startWithTarget(node);
    EXPECT_THAT(log, ElementsAre("short start", "long start"));
    log.clear();
    spawn->step(0.3f);
    EXPECT_THAT(log, ElementsAre("short update 1.00", "short stop", "long update 0.60"));
    log.clear();
    EXPECT_TRUE(stepOnce(spawn, 0.3f));
    EXPECT_THAT(log, ElementsAre("long update 1.00", "long stop"));
}

TEST_F(CombinatorTest, StoppingASpawnStopsOnlyThePartsStillRunning) {
    std::vector<std::string> log;
    Node* node = Node::create();
    Spawn* spawn = Spawn::create(Recorder::create(0.2f, "short", &log), Recorder::create(0.5f, "long", &log));
    spawn->startWithTarget(node);
    spawn->step(0.3f);
    log.clear();
    // The short part had its stop during the step above, and the log was cleared since, so a
    // second stop would appear here.
    spawn->stop();
    EXPECT_THAT(log, ElementsAre("long stop"));
}

TEST_F(CombinatorTest, RepeatStopsTheInnerActionBeforeRestartingIt) {
    std::vector<std::string> log;
    Node* node = Node::create();
    Repeat* repeat = Repeat::create(Recorder::create(0.25f, "r", &log), 3);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 0.75f);
    // Leftover time carries: 0.2 s frames end the cycles inside frames 2, 3 and 4.
    EXPECT_EQ(runToEnd(repeat, node, 0.2f), 4);
    // Frame 2 ends at 0.4 s, 0.15 s into the second cycle, hence 0.15 / 0.25 = 0.60; frame 3 ends
    // 0.1 s into the third, hence 0.40.
    EXPECT_THAT(
        log, ElementsAre("r start", "r update 0.80", "r update 1.00", "r stop", "r start", "r update 0.60",
                         "r update 1.00", "r stop", "r start", "r update 0.40", "r update 1.00", "r stop"));
}

// The jitter notes its start position when started and restores it when stopped. A repeat that
// restarted it without the stop would make a displaced position the new start, and the node would
// wander off.
TEST_F(CombinatorTest, RepeatedJitterComesBackToItsStartPosition) {
    Node* node = Node::create();
    node->setPosition(100, 200);
    Repeat* repeat = Repeat::create(Jitter::create(0.1f), 5);
    runToEnd(repeat, node, kFrame);
    EXPECT_EQ(node->getPosition(), Vec2(100, 200));

    // A cycle of 0.07 s is 4.2 frames, so cycles end inside frames. After 100 frames, about 1.67
    // s, 23 cycles are over and the 24th is under way, which makes the final stop put the node
    // back.
    RepeatForever* forever = RepeatForever::create(Jitter::create(0.07f));
    forever->startWithTarget(node);
    for (int i = 0; i < 100; ++i) forever->step(kFrame);
    EXPECT_FALSE(forever->isDone());
    forever->stop();
    EXPECT_EQ(node->getPosition(), Vec2(100, 200));
}

TEST_F(CombinatorTest, RepeatForeverCarriesLeftoverTimeAcrossCycles) {
    std::vector<std::string> log;
    Node* node = Node::create();
    RepeatForever* forever = RepeatForever::create(Recorder::create(0.25f, "r", &log));
    forever->startWithTarget(node);
    forever->step(0.2f);
    forever->step(0.2f);
    // One long step closes three cycles. Those that begin and end within it get a single update at
    // 1.00, and the last 0.1 s goes to a fifth cycle, at 0.40.
    forever->step(0.7f);  // 1.1 s: cycles end at 0.25, 0.5, 0.75 and 1.0
    EXPECT_THAT(log, ElementsAre("r start", "r update 0.80", "r update 1.00", "r stop",  // 0.25
                                 "r start", "r update 0.60", "r update 1.00", "r stop",  // 0.5
                                 "r start", "r update 1.00", "r stop",                   // 0.75
                                 "r start", "r update 1.00", "r stop",                   // 1.0
                                 "r start", "r update 0.40"));
}

// An instant action uses up no time, so carrying leftover time into further cycles would never end
// the frame; one run per step is the rule instead.
TEST_F(CombinatorTest, RepeatForeverOfAnInstantActionRunsItOncePerFrame) {
    int calls = 0;
    RepeatForever* forever = RepeatForever::create(CallFunc::create([&] { ++calls; }));
    forever->startWithTarget(Node::create());
    for (int i = 0; i < 3; ++i) forever->step(kFrame);
    EXPECT_EQ(calls, 3);
}

TEST_F(CombinatorTest, CombinatorsUseTheActionsTheyAreGivenWithoutCloning) {
    struct Case {
        const char* name;
        std::function<Action*(Recorder*)> wrap;
    };
    const std::vector<Case> cases = {
        {"sequence", [](Recorder* r) { return Sequence::create(DelayTime::create(0.1f), r); }},
        {"spawn", [](Recorder* r) { return Spawn::create(r, DelayTime::create(0.1f)); }},
        {"repeat", [](Recorder* r) { return Repeat::create(r, 2); }},
        {"repeat forever", [](Recorder* r) { return RepeatForever::create(r); }},
        {"ease", [](Recorder* r) { return EaseIn::create(r, 2); }},
        {"nested",
         [](Recorder* r) {
             return RepeatForever::create(EaseSineInOut::create(Sequence::create(Spawn::create(r))));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        Recorder* r = Recorder::create(0.2f, "r", &log);
        // The precondition of the test: a combinator that cloned its part would get null here, and
        // the counters below belong to this very object.
        ASSERT_EQ(r->clone(), nullptr);
        Action* a = c.wrap(r);
        ASSERT_NE(a, nullptr);
        a->startWithTarget(Node::create());
        for (int i = 0; i < 3; ++i) a->step(0.1f);
        a->stop();
        EXPECT_GE(r->starts, 1);
        // Holds both for a part cut off by the stop and for one that had already ended. In the
        // spawn case the recorder ends at 0.2 s, so the final stop must not reach it again.
        EXPECT_EQ(r->starts, r->stops);
        EXPECT_EQ(a->clone(), nullptr);  // a combinator of an uncloneable action cannot be cloned
    }
}

TEST_F(CombinatorTest, ClonedSequencesRunOnTheirOwn) {
    Node* a = Node::create();
    Node* b = Node::create();
    // Three stages of 0.2 s each: the move, the spawn by its longer part, and two turns of 0.1 s.
    // Six steps of 0.1 s cover them.
    Sequence* seq = Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)),
                                     Spawn::create(FadeOut::create(0.1f), ScaleTo::create(0.2f, 2)),
                                     Repeat::create(RotateBy::create(0.1f, 30), 2));
    Sequence* copy = seq->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->getDuration(), seq->getDuration());
    seq->startWithTarget(a);
    copy->startWithTarget(b);
    // Stepping both in turn would reveal progress or a target shared between the original and its
    // copy.
    for (int i = 0; i < 6; ++i) {
        seq->step(0.1f);
        copy->step(0.1f);
    }
    for (Node* n : {a, b}) {
        EXPECT_EQ(n->getPosition(), Vec2(10, 0));
        EXPECT_EQ(n->getOpacity(), 0);
        EXPECT_EQ(n->getScaleX(), 2);
        EXPECT_FLOAT_EQ(n->getRotation(), 60);
    }
}

TEST_F(CombinatorTest, RestartingASequenceRunsItFromTheBeginning) {
    std::vector<std::string> log;
    Sequence* seq = Sequence::create(Recorder::create(0.2f, "a", &log), Recorder::create(0.2f, "b", &log));
    Node* node = Node::create();
    seq->startWithTarget(node);
    // Leaves the sequence halfway through its second step, so a restart that kept the old position
    // would not log the first step again.
    seq->step(0.3f);
    seq->stop();
    log.clear();
    runToEnd(seq, node, 0.2f);
    // The first 0.2 s step ends "a" exactly, so "b" starts in it with no time left over and gets
    // an update at 0.00.
    EXPECT_THAT(log, ElementsAre("a start", "a update 1.00", "a stop", "b start", "b update 0.00",
                                 "b update 1.00", "b stop"));
}

TEST_F(CombinatorTest, BadArgumentsGiveNullAndOneLogLine) {
    DelayTime* d = DelayTime::create(1);
    // Each case is a function, so that the faulty call is made only once the log sink below is in
    // place.
    const std::vector<std::pair<const char*, std::function<Action*()>>> cases = {
        {"null step", [=] { return Sequence::create(d, static_cast<FiniteTimeAction*>(nullptr)); }},
        {"null step in a vector",
         [=] {
             return Sequence::create(std::vector<FiniteTimeAction*>{nullptr, d});
         }},
        {"null spawn part", [=] { return Spawn::create(static_cast<FiniteTimeAction*>(nullptr), d); }},
        {"same part twice", [=] { return Spawn::create(d, d); }},
        {"null repeat", [] { return Repeat::create(nullptr, 2); }},
        {"null repeat forever", [] { return RepeatForever::create(nullptr); }},
    };
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        lines.clear();
        EXPECT_EQ(make(), nullptr);
        EXPECT_EQ(lines.size(), 1u);
    }
    // The sink writes to a local vector, so it must be replaced before the test returns. The
    // checks in the loop do not leave the function on failure, so this line is still reached.
    setLogSink(previous);
}

// Steps of a sequence run one at a time, so one object can serve three times, each run starting
// where the last left the node: 3 x 5 = 15. A spawn refuses the same part twice.
TEST_F(CombinatorTest, TheSameStepTwiceInASequenceRunsTwice) {
    Node* node = Node::create();
    MoveBy* step = MoveBy::create(0.1f, Vec2(5, 0));
    runToEnd(Sequence::create(step, step, step), node, kFrame);
    EXPECT_EQ(node->getPosition(), Vec2(15, 0));
}

TEST_F(CombinatorTest, RepeatZeroTimesDoesNothing) {
    std::vector<std::string> log;
    // Zero repeats still give a valid action, done on its first step, and the inner action is not
    // even started.
    EXPECT_EQ(runToEnd(Repeat::create(Recorder::create(1, "r", &log), 0), Node::create(), kFrame), 1);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace engine::action_test
