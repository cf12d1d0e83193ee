#include "game/events/zelt_pass_pack.h"

#include <new>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"
#include "game/shop/product_goods.h"
#include "game/shop/stand_in_close.h"

using namespace engine;

ZeltPassPack* ZeltPassPack::create(OpenerLink<ZeltPassPackCalls> opener) {
    return CreateFor(new (std::nothrow) ZeltPassPack(), std::move(opener));
}

bool ZeltPassPack::init() {
    ModalStyle style;
    style.backdropOpacity = 200;
    if (!InitModal(style)) return false;
    m_iWindowType = GlobalData::instance()->getWindowType();
    if (!AddStandInClose(this, kMenuTag, kCloseTag, [this](Ref* sender) { NextSceneCallBack(sender); }))
        return false;
    Node* menu = getChildByTag(kMenuTag);
    const Size visible = Director::getInstance()->getVisibleSize();
    MenuItemImage* buy = MenuItemImage::create("ZeltPass/CoinShop_activate_0.png", "ZeltPass/CoinShop_activate_1.png",
                                               [this](Ref* sender) { ToolBuyCallBack(sender); });
    if (!buy || !menu) return false;
    buy->setPosition(visible.width / 2, visible.height / 2);
    menu->addChild(buy, 0, kBuyTag);
    return true;
}

void ZeltPassPack::ToolBuyCallBack(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    if (m_bWaiting || m_bActivated || m_bClosing) return;
    m_bWaiting = true;
    purchases::RequestPurchase(ProductZeltPassPack, this, this);
}

void ZeltPassPack::PurchaseCompleted(int product) {
    m_bWaiting = false;
    if (product != ProductZeltPassPack) return;
    GiveProductGoods(product);
    m_bActivated = true;
    if (Node* menu = getChildByTag(kMenuTag)) menu->removeChildByTag(kBuyTag);
}

void ZeltPassPack::PurchaseFailed(int) {
    m_bWaiting = false;
}

void ZeltPassPack::NextSceneCallBack(Ref*) {
    if (m_bClosing) return;
    m_bClosing = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    LeaveThen([this] {
        ZeltPassPackCalls* opener = Opener();
        if (!opener) return;
        switch (m_iWindowType) {
            case WindowTypeRelife:
                opener->GuanbiCallback(nullptr);
                break;
            case WindowTypeMap:
                opener->UpdateLifeNum(0, 0);
                break;
            case WindowTypeEnterLevel:
                // The offer goes on with its level only for a pass that was bought.
                if (m_bActivated) opener->ZeltPassBuySuccessBack();
                break;
            default:
                break;
        }
    });
}

bool OpenZeltPassPack(Node* parent, OpenerLink<ZeltPassPackCalls> opener) {
    if (!parent) return false;
    ZeltPassPack* pack = ZeltPassPack::create(std::move(opener));
    if (!pack) {
        log("season-pass dialog: could not be built");
        return false;
    }
    pack->OpenOn(parent, ZeltPassPack::kZ, ZeltPassPack::kTag);
    return true;
}
