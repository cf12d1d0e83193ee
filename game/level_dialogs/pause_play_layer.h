#pragma once
// The pause panel over the board (interim: only its creation and its two hand-backs to the
// board; the panel's own content comes with the in-level dialogs).
#include "game/board/board_dialog_calls.h"
#include "game/shell/modal_layer.h"

class PausePlayLayer : public ModalDialog<BoardDialogCalls> {
public:
    static PausePlayLayer* create(OpenerLink<BoardDialogCalls> board = {});
    bool init() override;

    // Back to play: the board's ContinuePlayGame, then the panel goes.
    void ResumeCallBack(engine::Ref* sender);
    // To the quit confirmation: the panel goes, then the board's PlayPauseShowQuit.
    void QuitCallBack(engine::Ref* sender);

protected:
    PausePlayLayer() = default;
};
