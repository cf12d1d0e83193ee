#include "game/level_dialogs/relife_time_layer.h"

#include <algorithm>

#include "engine/base/log.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"

using namespace engine;

RelifeTimeLayer* RelifeTimeLayer::create(OpenerLink<BoardDialogCalls> board) {
    return CreateFor(new (std::nothrow) RelifeTimeLayer(), std::move(board));
}

bool RelifeTimeLayer::init() {
    if (!InitModal(ModalStyle{})) return false;
    GlobalData* data = GlobalData::instance();
    m_iMode = data->GetModeOfCurrent();
    m_iRelifeNum = std::min(data->getRelifeTime(), 5);
    return true;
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

void RelifeTimeLayer::StartShowTarget(float) {
    AddTargetBox(Board(), ContinueTargetBoxStyle(), GlobalData::instance()->GetCurrentLevelData());
}

void RelifeTimeLayer::SetBillCountDataInit(float) {
    if (m_iMode != ModeNormal) return;
    GlobalData* data = GlobalData::instance();
    const int values[] = {data->GetCurrentLevel() + 1,
                          data->getDynamicDifficult(),
                          data->getLifeNum(),
                          data->getTotalCoin(),
                          m_iRelifeNum,
                          data->getSpecialToolNum(0),
                          data->getSpecialToolNum(1),
                          data->getSpecialToolNum(2),
                          data->getToolNum(1),
                          data->getToolNum(2),
                          data->getToolNum(3)};
    int slot = 0;
    for (int value : values) data->SetBillCountResult(slot++, value);
    // What the player does with the offer starts at nothing.
    while (slot < 16) data->SetBillCountResult(slot++, 0);
}

void RelifeTimeLayer::ShowDailyBg(float) {
    Node* board = Board();
    if (!board) return;
    Armature* girl = Armature::create("Limit_Activities_Girl");
    if (!girl) return;
    girl->setPosition(board->getContentSize().width / 2 + 60, 325);
    board->addChild(girl, 1, kTargetBoxTag);
    girl->getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType t, const std::string& n) { AmartureCallback(a, t, n); });
    girl->getAnimation()->playWithIndex(2);
}

void RelifeTimeLayer::ShowDailyQuest(float) {
    Node* board = Board();
    if (!board) return;
    LossWarningState state;
    state.form = m_iLossForm;
    state.streak = m_iContinueWin;
    state.cycle = m_iEventCycle;
    state.points = m_iStrawberryNum;
    GlobalData* data = GlobalData::instance();
    AddContinueWarning(
        board, state, data->GetCurrentLevelData(), data->GetContinueLevel(),
        [this](Armature* a, MovementEventType t, const std::string& n) { AmartureCallback(a, t, n); });
    scheduleOnce(SCHEDULE_SELECTOR(RelifeTimeLayer::ShowBigWelcomePack), 1.0f);
}

void RelifeTimeLayer::AmartureCallback(Armature* armature, MovementEventType type, const std::string& name) {
    if (!armature || type != COMPLETE) return;
    if (name == "1win_0" || name == "2win_0" || name == "3win_0") {
        armature->getAnimation()->play(name);
    } else if (name == "pao_1") {
        armature->getAnimation()->play("pao_2");
    }
}

void RelifeTimeLayer::SimpleRemoveItself(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void RelifeTimeLayer::ShowBigWelcomePack(float) {
    log("RelifeTimeLayer: the welcome pack is not offered here yet");
}
