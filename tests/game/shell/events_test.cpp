// The challenge draw, event counters, the season pass's collect-all and the video chest.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

#include "shell_test_env.h"

using Events = ShellTest;

namespace {
// Narrowed to unsigned to match the starts that the state keeps for its windows.
unsigned Now() {
    return static_cast<unsigned>(engine::Clock::instance().now());
}
}  // namespace

// Each slot holds 12 * band + base. The bases 0 to 4 fill slots 0 to 4 and 5 to 9 fill slots 5 to
// 9, both turned by the same rotation, while 10 and 11 share the last two slots in either order.
// The newest level sets how many bands there are: two up to 100, three up to 200, four above.
TEST_F(Events, TheChallengeDrawRotatesBothRowsAndSwapsTheLastPair) {
    GlobalData* g = Loaded();
    struct Case {
        int newest, bands;
    } cases[] = {{80, 2}, {100, 2}, {101, 3}, {150, 3}, {200, 3}, {201, 4}, {500, 4}};
    for (const Case& c : cases) {
        g->SetLevelOfCurrent(c.newest);
        for (unsigned seed = 1; seed <= 40; ++seed) {
            srand(seed);
            g->SetChallengeLevelData(0, 0);
            int v[12];
            for (int i = 0; i < 12; ++i) {
                v[i] = g->GetChallengeLevelData(i);
                ASSERT_GE(v[i], 0);
                ASSERT_LT(v[i], 12 * c.bands) << "newest " << c.newest;
                EXPECT_EQ(Stored("m_iChallengeLevelData_" + std::to_string(i)), v[i]);
            }
            // The remainder by 12 removes the band, and slot 0 holds the rotation itself. With
            // rotation 3 the first five bases are 3, 4, 0, 1, 2 and the next five 8, 9, 5, 6, 7.
            const int rotation = v[0] % 12;
            for (int j = 0; j < 5; ++j) {
                EXPECT_EQ(v[j] % 12, (rotation + j) % 5);
                EXPECT_EQ(v[5 + j] % 12, 5 + (rotation + j) % 5);
            }
            EXPECT_EQ(std::set<int>({v[10] % 12, v[11] % 12}), std::set<int>({10, 11}));
        }
    }
}

// The sequence of rand() differs between C libraries, so a fitting seed is searched for instead of
// being written down. The search has to take its numbers in the same order as the draw: rotation,
// swap, one number that is not used here, then a band for each slot.
TEST_F(Events, TheChallengeDrawTakesItsNumbersInSlotOrder) {
    // Find a seed whose draws give rotation 3, swap 1 and band 0 for all twelve slots.
    unsigned seed = 0;
    for (unsigned s = 1; s < 2000000 && seed == 0; ++s) {
        srand(s);
        // When the first test fails the second number is not drawn, which does no harm because the
        // next round seeds again.
        if (rand() % 5 != 3 || rand() % 2 != 1) continue;
        (void)rand();
        bool allZero = true;
        for (int i = 0; i < 12 && allZero; ++i) allZero = rand() % 2 == 0;
        if (allZero) seed = s;
    }
    // About one seed in 41000 fits, 1/5 * 1/2 * 1/4096, so the range should hold dozens.
    ASSERT_NE(seed, 0u);
    GlobalData* g = Loaded();
    // Level 80 gives two bands, which is what the remainder by 2 in the search assumes.
    g->SetLevelOfCurrent(80);
    // Seeded directly before the draw, since another call to rand() in between would shift the
    // whole sequence.
    srand(seed);
    g->SetChallengeLevelData(0, 0);
    const int expected[12] = {3, 4, 0, 1, 2, 8, 9, 5, 6, 7, 11, 10};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(g->GetChallengeLevelData(i), expected[i]) << i;
}

// A sum above 5 becomes 0 and is not carried round: 5 + 3 gives 0, not 2, and 9 - 2 = 7 gives 0
// too. The new value is stored without a flush.
TEST_F(Events, TheEventCycleWrapsAfterFive) {
    GlobalData* g = Loaded();
    struct Case {
        int from, delta, to;
    } cases[] = {{-1, 1, 0}, {0, 1, 1}, {4, 1, 5}, {5, 1, 0}, {5, 3, 0}, {9, -2, 0}, {2, -1, 1}};
    for (const Case& c : cases) {
        Store().setIntegerForKey("m_ContinueLevelNum", c.from);
        GlobalData* h = Restart();
        const unsigned flushes = Store().flushCount();
        h->SetContinueLevelNum(c.delta);
        EXPECT_EQ(h->GetContinueLevelNum(), c.to) << c.from << "+" << c.delta;
        EXPECT_EQ(Stored("m_ContinueLevelNum"), c.to);
        EXPECT_EQ(Store().flushCount(), flushes);
    }
    (void)g;
}

