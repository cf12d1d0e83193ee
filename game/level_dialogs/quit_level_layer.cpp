#include "game/level_dialogs/quit_level_layer.h"

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "game/board/playing_game_scene.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"

using namespace engine;

bool QuitLevelLayer::init() {
    if (!Layer::init()) return false;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void QuitLevelLayer::StayCallBack(Ref*) {
    if (auto* board = dynamic_cast<PlayingGameScene*>(getParent())) board->ContinuePlayGame();
    removeFromParentAndCleanup(true);
}

void QuitLevelLayer::QuitCallBack(Ref*) {
    GlobalData::instance()->setWindowType(WindowTypeBeginToolBuy);
    // The fresh board replaces the old one, and this dialog goes with it.
    if (auto* board = dynamic_cast<PlayingGameScene*>(getParent())) board->LevelFailShow(0);
}
