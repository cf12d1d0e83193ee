// Releasing a chain and clearing its pieces: short chains are undone, a move is spent, pieces go
// one by one, overlays break instead of the piece, the score rises, and a loop leaves a bee.
#include "board_model_env.h"
#include "engine/base/ref.h"

namespace {

// Asks the scheduler whether the SetStartDrop entry is still registered. The tests take that entry
// as the sign that a released chain's turn end is still to come, so the string must match the
// scheduled name exactly.
bool TurnEndPending(PlayingGameScene* board) {
    return board->isScheduled(std::string("PlayingGameScene::SetStartDrop"));
}

}  // namespace

using Clearing = BoardTest;

// Cells are numbered row by row, eight to a row, so 0 and 8 are neighbours in column 0, both of
// colour 1. Two matching pieces are one short of a chain that counts, so the release has to put
// everything back.
TEST_F(Clearing, AChainOfTwoIsUndoneAndCostsNothing) {
    ModelBoard* board = Start(PlainLevel(BoardLine(StripeColour)));
    Chain({0, 8});
    EXPECT_EQ(board->m_iMovesLeft, 20);
    EXPECT_EQ(board->m_iScore, 0);
    EXPECT_EQ(board->m_iClearing, 0);
    EXPECT_EQ(board->PieceAt(0)->getChildByTag(22), nullptr);
    EXPECT_EQ(board->PieceAt(8)->getChildByTag(22), nullptr);
    EXPECT_EQ(board->getChildByTag(201), nullptr);
    // Slots of the chain hold cell indices, and 0 is a real cell, so -1 is what marks an empty
    // slot.
    EXPECT_EQ(board->m_iChainCell[0], -1);
    harness_.step(2);
    EXPECT_FALSE(TurnEndPending(board)) << "the turn end ran at once";
}

// Cell 0 goes at the release, cell 8 after 0.12 s and cell 16 after 0.24 s. The look at 0.3 s
// therefore finds all three gone, and the one at 0.5 s comes after the turn end at 0.36 s.
TEST_F(Clearing, AChainOfThreeSpendsOneMoveAndClearsOneCellEvery012Seconds) {
    ModelBoard* board = Start(PlainLevel(BoardLine(StripeColour)));
    Chain({0, 8, 16});
    EXPECT_EQ(board->m_iMovesLeft, 19);
    EXPECT_EQ(board->m_iMovesUsed, 1);
    // The moves left are held by the board and by GlobalData as well, and a spent move has to
    // lower both.
    EXPECT_EQ(GlobalData::instance()->GetLimitMoves(), 19);
    EXPECT_EQ(board->m_iClearing, 1);
    EXPECT_TRUE(TurnEndPending(board));
    EXPECT_EQ(board->m_Cubes[0].m_iState, 0) << "the first cell goes at once";
    EXPECT_EQ(board->m_Cubes[16].m_iState, 1);
    harness_.wait(0.3);
    EXPECT_EQ(board->m_Cubes[16].m_iState, 0);
    EXPECT_EQ(board->m_iScore, 30);
    harness_.wait(0.2);
    EXPECT_FALSE(TurnEndPending(board));
    EXPECT_EQ(board->m_iClearing, 0);
    EXPECT_EQ(board->m_iQuestTally[MissionQuestFruit1], 3);
}

