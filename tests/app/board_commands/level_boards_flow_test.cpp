// The two boards around shipped levels, played in a row as a player plays them: the end board's
// Next leads into the next level (through its pre-level board from newest level 6 on, else the
// target panel), boosters chosen there are charged on Play, and Close leads back to the map; the
// coins stored are always those before plus the reward the end board showed.
#include <gtest/gtest.h>

#include <string>

#include "board_commands_env.h"
#include "engine/base/format.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/services/key_value_store.h"
#include "game/level_boards/begin_level_layer.h"
#include "game/level_boards/complete_game_layer.h"
#include "game/level_dialogs/target_show_layer.h"
#include "game/map/level_choose_layer.h"
#include "game/shell/entry_game_layer.h"
#include "game/shell/game_constants.h"

using engine::CommandResult;

namespace {

class LevelBoardsFlow : public BoardCommands {
protected:
    CompleteGameLayer* EndBoard() {
        engine::Scene* scene = harness.runningScene();
        return scene ? dynamic_cast<CompleteGameLayer*>(scene->getChildByTag(OverLayerTag)) : nullptr;
    }
    // The bot plays the running level; true when it was won and the end board is up.
    bool WinRunningLevel() {
        CommandResult r = Run("autoplay 1");
        return r.ok && r.output.find("\"won\": true") != std::string::npos && EndBoard();
    }
    // What the end board shows as the reward once its coin panel is up.
    int ShownReward(CompleteGameLayer* end) {
        harness.wait(1.0);
        engine::Label* label = end->RewardLabel();
        return label ? std::stoi(label->getString()) : -1;
    }
    void Press(const std::string& path) {
        std::string error;
        EXPECT_TRUE(harness.press(path, &error)) << path << ": " << error;
    }
    // The stars the end board has lit on its board.
    static int LitStars(CompleteGameLayer* end) {
        int lit = 0;
        engine::Node* board = end ? end->getChildByTag(CompleteGameLayer::kBoardTag) : nullptr;
        if (!board) return 0;
        for (engine::Node* child : board->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getPictureName() == "QV_Win_WinStar2.png") ++lit;
        }
        return lit;
    }
};

}  // namespace

TEST_F(LevelBoardsFlow, NextLeadsIntoTheNextLevelThroughItsFirstBoard) {
    struct Case {
        int index;
        bool preLevelBoard;  // the next level opens on its pre-level board, else the target panel
    } cases[] = {{3, false}, {4, true}, {12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        TearDown();
        SetUp();
        ASSERT_TRUE(Run("level " + std::to_string(c.index)).ok);
        ASSERT_TRUE(WinRunningLevel());
        GlobalData* data = GlobalData::instance();
        const int before = data->getTotalCoin();
        const int reward = ShownReward(EndBoard());
        EXPECT_EQ(reward, data->getLevelRewardCoin());
        ASSERT_TRUE(pelmora::GoOnByNext(harness));
        EXPECT_EQ(data->getTotalCoin(), before + reward);
        harness.wait(0.6);
        PlayingGameScene* next = Board();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->m_iCurrentLevel, c.index + 1);
        engine::Node* first = next->getChildByTag(DialogTag);
        EXPECT_EQ(dynamic_cast<BeginLevelLayer*>(first) != nullptr, c.preLevelBoard);
        EXPECT_EQ(dynamic_cast<TargetShowLayer*>(first) != nullptr, !c.preLevelBoard);
    }
}

TEST_F(LevelBoardsFlow, ABoosterChosenOnThePreLevelBoardIsChargedAndCloseOnTheEndBoardGoesToTheMap) {
    GlobalData* data = GlobalData::instance();
    ASSERT_TRUE(Run("level 13").ok);
    data->setSpecialToolNum(0, 2);
    harness.wait(1.5);
    Press("88/102/1/5/0");
    EXPECT_EQ(data->getLevelBeginReward(0), 1);
    Press("88/102/1/5/10");
    EXPECT_EQ(data->getSpecialToolNum(0), 1);
    ASSERT_TRUE(WinRunningLevel());
    CompleteGameLayer* end = EndBoard();
    const int before = data->getTotalCoin();
    const int reward = ShownReward(end);
    ASSERT_GT(reward, 0);
    Press("89/10/20/3");
    EXPECT_EQ(data->getTotalCoin(), before + reward);
    harness.wait(1.5);
    engine::Scene* scene = harness.runningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(dynamic_cast<LevelChooseLayer*>(scene->getChildByTag(MainLayerTag)), nullptr);
    EXPECT_EQ(data->getTotalCoin(), before + reward);
    EXPECT_EQ(data->getSpecialToolNum(0), 1);
}

// A new player from the title's Play through a row of levels: each level's stored best score and
// stars are the ones the bot's line gives (the board's at the end board) and the stars the end
// board lights.
TEST_F(LevelBoardsFlow, TheStoredScoreAndStarsOfEachLevelAreThoseTheLevelEndedWith) {
    ASSERT_TRUE(harness.runScene(EntryGameLayer::scene()));
    harness.wait(1.5);
    Press("22/7/1");
    harness.wait(2.5);
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        const pelmora::LevelRun run = pelmora::PlayRunningLevel(harness);
        ASSERT_EQ(run.level, level);
        ASSERT_TRUE(run.won) << run.end;
        CompleteGameLayer* end = EndBoard();
        ASSERT_NE(end, nullptr);
        harness.wait(2.5);  // the end board lights its stars
        PlayingGameScene* board = Board();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->m_iScore, run.score) << "the score moved after the end board came";
        EXPECT_EQ(board->m_iStarNum, run.stars) << "the stars moved after the end board came";
        EXPECT_EQ(store.getIntegerForKey(engine::formatName64("Mode1_Level%d_Score", level).c_str(), -1),
                  run.score);
        EXPECT_EQ(store.getIntegerForKey(engine::formatName64("Mode1_Level%d_Star", level).c_str(), -1),
                  run.stars);
        EXPECT_EQ(end->m_iStarNum, run.stars);
        EXPECT_EQ(LitStars(end), run.stars);
        ASSERT_TRUE(pelmora::GoOnByNext(harness));
    }
}
