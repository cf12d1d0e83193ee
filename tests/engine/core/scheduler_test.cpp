/*
 * Checks when timers fire, by running the main loop with chosen frame lengths and noting the frame
 * in which each call arrives. Timers are armed through nodes, and their time advances only while
 * the node runs, so expected frames follow from the time spent in the scene. At the steady frame
 * length 0.1 s takes six frames, the basis for most expected numbers. Further tests change timers
 * from inside a callback: re-arming, unscheduling and removing the node must work while the
 * scheduler is serving them. Callbacks capture locals of the test by reference, so a timer must
 * not run after those are gone.
 */
#include "engine/director/scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core_fixture.h"

using namespace engine;
using core_test::CallAction;
using core_test::CoreTest;
using core_test::kFrame;

namespace {

class SchedulerTest : public CoreTest {
protected:
    // Runs frames of the given lengths and answers the 1-based frames in which `key` ran.
    std::vector<int> callFrames(Node* n, const std::vector<float>& dts) {
        std::vector<int> out;
        int frame = 0;
        n->schedule([&](float) { out.push_back(frame); }, "probe", interval, repeat, delay);
        for (float dt : dts) {
            // Counted up before the loop runs, so the callback sees the number of the frame it is
            // called in, starting at 1.
            ++frame;
            director()->mainLoop(dt);
        }
        // The callback refers to locals of this function, so the timer has to go before they do;
        // the node stays in the scene.
        n->unschedule("probe");
        return out;
    }
    // Parameters for callFrames(). A test sets the ones it needs beforehand; the defaults mean a
    // call on each frame without an end.
    float interval = 0, delay = 0;
    unsigned repeat = Node::REPEAT_FOREVER;
};

std::vector<float> steady(int n) {
    return std::vector<float>(n, kFrame);
}

}  // namespace

