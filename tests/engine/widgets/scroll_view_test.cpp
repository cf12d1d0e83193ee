// Scroll view: offsets and their reports, timed scrolls, drags clamped on release, touch
// clipping and the hand-off of touches from widgets inside the view.
#include "engine/scene/scroll_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

class RecordingDelegate : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* view) override {
        // The offset is stored before the hook runs, because the hook may set another offset and
        // so re-enter this method. A rule that turns 400 into 0 then leaves {400, 0}; storing
        // afterwards would leave {0, 0}.
        seen.push_back(view->getContentOffset());
        if (onScroll) onScroll(view);
    }
    std::vector<Vec2> seen;
    // Empty unless a test sets it. It is checked before the call because calling an empty
    // std::function throws.
    std::function<void(ScrollView*)> onScroll;
};

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        // A 100 x 100 window at (50, 50) onto 100 x 300 of content.
        view_ = ScrollView::create(Size(100, 100));
        // A fatal failure in SetUp keeps the test body from running, so the tests use view_
        // without checking it again.
        ASSERT_NE(view_, nullptr);
        view_->setDirection(ScrollView::Direction::VERTICAL);
        view_->setContainerSize(Size(100, 300));
        view_->setPosition(50, 50);
        // The delegate is attached after the sizes and the position are set, so nothing those
        // calls might report can land in its list.
        view_->setDelegate(&delegate_);
        scene_->addChild(view_);
    }
    // TearDown runs before the fixture's members are destroyed, so delegate_ still exists while
    // the director is reset.
    void TearDown() override { Director::getInstance()->reset(); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(kFrame);
    }
    static EventDispatcher* input() { return Director::getInstance()->getEventDispatcher(); }
    // Down at `from`, through `path`, and up at the last point (or at `from` with no path).
    static void drag(Vec2 from, const std::vector<Vec2>& path) {
        input()->dispatchTouchBegan(from);
        // The points are absolute, not steps, and `from` is not sent as a move. The first point is
        // thus the first movement the view sees.
        for (const Vec2& p : path) input()->dispatchTouchMoved(p);
        input()->dispatchTouchEnded(path.empty() ? from : path.back());
    }

    Scene* scene_ = nullptr;
    ScrollView* view_ = nullptr;
    RecordingDelegate delegate_;
};

TEST_F(ScrollViewTest, LimitsFollowViewAndContentSizes) {
    EXPECT_EQ(view_->minContainerOffset(), Vec2(0, -200));
    EXPECT_EQ(view_->maxContainerOffset(), Vec2(0, 0));
    view_->setContainerSize(Size(250, 80));
    // The lower limit is view minus content on each axis: 100 - 250 = -150 and 100 - 80 = 20.
    // Content lower than the view therefore gives a limit above zero, and it is not cut back to 0.
    EXPECT_EQ(view_->minContainerOffset(), Vec2(-150, 20));
}

// The limits here are -200 and 0, so 250 and -1580 lie outside them, and {30, 0} moves a vertical
// view sideways. All are kept as given: limits and direction bind drags, not code that sets the
// offset. No frame is run, so the single report has to come from inside the call.
TEST_F(ScrollViewTest, ProgrammaticOffsetIsNotClampedAndIsReportedAtOnce) {
    struct Case {
        Vec2 offset;
    } cases[] = {{{0, -100}}, {{0, 250}}, {{0, -1580}}, {{30, 0}}};
    for (const Case& c : cases) {
        delegate_.seen.clear();
        view_->setContentOffset(c.offset);
        EXPECT_EQ(view_->getContentOffset(), c.offset);
        // The offset is the container's position within the view, which is why scrolling towards
        // the top of the content makes y more negative.
        EXPECT_EQ(view_->getContainer()->getPosition(), c.offset);
        ASSERT_EQ(delegate_.seen.size(), 1u);
        EXPECT_EQ(delegate_.seen[0], c.offset);
    }
}

