// Targets, moves and countdown bombs: arrivals at the counters, the decision with its grace, the
// bomb's loss that no flight cancels, the moves counter and the booster-hint category.
#include <gtest/gtest.h>

#include "engine/scene/sprite.h"
#include "game/level_boards/complete_game_layer.h"
#include "game/level_dialogs/relife_time_layer.h"
#include "tests/game/board/board_frame_env.h"

using namespace engine;

namespace {
// A token standing for a counted piece, at the icon of `slot`.
Node* TokenAt(PlayingGameScene* board, const Vec2& at) {
    // The sprite picture plays no part in which slot is counted; the arrival is matched by
    // position, so a caller picks the slot through `at` alone.
    Sprite* token = Sprite::createWithSpriteFrameName("Fruit1.png");
    token->setPosition(at);
    board->addChild(token, 3);
    return token;
}
}  // namespace

// The target string holds pairs of kind and count, so "1,2,2,5" gives slot 0 two pieces to collect
// and slot 1 five. The arrivals are fed straight into TargetUpdate, without a flight, so each
// expectation follows at once.
TEST_F(FrameTest, ArrivalsCountForTheSlotWhoseIconTheyReach) {
    PlayingGameScene* board = OpenAndPlay(Level("1,2,2,5"));
    ASSERT_NE(board, nullptr);
    // Standing exactly on icon 1, the token takes one from slot 1 only: 5 - 1 = 4.
    board->TargetUpdate(TokenAt(board, board->m_TargetIconPos[1]));
    EXPECT_EQ(board->m_iTargetLeft[1], 4);
    EXPECT_EQ(board->m_pLevelHud->TargetLabel(1)->getString(), "4");
    board->TargetUpdate(TokenAt(board, Vec2(3, 3)));  // matches no icon: slot 0
    EXPECT_EQ(board->m_iTargetLeft[0], 1);
    board->TargetUpdate(TokenAt(board, Vec2(3, 3)));
    EXPECT_EQ(board->m_iTargetLeft[0], 0);
    EXPECT_NE(board->m_pLevelHud->CounterLayer()->getChildByTag(11), nullptr);  // the tick
    board->TargetUpdate(TokenAt(board, Vec2(3, 3)));                            // a met slot stays met
    EXPECT_EQ(board->m_iTargetLeft[0], 0);
    // Slot 0 reaching zero is not enough to schedule the decision while slot 1 has 4 left.
    EXPECT_FALSE(Scheduled("PlayingGameScene::CheckTargetOver"));  // slot 1 still counts
}

// The level index counts from 0 and the newest level from 1, so index 3 with newest 4 is the
// newest level itself. The 30 coins expected at the end depend on that pairing.
TEST_F(FrameTest, TheLastTargetWinsThroughTheDecisionAndReachesTheEndBoard) {
    PlayingGameScene* board = OpenAndPlay(Level("1,1"), 3, 4);
    ASSERT_NE(board, nullptr);
    // Passing the negated count brings the counter to exactly 0, whatever number of moves the
    // level opened with.
    board->UpdateLimitMove(-board->m_iMovesLeft);  // no moves left: the end bonus has nothing to pay out
    Node* token = TokenAt(board, board->getPosition());
    board->FruitFlyToTarget(token, 0);
    harness_.wait(1.5);  // the Bezier flight lands
    EXPECT_EQ(board->m_iTargetLeft[0], 0);
    EXPECT_TRUE(Scheduled("PlayingGameScene::CheckTargetOver"));
    // The landing only schedules CheckTargetOver; the win is set when that check runs, which this
    // second wait covers.
    harness_.wait(1.6);
    EXPECT_EQ(board->m_iLevelOver, 1);
    EXPECT_EQ(GlobalData::instance()->GetChance(), ChanceWon);
    EXPECT_TRUE(WaitForEndBoard(2.0));
    // The end board hangs on the running scene under OverLayerTag, so looking for it among the
    // board's children would find nothing.
    Scene* scene = harness_.runningScene();
    EXPECT_NE(dynamic_cast<CompleteGameLayer*>(scene->getChildByTag(OverLayerTag)), nullptr);
    EXPECT_EQ(GlobalData::instance()->getLevelRewardCoin(), 30);  // the newest level, hard level 0
    EXPECT_EQ(GlobalData::instance()->GetStarOfLevel(), 1);
}

