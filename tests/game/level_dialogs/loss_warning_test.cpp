// The loss warning's pieces: the strawberry feast's stage of a points value, the level's points
// measured against it, and the row of order-shop materials that winning the level gives.
#include "game/level_dialogs/loss_warning.h"

#include <gtest/gtest.h>

#include "engine/armature/armature_data_manager.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/ui_button.h"
#include "game/level_boards/strawberry_feast_stages.h"
#include "game/level_dialogs/relife_time_layer.h"
#include "game/shell/game_constants.h"
#include "tests/game/level_dialogs/dialog_env.h"
#include "tests/game/level_dialogs/node_search.h"

using namespace engine;

// Each row sits on or next to a threshold, where an off-by-one would show. 19 is still stage 0, 20
// opens stage 1 with progress 0, and 1094 is one short of stage 7. Progress counts from the
// stage's own threshold, and goal is the stage's full size, not what is left of it. The last
// stage, 20, reports 0 for both however large the value, and -1 stays in stage 0 with a progress
// of -1.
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
    // Collects the stages whose goal needs four digits, asking at each threshold itself so that
    // stage s is the one measured. The loop ends before the last stage, which has no goal.
    std::vector<int> large;
    for (int s = 0; s < kStrawberryLastStage; ++s) {
        if (StrawberryStageOf(StrawberryFeastThresholds[s]).goal > 999) large.push_back(s);
    }
    EXPECT_EQ(large, (std::vector<int>{15, 17, 18, 19}));
}

// Gained counts from the start of the stage that the event value stands in and adds the level's
// points. For 100 and 5, stage 2 starts at 20 + 35 = 55, so 45 + 5 = 50 of 70, and 5000 / 70 gives
// 71 with the fraction dropped. The stage reported is the one before the level's points: 19 and 1
// complete stage 0 and do not move on to stage 1.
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

// The reward array holds up to three pairs of material and amount, read from the front until a
// pair has a 0 in either place. Amounts of 1 to 3 are shown as they are, while 12 shows as x2 and
// 15 as x5, each with the new-material badge.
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
        // 100 is the middle of the row and 190 its height. Two pairs stand 40 to either side, at
        // 60 and 140; three stand 60 apart, at 40, 100 and 160; a single pair takes the left place
        // of two, 60, and is not centred.
        AddMaterialRow(row.get(), level, 100, 190);
        std::vector<float> xs;
        std::vector<std::string> labels;
        int badges = 0;
        // The children come in the order they were added, so the positions and labels gathered
        // here also check the order of the pairs. A child that is not an image view ends the test.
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

namespace {

// Adds to the booted engine what the continue warning draws with, and a bare board picture to
// build it on. The board hangs in the running scene so that its actions advance while the harness
// waits.
class ContinueWarningTest : public DialogTest {
protected:
    void SetUp() override {
        // The base set-up comes first: it boots the engine that the loads below need and creates
        // the scene that the board is added to.
        DialogTest::SetUp();
        for (const char* name : {"Limit_Activities_Girl", "Bees_Generator"}) {
            ArmatureDataManager::instance().addArmatureFileInfo(std::string(name) + ".ExportJson");
        }
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("PelmoraPNG.plist"));
        board_ = Sprite::createWithFileOrFrame("Game_Lose_Board.png");
        ASSERT_NE(board_, nullptr);
        scene_->addChild(board_);
    }
    Sprite* board_ = nullptr;
};

// The expected x positions are offsets from the middle of the parent, so they follow the width of
// the picture and need no fixed number.
float Half(Node* node) {
    return node->getContentSize().width / 2;
}

}  // namespace

