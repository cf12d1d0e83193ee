/*
 * Runs the timed actions against real nodes and compares the resulting position, scale, rotation,
 * opacity or colour with values worked out by hand. Most tests follow one path: prepare a node,
 * start the action on it, which fixes the starting state, then feed it time with step() or let
 * runToEnd() do so. Some call update() with a progress value instead, to sample a path at a chosen
 * point. End values are mostly compared exactly, values on the way with a tolerance or after
 * truncation to a byte.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "action_test_util.h"
#include "engine/base/log.h"

namespace engine::action_test {
namespace {

// Not exactly representable as a float, so sums of frames carry a rounding error that the actions
// have to cope with.
constexpr float kFrame = 1.0f / 60;

using IntervalActionTest = ActionTest;

// One row of the end-value test. The setup runs before the action is created and started, so the
// action sees the prepared node as its starting state.
struct EndCase {
    const char* name;
    std::function<void(Node*)> setup;
    std::function<Action*()> make;
    std::function<void(Node*)> check;
};

// Odd durations and frame lengths make interpolated values miss the target unless the last
// update sets it outright.
TEST_F(IntervalActionTest, EveryActionEndsExactlyOnItsTarget) {
    // None of these durations is a whole number of frames: 0.37 s is 22.2 frames, so the 23rd
    // oversteps the end and progress has to stop at 1. The relative rows expect start plus delta,
    // or start times factor, computed once in float; a sum of many small increments would rarely
    // match that to the last bit.
    const std::vector<EndCase> cases = {
        {"move to", [](Node* n) { n->setPosition(3.3f, -7.1f); },
         [] { return MoveTo::create(0.37f, Vec2(101.7f, 33.3f)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(101.7f, 33.3f)); }},
        {"move by", [](Node* n) { n->setPosition(10, 20); },
         [] { return MoveBy::create(0.37f, Vec2(0.3f, -200.7f)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 20) + Vec2(0.3f, -200.7f)); }},
        {"jump by", [](Node* n) { n->setPosition(10, 20); },
         [] { return JumpBy::create(0.93f, Vec2(5, 0), 230, 1); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(15, 20)); }},
        {"jump to", [](Node* n) { n->setPosition(10, 20); },
         [] { return JumpTo::create(0.93f, Vec2(-4.4f, 7.7f), 50, 3); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(-4.4f, 7.7f)); }},
        {"bezier to", [](Node* n) { n->setPosition(1, 1); },
         [] {
             // The third point is the end of the curve; the first two only bend it, so the check
             // looks at the third alone.
             return BezierTo::create(0.55f, {Vec2(40, 300), Vec2(200, 310), Vec2(240.3f, 12.9f)});
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(240.3f, 12.9f)); }},
        {"cardinal spline", [](Node* n) { n->setPosition(500, 500); },
         [] {
             // The node starts at (500, 500), far from both points, which shows that the path
             // depends on the points and not on where the node was.
             PointArray* pts = PointArray::create();
             pts->addControlPoint(Vec2(10, 10));
             pts->addControlPoint(Vec2(77.7f, 123.4f));
             return CardinalSplineTo::create(0.41f, pts, 0.3f);
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(77.7f, 123.4f)); }},
        {"scale to", [](Node* n) { n->setScale(0.3f); }, [] { return ScaleTo::create(0.29f, 1.1f, 0.7f); },
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 1.1f);
             EXPECT_EQ(n->getScaleY(), 0.7f);
         }},
        {"scale by", [](Node* n) { n->setScale(0.3f); }, [] { return ScaleBy::create(0.29f, 3, 2); },
         [](Node* n) {
             // Computed in float just as written, because the comparison is exact: a product taken
             // in double could differ in the last bit.
             EXPECT_EQ(n->getScaleX(), 0.3f * 3);
             EXPECT_EQ(n->getScaleY(), 0.3f * 2);
         }},
        {"rotate to", [](Node* n) { n->setRotation(10); }, [] { return RotateTo::create(0.71f, 97.3f); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 97.3f); }},
        {"rotate by", [](Node* n) { n->setRotation(10); }, [] { return RotateBy::create(0.71f, -33.3f); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 10 - 33.3f); }},
        {"fade to", [](Node* n) { n->setOpacity(3); }, [] { return FadeTo::create(0.33f, 254); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 254); }},
        {"fade in", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(0.33f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"fade out", [](Node* n) { n->setOpacity(253); }, [] { return FadeOut::create(0.33f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"tint to", [](Node* n) { n->setColor(Color3B(0, 0, 0)); },
         [] { return TintTo::create(0.33f, 126, 126, 127); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(126, 126, 127)); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        c.setup(node);
        Action* a = c.make();
        ASSERT_NE(a, nullptr);
        EXPECT_GT(runToEnd(a, node, kFrame), 0);
        c.check(node);
    }
}

TEST_F(IntervalActionTest, StepAddsTheWholeFrameAndEndsWithinTheMargin) {
    Node* node = Node::create();
    MoveTo* move = MoveTo::create(0.3f, Vec2(300, 0));
    move->startWithTarget(node);
    move->step(0.1f);  // the first step counts in full
    // A third of the duration gives a third of the way: 300 * 0.1 / 0.3 = 100. An action that
    // swallowed its first frame would still be at 0.
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    // 18 frames of 1/60 s make 0.3 s: the action ends in the 18th frame, not the 19th.
    move->startWithTarget(node);
    // Starting again has to reset the elapsed time: with the 0.1 s from above still counted, only
    // 12 frames would be needed instead of 18. The move aims at an absolute point, so placing the
    // node elsewhere after the start does not change where it ends.
    node->setPosition(0, 0);
    int frames = 0;
    // Eighteen rounded frames may add up to slightly less than 0.3 s, so isDone() has to allow a
    // small margin; without one, a nineteenth frame could be needed.
    while (!move->isDone()) {
        move->step(kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, 18);
    EXPECT_EQ(node->getPosition(), Vec2(300, 0));
}

// Times add up over the rows, so the samples lie at 0.3, 0.5, 0.75, 0.999 and 1 s. At 0.3 s the
// exact value is 178.5 and the byte is 178; rounding to nearest would give 179, and likewise 128
// and 64 in the next two rows.
TEST_F(IntervalActionTest, FadeTruncatesTowardsTheStartAndLandsOnTheByte) {
    struct Step {
        float dt;
        int opacity;
    };
    // 255 -> 0 in 1 s: opacity = (int)(255 - 255 t).
    const std::vector<Step> steps = {{0.3f, 178}, {0.2f, 127}, {0.25f, 63}, {0.249f, 0}, {0.001f, 0}};
    Node* node = Node::create();
    FadeOut* fade = FadeOut::create(1);
    fade->startWithTarget(node);
    for (const Step& s : steps) {
        fade->step(s.dt);
        EXPECT_EQ(node->getOpacity(), s.opacity) << "after dt " << s.dt;
    }
    EXPECT_TRUE(fade->isDone());
}

TEST_F(IntervalActionTest, FadeInAndOutStartFromTheCurrentOpacity) {
    Node* node = Node::create();
    node->setOpacity(100);
    FadeIn* in = FadeIn::create(1);
    in->startWithTarget(node);
    in->step(0.5f);
    EXPECT_EQ(node->getOpacity(), 177);  // (int)(100 + 155 * 0.5)
    // Set afresh because the fade in left 177 behind. The fade out must begin at 200, so half-way
    // it is at 100; beginning at full opacity would give 127.
    node->setOpacity(200);
    FadeOut* out = FadeOut::create(1);
    out->startWithTarget(node);
    out->step(0.5f);
    EXPECT_EQ(node->getOpacity(), 100);
}

// Three relative actions share one node, so each may add only its own change since its last step.
// If one wrote start plus progress times delta, it would wipe out what the others did. The sums
// are x = 10 + 100 and y = 10 + 40 - 20 = 30; the hop adds nothing at the end because its parabola
// is back at zero.
TEST_F(IntervalActionTest, ConcurrentMoveBysAddUp) {
    Node* node = Node::create();
    node->setPosition(10, 10);
    MoveBy* right = MoveBy::create(1, Vec2(100, 0));
    MoveBy* up = MoveBy::create(0.5f, Vec2(0, 40));
    JumpBy* hop = JumpBy::create(1, Vec2(0, -20), 30, 2);
    right->startWithTarget(node);
    up->startWithTarget(node);
    hop->startWithTarget(node);
    for (int i = 0; i < 10; ++i) {
        // The casts give the list a single element type, which the range loop needs to deduce it
        // from three different pointer types.
        for (Action* a : {static_cast<Action*>(right), static_cast<Action*>(up), static_cast<Action*>(hop)}) {
            // The upward move lasts only half as long as the others, so it is finished half-way
            // through the loop and is skipped from then on.
            if (!a->isDone()) a->step(0.1f);
        }
    }
    EXPECT_NEAR(node->getPositionX(), 110, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3);
}

// After half the time the relative move is at (50, 0); the outside shift makes that (50, 7), and
// the second half adds another 50 in x, keeping the 7. The absolute move ends on its target even
// though the node was put back to the origin in between.
TEST_F(IntervalActionTest, MoveToOverridesOtherMovementButMoveByKeepsIt) {
    Node* node = Node::create();
    MoveBy* by = MoveBy::create(1, Vec2(100, 0));
    by->startWithTarget(node);
    by->step(0.5f);
    node->setPosition(node->getPosition() + Vec2(0, 7));  // another action moved it
    by->step(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 7));

    MoveTo* to = MoveTo::create(1, Vec2(50, 50));
    to->startWithTarget(node);
    to->step(0.5f);
    node->setPosition(0, 0);
    to->step(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(50, 50));
}

TEST_F(IntervalActionTest, MoveByWithoutDurationMovesWhenStarted) {
    Node* node = Node::create();
    node->setPosition(5, 5);
    MoveBy* move = MoveBy::create(Vec2(0, 200));
    // This overload takes no duration, so the whole offset is applied inside the start call,
    // before any step. The later step may only mark the action as done.
    move->startWithTarget(node);
    EXPECT_EQ(node->getPosition(), Vec2(5, 205));
    move->step(kFrame);
    EXPECT_TRUE(move->isDone());
    EXPECT_EQ(node->getPosition(), Vec2(5, 205));  // not a second time
}

TEST_F(IntervalActionTest, JumpHopsAreParabolasOnTopOfTheLinearMove) {
    struct Sample {
        int jumps;
        float t;
        float y;
    };
    // y = start + delta.y t + h 4 f (1 - f), f = frac(t jumps); h = 100, delta = (0, 40).
    const std::vector<Sample> samples = {
        {1, 0.25f, 10 + 75}, {1, 0.5f, 20 + 100}, {2, 0.25f, 10 + 100},
        {2, 0.5f, 20 + 0},   {3, 0.5f, 20 + 100}, {3, 0.5f / 3, 20.0f / 3 + 100},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(::testing::Message() << s.jumps << " jumps at " << s.t);
        Node* node = Node::create();
        JumpBy* jump = JumpBy::create(1, Vec2(0, 40), 100, s.jumps);
        jump->startWithTarget(node);
        jump->step(s.t);
        EXPECT_NEAR(node->getPositionY(), s.y, 1e-3);
    }
}

TEST_F(IntervalActionTest, RotateToTakesTheStartModulo360AndOneTurnOffTheDifference) {
    struct Case {
        float start, target, end;
    };
    // From 350 to 10 the difference is -340, so one turn is added and the node goes forward 20
    // degrees to 370. From -370 the start becomes -10, and the difference of 100 stays as it is.
    // For 2556 just one turn comes off, giving 2196: the long spin survives and is not cut down to
    // the shortest way.
    const std::vector<Case> cases = {
        {0, 90, 90}, {350, 10, 370},  {10, 350, -10},    {-370, 90, 90},
        {725, 0, 0}, {0, 2556, 2196}, {0, -2556, -2196},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " to " << c.target);
        Node* node = Node::create();
        node->setRotation(c.start);
        runToEnd(RotateTo::create(0.5f, c.target), node, kFrame);
        EXPECT_FLOAT_EQ(node->getRotation(), c.end);
    }
}

// The wheel spins to 2556 + 36k degrees in 12 s and must come to rest on slot k + 1, also when
// it spins a second time from where it stopped.
TEST_F(IntervalActionTest, WheelSpinRestsOnTheSlotAfterTheOneAimedAt) {
    for (int first = 0; first < 10; ++first) {
        for (int second : {0, 3, 9}) {
            SCOPED_TRACE(::testing::Message() << "k = " << first << " then " << second);
            Node* wheel = Node::create();
            // From 0 the target loses one turn: 2556 + 36k becomes 2196 + 36k, and 2196 is six
            // full turns plus 36 degrees, which is slot k + 1. For k = 9 that makes 360, so the
            // expected value wraps to 0.
            runToEnd(RotateTo::create(12, 2556.0f + 36 * first), wheel, kFrame);
            EXPECT_NEAR(std::fmod(wheel->getRotation(), 360.0f), (36 * (first + 1)) % 360, 1e-3);
            // The wheel still carries several full turns here. Reducing the start modulo 360 keeps
            // them out of the difference, so the second spin again loses exactly one turn and
            // rests by the same rule.
            runToEnd(RotateTo::create(12, 2556.0f + 36 * second), wheel, kFrame);
            EXPECT_NEAR(std::fmod(wheel->getRotation(), 360.0f), (36 * (second + 1)) % 360, 1e-3);
        }
    }
}

TEST_F(IntervalActionTest, RotateByIsRelativeToTheStartAndAdditive) {
    Node* node = Node::create();
    node->setRotation(30);
    RotateBy* a = RotateBy::create(1, 90);
    RotateBy* b = RotateBy::create(1, -180);
    a->startWithTarget(node);
    b->startWithTarget(node);
    // The steps are interleaved on purpose of the check: each round adds 22.5 and takes off 45,
    // and neither action may undo the other. The result is -60, not wrapped into 0 to 360.
    for (int i = 0; i < 4; ++i) {
        a->step(0.25f);
        b->step(0.25f);
    }
    EXPECT_NEAR(node->getRotation(), 30 + 90 - 180, 1e-4);
}

TEST_F(IntervalActionTest, ScaleByMultiplies) {
    Node* node = Node::create();
    node->setScale(2);
    runToEnd(ScaleBy::create(0.2f, 0.5f), node, kFrame);
    EXPECT_EQ(node->getScaleX(), 1);
    EXPECT_EQ(node->getScaleY(), 1);
    // A breathing pulse of (1.05, 0.95) then (0.95, 1.05) shrinks by 0.9975 per cycle.
    for (int i = 0; i < 4; ++i) {
        // Each new action multiplies the scale the previous one left, so the factors build up:
        // 1.05 * 0.95 = 0.9975 per pair on both axes, about 0.990 after four pairs.
        runToEnd(ScaleBy::create(0.1f, 1.05f, 0.95f), node, kFrame);
        runToEnd(ScaleBy::create(0.1f, 0.95f, 1.05f), node, kFrame);
    }
    EXPECT_NEAR(node->getScaleX(), std::pow(0.9975, 4), 1e-5);
    EXPECT_NEAR(node->getScaleY(), std::pow(0.9975, 4), 1e-5);
}

TEST_F(IntervalActionTest, BezierToUsesAbsoluteControlPointsFromTheCurrentPosition) {
    Node* node = Node::create();
    node->setPosition(100, 0);
    BezierTo* path = BezierTo::create(1, {Vec2(100, 200), Vec2(300, 200), Vec2(300, 0)});
    path->startWithTarget(node);
    // Half-way, x is (100 + 300 + 900 + 300) / 8 = 200 and y is (600 + 600) / 8 = 150.
    path->step(0.5f);
    // (a + 3 c1 + 3 c2 + end) / 8
    EXPECT_TRUE(node->getPosition().equals(Vec2(200, 150)))
        << node->getPositionX() << ", " << node->getPositionY();

    Node* other = Node::create();
    other->setPosition(100, 0);
    // These are the control points from above minus the start (100, 0), so both curves must pass
    // through the same middle and this one must end at (300, 0).
    BezierBy* relative = BezierBy::create(1, {Vec2(0, 200), Vec2(200, 200), Vec2(200, 0)});
    relative->startWithTarget(other);
    relative->step(0.5f);
    EXPECT_TRUE(other->getPosition().equals(Vec2(200, 150)));
    relative->step(0.5f);
    EXPECT_EQ(other->getPosition(), Vec2(300, 0));
}

TEST_F(IntervalActionTest, CardinalSplineStartsAtTheFirstPointAndPassesThroughTheOthers) {
    Node* node = Node::create();
    node->setPosition(900, 900);
    PointArray* pts = PointArray::create();
    for (Vec2 p : {Vec2(0, 0), Vec2(100, 100), Vec2(200, 0)}) pts->addControlPoint(p);
    // Three points make two segments, so progress 0.5 falls exactly on the middle point. The start
    // at (900, 900) plays no part in the path.
    CardinalSplineTo* spline = CardinalSplineTo::create(1, pts, 0.3f);
    spline->startWithTarget(node);
    spline->update(0);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));  // jumps to the first point
    spline->update(0.5f);
    EXPECT_TRUE(node->getPosition().equals(Vec2(100, 100)));
    // Two points: the ends are repeated, so the middle of the path is the middle of the segment.
    PointArray* two = PointArray::create();
    two->addControlPoint(Vec2(0, 0));
    two->addControlPoint(Vec2(80, 40));
    CatmullRomTo* straight = CatmullRomTo::create(1, two);
    straight->startWithTarget(node);
    straight->update(0.5f);
    EXPECT_TRUE(node->getPosition().equals(Vec2(40, 20)));
    EXPECT_FLOAT_EQ(straight->getTension(), 0.5f);
}

TEST_F(IntervalActionTest, SplinePointsAreCopiedWhenTheActionIsMade) {
    PointArray* pts = PointArray::create();
    pts->addControlPoint(Vec2(0, 0));
    pts->addControlPoint(Vec2(10, 0));
    CardinalSplineTo* spline = CardinalSplineTo::create(1, pts, 0.5f);
    // Added after the action was made. If the spline shared this array, the run below would end at
    // (99, 99) instead of (10, 0).
    pts->addControlPoint(Vec2(99, 99));
    Node* node = Node::create();
    runToEnd(spline, node, 0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    // Indices out of range are clamped to the nearest end: -5 reads the first point and 17 the
    // last, which is the one added late.
    EXPECT_EQ(pts->getControlPointAtIndex(-5), Vec2(0, 0));
    EXPECT_EQ(pts->getControlPointAtIndex(17), Vec2(99, 99));
}

TEST_F(IntervalActionTest, BadArgumentsGiveNullAndOneLogLine) {
    const float nan = std::nanf("");
    PointArray* empty = PointArray::create();
    // Each row has one bad argument, and a single bad component is enough, as in the move whose y
    // is fine. Creation waits inside the functions until the sink is set, so each message can be
    // counted.
    const std::vector<std::pair<const char*, std::function<Action*()>>> cases = {
        {"negative delay", [] { return DelayTime::create(-1); }},
        {"nan move", [=] { return MoveTo::create(1, Vec2(nan, 0)); }},
        {"infinite duration", [] { return MoveBy::create(INFINITY, Vec2(1, 1)); }},
        {"negative jumps", [] { return JumpBy::create(1, Vec2(), 10, -1); }},
        {"nan scale", [=] { return ScaleTo::create(1, nan); }},
        {"nan angle", [=] { return RotateBy::create(1, nan); }},
        {"nan fade duration", [=] { return FadeTo::create(nan, 3); }},
        {"no spline points", [] { return CardinalSplineTo::create(1, nullptr, 0.5f); }},
        {"empty spline", [=] { return CatmullRomTo::create(1, empty); }},
        {"nan tension",
         [=] {
             // One valid point, so that the tension is the only thing left to refuse and a single
             // log line is due.
             PointArray* p = PointArray::create();
             p->addControlPoint(Vec2());
             return CardinalSplineTo::create(1, p, nan);
         }},
    };
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        lines.clear();
        EXPECT_EQ(make(), nullptr);
        EXPECT_EQ(lines.size(), 1u);
    }
    setLogSink(previous);
}

// Run without a target, an action runs its time quietly and touches nothing; run afterwards on
// a node, it starts from that node's state, as if the run without a target had not happened.
TEST_F(IntervalActionTest, ActionsWithoutATargetDoNothing) {
    // Each object is used twice, first without a target and then on a node, so anything it
    // remembered from the first run would show up in the second.
    struct Case {
        const char* name;
        ActionInterval* action;
        std::function<void(Node*)> check;
    } cases[] = {
        {"move to", MoveTo::create(1, Vec2(1, 1)), [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(1, 1)); }},
        {"move by", MoveBy::create(1, Vec2(1, 1)), [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(6, 1)); }},
        {"scale by", ScaleBy::create(1, 2), [](Node* n) { EXPECT_EQ(n->getScaleX(), 1.0f); }},
        {"rotate to", RotateTo::create(1, 30), [](Node* n) { EXPECT_EQ(n->getRotation(), 30.0f); }},
        {"fade in", FadeIn::create(1), [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"tint to", TintTo::create(1, 1, 2, 3), [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(1, 2, 3)); }},
        {"jump by", JumpBy::create(1, Vec2(4, 0), 1, 1),
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(9, 0)); }},
        {"bezier to", BezierTo::create(1, {Vec2(1, 1), Vec2(2, 2), Vec2(3, 3)}),
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(3, 3)); }},
    };
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.action, nullptr);
        Node* bystander = Node::create();
        bystander->setPosition(7, 7);
        // A null target is accepted here, and the clock still runs: half the duration leaves the
        // action unfinished, the other half completes it.
        c.action->startWithTarget(nullptr);
        EXPECT_EQ(c.action->getTarget(), nullptr);
        c.action->step(0.5f);
        EXPECT_FALSE(c.action->isDone());
        c.action->step(0.5f);
        EXPECT_TRUE(c.action->isDone()) << "the action still runs its time";
        c.action->stop();
        EXPECT_EQ(c.action->getTarget(), nullptr);
        EXPECT_EQ(bystander->getPosition(), Vec2(7, 7));
        // The streamed text is evaluated only when the expectation fails, so front() is not called
        // on an empty vector.
        EXPECT_TRUE(lines.empty()) << lines.front();

        Node* node = Node::create();
        // The expected results build on this state: the relative move ends at (5, 0) + (1, 1) =
        // (6, 1), the jump at x = 5 + 4 = 9, and the scale at 0.5 * 2 = 1.
        node->setPosition(5, 0);
        node->setScale(0.5f);
        node->setOpacity(0);
        // Four quarter-second steps fill the whole second again; time left over from the run
        // without a target would make it fewer.
        EXPECT_EQ(runToEnd(c.action, node, 0.25f), 4);
        c.check(node);
    }
    setLogSink(previous);
}

TEST_F(IntervalActionTest, ClonesAreFreshCopies) {
    Node* node = Node::create();
    MoveBy* move = MoveBy::create(0.5f, Vec2(10, 0));
    // Taken before the original runs. Both then move the same node by 10, giving 20 together,
    // which needs separate timing in each and a start position read when each one starts.
    MoveBy* copy = move->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, move);
    EXPECT_EQ(copy->getDuration(), 0.5f);
    runToEnd(move, node, 0.1f);
    runToEnd(copy, node, 0.1f);
    EXPECT_EQ(node->getPosition(), Vec2(20, 0));
}

}  // namespace
}  // namespace engine::action_test
