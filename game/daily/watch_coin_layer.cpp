/*
 * Runs a board of nine balloons where a watched rewarded video buys one pick, and an opened
 * balloon may hold a booster. Control goes round in a loop: the offer panel starts a video, its
 * reward sets m_iPickAvailable, a press on a balloon spends it, the result panel grants the prize,
 * and its OK button schedules the next offer. Slot contents, opened flags and the rest mark live
 * in GlobalData, while the pick counters belong to the window. Panels share one cover tag and one
 * panel tag, so a new one must wait until CloseCover has released them. Closing is refused while a
 * pick is unspent or a balloon is opening.
 */
#include "game/daily/watch_coin_layer.h"

#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <utility>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/scene/ui_button.h"
#include "engine/services/clock.h"
#include "game/daily/lucky_wheel_rules.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/interstitial.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/screen_layout.h"
#include "game/shop/offer_board.h"

using namespace engine;

namespace {

constexpr const char* kClick = "Music/buttonSub.mp3";
constexpr const char* kAnimation = "SweetCinemaAnimation";
// Slots run from 0 to 8, and a slot's number is also its balloon's tag on the board, so other tags
// on the board must stay outside that range.
constexpr int kSlots = 9;
// Prizes run from 1 to 5; 0 means the slot is empty.
constexpr int kPrizes = 5;

void Click() {
    MusicPlayManager::instance()->PlaySoundEffect(kClick);
}

long long Now() {
    return Clock::instance().now();
}

// A node that keeps every touch from what lies under it; `onTouch` (if any) runs when the touch
// ends.
void SwallowTouches(Node* node, std::function<void()> onTouch = {}) {
    // The listener claims each touch without testing where it fell, so a small node blocks the
    // whole screen below it and its onTouch runs for a touch anywhere.
    auto* listener = EventListenerTouchOneByOne::create();
    if (!listener || !node) return;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [](Touch*, Event*) {};
    listener->onTouchEnded = [onTouch = std::move(onTouch)](Touch*, Event*) {
        if (onTouch) onTouch();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

// The video and OK buttons breathe: a little wider and lower, then back to their own size.
void Breathe(Node* node, float out, float back) {
    // The action repeats until the node goes or its actions are stopped; the two durations make up
    // one breath, for example 0.5 + 0.4 = 0.9 s.
    if (!node) return;
    node->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(out, 1.05f, 0.95f), ScaleTo::create(back, 1.0f, 1.0f))));
}

// The shared pop of a panel: from its start scale to 1.1 in 0.12 s and 1 in 0.1 s.
void PopIn(Node* node) {
    node->runAction(Sequence::create(ScaleTo::create(0.12f, 1.1f), ScaleTo::create(0.1f, 1.0f)));
}

// May return null, and the result is not yet in the scene: the caller checks it, places it and
// adds it to a parent.
Armature* PlayAnimation(const char* movement) {
    Armature* armature = Armature::create(kAnimation);
    if (armature) armature->getAnimation()->play(movement);
    return armature;
}

}  // namespace

// Turns a stored value outside 0..5 into 0, an empty slot; a stored 7, for example, grants nothing
// and still gives a picture number within range.
int CinemaPrizeOf(int stored) {
    return stored >= 0 && stored <= kPrizes ? stored : 0;
}

// Lays the slots out three to a row, from the top left: slot 0 is at (100, 450), slot 5 at (350,
// 325) and slot 8 at (350, 200).
Vec2 CinemaBalloonPosition(int slot) {
    return Vec2(static_cast<float>(100 + 125 * (slot % 3)), static_cast<float>(450 - 125 * (slot / 3)));
}

// Prizes 1..3 raise special tools 0..2 and prizes 4 and 5 raise tools 1 and 2, so the two ranges
// need different offsets. Prize 0 changes nothing. The new stock goes through BoosterStockAfter
// instead of a plain addition.
void GrantCinemaPrize(int prize) {
    GlobalData* data = GlobalData::instance();
    switch (prize) {
        case 1:
        case 2:
        case 3:
            data->setSpecialToolNum(prize - 1, BoosterStockAfter(data->getSpecialToolNum(prize - 1), 1));
            break;
        case 4:
        case 5:
            data->setToolNum(prize - 3, BoosterStockAfter(data->getToolNum(prize - 3), 1));
            break;
        default:
            break;
    }
}

