// Loading the saved state: first-run seeding, the once-per-process rule, the data files and the
// text-list parsers.
#include <algorithm>
#include <cstdlib>

#include "engine/base/log.h"
#include "shell_test_env.h"

using Loading = ShellTest;

// A comma ends a piece, even an empty one, but what follows the last comma counts only if it has
// characters: ",," gives two empty pieces, not three, and "7,21," gives two.
TEST(TextLists, SeperateStringArrKeepsInnerEmptyPiecesAndDropsAnEmptyTail) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"", {}},
        {"7", {"7"}},
        {"7,21,", {"7", "21"}},
        {",5", {"", "5"}},
        {"10,20,,30,", {"10", "20", "", "30"}},
        {",,", {"", ""}},
    };
    for (const Case& c : cases) {
        // The old entry must be gone afterwards, because this parser replaces its output list. The
        // int parser below appends to it.
        std::vector<std::string> out = {"stale"};
        GlobalData::SeperateStringArr(c.text, out, ',');
        EXPECT_EQ(out, c.pieces) << '"' << c.text << '"';
    }
}

TEST(TextLists, TransferStringToIntArrAppendsWithAtoiRules) {
    // Leading blanks and signs are accepted, reading stops at the first character that is not a
    // digit, and a piece without a number gives 0, so "7a" is 7 and "x4" is 0. The last piece is
    // too large and is held at INT32_MAX; C leaves that case undefined for atoi itself, so the
    // limit is a rule of this function.
    std::vector<int> values = {99};
    GlobalData::TransferStringToIntArr(" 12,-3,x4,+5,7a,,99999999999", values);
    EXPECT_EQ(values, (std::vector<int>{99, 12, -3, 0, 5, 7, 0, INT32_MAX}));
}

TEST_F(Loading, AFirstRunSeedsMissionsOrdersAndTheChallengeDraw) {
    srand(7);
    const unsigned flushes = Store().flushCount();
    GlobalData* g = Loaded();

    // One row per mission and one column per field. A field without a seed reads 0, just like one
    // seeded with 0, so the key checks below are needed to tell them apart.
    const int missions[5][6] = {{0, 0, 10, 2, 0, 2},
                                {3, 0, 300, 1, 0, 0},
                                {25, 0, 2, 1, 0, 0},
                                {30, 0, 4, 1, 0, 0},
                                {39, 0, 2, 1, 0, 0}};
    for (int m = 0; m < 5; ++m)
        for (int f = 0; f < 6; ++f) EXPECT_EQ(g->getDailyMissonType(m, f), missions[m][f]) << m << "," << f;
    // Every seeded field is written and flushed; field 4, and 5 of missions 1..4, stay absent.
    EXPECT_TRUE(Store().hasKey("DailyMissonType_0_5"));
    EXPECT_FALSE(Store().hasKey("DailyMissonType_0_4"));
    EXPECT_FALSE(Store().hasKey("DailyMissonType_1_5"));
    // Mission 0 writes five fields and the other four write four each: 5 + 16 = 21. It is a lower
    // bound because the orders and the draw are stored in the same load.
    EXPECT_GE(Store().flushCount() - flushes, 21u);

    // Orders 0..3 from the first four strings of "BillList"; the short second string seeds two fields.
    const int orders[4][4] = {{3, 1, 21, 0}, {5, 2, 0, 0}, {1, 22, 3, 4}, {7, 0, 0, 5}};
    for (int s = 0; s < 4; ++s)
        for (int f = 0; f < 4; ++f) EXPECT_EQ(g->getFoodBillData(s, f), orders[s][f]) << s << "," << f;
    EXPECT_EQ(Stored("FoodBill_2_3"), 4);
    EXPECT_FALSE(Store().hasKey("FoodBill_1_2"));

    // The draw is random, so no exact numbers are expected: memory and store must agree, and at
    // least one slot must be set.
    bool anyDrawn = false;
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Stored("m_iChallengeLevelData_" + std::to_string(i)), g->GetChallengeLevelData(i));
        anyDrawn = anyDrawn || g->GetChallengeLevelData(i) != 0;
    }
    EXPECT_TRUE(anyDrawn);

    // In-memory values of the level in play.
    EXPECT_EQ(g->GetFailType(), FailMoves);
    EXPECT_EQ(g->GetGiftType(), -1);
    EXPECT_EQ(g->GetLimitMoves(), -1);
    EXPECT_TRUE(g->GetRelifeFlag());
    EXPECT_EQ(g->GetLevelCountResult(LevelCountTotalCoin), 0);
}

