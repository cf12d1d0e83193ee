/*
 * Runs the dialog where lives are gained by watching a video, spending coins or buying unlimited
 * lives. GlobalData holds the lasting counts; the dialog keeps copies, and UpdateLifeNum() is
 * where a change of lives is stored, drawn and passed to the map. WatchButtonFresh() chooses the
 * buttons from those copies, so it runs after a video is counted. Purchases and videos are
 * answered later, perhaps while the dialog closes, so their handlers look at m_bClosing.
 * GuanbiCallback() starts the one closing motion and RemoveitselfCallBack() hands back to
 * whichever screen opened the dialog.
 */
#include "game/shop/life_buy_layer.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/scene/ui_button.h"
#include "engine/services/clock.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/screen_layout.h"
#include "game/shop/product_goods.h"
#include "game/shop/shop_layer_table.h"

using namespace engine;

namespace {

constexpr const char* kClick = "Music/buttonSub.mp3";
// Seconds since the welcome pack was last shown before closing the dialog offers it again: over
// the map after a level tapped without lives, and over the pre-level board.
constexpr long long kWelcomePauseMap = 480;
constexpr long long kWelcomePauseBoard = 600;
// The version label holds what a 64-byte text buffer holds.
constexpr std::size_t kVersionBytes = 63;
// The code of the unlimited-lives sale in the Java side's purchase count.
constexpr int kUmengUnlimitedLives = 8;
// The wait before the board shrinks when the dialog closes by itself, so that the tip just shown
// can be seen.
constexpr float kSelfCloseDelay = 0.8f;

std::string Int(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// Pads to two places for the countdown: 7 gives "07", 12 gives "12".
std::string TwoDigits(int value) {
    char text[16];
    if (value >= 10)
        std::snprintf(text, sizeof text, "%d", value);
    else
        std::snprintf(text, sizeof text, "%d%d", 0, value);
    return text;
}

// Swings the node's scale between a and b without end. It sets the scale outright, so a scale
// given to the node beforehand is lost.
void Breathe(Node* node, Vec2 a, float t1, Vec2 b, float t2) {
    if (!node) return;
    node->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(t1, a.x, a.y), ScaleTo::create(t2, b.x, b.y))));
}

void Click() {
    MusicPlayManager::instance()->PlaySoundEffect(kClick);
}

// The goods of the unlimited-lives sale, with or without the dialog: six more hours of unlimited
// lives (a window that is not running starts now) and the sale's count to the Java side.
void GrantUnlimitedLives() {
    PelmoraJava::UmengBuyCount(kUmengUnlimitedLives, GlobalData::instance()->GetLevelOfCurrent());
    GrantUnlimitedLifeTime(LifeBuyLayer::kUnlimitedSeconds);
}

// One purchase of unlimited lives, kept until the store answers it. While the dialog that asked
// lives it hears the answer; a purchase completed after the dialog has gone still gives the
// dialog's goods (and tells the map display, when it opened the dialog and is still up), where
// the store's own fallback would give the map's row of the product.
class LifePurchase : public HeldPurchaseCalls {
public:
    // Asks the store; false when nothing could be asked.
    static bool Ask(LifeBuyLayer* dialog, OpenerLink<MapDisplayCalls> display, int windowType) {
        auto* made = new (std::nothrow) LifePurchase();
        if (!made) return false;
        // Given to the autorelease pool before the request, so this function owns nothing
        // afterwards; the request below takes the object over until the store answers.
        made->autorelease();
        // Held weakly, so an open purchase does not keep a closed dialog alive, and the answer can
        // tell whether it is still there.
        made->m_Dialog = dialog;
        made->m_Display = std::move(display);
        made->m_iWindowType = windowType;
        purchases::RequestHeldPurchase(ProductUnlimitedLives, dialog, made);
        return true;
    }

    void PurchaseCompleted(int product) override {
        if (product != ProductUnlimitedLives) return;
        // Either the dialog grants or the lines below do, not both. The dialog is preferred
        // because it also shows the tip, redraws the lives and closes itself.
        if (LifeBuyLayer* dialog = m_Dialog.get()) {
            dialog->PurchaseCompleted();
            return;
        }
        GrantUnlimitedLives();
        MapDisplayCalls* display = m_Display.get();
        // The window type is the dialog's own, noted when the purchase was asked; -1 tells the
        // display that lives are unlimited.
        if (display && m_iWindowType == WindowTypeMap) display->UpdateLifeNum(-1);
    }
    void PurchaseFailed(int) override {
        // With the dialog gone there is no button to free, and nothing was granted that would have
        // to be taken back.
        if (LifeBuyLayer* dialog = m_Dialog.get()) dialog->PurchaseFailed();
    }

private:
    LifePurchase() = default;

    WeakRef<LifeBuyLayer> m_Dialog;
    OpenerLink<MapDisplayCalls> m_Display;
    int m_iWindowType = 0;
};

}  // namespace

// Chooses the button layout from plain numbers. With 3 of 5 lives and 1 of 4 videos watched, a
// ready video (1) gives the video and coin buttons and no video (0) gives the offer alone.
// Unlimited (-1) or full lives, or a used-up video limit, give the offer alone whatever videoReady
// says.
LifeOffers LifeOffersFor(int lives, int maximum, int watched, int limit, int videoReady) {
    LifeOffers offers;
    if (lives != -1 && lives != maximum && watched < limit) {
        if (videoReady == 1) {
            offers.layout = LifeOffers::Layout::VideoAndCoins;
            return offers;
        }
        // An answer other than 0 or 1 settles nothing, so the caller is told not to lay the
        // buttons out anew.
        if (videoReady != 0) {
            offers.layout = LifeOffers::Layout::Unchanged;
            return offers;
        }
    }
    offers.layout = LifeOffers::Layout::OfferOnly;
    // True just when the count meets the limit: 4 of 4 asks for the count to be stored, 3 of 4
    // does not.
    offers.storeWatched = watched == limit;
    return offers;
}

