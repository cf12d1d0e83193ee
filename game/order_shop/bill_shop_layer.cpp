#include "game/order_shop/bill_shop_layer.h"

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

BillShopLayer* BillShopLayer::create(OpenerLink<EndBoardCalls> opener) {
    return CreateFor(new (std::nothrow) BillShopLayer(), std::move(opener));
}

BillShopLayer* BillShopLayer::createOnMap(OpenerLink<MapDisplayCalls> display) {
    return CreateModal(new (std::nothrow) BillShopLayer(),
                       [&](BillShopLayer& made) { made.m_Display = std::move(display); });
}

bool BillShopLayer::init() {
    ModalStyle style;
    style.backdropOpacity = 200;
    if (!InitModal(style)) return false;
    m_iWindowType = GlobalData::instance()->getWindowType();
    log("order shop: no orders are served yet (opened with window type %d)", m_iWindowType);
    const Size visible = Director::getInstance()->getVisibleSize();
    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { LayerRemoveItself(sender); });
    if (!close) return false;
    close->setTag(kCloseTag);
    close->setPosition(visible.width - 50, visible.height - 50);
    Menu* menu = Menu::createWithItem(close);
    if (!menu) return false;
    menu->setPosition(0, 0);
    addChild(menu, 1, kMenuTag);
    return true;
}

void BillShopLayer::SetCoinChange() {
    if (m_iWindowType == WindowTypeMap) {
        if (MapDisplayCalls* display = m_Display.get()) display->SetCoinNewNum();
        return;
    }
    if (m_iWindowType != WindowTypeEnterLevel) return;
    if (EndBoardCalls* opener = Opener()) opener->SetCoinNewNum();
}

void BillShopLayer::LayerRemoveItself(Ref*) {
    if (m_bClosing) return;
    m_bClosing = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    LeaveThen([this] {
        if (MapDisplayCalls* display = m_Display.get(); display && m_iWindowType == WindowTypeMap) {
            display->SetCheckMenuNum();
            display->ButtonShowMove();
            display->StartScheduleCheck();
            return;
        }
        EndBoardCalls* opener = Opener();
        if (opener && m_iWindowType == WindowTypeEnterLevel) opener->BillShopCheckNum();
    });
}