TEST_F(FrameTest, ALevelWithoutTargetsIsWonAtTheFirstDecision) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10"));
    ASSERT_NE(board, nullptr);
    // Zeroing the only slot by hand stands in for a level with nothing to collect. CheckTargetOver
    // then decides within the call itself: moves remain, no grace applies and no frame has to
    // pass.
    board->m_iTargetLeft[0] = 0;
    board->CheckTargetOver();
    EXPECT_EQ(board->m_iLevelOver, 1);
    EXPECT_EQ(GlobalData::instance()->GetChance(), ChanceWon);
}

// Follows a loss by moves through its whole chain: the first check only starts the grace, the
// re-check loses, MovesZeroToOver opens the offer, and accepting it brings play back. Each wait is
// long enough for one link, so the state between links can be read.
TEST_F(FrameTest, OutOfMovesWaitsOnceThenOffersAContinue) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10"));
    ASSERT_NE(board, nullptr);
    board->UpdateLimitMove(-board->m_iMovesLeft);
    // With 0 moves and the target unmet, the first check sets the grace to -1 and schedules the
    // re-check, leaving m_iLevelOver at 0. That gives pieces still flying the time to land.
    board->CheckTargetOver();
    EXPECT_EQ(board->m_iOutOfMovesGrace, -1);
    EXPECT_EQ(board->m_iLevelOver, 0);
    EXPECT_TRUE(Scheduled("PlayingGameScene::CheckTargetOverModified"));
    harness_.wait(1.25);  // the re-check loses
    EXPECT_EQ(board->m_iLevelOver, 1);
    EXPECT_TRUE(Scheduled("PlayingGameScene::MovesZeroToOver"));
    harness_.wait(1.25);
    auto* offer = dynamic_cast<RelifeTimeLayer*>(board->getChildByTag(DialogTag));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getLocalZOrder(), 4);
    EXPECT_EQ(GlobalData::instance()->getRelifeTime(), 1);
    EXPECT_NE(board->m_pDarkOverlay, nullptr);
    // The chain check is unscheduled while the offer is open, so the board takes no input beneath
    // it.
    EXPECT_FALSE(Scheduled("PlayingGameScene::Check_Fruit_Cut"));

    offer->ContinueRemoveItself(offer);  // the offer's 5 moves come with the badge
    // The dark overlay goes at once, but the level stays over until the badge has delivered its
    // moves. Input therefore can't resume on a counter that still reads 0.
    EXPECT_EQ(board->m_pDarkOverlay, nullptr);
    EXPECT_EQ(board->m_iLevelOver, 1);
    harness_.wait(1.9);
    EXPECT_EQ(board->m_iMovesLeft, 5);
    EXPECT_EQ(board->m_iLevelOver, 0);
    // The grace is back at 0, so running out of moves a second time waits again before losing.
    EXPECT_EQ(board->m_iOutOfMovesGrace, 0);
    EXPECT_TRUE(Scheduled("PlayingGameScene::Check_Fruit_Cut"));
}

// Both cases reach a pending MovesZeroToOver and then launch one flight. No time passes after the
// launch, so it is the start of the flight, not its landing, that cancels the loss.
TEST_F(FrameTest, AFlightCancelsTheOutOfMovesLossButNeverABombsLoss) {
    struct Case {
        int failType;
        bool cancelled;
    } cases[] = {{FailMoves, true}, {FailBomb, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failType);
        PlayingGameScene* board = OpenAndPlay(Level("1,10"));
        ASSERT_NE(board, nullptr);
        if (c.failType == FailBomb) {
            Node* piece = board->PieceAt(10);
            ASSERT_NE(piece, nullptr);
            // BombFruitBow does the whole job by itself: it empties the cell, sets the fail type,
            // marks the level over and schedules MovesZeroToOver.
            board->BombFruitBow(10);
            EXPECT_EQ(board->PieceAt(10), nullptr);
            EXPECT_EQ(board->m_Cubes[10].m_iState, 0);
        } else {
            // The loss by moves is put together by hand, in the state the re-check would leave:
            // counter at 0, LevelFaileShow called, level marked over.
            board->UpdateLimitMove(-board->m_iMovesLeft);
            board->LevelFaileShow();
            board->m_iLevelOver = 1;
        }
        EXPECT_EQ(GlobalData::instance()->GetFailType(), c.failType);
        ASSERT_TRUE(Scheduled("PlayingGameScene::MovesZeroToOver"));
        board->TheCutFlyToTarget(TokenAt(board, Vec2(100, 100)), 20, 0);
        EXPECT_EQ(Scheduled("PlayingGameScene::MovesZeroToOver"), !c.cancelled);
        EXPECT_EQ(board->m_iLevelOver, c.cancelled ? 0 : 1);
        // A cancelled loss is replaced by a fresh decision, so a level whose flight doesn't meet
        // the target can still be lost later.
        EXPECT_EQ(Scheduled("PlayingGameScene::CheckTargetOver"), c.cancelled);
    }
}

