/*
 * Sells the welcome pack from a pop-up board and shows a reward board once it is bought. A buy
 * press goes to the store through a helper object that can outlast the layer; a completed report
 * then runs PurchaseCompleted, SetNewCoinNum, BuyOverRemoveItself and BuySuccessShowReward in that
 * order. m_bGrantRunning means the store is being asked, m_bGranted that it said yes, and
 * m_bGoodsGiven that the goods were handed over, which keeps them from being given twice. When the
 * board is closing or gone as the answer comes, LateGrant hands over the goods without any
 * animation.
 */
#include "game/shop/super_value_layer.h"

#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "engine/action/actions.h"
#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/services/clock.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/interstitial.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/screen_layout.h"
#include "game/shop/buy_success_layer.h"
#include "game/shop/product_goods.h"

using namespace engine;

namespace {

constexpr std::uint8_t kDimOpacity = 200;
// Slots of the welcome-pack record (over the pre-level board) and of the continue offer's record.
enum RecordSlot {
    SlotLevel = 0,
    SlotPlayTime = 1,
    SlotLives = 2,
    SlotCoins = 3,
    SlotWinStreak = 4,
    SlotBeginTools = 5,  // 5, 6, 7
    SlotGameTools = 8,   // 8, 9, 10
    SlotPressQuit = 11,
    SlotPressBuy = 12,
    SlotBuySuccess = 13,
    SlotOfferQuit = 17,  // the continue offer's record: the pack was closed
};

// A welcome pack's purchase while the store answers it. The store's answer reaches the board
// while it is up; after it has gone, a completed purchase is still granted here (with the window
// type and openers the board had), so the goods are never lost and the pack never sells again.
class WelcomePackPurchase : public HeldPurchaseCalls {
public:
    static void Ask(SuperValueLayer* board, int windowType, OpenerLink<MapDisplayCalls> display,
                    OpenerLink<CoinShopCalls> opener, OpenerLink<RelifeOfferCalls> offer) {
        auto* purchase = new (std::nothrow) WelcomePackPurchase();
        if (!purchase) return;
        // This class keeps no reference to the object, so it outlives the current frame only while
        // the purchase request holds it.
        purchase->autorelease();
        purchase->m_pBoard = board;
        purchase->m_iWindowType = windowType;
        purchase->m_Display = std::move(display);
        purchase->m_Opener = std::move(opener);
        purchase->m_Offer = std::move(offer);
        purchases::RequestHeldPurchase(ProductSuperValuePack, board, purchase);
    }

    void PurchaseCompleted(int product) override {
        // The board is held weakly: once it has been destroyed this reads null, and the window
        // type and openers copied in Ask stand in for its members.
        if (SuperValueLayer* board = m_pBoard.get()) {
            board->PurchaseCompleted(product);
        } else {
            SuperValueLayer::LateGrant(m_iWindowType, m_Display.get(), m_Opener.get(), m_Offer.get());
        }
    }
    void PurchaseFailed(int product) override {
        // With the board gone a failure needs no work, as nothing was granted and the flags to
        // reset went with the board.
        if (SuperValueLayer* board = m_pBoard.get()) board->PurchaseFailed(product);
    }

private:
    WelcomePackPurchase() = default;

    WeakRef<SuperValueLayer> m_pBoard;
    int m_iWindowType = 0;
    OpenerLink<MapDisplayCalls> m_Display;
    OpenerLink<CoinShopCalls> m_Opener;
    OpenerLink<RelifeOfferCalls> m_Offer;
};

void Click() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
}

// The board's own grant of the pack (over the level boards, and a late purchase).
void GiveWelcomePack() {
    GiveProductGoods(ProductSuperValuePack);
    // On the board's own path SetNewCoinNum has already cleared this flag; on the late path this
    // is the call that clears it.
    GlobalData::instance()->setWelcomePackFlag(0);
}

}  // namespace

// Each of the three create functions fills one opener link and leaves the other two empty, so
// every use of a link checks for null. m_Board is the opener's link, while m_pBoard is the picture
// on screen.
SuperValueLayer* SuperValueLayer::create(OpenerLink<CoinShopCalls> opener) {
    return CreateModal(new (std::nothrow) SuperValueLayer(),
                       [&](SuperValueLayer& made) { made.m_Board = std::move(opener); });
}

SuperValueLayer* SuperValueLayer::createOnMap(OpenerLink<MapDisplayCalls> display) {
    return CreateModal(new (std::nothrow) SuperValueLayer(),
                       [&](SuperValueLayer& made) { made.m_Display = std::move(display); });
}