TEST_F(Events, CollectAllPaysTheFreeTrackUpToTheLevelReached) {
    GlobalData* g = Loaded();
    // Index 0 of the pass data is the level reached, index 1 tells whether the premium track is
    // active.
    g->setZeltPassData(0, 3);
    g->setZeltPassData(1, 0);
    g->getZeltPassAllReward();
    // Levels 0..3 of the free track: RainbowBall, DoubleBees, Arrow, Hammer, one each.
    EXPECT_EQ(g->getSpecialToolNum(0), 1);
    EXPECT_EQ(g->getSpecialToolNum(1), 1);
    EXPECT_EQ(g->getSpecialToolNum(2), 1);
    EXPECT_EQ(g->getToolNum(ToolHammer), 1);
    EXPECT_EQ(g->getTotalCoin(), 200);  // level 4's coins are not due
    // A flag of 1 marks a reward still to be collected. Afterwards the free track's 31 flags are
    // at 1, including those of levels not reached.
    for (int s = 0; s < 31; ++s) {
        EXPECT_EQ(g->getZeltPassReward(0, s), 1);
        EXPECT_EQ(Stored("ZeltPassGetReward_0_" + std::to_string(s)), 1);
    }
    EXPECT_FALSE(Store().hasKey("ZeltPassGetReward_1_0"));  // the premium track was not active
}

TEST_F(Events, ClaimedRewardsAreNotPaidAgain) {
    GlobalData* g = Loaded();
    g->setZeltPassData(0, 4);
    // A flag of 0 marks the reward as already paid. Levels 0 to 2 are still due, but they hold no
    // coins and no Hammer, so both totals must stay as they were.
    g->setZeltPassReward(0, 4, 0);  // 100 coins, claimed
    g->setZeltPassReward(0, 3, 0);  // Hammer, claimed
    g->getZeltPassAllReward();
    EXPECT_EQ(g->getTotalCoin(), 200);
    EXPECT_EQ(g->getToolNum(ToolHammer), 0);
    EXPECT_EQ(g->getZeltPassReward(0, 4), 1);
}

TEST_F(Events, ThePremiumTrackPaysWhenActiveWithTheBonusBankAtTheTop) {
    GlobalData* g = Loaded();
    g->setZeltPassData(0, 30);
    g->setZeltPassData(1, 1);
    const int coinsBefore = g->getTotalCoin();
    g->getZeltPassAllReward();
    // Free coins: 100 + 100 + 100 + 200; premium coins: 300 + 600 x3 + 900 and the bank's 3000;
    // box coins: 200 + 200 + 300 + 400 + 400 + 1000.
    EXPECT_EQ(g->getTotalCoin(), coinsBefore + 500 + 3000 + 3000 + 2500);
    for (int s = 0; s < 31; ++s) EXPECT_EQ(g->getZeltPassReward(1, s), 1);
    // Unlimited windows from the boxes: all three pre-level boosters for 3600 s from now.
    for (int i = 0; i < 3; ++i) {
        // Windows from several rewards do not add up. Booster 2 gets 15 minutes at free level 8
        // and 30 at premium level 23 besides the hour from the boxes, and ends at 3600.
        EXPECT_EQ(g->getSpecialToolLimit(i, 0), 3600u);
        EXPECT_EQ(g->getSpecialToolLimit(i, 1), Now());
    }
    EXPECT_EQ(g->getLifeNum(), -1);
    // The longest reward decides here as well: the tracks alone hold 15, 15, 30 and 60 minutes of
    // lives, and the result is one hour.
    EXPECT_EQ(g->getLifeLimitTime(), 3600u);
}

TEST_F(Events, TheBonusBankWaitsForTheTopLevel) {
    GlobalData* g = Loaded();
    g->setZeltPassData(0, 2);
    g->setZeltPassData(1, 1);
    g->getZeltPassAllReward();
    // Free 0..2 are boosters; premium 1 lives, 2 a Hammer; no coins and no bank.
    EXPECT_EQ(g->getTotalCoin(), 200);
    EXPECT_EQ(g->getToolNum(ToolHammer), 1);
    EXPECT_EQ(g->getLifeNum(), -1);
    EXPECT_EQ(g->getLifeLimitTime(), 900u);
}

