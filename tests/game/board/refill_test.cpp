// Refill and falling: emptied cells fill from above, through holes, from spawners and through
// portals; pieces that must stay do; new bombs always carry a countdown; the turn end.
#include <algorithm>

#include "board_model_env.h"
#include "engine/services/audio_engine.h"
#include "game/board/chain_search.h"

namespace {

bool Full(PlayingGameScene* board) {
    for (int c = 0; c < kBoardCells; ++c)
        if (board->m_Cubes[c].m_iState == 0) return false;
    return true;
}

}  // namespace

TEST(NewBombCountdown, EveryNewBombGetsACountdownBelowTheMovesLeft) {
    struct Case {
        int moves, low, high;
    } cases[] = {
        {5, 3, 4},  // the bomb picture needs more than 4 moves; it always has its number
        {6, 4, 5}, {7, 5, 6}, {8, 6, 7}, {9, 4, 6}, {12, 7, 9}, {30, 17, 20},
    };
    for (const Case& c : cases) {
        for (int draw = 0; draw < 40; ++draw) {
            const int n = PlayingGameScene::NewBombCountdown(c.moves);
            ASSERT_GE(n, c.low) << "moves " << c.moves;
            ASSERT_LE(n, c.high) << "moves " << c.moves;
            ASSERT_GE(n, 1);
        }
    }
}

class Refill : public BoardTest {
protected:
    // Clears the cells at once, as an effect would, and hands over to the refill.
    void ClearCells(ModelBoard* board, const std::vector<int>& cells) {
        for (int c : cells) board->FruitCutedBow(board->PieceAt(c));
        board->m_iRefillIdle = 0;
    }
};

TEST_F(Refill, EmptiedCellsFillFromAbove) {
    ModelBoard* board = Start(PlainLevel(BoardLine(StripeColour)));
    engine::Node* above = board->PieceAt(24);
    ClearCells(board, {32, 40, 48});
    harness_.wait(3.0);
    EXPECT_TRUE(Full(board));
    EXPECT_EQ(board->PieceAt(48), above) << "the piece above fell three rows";
    EXPECT_EQ(board->m_iRefillIdle, 1);
    ExpectModelConsistent();
    for (int c = 0; c < kBoardCells; ++c) {
        engine::Node* piece = board->PieceAt(c);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getPositionX(), board->m_Cubes[c].m_iPosX);
        EXPECT_EQ(piece->getPositionY(), board->m_Cubes[c].m_iPosY);
        EXPECT_EQ(piece->getOpacity() >= 253, true) << c;
    }
}

TEST_F(Refill, AColumnUnderAHoleStillRefills) {
    ModelBoard* board =
        Start(PlainLevel(BoardLine([](int c) { return c == 2 ? kNoCell : StripeColour(c); })));
    ClearCells(board, {10, 18});
    harness_.wait(3.0);
    EXPECT_TRUE(Full(board));
    EXPECT_EQ(board->m_Cubes[2].m_iState, -1);
    EXPECT_EQ(board->PieceAt(2), nullptr);
    ExpectModelConsistent();
}

TEST_F(Refill, LockedPiecesStayAndThePiecesAboveWait) {
    ModelBoard* board = Start(PlainLevel(BoardLine([](int c) { return c == 24 ? 7 : StripeColour(c); })));
    engine::Node* locked = board->PieceAt(24);
    ClearCells(board, {32});
    harness_.wait(2.0);
    EXPECT_EQ(board->PieceAt(24), locked);
    EXPECT_EQ(board->m_Cubes[32].m_iState, 0) << "nothing falls past a lock";
}

TEST_F(Refill, WithSpawnersOnlyTheirColumnsMakeNewPieces) {
    ModelBoard* board =
        Start(PlainLevel(BoardLine(StripeColour, nullptr, [](int c) { return c == 1 ? CoverSpawner : 0; })));
    EXPECT_EQ(board->m_iHasSpawners, 1);
    ClearCells(board, {8, 9});
    harness_.wait(3.0);
    EXPECT_EQ(board->m_Cubes[9].m_iState, 1) << "the spawner's column refills";
    EXPECT_EQ(board->m_Cubes[1].m_iState, 1);
    EXPECT_EQ(board->m_Cubes[0].m_iState, 0) << "column 0 has no spawner: its top stays empty";
    EXPECT_EQ(board->m_iRefillIdle, 1) << "a column that nothing can fill lets the refill rest";
    ExpectModelConsistent();
}

