// The board's dialogs call the board back only through the calls a dialog may make of it, each
// at the moment the board expects: before the dialog goes, or once it has gone and the dialog
// tag is free for the next one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/board/board_dialog_calls.h"
#include "game/level_boards/begin_level_layer.h"
#include "game/level_dialogs/pause_play_layer.h"
#include "game/level_dialogs/quit_level_layer.h"
#include "game/level_dialogs/relife_time_layer.h"
#include "game/shell/game_constants.h"
#include "tests/game/level_dialogs/dialog_env.h"
#include "tests/game/level_dialogs/fake_board.h"

using namespace engine;

// Each row opens one dialog on a fresh fake board, presses one of its buttons or runs one of its
// call-backs, then compares the calls the board recorded, whether the dialog is still its child,
// and the window type. Global state is shared between rows, so the loop resets what it checks
// before each one.
TEST_F(DialogTest, EachDialogCallsTheBoardThroughItsInterface) {
    // In a row, open and act must name the same dialog class: act casts the ModalLayer pointer
    // down with static_cast, which does not check the type at run time.
    struct Case {
        const char* name;
        std::function<ModalLayer*(FakeBoard*)> open;
        std::function<void(ModalLayer*)> act;
        std::vector<std::string> calls;
        bool stays;
        int windowType;    // -1: not set
        // Rows that leave this out expect their call without any waiting. The 0.35 rows outlast
        // the 0.3 s close of the pause panel.
        float settle = 0;  // seconds the dialog's motion runs before its call-back
    } cases[] = {
        {"pause close",
         [](FakeBoard* b) { return PausePlayLayer::create(b); },
         [](ModalLayer* d) { static_cast<PausePlayLayer*>(d)->NextSceneCallBack(nullptr); },
         {"ContinuePlayGame (dialog up)"},
         false,
         -1,
         0.35f},
        {"pause quit after a move",
         [](FakeBoard* b) { return PausePlayLayer::create(b); },
         [](ModalLayer* d) { static_cast<PausePlayLayer*>(d)->ReturnToolCallBack(nullptr); },
         // The confirmation opens at once; the panel closes behind it 0.3 s later.
         {"PlayPauseShowQuit (dialog up)", "ContinuePlayGame (dialog up)"},
         false,
         -1,
         0.35f},
        {"quit no",
         [](FakeBoard* b) { return QuitLevelLayer::create(b); },
         [](ModalLayer* d) { static_cast<QuitLevelLayer*>(d)->ReturnToolCallBack(nullptr); },
         {"ContinuePlayGame (dialog up)"},
         false,
         -1,
         0.35f},
        {"quit yes",
         [](FakeBoard* b) { return QuitLevelLayer::create(b); },
         [](ModalLayer* d) { static_cast<QuitLevelLayer*>(d)->NextSceneCallBack(nullptr); },
         {"LevelFailShow (dialog up)"},
         true,
         WindowTypeBeginToolBuy,
         0.35f},
        {"continue offer taken",
         [](FakeBoard* b) { return RelifeTimeLayer::create(b); },
         [](ModalLayer* d) { static_cast<RelifeTimeLayer*>(d)->ContinueRemoveItself(d); },
         {"ContinueGameStart 5 (dialog gone)"},
         false,
         -1},
        {"continue offer refused",
         [](FakeBoard* b) { return RelifeTimeLayer::create(b); },
         [](ModalLayer* d) { static_cast<RelifeTimeLayer*>(d)->RemoveItself(d); },
         {"LevelFailShow (dialog up)"},
         true,
         WindowTypeRelifeFail},
        {"continue offer coins",
         [](FakeBoard* b) { return RelifeTimeLayer::create(b); },
         [](ModalLayer* d) { static_cast<RelifeTimeLayer*>(d)->SetCoinNewNum(); },
         {"ToolFreshNumCall (dialog up)"},
         true,
         -1},
        {"pre-level play",
         [](FakeBoard* b) { return BeginLevelLayer::create(b); },
         [](ModalLayer* d) { static_cast<BeginLevelLayer*>(d)->SpecialToolCallBack(nullptr); },
         {"ShowTargetLayer (dialog gone)"},
         false,
         -1,
         0.4f},  // the board slides away first
        {"pre-level coins",
         [](FakeBoard* b) { return BeginLevelLayer::create(b); },
         [](ModalLayer* d) { static_cast<BeginLevelLayer*>(d)->SetCoinNewNum(); },
         {"ToolFreshNumCall (dialog up)"},
         true,
         -1},
    };
    // A level that is not the newest, with a move played.
    LevelData level;
    // With 20 moves in the level and a limit of 19 set below, one move counts as played, which the
    // "pause quit after a move" row relies on to get PlayPauseShowQuit.
    level.m_iMoves = 20;
    GlobalData::instance()->setCurrentLevelData(level);
    GlobalData::instance()->SetLimitMoves(19);
    GlobalData::instance()->setCurrentLevel(0);
    GlobalData::instance()->SetLevelOfCurrent(5);
    GlobalData::instance()->setLifeNum(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row left behind, so a row expecting -1 proves that its dialog
        // did not set the type.
        GlobalData::instance()->setWindowType(-1);
        // The starting 7 differs from both results checked below, 0 and 1, so a dialog that leaves
        // the count alone fails either check.
        GlobalData::instance()->SetLevelCountResult(LevelCountIsPauseQuit, 7);
        FakeBoard* board = FakeBoard::create();
        scene_->addChild(board);
        ModalLayer* dialog = c.open(board);
        ASSERT_NE(dialog, nullptr);
        // The tag must be the one looked up after the action, since that lookup decides whether
        // the dialog stayed.
        dialog->OpenOn(board, 5, DialogTag);
        harness_.step();  // the board is the dialog's only owner from here on
        // The action may free the dialog, so the checks after it go through the board and never
        // through this pointer.
        c.act(dialog);
        harness_.wait(c.settle);
        // The whole list is compared, so a missing, extra or reordered call fails, as does a right
        // call made at the wrong moment.
        EXPECT_EQ(board->calls, c.calls);
        EXPECT_EQ(board->getChildByTag(DialogTag) != nullptr, c.stays);
        EXPECT_EQ(GlobalData::instance()->getWindowType(), c.windowType);
        // The expected window type picks out the row here: only the refused continue offer has
        // this one, and it must bring the count from 7 to 0.
        if (c.windowType == WindowTypeRelifeFail) {
            EXPECT_EQ(GlobalData::instance()->GetLevelCountResult(LevelCountIsPauseQuit), 0);
        }
        // Only "quit yes" expects this type, and it must leave the count at 1.
        if (c.windowType == WindowTypeBeginToolBuy) {
            EXPECT_EQ(GlobalData::instance()->GetLevelCountResult(LevelCountIsPauseQuit), 1);
        }
        // Dialogs that stay are children of this board and leave the scene with it, so the next
        // row starts without them.
        board->removeFromParentAndCleanup(true);
        harness_.step();
    }
}

// There is no check after the calls: the test passes if both return normally with the board
// already freed.
TEST_F(DialogTest, ADialogWhoseBoardIsGoneCallsNothing) {
    LevelData level;
    level.m_iMoves = 20;
    GlobalData::instance()->setCurrentLevelData(level);
    GlobalData::instance()->SetLimitMoves(19);
    // This reference keeps the dialog alive after the board has gone; it is never opened on the
    // board.
    RefPtr<PausePlayLayer> pause;
    {
        FakeBoard* board = FakeBoard::create();
        scene_->addChild(board);
        pause = PausePlayLayer::create(board);
        ASSERT_NE(pause.get(), nullptr);
        board->removeFromParentAndCleanup(true);
        harness_.step();  // the board is freed with the frame
    }
    pause->RemoveItself(pause.get());
    pause->ReturnToolCallBack(nullptr);
}