// Empty slots are ignored, so the answer can be true while balloons are still closed. A draw
// without a single prize counts as found too.
bool CinemaAllPrizesFound() {
    GlobalData* data = GlobalData::instance();
    for (int slot = 0; slot < kSlots; ++slot) {
        if (CinemaPrizeOf(data->getCinemaData(slot, 0)) >= 1 && data->getCinemaData(slot, 1) != 1)
            return false;
    }
    return true;
}

// The rest ends exactly when kRestSeconds have passed since the mark. A mark later than now gives
// a negative difference and so counts as resting.
bool CinemaResting(long long now, int restMark) {
    return now - static_cast<long long>(restMark) < WatchCoinLayer::kRestSeconds;
}

WatchCoinLayer* WatchCoinLayer::createOnMap(OpenerLink<MapDisplayCalls> display) {
    return CreateModal(new (std::nothrow) WatchCoinLayer(),
                       [&](WatchCoinLayer& made) { made.m_Display = std::move(display); });
}

bool WatchCoinLayer::init() {
    ModalStyle style;
    if (!InitModal(style)) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    m_fWidth = visible.width;
    m_fHeight = visible.height;
    m_iFitY = GlobalData::instance()->GetSizeFit(1);
    // Gives 2, 3 or 4 picks. It is drawn once per window, so a refreshed board keeps the same
    // allowance while its count of used picks starts again.
    m_iPicksPerVisit = std::rand() % 3 + 2;
    if (Sprite* background = Sprite::createWithSpriteFrameName("QV_Win_Black.png")) {
        background->setPosition(m_fWidth / 2, m_fHeight / 2);
        ScaleToCover(background, visible);
        addChild(background, -3);
        m_pBackground = background;
    }
    ShowBoardContent(false);
    // ShowBoardContent reports failure by leaving m_pBoard empty; without a board there is nothing
    // to play on, so the window is not opened.
    if (!m_pBoard) return false;
    ScheduleOffer(0.3f);
    return true;
}

Node* WatchCoinLayer::Board() const {
    return m_pBoard.get();
}

// The flag blocks balloon presses and PlainWayOut until the offer appears, and ShowVideoBoard
// clears it. Code that unschedules the offer must clear it as well, or the balloons stay dead. The
// name string is the key for unschedule and must match there.
void WatchCoinLayer::ScheduleOffer(float delay) {
    m_bOfferScheduled = true;
    scheduleOnce([this](float dt) { ShowVideoBoard(dt); }, delay, "ShowVideoBoard");
}

// ---------------------------------------------------------------- the board

void WatchCoinLayer::ShowBoardContent(bool rebuild) {
    // The old board goes first because the new one takes the same tag; its balloons, notice and
    // hint go with it.
    if (rebuild) {
        if (Sprite* old = m_pBoard.get()) old->removeFromParentAndCleanup(true);
    }
    Sprite* board = Sprite::createWithFileOrFrame("Cinema/SweetCinema_Board.png");
    if (!board) return;
    board->setPosition(m_fWidth / 2, m_fHeight / 2 + 50);
    addChild(board, 0, kBoardTag);
    // Set before the calls below, since ShowNotice and ShowBonusReward find the board through this
    // reference.
    m_pBoard = board;
    const Size bs = board->getContentSize();
    if (rebuild) {
        if (Armature* fresh = PlayAnimation("Animation4")) {
            fresh->setPosition(bs.width / 2, bs.height / 2);
            board->addChild(fresh, 3);
        }
    }
    if (QueryVideoAdStatus() == 0) ShowNotice();
    PopInBoard(board, 1.1f);
    // A new board starts with no picks used and none waiting. After a refresh this gives the
    // player the full m_iPicksPerVisit again, though a rest that has begun still holds, because
    // ShowVideoBoard reads its mark from GlobalData.
    m_iPicksUsed = 0;
    m_iPickAvailable = 0;
    ShowBonusReward();

    Menu* menu = Menu::create();
    if (!menu) return;
    menu->setPosition(0, 0);
    board->addChild(menu, 1, kBoardMenuTag);
    if (MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                     [this](Ref* sender) { NextSceneCallBack(sender); })) {
        close->setPosition(bs.width - 20, bs.height - 90);
        menu->addChild(close, 0, kCloseTag);
    }
    if (MenuItemImage* rules =
            MenuItemImage::create("Safe/RuleDisplay_Btn_0.png", "Safe/RuleDisplay_Btn_1.png",
                                  [this](Ref* sender) { TipButtonCall(sender); })) {
        rules->setPosition(40, bs.height - 120);
        rules->setScale(1.1f);
        menu->addChild(rules, 0, kRulesTag);
    }
}

