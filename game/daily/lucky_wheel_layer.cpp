/*
 * Runs the lucky wheel window: paid and video spins, their prizes, and the gift for a full gauge.
 * A spin goes from NextSceneCallBack or VideoRewarded through LuckyWheelStartRotate to
 * StopRotateItself, which grants the prize before ShowPrize displays it; RewardClaimCall only
 * clears the display. The gift is a chain of callbacks from SetCoinFlyNumCall through PieceLanded
 * and ToolNumCall to ToolLayerRemoveIt. The flags for spinning, prize shown and closing, together
 * with the two fly counters, keep these flows from overlapping. The gauge count lives in
 * m_iRotateTime and is saved when the window starts to close.
 */
#include "game/daily/lucky_wheel_layer.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/services/clock.h"
#include "game/level_dialogs/tool_num_show_layer.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/interstitial.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/screen_layout.h"
#include "game/shop/shop_layer_table.h"

using namespace engine;

namespace {

constexpr const char* kClick = "Music/buttonSub.mp3";
constexpr const char* kCoinSound = "Music/GetCoin.mp3";
// The coin pieces of the gift: five of 10.
constexpr int kGiftPieceValue = 10;
// Must stay a multiple of the piece value, because only whole pieces fly: 50 / 10 = 5. PieceLanded
// also uses this quotient to recognise the gift.
constexpr int kGiftCoins = 50;
// The gift's boosters after its coins: steps expected of ToolNumCall.
constexpr int kGiftBoosterSteps = 2;
// Shorter than the 2 s flight of one booster, so several are in the air at once.
constexpr float kBoosterStepSeconds = 0.8f;
// Where the coin pieces land: the map display's coin counter.
const Vec2 kCoinTarget(90, 780);
// The Java side's press count of a free spin.
constexpr int kUmengFreeSpin = 6;

// Indexed by tool type minus 1, so the order must follow the types from ToolHammer to
// ToolRearrange.
constexpr const char* kInLevelBoosterPictures[3] = {
    "Reward_Booster_Hammer.png", "Reward_Booster_RainbowBomb.png", "Reward_Booster_Rearrange.png"};

void Sound(const char* file) {
    MusicPlayManager::instance()->PlaySoundEffect(file);
}

// Scales a node to zero (a button leaves without being removed).
void ShrinkAway(Node* node) {
    if (!node) return;
    // Running scale actions are stopped first, or they would work against the shrinking. The node
    // stays in place, so RewardClaimCall can grow the video button again.
    node->stopAllActions();
    node->runAction(ScaleTo::create(0.16f, 0));
}

}  // namespace

LuckyWheelLayer* LuckyWheelLayer::createOnMap(OpenerLink<MapDisplayCalls> display) {
    // The link to the map display is moved into the window here. Its users test the pointer it
    // gives, so the wheel also works when there is no display.
    return CreateModal(new (std::nothrow) LuckyWheelLayer(),
                       [&](LuckyWheelLayer& made) { made.m_Display = std::move(display); });
}

bool LuckyWheelLayer::init() {
    ModalStyle style;
    if (!InitModal(style)) return false;
    // The screen fit, coin total and gauge count are read before anything is built, because the
    // build methods below place and label their nodes with them.
    GlobalData* data = GlobalData::instance();
    const Size visible = Director::getInstance()->getVisibleSize();
    m_fWidth = visible.width;
    m_fHeight = visible.height;
    m_iFitX = data->GetSizeFit(0);
    m_iFitY = data->GetSizeFit(1);
    m_iLifeMax = data->getLifeMax();
    m_iCoinNum = data->getTotalCoin();
    // A stored counter outside the gauge's range would push the gauge past its ends.
    m_iRotateTime = ClampWheelCounter(data->getLuckyWheelRotateTime());

    if (Sprite* dark = Sprite::createWithSpriteFrameName("QV_Win_Black.png")) {
        dark->setPosition(m_fWidth / 2, m_fHeight / 2);
        ScaleToCover(dark, visible);
        dark->setOpacity(0);
        dark->runAction(FadeTo::create(0.5f, 240));
        addChild(dark, -3);
        m_pBackdrop = dark;
    }
    BuildBoard();
    // Only the board and its menu are required, since without them there is nothing to press.
    // Other missing pictures are skipped and the window opens without them.
    if (!m_pBoard || !m_pMenu) return false;
    BuildCoinPanel();
    Sound("Music/BoardSlide.mp3");
    return true;
}

