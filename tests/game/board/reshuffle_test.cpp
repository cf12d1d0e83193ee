// The no-move check, the move hint and the reshuffle: which boards still offer a chain of
// three, the hint that shows one after the idle time and goes on a touch, and the reshuffle of
// a board that offers none.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "board_model_env.h"
#include "engine/action/actions.h"
#include "game/board/board_tags.h"
#include "game/board/reshuffle_rules.h"

namespace {

// A hand-made board: nine rows of eight marks. '.' is no cell, '1'..'6' a fruit, 'a'..'f' a
// locked fruit of colour 1..6, 'C' a colour ball, 'x' a stone. Covers: 'v' a louver, '|' a
// crossbar on the right edge, '_' one on the bottom edge.
struct Grid {
    const char* rows[kBoardRows];
};

int ElementOf(char mark) {
    if (mark >= '1' && mark <= '6') return mark - '0';
    if (mark >= 'a' && mark <= 'f') return ElementLockedFruit + (mark - 'a');
    if (mark == 'C') return ElementColorBall;
    if (mark == 'x') return ElementStone;
    return kNoCell;
}

int CoverOf(char mark) {
    return mark == 'v'   ? CoverLouver
           : mark == '|' ? CoverCrossbar1
           : mark == '_' ? CoverCrossbar2
                         : CoverNone;
}

char MarkAt(const Grid& grid, int cell) {
    const char* row = grid.rows[CellRow(cell)];
    return row && static_cast<int>(std::char_traits<char>::length(row)) > CellColumn(cell)
               ? row[CellColumn(cell)]
               : '.';
}

std::string GridLine(const Grid& pieces, const Grid& covers) {
    return BoardLine([&](int c) { return ElementOf(MarkAt(pieces, c)); }, nullptr,
                     [&](int c) { return CoverOf(MarkAt(covers, c)); });
}

// Four colours, no two neighbours alike: not a single link anywhere.
int NoLinkColour(int cell) {
    return (CellRow(cell) % 2) * 2 + CellColumn(cell) % 2 + 1;
}

MovingCells NoneMoving() {
    return MovingCells{};
}

class Reshuffle : public BoardTest {
protected:
    int Glows(ModelBoard* board) const {
        int n = 0;
        for (int c = 0; c < kBoardCells; ++c)
            if (engine::Node* piece = board->PieceAt(c))
                n += piece->getChildByTag(board_tag::kHintGlow) != nullptr;
        return n;
    }
    bool Scheduled(ModelBoard* board, const char* key) const { return board->isScheduled(key); }
};

}  // namespace

// ---- the possible-chain test -------------------------------------------------------------

