#include "game/shop/remove_ads_layer.h"

#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"
#include "game/shop/product_goods.h"
#include "game/shop/purchases.h"

using namespace engine;

RemoveAdsLayer* RemoveAdsLayer::create(OpenerLink<EndBoardCalls> opener) {
    return CreateFor(new (std::nothrow) RemoveAdsLayer(), std::move(opener));
}

RemoveAdsLayer* RemoveAdsLayer::createOnMap(OpenerLink<MapDisplayCalls> display) {
    return CreateModal(new (std::nothrow) RemoveAdsLayer(),
                       [&](RemoveAdsLayer& made) { made.m_Display = std::move(display); });
}

bool RemoveAdsLayer::init() {
    ModalStyle style;
    style.backdropOpacity = 200;
    if (!InitModal(style)) return false;
    m_iWindowType = GlobalData::instance()->getWindowType();
    const Size visible = Director::getInstance()->getVisibleSize();
    Menu* menu = Menu::create();
    if (!menu) return false;
    menu->setPosition(0, 0);
    addChild(menu, 1, kMenuTag);
    if (MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                     [this](Ref* sender) { RemoveitselfCallBack(sender); })) {
        close->setPosition(visible.width - 50, visible.height - 50);
        menu->addChild(close, 0, kCloseTag);
    }
    if (MenuItemImage* buy = MenuItemImage::create("AdsRemove1.png", "AdsRemove2.png",
                                                   [this](Ref* sender) { BuyCallBack(sender); })) {
        buy->setPosition(visible.width / 2, visible.height / 2);
        menu->addChild(buy, 0, kBuyTag);
    }
    return true;
}

void RemoveAdsLayer::BuyCallBack(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    purchases::RequestPurchase(ProductRemoveAdsPack, this, this);
}

void RemoveAdsLayer::PurchaseCompleted(int product) {
    GiveProductGoods(product);
    SetNewCoinChange();
}

void RemoveAdsLayer::SetNewCoinChange() {
    if (m_iWindowType != WindowTypeLevelBoard) return;
    if (EndBoardCalls* opener = Opener()) opener->SetCoinNewNum();
}

void RemoveAdsLayer::RemoveitselfCallBack(Ref*) {
    if (m_bClosing) return;
    m_bClosing = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    LeaveThen([this] {
        MapDisplayCalls* display = m_Display.get();
        if (display && m_iWindowType == WindowTypeMap) display->ButtonShowMove();
    });
}