// Builds the balloons from the saved slots, so prizes opened on an earlier visit show up again. An
// opened slot shows its prize's picture, or picture 0 if it was empty.
void WatchCoinLayer::ShowBonusReward() {
    Sprite* board = m_pBoard.get();
    if (!board) return;
    GlobalData* data = GlobalData::instance();
    for (int slot = 0; slot < kSlots; ++slot) {
        const int prize = CinemaPrizeOf(data->getCinemaData(slot, 0));
        const bool opened = data->getCinemaData(slot, 1) == 1;
        // Drawn for every slot, opened or not, so that a board looks the same for the same draws.
        const int r = std::rand() % 5;
        // One balloon in five leans 30 degrees, one in five leans the other way, and the rest
        // stand straight.
        const float angle = r == 0 ? 30.0f : r == 1 ? -30.0f : 0.0f;
        const std::string picture = opened ? formatName64("Cinema/SweetCinema_Reward%d.png", prize)
                                           : std::string("Cinema/SweetCinema_Ballon.png");
        ui::Button* balloon = ui::Button::create(picture, picture);
        if (!balloon) continue;
        balloon->setPosition(CinemaBalloonPosition(slot));
        if (opened) {
            if (prize >= 1) balloon->setScale(0.6f);
        } else {
            balloon->setRotation(angle);
            if (Sprite* query = Sprite::createWithFileOrFrame("Cinema/SweetCinema_Ballon_Query.png")) {
                const Size s = balloon->getContentSize();
                query->setPosition(s.width / 2, s.height / 2);
                // The child turns with its balloon, so the opposite angle keeps it upright: 30 and
                // -30 add up to 0.
                query->setRotation(-angle);
                balloon->addChild(query, 1);
            }
        }
        // Opened slots take presses too: with no pick waiting, a press on one leads to the video
        // offer just as a closed balloon does.
        balloon->setTouchEnabled(true);
        balloon->addTouchEventListener([this, slot](Ref*, ui::Widget::TouchEventType type) {
            if (type == ui::Widget::TouchEventType::ENDED) WatchBoardButtonCall(slot);
        });
        board->addChild(balloon, 2, slot);
    }
}

void WatchCoinLayer::ShowNotice() {
    Sprite* board = m_pBoard.get();
    // At most one notice is up. Its tag is also read elsewhere, to decide whether the rest mark is
    // still to be written.
    if (!board || board->getChildByTag(kNoticeTag)) return;
    if (Sprite* notice = Sprite::createWithFileOrFrame("Cinema/SweetCinema_Tip_No_ads.png")) {
        notice->setPosition(board->getContentSize().width / 2, 80);
        board->addChild(notice, 1, kNoticeTag);
    }
}

// ---------------------------------------------------------------- covers and panels

void WatchCoinLayer::AddCover() {
    Sprite* cover = Sprite::createWithSpriteFrameName("QV_Win_Black.png");
    if (!cover) return;
    cover->setPosition(m_fWidth / 2, m_fHeight / 2);
    ScaleToCover(cover, Size(m_fWidth, m_fHeight));
    cover->setOpacity(100);
    cover->runAction(FadeTo::create(0.2f, 255));
    addChild(cover, 2, kCoverTag);
    SwallowTouches(cover);
}