TEST_F(FrameTest, TheLastTargetClosesAnOpenContinueOffer) {
    PlayingGameScene* board = OpenAndPlay(Level("1,1"));
    ASSERT_NE(board, nullptr);
    board->UpdateLimitMove(-board->m_iMovesLeft);
    board->MovesZeroToOver(0);
    // The RefPtr keeps the offer alive after the board drops it, so its parent can still be read
    // once it has left.
    RefPtr<Node> offer = board->getChildByTag(DialogTag);
    ASSERT_NE(offer.get(), nullptr);
    board->TargetUpdate(TokenAt(board, board->m_TargetIconPos[0]));
    EXPECT_EQ(board->getChildByTag(DialogTag), nullptr);  // on its way out
    // The fail type reads FailBomb here although no bomb went off, so after this path it can't be
    // taken as the cause of the loss.
    EXPECT_EQ(GlobalData::instance()->GetFailType(), FailBomb);
    EXPECT_EQ(board->m_iContinueNum, 0);
    harness_.wait(0.3);
    EXPECT_EQ(offer->getParent(), nullptr);
    // Together with the 0.3 s above, this makes 1.6 s since the landing, enough for the scheduled
    // decision to run and record the win.
    harness_.wait(1.3);
    EXPECT_EQ(GlobalData::instance()->GetChance(), ChanceWon);
}

// The steps run on from one another: 8 - 2 = 6, 6 - 1 = 5, 5 - 7 is held at 0, 0 + 4 = 4, 4 + 5 =
// 9. The ring, child 22 of the top panel, is there at 5 or fewer, including 0, and goes again at
// 9.
TEST_F(FrameTest, TheMovesCounterNeverDropsBelowZeroAndRingsAtFive) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10", "8"));
    ASSERT_NE(board, nullptr);
    struct Step {
        int delta;
        int moves;
        bool ring;
    } steps[] = {{-2, 6, false}, {-1, 5, true}, {-7, 0, true}, {4, 4, true}, {5, 9, false}};
    board->m_iMovesLeft = 8;
    for (const Step& s : steps) {
        board->UpdateLimitMove(s.delta);
        EXPECT_EQ(board->m_iMovesLeft, s.moves);
        EXPECT_EQ(board->m_pMovesLabel->getString(), std::to_string(s.moves));
        EXPECT_EQ(board->m_pTopPanel->getChildByTag(22) != nullptr, s.ring) << s.moves;
        // No frame runs between the steps, so a count of 1 shows that each update replaces the
        // label's animation instead of stacking another on it.
        EXPECT_EQ(board->m_pMovesLabel->getNumberOfRunningActions(), 1u);
    }
}

