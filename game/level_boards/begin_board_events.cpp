/*
 * Runs the win-streak badge, the level-event badge and three booster clocks on the board shown
 * before a level. Attaching loads the saved streak and booster times, and a one-second tick
 * compares them with the clock. The badges are built a second later, in normal mode and on the
 * newest level only; until then the tick leaves the streak window alone. Both events share one
 * start time and one window, so the level event ends with the streak's. A value of -1 marks either
 * event as closed, and changes go to GlobalData along with the members.
 */
#include "game/level_boards/begin_board_events.h"

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/services/clock.h"
#include "game/level_boards/board_part.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {
unsigned Now() {
    return static_cast<unsigned>(Clock::instance().now());
}
constexpr const char* kTick = "BeginBoardEvents::CheckOfferTime";
}  // namespace

BeginBoardEvents* BeginBoardEvents::AttachTo(Node* layer, Board board) {
    BeginBoardEvents* events = AttachBoardPart<BeginBoardEvents>(layer, kTag);
    if (!events) return nullptr;
    // The board is stored before Start, because Start runs a first timer check that may already
    // call its booster callbacks.
    events->m_Board = std::move(board);
    events->Start();
    return events;
}

void BeginBoardEvents::Start() {
    GlobalData* data = GlobalData::instance();
    const bool normal = data->GetModeOfCurrent() == ModeNormal;
    const unsigned now = Now();
    m_iStreak = data->GetContinueWin();
    m_iCycle = data->GetContinueLevelNum();
    m_uStart[TimerKindWinStreak] = data->getSecialOfferTimeRecord(0);
    // A restart has to be settled before StartTick below, which starts no tick for a streak under
    // 0 when no booster is running.
    if (normal &&
        ShouldRestartWinStreak(m_iStreak, data->GetLevelOfCurrent(), now, data->getOverTimeRecord(0))) {
        m_iStreak = 0;
        data->SetContinueWin(0);
        data->setSecialOfferTimeRecord(0, now);
        m_uStart[TimerKindWinStreak] = now;
        m_uLength = kEventWindowSeconds;
    }
    const bool newest = data->GetCurrentLevel() + 1 == data->GetLevelOfCurrent();
    if (normal && newest) {
        scheduleOnce([this](float dt) { ContinueWinCall(dt); }, 1.0f, "BeginBoardEvents::ContinueWinCall");
        const int route = data->getWindowType();
        // On these two routes the streak is dropped at 0.8 s, ahead of the badge at 1 s, so the
        // badge is normally built with a streak of 0.
        if (route == WindowTypeBeginToolBuy || route == WindowTypeRelifeFail) {
            scheduleOnce([this](float dt) { ContinueWinChange(dt); }, 0.8f,
                         "BeginBoardEvents::ContinueWinChange");
        }
    }
    for (int j = 0; j < 3; ++j) {
        m_uBoosterLength[j] = data->getSpecialToolLimit(j, 0);
        m_uBoosterStart[j] = data->getSpecialToolLimit(j, 1);
    }
    StartTick();
}

void BeginBoardEvents::StartTick() {
    const bool anyBooster = m_uBoosterLength[0] || m_uBoosterLength[1] || m_uBoosterLength[2];
    if (m_iStreak < 0 && !anyBooster) return;
    CheckOfferTime(0);
    schedule([this](float dt) { CheckOfferTime(dt); }, kTick, 1.0f);
}