// Builds the board with the wheel parts as its children, so they scale and leave with it. The
// gauge lies behind the board at -1, the wheel is on 0, and the armature, counter and menu are on
// 1.
void LuckyWheelLayer::BuildBoard() {
    Sprite* board = Sprite::createWithFileOrFrame("LuckyWheel_board.png");
    if (!board) return;
    board->setPosition(m_fWidth / 2, static_cast<float>(m_iFitY) + 470);
    addChild(board, 0, kBoardTag);
    m_pBoard = board;
    const Size bs = board->getContentSize();

    if (Armature* armature = Armature::create("LuckyWheel")) {
        armature->setPosition(bs.width / 2, bs.height / 2);
        board->addChild(armature, 1);
        armature->getAnimation()->play("LuckyWheel_daiji");
        m_pArmature = armature;
    }
    Layer* holder = Layer::create();
    if (holder) board->addChild(holder, 1);
    if (Sprite* under = Sprite::createWithFileOrFrame("LuckyWheel_Circle_board.png")) {
        under->setPosition(bs.width / 2, bs.height / 2 - 10);
        board->addChild(under);
    }
    if (Sprite* wheel = Sprite::createWithFileOrFrame("LuckyWheel_Circle.png")) {
        wheel->setPosition(bs.width / 2, bs.height / 2 - 12);
        board->addChild(wheel);
        m_pWheel = wheel;
    }
    if (Sprite* ring = Sprite::createWithFileOrFrame("LuckyWheel_Progress.png")) {
        if (ProgressTimer* gauge = ProgressTimer::create(ring)) {
            gauge->setType(ProgressTimer::Type::RADIAL);
            gauge->setReverseDirection(true);
            gauge->setPosition(bs.width / 2 - 3, bs.height / 2 - 10);
            // Starts at the stored count, so the progress of an earlier visit shows at once.
            gauge->setPercentage(static_cast<float>(LuckyWheelGaugePercent(m_iRotateTime)));
            board->addChild(gauge, -1);
            m_pGauge = gauge;
        }
    }
    board->setScale(0.7f);
    // The board grows from 0.7 to 1.15 and settles at 1.08. PlainWayOut offers no way out while
    // this runs.
    board->runAction(Sequence::create(ScaleTo::create(0.18f, 1.15f), ScaleTo::create(0.1f, 1.08f)));

    if (holder) {
        if (Label* counter =
                Label::createWithBMFont("LuckyWheel_ProgressFont.fnt", formatName64("%d", m_iRotateTime))) {
            counter->setPosition(bs.width / 2 - 10, 32);
            holder->addChild(counter);
            m_pCounterLabel = counter;
        }
        if (Label* total = Label::createWithBMFont("LuckyWheel_ProgressFont.fnt",
                                                   formatName64("%s%d", "/", kWheelSpinsToGift))) {
            total->setPosition(bs.width / 2 + 18, 32);
            holder->addChild(total);
        }
    }
    BuildMenu();
}

void LuckyWheelLayer::BuildMenu() {
    Sprite* board = m_pBoard.get();
    Menu* menu = Menu::create();
    if (!board || !menu) return;
    menu->setPosition(0, 0);
    board->addChild(menu, 1, kMenuTag);
    m_pMenu = menu;
    const Size bs = board->getContentSize();

    if (MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                     [this](Ref* sender) { ReturnToolCallBack(sender); })) {
        close->setPosition(bs.width, bs.height - 40);
        menu->addChild(close, 0, kCloseTag);
        m_pClose = close;
    }
    const float spinX = bs.width / 2;
    if (MenuItemImage* spin = MenuItemImage::create("LuckyWheel_CoinsBtn_0.png", "LuckyWheel_CoinsBtn_1.png",
                                                    "LuckyWheel_CoinsBtn_3.png",
                                                    [this](Ref* sender) { NextSceneCallBack(sender); })) {
        // Positions are relative to the board, so the negative y puts the button below its lower
        // edge. A fit of 100 gives -80 - 50 = -130.
        spin->setPosition(spinX, static_cast<float>(-80 - m_iFitY / 2));
        spin->setScale(0.9f);
        menu->addChild(spin, 0, kSpinTag);
        m_pSpin = spin;
    }
    if (MenuItemImage* gift = MenuItemImage::create("LuckyWheel_Gift_After.png", "LuckyWheel_Gift_After.png",
                                                    "LuckyWheel_Gift_Before.png",
                                                    [this](Ref* sender) { GiftToolCallBack(sender); })) {
        gift->setPosition(305, 55);
        menu->addChild(gift, 0, kGiftTag);
        m_pGift = gift;
        // An exact comparison is enough, because the count is clamped on loading and stops rising
        // at the full mark. A gauge that was full when the window closed can therefore be claimed
        // on the next visit.
        gift->setEnabled(m_iRotateTime == kWheelSpinsToGift);
        if (m_iRotateTime == kWheelSpinsToGift) PulseGift(1.2f);
    }
    // Without a free spin at opening, the video button is not created at all, and the later uses
    // of m_pVideo find null.
    if (GlobalData::instance()->getLuckyWheelFree() >= 1) {
        if (MenuItemImage* video = MenuItemImage::create(
                "LuckyWheel_FreeBtn_0.png", "LuckyWheel_FreeBtn_0.png", "LuckyWheel_FreeBtn_Grey.png",
                [this](Ref* sender) { WatchVideoCallBack(sender); })) {
            video->setPosition(spinX + static_cast<float>(m_iFitX) + 160,
                               static_cast<float>(-75 - m_iFitY / 2));
            // With no video ready the button is created at scale zero instead of being left out,
            // so a later claim can bring it into view.
            if (QueryVideoAdStatus() == 0) video->setScale(0);
            menu->addChild(video, 0, kVideoTag);
            m_pVideo = video;
        }
    }
}

