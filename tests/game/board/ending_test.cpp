// How a level ends, on the real board: the end bonus with and without moves left, its skip, the
// coin safe, the continue ladder's gifts, and the reason a loss carries to the retry board.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/armature/armature_data_manager.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "game/board/board_tags.h"
#include "game/level_boards/complete_game_layer.h"
#include "game/level_dialogs/relife_time_layer.h"
#include "tests/game/board/board_frame_env.h"

using namespace engine;

namespace {

constexpr const char* kSkipButton = "88/101/222";
constexpr const char* kGiveUp = "88/102/22/10/3";

// Opens real boards and forces their end by writing the target counter and the moves left, so that
// each test starts at the decision and not after a played-out level.
class EndingTest : public FrameTest {
protected:
    // The base set-up comes first. Tests that call TearDown and SetUp between cases run this
    // again, so the armatures are registered for every fresh start.
    void SetUp() override {
        FrameTest::SetUp();
        for (const char* name : {"JuicyTimeAnimation", "Touch_To_Skip", "Safe_CollecetCoins", "Hand"})
            ArmatureDataManager::instance().addArmatureFileInfo(std::string(name) + ".ExportJson");
    }
    // Level index 2 of newest 5 (an older level: 10 reward coins) with `moves` left, won now.
    PlayingGameScene* WinWith(int moves, int index = 2, int newest = 5) {
        PlayingGameScene* board = OpenAndPlay(Level("1,10"), index, newest);
        if (!board) return nullptr;
        // UpdateLimitMove takes a change and not a new total, so the difference to the present
        // count is passed.
        board->UpdateLimitMove(moves - board->m_iMovesLeft);
        // CheckTargetOver reads the target as met once nothing is left to collect. The moves must
        // be set before it, because the win decision starts the ending with the moves then left.
        board->m_iTargetLeft[0] = 0;
        board->CheckTargetOver();
        return board;
    }
    // Counts a piece once even if it carries both marks, and skips cells without a piece.
    int MarkedFruits(PlayingGameScene* board) const {
        int marked = 0;
        for (int c = 0; c < kBoardCells; ++c) {
            Node* piece = board->PieceAt(c);
            if (piece && (piece->getChildByTag(board_tag::kRowMark) || piece->getChildByTag(board_tag::kColumnMark)))
                ++marked;
        }
        return marked;
    }
};

}  // namespace

TEST(EndingRules, RewardCoinsSafeGainAndTheContinueBadge) {
    // The challenge mode pays nothing even on a newest hard level, and an older level pays 10 even
    // at hard 2. The hard level changes the reward only for the newest level: 30, 100 or 150.
    struct Reward {
        int mode;
        bool newest;
        int hard, coins;
    } rewards[] = {{ModeChallenge, true, 2, 0}, {ModeNormal, false, 2, 10}, {ModeNormal, true, 0, 30},
                   {ModeNormal, true, 1, 100}, {ModeNormal, true, 2, 150}};
    for (const Reward& r : rewards)
        EXPECT_EQ(PlayingGameScene::WinRewardCoins(r.mode, r.newest, r.hard), r.coins) << r.mode << r.newest << r.hard;

    // The gain depends on the reward and the hard level together: at hard 2 a reward of 150 gains
    // 50 more, but 31 gains only 10 more. Both cases at hard 0 give four times the reward.
    struct Gain {
        int reward, hard, gain;
    } gains[] = {{150, 2, 200}, {100, 1, 200}, {30, 0, 120}, {10, 0, 40}, {31, 2, 41}};
    for (const Gain& g : gains) EXPECT_EQ(PlayingGameScene::SafeGainOf(g.reward, g.hard), g.gain) << g.reward;

    // Up to two continues the badge shows the moves offered. From the third on it shows 8 whatever
    // was offered, and the delay grows to 0.7 s and, from the fifth, to 1.0 s.
    struct Badge {
        int continues, offered, moves;
        float delay;
    } badges[] = {{0, 5, 5, 0.6f}, {1, 3, 3, 0.6f}, {2, 5, 5, 0.6f}, {3, 5, 8, 0.7f}, {4, 3, 8, 0.7f}, {5, 5, 8, 1.0f},
                  {9, 5, 8, 1.0f}};
    for (const Badge& b : badges) {
        EXPECT_EQ(PlayingGameScene::ContinueBadgeMoves(b.continues, b.offered), b.moves) << b.continues;
        EXPECT_FLOAT_EQ(PlayingGameScene::ContinueBadgeDelay(b.continues), b.delay) << b.continues;
    }
}

