#pragma once
// The continue offer when the moves run out or a bomb went off (interim: only its creation and
// its hand-backs to the board; prices, videos and offers come with the in-level dialogs).
#include "game/board/board_dialog_calls.h"
#include "game/shell/modal_layer.h"

class RelifeTimeLayer : public ModalDialog<BoardDialogCalls> {
public:
    static RelifeTimeLayer* create(OpenerLink<BoardDialogCalls> board = {});
    bool init() override;

    // Continue with `moves`: the offer goes, then the board's ContinueGameStart.
    void ContinueCallBack(int moves);
    // Refused: window type 18, level statistic 22 = 0, the board's LevelFailShow.
    void CloseCallBack(engine::Ref* sender);
    // After the coin total changed: the board redraws its booster badges.
    void SetCoinNewNum();

protected:
    RelifeTimeLayer() = default;
};