void LuckyWheelLayer::BuildCoinPanel() {
    Sprite* panel = Sprite::createWithFileOrFrame("Select_TotalCoins.png");
    Sprite* board = m_pBoard.get();
    if (!panel || !board) return;
    const float x = static_cast<float>(m_iFitX) / 2 + 100;
    // Starts 50 above the top edge, out of sight, and slides down from there.
    panel->setPosition(x, m_fHeight + 50);
    addChild(panel, 0, kCoinPanelTag);
    m_pCoinPanel = panel;
    const Size ps = panel->getContentSize();
    if (Label* coins = Label::createWithBMFont("Select_Font_StarTotal.fnt", formatName64("%d", m_iCoinNum))) {
        coins->setPosition(ps.width / 2 + 20, ps.height / 2);
        coins->setScale(0.9f);
        panel->addChild(coins);
        m_pCoinLabel = coins;
    }
    // Uses the board's unscaled content size, so the result does not depend on how far the opening
    // animation has come. The inner cast drops the fraction to give a whole coordinate.
    const float y = static_cast<float>(static_cast<int>(
        board->getPositionY() + board->getContentSize().height / 2 + 30 + static_cast<float>(m_iFitY / 3)));
    // Goes 20 too low first and then comes back up to y.
    panel->runAction(Sequence::create(DelayTime::create(0.25f), MoveTo::create(0.18f, Vec2(x, y - 20)),
                                      MoveTo::create(0.08f, Vec2(x, y))));
}

void LuckyWheelLayer::PulseGift(float scale) {
    MenuItemImage* gift = m_pGift.get();
    if (!gift) return;
    // An earlier pulse is stopped and the scale reset, since two endless scale actions would
    // otherwise run on the same button.
    gift->stopAllActions();
    gift->setScale(1.0f);
    gift->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(2.5f, scale), ScaleTo::create(2.5f, 1.0f))));
}

// ---------------------------------------------------------------- spins

bool LuckyWheelLayer::IsGiftFlying() const {
    // Three signs are needed because each covers a different stretch. The counter covers the
    // flying coins, the flag covers the booster timer, and the panel covers the time until the
    // last booster has been counted and the panel has gone.
    return m_iFlyExpected > 0 || m_bBoosterSteps || m_pToolPanel.get() != nullptr;
}

// An open coin shop also blocks a spin; it is found by its tag among the children.
bool LuckyWheelLayer::MaySpin() const {
    // One spin at a time: a spin's start would zero the gift's counters and lose its boosters,
    // and a free-spin video being polled would start a second spin when it pays.
    return !m_bClosing && !m_bSpinning && !m_bPrizeShown && !IsGiftFlying() && !IsPollingVideo(this) &&
           !getChildByTag(kCoinShopTag);
}

void LuckyWheelLayer::NextSceneCallBack(Ref*) {
    Sound(kClick);
    if (!MaySpin()) return;
    GlobalData* data = GlobalData::instance();
    // Too few coins open the shop in place of a spin. Nothing is charged, and the player has to
    // press again after buying.
    if (m_iCoinNum < kWheelSpinPrice) {
        data->setWindowType(WindowTypeLuckyWheel);
        if (ShopLayerTable* shop = ShopLayerTable::create(OpenerLink<CoinShopCalls>(this))) {
            shop->setPosition(0, 0);
            addChild(shop, 2, kCoinShopTag);
        }
        return;
    }
    m_iCoinNum -= kWheelSpinPrice;
    if (Label* coins = m_pCoinLabel.get()) coins->setString(formatName64("%d", m_iCoinNum));
    // setTotalCoin takes a change, not a new total, so the price goes in as a negative number. The
    // window's own m_iCoinNum is lowered separately to keep its label in step.
    data->setTotalCoin(-kWheelSpinPrice);
    if (MapDisplayCalls* display = m_Display.get()) display->SetCoinNewNum();
    LuckyWheelStartRotate();
}

void LuckyWheelLayer::WatchVideoCallBack(Ref*) {
    Sound(kClick);
    if (!MaySpin() || GlobalData::instance()->getLuckyWheelFree() < 1) return;
    // Starting the video takes no free spin. That happens in VideoRewarded, so a video that does
    // not pay costs the player nothing.
    StartRewardedVideo(this, OpenerLink<RewardedVideoAsker>(this), VideoButton::LuckyWheel);
}

void LuckyWheelLayer::VideoRewarded(VideoButton button) {
    // The callback carries the button that asked, and rewards for other buttons are ignored.
    if (button != VideoButton::LuckyWheel) return;
    // A video that ends while the wheel closes, or finds a spin already under way, spins nothing
    // and takes no free spin.
    if (m_bClosing || m_bSpinning || m_bPrizeShown || IsGiftFlying()) return;
    if (MenuItemImage* spin = m_pSpin.get()) spin->setEnabled(false);
    ShrinkAway(m_pVideo.get());
    PelmoraJava::UmengPressCount(kUmengFreeSpin, 1);
    GlobalData::instance()->setLuckyWheelFree(-1);
    LuckyWheelStartRotate();
}

