// Clock records with the fake clock: the day record, the ads state, the unlimited windows; and
// the route codes handed between screens.
#include "shell_test_env.h"

using ClockRecords = ShellTest;

namespace {
// The clock's time narrowed to unsigned, the type in which the tests compare starts and lengths.
unsigned Now() {
    return static_cast<unsigned>(engine::Clock::instance().now());
}

// What the shops do when they grant N seconds of unlimited lives; some read the length before
// they move the start, some after.
void ShopLifeGrant(GlobalData* g, unsigned seconds, bool lengthFirst = false) {
    // A life number of -1 stands for unlimited lives; the start and the length of the window are
    // kept apart from it.
    g->setLifeNum(-1);
    // This read comes before the start is looked at, so with lengthFirst it has to notice an
    // expired window by itself. Otherwise an old length of 600 would turn a grant of 900 into
    // 1500.
    const unsigned before = g->getLifeLimitTime();
    // A start of 60 or less means that no window is running, so the grant begins now. A later
    // start is kept, and the seconds added below then extend the running window.
    if (g->getLifeInfiniteRecord() <= 60) g->setLifeInfiniteRecord(Now());
    g->setLifeLimitTime((lengthFirst ? before : g->getLifeLimitTime()) + seconds);
}

// The last second still counts: a length of 1800 runs at 1800 seconds after the start and is over
// at 1801. Once the getters have cleared an expired window, the test compares the full time with 0
// and is false.
bool LivesWindowRuns(GlobalData* g) {
    return Now() - g->getLifeInfiniteRecord() <= g->getLifeLimitTime();
}
}  // namespace

// With nothing saved, the month and day read 0 and the reward day reads 1.
TEST_F(ClockRecords, TheDayRecordIsReadFromTheStoreAtEveryUse) {
    GlobalData* g = Loaded();
    EXPECT_EQ(g->GetTimeRecordMonth(), 0);
    EXPECT_EQ(g->GetTimeRecordDay(), 0);
    EXPECT_EQ(g->GetTheDayReward(), 1);

    const unsigned flushes = Store().flushCount();
    g->setTimeRecord(12, 31);
    // Month and day are two values but cost one flush.
    EXPECT_EQ(Store().flushCount() - flushes, 1u);
    // These writes go past the state object. The day then reads 2 instead of the 31 just set,
    // which a copy kept in memory would not show.
    Store().setIntegerForKey("m_iRecordDay", 2);
    Store().setIntegerForKey("m_iDayReward", 6);
    EXPECT_EQ(g->GetTimeRecordMonth(), 12);
    EXPECT_EQ(g->GetTimeRecordDay(), 2);
    EXPECT_EQ(g->GetTheDayReward(), 6);
}

TEST_F(ClockRecords, LifeRegenerationDefaultsToTheTimeOfLoading) {
    // The clock is moved before loading, because the default is taken at that moment.
    engine::Clock::instance().setFake(kTestEpoch + 50);
    GlobalData* g = Loaded();
    EXPECT_EQ(g->getTimeRecord(), unsigned(kTestEpoch + 50));
    EXPECT_FALSE(Store().hasKey("last_time"));
    // The call with one unsigned argument sets the life regeneration time; the call with two sets
    // the month and day.
    g->setTimeRecord(123u);
    EXPECT_EQ(Stored("last_time"), 123);
}

TEST_F(ClockRecords, APausedAdsStateTurnsOnOnceThePauseHasRunOut) {
    GlobalData* g = Loaded();
    g->setAdShow(0);
    g->setAdsLimit(100);
    g->setAdsTimeRecord(Now());
    engine::Clock::instance().advance(100);
    EXPECT_EQ(g->getAdShow(), 0);  // exactly the length still pauses
    engine::Clock::instance().advance(1);
    // Reading the state is what ends the pause, since nothing else is called after the clock
    // moves. The getter clears the saved start but leaves the saved state at 0.
    EXPECT_EQ(g->getAdShow(), 1);
    EXPECT_EQ(Stored("AdsTimeRecord_time"), 0);
    EXPECT_EQ(Stored("m_iShowGuangGao"), 0);

    // The saved state is still 0, yet the new state object answers 1, because a pause whose start
    // is 0 counts as run out.
    GlobalData* again = Restart();
    EXPECT_EQ(again->getAdShow(), 1);
}

