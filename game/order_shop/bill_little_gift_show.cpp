/*
 * Draws one reward at random, lets its picture grow out of an animated gift, and grants it on the
 * claim. init stores the drawn kind in m_iKind, and both the picture and the later grant are
 * chosen from it, so what was shown is what is given. GuanbiCallback grants first, then shrinks
 * everything, and at the end leaves the layer and has the shop count the order. The shop, the
 * gift, the picture and the claim button are held weakly, so each is tested before it is used.
 */
#include "game/order_shop/bill_little_gift_show.h"

#include <cstdlib>
#include <new>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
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

BillLittleGiftShow* BillLittleGiftShow::create(BillShopLayer* shop) {
    return CreateModal(new (std::nothrow) BillLittleGiftShow(),
                       [&](BillLittleGiftShow& made) { made.m_pShop = shop; });
}

// The remainder plus 1 gives a kind from 1 to n. A value of 27 draws 27 % 10 + 1 = 8, and with
// unlimited lives 27 % 8 + 1 = 4; a value of -13 is turned to 13 first and draws 4 out of ten
// kinds.
int BillLittleGiftShow::KindFor(int randomValue, bool unlimitedLives) {
    const int n = unlimitedLives ? 8 : 10;
    return (randomValue < 0 ? -randomValue : randomValue) % n + 1;
}

// The grouping has to match the switch in GuanbiCallback, or the player would see one reward and
// get another. Kinds 1 to 6 go in pairs, so each of their three boosters comes up twice as often
// as kind 7 or 8; kinds 9 and 10 fall to the default, the lives.
const char* BillLittleGiftShow::PictureOf(int kind) {
    switch (kind) {
        case 1:
        case 2:
            return "Reward_Booster_Arrow.png";
        case 3:
        case 4:
            return "Reward_Booster_RainbowBall.png";
        case 5:
        case 6:
            return "Reward_Booster_DoubleBees.png";
        case 7:
            return "Reward_Booster_Hammer.png";
        case 8:
            return "Reward_Booster_RainbowBomb.png";
        default:
            return "OrderShop/Odgifi_lihe6.png";
    }
}

bool BillLittleGiftShow::init() {
    ModalStyle style;
    style.backdropOpacity = 128;
    if (!InitModal(style)) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    // A life number of -1 stands for unlimited lives, and then the draw leaves out kinds 9 and 10,
    // which would grant more of the same.
    m_iKind = KindFor(std::rand(), GlobalData::instance()->getLifeNum() == -1);
    if (Armature* gift = Armature::create("Order1_gifi")) {
        gift->setPosition(visible.width / 2, visible.height / 2 - 20);
        addChild(gift, 1);
        gift->getAnimation()->playWithIndex(0);
        m_pGift = gift;
    }
    if (Sprite* picture = Sprite::createWithFileOrFrame(PictureOf(m_iKind))) {
        picture->setPosition(visible.width / 2, visible.height / 2 + 20);
        addChild(picture, 1);
        const Size ps = picture->getContentSize();
        if (Sprite* light = Sprite::createWithFileOrFrame("Light.png")) {
            light->setPosition(ps.width / 2, ps.height / 2);
            // As a child with order -1 the light turns behind the picture, and it grows and
            // shrinks together with it.
            picture->addChild(light, -1);
            light->runAction(RepeatForever::create(RotateBy::create(3.0f, -270)));
        }
        // The badge belongs to the boosters and tools, kinds 1 to 8; the lives show none.
        if (m_iKind <= 8) {
            if (Sprite* badge = Sprite::createWithFileOrFrame("Reward_Hammer_1.png")) {
                badge->setPosition(badge->getContentSize().width / 2, -20);
                picture->addChild(badge, 1);
            }
        }
        // The picture stays hidden for 0.9 s while the gift plays and is fully grown at 1.2 s, the
        // moment the claim button starts to appear.
        picture->setScale(0);
        picture->runAction(Sequence::create(DelayTime::create(0.9f), ScaleTo::create(0.3f, 0.9f)));
        m_pPicture = picture;
    }
    MenuItemImage* claim = MenuItemImage::create("DailyRewards_Claim_0.png", "DailyRewards_Claim_1.png",
                                                 [this](Ref* s) { GuanbiCallback(s); });
    if (!claim) return false;
    claim->setTag(kClaimTag);
    claim->setPosition(visible.width / 2, visible.height / 4);
    claim->setScale(0);
    claim->runAction(Sequence::create(DelayTime::create(1.2f), ScaleTo::create(0.3f, 1.0f)));
    m_pClaim = claim;
    Menu* menu = Menu::createWithItem(claim);
    if (!menu) return false;
    menu->setPosition(0, 0);
    addChild(menu, 3, kClaimMenuTag);
    MusicPlayManager::instance()->PlaySoundEffect("Music/BoardSlide.mp3");
    return true;
}

// The claim counts as a way out once it has grown to full size, 1.5 s after opening, so the reward
// cannot be taken before it was seen.
Node* BillLittleGiftShow::PlainWayOut() {
    Node* claim = m_pClaim.get();
    return !m_bClaimed && claim && claim->getScale() >= 1.0f ? claim : nullptr;
}

void BillLittleGiftShow::GuanbiCallback(Ref*) {
    // One claim: a second press would grant again and count the order twice.
    if (m_bClaimed) return;
    // Raised before the grant, so a press that comes in during the shrinking is turned away by the
    // test above.
    m_bClaimed = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    // The weak reference knows the button as a plain Node; disabling it needs the MenuItem type.
    if (auto* claim = dynamic_cast<MenuItem*>(m_pClaim.get())) {
        claim->setEnabled(false);
        claim->runAction(ScaleTo::create(0.2f, 0));
    }
    if (Node* picture = m_pPicture.get()) picture->runAction(ScaleTo::create(0.2f, 0));
    switch (m_iKind) {
        case 1:
        case 2:
            AddOrderGiftBooster(0, 1);
            break;
        case 3:
        case 4:
            AddOrderGiftBooster(1, 1);
            break;
        case 5:
        case 6:
            AddOrderGiftBooster(2, 1);
            break;
        case 7:
            AddOrderGiftTool(ToolHammer, 1);
            break;
        case 8:
            AddOrderGiftTool(ToolRainbowBomb, 1);
            break;
        default:
            // The shop's life display is touched only when the grant reports success, and it gets
            // the same -1 that stands for unlimited lives in init.
            if (GrantOrderGiftLives(600))
                if (BillShopLayer* shop = m_pShop.get()) shop->UpdateLifeNum(-1);
            break;
    }
    auto leave = CallFunc::create([this] {
        // LeaveThen may drop the last other reference to this layer, so keep holds it until the
        // lambda is through. The shop is looked up before the leave, and it counts the order after
        // the layer has been told to go.
        RefPtr<BillLittleGiftShow> keep(this);
        BillShopLayer* shop = m_pShop.get();
        LeaveThen();
        if (shop) shop->LittleGiftCounted();
    });
    // The leave waits 0.22 s, just longer than the 0.2 s shrink of the picture and the button. If
    // the gift never loaded or is gone, the layer itself carries the same delay, so the order is
    // counted either way.
    if (Armature* gift = m_pGift.get())
        gift->runAction(Sequence::create(ScaleTo::create(0.22f, 0), leave));
    else
        runAction(Sequence::create(DelayTime::create(0.22f), leave));
}
