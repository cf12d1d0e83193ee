/*
 * Holds the arithmetic behind the timed events: when they start, how a raw win or point count
 * becomes a stage with a bar, how the remaining time is split, and which goods a stage pays.
 * Nearly all functions are pure, so the boards can ask them in any order. GrantGoods is the
 * exception: it writes the goods that the reward tables return into GlobalData. The tables are
 * keyed by numbers from elsewhere in the code, such as the goals 3, 7 and 10 of the cake stages,
 * and have to change together with them.
 */
#include "game/level_boards/event_rules.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/services/clock.h"
#include "game/level_boards/strawberry_feast_stages.h"
#include "game/shell/global_data.h"

bool WinStreakIsBee(int cycle) {
    return (cycle & 1) != 0;
}

// Cycles 1 and 4 are cake. Of the cycles that can start a level event, that leaves 2 and 5 for the
// strawberry form.
bool LevelEventIsCake(int cycle) {
    return cycle == 1 || cycle == 4;
}

bool CycleStartsLevelEvent(int cycle) {
    return cycle >= 1 && cycle != 3 && cycle <= 5;
}

bool ShouldStartLevelEvent(int levelEventValue, int cycle, unsigned now, unsigned windowStart) {
    // Unsigned on purpose of the range test: a `now` before the window start wraps to a huge value
    // and fails the upper bound, so no separate check is needed.
    const unsigned into = now - windowStart;
    return levelEventValue < 0 && CycleStartsLevelEvent(cycle) && into >= 301 &&
           into < static_cast<unsigned>(kEventWindowSeconds);
}

bool ShouldRestartWinStreak(int streak, int newestLevel, unsigned now, unsigned lastWindowEnd) {
    // Read as signed, so a window end still in the future gives a negative number and no restart.
    // The wait is more than 43200 s, which is 12 hours.
    const int since = static_cast<int>(now - lastWindowEnd);
    return streak < 0 && newestLevel >= 26 && since >= 43201;
}

// Streaks 0, 1, 2 and 3 show movements 0, 2, 4 and 6; longer streaks stay at 6.
int StreakShowMovement(int streak) {
    return 2 * std::clamp(streak, 0, 3);
}

// The odd movements lie between the shown ones: growing to 1, 2 or 3 plays 1, 3 or 5, and any
// longer streak repeats 5.
int StreakGrowMovement(int streak) {
    return streak > 3 ? 5 : 2 * std::max(streak, 1) - 1;
}

// y1 is the first stop and y2 the resting height. With a visible height of 800 and a badge height
// of 100, the badge alone dips to 720 and rests at 750. With a level event and a small `fitY` it
// rests at 790 or 800, leaving more room for the picture below.
BadgeDrop WinStreakBadgeDrop(bool levelEventRuns, int fitY, float visibleHeight, float badgeHeight) {
    const float rest = visibleHeight - badgeHeight / 2;
    if (!levelEventRuns || fitY > 59) return {rest - 30, rest};
    if (fitY >= 40) return {rest + 10, rest + 40};
    return {rest + 20, rest + 50};
}

// The count runs on through stages of 3, 7 and 10 wins, and each stage subtracts the ones before
// it: 5 wins read as 2 of 7. From 21 wins on, current exceeds the step, and BarPercent caps the
// bar.
EventProgress CakeProgressOf(int wins) {
    EventProgress p;
    if (wins < 3) {
        p = {0, wins, 3, 0, 1};
    } else if (wins < 10) {
        p = {1, wins - 3, 7, 2, 2};
    } else {
        p = {2, wins - 10, 10, 4, 3};
    }
    return p;
}

EventProgress StrawberryProgressOf(int points) {
    const StrawberryStage s = StrawberryStageOf(points);
    EventProgress p;
    p.stage = s.stage;
    if (s.stage >= kStrawberryLastStage) {
        // The last stage has no next threshold, so it shows the span of the step before it as
        // completely filled.
        const int last = StrawberryFeastThresholds[kStrawberryLastStage] -
                         StrawberryFeastThresholds[kStrawberryLastStage - 1];
        p.current = last;
        p.step = last;
    } else {
        p.current = s.progress;
        p.step = s.goal;
    }
    return p;
}

EventProgress LevelEventProgressOf(int cycle, int value) {
    return LevelEventIsCake(cycle) ? CakeProgressOf(value) : StrawberryProgressOf(value);
}

