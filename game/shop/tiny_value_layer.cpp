/*
 * Builds the deal's offer board and leads it to one of two ends. Buy goes through
 * ScreenPurchase::Ask to PurchaseCompleted, SetNewCoinNum and BuySuccessShowReward, and ends with
 * GuanbiCallback; the offer's close goes through NextSceneCallBack to RemoveItself. Three flags
 * keep the steps in order: m_bGrantRunning locks Buy while the store answers, m_bGranted is set
 * for good by the first completed report, and m_bClosing lets a single close run. The live layer
 * and LateGrant both hand out the goods through GrantDeal.
 */
#include "game/shop/tiny_value_layer.h"

#include <cstdlib>
#include <new>
#include <string>

#include "engine/action/actions.h"
#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/services/clock.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"
#include "game/shop/buy_success_layer.h"
#include "game/shop/offer_board.h"
#include "game/shop/offer_rules.h"
#include "game/shop/screen_purchase.h"

using namespace engine;

namespace {

constexpr std::uint8_t kDimOpacity = 200;

void Click() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
}

unsigned Now() {
    return static_cast<unsigned>(Clock::instance().now());
}

// Guards the live layer's calls on the display. LateGrant does not ask it and goes by its pointer
// alone.
bool ShownOnMap(int windowType) {
    return windowType == WindowTypeMap || windowType == WindowTypeDailyPopup;
}

// The sale's statistics and the deal's goods; the life seconds given.
int GrantDeal(int windowType, int dealType) {
    // Nothing here stops a second grant: each call reports a sale and gives the goods again, so
    // the callers must come here once for each purchase.
    GlobalData* data = GlobalData::instance();
    PelmoraJava::UmengBuyCount(0, data->GetLevelOfCurrent());
    data->SendIapResult(windowType, DailyDealProduct(dealType), 0);
    return GiveDailyDealGoods(dealType, Now());
}

}  // namespace

TinyValueLayer* TinyValueLayer::create(OpenerLink<MapDisplayCalls> display) {
    return CreateModal(new (std::nothrow) TinyValueLayer(),
                       [&](TinyValueLayer& made) { made.m_Display = std::move(display); });
}

bool TinyValueLayer::init() {
    if (!InitModal(ModalStyle{})) return false;
    m_VisibleSize = Director::getInstance()->getVisibleSize();
    m_pDim = AddOfferDim(this, m_VisibleSize, kDimOpacity, 0.6f);
    Sprite* board = Sprite::createWithFileOrFrame("DailyDeal_Board.png");
    if (!board) return false;
    board->setPosition(m_VisibleSize.width / 2, m_VisibleSize.height / 2 + 40);
    addChild(board, 0, kBoardTag);
    m_pBoard = board;
    const Size bs = board->getContentSize();
    if (Sprite* limit = Sprite::createWithFileOrFrame("DailyDeal_Board_LimitTip.png")) {
        limit->setPosition(bs.width - 35, bs.height - 150);
        board->addChild(limit, 1);
    }
    PopInBoard(board, 1.1f);

    GlobalData* data = GlobalData::instance();
    m_iWindowType = data->getWindowType();
    if (m_iWindowType == WindowTypeDailyPopup) {
        // The remainder plus one is 1 or 2: a draw of 7 leaves 1 and picks type 2. The picture,
        // the button names and the product all follow from the type, so it must be settled before
        // they are made.
        m_iDealType = std::rand() % 2 + 1;
        data->setDailyPackType(m_iDealType);
    } else {
        m_iDealType = DailyDealTypeOf(data->GetDailyPackType());
    }
    if (Sprite* picture = Sprite::createWithFileOrFrame(NameWith("DailyDeal_%d.png", m_iDealType))) {
        picture->setPosition(bs.width / 2, bs.height / 2 + 20);
        board->addChild(picture, 0);
    }
    m_iProductIndex = -1;

    MenuItemImage* buy = MenuItemImage::create(NameWith("DailyDeal_%dButton0.png", m_iDealType),
                                               NameWith("DailyDeal_%dButton1.png", m_iDealType),
                                               [this](Ref* sender) { ToolBuyCallBack(sender); });
    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { NextSceneCallBack(sender); });
    // The limit tip and the picture may be missing, but a missing button fails init, as the board
    // could then not sell or not be closed.
    if (!buy || !close) return false;
    buy->setTag(kBuyTag);
    buy->setPosition(bs.width / 2, 65);
    buy->setScale(0.9f);
    Breathe(buy, 0.93f, 0.87f, 0.7f, 0.87f, 0.93f, 0.6f);
    close->setTag(kCloseTag);
    close->setPosition(bs.width - 40, bs.height - 55);
    Menu* menu = Menu::create(buy, close, nullptr);
    if (!menu) return false;
    menu->setPosition(0, 0);
    board->addChild(menu, 1, kMenuTag);
    return true;
}

// Finds the close button of the board now showing; the granted-goods board goes before the offer.
// Gives null once a close has begun or while the board itself is moving. Only the board's own
// actions count, so the breathing of the Buy button inside it does not hide the way out.
Node* TinyValueLayer::PlainWayOut() {
    if (m_bClosing) return nullptr;
    Node* board = getChildByTag(kRewardBoardTag);
    const int closeTag = board ? BuySuccessCloseTag : kCloseTag;
    if (!board) board = m_pBoard.get();
    if (!board || board->getNumberOfRunningActions() > 0) return nullptr;
    Node* menu = board->getChildByTag(kMenuTag);
    return menu ? menu->getChildByTag(closeTag) : nullptr;
}

