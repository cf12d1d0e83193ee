// The rhythm of play as a player meets it: the board started through its own schedule answers a
// finger and a hole within the interval its function repeats at, whatever frame they come on.
// The limits are the game's numbers (the chain check every 0.02 s, the refill every 0.09 s), not
// read back from the board: a slower schedule fails here.
#include <cmath>
#include <functional>
#include <set>

#include "board_model_env.h"
#include "engine/director/director.h"
#include "engine/director/scheduler.h"

using PlayRhythm = BoardTest;

TEST_F(PlayRhythm, TheBoardAnswersWithinItsIntervalOnEveryFramePhase) {
    // Top-row cell 3: a new piece comes straight in, so the refill's answer is one scan.
    constexpr int kCell = 3;
    struct Case {
        const char* what;
        const char* timer;
        double interval;  // seconds
        std::function<void(ModelBoard*)> act;
        std::function<bool(ModelBoard*)> answered;
        std::function<void(ModelBoard*)> undo;
    } cases[] = {
        {"a finger on a piece is linked by the chain check", "PlayingGameScene::Check_Fruit_Cut", 0.02,
         [this](ModelBoard* b) { harness_.touchDown(b->CellCentre(kCell)); },
         [](ModelBoard* b) { return b->m_iChainLength >= 1; },
         [this](ModelBoard* b) { harness_.touchUp(b->CellCentre(kCell)); }},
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
        std::set<long> phases;  // time to the function's next call as the event comes, in microseconds
        for (int trial = 0; trial < 24; ++trial) {
            harness_.step(1 + trial % 5);
            phases.insert(std::lround(
                engine::Director::getInstance()->getScheduler()->timeToNext(board, c.timer) * 1e6));
            const std::uint64_t before = harness_.frameCount();
            c.act(board);
            while (!c.answered(board) && harness_.frameCount() - before < 60) harness_.step(1);
            EXPECT_TRUE(c.answered(board)) << "trial " << trial;
            EXPECT_LE(static_cast<int>(harness_.frameCount() - before), limit) << "trial " << trial;
            if (c.undo) c.undo(board);
            harness_.wait(0.6);  // the new piece grows in, the board rests
        }
        EXPECT_GE(phases.size(), static_cast<std::size_t>(limit))
            << "the events cover the phases of the function";
    }
}
