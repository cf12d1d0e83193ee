// Boosters in play on the real board, through the buttons and touches a player makes: selecting,
// the second press and the other buttons, each booster applied to a piece, the shop for an empty
// stock, and the booster hint.
#include <gtest/gtest.h>

#include "engine/armature/armature_data_manager.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/services/clock.h"
#include "game/board/board_tags.h"
#include "game/level_boards/begin_level_layer.h"
#include "game/level_dialogs/tool_buy_layer.h"
#include "tests/game/board/board_frame_env.h"

using namespace engine;

namespace {

// Tests drive the board through this fixture's helpers: Play or PlayNewest opens a level and waits
// until its menu answers, Press and Touch go through the harness as a player's input would, and
// PauseEnabled and Badge read the result from the node tree. Boosters are numbered from 1, while
// the board's item and count arrays start at 0, so booster 2 sits at index 1.
class BoosterTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        for (const char* name : {"Hand", "anim1", "bangbangtang"})
            ArmatureDataManager::instance().addArmatureFileInfo(std::string(name) + ".ExportJson");
        // No win streak, ended just now: at level 31 a running streak opens its board over the
        // pre-level Play.
        GlobalData::instance()->SetContinueWin(-1);
        GlobalData::instance()->setOverTimeRecord(0, static_cast<unsigned>(engine::Clock::instance().now()));
    }
    // Level index 30 of newest `newest` (every booster unlocked from 27 on) with `stock` of
    // each booster.
    PlayingGameScene* Play(int stock, int newest = 31) {
        // The stock is written once the board is already open, so ToolFreshNumCall has to follow
        // to bring the board's own counts and badges in line with it.
        PlayingGameScene* board = PlayNewest(newest);
        if (!board) return nullptr;
        for (int b = 1; b <= 3; ++b) GlobalData::instance()->setToolNum(b, stock);
        board->ToolFreshNumCall();
        return board;
    }
    // The newest level `newest`: from level 6 on the pre-level board comes first; its Play starts.
    PlayingGameScene* PlayNewest(int newest) {
        // The level index is one below the newest level: newest 31 opens index 30. A failed open
        // returns null, which callers must check before they use the board.
        PlayingGameScene* board = Open(Level("1,60", "20"), newest - 1, newest);
        if (!board) return nullptr;
        // Whether the pre-level board came up decides the way in: if it did, its Play button has
        // to be tapped, otherwise a short wait is enough.
        if (dynamic_cast<BeginLevelLayer*>(board->getChildByTag(DialogTag))) {
            EXPECT_TRUE(TapPreLevelPlay(board));
        } else {
            harness_.wait(0.5);
        }
        harness_.wait(4.0);
        EXPECT_TRUE(board->m_pHudMenu->isEnabled());
        return board;
    }
    // The booster's number is the last step of the button's path, so booster 2 is "88/101/2". The
    // press itself must succeed even where a test expects the board to ignore it.
    void Press(int booster) {
        std::string error;
        EXPECT_TRUE(harness_.press("88/101/" + std::to_string(booster), &error)) << error;
    }
    // Down and up land on the same cell centre, which makes this a tap on one piece and not a drag
    // along a chain.
    void Touch(PlayingGameScene* board, int cell) {
        harness_.touchDown(board->CellCentre(cell));
        harness_.wait(0.05);
        harness_.touchUp(board->CellCentre(cell));
    }
    // A missing item reads as disabled, so a true result shows both that the pause button exists
    // and that it can be pressed.
    static bool PauseEnabled(PlayingGameScene* board) {
        auto* pause = dynamic_cast<MenuItem*>(board->m_pHudMenu->getChildByTag(board_tag::kPauseItem));
        return pause && pause->isEnabled();
    }
    // Returns an empty string when the button has no badge sprite, so a comparison with a picture
    // name then fails instead of crashing.
    static std::string Badge(PlayingGameScene* board, int booster) {
        auto* badge = dynamic_cast<Sprite*>(board->m_pBoosterItem[booster - 1]->getChildByTag(board_tag::kBoosterBadge));
        return badge ? badge->getPictureName() : "";
    }
};

}  // namespace

