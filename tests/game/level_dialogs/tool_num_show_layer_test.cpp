// The booster counter panel: where each booster's item stands for the icons that land on it,
// and the counts it shows when built and after each grant is stored.
#include "game/level_dialogs/tool_num_show_layer.h"

#include <gtest/gtest.h>

#include "engine/scene/label.h"
#include "engine/scene/menu_item.h"
#include "tests/game/level_dialogs/dialog_env.h"
#include "tests/game/level_dialogs/node_search.h"

using namespace engine;

// The items stand 100 apart: type t from 1 to 3 is at x = 140 + 100 * (t - 1), and y is 90. A type
// outside that range gets the place of type 3.
TEST_F(DialogTest, TheBoosterItemsStandWhereTheirIconsLand) {
    ToolNumShowLayer* panel = ToolNumShowLayer::create();
    ASSERT_NE(panel, nullptr);
    struct Case {
        int type;
        Vec2 at;
    } cases[] = {{1, {140, 90}}, {2, {240, 90}}, {3, {340, 90}},
                 {0, {340, 90}}, {7, {340, 90}}, {-1, {340, 90}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(panel->GetTheToolPosition(c.type), c.at);
        // The item checks run only where an item exists; for a type without one, just the position
        // is tested.
        if (MenuItemImage* item = panel->ToolItem(c.type)) {
            EXPECT_EQ(item->getPosition(), c.at);
            // The tag equals the booster type, so an item can be traced back to its booster.
            EXPECT_EQ(item->getTag(), c.type);
            EXPECT_NE(item->getChildByTag(ToolNumShowLayer::kCountBoardTag), nullptr);
        }
    }
    EXPECT_NE(FindPicture(panel, "Booster_Background.png"), nullptr);
}

TEST_F(DialogTest, ThePanelShowsEachStockAndHidesACountBelowOne) {
    GlobalData* data = GlobalData::instance();
    data->setToolNum(1, 0);
    data->setToolNum(2, 0);
    data->setToolNum(3, -1);
    // The stocks are stored first because the counts are filled in while the panel is built.
    ToolNumShowLayer* panel = ToolNumShowLayer::create();
    ASSERT_NE(panel, nullptr);
    scene_->addChild(panel, 2, 5);
    // Built: every count is shown, 0 and the unlimited -1 included.
    const char* built[] = {"0", "0", "-1"};
    for (int t = 1; t <= 3; ++t) {
        ASSERT_NE(panel->CountLabel(t), nullptr);
        EXPECT_EQ(panel->CountLabel(t)->getString(), built[t - 1]) << t;
        EXPECT_TRUE(panel->CountLabel(t)->isVisible()) << t;
    }
    // The count stands 33 right of its item: 240 + 33 = 273 for type 2.
    EXPECT_FLOAT_EQ(panel->CountLabel(2)->getPositionX(), 273);

    struct Step {
        const char* name;
        int type, stored, delta;
        const char* text;
        bool visible;
    } steps[] = {
        {"a grant of 3 stored", 2, 3, 0, "3", true},
        {"a stock of 0 refreshed", 1, 0, 0, "0", false},
        {"a later grant shows it again", 1, 2, 0, "2", true},
        {"the delta is added to the stock", 2, 1, -1, "0", false},
        {"unlimited", 3, -1, 0, "-1", false},
    };
    // The steps share one panel and their order matters: type 1 is hidden by the refresh at 0, and
    // only then can the next step prove that a stock of 2 shows it again.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        data->setToolNum(s.type, s.stored);
        // The stock is stored first, as the label shows stock plus delta. A stored 1 with a delta
        // of -1 gives "0", which is below one and therefore hidden, though the text is still
        // updated.
        panel->UpdateToolUsedNum(s.type, s.delta);
        EXPECT_EQ(panel->CountLabel(s.type)->getString(), s.text);
        EXPECT_EQ(panel->CountLabel(s.type)->isVisible(), s.visible);
    }
    // Another type changes nothing, and a tap on an item does nothing.
    data->setToolNum(1, 9);
    // The stock of type 1 is now 9 while its label still says 2, so a stray refresh from type 4 or
    // 0 would show up as a 9.
    panel->UpdateToolUsedNum(4, 0);
    panel->UpdateToolUsedNum(0, 5);
    EXPECT_EQ(panel->CountLabel(1)->getString(), "2");
    std::string error;
    ASSERT_TRUE(harness_.tapNode(panel->ToolItem(1), &error)) << error;
    EXPECT_EQ(panel->CountLabel(1)->getString(), "2");
    // The tap must not spend a booster either, so the stored 9 is checked as well as the label.
    EXPECT_EQ(data->getToolNum(1), 9);
}