// The n-th piece cleared since the last release scores 10 + 10 * min(n / 5, 5): 10 for the
// first four, 10 more from every fifth on, 60 from the 25th; a release starts the count again.
TEST_F(Clearing, PieceScoresRiseWithEveryFiveClearedAndStopAtSixty) {
    ModelBoard* board = Start(PlainLevel(BoardLine(StripeColour)));
    // The rows build on each other: the board and the count of cleared pieces carry over, so the
    // piece numbers must ascend. Example for row 9: four pieces at 10 and five at 20 give 40 + 100
    // = 140.
    struct Case {
        int pieces, last, total;  // pieces cleared in a row, what the last one scored, the score
    } cases[] = {{1, 10, 10},   {4, 10, 40},   {5, 20, 60},    {9, 20, 140},  {10, 30, 170},
                 {24, 50, 740}, {25, 60, 800}, {30, 60, 1100}, {41, 60, 1760}};
    int cleared = 0;
    for (const Case& c : cases) {
        int before = board->m_iScore;
        for (; cleared < c.pieces; ++cleared) {
            // Taken again ahead of each clear, so that after the loop the difference is the score
            // of the last piece alone.
            before = board->m_iScore;
            board->FruitCutedBow(board->PieceAt(cleared));
        }
        EXPECT_EQ(board->m_iScore - before, c.last) << "piece " << c.pieces;
        EXPECT_EQ(board->m_iScore, c.total) << "after " << c.pieces << " pieces";
    }
    // Cells 48, 56 and 64 of column 0 and 65 and 57 of column 1: five of colour 1 still standing.
    const int before = board->m_iScore;
    Chain({48, 56, 64, 65, 57});
    harness_.wait(1.0);
    // The release has set the count back, so the pieces score 10, 10, 10, 10 and 20. Had it
    // carried on from 41, each would have scored 60.
    EXPECT_EQ(board->m_iScore - before, 4 * 10 + 20);
}

// Code 7 at cell 8 is a locked fruit that links as colour 1. Its turn in the chain uses up the
// lock, so only cells 0 and 16 score, which gives 20 rather than 30.
TEST_F(Clearing, ALockedFruitInAChainLosesOnlyItsLock) {
    ModelBoard* board = Start(PlainLevel(BoardLine([](int c) { return c == 8 ? 7 : StripeColour(c); })));
    engine::Node* locked = board->PieceAt(8);
    Chain({0, 8, 16});
    harness_.wait(0.5);
    ASSERT_EQ(locked->getParent(), board) << "the piece stays on the board";
    EXPECT_EQ(locked->getChildByTag(300), nullptr);
    ASSERT_NE(board->FruitRecordOf(locked), nullptr);
    // The piece's tag is the cell it is in now. It is read afresh because the piece may have
    // dropped from cell 8 once cell 16 below it was emptied.
    EXPECT_EQ(board->m_Cubes[locked->getTag()].m_iType, 1);
    EXPECT_EQ(board->m_iScore, 20) << "the lock scores nothing";
    EXPECT_EQ(board->m_iQuestTally[MissionQuestFrame], 1);
}

// The chain runs round a square of colour 1 and ends on the cell it began with. The piece of that
// first cell survives the clear, so the pointer taken before the chain still refers to it
// afterwards.
TEST_F(Clearing, AClosedLoopLeavesABeePieceInItsFirstCell) {
    ModelBoard* board = Start(PlainLevel(BoardLine(StripeColour)));
    engine::Node* bee = board->PieceAt(0);
    Chain({0, 1, 9, 8, 0});
    EXPECT_EQ(board->m_iLoopCell, 0);
    harness_.wait(0.8);
    ASSERT_EQ(bee->getParent(), board);
    // An opacity of 254 is one step below fully opaque, which the eye can't tell apart, so the
    // value itself has to be checked.
    EXPECT_EQ(bee->getOpacity(), 254);
    EXPECT_EQ(bee->getChildByTag(22), nullptr);
    EXPECT_EQ(board->m_Cubes[bee->getTag()].m_iType, 1);
    EXPECT_EQ(board->m_iMovesLeft, 19);
    ExpectModelConsistent();
}

// The ice node's tag is 800 plus its cell, so 840 belongs to cell 40. Each clear of the cell takes
// one layer and counts once for the ice quest, which makes 2 in the end.
TEST_F(Clearing, TwoLayersOfIceBreakOneClearAtATime) {
    ModelBoard* board =
        Start(PlainLevel(BoardLine(StripeColour, [](int c) { return c == 40 ? GroundDoubleIce : 0; })));
    ASSERT_NE(board->getChildByTag(840), nullptr);
    board->FruitCutedBow(board->PieceAt(40));
    ASSERT_NE(board->getChildByTag(840), nullptr);
    EXPECT_EQ(board->getChildByTag(840)->getChildByTag(22), nullptr);
    // The piece was cleared directly, without a chain, so the test starts the refill by hand. The
    // second layer needs a new piece in cell 40 to be cleared.
    board->m_iRefillIdle = 0;
    harness_.wait(1.5);
    ASSERT_NE(board->PieceAt(40), nullptr);
    board->FruitCutedBow(board->PieceAt(40));
    EXPECT_EQ(board->getChildByTag(840), nullptr);
    EXPECT_EQ(board->m_iQuestTally[MissionQuestIce], 2);
}