void BeginBoardEvents::ContinueWinCall(float) {
    GlobalData* data = GlobalData::instance();
    Node* layer = Layer();
    if (!layer || m_iStreak < 0) return;
    m_iLevelEvent = data->GetContinueLevel();
    const unsigned now = Now();
    Node* badge = BuildWinStreakBadge(layer, BadgeBoard::PreLevel, m_Board.panelLeft, m_iStreak, m_iCycle,
                                      m_iLevelEvent >= 0, data->GetSizeFit(1));
    if (!badge) return;
    // A saved start of 0 means no window is open, so one opens now and is saved; without saving,
    // reopening the board would begin the time again.
    unsigned start = data->getSecialOfferTimeRecord(0);
    if (start == 0) {
        start = now;
        data->setSecialOfferTimeRecord(0, now);
    }
    m_uStart[TimerKindWinStreak] = start;
    m_uLength = kEventWindowSeconds;
    if (m_iStreak == 0) {
        ShowTimeOnMenuItem(TimeCarrier(layer, TimerKindWinStreak), now, start, TimerKindWinStreak,
                           BadgeBoard::PreLevel, false, m_Clocks);
        if (data->GetLevelOfCurrent() == 31) OpenEventBoard(layer, true, m_iCycle);
    }
    // Has to follow the settling of the start time, which the decision depends on. A new event
    // begins at 0 and is saved before its badge is built below.
    if (ShouldStartLevelEvent(m_iLevelEvent, m_iCycle, now, start)) {
        m_iLevelEvent = 0;
        data->SetContinueLevel(0);
        OpenEventBoard(layer, false, m_iCycle);
    }
    if (m_iLevelEvent >= 0) {
        m_uStart[TimerKindLevelEvent] = start;
        const EventProgress progress = LevelEventProgressOf(m_iCycle, m_iLevelEvent);
        BuildLevelEventBadge(badge, BadgeBoard::PreLevel, m_iCycle, progress, nullptr);
        ShowTimeOnMenuItem(TimeCarrier(layer, TimerKindLevelEvent), now, start, TimerKindLevelEvent,
                           BadgeBoard::PreLevel, LevelEventIsCake(m_iCycle), m_Clocks);
    }

    Menu* menu = m_Board.menu;
    if (!menu) {
        menu = Menu::create();
        if (!menu) return;
        menu->setPosition(0, 0);
        layer->addChild(menu, 2);
    }
    const int fitHalf = data->GetSizeFit(1) / 2;
    // The hit areas sit at fixed places of the layer, whichever menu carries them.
    const auto onLayer = [layer, menu](float x, float y) {
        return menu->convertToNodeSpace(layer->convertToWorldSpace(Vec2(x, y)));
    };
    if (MenuItemImage* streakArea = MenuItemImage::create("Gift_blankArea.png", "Gift_blankArea.png",
                                                          [this](Ref* s) { BoxBonusMenuCall(s); })) {
        streakArea->setScale(0.5f);
        streakArea->setPosition(onLayer(25, static_cast<float>(fitHalf + 240)));
        menu->addChild(streakArea, 1, 30);
    }
    if (m_iLevelEvent >= 0) {
        if (MenuItemImage* eventArea = MenuItemImage::create("Gift_blankArea.png", "Gift_blankArea.png",
                                                             [this](Ref* s) { LevelBoxBonusMenuCall(s); })) {
            eventArea->setScale(0.5f);
            eventArea->setPosition(onLayer(25, static_cast<float>(fitHalf + 80)));
            menu->addChild(eventArea, 1, 31);
        }
    }
}

void BeginBoardEvents::BoxBonusMenuCall(Ref*) {
    OpenEventBoard(Layer(), true, m_iCycle);
}

void BeginBoardEvents::LevelBoxBonusMenuCall(Ref*) {
    OpenEventBoard(Layer(), false, m_iCycle);
}

void BeginBoardEvents::ContinueWinChange(float) {
    // Streaks of 0 and -1 have nothing to lose. The reset is saved before the badge is looked up,
    // so it holds even when no badge stands yet.
    if (m_iStreak < 1) return;
    m_iStreak = 0;
    GlobalData::instance()->SetContinueWin(0);
    Node* armature = TimeCarrier(Layer(), TimerKindWinStreak);
    if (!armature) return;
    armature->removeChildByTag(kStreakCountTag);
    if (auto* streak = dynamic_cast<Armature*>(armature)) streak->getAnimation()->playWithIndex(0);
    ShowTimeOnMenuItem(armature, Now(), m_uStart[TimerKindWinStreak], TimerKindWinStreak,
                       BadgeBoard::PreLevel, false, m_Clocks);
}

void BeginBoardEvents::CheckOfferTime(float) {
    const unsigned now = Now();
    Node* layer = Layer();
    // Requiring the badge keeps the streak window from being judged before ContinueWinCall has
    // settled its start and length.
    if (m_iStreak >= 0 && layer && layer->getChildByTag(kWinStreakBadgeTag)) {
        CheckMenuItemTime(now, m_uStart[TimerKindWinStreak], m_uLength, TimerKindWinStreak);
        // Must come after the streak's check: if that one closed the window, it set m_iLevelEvent
        // to -1 and the shared start to 0, and this test then skips a check against a start that
        // no longer counts.
        if (m_iLevelEvent >= 0)
            CheckMenuItemTime(now, m_uStart[TimerKindWinStreak], m_uLength, TimerKindLevelEvent);
    }
    for (int j = 0; j < 3; ++j) {
        if (m_uBoosterLength[j] != 0)
            CheckMenuItemTime(now, m_uBoosterStart[j], m_uBoosterLength[j], TimerKindBooster + j);
    }
}