TEST_F(EndingTest, TheEndBonusPaysTheMovesLeftOutAsArrowsThenTheEndBoardComes) {
    struct Case {
        int moves;
        bool banner;
    } cases[] = {{0, false}, {4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        PlayingGameScene* board = WinWith(c.moves);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->m_iLevelEnd, LevelEnd::Won);
        EXPECT_EQ(board->m_iRewardCoin, 10);
        // Taken before any waiting, so that the later comparison measures the bonus alone.
        const int scoreAtWin = board->m_iScore;
        harness_.wait(0.35);
        EXPECT_EQ(board->getChildByTag(board_tag::kReshuffleSwirl) != nullptr, c.banner);
        // This is 2.35 s after the win: the arrow stage has begun and its skip button is there,
        // but only if moves were left to pay out.
        harness_.wait(2.0);
        EXPECT_EQ(board->m_iBlastTime, c.banner ? 1 : 0);
        EXPECT_EQ(board->m_pHudMenu->getChildByTag(board_tag::kSkipItem) != nullptr, c.banner);
        if (c.banner) {
            // One arrow every 0.35 s; each marks a fruit, and the marked fruits go off afterwards.
            harness_.wait(0.35 * c.moves + 0.6);
            // For 4 moves the wait above is 2.0 s, longer than the 1.4 s the four arrows take. The
            // marks must still be there, as they go off only after the last arrow.
            EXPECT_EQ(board->m_iMovesLeft, 0);
            EXPECT_GT(MarkedFruits(board), 0);
            EXPECT_FALSE(board->isScheduled("PlayingGameScene::BlastTimeEachCheck1"));
        }
        ASSERT_TRUE(WaitForEndBoard());
        EXPECT_EQ(MarkedFruits(board), 0);
        // Compares two truth values: the score must rise when moves were left and must stay the
        // same when none were.
        EXPECT_EQ(c.moves > 0, board->m_iScore > scoreAtWin);
        EXPECT_EQ(GlobalData::instance()->GetLevelScore(), board->m_iScore);
        // The level's 10 coins, and a coin for each line blast of the bonus's marked fruits.
        EXPECT_EQ(GlobalData::instance()->getLevelRewardCoin(), board->m_iRewardCoin);
        if (c.moves == 0) {
            EXPECT_EQ(board->m_iRewardCoin, 10);
        } else {
            // Only a lower bound, because the number of line blasts depends on the fruits that get
            // marked.
            EXPECT_GT(board->m_iRewardCoin, 10);
        }
        EXPECT_GE(GlobalData::instance()->GetStarOfLevel(), 1);
    }
}