int BarPercent(int current, int step) {
    if (step <= 0) return 100;
    // Widened before the multiplication so that a large count cannot overflow. Division rounds
    // down: 2 of 7 gives 28.
    const long long percent = static_cast<long long>(current) * 100 / step;
    return static_cast<int>(std::clamp<long long>(percent, 0, 100));
}

float ProgressLabelScale(int step) {
    return step > 999 ? 0.6f : 0.8f;
}

bool UsesDaysForm(long long elapsed) {
    return elapsed <= 172799;
}

// 100000 s left gives "1d" and "3h": 27 whole hours, less the 24 already counted as a day.
DaysForm DaysFormOf(long long left) {
    return {engine::formatName64("%d%s", static_cast<int>(left / 86400), "d"),
            engine::formatName64("%d%s", static_cast<int>((left / 3600) % 24), "h")};
}

namespace {
TimerState Split(unsigned left) {
    TimerState t;
    t.left = left;
    t.hours = left / 3600;
    t.minutes = (left % 3600) / 60;
    t.seconds = left % 60;
    return t;
}
}  // namespace

TimerState CheckTimerUnsigned(unsigned now, unsigned start, unsigned length) {
    const unsigned elapsed = now - start;
    // At exactly `length` the timer still runs, with zero left; it ends one second later. A start
    // later than `now` wraps to a large elapsed time, which normally counts as ended.
    if (length < elapsed) return TimerState{true};
    return Split(length - elapsed);
}

// Unlike the unsigned check, a start in the future keeps the timer running with more than `length`
// left: a start 100 s ahead with length 3600 leaves 3700 s.
TimerState CheckTimerSigned(long long now, long long start, long long length) {
    const long long left = length - (now - start);
    if (left < 0) return TimerState{true};
    return Split(static_cast<unsigned>(std::min<long long>(left, 0xffffffffLL)));
}

std::string TwoDigits(unsigned value) {
    return value < 10 ? engine::formatName64("%d%d", 0, static_cast<int>(value))
                      : engine::formatName64("%d", static_cast<int>(value));
}

// Levels count from 1, and the threshold at index level - 1 is where a level begins. The loop
// tests the level bound first, which keeps the index inside the table. At the top level the bar
// shows the previous span as full.
ZeltPassProgress ZeltPassProgressOf(int points) {
    ZeltPassProgress p;
    int level = 1;
    while (level < kZeltPassLevels && points >= ZeltPassLevelThresholds[level]) ++level;
    p.level = level;
    if (level >= kZeltPassLevels) {
        const int last =
            ZeltPassLevelThresholds[kZeltPassLevels - 1] - ZeltPassLevelThresholds[kZeltPassLevels - 2];
        p.progress = last;
        p.goal = last;
    } else {
        p.progress = points - ZeltPassLevelThresholds[level - 1];
        p.goal = ZeltPassLevelThresholds[level] - ZeltPassLevelThresholds[level - 1];
    }
    return p;
}

bool ZeltPassIsTopLevel(int points) {
    return points >= ZeltPassLevelThresholds[kZeltPassLevels - 1];
}

int ZeltPassPointsForHardLevel(int hardLevel) {
    return hardLevel >= 2 ? 5 : hardLevel == 1 ? 3 : 1;
}

// Fans the coins out alternately to both sides of the first: 0, -60, 60, -120, 120.
float SeasonCoinOffset(int i) {
    if (i <= 0) return 0;
    return i % 2 == 0 ? 30.0f * i : -30.0f * i - 30.0f;
}

namespace {
// A stock below 0 is unlimited and stays so; a corrupt large stock must not overflow.
int AddToStock(int stock, int n) {
    if (stock < 0) return stock;
    const long long sum = static_cast<long long>(stock) + n;
    return sum > 0x7fffffff ? 0x7fffffff : static_cast<int>(sum);
}
}  // namespace

void GrantGoods(const Goods& goods) {
    GlobalData* data = GlobalData::instance();
    for (const Good& good : goods) {
        switch (good.kind) {
            case Good::Kind::Coins:
                data->setTotalCoin(good.amount);
                break;
            case Good::Kind::Lives:
                data->GrantUnlimitedLives(static_cast<unsigned>(good.amount));
                break;
            case Good::Kind::SpecialTool:
                // The tool setters take the new stock, not an increase, so the old stock is read
                // first and passed through AddToStock.
                data->setSpecialToolNum(good.index,
                                        AddToStock(data->getSpecialToolNum(good.index), good.amount));
                break;
            case Good::Kind::SpecialWindow:
                data->GrantSpecialToolWindow(good.index, static_cast<unsigned>(good.amount));
                break;
            case Good::Kind::Tool:
                data->setToolNum(good.index, AddToStock(data->getToolNum(good.index), good.amount));
                break;
        }
    }
}

