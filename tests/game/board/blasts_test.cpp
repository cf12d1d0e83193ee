// Line blasts, storms and buried sticks: the plain rules (blockers, the sweep's order, the waves,
// the knife's reach, the marker's energy, the sticks' blocks and slots) by tables, then the board
// playing them: blasts stopped by obstacles and breaking crossbars, the guard of a line, the
// storms of a storm piece and of a long chain, sticks dug out, and a drag that fires a column.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board_model_env.h"
#include "engine/services/audio_engine.h"
#include "game/board/blast_patterns.h"
#include "game/board/board_tags.h"

namespace {

BlastStops StopsAt(std::initializer_list<int> cells) {
    BlastStops stops{};
    for (int c : cells) stops[static_cast<std::size_t>(c)] = true;
    return stops;
}

}  // namespace

// ---- the plain rules ---------------------------------------------------------------------------

TEST(BlastPatterns, WhatStopsABlast) {
    struct Case {
        int code;
        bool lightOff;
        bool stops;
    } cases[] = {
        {ElementFruit, false, false},  {-1, false, false},  // drop obstacles
        {ElementStone, false, false},  {-10, false, false},  // honey, the last code that lets it by
        {ElementGemBox, false, true},  {-56, false, true},
        {ElementStreetLight, false, true},  // still shining (or its picture is missing)
        {ElementStreetLight, true, false},  // switched off
        {-11, true, true},                  // "switched off" means nothing to any other obstacle
    };
    for (const Case& c : cases)
        EXPECT_EQ(StopsLineBlast(c.code, c.lightOff), c.stops) << "code " << c.code << " off " << c.lightOff;
}

TEST(BlastPatterns, BlockersAreTheNearestOnEachSideCountingTheCellItself) {
    struct Case {
        const char* what;
        BlastStops stops;
        int cell;
        bool vertical;
        LineBlockers found;
    } cases[] = {
        {"an open column", StopsAt({}), 35, true, {-1, -1}},
        {"a column: first below, second above", StopsAt({3, 11, 51, 59}), 35, true, {51, 11}},
        {"a column's blast cell is its own blocker", StopsAt({35}), 35, true, {35, 35}},
        {"a row: first left, second right", StopsAt({32, 33, 38}), 35, false, {33, 38}},
        {"a row ignores the next row", StopsAt({40, 31}), 35, false, {-1, -1}},
        {"a column ignores other columns", StopsAt({34, 36}), 35, true, {-1, -1}},
        {"a cell off the board has none", StopsAt({0}), 72, true, {-1, -1}},
    };
    for (const Case& c : cases) EXPECT_EQ(FindLineBlockers(c.stops, c.cell, c.vertical), c.found) << c.what;
}

