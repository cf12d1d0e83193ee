#pragma once
// The continue offer when the moves run out or a bomb went off (interim: its creation, its
// hand-backs to the board and its loss-warning content; the board with its prices, videos and
// offers comes with the continue ladder).
#include <string>

#include "engine/armature/armature.h"
#include "game/board/board_dialog_calls.h"
#include "game/level_dialogs/loss_warning.h"
#include "game/shell/modal_layer.h"

class RelifeTimeLayer : public ModalDialog<BoardDialogCalls> {
public:
    // The offer's board, the layer's child that carries the target box and the warning.
    static constexpr int kBoardTag = 22;

    static RelifeTimeLayer* create(OpenerLink<BoardDialogCalls> board = {});
    bool init() override;

    // Continue with `moves`: the offer goes, then the board's ContinueGameStart.
    void ContinueCallBack(int moves);
    // Refused: window type 18, level statistic 22 = 0, the board's LevelFailShow.
    void CloseCallBack(engine::Ref* sender);
    // After the coin total changed: the board redraws its booster badges.
    void SetCoinNewNum();

    // The target box on the board, and the first fields of the continue record.
    void StartShowTarget(float dt);
    void SetBillCountDataInit(float dt);
    // The loss warning after the first close on the newest level: its girl, and its content.
    void ShowDailyBg(float dt);
    void ShowDailyQuest(float dt);
    void AmartureCallback(engine::Armature* armature, engine::MovementEventType type,
                          const std::string& name);
    void SimpleRemoveItself(engine::Node* node);
    // The welcome-pack step that follows the warning; it comes with the offer's pack offers.
    void ShowBigWelcomePack(float dt);

protected:
    RelifeTimeLayer() = default;

private:
    engine::Node* Board() const { return getChildByTag(kBoardTag); }

    int m_iMode = 0;
    int m_iRelifeNum = 0;
    int m_iLossForm = LossFormNone;
    int m_iContinueWin = 0;
    int m_iEventCycle = 0;
    int m_iStrawberryNum = 0;
};