TEST_F(Clearing, AClearOfNothingIsIgnored) {
    ModelBoard* board = Start(PlainLevel(BoardLine(StripeColour)));
    board->FruitCutedBow(nullptr);
    engine::Node* loose = engine::Node::create();
    // Tag 300 lies outside the cells 0 to 71, so this child of the board stands for no piece.
    loose->setTag(300);
    board->addChild(loose);
    board->FruitCutedBow(loose);
    board->FruitCutedBow(board->getChildByTag(9000));  // a tile has no piece record
    EXPECT_EQ(board->m_iScore, 0);
    EXPECT_EQ(board->m_Cubes[0].m_iState, 1);
}

TEST_F(Clearing, FruitsOfATargetColourFlyToTheirCounter) {
    LevelRecordText record = PlainLevel(BoardLine(StripeColour));
    // The text holds pairs of target kind and count: here three fruits of colour 1.
    record["NumOfTarget"] = "1,3";
    ModelBoard* board = Start(record);
    // A weak reference doesn't keep the piece alive, so the test can see when the board has let go
    // of it.
    engine::WeakRef<engine::Node> first = board->PieceAt(0);
    Chain({0, 8, 16});
    harness_.wait(0.1);
    // The first piece has left its cell, which stays empty while the turn clears, and is on its
    // way to the counter.
    EXPECT_EQ(board->PieceAt(0), nullptr);
    EXPECT_EQ(board->m_Cubes[0].m_iState, 0);
    ASSERT_NE(first.get(), nullptr);
    EXPECT_EQ(first->getParent(), board);
    // A piece in flight gives up its cell number, so a lookup by cell can't find it although it is
    // still a child of the board.
    EXPECT_EQ(first->getTag(), -1);
    EXPECT_GE(first->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(board->m_iTargetLeft[0], 3) << "nothing has arrived yet";
    harness_.wait(3.0);
    // The count falls as fruits arrive, not as they are cleared: it was still 3 after the first
    // one had left its cell.
    EXPECT_EQ(board->m_iTargetLeft[0], 0);
    EXPECT_EQ(first.get(), nullptr) << "the piece went at the counter";
    ExpectModelConsistent();
}

// The ninth cell of the chain, index 8, brings the marker. The finger stays down between Trace and
// Release, so the chain can be shortened and extended again before the move is spent.
TEST_F(Clearing, ALongChainsStormMarkerEndsWithTheTurn) {
    ModelBoard* board = Start(PlainLevel(BoardLine(StripeColour)));
    Trace({0, 8, 16, 24, 32, 40, 48, 56, 64});
    ASSERT_NE(board->m_pRedMarker, nullptr);
    EXPECT_EQ(board->m_iRedMarkerIndex, 8);
    harness_.touchMove(board->CellCentre(56));  // backing over the marker's cell removes it
    harness_.wait(0.05);
    EXPECT_EQ(board->m_pRedMarker, nullptr);
    harness_.touchMove(board->CellCentre(64));
    harness_.wait(0.05);
    ASSERT_NE(board->m_pRedMarker, nullptr);
    Release(64);
    EXPECT_EQ(board->m_iMovesLeft, 19);
    harness_.wait(1.5);
    EXPECT_EQ(board->m_pRedMarker, nullptr);
    EXPECT_NE(board->m_pStormKnife, nullptr) << "the marker has become a storm";
    // Nine cells put the turn end at 1.08 s, yet at 1.5 s the board still counts as clearing,
    // because the storm holds the turn open.
    EXPECT_EQ(board->m_iClearing, 1);
    harness_.wait(1.0);
    EXPECT_EQ(board->m_pStormKnife, nullptr);
    EXPECT_EQ(board->m_iClearing, 0) << "the turn is over, so the refill runs";
    harness_.wait(3.0);
    for (int c = 0; c < kBoardCells; ++c) EXPECT_EQ(board->m_Cubes[c].m_iState, 1) << c;
    ExpectModelConsistent();
}

// The mark sits on cell 8, but the blast is aimed from the head of the chain, cell 16. Its preview
// is tagged 700 plus the cell, hence 716.
TEST_F(Clearing, ALineMarkFiresFromTheChainsLastCellAtTheRelease) {
    ModelBoard* board =
        Start(PlainLevel(BoardLine(StripeColour, nullptr, nullptr, [](int c) { return c == 8 ? 5 : 0; })));
    Trace({0, 8, 16});
    harness_.wait(0.1);
    EXPECT_EQ(board->m_iRowBlastCell[0], 16);
    EXPECT_NE(board->getChildByTag(716), nullptr);
    Release(16);
    for (int c = 0; c < kBoardCells; ++c) EXPECT_EQ(board->getChildByTag(700 + c), nullptr) << c;
    EXPECT_EQ(board->m_iLineState, -2);
    EXPECT_EQ(board->m_iRowBlastCell[0], -1);
    // Without the blast, cell 16 would wait 0.24 s for its place in the chain. Being empty right
    // at the release shows that the row cleared it.
    EXPECT_EQ(board->m_Cubes[16].m_iState, 0) << "the head went off with the row";
}

// A cleared coconut scores nothing and leaves its crack; the next clear of that cell collects it,
// also when the piece cleared there is a coconut again, which then leaves a crack of its own.
TEST_F(Clearing, ACoconutsCrackIsCollectedByTheNextClearOfItsCell) {
    LevelRecordText record =
        PlainLevel(BoardLine([](int c) { return CellColumn(c) == 0 ? 14 : StripeColour(c); }));
    record["NumOfTarget"] = "11,5";
    ModelBoard* board = Start(record);
    const auto cracks = [board] {
        int n = 0;
        // Cracks are tagged 1800 plus the cell. They are counted one by one because an old and a
        // new crack would share tag 1864, and a lookup by tag returns just one node.
        for (engine::Node* child : board->getChildren()) n += child->getTag() == 1864;
        return n;
    };
    board->FruitCutedBow(board->PieceAt(64));
    EXPECT_EQ(board->m_iScore, 0);
    EXPECT_EQ(cracks(), 1);
    harness_.wait(1.0);
    EXPECT_EQ(board->m_iTargetLeft[0], 5) << "the crack waits for the next clear";

    board->m_iRefillIdle = 0;
    harness_.wait(1.5);
    ASSERT_NE(board->PieceAt(64), nullptr);
    ASSERT_EQ(board->LinkColorAt(64), 14) << "the coconut above fell in";
    board->FruitCutedBow(board->PieceAt(64));
    EXPECT_EQ(cracks(), 1) << "the earlier crack went, the new one stays";
    harness_.wait(3.0);
    EXPECT_EQ(board->m_iTargetLeft[0], 4);

    board->m_iRefillIdle = 0;
    harness_.wait(1.5);
    board->FruitCutedBow(board->PieceAt(64));
    harness_.wait(3.0);
    // The count trails the clears by one, since each clear collects the crack of the one before:
    // three clears take it from 5 to 3.
    EXPECT_EQ(board->m_iTargetLeft[0], 3);
}

// With m_iBlastTime set to 1, a clear spares ice that is itself a target, as with kind 20, while
// ice on a level with another target still breaks at once.
TEST_F(Clearing, IceThatATargetCountsStaysWhileTheEndBonusSkipsTheTargets) {
    struct Case {
        const char* targets;
        bool iceLeft;
    } cases[] = {{"20,3", true}, {"1,30", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targets);
        LevelRecordText record =
            PlainLevel(BoardLine(StripeColour, [](int x) { return x == 40 ? GroundIce : 0; }));
        record["NumOfTarget"] = c.targets;
        ModelBoard* board = Start(record);
        board->m_iBlastTime = 1;
        board->FruitCutedBow(board->PieceAt(40));
        EXPECT_EQ(board->getChildByTag(840) != nullptr, c.iceLeft);
        board->m_iBlastTime = 0;
    }
}

// The delay is 0.12 s for each cell of the chain, so 3, 5 and 9 cells give 0.36, 0.60 and 1.08 s.
// Looking 0.05 s before and after pins the moment down from both sides.
TEST_F(Clearing, TheTurnEndWaitsForTheLastCellOfTheChain) {
    struct Case {
        std::vector<int> chain;
        double delay;
    } cases[] = {
        {{0, 8, 16}, 0.36},
        {{0, 8, 16, 24, 32}, 0.60},
        {{0, 8, 16, 24, 32, 40, 48, 56, 64}, 1.08},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chain.size());
        ModelBoard* board = Start(PlainLevel(BoardLine(StripeColour)));
        Chain(c.chain);
        harness_.wait(c.delay - 0.05);
        EXPECT_TRUE(TurnEndPending(board));
        harness_.wait(0.1);
        EXPECT_FALSE(TurnEndPending(board));
    }
}

