// Score, stars and the score bar.
#include <gtest/gtest.h>

#include "engine/scene/progress_timer.h"
#include "game/board/play_intervals.h"
#include "tests/game/board/board_frame_env.h"

TEST_F(FrameTest, TheBarStepsTowardItsGoalAndLightsOneStarAtATime) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10", "20", "100,200,1000"));
    ASSERT_NE(board, nullptr);
    // A score equal to the third threshold puts the goal at that star's mark, 45, so the bar has
    // to pass the marks of the first two stars on its way.
    board->m_iScore = 1000;
    board->UpdateScoreBarGoal();
    EXPECT_EQ(board->m_iScoreBarGoal, 45);  // the third star's score is 45 percent of the bar
    float last = board->m_pScoreBar->getPercentage();
    std::vector<int> starsAtTicks;
    // A step adds at most 5, so 45 takes at least nine steps; fifteen waits leave room for the bar
    // to come to rest.
    for (int tick = 0; tick < 15; ++tick) {
        harness_.wait(0.2);
        const float p = board->m_pScoreBar->getPercentage();
        EXPECT_LE(p - last, 5.0f);
        // While moving, the bar may stand up to 4 above its goal; the exact value is checked after
        // the loop.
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
    // scene() takes no arguments, so mode, level and window type are set in GlobalData before it
    // is called.
    data->setCurrentLevel(0);
    data->setWindowType(WindowTypeEnterLevel);
    engine::Scene* scene = PlayingGameScene::scene();
    ASSERT_NE(scene, nullptr);
    board_ = dynamic_cast<PlayingGameScene*>(scene->getChildByTag(MainLayerTag));
    harness_.runScene(scene);
    ASSERT_NE(board_, nullptr);
    EXPECT_EQ(board_->m_iStarNum, 3);
    // The test schedules the update itself, so the checks below show that the callback takes
    // itself off the schedule within one wait, with the bar still at 0.
    board_->schedule(engine::makeSelector(board_, &PlayingGameScene::Check_Update_Progress,
                                          "PlayingGameScene::Check_Update_Progress"),
                     play_interval::kProgressBar);
    harness_.wait(0.25);
    EXPECT_FALSE(Scheduled("PlayingGameScene::Check_Update_Progress"));
    EXPECT_FLOAT_EQ(board_->m_pScoreBar->getPercentage(), 0);
}

TEST_F(FrameTest, TwoThresholdsInOneStepLightTheirStarsOnSeparateStepsBelowTheGoal) {
    struct Case {
        const char* scores;
        int score;
        int goal;
        int stars;  // after the bar has come to rest
    } cases[] = {
        {"100,105,1000", 1000, 45, 2},  // both thresholds at 10 percent: the second on the next step
        {"100,105,1000", 221, 10, 1},   // the bar rests at its goal of 10: the second never lights
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        PlayingGameScene* board = OpenAndPlay(Level("1,10", "20", c.scores));
        ASSERT_NE(board, nullptr);
        board->m_iScore = c.score;
        board->UpdateScoreBarGoal();
        EXPECT_EQ(board->m_iScoreBarGoal, c.goal);
        std::vector<int> stars;
        // Twelve steps of at most 5 could cover 60, enough for the larger goal of 45.
        for (int tick = 0; tick < 12; ++tick) {
            harness_.wait(0.2);
            stars.push_back(board->m_iStarNum);
        }
        // With both marks at 10 percent, lighting both stars in one step would show here as a jump
        // of 2.
        for (std::size_t k = 1; k < stars.size(); ++k) EXPECT_LE(stars[k] - stars[k - 1], 1);
        EXPECT_EQ(board->m_iStarNum, c.stars);
        EXPECT_FLOAT_EQ(board->m_pScoreBar->getPercentage(), static_cast<float>(c.goal));
    }
}