TEST_F(ScrollViewTest, DelegateMaySetTheOffsetAgainFromInside) {
    // A rule that keeps the offset in [-150, 0], as a screen that clamps itself does.
    delegate_.onScroll = [](ScrollView* v) {
        float y = v->getContentOffset().y;
        if (y > 0) v->setContentOffset(Vec2(0, 0));
        // y is the value read on entry, so at most one of the two rules fires per report. For 400
        // the first rule sets 0, and the nested report of 0 matches neither rule and ends the
        // chain.
        if (y < -150) v->setContentOffset(Vec2(0, -150));
    };
    struct Case {
        float set, final;
        std::vector<float> reports;
    } cases[] = {
        {-100, -100, {-100}},
        {400, 0, {400, 0}},
        {-190, -150, {-190, -150}},
    };
    for (const Case& c : cases) {
        delegate_.seen.clear();
        view_->setContentOffset(Vec2(0, c.set));
        EXPECT_EQ(view_->getContentOffset().y, c.final) << c.set;
        std::vector<float> got;
        for (const Vec2& p : delegate_.seen) got.push_back(p.y);
        EXPECT_EQ(got, c.reports) << c.set;
    }
}

// Every report moves the offset by one, so the chain has no natural end and the view has to cut it
// off. The bounds leave the exact depth open: more than one report, to show that nesting is
// allowed, and fewer than 20.
TEST_F(ScrollViewTest, DelegateThatNeverSettlesDoesNotHang) {
    delegate_.onScroll = [](ScrollView* v) { v->setContentOffset(v->getContentOffset() + Vec2(0, 1)); };
    view_->setContentOffset(Vec2(0, 0));
    EXPECT_GT(delegate_.seen.size(), 1u);
    EXPECT_LT(delegate_.seen.size(), 20u);
}

TEST_F(ScrollViewTest, TimedScrollIsLinearReportsEveryFrameAndEndsOnTarget) {
    view_->setContentOffset(Vec2(0, -200));
    delegate_.seen.clear();
    view_->setContentOffsetInDuration(Vec2(0, 0), 0.5f);  // 30 frames
    EXPECT_TRUE(view_->isScrollAnimating());
    // Starting the scroll neither moves the view nor reports; the first report comes with the
    // first frame.
    EXPECT_TRUE(delegate_.seen.empty());
    frames(15);
    // Halfway in time is halfway in distance: 15 of 30 frames cover 100 of the 200 units. The
    // comparison has a tolerance because the elapsed time is built from float steps of 1/60.
    EXPECT_NEAR(view_->getContentOffset().y, -100, 0.01);
    EXPECT_EQ(delegate_.seen.size(), 15u);
    frames(15);
    // The end is compared exactly, unlike the midpoint: the last frame has to land on the target
    // itself and not on a sum of rounded steps.
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(delegate_.seen.size(), 30u);
    EXPECT_FALSE(view_->isScrollAnimating());
    // Frames after the end must add no reports, which shows that the finished scroll no longer
    // runs.
    frames(5);
    EXPECT_EQ(delegate_.seen.size(), 30u);
}

TEST_F(ScrollViewTest, TimedScrollWithoutDurationAndAnimatedSet) {
    // A duration of 0 takes effect inside the call, with no frame run and no animation left
    // behind.
    view_->setContentOffsetInDuration(Vec2(0, -40), 0);
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -40));
    EXPECT_FALSE(view_->isScrollAnimating());

    view_->setContentOffset(Vec2(0, -100), true);
    // The animated form leaves the offset alone until frames run, so code that reads it straight
    // after the call still sees the old value.
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -40));
    frames(9);  // 0.15 s
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -100));
}

