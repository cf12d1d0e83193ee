/*
 * Draws the coin safe from the coins saved when it opened and turns a pay-out press into one store
 * purchase. ToolBuyCallBack asks the store through ScreenPurchase. While the layer still runs, the
 * answer reaches PurchaseCompleted, which pops the board out and lets BuyOverRemoveItself hand the
 * sale over. m_bPayOut, m_bGranted and m_bHandedOver mark the stages of that sale in this order.
 * They keep it to one payment whether the pop-out, a close already under way or onExit gets there
 * first.
 */
#include "game/shop/safe_coin_layer.h"

#include <cstdlib>
#include <new>
#include <string>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/interstitial.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/screen_layout.h"
#include "game/shop/offer_board.h"
#include "game/shop/offer_rules.h"
#include "game/shop/product_goods.h"
#include "game/shop/screen_purchase.h"

using namespace engine;

namespace {

constexpr std::uint8_t kLayerOpacity = 140;
constexpr int kSafePayOutBuyType = 7;

void Click() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
}

// The sale's statistics, at its completion.
void CountPayOut(int windowType) {
    // Runs once for a sale. BuyOverRemoveItself calls it directly when the display gives the
    // goods, and LatePayOut calls it on the other paths, so one sale must not go through both.
    GlobalData* data = GlobalData::instance();
    data->setDailyLevelQuest(MissionQuestBuyBooster, data->getDailyLevelQuest(MissionQuestBuyBooster) + 1);
    PelmoraJava::UmengBuyCount(7, data->GetLevelOfCurrent());
    data->SendIapResult(windowType, ProductSafeBuy, 0);
}

// Tells whether the map display can take over the hand-over; for other window types
// BuyOverRemoveItself pays through LatePayOut.
bool ShownOnMap(int windowType) {
    return windowType == WindowTypeMap || windowType == WindowTypeDailyPopup;
}

}  // namespace

SafeCoinLayer* SafeCoinLayer::create(OpenerLink<MapDisplayCalls> display) {
    return CreateModal(new (std::nothrow) SafeCoinLayer(),
                       [&](SafeCoinLayer& made) { made.m_Display = std::move(display); });
}

bool SafeCoinLayer::init() {
    ModalStyle style;
    style.backdropOpacity = kLayerOpacity;
    if (!InitModal(style)) return false;
    m_VisibleSize = Director::getInstance()->getVisibleSize();
    Sprite* board = Sprite::createWithFileOrFrame("Safe/Safe_Board.png");
    if (!board) return false;
    board->setPosition(m_VisibleSize.width / 2, m_VisibleSize.height / 2 + 40);
    addChild(board, 0, kBoardTag);
    m_pBoard = board;
    PopInBoard(board, 1.12f);

    GlobalData* data = GlobalData::instance();
    // Window type and saved coins are read once. The tips, the bar, the amount and the pay-out
    // test all use this snapshot, and a later change of the global window type does not alter what
    // the close does.
    m_iWindowType = data->getWindowType();
    m_iSavedCoins = data->getSafeCoin();
    m_iProductIndex = -1;
    const bool ready = SafeReadyForPayOut(m_iSavedCoins);
    const Size bs = board->getContentSize();

    if (Sprite* tip = Sprite::createWithFileOrFrame("Safe/Safe_Progress_CoinsTip.png")) {
        tip->setPosition(bs.width / 2, 180);
        board->addChild(tip, 0);
    }
    if (Sprite* empty = Sprite::createWithFileOrFrame("Safe/Safe_Progress_Empty.png")) {
        empty->setPosition(bs.width / 2, 140);
        board->addChild(empty, 0);
    }
    if (Sprite* full = Sprite::createWithFileOrFrame("Safe/Safe_Progress_Full.png")) {
        if (ProgressTimer* bar = ProgressTimer::create(full)) {
            bar->setType(ProgressTimer::Type::BAR);
            // The bar is anchored at its left end and changes in width only, so it fills from left
            // to right.
            bar->setMidpoint(Vec2(0, 1));
            bar->setBarChangeRate(Vec2(1, 0));
            bar->setPercentage(static_cast<float>(SafeBarPercent(m_iSavedCoins)));
            bar->setPosition(bs.width / 2, 140);
            board->addChild(bar, 0, kProgressTag);
        }
    }
    // The same number picks both tip pictures: 1 when the safe can be paid out, 0 while it is
    // still filling.
    const int n = ready ? 1 : 0;
    Sprite* tip = Sprite::createWithFileOrFrame(NameWith("Safe/Safe_Tip_%d.png", n));
    if (tip) {
        tip->setPosition(bs.width / 2, 350);
        tip->setScale(0.9f);
        board->addChild(tip, 1, kTipTag);
    }
    if (Sprite* progressTip = Sprite::createWithFileOrFrame(NameWith("Safe/Safe_Progress_Tip_%d.png", n))) {
        progressTip->setPosition(bs.width / 2, 230);
        board->addChild(progressTip, 1);
    }

    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { GuanbiCallback(sender); });
    MenuItemImage* payOut =
        MenuItemImage::create("Safe/Safe_Buy_Btn1.png", "Safe/Safe_Buy_Btn2.png", "Safe/Safe_Buy_Btn0.png",
                              [this](Ref* sender) { ToolBuyCallBack(sender); });
    MenuItemImage* rules = MenuItemImage::create("Safe/RuleDisplay_Btn_0.png", "Safe/RuleDisplay_Btn_1.png",
                                                 [this](Ref* sender) { TipButtonCall(sender); });
    // A missing tip or bar picture is passed over, but without its three buttons the board is not
    // opened.
    if (!close || !payOut || !rules) return false;
    close->setPosition(bs.width - 10, bs.height - 50);
    close->setTag(kCloseTag);
    payOut->setPosition(bs.width / 2, 70);
    payOut->setTag(kPayOutTag);
    if (ready) {
        Breathe(payOut, 1.05f, 0.95f, 0.6f, 0.95f, 1.05f, 0.5f);
    } else {
        payOut->setEnabled(false);
    }
    rules->setPosition(30, bs.height - 80);
    rules->setScale(1.1f);
    rules->setTag(kRulesButtonTag);
    Menu* menu = Menu::create(close, payOut, rules, nullptr);
    if (!menu) return false;
    menu->setPosition(0, 0);
    board->addChild(menu, 1, kMenuTag);

    // The amount board hangs on the tip and is left out with it. It starts at scale 0, waits 0.4
    // seconds and has grown to full size after 0.7.
    if (tip) {
        const Size ts = tip->getContentSize();
        if (Sprite* amount = Sprite::createWithFileOrFrame("Safe/Safe_CoinsNum_Board.png")) {
            const Size ns = amount->getContentSize();
            // The amount board overlaps the tip's upper edge by 20: at a height of 60 its centre
            // lies 10 above that edge and its lower edge 20 below it.
            amount->setPosition(ts.width / 2, ts.height + ns.height / 2 - 20);
            amount->setScale(0);
            tip->addChild(amount, 0, kAmountTag);
            amount->runAction(Sequence::create(DelayTime::create(0.4f), ScaleTo::create(0.3f, 1.0f)));
            if (Label* label =
                    Label::createWithBMFont("Safe/Safe_CoinsNum.fnt", std::to_string(m_iSavedCoins))) {
                label->setPosition(ns.width / 2 + 15, ns.height / 2 + 8);
                amount->addChild(label, 0, kAmountTag);
            }
        }
    }
    MusicPlayManager::instance()->PlaySoundEffect("Music/BoardSlide.mp3");
    return true;
}

