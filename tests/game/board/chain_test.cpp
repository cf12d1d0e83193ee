// Chain input through touches: linking by colour and adjacency, backing up, loops and their
// undo, the collapse to the first cell, crossbars and light rings.
#include "board_model_env.h"

namespace {

// Columns 0-1 colour 1, 2-3 colour 2, 4-5 colour 3, 6-7 colour 4; cell 25 carries a right-edge bar.
LevelRecordText StripedLevel() {
    return PlainLevel(BoardLine(StripeColour, nullptr, [](int c) { return c == 25 ? CoverCrossbar1 : 0; }));
}

}  // namespace

class ChainInput : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        Fresh();
    }
    // A new striped board in play, its pieces grown in.
    void Fresh() {
        ModelBoard* board = LoadAndBuild(StripedLevel());
        StartPlay(board);
        harness_.wait(0.6);
    }
    bool Highlighted(int cell) const {
        engine::Node* piece = board_->PieceAt(cell);
        return piece && piece->getChildByTag(22);
    }
};

TEST_F(ChainInput, LinksNeighboursOfOneColourInOrder) {
    struct Case {
        const char* what;
        std::vector<int> path;
        std::vector<int> chain;
    } cases[] = {
        {"a column", {0, 8, 16}, {0, 8, 16}},
        {"diagonals", {0, 9, 16, 25}, {0, 9, 16, 25}},
        {"another colour is refused", {0, 8, 10, 16}, {0, 8, 16}},
        {"a cell that is not a neighbour is refused", {0, 16, 8}, {0, 8}},
        {"backing up undoes the later cells", {0, 8, 16, 24, 8}, {0, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Trace(c.path);
        EXPECT_EQ(ChainCells(), c.chain);
        for (int cell : c.chain) EXPECT_TRUE(Highlighted(cell)) << cell;
        Release(c.path.back());
    }
}

TEST_F(ChainInput, ACrossbarRefusesTheStepAcrossIt) {
    Trace({24, 25, 24});
    EXPECT_EQ(ChainCells(), (std::vector<int>{24}));
    EXPECT_TRUE(board_->CrossbarRefuses(25, 26));
    EXPECT_TRUE(board_->CrossbarRefuses(26, 25));
    EXPECT_FALSE(board_->CrossbarRefuses(25, 24));
}

TEST_F(ChainInput, AFingerRestingOnAPieceLinksItOnce) {
    Trace({0});
    harness_.wait(0.3);
    EXPECT_EQ(ChainCells(), (std::vector<int>{0}));
    EXPECT_EQ(board_->m_iChainColor, 1);
    EXPECT_EQ(board_->m_iFingerCell, 0);
}

TEST_F(ChainInput, ClosingALoopShowsTheBeeAndBackingOutKeepsTheFirstCell) {
    Trace({0, 1, 9, 8, 0});
    EXPECT_EQ(ChainCells(), (std::vector<int>{0, 1, 9, 8, 0}));
    engine::Node* highlight = board_->PieceAt(0)->getChildByTag(22);
    ASSERT_NE(highlight, nullptr);
    EXPECT_NE(highlight->getChildByTag(42), nullptr);

    harness_.touchMove(board_->CellCentre(8));
    harness_.wait(0.05);
    EXPECT_EQ(ChainCells(), (std::vector<int>{0, 1, 9, 8}));
    EXPECT_TRUE(Highlighted(0)) << "the first cell stays in the chain";
    EXPECT_EQ(board_->PieceAt(0)->getChildByTag(22)->getChildByTag(42), nullptr) << "the loop's bubble goes";
    for (int cell : {1, 9, 8}) EXPECT_TRUE(Highlighted(cell));
}

TEST_F(ChainInput, BackingOutOfALoopKeepsTheFirstCellsLineMark) {
    // A horizontal mark on the first cell: the loop's undo must not take it out of the line state.
    board_->AddLineMark(board_->PieceAt(0), 0);
    Trace({0, 1, 9, 8, 0});
    EXPECT_EQ(board_->m_iLineState, 0);
    harness_.touchMove(board_->CellCentre(8));
    harness_.wait(0.05);
    EXPECT_EQ(board_->m_iLineState, 0);
    EXPECT_EQ(board_->m_iRowBlastCell[0], 8) << "the row blast follows the head";
}

TEST_F(ChainInput, TouchingTheFirstCellFromAfarCollapsesALongChain) {
    Trace({0, 8, 16, 24, 32, 40});
    harness_.touchMove(board_->CellCentre(0));
    harness_.wait(0.05);
    EXPECT_EQ(ChainCells(), (std::vector<int>{0}));
    for (int cell : {8, 16, 24, 32, 40}) EXPECT_FALSE(Highlighted(cell));
    EXPECT_TRUE(Highlighted(0));
    Release(0);
    Fresh();

    Trace({0, 8, 16, 24});  // four cells: refused
    harness_.touchMove(board_->CellCentre(0));
    harness_.wait(0.05);
    EXPECT_EQ(ChainCells(), (std::vector<int>{0, 8, 16, 24}));
}

TEST_F(ChainInput, LongChainsGetLightRingsAndALinkLineBetweenEachPair) {
    Trace({0, 8, 16, 24, 32, 40, 48, 56, 64, 65});
    harness_.wait(0.2);
    EXPECT_NE(board_->PieceAt(40)->getChildByTag(25), nullptr)
        << "a straight vertical chain rings its 6th cell vertically";
    EXPECT_NE(board_->PieceAt(65)->getChildByTag(15), nullptr) << "the 10th cell gets the other kind";
    for (int k = 1; k < 10; ++k) EXPECT_NE(board_->getChildByTag(200 + k), nullptr) << k;
    EXPECT_EQ(board_->getChildByTag(200), nullptr);
}

class LinePreview : public BoardTest {
protected:
    // Stripes with a horizontal mark on cell 32 (param 5), a locked marked fruit on 24 (param 8)
    // and, when asked, a gem box and an ore in row 4.
    void Start(bool blockers) {
        ModelBoard* board = LoadAndBuild(PlainLevel(BoardLine(
            [blockers](int c) {
                return blockers && c == 33 ? -11 : blockers && c == 37 ? -18 : StripeColour(c);
            },
            nullptr, nullptr, [](int c) { return c == 32   ? 5
                                                 : c == 24 ? 8
                                                           : 0; })));
        StartPlay(board);
        harness_.wait(0.6);
    }
    std::vector<int> Previewed() const {
        std::vector<int> cells;
        for (int c = 0; c < kBoardCells; ++c)
            if (board_->getChildByTag(700 + c)) cells.push_back(c);
        return cells;
    }
};

TEST_F(LinePreview, AHorizontalMarkPreviewsTheRowOfTheChainsHead) {
    Start(false);
    Trace({41, 32, 40});
    harness_.wait(0.1);
    EXPECT_EQ(board_->m_iLineState, 0);
    EXPECT_EQ(board_->m_iRowBlastCell[0], 40);
    EXPECT_EQ(Previewed(), (std::vector<int>{40, 41, 42, 43, 44, 45, 46, 47}));

    harness_.touchMove(board_->CellCentre(32));  // backing up moves the row with the head
    harness_.wait(0.1);
    EXPECT_EQ(board_->m_iRowBlastCell[0], 32);
    harness_.touchMove(board_->CellCentre(41));  // the marked piece leaves the chain
    harness_.wait(0.1);
    EXPECT_EQ(board_->m_iLineState, -2);
    EXPECT_TRUE(Previewed().empty());
}

TEST_F(LinePreview, WithObstaclesTheRowStopsAtTheNearestBlockers) {
    Start(true);
    EXPECT_EQ(board_->m_iObstacleFlag, 1);
    Trace({32, 40, 32});  // back to the marked cell: the head is 32, in row 4
    harness_.wait(0.1);
    EXPECT_EQ(board_->m_iRowBlastCell[0], 32);
    EXPECT_EQ(Previewed(), (std::vector<int>{32, 33})) << "the gem box at 33 is reached and stops the blast";
}

TEST_F(LinePreview, ALockedPiecesMarkNeverEntersTheLineState) {
    Start(false);
    // Cell 24 carries a lock and a horizontal mark (param 8).
    ASSERT_NE(board_->PieceAt(24)->getChildByTag(300), nullptr);
    ASSERT_NE(board_->PieceAt(24)->getChildByTag(0), nullptr);
    Trace({16, 24});
    EXPECT_EQ(board_->m_iLineState, -2);
    harness_.touchMove(board_->CellCentre(16));
    harness_.wait(0.05);
    EXPECT_EQ(board_->m_iLineState, -2);
}
