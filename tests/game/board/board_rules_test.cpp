// The board's rules as play shows them: a louver keeps its piece out of every chain, a bottom
// crossbar and the cells of a multi-cell obstacle hold the pieces above them, a portal exit is fed
// only by its own entrance, a piece carries one lock, and the booster hint comes with five moves
// left.
#include <utility>

#include "board_model_env.h"

namespace {

// Every cell listed, colours by column pairs, with one cell given its own entry.
LevelRecordText OneCellLevel(int cell, int code, int cover = CoverNone, int param = 0) {
    return PlainLevel(BoardLine([=](int c) { return c == cell ? code : StripeColour(c); }, nullptr,
                                [=](int c) { return c == cell ? cover : 0; },
                                [=](int c) { return c == cell ? param : 0; }));
}

int LockCount(engine::Node* piece) {
    int locks = 0;
    for (engine::Node* child : piece->getChildren()) locks += child->getTag() == 300;
    return locks;
}

}  // namespace

class BoardRules : public BoardTest {
protected:
    // Time for the clearing and every fall and new piece of the refill that follows.
    void Settle() { harness_.wait(4.0); }
    bool Empty(int cell) const { return board_->m_Cubes[cell].m_iState == 0 && !board_->PieceAt(cell); }
    bool Filled(int cell) const { return board_->m_Cubes[cell].m_iState == 1 && board_->PieceAt(cell); }
};

