#pragma once
// The level map's and its display's rules that need no scene: the page and offset maths of the
// map, what a level index shows, the life clock, the countdown of a timed button and the
// presence of the display's buttons. The screens call these; the tests drive them directly.
#include <string>

namespace MapRules {

// ---- the map

// How many level indices get a button, a lock or a cloud for newest level `newest` (1-based).
int LevelsShown(int newest);
// The number of pages (the table shows it plus 3 cells) for `shown` levels, `perPage` levels per
// page on average (cycle size / 15) and the visible height.
int PageCount(int shown, float perPage, float visibleHeight);
// The vertical offset the map opens at: the saved one when it is -200 or less, else the default
// for the current level index `current` (a positive result is brought back to 0 by the scroll rule).
int StartOffset(int saved, int current, float perPage, float visibleHeight);
// The lowest offset scrolling may reach.
int LowestOffset(int newest, int pages, float perPage, float visibleHeight);
// The offset the scroll rule keeps: within [lowest, 0].
float ClampOffset(float offset, int lowest);
enum class LevelMark { Button, Lock, Cloud };
// What level index `index` shows while `newest` is the newest level.
LevelMark MarkOf(int index, int newest);

// The stars saved for a level index of the numbered levels (0 when none).
int StoredStars(int index);

// The pictures of an unlocked button (normal, pressed) and of a lock, by hard class.
const char* ButtonPicture(int hard, bool pressed);
const char* LockPicture(int hard);

// ---- the life clock

struct LifeClock {
    int lives = 0;    // shown lives: -1 unlimited, else 0..maximum
    int cursor = 30;  // minutes left of the running period at the saved reference time
};
struct LifeTick {
    LifeClock clock;
    bool saved = false;    // lives and now were stored as the new reference time
    int minutes = 0;       // the countdown, while regenerating
    int seconds = 0;
};
// One second of the life timer while regenerating (0 <= lives < maximum): lives due since the
// reference time `last` are added up to the maximum. Elapsed times are unsigned, so a clock set
// back counts as a full period.
LifeTick TickRegeneration(LifeClock clock, int maximum, unsigned now, unsigned last);
// Whether an unlimited window of `length` seconds started at `start` is over at `now`.
bool UnlimitedOver(unsigned now, unsigned start, unsigned length);

// ---- countdowns

struct Countdown {
    bool expired = false;
    unsigned remaining = 0;
    int days = 0, hours = 0, minutes = 0, seconds = 0;  // hours as a whole (not of the day)
};
Countdown CountDown(unsigned now, unsigned start, unsigned length);
// Two digits: "09", "10".
std::string TwoDigits(int value);

// ---- presence of the display's buttons

struct HudInputs {
    int newest = 1;
    int adShow = 1;
    int eventCycle = 0;
    int offerDays = 0;
    int welcomeFlag = 0;
    int challengeState = -1;
    bool bottomBoard = true;
};
enum class ChallengeLook { Open, Closed, Locked };
struct HudPresence {
    bool boardVisible;
    bool orderShopShown;       // scale 1 (else 0)
    bool orderShopOpen;        // its handler opens the shop (else the lock tip)
    bool coinShopShown;
    bool currentLevel;
    bool safe;
    bool removeAds;
    bool specialOfferShown;
    bool freeCoins;            // the free-coins video button is built
    bool welcomePack;
    bool sweetCinemaPlaced;    // on screen (else parked past the right edge)
    bool lockedEvent;          // the locked event button, when no event runs
    bool loadsAds;
    ChallengeLook challenge;
};
HudPresence PresenceFor(const HudInputs& in);

// ---- the saved state's rules on arriving at the map (each reads and writes GlobalData)

// The win streak restarts from newest level 25, more than three hours after it ended; the streak
// state after the rule.
int RestartWinStreak(int newest, unsigned now);
// The season pass starts at newest level 31.
void StartSeasonPass(int newest, unsigned now);
// The special offer switches between one and two days a day after the streak started; the
// offer's days after the rule.
int RenewSpecialOffer(int winStreak, unsigned now);
// The level event of a running streak restarts between 301 s and two days after the streak
// started, on event cycles from 1 other than 3; the event's state after the rule.
int RestartLevelEvent(int eventCycle, unsigned sinceStreakStart);
// The challenge is open for three days and closed for one (from level 50); its state (0 or more
// open) and the window its countdown runs (start 0: none).
struct ChallengeWindow {
    int state;
    unsigned start, length;
};
ChallengeWindow ChallengeOnArrival(int newest, unsigned now);

}  // namespace MapRules