TEST_F(Events, NoSeasonPaysNothing) {
    GlobalData* g = Loaded();
    g->getZeltPassAllReward();
    // Free level 0 pays one of this booster, so a count of 0 shows that a state without pass data
    // does not pass for one at level 0.
    EXPECT_EQ(g->getSpecialToolNum(1), 0);
    EXPECT_EQ(g->getTotalCoin(), 200);
}

TEST_F(Events, PassLivesKeepALongerRunningWindow) {
    GlobalData* g = Loaded();
    g->setLifeInfiniteRecord(Now());
    g->setLifeLimitTime(3600);
    // Level 13 of the free track is 15 minutes of unlimited lives.
    g->setZeltPassData(0, 13);
    // Marks the other levels as collected, which leaves the 15 minutes of level 13 as the one
    // reward to pay.
    for (int s = 0; s < 31; ++s)
        if (s != 13) g->setZeltPassReward(0, s, 0);
    g->getZeltPassAllReward();
    // The window keeps its 3600: it is neither cut to 900 nor extended to 4500.
    EXPECT_EQ(g->getLifeLimitTime(), 3600u);
    EXPECT_EQ(g->getLifeNum(), -1);
}

TEST_F(Events, PassLivesRestartAnExpiredLongerWindowFromNow) {
    GlobalData* g = Loaded();
    g->setLifeInfiniteRecord(Now());
    g->setLifeLimitTime(7200);
    // One second past the end, and no getter has been called to clear the window. The pass has to
    // notice this itself, or the old 7200 would win over the new 900 and leave the player with a
    // window that is already over.
    engine::Clock::instance().advance(7201);  // the long window has run out unnoticed
    g->setZeltPassData(0, 13);
    for (int s = 0; s < 31; ++s)
        if (s != 13) g->setZeltPassReward(0, s, 0);
    g->getZeltPassAllReward();
    EXPECT_EQ(g->getLifeNum(), -1);
    EXPECT_EQ(g->getLifeInfiniteRecord(), Now());
    EXPECT_EQ(g->getLifeLimitTime(), 900u);
    EXPECT_EQ(Stored("LifeLimit_time"), 900);
}

TEST_F(Events, PassBoosterMinutesOpenAWindowInsteadOfCounting) {
    GlobalData* g = Loaded();
    g->setZeltPassData(0, 8);  // free level 8: DoubleBees for 15 minutes
    for (int s = 0; s < 31; ++s)
        if (s != 8) g->setZeltPassReward(0, s, 0);
    g->getZeltPassAllReward();
    // The same kind of reward can be a count or minutes. An amount of 1 at level 1 adds one
    // booster, while 15 here opens a window of 15 * 60 = 900 seconds and leaves the count at 0.
    EXPECT_EQ(g->getSpecialToolNum(2), 0);
    EXPECT_EQ(g->getSpecialToolLimit(2, 0), 900u);
    EXPECT_EQ(g->getSpecialToolLimit(2, 1), Now());
}

TEST_F(Events, TheRewardTablesAgreeWithThePassBoard) {
    // The pass board's rows in level order: free kind and count, then the activated ones.
    struct Row {
        int level, freeKind, freeCount, kind, count;
    } rows[] = {
        {0, 2, 1, 0, 0},   {1, 3, 1, 8, 15},    {2, 1, 1, 4, 1},     {3, 4, 1, 7, 300},   {4, 7, 100, 5, 1},
        {5, 9, 1, 10, 0},  {6, 4, 1, 3, 2},     {7, 2, 1, 1, 2},     {8, 3, 15, 7, 600},  {9, 1, 1, 4, 2},
        {10, 9, 2, 11, 0}, {11, 5, 1, 1, 30},   {12, 7, 100, 4, 2},  {13, 8, 15, 7, 600}, {14, 1, 1, 2, 2},
        {15, 9, 3, 12, 0}, {16, 2, 1, 5, 2},    {17, 7, 100, 2, 30}, {18, 3, 1, 4, 2},    {19, 4, 1, 1, 2},
        {20, 9, 4, 13, 0}, {21, 8, 30, 7, 600}, {22, 1, 1, 2, 2},    {23, 5, 1, 3, 30},   {24, 2, 1, 1, 3},
        {25, 9, 5, 14, 0}, {26, 6, 1, 3, 3},    {27, 7, 200, 8, 60}, {28, 2, 2, 7, 900},  {29, 4, 1, 5, 3},
        {30, 9, 6, 15, 0},
    };
    const auto& free = GlobalData::ZeltPassFreeRewards();
    const auto& activated = GlobalData::ZeltPassActivatedRewards();
    for (const Row& r : rows) {
        // Both tables are stored from the top level down.
        EXPECT_EQ(free[30 - r.level].kind, r.freeKind) << r.level;
        EXPECT_EQ(free[30 - r.level].amount, r.freeCount) << r.level;
        // The board has no activated reward at level 0; the zeros in its row only fill the
        // columns.
        if (r.level == 0) continue;
        EXPECT_EQ(activated[30 - r.level].kind, r.kind) << r.level;
        EXPECT_EQ(activated[30 - r.level].amount, r.count) << r.level;
    }
}