TEST_F(ScrollViewTest, DragFollowsTheFingerAndIsClampedOnRelease) {
    struct Case {
        const char* what;
        float startOffset, fingerDy;
        float duringDrag, afterRelease;
    } cases[] = {
        {"inside the limits", -200, 120, -80, -80},
        {"past the top limit", -200, 260, 60, 0},
        {"past the bottom limit", -50, -200, -250, -200},
        {"a short move is no drag", -100, 8, -100, -100},
    };
    for (const Case& c : cases) {
        view_->setContentOffset(Vec2(0, c.startOffset));
        Vec2 from(100, 100);
        input()->dispatchTouchBegan(from);
        input()->dispatchTouchMoved(from + Vec2(5, c.fingerDy / 2));
        // The offset follows the whole way from the touch-down point, with nothing lost to the
        // distance needed to start the drag: -200 + 120 = -80. During the drag it may pass a
        // limit, as in -200 + 260 = 60, and the release brings it back to 0. The short move goes 8
        // up and 7 across, about 10.6 in a straight line, and still does not scroll.
        input()->dispatchTouchMoved(from + Vec2(7, c.fingerDy));
        EXPECT_FLOAT_EQ(view_->getContentOffset().y, c.duringDrag) << c.what;
        EXPECT_EQ(view_->getContentOffset().x, 0) << c.what << ": a vertical view never moves sideways";
        input()->dispatchTouchEnded(from + Vec2(7, c.fingerDy));
        EXPECT_FLOAT_EQ(view_->getContentOffset().y, c.afterRelease) << c.what;
        EXPECT_FALSE(view_->isDragging());
    }
}

TEST_F(ScrollViewTest, DirectionDecidesWhichAxesADragMoves) {
    // Content of 300 x 300 gives limits of -200 and 0 on both axes. The drag of (30, 40) from
    // (-100, -100) stays within them, so the clamp on release cannot affect the results.
    view_->setContainerSize(Size(300, 300));
    struct Case {
        ScrollView::Direction direction;
        Vec2 offset;
    } cases[] = {
        {ScrollView::Direction::VERTICAL, {-100, -60}},
        {ScrollView::Direction::HORIZONTAL, {-70, -100}},
        {ScrollView::Direction::BOTH, {-70, -60}},
        {ScrollView::Direction::NONE, {-100, -100}},
    };
    for (const Case& c : cases) {
        view_->setDirection(c.direction);
        view_->setContentOffset(Vec2(-100, -100));
        drag(Vec2(100, 100), {Vec2(115, 120), Vec2(130, 140)});
        // The direction is a scoped enum, which does not convert to a number by itself, so it is
        // cast for the message.
        EXPECT_EQ(view_->getContentOffset(), c.offset) << static_cast<int>(c.direction);
    }
}

TEST_F(ScrollViewTest, TouchesAreClaimedOnlyInsideTheShownView) {
    view_->setContentOffset(Vec2(0, -200));
    struct Case {
        const char* what;
        Vec2 down;
        bool visible, enabled;
        bool scrolls;
    } cases[] = {
        {"inside", {100, 100}, true, true, true},           {"outside", {20, 100}, true, true, false},
        {"above", {100, 160}, true, true, false},           {"hidden view", {100, 100}, false, true, false},
        {"touch disabled", {100, 100}, true, false, false},
    };
    for (const Case& c : cases) {
        // The offset is put back before the view is hidden or disabled, so each case starts from
        // -200 whatever the last one did.
        view_->setContentOffset(Vec2(0, -200));
        view_->setVisible(c.visible);
        view_->setTouchEnabled(c.enabled);
        // The view covers 50 to 150 on both axes, and where the finger goes down decides. In the
        // "inside" case it rises from 100 to 160, past the top edge, and the view goes on
        // scrolling, to -140.
        drag(c.down, {c.down + Vec2(0, 30), c.down + Vec2(0, 60)});
        EXPECT_EQ(view_->getContentOffset().y != -200, c.scrolls) << c.what;
    }
}

TEST_F(ScrollViewTest, DragStopsARunningTimedScroll) {
    view_->setContentOffset(Vec2(0, -200));
    view_->setContentOffsetInDuration(Vec2(0, 0), 1.0f);
    frames(6);
    // Touching down is enough to stop the scroll; no movement is needed. Six of 60 frames have run
    // by then, so the view is held near -180, and the ten frames that follow must not move it.
    input()->dispatchTouchBegan(Vec2(100, 100));
    EXPECT_FALSE(view_->isScrollAnimating());
    float held = view_->getContentOffset().y;
    frames(10);
    EXPECT_EQ(view_->getContentOffset().y, held);
    // The touch is released so that none is left open when the test ends.
    input()->dispatchTouchEnded(Vec2(100, 100));
}

