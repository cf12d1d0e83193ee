/*
 * Carries one paid change of an order slot from the press to the shop, for both kinds of payment.
 * The video path and the coin path each check that the slot's node is still there, raise their own
 * counter and report, then meet in PaidThen, which marks the dialog paid, raises the quest, hands
 * the node to the shop and shrinks the board. m_bPaid, m_bVideoRunning and m_bClosing decide which
 * presses and video answers still count. The coin number is a copy that SetCoinNewNum brings up to
 * date after a purchase in the coin shop.
 */
#include "game/order_shop/bill_order_dialog.h"

#include "engine/action/actions.h"
#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/order_shop/bill_shop_layer.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"
#include "game/shop/shop_layer_table.h"

using namespace engine;

namespace {

void Click() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
}

// SetBillCountResult takes the whole new value, not a step, so the old one is read first.
void RaiseCounter(int index) {
    GlobalData* data = GlobalData::instance();
    data->SetBillCountResult(index, data->GetBillCountResult(index) + 1);
}

}  // namespace

// Both are kept weakly: the dialog does not keep the slot's node alive, and TargetGone can see
// that it has disappeared.
void BillOrderDialog::Bind(BillShopLayer* shop, Node* target) {
    m_pShop = shop;
    m_pTarget = target;
}

bool BillOrderDialog::init() {
    ModalStyle style;
    style.backdropOpacity = 140;
    if (!InitModal(style)) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* board = Sprite::createWithFileOrFrame("OrderShop/Order1_FoodLack_Board.png");
    if (!board) return false;
    board->setPosition(visible.width / 2, visible.height / 2 + 10);
    addChild(board, 1, kBoardTag);
    m_pBoard = board;
    const Size bs = board->getContentSize();
    if (Sprite* title = Sprite::createWithFileOrFrame(m_Twin.title)) {
        title->setPosition(bs.width / 2, 290);
        board->addChild(title, 1);
    }
    // CoinDeleteOrderCall compares the price with this copy, so whatever changes the total while
    // the dialog is open has to come through SetCoinNewNum.
    m_iCoinNum = GlobalData::instance()->getTotalCoin();
    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { GuanbiCallback(sender); });
    MenuItemImage* free = MenuItemImage::create("Booster_Tip_FreeBtn_0.png", "Booster_Tip_FreeBtn_1.png",
                                                "Booster_Tip_FreeBtn_Gray.png",
                                                [this](Ref* sender) { DeleteOrderCall(sender); });
    MenuItemImage* coin = MenuItemImage::create("BoosterButton200_0.png", "BoosterButton200_1.png",
                                                [this](Ref* sender) { CoinDeleteOrderCall(sender); });
    if (!close || !free || !coin) return false;
    close->setTag(kCloseTag);
    close->setPosition(bs.width - 20, bs.height - 20);
    free->setTag(kFreeTag);
    free->setScale(0.9f);
    free->setPosition(bs.width * 3 / 4 - 15, 80);
    // The video can be asked for only if the ad status is 1; with another value the button starts
    // disabled.
    free->setEnabled(QueryVideoAdStatus() == 1);
    coin->setTag(kCoinTag);
    coin->setScale(0.9f);
    coin->setPosition(bs.width / 4 + 20, 80);
    m_pCloseItem = close;
    Menu* menu = Menu::create(close, free, coin);
    if (!menu) return false;
    menu->setPosition(0, 0);
    board->addChild(menu, 1, kMenuTag);
    board->setScale(0.6f);
    board->runAction(Sequence::create(ScaleTo::create(0.19f, 1.15f), ScaleTo::create(0.1f, 1.1f)));
    MusicPlayManager::instance()->PlaySoundEffect("Music/BoardSlide.mp3");
    return true;
}

Node* BillOrderDialog::PlainWayOut() {
    // There is no plain way out after a payment or while the coin shop lies over this dialog.
    if (m_bClosing || m_bPaid || getChildByTag(kCoinShopTag)) return nullptr;
    return m_pCloseItem.get();
}

// A node with kLeavingTag may still hang on the order board while it moves away, so the parent
// alone does not tell whether the slot can take the change.
bool BillOrderDialog::TargetGone() const {
    BillShopLayer* shop = m_pShop.get();
    Node* target = m_pTarget.get();
    return !shop || !target || target->getParent() != shop->OrderBoard() ||
           target->getTag() == BillShopLayer::kLeavingTag;
}

