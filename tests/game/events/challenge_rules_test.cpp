// The challenge's rules as tables: the period's edges, the fee by free runs, hearts, the next
// level, tiers and coins, gifts and the bar, the countdown's forms, and the saved state's
// changes at a period's opening and closing, a won level, a gift claim and a run's end and start.
#include "game/events/challenge_rules.h"

#include <gtest/gtest.h>

#include "engine/services/clock.h"
#include "game/level_boards/begin_level_layer.h"
#include "game/map/map_rules.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"

using namespace ChallengeRules;

namespace {

// A fixed clock value lets the edges below be written as exact offsets, such as kNow - 259200, and
// gives the same result on each run.
constexpr unsigned kNow = 1800000000;

// Tests that read or change the saved state use this fixture, which gives each one fresh data and
// a clock held at kNow. The plain ChallengeRules tests pass their values in and need neither.
class SavedChallenge : public ::testing::Test {
protected:
    // The order matters: the old state is dropped first, and data is fetched and loaded after that
    // under the faked clock. Tests with a table call this again for each row, which works because
    // it begins with the reset.
    void SetUp() override {
        GlobalData::ResetForTests();
        engine::Clock::instance().setFake(kNow);
        data = GlobalData::instance();
        data->LoadPlayerData();
    }
    // The clock is one shared instance, so a fake time left in place would carry over into later
    // tests.
    void TearDown() override {
        GlobalData::ResetForTests();
        engine::Clock::instance().useRealTime();
    }
    int State(int index) const { return data->GetChallengeLevel(index); }
    GlobalData* data = nullptr;
};

}  // namespace