TEST_F(Reshuffle, ThePossibleChainTestSeesTheChainsTheRulesAllow) {
    const Grid kNoCovers{};
    struct Case {
        const char* name;
        Grid pieces;
        Grid covers;
        PossibleChainOutcome outcome;
        std::set<int> hint;  // the cells of the only chain, when there is exactly one
    };
    const Case cases[] = {
        {"pairs only", {{"1122", "3344", "1122"}}, kNoCovers, PossibleChainOutcome::None, {}},
        {"exactly one chain, bent",
         {{"1234", "3152", "2134"}},
         kNoCovers,
         PossibleChainOutcome::Found,
         {0, 9, 17}},
        {"louvers on both ends of the only chain",
         {{"111", "234"}},
         {{"v.v"}},
         PossibleChainOutcome::None,
         {}},
        {"a louver in the middle joins the chain",
         {{"111", "234"}},
         {{".v."}},
         PossibleChainOutcome::Found,
         {0, 1, 2}},
        {"one free end still starts the chain",
         {{"111", "234"}},
         {{".vv"}},
         PossibleChainOutcome::Found,
         {0, 1, 2}},
        {"louvers everywhere", {{"111", "234"}}, {{"vvv", "vvv"}}, PossibleChainOutcome::None, {}},
        {"crossbars are not looked at",
         {{"111", "234"}},
         {{"||", "__"}},
         PossibleChainOutcome::Found,
         {0, 1, 2}},
        {"locked fruits count", {{"aa1", "234"}}, kNoCovers, PossibleChainOutcome::Found, {0, 1, 2}},
        {"a colour ball starts and joins nothing",
         {{"11C", "234"}},
         kNoCovers,
         PossibleChainOutcome::None,
         {}},
        {"a stone breaks the line", {{"1x11", "2342"}}, kNoCovers, PossibleChainOutcome::None, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelBoard* board = LoadAndBuild(PlainLevel(GridLine(c.pieces, c.covers)));
        for (bool downward : {false, true}) {
            const PossibleChainCheck check = FindPossibleChain(board->m_Model, downward, NoneMoving());
            EXPECT_EQ(check.outcome, c.outcome) << "downward " << downward;
            if (c.outcome != PossibleChainOutcome::Found) {
                EXPECT_TRUE(check.hint.empty());
                continue;
            }
            ASSERT_EQ(check.hint.size(), 3u);
            EXPECT_EQ(std::set<int>(check.hint.begin(), check.hint.end()), c.hint);
            EXPECT_NE(board->m_Cubes[check.hint[0]].m_iCover, CoverLouver) << "a louvered piece never starts";
            EXPECT_TRUE(AreNeighbours(check.hint[0], check.hint[1]));
            EXPECT_TRUE(AreNeighbours(check.hint[1], check.hint[2]));
        }
    }
}

TEST_F(Reshuffle, TheTestVisitsTheStartsInTheDrawnDirectionAndWaitsForMovingPieces) {
    // Two chains: the top one is found going up from cell 0, the bottom one going down from 71.
    ModelBoard* board =
        LoadAndBuild(PlainLevel(GridLine({{"111", "234", "", "", "", "", "", "", "55566"}}, {})));
    const std::set<int> top{0, 1, 2}, bottom{64, 65, 66};
    const PossibleChainCheck up = FindPossibleChain(board->m_Model, false, NoneMoving());
    const PossibleChainCheck down = FindPossibleChain(board->m_Model, true, NoneMoving());
    EXPECT_EQ(std::set<int>(up.hint.begin(), up.hint.end()), top);
    EXPECT_EQ(std::set<int>(down.hint.begin(), down.hint.end()), bottom);
    EXPECT_EQ(up.hint[0], 0);
    EXPECT_EQ(down.hint[0], 66);

    // A start still on its way ends the test when it is reached, before any chain is taken.
    MovingCells moving{};
    moving[0] = true;
    const PossibleChainCheck waiting = FindPossibleChain(board->m_Model, false, moving);
    EXPECT_EQ(waiting.outcome, PossibleChainOutcome::Waiting);
    EXPECT_TRUE(waiting.hint.empty());
}

TEST_F(Reshuffle, AReshuffleHelpsOnlyWithEnoughStartsAndFruitsTogether) {
    struct Case {
        const char* name;
        Grid pieces;
        int candidates;
        bool cannotHelp;
    };
    const Case cases[] = {
        {"seven fruits", {{"1212", "343"}}, 7, true},
        {"eight fruits side by side", {{"1212", "3434"}}, 8, false},
        {"eight fruits apart", {{"1.2.3.4.", "", "5.6.1.2."}}, 8, true},
        {"a stone between two fruits crowds nothing", {{"1x2x3x4x", "xxxxxxxx", "5x6x1x2x"}}, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelBoard* board = LoadAndBuild(PlainLevel(GridLine(c.pieces, {})));
        const PossibleChainCheck check = FindPossibleChain(board->m_Model, false, NoneMoving());
        ASSERT_EQ(check.outcome, PossibleChainOutcome::None);
        EXPECT_EQ(check.candidates, c.candidates);
        EXPECT_EQ(ReshuffleCannotHelp(check), c.cannotHelp);
    }
}

TEST(ReshuffleRules, ThePaletteShrinksWithReshufflesInARowAndKeepsOneColour) {
    struct Case {
        int colours, inARow;
        bool booster;
        int size;
    } cases[] = {
        {5, 0, false, 5}, {5, 2, false, 5}, {5, 3, false, 4}, {5, 4, false, 4},
        {5, 5, false, 3}, {5, 9, false, 3}, {5, 0, true, 4},  {5, 6, true, 4},
        {2, 5, false, 1}, {1, 3, false, 1}, {1, 0, true, 1},  {0, 0, false, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReshufflePaletteSize(c.colours, c.inARow, c.booster), c.size)
            << c.colours << " colours, " << c.inARow << " in a row, booster " << c.booster;
}

TEST(ReshuffleRules, ARecolouredPieceKeepsItsKind) {
    struct Case {
        int cellCode;
        bool reshuffled;
        bool bombFrame;
        int code;  // in colour 4
        const char* frame;
    } cases[] = {
        {2, true, false, 4, "Fruit4.png"},
        {2, true, true, 4, "Bomb4.png"},
        {43, true, false, 44, "Chameleon_4.png"},
        {62, true, false, 64, "PaintedEgg_4.png"},
        {13, false, false, 0, ""},
        {14, false, false, 0, ""},
        {53, false, false, 0, ""},
        {ElementStone, false, false, 0, ""},
        {ElementKeyCarrier, false, false, 0, ""},
        {0, false, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cellCode);
        EXPECT_EQ(IsReshuffledCode(c.cellCode), c.reshuffled);
        if (!c.reshuffled) continue;
        EXPECT_EQ(ReshuffledCode(c.cellCode, 4), c.code);
        EXPECT_EQ(ReshuffledFrame(c.cellCode, 4, c.bombFrame), c.frame);
    }
}

// ---- the flows ------------------------------------------------------------------------------

TEST_F(Reshuffle, ABoardWithoutAChainIsReshuffledUntilOneCanBeMade) {
    std::srand(7);
    ModelBoard* board = Start(PlainLevel(BoardLine(NoLinkColour)));
    ASSERT_EQ(FindPossibleChain(board->m_Model, false, NoneMoving()).outcome, PossibleChainOutcome::None);
    std::array<engine::Node*, kBoardCells> pieces{};
    for (int c = 0; c < kBoardCells; ++c) pieces[c] = board->PieceAt(c);

    board->Switch_Check_Blank(0);
    EXPECT_EQ(board->m_iAutoShuffleNum, 1);
    ASSERT_NE(board->getChildByTag(board_tag::kReshuffleSwirl), nullptr);
    EXPECT_NE(board->getChildByTag(board_tag::kReshuffleText), nullptr);
    harness_.wait(0.1);
    EXPECT_GT(board->PieceAt(0)->getPosition().distance(board->CellCentre(0)), 1.0f)
        << "on its way to the middle";

    // A second reshuffle asked for while one runs changes nothing.
    board->Switch_The_Blank();
    EXPECT_EQ(board->m_iAutoShuffleNum, 1);

    harness_.wait(1.5);  // back in place; the next check follows 2 s after the end
    EXPECT_EQ(board->getChildByTag(board_tag::kReshuffleSwirl), nullptr);
    EXPECT_TRUE(board->isScheduled("PlayingGameScene::Switch_Check_Blank"));
    std::set<int> colours;
    for (int c = 0; c < kBoardCells; ++c) {
        ASSERT_EQ(board->PieceAt(c), pieces[c]) << "cell " << c << " keeps its piece";
        EXPECT_LT(pieces[c]->getPosition().distance(board->CellCentre(c)), 0.5f) << "cell " << c;
        const int colour = board->m_Cubes[c].m_iType;
        EXPECT_GE(colour, 1);
        EXPECT_LE(colour, 4) << "the level's colours only";
        colours.insert(colour);
    }
    ExpectModelConsistent();
    EXPECT_GE(colours.size(), 2u);
    EXPECT_EQ(FindPossibleChain(board->m_Model, false, NoneMoving()).outcome, PossibleChainOutcome::Found);

    // The check that follows finds the chain and hints it; a move then resets the count.
    harness_.wait(2.5);
    EXPECT_EQ(board->m_iAutoShuffleNum, 1);
    ASSERT_EQ(board->m_vHintCells.size(), 3u);
    const std::vector<int> hint = board->m_vHintCells;
    Chain(hint);
    harness_.wait(2.0);
    EXPECT_EQ(board->m_iAutoShuffleNum, 0);
}

TEST_F(Reshuffle, ABoardWhoseFruitsStandApartGetsTheBoosterHintInstead) {
    // Eight fruits, each alone between stones: no recolouring could make a chain of them.
    ModelBoard* board = Start(PlainLevel(GridLine({{"1x2x1x2x", "xxxxxxxx", "2x1x2x1x", "xxxxxxxx"}}, {})));
    board->Switch_Check_Blank(0);
    EXPECT_EQ(board->m_iAutoShuffleNum, 0);
    EXPECT_EQ(board->getChildByTag(board_tag::kReshuffleSwirl), nullptr);
    ASSERT_EQ(board->m_BoosterHints.size(), 1u);
    EXPECT_EQ(board->m_BoosterHints[0], std::make_pair(1, 0));
}

TEST_F(Reshuffle, AutomaticReshufflesInARowEndAfterTheSixth) {
    // Rows of two alternating colours between rows of stones: no chain anywhere.
    ModelBoard* board =
        Start(PlainLevel(GridLine({{"12121212", "xxxxxxxx", "21212121", "xxxxxxxx", "12121212"}}, {})));
    // Five reshuffles in a row already: the sixth draws from the first colour only, and the check
    // no longer re-arms itself until the next move.
    board->m_iAutoShuffleNum = 5;
    board->Switch_The_Blank();
    EXPECT_EQ(board->m_iAutoShuffleNum, 6);
    harness_.wait(1.0);
    EXPECT_FALSE(board->isScheduled("PlayingGameScene::Switch_Check_Blank"));
    for (int c = 0; c < kBoardCells; ++c) {
        if (IsPlainFruit(board->m_Cubes[c].m_iType)) {
            EXPECT_EQ(board->m_Cubes[c].m_iType, board->m_iLevelColors[0]) << "cell " << c;
        }
    }
}

TEST_F(Reshuffle, TheHintComesAfterTheIdleTimeRepeatsAndGoesOnATouch) {
    ModelBoard* board = Start(PlainLevel(BoardLine(StripeColour)));
    Chain({0, 8, 16});
    // The turn end arms the check 3.3 s later.
    for (int i = 0; i < 600 && !board->isScheduled("PlayingGameScene::Switch_Check_Blank"); ++i)
        harness_.step(1);
    ASSERT_TRUE(board->isScheduled("PlayingGameScene::Switch_Check_Blank"));
    harness_.wait(3.1);
    EXPECT_EQ(Glows(board), 0) << "not before the idle time";
    harness_.wait(0.3);
    ASSERT_EQ(board->m_vHintCells.size(), 3u);
    EXPECT_EQ(Glows(board), 3);
    EXPECT_TRUE(board->isScheduled("PlayingGameScene::Switch_Tip_Show"));
    for (int c : board->m_vHintCells)
        EXPECT_GT(board->PieceAt(c)->getNumberOfRunningActionsByTag(board_tag::kHintScaleAction), 0u) << c;

    harness_.wait(1.5);
    EXPECT_EQ(Glows(board), 0) << "each glow fades and goes";
    harness_.wait(1.6);
    EXPECT_EQ(Glows(board), 3) << "and comes back every 3 s";

    harness_.touchDown(board->CellCentre(40));
    harness_.wait(0.1);
    EXPECT_FALSE(board->isScheduled("PlayingGameScene::Switch_Tip_Show"));
    harness_.touchUp(board->CellCentre(40));
    harness_.wait(2.0);
    EXPECT_EQ(Glows(board), 0);
    EXPECT_FALSE(board->isScheduled("PlayingGameScene::Switch_Tip_Show"));
}

TEST_F(Reshuffle, ACheckThatFindsTheBoardBusyAsksAgainAndNoneRunsOutOfMoves) {
    ModelBoard* board = Start(PlainLevel(BoardLine(NoLinkColour)));
    const char* check = "PlayingGameScene::Switch_Check_Blank";

    board->m_iRefillIdle = 0;  // a refill still running
    board->Switch_Check_Blank(0);
    EXPECT_TRUE(board->isScheduled(check));
    EXPECT_EQ(board->m_iAutoShuffleNum, 0);
    board->unschedule(check);
    board->m_iRefillIdle = 1;

    // A piece still falling: the test ends without a verdict and asks again.
    for (int c = 0; c < kBoardCells; ++c) {
        engine::Action* fall = engine::DelayTime::create(5.0f);
        fall->setTag(board_tag::kFallAction);
        board->PieceAt(c)->runAction(fall);
    }
    board->Switch_Check_Blank(0);
    EXPECT_TRUE(board->isScheduled(check));
    EXPECT_EQ(board->getChildByTag(board_tag::kReshuffleSwirl), nullptr);
    board->unschedule(check);
    for (int c = 0; c < kBoardCells; ++c) board->PieceAt(c)->stopActionByTag(board_tag::kFallAction);

    // With the moves out there is no chain to take: nothing to hint, nothing to reshuffle.
    board->m_iMovesLeft = 0;
    board->Switch_Check_Blank(0);
    EXPECT_EQ(board->getChildByTag(board_tag::kReshuffleSwirl), nullptr);
    EXPECT_FALSE(board->isScheduled(check));
    board->m_iMovesLeft = 5;
    board->Switch_Check_Blank(0);
    EXPECT_NE(board->getChildByTag(board_tag::kReshuffleSwirl), nullptr);
}

TEST_F(Reshuffle, APieceLinkedDuringTheReshuffleKeepsItsColour) {
    std::srand(3);
    ModelBoard* board = Start(PlainLevel(BoardLine(NoLinkColour)));
    board->Switch_Check_Blank(0);
    ASSERT_NE(board->getChildByTag(board_tag::kReshuffleSwirl), nullptr);
    std::array<int, kBoardCells> before{};
    for (int c = 0; c < kBoardCells; ++c) before[c] = board->m_Cubes[c].m_iType;
    // The finger lands among the pieces gathered in the middle and links one of them.
    harness_.touchDown(board->CellCentre(27));
    harness_.wait(0.3);  // the pieces are recoloured meanwhile
    const std::vector<int> linked = ChainCells();
    ASSERT_EQ(linked.size(), 1u);
    const int cell = linked[0];
    EXPECT_EQ(board->m_Cubes[cell].m_iType, before[cell]);
    EXPECT_EQ(board->LinkColorAt(cell), before[cell]);
    harness_.touchUp(board->CellCentre(27));
    harness_.wait(1.0);
    EXPECT_LT(board->PieceAt(cell)->getPosition().distance(board->CellCentre(cell)), 0.5f);
}