// The caller must add a cover first. A start scale of 0.7 makes the panel grow into place, while
// 1.0 gives just a short swell.
Sprite* WatchCoinLayer::AddPanel(const char* picture, float startScale) {
    Sprite* panel = Sprite::createWithFileOrFrame(picture);
    if (!panel) return nullptr;
    panel->setPosition(m_fWidth / 2, m_fHeight / 2);
    panel->setScale(startScale);
    PopIn(panel);
    addChild(panel, 2, kPanelTag);
    return panel;
}

// Sends the cover and its panel away and returns whether a cover was up, which NextSceneCallBack
// uses to tell closing a panel from closing the window. With the tags released, a new panel can
// open while the old one is still shrinking.
bool WatchCoinLayer::CloseCover() {
    Node* cover = getChildByTag(kCoverTag);
    if (!cover) return false;
    // Untagged at once: the panel is leaving, a second press finds nothing to close.
    cover->setTag(Node::INVALID_TAG);
    cover->stopAllActions();
    cover->runAction(Sequence::create(FadeTo::create(0.1f, 0), RemoveSelf::create()));
    if (Node* panel = getChildByTag(kPanelTag)) {
        panel->setTag(Node::INVALID_TAG);
        // The panel stays visible for another 0.31 s; its buttons must not answer during that
        // time.
        if (auto* menu = dynamic_cast<Menu*>(panel->getChildByTag(kPanelMenuTag))) menu->setEnabled(false);
        panel->stopAllActions();
        panel->runAction(Sequence::create(ScaleTo::create(0.16f, 1.1f), ScaleTo::create(0.15f, 0.7f),
                                          RemoveSelf::create()));
    }
    return true;
}

// Reached from the scheduled offer and directly from a balloon press. It shows the watch offer, or
// a panel with just an OK button when the rest is running or no video is ready.
void WatchCoinLayer::ShowVideoBoard(float) {
    m_bOfferScheduled = false;
    // The flag is cleared before this return, so an offer that finds the window closing or another
    // panel up does not leave the balloons blocked.
    if (m_bClosing || getChildByTag(kCoverTag)) return;
    AddCover();
    const bool noVideo =
        CinemaResting(Now(), GlobalData::instance()->getCinemaOverTime(0)) || QueryVideoAdStatus() == 0;
    Menu* menu = Menu::create();
    if (!menu) return;
    menu->setPosition(0, 0);
    if (noVideo) {
        Sprite* panel = AddPanel("Gift_blankArea.png", 0.7f);
        if (!panel) return;
        const Size ps = panel->getContentSize();
        if (Sprite* tip = Sprite::createWithFileOrFrame("Cinema/SweetCinema_Tip_No_ads_1.png")) {
            // The fit is divided as an integer before the cast: a fit of 100 adds 33, not 33.3.
            tip->setPosition(ps.width / 2, static_cast<float>(m_iFitY / 3) + 180);
            panel->addChild(tip, 1);
        }
        panel->addChild(menu, 1, kPanelMenuTag);
        if (MenuItemImage* ok =
                MenuItemImage::create("Cinema/SweetCinema_OK_Btn0.png", "Cinema/SweetCinema_OK_Btn1.png",
                                      [this](Ref* sender) { NextSceneCallBack(sender); })) {
            ok->setPosition(ps.width / 2, static_cast<float>(-(m_iFitY / 3)));
            menu->addChild(ok, 0, kNoVideoOkTag);
            Breathe(ok, 0.5f, 0.4f);
        }
        return;
    }
    Sprite* panel = AddPanel("Cinema/SweetCinema_Reward.png", 0.7f);
    if (!panel) return;
    const Size ps = panel->getContentSize();
    panel->addChild(menu, 1, kPanelMenuTag);
    Vec2 titleAt(ps.width / 2, static_cast<float>(m_iFitY / 3) + 350);
    // Stays 0 if the title picture is missing, so the close button below still gets a place near
    // the panel's middle.
    float titleHalf = 0;
    if (Sprite* title = Sprite::createWithFileOrFrame("Cinema/SweetCinema_Board_Title.png")) {
        title->setPosition(titleAt);
        panel->addChild(title, 1);
        titleHalf = title->getContentSize().width / 2;
    }
    if (Sprite* light = Sprite::createWithFileOrFrame("Light.png")) {
        light->setPosition(ps.width / 2, ps.height / 2);
        light->runAction(RepeatForever::create(RotateBy::create(4.0f, -270)));
        panel->addChild(light, -2);
    }
    if (MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                     [this](Ref* sender) { NextSceneCallBack(sender); })) {
        close->setPosition(titleAt.x + titleHalf + 20, titleAt.y + 20);
        menu->addChild(close, 0, kPanelCloseTag);
    }
    if (MenuItemImage* watch =
            MenuItemImage::create("Cinema/SweetCinema_Watch_Btn0.png", "Cinema/SweetCinema_Watch_Btn1.png",
                                  [this](Ref* sender) { ToolBuyCallBack(sender); })) {
        watch->setPosition(ps.width / 2, static_cast<float>(-(m_iFitY / 3)) - 90);
        menu->addChild(watch, 0, kWatchTag);
        Breathe(watch, 0.55f, 0.4f);
    }
}