// Applies a change within 0 and the maximum: with a maximum of 5, 4 + 1 gives 5, 3 + 5 gives 5 and
// 1 - 3 gives 0. Unlimited lives (-1) stay unlimited whatever the change.
int LifeAfterChange(int stored, int change, int maximum) {
    if (stored == -1) return -1;
    // std::clamp needs a lower bound that is not above the upper one, so a negative maximum counts
    // as 0.
    return std::clamp(stored + change, 0, std::max(maximum, 0));
}

// Cuts the text to at most 63 bytes without splitting a character. If a three-byte character fills
// bytes 62 to 64, byte 63 is a continuation byte, the end steps back to 62 and the whole character
// is dropped.
std::string LifeVersionText(const std::string& javaText) {
    if (javaText.size() <= kVersionBytes) return javaText;
    std::size_t end = kVersionBytes;
    // Back to the first byte of the character that the limit cuts (UTF-8 continuation bytes are
    // 10xxxxxx).
    while (end > 0 && (static_cast<unsigned char>(javaText[end]) & 0xC0) == 0x80) --end;
    return javaText.substr(0, end);
}

// For an opener that wants LifeBuyCalls; createOnMap() below links the map display instead. Which
// link is used later depends on the window type found in init(), so the opener must set that type
// before creating the dialog.
LifeBuyLayer* LifeBuyLayer::create(OpenerLink<LifeBuyCalls> opener) {
    return CreateFor(new (std::nothrow) LifeBuyLayer(), std::move(opener));
}

LifeBuyLayer* LifeBuyLayer::createOnMap(OpenerLink<MapDisplayCalls> display) {
    return CreateModal(new (std::nothrow) LifeBuyLayer(),
                       [&](LifeBuyLayer& made) { made.m_Display = std::move(display); });
}

bool LifeBuyLayer::init() {
    ModalStyle style;
    style.backdropOpacity = 140;
    if (!InitModal(style)) return false;
    GlobalData* data = GlobalData::instance();
    const Size visible = Director::getInstance()->getVisibleSize();
    m_fWidth = visible.width;
    m_fHeight = visible.height;
    // Kept for the life of the dialog: CoinBuyCallback() and OpenZeltPass() overwrite the shared
    // window type, and the closing steps must still know who opened the dialog.
    m_iWindowType = data->getWindowType();
    m_iFitX = data->GetSizeFit(0);
    m_iFitY = data->GetSizeFit(1);
    m_iLifeMax = data->getLifeMax();
    m_iLifeNum = data->getLifeNum();
    // The lives, their maximum and the videos watched must be read before BuildBoard(), which
    // picks the buttons and draws the number from them.
    m_iVideoWatched = data->getLifeVideoRecord();

    BuildBoard();
    // The dialog cannot work without its board and menu; the other pictures and labels may be
    // missing, and the code that uses them checks for that.
    if (!m_pBoard || !m_pMenu) return false;
    BuildCoinCounter();
    // A change of 0 just brings heart, caption and timers into line with the stored lives; the 1
    // keeps the map from being told, as nothing has changed yet.
    UpdateLifeNum(0, 1);
    BuildVersion();
    if (m_iWindowType == WindowTypeMap && data->getZeltPassData(1) == 0)
        scheduleOnce([this](float dt) { ShowZeltPassPack(dt); }, 0.6f, "ShowZeltPassPack");
    // Repeats every 5 seconds, as a video can become ready or run out while the dialog is open.
    // The heart's pulse below runs once, near the end of the board's 0.28 s entrance.
    schedule([this](float dt) { CheckTheWatchButton(dt); }, "CheckTheWatchButton", 5.0f);
    scheduleOnce([this](float dt) { HeartShowCallback(dt); }, 0.22f, "HeartShowCallback");
    return true;
}

