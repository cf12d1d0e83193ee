/*
 * Runs the daily bonus board as a chain of timed steps. init settles the day's streak and, when a
 * reward is due, timers lead through TheBarProgressRun to TheRewardsShow, which puts up the claim
 * buttons. The plain button and the video's reward both end in ClaimCallback, where m_bClaimed
 * lets one grant through. Coins are paid piece by piece as they land, with m_iCoinExpected and
 * m_iCoinLanded tracking what is still owed, and onExit pays the rest. The close button starts
 * disabled; once EnableClose has unlocked it, GuanbiCallback plays the closing sequence and
 * leaves.
 */
#include "game/daily/daily_bonus_layer.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/services/clock.h"
#include "game/daily/daily_bonus_rules.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/screen_layout.h"

using namespace engine;

namespace {

constexpr std::uint8_t kLayerOpacity = 128;
constexpr std::uint8_t kDimOpacity = 200;
constexpr float kShrink = 0.2f;
// The same key starts and stops the repeating coin sound, so both calls must use it.
constexpr const char* kCoinSoundKey = "CoinSoundCall";

void Sound(const char* file) {
    MusicPlayManager::instance()->PlaySoundEffect(file);
}

// The day pictures' places on the board, as offsets from its bottom centre.
const Vec2 kDayAt[7] = {{-127, 395}, {0, 395}, {123, 395}, {-127, 250}, {0, 250}, {123, 250}, {0, 105}};

}  // namespace

DailyBonusLayer* DailyBonusLayer::create(OpenerLink<MapDisplayCalls> display) {
    return CreateFor(new (std::nothrow) DailyBonusLayer(), std::move(display));
}

bool DailyBonusLayer::init() {
    ModalStyle style;
    style.backdropOpacity = kLayerOpacity;
    if (!InitModal(style)) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    m_fWidth = visible.width;
    m_fHeight = visible.height;
    GlobalData* data = GlobalData::instance();
    m_iFitX = data->GetSizeFit(0);
    m_iFitY = data->GetSizeFit(1);
    m_iWindowType = data->getWindowType();

    // The new-day rule: the record, the streak and the resets are written at once, before
    // anything is claimed.
    const LocalDate today = Clock::instance().localDate();
    // The saved date and streak are read here, before the branch below overwrites them with
    // today's.
    const DayChange change = NewDayRule(data->GetTimeRecordMonth(), data->GetTimeRecordDay(),
                                        data->GetTheDayReward(), today.month, today.day);
    m_bNewDay = change.newDay;
    m_iDay = change.streak;
    if (m_bNewDay) {
        // Done only on a new day, so another opening on the same day does not run the resets
        // again.
        data->setTimeRecord(today.month, today.day);
        data->setTheDayReward(m_iDay);
        RunDailyResets(static_cast<unsigned>(Clock::instance().now()));
    }
    // A saved streak outside the week names no reward: the board only shows the week.
    m_bShowReward = (m_bNewDay || m_iWindowType == WindowTypeDailyPopup) && ValidStreakDay(m_iDay);

    Sprite* board = Sprite::createWithFileOrFrame("DailyRewards_Board.png");
    if (!board) return false;
    board->setPosition(m_fWidth / 2, m_fHeight / 2 + 40);
    addChild(board, 0, kBoardTag);
    m_pBoard = board;
    const Size bs = board->getContentSize();
    if (Sprite* title = Sprite::createWithFileOrFrame("DailyRewards_Txt_1.png")) {
        title->setPosition(bs.width / 2, bs.height - 97);
        board->addChild(title, 2);
    }
    m_pClose = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                     [this](Ref* s) { GuanbiCallback(s); });
    if (!m_pClose) return false;
    m_pClose->setTag(kCloseTag);
    m_pClose->setPosition(bs.width - 10, bs.height - 50);
    // Stays disabled while a reward is waiting; with none to show, the end of init enables it.
    m_pClose->setEnabled(false);
    if (Menu* menu = Menu::createWithItem(m_pClose.get())) {
        // With the menu at the board's origin, the button's position counts in board coordinates
        // and the button scales with the board.
        menu->setPosition(0, 0);
        board->addChild(menu, 1, kCloseMenuTag);
    }
    for (int d = 1; d <= 7; ++d) {
        // With a streak of 3, days 1 to 3 get the reward picture and days 4 to 7 the gift pack.
        const std::string name =
            formatName64(d <= m_iDay ? "DailyRewards_Reward_%d.png" : "DailyRewards_GiftPack_%d.png", d);
        if (Sprite* day = Sprite::createWithFileOrFrame(name)) {
            day->setPosition(bs.width / 2 + kDayAt[d - 1].x, kDayAt[d - 1].y);
            // TheRewardsShow finds the picture again by this tag; 1 to 7 stay clear of the close
            // menu's 10 and the tip's 11.
            board->addChild(day, 2, d);
        }
    }
    board->setScale(0.7f);
    board->runAction(Sequence::create(ScaleTo::create(0.17f, 1.05f), ScaleTo::create(0.12f, 1.0f)));

    // The wait of 0.7 s outlasts the board's opening bounce of 0.17 + 0.12 = 0.29 s.
    if (m_bShowReward)
        scheduleOnce([this](float dt) { TheBarProgressRun(dt); }, 0.7f, "TheBarProgressRun");
    else
        EnableClose();
    schedule([this](float dt) { TheTipTextTrans(dt); }, "TheTipTextTrans", 4.5f);
    return true;
}

