// The rhythm of play as a player meets it: the board started through its own schedule answers a
// finger, a long chain and a hole within the interval its function repeats at, whatever frame
// they come on. The limits are the game's numbers (the chain check every 0.02 s, the light rings
// every 0.08 s, the refill every 0.09 s), not read back from the board: a slower schedule fails.
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "board_model_env.h"
#include "engine/director/director.h"
#include "engine/director/scheduler.h"
#include "engine/input/event_dispatcher.h"
#include "game/board/board_tags.h"

class PlayRhythm : public BoardTest {
protected:
    // The finger to the cell, and frames until the chain check has linked it (or backed up to it).
    void MoveAndLink(int cell, int length) {
        harness_.touchMove(board_->CellCentre(cell));
        for (int f = 0; f < 10 && board_->m_iChainLength != length; ++f) harness_.step(1);
        ASSERT_EQ(board_->m_iChainLength, length) << "cell " << cell;
    }
};

TEST_F(PlayRhythm, TheBoardAnswersWithinItsIntervalOnEveryFramePhase) {
    // Top-row cell 3: a new piece comes straight in, so the refill's answer is one scan.
    constexpr int kCell = 3;
    // Column 0 is one colour: its 6th linked cell takes a light ring.
    const std::vector<int> column = {0, 8, 16, 24, 32, 40};
    const auto ringed = [](engine::Node* piece) {
        return piece &&
               (piece->getChildByTag(board_tag::kRowRing) || piece->getChildByTag(board_tag::kColumnRing));
    };
    struct Case {
        const char* what;
        const char* timer;
        double interval;  // seconds
        // What the player does (its frames are not counted), then what the board must show.
        std::function<void(ModelBoard*)> act;
        std::function<bool(ModelBoard*)> answered;
        std::function<void(ModelBoard*)> undo;
    } cases[] = {
        {"a finger on a piece is linked by the chain check", "PlayingGameScene::Check_Fruit_Cut", 0.02,
         [](ModelBoard* b) {
             engine::Director::getInstance()->getEventDispatcher()->queueTouchBegan(b->CellCentre(kCell));
         },
         [](ModelBoard* b) { return b->m_iChainLength >= 1; },
         [this](ModelBoard* b) { harness_.touchUp(b->CellCentre(kCell)); }},
        {"the 6th cell of a chain gets its light ring", "PlayingGameScene::UpdateTotalScore", 0.08,
         [&](ModelBoard* b) {
             // Each cell is linked before the finger goes on, as a player's drag is.
             harness_.touchDown(b->CellCentre(column[0]));
             for (int f = 0; f < 10 && b->m_iChainLength != 1; ++f) harness_.step(1);
             ASSERT_EQ(b->m_iChainLength, 1);
             for (std::size_t k = 1; k < column.size(); ++k) MoveAndLink(column[k], static_cast<int>(k + 1));
         },
         [&](ModelBoard* b) { return ringed(b->PieceAt(column[5])); },
         [&](ModelBoard* b) {
             for (int k = static_cast<int>(column.size()) - 2; k >= 0; --k) MoveAndLink(column[k], k + 1);
             harness_.touchUp(b->CellCentre(column[0]));
         }},
        {"a hole is taken by the refill", "PlayingGameScene::Check_Blank_Data", 0.09,
         [](ModelBoard* b) {
             b->RemovePiece(b->PieceAt(kCell));
             b->EmptyCell(kCell);
             b->m_iRefillIdle = 0;
         },
         [](ModelBoard* b) { return b->m_Cubes[kCell].m_iState == 1; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelBoard* board = Start(PlainLevel(BoardLine(StripeColour)));
        // The frames a repeating function may leave between two calls at 60 frames a second.
        const int limit = static_cast<int>(std::ceil(c.interval * engine::Harness::kFramesPerSecond - 1e-6));
        std::set<long> phases;  // time to the function's next call as the count starts, in microseconds
        for (int trial = 0; trial < 24; ++trial) {
            harness_.step(1 + trial % 5);
            c.act(board);
            phases.insert(std::lround(
                engine::Director::getInstance()->getScheduler()->timeToNext(board, c.timer) * 1e6));
            const std::uint64_t before = harness_.frameCount();
            while (!c.answered(board) && harness_.frameCount() - before < 60) harness_.step(1);
            EXPECT_TRUE(c.answered(board)) << "trial " << trial;
            EXPECT_LE(static_cast<int>(harness_.frameCount() - before), limit) << "trial " << trial;
            if (c.undo) c.undo(board);
            EXPECT_EQ(board->m_iMovesLeft, 20) << "no move was played";
            harness_.wait(0.6);  // the new piece grows in, the board rests
        }
        EXPECT_GE(phases.size(), static_cast<std::size_t>(limit))
            << "the events cover the phases of the function";
    }
}