// Offers a new draw once the prizes are found. The panel has no close button: pressing refresh is
// the way on, through GetRewardCallNext.
void WatchCoinLayer::ShowFreshBoard(float) {
    if (m_bClosing || getChildByTag(kCoverTag)) return;
    AddCover();
    Sprite* panel = Sprite::createWithFileOrFrame("Cinema/SweetCinema_Tip_Refresh.png");
    if (!panel) return;
    panel->setPosition(m_fWidth / 2, m_fHeight / 2 + 70 + static_cast<float>(m_iFitY / 4));
    addChild(panel, 2, kPanelTag);
    Menu* menu = Menu::create();
    if (!menu) return;
    menu->setPosition(0, 0);
    panel->addChild(menu, 1, kPanelMenuTag);
    if (MenuItemImage* refresh = MenuItemImage::create("Cinema/SweetCinema_Refresh_Btn0.png",
                                                       "Cinema/SweetCinema_Refresh_Btn1.png",
                                                       [this](Ref* sender) { GetRewardCallNext(sender); })) {
        refresh->setPosition(panel->getContentSize().width / 2, static_cast<float>(-(m_iFitY / 3)) - 90);
        menu->addChild(refresh, 0, kRefreshTag);
    }
}

// ---------------------------------------------------------------- videos and picks

void WatchCoinLayer::ToolBuyCallBack(Ref*) {
    // The waiting animation marks a request under way, so a second press does not start another.
    // It stays until VideoRewarded or VideoFailed removes it.
    if (getChildByTag(kWaitingTag) || m_bClosing) return;
    Click();
    if (Armature* waiting = PlayAnimation("Animation5")) {
        waiting->setPosition(m_fWidth / 2, m_fHeight / 2);
        addChild(waiting, 3, kWaitingTag);
    }
    scheduleOnce([this](float dt) { StartShowVideoAds(dt); }, 0.9f, "StartShowVideoAds");
}

void WatchCoinLayer::StartShowVideoAds(float) {
    // The window may have begun to close during the 0.9 s delay.
    if (m_bClosing) return;
    StartRewardedVideo(this, OpenerLink<RewardedVideoAsker>(this), VideoButton::PrizeBoard);
}

// Grants the single pick and clears the way to the balloons. The pick is set to 1, not added, so
// picks never pile up.
void WatchCoinLayer::VideoRewarded(VideoButton button) {
    if (button != VideoButton::PrizeBoard || m_bClosing) return;
    m_iPickAvailable = 1;
    CloseCover();
    removeChildByTag(kWaitingTag);
    Sprite* board = m_pBoard.get();
    if (!board || board->getChildByTag(kHintTag)) return;
    if (Armature* hint = PlayAnimation("Animation1")) {
        hint->setPosition(board->getContentSize().width / 2, -20);
        board->addChild(hint, 1, kHintTag);
    }
}

// The offer panel stays up, so the player can press watch again or close it.
void WatchCoinLayer::VideoFailed(VideoButton) {
    removeChildByTag(kWaitingTag);
}