TEST_F(FrameTest, BombNumbersAreRedrawnOnlyOnPiecesThatCarryOne) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10"));
    ASSERT_NE(board, nullptr);
    Node* plain = board->PieceAt(3);
    ASSERT_NE(plain, nullptr);
    board->SetBombFruit(3, 5);
    EXPECT_EQ(plain->getChildByTag(200), nullptr);
    // Board cells run from 0 to 71, so -1 and 72 are the nearest values outside; both calls have
    // to return without touching a piece.
    board->SetBombFruit(-1, 5);
    board->SetBombFruit(72, 5);

    // Child 200 is what marks a piece as a bomb. Once it is there, the same call that did nothing
    // above redraws the number.
    plain->addChild(Sprite::createWithSpriteFrameName("Bomb_Num_9.png"), 2, 200);
    board->SetBombFruit(3, 6);
    auto* number = dynamic_cast<Sprite*>(plain->getChildByTag(200));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getPictureName(), "Bomb_Num_6.png");
    EXPECT_EQ(number->getChildrenCount(), 0u);
    board->SetBombFruit(3, 4);
    // The number is looked up again because a redraw may put a new sprite in place of the old one,
    // which would leave the earlier pointer dangling.
    number = dynamic_cast<Sprite*>(plain->getChildByTag(200));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getChildrenCount(), 1u);  // the red circle from 4 on
}

TEST_F(FrameTest, AMovesBadgeAddsItsMovesAndResumesPlay) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10"));
    ASSERT_NE(board, nullptr);
    const int before = board->m_iMovesLeft;
    board->m_iLevelOver = 1;
    Node* badge = Node::create();
    // The badge carries its moves in its tag: 1503 stands for 3 moves, counted from 1500.
    board->addChild(badge, 2, 1503);
    board->MoveUpdate(badge);
    EXPECT_EQ(board->m_iMovesLeft, before + 3);
    EXPECT_EQ(board->m_iLevelOver, 0);
}

