// UI buttons and image views: touch event codes, enabled and touch-enabled flags, pictures, and
// the hand-off to a scroll view around them.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/input/event_listener.h"
#include "engine/scene/layer.h"
#include "engine/scene/scroll_view.h"
#include "engine/scene/ui_button.h"
#include "widgets_fixture.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::ImageView;
using engine::ui::TextureResType;
using engine::ui::Widget;
using widgets_test::WidgetsTest;

namespace {

// Places a button above a listener on the scene that counts the touches the button leaves alone.
// Tests can therefore tell a touch that was taken from one that fell through, which the button's
// own events would not show.
class ButtonTest : public WidgetsTest {
protected:
    // A 100 x 40 button centred at (200, 300) recording its event codes.
    void SetUp() override {
        WidgetsTest::SetUp();
        button = Button::create("Button_Normal.png", "Button_Pressed.png", "Button_Disabled.png");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use button
        // without checking it.
        ASSERT_NE(button, nullptr);
        button->setPosition(Vec2(200, 300));
        button->addTouchEventListener(recorder(&events));
        scene->addChild(button, 1);
        auto* backstop = EventListenerTouchOneByOne::create();
        backstop->onTouchBegan = [this](Touch*, Event*) {
            ++backstopTouches;
            return true;
        };
        // Tied to the scene, the backstop is asked after the button, which is drawn above it. It
        // claims what reaches it, so one unclaimed touch counts once.
        input()->addEventListenerWithSceneGraphPriority(backstop, scene);
        frames(1);
    }
    // The handler keeps the bare pointer, so the vector must live as long as touches can reach the
    // widget. The codes are 0 began, 1 moved, 2 ended and 3 cancelled.
    static Widget::TouchHandler recorder(std::vector<int>* out) {
        return [out](Ref*, Widget::TouchEventType type) { out->push_back(static_cast<int>(type)); };
    }
    static void touch(Vec2 from, const std::vector<Vec2>& moves, bool cancel = false) {
        input()->dispatchTouchBegan(from);
        for (const Vec2& p : moves) input()->dispatchTouchMoved(p);
        // The touch is lifted at the last point it moved to, or where it began if there were no
        // moves.
        Vec2 last = moves.empty() ? from : moves.back();
        if (cancel) {
            input()->dispatchTouchCancelled(last);
        } else {
            input()->dispatchTouchEnded(last);
        }
    }

    Button* button = nullptr;
    std::vector<int> events;
    int backstopTouches = 0;
};

TEST_F(ButtonTest, EventCodesOfATouch) {
    const Vec2 on(200, 300), alsoOn(230, 310), off(400, 700);
    struct Case {
        const char* what;
        std::vector<Vec2> moves;
        bool cancel;
        std::vector<int> codes;
    } cases[] = {
        {"a tap", {}, false, {0, 2}},
        {"moves on the button", {alsoOn, on}, false, {0, 1, 1, 2}},
        {"ends off the button", {off}, false, {0, 1, 3}},
        {"slides off and back", {off, on}, false, {0, 1, 1, 2}},
        {"cancelled", {alsoOn}, true, {0, 1, 3}},
    };
    // Moves are reported even when they are off the button, and the place where the finger lifts
    // decides the last code. Ending at (400, 700) gives 3, but sliding there and back to (200,
    // 300) gives 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        touch(on, c.moves, c.cancel);
        EXPECT_EQ(events, c.codes);
        EXPECT_FALSE(button->isHighlighted());
    }
    // The count was not cleared between cases, so this covers all of them: a touch that slides off
    // or is cancelled still belongs to the button.
    EXPECT_EQ(backstopTouches, 0);
}