void LifeBuyLayer::BuildBoard() {
    Sprite* board = Sprite::createWithFileOrFrame("GetLives_Board.png");
    if (!board) return;
    board->setPosition(m_fWidth / 2, m_fHeight / 2 + m_fHeight / 20);
    addChild(board, 0, kBoardTag);
    m_pBoard = board;
    SetPanel(board);
    const Size bs = board->getContentSize();

    if (Sprite* heart = Sprite::createWithFileOrFrame("GetLives_BigHeart.png")) {
        heart->setPosition(bs.width / 2, 415);
        heart->setScale(0.3f);
        board->addChild(heart, 1, kHeartTag);
        m_pHeart = heart;
        if (Armature* glow = Armature::create("GetLives_heartback")) {
            glow->setPosition(heart->getContentSize().width / 2, heart->getContentSize().height / 2);
            heart->addChild(glow, -2);
            glow->getAnimation()->playWithIndex(0);
        }
    }

    Menu* menu = Menu::create();
    if (!menu) return;
    menu->setPosition(0, 0);
    board->addChild(menu, 1, kMenuTag);
    m_pMenu = menu;
    if (MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                     [this](Ref* sender) { GuanbiCallback(sender); })) {
        close->setPosition(bs.width - 10, bs.height - 50);
        menu->addChild(close, 0, kCloseTag);
    }
    if (MenuItemImage* offer = MenuItemImage::create("GetLives_Btn_Dollar_0.png", "GetLives_Btn_Dollar_1.png",
                                                     [this](Ref* sender) { BillPayCallback(sender); })) {
        offer->setPosition(bs.width / 2, 95);
        menu->addChild(offer, 0, kOfferTag);
        Breathe(offer, Vec2(1.03f, 0.97f), 0.7f, Vec2(0.97f, 1.03f), 0.6f);
    }
    // Comes after the offer button is in the menu, because the layout chosen here also moves that
    // button.
    WatchButtonFresh();
    board->setScale(0.7f);
    board->runAction(Sequence::create(ScaleTo::create(0.17f, 1.05f), ScaleTo::create(0.11f, 1.0f)));

    // Countdown labels in the order hours, colon, minutes, colon, seconds. They start at scale 0,
    // which hides them until CheckTimeGo() brings the first time.
    if (Layer* timers = Layer::create()) {
        board->addChild(timers, 2, kTimerLayerTag);
        m_pTimerLayer = timers;
        const float xs[5] = {290, 307, 327, 347, 367};
        const char* texts[5] = {"0", ":", "00", ":", "00"};
        for (int i = 0; i < 5; ++i) {
            if (Label* label = Label::createWithBMFont("GetLives_NextLife_Font.fnt", texts[i])) {
                label->setPosition(xs[i], 316);
                label->setScale(0);
                timers->addChild(label);
                m_pTimers[i] = label;
            }
        }
    }
    if (Sprite* heart = m_pHeart.get()) {
        const Size hs = heart->getContentSize();
        if (Label* lives = Label::createWithBMFont("GetLives_LiftIcon_Count.fnt", Int(m_iLifeNum))) {
            lives->setPosition(hs.width / 2 - 3, hs.height / 2 - 6);
            lives->setScale(0.8f);
            heart->addChild(lives, 0, 1);
            m_pLifeLabel = lives;
        }
    }
}

void LifeBuyLayer::BuildCoinCounter() {
    m_iCoinNum = GlobalData::instance()->getTotalCoin();
    Sprite* counter = Sprite::createWithFileOrFrame("Select_TotalCoins.png");
    Sprite* board = m_pBoard.get();
    if (!counter || !board) return;
    const float x = static_cast<float>(m_iFitX) / 2 + 100;
    // Starts 50 above the top edge, out of sight, and slides down once the board has nearly
    // settled.
    counter->setPosition(x, m_fHeight + 50);
    addChild(counter, 0, kCoinCounterTag);
    m_pCoinCounter = counter;
    if (Label* coins = Label::createWithBMFont("Select_Font_StarTotal.fnt", Int(m_iCoinNum))) {
        const Size cs = counter->getContentSize();
        coins->setPosition(cs.width / 2 + 20, cs.height / 2);
        coins->setScale(0.9f);
        counter->addChild(coins);
        m_pCoinLabel = coins;
    }
    // The resting place is above the board's top edge, cut to a whole number. With a height of
    // 1280, a board 800 high and m_iFitY 60 it is 640 + 64 + 400 + 40 + 20 = 1164; the counter
    // drops to 1144 first and springs back.
    const float y = static_cast<float>(static_cast<int>(m_fHeight / 2 + m_fHeight / 20 +
                                                        board->getContentSize().height / 2 + 40 +
                                                        static_cast<float>(m_iFitY) / 3));
    counter->runAction(Sequence::create(DelayTime::create(0.25f), MoveTo::create(0.18f, Vec2(x, y - 20)),
                                        MoveTo::create(0.08f, Vec2(x, y))));
}

void LifeBuyLayer::BuildVersion() {
    Sprite* board = m_pBoard.get();
    if (!board) return;
    if (auto* picture = ui::ImageView::create("P_Ver.png")) {
        picture->setPosition(Vec2(330, 40));
        picture->setScale(0.8f);
        board->addChild(picture, 1, kVersionTag - 1);
    }
    // The label has no font file of its own: a plain text label shows whatever the version says.
    if (Label* version =
            Label::createWithSystemFont(LifeVersionText(PelmoraJava::GetPlatformVersion()), "Arial", 16)) {
        version->setTextColor(Color4B(126, 126, 126, 255));
        version->setPosition(362, 40);
        version->setScale(1.1f);
        board->addChild(version, 0, kVersionTag);
    }
}

// ---------------------------------------------------------------- offers and lives

