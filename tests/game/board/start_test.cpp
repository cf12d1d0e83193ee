// The start of a level: the route to the target panel or the pre-level board, the panel's
// timing, the landing of the icons and the start of play with the rewards brought in.
#include <gtest/gtest.h>

#include <set>

#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"
#include "game/level_boards/begin_level_layer.h"
#include "game/level_dialogs/target_show_layer.h"
#include "tests/game/board/board_frame_env.h"

using namespace engine;

TEST_F(FrameTest, FirstLevelRunsThePanelThenStartsPlay) {
    PlayingGameScene* board = Open(Level("1,10"));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getChildByTag(DialogTag), nullptr);
    harness_.wait(0.5);
    auto* panel = dynamic_cast<TargetShowLayer*>(board->getChildByTag(DialogTag));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(board->PieceAt(0), nullptr);
    harness_.wait(2.1);  // past the build at 1.7 s and the landing at 2.0 s of the panel
    EXPECT_NE(board->PieceAt(0), nullptr);
    EXPECT_EQ(panel->FlightState(), 1);
    EXPECT_GT(board->m_pLevelHud->TargetLabel(0)->getScaleX(), 0.7f);  // the counters popped in
    EXPECT_FALSE(Scheduled("PlayingGameScene::Check_Fruit_Cut"));
    harness_.wait(1.0);  // the panel leaves at 3.0 s
    EXPECT_EQ(board->getChildByTag(DialogTag), nullptr);
    for (const char* name : {"PlayingGameScene::Check_Fruit_Cut", "PlayingGameScene::Check_Blank_Data",
                             "PlayingGameScene::UpdateTotalScore", "PlayingGameScene::Check_Update_Progress",
                             "PlayingGameScene::Switch_Check_Blank"}) {
        EXPECT_TRUE(Scheduled(name)) << name;
    }
    EXPECT_TRUE(board->m_pHudMenu->isEnabled());
}

TEST_F(FrameTest, TheNewestLevelAndTheRouteChooseTargetPanelOrPreLevelBoard) {
    struct Case {
        int newest;
        int windowType;
        bool panel;
    } cases[] = {
        {5, WindowTypeEnterLevel, true},     // newest 5 still goes straight to the panel
        {5, WindowTypeBeginToolBuy, false},  // the retry path always shows the pre-level board
        {5, WindowTypeRelifeFail, false},
        {6, WindowTypeEnterLevel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newest * 100 + c.windowType);
        GlobalData::instance()->setWindowType(c.windowType);
        PlayingGameScene* board = Open(Level("1,10"), 4, c.newest);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(dynamic_cast<BeginLevelLayer*>(board->getChildByTag(DialogTag)) != nullptr, !c.panel);
        harness_.wait(0.5);
        EXPECT_EQ(dynamic_cast<TargetShowLayer*>(board->getChildByTag(DialogTag)) != nullptr, c.panel);
        EXPECT_EQ(GlobalData::instance()->GetLevelCountResult(LevelCountLevelId), 5);  // either way
        GlobalData::instance()->SetLevelCountResult(LevelCountLevelId, 0);
    }
}

TEST_F(FrameTest, PlayOnThePreLevelBoardGoesOnToTheTargetPanel) {
    PlayingGameScene* board = Open(Level("2,12"), 9, 12);
    ASSERT_NE(board, nullptr);
    auto* begin = dynamic_cast<BeginLevelLayer*>(board->getChildByTag(DialogTag));
    ASSERT_NE(begin, nullptr);
    ASSERT_TRUE(TapPreLevelPlay(board));
    harness_.wait(0.35);  // the board slides up and away
    EXPECT_NE(dynamic_cast<TargetShowLayer*>(board->getChildByTag(DialogTag)), nullptr);
    EXPECT_FLOAT_EQ(board->getChildByTag(DialogTag)->getPositionX(), -harness_.visibleSize().width);
    harness_.wait(3.1);
    EXPECT_EQ(board->getChildByTag(DialogTag), nullptr);
    EXPECT_TRUE(Scheduled("PlayingGameScene::Check_Fruit_Cut"));
}

