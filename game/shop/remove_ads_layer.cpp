/*
 * Shows the board that sells ad removal and, while a timed ad pause runs, counts down what is left
 * of it. Init builds the board, copies the pause and starts a one-second tick that ends with the
 * pause, with the sale or when ads turn out to be off. A purchase is granted by LateGrant whether
 * the layer is still there or not. Closing runs from GuanbiCallback through the board's pop-out to
 * RemoveitselfCallBack, and m_bClosing blocks purchases and a second close meanwhile.
 */
#include "game/shop/remove_ads_layer.h"

#include <cstdlib>
#include <new>

#include "engine/action/actions.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/services/clock.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/interstitial.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"
#include "game/shop/offer_board.h"
#include "game/shop/offer_rules.h"
#include "game/shop/screen_purchase.h"

using namespace engine;

namespace {

constexpr std::uint8_t kDialogOpacity = 140;
constexpr const char* kTimeFont = "GetLives_NextLife_Font.fnt";
// The tick is scheduled and unscheduled by this key, so both calls have to use the same one.
constexpr const char* kCountdownKey = "CheckTimeGo";

bool AdsRemovedForGood() {
    return GlobalData::instance()->getAdShow() == -1;
}

}  // namespace

RemoveAdsLayer* RemoveAdsLayer::create(OpenerLink<EndBoardCalls> opener) {
    return CreateFor(new (std::nothrow) RemoveAdsLayer(), std::move(opener));
}

RemoveAdsLayer* RemoveAdsLayer::createOnMap(OpenerLink<MapDisplayCalls> display) {
    // The map's display goes into m_Display, which is used on closing, while the opener taken by
    // create is used after a sale to refresh the end board's coins.
    return CreateModal(new (std::nothrow) RemoveAdsLayer(),
                       [&](RemoveAdsLayer& made) { made.m_Display = std::move(display); });
}

bool RemoveAdsLayer::init() {
    ModalStyle style;
    style.backdropOpacity = kDialogOpacity;
    if (!InitModal(style)) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    GlobalData* data = GlobalData::instance();
    // The window type is copied at opening, so the sale record and the way out refer to the screen
    // the board was opened from even if the saved value changes later.
    m_iWindowType = data->getWindowType();

    Sprite* board = Sprite::createWithFileOrFrame("RemoveAds_Board.png");
    if (!board) return false;
    board->setPosition(visible.width / 2, visible.height / 2 + 40);
    addChild(board, 0, kBoardTag);
    m_pBoard = board;
    // Reading the state ends a pause that is over; only then are its length and start copied.
    data->getAdShow();
    m_uPauseLength = data->getAdsLimit();
    m_uPauseStart = data->getAdsTimeRecord();

    const Size bs = board->getContentSize();
    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { GuanbiCallback(sender); });
    MenuItemImage* buy = MenuItemImage::create("RemoveAds_Button_0.png", "RemoveAds_Button_1.png",
                                               [this](Ref* sender) { BuyCallBack(sender); });
    // A board without its close or buy button is not shown at all: init fails, whereas a missing
    // countdown below is tolerated.
    if (!close || !buy) return false;
    close->setPosition(bs.width - 20, bs.height - 70);
    buy->setPosition(bs.width / 2, 85);
    Breathe(buy, 1.03f, 0.97f, 0.65f, 0.97f, 1.03f, 0.6f);
    Menu* menu = Menu::create();
    if (!menu) return false;
    menu->setPosition(0, 0);
    menu->addChild(close, 0, kCloseTag);
    menu->addChild(buy, 0, kBuyTag);
    board->addChild(menu, 1, kMenuTag);
    PopInBoard(board, 1.12f);

    // The labels are made even when no pause runs; they stay at scale 0 until CheckTimeGo shows
    // them.
    if (Layer* countdown = Layer::create()) {
        board->addChild(countdown, 2, kCountdownTag);
        m_pCountdown = countdown;
        // Places 0, 2 and 4 hold hours, minutes and seconds, and places 1 and 3 the colons between
        // them.
        const Vec2 at[5] = {{250, 362}, {268, 364}, {288, 362}, {308, 364}, {328, 362}};
        for (int i = 0; i < 5; ++i) {
            Label* label = Label::createWithBMFont(kTimeFont, i == 1 || i == 3 ? ":" : "");
            // A label that can't be made leaves its slot empty, which is why the later loops test
            // each link.
            if (!label) continue;
            label->setPosition(at[i]);
            label->setScale(0);
            countdown->addChild(label, 0, i + 1);
            m_Labels[static_cast<std::size_t>(i)] = label;
        }
    }
    if (m_uPauseLength != 0) {
        m_bCounting = true;
        // The first check runs directly so that the time shows at once instead of a second later.
        // It may find the pause over and clear m_bCounting, and then no tick is scheduled.
        CheckTimeGo(0);
        if (m_bCounting) schedule([this](float dt) { CheckTimeGo(dt); }, kCountdownKey, 1.0f);
    }
    MusicPlayManager::instance()->PlaySoundEffect("Music/BoardSlide.mp3");
    return true;
}

Node* RemoveAdsLayer::PlainWayOut() {
    Sprite* board = m_pBoard.get();
    // No way out is offered while the board itself is moving. The endless breathing runs on the
    // buy button, so it does not count as an action of the board.
    if (m_bClosing || !board || board->getNumberOfRunningActions() > 0) return nullptr;
    Node* menu = board->getChildByTag(kMenuTag);
    return menu ? menu->getChildByTag(kCloseTag) : nullptr;
}