// A press on a slot has three outcomes: with a pick waiting it opens the balloon; with picks left
// in the allowance it offers a video or shows the notice; with none left it starts the rest. It
// does nothing while an offer is due, a video is polled, a balloon is opening or a panel is up.
void WatchCoinLayer::WatchBoardButtonCall(int slot) {
    Sprite* board = m_pBoard.get();
    if (!board || m_bClosing || m_bOfferScheduled || IsPollingVideo(this) ||
        board->getChildByTag(kRevealTag) || getChildByTag(kCoverTag) || slot < 0 || slot >= kSlots)
        return;
    GlobalData* data = GlobalData::instance();
    if (m_iPickAvailable) {
        if (data->getCinemaData(slot, 1) == 1) return;
        Node* balloon = board->getChildByTag(slot);
        const Vec2 at = balloon ? balloon->getPosition() : CinemaBalloonPosition(slot);
        // Its job is done once a balloon is chosen; VideoRewarded would not add a new hint while
        // this one is still there.
        board->removeChildByTag(kHintTag);
        if (Armature* reveal = PlayAnimation("Animation2")) {
            reveal->setPosition(at + Vec2(20, 0));
            board->addChild(reveal, 3, kRevealTag);
        }
        if (balloon) {
            // Gives up the slot's tag at once, because the opened picture added below takes it
            // while the balloon is still on the board for 0.3 s.
            balloon->setTag(Node::INVALID_TAG);
            if (auto* button = dynamic_cast<ui::Widget*>(balloon)) button->setTouchEnabled(false);
            balloon->runAction(Sequence::create(DelayTime::create(0.3f), RemoveSelf::create()));
        }
        const int prize = CinemaPrizeOf(data->getCinemaData(slot, 0));
        const std::string picture = formatName64("Cinema/SweetCinema_Reward%d.png", prize);
        if (ui::Button* shown = ui::Button::create(picture, picture)) {
            shown->setPosition(at);
            shown->setScale(0);
            shown->setTouchEnabled(true);
            shown->addTouchEventListener([this, slot](Ref*, ui::Widget::TouchEventType type) {
                if (type == ui::Widget::TouchEventType::ENDED) WatchBoardButtonCall(slot);
            });
            board->addChild(shown, 2, slot);
            // The prize appears after 0.7 s and grows for 0.3 s, so the result comes one second
            // after the press. Until then the reveal tag blocks other presses and the close.
            shown->runAction(Sequence::create(DelayTime::create(0.7f),
                                              ScaleTo::create(0.3f, prize >= 1 ? 0.55f : 1.0f),
                                              CallFunc::create([this, slot] { ShowRewardResult(slot); })));
        } else {
            // Without a picture there is no action to wait for, so the result is handled at once
            // and the pick is not lost.
            ShowRewardResult(slot);
        }
        // The pick is spent here, whichever way the result is reached.
        m_iPickAvailable = 0;
        return;
    }
    if (m_iPicksUsed < m_iPicksPerVisit) {
        if (QueryVideoAdStatus() == 1) {
            board->removeChildByTag(kNoticeTag);
            ShowVideoBoard(0);
        } else {
            ShowNotice();
        }
        return;
    }
    // The notice doubles as a guard: once it is up, more presses do not move the rest mark forward
    // and so do not lengthen the rest.
    if (!board->getChildByTag(kNoticeTag)) {
        ShowNotice();
        data->setCinemaOverTime(0, static_cast<int>(Now()));
    }
}