TEST_F(ClockRecords, AdsOnNeverOverwritesASavedRemoval) {
    int removeCalls = 0;
    // Registered before the state changes, so that the call made by setAdShow(-1) is counted.
    engine::JavaBridge::instance().registerMethod(kPelmoraJavaClass, "GoogleRemoveAd", "()V",
                                                  [&](const std::vector<engine::JavaArg>&) {
                                                      ++removeCalls;
                                                      return engine::JavaResult{};
                                                  });
    GlobalData* g = Loaded();
    g->setAdShow(-1);
    EXPECT_EQ(removeCalls, 1);
    EXPECT_EQ(Stored("m_iShowGuangGao"), -1);
    g->setAdShow(1);
    EXPECT_EQ(g->getAdShow(), 1);
    // Turning ads on changes memory alone while a removal is saved, so the next start goes back to
    // -1.
    EXPECT_EQ(Stored("m_iShowGuangGao"), -1);
    EXPECT_EQ(Restart()->getAdShow(), -1);
}

TEST_F(ClockRecords, RemovingAdsWithoutTheJavaMethodStillSavesTheState) {
    GlobalData* g = Loaded();
    // This test registers no GoogleRemoveAd, so the call to Java cannot succeed; the removal must
    // be saved regardless.
    g->setAdShow(-1);
    EXPECT_EQ(Stored("m_iShowGuangGao"), -1);
    g->setAdShow(-2);
    EXPECT_EQ(g->getAdShow(), -2);
}

TEST_F(ClockRecords, AFirstLivesGrantStartsAtTheTimeOfTheGrant) {
    GlobalData* g = Loaded();
    // Longer than the grant itself: a window counted from the time of loading would be over before
    // it began.
    engine::Clock::instance().advance(5000);  // long after loading
    ShopLifeGrant(g, 1800);
    EXPECT_EQ(g->getLifeInfiniteRecord(), Now());
    EXPECT_EQ(g->getLifeLimitTime(), 1800u);
    engine::Clock::instance().advance(1800);
    EXPECT_TRUE(LivesWindowRuns(g));
    engine::Clock::instance().advance(1);
    EXPECT_FALSE(LivesWindowRuns(g));
}

TEST_F(ClockRecords, AGrantAfterAnExpiredWindowStartsAfresh) {
    GlobalData* g = Loaded();
    g->setLifeInfiniteRecord(Now());
    g->setLifeLimitTime(600);
    engine::Clock::instance().advance(4000);
    // The window of 600 ended long ago, and reading it resets both its start and its length to 0.
    EXPECT_EQ(g->getLifeInfiniteRecord(), 0u);
    EXPECT_EQ(g->getLifeLimitTime(), 0u);
    GlobalData* again = Restart();
    // Both orders of reading must give 900. The expired window is set up anew each time, because
    // the grant before it has replaced it.
    for (bool lengthFirst : {false, true}) {
        again->setLifeInfiniteRecord(Now() - 4000);
        again->setLifeLimitTime(600);
        ShopLifeGrant(again, 900, lengthFirst);
        EXPECT_EQ(again->getLifeInfiniteRecord(), Now()) << lengthFirst;
        EXPECT_EQ(again->getLifeLimitTime(), 900u) << lengthFirst;
        EXPECT_EQ(Stored("LifeLimit_time"), 900) << lengthFirst;
    }
}

TEST_F(ClockRecords, AGrantDuringARunningWindowExtendsIt) {
    // The grant comes 100 seconds into a window of 3600. The start stays and the lengths add up:
    // 3600 + 7200 = 10800.
    engine::Clock::instance().setFake(1000100);
    GlobalData* g = Loaded();
    g->setLifeInfiniteRecord(1000000);
    g->setLifeLimitTime(3600);
    ShopLifeGrant(g, 7200);
    EXPECT_EQ(g->getLifeInfiniteRecord(), 1000000u);
    EXPECT_EQ(g->getLifeLimitTime(), 10800u);

    GlobalData* again = Restart();
    EXPECT_EQ(again->getLifeInfiniteRecord(), 1000000u);
    EXPECT_EQ(again->getLifeLimitTime(), 10800u);
    EXPECT_EQ(again->getLifeNum(), -1);
}

