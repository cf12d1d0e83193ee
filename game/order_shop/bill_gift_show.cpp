/*
 * Runs a gift box through opening, claiming and leaving. The tier, fixed in init, picks the box's
 * movements, the reward picture and the boosters. The first movement, such as 2_1, runs on into
 * 2_2; a tap starts 2_3 and brings up the reward and the claim button, whose press grants the gift
 * and closes the window. The disabled box button and m_bClaimed keep a second press from repeating
 * a step.
 */
#include "game/order_shop/bill_gift_show.h"

#include <new>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/order_shop/bill_shop_layer.h"
#include "game/order_shop/order_gift_grants.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

BillGiftShow* BillGiftShow::create(BillShopLayer* shop) {
    return CreateModal(new (std::nothrow) BillGiftShow(), [&](BillGiftShow& made) { made.m_pShop = shop; });
}

// Matches exact counts, not thresholds: 7 gives tier 1, not 2.
int BillGiftShow::TierFor(int served) {
    return served == 6 ? 2 : served == 10 ? 3 : 1;
}

bool BillGiftShow::init() {
    ModalStyle style;
    style.backdropOpacity = 128;
    if (!InitModal(style)) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    GlobalData* data = GlobalData::instance();
    // Window type and tier are taken once here, so the gift claimed matches the box shown even if
    // the counts change while the window is open.
    m_iWindowType = data->getWindowType();
    m_iTier = TierFor(data->getBillCountTotal());
    const Vec2 centre(visible.width / 2, visible.height / 2);
    // The animated box is optional. The menu item below takes the tap, and later uses of m_pBox
    // test it first.
    if (Armature* box = Armature::create("Order_Gift")) {
        box->setPosition(centre);
        addChild(box, 3);
        box->getAnimation()->setMovementEventCallFunc(
            [this](Armature* a, MovementEventType type, const std::string& name) {
                GiftArmOverCallback(a, static_cast<int>(type), name);
            });
        box->getAnimation()->play(formatName64("%d_1", m_iTier));
        m_pBox = box;
    }
    MenuItemImage* open = MenuItemImage::create("Gift_blankArea.png", "Gift_blankArea.png",
                                                [this](Ref* sender) { GiftOpenCallback(sender); });
    // Required, unlike the box: without this item the gift could not be opened, so init fails.
    if (!open) return false;
    open->setTag(kBoxTag);
    open->setPosition(centre);
    m_pBoxItem = open;
    Menu* menu = Menu::createWithItem(open);
    if (!menu) return false;
    menu->setPosition(0, 0);
    addChild(menu, 3, kBoxMenuTag);
    MusicPlayManager::instance()->PlaySoundEffect("Music/BoardSlide.mp3");
    return true;
}

// Names the button that leads on: the box while it is still enabled, then the claim button once it
// has grown to full size. In between, and after the claim, the answer is null.
Node* BillGiftShow::PlainWayOut() {
    if (m_bClaimed) return nullptr;
    if (auto* box = dynamic_cast<MenuItem*>(m_pBoxItem.get()); box && box->isEnabled()) return box;
    Node* claim = m_pClaim.get();
    return claim && claim->getScale() >= 1.0f ? claim : nullptr;
}

void BillGiftShow::GiftArmOverCallback(Armature* box, int kind, const std::string& movement) {
    if (!box || kind != COMPLETE) return;
    // Just the first movement leads on, 2_1 to 2_2 for example; the opening movement ends without
    // a follow-up. Taking one character as the tier works while tiers have a single digit.
    if (movement == "1_1" || movement == "2_1" || movement == "3_1")
        box->getAnimation()->play(movement.substr(0, 1) + "_2");
}

void BillGiftShow::GiftOpenCallback(Ref* sender) {
    auto* item = dynamic_cast<MenuItem*>(sender);
    if (item && !item->isEnabled()) return;
    // Disabled at once so that a second tap cannot add another reward and claim button.
    if (item) item->setEnabled(false);
    const Size visible = Director::getInstance()->getVisibleSize();
    if (Armature* box = m_pBox.get()) box->getAnimation()->play(formatName64("%d_3", m_iTier));
    if (Sprite* reward = Sprite::createWithFileOrFrame(
            formatName64("OrderShop/Order1_Complete_RewardOpen_%d.png", m_iTier))) {
        reward->setPosition(visible.width / 2, visible.height / 2 + 90);
        reward->setScale(0);
        addChild(reward, 3, kRewardTag);
        // Full size after 0.9 + 0.3 = 1.2 s. The claim button below gets there after 0.8 s, so it
        // can be pressed before the reward is fully shown.
        reward->runAction(Sequence::create(DelayTime::create(0.9f), ScaleTo::create(0.3f, 1.0f)));
        m_pReward = reward;
    }
    MenuItemImage* claim = MenuItemImage::create("DailyRewards_Claim_0.png", "DailyRewards_Claim_1.png",
                                                 [this](Ref* s) { GuanbiCallback(s); });
    if (!claim) return;
    claim->setTag(m_iTier);
    claim->setPosition(visible.width / 2, visible.height / 4);
    claim->setScale(0);
    claim->runAction(Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.3f, 1.0f)));
    m_pClaim = claim;
    if (Menu* menu = Menu::createWithItem(claim)) {
        menu->setPosition(0, 0);
        addChild(menu, 1, kClaimMenuTag);
    }
}

void BillGiftShow::GuanbiCallback(Ref*) {
    if (m_bClaimed) return;
    // Set before anything is granted: the window stays for another 0.22 s, and a further press in
    // that time must not grant the gift again.
    m_bClaimed = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    if (auto* claim = dynamic_cast<MenuItem*>(m_pClaim.get())) {
        claim->setEnabled(false);
        claim->runAction(ScaleTo::create(0.2f, 0));
    }
    if (Node* reward = m_pReward.get()) reward->runAction(ScaleTo::create(0.2f, 0));
    // Boosters by tier: tier 1 gives one each of 0 and 1, tier 2 one each of 0, 1 and 2, tier 3
    // two of each, so 2, 3 and 6 in all.
    switch (m_iTier) {
        case 1:
            AddOrderGiftBooster(0, 1);
            AddOrderGiftBooster(1, 1);
            break;
        case 2:
            for (int i = 0; i < 3; ++i) AddOrderGiftBooster(i, 1);
            break;
        default:
            // The shop's life display is updated if the grant reports success and the window was
            // opened with the map as window type. The shop is held weakly, so it is tested too.
            if (GrantOrderGiftLives(1800) && m_iWindowType == WindowTypeMap)
                if (BillShopLayer* shop = m_pShop.get()) shop->UpdateLifeNum(-1);
            for (int i = 0; i < 3; ++i) AddOrderGiftBooster(i, 2);
            break;
    }
    // Both branches leave after 0.22 s: at the end of the box's shrinking, or after a plain delay
    // when there is no box to carry the action.
    auto leave = CallFunc::create([this] { LeaveThen(); });
    if (Armature* box = m_pBox.get())
        box->runAction(Sequence::create(ScaleTo::create(0.22f, 0), leave));
    else
        runAction(Sequence::create(DelayTime::create(0.22f), leave));
}