void WatchCoinLayer::ShowRewardResult(int slot) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/GetReward.mp3");
    GlobalData* data = GlobalData::instance();
    Sprite* board = m_pBoard.get();
    // Lifts the block on presses and closing; the cover added below takes over from it.
    if (board) board->removeChildByTag(kRevealTag);
    // The slot is opened and its prize granted before anything is shown, so that nothing of a
    // pick is lost if a picture is missing.
    data->setCinemaData(slot, 1, 1);
    const int prize = CinemaPrizeOf(data->getCinemaData(slot, 0));
    ++m_iPicksUsed;
    GrantCinemaPrize(prize);
    // The slot is already saved and the prize granted, so just the panel is skipped.
    if (m_bClosing) return;
    AddCover();
    const float third = static_cast<float>(m_iFitY / 3);
    // The formatted name is a temporary that lives until this call ends, so AddPanel must use the
    // picture name before it returns and not keep the pointer.
    Sprite* panel = AddPanel(
        prize >= 1 ? formatName64("Cinema/SweetCinema_Reward%d.png", prize).c_str() : "Gift_blankArea.png",
        1.0f);
    if (!panel) return;
    const Size ps = panel->getContentSize();
    if (prize >= 1) {
        if (Sprite* tip = Sprite::createWithFileOrFrame("Cinema/SweetCinema_Tip_GetReward.png")) {
            tip->setPosition(ps.width / 2, 330 + third);
            panel->addChild(tip, 1);
        }
        if (Armature* glow = PlayAnimation("Animation3")) {
            // The negative z-order below puts the glow behind the prize picture.
            glow->setPosition(ps.width / 2, ps.height / 2);
            panel->addChild(glow, -2);
        }
    } else if (Sprite* tip = Sprite::createWithFileOrFrame("Cinema/SweetCinema_Tip_Empty.png")) {
        tip->setPosition(ps.width / 2, 180 + third);
        panel->addChild(tip, 1);
    }
    Menu* menu = Menu::create();
    if (!menu) return;
    menu->setPosition(0, 0);
    panel->addChild(menu, 1, kPanelMenuTag);
    if (MenuItemImage* ok =
            MenuItemImage::create("Cinema/SweetCinema_OK_Btn0.png", "Cinema/SweetCinema_OK_Btn1.png",
                                  [this](Ref* sender) { GetRewardCallNext(sender); })) {
        ok->setPosition(ps.width / 2, prize >= 1 ? -third - 90 : -third);
        menu->addChild(ok, 0, kResultOkTag);
    }
}

// Serves both the result's OK button and the refresh button; the sender's tag tells them apart.
// With an allowance of 3, the first two results schedule another offer if a video is ready, and
// the third starts the rest.
void WatchCoinLayer::GetRewardCallNext(Ref* sender) {
    Click();
    if (m_bClosing) return;
    CloseCover();
    Sprite* board = m_pBoard.get();
    if (m_iPicksUsed < m_iPicksPerVisit) {
        // The delay is longer than the 0.31 s in which the old panel leaves, and on a refresh
        // longer than the board's equal shrink, so the offer opens over the rebuilt board.
        if (QueryVideoAdStatus() == 1) ScheduleOffer(0.45f);
    } else if (board && !board->getChildByTag(kNoticeTag)) {
        ShowNotice();
        GlobalData::instance()->setCinemaOverTime(0, static_cast<int>(Now()));
    }
    auto* item = dynamic_cast<Node*>(sender);
    if (item && item->getTag() == kRefreshTag) {
        // The new draw must be stored before the rebuild, since ShowBonusReward reads the slots
        // from GlobalData.
        GlobalData::instance()->FreshCinemaData();
        if (board) {
            board->stopAllActions();
            board->runAction(Sequence::create(ScaleTo::create(0.16f, 1.1f), ScaleTo::create(0.15f, 0.7f),
                                              CallFunc::create([this] { ShowBoardContent(true); })));
        } else {
            ShowBoardContent(true);
        }
        return;
    }
    if (CinemaAllPrizesFound()) {
        // The offer scheduled above would fall due at the same 0.45 s, and whichever panel came
        // first would keep the other from opening; the refresh panel takes its place.
        unschedule("ShowVideoBoard");
        m_bOfferScheduled = false;
        scheduleOnce([this](float dt) { ShowFreshBoard(dt); }, 0.45f, "ShowFreshBoard");
    }
}

// ---------------------------------------------------------------- rules and closing