void BillOrderDialog::GuanbiCallback(Ref*) {
    if (m_bClosing) return;
    Click();
    Shrink(false);
}

void BillOrderDialog::Shrink(bool paid) {
    // Raised before the action starts, so presses and a video reward that come during the shrink
    // are ignored.
    m_bClosing = true;
    unschedule("RewardedVideoPoll");
    Node* board = m_pBoard.get();
    // Without a board there is no action to end in LeaveThen, so the dialog leaves directly.
    if (!board) {
        LeaveThen();
        return;
    }
    board->runAction(
        Sequence::create(ScaleTo::create(0.13f, 0.7f), CallFunc::create([this] { LeaveThen(); })));
}

void BillOrderDialog::DeleteOrderCall(Ref*) {
    // m_bVideoRunning keeps a second press from starting another video before the first has
    // answered; both answers lower it again.
    if (m_bClosing || m_bPaid || m_bVideoRunning) return;
    Click();
    m_bVideoRunning = true;
    StartRewardedVideo(this, this, m_Twin.video);
}

// The dialog stays open after a failed video, and lowering the flag lets the player try again or
// pay with coins.
void BillOrderDialog::VideoFailed(VideoButton) {
    m_bVideoRunning = false;
}

void BillOrderDialog::VideoRewarded(VideoButton) {
    m_bVideoRunning = false;
    // The player can pay with coins or close the dialog before the video answers; its reward then
    // changes nothing more, which keeps it to one payment.
    if (m_bClosing || m_bPaid) return;
    // The watched video has counted for the daily quest already; a slot that is gone takes
    // nothing more.
    if (TargetGone()) {
        Shrink(false);
        return;
    }
    RaiseCounter(m_Twin.videoCounter);
    PelmoraJava::UmengBuyCount(m_Twin.umengCode, m_Twin.videoUmeng);
    PaidThen();
}

void BillOrderDialog::CoinDeleteOrderCall(Ref*) {
    if (m_bClosing || m_bPaid) return;
    Click();
    // Tested before the coins are taken, so a slot that is gone costs nothing and the dialog just
    // closes.
    if (TargetGone()) {
        Shrink(false);
        return;
    }
    if (m_iCoinNum < kPrice) {
        // A coin shop that is already open is not stacked a second time. Nothing is paid on this
        // path: after buying coins the player has to press the button again.
        if (getChildByTag(kCoinShopTag)) return;
        GlobalData::instance()->setWindowType(m_Twin.windowType);
        if (ShopLayerTable* coins = ShopLayerTable::create(this)) coins->OpenOn(this, 3, kCoinShopTag);
        return;
    }
    // setTotalCoin adds its argument to the total, so the price goes in negative and 450 coins
    // become 250. The local copy is lowered by hand to keep in step.
    m_iCoinNum -= kPrice;
    GlobalData::instance()->setTotalCoin(-kPrice);
    RaiseCounter(m_Twin.coinCounter);
    PelmoraJava::UmengBuyCount(m_Twin.umengCode, m_Twin.coinUmeng);
    PaidThen();
}

void BillOrderDialog::PaidThen() {
    // Set first, so nothing called from here on can lead to a second payment for the same dialog.
    m_bPaid = true;
    GlobalData* data = GlobalData::instance();
    data->setDailyLevelQuest(m_Twin.quest, data->getDailyLevelQuest(m_Twin.quest) + 1);
    if (BillShopLayer* shop = m_pShop.get()) {
        // The shop re-reads the total, so the coins must already have been taken; then it gets the
        // node, which may be on another slot now than when the dialog was opened.
        shop->SetCoinNewNum();
        shop->PaidChange(m_pTarget.get());
    }
    Shrink(true);
}

// Passes the new total on to the shop as well, so its coin label does not stay behind the dialog's
// copy.
void BillOrderDialog::SetCoinNewNum() {
    m_iCoinNum = GlobalData::instance()->getTotalCoin();
    if (BillShopLayer* shop = m_pShop.get()) shop->SetCoinNewNum();
}