TEST_F(Loading, ASecondLaunchReadsTheSeededValuesBackWithoutSeedingAgain) {
    srand(3);
    GlobalData* first = Loaded();
    int drawn[12];
    for (int i = 0; i < 12; ++i) drawn[i] = first->GetChallengeLevelData(i);
    // Both values differ from their seeds, which are 0 for this field and 2 for the order's. A
    // launch that seeded again would put those back.
    first->setDailyMissonType(1, 1, 150);
    Store().setIntegerForKey("FoodBill_1_1", 8);

    // Another seed, so that a repeated draw would very likely give other numbers than the first
    // one.
    srand(99);
    GlobalData* g = Restart();
    for (int i = 0; i < 12; ++i) EXPECT_EQ(g->GetChallengeLevelData(i), drawn[i]) << i;
    EXPECT_EQ(g->getDailyMissonType(1, 1), 150);
    EXPECT_EQ(g->getFoodBillData(1, 1), 8);
}

TEST_F(Loading, ASecondCallInOneProcessReloadsOnlyTheSwitches) {
    GlobalData* g = Loaded();
    // These three get values other than 0 so that their return to 0 in the second call can be
    // seen.
    g->SetWatchVideoNum(4);
    g->SetNetNum(-2);
    g->setCinemaOverTime(1, 500);
    Store().setIntegerForKey("m_BackMusicFlag", 0);
    // The second call must not read this: the coins stay at the 200 of the first load. The music
    // flag above is read again.
    Store().setIntegerForKey("m_iQianBi", 777);
    // Kept to show that the second call does not add the recipe numbers to the lists once more.
    const std::size_t recipes = g->getFoodDataVec(1)[0].size();

    g->LoadPlayerData();
    EXPECT_FALSE(g->GetBacakMusicFlagOfGame());
    EXPECT_EQ(g->getTotalCoin(), 200);
    EXPECT_EQ(g->GetWatchVideoNum(), 0);
    EXPECT_EQ(g->GetNetNum(), 0);
    EXPECT_EQ(g->getCinemaOverTime(1), 0);
    EXPECT_EQ(g->getFoodDataVec(1)[0].size(), recipes);
}

TEST_F(Loading, TheStatisticsRecordsStartEmptyAndOnlyTheFirstLoadClearsThem) {
    // Pointers to the setter and getter let both records run through the same loops, each with its
    // own number of slots.
    struct Record {
        const char* name;
        int slots;
        void (GlobalData::*set)(int, int);
        int (GlobalData::*get)(int) const;
    } records[] = {
        {"level statistics", kLevelCountSlots, &GlobalData::SetLevelCountResult,
         &GlobalData::GetLevelCountResult},
        {"bill statistics", GlobalData::kBillCountSlots, &GlobalData::SetBillCountResult,
         &GlobalData::GetBillCountResult},
    };
    GlobalData* g = GlobalData::instance();
    // Written before the cold start has loaded (a script that starts a level at once loads late).
    for (const Record& r : records)
        for (int slot = 0; slot < r.slots; ++slot) (g->*r.set)(slot, 100 + slot);
    // The first load clears both records, including what was written before it. Starting the
    // values at 100 keeps slot 0 from looking empty by chance.
    g->LoadPlayerData();
    for (const Record& r : records)
        for (int slot = 0; slot < r.slots; ++slot) EXPECT_EQ((g->*r.get)(slot), 0) << r.name << " " << slot;

    // A later call of the loading keeps what the screens have counted since.
    for (const Record& r : records)
        for (int slot = 0; slot < r.slots; ++slot) (g->*r.set)(slot, 100 + slot);
    g->LoadPlayerData();
    for (const Record& r : records)
        for (int slot = 0; slot < r.slots; ++slot)
            EXPECT_EQ((g->*r.get)(slot), 100 + slot) << r.name << " " << slot;
}

