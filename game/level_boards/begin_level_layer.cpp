#include "game/level_boards/begin_level_layer.h"

#include "engine/director/director.h"
#include "engine/director/transition.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "game/board/playing_game_scene.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/loading_transform_layer.h"

using namespace engine;

bool BeginLevelLayer::init() {
    if (!Layer::init()) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    MenuItemImage* play = MenuItemImage::create("New_RestartBtn_1.png", "New_RestartBtn_2.png",
                                                [this](Ref* sender) { SpecialToolCallBack(sender); });
    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { ReturnMenuCallBack(sender); });
    if (!play || !close) return false;
    play->setPosition(visible.width / 2, visible.height / 2 - 100);
    play->setTag(kPlayTag);
    close->setPosition(visible.width - 60, visible.height / 2 + 250);
    close->setTag(kCloseTag);
    m_pMenu = Menu::create(play, close);
    if (!m_pMenu) return false;
    m_pMenu->setPosition(0, 0);
    addChild(m_pMenu, 1);
    return true;
}

void BeginLevelLayer::SpecialToolCallBack(Ref*) {
    if (m_iLeaving) return;
    m_iLeaving = 1;
    auto* board = dynamic_cast<PlayingGameScene*>(getParent());
    retain();
    // The target panel takes the dialog tag, so this board leaves first.
    removeFromParentAndCleanup(true);
    if (board) board->ShowTargetLayer(0);
    release();
}

void BeginLevelLayer::ReturnMenuCallBack(Ref*) {
    if (m_iLeaving) return;
    m_iLeaving = 1;
    GlobalData::instance()->setWindowType(WindowTypeLevelBoard);
    if (Scene* next = LoadingTransformLayer::scene()) Director::getInstance()->replaceScene(next);
}

void BeginLevelLayer::SetCoinNewNum() {
    if (auto* board = dynamic_cast<PlayingGameScene*>(getParent())) board->ToolFreshNumCall();
}