// The form decides where the text goes: the streak form puts it on the board, the rewards form
// inside the target box. The state's last value is the level's strawberry points. With 5 points on
// an event value of 100 the strip shows 50 gained at 71 percent, the same numbers that
// MeasureStrawberries gives; with 0 points the materials are shown instead, although the event
// value is still 100.
TEST_F(ContinueWarningTest, TheWarningFollowsItsFormAndTheStreakEvent) {
    LevelData level;
    // One reward pair, so that the materials case has an image to show. The other cases must show
    // none although the level has this reward.
    level.m_iLevelReward[0] = 2;
    level.m_iLevelReward[1] = 3;
    struct Case {
        const char* name;
        LossWarningState state;
        int eventValue;
        const char* text;
        float textY;
        bool inBox;
        const char* bees;     // the bee generator's movement, or none
        const char* booster;  // the box event's picture, or none
        int percent;          // of the strawberry strip; -1: no strip
        const char* gained;
        bool materials;
    } cases[] = {
        {"bee event",
         {LossFormStreak, 2, 1, 0},
         -1,
         "ContinueWinBee/BeesGenerator_Txt_1.png",
         360,
         false,
         "2win_0",
         nullptr,
         -1,
         nullptr,
         false},
        {"bee event, a long streak",
         {LossFormStreak, 6, 3, 0},
         -1,
         "ContinueWinBee/BeesGenerator_Txt_1.png",
         360,
         false,
         "3win_0",
         nullptr,
         -1,
         nullptr,
         false},
        {"box event: the first booster whatever the streak",
         {LossFormStreak, 2, 2, 0},
         -1,
         "Game_Lose_Txt1.png",
         330,
         false,
         nullptr,
         "Game_LoseBooster_1.png",
         -1,
         nullptr,
         false},
        {"strawberries, stage open",
         {LossFormRewards, 0, 2, 5},
         100,
         "StrawBerry/StrawberryFeast_ReliveTip0.png",
         152,
         true,
         nullptr,
         nullptr,
         71,
         "50",
         false},
        {"strawberries, stage completed",
         {LossFormRewards, 0, 2, 30},
         100,
         "StrawBerry/StrawberryFeast_ReliveTip1.png",
         152,
         true,
         nullptr,
         nullptr,
         100,
         "70",
         false},
        // Once the feast is over no strip is shown: there is no stage to measure against.
        {"strawberries, the feast over",
         {LossFormRewards, 0, 2, 5},
         11285,
         "StrawBerry/StrawberryFeast_ReliveTip0.png",
         152,
         true,
         nullptr,
         nullptr,
         -1,
         nullptr,
         false},
        {"materials",
         {LossFormRewards, 0, 2, 0},
         100,
         "Game_Lose_Txt22.png",
         135,
         true,
         nullptr,
         nullptr,
         -1,
         nullptr,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one board, and the searches below take the first match under it, so what
        // the last case built has to go first. It also has to go before the harness runs again,
        // because the armature's call-back refers to a counter that lives for one case only.
        board_->removeAllChildren();
        int heard = 0;
        AddContinueWarning(board_, c.state, level, c.eventValue,
                           [&](Armature*, MovementEventType, const std::string&) { ++heard; });
        // Time for the text to come in: the checks below expect it at full opacity and in its
        // final place.
        harness_.wait(0.4);
        Node* box = board_->getChildByTag(kTargetBoxTag);
        EXPECT_EQ(box != nullptr, c.inBox);
        Sprite* text = FindPicture(board_, c.text);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getParent(), c.inBox ? box : board_);
        EXPECT_FLOAT_EQ(text->getPositionY(), c.textY);
        EXPECT_EQ(text->getOpacity(), 255);
        // The offset depends on the parent, as positions are relative to it: 3 right of the middle
        // inside the box, 70 right of the middle on the board.
        const float x = c.inBox ? Half(box) + 3 : Half(board_) + 70;
        EXPECT_FLOAT_EQ(text->getPositionX(), x);
        Armature* bees = FindArmature(board_, "Bees_Generator");
        EXPECT_EQ(bees != nullptr, c.bees != nullptr);
        // The check above does not end the test when it fails, so the pointer is tested again
        // before it is used.
        if (bees) {
            EXPECT_EQ(bees->getAnimation()->getCurrentMovementID(), c.bees);
            // The bees hang 90 below the text, at 360 - 90 = 270; the booster picture of the box
            // event hangs 70 below its own, at 330 - 70 = 260.
            EXPECT_FLOAT_EQ(bees->getPositionY(), c.textY - 90);
            EXPECT_GE(heard, 1);  // its start went to the offer's call-back
        }
        Sprite* booster = c.booster ? FindPicture(board_, c.booster) : nullptr;
        if (c.booster) {
            ASSERT_NE(booster, nullptr);
            EXPECT_FLOAT_EQ(booster->getPositionY(), c.textY - 70);
        }
        auto* bar = FindNode<ProgressTimer>(board_, [](ProgressTimer&) { return true; });
        // A percent of -1 in the table means that no strip may be found at all. 0 would still
        // demand one, as an open stage with nothing gained has a strip.
        EXPECT_EQ(bar != nullptr, c.percent >= 0);
        if (bar) {
            EXPECT_FLOAT_EQ(bar->getPercentage(), static_cast<float>(c.percent));
            EXPECT_FLOAT_EQ(bar->getPositionY(), 73);
            EXPECT_NE(FindLabel(bar, c.gained), nullptr);
        }
        EXPECT_EQ(FindNode<ui::ImageView>(board_, [](ui::ImageView&) { return true; }) != nullptr,
                  c.materials);
    }
}

