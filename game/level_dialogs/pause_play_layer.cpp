#include "game/level_dialogs/pause_play_layer.h"

using namespace engine;

PausePlayLayer* PausePlayLayer::create(OpenerLink<BoardDialogCalls> board) {
    return CreateFor(new (std::nothrow) PausePlayLayer(), std::move(board));
}

bool PausePlayLayer::init() {
    // The board under the panel takes no touch while it is open.
    return InitModal(ModalStyle{});
}

void PausePlayLayer::ResumeCallBack(Ref*) {
    if (BoardDialogCalls* board = Opener()) board->ContinuePlayGame();
    LeaveThen();
}

void PausePlayLayer::QuitCallBack(Ref*) {
    // The quit confirmation takes the dialog tag, so this panel leaves first.
    LeaveThen([this] {
        if (BoardDialogCalls* board = Opener()) board->PlayPauseShowQuit();
    });
}
