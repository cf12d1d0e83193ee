#include "game/level_dialogs/relife_time_layer.h"

#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"

using namespace engine;

RelifeTimeLayer* RelifeTimeLayer::create(OpenerLink<BoardDialogCalls> board) {
    return CreateFor(new (std::nothrow) RelifeTimeLayer(), std::move(board));
}

bool RelifeTimeLayer::init() {
    return InitModal(ModalStyle{});
}

void RelifeTimeLayer::ContinueCallBack(int moves) {
    LeaveThen([this, moves] {
        if (BoardDialogCalls* board = Opener()) board->ContinueGameStart(moves);
    });
}

void RelifeTimeLayer::CloseCallBack(Ref*) {
    GlobalData::instance()->setWindowType(WindowTypeRelifeFail);
    GlobalData::instance()->SetLevelCountResult(LevelCountIsPauseQuit, 0);
    RefPtr<RelifeTimeLayer> keep(this);
    if (BoardDialogCalls* board = Opener()) board->LevelFailShow(0);
}

void RelifeTimeLayer::SetCoinNewNum() {
    if (BoardDialogCalls* board = Opener()) board->ToolFreshNumCall();
}
