// The target panel on its own: its layout, its flights and its timing.
#include "game/level_dialogs/target_show_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "tests/game/level_dialogs/dialog_env.h"

using namespace engine;

namespace {

// Makes a current level out of (kind, count) pairs. Positions are stored flat, x at 2k and y at 2k
// + 1: the third pair, k = 2, puts 150 + 120 = 270 at index 4 and 720 at index 5. Call it before
// TargetShowLayer::create, because the panel reads the current level while it is built. The
// longest list passed here has four pairs.
void SetTargets(const std::vector<std::pair<int, int>>& targets) {
    LevelData level;
    level.m_iTargetCount = static_cast<int>(targets.size());
    for (std::size_t k = 0; k < targets.size(); ++k) {
        level.m_iTargetType[k] = targets[k].first;
        level.m_iTargetNum[k] = targets[k].second;
        level.m_iTargetPos[2 * k] = 150 + 60 * static_cast<int>(k);
        level.m_iTargetPos[2 * k + 1] = 720;
    }
    GlobalData::instance()->setCurrentLevelData(level);
}

}  // namespace

// Icons are 70 apart and the row starts 35 further left for each target. With n targets, icon k
// stands at half + 70 - 35n + 70k, so a single icon is at half + 35 and the first of three at half
// - 35.
TEST_F(DialogTest, TheIconsStandInARowCentredRightOfTheMiddle) {
    const float half = harness_.visibleSize().width / 2;
    struct Case {
        std::vector<std::pair<int, int>> targets;
        std::vector<float> xs;
    } cases[] = {
        {{{1, 10}}, {half + 35}},
        {{{1, 10}, {2, 10}, {3, 10}}, {half - 35, half + 35, half + 105}},
    };
    for (const Case& c : cases) {
        SetTargets(c.targets);
        // The panel is never added to the scene here: its layout is complete once create returns,
        // before any action has run.
        TargetShowLayer* panel = TargetShowLayer::create();
        ASSERT_NE(panel, nullptr);
        for (std::size_t k = 0; k < c.xs.size(); ++k) {
            ASSERT_NE(panel->Icon(static_cast<int>(k)), nullptr);
            EXPECT_FLOAT_EQ(panel->Icon(static_cast<int>(k))->getPositionX(), c.xs[k]);
            EXPECT_EQ(panel->CountLabel(static_cast<int>(k))->getString(), "10");
        }
    }
}

TEST_F(DialogTest, AKindWithoutAPanelIconLeavesItsSlotEmpty) {
    const float half = harness_.visibleSize().width / 2;
    struct Case {
        std::vector<std::pair<int, int>> targets;
        std::vector<const char*> pictures;  // by slot, "" for an empty slot
    } cases[] = {
        {{{16, 4}, {8, 30}}, {"Target_Stick.png", ""}},
        {{{8, 30}, {16, 4}}, {"", "Target_Stick.png"}},
        {{{22, 5}, {1, 3}, {0, 2}}, {"", "Fruit1.png", ""}},
        // A fourth pair never shows.
        {{{1, 5}, {2, 5}, {3, 5}, {4, 5}}, {"Fruit1.png", "Fruit2.png", "Fruit3.png"}},
    };
    for (const Case& c : cases) {
        SetTargets(c.targets);
        TargetShowLayer* panel = TargetShowLayer::create();
        ASSERT_NE(panel, nullptr);
        // The row is centred on every target of the level, also those without an icon.
        const float x0 = half + 20 - 35.0f * static_cast<float>(c.targets.size());
        // Counts the icons that exist, so that the node total at the end can be compared with it.
        int icons = 0;
        // The loop runs over the expected pictures, three in the last case, while x0 uses all four
        // targets: 20 - 140 puts x0 at half - 120 and the first icon at half - 50.
        for (std::size_t k = 0; k < c.pictures.size(); ++k) {
            SCOPED_TRACE(k);
            Sprite* icon = panel->Icon(static_cast<int>(k));
            if (std::string(c.pictures[k]).empty()) {
                EXPECT_EQ(icon, nullptr);
                // An empty slot has neither icon nor count, so no number is left standing alone.
                EXPECT_EQ(panel->CountLabel(static_cast<int>(k)), nullptr);
                continue;
            }
            ASSERT_NE(icon, nullptr);
            ++icons;
            EXPECT_EQ(icon->getPictureName(), c.pictures[k]);
            // The offset uses the slot number k, not the number of icons so far, so an empty slot
            // leaves a gap instead of pulling the later icons left.
            EXPECT_FLOAT_EQ(icon->getPositionX(), x0 + 50 + 70.0f * static_cast<float>(k));
            EXPECT_NE(panel->CountLabel(static_cast<int>(k)), nullptr);
        }
        // Icon and CountLabel look at one slot at a time and would miss a stray node. This total
        // catches it: with kinds 22, 1 and 0 one icon exists, so exactly 2 nodes may be there.
        std::size_t shown = 0;  // icons and count labels on the icon layer
        for (Node* child : panel->getChildren()) {
            if (dynamic_cast<Layer*>(child)) shown += child->getChildrenCount();
        }
        EXPECT_EQ(shown, 2u * static_cast<std::size_t>(icons));
    }
}