TEST_F(FrameTest, TheGiftAdAddsThreeMovesWhenPlayStarts) {
    PlayingGameScene* board = Open(Level("1,10", "20"));
    ASSERT_NE(board, nullptr);
    const int before = board->m_iMovesLeft;
    GlobalData::instance()->SetGiftType(0);
    harness_.wait(3.6);
    EXPECT_EQ(board->m_iMovesLeft, before + 3);
    EXPECT_EQ(board->m_iStartMoves, before + 3);
    EXPECT_EQ(board->m_pMovesLabel->getString(), std::to_string(before + 3));
}

TEST_F(FrameTest, PreLevelBoostersFlyInAndDelayThePlayFunctions) {
    GlobalData* data = GlobalData::instance();
    data->setLevelBeginReward(0, 1);
    data->setLevelBeginReward(1, 1);
    PlayingGameScene* board = Open(Level("1,10"), 3, 5);  // an older level: tips after 1.2 s
    ASSERT_NE(board, nullptr);
    harness_.wait(3.5);  // the panel has just left
    std::vector<int> lines, balls;
    for (Node* child : board->getChildren()) {
        const int tag = child->getTag();
        if (tag >= 1100 && tag < 1172) lines.push_back(static_cast<int>(child->getPositionY()));
        if (tag >= 1200 && tag < 1272) lines.push_back(static_cast<int>(child->getPositionY()));
        if (tag >= 1300 && tag < 1372) balls.push_back(static_cast<int>(child->getPositionY()));
    }
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_EQ(lines[0], 540);
    EXPECT_EQ(lines[1], 540);
    EXPECT_EQ(balls[0], 460);
    EXPECT_FALSE(Scheduled("PlayingGameScene::Check_Fruit_Cut"));
    harness_.wait(1.2);
    EXPECT_TRUE(Scheduled("PlayingGameScene::Check_Fruit_Cut"));
    EXPECT_FALSE(Scheduled("PlayingGameScene::Switch_Check_Blank"));
    harness_.wait(2.0);
    int colourBalls = 0;
    for (int c = 0; c < kBoardCells; ++c)
        colourBalls += board->m_Cubes[c].m_iType == ElementColorBall ? 1 : 0;
    EXPECT_EQ(colourBalls, 1);
}

TEST_F(FrameTest, TheWinStreakBoxFollowsTheStreakAndTheEventCycle) {
    struct Case {
        int streak;
        int cycle;
        bool box;
        int movement;
        int pictures;
    } cases[] = {
        {5, 0, true, 2, 6},  // an even cycle: the box; a streak above 3 plays the third movement
        {1, 0, true, 0, 1},
        {2, 1, false, -1, 0},  // an odd cycle brings the bee generator instead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.streak);
        GlobalData::ResetForTests(false);
        GlobalData* data = GlobalData::instance();
        data->SetModeOfGame(ModeNormal);
        data->setWindowType(WindowTypeEnterLevel);
        data->SetContinueLevelNum(c.cycle);                     // from 0 after the reset
        data->setLifeNum(5);
        PlayingGameScene* board = Open(Level("1,10"), 29, 30);  // the newest level from 30 on
        ASSERT_NE(board, nullptr);
        board->m_iWinStreak = c.streak;
        auto* begin = dynamic_cast<BeginLevelLayer*>(board->getChildByTag(DialogTag));
        ASSERT_NE(begin, nullptr);
        begin->SpecialToolCallBack(nullptr);
        harness_.wait(0.35 + 3.05);  // the board slid away, then the panel has left
        Armature* box = nullptr;
        int pictures = 0;
        for (Node* child : board->getChildren()) {
            if (auto* a = dynamic_cast<Armature*>(child); a && a->getArmatureName() == "Limit_Box_StartGame")
                box = a;
            if (auto* s = dynamic_cast<Sprite*>(child);
                s && s->getPictureName().rfind("Limit_Box_Booster", 0) == 0)
                ++pictures;
        }
        EXPECT_EQ(box != nullptr, c.box);
        if (box) {
            EXPECT_EQ(box->getAnimation()->getCurrentMovementIndex(), c.movement);
        }
        EXPECT_EQ(pictures, c.pictures);
        EXPECT_EQ(data->GetLevelCountResult(LevelCountContinueWin), c.streak);
    }
}