void DailyBonusLayer::onExit() {
    unscheduleAllCallbacks();
    // Taken away with coins still in the air (the scene replaced): they reach the purse all the
    // same, as the close itself waits for them.
    if (m_iCoinExpected > m_iCoinLanded) {
        // The argument is the amount to add, not a new balance. With 10 pieces expected, 4 landed
        // and a value of 20, the remaining 6 pay 120 at once.
        GlobalData::instance()->setTotalCoin((m_iCoinExpected - m_iCoinLanded) * m_iCoinValue);
        // Cleared so that a second exit cannot pay the same pieces again.
        m_iCoinExpected = m_iCoinLanded = 0;
    }
    ModalDialog::onExit();
    // From here on m_pClose is null, which is why EnableClose, GuanbiCallback and PlainWayOut test
    // it.
    m_pClose = nullptr;
}

void DailyBonusLayer::EnableClose() {
    if (m_pClose) m_pClose->setEnabled(true);
}

void DailyBonusLayer::TheTipTextTrans(float) {
    Sprite* board = m_pBoard.get();
    if (!board) return;
    // The toggle starts at 0, so the first run shows text 2, the next text 1, and so on in turn.
    const int number = 2 - m_iTipToggle;
    m_iTipToggle = 1 - m_iTipToggle;
    if (Node* old = m_pTip.get()) old->removeFromParent();
    if (Sprite* tip = Sprite::createWithFileOrFrame(formatName64("DailyRewards_Txt_%d.png", number))) {
        tip->setPosition(board->getContentSize().width / 2, board->getContentSize().height - 100);
        board->addChild(tip, 1, kTipTag);
        m_pTip = tip;
    }
}

// The gift opens.
void DailyBonusLayer::TheBarProgressRun(float) {
    Sound("Music/DailyReward_OpenGift.mp3");
    if (Sprite* dim = Sprite::createWithFileOrFrame("QV_Win_Black.png")) {
        dim->setPosition(m_fWidth / 2, m_fHeight / 2);
        dim->setOpacity(kDimOpacity);
        ScaleToCover(dim, Size(m_fWidth, m_fHeight));
        addChild(dim, 1, kDimTag);
    }
    if (Armature* gift = Armature::create("liwuhe_1")) {
        gift->setPosition(m_fWidth / 2, m_fHeight / 2 - 20);
        addChild(gift, 2, kGiftTag);
        // Animation indexes start at 0 and the streak at 1, so day 1 plays index 0.
        gift->getAnimation()->playWithIndex(m_iDay - 1);
    }
    // Counted from init, the reward appears after 0.7 + 1.4 = 2.1 s.
    scheduleOnce([this](float dt) { TheRewardsShow(dt); }, 1.4f, "TheRewardsShow");
}

