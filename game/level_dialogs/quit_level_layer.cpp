#include "game/level_dialogs/quit_level_layer.h"

#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"

using namespace engine;

QuitLevelLayer* QuitLevelLayer::create(OpenerLink<BoardDialogCalls> board) {
    return CreateFor(new (std::nothrow) QuitLevelLayer(), std::move(board));
}

bool QuitLevelLayer::init() {
    return InitModal(ModalStyle{});
}

void QuitLevelLayer::StayCallBack(Ref*) {
    if (BoardDialogCalls* board = Opener()) board->ContinuePlayGame();
    LeaveThen();
}

void QuitLevelLayer::QuitCallBack(Ref*) {
    GlobalData::instance()->setWindowType(WindowTypeBeginToolBuy);
    // The fresh board replaces the old one, and this dialog goes with it.
    RefPtr<QuitLevelLayer> keep(this);
    if (BoardDialogCalls* board = Opener()) board->LevelFailShow(0);
}