// Both kinds of spin meet here after payment, so this method has no checks of its own. The callers
// must have made sure that no spin, prize or gift is under way.
void LuckyWheelLayer::LuckyWheelStartRotate() {
    GlobalData* data = GlobalData::instance();
    Sound("Music/Wheel_Spin.mp3");
    // Counted when the wheel starts, for paid and free spins alike.
    data->setDailyLevelQuest(MissionQuestWheel, data->getDailyLevelQuest(MissionQuestWheel) + 1);
    ShrinkAway(m_pVideo.get());
    if (Armature* armature = m_pArmature.get()) armature->getAnimation()->playWithIndex(0);
    // The shortest spin lasts 12 s, so the lights change after 5 s while the wheel is still
    // turning.
    scheduleOnce([this](float dt) { RotateLightLow(dt); }, 5.0f, "RotateLightLow");

    // Turns off the whole menu, including close and gift, until StopRotateItself turns it on
    // again.
    if (Menu* menu = m_pMenu.get()) menu->setEnabled(false);
    m_iFlyExpected = 0;
    m_iFlyLanded = 0;
    if (MenuItemImage* spin = m_pSpin.get()) spin->setEnabled(false);
    m_bSpinning = true;

    const int a = std::rand() % 10;
    const int b = std::rand() % 10;
    // The segment is settled before the wheel moves, and the rotation only leads to its angle. Two
    // draws of 0..9 make 100 combinations for LuckyWheelSegment to map.
    m_iSegment = LuckyWheelSegment(a, b);
    // Gives 12, 14 or 16 seconds.
    const float seconds = 12.0f + 2.0f * static_cast<float>(std::rand() % 3);
    if (Sprite* wheel = m_pWheel.get()) {
        wheel->runAction(Sequence::create(
            EaseExponentialOut::create(RotateTo::create(seconds, LuckyWheelStopAngle(m_iSegment))),
            CallFunc::create([this] { StopRotateItself(); })));
    } else {
        // Without a wheel picture a timer of the same length ends the spin. Otherwise the prize
        // would never come and the menu would stay off.
        scheduleOnce([this](float) { StopRotateItself(); }, seconds, "StopRotateItself");
    }

    // A full gauge stops counting, so spins made before the gift is taken add nothing. The gift
    // button is enabled while the wheel still turns, but the menu is off and GiftToolCallBack also
    // refuses during a spin.
    if (m_iRotateTime < kWheelSpinsToGift) {
        ++m_iRotateTime;
        if (ProgressTimer* gauge = m_pGauge.get())
            gauge->runAction(
                ProgressTo::create(1.0f, static_cast<float>(LuckyWheelGaugePercent(m_iRotateTime))));
        if (Label* counter = m_pCounterLabel.get()) counter->setString(formatName64("%d", m_iRotateTime));
        if (m_iRotateTime == kWheelSpinsToGift) {
            if (MenuItemImage* gift = m_pGift.get()) gift->setEnabled(true);
            PulseGift(1.1f);
        }
    }
}

void LuckyWheelLayer::RotateLightLow(float) {
    if (Armature* armature = m_pArmature.get()) armature->getAnimation()->playWithIndex(1);
}

void LuckyWheelLayer::StopRotateItself() {
    // Lets only the first call after a start pay, so one spin cannot grant twice.
    if (!m_bSpinning) return;
    m_bSpinning = false;
    if (Menu* menu = m_pMenu.get()) menu->setEnabled(true);
    if (Armature* armature = m_pArmature.get()) armature->getAnimation()->playWithIndex(2);
    // The prize is stored before it is shown, so closing the window without pressing claim loses
    // nothing.
    GrantPrize(m_iSegment);
    GlobalData::instance()->setWindowType(WindowTypeLuckyWheel);
    ShowPrize(LuckyWheelPrize(m_iSegment));
}

void LuckyWheelLayer::GrantPrize(int segment) {
    const WheelPrize& prize = LuckyWheelPrize(segment);
    // Lives and Grand share one path, where the amount alone tells them apart. SetLifeAddNum
    // ignores its first argument.
    switch (prize.kind) {
        case WheelPrize::Kind::Booster:
            SetToolNewNum(prize.tool, prize.amount);
            break;
        case WheelPrize::Kind::Coins:
            SetCoinFlyNum(prize.amount);
            break;
        case WheelPrize::Kind::Lives:
        case WheelPrize::Kind::Grand:
            SetLifeAddNum(4, prize.amount);
            break;
    }
}