TEST_F(ScrollViewTest, ChildHitsMustLieInsideEveryClippingAncestor) {
    Node* inner = Node::create();
    view_->getContainer()->addChild(inner);
    ScrollView* nested = ScrollView::create(Size(40, 40));
    nested->setPosition(10, 10);  // world (60, 60) .. (100, 100)
    inner->addChild(nested);
    // The leaf has no size of its own. The check concerns the given point and the views around the
    // node, not the node's bounds.
    Node* leaf = Node::create();
    nested->getContainer()->addChild(leaf);

    struct Case {
        const Node* node;
        Vec2 p;
        bool inside;
    } cases[] =
        {
            {inner, {60, 140}, true}, {inner, {60, 160}, false}, {inner, {40, 60}, false},
            {leaf, {70, 70}, true},   {leaf, {120, 70}, false},  {leaf, {70, 120}, false},
            {view_, {0, 0}, true},  // the view itself is not its own ancestor
        };
    for (const Case& c : cases) {
        // The outer view covers 50 to 150 and the nested one 60 to 100. (120, 70) is inside the
        // outer view but outside the nested one, so it fails for the leaf: one clipping ancestor
        // that misses the point is enough.
        EXPECT_EQ(ScrollView::isPointInsideScrollingAncestors(c.node, c.p), c.inside)
            << c.p.x << "," << c.p.y;
    }
    nested->setClippingToBounds(false);
    // With clipping off, the nested view no longer limits the point, and (120, 70) passes because
    // the outer view holds it. The nested view is still the leaf's scrolling ancestor, so clipping
    // and scrolling are separate questions.
    EXPECT_TRUE(ScrollView::isPointInsideScrollingAncestors(leaf, Vec2(120, 70)));
    EXPECT_EQ(ScrollView::findScrollingAncestor(leaf), nested);
    EXPECT_EQ(ScrollView::findScrollingAncestor(inner), view_);
}

// A widget that claims and swallows its touches, as a button does, and hands them off.
class GrabbingWidget : public Node {
public:
    static GrabbingWidget* create() {
        auto* w = new GrabbingWidget();
        w->init();
        w->autorelease();
        w->setContentSize(Size(60, 60));
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [w](Touch* t, Event*) {
            // Both tests are needed: the widget's own bounds know nothing of the view's edge, so
            // without the second one a part scrolled out of sight could still be pressed.
            if (!w->hitTest(t->getLocation()) ||
                !ScrollView::isPointInsideScrollingAncestors(w, t->getLocation()))
                return false;
            w->events.push_back(0);
            w->handOff.began(w, t);
            return true;
        };
        l->onTouchMoved = [w](Touch* t, Event*) {
            if (w->handOff.moved(t) == ScrollTouchHandOff::Result::TAKEN) {
                // Once the view has the touch, later moves come back as TAKEN too. The flag keeps
                // the cancel event to one per touch, and the early return keeps these moves from
                // being recorded as 1.
                if (!w->cancelled) w->events.push_back(3);
                w->cancelled = true;
                return;
            }
            w->events.push_back(1);
        };
        l->onTouchEnded = [w](Touch* t, Event*) {
            // The hand-off is told of the release before the flag is looked at, so it also hears
            // the end of a touch the view has taken. Putting this call behind the flag would skip
            // it for exactly those touches.
            bool taken = w->handOff.ended(t, false);
            if (!w->cancelled && !taken) w->events.push_back(2);
            w->cancelled = false;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, w);
        return w;
    }
    // What happened, in order: 0 pressed, 1 moved, 2 released as a tap, 3 lost to the scroll view.
    std::vector<int> events;
    // Holds for one touch: set when the view takes it and cleared on release, so the next press
    // starts fresh.
    bool cancelled = false;
    ScrollTouchHandOff handOff;
};