void LifeBuyLayer::WatchButtonFresh() {
    GlobalData* data = GlobalData::instance();
    m_iVideoTotal = data->getLifeVideoTotal();
    Node* menu = m_pMenu.get();
    Sprite* board = m_pBoard.get();
    if (!menu || !board) return;
    // The old video button goes first, so that a refresh cannot leave two of them in the menu.
    if (MenuItemImage* video = m_pVideoButton.get()) video->removeFromParent();
    m_pVideoButton = nullptr;
    // The same tests as in LifeOffersFor(), made here so that the ad status is queried just when
    // the answer counts. The 0 passed otherwise has no effect, since that function then does not
    // look at it.
    const bool asks = m_iLifeNum != -1 && m_iLifeNum != m_iLifeMax && m_iVideoWatched < m_iVideoTotal;
    const LifeOffers offers = LifeOffersFor(m_iLifeNum, m_iLifeMax, m_iVideoWatched, m_iVideoTotal,
                                            asks ? QueryVideoAdStatus() : 0);
    Node* offer = menu->getChildByTag(kOfferTag);
    switch (offers.layout) {
        case LifeOffers::Layout::Unchanged:
            return;
        case LifeOffers::Layout::VideoAndCoins: {
            if (MenuItemImage* video = MenuItemImage::create(
                    "GetLives_Btn_Free_0.png", "GetLives_Btn_Free_1.png", "GetLives_Btn_Grey_0.png",
                    [this](Ref* sender) { VideoWatchCallBack(sender); })) {
                video->setPosition(315, 200);
                menu->addChild(video, 0, kVideoTag);
                Breathe(video, Vec2(1.03f, 0.97f), 0.8f, Vec2(0.97f, 1.03f), 0.8f);
                m_pVideoButton = video;
            }
            // A refresh may find the coin button of an earlier layout; it is replaced, not
            // doubled.
            menu->removeChildByTag(kCoinTag);
            if (MenuItemImage* coin =
                    MenuItemImage::create("GetLives_Btn_Coin_0.png", "GetLives_Btn_Coin_1.png",
                                          [this](Ref* sender) { CoinBuyCallback(sender); })) {
                coin->setPosition(120, 200);
                menu->addChild(coin, 0, kCoinTag);
                char name[64];
                // The picture shows how many lives the refill gives, so it is picked by the
                // maximum: 5 gives "GetLives_Btn_Coin_Add5.png".
                std::snprintf(name, sizeof name, "GetLives_Btn_Coin_Add%d.png", m_iLifeMax);
                if (Sprite* add = Sprite::createWithFileOrFrame(name)) {
                    add->setPosition(coin->getContentSize().width - 40, coin->getContentSize().height / 2);
                    coin->addChild(add, 1);
                }
                Breathe(coin, Vec2(1.02f, 0.98f), 0.85f, Vec2(0.98f, 1.02f), 0.75f);
            }
            // Below the video and coin buttons, which stand at 200. When the offer is alone it
            // moves up to 145 to fill the gap.
            if (offer) offer->setPositionY(95);
            return;
        }
        case LifeOffers::Layout::OfferOnly:
            menu->removeChildByTag(kCoinTag);
            if (offer) offer->setPositionY(145);
            if (offers.storeWatched) data->setLifeVideoRecord(m_iVideoWatched);
            return;
    }
}

// Adds a change to the stored lives, not to the dialog's copy, so lives that came in meanwhile are
// kept. The result is limited, drawn and stored back. With keepMapOut 0 a dialog opened over the
// map passes the number on to the display as well.
void LifeBuyLayer::UpdateLifeNum(int change, int keepMapOut) {
    GlobalData* data = GlobalData::instance();
    m_iLifeMax = data->getLifeMax();
    m_iLifeNum = LifeAfterChange(data->getLifeNum(), change, m_iLifeMax);
    Sprite* heart = m_pHeart.get();
    Label* label = m_pLifeLabel.get();
    if (m_iLifeNum == -1) {
        // Hidden by its scale and not removed, because the infinite sign takes its position from
        // this label and the number may be needed again.
        if (label) label->setScale(0);
        if (heart && !heart->getChildByTag(kInfiniteTag)) {
            if (Sprite* infinite = Sprite::createWithFileOrFrame("Select_ShowLife_InfiniteSymbol2.png")) {
                if (label) infinite->setPosition(label->getPositionX(), label->getPositionY() + 3);
                infinite->setScale(0.8f);
                heart->addChild(infinite, 1, kInfiniteTag);
            }
        }
        if (heart) heart->removeChildByTag(kPlusTag);
    } else {
        if (label) {
            label->setString(Int(m_iLifeNum));
            label->setScale(0.8f);
        }
        if (heart) {
            heart->removeChildByTag(kInfiniteTag);
            if (m_iLifeNum < m_iLifeMax) {
                // This runs at each update, so the plus sign is added just when it is not there
                // yet.
                if (!heart->getChildByTag(kPlusTag)) {
                    if (Sprite* plus = Sprite::createWithFileOrFrame("GetLives_Add.png")) {
                        plus->setPosition(heart->getContentSize().width - 45, 35);
                        plus->setScale(0.8f);
                        heart->addChild(plus, 1, kPlusTag);
                    }
                }
            } else {
                heart->removeChildByTag(kPlusTag);
            }
        }
    }
    const float bw = m_pBoard ? m_pBoard->getContentSize().width : 0;
    // Full lives are tested first and give the same caption over every screen, with no countdown.
    // The captions for lives still to come or unlimited appear over the map alone; elsewhere the
    // caption is removed.
    if (m_iLifeNum == m_iLifeMax) {
        SetCaption("GetLives_NextLife_Full.png", Vec2(bw / 2, 310));
        ShowTimers(false, false);
    } else if (m_iWindowType == WindowTypeMap) {
        if (m_iLifeNum == -1)
            SetCaption("GetLives_UnlimitedLives.png", Vec2(155, 315));
        else
            SetCaption("GetLives_NextLife.png", Vec2(180, 315));
    } else {
        SetCaption(nullptr, Vec2());
    }
    data->setLifeNum(m_iLifeNum);
    // Follows the store above, so a display that reads the shared number finds the new one.
    if (m_iWindowType == WindowTypeMap && keepMapOut == 0) {
        if (MapDisplayCalls* display = m_Display.get()) display->UpdateLifeNum(m_iLifeNum);
    }
}

void LifeBuyLayer::SetCaption(const char* picture, const Vec2& at) {
    Sprite* board = m_pBoard.get();
    if (!board) return;
    const std::string name = picture ? picture : "";
    // Calls with the caption already shown do nothing, which spares making the sprite again at
    // each update. The child is looked for too, so that a caption whose picture could not be made
    // is tried again.
    if (name == m_Caption && (name.empty() || board->getChildByTag(kCaptionTag))) return;
    board->removeChildByTag(kCaptionTag);
    m_Caption = name;
    if (name.empty()) return;
    if (Sprite* caption = Sprite::createWithFileOrFrame(name)) {
        caption->setPosition(at);
        board->addChild(caption, 1, kCaptionTag);
    }
}