void LuckyWheelLayer::ShowPrize(const WheelPrize& prize) {
    // Blocks a new spin until RewardClaimCall clears it. The spin button is disabled as well,
    // because the claim button takes its place.
    m_bPrizeShown = true;
    Sprite* board = m_pBoard.get();
    Sprite* wheel = m_pWheel.get();
    if (MenuItemImage* spin = m_pSpin.get()) spin->setEnabled(false);
    if (board) {
        if (Sprite* grey = Sprite::createWithFileOrFrame("LuckyWheel_CircleGrey.png")) {
            Vec2 at = wheel ? wheel->getPosition()
                            : Vec2(board->getContentSize().width / 2, board->getContentSize().height / 2);
            if (prize.kind == WheelPrize::Kind::Coins) at.y += 2;
            grey->setPosition(at);
            // Makes the fade in RewardClaimCall reach the pictures that lie on the grey disc.
            grey->setCascadeOpacityEnabled(true);
            // The disc, its picture and the claim button share kPrizeTag. This works because each
            // is looked up under a different parent: the board, the disc and the menu.
            board->addChild(grey, 2, kPrizeTag);
            const Size gs = grey->getContentSize();
            if (Sprite* picture = Sprite::createWithFileOrFrame(prize.picture)) {
                picture->setPosition(gs.width / 2, gs.height / 2);
                grey->addChild(picture, 3, kPrizeTag);
                const Size ps = picture->getContentSize();
                // The caption is a format pattern for a file name, filled with captionNumber. A
                // prize without one shows its picture alone.
                if (prize.caption) {
                    if (Sprite* caption =
                            Sprite::createWithFileOrFrame(formatName64(prize.caption, prize.captionNumber))) {
                        caption->setPosition(ps.width / 2, ps.height / 2 - 60);
                        picture->addChild(caption, 1);
                    }
                }
            }
            if (Sprite* light = Sprite::createWithFileOrFrame("Light.png")) {
                light->setPosition(gs.width / 2, gs.height / 2);
                light->runAction(RepeatForever::create(RotateBy::create(3.0f, -270)));
                grey->addChild(light, 2);
            }
        }
    }
    Menu* menu = m_pMenu.get();
    if (!menu || !board) return;
    if (MenuItemImage* claim = MenuItemImage::create("DailyRewards_Claim_0.png", "DailyRewards_Claim_1.png",
                                                     [this](Ref* sender) { RewardClaimCall(sender); })) {
        claim->setPosition(board->getContentSize().width / 2, static_cast<float>(-80 - m_iFitY / 2));
        menu->addChild(claim, 1, kPrizeTag);
    }
}

void LuckyWheelLayer::RewardClaimCall(Ref*) {
    Sound(kClick);
    // A second press finds the flag already cleared and does nothing more than sound.
    if (!m_bPrizeShown || m_bClosing) return;
    m_bPrizeShown = false;
    Sprite* board = m_pBoard.get();
    if (board) {
        if (Node* grey = board->getChildByTag(kPrizeTag)) {
            // The disc lives on for another 0.5 s while it fades. Clearing its tag keeps a later
            // prize from finding this old one by kPrizeTag; the picture and the claim button are
            // treated the same way.
            grey->setTag(Node::INVALID_TAG);
            if (Node* picture = grey->getChildByTag(kPrizeTag)) {
                picture->setTag(Node::INVALID_TAG);
                picture->runAction(Sequence::create(ScaleTo::create(0.3f, 0.2f), RemoveSelf::create()));
            }
            grey->runAction(
                Sequence::create(DelayTime::create(0.3f), FadeTo::create(0.2f, 50), RemoveSelf::create()));
        }
    }
    if (Menu* menu = m_pMenu.get()) {
        if (auto* claim = dynamic_cast<MenuItem*>(menu->getChildByTag(kPrizeTag))) {
            claim->setTag(Node::INVALID_TAG);
            // The button is still there while it shrinks, so it is disabled to take no more
            // presses.
            claim->setEnabled(false);
            claim->runAction(Sequence::create(ScaleTo::create(0.3f, 0.2f), RemoveSelf::create()));
        }
    }
    if (MenuItemImage* spin = m_pSpin.get()) spin->setEnabled(true);
    if (MenuItemImage* video = m_pVideo.get()) {
        // Brings back the button that the spin's start shrank to zero, but only with a free spin
        // left and a video ready.
        if (GlobalData::instance()->getLuckyWheelFree() >= 1 && QueryVideoAdStatus() == 1) {
            video->stopAllActions();
            video->runAction(ScaleTo::create(0.2f, 1.0f));
        }
    }
}

// ---------------------------------------------------------------- prizes

void LuckyWheelLayer::SetToolNewNum(int type, int count) {
    // Adds a prize booster without any animation. The two kinds of booster have separate stores,
    // and the second is indexed from 0, hence the subtraction of ToolArrow. A type outside both
    // ranges changes nothing.
    GlobalData* data = GlobalData::instance();
    if (type >= ToolHammer && type <= ToolRearrange)
        data->setToolNum(type, BoosterStockAfter(data->getToolNum(type), count));
    else if (type >= ToolArrow && type <= ToolDoubleBees)
        data->setSpecialToolNum(type - ToolArrow,
                                BoosterStockAfter(data->getSpecialToolNum(type - ToolArrow), count));
}

void LuckyWheelLayer::SetCoinFlyNum(int amount) {
    // The amount is added to the stored total first, because SetCoinNewNum reads that total back
    // for the labels.
    GlobalData::instance()->setTotalCoin(amount);
    SetCoinNewNum();
}

void LuckyWheelLayer::AddLifeCoins() {
    SetCoinFlyNum(kWheelLifeCoins);
}

