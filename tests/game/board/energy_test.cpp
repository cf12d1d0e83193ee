// The meters on a running board: energy flyers filling the circle until a colour ball comes,
// the bee board counting lights until a swarm turns fruits into bee pieces, the landings of the
// flyers on fruits that went meanwhile, and a whole turn played through touches.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/base/ref.h"
#include "engine/scene/label.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "game/board/board_tags.h"
#include "tests/game/board/board_frame_env.h"

using namespace engine;

namespace {

class Energy : public FrameTest {
protected:
    // A striped board whose bee board counts colour 1 and needs `need` fruits.
    PlayingGameScene* Play(int need = 3) {
        LevelRecordText record = Level("2,30");
        record["NumOfEnergy"] = "1," + std::to_string(need);
        PlayingGameScene* board = OpenAndPlay(record);
        if (board) {
            EXPECT_EQ(board->m_iEnergyColor, 1);
            EXPECT_EQ(board->m_iBeeEnergyNeed, need);
        }
        return board;
    }

    static std::vector<int> CellsOfCode(PlayingGameScene* board, int code) {
        std::vector<int> cells;
        for (int c = 0; c < kBoardCells; ++c) {
            if (board->m_Cubes[c].m_iType == code && board->PieceAt(c)) cells.push_back(c);
        }
        return cells;
    }
    static std::vector<int> BeeCells(PlayingGameScene* board) {
        std::vector<int> cells;
        for (int c = 0; c < kBoardCells; ++c) {
            if (Node* piece = board->PieceAt(c); piece && piece->getOpacity() == kBeeOpacity)
                cells.push_back(c);
        }
        return cells;
    }
    static int FlyersOfKind(PlayingGameScene* board, const std::string& kind) {
        int n = 0;
        for (const BoardFlyer& flyer : board->FlyersInFlight()) n += kind == flyer.kind;
        return n;
    }
    // A flyer node on the board with the tag a landing reads.
    static Node* FlyerAt(PlayingGameScene* board, int tag) {
        Node* flyer = Node::create();
        board->addChild(flyer, 2, tag);
        return flyer;
    }
};

TEST_F(Energy, EnergyFlyersFillTheCircleWithTheTurnsExtra) {
    PlayingGameScene* board = Play();
    ASSERT_NE(board, nullptr);
    board->ColorBallFlyItself(board->CellCentre(35), 15);
    EXPECT_EQ(FlyersOfKind(board, "energy"), 1);
    harness_.wait(2.0);
    EXPECT_EQ(board->m_iEnergyNum, 15);
    EXPECT_EQ(FlyersOfKind(board, "energy"), 0);
    ASSERT_NE(board->m_pEnergyCircle.get(), nullptr);
    EXPECT_FLOAT_EQ(board->m_pEnergyCircle->getPercentage(), 15);

    board->m_iTurnBlastNum = 3;  // two more big effects this turn: 20 more
    board->ColorBallFlyItself(board->CellCentre(35), 15);
    harness_.wait(2.0);
    EXPECT_EQ(board->m_iEnergyNum, 50);
    EXPECT_FLOAT_EQ(board->m_pEnergyCircle->getPercentage(), 50);
    EXPECT_TRUE(CellsOfCode(board, ElementColorBall).empty());
}

TEST_F(Energy, AFullCircleTurnsOneFruitIntoAColourBallAndStartsAgainAtZero) {
    PlayingGameScene* board = Play();
    ASSERT_NE(board, nullptr);
    GlobalData* data = GlobalData::instance();
    const int made = data->GetLevelCountResult(LevelCountCreatColorBall);
    board->m_iEnergyNum = 95;
    board->ColorBallFlyItself(board->CellCentre(35), 15);
    harness_.wait(2.0);
    EXPECT_EQ(board->m_iEnergyNum, 0) << "the 10 over is not carried over";
    EXPECT_EQ(FlyersOfKind(board, "colour ball"), 1) << "the colour-ball flyer is on its way";
    harness_.wait(2.0);
    const std::vector<int> balls = CellsOfCode(board, ElementColorBall);
    ASSERT_EQ(balls.size(), 1u);
    Node* ball = board->PieceAt(balls[0]);
    EXPECT_EQ(board->FruitRecordOf(ball)->m_iType, ElementColorBall);
    EXPECT_NE(ball->getChildByTag(board_tag::kEffect), nullptr);
    EXPECT_EQ(board->m_iBombCount[balls[0]], -1);
    EXPECT_EQ(FlyersOfKind(board, "colour ball"), 0);
    EXPECT_EQ(data->GetLevelCountResult(LevelCountCreatColorBall), made + 1);
    harness_.wait(1.0);
    EXPECT_FLOAT_EQ(board->m_pEnergyCircle->getPercentage(), 0);
}

TEST_F(Energy, AFullCircleBringsNoBallOnceTheLevelIsDecidedOrWithNoFruitLeft) {
    PlayingGameScene* board = Play();
    ASSERT_NE(board, nullptr);
    board->m_iLevelOver = 1;
    board->m_iEnergyNum = 90;
    board->ColorBallFlyItself(board->CellCentre(35), 10);
    harness_.wait(5.0);
    EXPECT_EQ(board->m_iEnergyNum, 0);
    EXPECT_TRUE(CellsOfCode(board, ElementColorBall).empty());

    board->m_iLevelOver = 0;
    for (int c = 0; c < kBoardCells; ++c) {
        if (Node* piece = board->PieceAt(c)) piece->setOpacity(kBeeOpacity);
    }
    board->m_iEnergyNum = 90;
    board->ColorBallFlyItself(board->CellCentre(35), 10);
    harness_.wait(5.0);
    EXPECT_EQ(board->m_iEnergyNum, 0) << "the energy of the full circle is lost";
    EXPECT_TRUE(CellsOfCode(board, ElementColorBall).empty());
    EXPECT_EQ(FlyersOfKind(board, "colour ball"), 0);
}

TEST_F(Energy, AColourBallFlyerLandsOnTheFruitBeforeAGoneTargetOrIsSentOn) {
    PlayingGameScene* board = Play();
    ASSERT_NE(board, nullptr);
    // The target went: the fruit just before it takes the ball, without breaking anything.
    board->RemovePiece(board->PieceAt(28));
    board->EmptyCell(28);
    RefPtr<Node> flyer = FlyerAt(board, board_tag::kMakerFlyer + 28);
    board->ColorBallFlyDot(flyer.get());
    EXPECT_EQ(flyer->getParent(), nullptr);
    EXPECT_EQ(board->m_Cubes[27].m_iType, ElementColorBall);

    // A target that cannot take a ball (a bee piece's light, here a colour ball) sends it on.
    RefPtr<Node> again = FlyerAt(board, board_tag::kMakerFlyer + 27);
    board->ColorBallFlyDot(again.get());
    ASSERT_EQ(again->getParent(), board);
    const int next = again->getTag() - board_tag::kMakerFlyer;
    EXPECT_NE(next, 27);
    harness_.wait(1.5);
    EXPECT_EQ(board->m_Cubes[next].m_iType, ElementColorBall);
    EXPECT_EQ(again->getParent(), nullptr);
}

TEST_F(Energy, AFlyerKeptFromLandingIsDroppedAfterItsLastTry) {
    PlayingGameScene* board = Play();
    ASSERT_NE(board, nullptr);
    RefPtr<Node> flyer = FlyerAt(board, board_tag::kMakerFlyer + 27);
    for (int k = 0; k < kFlyerRetargetLimit; ++k) {
        board->ColorBallDotAgain(flyer.get());
        ASSERT_EQ(flyer->getParent(), board) << "try " << k;
    }
    board->ColorBallDotAgain(flyer.get());
    EXPECT_EQ(flyer->getParent(), nullptr);
    harness_.wait(3.0);
    EXPECT_EQ(FlyersOfKind(board, "colour ball"), 0);
}

// The third level's lesson aims its ball at cell 51; a board without that cell puts the flyer
// off a bounded number of times, then gives up.
TEST_F(Energy, TheLessonsColourBallWaitsForItsCellOnlySoLong) {
    LevelRecordText record = PlainLevel(BoardLine([](int c) { return c == 51 ? kNoCell : StripeColour(c); }));
    PlayingGameScene* board = OpenAndPlay(record, 2, 3);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->PieceAt(51), nullptr);
    board->m_iTipStepsLeft = 1;
    board->CreateColorBallFly(0);
    harness_.wait(0.6 * kMakerWaitLimit / 2);
    EXPECT_TRUE(Scheduled("PlayingGameScene::CreateColorBallFly"));
    harness_.wait(0.6 * kMakerWaitLimit);
    EXPECT_FALSE(Scheduled("PlayingGameScene::CreateColorBallFly"));
    EXPECT_TRUE(CellsOfCode(board, ElementColorBall).empty());
    EXPECT_EQ(FlyersOfKind(board, "colour ball"), 0);
}