TEST_F(DialogTest, TheHardLevelPicksThePanelArt) {
    struct Case {
        int hard;
        const char* picture;
    } cases[] = {{0, "Game_TargetPanel.png"}, {1, "Game_TargetPanel_2.png"}, {2, "Game_TargetPanel_3.png"}};
    SetTargets({{1, 5}});
    for (const Case& c : cases) {
        // The hard level must be set before create, since the art is checked on a freshly built
        // panel.
        GlobalData::instance()->setHardLevel(c.hard);
        TargetShowLayer* panel = TargetShowLayer::create();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->PanelBoard()->getPictureName(), c.picture);
    }
}

TEST_F(DialogTest, IconsFlyToTheBoardsIconsAndTheFirstLandingStartsTheExitOnce) {
    SetTargets({{1, 5}, {2, 6}, {3, 7}});
    TargetShowLayer* panel = TargetShowLayer::create();
    ASSERT_NE(panel, nullptr);
    // The tag 102 is how the test finds the panel at the end, when the panel pointer may no longer
    // be valid.
    scene_->addChild(panel, 3, 102);
    // This reference keeps the icon alive after the panel drops it, so its parent can still be
    // asked for after the landing.
    RefPtr<Sprite> icon = panel->Icon(2);
    harness_.wait(1.39);
    // The state reads -1 before the flight, 0 during it and 1 after the landing. The waits add up:
    // 1.39 s, then 1.69 s, then 2.04 s.
    EXPECT_EQ(panel->FlightState(), -1);
    harness_.wait(0.3);
    EXPECT_EQ(panel->FlightState(), 0);
    harness_.wait(0.35);  // 2.0 s: every node has landed in the same frame
    EXPECT_EQ(panel->FlightState(), 1);
    EXPECT_EQ(icon->getParent(), nullptr);
    EXPECT_EQ(panel->Icon(2), nullptr);
    // Three icons land in the same frame, yet one action runs on the panel: the later landings
    // must not start the exit again.
    EXPECT_EQ(panel->getNumberOfRunningActions(), 1u);
    harness_.wait(1.1);
    EXPECT_EQ(scene_->getChildByTag(102), nullptr);
}

// Kind 22 has no icon, so nothing ever lands to start the exit. The panel must still reach state 1
// and leave on the same schedule, or it would stay over the board.
TEST_F(DialogTest, APanelWithNothingToFlyStillLeaves) {
    SetTargets({{22, 5}});
    TargetShowLayer* panel = TargetShowLayer::create();
    ASSERT_NE(panel, nullptr);
    scene_->addChild(panel, 3, 102);
    harness_.wait(2.05);
    EXPECT_EQ(panel->FlightState(), 1);
    harness_.wait(1.1);
    EXPECT_EQ(scene_->getChildByTag(102), nullptr);
}