void LuckyWheelLayer::SetLifeAddNum(int, int amount) {
    GlobalData* data = GlobalData::instance();
    MapDisplayCalls* display = m_Display.get();
    // Every prize that comes through here pays these coins first, the grand one included.
    AddLifeCoins();
    // The grand prize is known by its amount. It adds a rainbow ball and 100 coins on top of the
    // life coins, sets the life number to -1 and returns before the ordinary life count.
    if (amount == kWheelGrandAmount) {
        SetToolNewNum(ToolRainbowBall, 1);
        SetCoinFlyNum(100);
        // Asked before the life record is changed below. When the answer is no, neither the start
        // nor the length is touched.
        const bool fresh = LuckyWheelGrandStartsWindow(data->getLifeLimitTime());
        data->setLifeNum(-1);
        if (fresh) {
            // The start first: a start while no window runs drops the old length.
            data->setLifeInfiniteRecord(static_cast<unsigned>(Clock::instance().now()));
            data->setLifeLimitTime(kWheelGrandSeconds);
        }
        if (display) display->UpdateLifeNum(-1);
        return;
    }
    // Splits the won lives between the life count and the life box, using the maximum read at
    // opening. Both results are stored, and the map is told only the life count.
    const WheelLives after = LuckyWheelLives(data->getLifeNum(), m_iLifeMax, data->getLifeBoxNum(), amount);
    data->setLifeBoxNum(after.stocked);
    data->setLifeNum(after.lives);
    if (display) display->UpdateLifeNum(after.lives);
}

void LuckyWheelLayer::SetCoinNewNum() {
    // Reads the stored total again instead of adding to the window's copy, so the two cannot drift
    // apart. The window's label and the map's counter then follow from it.
    m_iCoinNum = GlobalData::instance()->getTotalCoin();
    if (Label* coins = m_pCoinLabel.get()) coins->setString(formatName64("%d", m_iCoinNum));
    if (MapDisplayCalls* display = m_Display.get()) display->SetCoinNewNum();
}

// ---------------------------------------------------------------- the gift

void LuckyWheelLayer::GiftToolCallBack(Ref*) {
    Sound(kClick);
    // The gift is taken once per full gauge, never while the wheel turns, and never while a
    // free-spin video could start a spin in the middle of its flight.
    if (m_iRotateTime != kWheelSpinsToGift || m_bSpinning || m_bClosing || IsGiftFlying() ||
        IsPollingVideo(this))
        return;
    if (ProgressTimer* gauge = m_pGauge.get())
        gauge->runAction(ProgressTo::create(1.0f, static_cast<float>(LuckyWheelGaugePercent(0))));
    // Emptied before anything is paid, so a second press fails the full-gauge test above.
    m_iRotateTime = 0;
    if (Label* counter = m_pCounterLabel.get()) counter->setString("0");
    if (MenuItemImage* gift = m_pGift.get()) {
        gift->stopAllActions();
        gift->setScale(1.0f);
        gift->setEnabled(false);
    }
    SetCoinFlyNumCall(kGiftPieceValue, kGiftCoins);
}

void LuckyWheelLayer::SetCoinFlyNumCall(int value, int amount) {
    const int pieces = value > 0 ? amount / value : 0;
    m_iFlyExpected = pieces < 1 ? 0 : pieces;
    m_iFlyLanded = 0;
    // The loop keeps its own copy because PieceLanded, which may be called from inside it,
    // rewrites m_iFlyExpected at the last landing.
    const int expected = m_iFlyExpected;
    for (int i = 0; i < expected; ++i) {
        Armature* piece = Armature::create("CoinGetAni");
        if (!piece) {
            // A piece that cannot be shown still pays its value, so that nothing is lost.
            PieceLanded(value);
            continue;
        }
        const int r = std::rand() % 5;
        const int q = std::rand() % 5;
        // Spreads the pieces over x = 200, 220, 240, 260 or 280.
        piece->setPosition(200 + 20 * r, 360);
        piece->setScale(value < 10 ? 0.2f : value < 100 ? 0.4f : 0.6f);
        // The tag carries the coin value of the piece, and CoinFlyOverCall reads it back on
        // landing.
        addChild(piece, 3, value);
        piece->getAnimation()->playWithIndex(0);
        // Pieces start 0.15 s apart but jump for a random 0.8 to 1.2 s, so a later one may land
        // first. That is why landings are counted and no particular piece is treated as the last.
        piece->runAction(Sequence::create(DelayTime::create(0.15f * static_cast<float>(i)),
                                          JumpBy::create(0.8f + 0.1f * static_cast<float>(q), Vec2(0, 0),
                                                         200.0f + 30.0f * static_cast<float>(q), 1),
                                          MoveTo::create(0.3f, kCoinTarget),
                                          CallFuncN::create([this](Node* node) { CoinFlyOverCall(node); })));
        // The first piece starts the repeating sound for all of them. It runs until PieceLanded
        // sees the last landing.
        if (i == 0) {
            Sound(kCoinSound);
            schedule([this](float dt) { CoinSoundCall(dt); }, "CoinSoundCall", 0.3f);
        }
    }
}

