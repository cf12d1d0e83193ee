// The target panel on its own: its layout, its flights and its timing.
#include "game/level_dialogs/target_show_layer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "tests/game/level_dialogs/dialog_env.h"

using namespace engine;

namespace {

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
    SetTargets({{16, 4}, {8, 30}});
    TargetShowLayer* panel = TargetShowLayer::create();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->Icon(0), nullptr);
    EXPECT_EQ(panel->Icon(0)->getPictureName(), "Target_Stick.png");
    EXPECT_FLOAT_EQ(panel->Icon(0)->getPositionX(), harness_.visibleSize().width / 2 + 20 - 70 + 50);
    EXPECT_EQ(panel->Icon(1), nullptr);
    EXPECT_EQ(panel->CountLabel(1), nullptr);
}

TEST_F(DialogTest, TheHardLevelPicksThePanelArt) {
    struct Case {
        int hard;
        const char* picture;
    } cases[] = {{0, "Game_TargetPanel.png"}, {1, "Game_TargetPanel_2.png"}, {2, "Game_TargetPanel_3.png"}};
    SetTargets({{1, 5}});
    for (const Case& c : cases) {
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
    scene_->addChild(panel, 3, 102);
    RefPtr<Sprite> icon = panel->Icon(2);
    harness_.wait(1.39);
    EXPECT_EQ(panel->FlightState(), -1);
    harness_.wait(0.3);
    EXPECT_EQ(panel->FlightState(), 0);
    harness_.wait(0.35);  // 2.0 s: every node has landed in the same frame
    EXPECT_EQ(panel->FlightState(), 1);
    EXPECT_EQ(icon->getParent(), nullptr);
    EXPECT_EQ(panel->Icon(2), nullptr);
    EXPECT_EQ(panel->getNumberOfRunningActions(), 1u);
    harness_.wait(1.1);
    EXPECT_EQ(scene_->getChildByTag(102), nullptr);
}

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
