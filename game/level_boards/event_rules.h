#pragma once
// The rules behind the event badges of the two level boards, the end board's rewards and the
// season-pass progress: plain functions of the saved values and the clock, so that the boards,
// the host and the tests share one reading of them.
#include <array>
#include <string>
#include <vector>

// --- The event window: the win streak and the level event share one window ------------------

inline constexpr int kEventWindowSeconds = 259200;
// Timer kinds of the badges' clocks; boosters count from 10 on the pre-level board.
inline constexpr int TimerKindWinStreak = 0;
inline constexpr int TimerKindLevelEvent = 1;
inline constexpr int TimerKindBooster = 10;

// The win-streak board shows its bee form when the cycle's lowest bit is set (-1 counts as odd).
bool WinStreakIsBee(int cycle);
// A running level event is the cake activity in cycles 1 and 4, the strawberry feast otherwise.
bool LevelEventIsCake(int cycle);
// The pre-level board starts a level event only in cycles 1, 2, 4 and 5.
bool CycleStartsLevelEvent(int cycle);
// Whether the pre-level board starts the level event now: none runs, the cycle has one, and the
// window has run 301 s or more but not its whole length (an unsigned difference).
bool ShouldStartLevelEvent(int levelEventValue, int cycle, unsigned now, unsigned windowStart);
// Whether the pre-level board restarts the win streak: none runs, the newest level is 26 or
// more, and 43201 s or more have passed since the last window ended (a signed difference).
bool ShouldRestartWinStreak(int streak, int newestLevel, unsigned now, unsigned lastWindowEnd);

// The streak armature's movement: 2 x min(streak, 3) to show a count, and the odd one after it
// when the count has just grown (5 for a streak above 3).
int StreakShowMovement(int streak);
int StreakGrowMovement(int streak);

// Where the win-streak badge drops: first to y1, then to y2.
struct BadgeDrop {
    float y1 = 0;
    float y2 = 0;
};
BadgeDrop WinStreakBadgeDrop(bool levelEventRuns, int fitY, float visibleHeight, float badgeHeight);

// --- Progress of the level event in its stage -------------------------------------------------

struct EventProgress {
    int stage = 0;
    int current = 0;
    int step = 0;
    int movement = 0;  // the cake armature's movement (0, 2 or 4); 0 for the feast
    int box = 0;       // the cake box picture number (1, 2 or 3); 0 for the feast
};
// Cake activity by wins: stages of 3, 7 and 10 wins; from 20 wins on current exceeds step.
EventProgress CakeProgressOf(int wins);
// Strawberry feast by points (the stage rule of the feast). At the last stage the bar shows
// full: current and step are both the last stage's size.
EventProgress StrawberryProgressOf(int points);
EventProgress LevelEventProgressOf(int cycle, int value);
// current x 100 / step in whole numbers, held to 0..100; a step of 0 or less reads full.
int BarPercent(int current, int step);
// The progress labels use a smaller scale for steps above 999.
float ProgressLabelScale(int step);

// --- Time left on a badge ---------------------------------------------------------------------

// The days form ("2d", "7h") while more than 86400 s are left, as the elapsed time decides.
struct DaysForm {
    std::string days;
    std::string hours;
};
// The days form of a window, or nothing (empty strings) when the clock form applies.
bool UsesDaysForm(long long elapsed);
DaysForm DaysFormOf(long long left);

// One check of a timer: over, or the time left as hours, minutes and seconds.
struct TimerState {
    bool over = false;
    unsigned left = 0;
    unsigned hours = 0;
    unsigned minutes = 0;
    unsigned seconds = 0;
};
// Pre-level board: differences are unsigned 32-bit, so a clock set back reads as a window over.
TimerState CheckTimerUnsigned(unsigned now, unsigned start, unsigned length);
// End board: differences are signed, so a clock set back reads as time still left.
TimerState CheckTimerSigned(long long now, long long start, long long length);
// "07", "42": two digits below 10, the number otherwise.
std::string TwoDigits(unsigned value);

// --- Season pass --------------------------------------------------------------------------

inline constexpr int kZeltPassLevels = 31;
inline constexpr std::array<int, kZeltPassLevels> ZeltPassLevelThresholds = {
    0,   1,   3,   6,   10,  15,  21,  28,  36,  45,  55,  65,  75,  85,  95, 105,
    115, 125, 135, 145, 160, 175, 190, 205, 220, 235, 250, 265, 280, 295, 310};

struct ZeltPassProgress {
    int level = 1;     // 1..31
    int progress = 0;  // points past the level's start
    int goal = 1;      // the level's size
};
// The pass level of the season points. The last level has no goal: it shows full (progress and
// goal the last level's size before it) and is never reported as filling again.
ZeltPassProgress ZeltPassProgressOf(int points);
bool ZeltPassIsTopLevel(int points);
// Season points of a won newest level: 1, 3 or 5 by hard level 0, 1, 2.
int ZeltPassPointsForHardLevel(int hardLevel);
// The x offset of season coin i above the board: 0, -60, 60, -120, 120, ...
float SeasonCoinOffset(int i);

// --- Goods that the end board grants -------------------------------------------------------

// One kind of good and its amount; the boards grant lists of them.
struct Good {
    enum class Kind {
        Coins,          // amount coins
        Lives,          // unlimited lives for amount seconds
        SpecialTool,    // pre-level booster `index` + amount
        SpecialWindow,  // pre-level booster `index` unlimited for amount seconds
        Tool,           // in-level booster `index` (1..3) + amount
    };
    Kind kind = Kind::Coins;
    int index = 0;
    int amount = 0;
};
using Goods = std::vector<Good>;

// Writes the goods at once through GlobalData.
void GrantGoods(const Goods& goods);
// The strawberry feast's reward of a stage (0..19); nothing at and above the last stage.
Goods StrawberryFeastReward(int stage);
// The three stages whose reward is a box that opens on screen, and the box's movement.
bool StrawberryRewardIsBox(int stage);
int StrawberryBoxMovement(int stage);
// The cake box of a stage goal (3, 7 or 10): its movements, picture number and goods.
struct CakeBox {
    int appear = 0;
    int open = 0;
    int picture = 0;
    Goods goods;
    bool endsActivity = false;
};
// False for a goal that has no box.
bool CakeBoxOf(int goal, CakeBox* box);
// The challenge gift of a level index (4, 9 and 11): false for other levels.
struct ChallengeGift {
    std::string picture;
    Goods goods;
};
bool ChallengeGiftOf(int levelIndex, ChallengeGift* gift);