TEST_F(ButtonTest, FlagsAndVisibilityDecideWhetherTheButtonTakesTheTouch) {
    // Shared by the last three cases, which build on one another: the first of them creates the
    // layer and moves the button into it. Their order must be kept.
    Layer* holder = nullptr;
    struct Case {
        const char* what;
        std::function<void()> setUp;
        bool takes;
    } cases[] = {
        {"enabled", [] {}, true},
        {"disabled", [&] { button->setEnabled(false); }, false},
        {"touch disabled", [&] { button->setTouchEnabled(false); }, false},
        {"invisible", [&] { button->setVisible(false); }, false},
        {"scale 0", [&] { button->setScale(0); }, false},
        {"under an invisible ancestor",
         [&] {
             // Removal drops the parent's hold on the button, so this reference keeps it alive
             // until the layer takes it.
             RefPtr<Button> keep(button);
             button->removeFromParentAndCleanup(false);
             holder = Layer::create();
             holder->addChild(button);
             scene->addChild(holder, 2);
             holder->setVisible(false);
         },
         false},
        {"under an ancestor at scale 0",
         [&] {
             // Visible again, so that the zero scale alone is what refuses the touch.
             holder->setVisible(true);
             holder->setScaleY(0);
         },
         false},
        {"under a shown ancestor", [&] { holder->setScaleY(1); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the button's own state is put back before a case. The layer's visibility and scale
        // carry over from the case before.
        button->setEnabled(true);
        button->setTouchEnabled(true);
        button->setVisible(true);
        button->setScale(1);
        c.setUp();
        events.clear();
        backstopTouches = 0;
        tap(Vec2(200, 300));
        EXPECT_EQ(events, (c.takes ? std::vector<int>{0, 2} : std::vector<int>{}));
        EXPECT_EQ(backstopTouches, c.takes ? 0 : 1);
        // hitTest ignores the touch-enabled flag but heeds the other conditions, including those
        // of the ancestors. Going through std::string compares the text and not the pointers.
        EXPECT_EQ(button->hitTest(Vec2(200, 300)), c.takes || c.what == std::string("touch disabled"));
    }
}

TEST_F(ButtonTest, PictureFollowsTheState) {
    EXPECT_EQ(button->getContentSize(), Size(100, 40));
    EXPECT_EQ(button->getDumpName(), "Button_Normal.png");
    input()->dispatchTouchBegan(Vec2(200, 300));
    EXPECT_EQ(button->getDumpName(), "Button_Pressed.png");
    input()->dispatchTouchEnded(Vec2(200, 300));
    EXPECT_EQ(button->getDumpName(), "Button_Normal.png");
    button->setEnabled(false);
    EXPECT_EQ(button->getDumpName(), "Button_Disabled.png");
    DumpFields fields;
    button->setActionTag(12);
    button->appendDumpFields(fields);
    // The comparison covers order as well as content, and the values are JSON text. touchEnabled
    // stays true on a disabled button because the two flags are independent.
    EXPECT_EQ(fields, (DumpFields{{"enabled", "false"}, {"touchEnabled", "true"}, {"actionTag", "12"}}));
}

TEST_F(ButtonTest, PicturesMustExistInTheirSource) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Fruits.plist"));
    EXPECT_EQ(Button::create("Nope.png"), nullptr);
    EXPECT_EQ(Button::create("Button_Normal.png", "Nope.png"), nullptr);
    // Pictures are looked up as files unless PLIST is given, so a name that is only a sheet frame
    // fails here. The next line is the reverse: a file name that is no sheet frame.
    EXPECT_EQ(Button::create("Fruit_1.png"), nullptr);
    EXPECT_EQ(Button::create("Button_Normal.png", "", "", TextureResType::PLIST), nullptr);
    // An empty disabled picture is accepted, unlike the unknown pressed picture above, which
    // refused the whole button.
    Button* framed = Button::create("Fruit_1.png", "Fruit_2.png", "", TextureResType::PLIST);
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->getContentSize(), Size(60, 60));
    // A failed load leaves the current picture in place.
    EXPECT_FALSE(button->loadTextureNormal("Nope.png"));
    EXPECT_EQ(button->getNormalFile(), "Button_Normal.png");
    EXPECT_EQ(ImageView::create("Nope.png"), nullptr);
}

TEST_F(ButtonTest, ActionTagAndReplacedHandler) {
    button->setActionTag(4321);
    std::vector<int> other;
    int tagSeen = 0;
    button->addTouchEventListener([&](Ref* sender, Widget::TouchEventType type) {
        if (type != Widget::TouchEventType::ENDED) return;
        tagSeen = static_cast<Button*>(sender)->getActionTag();
        // Replaced from inside: the next touch goes to the new handler.
        button->addTouchEventListener(recorder(&other));
    });
    // The first tap reaches the old handler, which skips code 0 and swaps itself out at code 2.
    // The second tap lands wholly in the new one, so other holds exactly 0 and 2.
    tap(Vec2(200, 300));
    tap(Vec2(200, 300));
    EXPECT_EQ(tagSeen, 4321);
    EXPECT_EQ(other, (std::vector<int>{0, 2}));
}