// Moves that land once the level is lost by a bomb, or while the continue offer is open, leave
// the loss standing: the board must not take chains under the offer.
TEST_F(FrameTest, AMovesBadgeLandingAfterALossLeavesItStanding) {
    const struct {
        const char* name;
        bool bomb;
    } cases[] = {{"a bomb went off", true}, {"the continue offer is open", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayingGameScene* board = OpenAndPlay(Level("1,10"));
        ASSERT_NE(board, nullptr);
        if (c.bomb) {
            board->BombFruitBow(10);
        } else {
            board->UpdateLimitMove(-board->m_iMovesLeft);
            // MovesZeroToOver is called directly, skipping the re-check that would have marked the
            // level over, so the flag is set here first.
            board->m_iLevelOver = 1;
            board->MovesZeroToOver(0);
            ASSERT_NE(board->getChildByTag(DialogTag), nullptr);
        }
        ASSERT_EQ(board->m_iLevelOver, 1);
        const int before = board->m_iMovesLeft;
        Node* badge = Node::create();
        board->addChild(badge, 2, 1503);
        board->MoveUpdate(badge);
        EXPECT_EQ(board->m_iMovesLeft, before + 3) << "the moves still count";
        EXPECT_EQ(board->m_iLevelOver, 1);
    }
}

// The category depends on both the kind of target and the amount left: kind 1 gives 2 with 30 left
// but 5 with 20 left, while the negative kinds in the table give 4. A nonzero m_iBoosterTutorial
// overrides them all with 0.
TEST_F(FrameTest, TheBoosterHintCategoryFollowsTheTargetsLeft) {
    struct Case {
        const char* targets;
        int left;
        int category;
    } cases[] = {{"1,30", 30, 2}, {"1,30", 20, 5},  {"20,9", 9, 3},
                 {"15,2", 2, 3},  {"-2,12", 12, 4}, {"-10,6", 6, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targets);
        PlayingGameScene* board = Open(Level(c.targets));
        ASSERT_NE(board, nullptr);
        // The amount left is written directly, so one level string can be tried at two stages of
        // progress.
        board->m_iTargetLeft[0] = c.left;
        EXPECT_EQ(board->CheckTargetTool(), c.category);
        board->m_iBoosterTutorial = 1;
        EXPECT_EQ(board->CheckTargetTool(), 0);
    }
}

namespace {
// Keeps the order of the cells, since the drag visits the points in that order and a chain grows
// from one neighbour to the next.
std::vector<Vec2> Centres(PlayingGameScene* board, const std::vector<int>& cells) {
    std::vector<Vec2> points;
    for (int c : cells) points.push_back(board->CellCentre(c));
    return points;
}
}  // namespace

TEST_F(FrameTest, AChainThatMeetsTheTargetWinsTheLevelWithRealTouches) {
    PlayingGameScene* board = OpenAndPlay(Level("1,3", "10"), 2, 3);
    ASSERT_NE(board, nullptr);
    board->UpdateLimitMove(1 - board->m_iMovesLeft);  // the last move wins: no end bonus to pay out
    // Cells are numbered along rows of eight, so 0, 8 and 16 are three pieces straight down the
    // first column.
    ASSERT_TRUE(harness_.drag(Centres(board, {0, 8, 16}), 0.05));
    harness_.wait(0.5);
    EXPECT_EQ(board->m_iMovesLeft, 0);
    EXPECT_EQ(board->m_iScore, 30);
    EXPECT_TRUE(WaitForEndBoard(6.0));
    EXPECT_EQ(board->m_iTargetLeft[0], 0);
    EXPECT_EQ(GlobalData::instance()->GetChance(), ChanceWon);
    EXPECT_NE(harness_.runningScene()->getChildByTag(OverLayerTag), nullptr);
    // The final score equals the 30 points of the chain, which confirms that with 0 moves left the
    // end bonus added nothing.
    EXPECT_EQ(GlobalData::instance()->GetLevelScore(), 30);
}

TEST_F(FrameTest, TheLastMoveWithoutTheTargetsLeadsToTheContinueOffer) {
    PlayingGameScene* board = OpenAndPlay(Level("1,30", "1"), 2, 3);
    ASSERT_NE(board, nullptr);
    board->UpdateLimitMove(1 - board->m_iMovesLeft);
    ASSERT_TRUE(harness_.drag(Centres(board, {0, 8, 16}), 0.05));
    // The wait spans the chain, the flights, the grace and the delay before the offer. Three
    // pieces can't meet a target of 30, so the last move ends in a loss.
    harness_.wait(6.0);
    EXPECT_EQ(board->m_iMovesLeft, 0);
    EXPECT_EQ(board->m_iLevelOver, 1);
    EXPECT_NE(dynamic_cast<RelifeTimeLayer*>(board->getChildByTag(DialogTag)), nullptr);

    // Refusing the offer fails the level into a fresh board on the retry path.
    dynamic_cast<RelifeTimeLayer*>(board->getChildByTag(DialogTag))->RemoveItself(nullptr);
    harness_.step();
    PlayingGameScene* retry = RunningBoard();
    ASSERT_NE(retry, nullptr);
    // The old board has been replaced by now, so its pointer is only compared and not followed.
    EXPECT_NE(retry, board);
    EXPECT_NE(retry->getChildByTag(DialogTag), nullptr);  // the pre-level board of the retry
    EXPECT_EQ(GlobalData::instance()->GetStarOfLevel(), 0);
}

// The continue adds its 5 moves to bombs close to going off: 4 becomes 9 and 9 becomes 14, while
// 12 is far enough away to stay. The limit lies at 9 or above and below 12.
TEST_F(FrameTest, AContinueLengthensTheBombsThatAreAboutToGoOff) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10"));
    ASSERT_NE(board, nullptr);
    struct Case {
        int cell, before, after;
    } cases[] = {{5, 4, 9}, {6, 9, 14}, {7, 12, 12}};
    board->m_iMovesLeft = 20;
    for (const Case& c : cases) {
        // The sprite starts with a number that matches none of the expected counts, so a right
        // picture afterwards proves a redraw.
        board->PieceAt(c.cell)->addChild(Sprite::createWithSpriteFrameName("Bomb_Num_1.png"), 2, 200);
        board->m_iBombCount[c.cell] = c.before;
    }
    // ContinueGameStart goes by the fail type, so it has to be set before the call. After a loss
    // by moves the level stays over until the badge lands.
    GlobalData::instance()->SetFailType(FailBomb);
    board->ContinueGameStart(5);
    for (const Case& c : cases) {
        EXPECT_EQ(board->m_iBombCount[c.cell], c.after) << c.cell;
        if (c.before <= 9) {
            auto* number = dynamic_cast<Sprite*>(board->PieceAt(c.cell)->getChildByTag(200));
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->getPictureName(), "Bomb_Num_" + std::to_string(c.after) + ".png");
        }
    }
    // A bomb's loss resumes input at once.
    EXPECT_EQ(board->m_iLevelOver, 0);
    EXPECT_TRUE(Scheduled("PlayingGameScene::Check_Fruit_Cut"));
}