void BeginBoardEvents::CheckMenuItemTime(unsigned now, unsigned start, unsigned length, int kind) {
    const TimerState state = CheckTimerUnsigned(now, start, length);
    const bool booster = kind >= TimerKindBooster && kind < TimerKindBooster + 3;
    // Expiry is handled before the early returns further down, so a streak with wins, whose clock
    // is not drawn, still closes on time.
    if (state.over) {
        if (kind == TimerKindWinStreak || kind == TimerKindLevelEvent) {
            CloseMenuItemTime(start + length, kind);
        } else if (booster) {
            const int j = kind - TimerKindBooster;
            // A zero length takes the booster out of later ticks. Members and saved limit are
            // cleared before the callback, so the board refreshes its button with the limit
            // already gone.
            m_uBoosterLength[j] = 0;
            m_uBoosterStart[j] = 0;
            GlobalData::instance()->setSpecialToolLimit(j, 0, 0);
            if (m_Board.SpecialButtonFreshShow) m_Board.SpecialButtonFreshShow(j);
        }
        return;
    }
    if (booster) {
        const int j = kind - TimerKindBooster;
        // The callback is optional and may give no label, so each part is updated only if present:
        // 0 is the minutes, 1 the colon, 2 the seconds.
        const auto label = [this, j](int which) {
            return m_Board.BoosterClockLabel ? m_Board.BoosterClockLabel(j, which) : nullptr;
        };
        if (Label* minutes = label(0)) {
            minutes->setString(TwoDigits(state.minutes));
            minutes->setScale(1);
        }
        if (Label* colon = label(1)) colon->setScale(1);
        if (Label* seconds = label(2)) {
            seconds->setString(TwoDigits(state.seconds));
            seconds->setScale(1);
        }
        return;
    }
    if (kind == TimerKindWinStreak && m_iStreak > 0) return;
    Node* carrier = TimeCarrier(Layer(), kind);
    if (carrier && carrier->getChildByTag(kDaysLabelTag)) return;
    ShowClock(m_Clocks, kind, state);
}

void BeginBoardEvents::CloseMenuItemTime(unsigned endTime, int kind) {
    if (kind > 3 || kind < 0) return;
    m_uStart[kind] = 0;
    auto& hours = m_Clocks.labels[kind][EventClocks::Hours];
    if (Label* label = hours.get()) label->removeFromParent();
    // hours is a reference into m_Clocks, so this clears the table's own entry and later clock
    // updates do not find the removed label.
    hours = nullptr;
    if (kind != TimerKindWinStreak) return;
    Node* layer = Layer();
    if (Node* badge = layer ? layer->getChildByTag(kWinStreakBadgeTag) : nullptr) {
        const bool normal = GlobalData::instance()->GetModeOfCurrent() == ModeNormal;
        const float h = badge->getContentSize().height;
        // The badge rises by 20, leaves within 0.4 s in total, plays the sound and removes itself.
        // It keeps its tag meanwhile; the streak of -1 set below is what stops the next tick from
        // closing it again.
        badge->runAction(Sequence::create(
            MoveTo::create(0.15f, Vec2(60, badge->getPositionY() + 20)),
            MoveTo::create(0.25f, Vec2(60, h / 2 + 770)), CallFunc::create([normal] {
                MusicPlayManager::instance()->PlaySoundEffect(normal ? "Music/Gift_Reward.mp3"
                                                                     : "Music/StonePiece.mp3");
            }),
            RemoveSelf::create()));
    }
    if (m_iStreak >= 0) {
        GlobalData* data = GlobalData::instance();
        m_iStreak = -1;
        data->SetContinueWin(-1);
        // The saved end is the window's own, start plus length, not the moment of the check. Start
        // reads it on a later board to decide whether the streak restarts.
        data->setOverTimeRecord(0, endTime);
        if (m_iLevelEvent >= 0) {
            m_iLevelEvent = -1;
            data->SetContinueLevel(-1);
        }
    }
}
