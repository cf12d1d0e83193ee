// A level won by two colour balls, played as a player plays it: the target panel leaves, the
// finger drags a chain through two balls standing side by side, the balls meet and clear the
// whole board, the colour-ball target is met and the level is won.
#include <gtest/gtest.h>

#include <vector>

#include "game/board/board_codes.h"
#include "tests/game/board/board_frame_env.h"

namespace {

void Drag(engine::Harness& harness, PlayingGameScene* board, const std::vector<int>& cells) {
    harness.touchDown(board->convertToWorldSpace(board->CellCentre(cells.front())));
    harness.wait(0.05);
    for (std::size_t k = 1; k < cells.size(); ++k) {
        harness.touchMove(board->convertToWorldSpace(board->CellCentre(cells[k])));
        harness.wait(0.05);
    }
    harness.touchUp(board->convertToWorldSpace(board->CellCentre(cells.back())));
}

}  // namespace

TEST_F(FrameTest, TwoBallsDraggedTogetherClearTheBoardAndWinTheColourBallTarget) {
    LevelRecordText record = PlainLevel(BoardLine([](int c) {
        return c == 35 || c == 36 ? static_cast<int>(ElementColorBall) : StripeColour(c);
    }));
    record["NumOfTarget"] = "13,2";
    PlayingGameScene* board = OpenAndPlay(record);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->m_Cubes[35].m_iType, ElementColorBall);
    Drag(harness_, board, {35, 36, 37});  // ball, ball, a fruit of colour 3
    EXPECT_EQ(board->m_iMovesLeft, 19);
    harness_.wait(0.3);
    EXPECT_EQ(board->m_iColorBallCount, 2);
    EXPECT_EQ(board->m_iColorBallPair, 36);
    // The first ball flies into the second, which clears the board when its own two steps are done.
    harness_.wait(2.5);
    EXPECT_EQ(board->m_iTargetLeft[0], 0) << "two balls used, the count stops at 0";
    for (int frame = 0; frame < 6 * 60 && GlobalData::instance()->GetChance() != ChanceWon; ++frame)
        harness_.step(1);
    EXPECT_EQ(GlobalData::instance()->GetChance(), ChanceWon);
    EXPECT_EQ(board->m_iLevelOver, 1);
}