// One flag is left at 1 in each case, so what the probe reads comes from a single row. Coin
// results include the 200 at the start: premium level 3 gives 300 + 200 = 500. The bank adds
// nothing, although level 30 is reached and the track is active, as premium level 30 is marked as
// collected.
TEST_F(Events, CollectAllPaysEachLevelFromItsOwnRow) {
    struct Case {
        int track, level;
        std::function<int(GlobalData*)> probe;
        int expected;
    } cases[] = {
        {1, 2, [](GlobalData* g) { return g->getToolNum(ToolHammer); }, 1},
        {1, 3, [](GlobalData* g) { return g->getTotalCoin(); }, 500},
        {1, 4, [](GlobalData* g) { return g->getToolNum(ToolRainbowBomb); }, 1},
        {1, 6, [](GlobalData* g) { return g->getSpecialToolNum(2); }, 2},
        {1, 11, [](GlobalData* g) { return int(g->getSpecialToolLimit(0, 0)); }, 1800},
        {1, 11, [](GlobalData* g) { return g->getSpecialToolNum(0); }, 0},
        {1, 26, [](GlobalData* g) { return g->getSpecialToolNum(2); }, 3},
        {1, 27, [](GlobalData* g) { return int(g->getLifeLimitTime()); }, 3600},
        {1, 28, [](GlobalData* g) { return g->getTotalCoin(); }, 1100},
        {1, 29, [](GlobalData* g) { return g->getToolNum(ToolRainbowBomb); }, 3},
        {0, 26, [](GlobalData* g) { return g->getToolNum(ToolRearrange); }, 1},
        {0, 27, [](GlobalData* g) { return g->getTotalCoin(); }, 400},
        {0, 29, [](GlobalData* g) { return g->getToolNum(ToolHammer); }, 1},
    };
    for (const Case& c : cases) {
        // Without a fresh state the coins and boosters of earlier cases would add to the expected
        // numbers.
        GlobalData::ResetForTests();
        GlobalData* g = Loaded();
        g->setZeltPassData(0, 30);
        g->setZeltPassData(1, 1);
        for (int t = 0; t < 2; ++t)
            for (int s = 0; s < 31; ++s) g->setZeltPassReward(t, s, t == c.track && s == c.level ? 1 : 0);
        g->getZeltPassAllReward();
        EXPECT_EQ(c.probe(g), c.expected) << "track " << c.track << " level " << c.level;
    }
}

TEST_F(Events, AFreshVideoChestHoldsEachPrizeOnceAndNothingOpened) {
    GlobalData* g = Loaded();
    for (unsigned seed = 1; seed <= 30; ++seed) {
        srand(seed);
        // Marks slot 4 as opened, so that a refill which forgets to clear the marks fails.
        g->setCinemaData(4, 1, 1);
        const unsigned flushes = Store().flushCount();
        g->FreshCinemaData();
        // The nine slots have two values each, and the 18 writes share one flush.
        EXPECT_EQ(Store().flushCount() - flushes, 1u);
        std::multiset<int> prizes;
        for (int s = 0; s < 9; ++s) {
            prizes.insert(g->getCinemaData(s, 0));
            EXPECT_EQ(g->getCinemaData(s, 1), 0);
            EXPECT_EQ(Stored("Cinema_" + std::to_string(s) + "_0"), g->getCinemaData(s, 0));
            EXPECT_EQ(Stored("Cinema_" + std::to_string(s) + "_1"), 0);
        }
        // The multiset ignores the order, which depends on the seed, but still counts repeats:
        // prize 0 fills four slots and prizes 1 to 5 one each, nine in all.
        EXPECT_EQ(prizes, (std::multiset<int>{0, 0, 0, 0, 1, 2, 3, 4, 5}));
    }
}