// From the win decision on, the finger links nothing: neither a new drag during the end bonus
// nor a chain that was still held when the level was decided clears a piece or spends a move,
// and the end board's reward and score are those of the same win without the finger.
TEST_F(EndingTest, AfterTheWinIsDecidedTheFingerLinksNothing) {
    struct Case {
        // The case without a finger must stay first, since its reward and score are the measure
        // for the other two.
        const char* what;
        bool drag, held;
    } cases[] = {{"no finger", false, false},
                 {"a drag 2.5 s after the win", true, false},
                 {"a chain held across the win", false, true}};
    // -1 means that no result has been recorded yet. Both live outside the loop to survive the
    // fresh start between cases.
    int reward = -1, score = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same seed before each board is opened makes the fruits and the bonus draws repeat.
        // Without it the rewards and scores of the cases could not be compared.
        std::srand(7);
        PlayingGameScene* board = OpenAndPlay(Level("1,10"), 2, 5);
        ASSERT_NE(board, nullptr);
        board->UpdateLimitMove(4 - board->m_iMovesLeft);
        std::vector<int> chain = LongestChainOf(board);
        ASSERT_GE(chain.size(), 3u);
        // Three cells are enough for a chain that would clear if the touch were still taken.
        chain.resize(3);
        // The references keep the pieces alive, so their parent can be asked for later even if the
        // board had removed them.
        std::vector<RefPtr<Node>> pieces;
        for (int cell : chain) pieces.emplace_back(board->PieceAt(cell));
        // Links two cells and keeps the finger down, so that the win below is decided in the
        // middle of a chain.
        if (c.held) {
            harness_.touchDown(board->CellCentre(chain[0]));
            harness_.wait(0.05);
            harness_.touchMove(board->CellCentre(chain[1]));
            harness_.wait(0.05);
            ASSERT_EQ(board->m_iChainLength, 2);
        }
        board->m_iTargetLeft[0] = 0;
        board->CheckTargetOver();
        ASSERT_EQ(board->m_iLevelEnd, LevelEnd::Won);
        EXPECT_FALSE(board->isTouchEnabled());
        const int movesUsed = board->m_iMovesUsed;
        if (c.held) {
            harness_.touchMove(board->CellCentre(chain[2]));
            harness_.wait(0.05);
            EXPECT_EQ(board->m_iChainLength, 2) << "nothing more is linked";
            harness_.touchUp(board->CellCentre(chain[2]));
        } else if (c.drag) {
            // At 2.5 s the arrow stage is running, so this drag falls inside the bonus.
            harness_.wait(2.5);
            harness_.touchDown(board->CellCentre(chain[0]));
            for (int k = 1; k < 3; ++k) {
                harness_.wait(0.05);
                harness_.touchMove(board->CellCentre(chain[k]));
            }
            harness_.wait(0.05);
            EXPECT_EQ(board->m_iChainLength, 0);
            harness_.touchUp(board->CellCentre(chain[2]));
        }
        if (c.drag || c.held) {
            // One frame after the release, the held chain must have dropped from 2 to 0 without
            // clearing its pieces or using a move.
            harness_.step(1);
            EXPECT_EQ(board->m_iChainLength, 0);
            EXPECT_EQ(board->m_iMovesUsed, movesUsed);
            EXPECT_EQ(board->m_iClearing, 0);
            for (const RefPtr<Node>& piece : pieces) EXPECT_EQ(piece->getParent(), board) << "not cleared";
        }
        // The bonus has to run to its end before the results are compared, as it still adds score
        // and coins.
        ASSERT_TRUE(WaitForEndBoard());
        if (reward < 0) {
            reward = GlobalData::instance()->getLevelRewardCoin();
            score = GlobalData::instance()->GetLevelScore();
        } else {
            EXPECT_EQ(GlobalData::instance()->getLevelRewardCoin(), reward);
            EXPECT_EQ(GlobalData::instance()->GetLevelScore(), score);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(EndingTest, ASkipPaysEachMoveLeftAtOnceAndOnlyTheLevelModeSpendsThem) {
    // In the level mode the 6 moves add a coin each to the 10 of an older level. In the challenge
    // mode neither the win nor the skip pays coins, and the moves stay at 6.
    struct Case {
        int mode;
        int coins, movesAfter;
    } cases[] = {{ModeNormal, 10 + 6, 0}, {ModeChallenge, 0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PlayingGameScene* board = OpenAndPlay(Level("1,10"), 2, 5);
        ASSERT_NE(board, nullptr);
        // Set before the win is decided, because the reward coins depend on the mode.
        board->m_iGameMode = c.mode;
        board->UpdateLimitMove(6 - board->m_iMovesLeft);
        board->m_iTargetLeft[0] = 0;
        board->CheckTargetOver();
        harness_.wait(2.35);  // the arrows begin; the first is still to come
        ASSERT_EQ(board->m_iBlastTime, 1);
        ASSERT_EQ(board->m_iMovesLeft, 6);
        const int score = board->m_iScore;
        std::string error;
        ASSERT_TRUE(harness_.press(kSkipButton, &error)) << error;
        // Both modes get 180 points for each move left, here 1080.
        EXPECT_EQ(board->m_iScore, score + 6 * 180);
        EXPECT_EQ(board->m_iRewardCoin, c.coins);
        EXPECT_EQ(board->m_iMovesLeft, c.movesAfter);
        harness_.wait(0.1);
        // In the challenge mode 6 moves are still left at this second press, so the move count
        // alone cannot be what stops it from paying again.
        ASSERT_TRUE(harness_.press(kSkipButton, &error)) << error;  // a second press pays nothing more
        EXPECT_EQ(board->m_iScore, score + 6 * 180);
        EXPECT_EQ(board->m_iRewardCoin, c.coins);
        EXPECT_FALSE(board->isScheduled("PlayingGameScene::BlastTimeEachCheck1"));
        // The skip takes the arrow timer off and schedules the end of the level in its place,
        // which is why 2 s are enough for the end board.
        EXPECT_TRUE(board->isScheduled("PlayingGameScene::LevelShowOver"));
        ASSERT_TRUE(WaitForEndBoard(2.0));
        EXPECT_EQ(GlobalData::instance()->getLevelRewardCoin(), c.coins);
    }
}

TEST_F(EndingTest, TheNewestLevelFromFifteenOnFillsTheCoinSafeBeforeTheEndBoard) {
    // Index 14 with newest 15 is the newest level, and so is 20 with 21, while 13 with 15 is an
    // older one. A hard 2 win gains 200. The full safe stays at 5000 but still shows the +120 it
    // would have gained.
    struct Case {
        const char* name;
        int index, newest, hard, heldBefore;
        const char* gainShown;
        int heldAfter;
        double endBoardAfter;  // seconds after the win is recorded; 0: no safe
    } cases[] = {
        {"hard level 2", 14, 15, 2, 0, "+0", 200, 4.5},
        {"a full safe", 20, 21, 0, 5000, "+120", 5000, 3.5},
        {"an older level", 13, 15, 2, 0, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalData* data = GlobalData::instance();
        // setSafeCoin also takes a change, so the coins now held are subtracted to reach the
        // wanted start.
        data->setSafeCoin(c.heldBefore - data->getSafeCoin());
        PlayingGameScene* board = OpenAndPlay(Level("1,10"), c.index, c.newest);
        ASSERT_NE(board, nullptr);
        // Must be set before the win, as the reward and the safe's gain follow from it.
        board->m_iHardLevel = c.hard;
        board->UpdateLimitMove(-board->m_iMovesLeft);
        board->m_iTargetLeft[0] = 0;
        board->CheckTargetOver();
        harness_.wait(1.55);  // no moves left: the win is recorded 1.5 s after it
        Scene* scene = harness_.runningScene();
        // Without the safe the end board is already there at this point, and the coins held are
        // unchanged.
        if (c.endBoardAfter == 0) {
            EXPECT_EQ(board->getChildByTag(board_tag::kSafeBoard), nullptr);
            EXPECT_NE(scene->getChildByTag(OverLayerTag), nullptr);
            EXPECT_EQ(data->getSafeCoin(), 0);
            continue;
        }
        ASSERT_NE(board->getChildByTag(board_tag::kSafeBoard), nullptr);
        // The coins are in the safe as soon as it opens. The label's countdown that follows is
        // only for show and does not change them.
        EXPECT_EQ(data->getSafeCoin(), c.heldAfter);
        harness_.wait(2.5);
        ASSERT_NE(board->m_pSafeGainLabel, nullptr);
        EXPECT_EQ(board->m_pSafeGainLabel->getString(), c.gainShown);  // counted down, or the full safe's gain
        // Brackets the moment the end board comes. For the hard level 0.05 + 2.5 + 1.9 = 4.45 s
        // have passed since the win was recorded, just short of 4.5, and the next wait reaches
        // 4.65 s.
        harness_.wait(c.endBoardAfter - 2.5 - 0.1);
        EXPECT_EQ(scene->getChildByTag(OverLayerTag), nullptr);
        harness_.wait(0.2);
        EXPECT_NE(scene->getChildByTag(OverLayerTag), nullptr);
        EXPECT_EQ(data->getSafeCoin(), c.heldAfter);
    }
}

TEST_F(EndingTest, TheSafeGainCountsDownByAQuarterUntilTenOrLess) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10"));
    ASSERT_NE(board, nullptr);
    board->m_iSafeGain = 200;
    std::vector<int> shown;
    for (int i = 0; i < 11; ++i) {
        // Each call is one step of the countdown, made directly here and not by the timer.
        board->CompleteSafeShowEnd(0);
        shown.push_back(board->m_iSafeGain);
    }
    // Each step takes off a quarter rounded down: 150 - 37 = 113, and 27 - 6 = 21. From 12 the
    // next value would be 9, which is not above ten, so it goes straight to 0.
    EXPECT_EQ(shown, (std::vector<int>{150, 113, 85, 64, 48, 36, 27, 21, 16, 12, 0}));
}

TEST_F(EndingTest, EachRungOfTheContinueLadderBringsItsMovesAndGifts) {
    // The rungs replace gifts and do not simply add them up: the storm comes on rungs 2 and 3, the
    // ball from rung 3 on, the hammer on rung 4 and the bomb on rung 6.
    struct Case {
        int rung;
        int moves, storms, balls;
        int hammers, bombs;
    } cases[] = {{1, 5, 0, 0, 0, 0}, {2, 5, 1, 0, 0, 0}, {3, 8, 1, 1, 0, 0}, {4, 8, 0, 1, 1, 0}, {6, 8, 0, 1, 0, 1}};
    GlobalData* data = GlobalData::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rung);
        PlayingGameScene* board = OpenAndPlay(Level("1,10"), 2, 5);
        ASSERT_NE(board, nullptr);
        // Both tools start at 0 so that the counts at the end are the gifts alone.
        // ToolFreshNumCall then brings the board's own counts in line with the stored ones.
        data->setToolNum(ToolHammer, 0);
        data->setToolNum(ToolRainbowBomb, 0);
        board->ToolFreshNumCall();
        // With no moves left, the moves after the continue are exactly those the rung brings.
        board->UpdateLimitMove(-board->m_iMovesLeft);
        // Puts the board into the lost state by hand, without the offer dialog. The continue must
        // clear this reason again.
        board->m_iLevelEnd = LevelEnd::Moves;
        data->SetFailType(FailMoves);
        board->m_iContinueNum = c.rung;
        // Offers 5 moves. Rungs 3, 4 and 6 still bring 8, in line with the badge rule tested
        // above.
        board->ContinueGameStart(5);
        EXPECT_EQ(board->m_iLevelEnd, LevelEnd::None);
        // The board gifts are counted at once, before time passes and without waiting for the
        // badge. A storm hangs on a piece as a child, while a ball is the type of the cell itself.
        int storms = 0, balls = 0;
        for (int cell = 0; cell < kBoardCells; ++cell) {
            Node* piece = board->PieceAt(cell);
            if (piece && piece->getChildByTag(board_tag::kStorm)) ++storms;
            if (board->m_Cubes[cell].m_iType == ElementColorBall) ++balls;
        }
        EXPECT_EQ(storms, c.storms);
        EXPECT_EQ(balls, c.balls);
        harness_.wait(2.6);  // the badge and the booster have landed
        EXPECT_EQ(board->m_iMovesLeft, c.moves);
        EXPECT_EQ(board->m_iLevelOver, 0);
        EXPECT_EQ(data->getToolNum(ToolHammer), c.hammers);
        EXPECT_EQ(data->getToolNum(ToolRainbowBomb), c.bombs);
        // The board keeps its booster counts from index 0, one below the tool's number, and they
        // must agree with the stored count.
        EXPECT_EQ(board->m_iBoosterCount[ToolRainbowBomb - 1], c.bombs);
    }
}

TEST_F(EndingTest, ALossKeepsItsReasonUntilTheOfferIsRefusedAndTheRetryBoardComes) {
    // The board tells four reasons apart, but the stored fail type does not: a butterfly or
    // bramble loss is kept as FailMoves, and only the bomb has its own.
    struct Case {
        const char* name;
        LevelEnd why;
        int failType;
    } cases[] = {{"moves", LevelEnd::Moves, FailMoves},
                 {"bomb", LevelEnd::Bomb, FailBomb},
                 {"butterfly", LevelEnd::Butterfly, FailMoves},
                 {"bramble", LevelEnd::Bramble, FailMoves}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalData::instance()->setWindowType(WindowTypeEnterLevel);  // not the last case's retry
        // The reference keeps the lost board alive after the retry board replaces it. It is read
        // afterwards, and while it lives the new board cannot have the same address.
        RefPtr<PlayingGameScene> board = OpenAndPlay(Level("1,30"), 2, 5);  // older: one press gives up
        ASSERT_NE(board.get(), nullptr);
        // The bomb and the moves go through the board's own paths to a loss. The other two reasons
        // are passed in directly, and the level is then marked as over by hand.
        if (c.why == LevelEnd::Bomb) {
            board->BombFruitBow(10);
        } else if (c.why == LevelEnd::Moves) {
            board->UpdateLimitMove(-board->m_iMovesLeft);
            board->CheckTargetOver();
        } else {
            board->LevelFaileShowFor(c.why);
            board->m_iLevelOver = 1;
        }
        // The offer to continue must be up by now, with the reason still unchanged behind it.
        harness_.wait(3.0);
        ASSERT_NE(dynamic_cast<RelifeTimeLayer*>(board->getChildByTag(DialogTag)), nullptr);
        EXPECT_EQ(board->m_iLevelEnd, c.why);
        EXPECT_STREQ(LevelEndName(board->m_iLevelEnd), c.name);
        EXPECT_EQ(GlobalData::instance()->GetFailType(), c.failType);
        // Giving up replaces the board from inside its own dialog's handler.
        std::string error;
        ASSERT_TRUE(harness_.press(kGiveUp, &error)) << error;
        harness_.wait(0.5);
        PlayingGameScene* retry = RunningBoard();
        ASSERT_NE(retry, nullptr);
        EXPECT_NE(retry, board.get());
        // The old board keeps its reason after the offer is refused, while the new one starts
        // without any.
        EXPECT_EQ(board->m_iLevelEnd, c.why);
        EXPECT_EQ(retry->m_iLevelEnd, LevelEnd::None);
        EXPECT_EQ(GlobalData::instance()->GetStarOfLevel(), 0);
    }
}

TEST_F(EndingTest, GivingUpFromTheQuitConfirmationLosesTheLevelAsAQuit) {
    RefPtr<PlayingGameScene> board = OpenAndPlay(Level("1,30"), 2, 5);  // older: one Yes gives up
    ASSERT_NE(board.get(), nullptr);
    // Plays one chain down the first column, so that the level is under way when it is quit.
    ASSERT_TRUE(harness_.drag({board->CellCentre(0), board->CellCentre(8), board->CellCentre(16)}, 0.05));
    harness_.wait(3.0);
    // The presses must come in this order, with a pause before each so that what the last press
    // opened is ready.
    for (const char* path : {"88/101/4", "88/102/1/1", "88/102/88/1/2"}) {
        harness_.wait(0.4);
        std::string error;
        ASSERT_TRUE(harness_.press(path, &error)) << path << ": " << error;
    }
    harness_.wait(0.5);
    ASSERT_NE(RunningBoard(), board.get());
    // Read from the replaced board, which only the reference above keeps alive.
    EXPECT_EQ(board->m_iLevelEnd, LevelEnd::Quit);
    EXPECT_STREQ(LevelEndName(board->m_iLevelEnd), "quit");
}
