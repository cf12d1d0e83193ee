#pragma once
// The quit confirmation over the board (interim: only its creation and its two hand-backs).
#include "game/board/board_dialog_calls.h"
#include "game/shell/modal_layer.h"

class QuitLevelLayer : public ModalDialog<BoardDialogCalls> {
public:
    static QuitLevelLayer* create(OpenerLink<BoardDialogCalls> board = {});
    bool init() override;

    // Stay: the board's ContinuePlayGame, then the dialog goes.
    void StayCallBack(engine::Ref* sender);
    // Give up: window type 16 and the board's LevelFailShow.
    void QuitCallBack(engine::Ref* sender);

protected:
    QuitLevelLayer() = default;
};