void LifeBuyLayer::ShowTimers(bool hours, bool rest) {
    for (int i = 0; i < 5; ++i) {
        // Labels 0 and 1 are the hours and their colon, 2 to 4 the rest. Scale 0 hides a label
        // without losing its text or place.
        if (Label* label = m_pTimers[i].get()) label->setScale((i < 2 ? hours : rest) ? 0.9f : 0.0f);
    }
}

// Shows the time left. 3 lives of 5 with 0, 12, 7 show "3" and "12:07", without hours; unlimited
// lives (-1) with 5, 3, 9 show "5:03:09".
void LifeBuyLayer::CheckTimeGo(int lives, int hours, int minutes, int seconds) {
    if (lives >= 0 && lives <= m_iLifeMax) {
        if (Label* label = m_pLifeLabel.get()) label->setString(Int(lives));
    }
    // With lives full, or a number out of range, there is nothing to count down to. The dialog
    // then takes the stored lives as they are and tells the map.
    if (lives < -1 || lives >= m_iLifeMax) {
        ShowTimers(false, false);
        UpdateLifeNum(0, 0);
        return;
    }
    if (lives == -1) {
        if (Label* h = m_pTimers[0].get()) h->setString(Int(hours));
        ShowTimers(true, true);
    } else {
        ShowTimers(false, true);
    }
    if (Label* m = m_pTimers[2].get()) m->setString(TwoDigits(minutes));
    if (Label* s = m_pTimers[4].get()) s->setString(TwoDigits(seconds));
}

// Reads the total anew instead of working it out, so it serves both the refill here and the coin
// shop, which calls it after a sale. The new total is passed on to the map when the dialog was
// opened there.
void LifeBuyLayer::SetCoinNewNum() {
    m_iCoinNum = GlobalData::instance()->getTotalCoin();
    if (Label* coins = m_pCoinLabel.get()) coins->setString(Int(m_iCoinNum));
    if (m_iWindowType == WindowTypeMap) {
        if (MapDisplayCalls* display = m_Display.get()) display->SetCoinNewNum();
    }
}

// ---------------------------------------------------------------- buttons

void LifeBuyLayer::CoinBuyCallback(Ref*) {
    Click();
    if (m_bClosing) return;
    // Checked before the price, so that no coins are spent on lives that could not be added.
    if (LivesFullOrUnlimited()) {
        ShowTip("GetLives_Tips3.png");
        return;
    }
    if (m_iCoinNum < kRefillPrice) {
        // One shop at a time; the tag shows whether it is already open.
        if (getChildByTag(kCoinShopTag)) return;
        // Must be set before the shop is created, since the shop keeps the window type it finds
        // while being built.
        GlobalData::instance()->setWindowType(WindowTypeLifeBuy);
        if (ShopLayerTable* shop = ShopLayerTable::create(OpenerLink<CoinShopCalls>(this))) {
            shop->setPosition(0, 0);
            addChild(shop, 1, kCoinShopTag);
        }
        return;
    }
    ShowTip("GetLives_RewardTxt2.png");
    // The argument is a change to the total, here the price taken off; SetCoinNewNum() then reads
    // what is left.
    GlobalData::instance()->setTotalCoin(-kRefillPrice);
    SetCoinNewNum();
    // Adding the whole maximum fills up from wherever the count stands: 2 + 5 is cut to 5.
    UpdateLifeNum(m_iLifeMax, 0);
    // The null sender marks a close made by the dialog itself, which waits 0.8 s so that the tip
    // can be seen.
    GuanbiCallback(nullptr);
}

void LifeBuyLayer::BillPayCallback(Ref*) {
    Click();
    // One press, one purchase: none while the store answers or once the lives came.
    if (m_bClosing || m_bBuying) return;
    // Set before the store is asked, so that an answer given during the call finds it in place. It
    // is taken back if no request could be made, as no answer would come to do it.
    m_bBuying = true;
    if (!LifePurchase::Ask(this, m_Display, m_iWindowType)) m_bBuying = false;
}

void LifeBuyLayer::PurchaseCompleted() {
    SetNewLifeNum(0);
}

void LifeBuyLayer::PurchaseFailed() {
    m_bBuying = false;
}

// The time is granted first, so that the update below reads the new state of the lives. If the
// dialog is already closing, the goods still come and just the tip is left out; the call at the
// end then does nothing.
void LifeBuyLayer::SetNewLifeNum(float) {
    GrantUnlimitedLives();
    if (!m_bClosing) ShowTip("GetLives_Tips4.png");
    UpdateLifeNum(0, 0);
    // The offer stays spent: the dialog closes itself and sells no second time meanwhile.
    m_bBuying = true;
    GuanbiCallback(nullptr);
}

void LifeBuyLayer::VideoWatchCallBack(Ref*) {
    Click();
    if (m_bClosing) return;
    if (LivesFullOrUnlimited()) {
        ShowTip("GetLives_Tips3.png");
        return;
    }
    // The outcome comes later through VideoRewarded() or VideoFailed(); the view does not change
    // until then.
    StartRewardedVideo(this, this, VideoButton::LivesDialog);
}

// A watched video takes one of three ways: at once when the dialog is closing, with a plain tip
// when the lives have become full or unlimited meanwhile, otherwise with the view where the life
// flies in. The last two start from the scheduler 0.01 s later, not inside this call.
void LifeBuyLayer::VideoRewarded(VideoButton) {
    if (m_bClosing) {
        GrantVideoAtOnce();
        return;
    }
    if (LivesFullOrUnlimited())
        scheduleOnce([this](float dt) { SetNewCoinNum(dt); }, 0.01f, "SetNewCoinNum");
    else
        scheduleOnce([this](float dt) { LifeGetShow(dt); }, 0.01f, "LifeGetShow");
}

