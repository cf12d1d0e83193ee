// The end board's plain rules: how Next splits the reward, the materials of a first win, the
// interstitial that follows a level, the rate prompt's delay and the order slots.
#include "game/level_boards/end_board_rules.h"

#include <gtest/gtest.h>

#include "game/shell/game_constants.h"
#include "game/shell/level_data.h"

TEST(EndBoardRules, NextCreditsTheWholeRewardAsAFirstPartAndFlyingCoins) {
    struct Case {
        int reward;
        bool tripled, newest;
        int hard;
        int total, first, fly, worth;
        float delay;
    } cases[] = {
        {35, false, false, 0, 35, 10, 25, 1, 3.3f},    // a replay: 10 at the first coin, 25 sprites
        {50, true, false, 0, 150, 30, 120, 3, 12.8f},  // tripled replay: first part 30
        {120, true, true, 1, 360, 300, 60, 3, 6.8f},   // newest at hard level 1, tripled
        {160, false, true, 2, 160, 150, 10, 1, 1.8f},  // newest at hard level 2
        {36, false, true, 0, 36, 36, 0, 1, 0.8f},      // below the first part: all of it at once
        {2, false, false, 0, 2, 2, 0, 1, 0.8f},        // a tiny reward is still credited
        {0, false, false, 0, 0, 0, 0, 1, 0.8f},        // challenge mode's reward of 0
        {-5, false, false, 0, 0, 0, 0, 1, 0.8f},       // never a negative credit
    };
    for (const Case& c : cases) {
        const NextRewardSplit split = SplitNextReward(c.reward, c.tripled, c.newest, c.hard);
        SCOPED_TRACE(c.reward);
        EXPECT_EQ(split.total, c.total);
        EXPECT_EQ(split.first, c.first);
        EXPECT_EQ(split.fly, c.fly);
        EXPECT_EQ(split.worth, c.worth);
        EXPECT_EQ(split.first + split.fly, split.total);
        EXPECT_NEAR(split.handOverDelay, c.delay, 1e-4);
    }
    // Close credits at once: tripled only above 2 coins.
    EXPECT_EQ(CloseRewardCredit(50, true), 150);
    EXPECT_EQ(CloseRewardCredit(2, true), 2);
    EXPECT_EQ(CloseRewardCredit(50, false), 50);
}

TEST(EndBoardRules, AFirstWinBringsTheLeadingValidMaterialPairs) {
    struct Case {
        int pairs[6];
        std::vector<WinMaterial> row;
    } cases[] = {
        {{3, 2, 0, 5, 4, 1}, {{3, 2, false}}},
        {{5, 12, 0, 0, 0, 0}, {{5, 2, true}}},
        {{1, 1, 2, 3, 7, 10}, {{1, 1, false}, {2, 3, false}, {7, 0, true}}},
        {{0, 0, 0, 0, 0, 0}, {}},
        {{-2, 4, 1, 1, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        LevelData record;
        for (int i = 0; i < 6; ++i) record.m_iLevelReward[i] = c.pairs[i];
        const std::vector<WinMaterial> row = WinMaterials(record);
        ASSERT_EQ(row.size(), c.row.size()) << c.pairs[0];
        for (std::size_t i = 0; i < row.size(); ++i) {
            EXPECT_EQ(row[i].id, c.row[i].id);
            EXPECT_EQ(row[i].amount, c.row[i].amount);
            EXPECT_EQ(row[i].isNew, c.row[i].isNew);
        }
    }
    EXPECT_FLOAT_EQ(WinMaterialX(0, 1, 460), 200);
    EXPECT_FLOAT_EQ(WinMaterialX(1, 2, 460), 260);
    EXPECT_FLOAT_EQ(WinMaterialX(0, 3, 460), 165);
    EXPECT_FLOAT_EQ(WinMaterialX(2, 3, 460), 295);
}

TEST(EndBoardRules, TheInterstitialFollowsTheNewestLevelTheLevelIndexAndTheAdsState) {
    struct Case {
        int newest, index, mode, isRate, adShow, watched, difficulty, buyType;
        EndInterstitial turn;
    } cases[] = {
        {5, 3, ModeNormal, 0, 1, 0, 0, 0, EndInterstitial::None},           // too early
        {10, 8, ModeNormal, 0, 1, 0, 0, 0, EndInterstitial::None},          // even index, no failed tries
        {10, 9, ModeNormal, 0, 1, 0, 0, 0, EndInterstitial::FullShow},      // odd index
        {10, 8, ModeNormal, 0, 1, 0, 2, 0, EndInterstitial::Interstitial},  // even index after failed tries
        {10, 8, ModeNormal, 0, 1, 0, 2, 8, EndInterstitial::None},          // ...but not on the retry path
        {8, 6, ModeNormal, 1, 1, 0, 2, 0, EndInterstitial::None},           // the rate prompt is due
        {20, 16, ModeNormal, 1, 1, 0, 0, 0, EndInterstitial::FullShow},  // past 13 the prompt does not matter
        {20, 16, ModeNormal, 0, -1, 0, 0, 0, EndInterstitial::None},     // ads removed
        {20, 16, ModeNormal, 0, 0, 0, 0, 0, EndInterstitial::None},      // ads paused
        {20, 16, ModeNormal, 0, 1, 1, 0, 0, EndInterstitial::None},      // a rewarded video was watched
        {8, 2, ModeChallenge, 0, 1, 0, 0, 0, EndInterstitial::FullShow},  // challenge mode
    };
    for (const Case& c : cases) {
        InterstitialFacts facts{c.newest, c.index,   c.mode,       c.isRate,
                                c.adShow, c.watched, c.difficulty, c.buyType};
        EXPECT_EQ(EndInterstitialOf(facts), c.turn) << c.newest << " " << c.index;
    }
}

TEST(EndBoardRules, PromptDelayDoubleDrawAndOrderSlots) {
    EXPECT_FLOAT_EQ(RatePromptDelay(10), 1.1f);
    EXPECT_FLOAT_EQ(RatePromptDelay(30), 1.1f);
    EXPECT_FLOAT_EQ(RatePromptDelay(31), 1.5f);
    EXPECT_EQ(DoubleCoinsDivisor(0), 3);
    EXPECT_EQ(DoubleCoinsDivisor(1), 4);
    EXPECT_EQ(DoubleCoinsDivisor(2), 4);
    EXPECT_EQ(OrderSlotCount(2.1f), 4);
    EXPECT_EQ(OrderSlotCount(1.78f), 3);
}