TEST_F(SchedulerTest, FirstCallRepeatAndDelay) {
    struct Case {
        const char* what;
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        // Waiting time adds up as delay plus one interval: 0.1 s and 0.05 s make nine frames, and
        // then a call follows every three. The repeat value counts the calls after the first, so 0
        // means one call and 2 means three.
        std::vector<int> expected;
    } cases[] = {
        {"interval 0 runs every frame", 0, Node::REPEAT_FOREVER, 0, 3, {1, 2, 3}},
        {"first call one interval after scheduling", 0.1f, Node::REPEAT_FOREVER, 0, 20, {6, 12, 18}},
        {"delay comes before the first interval", 0.05f, Node::REPEAT_FOREVER, 0.1f, 16, {9, 12, 15}},
        {"once with delay 0 fires on the next frame", 0, 0, 0, 4, {1}},
        {"once after half a second", 0, 0, 0.5f, 40, {30}},
        {"repeat 2 means three calls", 0.1f, 2, 0, 40, {6, 12, 18}},
        {"an interval below a frame fires once per frame", 0.01f, Node::REPEAT_FOREVER, 0, 4, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        interval = c.interval;
        repeat = c.repeat;
        delay = c.delay;
        // A new node for each case, so no timer state is carried from one case to the next.
        EXPECT_EQ(callFrames(addNode(), steady(c.frames)), c.expected) << c.what;
    }
}

TEST_F(SchedulerTest, LateTimeCarriesOverCappedAtOneInterval) {
    struct Case {
        const char* what;
        std::vector<float> dts;
        // After a late call the next wait is the interval minus the lateness, and the lateness
        // counts for at most one interval. A frame of 1.0 s spans ten intervals and still brings
        // one call.
        std::vector<int> expected;
    } cases[] = {
        // 0.14: 0.04 late, next due 0.06 later; 0.21: 0.01 late; 0.35: due at 0.30.
        {"carry-over keeps the rhythm", {0.07f, 0.07f, 0.07f, 0.07f, 0.07f}, {2, 3, 5}},
        // 0.25 late is capped to 0.1: due again at once, then a full interval.
        {"cap at one interval", {0.35f, 0.01f, 0.01f, 0.01f}, {1, 2}},
        {"at most once per frame however late", {1.0f}, {1}},
    };
    interval = 0.1f;
    for (const Case& c : cases) EXPECT_EQ(callFrames(addNode(), c.dts), c.expected) << c.what;
}

TEST_F(SchedulerTest, ElapsedArgumentIsTimeSinceLastCall) {
    Node* n = addNode();
    std::vector<float> got;
    n->schedule([&](float dt) { got.push_back(dt); }, "t", 0.1f);
    for (float dt : {0.07f, 0.07f, 0.07f, 0.07f, 0.07f}) director()->mainLoop(dt);
    ASSERT_EQ(got.size(), 3u);
    // The calls fall on frames 2, 3 and 5, so the argument is two, one and two frame lengths of
    // 0.07 s. It is the time that really passed, not the interval of 0.1 s.
    EXPECT_NEAR(got[0], 0.14f, 1e-5);
    EXPECT_NEAR(got[1], 0.07f, 1e-5);
    EXPECT_NEAR(got[2], 0.14f, 1e-5);
}

TEST_F(SchedulerTest, DueTimersFireByDueTimeThenSchedulingOrder) {
    Node* a = addNode();
    Node* b = addNode();
    std::vector<std::string> order;
    a->scheduleOnce([&](float) { order.push_back("a 0.1"); }, 0.1f, "first");
    // Scheduled second but due first. 0.09 s is a little more than five frames, so this timer
    // fires in the sixth frame together with the others, and only sorting by due time puts it in
    // front.
    a->scheduleOnce([&](float) { order.push_back("a 0.09"); }, 0.09f, "second");
    b->scheduleOnce([&](float) { order.push_back("b 0.1"); }, 0.1f, "third");
    a->scheduleOnce([&](float) { order.push_back("a 0.1 again"); }, 0.1f, "fourth");
    // All four calls happen in the sixth frame. The three with equal due time keep the order in
    // which they were scheduled, even though one belongs to another node.
    frames(6);
    EXPECT_EQ(order, (std::vector<std::string>{"a 0.09", "a 0.1", "b 0.1", "a 0.1 again"}));
}

TEST_F(SchedulerTest, SchedulingAgainReplacesTheTimer) {
    Node* n = addNode();
    std::vector<int> calls;
    int frame = 0;
    auto fn = [&](float) { calls.push_back(frame); };
    auto run = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ++frame;
            director()->mainLoop(kFrame);
        }
    };
    // A pending once-only call moves to its new delay.
    n->scheduleOnce(fn, 0.5f, "once");
    run(10);
    // Re-scheduled after frame 10, with twelve frames to go, hence the call in frame 22. The old
    // timer would have fired in frame 30, which is still within the run below.
    n->scheduleOnce(fn, 0.2f, "once");
    EXPECT_EQ(director()->getScheduler()->getTimers(n).size(), 1u);
    run(30);
    EXPECT_EQ(calls, std::vector<int>{22});

    // A repeating one takes the new interval, counted from the re-schedule.
    calls.clear();
    n->schedule(fn, "poll", 0.1f);
    run(3);
    n->schedule(fn, "poll", 0.2f);
    run(25);
    // The frame counter goes on from 40. The new interval starts after frame 43 and takes twelve
    // frames, so the calls come in 55 and 67. The old interval would have fired in frame 46.
    EXPECT_EQ(calls, (std::vector<int>{55, 67}));
    ASSERT_EQ(director()->getScheduler()->getTimers(n).size(), 1u);
    EXPECT_FLOAT_EQ(director()->getScheduler()->getTimers(n)[0].interval, 0.2f);
}

TEST_F(SchedulerTest, OnceOnlyFunctionCanReArmItself) {
    Node* n = addNode();
    int calls = 0;
    bool scheduledWhileRunning = true;
    // Declared with its full type because the function names itself; with auto it could not be
    // captured in its own initialiser.
    std::function<void(float)> fly = [&](float) {
        ++calls;
        // Asked before re-arming, otherwise the answer would be about the new timer.
        scheduledWhileRunning = n->isScheduled("fly");
        if (calls < 3) n->scheduleOnce(fly, 0.1f, "fly");
    };
    n->scheduleOnce(fly, 0.1f, "fly");
    // One delay is six frames, so only the first call has run here. The twelve frames below bring
    // the second and the third, and the third does not arm again.
    frames(6);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(scheduledWhileRunning) << "a last call leaves the scheduler before it runs";
    EXPECT_TRUE(n->isScheduled("fly")) << "the fresh call survives the return";
    frames(12);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(n->isScheduled("fly"));
}

