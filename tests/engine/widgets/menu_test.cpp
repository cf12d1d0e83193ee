// Menus and their items: which touches a menu claims, the select / slide off / come back /
// activate sequence, enabling, live changes, and a call-back that removes its own dialog.
#include "engine/scene/menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/event_listener.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/scroll_view.h"
#include "engine/scene/sprite.h"
#include "widgets_fixture.h"

using namespace engine;
using widgets_test::WidgetsTest;

namespace {

// Both pointers are plain: the scene tree owns the menu and the menu owns the item, so a test that
// removes one must not rely on it afterwards.
class MenuTest : public WidgetsTest {
protected:
    // A 100 x 40 item centred at (200, 300) in a menu on the scene; activations are counted.
    void SetUp() override {
        // The base set-up has to run first, because the code below already uses the scene.
        WidgetsTest::SetUp();
        item = MenuItemImage::create("Button_Normal.png", "Button_Pressed.png", "Button_Disabled.png",
                                     [this](Ref* sender) { activations.push_back(sender); });
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use both
        // pointers without checking them again.
        ASSERT_NE(item, nullptr);
        item->setPosition(200, 300);
        menu = Menu::create(item, nullptr);
        ASSERT_NE(menu, nullptr);
        scene->addChild(menu, 1);
        frames(1);
    }
    // A listener under the menu that claims every touch, to see what the menu lets through.
    void addBackstop() {
        // The listener is tied to the scene, the menu's parent, so scene graph order offers a
        // touch to the menu first. The count rises only when the menu has declined the touch.
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch*, Event*) {
            ++backstopTouches;
            return true;
        };
        input()->addEventListenerWithSceneGraphPriority(l, scene);
    }

    MenuItemImage* item = nullptr;
    Menu* menu = nullptr;
    // Holds the sender of each call, so tests can check who activated as well as how often.
    std::vector<Ref*> activations;
    int backstopTouches = 0;
};

TEST_F(MenuTest, MenuIsAScreenSizedNodeAtTheOrigin) {
    EXPECT_EQ(menu->getPosition(), Vec2(0, 0));
    EXPECT_EQ(menu->getContentSize(), director()->getVisibleSize());
    EXPECT_EQ(item->getContentSize(), Size(100, 40));
    EXPECT_STREQ(menu->getDumpType(), "Menu");
    EXPECT_STREQ(item->getDumpType(), "MenuItem");
}

// The steps share one item and run in table order, each starting from the state the last one left.
// The activation column is a running total: it becomes 1 when the first touch ends on the item and
// must stay 1 through the touch that ends outside and the cancelled one.
TEST_F(MenuTest, SelectSlideOffComeBackAndActivateOnce) {
    const Vec2 on(200, 300), off(400, 700);
    struct Step {
        const char* what;
        std::function<void()> act;
        bool selected;
        std::string shown;
        std::size_t activations;
    } steps[] = {
        {"began on the item", [&] { EXPECT_TRUE(input()->dispatchTouchBegan(on)); }, true,
         "Button_Pressed.png", 0},
        {"slid off", [&] { input()->dispatchTouchMoved(off); }, false, "Button_Normal.png", 0},
        {"came back", [&] { input()->dispatchTouchMoved(on + Vec2(10, 5)); }, true, "Button_Pressed.png", 0},
        {"ended on it", [&] { input()->dispatchTouchEnded(on); }, false, "Button_Normal.png", 1},
        {"a touch ended off the item",
         [&] {
             input()->dispatchTouchBegan(on);
             input()->dispatchTouchMoved(off);
             input()->dispatchTouchEnded(off);
         },
         false, "Button_Normal.png", 1},
        {"a cancelled touch",
         [&] {
             input()->dispatchTouchBegan(on);
             input()->dispatchTouchCancelled(on);
         },
         false, "Button_Normal.png", 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(item->isSelected(), step.selected);
        // The dump name of an image item is the picture it shows now, which makes the visible
        // state testable without drawing.
        EXPECT_EQ(item->getDumpName(), step.shown);
        EXPECT_EQ(activations.size(), step.activations);
    }
    // Fatal on purpose: the next line indexes the vector.
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0], item);
}

