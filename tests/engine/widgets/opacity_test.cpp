// Opacity is a byte the game reads back: fades land on it exactly, and the cascade of some node
// kinds changes only what is displayed below them, never a child's own byte.
#include <gtest/gtest.h>

#include <functional>

#include "engine/action/actions.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/scene/ui_button.h"
#include "widgets_fixture.h"

namespace {

using namespace engine;
using engine::ui::Button;
using OpacityTest = widgets_test::WidgetsTest;

TEST_F(OpacityTest, OpacityCascadesForDisplayOnlyAndOnlyFromSomeKinds) {
    struct Case {
        const char* name;
        std::function<Node*()> make;
        bool cascades;
    } cases[] = {
        {"menu", [] { return Menu::create(); }, true},
        {"menu item", [] { return MenuItemImage::create("Button_Normal.png", "", nullptr); }, true},
        {"button", [] { return Button::create("Button_Normal.png"); }, true},
        {"label", [] { return Label::createWithSystemFont("7", "Arial", 20); }, true},
        {"sprite", [] { return Sprite::create("Board.png"); }, false},
        {"layer", [] { return Layer::create(); }, false},
        {"colour layer", [] { return LayerColor::create(Color4B(0, 0, 0, 150)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = c.make();
        ASSERT_NE(parent, nullptr);
        scene->addChild(parent);
        Node* marker = Node::create();
        marker->setOpacity(254);  // a marker byte the game reads back
        parent->addChild(marker);
        parent->runAction(FadeTo::create(0.1f, 128));
        frames(10);
        EXPECT_EQ(parent->getOpacity(), 128) << "the fade lands on its byte";
        EXPECT_EQ(marker->getOpacity(), 254) << "a cascade never writes the child's own byte";
        EXPECT_EQ(marker->getDisplayedOpacity(), c.cascades ? 254 * 128 / 255 : 254);
        scene->removeAllChildren();
    }
}

}  // namespace