void TinyValueLayer::ToolBuyCallBack(Ref*) {
    Click();
    if (m_bGrantRunning || m_bGranted || m_bClosing) return;
    m_bGrantRunning = true;
    m_iProductIndex = DailyDealProduct(m_iDealType);
    // Copied by value so that the late callback needs nothing of this layer, which may be gone by
    // then. The display link is copied too and asked for its target only when the report comes.
    const int windowType = m_iWindowType, dealType = m_iDealType;
    // The goods come with the store's completed report.
    const bool asked = ScreenPurchase::Ask(
        m_iProductIndex, this, this,
        [windowType, dealType, display = m_Display](int) { LateGrant(windowType, dealType, display.get()); });
    // The request did not go out, so the lock taken above is undone and Buy can be pressed again.
    if (!asked) {
        m_bGrantRunning = false;
        m_iProductIndex = -1;
    }
}

void TinyValueLayer::PurchaseCompleted(int product) {
    if (product != DailyDealProduct(m_iDealType) || m_bGranted) return;
    m_bGranted = true;
    // The offer can be closed while the store still answers, so the report may find the board on
    // its way out. SetNewCoinNum would stop that board's actions and put a granted-goods board on
    // a leaving layer; here just the goods and counters are dealt with.
    if (m_bClosing) {
        LateGrant(m_iWindowType, m_iDealType, m_Display.get());
        return;
    }
    SetNewCoinNum();
}

void TinyValueLayer::PurchaseFailed(int) {
    // After a completed report a failure changes nothing, so Buy stays locked.
    if (m_bGranted) return;
    m_bGrantRunning = false;
    m_iProductIndex = -1;
}

void TinyValueLayer::SetNewCoinNum() {
    // The goods are saved at once, so a map that leaves during the motion loses none of them.
    const int lifeSeconds = GrantDeal(m_iWindowType, m_iDealType);
    MapDisplayCalls* display = m_Display.get();
    // Only the lives are refreshed here; the coin counter waits for RemoveitselfCallBack.
    if (lifeSeconds > 0 && display && ShownOnMap(m_iWindowType)) display->UpdateLifeNum(-1);
    Sprite* board = m_pBoard.get();
    if (!board) {
        BuySuccessShowReward();
        return;
    }
    // The report may come while the board is still popping in, so that motion is ended first.
    // MoveBy is relative: the board rises 800 from wherever it stands, and the granted goods show
    // after 0.1 + 0.3 = 0.4 s.
    board->stopAllActions();
    board->runAction(Sequence::create(DelayTime::create(0.1f), MoveBy::create(0.3f, Vec2(0, 800)),
                                      CallFunc::create([this] { BuySuccessShowReward(); })));
}

void TinyValueLayer::BuySuccessShowReward() {
    m_iProductIndex = -1;
    if (Sprite* board = m_pBoard.get()) board->removeFromParentAndCleanup(true);
    m_pBoard = nullptr;
    MusicPlayManager::instance()->PlaySoundEffect("Music/GetReward.mp3");
    const CompleteBoardLook look{"Shop_Complete_Type2.png", 1.0f, {1.15f, 0.9f, 1.0f}};
    Sprite* reward = AddCompleteBoard(this, Vec2(m_VisibleSize.width / 2, m_VisibleSize.height / 2 + 50), 1,
                                      kRewardBoardTag, look, [this](Ref* sender) { GuanbiCallback(sender); });
    // Without its picture the board has nothing to show: the goods are in, the layer goes.
    if (!reward) GuanbiCallback(nullptr);
}

void TinyValueLayer::GuanbiCallback(Ref*) {
    // OK and close share this callback and the board stays up while it pops out, so a second press
    // must end here.
    if (m_bClosing) return;
    m_bClosing = true;
    Click();
    if (Sprite* dim = m_pDim.get()) dim->runAction(FadeTo::create(0.3f, 0));
    PopOutBoard(getChildByTag(kRewardBoardTag), 0, 0.16f, 0.15f, [this] { RemoveitselfCallBack(); });
}

// This way out follows a grant, so it refreshes the coin counter as well as bringing the buttons
// back; RemoveItself has no new coins to show.
void TinyValueLayer::RemoveitselfCallBack() {
    LeaveThen([this] {
        MapDisplayCalls* display = m_Display.get();
        if (!display || !ShownOnMap(m_iWindowType)) return;
        display->ButtonShowMove();
        display->SetCoinNewNum();
    });
}

void TinyValueLayer::NextSceneCallBack(Ref*) {
    // Once the purchase is granted the offer is flying up, and a close now would take the layer
    // away before the granted goods show. A purchase still waiting for its answer does not block
    // the close.
    if (m_bClosing || m_bGranted) return;
    m_bClosing = true;
    Click();
    if (Sprite* dim = m_pDim.get()) dim->runAction(FadeTo::create(0.08f, 0));
    GlobalData::instance()->setCinemaOverTime(3, static_cast<int>(Now()));
    PopOutBoard(m_pBoard.get(), 0, 0.16f, 0.15f, [this] { RemoveItself(); });
}

void TinyValueLayer::RemoveItself() {
    LeaveThen([this] {
        MapDisplayCalls* display = m_Display.get();
        if (display && ShownOnMap(m_iWindowType)) display->ButtonShowMove();
    });
}

// Needs no layer. The goods are given before the display is looked at, so a null display costs
// just the counter updates.
void TinyValueLayer::LateGrant(int windowType, int dealType, MapDisplayCalls* display) {
    const int lifeSeconds = GrantDeal(windowType, dealType);
    if (!display) return;
    if (lifeSeconds > 0) display->UpdateLifeNum(-1);
    display->SetCoinNewNum();
}