TEST_F(FrameTest, FlyerTargetsAvoidTakenPiecesAndAnswer72WhenNoneIsLeft) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10"));
    ASSERT_NE(board, nullptr);
    for (int c = 0; c < kBoardCells; ++c) {
        if (c != 35 && board->PieceAt(c)) board->PieceAt(c)->setOpacity(254);  // bees
    }
    for (int k = 0; k < 20; ++k) EXPECT_EQ(board->GetFlyDotNum(), 35);
    board->addChild(Node::create(), 1, 1500 + 35);  // a colour-ball flyer is aimed there
    EXPECT_EQ(board->GetFlyDotNum(), kBoardCells);
}

TEST_F(FrameTest, AFairyFlyerMarksItsFruitOrTheNeighbourBelow) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10"));
    ASSERT_NE(board, nullptr);
    Node* row = Node::create();
    board->addChild(row, 3, 1100 + 9);
    board->HightLightFlyDot(row);
    ASSERT_NE(board->PieceAt(9), nullptr);
    EXPECT_NE(board->PieceAt(9)->getChildByTag(0), nullptr);
    EXPECT_NE(board->PieceAt(9)->getChildByTag(23), nullptr);
    EXPECT_EQ(row->getParent(), nullptr);

    Node* gone = board->PieceAt(12);
    ASSERT_NE(gone, nullptr);
    board->RemovePiece(gone);
    board->EmptyCell(12);
    RefPtr<Node> column = Node::create();
    board->addChild(column.get(), 3, 1200 + 12);
    board->HightLightFlyDot(column.get());
    EXPECT_NE(board->PieceAt(20)->getChildByTag(1), nullptr);
    EXPECT_EQ(column->getParent(), nullptr);
}

TEST_F(FrameTest, AColourBallRewardBreaksTheLockAndCountsIt) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10"));
    ASSERT_NE(board, nullptr);
    Node* piece = board->PieceAt(27);
    ASSERT_NE(piece, nullptr);
    piece->addChild(Node::create(), 1, 300);
    const int locks = board->m_iQuestTally[MissionQuestFrame];
    Node* flyer = Node::create();
    flyer->setPosition(piece->getPosition());
    board->addChild(flyer, 1, 1300 + 27);
    board->RewardsRemoveItself(flyer);
    EXPECT_EQ(piece->getChildByTag(300), nullptr);
    EXPECT_NE(board->getChildByTag(1400 + 27), nullptr);  // the lock breaking
    EXPECT_EQ(board->m_iQuestTally[MissionQuestFrame], locks + 1);
    EXPECT_EQ(board->m_Cubes[27].m_iType, ElementColorBall);
    EXPECT_EQ(board->FruitRecordOf(piece)->m_iType, ElementColorBall);
    EXPECT_NE(piece->getChildByTag(33), nullptr);
    EXPECT_EQ(board->m_iRefillIdle, 0);
}

TEST_F(FrameTest, ABeeRewardOnAPieceThatIsNoColourRetriesElsewhere) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10"));
    ASSERT_NE(board, nullptr);
    board->m_Cubes[30].m_iType = ElementColorBall;
    if (FruitData* record = board->FruitRecordOf(board->PieceAt(30))) record->m_iType = ElementColorBall;
    board->LoadBeePosition(30);
    int bees = 0;
    for (int c = 0; c < kBoardCells; ++c) {
        Node* piece = board->PieceAt(c);
        if (piece && piece->getOpacity() == 254) {
            ++bees;
            EXPECT_NE(c, 30);
            EXPECT_EQ(dynamic_cast<Sprite*>(piece)->getPictureName(),
                      "Bee_" + std::to_string(board->m_Cubes[c].m_iType) + ".png");
        }
    }
    EXPECT_EQ(bees, 1);
}