// Each ring kind has eight flyer tags, 1100 to 1107 for ring 15 and 1200 to 1207 for ring 25. With
// seven taken the fairy gets the last one; with eight taken the ring goes without leaving a fairy.
TEST_F(Clearing, LightRingsLeaveFairiesWhileFlyerTagsAreFree) {
    struct Case {
        int ringTag, taken;
        bool flyer;
    } cases[] = {{15, 0, true}, {15, 7, true}, {15, 8, false}, {25, 8, false}, {25, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ring " << c.ringTag << " with " << c.taken << " tags taken");
        ModelBoard* board = Start(PlainLevel(BoardLine(StripeColour)));
        const int base = c.ringTag == 15 ? 1100 : 1200;
        // Empty nodes occupy the first tags. They don't add to m_iFairyWaiting, so the count shows
        // the new fairy alone.
        for (int k = 0; k < c.taken; ++k) {
            engine::Node* waiting = engine::Node::create();
            board->addChild(waiting, 3, base + k);
        }
        board->AddLightOnFruit(64, c.ringTag);
        ASSERT_NE(board->PieceAt(64)->getChildByTag(c.ringTag), nullptr);
        board->FruitCutedBow(board->PieceAt(64));
        EXPECT_EQ(board->m_iFairyWaiting, c.flyer ? 1 : 0);
        if (c.flyer) {
            EXPECT_NE(board->getChildByTag(base + c.taken), nullptr);
        }
    }
}

// A fairy is dispatched once the board is at rest and carries its target's tag on the way; the
// board counts it as waiting until it has landed on its fruit, and stops soon after.
TEST_F(Clearing, AFairyOnItsWayKeepsTheBoardWaitingUntilItLands) {
    ModelBoard* board = Start(PlainLevel(BoardLine(StripeColour)));
    board->AddLightOnFruit(8, 15);
    Chain({0, 8, 16});
    // The handle turns empty once the node is gone, which is how the loops below notice the
    // landing without touching a dead node.
    engine::NodeHandle<> fairy;
    for (int i = 0; i < 60 && !fairy; ++i) {
        harness_.step(1);
        fairy = board->getChildByTag(1100);
    }
    ASSERT_TRUE(fairy) << "the ring left no fairy";
    EXPECT_EQ(board->m_iFairyWaiting, 1);
    for (int i = 0; i < 600 && fairy && fairy->getTag() == 1100; ++i) harness_.step(1);
    ASSERT_TRUE(fairy) << "the fairy went without being sent";
    ASSERT_NE(fairy->getTag(), 1100) << "the fairy was never sent";
    // A sent fairy is tagged 1100 plus its target cell, so tag 1142 would mean cell 42.
    const int target = fairy->getTag() - 1100;
    ASSERT_TRUE(target >= 0 && target < 72) << fairy->getTag();
    int flightFrames = 0;
    // The count is checked ahead of each step, so the frame in which the fairy lands is not held
    // to it. The limit of 600 frames keeps a fairy that never lands from hanging the test.
    for (; fairy && flightFrames < 600; ++flightFrames) {
        EXPECT_EQ(board->m_iFairyWaiting, 1) << "frame " << flightFrames << " of the flight to " << target;
        harness_.step(1);
    }
    ASSERT_FALSE(fairy) << "the fairy never landed";
    EXPECT_GT(flightFrames, 1);
    harness_.wait(0.1);
    EXPECT_EQ(board->m_iFairyWaiting, 0) << "target " << target;
}