void WatchCoinLayer::TipButtonCall(Ref* sender) {
    Click();
    Sprite* board = m_pBoard.get();
    if (!board) return;
    // The rules button works as a toggle: pressed while the picture is up, it takes the picture
    // down.
    if (Node* shown = board->getChildByTag(kRulePictureTag)) {
        shown->removeFromParentAndCleanup(true);
        return;
    }
    auto* button = dynamic_cast<Node*>(sender);
    Sprite* rules = Sprite::createWithFileOrFrame("Cinema/SweetCinema_Rule.png");
    if (!rules) return;
    const Vec2 at = button ? button->getPosition() : Vec2(40, board->getContentSize().height - 120);
    // Anchored at its top edge near the left corner, so the picture hangs below the button and
    // spreads to the right.
    rules->setAnchorPoint(Vec2(0.1f, 1.0f));
    rules->setPosition(at.x, at.y - 20);
    board->addChild(rules, 3, kRulePictureTag);
    // A weak reference, because the picture may already have been removed by the toggle or with
    // its board by the time the touch ends.
    WeakRef<Sprite> held(rules);
    SwallowTouches(rules, [held] {
        if (Sprite* shown = held.get()) shown->removeFromParentAndCleanup(true);
    });
}

// Shared by the close buttons and the no-video OK button. Closing the watch offer returns to the
// board, while OK on the no-video panel goes on to close the whole window.
void WatchCoinLayer::NextSceneCallBack(Ref* sender) {
    Click();
    if (m_bClosing) return;
    auto* item = dynamic_cast<Node*>(sender);
    if (CloseCover() && !(item && item->getTag() == kNoVideoOkTag)) return;
    Sprite* board = m_pBoard.get();
    // A pick not yet used, or a balloon opening, keeps the board up: its prize is still coming.
    if (m_iPickAvailable || (board && board->getChildByTag(kRevealTag))) return;
    // Set before the timers are stopped and the board shrinks, so callbacks that still arrive
    // during the 0.31 s find the window closing and do nothing more.
    m_bClosing = true;
    unschedule("ShowVideoBoard");
    unschedule("ShowFreshBoard");
    m_bOfferScheduled = false;
    if (Sprite* background = m_pBackground.get()) background->runAction(FadeTo::create(0.08f, 0));
    // A rebuild that could not create its picture leaves no board to animate, so the window leaves
    // at once.
    if (!board) {
        RemoveItself();
        return;
    }
    board->stopAllActions();
    board->runAction(Sequence::create(ScaleTo::create(0.16f, 1.1f), ScaleTo::create(0.15f, 0.7f),
                                      CallFunc::create([this] { RemoveItself(); })));
}

void WatchCoinLayer::RemoveItself() {
    // Does nothing if the window has already been taken out of the scene.
    if (!getParent()) return;
    LeaveThen([this] {
        // The link can be empty, as when the map display has gone; the interstitial chance of one
        // in five does not depend on it.
        if (MapDisplayCalls* display = m_Display.get()) {
            display->SetCheckMenuNum();
            display->ButtonShowMove();
        }
        if (std::rand() % 5 == 0) ShowGoogleInterstitial();
    });
}

// Returns the button that leads one step back from the present state, or null while something is
// under way that must finish first.
Node* WatchCoinLayer::PlainWayOut() {
    if (m_bClosing || m_bOfferScheduled || getChildByTag(kWaitingTag) || IsPollingVideo(this)) return nullptr;
    Sprite* board = m_pBoard.get();
    if (!board || m_iPickAvailable || board->getChildByTag(kRevealTag)) return nullptr;
    if (Node* panel = getChildByTag(kPanelTag)) {
        Node* menu = panel->getChildByTag(kPanelMenuTag);
        if (!menu) return nullptr;
        // The watch button is not among these, so the way out of the offer is its close button. On
        // the refresh panel it is the refresh button itself.
        for (int tag : {kNoVideoOkTag, kPanelCloseTag, kResultOkTag, kRefreshTag})
            if (Node* button = menu->getChildByTag(tag)) return button;
        return nullptr;
    }
    // A panel still leaving keeps its cover (untagged) until it has gone.
    for (Node* child : getChildren())
        if (child->getLocalZOrder() == 2) return nullptr;
    Node* menu = board->getChildByTag(kBoardMenuTag);
    return menu ? menu->getChildByTag(kCloseTag) : nullptr;
}