TEST_F(Refill, APortalExitReceivesThePieceInItsEntrance) {
    // Portal 1: entrance in cell 43 (column 3), exit in cell 21 (column 5).
    ModelBoard* board =
        Start(PlainLevel(BoardLine(StripeColour, [](int c) { return c == 43   ? 21
                                                                    : c == 21 ? 41
                                                                              : 0; })));
    engine::Node* fromEntrance = board->PieceAt(43);
    ClearCells(board, {21});
    harness_.wait(3.0);
    EXPECT_EQ(board->PieceAt(21), fromEntrance);
    EXPECT_TRUE(Full(board));
    ExpectModelConsistent();
}

TEST_F(Refill, PortalsFeedingEachOtherInARingLetTheRefillRest) {
    // Portal 1: entrance 59 (foot of column 3) to exit 13 (top of column 5); portal 2: entrance
    // 61 (foot of column 5) to exit 11 (top of column 3). No new piece reaches the two columns.
    ModelBoard* board = Start(PlainLevel(BoardLine(
        [](int c) { return c < 8 || c >= 64 ? kNoCell : StripeColour(c); },
        [](int c) { return c == 59 ? 21 : c == 13 ? 41 : c == 61 ? 22 : c == 11 ? 42 : 0; })));
    ClearCells(board, {45, 10});
    harness_.wait(3.0);
    EXPECT_EQ(board->m_iRefillIdle, 1) << "the pieces of the ring do not chase the hole round";
    EXPECT_EQ(board->m_Cubes[45].m_iState, 0);
    EXPECT_EQ(board->m_Cubes[10].m_iState, 1) << "a column outside the ring still refills";
    ExpectModelConsistent();
}

TEST_F(Refill, NewBombsOnlyComeWithACountdown) {
    LevelRecordText record = PlainLevel(BoardLine(StripeColour));
    record["Bomb"] = "1";
    record["Moves"] = "5";
    ModelBoard* board = Start(record);
    for (int c = 0; c < kBoardCells; ++c) board->m_iBombCount[c] = -1;  // the build's bombs do not count here
    ClearCells(board, {40, 48, 56});
    harness_.wait(3.0);
    for (int c : {0, 8, 16}) {
        engine::Node* piece = board->PieceAt(c);
        ASSERT_NE(piece, nullptr);
        ASSERT_NE(piece->getChildByTag(200), nullptr) << "new bomb in cell " << c;
        EXPECT_GE(board->m_iBombCount[c], 3);
        EXPECT_LE(board->m_iBombCount[c], 4);
    }
}

TEST_F(Refill, TheTurnEndCountsBombsDownAndTheirNumbersMoveWithThem) {
    LevelRecordText record = PlainLevel(BoardLine([](int c) { return c == 0 ? 91 : StripeColour(c); }));
    record["Moves"] = "30";
    ModelBoard* board = Start(record);
    const int start = board->m_iBombCount[0];
    ASSERT_GE(start, 2);
    Chain({40, 48, 56});  // a move below the bomb: it falls three rows
    harness_.wait(3.0);
    EXPECT_EQ(board->m_iBombCount[0], -1);
    EXPECT_EQ(board->m_iBombCount[24], start - 1);
    ASSERT_NE(board->PieceAt(24), nullptr);
    EXPECT_NE(board->PieceAt(24)->getChildByTag(200), nullptr);
    ExpectModelConsistent();
}

TEST_F(Refill, PraiseFollowsTheChainLength) {
    ModelBoard* board = Start(PlainLevel(BoardLine(StripeColour)));
    GlobalData::instance()->SetSoundFlagOfGame(true);
    struct Case {
        int length, blasts;
        const char* sound;
    } cases[] = {
        {9, 2, "Music/Great.mp3"}, {12, 0, "Music/Awesome.mp3"}, {10, 0, "Music/Cool.mp3"}, {7, 0, nullptr}};
    for (const Case& c : cases) {
        const std::size_t before = engine::AudioEngine::instance().calls().size();
        board->m_iChainLength = c.length;
        board->m_iTurnBlastNum = c.blasts;
        board->ShowGoodTip(0);
        std::string played;
        const auto& calls = engine::AudioEngine::instance().calls();
        for (std::size_t k = before; k < calls.size(); ++k)
            for (const engine::Value& v : calls[k]) played += v.asString() + " ";
        if (c.sound) {
            EXPECT_NE(played.find(c.sound), std::string::npos) << c.length << ": " << played;
        } else {
            EXPECT_EQ(played.find("Music/"), std::string::npos) << played;
        }
        EXPECT_EQ(board->m_iChainLength, 0);
        EXPECT_EQ(board->m_iTurnBlastNum, 0);
    }
}

