#pragma once
// A stand-in for the board under a dialog: it records each call a dialog makes of it, with
// whether a dialog was still up under the dialog tag at that moment.
#include <string>
#include <vector>

#include "engine/scene/layer.h"
#include "game/board/board_dialog_calls.h"
#include "game/shell/game_constants.h"

class FakeBoard : public engine::Layer, public BoardDialogCalls {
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
    void BuyOverContinuePlayGame(int count) override {
        Record("BuyOverContinuePlayGame " + std::to_string(count));
    }
    void NoCoinContinuePlayGame() override { Record("NoCoinContinuePlayGame"); }

    void Record(const std::string& call) {
        calls.push_back(call + (getChildByTag(DialogTag) ? " (dialog up)" : " (dialog gone)"));
    }
    std::vector<std::string> calls;
};
