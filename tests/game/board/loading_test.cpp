// Level loading: the list rules, the record rules, the moves and difficulty adjustments, and the
// way back to the level map when a level cannot be played.
#include "board_model_env.h"
#include "game/map/level_choose_layer.h"

namespace {

// BoardLine takes a function from an int to an element code and makes the LineData text from it.
// The refusal table below passes it a constant -5 to get a board without a fruit colour.
const std::string kStripes = BoardLine(StripeColour);

}  // namespace

// An index inside the list is returned unchanged. Past the end, the entries from 50 on repeat: 50
// + (index - entries) % (entries - 50). For 1200 of 600 that is 50 + 600 % 550 = 100. With 50
// entries or fewer the divisor would be zero or negative, so the answer is -1, as it is for a
// negative index.
TEST(LevelEntryIndex, LevelsPastTheEndReplayFromEntryFifty) {
    struct Case {
        int index, entries, expected;
    } cases[] = {
        {5, 600, 5},
        {599, 600, 599},
        {600, 600, 50},
        {650, 600, 100},
        {1200, 600, 100},
        {-1, 600, -1},
        {60, 51, 50},
        {61, 51, 50},
        {0, 0, -1},
        // A list of 50 entries or fewer has nothing to replay: the index is refused, not looped on.
        {60, 50, -1},
        {60, 10, -1},
        {9, 10, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayingGameScene::LevelEntryIndex(c.index, c.entries), c.expected)
            << c.index << " of " << c.entries;
}

// The adjustments add up: 20 moves at index 28 with streak 2 and 1000 coins give 20 - 2 + 3 - 3 =
// 18. The minimum of 17 is applied after the deductions, so 14 at index 40 drops to 12 and is then
// raised to 17. A fourth level is one whose index divides by 4.
TEST(MovesRule, ProgressStreakAndCoinsAdjustTheMoves) {
    struct Case {
        // The last row checks both ends of the progress deduction: it takes 2 moves from index 26
        // to 599, while 25 and 600 keep all 20.
        int moves, index, streak, coins, expected;
    } cases[] = {
        {20, 200, 0, 100, 20},  // index 200 keeps its moves
        {20, 28, 2, 1000, 18},  // -2 (progress) +3 (streak) -3 (coins above 900 on a fourth level)
        {14, 40, 0, 0, 17},     // from index 31 on, at least 17
        {20, 8, 8, 100, 18},    // a streak above 7 on a fourth level: -2
        {20, 8, 16, 100, 17},   // ... above 15: -3
        {20, 9, 8, 1000, 20},   // not a fourth level
        {20, 0, 0, 600, 18},    // index 0 counts as a fourth level
        {20, 3, 4, 0, 22},      // streak 4 or 5: +2
        {20, 25, 0, 0, 20},    {20, 26, 0, 0, 18}, {20, 599, 0, 0, 18}, {20, 600, 0, 0, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayingGameScene::MovesAfterRule(c.moves, c.index, c.streak, c.coins), c.expected)
            << "index " << c.index << " streak " << c.streak << " coins " << c.coins;
}

// Below the threshold the level is 0. From the threshold on it is 1 plus half the excess, rounded
// down, and it stops at 5. With threshold 3, a dynamic value of 5 gives 1 + 2 / 2 = 2, and 13
// gives 1 + 10 / 2 = 6, cut to 5.
TEST(DifficultyLevel, RisesWithTheDynamicDifficultyAboveTheThreshold) {
    struct Case {
        int difficult, dynamic, expected;
    } cases[] = {{3, 3, 1}, {3, 12, 5}, {3, 2, 0}, {3, 4, 1}, {3, 5, 2}, {3, 13, 5}, {0, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(PlayingGameScene::DifficultyLevelOf(c.difficult, c.dynamic), c.expected) << c.dynamic;
}

// An empty field between commas and a field without digits both count as 0, text after the digits
// is dropped, and a trailing comma adds no extra value. Thus "3,,5," gives three numbers and ","
// gives a single 0.
TEST(LevelLists, TextListsSplitIntoIntegers) {
    struct Case {
        std::string text;
        std::vector<int> expected;
    } cases[] = {{"3,,5,", {3, 0, 5}}, {"", {}}, {"7", {7}}, {"x,-2,4y", {0, -2, 4}}, {",", {0}}};
    for (const Case& c : cases) {
        // The leading 99 must survive, which shows that the function appends. A caller that reuses
        // a vector has to clear it first.
        std::vector<int> values = {99};
        PlayingGameScene::TransferStringToIntArr(c.text, values);
        std::vector<int> expected = {99};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(values, expected) << '"' << c.text << '"';
    }
}

using LevelLoading = BoardTest;

TEST_F(LevelLoading, ReadsTheRecordIntoTheBoardAndHandsTheLevelDataOver) {
    LevelRecordText record = PlainLevel(kStripes);
    record["Moves"] = "25";
    // The third integer has no partner and is dropped: the board keeps 2 integers, which make 1
    // target.
    record["NumOfTarget"] = "1,20,2";
    record["Barrel"] = "0,5,0";
    record["Generate"] = "1,10,2,5";
    WriteNormalList(record);
    ModelBoard* board = MakeBoard();
    // The facts are read before the level is loaded, the order used throughout these tests. The
    // list file and the GlobalData settings are in place before either call.
    board->ReadLevelFacts();
    ASSERT_TRUE(board->LoadLevel());

    EXPECT_EQ(board->m_iMovesLeft, 25);
    EXPECT_EQ(board->m_iStartMoves, 25);
    EXPECT_EQ(board->m_iTargetIntCount, 2);
    EXPECT_EQ(board->m_LevelData.m_iTargetCount, 1);
    EXPECT_EQ(board->m_LevelData.m_iBarrel[1], 5);
    EXPECT_EQ(board->m_iGenerateWeight[1], 10);
    // The weights are stored as running sums: kind 1 adds 10, kind 2 adds 5 and makes 15, and the
    // kinds without an entry carry 15 on up to index 9.
    EXPECT_EQ(board->m_iGenerateWeight[2], 15);
    EXPECT_EQ(board->m_iGenerateWeight[9], 15);
    const LevelData handed = GlobalData::instance()->GetCurrentLevelData();
    EXPECT_EQ(handed.m_iMoves, 25);
    EXPECT_EQ(handed.m_iLevelReward[0], 1);
    EXPECT_EQ(handed.m_iLevelReward[5], 2);
    EXPECT_EQ(GlobalData::instance()->GetLimitMoves(), 25);
    EXPECT_FALSE(board->m_bLevelRefused);
}

TEST_F(LevelLoading, TutorialStepsOnlyOnTheNewestLevel) {
    LevelRecordText record = PlainLevel(kStripes);
    record["Tips"] = "0,8,16";
    record["Tips2"] = "1,9";
    WriteNormalList(record);
    // The newest level counts from 1, so 10 belongs to index 9. With 12 the level is a replay and
    // has no steps. Tips and Tips2 make one step each, hence 2.
    for (const auto& [newest, steps] : std::vector<std::pair<int, int>>{{10, 2}, {12, 0}}) {
        GlobalData::instance()->SetLevelOfCurrent(newest);
        ModelBoard* board = MakeBoard();
        board->ReadLevelFacts();
        ASSERT_TRUE(board->LoadLevel());
        EXPECT_EQ(board->m_iTipStepsLeft, steps) << "newest " << newest;
        EXPECT_EQ(board->m_iTipStepsTotal, steps);
    }
}

TEST_F(LevelLoading, TheDynamicDifficultyMakesBombsRarer) {
    LevelRecordText record = PlainLevel(kStripes);
    record["Bomb"] = "10";
    WriteNormalList(record);
    // The record's 10 is untouched at 2 and grows by 3 at 3, so the two rows sit on either side of
    // the point where the adjustment sets in.
    for (const auto& [dynamic, bomb] : std::vector<std::pair<int, int>>{{2, 10}, {3, 13}}) {
        GlobalData::instance()->setDynamicDifficult(dynamic);
        ModelBoard* board = MakeBoard();
        board->ReadLevelFacts();
        ASSERT_TRUE(board->LoadLevel());
        EXPECT_EQ(board->m_LevelData.m_iBomb, bomb) << "dynamic " << dynamic;
    }
}

// Every refusal ends on the level map through the fade, with one line naming the file, the
// level and the rule; the board stays empty.
TEST_F(LevelLoading, LevelsThatCannotBePlayedGoBackToTheMap) {
    struct Case {
        const char* what;
        // Changes one thing in an otherwise playable record, so the refusal can be traced to it.
        // Null leaves the record alone, for the rows where the list length or the index is at
        // fault.
        std::function<void(LevelRecordText&)> edit;
        int entries;
        int index;
        // Text that the log has to contain. Where a number is too large for an int, the message
        // shows the clamped value: 3000000000 appears as 2147483647.
        const char* rule;
    } cases[] = {
        {"short list", nullptr, 549, 9, "549"},
        {"index outside", nullptr, 600, -3, "no entry"},
        {"moves missing", [](LevelRecordText& r) { r.erase("Moves"); }, 600, 9, "\"Moves\""},
        {"two scores", [](LevelRecordText& r) { r["Scores"] = "100,200"; }, 600, 9, "\"Scores\""},
        {"third score zero", [](LevelRecordText& r) { r["Scores"] = "100,200,0"; }, 600, 9, "\"Scores\""},
        {"no target pair", [](LevelRecordText& r) { r["NumOfTarget"] = "1"; }, 600, 9, "\"NumOfTarget\""},
        {"four targets", [](LevelRecordText& r) { r["NumOfTarget"] = "1,5,2,5,3,5,4,5"; }, 600, 9,
         "\"NumOfTarget\""},
        {"ten generate pairs",
         [](LevelRecordText& r) { r["Generate"] = "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1"; }, 600, 9,
         "\"Generate\""},
        {"barrel of two", [](LevelRecordText& r) { r["Barrel"] = "1,2"; }, 600, 9, "\"Barrel\""},
        {"reward of five", [](LevelRecordText& r) { r["LevelReward"] = "1,2,3,4,5"; }, 600, 9,
         "\"LevelReward\""},
        {"no colour", [](LevelRecordText& r) { r["LineData"] = BoardLine([](int) { return -5; }); }, 600, 9,
         "no fruit colour"},
        // Numbers far outside what a level can mean: the moves rule, the bomb bonus and the weight
        // sums would overflow on them.
        {"moves at the integer limit", [](LevelRecordText& r) { r["Moves"] = "2147483647"; }, 600, 9,
         "\"Moves\" 2147483647 is outside 0..999"},
        {"moves beyond 32 bits", [](LevelRecordText& r) { r["Moves"] = "3000000000"; }, 600, 9,
         "\"Moves\" 2147483647 is outside"},
        {"negative moves", [](LevelRecordText& r) { r["Moves"] = "-4"; }, 600, 9, "\"Moves\" -4"},
        {"generate weights whose sum overflows",
         [](LevelRecordText& r) { r["Generate"] = "1,2000000000,2,2000000000"; }, 600, 9,
         "\"Generate\" (integer 2) 2000000000"},
        {"bomb chance at the limit", [](LevelRecordText& r) { r["Bomb"] = "2147483647"; }, 600, 9,
         "\"Bomb\""},
        {"hard level 3", [](LevelRecordText& r) { r["HardLevel"] = "3"; }, 600, 9,
         "\"HardLevel\" 3 is outside 0..2"},
        {"negative target count", [](LevelRecordText& r) { r["NumOfTarget"] = "1,-30"; }, 600, 9,
         "\"NumOfTarget\" (integer 2) -30"},
        {"huge score", [](LevelRecordText& r) { r["Scores"] = "100,200,99999999999"; }, 600, 9, "\"Scores\""},
        {"huge element code",
         [](LevelRecordText& r) { r["LineData"] = BoardLine(StripeColour) + ",71,0,0,1000000,0"; }, 600, 9,
         "\"LineData\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so that an edit does not carry over into the next one.
        LevelRecordText record = PlainLevel(kStripes);
        // An empty std::function throws when called, so the rows with a null edit have to be
        // skipped here.
        if (c.edit) c.edit(record);
        WriteNormalList(record, c.entries);
        GlobalData::instance()->setCurrentLevel(c.index);
        // Without this, a line logged by an earlier case could satisfy the checks below.
        logs_.clear();
        ModelBoard* board = MakeBoard();
        board->ReadLevelFacts();
        EXPECT_FALSE(board->LoadLevel());
        EXPECT_TRUE(board->m_bLevelRefused);
        // The message tests for an empty log first, because calling back() on an empty vector is
        // undefined.
        EXPECT_TRUE(Logged("LevelOfGuanKaList.plist")) << (logs_.empty() ? "" : logs_.back());
        EXPECT_TRUE(Logged(c.rule)) << (logs_.empty() ? "" : logs_.back());
        board->InitFruitPostion();  // a refused level builds nothing
        EXPECT_TRUE(board->m_FruitMap.empty());
        // Gives the fade time to finish, so that the running scene is the map and no longer the
        // transition.
        harness_.wait(0.5);
        engine::Scene* running = harness_.runningScene();
        ASSERT_NE(running, nullptr);
        // The board's scene keeps its layer under the same tag, so finding a child is not enough;
        // the cast tells the map from a board.
        EXPECT_NE(dynamic_cast<LevelChooseLayer*>(running->getChildByTag(MainLayerTag)), nullptr);
    }
}

TEST_F(LevelLoading, AMissingListAndAShortChallengeListAreRefused) {
    // No list has been written at this point, so the load fails on the file itself.
    ModelBoard* board = MakeBoard();
    board->ReadLevelFacts();
    EXPECT_FALSE(board->LoadLevel());
    EXPECT_TRUE(Logged("LevelOfGuanKaList.plist"));
    harness_.wait(0.5);

    // Twelve entries are enough for a challenge list, while a normal list of 549 is refused: the
    // required length depends on the mode.
    WriteLevelList(root_ / "ChallengeLevel/LevelOfChallengeGuanKa.plist", 12, PlainLevel(kStripes));
    GlobalData::instance()->SetModeOfGame(ModeChallenge);
    GlobalData::instance()->setCurrentLevel(11);
    board = MakeBoard();
    board->ReadLevelFacts();
    EXPECT_TRUE(board->LoadLevel());  // 12 entries serve slot 11

    GlobalData::instance()->setCurrentLevel(60);
    logs_.clear();
    board = MakeBoard();
    board->ReadLevelFacts();
    EXPECT_FALSE(board->LoadLevel());  // no entry 50 to replay from
    EXPECT_TRUE(Logged("LevelOfChallengeGuanKa.plist"));
}

// A challenge level reports the drawn number of its slot; the host plays every entry of the
// challenge list, and a level past the twelve slots reports its own index without reading past
// the drawn numbers.
TEST_F(LevelLoading, AChallengeLevelReportsItsDrawnNumberOrItsOwnIndexPastTheSlots) {
    WriteLevelList(root_ / "ChallengeLevel/LevelOfChallengeGuanKa.plist", 72, PlainLevel(kStripes));
    GlobalData* data = GlobalData::instance();
    data->SetModeOfGame(ModeChallenge);
    data->SetChallengeLevelData(0, 0);
    // The values sit on the edges: 0 and 11 are the first and last drawn slots, 12 is the first
    // index past them and 71 is the last entry of the list.
    for (int level : {0, 11, 12, 71}) {
        SCOPED_TRACE(level);
        logs_.clear();
        data->setCurrentLevel(level);
        ModelBoard* board = MakeBoard();
        board->ReadLevelFacts();
        ASSERT_TRUE(board->LoadLevel());
        EXPECT_EQ(board->m_iStatLevel, level < 12 ? data->GetChallengeLevelData(level) : level);
        EXPECT_FALSE(Logged("m_iChallengeLevelData"));
    }
}

TEST_F(LevelLoading, OnlyNormalLevelsAdjustTheirMovesAndShowTutorials) {
    // Index 9 is neither a fourth level nor past the start of the progress deduction, so the
    // streak alone acts: 20 + 3 = 23 in normal mode, while the challenge level stays at 20.
    struct Case {
        int mode, index, moves;
        int tips;
    } cases[] = {{ModeNormal, 9, 23, 1}, {ModeChallenge, 9, 20, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        LevelRecordText record = PlainLevel(kStripes);
        record["Tips"] = "0,8,16";
        WriteNormalList(record);
        // Both lists get the same record, so a difference in moves or tips can only come from the
        // mode.
        WriteLevelList(root_ / "ChallengeLevel/LevelOfChallengeGuanKa.plist", 12, record);
        GlobalData* data = GlobalData::instance();
        data->SetModeOfGame(c.mode);
        data->setCurrentLevel(c.index);
        data->SetLevelOfCurrent(c.index + 1);
        data->SetContinueWin(2);  // a streak of 2 gives a normal level 3 more moves
        ModelBoard* board = MakeBoard();
        board->ReadLevelFacts();
        ASSERT_TRUE(board->LoadLevel());
        EXPECT_EQ(board->m_iMovesLeft, c.moves);
        EXPECT_EQ(board->m_iTipStepsTotal, c.tips);
    }
}

TEST_F(LevelLoading, TheDynamicDifficultyLeavesALevelWithoutBombsWithout) {
    LevelRecordText record = PlainLevel(kStripes);
    // A value of -1 means no bombs. Adding even the smallest bonus seen above, 3, would turn it
    // into 2 and bring bombs into the level. Threshold 1 and dynamic value 12 give the highest
    // difficulty level, so the bonus would certainly apply if -1 were not left out.
    record["Bomb"] = "-1";
    record["Difficult"] = "1";
    WriteNormalList(record);
    GlobalData::instance()->setDynamicDifficult(12);
    ModelBoard* board = MakeBoard();
    board->ReadLevelFacts();
    ASSERT_TRUE(board->LoadLevel());
    EXPECT_EQ(board->m_iDifficultyLevel, 5);
    EXPECT_EQ(board->m_LevelData.m_iBomb, -1);
}

// Plists keep integers beyond 32 bits as reals and numbers may come as <integer> or <real>
// elements instead of text: such values are range-checked the same way.
TEST_F(LevelLoading, NumbersWrittenAsPlistNumbersAreRangeChecked) {
    struct Case {
        const char* key;
        const char* element;
        // Null means that the level has to load. The other rows show clamping to the nearest int
        // limit: 1e10 becomes 2147483647 and -1e300 becomes -2147483648, and both then fail the
        // range check.
        const char* rule;
    } cases[] = {
        {"HardLevel", "<real>1e10</real>", "\"HardLevel\" 2147483647 is outside 0..2"},
        {"HardLevel", "<integer>10000000000</integer>", "\"HardLevel\" 2147483647"},
        {"Moves", "<integer>2147483647</integer>", "\"Moves\" 2147483647"},
        {"Moves", "<real>-1e300</real>", "\"Moves\" -2147483648"},
        {"Bomb", "<real>nan</real>", nullptr},  // NaN reads as 0: within range, the level plays
        {"Moves", "<integer>2<!-- two -->5</integer>", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.element);
        LevelRecordText record = PlainLevel(kStripes);
        // The list writer puts values into string elements, so a marker is written first and its
        // whole element is swapped for the raw number element in the file's text.
        record[c.key] = "@VALUE@";
        WriteNormalList(record);
        const std::filesystem::path list = root_ / "LevelOfGuanKaList.plist";
        std::ifstream in(list);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        // The record is repeated in each entry of the list, so the marker occurs many times. The
        // loop ends because none of the replacements contains the marker.
        for (std::size_t at; (at = text.find("<string>@VALUE@</string>")) != std::string::npos;)
            text.replace(at, std::string("<string>@VALUE@</string>").size(), c.element);
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before the board loads it.
        std::ofstream(list, std::ios::trunc) << text;
        GlobalData::instance()->SetContinueWin(2);  // the streak bonus that overflowed at the limit
        logs_.clear();
        ModelBoard* board = MakeBoard();
        board->ReadLevelFacts();
        EXPECT_EQ(board->LoadLevel(), c.rule == nullptr);
        if (c.rule) {
            EXPECT_TRUE(Logged(c.rule)) << (logs_.empty() ? "" : logs_.back());
            EXPECT_TRUE(board->m_bLevelRefused);
        } else if (std::string(c.key) == "Moves") {
            // The XML comment splits the element's text into 2 and 5, which have to be joined to
            // 25. Reading only the first piece would give 2.
            EXPECT_EQ(board->m_iMovesLeft, 28) << "25, and 3 for the streak";
        }
        // Lets the change to the map that a refusal starts run out before the next case makes its
        // board.
        harness_.wait(0.5);
    }
}