// Many turns of real touches on a board with bombs, wrappers, ice and locks in its bottom row: after every
// turn the board is full again and every piece sits in the cell its records name.
TEST_F(Refill, ManyTurnsKeepTheModelWhole) {
    LevelRecordText record =
        PlainLevel(BoardLine([](int c) { return c >= 64 && c % 3 == 0 ? 7 + c % 3 : (c * 7) % 4 + 1; },
                             [](int c) { return c % 13 == 0 ? GroundDoubleIce : 0; }));
    record["Moves"] = "40";
    // More fruits than the turns can clear, line blasts and storms included: the level goes on.
    record["NumOfTarget"] = "1,500";
    record["Bomb"] = "9";
    record["FruitLock"] = "7";
    ModelBoard* board = Start(record);
    int turns = 0;
    for (; turns < 15 && board->m_iMovesLeft > 0; ++turns) {
        const std::vector<int> best = LongestChainOf(board);
        if (best.size() < 3) break;
        const int moves = board->m_iMovesLeft;
        Chain(best);
        EXPECT_EQ(board->m_iMovesLeft, moves - 1);
        harness_.wait(4.0);
        EXPECT_TRUE(Full(board)) << "turn " << turns;
        ExpectModelConsistent();
        if (HasFailure()) break;
    }
    EXPECT_GE(turns, 5);
}

TEST_F(Refill, FruitsFallPastFishbowlsAndFruitTrees) {
    for (int code : {ElementFishbowl, ElementFruitTree}) {
        SCOPED_TRACE(code);
        // The fishbowl holds fish enough to stay through the hit the cleared fruit below gives it.
        ModelBoard* board = Start(PlainLevel(BoardLine([code](int c) { return c == 32 ? code : StripeColour(c); },
                                                       nullptr, nullptr, [](int c) { return c == 32 ? 3 : 0; })));
        engine::Node* above = board->PieceAt(24);
        engine::Node* standing = board->PieceAt(32);
        ClearCells(board, {40});
        harness_.wait(2.0);
        EXPECT_EQ(board->PieceAt(40), above) << "the fruit above fell past";
        EXPECT_EQ(board->PieceAt(32), standing);
        EXPECT_TRUE(Full(board));
    }
}

TEST_F(Refill, AnEmptyPortalEntranceIsFilledFirstAndPassesItsPieceOn) {
    // Portal 1: entrance in the top cell 3, exit in cell 21 (column 5).
    ModelBoard* board =
        Start(PlainLevel(BoardLine(StripeColour, [](int c) { return c == 3    ? 21
                                                                    : c == 21 ? 41
                                                                              : 0; })));
    ClearCells(board, {3, 21});
    harness_.wait(0.25);
    EXPECT_EQ(board->m_Cubes[3].m_iState, 1) << "the entrance takes the new piece";
    EXPECT_EQ(board->m_Cubes[21].m_iState, 0);
    engine::Node* entering = board->PieceAt(3);
    harness_.wait(3.0);
    EXPECT_TRUE(Full(board));
    EXPECT_EQ(board->PieceAt(21), entering) << "... and passes it on to the exit";
    ExpectModelConsistent();
}

TEST_F(Refill, ALockedKeyCarrierOnAGateIsDeliveredOnlyOnceTheLockIsGone) {
    ModelBoard* board = Start(PlainLevel(BoardLine(
        [](int c) { return c == 64 ? ElementKeyCarrier : StripeColour(c); },
        [](int c) { return c == 64 ? GroundKeyGate : 0; }, nullptr, [](int c) { return c == 64 ? 1 : 0; })));
    engine::Node* carrier = board->PieceAt(64);
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(carrier->getChildByTag(300), nullptr);
    board->TheKeyIsDown(64);
    EXPECT_EQ(board->m_Cubes[64].m_iType, ElementKeyCarrier);
    EXPECT_EQ(board->PieceAt(64), carrier);
    board->FruitCutedBow(carrier);  // breaks the lock, then the carrier checks its gate
    EXPECT_EQ(board->m_Cubes[64].m_iState, 0);
    EXPECT_EQ(board->PieceAt(64), nullptr);
    EXPECT_EQ(board->m_iQuestTally[MissionQuestMedal], 1);
}