TEST_F(Energy, TheBeeBoardCountsToItsNeedAndSendsASwarmOfBeeMakers) {
    PlayingGameScene* board = Play(3);
    ASSERT_NE(board, nullptr);
    std::vector<int> counts;
    for (int k = 0; k < 3; ++k) {
        board->BeeLightFly(board->CellCentre(0));
        for (int f = 0; f < 3 * engine::Harness::kFramesPerSecond && FlyersOfKind(board, "bee light") > 0;
             ++f)
            harness_.step(1);
        counts.push_back(board->m_iBeeEnergyNum);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    harness_.wait(0.35);
    EXPECT_EQ(FlyersOfKind(board, "bee maker"), 3) << "the swarm is on its way";
    ASSERT_NE(board->m_pBeeEnergyLabel.get(), nullptr);
    EXPECT_EQ(board->m_pBeeEnergyLabel->getString(), "3");
    EXPECT_EQ(board->m_iSwarmLaunched, 2);
    harness_.wait(2.0);
    const std::vector<int> bees = BeeCells(board);
    EXPECT_EQ(bees.size(), 3u) << "three bee makers, each on a fruit of its own";
    for (int c : bees) {
        const int colour = board->m_Cubes[c].m_iType;
        EXPECT_TRUE(colour >= 1 && colour <= 4) << c;
        EXPECT_EQ(board->FruitRecordOf(board->PieceAt(c))->m_iType, colour);
    }
    EXPECT_EQ(FlyersOfKind(board, "bee maker"), 0);

    board->BeeLightFly(board->CellCentre(0));
    harness_.wait(2.0);
    EXPECT_EQ(board->m_iBeeEnergyNum, 1) << "the next light starts again at 1";
    EXPECT_EQ(board->m_pBeeEnergyLabel->getString(), "1");
}

TEST_F(Energy, NoSwarmWhileADialogIsOverTheBoard) {
    PlayingGameScene* board = Play(1);
    ASSERT_NE(board, nullptr);
    board->addChild(Node::create(), 5, DialogTag);
    board->BeeLightFly(board->CellCentre(0));
    harness_.wait(4.0);
    EXPECT_EQ(board->m_iBeeEnergyNum, 1);
    EXPECT_EQ(board->m_iSwarmLaunched, 0);
    EXPECT_TRUE(BeeCells(board).empty());
}

TEST_F(Energy, WhileTwoColourBallsWorkTheSwarmComesAgainAndStopsAtItsBound) {
    PlayingGameScene* board = Play(1);
    ASSERT_NE(board, nullptr);
    board->m_iColorBallCount = 2;  // a pair that never ends
    board->ActionZhuFireFly(0);
    harness_.wait(1.0);
    EXPECT_EQ(BeeCells(board).size(), 3u);
    harness_.wait(2.5 * kSwarmRepeatLimit + 3.0);
    const std::size_t after = BeeCells(board).size();
    EXPECT_EQ(after, 3u * (kSwarmRepeatLimit + 1));
    EXPECT_FALSE(Scheduled("PlayingGameScene::ActionZhuFireFly"));
}

TEST_F(Energy, ABeeMakerOnAGoneFruitTurnsItsNeighbour) {
    PlayingGameScene* board = Play();
    ASSERT_NE(board, nullptr);
    // A cell whose record says empty while a picture still stands there hands the bee to the
    // fruit before it.
    Node* standing = board->PieceAt(20);
    board->m_Cubes[20].m_iType = 0;
    RefPtr<Node> flyer = FlyerAt(board, board_tag::kMakerFlyer + 20);
    board->RocketFireFlyDot(flyer.get());
    EXPECT_EQ(flyer->getParent(), nullptr);
    EXPECT_EQ(board->PieceAt(19)->getOpacity(), kBeeOpacity);
    EXPECT_NE(standing->getOpacity(), kBeeOpacity);
}

TEST_F(Energy, LineMarkFlyersMarkTheirFruitOrANeighbourInTheRow) {
    PlayingGameScene* board = Play();
    ASSERT_NE(board, nullptr);
    // A column mark aimed at the end of a row whose fruit went takes the fruit before it.
    board->RemovePiece(board->PieceAt(23));
    board->EmptyCell(23);
    board->RemovePiece(board->PieceAt(31));
    board->EmptyCell(31);
    RefPtr<Node> column = FlyerAt(board, board_tag::kColumnMarkFlyer + 23);
    board->HightLightFlyDot(column.get());
    EXPECT_EQ(column->getParent(), nullptr);
    EXPECT_NE(board->PieceAt(22)->getChildByTag(board_tag::kColumnMark), nullptr);
    EXPECT_EQ(board->PieceAt(24)->getChildByTag(board_tag::kColumnMark), nullptr);
    // A piece with a lock loses it and the lock is counted.
    board->PieceAt(40)->addChild(Node::create(), 1, board_tag::kLock);
    const int locks = board->m_iQuestTally[MissionQuestFrame];
    RefPtr<Node> row = FlyerAt(board, board_tag::kRowMarkFlyer + 40);
    board->HightLightFlyDot(row.get());
    EXPECT_NE(board->PieceAt(40)->getChildByTag(board_tag::kRowMark), nullptr);
    EXPECT_EQ(board->PieceAt(40)->getChildByTag(board_tag::kLock), nullptr);
    EXPECT_EQ(board->m_iQuestTally[MissionQuestFrame], locks + 1);
}

// A chain of the energy colour played through touches sends one light per fruit to the bee
// board; with a need of four, the fourth fruit brings a swarm at the turn's end, and the board
// comes to rest with the bees on it.
TEST_F(Energy, AChainOfTheEnergyColourFillsTheBeeBoardAndTheSwarmLands) {
    PlayingGameScene* board = Play(4);
    ASSERT_NE(board, nullptr);
    const std::vector<int> chain = {0, 8, 16, 24};  // column 0: colour 1
    harness_.touchDown(board->CellCentre(chain[0]));
    harness_.wait(0.05);
    for (std::size_t k = 1; k < chain.size(); ++k) {
        harness_.touchMove(board->CellCentre(chain[k]));
        harness_.wait(0.05);
    }
    harness_.touchUp(board->CellCentre(chain.back()));
    harness_.wait(1.0);
    EXPECT_GE(FlyersOfKind(board, "bee light") + board->m_iBeeEnergyNum, 4);
    harness_.wait(6.0);
    EXPECT_EQ(board->m_iBeeEnergyNum, 4);
    EXPECT_EQ(board->m_iSwarmLaunched, 2);
    EXPECT_EQ(board->m_iMovesLeft, 19);
    EXPECT_EQ(BeeCells(board).size(), 3u);
    EXPECT_TRUE(board->FlyersInFlight().empty());
    for (int c = 0; c < kBoardCells; ++c) EXPECT_NE(board->PieceAt(c), nullptr) << c;
}

}  // namespace
