// The loss warning's pieces: the strawberry feast's stage of a points value, the level's points
// measured against it, and the row of order-shop materials that winning the level gives.
#include "game/level_dialogs/loss_warning.h"

#include <gtest/gtest.h>

#include "engine/scene/ui_button.h"
#include "game/level_boards/strawberry_feast_stages.h"
#include "tests/game/level_dialogs/dialog_env.h"
#include "tests/game/level_dialogs/node_search.h"

using namespace engine;

TEST(StrawberryStages, APointsValueFallsInTheStageWhoseThresholdItReached) {
    struct Case {
        int points, stage, progress, goal;
    } cases[] = {
        {0, 0, 0, 20},           {19, 0, 19, 20},   {20, 1, 0, 35},    {1094, 6, 419, 420}, {1095, 7, 0, 140},
        {11284, 19, 1999, 2000}, {11285, 20, 0, 0}, {99999, 20, 0, 0}, {-1, 0, -1, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        const StrawberryStage stage = StrawberryStageOf(c.points);
        EXPECT_EQ(stage.stage, c.stage);
        EXPECT_EQ(stage.progress, c.progress);
        EXPECT_EQ(stage.goal, c.goal);
    }
    std::vector<int> large;
    for (int s = 0; s < kStrawberryLastStage; ++s) {
        if (StrawberryStageOf(StrawberryFeastThresholds[s]).goal > 999) large.push_back(s);
    }
    EXPECT_EQ(large, (std::vector<int>{15, 17, 18, 19}));
}

TEST(StrawberryStages, TheLevelsPointsCompleteTheStageOrLeaveItOpen) {
    struct Case {
        int eventValue, points;
        int stage, gained, size, percent;
        bool completed;
    } cases[] = {
        {100, 30, 2, 70, 70, 100, true},  // 75 gained, capped at the stage's size
        {100, 5, 2, 50, 70, 71, false},
        {20, 0, 1, 0, 35, 0, false},
        {19, 1, 0, 20, 20, 100, true},
        {-1, 5, 0, 4, 20, 20, false},  // no level event runs
        // The last stage has no next threshold: nothing completes it, nothing is measured.
        {11285, 500, 20, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.eventValue) + " + " + std::to_string(c.points));
        const StrawberryWarning w = MeasureStrawberries(c.eventValue, c.points);
        EXPECT_EQ(w.stage, c.stage);
        EXPECT_EQ(w.gained, c.gained);
        EXPECT_EQ(w.size, c.size);
        EXPECT_EQ(w.percent, c.percent);
        EXPECT_EQ(w.completed, c.completed);
    }
}

TEST_F(DialogTest, TheMaterialRowShowsTheLeadingRewardPairs) {
    struct Case {
        const char* name;
        int reward[6];
        std::vector<float> xs;
        std::vector<std::string> labels;
        int badges;
    } cases[] = {
        {"a new material and a known one", {3, 12, 5, 1, 0, 0}, {60, 140}, {"x2", "x1"}, 1},
        {"a first pair that fails ends the row", {0, 4, 5, 1, 6, 1}, {}, {}, 0},
        {"one pair stands left of the middle", {4, 2, 0, 0, 0, 0}, {60}, {"x2"}, 0},
        {"three pairs", {1, 1, 2, 3, 7, 15}, {40, 100, 160}, {"x1", "x3", "x5"}, 1},
        {"an amount of 0 ends the row", {1, 2, 2, 0, 3, 1}, {60}, {"x2"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelData level;
        for (int k = 0; k < 6; ++k) level.m_iLevelReward[k] = c.reward[k];
        RefPtr<Node> row(Node::create());
        AddMaterialRow(row.get(), level, 100, 190);
        std::vector<float> xs;
        std::vector<std::string> labels;
        int badges = 0;
        for (Node* child : row->getChildren()) {
            auto* image = dynamic_cast<ui::ImageView*>(child);
            ASSERT_NE(image, nullptr);
            EXPECT_FLOAT_EQ(image->getPositionY(), 190);
            xs.push_back(image->getPositionX());
            badges += FindPicture(image, "OrderShop/Material_New.png") ? 1 : 0;
            auto* label = FindNode<Label>(image, [](Label&) { return true; });
            ASSERT_NE(label, nullptr);
            labels.push_back(label->getString());
        }
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(badges, c.badges);
    }
}
