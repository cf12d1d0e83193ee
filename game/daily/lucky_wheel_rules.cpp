/*
 * Decides what a spin gives from a fixed prize table and does the arithmetic on saved counts,
 * holding no state of its own. The same segment number picks the table row and the stop angle, so
 * the rows must stay in the order of the wheel's segments. Indexes and counters are clamped before
 * use.
 */
#include "game/daily/lucky_wheel_rules.h"

#include <algorithm>
#include <climits>

#include "game/shell/game_constants.h"

namespace {

using Kind = WheelPrize::Kind;

// Sums of saved counts (a corrupt one may be near the limit) saturate instead of overflowing.
int SaturatedSum(long long a, long long b) {
    const long long sum = a + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

constexpr const char* kHammerCaption = "Reward_Hammer_%d.png";
constexpr const char* kCoinCaption = "Reward_Coins_%d.png";

constexpr WheelPrize kPrizes[kWheelSegments] = {
    {Kind::Booster, ToolDoubleBees, 1, "Reward_Booster_DoubleBees.png", kHammerCaption, 1},
    {Kind::Lives, 0, 3, "GetLives_LiftIcon.png", kHammerCaption, 3},
    {Kind::Coins, 0, 200, "Reward_Coins.png", kCoinCaption, 200},
    {Kind::Booster, ToolArrow, 1, "Reward_Booster_Arrow.png", kHammerCaption, 1},
    {Kind::Lives, 0, 1, "GetLives_LiftIcon.png", kHammerCaption, 1},
    {Kind::Coins, 0, 1000, "Reward_Coins.png", kCoinCaption, 1000},
    {Kind::Booster, ToolHammer, 1, "Reward_Booster_Hammer.png", kHammerCaption, 1},
    {Kind::Coins, 0, 100, "Reward_Coins.png", kCoinCaption, 100},
    {Kind::Booster, ToolRainbowBall, 1, "Reward_Booster_RainbowBall.png", kHammerCaption, 1},
    {Kind::Grand, 0, kWheelGrandAmount, "Reward_Special.png", nullptr, 0},
};

}  // namespace

const WheelPrize& LuckyWheelPrize(int segment) {
    return kPrizes[std::clamp(segment, 0, kWheelSegments - 1)];
}

int LuckyWheelSegment(int a, int b) {
    // Draws 9 and 8 give 17 / 2 = 8; only 9 with 9 reaches the last segment, one pair in a
    // hundred.
    return std::clamp((std::clamp(a, 0, 9) + std::clamp(b, 0, 9)) / 2, 0, kWheelSegments - 1);
}

float LuckyWheelStopAngle(int segment) {
    // 2556 is 7 * 360 + 36, so segment 0 rests at 36 degrees and segment 9 at 2880, eight whole
    // turns.
    return 2556.0f + 36.0f * static_cast<float>(std::clamp(segment, 0, kWheelSegments - 1));
}

int LuckyWheelGaugePercent(int counter) {
    // Integer division drops the remainder: at 7 spins 4200 / 360 gives 11, so 53.
    return 42 + (ClampWheelCounter(counter) * 600) / 360;
}

int ClampWheelCounter(int stored) {
    return std::clamp(stored, 0, kWheelSpinsToGift);
}

WheelLives LuckyWheelLives(int lives, int maximum, int stocked, int n) {
    if (lives == -1 || lives >= maximum) return {lives, SaturatedSum(stocked, n)};
    // With 4 lives of 5, a prize of 3 makes 7: the lives stop at 5 and 2 go to the stock.
    const int sum = std::max(lives, 0) + n;
    if (sum <= maximum) return {sum, stocked};
    return {maximum, SaturatedSum(stocked, sum - maximum)};
}

bool LuckyWheelGrandStartsWindow(unsigned storedLength) {
    return storedLength <= kWheelGrandSeconds;
}

int BoosterStockAfter(int stock, int n) {
    if (stock < 0) return stock;
    // The floor at 0 keeps a finite stock from turning into an unlimited one.
    return std::max(SaturatedSum(stock, n), 0);
}