// The day's reward and the claim buttons.
void DailyBonusLayer::TheRewardsShow(float) {
    const DailyReward& reward = DailyRewardOf(m_iDay);
    m_iKind = reward.kind;
    if (Sprite* picture = Sprite::createWithFileOrFrame(reward.picture)) {
        picture->setPosition(m_fWidth / 2, static_cast<float>(m_iFitY + 370));
        picture->setScale(0.3f);
        addChild(picture, 2, kRewardTag);
        picture->runAction(
            Spawn::create(MoveTo::create(0.2f, Vec2(m_fWidth / 2, static_cast<float>(m_iFitY + 530))),
                          ScaleTo::create(0.2f, 0.9f)));
        // The light and the caption are children of the picture, so they move and grow with it and
        // later shrink with it in ClaimCallback.
        const Size ps = picture->getContentSize();
        if (Sprite* light = Sprite::createWithFileOrFrame("Light.png")) {
            light->setPosition(ps.width / 2, ps.height / 2);
            picture->addChild(light, -1);
            light->runAction(RepeatForever::create(RotateBy::create(3.0f, -270)));
        }
        if (Sprite* caption = Sprite::createWithFileOrFrame(reward.caption)) {
            caption->setPosition(ps.width / 2, ps.height / 2 - 72);
            picture->addChild(caption, 1);
        }
        m_pReward = picture;
    }
    if (Sprite* board = m_pBoard.get()) {
        if (Node* old = board->getChildByTag(m_iDay)) {
            // The position is copied before the old picture is removed, since removal may free it;
            // the new picture takes over both place and tag.
            const Vec2 at = old->getPosition();
            old->removeFromParent();
            if (Sprite* taken =
                    Sprite::createWithFileOrFrame(formatName64("DailyRewards_Reward_%d.png", m_iDay))) {
                taken->setPosition(at);
                board->addChild(taken, 2, m_iDay);
            }
        }
    }
    MenuItemImage* triple = MenuItemImage::create("DailyRewards_Claimx3_0.png", "DailyRewards_Claimx3_1.png",
                                                  [this](Ref* s) { WatchVideoCall(s); });
    MenuItemImage* claim = MenuItemImage::create("DailyRewards_Claim_1.png", "DailyRewards_Claim_1.png",
                                                 [this](Ref* s) { ClaimCallback(s); });
    // Both buttons or neither: if one cannot be created there is no menu, and the branch below
    // unlocks the close.
    Menu* menu = triple && claim ? Menu::create(triple, claim, nullptr) : nullptr;
    if (!menu) {
        // Without its buttons the reward cannot be taken: the board can at least be closed.
        EnableClose();
    } else {
        const float halfFit = static_cast<float>(m_iFitY / 2);
        menu->setPosition(0, 0);
        addChild(menu, 2, kClaimMenuTag);
        triple->setTag(kClaimTripleTag);
        triple->setPosition(m_fWidth / 2, halfFit + 230);
        triple->setScale(0);
        claim->setTag(kClaimTag);
        claim->setPosition(m_fWidth / 2, halfFit + 130);
        claim->setScale(0);
        // The button reaches full size after 0.7 + 0.3 = 1.0 s. PlainWayOut relies on this action
        // ending, and on its final 0.8 being above the 0.5 tested there.
        claim->runAction(Sequence::create(DelayTime::create(0.7f), ScaleTo::create(0.3f, 0.8f)));
        // Any status but 1 hides the triple button and lifts the plain one from halfFit + 130 to
        // halfFit + 160.
        if (QueryVideoAdStatus() != 1) {
            claim->setPositionY(claim->getPositionY() + 30);
            triple->setVisible(false);
        } else {
            // The button starts at scale 0, so the first 0.6 s of the pulse also serve as its
            // entrance.
            Action* pulse = RepeatForever::create(
                Sequence::create(ScaleTo::create(0.6f, 1.05f), ScaleTo::create(0.6f, 1.0f)));
            pulse->setTag(kPulseActionTag);
            triple->runAction(pulse);
        }
        m_pClaim = claim;
        m_pClaimTriple = triple;
    }
    const LocalDate today = Clock::instance().localDate();
    VipCardDayChange(today.year, today.month, today.day);
}

