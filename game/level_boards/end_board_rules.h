#pragma once
// The end board's rules that need no scene: how Next splits the level reward, which order-shop
// materials a first win brings, which interstitial follows a level, and the rate prompt's delay.
#include <vector>

struct LevelData;

// What Next credits: the first part (credited with the first coin that lands, or at once when
// nothing flies), the coins that fly as sprites worth `worth` each, and the seconds until the
// board hands over to the next level.
struct NextRewardSplit {
    int total = 0;
    int first = 0;
    int fly = 0;
    int worth = 1;
    float handOverDelay = 0.8f;
};
// reward: the level reward coins; tripled: the double-coins video was rewarded; newest: the level
// just won was the newest one. The whole reward is credited whatever its size, and the hand-over
// waits at least 0.8 s.
NextRewardSplit SplitNextReward(int reward, bool tripled, bool newest, int hardLevel);
// What Close credits at once.
int CloseRewardCredit(int reward, bool tripled);

// One order-shop material of a first win: its id, the amount granted and shown, and whether it
// is new to the player (an amount of 10 or more in the level record).
struct WinMaterial {
    int id = 0;
    int amount = 0;
    bool isNew = false;
};
// The leading (id, amount) pairs of the level record whose values are both at least 1, at most three.
std::vector<WinMaterial> WinMaterials(const LevelData& record);
// The x of material i of a row of `count` on a board `boardWidth` wide.
float WinMaterialX(int i, int count, float boardWidth);

// What follows a won level 0.34 s after the end board comes.
enum class EndInterstitial { None, Interstitial, FullShow };
struct InterstitialFacts {
    int newestLevel = 1;
    int currentLevel = 0;  // 0-based
    int mode = 1;
    int isRate = 0;           // GlobalData::getIsRate
    int adShow = 1;           // GlobalData::getAdShow
    int watchedVideos = 0;    // GlobalData::GetWatchVideoNum
    int savedDifficulty = 0;  // the dynamic difficulty before the win reset it
    int buyType = 0;          // GlobalData::getBuyType (8 marks the pre-level board's retry path)
};
EndInterstitial EndInterstitialOf(const InterstitialFacts& facts);

// Seconds from the reveal of the way-on buttons to the rate prompt.
float RatePromptDelay(int newestLevel);
// The divisor of the double-coins draw: 4 at hard level 1 or 2, else 3.
int DoubleCoinsDivisor(int hardLevel);
// Order slots of the order shop by the frame's height over its width.
int OrderSlotCount(float scaleFit);
