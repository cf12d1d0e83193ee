#include "game/level_dialogs/pause_play_layer.h"

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "game/board/playing_game_scene.h"

using namespace engine;

bool PausePlayLayer::init() {
    if (!Layer::init()) return false;
    // The board under the panel takes no touch while it is open.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void PausePlayLayer::ResumeCallBack(Ref*) {
    if (auto* board = dynamic_cast<PlayingGameScene*>(getParent())) board->ContinuePlayGame();
    removeFromParentAndCleanup(true);
}

void PausePlayLayer::QuitCallBack(Ref*) {
    auto* board = dynamic_cast<PlayingGameScene*>(getParent());
    // The quit confirmation takes the dialog tag, so this panel leaves first.
    retain();
    removeFromParentAndCleanup(true);
    if (board) board->PlayPauseShowQuit();
    release();
}