// The item spans 200 ± 50 by 300 ± 20, and its border counts as inside: (250, 320) hits and (251,
// 300) misses. At scale 2 it spans 100 to 300 by 260 to 340, so (299, 339) hits. With the menu
// moved by 100 the item spans 250 to 350 across, so (200, 300) no longer hits.
TEST_F(MenuTest, ClaimsOnlyOnAnItemThatCanBeHit) {
    addBackstop();
    struct Case {
        const char* what;
        std::function<void()> setUp;
        Vec2 at;
        bool menuClaims;
    } cases[] = {
        {"enabled item", [] {}, Vec2(200, 300), true},
        {"edge of the item", [] {}, Vec2(250, 320), true},
        {"beside the item", [] {}, Vec2(251, 300), false},
        {"disabled item", [&] { item->setEnabled(false); }, Vec2(200, 300), false},
        {"disabled menu", [&] { menu->setEnabled(false); }, Vec2(200, 300), false},
        {"invisible item", [&] { item->setVisible(false); }, Vec2(200, 300), false},
        {"item at scale 0", [&] { item->setScale(0); }, Vec2(200, 300), false},
        {"invisible menu", [&] { menu->setVisible(false); }, Vec2(200, 300), false},
        {"menu at x scale 0", [&] { menu->setScaleX(0); }, Vec2(200, 300), false},
        {"scaled item hit at its scaled edge", [&] { item->setScale(2); }, Vec2(299, 339), true},
        {"moved menu", [&] { menu->setPosition(100, 0); }, Vec2(300, 300), true},
        {"moved menu, old place", [&] { menu->setPosition(100, 0); }, Vec2(200, 300), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes whatever the previous case changed, so the cases do not depend on their order. A
        // case that changes another property needs a reset here too; setScale(1) on the menu also
        // restores the x scale that one case sets to 0.
        item->setEnabled(true);
        item->setVisible(true);
        item->setScale(1);
        menu->setEnabled(true);
        menu->setVisible(true);
        menu->setScale(1);
        menu->setPosition(0, 0);
        c.setUp();
        backstopTouches = 0;
        tap(c.at);
        // Exactly one side gets the tap: either the menu claims it and the item activates once, or
        // the backstop sees it once and nothing activates.
        EXPECT_EQ(backstopTouches, c.menuClaims ? 0 : 1);
        EXPECT_EQ(activations.size(), c.menuClaims ? 1u : 0u);
        activations.clear();
    }
}

TEST_F(MenuTest, DisabledItemShowsItsDisabledPicture) {
    item->setEnabled(false);
    EXPECT_EQ(item->getDumpName(), "Button_Disabled.png");
    item->setEnabled(true);
    EXPECT_EQ(item->getDumpName(), "Button_Normal.png");
    DumpFields fields;
    item->appendDumpFields(fields);
    // The enabled flag is the only extra field; the picture is reported through the dump name
    // instead.
    EXPECT_EQ(fields, (DumpFields{{"enabled", "true"}}));
}

// The items span 50 to 150 and 70 to 170 across, so (110, 100) lies on both. The upper one is
// added first but with the higher z order, which shows that draw order decides and not the order
// of adding.
TEST_F(MenuTest, ItemDrawnLastTakesTheTouchWhereItemsOverlap) {
    std::vector<int> hits;
    auto* under = MenuItemImage::create("Button_Normal.png", "", [&](Ref*) { hits.push_back(1); });
    auto* over = MenuItemImage::create("Button_Normal.png", "", [&](Ref*) { hits.push_back(2); });
    under->setPosition(100, 100);
    over->setPosition(120, 100);
    menu->addChild(over, 2);
    menu->addChild(under, 1);
    tap(Vec2(110, 100));
    item->setEnabled(false);
    // With the upper item disabled, the same tap falls through to the one beneath, so the hits
    // read 2, then 1.
    over->setEnabled(false);
    tap(Vec2(110, 100));
    EXPECT_EQ(hits, (std::vector<int>{2, 1}));
}

TEST_F(MenuTest, ItemsAddedAndRemovedOnALiveMenu) {
    int added = 0;
    auto* extra = MenuItemImage::create("Button_Normal.png", "", [&](Ref*) { ++added; });
    extra->setPosition(100, 100);
    menu->addChild(extra, 0, 222);
    EXPECT_EQ(menu->getChildByTag(222), extra);
    tap(Vec2(100, 100));
    EXPECT_EQ(added, 1);
    // The menu held the item, so `extra` is not used after this; the second tap at the same place
    // must leave the count at 1.
    menu->removeChildByTag(222);
    EXPECT_EQ(menu->getChildByTag(222), nullptr);
    tap(Vec2(100, 100));
    EXPECT_EQ(added, 1);

    // Removing the item the finger is on ends its part in the touch.
    input()->dispatchTouchBegan(Vec2(200, 300));
    item->removeFromParent();
    input()->dispatchTouchEnded(Vec2(200, 300));
    EXPECT_TRUE(activations.empty());
    // The menu has dropped its selection, so the end of the touch finds no item to activate.
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
}

TEST_F(MenuTest, DialogRemovedByItsOwnCallbackStaysAliveUntilItReturns) {
    Layer* dialog = Layer::create();
    scene->addChild(dialog, 5, 800);
    std::string seenInside;
    auto* close = MenuItemImage::create("Button_Normal.png", "", nullptr);
    // The call-back runs inside tap(), while the captured locals are still in scope.
    close->setCallback([&, dialog](Ref* sender) {
        dialog->removeFromParent();
        // Still alive: the item and its menu can be read after the removal.
        auto* self = static_cast<MenuItem*>(sender);
        seenInside = self->getDumpName();
        // Writes to the item as well as reading it, so the removal must not have freed it yet.
        self->setEnabled(false);
    });
    close->setPosition(240, 400);
    dialog->addChild(Menu::create(close, nullptr));
    frames(1);
    tap(Vec2(240, 400));
    EXPECT_EQ(seenInside, "Button_Normal.png");
    EXPECT_EQ(scene->getChildByTag(800), nullptr);
    frames(2);
    // The dialog's listener went with it.
    EXPECT_TRUE(tap(Vec2(200, 300)));
    // This tap reaches the fixture's own item, which had counted nothing before it.
    EXPECT_EQ(activations.size(), 1u);
}

// A touch that starts on a menu item inside a scroll view is followed by both. A small move leaves
// the item selected; once the view takes the touch as a drag, the item is unselected and stays so
// until the next touch, even with the finger back over it.
TEST_F(MenuTest, InsideAScrollViewADragUnselectsAndActivatesNothing) {
    ScrollView* view = ScrollView::create(Size(200, 200));
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setContainerSize(Size(200, 600));
    view->setPosition(100, 100);
    // A 600 high container in a 200 high view can scroll between -400 and 0, so -200 leaves room
    // to drag either way.
    view->setContentOffset(Vec2(0, -200));
    scene->addChild(view, 2);
    int taps = 0;
    auto* cellItem = MenuItemImage::create("Button_Normal.png", "Button_Pressed.png", [&](Ref*) { ++taps; });
    // Across: 100 for the view + 100 = 200. Up: 100 for the view - 200 of offset + 300 = 200.
    cellItem->setPosition(100, 300);  // world (200, 200) at this offset
    Menu* cellMenu = Menu::create(cellItem);
    view->getContainer()->addChild(cellMenu);
    frames(1);

    input()->dispatchTouchBegan(Vec2(200, 200));
    // Five units is still a tap; the move to 230 below, 30 units from the start, counts as a drag.
    input()->dispatchTouchMoved(Vec2(200, 205));
    EXPECT_TRUE(cellItem->isSelected());
    input()->dispatchTouchMoved(Vec2(200, 230));
    EXPECT_FALSE(cellItem->isSelected());
    input()->dispatchTouchMoved(Vec2(200, 240));
    // The item moved with the content and is under the finger again: the view still has the touch.
    EXPECT_FALSE(cellItem->isSelected());
    input()->dispatchTouchEnded(Vec2(200, 240));
    EXPECT_EQ(taps, 0);
    EXPECT_NE(view->getContentOffset().y, -200);

    // The drag moved the content, so the offset is put back to bring the item under (200, 200)
    // again. The tap then shows that the drag left the item usable.
    view->setContentOffset(Vec2(0, -200));
    tap(Vec2(200, 200));
    EXPECT_EQ(taps, 1);
}

TEST_F(MenuTest, CallbackMayBeCalledWithoutASender) {
    // Called directly and not through a touch. The null sender is recorded like any other, so the
    // list has one null entry.
    item->getCallback()(nullptr);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0], nullptr);
}

