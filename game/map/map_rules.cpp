/*
 * Works out what the level map and its display show from plain numbers: page counts, scroll
 * offsets, marks, timers and button presence. The first group of functions computes from its
 * arguments, apart from the star lookup, which reads the key-value store. The arrival rules
 * further down read and write saved state, and they lean on each other: restarting the win streak
 * sets the time and type records that the special offer rule tests later. Times are unsigned
 * seconds, so a difference wraps to a huge value when the clock has gone back.
 */
#include "game/map/map_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/format.h"
#include "engine/services/clock.h"
#include "engine/services/key_value_store.h"
#include "game/events/challenge_rules.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"

namespace MapRules {

// The margin past the newest level grows in steps: 5000 gives 5100, while 5001 gives 5201. Up to
// newest level 3350 the minimum decides, so a new player at level 1 already gets 3450.
int LevelsShown(int newest) {
    int shown;
    if (newest <= 5000)
        shown = newest + 100;
    else if (newest <= 8000)
        shown = newest + 200;
    else if (newest <= 15000)
        shown = newest + 300;
    else if (newest <= 20000)
        shown = newest + 400;
    else
        shown = newest + 500;
    return std::clamp(shown, 3450, 99999);
}

// The page count is scaled by the visible height against 800, multiplying before the integer
// division so the fraction is not lost. With 3450 levels at 20 per page there are 173 pages at
// height 800, and 173000 / 800 = 216 at height 1000.
int PageCount(int shown, float perPage, float visibleHeight) {
    if (perPage <= 0) return 0;
    const long long pages = static_cast<long long>(std::floor(static_cast<float>(shown) / perPage + 1.0f));
    return static_cast<int>(pages * static_cast<long long>(std::floor(visibleHeight)) / 800);
}

int StartOffset(int saved, int current, float perPage, float visibleHeight) {
    if (saved <= -200) return saved;
    const float H = visibleHeight;
    const int k = static_cast<int>(std::floor(perPage));
    if (k <= 0) return 0;
    // The start of the current level's page: w x (c0 mod k) - w x c0 with w = 800 / k.
    const int c0 = current;
    // The integer division snaps to the start of a page. For level index 45 with 20 per page it
    // gives 2, so p is -1600; at height 800 the branch from 12 adds 200 and the map opens at
    // -1400.
    const double p = -800.0 * (c0 / k);
    double v;
    if (c0 >= 1201)
        v = 4.2 * H + static_cast<double>(H) * c0 / 400 + p;
    else if (c0 >= 1001)
        v = 4.0 * H + p;
    else if (c0 >= 801)
        v = 3.6 * H + p;
    else if (c0 >= 671)
        v = 3.2 * H + p;
    else if (c0 >= 401)
        v = 2.0 * H + p;
    else if (c0 >= 12)
        v = 0.25 * H + p;
    else if (c0 >= 9)
        v = -0.5 * H;
    else
        v = 1.4 * H + p;
    return static_cast<int>(v);
}

int LowestOffset(int newest, int pages, float perPage, float visibleHeight) {
    const float H = visibleHeight;
    const double w = perPage > 0 ? 800.0 / perPage : 0;
    const double z = newest < 6 ? 0.0 : std::floor(-newest * w - 2.0 * H);
    const int top = static_cast<int>(std::floor(static_cast<double>(1 - pages) * H));
    const int near = static_cast<int>(std::floor(z - 3.0 * H));
    // Both limits are negative, so the larger one is the limit that scrolling down the strip meets
    // first. With newest level 100, 173 pages, 20 levels per page and height 800, `top` is -137600
    // and `near` is -8000, so -8000 is returned.
    return std::max(top, near);
}

float ClampOffset(float offset, int lowest) {
    if (offset > 0) return 0;
    if (offset < static_cast<float>(lowest)) return static_cast<float>(lowest);
    return offset;
}

// The index counts from 0 and the newest level from 1, hence the strict comparison. For newest
// level 10, indices 0 to 9 are buttons, 10 to 70 locks, and 71 onwards clouds.
LevelMark MarkOf(int index, int newest) {
    if (index < newest) return LevelMark::Button;
    if (index <= newest + 60) return LevelMark::Lock;
    return LevelMark::Cloud;
}

int StoredStars(int index) {
    return engine::KeyValueStore::instance().getIntegerForKey(
        engine::formatName64("Mode%d_Level%d_Star", ModeNormal, index).c_str(), 0);
}

const char* ButtonPicture(int hard, bool pressed) {
    if (hard == 2) return pressed ? "QV_Level_LevelUnlock_3_2.png" : "QV_Level_LevelUnlock_3_1.png";
    if (hard == 1) return pressed ? "QV_Level_LevelUnlock_2_2.png" : "QV_Level_LevelUnlock_2_1.png";
    return "QV_Level_LevelUnlock_1.png";
}

const char* LockPicture(int hard) {
    if (hard == 2) return "QV_Level_LevelUnlock_3_1.png";
    if (hard == 1) return "QV_Level_LevelUnlock_2_1.png";
    return "QV_Level_LevelLock.png";
}

// The remaining minutes are worked out afresh from the saved cursor and reference time on each
// tick. With cursor 30 and 125 seconds elapsed, m is 28 and the countdown reads 27:55.
LifeTick TickRegeneration(LifeClock clock, int maximum, unsigned now, unsigned last) {
    LifeTick tick;
    tick.clock = clock;
    const unsigned d = now - last;
    const unsigned s = d % 1800;
    int m = clock.cursor - static_cast<int>(s / 60);
    int lives = clock.lives;
    bool changed = false;
    if (d >= 1800) {
        // Whole periods missed while the timer was not running are paid out together. The cap
        // keeps the sum small when a wrapped difference yields millions of periods; the maximum is
        // applied further down.
        lives += static_cast<int>(std::min<unsigned>(d / 1800, 1000));
        changed = true;
    }
    // The period ends when the cursor runs out; a shortened period (cursor below 30) ends right
    // after its countdown has shown 00:00, so that no minute of "-1" is shown.
    if (m < 0 || (m == 0 && s % 60 != 0)) {
        m += 30;
        lives += 1;
        changed = true;
    }
    // The cursor may change only together with the reference time. Storing m on an ordinary tick
    // would subtract the same elapsed minutes again on the next one.
    if (changed) {
        tick.clock.cursor = m;
        lives = std::min(lives, maximum);
        tick.saved = true;
    }
    tick.clock.lives = lives;
    if (s % 60 == 0) {
        tick.minutes = m;
        tick.seconds = 0;
    } else {
        // A minute already begun is borrowed from m and shown as seconds.
        tick.minutes = m - 1;
        tick.seconds = 60 - static_cast<int>(s % 60);
    }
    return tick;
}

// The comparison is strict, so the window still holds at exactly `length` seconds. A start later
// than `now` wraps around and normally counts as over.
bool UnlimitedOver(unsigned now, unsigned start, unsigned length) { return now - start > length; }

// At exactly `length` seconds the result is zero remaining but not yet expired. Hours are not
// reduced by the days: 90000 seconds left gives 1 day and 25 hours, so show one or the other.
Countdown CountDown(unsigned now, unsigned start, unsigned length) {
    Countdown c;
    const unsigned elapsed = now - start;
    if (elapsed > length) {
        c.expired = true;
        return c;
    }
    c.remaining = length - elapsed;
    c.days = static_cast<int>(c.remaining / 86400);
    c.hours = static_cast<int>(c.remaining / 3600);
    c.minutes = static_cast<int>(c.remaining % 3600 / 60);
    c.seconds = static_cast<int>(c.remaining % 60);
    return c;
}

std::string TwoDigits(int value) {
    char text[64];
    if (value > 9)
        std::snprintf(text, sizeof text, "%d", value);
    else
        std::snprintf(text, sizeof text, "%d%d", 0, value);
    return text;
}

HudPresence PresenceFor(const HudInputs& in) {
    HudPresence p{};
    const int L = in.newest;
    p.boardVisible = in.bottomBoard && L > 2;
    p.orderShopShown = !in.bottomBoard || L > 2;
    p.orderShopOpen = L >= 5;
    p.coinShopShown = in.bottomBoard && L >= 2;
    p.currentLevel = in.bottomBoard && L >= 2;
    p.safe = L >= 15;
    p.removeAds = in.adShow >= 0 && L >= 11;
    // Needs an odd event cycle and at least one offer day. It is settled before the free coins and
    // the welcome pack because both give way to it; the free-coins button even uses the same tag.
    p.specialOfferShown = in.eventCycle >= 0 && in.eventCycle % 2 == 1 && in.offerDays >= 1;
    p.freeCoins = !p.specialOfferShown;
    p.welcomePack = in.welcomeFlag == 1 && L >= 10 && !p.specialOfferShown;
    p.sweetCinemaPlaced = L >= 7;
    p.lockedEvent = L >= 6 && L <= 24;
    p.loadsAds = L >= 5;
    p.challenge = in.challengeState >= 0 ? ChallengeLook::Open
                  : L >= 50              ? ChallengeLook::Closed
                                         : ChallengeLook::Locked;
    return p;
}

// A negative streak means it has ended. The restart stamps time record 0, sets offer type 1 to -1
// and makes the event cycle 1, which are the values RenewSpecialOffer looks for a day later.
int RestartWinStreak(int newest, unsigned now) {
    GlobalData* data = GlobalData::instance();
    const int streak = data->GetContinueWin();
    if (streak >= 0 || newest < 25 || now - data->getOverTimeRecord(0) <= 10800) return streak;
    data->SetContinueWin(0);
    data->setSecialOfferTimeRecord(0, now);
    data->setSecialOfferType(1, -1);
    data->SetContinueLevelNum(1);
    return 0;
}

// A negative value in slot 0 means the pass has not started. Writing 0 there keeps later arrivals
// from starting it again and moving its start time.
void StartSeasonPass(int newest, unsigned now) {
    GlobalData* data = GlobalData::instance();
    if (data->getZeltPassData(0) >= 0 || newest < 31) return;
    data->setZeltPassData(0, 0);
    data->setSecialOfferTimeRecord(4, now);
    data->setZeltPassData(1, 0);
}

int RenewSpecialOffer(int winStreak, unsigned now) {
    GlobalData* data = GlobalData::instance();
    int days = data->getOfferNum();
    const int cycle = data->GetContinueLevelNum();
    const bool cycleOdd = cycle >= 0 && cycle % 2 == 1;
    const unsigned since = now - data->getSecialOfferTimeRecord(0);
    if (winStreak < 0 || data->getSecialOfferType(1) >= 0 || !(data->getWelcomePackFlag() == 0 || cycleOdd) ||
        since < 86401 || since > 172799)
        return days;
    if (days == 1 || days == 2) {
        // Swaps 1 and 2; any other saved number of days is left as it is.
        days = 3 - days;
        data->setOfferNum(days);
    }
    if (data->getSecialOfferType(1) == -1) {
        data->setSecialOfferTimeRecord(1, now);
        // Type 0 makes the guard above return early, so the days switch once until the type is
        // negative again.
        data->setSecialOfferType(1, 0);
    }
    return days;
}

int RestartLevelEvent(int eventCycle, unsigned sinceStreakStart) {
    GlobalData* data = GlobalData::instance();
    const int state = data->GetContinueLevel();
    if (state >= 0 || eventCycle < 1 || eventCycle == 3 || sinceStreakStart < 301 || sinceStreakStart > 172799) return state;
    data->SetContinueLevel(0);
    return 0;
}

ChallengeWindow ChallengeOnArrival(int newest, unsigned now) {
    using namespace ChallengeRules;
    // This is a snapshot taken before the step is applied, so the open case returns `now` as the
    // start rather than the older `period.start`.
    const Period period = SavedPeriod();
    switch (StepOnArrival(period, newest, now)) {
        case PeriodStep::Close:
            ApplyClosePeriod(now, now);
            return {-1, period.start, kPeriodLength};
        case PeriodStep::Open:
            ApplyOpenPeriod(now);
            return {0, now, kPeriodLength};
        case PeriodStep::Stay:
            break;
    }
    // With no step due, an open challenge counts from its start and a closed one from its closing
    // time. Below the opening level the zero window means no countdown.
    if (period.state >= 0) return {period.state, period.start, kPeriodLength};
    if (newest >= kOpenFromLevel) return {period.state, period.closed, kClosedLength};
    return {period.state, 0, 0};
}

}  // namespace MapRules