TEST_F(ClockRecords, ClearingABoosterWindowLengthClearsItsStart) {
    GlobalData* g = Loaded();
    // Index 0 of a booster holds the length of its window and index 1 the start.
    g->setSpecialToolLimit(1, 0, 900);
    g->setSpecialToolLimit(1, 1, Now());
    g->setSpecialToolLimit(2, 1, 77);
    const unsigned flushes = Store().flushCount();
    // Setting the length to 0 also sets the start to 0, both under one flush. Booster 2 keeps its
    // 77, so the clearing stays with the booster named.
    g->setSpecialToolLimit(1, 0, 0);
    EXPECT_EQ(Store().flushCount() - flushes, 1u);
    EXPECT_EQ(g->getSpecialToolLimit(1, 1), 0u);
    EXPECT_EQ(Stored("SpecialToolLimit_1_1"), 0);
    EXPECT_EQ(g->getSpecialToolLimit(2, 1), 77u);
}

TEST_F(ClockRecords, PopUpTimersAndTheSplashMarkLiveInMemory) {
    GlobalData* g = Loaded();
    const unsigned sets = Store().setCount();
    g->setCinemaOverTime(3, 42);
    g->setSplashTimeRecord(Now() + 35);
    EXPECT_EQ(g->getCinemaOverTime(3), 42);
    EXPECT_EQ(g->getSplashTimeRecord(), Now() + 35);
    EXPECT_EQ(Store().setCount(), sets);
    // Loading puts the pop-up timer back to 0, as it has no saved value to return to.
    g->LoadPlayerData();
    EXPECT_EQ(g->getCinemaOverTime(3), 0);
}

// Gaps inside the range, such as 8 and 14, get the same fallback label as values outside it, such
// as -1 and 19.
TEST(RouteCodes, PurchaseLabelsOfTheWindowTypes) {
    struct Case {
        int type;
        const char* label;
    } cases[] = {
        {0, "Choose_Level"},   {1, "GameTool_Buy"}, {2, "BeginStuck_Buy"},   {3, "ShopTable"},
        {4, "Relife"},         {5, "Misson_Daily"}, {6, "Bill_DeleteOrder"}, {7, "Bill_CreateOrder"},
        {8, "CanNot_Know"},    {9, "CanNot_Know"},  {12, "Life_Buy"},        {13, "Remove_Ads"},
        {14, "CanNot_Know"},   {15, "CanNot_Know"}, {16, "BeginTool_Buy"},   {17, "ChallengeLevel_Pay"},
        {18, "ZeltPassLayer"}, {19, "CanNot_Know"}, {-1, "CanNot_Know"}};
    for (const Case& c : cases) EXPECT_STREQ(WindowTypePurchaseLabel(c.type), c.label) << c.type;
}

TEST_F(ClockRecords, RouteCodesAreHandedOverInMemory) {
    GlobalData* g = Loaded();
    // Compared again at the end: handing a code over must not write to the store.
    const unsigned sets = Store().setCount();
    g->setWindowType(WindowTypeEnterLevel);
    g->setBuyType(7);
    g->SetGiftType(0);
    g->setDoubleCoin(300);
    g->setDoubleType(2);
    EXPECT_EQ(g->getWindowType(), 3);
    EXPECT_EQ(g->getBuyType(), 7);
    EXPECT_EQ(g->GetGiftType(), 0);
    EXPECT_EQ(g->getDoubleCoin(), 300);
    EXPECT_EQ(g->getDoubleType(), 2);
    EXPECT_EQ(Store().setCount(), sets);
    EXPECT_STREQ(VideoPlacementName(VideoPlacementRelife2), "Relife2");
    // An unknown placement gives a null pointer and not a fallback label, so a caller has to check
    // before using it as text.
    EXPECT_EQ(VideoPlacementName(8), nullptr);
}
