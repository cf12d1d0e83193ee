/*
 * Plain decisions for the end board: what the level reward pays, which materials and follow-up
 * screen a win brings, and a few layout and timing values. The functions take values and return
 * values, touch no scene node and keep no state, so they can be called in any order.
 */
#include "game/level_boards/end_board_rules.h"

#include <algorithm>

#include "game/shell/game_constants.h"
#include "game/shell/level_data.h"

// A reward of 30, neither tripled nor newest, gives first 10, fly 20 and a delay of 2.8 s.
// Tripled, it gives total 90, first 30 and fly 60. A negative reward counts as 0.
NextRewardSplit SplitNextReward(int reward, bool tripled, bool newest, int hardLevel) {
    NextRewardSplit split;
    const int m = tripled ? 3 : 1;
    split.worth = m;
    split.total = std::max(reward, 0) * m;
    int first = 10 * m;
    if (newest) first = m * (hardLevel == 1 ? 100 : hardLevel == 2 ? 150 : 40);
    // A reward below the first part is credited whole at once, so no coin is lost.
    split.first = std::min(first, split.total);
    split.fly = split.total - split.first;
    split.handOverDelay = 0.8f + 0.1f * static_cast<float>(split.fly);
    return split;
}

int CloseRewardCredit(int reward, bool tripled) {
    return tripled && reward > 2 ? 3 * reward : reward;
}

std::vector<WinMaterial> WinMaterials(const LevelData& record) {
    std::vector<WinMaterial> row;
    for (int i = 0; i < 3; ++i) {
        const int id = record.m_iLevelReward[2 * i];
        const int amount = record.m_iLevelReward[2 * i + 1];
        // Stops at the first unusable pair rather than skipping it, so the row has no gaps and
        // later pairs are ignored.
        if (id < 1 || amount < 1) break;
        // The 10 is a marker on top of the amount: 12 means 2 of a new material.
        const bool isNew = amount >= 10;
        row.push_back({id, isNew ? amount - 10 : amount, isNew});
    }
    return row;
}

float WinMaterialX(int i, int count, float boardWidth) {
    if (count >= 3) return boardWidth / 2 + 65.0f * static_cast<float>(i - 1);
    return i == 0 ? 200.0f : 260.0f;
}

EndInterstitial EndInterstitialOf(const InterstitialFacts& f) {
    const int n = f.newestLevel;
    if (n < 6) return EndInterstitial::None;
    if (n <= 13 && f.isRate != 0) return EndInterstitial::None;
    if (f.adShow < 1 || f.watchedVideos > 0) return EndInterstitial::None;
    if (f.mode == ModeNormal && n <= 12) {
        if (f.currentLevel % 2 != 0) return EndInterstitial::FullShow;
        if (f.savedDifficulty >= 1 && f.buyType != 8) return EndInterstitial::Interstitial;
        return EndInterstitial::None;
    }
    return EndInterstitial::FullShow;
}

float RatePromptDelay(int newestLevel) {
    return newestLevel > 30 ? 1.5f : 1.1f;
}

int DoubleCoinsDivisor(int hardLevel) {
    return hardLevel == 1 || hardLevel == 2 ? 4 : 3;
}

int OrderSlotCount(float scaleFit) {
    return scaleFit > 1.8f ? 4 : 3;
}
