// The board model: link colours, neighbours, and a piece changing cells with everything it carries.
#include "board_model_env.h"

// In these cases codes up to 40 are their own colour, while from 41 on the last digit is: 56 gives
// 6 and 104 gives 4. The negative code -5 comes back unchanged.
TEST(BoardModel, LinkColourOfPieceCodes) {
    struct Case {
        int code, colour;
    } cases[] = {{1, 1},  {6, 6},  {13, 13}, {14, 14}, {40, 40}, {41, 1},
                 {56, 6}, {64, 4}, {93, 3},  {104, 4}, {-5, -5}};
    for (const Case& c : cases) EXPECT_EQ(FruitLinkColor(c.code), c.colour) << c.code;
}

// Cells count row by row, eight to a row, so 7 ends row 0 and 8 starts row 1: their indices differ
// by 1, yet they don't touch. Likewise 16 and 7 differ by 9, as the true diagonal 0 and 9 do. Cell
// 71 is the last, so 72 is off the board.
TEST(BoardModel, NeighboursNeverWrapAroundTheBoardSides) {
    struct Case {
        int a, b;
        bool neighbours;
    } cases[] = {{0, 1, true},    {0, 8, true},    {0, 9, true},   {7, 8, false},   {8, 7, false},
                 {15, 16, false}, {15, 6, true},   {16, 7, false}, {23, 24, false}, {63, 71, true},
                 {0, 0, false},   {71, 72, false}, {3, 11, true},  {3, 12, true},   {3, 13, false}};
    for (const Case& c : cases)
        EXPECT_EQ(PlayingGameScene::AreNeighbours(c.a, c.b), c.neighbours) << c.a << "," << c.b;
}

using PieceMoves = BoardTest;

// The picture's tag, both cell records, the countdown and the parameter move together.
TEST_F(PieceMoves, APieceTakesEverythingItCarriesToItsNewCell) {
    ModelBoard* board =
        LoadAndBuild(PlainLevel(BoardLine([](int c) { return c == 10 ? 92 : StripeColour(c); })));
    engine::Node* bomb = board->PieceAt(10);
    ASSERT_NE(bomb, nullptr);
    const int countdown = board->m_iBombCount[10];
    ASSERT_GE(countdown, 1);
    // A non-zero value, so that the move to 18 and the reset to 0 at 10 both show.
    board->m_Cubes[10].m_iParam = 4;
    board->RemovePiece(board->PieceAt(18));
    board->EmptyCell(18);

    board->MovePieceTo(10, 18);
    EXPECT_EQ(bomb->getTag(), 18);
    EXPECT_EQ(board->PieceAt(18), bomb);
    EXPECT_EQ(board->m_Cubes[18].m_pSprite, bomb);
    EXPECT_EQ(board->m_Cubes[18].m_iState, 1);
    // The cell holds the link colour, 2 for code 92; the piece's own record keeps the full 92.
    EXPECT_EQ(board->m_Cubes[18].m_iType, 2);
    EXPECT_EQ(board->m_Cubes[18].m_iParam, 4);
    EXPECT_EQ(board->m_iBombCount[18], countdown);
    EXPECT_EQ(board->m_Cubes[10].m_iState, 0);
    EXPECT_EQ(board->m_Cubes[10].m_pSprite, nullptr);
    EXPECT_EQ(board->m_Cubes[10].m_iParam, 0);
    EXPECT_EQ(board->m_iBombCount[10], -1);
    EXPECT_EQ(board->PieceAt(10), nullptr);
    ASSERT_NE(board->FruitRecordOf(bomb), nullptr);
    EXPECT_EQ(board->FruitRecordOf(bomb)->m_iType, 92);
}
