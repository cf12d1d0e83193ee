#include "game/level_boards/complete_game_layer.h"

#include "engine/director/director.h"
#include "game/level_boards/end_board_events.h"
#include "game/level_boards/end_board_rewards.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"

bool CompleteGameLayer::init() {
    // Nothing under the end board takes a touch; it does nothing on the back key.
    if (!InitModal(ModalStyle{})) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The board panel that the season-pass button stands on.
    if (engine::Node* panel = engine::Node::create()) {
        panel->setContentSize(engine::Size(400, 480));
        panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        panel->setPosition(visible.width / 2, visible.height / 2);
        addChild(panel, 1, kPanelTag);
    }
    InitRewardsAndMissions();
    InitEventBadges();
    InitEventProgress();
    return true;
}

EndBoardEvents* CompleteGameLayer::Events() {
    GlobalData* data = GlobalData::instance();
    EndBoardEvents::Board board;
    board.panel = getChildByTag(kPanelTag);
    board.wonNewest =
        data->GetModeOfCurrent() == ModeNormal && data->GetCurrentLevel() == data->GetLevelOfCurrent() - 1;
    board.passState = board.wonNewest ? data->getZeltPassData(0) : -1;
    return EndBoardEvents::AttachTo(this, std::move(board));
}

void CompleteGameLayer::InitEventBadges() {
    if (EndBoardEvents* events = Events()) events->StartBadges();
}

void CompleteGameLayer::InitRewardsAndMissions() {
    GlobalData* data = GlobalData::instance();
    // The challenge gift comes with the first win of its level in a run.
    const bool gift = data->GetModeOfCurrent() == ModeChallenge &&
                      data->GetCurrentLevel() + 1 == data->GetChallengeLevel(2);
    EndBoardRewards::AttachTo(this, gift);
}

void CompleteGameLayer::InitEventProgress() {
    EndBoardEvents* events = Events();
    if (!events) return;
    events->StartSeasonPass();
    if (!events->PassRuns()) return;
    // The season coins fly once the result has been shown; this board shows no star sequence,
    // so they fly a second after the build.
    const int points = ZeltPassPointsForHardLevel(GlobalData::instance()->getHardLevel());
    scheduleOnce([events, points](float) { events->ShowZeltPassStarFly(points); }, 1.0f,
                 "CompleteGameLayer::ShowZeltPassStarFly");
}

void CompleteGameLayer::onExit() {
    GlobalData::instance()->SendLevelCountResult(LevelReportLevel);
    ModalLayer::onExit();
}