TEST_F(BoosterTest, APressSelectsASecondDeselectsAndTheOtherButtonsWaitMeanwhile) {
    PlayingGameScene* board = Play(2);
    ASSERT_NE(board, nullptr);
    Press(ToolHammer);
    EXPECT_EQ(board->m_iToolInUse, ToolHammer);
    EXPECT_NE(board->m_pDarkOverlay, nullptr);
    EXPECT_NE(board->getChildByTag(board_tag::kHintHand), nullptr);  // the description
    EXPECT_NE(board->m_pBoosterItem[0]->getChildByTag(board_tag::kBoosterLight), nullptr);
    EXPECT_FALSE(PauseEnabled(board));

    // With the hammer selected, another booster's button must change nothing: the selection stays
    // and the second button gets no light.
    Press(ToolRainbowBomb);
    EXPECT_EQ(board->m_iToolInUse, ToolHammer);
    EXPECT_EQ(board->m_pBoosterItem[1]->getChildByTag(board_tag::kBoosterLight), nullptr);

    // Pressing the selected booster again has to undo everything the first press set up: overlay,
    // description, light and the disabled pause button.
    Press(ToolHammer);
    EXPECT_EQ(board->m_iToolInUse, 0);
    EXPECT_EQ(board->m_pDarkOverlay, nullptr);
    EXPECT_EQ(board->getChildByTag(board_tag::kHintHand), nullptr);
    EXPECT_EQ(board->m_pBoosterItem[0]->getChildByTag(board_tag::kBoosterLight), nullptr);
    EXPECT_TRUE(PauseEnabled(board));
    EXPECT_EQ(GlobalData::instance()->getToolNum(ToolHammer), 2);  // nothing was used
}

// Each case opens a fresh board with its own stock and sends all three boosters down the same path
// of press and touch. They differ in when the use ends, which the branches after the touch check.
TEST_F(BoosterTest, EachBoosterAppliedToAPieceSpendsOneAndCountsForTheDay) {
    struct Case {
        int booster;
        int stock;  // the last one of a kind still counts for the quest
        int score;
        const char* badgeAfter;
    } cases[] = {
        {ToolHammer, 2, 200, "Booster_Num_Board.png"},
        {ToolRainbowBomb, 1, 450, "Booster_Num_0.png"},
        {ToolRearrange, 2, 60, "Booster_Num_Board.png"},
    };
    GlobalData* data = GlobalData::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.booster);
        PlayingGameScene* board = Play(c.stock);
        ASSERT_NE(board, nullptr);
        // GlobalData is shared by the cases, so the counters are read before the press and
        // compared as differences. Booster 3 reads the entry two after the first booster's.
        const int quest = data->getDailyLevelQuest(MissionQuestBooster1 + c.booster - 1);
        const int uses = data->GetLevelCountResult(LevelCountPlayTool1 + c.booster - 1);
        const int moves = board->m_iMovesLeft;
        const int score = board->m_iScore;
        // Remembered so that the end of the case can show that the booster left the board's touch
        // as it found it.
        const bool touch = board->isTouchEnabled();
        Press(c.booster);
        ASSERT_EQ(board->m_iToolInUse, c.booster);
        Touch(board, 20);
        EXPECT_EQ(board->m_pDarkOverlay, nullptr);
        EXPECT_EQ(board->getChildByTag(board_tag::kHintHand), nullptr);
        EXPECT_TRUE(PauseEnabled(board));
        // The board's count and the saved stock must fall together. The bomb's stock goes from 1
        // to 0, which also changes its badge to the zero picture; the others go from 2 to 1 and
        // keep the number board.
        EXPECT_EQ(board->m_iBoosterCount[c.booster - 1], c.stock - 1);
        EXPECT_EQ(data->getToolNum(c.booster), c.stock - 1);
        EXPECT_EQ(Badge(board, c.booster), c.badgeAfter);
        EXPECT_EQ(data->getDailyLevelQuest(MissionQuestBooster1 + c.booster - 1), quest + 1);
        EXPECT_EQ(data->GetLevelCountResult(LevelCountPlayTool1 + c.booster - 1), uses + 1);
        // A lower bound only, so a use that scores more than the listed amount still passes.
        EXPECT_GE(board->m_iScore, score + c.score);
        // The hammer is finished as soon as the touch ends, the bomb shows a knife that is gone
        // within 0.8 seconds, and the reshuffle keeps its booster in use until it is over.
        if (c.booster == ToolHammer) {
            EXPECT_EQ(board->m_iToolInUse, 0);
        } else if (c.booster == ToolRainbowBomb) {
            EXPECT_NE(board->m_pStormKnife, nullptr);  // the knife sweeps, then the storm ends
            harness_.wait(0.8);
            EXPECT_EQ(board->m_pStormKnife, nullptr);
        } else {
            EXPECT_EQ(board->m_iToolInUse, ToolRearrange);  // until the reshuffle ends
        }
        // Long enough for the slowest of the three to finish, after which no cell may be left
        // empty and the board's scheduled check must still be running.
        harness_.wait(6.0);
        EXPECT_EQ(board->m_iToolInUse, 0);
        EXPECT_EQ(board->m_iMovesLeft, moves);  // a booster spends no move
        for (int cell = 0; cell < kBoardCells; ++cell) EXPECT_EQ(board->m_Cubes[cell].m_iState, 1) << cell;
        EXPECT_EQ(board->isTouchEnabled(), touch);
        EXPECT_TRUE(board->isScheduled("PlayingGameScene::Check_Fruit_Cut"));
    }
}

