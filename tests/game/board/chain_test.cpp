// Chain input through touches: linking by colour and adjacency, backing up, loops and their
// undo, the collapse to the first cell, crossbars and light rings.
#include <algorithm>

#include "board_model_env.h"
#include "engine/services/audio_engine.h"

namespace {

// Columns 0-1 colour 1, 2-3 colour 2, 4-5 colour 3, 6-7 colour 4; cell 25 carries a right-edge bar.
LevelRecordText StripedLevel() {
    // The bar of cell 25 stands between columns 1 and 2, which is also where colour 1 meets colour
    // 2. It never separates two fruits of one colour, so the tests on this board are decided by
    // colour and adjacency.
    return PlainLevel(BoardLine(StripeColour, nullptr, [](int c) { return c == 25 ? CoverCrossbar1 : 0; }));
}

}  // namespace

class ChainInput : public BoardTest {
protected:
    // The base class sets up first, since Fresh needs its environment to start a board.
    void SetUp() override {
        BoardTest::SetUp();
        Fresh();
    }
    // A new striped board in play, its pieces grown in.
    void Fresh() { Start(StripedLevel()); }
    // The highlight is the child with tag 22 on the piece. An empty cell counts as not
    // highlighted, so the helper can be used after pieces have gone.
    bool Highlighted(int cell) const {
        engine::Node* piece = board_->PieceAt(cell);
        return piece && piece->getChildByTag(22);
    }
};

TEST_F(ChainInput, LinksNeighboursOfOneColourInOrder) {
    // The path is what the finger touches and the chain is what must be left of it. In {0, 8, 10,
    // 16} cell 10 has colour 2 and is skipped, and 16 still links because the head has stayed at
    // 8. In {0, 16, 8} cell 16 is two rows from 0, so only 8 joins.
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
        // The touch is ended at the last cell before the next case starts its own board, so no
        // finger stays down between cases.
        Release(c.path.back());
    }
}

