// Pause and quit over the real board, through touches as a player makes them: the pause button,
// the panel's buttons and switches, the quit confirmation's Yes and No, before and after a move.
#include <gtest/gtest.h>

#include "engine/scene/menu.h"
#include "engine/services/key_value_store.h"
#include "game/level_boards/begin_level_layer.h"
#include "game/level_dialogs/pause_play_layer.h"
#include "game/level_dialogs/quit_level_layer.h"
#include "tests/game/board/board_frame_env.h"

using namespace engine;

namespace {

constexpr const char* kPauseButton = "88/101/4";
constexpr const char* kPauseQuit = "88/102/1/1";
constexpr const char* kPauseClose = "88/102/1/2";
constexpr const char* kPauseShake = "88/102/1/5";
constexpr const char* kQuitYes = "88/102/88/1/2";
constexpr const char* kQuitNo = "88/102/88/1/3";
constexpr const char* kLossYes = "88/102/89/1/2";

class DialogFlowTest : public FrameTest {
protected:
    void Press(const char* path) {
        std::string error;
        EXPECT_TRUE(harness_.press(path, &error)) << path << ": " << error;
    }
    // One chain down the first column (the stripes give each column pair one colour), played
    // out until the board takes touches again.
    void PlayOneMove(PlayingGameScene* board) {
        const int moves = board->m_iMovesLeft;
        DragThrough(board, {0, 8, 16});
        harness_.wait(3);
        ASSERT_EQ(board->m_iMovesLeft, moves - 1);
    }
    template <class T>
    T* Dialog(PlayingGameScene* board) const {
        return dynamic_cast<T*>(board->getChildByTag(DialogTag));
    }
};

}  // namespace

TEST_F(DialogFlowTest, QuitAfterAMoveAsksAndNoGivesTouchBack) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10"), 2, 5);
    ASSERT_NE(board, nullptr);
    PlayOneMove(board);
    Press(kPauseButton);
    ASSERT_NE(Dialog<PausePlayLayer>(board), nullptr);
    harness_.wait(0.4);
    Press(kPauseQuit);
    harness_.wait(0.35);  // the panel has closed behind the confirmation
    QuitLevelLayer* quit = Dialog<QuitLevelLayer>(board);
    ASSERT_NE(quit, nullptr);
    harness_.wait(0.5);
    Press(kQuitNo);
    harness_.wait(0.4);
    EXPECT_EQ(board->getChildByTag(DialogTag), nullptr);
    EXPECT_TRUE(board->isTouchEnabled());
    EXPECT_TRUE(board->m_pHudMenu->isEnabled());
}

TEST_F(DialogFlowTest, GivingUpAfterAMoveRetriesTheLevel) {
    // The quit confirmation's own action call-back replaces the board that holds it; under the
    // sanitizers this shows that the dialog and the old board outlive the replacement.
    struct Case {
        const char* name;
        int index, newest;
        bool warns;
    } cases[] = {{"the newest level", 4, 5, true}, {"an older level", 2, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalData::instance()->setWindowType(WindowTypeEnterLevel);  // not the retry of the case before
        PlayingGameScene* board = OpenAndPlay(Level("1,10"), c.index, c.newest);
        ASSERT_NE(board, nullptr);
        const int lives = GlobalData::instance()->getLifeNum();
        PlayOneMove(board);
        Press(kPauseButton);
        harness_.wait(0.4);
        Press(kPauseQuit);
        harness_.wait(0.8);
        Press(kQuitYes);
        if (c.warns) {
            harness_.wait(0.6);
            ASSERT_EQ(RunningBoard(), board);
            ASSERT_NE(Dialog<QuitLevelLayer>(board)->LossBoard(), nullptr);
            Press(kLossYes);
        }
        harness_.wait(0.4);
        PlayingGameScene* retry = RunningBoard();
        ASSERT_NE(retry, nullptr);
        EXPECT_NE(retry, board);
        EXPECT_NE(dynamic_cast<BeginLevelLayer*>(retry->getChildByTag(DialogTag)), nullptr);
        EXPECT_EQ(GlobalData::instance()->getWindowType(), WindowTypeBeginToolBuy);
        EXPECT_EQ(GlobalData::instance()->GetLevelCountResult(LevelCountIsPauseQuit), 1);
        // The dialogs charge nothing; the retry board charges the lost attempt's life, once.
        EXPECT_EQ(GlobalData::instance()->getLifeNum(), lives - 1);
    }
}

TEST_F(DialogFlowTest, QuitBeforeTheFirstMoveGoesToTheMap) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10"), 2, 5);
    ASSERT_NE(board, nullptr);
    const int lives = GlobalData::instance()->getLifeNum();
    Press(kPauseButton);
    harness_.wait(0.4);
    Press(kPauseQuit);
    EXPECT_EQ(GlobalData::instance()->getWindowType(), WindowTypeLevelBoard);
    harness_.wait(2);
    EXPECT_EQ(RunningBoard(), nullptr);
    EXPECT_EQ(GlobalData::instance()->getLifeNum(), lives);
}

TEST_F(DialogFlowTest, TheVibrationSwitchOutlivesThePanelAndTheBoardTakesItUp) {
    GlobalData::instance()->SetGameShake(1);
    PlayingGameScene* board = OpenAndPlay(Level("1,10"), 2, 5);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->m_iShakeOn, 1);
    Press(kPauseButton);
    harness_.wait(0.4);
    Press(kPauseShake);
    EXPECT_EQ(KeyValueStore::instance().getIntegerForKey("GameShake", -1), 0);
    Press(kPauseClose);
    harness_.wait(0.35);
    EXPECT_EQ(board->getChildByTag(DialogTag), nullptr);
    EXPECT_EQ(board->m_iShakeOn, 0);
}

TEST_F(DialogFlowTest, ATouchOnTheBoardClosesThePanelAndReachesNoPiece) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10"), 2, 5);
    ASSERT_NE(board, nullptr);
    Press(kPauseButton);
    harness_.wait(0.4);
    harness_.back();  // the back key does nothing while a dialog is up
    ASSERT_NE(Dialog<PausePlayLayer>(board), nullptr);
    harness_.touchDown(board->CellCentre(20));
    EXPECT_EQ(board->m_iChainLength, 0);
    harness_.touchUp(board->CellCentre(20));
    harness_.wait(0.35);
    EXPECT_EQ(board->getChildByTag(DialogTag), nullptr);
    EXPECT_TRUE(board->isTouchEnabled());
}