TEST_F(BoosterTest, AnEmptyStockOpensTheShopAndWhatIsBoughtFliesInOntoTheButton) {
    PlayingGameScene* board = Play(0);
    ASSERT_NE(board, nullptr);
    GlobalData* data = GlobalData::instance();
    // setTotalCoin takes a change, not a total: with 200 coins the argument is 4800, which brings
    // the player to 5000. The later 3500 is that less the price of 1500.
    data->setTotalCoin(5000 - data->getTotalCoin());
    Press(ToolRearrange);
    EXPECT_EQ(board->m_iToolInUse, 0);
    harness_.wait(0.5);
    ASSERT_NE(board->getChildByTag(ToolBuyLayerTag), nullptr);
    EXPECT_FALSE(board->isTouchEnabled());
    std::string error;
    ASSERT_TRUE(harness_.press("88/104/1/1/2", &error)) << error;  // 6 for 1500
    harness_.wait(1.0);
    // The purchase reaches the stock only when the flying boosters land, so one second after the
    // press it still reads 0, and after three seconds 6.
    EXPECT_EQ(data->getToolNum(ToolRearrange), 0);  // still in the air
    harness_.wait(2.0);
    EXPECT_EQ(data->getTotalCoin(), 3500);
    EXPECT_EQ(data->getToolNum(ToolRearrange), 6);
    EXPECT_EQ(board->m_iBoosterCount[ToolRearrange - 1], 6);
    EXPECT_EQ(Badge(board, ToolRearrange), "Booster_Num_Board.png");
    EXPECT_TRUE(board->isTouchEnabled());
    // With stock in hand the same button now selects the booster, where before it opened the shop.
    Press(ToolRearrange);
    EXPECT_EQ(board->m_iToolInUse, ToolRearrange);
}

// The shop takes the board's touch while it is up; its close hands it back, and the next chain
// is taken as before.
TEST_F(BoosterTest, ClosingTheBoosterShopHandsTouchBackToTheBoard) {
    PlayingGameScene* board = Play(0);
    ASSERT_NE(board, nullptr);
    Press(ToolHammer);
    harness_.wait(0.5);
    ASSERT_NE(board->getChildByTag(ToolBuyLayerTag), nullptr);
    EXPECT_FALSE(board->isTouchEnabled());
    std::string error;
    ASSERT_TRUE(harness_.press("88/104/1/1/4", &error)) << error;
    harness_.wait(1.5);
    ASSERT_EQ(board->getChildByTag(ToolBuyLayerTag), nullptr);
    EXPECT_TRUE(board->isTouchEnabled());
    std::vector<int> chain = LongestChainOf(board);
    // Makes sure there is a chain to draw, so that an unchanged move count below points to touch
    // and not to a board without links.
    ASSERT_GE(chain.size(), 3u);
    const int moves = board->m_iMovesUsed;
    DragThrough(board, chain);
    EXPECT_EQ(board->m_iMovesUsed, moves + 1);
}

