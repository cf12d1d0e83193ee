#pragma once
// The lucky wheel's rules, free of the screen: where a spin stops, what each of the ten segments
// gives, how a life prize is shared between the lives and the stocked extra lives, and the
// ten-spin gauge. The screen (LuckyWheelLayer) draws, shows and stores; these only decide.

inline constexpr int kWheelSegments = 10;
// Spins that fill the gauge and unlock the gift.
inline constexpr int kWheelSpinsToGift = 10;
inline constexpr int kWheelSpinPrice = 500;
// Coins every life prize adds on top of its lives (the panel does not show them).
inline constexpr int kWheelLifeCoins = 10;
// The grand prize's unlimited lives, in seconds, and the amount its grant is called with.
inline constexpr unsigned kWheelGrandSeconds = 3600;
inline constexpr int kWheelGrandAmount = 7200;

struct WheelPrize {
    enum class Kind { Booster, Coins, Lives, Grand };
    Kind kind;
    // Booster: its ToolType (1..3 in-level, 4..6 pre-level); Coins: the amount; Lives: the lives.
    int tool;
    int amount;
    const char* picture;
    // The caption's format and number ("Reward_Hammer_%d.png" with 1); none for the grand prize.
    const char* caption;
    int captionNumber;
};

// The prize of segment 0..9; any other segment is brought into 0..9, so a bad value never reaches
// past the table.
const WheelPrize& LuckyWheelPrize(int segment);
// The segment of two draws a and b (each 0..9): their mean, rounded down. The centre segments
// are the likeliest: (4k + 3) % for k 0..4, (37 - 4k) % for k 5..8, 1 % for 9.
int LuckyWheelSegment(int a, int b);
// The angle the wheel turns to for a segment: seven whole turns and one segment past it, so that
// it comes to rest at 36 (k + 1) degrees.
float LuckyWheelStopAngle(int segment);
// The gauge's percentage at a spin counter (integer steps: 42 at 0, 58 at 10).
int LuckyWheelGaugePercent(int counter);
// A stored spin counter outside 0..10 is brought back into it.
int ClampWheelCounter(int stored);

// Lives and stocked extra lives after a life prize of n lives.
struct WheelLives {
    int lives;
    int stocked;
};
// Unlimited lives (-1) or lives at (or above) the maximum: the n lives go to the stock. Else the
// lives grow up to the maximum and what is left over goes to the stock.
WheelLives LuckyWheelLives(int lives, int maximum, int stocked, int n);
// A booster stock after a grant of n: a stock below 0 is unlimited and stays so, and a corrupt
// large one saturates instead of overflowing.
int BoosterStockAfter(int stock, int n);
// Whether the grand prize starts a new window of unlimited lives: only when the stored length is
// not longer than the prize's hour (a longer window is left as it is).
bool LuckyWheelGrandStartsWindow(unsigned storedLength);