TEST(BlastPatterns, TheSweepGoesUpOrRightFirstThenTheOtherWay) {
    struct Case {
        const char* what;
        int cell;
        bool vertical;
        LineBlockers blockers;
        std::vector<int> order;
    } cases[] = {
        {"a whole column", 35, true, {}, {35, 27, 19, 11, 3, 43, 51, 59, 67}},
        {"a column from its top cell", 3, true, {}, {3, 11, 19, 27, 35, 43, 51, 59, 67}},
        {"a column from its bottom cell", 67, true, {}, {67, 59, 51, 43, 35, 27, 19, 11, 3}},
        {"a column between blockers, both hit", 35, true, {51, 19}, {35, 27, 19, 43, 51}},
        {"a whole row", 35, false, {}, {35, 36, 37, 38, 39, 34, 33, 32}},
        {"a row between blockers", 35, false, {33, 37}, {35, 36, 37, 34, 33}},
        {"a row from its last cell", 39, false, {}, {39, 38, 37, 36, 35, 34, 33, 32}},
        {"a blocker on the blast cell", 35, false, {35, 35}, {35}},
        {"off the board", -1, false, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineSweepOrder(c.cell, c.vertical, c.blockers).List(), c.order) << c.what;
}

TEST(BlastPatterns, ThePreviewMarksWhatTheBlastSweeps) {
    const BlastStops boards[] = {StopsAt({}), StopsAt({3, 11, 51, 59}), StopsAt({32, 33, 38, 19}), StopsAt({35})};
    for (const BlastStops& stops : boards) {
        for (int cell : {3, 35, 39, 67}) {
            for (bool vertical : {false, true}) {
                const LineBlockers blockers = FindLineBlockers(stops, cell, vertical);
                std::vector<int> swept = LineSweepOrder(cell, vertical, blockers).List();
                std::sort(swept.begin(), swept.end());
                std::vector<int> reached;
                for (int c = 0; c < kBoardCells; ++c)
                    if (LineReaches(cell, vertical, blockers, c)) reached.push_back(c);
                EXPECT_EQ(reached, swept) << "cell " << cell << (vertical ? " column" : " row");
            }
        }
    }
}

TEST(BlastPatterns, AWaveStopsShortOfItsBlocker) {
    struct Case {
        int distance;
        bool vertical;
        float shift;
        float duration;
    } cases[] = {
        {-1, true, 450, 0.7f},  {-1, false, 450, 0.7f},   // no blocker: the whole way
        {140, true, 0, 0.3f},   {100, false, 0, 0.3f},    // too near to move; the shortest time
        {232, true, 92, 0.406f}, {232, false, 92, 0.3609f},
        {406, true, 266, 0.5f},  {406, false, 266, 0.5f},  // the longest time
    };
    for (const Case& c : cases) {
        const WaveTravel travel = BlastWaveTravel(c.distance, c.vertical);
        EXPECT_FLOAT_EQ(travel.shift, c.shift) << c.distance;
        EXPECT_NEAR(travel.duration, c.duration, 1e-3) << c.distance << (c.vertical ? " column" : " row");
    }
}

TEST(BlastPatterns, TheKnifeReachesByItsScale) {
    EXPECT_EQ(StormRadius(1.0f), 100);
    EXPECT_EQ(StormRadius(0.8f), 82);
    EXPECT_EQ(StormRadius(1.6f), 154);
    const engine::Vec2 knife(100, 100);
    struct Case {
        engine::Vec2 piece;
        int radius;
        bool reached;
    } cases[] = {
        {{158, 100}, 82, true},   // the next cell
        {{158, 158}, 82, false},  // a diagonal is 82.02 px away, 82 in whole pixels: not below
        {{158, 158}, 100, true},
        {{129.9f, 100}, 30, true},  // positions are taken in whole pixels: 29
        {{130, 100}, 30, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithinReach(knife, c.piece, c.radius), c.reached) << c.piece.x << "," << c.piece.y << " r " << c.radius;
}

TEST(BlastPatterns, ATurnEndStormIsWorthMoreForABiggerMarker) {
    struct Case {
        float scale;
        int energy;
    } cases[] = {{0.8f, 10}, {0.99f, 10}, {1.0f, 15}, {1.2f, 15}, {1.4f, 15}, {1.41f, 20}, {1.6f, 20}};
    for (const Case& c : cases) EXPECT_EQ(TurnEndStormEnergy(c.scale), c.energy) << c.scale;
}

TEST(BlastPatterns, AStickComesOutOnceItsBlockHasNoIntactIce) {
    EXPECT_EQ(StickBlock(19), (std::array<int, 9>{10, 11, 12, 18, 19, 20, 26, 27, 28}));
    std::array<bool, kBoardCells> ice{};
    EXPECT_TRUE(StickDigsOut(19, ice));
    for (int c : {10, 28, 19}) {
        ice = {};
        ice[static_cast<std::size_t>(c)] = true;
        EXPECT_FALSE(StickDigsOut(19, ice)) << "intact ice at " << c;
    }
    ice = {};
    for (int c : {9, 13, 29, 3, 35}) ice[static_cast<std::size_t>(c)] = true;
    EXPECT_TRUE(StickDigsOut(19, ice)) << "ice outside the block does not hold it";
    for (int anchor : {0, 7, 8, 15, 64, 71, 3, 67, -1, 72}) {
        EXPECT_FALSE(StickHasBlock(anchor)) << anchor;
        EXPECT_FALSE(StickDigsOut(anchor, {})) << anchor;
    }
    for (int anchor : {9, 14, 57, 62}) EXPECT_TRUE(StickHasBlock(anchor)) << anchor;
}

TEST(BlastPatterns, ADugStickFliesToTheStickTargetOrSlotZeroOrFades) {
    struct Case {
        std::vector<int> kinds;
        int slot;
    } cases[] = {
        {{TargetStick}, 0},
        {{1, 2, TargetStick}, 2},
        {{TargetStick, TargetStick}, 0},
        {{1, 2}, 0},  // an unrelated counter in slot 0 takes it
        {{}, 0},
        {{1, 2, 3}, -1},  // three targets, none a stick: it fades
    };
    for (const Case& c : cases) EXPECT_EQ(StickTargetSlot(c.kinds), c.slot) << c.kinds.size();
}

// ---- the board playing them --------------------------------------------------------------------

class Blasts : public BoardTest {
protected:
    // The shipped pictures too: obstacles and target icons are drawn from them.
    void SetUp() override {
        BoardTest::SetUp();
        ASSERT_TRUE(LoadShippedCatalogue());
    }
    // A striped board (row * 8 + column, colour by column pair) where `element` may replace a cell.
    ModelBoard* StartWith(const std::function<int(int)>& element, const std::function<int(int)>& ground = nullptr,
                          const std::function<int(int)>& cover = nullptr,
                          const std::string& targets = "1,500") {
        LevelRecordText record = PlainLevel(BoardLine(element, ground, cover));
        record["NumOfTarget"] = targets;
        return Start(record);
    }
    // Marks the piece of `cell` with a row (0) or column (1) line mark.
    void Mark(int cell, int tag) { board_->AddLineMark(board_->PieceAt(cell), tag); }
    // The pieces standing now, by cell.
    std::vector<engine::Node*> Pieces() const {
        std::vector<engine::Node*> pieces;
        for (int c = 0; c < kBoardCells; ++c) pieces.push_back(board_->PieceAt(c));
        return pieces;
    }
    // The cells whose piece is gone or another one since `before`.
    std::vector<int> Replaced(const std::vector<engine::Node*>& before) const {
        std::vector<int> cells;
        for (int c = 0; c < kBoardCells; ++c)
            if (board_->PieceAt(c) != before[static_cast<std::size_t>(c)]) cells.push_back(c);
        return cells;
    }
    static std::vector<int> Sorted(std::vector<int> cells) {
        std::sort(cells.begin(), cells.end());
        return cells;
    }
    int SoundsSince(std::size_t before, const std::string& name) const {
        int n = 0;
        const auto& calls = engine::AudioEngine::instance().calls();
        for (std::size_t k = before; k < calls.size(); ++k)
            for (const engine::Value& v : calls[k])
                if (v.asString() == name) ++n;
        return n;
    }
};

TEST_F(Blasts, AMarkedFruitClearedOnItsOwnBlastsItsWholeLine) {
    struct Case {
        const char* what;
        int cell;
        int tag;
        std::vector<int> cleared;
    } cases[] = {
        {"a row mark", 35, 0, {32, 33, 34, 35, 36, 37, 38, 39}},
        {"a column mark", 35, 1, {3, 11, 19, 27, 35, 43, 51, 59, 67}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWith(StripeColour);
        Mark(c.cell, c.tag);
        const int arrows = board_->m_iQuestTally[MissionQuestArrow];
        const std::vector<engine::Node*> before = Pieces();
        board_->FruitCutedBow(board_->PieceAt(c.cell));
        EXPECT_NE(board_->getChildByTag(c.tag == 0 ? board_tag::kRowBlastGuard + 4 : board_tag::kColumnBlastGuard + 3),
                  nullptr)
            << "the first wave guards the line";
        EXPECT_EQ(board_->m_iTurnBlastNum, 1);
        EXPECT_EQ(board_->m_iClearing, 1);
        harness_.wait(1.0);
        EXPECT_EQ(Sorted(Replaced(before)), c.cleared);
        EXPECT_EQ(board_->m_iQuestTally[MissionQuestArrow], arrows + 1);
        harness_.wait(1.2);
        EXPECT_EQ(board_->m_iClearing, 0) << "the blast's phase ends 2 s after it";
        harness_.wait(3.0);
        for (int cell = 0; cell < kBoardCells; ++cell) EXPECT_EQ(board_->m_Cubes[cell].m_iState, 1) << cell;
        ExpectModelConsistent();
    }
}

TEST_F(Blasts, ASecondBlastOnAGuardedLineDoesNothingAtAll) {
    StartWith(StripeColour);
    GlobalData::instance()->SetSoundFlagOfGame(true);
    Mark(33, 0);
    Mark(37, 0);
    std::size_t sounds = engine::AudioEngine::instance().calls().size();
    board_->FruitCutedBow(board_->PieceAt(33));
    EXPECT_EQ(SoundsSince(sounds, "Music/Bow-timefruit.mp3"), 1);
    harness_.wait(0.25);  // 33..35 are cleared; the first wave still moves
    ASSERT_NE(board_->getChildByTag(board_tag::kRowBlastGuard + 4), nullptr);
    sounds = engine::AudioEngine::instance().calls().size();
    const int arrows = board_->m_iQuestTally[MissionQuestArrow];
    const int blasts = board_->m_iTurnBlastNum;
    const std::size_t children = board_->getChildrenCount();
    board_->FruitCutedBow(board_->PieceAt(37));  // a mark of the same row
    EXPECT_EQ(board_->m_iQuestTally[MissionQuestArrow], arrows);
    EXPECT_EQ(board_->m_iTurnBlastNum, blasts);
    EXPECT_EQ(SoundsSince(sounds, "Music/Bow-timefruit.mp3"), 0);
    EXPECT_LE(board_->getChildrenCount(), children) << "no waves, no coin";
    harness_.wait(0.6);
    EXPECT_EQ(board_->getChildByTag(board_tag::kRowBlastGuard + 4), nullptr) << "the guard goes with its wave";
}

TEST_F(Blasts, ABlockerIsHitAndTheCellsBeyondItAreNot) {
    // Gem boxes at 33 and 38 in row 4, and at 19 in column 3.
    const auto element = [](int c) { return c == 33 || c == 38 || c == 19 ? ElementGemBox : StripeColour(c); };
    struct Case {
        const char* what;
        int tag;
        std::vector<int> cleared;
    } cases[] = {
        {"a row", 0, {33, 34, 35, 36, 37, 38}},
        {"a column", 1, {19, 27, 35, 43, 51, 59, 67}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWith(element);
        ASSERT_GE(board_->m_iObstacleFlag, 1);
        Mark(35, c.tag);
        const std::vector<engine::Node*> before = Pieces();
        board_->FruitCutedBow(board_->PieceAt(35));
        harness_.wait(1.0);
        EXPECT_EQ(Sorted(Replaced(before)), c.cleared);
        for (int blocker : c.cleared) {
            if (blocker != 33 && blocker != 38 && blocker != 19) continue;
            EXPECT_NE(board_->m_Cubes[blocker].m_iType, ElementGemBox) << "the blocker at " << blocker << " was hit";
        }
    }
}

TEST_F(Blasts, WithNoObstacleEverPlacedABlastCoversItsWholeLine) {
    StartWith(StripeColour);
    board_->m_iObstacleFlag = 0;
    // A cell holding a blocker's code still does not stop the blast on such a board.
    board_->m_Cubes[33].m_iType = ElementGemBox;
    Mark(35, 0);
    const std::vector<engine::Node*> before = Pieces();
    board_->FruitCutedBow(board_->PieceAt(35));
    harness_.wait(1.0);
    EXPECT_EQ(Sorted(Replaced(before)), (std::vector<int>{32, 33, 34, 35, 36, 37, 38, 39}));
}

TEST_F(Blasts, ARowBreaksRightEdgeBarsAndAColumnBottomEdgeBars) {
    // Each line passes one bar of each kind: 34 (right edge) and 36 (bottom edge) on row 4,
    // 27 (right edge) and 43 (bottom edge) on column 3.
    const auto cover = [](int c) {
        return c == 34 || c == 27 ? CoverCrossbar1 : c == 36 || c == 43 ? CoverCrossbar2 : CoverNone;
    };
    struct Case {
        const char* what;
        int tag;
        int broken;
        int kept;
    } cases[] = {{"a row", 0, 34, 36}, {"a column", 1, 43, 27}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWith(StripeColour, nullptr, cover);
        ASSERT_NE(board_->getChildByTag(board_tag::kCrossbar + c.broken), nullptr);
        Mark(35, c.tag);
        board_->FruitCutedBow(board_->PieceAt(35));
        harness_.wait(1.0);
        EXPECT_EQ(board_->getChildByTag(board_tag::kCrossbar + c.broken), nullptr);
        EXPECT_EQ(board_->m_Cubes[c.broken].m_iCover, CoverNone);
        EXPECT_NE(board_->getChildByTag(board_tag::kCrossbar + c.kept), nullptr);
    }
}

TEST_F(Blasts, AnArrowTargetCountsEachBlastDownToZero) {
    StartWith(StripeColour, nullptr, nullptr, "21,1");
    ASSERT_EQ(board_->m_iTargetLeft[0], 1);
    Mark(35, 0);
    Mark(3, 1);
    board_->FruitCutedBow(board_->PieceAt(35));
    EXPECT_EQ(board_->m_iTargetLeft[0], 0);
    EXPECT_TRUE(board_->isScheduled(std::string("PlayingGameScene::CheckTargetOver")));
    board_->FruitCutedBow(board_->PieceAt(3));
    EXPECT_EQ(board_->m_iTargetLeft[0], 0) << "never below zero";
}

TEST_F(Blasts, AStormPieceStartsTheKnifeThatSweepsAroundIt) {
    StartWith(StripeColour);
    board_->PieceAt(35)->addChild(engine::Node::create(), -1, board_tag::kStorm);
    const int storms = board_->m_iQuestTally[MissionQuestStorms];
    const std::vector<engine::Node*> before = Pieces();
    board_->FruitCutedBow(board_->PieceAt(35));
    ASSERT_NE(board_->m_pStormKnife, nullptr);
    EXPECT_FLOAT_EQ(board_->m_pStormKnife->getScale(), 1.0f);
    EXPECT_EQ(board_->m_iTurnBlastNum, 1);
    EXPECT_EQ(board_->m_iQuestTally[MissionQuestStorms], storms + 1);

    // A second storm piece while the knife turns: no second knife, no big effect, the tally counts.
    engine::Node* knife = board_->m_pStormKnife;
    board_->PieceAt(0)->addChild(engine::Node::create(), -1, board_tag::kStorm);
    board_->FruitCutedBow(board_->PieceAt(0));
    EXPECT_EQ(board_->m_pStormKnife, knife);
    EXPECT_EQ(board_->m_iTurnBlastNum, 1);
    EXPECT_EQ(board_->m_iQuestTally[MissionQuestStorms], storms + 2);

    harness_.wait(0.3);
    // The knife (scale 1, 100 px) takes the eight cells around 35 (the diagonals are 82 px away).
    for (int c : {26, 27, 28, 34, 36, 42, 43, 44})
        EXPECT_NE(board_->PieceAt(c), before[static_cast<std::size_t>(c)]) << c;
    for (int c : {19, 33, 37, 51}) EXPECT_EQ(board_->PieceAt(c), before[static_cast<std::size_t>(c)]) << c;
    harness_.wait(0.5);
    EXPECT_EQ(board_->m_pStormKnife, nullptr) << "the storm ends 0.7 s after the last storm piece";
    EXPECT_EQ(board_->m_TouchPoint, engine::Vec2());
    harness_.wait(3.0);
    for (int c = 0; c < kBoardCells; ++c) EXPECT_EQ(board_->m_Cubes[c].m_iState, 1) << c;
    ExpectModelConsistent();
}

TEST_F(Blasts, ALongChainsMarkerBecomesAStormOfItsSizeAtTheTurnEnd) {
    StartWith(StripeColour);
    const int storms = board_->m_iQuestTally[MissionQuestStorms];
    Trace({0, 8, 16, 24, 32, 40, 48, 56, 64});
    ASSERT_NE(board_->m_pRedMarker, nullptr);
    harness_.wait(0.3);
    const float scale = board_->m_pRedMarker->getScale();
    const engine::Vec2 at = board_->m_pRedMarker->getPosition();
    EXPECT_FLOAT_EQ(scale, 0.8f);
    Release(64);
    harness_.wait(9 * 0.12 + 0.05);
    ASSERT_NE(board_->m_pStormKnife, nullptr);
    EXPECT_FLOAT_EQ(board_->m_pStormKnife->getScale(), scale);
    EXPECT_EQ(board_->m_pStormKnife->getPosition(), at);
    EXPECT_EQ(board_->m_pRedMarker, nullptr);
    EXPECT_EQ(board_->m_iQuestTally[MissionQuestStorms], storms + 1);
    EXPECT_EQ(board_->m_iTurnBlastNum, 1);
    harness_.wait(0.9);
    EXPECT_EQ(board_->m_pStormKnife, nullptr);
    EXPECT_EQ(board_->getPosition(), engine::Vec2()) << "the shake ends where the board stands";
    harness_.wait(3.0);
    for (int c = 0; c < kBoardCells; ++c) EXPECT_EQ(board_->m_Cubes[c].m_iState, 1) << c;
    EXPECT_EQ(board_->m_iMovesLeft, 19) << "the storm spends no move";
    ExpectModelConsistent();
}

TEST_F(Blasts, ABuriedStickComesOutAtTheTurnEndOnceItsBlockHasNoIce) {
    // Sticks under ice at 19 (inner) and 8 (outer ring); ice also at 27, in 19's block.
    const auto ground = [](int c) { return c == 19 || c == 8 ? GroundStickIce : c == 27 ? GroundIce : 0; };
    StartWith(StripeColour, ground, nullptr, "16,2");
    ASSERT_EQ(board_->m_bHasSticks, 1);
    ASSERT_NE(board_->getChildByTag(board_tag::kStick + 19), nullptr);
    const int flowers = board_->m_iQuestTally[MissionQuestFlower];
    board_->FruitCutedBow(board_->PieceAt(19));
    board_->FruitCutedBow(board_->PieceAt(8));
    board_->SetStartDrop(0);
    EXPECT_NE(board_->getChildByTag(board_tag::kStick + 19), nullptr) << "the ice at 27 still holds it";
    board_->FruitCutedBow(board_->PieceAt(27));
    board_->SetStartDrop(0);
    EXPECT_EQ(board_->getChildByTag(board_tag::kStick + 19), nullptr);
    EXPECT_NE(board_->getChildByTag(board_tag::kStick + 8), nullptr) << "a stick on the outer ring stays";
    EXPECT_EQ(board_->m_iQuestTally[MissionQuestFlower], flowers + 1);
    harness_.wait(2.5);
    EXPECT_EQ(board_->m_iTargetLeft[0], 1) << "the dug stick reached its counter";
}

// A player's drag: a chain of three ending on a fruit with a column mark fires the column from
// the chain's last cell at the release, and the board refills and takes the next move.
TEST_F(Blasts, ADragThroughAColumnMarkFiresItsColumnAtTheRelease) {
    StartWith(StripeColour);
    Mark(40, 1);
    const std::vector<engine::Node*> before = Pieces();
    Trace({24, 32, 40});
    harness_.wait(0.1);
    EXPECT_EQ(board_->m_iLineState, 1);
    for (int c : {0, 8, 16, 24, 32, 40, 48, 56, 64})
        EXPECT_NE(board_->getChildByTag(board_tag::kBlastMark + c), nullptr) << "previewed " << c;
    Release(40);
    harness_.wait(1.5);
    EXPECT_EQ(Sorted(Replaced(before)), (std::vector<int>{0, 8, 16, 24, 32, 40, 48, 56, 64}));
    EXPECT_EQ(board_->m_iMovesLeft, 19);
    harness_.wait(3.0);
    for (int c = 0; c < kBoardCells; ++c) EXPECT_EQ(board_->m_Cubes[c].m_iState, 1) << c;
    ExpectModelConsistent();
    const std::vector<int> next = LongestChainOf(board_);
    ASSERT_GE(next.size(), 3u);
    Chain(next);
    EXPECT_EQ(board_->m_iMovesLeft, 18) << "the next move is taken";
}

TEST_F(Blasts, EveryColumnThePreviewListedFiresTheNinthToo) {
    StartWith(StripeColour);
    // Column marks on nine pieces outside the chain, listed as the preview lists them.
    const std::vector<int> listed = {2, 3, 4, 5, 6, 7, 14, 15, 22};
    for (int c : listed) Mark(c, 1);
    Trace({24, 32, 40});
    for (std::size_t k = 0; k < listed.size(); ++k) board_->m_iColumnBlastCell[k] = listed[k];
    std::vector<engine::Node*> pieces;
    for (int c : listed) pieces.push_back(board_->PieceAt(c));
    Release(40);
    for (std::size_t k = 0; k < listed.size(); ++k)
        EXPECT_NE(board_->PieceAt(listed[k]), pieces[k]) << "entry " << k << " at " << listed[k] << " fired";
}

// A blast's phase ends 2 s after it, which can fall while the next chain is still clearing: the
// refill waits for the chain's last pieces instead of resting with holes in the board.
TEST_F(Blasts, ABlastPhaseEndingDuringTheNextChainLeavesNoHoles) {
    StartWith(StripeColour);
    Mark(7, 0);
    board_->FruitCutedBow(board_->PieceAt(7));  // the top row, refilled at once; its phase ends at 2.0 s
    board_->SetStartDrop(0);                      // the turn is over: the refill runs
    harness_.wait(1.3);
    ASSERT_TRUE(board_->isScheduled(std::string("PlayingGameScene::Set_Drop_Flag")));
    // Column 0 from the bottom: each piece waits for its clear under the next one.
    Chain({64, 56, 48, 40, 32, 24, 16, 8});
    EXPECT_EQ(board_->m_iMovesLeft, 19);
    harness_.wait(5.0);
    for (int c = 0; c < kBoardCells; ++c) EXPECT_EQ(board_->m_Cubes[c].m_iState, 1) << c;
    ExpectModelConsistent();
}

TEST_F(Blasts, DuringTheEndBonusABlastWinsACoinOutsideChallengeMode) {
    struct Case {
        int mode;
        int bonus;
        int coins;
    } cases[] = {{ModeNormal, 1, 1}, {ModeChallenge, 1, 0}, {ModeNormal, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.bonus);
        StartWith(StripeColour);
        board_->m_iGameMode = c.mode;
        board_->m_iBlastTime = c.bonus;
        const int before = board_->m_iRewardCoin;
        Mark(35, 1);
        board_->FruitCutedBow(board_->PieceAt(35));
        // No win-coins label on this board: the coin is counted at once.
        EXPECT_EQ(board_->m_iRewardCoin, before + c.coins);
    }
}