// An empty name for the pressed picture means there is none and is accepted, while a name that
// cannot be found fails the whole item, whichever of the three pictures it is for.
TEST_F(MenuTest, ImageItemWithAnUnknownPictureIsNotMade) {
    EXPECT_EQ(MenuItemImage::create("Nope.png", "Button_Pressed.png"), nullptr);
    EXPECT_EQ(MenuItemImage::create("Button_Normal.png", "Nope.png"), nullptr);
    EXPECT_EQ(MenuItemImage::create("Button_Normal.png", "", "Nope.png"), nullptr);
    EXPECT_NE(MenuItemImage::create("Button_Normal.png", ""), nullptr);
    EXPECT_EQ(MenuItemSprite::create(nullptr, nullptr), nullptr);
}

TEST_F(MenuTest, SpriteItemAndLabelItemActivate) {
    int sprites = 0, labels = 0;
    // Two separate sprites, since each becomes a node of its own in the item.
    auto* s = MenuItemSprite::create(Sprite::create("Board.png"), Sprite::create("Board.png"),
                                     [&](Ref*) { ++sprites; });
    ASSERT_NE(s, nullptr);
    s->setPosition(100, 600);
    auto* l = MenuItemLabel::create(Label::createWithBMFont("Num.fnt", "12"), [&](Ref*) { ++labels; });
    ASSERT_NE(l, nullptr);
    // The label is 30 by 30 here, so it spans 385 to 415 across, well away from the sprite item
    // and the fixture's item. Each tap can hit only one of them.
    l->setPosition(400, 100);
    menu->addChild(s);
    menu->addChild(l);
    tap(Vec2(100, 600));
    tap(Vec2(400, 100));
    EXPECT_EQ(sprites, 1);
    EXPECT_EQ(labels, 1);
}

}  // namespace