// An open period lasts 259200 seconds and a closed one 86400. Both edges are inclusive: with
// exactly 0 seconds left the step is Stay, and at -1 it becomes Close or Open. TimeLeft is signed
// and not clamped, so its callers must expect negative values.
TEST(ChallengeRules, ThePeriodOpensForThreeDaysAndStaysClosedForOne) {
    struct Case {
        const char* what;
        Period period;
        int newest;
        PeriodStep step;
        // The two rows with a closing time of 0 give 86400 - kNow, far below zero, so the closed
        // day is long over and the newest level alone decides: 50 opens, 49 stays.
        long long left;
    } cases[] = {
        {"open, exactly three days", {0, kNow - 259200, 0}, 60, PeriodStep::Stay, 0},
        {"open, a second past", {0, kNow - 259201, 0}, 60, PeriodStep::Close, -1},
        {"open, a second in", {0, kNow - 1, 0}, 60, PeriodStep::Stay, 259199},
        {"open, started in the future", {0, kNow + 10, 0}, 60, PeriodStep::Close, 259210},
        {"closed, exactly a day", {-1, 0, kNow - 86400}, 60, PeriodStep::Stay, 0},
        {"closed, a second past", {-1, 0, kNow - 86401}, 60, PeriodStep::Open, -1},
        {"closed at level 50", {-1, 0, 0}, 50, PeriodStep::Open, 86400LL - kNow},
        {"never at level 49", {-1, 0, 0}, 49, PeriodStep::Stay, 86400LL - kNow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The step does not follow from the sign of the time left. A start 10 seconds ahead of the
        // clock leaves 259200 + 10 = 259210 seconds, and the period still closes.
        EXPECT_EQ(StepOnArrival(c.period, c.newest, kNow), c.step);
        EXPECT_EQ(TimeLeft(c.period, kNow), c.left);
    }
}

// A fee is due when four things hold together: the next level is 1, the hearts are a full 3, no
// free run is left and it is not a retry. The last three rows have 0 runs left and each break one
// of the other conditions.
TEST(ChallengeRules, TheFeeComesWithAFreshRunOnceTheFreeRunsAreUsed) {
    struct Case {
        int next, hearts, runsLeft;
        bool retry, due;
        int fee;
    } cases[] = {
        {1, 3, 3, false, false, 0},   {1, 3, 1, false, false, 0},    {1, 3, 0, false, true, 800},
        {1, 3, -1, false, true, 800}, {1, 3, -2, false, true, 1200}, {1, 3, 0, true, false, 800},
        {1, 2, 0, false, false, 800}, {2, 3, 0, false, false, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.next << " " << c.hearts << " " << c.runsLeft << " " << c.retry);
        EXPECT_EQ(EntryFeeDue(c.next, c.hearts, c.runsLeft, c.retry), c.due);
        // EntryFee looks at the runs left alone, so it names a price even when none is due: with 2
        // hearts and 0 runs left it says 800 though nothing is owed. For 1, 0, -1 and -2 runs left
        // it gives 0, 800, 800 and 1200.
        EXPECT_EQ(EntryFee(c.runsLeft), c.fee);
        // The two fee functions are compared just where a run costs something. The rows with free
        // runs left are not put to the board's function.
        if (c.runsLeft < 1) {
            EXPECT_EQ(BeginLevelLayer::EntryFee(c.runsLeft), c.fee) << "the pre-level board asks the same";
        }
    }
}

TEST(ChallengeRules, HeartsNextLevelAndTheRunsEnd) {
    EXPECT_EQ(HeartsAfterLoss(3), 2);
    EXPECT_EQ(HeartsAfterLoss(1), 0);
    EXPECT_EQ(HeartsAfterLoss(0), 0) << "never below none";
    struct Won {
        int next, number, after;
    } wins[] = {{1, 1, 2}, {5, 5, 6}, {12, 12, 13}, {6, 3, 6}, {13, 13, 13}};
    // A win moves the run on when the level won is the next level. With 6 next, winning 3 again
    // leaves 6. The value 13 means all twelve levels are won, and it does not grow further.
    for (const Won& w : wins) EXPECT_EQ(NextLevelAfterWin(w.next, w.number), w.after) << w.next << " " << w.number;
    struct Over {
        int hearts, next;
        bool over;
    } overs[] = {{3, 1, false}, {1, 12, false}, {0, 1, true}, {0, 7, true}, {3, 13, true}, {-1, 4, true}};
    // A run ends in two ways: the hearts are gone, where -1 counts like 0, or the next level has
    // reached 13, even with 3 hearts left.
    for (const Over& o : overs) EXPECT_EQ(RunOver(o.hearts, o.next), o.over) << o.hearts << " " << o.next;
    struct Runs {
        int before, after;
    } runs[] = {{3, 2}, {1, 0}, {0, -1}, {-1, -2}, {-2, -2}};
    // The count goes on below zero to tell the paid runs apart, and stops at -2, where EntryFee
    // asks 1200.
    for (const Runs& r : runs) EXPECT_EQ(RunsLeftAfterRun(r.before), r.after) << r.before;
}

// The argument is the next level, not the last one won, so 2 means one level won and earns tier 1.
// Tiers change at 2, 6 and 11 but boards at 6 and 11, which is why level 1 has tier 0 and yet
// board 1.
TEST(ChallengeRules, TheRewardGrowsWithHowFarTheRunGot) {
    struct Case {
        int next, tier, coins, board;
    } cases[] = {{1, 0, 0, 1},   {2, 1, 100, 1},  {5, 1, 100, 1},  {6, 2, 150, 2},
                 {10, 2, 150, 2}, {11, 3, 300, 3}, {12, 3, 300, 3}, {13, 3, 300, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(RewardTier(c.next), c.tier) << c.next;
        EXPECT_EQ(RewardCoins(RewardTier(c.next)), c.coins) << c.next;
        EXPECT_EQ(BoardOfLevel(c.next), c.board) << c.next;
    }
}

// Gifts are reached at 5, 10, 20, 35 and 50 wins. The bar is not proportional to the wins: 10 of
// 50 already show 31 percent. Past 50 wins both values stay at their ends.
TEST(ChallengeRules, GiftsAndTheBarFollowTheLevelsWon) {
    struct Case {
        int won, reached, percent;
    } cases[] = {{0, 0, 0},  {4, 0, 12},  {5, 1, 15},  {9, 1, 27},  {10, 2, 31}, {19, 2, 47},
                 {20, 3, 51}, {34, 3, 68}, {35, 4, 70}, {49, 4, 98}, {50, 5, 100}, {80, 5, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(GiftsReached(c.won), c.reached) << c.won;
        EXPECT_EQ(ProgressPercent(c.won), c.percent) << c.won;
    }
    // The second argument is the number of gifts claimed. Ten wins reach two gifts, so one is due
    // after the first claim and none after the second.
    EXPECT_TRUE(GiftDue(10, 1));
    EXPECT_FALSE(GiftDue(10, 2));
    // Gifts are numbered 1 to 5. The numbers on either side give a null pointer, which a caller
    // has to check for.
    EXPECT_EQ(PeriodGiftOf(0), nullptr);
    EXPECT_EQ(PeriodGiftOf(6), nullptr);
}

// Hours are not folded into days, so a full period reads 72:00:00. Time below zero reads as zeros,
// which matters because TimeLeft can return it.
TEST(ChallengeRules, TheCountdownSplitsHoursMinutesAndSeconds) {
    struct Case {
        long long left;
        int h, m, s;
    } cases[] = {{259200, 72, 0, 0}, {259199, 71, 59, 59}, {18000, 5, 0, 0}, {61, 0, 1, 1}, {0, 0, 0, 0}, {-5, 0, 0, 0}};
    for (const Case& c : cases) {
        const Clock3 t = SplitTime(c.left);
        EXPECT_EQ(t.hours, c.h) << c.left;
        EXPECT_EQ(t.minutes, c.m) << c.left;
        EXPECT_EQ(t.seconds, c.s) << c.left;
    }
    EXPECT_EQ(MapRules::TwoDigits(5), "05");
    EXPECT_EQ(MapRules::TwoDigits(72), "72");
}

TEST_F(SavedChallenge, OpeningResetsTheRunAndClosingKeepsIt) {
    // Each value starts away from what opening sets, so a field the reset missed would show up in
    // the loop below.
    data->SetChallengeLevel(ChallengeStateHearts, 1);
    data->SetChallengeLevel(ChallengeStateNextLevel, 7);
    data->SetChallengeLevel(ChallengeStateLevelsWon, 30);
    data->SetChallengeLevel(ChallengeStateGiftsClaimed, 3);
    data->SetChallengeLevel(ChallengeStateRunsLeft, -2);
    ApplyOpenPeriod(kNow);
    const int opened[][2] = {{ChallengeStatePeriod, 0}, {ChallengeStateHearts, 3}, {ChallengeStateNextLevel, 1},
                             {ChallengeStateLevelsWon, 0}, {ChallengeStateGiftsClaimed, 0}, {ChallengeStateRunsLeft, 3}};
    for (const auto& [index, value] : opened) EXPECT_EQ(State(index), value) << index;
    EXPECT_EQ(data->getSecialOfferTimeRecord(ChallengePeriodStart), kNow);

    // The next level is moved off 1 first. Left at its opening value, it could not show whether
    // closing keeps the run or resets it.
    data->SetChallengeLevel(ChallengeStateNextLevel, 4);
    ApplyClosePeriod(kNow + 5, 0);
    EXPECT_EQ(State(ChallengeStatePeriod), -1);
    EXPECT_EQ(data->getOverTimeRecord(ChallengePeriodClosed), kNow + 5);
    // A closed period has no start: the record returns to 0, as in the closed rows of the period
    // table.
    EXPECT_EQ(data->getSecialOfferTimeRecord(ChallengePeriodStart), 0u);
    EXPECT_EQ(State(ChallengeStateNextLevel), 4) << "closing keeps the run";

    // A new day sets the free runs rather than adding to them, so -1 becomes 3 and not 2.
    data->SetChallengeLevel(ChallengeStateRunsLeft, -1);
    ApplyNewDay();
    EXPECT_EQ(State(ChallengeStateRunsLeft), 3);
}

TEST_F(SavedChallenge, AWonLevelCountsAndAdvancesOnlyTheNextLevel) {
    data->SetChallengeLevel(ChallengeStateNextLevel, 4);
    // ApplyLevelWon counts levels from 0: index 3 is level 4, the next level here, so the run
    // moves on to 5.
    EXPECT_TRUE(ApplyLevelWon(3));
    EXPECT_EQ(State(ChallengeStateNextLevel), 5);
    EXPECT_EQ(State(ChallengeStateLevelsWon), 1);
    // The two quests store different things: the first holds the highest level number reached, 4,
    // and the second counts wins.
    EXPECT_EQ(data->getDailyLevelQuest(MissionQuestReachSecretLv), 4);
    EXPECT_EQ(data->getDailyLevelQuest(MissionQuestCompleteSecretLv), 1);
    // Index 1 is level 2, behind the next level 5. The win still raises the period's count to 2,
    // while the run and the reach quest keep their values.
    EXPECT_FALSE(ApplyLevelWon(1)) << "an earlier level does not move the run";
    EXPECT_EQ(State(ChallengeStateNextLevel), 5);
    EXPECT_EQ(State(ChallengeStateLevelsWon), 2);
    EXPECT_EQ(data->getDailyLevelQuest(MissionQuestReachSecretLv), 4);
}

TEST_F(SavedChallenge, ARunsEndCountsOnceAndTheNextRunStartsFresh) {
    struct Case {
        int runsBefore, runsAfter;
    } cases[] = {{3, 2}, {0, -1}, {-2, -2}};
    for (const Case& c : cases) {
        // Each row needs its own fresh state. The quest count checked below would otherwise add up
        // from row to row.
        SetUp();
        data->SetChallengeLevel(ChallengeStateRunsLeft, c.runsBefore);
        data->SetChallengeLevel(ChallengeStateHearts, 0);
        data->SetChallengeLevel(ChallengeStateNextLevel, 8);
        data->SetChallengeLevel(ChallengeStateLevelsWon, 12);
        data->SetChallengeLevel(ChallengeStateGiftsClaimed, 2);
        ApplyRunEndAndStartNext();
        EXPECT_EQ(State(ChallengeStateRunsLeft), c.runsAfter);
        EXPECT_EQ(data->getDailyLevelQuest(MissionQuestSecretArea), 1);
        EXPECT_EQ(State(ChallengeStateHearts), 3);
        EXPECT_EQ(State(ChallengeStateNextLevel), 1);
        EXPECT_EQ(State(ChallengeStateLevelsWon), 12) << "wins count over the period";
        EXPECT_EQ(State(ChallengeStateGiftsClaimed), 2);
    }
}

TEST_F(SavedChallenge, EachGiftGrantsItsRowOnceInOrder) {
    struct Row {
        int won;
        int special[3];
        int hammers, bombs;
        unsigned lives;
    } rows[] = {{5, {1, 1, 0}, 0, 0, 0},
                {10, {1, 1, 1}, 1, 0, 0},
                {20, {2, 2, 2}, 2, 0, 108000},
                {35, {2, 2, 2}, 2, 2, 216000},
                {50, {3, 3, 3}, 3, 3, 432000}};
    for (int g = 0; g < 5; ++g) {
        SCOPED_TRACE(g + 1);
        const Row& r = rows[g];
        SetUp();
        // Five ordinary lives tell the two kinds of gift apart: a gift without lives leaves 5, and
        // one with lives sets -1, which stands for unlimited.
        data->setLifeNum(5);
        data->SetChallengeLevel(ChallengeStateLevelsWon, r.won);
        // With g gifts claimed, the claim pays out gift g + 1. The wins sit exactly on that gift's
        // threshold, so no further gift is due and the second claim at the end of the loop must
        // fail.
        data->SetChallengeLevel(ChallengeStateGiftsClaimed, g);
        ASSERT_TRUE(ApplyClaimGift());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(data->getSpecialToolNum(i), r.special[i]) << i;
        EXPECT_EQ(data->getToolNum(ToolHammer), r.hammers);
        EXPECT_EQ(data->getToolNum(ToolRainbowBomb), r.bombs);
        EXPECT_EQ(data->getLifeNum(), r.lives ? -1 : 5);
        EXPECT_EQ(data->getLifeLimitTime(), r.lives);
        EXPECT_EQ(State(ChallengeStateGiftsClaimed), g + 1);
        EXPECT_EQ(data->getDailyLevelQuest(MissionQuestSecretGift), 1);
        EXPECT_FALSE(ApplyClaimGift()) << "one claim per gift reached";
    }
}

// The third gift brings a window of 108000, shorter than the 500000 already running. Both the
// length and the start of the running window must survive, since a new start would change when it
// ends.
TEST_F(SavedChallenge, GiftLivesNeverShortenALongerWindow) {
    data->setLifeLimitTime(500000);
    data->setLifeInfiniteRecord(kNow - 100);
    data->SetChallengeLevel(ChallengeStateLevelsWon, 20);
    data->SetChallengeLevel(ChallengeStateGiftsClaimed, 2);
    ASSERT_TRUE(ApplyClaimGift());
    EXPECT_EQ(data->getLifeLimitTime(), 500000u);
    EXPECT_EQ(data->getLifeInfiniteRecord(), kNow - 100);
    EXPECT_EQ(data->getLifeNum(), -1);
}