void RemoveAdsLayer::CheckTimeGo(float) {
    if (!m_bCounting) return;
    GlobalData* data = GlobalData::instance();
    // Ads off meanwhile (removed for good, or a card): the pause no longer matters and must
    // never turn the ads on.
    if (data->getAdShow() < 0) {
        StopCountdown();
        return;
    }
    // With start 1000 and length 3600, now 1600 leaves 3000 seconds, shown as 0 hours, 50 minutes
    // and 00 seconds.
    const AdPause pause =
        AdPauseAt(static_cast<unsigned>(Clock::instance().now()), m_uPauseStart, m_uPauseLength);
    if (pause.over) {
        // The pause has run out, so ads are switched on again here; the test above keeps this from
        // undoing a removal.
        data->setAdShow(1);
        StopCountdown();
        return;
    }
    Sprite* board = m_pBoard.get();
    // The tag lookup makes the caption once, on the first tick, and later ticks find it in place.
    if (board && !board->getChildByTag(kTimeLeftTag)) {
        if (Sprite* picture = Sprite::createWithFileOrFrame("RemoveAds_LeftTime.png")) {
            picture->setPosition(290, 397);
            board->addChild(picture, 1, kTimeLeftTag);
        }
    }
    const CountdownTexts texts = CountdownTextsLeft(pause.left);
    if (Label* label = m_Labels[0].get()) label->setString(texts.hours);
    if (Label* label = m_Labels[2].get()) label->setString(texts.minutes);
    if (Label* label = m_Labels[4].get()) label->setString(texts.seconds);
    for (const WeakRef<Label>& label : m_Labels)
        if (label) label->setScale(1);
}

// Can be called when nothing is counting, as after a sale without a pause: it then only repeats
// the hidden state.
void RemoveAdsLayer::StopCountdown() {
    m_bCounting = false;
    unschedule(kCountdownKey);
    if (Sprite* board = m_pBoard.get()) board->removeChildByTag(kTimeLeftTag);
    for (const WeakRef<Label>& label : m_Labels)
        if (label) label->setScale(0);
}

void RemoveAdsLayer::BuyCallBack(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    // Sold once: not while its purchase waits, not once ads are gone for good.
    if (m_bBuying || m_bClosing || AdsRemovedForGood()) return;
    m_bBuying = true;
    // The callback holds a copy of the window type and not the layer, so it can still grant after
    // the layer has gone.
    const int windowType = m_iWindowType;
    const bool asked =
        ScreenPurchase::Ask(ProductRemoveAdsPack, this, this, [windowType](int) { LateGrant(windowType); });
    // A request that was not accepted brings no answer to clear the flag, so the button is freed
    // here.
    if (!asked) m_bBuying = false;
}

void RemoveAdsLayer::PurchaseCompleted(int product) {
    if (product != ProductRemoveAdsPack) return;
    // Clearing the flag does not open a second sale, because LateGrant sets the ad state to -1,
    // which BuyCallBack refuses.
    m_bBuying = false;
    LateGrant(m_iWindowType);
    // The grant has set the limit to 0, but this layer still holds its own copy of the length and
    // would go on counting.
    StopCountdown();
    if (!m_bClosing) FloatTip();
    SetNewCoinChange();
}

void RemoveAdsLayer::PurchaseFailed(int) {
    m_bBuying = false;
}

// Uses no member of the layer, since it also runs from the callback given to the purchase. The
// sale is recorded first, then the goods are given.
void RemoveAdsLayer::LateGrant(int windowType) {
    GlobalData* data = GlobalData::instance();
    PelmoraJava::UmengBuyCount(9, data->GetLevelOfCurrent());
    data->SendIapResult(windowType, ProductRemoveAdsPack, 0);
    GiveRemoveAdsGoods();
}

void RemoveAdsLayer::FloatTip() {
    Sprite* board = m_pBoard.get();
    if (!board) return;
    Sprite* tip = Sprite::createWithFileOrFrame("RemoveAds_Tips1.png");
    if (!tip) return;
    const float x = board->getContentSize().width / 2;
    tip->setPosition(x, 270);
    tip->setOpacity(100);
    board->addChild(tip, 2);
    // Two actions run side by side: the rise takes 2 seconds and the fades and wait add up to the
    // same 0.3 + 1.4 + 0.3, after which the tip removes itself.
    tip->runAction(MoveTo::create(2.0f, Vec2(x, 400)));
    tip->runAction(Sequence::create(FadeTo::create(0.3f, 255), DelayTime::create(1.4f),
                                    FadeTo::create(0.3f, 150), RemoveSelf::create()));
}

void RemoveAdsLayer::SetNewCoinChange() {
    if (m_iWindowType != WindowTypeLevelBoard) return;
    // The end board may have closed while the store was answering, so the link is asked again at
    // this point.
    if (EndBoardCalls* opener = Opener()) opener->SetCoinNewNum();
}

void RemoveAdsLayer::GuanbiCallback(Ref*) {
    if (m_bClosing) return;
    // Set before the animation starts, so another tap during the 0.31 seconds of the pop-out does
    // nothing.
    m_bClosing = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    if (Node* dark = Backdrop()) dark->runAction(FadeTo::create(0.3f, 0));
    PopOutBoard(m_pBoard.get(), 0, 0.17f, 0.14f, [this] { RemoveitselfCallBack(); });
}

void RemoveAdsLayer::RemoveitselfCallBack() {
    LeaveThen([this] {
        // Only a board opened from the map brings the side columns back and may lead to an
        // interstitial.
        if (m_iWindowType != WindowTypeMap) return;
        if (MapDisplayCalls* display = m_Display.get()) display->ButtonShowMove();
        // One close in four, while ads are on.
        if ((std::rand() & 3) == 0) ShowGoogleInterstitial();
    });
}