// Nothing is counted or shown before the reward, so a failed video leaves nothing to undo.
void LifeBuyLayer::VideoFailed(VideoButton) {}

// Raises the dialog's own count and stores it, and adds one to the daily quest. WatchButtonFresh()
// compares the dialog's copy with the limit, so callers that refresh the buttons count first.
void LifeBuyLayer::CountVideo() {
    GlobalData* data = GlobalData::instance();
    ++m_iVideoWatched;
    data->setLifeVideoRecord(m_iVideoWatched);
    data->setDailyLevelQuest(MissionQuestFreeLives, data->getDailyLevelQuest(MissionQuestFreeLives) + 1);
}

// A watched video whose life cannot fly in any more (the dialog is closing): its life comes at
// once, so that no watched video is lost.
void LifeBuyLayer::GrantVideoAtOnce() {
    CountVideo();
    // The video counts even when no life can be added, so it still uses up one of the day's views.
    if (!LivesFullOrUnlimited()) UpdateLifeNum(1, 0);
}

// The way for a video that ended with lives full or unlimited. The lives are checked again,
// because the count can have dropped before this scheduled call runs.
void LifeBuyLayer::SetNewCoinNum(float) {
    ShowTip("GetLives_RewardTxt1.png");
    CountVideo();
    if (!LivesFullOrUnlimited()) UpdateLifeNum(1, 0);
    WatchButtonFresh();
}

// Adds a heart marked "1" that flies to the middle of the large one. The life itself is not stored
// until the flight ends; m_iLivesFlying counts those still under way, so that a close can give
// them.
Node* LifeBuyLayer::AddLifeIcon(Node* totalHeart, float y) {
    Sprite* icon = Sprite::createWithFileOrFrame("GetLives_Collected_TotalLives.png");
    if (!icon) return nullptr;
    const Size ts = totalHeart->getContentSize();
    icon->setPosition(ts.width / 2, ts.height / 2 + y);
    icon->setScale(0.6f);
    icon->setOpacity(0);
    // Lets the "1" fade in together with the heart that carries it; otherwise it would be visible
    // from the start.
    icon->setCascadeOpacityEnabled(true);
    totalHeart->addChild(icon, 2);
    ++m_iLivesFlying;
    if (Label* one = Label::createWithBMFont("GetLives_LiftIcon_Count.fnt", "1")) {
        one->setPosition(icon->getContentSize().width / 2, icon->getContentSize().height / 2 - 6);
        one->setScale(0.5f);
        icon->addChild(one, 0, kTotalLabelTag);
    }
    // Waits 0.2 s, fades in for 0.2, rests 0.3 and moves for 0.3; after one second
    // LifeMoveFlyItself() grants the life.
    icon->runAction(Sequence::create(DelayTime::create(0.2f), FadeIn::create(0.2f), DelayTime::create(0.3f),
                                     MoveTo::create(0.3f, Vec2(ts.width / 2, ts.height / 2)),
                                     CallFuncN::create([this](Node* node) { LifeMoveFlyItself(node); })));
    return icon;
}

void LifeBuyLayer::LifeGetShow(float) {
    // The close can begin between the reward and this scheduled call, so it is checked again here.
    if (m_bClosing) {
        GrantVideoAtOnce();
        return;
    }
    // The view is already up because Next was pressed for another video: one more heart joins it.
    // CollectLifeCall() clears both tags, so a view that is on its way out is not taken for an
    // open one.
    if (Node* total = getChildByTag(kTotalHeartTag); total && getChildByTag(kDimTag)) {
        AddLifeIcon(total, -150);
        return;
    }
    if (auto* dim = Sprite::createWithSpriteFrameName("QV_Win_Black.png")) {
        dim->setPosition(m_fWidth / 2, m_fHeight / 2);
        ScaleToCover(dim, Size(m_fWidth, m_fHeight));
        dim->setOpacity(100);
        dim->runAction(FadeTo::create(0.2f, 255));
        addChild(dim, 1, kDimTag);
    }
    Sprite* total = Sprite::createWithFileOrFrame("GetLives_Collected_TotalLives.png");
    if (!total) return;
    total->setPosition(m_fWidth / 2, 2 * m_fHeight / 3 + 40);
    total->setScale(0.9f);
    total->runAction(Sequence::create(ScaleTo::create(0.12f, 1.05f), ScaleTo::create(0.1f, 1.0f)));
    addChild(total, 3, kTotalHeartTag);
    const Size ts = total->getContentSize();
    const float fy = static_cast<float>(m_iFitY);
    // Shows the lives before the new one arrives; LifeMoveFlyItself() rewrites the text when it
    // does.
    if (Label* lives = Label::createWithBMFont("GetLives_LiftIcon_Count.fnt", Int(m_iLifeNum))) {
        lives->setPosition(ts.width / 2, ts.height / 2 - 6);
        lives->setScale(0.5f);
        total->addChild(lives, 1, kTotalLabelTag);
    }
    if (Sprite* light = Sprite::createWithFileOrFrame("Light.png")) {
        light->setPosition(ts.width / 2, ts.height / 2);
        light->setScale(0.8f);
        light->runAction(RepeatForever::create(RotateBy::create(4.0f, -270)));
        total->addChild(light, -1);
    }
    if (Sprite* title = Sprite::createWithFileOrFrame("GetLives_Collected_Title.png")) {
        title->setPosition(ts.width / 2, fy / 2 + 200);
        total->addChild(title, 1);
    }
    Menu* menu = Menu::create();
    if (menu) {
        menu->setPosition(0, 0);
        total->addChild(menu, 1, kCollectMenuTag);
        if (MenuItemImage* next =
                MenuItemImage::create("GetLives_Collected_NextBtn0.png", "GetLives_Collected_NextBtn1.png",
                                      [this](Ref* sender) { VideoWatchCallBack(sender); })) {
            next->setPosition(ts.width / 2, -120 - fy / 2);
            menu->addChild(next, 0, kNextTag);
        }
        if (MenuItemImage* collect = MenuItemImage::create(
                "GetLives_Collected_CollectBtn0.png", "GetLives_Collected_CollectBtn1.png",
                [this](Ref* sender) { CollectLifeCall(sender); })) {
            collect->setPosition(ts.width / 2, -240 - fy / 2);
            menu->addChild(collect, 0, kCollectTag);
        }
    }
    if (Sprite* tip = Sprite::createWithFileOrFrame("GetLives_Collected_Tip.png")) {
        tip->setPosition(ts.width / 2, -120 - fy / 2 - 50);
        total->addChild(tip, 1, kCollectTipTag);
    }
    AddLifeIcon(total, -180);
}