void DailyBonusLayer::ClaimCallback(Ref* sender) {
    // One grant per board: a second press during the buttons' shrink, or a plain claim while
    // the triple video plays and its reward later, give nothing more.
    if (m_bClaimed || m_bClosing || !m_bShowReward) return;
    // Set before anything is granted, so that a further call is turned away from this point on.
    m_bClaimed = true;
    Sound("Music/GetReward.mp3");
    const DailyReward& reward = DailyRewardOf(m_iDay);
    // A reward of 50 gives 50 for the pressed button and 150 for the null sender that
    // VideoRewarded passes.
    const int total = reward.amount * (sender ? 1 : 3);
    GlobalData* data = GlobalData::instance();
    bool coinsFly = false;
    // Kinds 1 to 3 are tools kept in slots 0 to 2 and credited at once; any other kind is paid in
    // coins through the flying pieces.
    if (reward.kind >= 1 && reward.kind <= 3) {
        data->setSpecialToolNum(reward.kind - 1, data->getSpecialToolNum(reward.kind - 1) + total);
    } else {
        SetCoinFlyNumCall(BonusCoinPieceValue(total), total);
        // False when no piece is in flight, either because there was none to send or because none
        // could be created and each was paid on the spot. The close is then unlocked at the end of
        // this method.
        coinsFly = m_iCoinExpected > m_iCoinLanded;
    }
    auto shrink = [](Node* node) {
        if (!node) return;
        // The triple button's pulse repeats forever and would keep setting the scale against the
        // shrink.
        node->stopAllActions();
        node->runAction(ScaleTo::create(kShrink, 0));
    };
    shrink(m_pReward.get());
    shrink(m_pClaim.get());
    shrink(m_pClaimTriple.get());
    shrink(getChildByTag(kGiftTag));
    if (Node* dim = getChildByTag(kDimTag)) dim->runAction(FadeTo::create(0.3f, 0));
    // The close waits for the last coin, so that every coin shown reaches the purse.
    if (!coinsFly) EnableClose();
}

void DailyBonusLayer::WatchVideoCall(Ref*) {
    Sound("Music/buttonSub.mp3");
    // The poll test keeps a second press from starting another video while one is still awaited.
    if (m_bClaimed || m_bClosing || IsPollingVideo(this)) return;
    StartRewardedVideo(this, this, VideoButton::DailyBonus);
}

void DailyBonusLayer::VideoRewarded(VideoButton) {
    // If the plain claim went through while the video ran, m_bClaimed stops this call and nothing
    // is added.
    ClaimCallback(nullptr);
}

void DailyBonusLayer::SetCoinFlyNumCall(int value, int amount) {
    const int n = BonusCoinPieces(value, amount);
    // Both counts are cleared before the early return, so that ClaimCallback sees nothing in
    // flight when n is below 1.
    m_iCoinExpected = 0;
    m_iCoinLanded = 0;
    if (n < 1) return;
    // The full count is set before the loop, because a piece that fails inside it is compared with
    // the total and not with the pieces made so far.
    m_iCoinExpected = n;
    m_iCoinValue = value;
    const Vec2 purse(static_cast<float>(static_cast<int>(m_fWidth / 2) + 50 + m_iFitX / 2),
                     static_cast<float>(static_cast<int>(m_fHeight) - 20 - m_iFitY / 2));
    for (int i = 0; i < n; ++i) {
        const int r = std::rand() % 5;
        const int q = std::rand() % 5;
        Armature* piece = Armature::create("CoinGetAni");
        if (!piece) {
            // A piece that cannot be shown still pays its value.
            GlobalData::instance()->setTotalCoin(value);
            if (++m_iCoinLanded == m_iCoinExpected) EnableClose();
            if (MapDisplayCalls* display = Opener()) display->SetCoinNewNum();
            continue;
        }
        // The tag carries the piece's value to CoinFlyOverCall, which pays from it.
        piece->setTag(value);
        piece->setPosition(static_cast<float>(m_iFitX + 200 + 20 * r), static_cast<float>(m_iFitY + 360));
        piece->setScale(value < 10 ? 0.25f : 0.4f);
        addChild(piece, 3);
        piece->getAnimation()->playWithIndex(0);
        // Piece i waits 0.12 * i seconds, hops on the spot and flies to the purse. The random hop
        // lets pieces land out of order: piece 0 with q = 4 lands after 0.9 + 0.3 = 1.2 s, piece 1
        // with q = 0 after 0.12 + 0.5 + 0.3 = 0.92 s. The last landing is therefore found by
        // counting, not by index.
        piece->runAction(Sequence::create(DelayTime::create(0.12f * static_cast<float>(i)),
                                          JumpBy::create(0.5f + 0.1f * static_cast<float>(q), Vec2(0, 0),
                                                         160.0f + 30.0f * static_cast<float>(q), 1),
                                          MoveTo::create(0.3f, purse),
                                          CallFunc::create([this, piece] { CoinFlyOverCall(piece); })));
        if (i == 0) {
            Sound("Music/GetCoin.mp3");
            schedule([this](float dt) { CoinSoundCall(dt); }, kCoinSoundKey, 0.3f);
        }
    }
}

