#include "game/events/event_board_layer.h"

#include "engine/action/actions.h"
#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/routes.h"

using namespace engine;

bool EventBoardLayer::init() {
    ModalStyle style;
    style.backdropOpacity = 180;
    if (!InitModal(style)) return false;
    m_iWindowType = GlobalData::instance()->getWindowType();
    const Size visible = Director::getInstance()->getVisibleSize();
    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { CloseCallBack(sender); });
    if (!close) return false;
    close->setPosition(visible.width - 60, visible.height - 120);
    close->setTag(kCloseTag);
    Menu* menu = Menu::create(close);
    if (!menu) return false;
    if (HasPlayButton()) {
        MenuItemImage* play = MenuItemImage::create("New_RestartBtn_1.png", "New_RestartBtn_2.png",
                                                    [this](Ref* sender) { PlayCallBack(sender); });
        if (!play) return false;
        play->setPosition(visible.width / 2, visible.height / 2 - 200);
        menu->addChild(play, 0, kPlayTag);
    }
    menu->setPosition(0, 0);
    addChild(menu, 2, kMenuTag);
    return true;
}

void EventBoardLayer::CloseCallBack(Ref*) {
    if (m_bClosing) return;
    m_bClosing = true;
    runAction(Sequence::create(Spawn::create(ScaleTo::create(0.2f, 0.0f), FadeOut::create(0.2f)),
                               CallFunc::create([this] { LeaveThen([this] { OnClosed(); }); })));
}

void EventBoardLayer::PlayCallBack(Ref* sender) {
    if (m_bClosing) return;
    GlobalData* data = GlobalData::instance();
    if (data->getLifeNum() == 0) {
        CloseCallBack(sender);
        return;
    }
    m_bClosing = true;
    const int index = data->GetLevelOfCurrent() - 1;
    Routes::StartLevel(LevelStart{ModeNormal, index, Routes::HardLevelOf(ModeNormal, index)});
}
