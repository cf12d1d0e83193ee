// Score, stars and the score bar.
#include <gtest/gtest.h>

#include "engine/scene/progress_timer.h"
#include "tests/game/board/board_frame_env.h"

TEST(PieceScore, RisesEveryFivePiecesUpToSixty) {
    struct Case {
        int pieces;
        int total;
    } cases[] = {
        {1, 10}, {4, 40}, {5, 60}, {10, 170}, {30, 10 * 4 + 20 * 5 + 30 * 5 + 40 * 5 + 50 * 5 + 60 * 6}};
    for (const Case& c : cases) {
        int total = 0;
        for (int n = 1; n <= c.pieces; ++n) total += PlayingGameScene::PieceScore(n);
        EXPECT_EQ(total, c.total) << c.pieces;
    }
}

TEST_F(FrameTest, TheBarStepsTowardItsGoalAndLightsOneStarAtATime) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10", "20", "100,200,1000"));
    ASSERT_NE(board, nullptr);
    board->m_iScore = 1000;
    board->UpdateScoreBarGoal();
    EXPECT_EQ(board->m_iScoreBarGoal, 45);  // the third star's score is 45 percent of the bar
    float last = board->m_pScoreBar->getPercentage();
    std::vector<int> starsAtTicks;
    for (int tick = 0; tick < 15; ++tick) {
        harness_.wait(0.2);
        const float p = board->m_pScoreBar->getPercentage();
        EXPECT_LE(p - last, 5.0f);
        EXPECT_LE(p, static_cast<float>(board->m_iScoreBarGoal) + 4);
        last = p;
        starsAtTicks.push_back(board->m_iStarNum);
    }
    EXPECT_FLOAT_EQ(last, 45);
    // Thresholds 10 and 20 percent: star 1 at 10, star 2 on the next tick at 20, no third.
    EXPECT_EQ(board->m_iStarNum, 2);
    for (std::size_t k = 1; k < starsAtTicks.size(); ++k) EXPECT_LE(starsAtTicks[k] - starsAtTicks[k - 1], 1);
}

TEST_F(FrameTest, InChallengeModeTheBarStopsAtOnceWithoutAStar) {
    GlobalData* data = GlobalData::instance();
    data->SetModeOfGame(ModeChallenge);
    data->setCurrentLevel(0);
    data->setWindowType(WindowTypeEnterLevel);
    engine::Scene* scene = PlayingGameScene::scene();
    ASSERT_NE(scene, nullptr);
    board_ = dynamic_cast<PlayingGameScene*>(scene->getChildByTag(MainLayerTag));
    harness_.runScene(scene);
    ASSERT_NE(board_, nullptr);
    EXPECT_EQ(board_->m_iStarNum, 3);
    board_->schedule(engine::makeSelector(board_, &PlayingGameScene::Check_Update_Progress,
                                          "PlayingGameScene::Check_Update_Progress"),
                     0.2f);
    harness_.wait(0.25);
    EXPECT_FALSE(Scheduled("PlayingGameScene::Check_Update_Progress"));
    EXPECT_FLOAT_EQ(board_->m_pScoreBar->getPercentage(), 0);
}