// The end of a flight, and the moment the life counts. The flying count drops first, so that a
// close from here on does not give the same life again.
void LifeBuyLayer::LifeMoveFlyItself(Node* icon) {
    if (m_iLivesFlying > 0) --m_iLivesFlying;
    MusicPlayManager::instance()->PlaySoundEffect("Music/GetReward.mp3");
    Node* total = getChildByTag(kTotalHeartTag);
    if (icon) {
        if (total) {
            if (Armature* arrow = Armature::create("Moves_Arrow")) {
                arrow->setPosition(icon->getPosition());
                total->addChild(arrow, 2);
                arrow->getAnimation()->playWithIndex(1);
            }
        }
        icon->removeFromParent();
    }
    CountVideo();
    UpdateLifeNum(1, 0);
    // After the count and the lives, as both decide which buttons the board behind the view still
    // offers.
    WatchButtonFresh();
    if (!total) return;
    if (auto* lives = dynamic_cast<Label*>(total->getChildByTag(kTotalLabelTag)))
        lives->setString(Int(m_iLifeNum));
    // With 4 of 5 lives and 2 of 4 videos watched, another video still helps and Next stays. At 5
    // of 5, or 4 of 4, the code goes on.
    if (m_iLifeNum != m_iLifeMax && m_iVideoWatched < m_iVideoTotal) return;
    // No further video can add a life: Next goes, Collect moves up, the tip says so (once).
    auto* menu = dynamic_cast<Menu*>(total->getChildByTag(kCollectMenuTag));
    // A missing Next button means this was done before; without the test a second heart landing
    // would push Collect up another 100.
    if (!menu || !menu->getChildByTag(kNextTag)) return;
    menu->removeChildByTag(kNextTag);
    if (Node* collect = menu->getChildByTag(kCollectTag))
        collect->setPositionY(collect->getPositionY() + 100);
    total->removeChildByTag(kCollectTipTag);
    if (Sprite* full = Sprite::createWithFileOrFrame("GetLives_Collected_Tip_Full.png")) {
        full->setPosition(total->getContentSize().width / 2, -280 - static_cast<float>(m_iFitY) / 2);
        total->addChild(full, 1, kCollectTipTag);
    }
}

void LifeBuyLayer::CollectLifeCall(Ref*) {
    if (Node* dim = getChildByTag(kDimTag)) {
        // The tag is cleared so that a life arriving during the fade builds a new view and does
        // not join the one that is leaving.
        dim->setTag(Node::INVALID_TAG);
        dim->runAction(Sequence::create(FadeTo::create(0.15f, 0), RemoveSelf::create()));
    }
    if (Node* total = getChildByTag(kTotalHeartTag)) {
        total->setTag(Node::INVALID_TAG);
        // Stops Next and Collect from being pressed while the view shrinks. Hearts still flying go
        // with the view; they stay in m_iLivesFlying, and closing the dialog gives them.
        if (Node* menu = total->getChildByTag(kCollectMenuTag)) static_cast<Menu*>(menu)->setEnabled(false);
        total->runAction(Sequence::create(ScaleTo::create(0.1f, 0.8f), RemoveSelf::create()));
    }
}

void LifeBuyLayer::ShowTip(const char* picture) {
    Sprite* board = m_pBoard.get();
    if (!board) return;
    Sprite* tip = Sprite::createWithFileOrFrame(picture);
    if (!tip) return;
    const float x = board->getContentSize().width / 2;
    tip->setPosition(x, 250);
    tip->setOpacity(100);
    board->addChild(tip, 2);
    // With 1.4 s the fades and the wait add up to 2.0 s, the length of the rise. The shorter tip
    // lasts 1.5 s and is removed before its rise ends.
    const float wait = std::string(picture) == "GetLives_RewardTxt1.png" ? 0.9f : 1.4f;
    tip->runAction(Spawn::create(Sequence::create(FadeTo::create(0.3f, 255), DelayTime::create(wait),
                                                  FadeTo::create(0.3f, 150), RemoveSelf::create()),
                                 MoveTo::create(2.0f, Vec2(x, 380))));
}

void LifeBuyLayer::HeartShowCallback(float) {
    if (Sprite* heart = m_pHeart.get())
        heart->runAction(Sequence::create(ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.1f, 0.9f),
                                          ScaleTo::create(0.1f, 1.0f)));
}

