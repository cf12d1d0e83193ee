// The end board's coins, videos and offers: the coin flights to the total, the double-coins and
// free-coins videos, the interstitial with the ad-removal offer, the button pulses, the order
// shop with its badge and first-time hint, and the rate prompt's opening.
#include <algorithm>
#include <cstdlib>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/director/director.h"
#include "engine/scene/clipping_node.h"
#include "engine/scene/label.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/services/clock.h"
#include "game/level_boards/complete_game_layer.h"
#include "game/level_boards/end_board_events.h"
#include "game/level_boards/end_board_rules.h"
#include "game/level_boards/rate_stars_layer.h"
#include "game/order_shop/bill_shop_layer.h"
#include "game/order_shop/order_badge.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"
#include "game/shop/remove_ads_layer.h"

using namespace engine;

namespace {

// SetCoinFlyNum divides the second figure by the first, so a free-coins video flies 100 / 20 = 5
// coins of 20. Keep the sum a multiple of the worth: the division drops any remainder, and that
// part would not be paid.
constexpr int kFreeVideoCoinWorth = 20;
constexpr int kFreeVideoCoins = 100;
constexpr int kInterstitialSplashSeconds = 20;

}  // namespace

// --- Coin flights -----------------------------------------------------------------------------

void CompleteGameLayer::SetCoinFlyNum(int value, int amount, int kind) {
    // The amount is cut into whole coins of value each, and a value below 1 is turned away before
    // the division. An amount of 90 with a value of 20 gives 4 coins; the 10 left over is in none
    // of them, and only m_iFirstPart, for kind 0, adds to the first.
    if (value < 1) return;
    const int n = amount / value;
    m_iCoinsLanded = 0;
    m_iCoinsInFlight = n;
    if (n < 1) return;
    const float vw = m_VisibleSize.width, vh = m_VisibleSize.height;
    const Vec2 start(static_cast<float>(static_cast<int>(vw / 2)),
                     static_cast<float>(static_cast<int>(vh / 2 - 50)));
    Vec2 target = start;
    // The label sits under its own parent and the coins under this layer, so its position goes
    // through world space to be usable here. Without the label the target stays at the start point
    // and the coins still pay.
    if (Label* total = m_pCoinLabel)
        target = convertToNodeSpace(total->getParent()->convertToWorldSpace(total->getPosition()));
    for (int i = 0; i < n; ++i) {
        // A coin without its armature still flies and pays, as a bare node.
        Node* coin = Armature::create("CoinGetAni");
        if (coin) {
            static_cast<Armature*>(coin)->getAnimation()->playWithIndex(0);
        } else {
            coin = Node::create();
        }
        if (!coin) continue;
        coin->setPosition(start);
        coin->setScale(kind == 0 ? 0.0f : 0.4f);
        addChild(coin, 3, value);
        // For kind 0 the first coin also carries m_iFirstPart: with a first part of 7 and a value
        // of 20 it credits 27 and the others 20 each.
        const bool first = kind == 0 && i == 0;
        FlyingCoin flying;
        flying.node = coin;
        flying.credit = first ? m_iFirstPart + value : value;
        // What the reward label counts down on landing. Coins of another kind don't come out of
        // the reward shown, so theirs is 0 and the label stays put.
        flying.labelDrop = kind == 0 ? flying.credit : 0;
        // The credit is recorded before the coin moves, so FinishCoinFlights can still pay for it
        // if the flight is cut short.
        m_vFlyingCoins.push_back(flying);
        const int r = std::rand() % 4;
        std::vector<FiniteTimeAction*> steps;
        if (i > 0) steps.push_back(DelayTime::create(0.1f * static_cast<float>(i)));
        if (kind == 0) {
            steps.push_back(ScaleTo::create(0.1f, 0.35f));
            BezierConfig path;
            path.controlPoint_1 = start + Vec2(130, -80);
            path.controlPoint_2 = start + Vec2(260, -120);
            path.endPosition = Vec2(target.x - 20, target.y + 20);
            steps.push_back(BezierTo::create(0.5f, path));
        } else {
            // A jump by (0, 0) comes down where it began; r, from 0 to 3, varies its time from 0.8
            // to 1.1 seconds and its height by steps of 30, so the coins scatter before each heads
            // for the total.
            steps.push_back(JumpBy::create(0.8f + 0.1f * static_cast<float>(r), Vec2(0, 0),
                                           static_cast<float>(static_cast<int>(vw / 2 - 30 + 30 * r)), 1));
            steps.push_back(MoveTo::create(0.3f, target));
        }
        // Last in the sequence, so a coin is credited on arrival and not at launch.
        steps.push_back(CallFuncN::create([this, first](Node* node) {
            if (first) {
                FirstCoinFlyOverCall(node);
            } else {
                CoinFlyOverCall(node);
            }
        }));
        coin->runAction(Sequence::create(steps));
        CoinSoundCall(0);
        schedule(SCHEDULE_SELECTOR(CompleteGameLayer::CoinSoundCall), 0.3f);
    }
}

