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

using namespace engine;

namespace {

// Records each call with whether a dialog was still up under the dialog tag.
class FakeBoard : public Layer, public BoardDialogCalls {
public:
    static FakeBoard* create() {
        auto* board = new FakeBoard();
        board->init();
        board->autorelease();
        return board;
    }
    void ShowTargetLayer(float) override { Record("ShowTargetLayer"); }
    void InitFruitPostion() override { Record("InitFruitPostion"); }
    void TargetShowOut() override { Record("TargetShowOut"); }
    void StartPlayGame() override { Record("StartPlayGame"); }
    void ContinuePlayGame() override { Record("ContinuePlayGame"); }
    void PlayPauseShowQuit() override { Record("PlayPauseShowQuit"); }
    void ContinueGameStart(int moves) override { Record("ContinueGameStart " + std::to_string(moves)); }
    void LevelFailShow(float) override { Record("LevelFailShow"); }
    void RelifeLayerCallBack(int type) override { Record("RelifeLayerCallBack " + std::to_string(type)); }
    void ToolFreshNumCall() override { Record("ToolFreshNumCall"); }

    void Record(const std::string& call) {
        calls.push_back(call + (getChildByTag(DialogTag) ? " (dialog up)" : " (dialog gone)"));
    }
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(DialogTest, EachDialogCallsTheBoardThroughItsInterface) {
    struct Case {
        const char* name;
        std::function<ModalLayer*(FakeBoard*)> open;
        std::function<void(ModalLayer*)> act;
        std::vector<std::string> calls;
        bool stays;
        int windowType;  // -1: not set
    } cases[] = {
        {"pause resume",
         [](FakeBoard* b) { return PausePlayLayer::create(b); },
         [](ModalLayer* d) { static_cast<PausePlayLayer*>(d)->ResumeCallBack(nullptr); },
         {"ContinuePlayGame (dialog up)"},
         false,
         -1},
        {"pause quit",
         [](FakeBoard* b) { return PausePlayLayer::create(b); },
         [](ModalLayer* d) { static_cast<PausePlayLayer*>(d)->QuitCallBack(nullptr); },
         {"PlayPauseShowQuit (dialog gone)"},
         false,
         -1},
        {"quit stay",
         [](FakeBoard* b) { return QuitLevelLayer::create(b); },
         [](ModalLayer* d) { static_cast<QuitLevelLayer*>(d)->StayCallBack(nullptr); },
         {"ContinuePlayGame (dialog up)"},
         false,
         -1},
        {"quit give up",
         [](FakeBoard* b) { return QuitLevelLayer::create(b); },
         [](ModalLayer* d) { static_cast<QuitLevelLayer*>(d)->QuitCallBack(nullptr); },
         {"LevelFailShow (dialog up)"},
         true,
         WindowTypeBeginToolBuy},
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
         -1},
        {"pre-level coins",
         [](FakeBoard* b) { return BeginLevelLayer::create(b); },
         [](ModalLayer* d) { static_cast<BeginLevelLayer*>(d)->SetCoinNewNum(); },
         {"ToolFreshNumCall (dialog up)"},
         true,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalData::instance()->setWindowType(-1);
        GlobalData::instance()->SetLevelCountResult(LevelCountIsPauseQuit, 7);
        FakeBoard* board = FakeBoard::create();
        scene_->addChild(board);
        ModalLayer* dialog = c.open(board);
        ASSERT_NE(dialog, nullptr);
        dialog->OpenOn(board, 5, DialogTag);
        harness_.step();  // the board is the dialog's only owner from here on
        c.act(dialog);
        EXPECT_EQ(board->calls, c.calls);
        EXPECT_EQ(board->getChildByTag(DialogTag) != nullptr, c.stays);
        EXPECT_EQ(GlobalData::instance()->getWindowType(), c.windowType);
        if (c.windowType == WindowTypeRelifeFail) {
            EXPECT_EQ(GlobalData::instance()->GetLevelCountResult(LevelCountIsPauseQuit), 0);
        }
        board->removeFromParentAndCleanup(true);
        harness_.step();
    }
}

TEST_F(DialogTest, ADialogWhoseBoardIsGoneCallsNothing) {
    RefPtr<PausePlayLayer> pause;
    {
        FakeBoard* board = FakeBoard::create();
        scene_->addChild(board);
        pause = PausePlayLayer::create(board);
        ASSERT_NE(pause.get(), nullptr);
        board->removeFromParentAndCleanup(true);
        harness_.step();  // the board is freed with the frame
    }
    pause->ResumeCallBack(nullptr);
    pause->QuitCallBack(nullptr);
}