SuperValueLayer* SuperValueLayer::createOnOffer(OpenerLink<RelifeOfferCalls> offer) {
    return CreateModal(new (std::nothrow) SuperValueLayer(),
                       [&](SuperValueLayer& made) { made.m_Offer = std::move(offer); });
}

bool SuperValueLayer::init() {
    ModalStyle style;
    style.entrance = ModalStyle::Entrance::Pop;
    if (!InitModal(style)) return false;
    m_VisibleSize = Director::getInstance()->getVisibleSize();
    const float w = m_VisibleSize.width;
    const float h = m_VisibleSize.height;

    // The dim picture may be missing and the layer still opens; without the board picture or
    // either button, init fails.
    if (Sprite* dim = Sprite::createWithFileOrFrame("QV_Win_Black.png")) {
        dim->setPosition(w / 2, h / 2);
        ScaleToCover(dim, m_VisibleSize);
        dim->setOpacity(0);
        addChild(dim, -3);
        dim->runAction(FadeTo::create(0.6f, kDimOpacity));
        m_pDim = dim;
    }
    Sprite* board = Sprite::createWithFileOrFrame("SuperPack_Board.png");
    if (!board) return false;
    board->setPosition(w / 2, h / 2 + 40);
    addChild(board, 0, kBoardTag);
    m_pBoard = board;
    SetPanel(board);  // the entrance grows it from 0.7 to 1.1 and settles it to 1

    GlobalData* data = GlobalData::instance();
    // Window type and mode are read once here, so a change of either while the board is up does
    // not alter how the sale is counted, granted or reported.
    m_iWindowType = data->getWindowType();
    m_iMode = data->GetModeOfCurrent();
    m_iProductIndex = -1;
    data->setCinemaOverTime(1, static_cast<int>(Clock::instance().now()));

    const Size bs = board->getContentSize();
    MenuItemImage* buy = MenuItemImage::create("SpecialOffer_Buy_0.png", "SpecialOffer_Buy_1.png",
                                               [this](Ref* sender) { ToolBuyCallBack(sender); });
    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { NextSceneCallBack(sender); });
    if (!buy || !close) return false;
    buy->setTag(kBuyTag);
    buy->setPosition(bs.width / 2, 80);
    buy->setScale(0.9f);
    // The pulse trades width for height in a 1.1 second loop. It runs on the button and not on the
    // board, because PlainWayOut takes a running action on the board to mean that it is still
    // moving.
    buy->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.6f, 0.95f, 0.9f), ScaleTo::create(0.5f, 0.9f, 0.95f))));
    close->setTag(kCloseTag);
    close->setPosition(bs.width - 40, bs.height - 50);
    Menu* menu = Menu::create(buy, close, nullptr);
    if (!menu) return false;
    menu->setPosition(0, 0);
    board->addChild(menu, 1, kMenuTag);

    // Over WindowTypeEnterLevel the record is left as it stands, and a buy press adds to what it
    // already holds.
    if (Counts() && m_iWindowType == WindowTypeLevelBoard) FillLevelRecord();
    return true;
}

void SuperValueLayer::onExit() {
    ModalLayer::onExit();
    // Catches a layer removed while the bought board is still sliding off: the slide's last step
    // would then never run, and the goods would be lost.
    if (!m_bGranted || m_bGoodsGiven) return;
    // The openers may be leaving with it: only the goods and the sale's statistics.
    m_bGoodsGiven = true;
    LateGrant(m_iWindowType, nullptr, nullptr, nullptr);
}

bool SuperValueLayer::Counts() const {
    return m_iMode == ModeNormal && (m_iWindowType == WindowTypeLevelBoard || m_iWindowType == WindowTypeEnterLevel);
}

void SuperValueLayer::FillLevelRecord() {
    GlobalData* data = GlobalData::instance();
    // The record counts levels from one: a current level of 0 is stored as 1.
    data->SetBillCountResult(SlotLevel, data->GetCurrentLevel() + 1);
    data->SetBillCountResult(SlotPlayTime, data->getDynamicDifficult());
    data->SetBillCountResult(SlotLives, data->getLifeNum());
    data->SetBillCountResult(SlotCoins, data->getTotalCoin());
    data->SetBillCountResult(SlotWinStreak, data->GetContinueWin());
    // The loop fills slots 5 to 7 and 8 to 10, and relies on ToolHammer and the two tools after it
    // having consecutive numbers.
    for (int i = 0; i < 3; ++i) {
        data->SetBillCountResult(SlotBeginTools + i, data->getSpecialToolNum(i));
        data->SetBillCountResult(SlotGameTools + i, data->getToolNum(ToolHammer + i));
    }
    // Zeroing the outcome slots makes buy presses count from 0 for this showing of the board.
    // SlotOfferQuit is not reset here.
    for (int slot : {SlotPressQuit, SlotPressBuy, SlotBuySuccess}) data->SetBillCountResult(slot, 0);
}

