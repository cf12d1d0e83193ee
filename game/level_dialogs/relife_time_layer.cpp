#include "game/level_dialogs/relife_time_layer.h"

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "game/board/playing_game_scene.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"

using namespace engine;

bool RelifeTimeLayer::init() {
    if (!Layer::init()) return false;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void RelifeTimeLayer::ContinueCallBack(int moves) {
    retain();
    auto* board = dynamic_cast<PlayingGameScene*>(getParent());
    removeFromParentAndCleanup(true);
    if (board) board->ContinueGameStart(moves);
    release();
}

void RelifeTimeLayer::CloseCallBack(Ref*) {
    GlobalData::instance()->setWindowType(WindowTypeRelifeFail);
    GlobalData::instance()->SetLevelCountResult(LevelCountIsPauseQuit, 0);
    if (auto* board = dynamic_cast<PlayingGameScene*>(getParent())) board->LevelFailShow(0);
}

void RelifeTimeLayer::SetCoinNewNum() {
    if (auto* board = dynamic_cast<PlayingGameScene*>(getParent())) board->ToolFreshNumCall();
}