void CompleteGameLayer::CoinFlyOverCall(Node* coin) {
    LandCoin(coin, false);
}

void CompleteGameLayer::FirstCoinFlyOverCall(Node* coin) {
    LandCoin(coin, true);
}

// Pays for one coin. Its record is the right to be paid: it is looked up by node and erased before
// the credit, so a coin pays once, and one that FinishCoinFlights has already settled pays nothing
// here.
void CompleteGameLayer::LandCoin(Node* coin, bool) {
    ++m_iCoinsLanded;
    if (m_iCoinsLanded >= m_iCoinsInFlight) unschedule(SCHEDULE_SELECTOR(CompleteGameLayer::CoinSoundCall));
    auto it = std::find_if(m_vFlyingCoins.begin(), m_vFlyingCoins.end(),
                           [coin](const FlyingCoin& f) { return f.node.get() == coin; });
    if (it == m_vFlyingCoins.end()) return;
    const FlyingCoin landed = *it;
    m_vFlyingCoins.erase(it);
    // setTotalCoin is handed this coin's credit, not a new total; SetCoinNewNum below reads the
    // total back and shows it.
    GlobalData::instance()->setTotalCoin(landed.credit);
    if (landed.labelDrop > 0) ShowRewardUpdate(-landed.labelDrop);
    if (coin) coin->removeFromParentAndCleanup(true);
    SetCoinNewNum();
}

// Settles the coins still in the air at once, in one credit: three left at 20 each pay 60 and, if
// they are of kind 0, take the same off the reward label. With none in flight it returns, so a
// second call changes nothing.
void CompleteGameLayer::FinishCoinFlights() {
    if (m_vFlyingCoins.empty()) return;
    // The records leave the member list before any node is removed, so a landing call that still
    // came through would find no record. A moved-from vector has unspecified contents, hence the
    // clear.
    const std::vector<FlyingCoin> pending = std::move(m_vFlyingCoins);
    m_vFlyingCoins.clear();
    unschedule(SCHEDULE_SELECTOR(CompleteGameLayer::CoinSoundCall));
    int credit = 0, drop = 0;
    for (const FlyingCoin& f : pending) {
        credit += f.credit;
        drop += f.labelDrop;
        if (Node* node = f.node) node->removeFromParentAndCleanup(true);
    }
    GlobalData::instance()->setTotalCoin(credit);
    if (drop > 0) ShowRewardUpdate(-drop);
    SetCoinNewNum();
}

void CompleteGameLayer::CoinSoundCall(float) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/GetCoin.mp3");
}

// Besides redrawing the total, this lets the events part show a strawberry reward it has held
// back, so each call, a coin's landing included, also counts as the sign to go on.
void CompleteGameLayer::SetCoinNewNum() {
    m_iTotalCoin = GlobalData::instance()->getTotalCoin();
    if (Label* total = m_pCoinLabel) total->setString(formatName64("%d", m_iTotalCoin));
    if (EndBoardEvents* events = EndBoardEvents::Of(this)) events->ShowHeldBackReward();
}

// Moves only the number on the label; the coins themselves are credited elsewhere. It stops at 0:
// with 40 shown, a drop of 47 gives 0.
void CompleteGameLayer::ShowRewardUpdate(int delta) {
    Label* reward = m_pRewardLabel;
    if (!reward) return;
    m_iRewardShown = std::max(0, m_iRewardShown + delta);
    reward->setString(formatName64("%d", m_iRewardShown));
}

// --- Videos -----------------------------------------------------------------------------------

void CompleteGameLayer::AddFreeCoinsOffer() {
    // The offer needs a board with no double-coins offer, a one-in-four draw (the low two bits of
    // rand both 0), a video count of at least 1 and an ad status of 1. The status is asked last,
    // when the other tests have passed.
    GlobalData* data = GlobalData::instance();
    if (DoubleCoinsOffered() || (std::rand() & 3) != 0 || data->getVideoNum(0) < 1 ||
        QueryVideoAdStatus() != 1)
        return;
    const float vw = m_VisibleSize.width;
    const float y = static_cast<float>(m_iSizeFitY / 2 + 120);
    Sprite* board = Sprite::create("End_GetFreeCoin_Board.png");
    if (!board) return;
    board->setPosition(vw / 2, y);
    addChild(board, 1, kFreeCoinsBoardTag);
    if (QueryVideoAdStatus() != 1) return;
    MenuItemImage* video =
        MenuItemImage::create("VideoAd_button1.png", "VideoAd_button2.png", "VideoAd_Btn_Gray.png",
                              [this](Ref* sender) { ShowVideoAD(sender); });
    Menu* menu = Menu::create();
    if (!video || !menu) return;
    video->setPosition(static_cast<float>(m_iSizeFitX / 2 + 370), y);
    video->setScale(0.7f);
    menu->addChild(video, 0, kFreeCoinsButtonTag);
    menu->setPosition(0, 0);
    addChild(menu, 1, kFreeCoinsMenuTag);
    m_pFreeCoinsItem = video;
}