void SuperValueLayer::ToolBuyCallBack(Ref*) {
    Click();
    // A second press while the store is still answering is dropped. PurchaseFailed clears
    // m_bGrantRunning, so the player can try again after a failure.
    if (m_bGrantRunning || m_bGranted || m_bClosing) return;
    m_bGrantRunning = true;
    m_iProductIndex = ProductSuperValuePack;
    GlobalData* data = GlobalData::instance();
    // The press is counted before the store answers, so a failed try followed by a good one gives
    // 2 presses and 1 success.
    if (Counts()) data->SetBillCountResult(SlotPressBuy, data->GetBillCountResult(SlotPressBuy) + 1);
    // The goods come with the store's completed report (PurchaseCompleted).
    WelcomePackPurchase::Ask(this, m_iWindowType, m_Display, m_Board, m_Offer);
}

void SuperValueLayer::PurchaseCompleted(int) {
    // A repeated completed report stops here, before anything is counted or granted again.
    if (m_bGranted) return;
    m_bGranted = true;
    // This can happen because the close button still works while the store is being asked.
    if (m_bClosing) {
        // The board is on its way out: the pack is granted as if it had gone.
        m_bGoodsGiven = true;
        LateGrant(m_iWindowType, m_Display.get(), m_Board.get(), m_Offer.get());
        return;
    }
    SetNewCoinNum();
}

void SuperValueLayer::PurchaseFailed(int) {
    if (m_bGranted) return;
    m_bGrantRunning = false;
    m_iProductIndex = -1;
}

void SuperValueLayer::SetNewCoinNum() {
    GlobalData* data = GlobalData::instance();
    PelmoraJava::UmengBuyCount(0, data->GetLevelOfCurrent());
    // The offer is switched off at once, although the goods follow only when the slide ends 0.4
    // seconds later.
    data->setWelcomePackFlag(0);
    if (Counts()) data->SetBillCountResult(SlotBuySuccess, 1);
    Sprite* board = m_pBoard.get();
    // With no picture to slide away there is nothing to wait for, so the next step runs directly.
    if (!board) {
        BuyOverRemoveItself();
        return;
    }
    board->runAction(Sequence::create(DelayTime::create(0.1f), MoveBy::create(0.3f, Vec2(0, 800)),
                                      CallFunc::create([this] { BuyOverRemoveItself(); })));
}

void SuperValueLayer::BuyOverRemoveItself() {
    // Stops the slide's last step from granting again if onExit has already handed the goods over.
    if (m_bGoodsGiven) return;
    m_bGoodsGiven = true;
    GlobalData* data = GlobalData::instance();
    data->SendIapResult(m_iWindowType, ProductSuperValuePack, 0);
    MapDisplayCalls* display = m_Display.get();
    // Only one branch may grant, or the pack would be given twice. A map window whose display has
    // gone falls to the other branch, so the goods still arrive.
    if (m_iWindowType == WindowTypeMap && display) {
        // The display grants the pack and puts its purchase-complete board under this one.
        display->GiftRewardsCallBack(2);
        display->SpeciaOfferCallBack(ProductSuperValuePack, 0);
    } else {
        GiveWelcomePack();
    }
    m_iProductIndex = -1;
    // The buy and close buttons are children of the board and go with it, leaving the reward
    // board's own button as the way out.
    if (Sprite* board = m_pBoard.get()) board->removeFromParentAndCleanup(true);
    m_pBoard = nullptr;
    // Sent after SlotBuySuccess was set, so the report carries the sale. NextSceneCallBack sends
    // the same report for a closed board, and m_bGranted keeps that path from running after this
    // one.
    if (m_iMode == ModeNormal && m_iWindowType == WindowTypeLevelBoard)
        data->SendLevelCountResult(LevelReportWelcomePack);
    BuySuccessShowReward();
}

void SuperValueLayer::BuySuccessShowReward() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/GetReward.mp3");
    const CompleteBoardLook look{"Shop_Complete_Type2.png", 1.0f, {1.15f, 0.9f, 1.0f}};
    Sprite* reward = AddCompleteBoard(this, Vec2(m_VisibleSize.width / 2, m_VisibleSize.height / 2 + 50), 1,
                                      kRewardBoardTag, look, [this](Ref* sender) { GuanbiCallback(sender); });
    // Without its picture the board has nothing to show: the goods are in, the layer goes.
    if (!reward) GuanbiCallback(nullptr);
}

