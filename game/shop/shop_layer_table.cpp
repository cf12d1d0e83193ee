#include "game/shop/shop_layer_table.h"

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

ShopLayerTable* ShopLayerTable::create(OpenerLink<CoinShopCalls> opener) {
    return CreateFor(new (std::nothrow) ShopLayerTable(), std::move(opener));
}

bool ShopLayerTable::init() {
    ModalStyle style;
    style.backdropOpacity = 200;
    if (!InitModal(style)) return false;
    m_iWindowType = GlobalData::instance()->getWindowType();
    log("coin shop: no coins are on sale yet (opened with window type %d)", m_iWindowType);

    const Size visible = Director::getInstance()->getVisibleSize();
    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { RemoveitselfCallBack(sender); });
    if (!close) return false;
    close->setTag(ShopLayerTableCloseTag);
    close->setPosition(visible.width - 50, visible.height - 50);
    Menu* menu = Menu::createWithItem(close);
    if (!menu) return false;
    menu->setPosition(0, 0);
    addChild(menu, 1, ShopLayerTableMenuTag);
    return true;
}

void ShopLayerTable::SetNewCoinChange() {
    CoinShopCalls* opener = Opener();
    if (!opener) return;
    if (m_iWindowType == WindowTypeRelife || m_iWindowType == WindowTypeBeginToolBuy ||
        m_iWindowType == WindowTypeRelifeFail) {
        opener->SetCoinNewNum();
    }
}

void ShopLayerTable::RemoveitselfCallBack(Ref*) {
    if (m_bClosing) return;
    m_bClosing = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    // The board opens the booster shop again once this shop has gone.
    LeaveThen([this] {
        CoinShopCalls* opener = Opener();
        if (opener && m_iWindowType == WindowTypeGameToolBuy) opener->GetCoinContinuePlayGame();
    });
}