void CompleteGameLayer::ShowVideoAD(Ref* sender) {
    MenuItemImage* item = sender == m_pDoubleItem.get()      ? m_pDoubleItem.get()
                          : sender == m_pFreeCoinsItem.get() ? m_pFreeCoinsItem.get()
                                                             : nullptr;
    if (!item) return;
    // Once Next or Close has paid the reward out, a grown reward could no longer be paid.
    if (item == m_pDoubleItem.get() && (m_iPressCount >= 1 || m_bTripled)) return;
    // VideoRewarded pays by this value and ignores its own argument, so it has to be set before
    // PressVideoButton.
    m_iVideoKind = item->getTag() == kDoubleCoinsTag ? 2 : 1;
    VideoButton button =
        m_iVideoKind == 2 ? VideoButton::EndBoardDoubleCoins : VideoButton::EndBoardFreeCoins;
    if (m_iMode == ModeChallenge) button = VideoButton::EndBoardChallenge;
    if (!PressVideoButton(this, this, button)) return;
    item->setEnabled(false);
}

void CompleteGameLayer::VideoRewarded(VideoButton) {
    GlobalData* data = GlobalData::instance();
    if (m_iVideoKind == 1) {
        data->setVideoNum(0, data->getVideoNum(0) - 1);
        SetCoinFlyNum(kFreeVideoCoinWorth, kFreeVideoCoins, 1);
        PelmoraJava::UmengBuyCount(5, 3);
        if (MenuItemImage* video = m_pFreeCoinsItem) video->setEnabled(false);
        return;
    }
    // The reward triples once.
    if (m_bTripled) return;
    m_bTripled = true;
    Node* board = m_pBoard;
    if (MenuItemImage* next = m_pNextItem; next && board)
        next->runAction(MoveTo::create(0.3f, Vec2(board->getContentSize().width / 2, 70)));
    if (MenuItemImage* twice = m_pDoubleItem) {
        twice->stopAllActions();
        twice->runAction(ScaleTo::create(0.2f, 0));
    }
    if (m_iMode == ModeChallenge) {
        PelmoraJava::UmengPressCount(8, 1);
        GrantChallengeMaterials();
    } else {
        PelmoraJava::UmengPressCount(7, 1);
        // Adds twice the level's reward to what is shown: a reward of 30 goes from 30 to 90. Coins
        // are not credited here.
        ShowRewardUpdate(2 * data->getLevelRewardCoin());
    }
}

void CompleteGameLayer::GrantChallengeMaterials() {
    GlobalData* data = GlobalData::instance();
    int granted = 0;
    for (const WinMaterial& material : WinMaterials(m_LevelRecord)) {
        // Material ids count from 1 and this index from 0, so id 3 changes entry 2.
        data->setMaterialChange(material.id - 1, material.amount);
        granted += material.amount;
    }
    // The quest moves once by the sum: 2 of one material and 3 of another add 5.
    if (granted > 0)
        data->setDailyLevelQuest(MissionQuestIngredients,
                                 data->getDailyLevelQuest(MissionQuestIngredients) + granted);
}

// --- Interstitial, ad removal and pulses ------------------------------------------------------

void CompleteGameLayer::ShowStarAds(float) {
    GlobalData* data = GlobalData::instance();
    InterstitialFacts facts;
    facts.newestLevel = m_iNewestLevel;
    facts.currentLevel = m_iCurrentLevel;
    facts.mode = m_iMode;
    facts.isRate = data->getIsRate();
    facts.adShow = data->getAdShow();
    facts.watchedVideos = data->GetWatchVideoNum();
    facts.savedDifficulty = m_iSavedDifficulty;
    facts.buyType = data->getBuyType();
    const EndInterstitial turn = EndInterstitialOf(facts);
    if (turn == EndInterstitial::None) return;
    if (data->getAdShow() >= 1) {
        data->setSplashTimeRecord(
            static_cast<unsigned int>(Clock::instance().now() + kInterstitialSplashSeconds));
        PelmoraJava::GoogleShowInterstitial(0, 0);
    }
    if (turn != EndInterstitial::FullShow) return;
    if (MenuItemImage* ads = m_pRemoveAdsItem; ads && std::rand() % 2 == 0)
        ads->runAction(ScaleTo::create(0.3f, 0.9f));
    // Levels whose index divides by 8 (0, 8, 16) go on to the ad-removal offer. The two-second
    // wait leaves time for the events part to cancel it when a season-pass level fills.
    if ((m_iCurrentLevel & 7) == 0) scheduleOnce(SCHEDULE_SELECTOR(CompleteGameLayer::AdsRemoveShow), 2.0f);
}