TEST_F(FrameTest, PlayFunctionsAfterPreLevelBoostersWaitForTheTipsOrTheWinStreakBox) {
    struct Case {
        int index;  // newest level 12
        int streak;
        int cycle;
        float delay;  // from the start of play to the chain check
    } cases[] = {
        {9, 0, 0, 1.2f},   // an older level: the tips step after 1.2 s
        {11, 0, 0, 2.9f},  // the newest level without a streak: 1.7 s, then 1.2 s
        {11, 2, 1, 2.9f},  // an odd event cycle shows no box
        {11, 2, 0, 4.4f},  // the box: 1.7 s, then 2.7 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index * 100 + c.streak * 10 + c.cycle);
        GlobalData::ResetForTests(false);
        GlobalData* data = GlobalData::instance();
        data->SetModeOfGame(ModeNormal);
        data->setWindowType(WindowTypeEnterLevel);
        data->SetContinueLevelNum(c.cycle);
        data->setLifeNum(5);
        PlayingGameScene* board = Open(Level("1,10"), c.index, 12);
        ASSERT_NE(board, nullptr);
        board->m_iWinStreak = c.streak;
        auto* begin = dynamic_cast<BeginLevelLayer*>(board->getChildByTag(DialogTag));
        ASSERT_NE(begin, nullptr);
        // The pre-level board starts with nothing chosen; double bees then: no flyer takes a piece.
        data->setLevelBeginReward(2, 1);
        begin->SpecialToolCallBack(nullptr);
        harness_.step();
        for (int frame = 0; frame < 600 && board->getChildByTag(DialogTag); ++frame) harness_.step();
        ASSERT_EQ(board->getChildByTag(DialogTag), nullptr);  // the panel left: play started
        harness_.wait(c.delay - 0.05);
        EXPECT_FALSE(Scheduled("PlayingGameScene::Check_Fruit_Cut"));
        harness_.wait(0.1);
        for (const char* name :
             {"PlayingGameScene::Check_Fruit_Cut", "PlayingGameScene::Check_Blank_Data",
              "PlayingGameScene::UpdateTotalScore", "PlayingGameScene::Check_Update_Progress"}) {
            EXPECT_TRUE(Scheduled(name)) << name;
        }
        EXPECT_FALSE(Scheduled("PlayingGameScene::Switch_Check_Blank"));
    }
}

TEST_F(FrameTest, TheFlyerTargetScanPassesOverANeighbourOnlyForAMarkedOrMissingPiece) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10"));
    ASSERT_NE(board, nullptr);
    for (int c = 0; c < kBoardCells; ++c) {
        if (c != 40 && c != 41 && board->PieceAt(c)) board->PieceAt(c)->setOpacity(254);  // bees
    }
    // A colour ball before the one free fruit: refused for its code, so the fruit after it is
    // still looked at. The start-of-level flyer aimed at the fruit keeps the draws off it.
    Node* ball = board->PieceAt(40);
    ASSERT_NE(ball, nullptr);
    ball->addChild(Node::create(), 2, 33);
    board->m_Cubes[40].m_iType = ElementColorBall;
    board->FruitRecordOf(ball)->m_iType = ElementColorBall;
    board->addChild(Node::create(), 1, 1300 + 41);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(board->GetFlyDotNum(), 41);

    // A marked piece before it makes the ascending scan skip it.
    board->m_Cubes[40].m_iType = 1;
    board->FruitRecordOf(ball)->m_iType = 1;
    std::set<int> answers;
    for (int k = 0; k < 40; ++k) answers.insert(board->GetFlyDotNum());
    EXPECT_EQ(answers, (std::set<int>{41, kBoardCells}));
}