void DailyBonusLayer::CoinSoundCall(float) {
    Sound("Music/GetCoin.mp3");
}

void DailyBonusLayer::CoinFlyOverCall(Node* piece) {
    // Holds the layer until the call ends, since its members are still used after the piece is
    // removed.
    RefPtr<DailyBonusLayer> keep(this);
    ++m_iCoinLanded;
    if (m_iCoinLanded >= m_iCoinExpected) {
        unschedule(kCoinSoundKey);
        m_iCoinExpected = 0;
        m_iCoinLanded = 0;
        EnableClose();
    }
    if (!piece) return;
    // The tag is read before the piece is removed, as removal may free it, and the display is told
    // only once the purse has changed.
    GlobalData::instance()->setTotalCoin(piece->getTag());
    piece->removeFromParent();
    if (MapDisplayCalls* display = Opener()) display->SetCoinNewNum();
}

void DailyBonusLayer::RemoveItself(Node* node) {
    if (node) node->removeFromParent();
}

void DailyBonusLayer::GuanbiCallback(Ref*) {
    // The enabled state is checked here too, so a direct call cannot close the board while a
    // reward or coins are pending.
    if (m_bClosing || !m_pClose || !m_pClose->isEnabled()) return;
    m_bClosing = true;
    Sound("Music/buttonSub.mp3");
    // Its video poll ends with it: a video that ends later grants nothing.
    unscheduleAllCallbacks();
    CloseSequence();
}

void DailyBonusLayer::CloseSequence() {
    if (Sprite* board = m_pBoard.get()) {
        board->stopAllActions();
        board->runAction(Sequence::create(ScaleTo::create(0.15f, 1.15f), ScaleTo::create(0.14f, 0.7f),
                                          CallFunc::create([this] { RemoveItself(m_pBoard.get()); })));
    }
    if (Node* dark = Backdrop()) dark->runAction(FadeTo::create(0.3f, 0));
    // The 0.3 s delay covers the board's 0.15 + 0.14 = 0.29 s, so the layer leaves just after the
    // board has gone.
    runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { RemoveitselfToCoin(); })));
}

void DailyBonusLayer::RemoveitselfToCoin() {
    LeaveThen([this] {
        if (m_iWindowType != WindowTypeDailyPopup) return;
        // The opener is looked up at the moment of the call and may be null, in which case the
        // chain ends here.
        if (MapDisplayCalls* display = Opener()) display->GoToDailyMission();
    });
}

// Gives the button that can be pressed right now, or null while the board is still busy; an
// unclaimed reward comes before the close.
Node* DailyBonusLayer::PlainWayOut() {
    if (m_bClosing) return nullptr;
    if (m_bShowReward && !m_bClaimed) {
        // The plain claim, once it has grown in.
        MenuItemImage* claim = m_pClaim.get();
        return claim && claim->getNumberOfRunningActions() == 0 && claim->getScale() > 0.5f ? claim : nullptr;
    }
    if (!m_pClose || !m_pClose->isEnabled()) return nullptr;
    Sprite* board = m_pBoard.get();
    // A board still bouncing in has running actions, so the close button is held back until it
    // stands still.
    return board && board->getNumberOfRunningActions() == 0 ? m_pClose.get() : nullptr;
}