TEST_F(Loading, OrdersAreSeededAgainWhileTheFirstCustomerIsZero) {
    // The key exists but holds 0, so it is the value that decides and not the presence of the key.
    // Seeding covers all four orders, which is why the 6 stored for order 3 becomes 7.
    Store().setIntegerForKey("FoodBill_0_0", 0);
    Store().setIntegerForKey("FoodBill_3_0", 6);
    Store().setIntegerForKey("FoodBill_3_6", 1);
    GlobalData* g = Loaded();
    EXPECT_EQ(g->getFoodBillData(0, 0), 3);
    EXPECT_EQ(g->getFoodBillData(3, 0), 7);
    EXPECT_EQ(g->getFoodBillData(3, 6), 1);  // the gift flag is not part of the seed
}

TEST_F(Loading, AnyStoredMissionFlagSkipsTheSeeding) {
    // A negative flag counts as set. One such flag in mission 0 stops the seeding for all five, so
    // mission 1 stays at 0 and does not get its 300.
    Store().setIntegerForKey("DailyMissonType_0_2", -3);
    GlobalData* g = Loaded();
    EXPECT_EQ(g->getDailyMissonType(0, 2), -3);
    EXPECT_EQ(g->getDailyMissonType(1, 2), 0);
    EXPECT_FALSE(Store().hasKey("DailyMissonType_1_2"));
}

TEST_F(Loading, TheChallengeDrawRunsOnlyWhenBothFirstSlotsAreZero) {
    // Slot 0 is still 0 here, and the 5 in slot 1 is enough to stop the draw.
    Store().setIntegerForKey("m_iChallengeLevelData_1", 5);
    GlobalData* g = Loaded();
    EXPECT_EQ(g->GetChallengeLevelData(0), 0);
    EXPECT_EQ(g->GetChallengeLevelData(1), 5);
    EXPECT_EQ(g->GetChallengeLevelData(2), 0);
}

TEST_F(Loading, MapLayoutListsComeFromTheLayoutFile) {
    GlobalData* g = Loaded();
    EXPECT_EQ(g->GetLevelChoosePosition(1), (std::vector<int>{10, 20, 0, 30}));
    EXPECT_EQ(g->GetLevelChoosePosition(0), (std::vector<int>{3, 4}));
    // An index of -1 gives the same list as 1, not an empty one.
    EXPECT_EQ(g->GetLevelChoosePosition(-1), g->GetLevelChoosePosition(1));
}

TEST_F(Loading, RecipeListsHoldTenDishesPerKind) {
    GlobalData* g = Loaded();
    const auto drinks = g->getFoodDataVec(1);
    const auto cakes = g->getFoodDataVec(2);
    ASSERT_EQ(drinks.size(), 10u);
    ASSERT_EQ(cakes.size(), 10u);
    // The fixture has an eleventh drink string; it must not land anywhere.
    EXPECT_EQ(drinks[9], (std::vector<int>{10, 1, 0, 0, 0, 0, 0, 0, 10}));
    EXPECT_EQ(cakes[0], (std::vector<int>{1, 2, 2, 1, 0, 0, 0, 0, 11}));
    for (const auto& r : drinks) EXPECT_EQ(r.size(), 9u);
}

