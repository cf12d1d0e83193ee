// Moves that land after the board ran out of them, while the out-of-moves hand-over is still
// waiting (an energy drink hit by the last chain flies longer than the hand-over waits), call
// the hand-over off: play goes on and no continue offer opens over the board.
#include <gtest/gtest.h>

#include "tests/game/board/board_frame_env.h"

using engine::Node;

TEST_F(FrameTest, MovesLandingBeforeTheContinueOfferCallItOff) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10"));
    ASSERT_NE(board, nullptr);
    board->UpdateLimitMove(-board->m_iMovesLeft);
    board->LevelFaileShow();
    board->m_iLevelOver = 1;
    ASSERT_TRUE(Scheduled("PlayingGameScene::MovesZeroToOver"));
    Node* badge = Node::create();
    board->addChild(badge, 2, 1502);
    board->MoveUpdate(badge);
    EXPECT_EQ(board->m_iMovesLeft, 2);
    EXPECT_EQ(board->m_iLevelOver, 0);
    EXPECT_FALSE(Scheduled("PlayingGameScene::MovesZeroToOver"));
    harness_.wait(2.0);
    EXPECT_EQ(board->getChildByTag(DialogTag), nullptr) << "no continue offer over a board in play";
    EXPECT_EQ(board->m_iContinueNum, 0);
    EXPECT_EQ(board->m_iLevelEnd, LevelEnd::None);
    // Out of moves again, the board waits its grace once more before it decides.
    EXPECT_EQ(board->m_iOutOfMovesGrace, 0);
}