// The ad-removal dialog, the order shop and the rate prompt all take kDialogTag, so one lookup
// finds whichever of them is up.
bool CompleteGameLayer::DialogUp() const {
    return getChildByTag(kDialogTag) || getChildByTag(kStrawberryRewardTag);
}

void CompleteGameLayer::AdsRemoveShow(float) {
    // Once Next or Close has been pressed the board is on its way out: the offer's window type
    // would turn the loading screen of the next level to the map.
    if (DialogUp() || m_iPressCount >= 1) return;
    GlobalData::instance()->setWindowType(WindowTypeLevelBoard);
    if (RemoveAdsLayer* dialog = RemoveAdsLayer::create(this)) dialog->OpenOn(this, 4, kDialogTag);
}

void CompleteGameLayer::VipButtonCall(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    GlobalData::instance()->setWindowType(WindowTypeLevelBoard);
    if (RemoveAdsLayer* dialog = RemoveAdsLayer::create(this)) dialog->OpenOn(this, 4, kDialogTag);
}

void CompleteGameLayer::SuperValuePackShow(float) {
    Node* target = DoubleCoinsOffered() ? static_cast<Node*>(m_pDoubleItem.get()) : m_pNextItem.get();
    if (!target) return;
    target->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.7f, 0.93f, 0.87f), ScaleTo::create(0.6f, 0.87f, 0.93f))));
}

void CompleteGameLayer::ButtonActionRepeat(Node* node) {
    if (!node) return;
    node->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(1.5f, 0.95f), ScaleTo::create(1.5f, 0.9f))));
}

// --- The order shop ---------------------------------------------------------------------------

void CompleteGameLayer::BillShopCall(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    GlobalData::instance()->setWindowType(WindowTypeEnterLevel);
    if (BillShopLayer* shop = BillShopLayer::create(this)) shop->OpenOn(this, 4, kDialogTag);
}

void CompleteGameLayer::BillShopCheckNum() {
    RefreshOrderBadge(m_pOrderShopItem.get(), Vec2(15, 10));
}

void CompleteGameLayer::BillTipShow(float) {
    const float vw = m_VisibleSize.width, vh = m_VisibleSize.height;
    const float fy = static_cast<float>(m_iSizeFitY / 2);
    Node* board = m_pBoard;
    const float boardBottom = board ? board->getPositionY() - board->getContentSize().height / 2 : 0;
    if (ClippingNode* cover = ClippingNode::create()) {
        // Inverted, so the dark layer is drawn everywhere but in the stencil's shape; that leaves
        // a clear hole centred 230 above the board's bottom edge.
        cover->setInverted(true);
        cover->setAlphaThreshold(0);
        if (LayerColor* dark = LayerColor::create(Color4B(0, 0, 0, 150))) cover->addChild(dark);
        if (Sprite* hole = Sprite::create("QV_Gift_OpenBtn_0.png")) {
            hole->setPosition(vw / 2, boardBottom + 230);
            cover->setStencil(hole);
        }
        addChild(cover, 4, kHintCoverTag);
    }
    if (Armature* guide = Armature::create("Newbies_Course")) {
        guide->setPosition(vw / 2, vh / 2 - 30 - fy);
        addChild(guide, 5, kHintGuideTag);
        guide->getAnimation()->play("jiesuantishi");
    }
    MenuItemImage* blank = MenuItemImage::create("Gift_blankArea.png", "Gift_blankArea.png",
                                                 [this](Ref* sender) { NextSceneCallBack(sender); });
    Menu* menu = Menu::create();
    if (!blank || !menu) return;
    blank->setPosition(vw / 2 + 20, vh / 2 - 100 - fy);
    blank->setScale(1.3f);
    menu->addChild(blank, 0, kHintButtonTag);
    menu->setPosition(0, 0);
    addChild(menu, 4, kHintMenuTag);
}

// --- The rate prompt --------------------------------------------------------------------------

void CompleteGameLayer::RateStarShow(float) {
    // The prompt gives way to a dialog already up, and by taking kDialogTag itself it keeps
    // AdsRemoveShow from opening over it.
    if (DialogUp()) return;
    if (RateStarsLayer* prompt = RateStarsLayer::create()) {
        prompt->setPosition(0, 0);
        addChild(prompt, 3, kDialogTag);
    }
}