// The level says how much each target needs and the global data how much is left, so the box shows
// the difference: 120 - 30 = 90 and 50 - 0 = 50. A target with nothing left gets the OK mark, and
// its count a font, scale and height of its own.
TEST_F(ContinueWarningTest, TheTargetBoxesOfBothDialogsCountAndMarkTheTargets) {
    LevelData level;
    level.m_iTargetCount = 3;
    const int kinds[3] = {1, 0, 2};
    const int need[3] = {120, 10, 50};
    const int left[3] = {30, 4, 0};
    for (int i = 0; i < 3; ++i) {
        level.m_iTargetType[i] = kinds[i];
        level.m_iTargetNum[i] = need[i];
        GlobalData::instance()->setTargetNumArr(i, left[i]);
    }
    Node* box = AddTargetBox(board_, ContinueTargetBoxStyle(), level);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTag(), kTargetBoxTag);
    // Each icon carries its target's index as its tag. The skipped target does not close the gap:
    // the third keeps its place at x 270.
    EXPECT_EQ(box->getChildByTag(1), nullptr);  // kind 0 leaves its slot empty
    const float x[3] = {90, 180, 270};
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        Node* icon = box->getChildByTag(i);
        ASSERT_NE(icon, nullptr);
        EXPECT_FLOAT_EQ(icon->getPositionX(), x[i]);
        EXPECT_FLOAT_EQ(icon->getPositionY(), 80);
        EXPECT_NE(FindPicture(icon, left[i] > 0 ? "Continue_Target_NO.png" : "Continue_Target_OK.png"),
                  nullptr);
    }
    // The trailing underscore keeps the name apart from the engine's Label, which the loop below
    // uses. The count stands 20 left of its icon and the need 15 right of it: 70 and 105 around
    // 90, 250 and 285 around 270.
    struct Label_ {
        const char* text;
        const char* font;
        float scale;
        float x, y;
    } labels[] = {{"90", "Continue_Font_TargetNow.fnt", 0.8f, 70, 45},
                  {"/120", "Continue_Font_TargetNeed.fnt", 0.7f, 105, 45},
                  {"50", "OrderShop/Order2_Material_Now.fnt", 1.0f, 250, 50},
                  {"/50", "Continue_Font_TargetNeed.fnt", 0.8f, 285, 45}};
    for (const Label_& l : labels) {
        SCOPED_TRACE(l.text);
        Label* label = FindLabel(box, l.text);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getBMFontFilePath(), l.font);
        EXPECT_FLOAT_EQ(label->getScale(), l.scale);
        EXPECT_FLOAT_EQ(label->getPositionX(), l.x);
        EXPECT_FLOAT_EQ(label->getPositionY(), l.y);
    }
    // 6 is what the skipped target would show, 10 needed less 4 left.
    EXPECT_EQ(FindLabel(box, "6"), nullptr);  // the skipped target has no labels
    harness_.wait(0.3);
    EXPECT_FLOAT_EQ(box->getScale(), 1.0f);
}