void SafeCoinLayer::onExit() {
    ModalLayer::onExit();
    // This is the case where the store's report reached the board but the pop-out never got to
    // BuyOverRemoveItself. The late grant given to ScreenPurchase will not run then, because the
    // report has already been delivered.
    if (!m_bGranted || m_bHandedOver) return;
    // The display may be leaving with it: only the coins and the statistics.
    m_bHandedOver = true;
    LatePayOut(m_iWindowType, nullptr);
}

// An open rules display comes before the close button. The answer is null while the board closes
// or still has an action running, such as its pop-in.
Node* SafeCoinLayer::PlainWayOut() {
    if (Node* rules = m_pRules.get()) return rules;
    if (m_bClosing) return nullptr;
    Sprite* board = m_pBoard.get();
    if (!board || board->getNumberOfRunningActions() > 0) return nullptr;
    Node* menu = board->getChildByTag(kMenuTag);
    return menu ? menu->getChildByTag(kCloseTag) : nullptr;
}

void SafeCoinLayer::TipButtonCall(Ref*) {
    Click();
    // One rules display at a time, and none once the board is closing.
    if (m_pRules || m_bClosing) return;
    Sprite* dim = Sprite::createWithFileOrFrame("QV_Win_Black.png");
    if (!dim) return;
    dim->setPosition(m_VisibleSize.width / 2, m_VisibleSize.height / 2);
    ScaleToCover(dim, m_VisibleSize);
    addChild(dim, 3, kRulesTag);
    m_pRules = dim;
    if (Armature* rules = Armature::create("Safe_RuleDisplay")) {
        const Size ds = dim->getContentSize();
        rules->setPosition(ds.width / 2, ds.height / 2);
        dim->addChild(rules, 3, kRulesArmatureTag);
        rules->getAnimation()->playWithIndex(0);
    }
    // The first touch anywhere closes the rules, and does nothing else.
    auto* listener = EventListenerTouchOneByOne::create();
    // Swallowing works together with the true returned from onTouchBegan: the touch is claimed
    // here and does not reach the board's buttons underneath.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch*, Event*) {
        CloseRules();
        return true;
    };
    listener->onTouchMoved = [](Touch*, Event*) {};
    listener->onTouchEnded = [](Touch*, Event*) {};
    // The listener is tied to the dimming picture, so it goes when CloseRules removes that
    // picture.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dim);
}