TEST_F(BoardRules, ALouveredPieceIsNeverLinked) {
    struct Case {
        const char* what;
        std::vector<int> path;
        std::vector<int> chain;
    } cases[] = {
        {"a chain stops in front of the louver", {0, 8, 16}, {0}},
        {"a chain cannot start under it", {8, 16, 24}, {16, 24}},
        {"backing onto it from below is refused too", {24, 16, 8}, {24, 16}},
        {"the pieces around it still link", {0, 9, 16}, {0, 9, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelBoard* board = Start(OneCellLevel(8, 1, CoverLouver));
        ASSERT_NE(board->PieceAt(8), nullptr);
        Trace(c.path);
        EXPECT_EQ(ChainCells(), c.chain);
        EXPECT_EQ(board->PieceAt(8)->getChildByTag(22), nullptr) << "the louvered piece is not highlighted";
        Release(c.path.back());
    }
}

// The chain 16-24-32 empties three cells of column 0 below the cells 0 and 8.
TEST_F(BoardRules, ABarOnACellsBottomEdgeHoldsItsPieceAndEverythingAbove) {
    struct Case {
        const char* what;
        int cover;  // on cell 8
        bool held;
    } cases[] = {
        {"without a bar the column refills", CoverNone, false},
        {"a bar on the right edge lets the pieces fall", CoverCrossbar1, false},
        {"a bar on the bottom edge holds them", CoverCrossbar2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelBoard* board = Start(OneCellLevel(8, 1, c.cover));
        engine::Node* top = board->PieceAt(0);
        engine::Node* overBar = board->PieceAt(8);
        Chain({16, 24, 32});
        Settle();
        if (c.held) {
            EXPECT_EQ(board->PieceAt(0), top);
            EXPECT_EQ(board->PieceAt(8), overBar);
            for (int cell : {16, 24, 32}) EXPECT_TRUE(Empty(cell)) << cell;
        } else {
            EXPECT_EQ(board->PieceAt(32), overBar);
            EXPECT_EQ(board->PieceAt(24), top);
            for (int cell : {0, 8, 16}) EXPECT_TRUE(Filled(cell)) << cell;
        }
        ExpectModelConsistent();
    }
}

// Codes 16 to 27 are the cells of 2 by 2 and 3 by 3 obstacles (16 and 20 on a louver are bears):
// they never fall, and the walk of the refill ends at them, so nothing above passes them either.
TEST_F(BoardRules, TheCellsOfAMultiCellObstacleNeverFallAndHoldWhatIsAbove) {
    struct Case {
        int code;
        int cover;
        bool holds;
    } cases[] = {
        {16, CoverNone, true},
        {16, CoverLouver, true},
        {17, CoverNone, true},
        {18, CoverNone, true},
        {19, CoverNone, true},
        {20, CoverNone, true},
        {20, CoverLouver, true},
        {21, CoverNone, true},
        {22, CoverNone, true},
        {23, CoverNone, true},
        {24, CoverNone, true},
        {25, CoverNone, true},
        {26, CoverNone, true},
        {27, CoverNone, true},
        {ElementCoconut, CoverNone, false},
        {ElementFruit, CoverNone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " cover " << c.cover);
        ModelBoard* board = Start(OneCellLevel(8, c.code, c.cover));
        engine::Node* top = board->PieceAt(0);
        engine::Node* block = board->PieceAt(8);
        Chain({16, 24, 32});
        Settle();
        if (c.holds) {
            EXPECT_EQ(board->m_Cubes[8].m_iState, 1);
            EXPECT_EQ(board->m_Cubes[8].m_iType, c.code);
            EXPECT_EQ(board->PieceAt(8), block);
            EXPECT_EQ(board->PieceAt(0), top);
            for (int cell : {16, 24, 32}) EXPECT_TRUE(Empty(cell)) << cell;
        } else {
            EXPECT_EQ(board->PieceAt(32), block);
            for (int cell : {0, 8, 16, 24}) EXPECT_TRUE(Filled(cell)) << cell;
        }
    }
}

// Cell 44 (column 4) is the exit of portal 1; the chain 36-44-52 empties it and the cells around
// it. The pieces of the cells 0 and 10 move only when their cell is the portal's entrance.
TEST_F(BoardRules, APortalExitIsFedByItsOwnEntranceOnly) {
    struct Case {
        const char* what;
        int entrance;  // -1: the level has no entrance for portal 1
    } cases[] = {
        {"an exit without an entrance is fed from above", -1},
        {"an entrance feeds the exit", 10},
        {"cell 0 is an entrance like any other", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelBoard* board = Start(PlainLevel(BoardLine(StripeColour, [&](int cell) {
            return cell == 44 ? GroundPortalOut : cell == c.entrance ? GroundPortalIn : GroundPlain;
        })));
        engine::Node* watched[] = {board->PieceAt(0), board->PieceAt(10)};
        engine::Node* above = board->PieceAt(28);
        Chain({36, 44, 52});
        Settle();
        for (int k = 0; k < 2; ++k) {
            const int cell = k == 0 ? 0 : 10;
            ASSERT_EQ(watched[k]->getParent(), board) << cell;
            if (cell == c.entrance) {
                EXPECT_EQ(CellColumn(watched[k]->getTag()), 4) << "the entrance's piece went through";
            } else {
                EXPECT_EQ(watched[k]->getTag(), cell) << "a cell that is no entrance keeps its piece";
            }
        }
        if (c.entrance < 0) {
            EXPECT_EQ(board->PieceAt(52), above);
        }
        for (int cell = 0; cell < kBoardCells; ++cell) EXPECT_TRUE(Filled(cell)) << cell;
        ExpectModelConsistent();
    }
}

TEST_F(BoardRules, APieceCarriesOneLockAndOneChainBreaksIt) {
    struct Case {
        int code, param;
    } cases[] = {{ElementLockedFruit, 0},  {ElementLockedFruit, 1}, {ElementLockedFruit, 8},
                 {ElementLockedFruit, 10}, {ElementFruit, 1},       {ElementFruit, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " param " << c.param);
        ModelBoard* board = Start(OneCellLevel(8, c.code, CoverNone, c.param));
        engine::Node* locked = board->PieceAt(8);
        ASSERT_NE(locked, nullptr);
        EXPECT_EQ(LockCount(locked), 1);
        Chain({0, 8, 16});
        harness_.wait(0.5);
        ASSERT_EQ(locked->getParent(), board) << "the piece stays on the board";
        EXPECT_EQ(LockCount(locked), 0);
        EXPECT_EQ(board->m_iQuestTally[MissionQuestFrame], 1);
    }
}

// The level has one target of 30 fruits of colour 1, for which the hint's category is 2.
TEST_F(BoardRules, TheBoosterHintComesWithFiveMovesLeft) {
    enum Moment { TurnEnd, Decision };
    using Hints = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        Moment moment;
        int moves;  // before the chain, or at the decision
        int tipSteps;
        int boosterTutorial;
        Hints hints;
    } cases[] = {
        {"a turn that leaves five moves", TurnEnd, 6, 0, 0, {{0, 2}}},
        {"a turn that leaves four", TurnEnd, 5, 0, 0, {}},
        {"a turn that leaves six", TurnEnd, 7, 0, 0, {}},
        {"a tutorial turn that leaves five", TurnEnd, 6, 1, 0, {}},
        {"five moves left once a hint has run", TurnEnd, 6, 0, 1, {}},
        {"the decision at five moves", Decision, 5, 0, 0, {{0, 2}}},
        {"the decision at four", Decision, 4, 0, 0, {}},
        {"the decision at six", Decision, 6, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelBoard* board = Start(PlainLevel(BoardLine(StripeColour)));
        board->m_iMovesLeft = c.moves;
        board->m_iTipStepsLeft = c.tipSteps;
        board->m_iBoosterTutorial = c.boosterTutorial;
        if (c.moment == TurnEnd) {
            Chain({0, 8, 16});
            harness_.wait(1.0);
            EXPECT_EQ(board->m_iMovesLeft, c.moves - 1);
        } else {
            board->CheckTargetOver();
        }
        EXPECT_EQ(board->m_BoosterHints, c.hints);
    }
}