void SuperValueLayer::GuanbiCallback(Ref*) {
    if (m_bClosing) return;
    m_bClosing = true;
    Click();
    if (Sprite* dim = m_pDim.get()) dim->runAction(FadeTo::create(0.3f, 0));
    // There is no reward board when its picture failed to load; the layer then leaves at once,
    // without the 0.31 second shrink.
    Node* reward = getChildByTag(kRewardBoardTag);
    if (!reward) {
        RemoveitselfCallBack();
        return;
    }
    reward->runAction(Sequence::create(ScaleTo::create(0.16f, 1.12f), ScaleTo::create(0.15f, 0.7f),
                                       CallFunc::create([this] { RemoveitselfCallBack(); })));
}

void SuperValueLayer::RemoveitselfCallBack() {
    // The coin refresh waits for the leave step and runs only for the two level windows. Over the
    // map the display was already told in BuyOverRemoveItself.
    LeaveThen([this] {
        if (m_iWindowType != WindowTypeLevelBoard && m_iWindowType != WindowTypeEnterLevel) return;
        if (CoinShopCalls* board = m_Board.get()) board->SetCoinNewNum();
        if (RelifeOfferCalls* offer = m_Offer.get()) offer->SetCoinNewNum();
    });
}

void SuperValueLayer::NextSceneCallBack(Ref*) {
    // Once the sale is granted the reward board's button takes over the closing. A purchase still
    // waiting for its answer does not block this one.
    if (m_bClosing || m_bGranted) return;
    m_bClosing = true;
    Click();
    if (Sprite* dim = m_pDim.get()) dim->runAction(FadeTo::create(0.08f, 0));
    if (m_iMode == ModeNormal) {
        GlobalData* data = GlobalData::instance();
        // Over the level board the record is marked and sent here; over WindowTypeEnterLevel the
        // close is only marked in slot 17 and nothing is sent.
        if (m_iWindowType == WindowTypeLevelBoard) {
            data->SetBillCountResult(SlotPressQuit, 1);
            data->SendLevelCountResult(LevelReportWelcomePack);
        } else if (m_iWindowType == WindowTypeEnterLevel) {
            data->SetBillCountResult(SlotOfferQuit, 1);
        }
    }
    Sprite* board = m_pBoard.get();
    if (!board) {
        RemoveItself();
        return;
    }
    // Stops an entrance that is still running, which would otherwise scale the board at the same
    // time as the shrink.
    board->stopAllActions();
    board->runAction(Sequence::create(ScaleTo::create(0.16f, 1.12f), ScaleTo::create(0.15f, 0.7f),
                                      CallFunc::create([this] { RemoveItself(); })));
}

void SuperValueLayer::RemoveItself() {
    if (m_iWindowType == WindowTypeMap) {
        if (MapDisplayCalls* display = m_Display.get()) display->ButtonShowMove();
        // Shows an interstitial after about one in five closes over the map, when the remainder is
        // 0 out of 0 to 4.
        if (std::rand() % 5 == 0) ShowGoogleInterstitial();
    }
    LeaveThen();
}

Node* SuperValueLayer::PlainWayOut() {
    // Gives the close item only while a plain close is possible: no purchase under way and the
    // board at rest. During the entrance the board has a running action, so the answer is null.
    if (m_bClosing || m_bGrantRunning || m_bGranted) return nullptr;
    Sprite* board = m_pBoard.get();
    if (!board || board->getNumberOfRunningActions() != 0) return nullptr;
    Node* menu = board->getChildByTag(kMenuTag);
    return menu ? menu->getChildByTag(kCloseTag) : nullptr;
}

void SuperValueLayer::LateGrant(int windowType, MapDisplayCalls* display, CoinShopCalls* board,
                                RelifeOfferCalls* offer) {
    // Static, because it must work after the layer has gone; what it needs comes in as arguments,
    // and null openers are skipped, as when onExit passes three of them.
    GlobalData* data = GlobalData::instance();
    PelmoraJava::UmengBuyCount(0, data->GetLevelOfCurrent());
    data->SendIapResult(windowType, ProductSuperValuePack, 0);
    // The goods go in before the openers are called, so the totals they redraw include the pack.
    GiveWelcomePack();
    // SpeciaOfferCallBack is left out here because it would grant the pack again; the display is
    // only told to refresh.
    if (windowType == WindowTypeMap && display) {
        display->GiftRewardsCallBack(2);
        display->SetCoinNewNum();
        display->UpdateLifeNum(-1);
    }
    if (board) board->SetCoinNewNum();
    if (offer) offer->SetCoinNewNum();
}
