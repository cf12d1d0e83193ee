#pragma once
// The challenge mode's rules: the three-day period and the day closed after it, the runs of
// twelve levels with three hearts, the entry fee once the day's free runs are used, the reward
// at a run's end and the period gifts by levels won. The plain functions read only what they are
// given; the Apply... functions read and write the saved challenge state of GlobalData. Every
// screen that applies a rule (the map display, the pre-level and end boards, the challenge map
// and its dialogs) calls these, so each rule is written once.

namespace ChallengeRules {

// Indices of the saved challenge state (GlobalData::GetChallengeLevel / SetChallengeLevel).
enum StateIndex {
    ChallengeStatePeriod = 0,       // 0 open, -1 closed
    ChallengeStateHearts = 1,       // 3 down to 0
    ChallengeStateNextLevel = 2,    // 1..12, 13 when all are won
    ChallengeStateSpare = 3,
    ChallengeStateLevelsWon = 4,    // levels won since the period opened
    ChallengeStateGiftsClaimed = 5, // period gifts claimed, 0..5
    ChallengeStateRunsLeft = 6,     // free runs left today, 3 down to -2
};
// The timed records that hold the period's start and its closing time.
inline constexpr int ChallengePeriodStart = 3;
inline constexpr int ChallengePeriodClosed = 3;

inline constexpr int kOpenFromLevel = 50;
inline constexpr unsigned kPeriodLength = 259200;
inline constexpr unsigned kClosedLength = 86400;
inline constexpr int kLevels = 12;
inline constexpr int kHearts = 3;
inline constexpr int kFreeRuns = 3;
inline constexpr int kLowestRunsLeft = -2;
inline constexpr int kGiftCount = 5;
inline constexpr int kGiftThresholds[kGiftCount] = {5, 10, 20, 35, 50};
// Where the gift icons sit along the progress bar, in percent.
inline constexpr int kGiftPositions[kGiftCount] = {15, 29, 49, 70, 100};

// ---- the period

struct Period {
    int state = -1;       // ChallengeStatePeriod
    unsigned start = 0;   // ChallengePeriodStart
    unsigned closed = 0;  // ChallengePeriodClosed
};
enum class PeriodStep { Stay, Close, Open };
// What the map display does with the period when it is built at `now`: an open period closes
// once more than three days have passed since its start; a closed one opens for a newest level
// of 50 or more once more than a day has passed since it closed. Elapsed times are unsigned, so
// a start in the future counts as over.
PeriodStep StepOnArrival(const Period& period, int newest, unsigned now);
// Seconds left: of an open period until it closes, of a closed one until it may open again
// (negative once over).
long long TimeLeft(const Period& period, unsigned now);

// ---- runs

// The fee of a fresh run at Play: nothing while free runs are left, 800 at 0 and -1, 1200 below.
int EntryFee(int runsLeft);
// Whether Play of the pre-level board charges the fee: a fresh run (next level 1, all hearts),
// not the retry form, no free run left.
bool EntryFeeDue(int nextLevel, int hearts, int runsLeft, bool retryForm);
// The hearts after the retry form of the pre-level board took one.
int HeartsAfterLoss(int hearts);
// The next level after level `levelNumber` (1-based) was won: one up when it was the next one.
int NextLevelAfterWin(int nextLevel, int levelNumber);
// A run is over without hearts or once all twelve levels are won.
bool RunOver(int hearts, int nextLevel);
// The reward tier of an ended run: 0 (none) when level 1 was never won, 1 up to next level 5,
// 2 from 6 to 10, 3 above.
int RewardTier(int nextLevel);
// The coins of a tier: 100, 150, 300 (none for 0).
int RewardCoins(int tier);
// Free runs after a run ended: one fewer, never below -2.
int RunsLeftAfterRun(int runsLeft);
// The board (1..3) that shows the next level.
int BoardOfLevel(int nextLevel);

// ---- period gifts

// How many of the thresholds 5, 10, 20, 35, 50 the levels won have met.
int GiftsReached(int levelsWon);
// Whether a gift is waiting to be claimed.
bool GiftDue(int levelsWon, int giftsClaimed);
struct PeriodGift {
    int special[3];         // ToolArrow, ToolRainbowBall, ToolDoubleBees (pre-level)
    int hammers;            // ToolHammer
    int rainbowBombs;       // ToolRainbowBomb
    unsigned lifeSeconds;   // unlimited lives, 0 for none
};
// Gift n (1..5); null outside.
const PeriodGift* PeriodGiftOf(int n);
// The progress bar's percentage for the levels won.
int ProgressPercent(int levelsWon);

// ---- the countdown's forms

struct Clock3 {
    int hours = 0, minutes = 0, seconds = 0;
};
// Whole hours, minutes of the hour and seconds of the minute; zeros when none is left.
Clock3 SplitTime(long long secondsLeft);

// ---- applied to the saved state

Period SavedPeriod();
// The period opens: state 0, start now, a new draw, a fresh run, wins and gifts 0, 3 free runs.
void ApplyOpenPeriod(unsigned now);
// The period closes at `now`; its start becomes `start` (now when the map display closes it,
// 0 when the challenge map does).
void ApplyClosePeriod(unsigned now, unsigned start);
// A new day: the day's free runs again.
void ApplyNewDay();
// A won challenge level (0-based index): the next level, the reach and win counters, the
// period's wins. True when it was the run's next level.
bool ApplyLevelWon(int levelIndex);
// The run that is over counts (free runs, counter 36, the analytics of its next level) and the
// next one starts (three hearts, level 1, a new draw). The ended run's reward is the caller's.
void ApplyRunEndAndStartNext();
// Claims the next period gift: its goods, the claimed count and counter 37. False when none is due.
bool ApplyClaimGift();

}  // namespace ChallengeRules