void SafeCoinLayer::CloseRules() {
    if (Node* rules = m_pRules.get()) rules->removeFromParentAndCleanup(true);
    m_pRules = nullptr;
}

void SafeCoinLayer::ToolBuyCallBack(Ref*) {
    Click();
    // A second press is ignored until PurchaseFailed clears m_bPayOut; after a completed sale the
    // button stays without effect.
    if (m_bPayOut || m_bGranted || m_bClosing || !SafeReadyForPayOut(m_iSavedCoins)) return;
    // These are set before asking, so an answer that arrives during the call finds them and is not
    // overwritten afterwards.
    m_bPayOut = true;
    m_iProductIndex = ProductSafeBuy;
    // The late grant may run when this layer no longer exists. It therefore carries its own copies
    // of the window type and the display link, does not touch the layer, and looks the display up
    // when it runs.
    const int windowType = m_iWindowType;
    // The coins come with the store's completed report.
    const bool asked = ScreenPurchase::Ask(
        ProductSafeBuy, this, this,
        [windowType, display = m_Display](int) { LatePayOut(windowType, display.get()); });
    // Nothing was asked, so no answer will come to free the button; it is freed here.
    if (!asked) {
        m_bPayOut = false;
        m_iProductIndex = -1;
    }
}

void SafeCoinLayer::PurchaseCompleted(int product) {
    // A repeated report for the same sale stops here.
    if (product != ProductSafeBuy || m_bGranted) return;
    m_bGranted = true;
    if (m_bClosing) {
        // The board is on its way out: the pay-out is credited as if it had gone.
        m_bHandedOver = true;
        LatePayOut(m_iWindowType, m_Display.get());
        return;
    }
    SetNewCoinNum();
}

void SafeCoinLayer::PurchaseFailed(int) {
    // A refusal after the completed report must not reopen the sale.
    if (m_bGranted) return;
    m_bPayOut = false;
    m_iProductIndex = -1;
}

void SafeCoinLayer::SetNewCoinNum() {
    // The backdrop keeps a faint opacity of 20 while the board shrinks away; the hand-over waits
    // for the end of that pop-out.
    if (Node* dark = Backdrop()) dark->runAction(FadeTo::create(0.3f, 20));
    PopOutBoard(m_pBoard.get(), 0, 0.16f, 0.15f, [this] { BuyOverRemoveItself(); });
}

void SafeCoinLayer::BuyOverRemoveItself() {
    // The sale may already have been handed over by another path while the board was popping out.
    if (m_bHandedOver) return;
    m_bHandedOver = true;
    m_bClosing = true;
    MapDisplayCalls* display = m_Display.get();
    if (display && ShownOnMap(m_iWindowType)) {
        CountPayOut(m_iWindowType);
        // The display credits the safe's coins and shows its purchase-complete board, whose
        // closing opens this board again.
        display->SpeciaOfferCallBack(ProductSafeBuy, m_iWindowType == WindowTypeDailyPopup ? 1 : 0);
    } else {
        LatePayOut(m_iWindowType, display);
    }
    m_iProductIndex = -1;
    if (Sprite* board = m_pBoard.get()) board->removeFromParentAndCleanup(true);
    m_pBoard = nullptr;
    // Leaves without a follow-up, unlike RemoveitselfCallBack: the chain step and the side columns
    // are not triggered after a sale.
    LeaveThen();
}

// Static and free of layer state, so the late grant can call it after the board has gone. The
// goods are given before the display is told to redraw, so that it shows the new total.
void SafeCoinLayer::LatePayOut(int windowType, MapDisplayCalls* display) {
    CountPayOut(windowType);
    GiveProductGoods(ProductSafeBuy);
    // No purchase-complete board follows to show the safe's tip.
    GlobalData* data = GlobalData::instance();
    // Only this buy type is cleared; any other value stays as it is.
    if (data->getBuyType() == kSafePayOutBuyType) data->setBuyType(0);
    if (display) display->SetCoinNewNum();
}

void SafeCoinLayer::GuanbiCallback(Ref*) {
    if (m_bClosing) return;
    // Set before the pop-out starts, so a second press does nothing and a report arriving
    // meanwhile takes the closing path in PurchaseCompleted.
    m_bClosing = true;
    Click();
    PopOutBoard(m_pBoard.get(), 0, 0.16f, 0.15f, [this] { RemoveitselfCallBack(); });
}

void SafeCoinLayer::RemoveitselfCallBack() {
    LeaveThen([this] {
        MapDisplayCalls* display = m_Display.get();
        if (display && m_iWindowType == WindowTypeDailyPopup) {
            display->GoToTinyValuePack(2);
        } else if (display && m_iWindowType == WindowTypeMap) {
            display->ButtonShowMove();
        }
        // About one close in five asks for an interstitial, whatever the window type and also
        // without a display.
        if (std::rand() % 5 == 0) ShowGoogleInterstitial();
    });
}