TEST_F(Loading, ADishCanBeMadeFromItsUnlockLevelWithEveryMaterialInStock) {
    // The fixture's drink d takes one of material d from level d; dessert 21 takes two of
    // material 1 and one of material 2 from level 11.
    struct Case {
        // Drinks are dishes 1 to 10 and desserts start at 21, so 0, 15 and 31 belong to no list.
        // Material numbers count from 1 and stock slots from 0: dish 3 needs material 3, which is
        // slot 2.
        int dish, newest;
        std::vector<int> stock;  // stock slots 0, 1, 2
        int ready;
    } cases[] = {
        {3, 3, {0, 0, 1}, 1},
        {3, 2, {0, 0, 5}, 0},  // below the unlock level, whatever the stock
        {3, 9, {5, 5, 0}, 0},
        {21, 11, {2, 1, 0}, 1},
        {21, 11, {1, 1, 0}, 0},  // the first material short
        {21, 11, {2, 0, 0}, 0},  // the second material short
        {21, 10, {9, 9, 9}, 0},
        {0, 40, {9, 9, 9}, 0},  // no dish
        {15, 40, {9, 9, 9}, 0},
        {31, 40, {9, 9, 9}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("dish " + std::to_string(c.dish) + " at level " + std::to_string(c.newest));
        Store().setIntegerForKey("Mode1_Level", c.newest);
        for (int slot = 0; slot < 3; ++slot)
            Store().setIntegerForKey(("FoodMaterail_" + std::to_string(slot)).c_str(), c.stock[slot]);
        // The level and the stock are written to the store first and the restart loads them;
        // without it the data of the case before would still be in memory.
        EXPECT_EQ(Restart()->IsFoodReady(c.dish), c.ready);
    }
}

TEST_F(Loading, MissingDataFilesAreReportedAndLoadingStillRunsOnce) {
    // The folder has none of the data files, so every read of one fails while the saved state in
    // the store still works.
    engine::FileUtils::instance().setSearchPaths({std::string(PELMORA_FIXTURE_DIR) + "/shell/none"});
    std::vector<std::string> lines;
    // The sink writes into a local list, so the old one must be back in place before the test
    // ends.
    engine::LogSink old = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    GlobalData* g = Loaded();
    // Missing files still count as a finished load. The second call does not read this value, and
    // the coins stay at 200.
    Store().setIntegerForKey("m_iQianBi", 5);
    g->LoadPlayerData();
    engine::setLogSink(old);

    EXPECT_TRUE(g->GetLevelChoosePosition(0).empty());
    EXPECT_EQ(g->getFoodBillData(0, 0), 0);
    EXPECT_EQ(g->getTotalCoin(), 200);
    const bool reported = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Mode1_Level.plist") != std::string::npos;
    });
    EXPECT_TRUE(reported);
}

TEST_F(Loading, MalformedDataFilesLeaveTheDefaults) {
    engine::FileUtils::instance().setSearchPaths({std::string(PELMORA_FIXTURE_DIR) + "/shell/broken"});
    GlobalData* g = Loaded();
    EXPECT_TRUE(g->GetLevelChoosePosition(1).empty());
    for (int s = 0; s < 4; ++s) EXPECT_EQ(g->getFoodBillData(s, 0), 0);
    const auto drinks = g->getFoodDataVec(1);
    // A dish that cannot be read leaves its neighbours in place: the first is empty and the second
    // holds its one number at its own index.
    EXPECT_TRUE(drinks[0].empty());
    EXPECT_EQ(drinks[1], (std::vector<int>{4}));
    EXPECT_TRUE(g->getFoodDataVec(2)[0].empty());
    // A recipe too short to hold its unlock level is never ready, and nothing is read past it.
    EXPECT_EQ(g->IsFoodReady(1), 0);
    EXPECT_EQ(g->IsFoodReady(2), 0);
    EXPECT_EQ(g->getDailyMissonType(0, 2), 10);  // the saved state still loads
}