void LuckyWheelLayer::CoinSoundCall(float) {
    Sound(kCoinSound);
}

void LuckyWheelLayer::CoinFlyOverCall(Node* piece) {
    // The value is read before the piece is removed, since the node may no longer exist
    // afterwards.
    const int value = piece ? piece->getTag() : 0;
    if (piece) piece->removeFromParentAndCleanup(true);
    PieceLanded(value);
}

void LuckyWheelLayer::PieceLanded(int value) {
    // Each landing pays its own share, so the gift's 50 coins arrive as five steps of 10 and both
    // counters climb with them.
    ++m_iFlyLanded;
    GlobalData::instance()->setTotalCoin(value);
    SetCoinNewNum();
    if (m_iFlyLanded < m_iFlyExpected) return;
    unschedule("CoinSoundCall");
    // Only the gift has pieces of 10 with exactly five expected. Any other flight falls through
    // and resets the counters.
    if (value == kGiftPieceValue && m_iFlyExpected == kGiftCoins / kGiftPieceValue) {
        // The last coin of the gift has landed: its boosters follow, one every 0.8 s.
        m_iFlyExpected = kGiftBoosterSteps;
        m_iFlyLanded = 0;
        m_bBoosterSteps = true;
        // The first hammer leaves at once with the counter still at 0. The timer then sends
        // another hammer after 0.8 s and a rearrange after 1.6 s, so the gift holds three boosters
        // although ToolNumCall is expected to make only two steps.
        SetToolNewNumCall(ToolHammer, 1);
        m_iFlyLanded = 1;
        schedule([this](float dt) { ToolNumCall(dt); }, "ToolNumCall", kBoosterStepSeconds);
        return;
    }
    m_iFlyExpected = 0;
    m_iFlyLanded = 0;
}

void LuckyWheelLayer::ToolNumCall(float) {
    // The counter goes 1, 2, 3, and at 3 it exceeds the two expected steps, so the third tick at
    // 2.4 s stops the timer. m_iFlyExpected stays at 2, which keeps IsGiftFlying true until the
    // panel is removed.
    if (m_iFlyLanded > m_iFlyExpected) {
        unschedule("ToolNumCall");
        m_bBoosterSteps = false;
        return;
    }
    if (m_iFlyLanded == 1) SetToolNewNumCall(ToolHammer, 1);
    if (m_iFlyLanded == 2) SetToolNewNumCall(ToolRearrange, 1);
    ++m_iFlyLanded;
}

void LuckyWheelLayer::SetToolNewNumCall(int type, int count) {
    // Only in-level boosters can fly, and the picture lookup below relies on this range.
    if (type < ToolHammer || type > ToolRearrange) return;
    Sound("Music/GetReward.mp3");
    ToolNumShowLayer* panel = m_pToolPanel.get();
    // The first booster creates the panel and later ones reuse it. It slides up from 400 below,
    // passes its place by 20 and settles at 0.
    if (!panel) {
        panel = ToolNumShowLayer::create();
        if (panel) {
            panel->setPosition(0, -400);
            addChild(panel, 2, kToolPanelTag);
            panel->runAction(
                Sequence::create(MoveTo::create(0.2f, Vec2(0, 20)), MoveTo::create(0.2f, Vec2(0, 0))));
            m_pToolPanel = panel;
        }
    }
    // Without a panel the picture still flies, to a fixed point near the bottom.
    const Vec2 target = panel ? panel->GetTheToolPosition(type) : Vec2(240, 90);
    Sprite* picture = Sprite::createWithFileOrFrame(kInLevelBoosterPictures[type - 1]);
    if (!picture) {
        // Nothing to show: the booster is counted at once.
        ToolFlyOverCall(nullptr, type, count);
        return;
    }
    picture->setPosition(240, 320);
    picture->setScale(0.3f);
    addChild(picture, 2);
    const Size size = picture->getContentSize();
    if (Sprite* light = Sprite::createWithFileOrFrame("Light.png")) {
        light->setPosition(size.width / 2, size.height / 2);
        light->runAction(RepeatForever::create(RotateBy::create(3.0f, -270)));
        picture->addChild(light, -1);
    }
    // Only counts of 1 to 3 get a caption; other counts fly without one.
    if (count >= 1 && count <= 3) {
        if (Sprite* caption = Sprite::createWithFileOrFrame(formatName64("Reward_Booster_%d.png", count))) {
            caption->setPosition(size.width / 2 + 40, size.height / 2 - 50);
            picture->addChild(caption, 1);
        }
    }
    // The flight takes 0.5 + 1.0 + 0.5 = 2 s, and the booster is counted at its end. The type and
    // count are copied into the callback, so overlapping flights do not disturb each other.
    picture->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(0.5f, 1.0f), MoveTo::create(0.5f, Vec2(240, 500))),
        DelayTime::create(1.0f), Spawn::create(ScaleTo::create(0.5f, 0.5f), MoveTo::create(0.5f, target)),
        CallFuncN::create([this, type, count](Node* node) { ToolFlyOverCall(node, type, count); })));
}

