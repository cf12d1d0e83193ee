// Progress timers: clamped, exactly read back percentages, and progress actions that take their
// start when they start and end exactly on their target.
#include "engine/scene/progress_timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/action/action_combinators.h"
#include "engine/action/actions_interval.h"
#include "engine/scene/sprite.h"
#include "widgets_fixture.h"

using namespace engine;
using widgets_test::WidgetsTest;

namespace {

class ProgressTimerTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        // The scene owns the timer once it is added; the member is a plain pointer for the tests.
        timer = ProgressTimer::create(Sprite::create("Board.png"));
        ASSERT_NE(timer, nullptr);
        scene->addChild(timer);
    }
    ProgressTimer* timer = nullptr;
};

// Values in range come back bit for bit, hence EXPECT_EQ on floats. NaN compares false with
// everything, so a plain pair of range checks would let it through; it must read as 0. The
// negative zero case cannot tell the two zeros apart, as they compare equal.
TEST_F(ProgressTimerTest, PercentageIsClampedAndReadBackExactly) {
    struct Case {
        float set, read;
    } cases[] = {
        {0, 0},
        {90, 90},
        {100, 100},
        {37.3f, 37.3f},
        {99.99f, 99.99f},
        {-5, 0},
        {150, 100},
        {1e9f, 100},
        {-0.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 100},
    };
    for (const Case& c : cases) {
        timer->setPercentage(c.set);
        EXPECT_EQ(timer->getPercentage(), c.read) << c.set;
    }
}

TEST_F(ProgressTimerTest, KeepsItsShapeSettings) {
    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint(Vec2(0, 1));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setReverseDirection(true);
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::BAR);
    EXPECT_EQ(timer->getMidpoint(), Vec2(0, 1));
    EXPECT_EQ(timer->getBarChangeRate(), Vec2(1, 0));
    EXPECT_TRUE(timer->isReverseDirection());
    // The size is that of the sprite; the bar settings do not change it.
    EXPECT_EQ(timer->getContentSize(), Size(200, 300));
    EXPECT_EQ(timer->getDumpName(), "Board.png");
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

// Each action of 0.5 s takes 30 frames, so it is checked halfway, at 15, and at its end. The run
// to 120 shows that the clamp applies to the value set and not to the target: halfway it reads 60,
// where a target cut to 100 would give 50.
TEST_F(ProgressTimerTest, ProgressActionsEndExactlyOnTheirTarget) {
    struct Case {
        const char* what;
        float start;
        std::function<Action*()> make;
        float midway, end;
    } cases[] = {
        {"to, from the current value", 90, [] { return ProgressTo::create(0.5f, 0); }, 45, 0},
        {"to a value beyond 100 ends clamped", 0, [] { return ProgressTo::create(0.5f, 120); }, 60, 100},
        {"from-to ignores the current value", 10, [] { return ProgressFromTo::create(0.5f, 100, 33.3f); },
         66.65f, 33.3f},
        {"zero duration sets at once", 50, [] { return ProgressTo::create(0, 17.5f); }, 17.5f, 17.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        timer->setPercentage(c.start);
        timer->runAction(c.make());
        frames(15);
        // The halfway value is interpolated and needs a tolerance; the end value below must match
        // exactly.
        EXPECT_NEAR(timer->getPercentage(), c.midway, 0.01f);
        frames(15);
        EXPECT_EQ(timer->getPercentage(), c.end);
        EXPECT_EQ(timer->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ProgressTimerTest, ProgressToTakesItsStartWhenItStarts) {
    // Built early, run after a delay: it starts from the value the timer has then.
    timer->setPercentage(0);
    timer->runAction(Sequence::create(DelayTime::create(0.25f), ProgressTo::create(0.5f, 100)));
    frames(1);
    // Changed during the delay, after the sequence was built and started. A start value taken too
    // early would be 0 and give 50 at the check below.
    timer->setPercentage(80);
    // 14 frames finish the 15 frame delay and 15 make half of the progress: 80 + 20 / 2 = 90. The
    // tolerance of 0.5 is less than one frame's step of 20 / 30.
    frames(14 + 15);
    EXPECT_NEAR(timer->getPercentage(), 90, 0.5f);
    frames(15);
    EXPECT_EQ(timer->getPercentage(), 100);
}

TEST_F(ProgressTimerTest, ProgressActionOnAnotherNodeDoesNothing) {
    Sprite* s = Sprite::create("Board.png");
    scene->addChild(s);
    s->runAction(ProgressTo::create(0.1f, 50));
    // The action takes 6 frames, so by now it must have run out and been removed, though a sprite
    // has no percentage to change.
    frames(10);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

}  // namespace