TEST_F(ButtonTest, HandlerThatRemovesItsDialogRunsToTheEnd) {
    Layer* dialog = Layer::create();
    scene->addChild(dialog, 5, 800);
    Button* close = Button::create("Button_Normal.png");
    close->setPosition(Vec2(240, 400));
    dialog->addChild(close);
    int after = 0;
    close->addTouchEventListener([&, dialog](Ref* sender, Widget::TouchEventType type) {
        if (type != Widget::TouchEventType::ENDED) return;
        // This takes the dialog, and the button inside it, out of the scene while the button's
        // handler is still running. The sender must survive until the handler returns, because the
        // next line reads its action tag: the default 0, plus 1, gives the 1 expected below.
        dialog->removeFromParent();
        after = static_cast<Button*>(sender)->getActionTag() + 1;
    });
    frames(1);
    tap(Vec2(240, 400));
    EXPECT_EQ(after, 1);
    EXPECT_EQ(scene->getChildByTag(800), nullptr);
    frames(1);
}

TEST_F(ButtonTest, ImageViewTakesTouchesOnlyWhenEnabledForThem) {
    ImageView* image = ImageView::create("Board.png");
    ASSERT_NE(image, nullptr);
    image->setPosition(Vec2(240, 600));
    scene->addChild(image, 3);
    frames(1);
    std::vector<int> seen;
    image->addTouchEventListener(recorder(&seen));
    tap(Vec2(240, 600));
    // An image view starts with touch disabled, so the first tap passes through it to the backstop
    // even though it is drawn on top.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(backstopTouches, 1);
    image->setTouchEnabled(true);
    tap(Vec2(240, 600));
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
    EXPECT_EQ(image->getDumpName(), "Board.png");
    EXPECT_STREQ(image->getDumpType(), "ImageView");
}

TEST_F(ButtonTest, InsideAScrollViewADragCancelsTheButtonAndScrolls) {
    // A 200 x 200 view at (100, 100) onto 200 x 600 of content, showing its bottom.
    ScrollView* view = ScrollView::create(Size(200, 200));
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setContainerSize(Size(200, 600));
    view->setPosition(100, 100);
    // The button's world y is view position + position in the content + offset: 100 + 300 - 200 =
    // 200.
    view->setContentOffset(Vec2(0, -200));
    scene->addChild(view, 2);
    Button* cell = Button::create("Button_Normal.png");
    cell->setPosition(Vec2(100, 300));  // world (200, 200) at this offset
    view->getContainer()->addChild(cell);
    std::vector<int> codes;
    cell->addTouchEventListener(recorder(&codes));
    frames(1);

    struct Case {
        const char* what;
        std::vector<float> ys;
        std::vector<int> codes;
        bool scrolled;
    } cases[] = {
        {"a tap", {}, {0, 2}, false},
        {"a small wobble", {205, 195, 208}, {0, 1, 1, 1, 2}, false},
        {"a drag", {205, 230, 260}, {0, 1, 3}, true},
    };
    // The wobble strays at most 8 from the start and still ends as a tap. In the drag, 205 arrives
    // as a move, but at 230 the view takes the touch over: the button gets 3 and hears nothing of
    // 260 or the lift.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A drag leaves the content moved, so the offset is put back before each case.
        view->setContentOffset(Vec2(0, -200));
        codes.clear();
        input()->dispatchTouchBegan(Vec2(200, 200));
        for (float y : c.ys) input()->dispatchTouchMoved(Vec2(200, y));
        input()->dispatchTouchEnded(Vec2(200, c.ys.empty() ? 200 : c.ys.back()));
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(view->getContentOffset().y != -200, c.scrolled);
    }

    // Scrolled out of the view's rectangle, the button cannot be touched.
    view->setContentOffset(Vec2(0, -400));  // button at world y 0, below the view
    codes.clear();
    // The view spans y 100 to 300, so this tap hits the button's centre but lies outside the view.
    tap(Vec2(200, 0));
    EXPECT_TRUE(codes.empty());
}

TEST_F(ButtonTest, CancelCurrentTouchEndsTheTouchForTheButton) {
    input()->dispatchTouchBegan(Vec2(200, 300));
    // The first call reports code 3 and lets go of the touch. The second finds nothing to cancel,
    // and the move and lift that follow are not passed on, so the list stays at 0 and 3.
    button->cancelCurrentTouch();
    button->cancelCurrentTouch();
    input()->dispatchTouchMoved(Vec2(210, 300));
    input()->dispatchTouchEnded(Vec2(210, 300));
    EXPECT_EQ(events, (std::vector<int>{0, 3}));
    EXPECT_FALSE(button->isHighlighted());
    // A cancelled touch leaves nothing behind that blocks the next one.
    tap(Vec2(200, 300));
    EXPECT_EQ(events, (std::vector<int>{0, 3, 0, 2}));
}

}  // namespace