// One colour everywhere, so that only the bars decide: cell 25 carries a bar on its right edge
// (between 25 and 26), cell 41 one on its bottom edge (between 41 and 49).
TEST_F(ChainInput, ACrossbarRefusesTheStepAcrossIt) {
    // A refused step leaves the head where it was, and the following cells are judged from there.
    // In {24, 25, 26, 27} the bar refuses 26, and 27 then fails as well, being two columns from
    // 25. The way round over 33 works since the diagonal from 33 to 26 passes just one bar's end.
    struct Case {
        const char* what;
        std::vector<int> path;
        std::vector<int> chain;
    } cases[] = {
        {"rightwards across the right-edge bar", {24, 25, 26, 27}, {24, 25}},
        {"leftwards across it", {27, 26, 25, 24}, {27, 26}},
        {"along the bar's cell and round its end", {24, 25, 33, 26}, {24, 25, 33, 26}},
        {"downwards across the bottom-edge bar", {33, 41, 49, 57}, {33, 41}},
        {"upwards across it", {57, 49, 41, 33}, {57, 49}},
        {"diagonally past the end of the bottom-edge bar", {40, 49, 50}, {40, 49, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(PlainLevel(BoardLine(
            [](int) { return 1; }, nullptr,
            [](int cell) { return cell == 25   ? CoverCrossbar1
                                  : cell == 41 ? CoverCrossbar2
                                               : CoverNone; })));
        Trace(c.path);
        EXPECT_EQ(ChainCells(), c.chain);
        // The whole path is checked, not only the chain, so a refused cell that was highlighted by
        // mistake is caught too.
        for (int cell : c.path) {
            const bool linked = std::find(c.chain.begin(), c.chain.end(), cell) != c.chain.end();
            EXPECT_EQ(Highlighted(cell), linked) << cell;
        }
        Release(c.path.back());
    }
}

TEST_F(ChainInput, AFingerRestingOnAPieceLinksItOnce) {
    Trace({0});
    // The finger stays on cell 0 for several frames. Repeated touches of the head must neither add
    // it again nor count as backing up.
    harness_.wait(0.3);
    EXPECT_EQ(ChainCells(), (std::vector<int>{0}));
    EXPECT_EQ(board_->m_iChainColor, 1);
    EXPECT_EQ(board_->m_iFingerCell, 0);
}

TEST_F(ChainInput, ClosingALoopShowsTheBeeAndBackingOutKeepsTheFirstCell) {
    // These four cells form a square of colour 1. Touching the first cell again from its neighbour
    // 8 appends it a second time, so the closed chain has five entries for four pieces.
    Trace({0, 1, 9, 8, 0});
    EXPECT_EQ(ChainCells(), (std::vector<int>{0, 1, 9, 8, 0}));
    engine::Node* highlight = board_->PieceAt(0)->getChildByTag(22);
    ASSERT_NE(highlight, nullptr);
    // The bee is a child with tag 42 inside the first piece's highlight, not on the piece itself.
    // It can therefore be removed while the highlight stays.
    EXPECT_NE(highlight->getChildByTag(42), nullptr);

    // Going back to 8 drops the second entry of cell 0. The usual undo would clear that piece's
    // highlight, but its first entry is still in the chain.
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
    // State 0 stands for one horizontal mark in the chain. The marked piece is entered twice while
    // the loop is closed, yet its mark must survive the removal of the second entry.
    EXPECT_EQ(board_->m_iLineState, 0);
    harness_.touchMove(board_->CellCentre(8));
    harness_.wait(0.05);
    EXPECT_EQ(board_->m_iLineState, 0);
    EXPECT_EQ(board_->m_iRowBlastCell[0], 8) << "the row blast follows the head";
}

TEST_F(ChainInput, TouchingTheFirstCellFromAfarCollapsesALongChain) {
    // Cell 40 is five rows from cell 0, so touching 0 is neither a link nor a loop. With six cells
    // linked it cuts the chain down to its first cell; with four, in the second half, it changes
    // nothing.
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
    // The path runs down column 0 and turns at the bottom to 65. Cell 40 is the sixth link and
    // gets the ring with tag 25, and 65 is the tenth and gets tag 15.
    Trace({0, 8, 16, 24, 32, 40, 48, 56, 64, 65});
    harness_.wait(0.2);
    EXPECT_NE(board_->PieceAt(40)->getChildByTag(25), nullptr)
        << "a straight vertical chain rings its 6th cell vertically";
    EXPECT_NE(board_->PieceAt(65)->getChildByTag(15), nullptr) << "the 10th cell gets the other kind";
    // Ten cells have nine links between them, so the lines are children of the board with tags 201
    // to 209. Tag 200 stays free because the first cell has nothing before it.
    for (int k = 1; k < 10; ++k) EXPECT_NE(board_->getChildByTag(200 + k), nullptr) << k;
    EXPECT_EQ(board_->getChildByTag(200), nullptr);
}

class LinePreview : public BoardTest {
protected:
    // Stripes with a horizontal mark on cell 32 (param 5), a locked marked fruit on 24 (param 8)
    // and, when asked, a gem box and an ore in row 4.
    void StartWithMarks(bool blockers) {
        // Both blockers stand in row 4 beside the marked cell 32: the gem box at 33 and the ore at
        // 37. StartWithMarks(false) leaves ordinary stripes there.
        Start(PlainLevel(BoardLine(
            [blockers](int c) {
                return blockers && c == 33 ? -11 : blockers && c == 37 ? -18 : StripeColour(c);
            },
            nullptr, nullptr, [](int c) { return c == 32   ? 5
                                                 : c == 24 ? 8
                                                           : 0; })));
    }
    // A previewed cell has a child of the board with tag 700 plus the cell. The scan goes upwards,
    // so the result is sorted and can be compared with a plain list.
    std::vector<int> Previewed() const {
        std::vector<int> cells;
        for (int c = 0; c < kBoardCells; ++c)
            if (board_->getChildByTag(700 + c)) cells.push_back(c);
        return cells;
    }
};

TEST_F(LinePreview, AHorizontalMarkPreviewsTheRowOfTheChainsHead) {
    StartWithMarks(false);
    // The mark sits on 32, but the row that fires is the one of the chain's last cell. The head is
    // 40, so the preview shows row 5, cells 40 to 47, and not the marked cell's row 4.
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
    // State -2 means that no mark is in the chain. The preview has to go with it, or the old row
    // would stay lit.
    EXPECT_EQ(board_->m_iLineState, -2);
    EXPECT_TRUE(Previewed().empty());
}

TEST_F(LinePreview, WithObstaclesTheRowStopsAtTheNearestBlockers) {
    StartWithMarks(true);
    EXPECT_EQ(board_->m_iObstacleFlag, 1);
    // The step to 40 and back makes 32 the head again with its mark still linked. The blast then
    // starts beside the gem box and includes it, so the ore at 37 is not reached.
    Trace({32, 40, 32});  // back to the marked cell: the head is 32, in row 4
    harness_.wait(0.1);
    EXPECT_EQ(board_->m_iRowBlastCell[0], 32);
    EXPECT_EQ(Previewed(), (std::vector<int>{32, 33})) << "the gem box at 33 is reached and stops the blast";
}

TEST_F(LinePreview, ALockedPiecesMarkNeverEntersTheLineState) {
    StartWithMarks(false);
    // Cell 24 carries a lock and a horizontal mark (param 8).
    ASSERT_NE(board_->PieceAt(24)->getChildByTag(300), nullptr);
    ASSERT_NE(board_->PieceAt(24)->getChildByTag(0), nullptr);
    // Cell 24 is linked by its colour, but its mark doesn't count under the lock. Backing over it
    // afterwards must not take away a mark that was never added, so the state is -2 both times.
    Trace({16, 24});
    EXPECT_EQ(board_->m_iLineState, -2);
    harness_.touchMove(board_->CellCentre(16));
    harness_.wait(0.05);
    EXPECT_EQ(board_->m_iLineState, -2);
}

TEST_F(LinePreview, BackingOverOneOfTwoMarksOfAKindKeepsTheOther) {
    // Horizontal marks on 8 and 24 (param 5) in the colour-1 column.
    ModelBoard* board = Start(PlainLevel(
        BoardLine(StripeColour, nullptr, nullptr, [](int c) { return c == 8 || c == 24 ? 5 : 0; })));
    Trace({0, 8, 16, 24});
    EXPECT_EQ(board->m_iLineState, 2) << "two marks of one kind fire a row and a column";
    // Backing up to 16 removes 24 and its mark. The state has to be worked out from what is left:
    // 8 still carries a horizontal mark, so it falls from 2 to 0 and not to -2, and the column's
    // slot returns to -1.
    harness_.touchMove(board->CellCentre(16));
    harness_.wait(0.05);
    EXPECT_EQ(board->m_iLineState, 0) << "the mark left in the chain is a horizontal one";
    EXPECT_EQ(board->m_iRowBlastCell[0], 16);
    EXPECT_EQ(board->m_iColumnBlastCell[0], -1);
    harness_.touchMove(board->CellCentre(0));
    harness_.wait(0.1);
    EXPECT_EQ(board->m_iLineState, -2) << "no mark left: the preview is cleared";
    EXPECT_EQ(board->m_iRowBlastCell[0], -1);
}

// Colour balls join any colour and may start a chain; coconuts link only with coconuts.
TEST_F(ChainInput, ColourBallsAndCoconuts) {
    struct Case {
        const char* what;
        std::vector<int> path;
        std::vector<int> chain;
        // The chain's colour is 0 while it holds only a colour ball, takes the colour of the first
        // fruit that joins, and is 14 for coconuts.
        int colour;
    } cases[] = {
        {"a colour ball starts a chain and the first fruit sets its colour", {0, 8, 16}, {0, 8, 16}, 1},
        {"a coconut cannot follow a colour ball", {0, 1}, {0}, 0},
        {"coconuts link with coconuts", {1, 2, 3}, {1, 2, 3}, 14},
        {"a colour ball cannot join coconuts", {1, 0}, {1}, 14},
        {"a colour ball joins a fruit chain", {8, 0}, {8, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelRecordText record = PlainLevel(BoardLine([](int x) {
            // The ball is on cell 0 with a coconut to its right at 1 and a colour 1 fruit below at
            // 8, so both kinds of neighbour can be tried from it.
            return x == 0 ? ElementColorBall : (x >= 1 && x <= 3) ? ElementCoconut : StripeColour(x);
        }));
        ModelBoard* board = Start(record);
        Trace(c.path);
        EXPECT_EQ(ChainCells(), c.chain);
        EXPECT_EQ(board->m_iChainColor, c.colour);
        Release(c.path.back());
    }
}

TEST_F(ChainInput, NoLightRingsOnTheFirstLevel) {
    // The level must be set before Fresh builds the board. The chain has seven cells, enough for
    // the sixth one to get a ring on other levels.
    GlobalData::instance()->setCurrentLevel(0);
    Fresh();
    Trace({0, 8, 16, 24, 32, 40, 48});
    harness_.wait(0.2);
    for (int cell : {0, 8, 16, 24, 32, 40, 48}) {
        EXPECT_EQ(board_->PieceAt(cell)->getChildByTag(15), nullptr) << cell;
        EXPECT_EQ(board_->PieceAt(cell)->getChildByTag(25), nullptr) << cell;
    }
}

using Crossbars = BoardTest;

// Bars lie on a cell's right edge (1) or bottom edge (2); a diagonal step is refused only where two
// bars of one kind meet in a line at the corner it passes.
TEST_F(Crossbars, StepsAcrossBarsAndThroughBarredCornersAreRefused) {
    // From 17 to 10 the step passes the corner where the right edges of 17 and 9 meet. With bars
    // on both they form one line across the step and refuse it; with only the bar of 17 the step
    // passes its open end.
    struct Case {
        std::vector<std::pair<int, int>> covers;
        int from, to;
        bool refused;
    } cases[] = {
        {{{17, CoverCrossbar1}}, 17, 18, true},
        {{{17, CoverCrossbar1}}, 18, 17, true},
        {{{17, CoverCrossbar1}}, 17, 16, false},
        {{{17, CoverCrossbar1}, {9, CoverCrossbar1}}, 17, 10, true},
        {{{17, CoverCrossbar1}}, 17, 10, false},
        {{{17, CoverCrossbar1}, {25, CoverCrossbar1}}, 17, 26, true},
        {{{17, CoverCrossbar1}}, 17, 26, false},
        {{{16, CoverCrossbar1}, {24, CoverCrossbar1}}, 17, 24, true},
        {{{24, CoverCrossbar1}}, 17, 24, false},
        {{{17, CoverCrossbar2}}, 17, 25, true},
        {{{17, CoverCrossbar2}}, 25, 17, true},
        {{{17, CoverCrossbar2}, {18, CoverCrossbar2}}, 17, 26, true},
        {{{17, CoverCrossbar2}}, 17, 26, false},
        {{{17, CoverCrossbar2}, {16, CoverCrossbar2}}, 17, 24, true},
        {{{10, CoverCrossbar2}, {9, CoverCrossbar2}}, 17, 10, true},
        {{{8, CoverCrossbar2}, {9, CoverCrossbar2}}, 17, 8, true},
        {{{8, CoverCrossbar2}}, 17, 8, false},
    };
    ModelBoard* board = MakeBoard();
    for (const Case& c : cases) {
        // One board serves all cases and no level is loaded, so each case first clears the covers
        // left by the one before.
        for (CubeData& cube : board->m_Cubes) cube.m_iCover = CoverNone;
        for (const auto& [cell, cover] : c.covers) board->m_Cubes[cell].m_iCover = cover;
        EXPECT_EQ(board->CrossbarRefuses(c.from, c.to), c.refused) << c.from << " to " << c.to;
    }
}

namespace {

// Down column 0 and back up column 1: thirteen cells of colour 1.
const std::vector<int> kThirteen = {0, 8, 16, 24, 32, 40, 48, 56, 64, 65, 57, 49, 41};

}  // namespace

TEST_F(ChainInput, TheStormMarkerGrowsWithTheCellsLinkedPastIt) {
    // The marker has scale 1.0 at ten cells and changes by 0.2 for each cell more or less, up to
    // 1.6. Cells 57, 49 and 41 make 13 links and 1.6, and 33 as the 14th adds nothing. Going back
    // to 64 leaves nine cells, 1 - 0.2 = 0.8.
    struct Step {
        int cell;
        float scale;
    } steps[] = {{57, 1.2f}, {49, 1.4f}, {41, 1.6f}, {33, 1.6f}, {41, 1.6f}, {49, 1.4f}, {64, 0.8f}};
    Trace({0, 8, 16, 24, 32, 40, 48, 56, 64, 65});
    harness_.wait(0.3);
    ASSERT_NE(board_->m_pRedMarker, nullptr);
    EXPECT_FLOAT_EQ(board_->m_pRedMarker->getScale(), 1.0f);
    for (const Step& s : steps) {
        harness_.touchMove(board_->CellCentre(s.cell));
        harness_.wait(0.3);
        // The pointer is read again after each step, as backing up may change the marker; it must
        // still exist at nine cells.
        ASSERT_NE(board_->m_pRedMarker, nullptr) << s.cell;
        EXPECT_FLOAT_EQ(board_->m_pRedMarker->getScale(), s.scale) << "at cell " << s.cell;
    }
}

TEST_F(ChainInput, TheThirteenthLinkPlaysTheFirstNoteAgain) {
    GlobalData::instance()->SetSoundFlagOfGame(true);
    // The audio log already holds calls from the start of the level, so the search for notes
    // begins at its present length.
    const std::size_t before = engine::AudioEngine::instance().calls().size();
    Trace(kThirteen);
    std::vector<std::string> notes;
    const auto& calls = engine::AudioEngine::instance().calls();
    for (std::size_t k = before; k < calls.size(); ++k)
        for (const engine::Value& v : calls[k])
            if (v.asString().find("FruitSelect_") != std::string::npos) notes.push_back(v.asString());
    // There must be exactly one note for each link. The names count from 0 and wrap after twelve,
    // so link 13 has k = 12 and 12 % 12 = 0, the first note.
    ASSERT_EQ(notes.size(), kThirteen.size());
    for (std::size_t k = 0; k < notes.size(); ++k)
        EXPECT_EQ(notes[k], "Music/FruitSelect_" + std::to_string(k % 12) + ".mp3") << "link " << k + 1;
}

TEST_F(LinePreview, ACrossingSpecialStaysPreviewedWhileTheHeadMovesAlongItsRow) {
    // A horizontal mark on 32 (colour 1) and a vertical one on 36 (colour 3), both in row 4.
    ModelBoard* board = Start(PlainLevel(BoardLine(StripeColour, nullptr, nullptr, [](int c) {
        return c == 32 ? 5 : c == 36 ? 6 : 0;
    })));
    // Cell 36 has another colour and is not in the chain; it is reached only by the row blast of
    // the head at 33. Its vertical mark then adds column 4, whose ends are cells 4 and 68.
    Trace({24, 32, 33});
    harness_.wait(0.2);
    EXPECT_NE(board->getChildByTag(700 + 36), nullptr);
    EXPECT_NE(board->getChildByTag(700 + 4), nullptr) << "the vertical special's column is previewed";
    EXPECT_NE(board->getChildByTag(700 + 68), nullptr);
    // Moving from 33 to 32 keeps the blast in row 4, so the crossing column must neither vanish
    // nor lose its entry when the preview is updated.
    harness_.touchMove(board->CellCentre(32));  // the head moves back along row 4
    harness_.wait(0.25);
    EXPECT_EQ(board->m_iRowBlastCell[0], 32);
    EXPECT_NE(board->getChildByTag(700 + 4), nullptr) << "the row still reaches the vertical special";
    EXPECT_NE(board->getChildByTag(700 + 68), nullptr);
    bool listed = false;
    // The test looks through all the slots, since it matters only that 36 is listed and not where.
    for (int cell : board->m_iColumnBlastCell) listed = listed || cell == 36;
    EXPECT_TRUE(listed);
}