TEST_F(BoosterTest, TheHintPointsAtAButtonOnlyFromItsLevelAndNeverWithAnUnlimitedStock) {
    // The hand and the flag are separate results: in the second case no hand appears, yet the flag
    // is set to 1, while an unlimited stock leaves the flag at 0.
    struct Case {
        const char* name;
        int newest;
        int hammers, bombs;  // -1 unlimited
        bool hand;
        int tutorialFlag;
    } cases[] = {
        {"only bombs, newest 31", 31, 0, 2, true, 1},
        {"only bombs, newest 7: too early for booster 2", 7, 0, 2, false, 1},
        {"an unlimited stock", 31, -1, 2, false, 0},
    };
    GlobalData* data = GlobalData::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayingGameScene* board = PlayNewest(c.newest);
        ASSERT_NE(board, nullptr);
        data->setToolNum(ToolRearrange, 0);
        data->setToolNum(ToolRainbowBomb, c.bombs);
        // The saved stock gets 0 in place of -1; the unlimited mark goes straight into the board's
        // count below, after the refresh, so that it is the value the hint finds.
        data->setToolNum(ToolHammer, std::max(0, c.hammers));
        board->ToolFreshNumCall();
        board->m_iBoosterCount[0] = c.hammers;
        // The hint does not come again once this flag is set, so it is cleared before the moves
        // are lowered.
        board->m_iBoosterTutorial = 0;
        // The argument is a change in moves: with 12 left it is -7, which leaves exactly the five
        // at which the hint comes.
        board->UpdateLimitMove(5 - board->m_iMovesLeft);
        board->CheckTargetOver();  // five moves left: the hint for the targets left
        Node* hand = board->getChildByTag(board_tag::kHintHand);
        EXPECT_EQ(hand != nullptr, c.hand);
        EXPECT_EQ(board->m_iBoosterTutorial, c.tutorialFlag);
        if (hand) {
            // Index 1 is the bomb's button, the only booster in stock in the case that shows a
            // hand.
            EXPECT_EQ(hand->getPosition(), board->m_pBoosterItem[1]->getPosition());
            EXPECT_NE(board->getChildByTag(board_tag::kBoosterDescription), nullptr);  // its shadow
            harness_.wait(0.7);  // the first pulse, then the endless one
            EXPECT_NE(board->m_pBoosterItem[1]->getActionByTag(board_tag::kHintPulseAction), nullptr);
            Press(ToolRainbowBomb);  // a press stops the hint
            EXPECT_EQ(board->m_pBoosterItem[1]->getActionByTag(board_tag::kHintPulseAction), nullptr);
            EXPECT_EQ(board->m_iToolInUse, ToolRainbowBomb);
            EXPECT_EQ(board->getChildByTag(board_tag::kBoosterDescription), nullptr);
        }
    }
}

TEST_F(BoosterTest, TheTutorialsUnlimitedBoosterIsUsedWithoutSpendingOrCounting) {
    PlayingGameScene* board = PlayNewest(6);  // the hammer's tutorial level
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->m_iBoosterCount[0], -1);
    EXPECT_EQ(Badge(board, ToolHammer), "Booster_Num_Infinite.png");
    GlobalData* data = GlobalData::instance();
    // A saved stock of 4 differs from the board's -1, so a use that wrongly drew on it would show
    // as 3.
    data->setToolNum(ToolHammer, 4);
    const int quest = data->getDailyLevelQuest(MissionQuestBooster1);
    Press(ToolHammer);
    ASSERT_EQ(board->m_iToolInUse, ToolHammer);
    EXPECT_EQ(board->m_pTipFinger, nullptr);  // the step's finger gave way to the booster
    Touch(board, 20);
    EXPECT_EQ(board->m_iToolInUse, 0);
    EXPECT_EQ(board->m_iBoosterCount[0], -1);
    EXPECT_EQ(Badge(board, ToolHammer), "Booster_Num_Infinite.png");
    EXPECT_EQ(data->getToolNum(ToolHammer), 4);  // the saved stock is left alone
    EXPECT_EQ(data->getDailyLevelQuest(MissionQuestBooster1), quest);
    // Unlimited never opens the shop.
    harness_.wait(2.0);
    // The second press comes after the first use has played out, and shows that the count of -1 is
    // not taken for an empty stock.
    Press(ToolHammer);
    EXPECT_EQ(board->getChildByTag(ToolBuyLayerTag), nullptr);
}