void LifeBuyLayer::CheckTheWatchButton(float) {
    // Between full refreshes the button merely turns grey or back, using its third picture; 1 is
    // the one status that enables it.
    if (MenuItemImage* video = m_pVideoButton.get()) video->setEnabled(QueryVideoAdStatus() == 1);
}

// ---------------------------------------------------------------- the season pass

void LifeBuyLayer::ShowZeltPassPack(float) {
    Sprite* board = m_pBoard.get();
    // Runs 0.6 s after the dialog opened, by which time it may already be closing.
    if (!board || m_bClosing) return;
    Armature* light = Armature::create("ZeltPass_ActivateBoard_Light");
    if (!light) return;
    light->setPosition(board->getContentSize().width / 2, -80 - static_cast<float>(m_iFitY) / 4);
    board->addChild(light, 1, kPromotionTag);
    light->getAnimation()->playWithIndex(1);
    light->setScale(0.6f);
    light->runAction(Sequence::create(ScaleTo::create(0.15f, 0.95f), ScaleTo::create(0.1f, 0.9f)));
    if (ui::Button* button = ui::Button::create("ZeltPass/ZeltPass_Continue_Board_Btn0.png",
                                                "ZeltPass/ZeltPass_Continue_Board_Btn1.png",
                                                "ZeltPass/ZeltPass_Continue_Board_Btn0.png")) {
        button->setTouchEnabled(true);
        button->setPosition(Vec2(light->getContentSize().width / 2 - 110, 10));
        button->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType type) {
            // Acts on the release alone, since the listener is also told of the other stages of a
            // touch.
            if (type == ui::Widget::TouchEventType::ENDED) OpenZeltPass();
        });
        light->addChild(button, 5, kPromotionButtonTag);
        Breathe(button, Vec2(1.03f, 0.97f), 0.7f, Vec2(0.97f, 1.03f), 0.6f);
    }
}

void LifeBuyLayer::OpenZeltPass() {
    if (m_bClosing || getChildByTag(kZeltPassTag)) return;
    // Set before the pack is opened, so that it finds the map's window type and not one left by
    // the coin shop.
    GlobalData::instance()->setWindowType(WindowTypeMap);
    OpenZeltPassPack(this, OpenerLink<ZeltPassPackCalls>(this));
}

// ---------------------------------------------------------------- closing

void LifeBuyLayer::GuanbiCallback(Ref* sender) {
    // The dialog closes once: a close pressed while a refill or a grant closes it does nothing.
    if (m_bClosing) return;
    // Set before the flying lives are settled and the motion starts, so that a reward arriving
    // from now on is given at once.
    m_bClosing = true;
    Click();
    // Lives still flying in come at once: the collected view goes with its icons' actions.
    if (m_iLivesFlying > 0) {
        removeChildByTag(kTotalHeartTag);
        removeChildByTag(kDimTag);
        // Each heart in flight is counted and granted like a finished one: two of them turn 3
        // lives of 5 into 5 and record two videos.
        for (; m_iLivesFlying > 0; --m_iLivesFlying) GrantVideoAtOnce();
    }
    // A press on the close button passes its sender and closes without delay; the dialog's own
    // calls pass null and wait.
    const float d = sender ? 0.0f : kSelfCloseDelay;
    if (Sprite* counter = m_pCoinCounter.get()) {
        // The counter may still be sliding in, and that motion would pull against the one that
        // takes it out.
        counter->stopAllActions();
        counter->runAction(
            MoveTo::create(0.18f, Vec2(static_cast<float>(m_iFitX) / 2 + 100, m_fHeight + 50)));
    }
    if (Node* dark = Backdrop())
        dark->runAction(Sequence::create(DelayTime::create(d), FadeTo::create(0.32f, 0)));
    Sprite* board = m_pBoard.get();
    if (!board) {
        RemoveitselfCallBack();
        return;
    }
    // Built as a list because the wait belongs to a self-close alone: the board is gone after 0.31
    // s when pressed, after 1.11 s otherwise.
    std::vector<FiniteTimeAction*> steps;
    if (d > 0) steps.push_back(DelayTime::create(d));
    steps.push_back(ScaleTo::create(0.16f, 1.11f));
    steps.push_back(ScaleTo::create(0.15f, 0.6f));
    steps.push_back(CallFunc::create([this] { RemoveitselfCallBack(); }));
    board->runAction(Sequence::create(steps));
}

void LifeBuyLayer::RemoveitselfCallBack() {
    GlobalData* data = GlobalData::instance();
    const long long since = Clock::instance().now() - data->getCinemaOverTime(1);
    // The welcome pack is due for a player who leaves with no lives while its flag is 1. Unlimited
    // lives are -1 and so do not count as none.
    const bool packDue = data->getWelcomePackFlag() == 1 && m_iLifeNum == 0;
    LeaveThen([this, data, since, packDue] {
        // The kept window type picks the opener. After 500 seconds the map would offer the pack
        // again (more than 480), the pre-level board not yet (600).
        if (m_iWindowType == WindowTypeMap) {
            MapDisplayCalls* display = m_Display.get();
            if (display) display->ButtonShowMove();
            if (data->getBuyType() == 1) {
                if (display && packDue && since > kWelcomePauseMap) display->SuperValuePackCall(nullptr);
                // Buy type 1 is used up by this close whether or not the pack was offered, so that
                // a later close does not act on it again.
                data->setBuyType(0);
            }
        } else if (m_iWindowType == WindowTypeLevelBoard) {
            LifeBuyCalls* opener = Opener();
            if (opener && packDue && since > kWelcomePauseBoard) opener->ShowSuperBuyLayer();
        }
    });
}