namespace {
using K = Good::Kind;
Good Coins(int n) {
    return {K::Coins, 0, n};
}
Good Lives(int s) {
    return {K::Lives, 0, s};
}
Good Special(int i, int n) {
    return {K::SpecialTool, i, n};
}
Good Window(int i, int s) {
    return {K::SpecialWindow, i, s};
}
Good Tool(int t, int n) {
    return {K::Tool, t, n};
}
// Pre-level boosters by ToolType minus 4; in-level boosters by ToolType.
constexpr int kArrow = 0, kRainbowBall = 1, kDoubleBees = 2;
// These indexes overlap with the pre-level ones: 1 is both kRainbowBall and kHammer. Only the
// Good's kind tells them apart, so pre-level names belong in Special and Window, in-level names in
// Tool; the compiler will not catch a mix-up.
constexpr int kHammer = 1, kRainbowBomb = 2, kRearrange = 3;
}  // namespace

Goods StrawberryFeastReward(int stage) {
    switch (stage) {
        case 0:
            return {Lives(900)};
        case 1:
            return {Coins(100)};
        case 2:
            return {Window(kArrow, 1800)};
        case 3:
            return {Coins(200)};
        case 4:
            return {Lives(1800)};
        case 5:
            return {Tool(kHammer, 1)};
        case 6:
            return {Coins(300)};
        case 7:
            return {Window(kDoubleBees, 1800)};
        case 8:
            return {Tool(kHammer, 1), Tool(kRainbowBomb, 1)};
        case 9:
            return {Coins(400)};
        case 10:
            return {Window(kRainbowBall, 1800)};
        case 11:
            return {Coins(500)};
        case 12:
            return {Window(kArrow, 3600)};
        case 13:
            return {Tool(kHammer, 1), Tool(kRainbowBomb, 1), Tool(kRearrange, 1)};
        case 14:
            return {Lives(3600)};
        case 15:
            return {Coins(1000)};
        case 16:
            return {Window(kDoubleBees, 3600)};
        case 17:
            return {Tool(kHammer, 5)};
        case 18:
            return {Special(kArrow, 1), Special(kRainbowBall, 1), Special(kDoubleBees, 1),
                    Tool(kHammer, 1),   Tool(kRainbowBomb, 1),    Tool(kRearrange, 1)};
        case 19:
            return {Coins(10000)};
        default:
            return {};
    }
}

// These are the stages whose reward list holds more than one good; keep the two in step.
bool StrawberryRewardIsBox(int stage) {
    return stage == 8 || stage == 13 || stage == 18;
}

// Every stage other than 8 and 13 gives 4, so ask StrawberryRewardIsBox first.
int StrawberryBoxMovement(int stage) {
    return stage == 8 ? 0 : stage == 13 ? 2 : 4;
}

// Returns false and leaves `*box` untouched for a goal that is not a cake stage.
bool CakeBoxOf(int goal, CakeBox* box) {
    switch (goal) {
        case 3:
            *box = {0,
                    2,
                    1,
                    {Special(kArrow, 1), Special(kRainbowBall, 1), Special(kDoubleBees, 1), Lives(1800)}};
            return true;
        case 7:
            *box = {3, 5, 2, {Special(kArrow, 2), Special(kRainbowBall, 2), Special(kDoubleBees, 2)}};
            return true;
        case 10:
            *box = {6,
                    8,
                    3,
                    {Tool(kHammer, 2), Tool(kRainbowBomb, 2), Tool(kRearrange, 2), Special(kRainbowBall, 2),
                     Lives(7200)},
                    true};
            return true;
        default:
            return false;
    }
}

// `levelIndex` is 0-based: 4, 9 and 11 are challenge levels 5, 10 and 12. On false, `*gift` keeps
// its old content.
bool ChallengeGiftOf(int levelIndex, ChallengeGift* gift) {
    switch (levelIndex) {
        case 4:
            *gift = {"ChallengeLevel/ChallengeLv_SpecialGift0.png", {Window(kArrow, 900)}};
            return true;
        case 9:
            *gift = {"ChallengeLevel/ChallengeLv_SpecialGift1.png", {Window(kRainbowBall, 900)}};
            return true;
        case 11:
            *gift = {"ChallengeLevel/ChallengeLv_SpecialGift2.png",
                     {Window(kArrow, 1800), Window(kRainbowBall, 1800)}};
            return true;
        default:
            return false;
    }
}