TEST_F(ScrollViewTest, WidgetHandsTheTouchOverAfterTenUnits) {
    view_->setContentOffset(Vec2(0, -200));
    auto* widget = GrabbingWidget::create();
    widget->setPosition(20, 220);  // world (70, 70) .. (130, 130) at this offset
    view_->getContainer()->addChild(widget);

    struct Case {
        const char* what;
        std::vector<float> moves;  // finger y after each move, from 100
        std::vector<int> events;
        float offset;
    } cases[] = {
        {"a tap", {}, {0, 2}, -200},
        {"a wobble within ten units", {104, 96, 110}, {0, 1, 1, 1, 2}, -200},
        {"a drag", {105, 125, 160}, {0, 1, 3}, -140},
        {"a drag past the limit", {150, 400}, {0, 3}, 0},
    };
    for (const Case& c : cases) {
        view_->setContentOffset(Vec2(0, -200));
        widget->events.clear();
        input()->dispatchTouchBegan(Vec2(100, 100));
        // Distance is measured from the press at 100. 110 is exactly ten away and stays with the
        // widget, while 125 hands over. In "a drag" the move to 160 then adds no event, and the
        // view has moved by the full 60 from the press, -200 + 60 = -140, not just by the part
        // after the hand-over.
        for (float y : c.moves) input()->dispatchTouchMoved(Vec2(100, y));
        input()->dispatchTouchEnded(Vec2(100, c.moves.empty() ? 100 : c.moves.back()));
        EXPECT_EQ(widget->events, c.events) << c.what;
        EXPECT_FLOAT_EQ(view_->getContentOffset().y, c.offset) << c.what;
    }
}

TEST_F(ScrollViewTest, ContentScrolledOutOfTheViewCannotBeTouched) {
    auto* widget = GrabbingWidget::create();
    widget->setPosition(20, 130);
    view_->getContainer()->addChild(widget);
    view_->setContentOffset(Vec2(0, -60));  // widget at world (70, 120) .. (130, 180): half out
    // This point is on the widget but above the view's top edge at 150, so the press must not
    // reach it. The point at 130 lies within both.
    input()->dispatchTouchBegan(Vec2(100, 165));
    input()->dispatchTouchEnded(Vec2(100, 165));
    EXPECT_TRUE(widget->events.empty());
    input()->dispatchTouchBegan(Vec2(100, 130));
    input()->dispatchTouchEnded(Vec2(100, 130));
    EXPECT_EQ(widget->events, (std::vector<int>{0, 2}));
}

TEST_F(ScrollViewTest, HandOffOutsideAnyScrollViewKeepsTheTouch) {
    auto* widget = GrabbingWidget::create();
    widget->setPosition(300, 300);
    scene_->addChild(widget);
    // Moves of 60 and 100 are far beyond ten units, but no view is there to take the touch, so the
    // widget gets both moves and the release.
    drag(Vec2(320, 320), {Vec2(320, 380), Vec2(320, 420)});
    EXPECT_EQ(widget->events, (std::vector<int>{0, 1, 1, 2}));
}

TEST_F(ScrollViewTest, OwnListenerIsServedBeforeListenersAddedToTheViewLater) {
    // A screen that blocks everything under its list registers a swallow-all on the view.
    int swallowed = 0;
    auto* blocker = EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [&](Touch*, Event*) {
        ++swallowed;
        return true;
    };
    input()->addEventListenerWithSceneGraphPriority(blocker, view_);
    view_->setContentOffset(Vec2(0, -200));
    // Both listeners belong to the same node, and the view's own was there first. It claims the
    // touch, so the blocker is not asked; the other way round, the list under it could not scroll.
    drag(Vec2(100, 100), {Vec2(100, 130), Vec2(100, 150)});
    EXPECT_FLOAT_EQ(view_->getContentOffset().y, -150);
    EXPECT_EQ(swallowed, 0);
    drag(Vec2(10, 10), {});  // outside the view: the blocker takes it
    EXPECT_EQ(swallowed, 1);
}

TEST_F(ScrollViewTest, ViewRemovedFromItsReportStaysAlive) {
    delegate_.onScroll = [](ScrollView* v) { v->removeFromParent(); };
    view_->setContentOffset(Vec2(0, -10));
    // view_ is still read here, after it was removed inside its own report, so it has to outlive
    // the call.
    EXPECT_EQ(view_->getParent(), nullptr);
    // The frame runs last, and view_ is not read after it, since nothing here keeps the view alive
    // any longer.
    frames(1);
}

}  // namespace