TEST_F(FrameTest, WhenTheBonusBeginsTheTargetsGiveWayToTheCoins) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10,2,10"));
    ASSERT_NE(board, nullptr);
    // The coins are set before TargetShowOver because the label it creates shows this value.
    board->m_iRewardCoin = 30;
    board->TargetShowOver();
    harness_.wait(0.3);
    // The icon is still found under its tag: the targets are shrunk to scale 0, not removed.
    EXPECT_FLOAT_EQ(board->getChildByTag(300)->getScaleX(), 0);
    EXPECT_FLOAT_EQ(board->m_pLevelHud->TargetLabel(1)->getScaleX(), 0);
    ASSERT_NE(board->m_pRewardCoinLabel, nullptr);
    EXPECT_EQ(board->m_pRewardCoinLabel->getString(), "30");
}

// The decision hangs on the keys in the air, not on the target being met: after the second landing
// one key is still to collect, yet the check is scheduled because none is in flight.
TEST_F(FrameTest, AKeyTargetWaitsForTheLastKeyInFlightBeforeItsEffectAndTheCheck) {
    PlayingGameScene* board = OpenAndPlay(Level("15,3"));
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->m_pTargetEffect, nullptr);
    // Set by hand to two, so the first landing leaves one key in flight and the second leaves
    // none.
    board->m_iKeysInFlight = 2;
    struct Step {
        int left, inFlight, toRelease;
        int effectMovement;  // 3 for the count taken, 0 once the last key has landed
        bool checkScheduled;
    } steps[] = {{2, 1, 1, 3, false}, {1, 0, 1, 0, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.left);
        board->TargetUpdate(TokenAt(board, board->m_TargetIconPos[0]));
        EXPECT_EQ(board->m_iTargetLeft[0], s.left);
        EXPECT_EQ(board->m_iKeysInFlight, s.inFlight);
        EXPECT_EQ(board->m_iKeysToRelease, s.toRelease);  // one more key is released for the count
        EXPECT_EQ(board->m_pTargetEffect->getAnimation()->getCurrentMovementIndex(), s.effectMovement);
        EXPECT_EQ(Scheduled("PlayingGameScene::CheckTargetOver"), s.checkScheduled);
    }
}

// Two timers race: the offer, started by the explosion, and the decision, started by the landing.
// Landing at 0.3 s lets the decision run first and drop the pending offer; at 0.6 s the offer
// opens first and the win closes it. Changing either delay can shift which case sees an offer.
TEST_F(FrameTest, TheLastTargetLandingSoonAfterABombStillWins) {
    struct Case {
        float landing;  // seconds after the explosion
        int offers;     // the continue offer came (and the win closed it) when the landing was late
    } cases[] = {{0.3f, 0}, {0.6f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landing);
        // This counter lives in GlobalData and outlasts the board, so it is cleared for each case;
        // otherwise an offer from an earlier one would be counted again.
        GlobalData::instance()->setRelifeTime(0);
        PlayingGameScene* board = OpenAndPlay(Level("1,1"), 2, 3);
        ASSERT_NE(board, nullptr);
        board->BombFruitBow(10);
        EXPECT_EQ(board->m_iLevelOver, 1);
        harness_.wait(c.landing);
        board->TargetUpdate(TokenAt(board, board->m_TargetIconPos[0]));
        EXPECT_TRUE(Scheduled("PlayingGameScene::MovesZeroToOver"));  // no flight cancels a bomb's loss
        harness_.wait(1.6);
        EXPECT_EQ(GlobalData::instance()->GetChance(), ChanceWon);
        EXPECT_FALSE(Scheduled("PlayingGameScene::MovesZeroToOver"));
        EXPECT_EQ(GlobalData::instance()->getRelifeTime(), c.offers);
        // Gives an offer that the win has just closed the time to leave the board.
        harness_.wait(0.6);
        EXPECT_EQ(dynamic_cast<RelifeTimeLayer*>(board->getChildByTag(DialogTag)), nullptr);
        EXPECT_TRUE(WaitForEndBoard());  // after the end bonus
        EXPECT_NE(harness_.runningScene()->getChildByTag(OverLayerTag), nullptr);
    }
}