// StartShowTarget, ShowDailyBg and ShowDailyQuest look the board up by its tag when they run. The
// test calls them first without a board, where they must add and schedule nothing, and then with a
// plain picture under the same tag, where each does its part. The statistics in between need no
// board.
TEST_F(ContinueWarningTest, TheContinueOfferBuildsItsWarningOnlyOnItsBoard) {
    GlobalData* data = GlobalData::instance();
    data->SetModeOfGame(ModeNormal);
    data->setRelifeTime(7);
    data->setCurrentLevel(8);
    data->setToolNum(2, 4);
    data->setSpecialToolNum(1, 3);
    // 99 marks every slot beforehand, so the check can tell a slot that was written with 0 from
    // one left alone. Only slots 16 and 17 still hold 99 afterwards.
    for (int slot = 0; slot < 18; ++slot) data->SetBillCountResult(slot, 99);
    RefPtr<RelifeTimeLayer> offer(RelifeTimeLayer::create());
    ASSERT_NE(offer.get(), nullptr);
    scene_->addChild(offer.get());
    // The offer builds its own board; without it nothing of the warning is built.
    ASSERT_NE(offer->getChildByTag(RelifeTimeLayer::kBoardTag), nullptr);
    offer->removeChildByTag(RelifeTimeLayer::kBoardTag);
    const size_t children = offer->getChildrenCount();
    offer->StartShowTarget(0);
    offer->ShowDailyBg(0);
    offer->ShowDailyQuest(0);
    EXPECT_EQ(offer->getChildrenCount(), children);
    EXPECT_FALSE(offer->isScheduled(std::string("RelifeTimeLayer::ShowBigWelcomePack")));

    offer->SetBillCountDataInit(0);
    // Slot 0 holds the level counted from one, 8 + 1 = 9. The 3 in slot 6 and the 4 in slot 9 are
    // the booster and tool stocks set above.
    const int expected[] = {9,
                            data->getDynamicDifficult(),
                            data->getLifeNum(),
                            data->getTotalCoin(),
                            5,
                            0,
                            3,
                            0,
                            data->getToolNum(1),
                            4,
                            data->getToolNum(3),
                            0,
                            0,
                            0,
                            0,
                            0,
                            99,
                            99};
    for (int slot = 0; slot < 18; ++slot) EXPECT_EQ(data->GetBillCountResult(slot), expected[slot]) << slot;

    Sprite* board = Sprite::createWithFileOrFrame("Game_Lose_Board.png");
    offer->addChild(board, 0, RelifeTimeLayer::kBoardTag);
    offer->StartShowTarget(0);
    EXPECT_NE(board->getChildByTag(kTargetBoxTag), nullptr);
    // The girl's armature is given the same tag as the target box, so the box is taken away first
    // and the tag stands for one node only.
    board->removeChildByTag(kTargetBoxTag);
    offer->ShowDailyBg(0);
    Armature* girl = FindArmature(board, "Limit_Activities_Girl");
    ASSERT_NE(girl, nullptr);
    EXPECT_EQ(girl->getTag(), kTargetBoxTag);
    offer->ShowDailyQuest(0);
    EXPECT_TRUE(offer->isScheduled(std::string("RelifeTimeLayer::ShowBigWelcomePack")));
    offer->removeFromParentAndCleanup(true);
}

// Slot 0 would take the level number in normal mode, so the 42 still standing there shows that the
// call wrote nothing in challenge mode.
TEST_F(ContinueWarningTest, TheContinueOffersStatisticsStartOnlyInNormalMode) {
    GlobalData* data = GlobalData::instance();
    data->SetModeOfGame(ModeChallenge);
    data->SetBillCountResult(0, 42);
    RefPtr<RelifeTimeLayer> offer(RelifeTimeLayer::create());
    ASSERT_NE(offer.get(), nullptr);
    offer->SetBillCountDataInit(0);
    EXPECT_EQ(data->GetBillCountResult(0), 42);
}

// Calls the offer's movement call-back by hand, as if a movement had just ended. The bees start
// the same movement again, the girl goes from pao_1 to pao_2, and girl_0 is left to rest.
TEST_F(ContinueWarningTest, TheOffersArmaturesRepeatEveryStreakMovement) {
    RefPtr<RelifeTimeLayer> offer(RelifeTimeLayer::create());
    ASSERT_NE(offer.get(), nullptr);
    struct Case {
        const char* armature;
        const char* finished;
        const char* next;
        bool plays;
    } cases[] = {{"Bees_Generator", "1win_0", "1win_0", true},
                 {"Bees_Generator", "3win_0", "3win_0", true},
                 {"Limit_Activities_Girl", "pao_1", "pao_2", true},
                 {"Limit_Activities_Girl", "girl_0", "girl_0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finished);
        RefPtr<Armature> armature(Armature::create(c.armature));
        ASSERT_NE(armature.get(), nullptr);
        armature->getAnimation()->play(c.finished);
        // Stopped first, so that a playing armature afterwards can only come from the call-back.
        // For the bees this is the only sign, as the movement's name is the same before and after.
        armature->getAnimation()->stop();
        offer->AmartureCallback(armature.get(), COMPLETE, c.finished);
        EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), c.next);
        EXPECT_EQ(armature->getAnimation()->isPlaying(), c.plays);
    }
}