void LuckyWheelLayer::ToolFlyOverCall(Node* picture, int type, int count) {
    Sound("Music/TargetShow.mp3");
    GlobalData* data = GlobalData::instance();
    // The stock rises before the panel is refreshed.
    data->setToolNum(type, BoosterStockAfter(data->getToolNum(type), count));
    ToolNumShowLayer* panel = m_pToolPanel.get();
    if (panel) panel->UpdateToolUsedNum(type, 0);
    if (picture) ContinueRemoveItself(picture);
    // The first hammer lands at 2.0 s, the second at 2.8 s and the rearrange at 3.6 s. By 2.8 s
    // the counter is already 3, so the type is tested too, or the panel would leave before the
    // rearrange arrives.
    const bool lastOfGift = m_iFlyExpected == kGiftBoosterSteps && m_iFlyLanded >= 3 && type == ToolRearrange;
    // An expected count of 0 means no gift is being counted, and then any landing may send the
    // panel away.
    if (!lastOfGift && m_iFlyExpected != 0) return;
    // With no panel to slide out, the clean-up runs directly, since no action would call it.
    if (!panel) {
        ToolLayerRemoveIt();
        return;
    }
    panel->stopAllActions();
    panel->runAction(Sequence::create(DelayTime::create(0.8f), MoveTo::create(0.3f, Vec2(0, 20)),
                                      MoveTo::create(0.2f, Vec2(0, -400)),
                                      CallFunc::create([this] { ToolLayerRemoveIt(); })));
}

void LuckyWheelLayer::ToolLayerRemoveIt() {
    if (ToolNumShowLayer* panel = m_pToolPanel.get()) panel->removeFromParentAndCleanup(true);
    // Clearing the panel, counters and flag together makes IsGiftFlying false, which allows
    // spinning and closing again. The timer is stopped too, so no late tick can start another
    // booster.
    m_pToolPanel = nullptr;
    m_iFlyExpected = 0;
    m_iFlyLanded = 0;
    m_bBoosterSteps = false;
    unschedule("ToolNumCall");
}

void LuckyWheelLayer::ContinueRemoveItself(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

// ---------------------------------------------------------------- closing

void LuckyWheelLayer::ReturnToolCallBack(Ref*) {
    Sound(kClick);
    // The wheel closes once, never while it turns (its prize comes when it stops), and never
    // while the gift's coins or boosters are on their way.
    if (m_bClosing || m_bSpinning || IsGiftFlying()) return;
    // Set before the closing animation starts, so further presses and a late video reward are
    // refused while it runs.
    m_bClosing = true;
    // The one place where the window saves the gauge. Spins and a taken gift change only
    // m_iRotateTime until then.
    GlobalData::instance()->setLuckyWheelRotateTime(m_iRotateTime);
    if (Menu* menu = m_pMenu.get()) menu->setEnabled(false);
    if (Sprite* panel = m_pCoinPanel.get()) {
        panel->stopAllActions();
        panel->runAction(MoveTo::create(0.18f, Vec2(static_cast<float>(m_iFitX) / 2 + 100, m_fHeight + 50)));
    }
    if (Sprite* dark = m_pBackdrop.get()) {
        dark->stopAllActions();
        dark->runAction(FadeTo::create(0.08f, 0));
    }
    ShrinkAway(m_pVideo.get());
    Sprite* board = m_pBoard.get();
    // Without the board there is no animation whose end could remove the window, so it goes at
    // once.
    if (!board) {
        RemoveItself();
        return;
    }
    board->stopAllActions();
    // Swells slightly to 1.11 and then shrinks. RemoveItself runs only after both steps.
    board->runAction(Sequence::create(ScaleTo::create(0.16f, 1.11f), ScaleTo::create(0.15f, 0.6f),
                                      CallFunc::create([this] { RemoveItself(); })));
}

void LuckyWheelLayer::RemoveItself() {
    // A window that has already left its parent does nothing, so the interstitial draw and the
    // map's updates are not repeated.
    if (!getParent()) return;
    // Shows an interstitial on average once in five closings.
    if (std::rand() % 5 == 0) ShowGoogleInterstitial();
    LeaveThen([this] {
        if (MapDisplayCalls* display = m_Display.get()) {
            display->SetCheckMenuNum();
            display->ButtonShowMove();
        }
    });
}

// Returns the button that would bring the window one step nearer to closing, or null while none
// may be pressed.
Node* LuckyWheelLayer::PlainWayOut() {
    // Matches the conditions under which ReturnToolCallBack refuses, and adds the open coin shop,
    // which has to be left first.
    if (m_bClosing || m_bSpinning || IsGiftFlying() || getChildByTag(kCoinShopTag)) return nullptr;
    Sprite* board = m_pBoard.get();
    // Waits for the opening animation of the board to end.
    if (board && board->getNumberOfRunningActions() > 0) return nullptr;
    // A prize on show is claimed first (it is granted already; the claim only clears the panel).
    if (m_bPrizeShown) {
        if (Menu* menu = m_pMenu.get()) {
            if (Node* claim = menu->getChildByTag(kPrizeTag)) return claim;
        }
    }
    return m_pClose.get();
}