TEST_F(SchedulerTest, UnscheduleUnknownAndFromInside) {
    Node* n = addNode();
    // Unscheduling a key that was never used does nothing and logs nothing; the empty log is
    // checked at the end.
    n->unschedule("nothing");
    n->unschedule(Selector{"nothing either", {}});
    EXPECT_FALSE(n->isScheduled("nothing"));

    int self = 0, victim = 0;
    n->schedule(
        [&](float) {
            if (++self == 3) n->unschedule("self");
            // In the third call this line runs after the timer has removed itself. The function
            // and its captures must therefore last until it returns.
            n->unschedule("victim");  // due in the same frame, after this one
        },
        "self", 0);
    n->schedule([&](float) { ++victim; }, "victim", 0);
    frames(6);
    EXPECT_EQ(self, 3);
    // Both timers are due in the first frame, but "self" was scheduled earlier and runs first. A
    // removal must also take effect on timers already due in the current frame.
    EXPECT_EQ(victim, 0);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(SchedulerTest, TimersCountOnlyWhileTheNodeRuns) {
    struct Case {
        const char* what;
        std::function<void(Node* n, Scene* s)> interrupt;  // applied after frame 2
        std::function<void(Node* n, Scene* s)> restore;    // applied after frame 12
        // Two frames count before the interruption and the ten from 3 to 12 do not, so a call due
        // in frame 6 moves to frame 16.
        int expectedFrame;                                 // of a 0.1 s once-only call
    } cases[] = {
        {"running throughout", [](Node*, Scene*) {}, [](Node*, Scene*) {}, 6},
        {"paused for ten frames", [](Node* n, Scene*) { n->pause(); }, [](Node* n, Scene*) { n->resume(); },
         16},
        {"removed without clean-up and added again",
         [](Node* n, Scene*) {
             // Keeps the node alive while it is outside the scene. The matching release comes in
             // the restore step, after the scene has taken it again.
             n->retain();
             n->removeFromParentAndCleanup(false);
         },
         [](Node* n, Scene* s) {
             s->addChild(n);
             n->release();
         },
         16},
    };
    for (const Case& c : cases) {
        Node* n = addNode();
        int firedAt = 0, frame = 0;
        n->scheduleOnce([&](float) { firedAt = frame; }, 0.1f, "t");
        for (frame = 1; frame <= 30; ++frame) {
            director()->mainLoop(kFrame);
            if (frame == 2) c.interrupt(n, scene);
            if (frame == 12) c.restore(n, scene);
        }
        EXPECT_EQ(firedAt, c.expectedFrame) << c.what;
    }
}

TEST_F(SchedulerTest, ArmedBeforeEntryCountsFromEntry) {
    // The test holds a reference, because the node has no parent during the first ten frames and
    // the pool would free it.
    RefPtr<Node> n(Node::create());
    int firedAt = 0, frame = 0;
    n->scheduleOnce([&](float) { firedAt = frame; }, 0.1f, "init");
    for (frame = 1; frame <= 10; ++frame) director()->mainLoop(kFrame);
    scene->addChild(n.get());
    for (frame = 11; frame <= 30; ++frame) director()->mainLoop(kFrame);
    // The ten frames before entry do not count; six frames after entry the delay is over.
    EXPECT_EQ(firedAt, 16);
}

TEST_F(SchedulerTest, CleanupStopsEveryTimerOfTheSubtree) {
    Node* parent = addNode();
    Node* child = addNode(parent);
    int calls = 0;
    parent->schedule([&](float) { ++calls; }, "p", 0);
    child->scheduleOnce([&](float) { ++calls; }, 0.05f, "c");
    // An update timer as well, so that the count of 0 below covers all three kinds of scheduling
    // used here.
    child->scheduleUpdate();
    parent->removeFromParent();
    frames(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(director()->getScheduler()->getTimerCount(), 0u);
}

TEST_F(SchedulerTest, TimerArmedDuringAFrameWaitsForTheNext) {
    Node* n = addNode();
    int firedAt = 0, frame = 0;
    n->runAction(CallAction::create([&] { n->scheduleOnce([&](float) { firedAt = frame; }, 0, "now"); }));
    for (frame = 1; frame <= 4; ++frame) director()->mainLoop(kFrame);
    // The action steps in frame 1 and arms the timer there; it fires in frame 2.
    EXPECT_EQ(firedAt, 2);
}

TEST_F(SchedulerTest, TimeScaleMultipliesTimerTime) {
    director()->getScheduler()->setTimeScale(2);
    interval = 0.1f;
    // Each frame counts double, so an interval of 0.1 s is reached after three frames and not six.
    EXPECT_EQ(callFrames(addNode(), steady(9)), (std::vector<int>{3, 6, 9}));
}

// A scale that is not finite and above 0 is refused with one line and the old scale stays, so
// timers and actions keep running once the scale is set back.
TEST_F(SchedulerTest, BadTimeScalesAreRefusedAndTimeKeepsRunning) {
    Scheduler* scheduler = director()->getScheduler();
    const float bad[] = {std::nanf(""),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         -1.0f,
                         0.0f,
                         -0.0f};
    for (float scale : bad) {
        SCOPED_TRACE(scale);
        // Puts a known scale back before each attempt. The log is cleared after it, so the one
        // expected line belongs to the refused call.
        scheduler->setTimeScale(2);
        logLines.clear();
        scheduler->setTimeScale(scale);
        EXPECT_EQ(scheduler->getTimeScale(), 2.0f);
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("time scale"), std::string::npos) << logLines[0];
    }

    scheduler->setTimeScale(std::nanf(""));
    // Runs a frame right after the refused value. If it had got into any running time, that time
    // would stay not-a-number for good, and the calls below would not arrive.
    frames(1);
    scheduler->setTimeScale(1);
    interval = 0.1f;
    Node* n = addNode();
    RefPtr<core_test::ProbeAction> action(core_test::ProbeAction::create(0.1f));
    n->runAction(action.get());
    // Running these frames also steps the action, which lasts 0.1 s and is finished well before
    // the twelfth frame.
    EXPECT_EQ(callFrames(n, steady(12)), (std::vector<int>{6, 12}));
    EXPECT_EQ(action->stops, 1);
    EXPECT_FLOAT_EQ(action->lastT, 1.0f);
}

TEST_F(SchedulerTest, NodeRemovingItselfInItsTimerStaysAliveUntilReturn) {
    Node* n = addNode();
    bool after = false;
    n->scheduleOnce(
        [&](float) {
            n->removeFromParent();
            n->setTag(5);  // still valid: the scheduler holds it through the call
            // Set at the very end of the callback, so it also proves that the function ran through
            // after the removal.
            after = n->getParent() == nullptr;
        },
        0, "bye");
    frames(2);
    EXPECT_TRUE(after);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SchedulerTest, PendingTimersAreListed) {
    Node* n = addNode();
    n->schedule([](float) {}, "tick", 0.5f);
    n->scheduleOnce([](float) {}, 1.0f, "once");
    // Six frames are 0.1 s, which leaves 0.4 s of the first timer and 0.9 s of the second.
    frames(6);
    auto timers = director()->getScheduler()->getTimers(n);
    ASSERT_EQ(timers.size(), 2u);
    EXPECT_EQ(timers[0].key, "tick");
    EXPECT_NEAR(timers[0].timeToNext, 0.4, 1e-5);
    EXPECT_EQ(timers[1].key, "once");
    EXPECT_EQ(timers[1].repeat, 0u);
    EXPECT_NEAR(timers[1].timeToNext, 0.9, 1e-5);
}

namespace {
struct Member : Node {
    static Member* create() {
        auto* m = new Member();
        m->init();
        m->autorelease();
        return m;
    }
    void Tick(float) { ++ticks; }
    // Takes no argument, unlike the function above; the selector macro accepts both forms.
    void Check() { ++checks; }
    int ticks = 0, checks = 0;
    void arm() {
        schedule(SCHEDULE_SELECTOR(Member::Tick), 0.05f);
        scheduleOnce(SCHEDULE_SELECTOR(Member::Check), 0.05f);
    }
};
}  // namespace

TEST_F(SchedulerTest, MemberFunctionsAreKeyedByName) {
    Member* m = Member::create();
    scene->addChild(m);
    m->arm();
    // The key is the name as written in the macro, so a selector built by hand and the plain
    // string both find the timer.
    EXPECT_TRUE(m->isScheduled(makeSelector(m, &Member::Tick, "Member::Tick")));
    EXPECT_TRUE(m->isScheduled("Member::Check"));
    frames(6);
    m->unschedule("Member::Tick");
    frames(6);
    // The interval of 0.05 s is three frames, which makes two calls in the first six. The frames
    // after unscheduling by name add none.
    EXPECT_EQ(m->ticks, 2);
    EXPECT_EQ(m->checks, 1);
}
