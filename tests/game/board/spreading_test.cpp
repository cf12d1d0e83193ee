// Honey, brambles, snails, chameleons and butterflies on a board played through real touches:
// what each does between moves, and the two ways they lose a level.
#include <cstdlib>
#include <set>

#include "engine/armature/armature.h"
#include "game/shell/global_data.h"
#include "tests/game/board/spreading_env.h"

namespace {

// Returns the cells in a set, so that a later state can be compared with an earlier one by
// membership as well as by size. Holes and cells off the board are left out by the state check.
std::set<int> CellsOf(PlayingGameScene* board, int code) {
    std::set<int> cells;
    for (int c = 0; c < kBoardCells; ++c)
        if (board->m_Cubes[c].m_iState == 1 && board->m_Cubes[c].m_iType == code) cells.insert(c);
    return cells;
}

using Spreading = SpreadingBoardTest;

}  // namespace

// Honey waits for the first move, then takes one fruit beside it after each move; a move that
// destroys a honey cell lets none spread.
TEST_F(Spreading, HoneySpreadsAfterAMoveUnlessAHoneyCellWasDestroyed) {
    // The board draws random numbers, so a fixed seed keeps the choice of neighbour and the
    // refilled fruits the same from run to run.
    std::srand(5);
    ModelBoard* board = Start(LevelWith({{36, ElementHoney}}, "-10,9"));
    // Cell 36 is in column 4. Avoiding columns 3 to 5 keeps chains from touching the honey and
    // keeps its neighbours from falling.
    MoveOutside({3, 4, 5});
    EXPECT_EQ(CountCells(ElementHoney), 1) << "not after the first move";
    // The first move merely arms the spread, which is why a second move is needed before a new
    // honey cell is expected.
    EXPECT_EQ(board->m_iHoneyMaySpread, 1);

    MoveOutside({3, 4, 5});
    const std::set<int> honey = CellsOf(board, ElementHoney);
    ASSERT_EQ(honey.size(), 2u);
    int grown = -1;
    for (int c : honey)
        if (c != 36) grown = c;
    EXPECT_TRUE(grown == 28 || grown == 37 || grown == 44 || grown == 35) << grown;
    EXPECT_EQ(board->m_iTargetLeft[0], 2) << "the counter shows the honey";
    ASSERT_NE(board->PieceAt(grown), nullptr);
    EXPECT_EQ(board->FruitRecordOf(board->PieceAt(grown))->m_iType, ElementHoney);
    ExpectModelConsistent();

    // A chain with a cell beside a honey cell destroys it; nothing spreads after that move.
    const std::vector<int> chain = [&] {
        // Tries chains that run right or down, which is enough to find one. The step of 1 can run
        // over the end of a row, so AreNeighbours checks each link, and IsBoardCell comes first in
        // the condition so that a number past 71 is not used as an index.
        for (int a = 0; a < kBoardCells; ++a)
            for (int b : {a + 1, a + 8})
                for (int c : {b + 1, b + 8}) {
                    const std::vector<int> cells{a, b, c};
                    bool beside = false, ok = true;
                    for (int x : cells) {
                        if (!IsBoardCell(x) || !IsPlainFruit(board->m_Cubes[x].m_iType) ||
                            board->LinkColorAt(x) != board->LinkColorAt(a) ||
                            (x == b && !AreNeighbours(a, b)) || (x == c && !AreNeighbours(b, c)))
                            ok = false;
                        for (int h : honey)
                            if (IsBoardCell(x) &&
                                (x == h - 8 || x == h + 8 || (x == h - 1 && CellColumn(h) > 0) ||
                                 (x == h + 1 && CellColumn(h) < 7)))
                                beside = true;
                    }
                    if (ok && beside) return cells;
                }
        return std::vector<int>{};
    }();
    ASSERT_EQ(chain.size(), 3u);
    Chain(chain);
    harness_.wait(3.0);
    const std::set<int> after = CellsOf(board, ElementHoney);
    // Fewer cells alone would not rule out a spread in the same turn, so the loop below also
    // requires that each remaining cell was honey before.
    EXPECT_LT(after.size(), honey.size());
    for (int c : after) EXPECT_TRUE(honey.count(c)) << "honey spread to " << c << " after a honey cell went";
}

TEST_F(Spreading, ABrambleWarnsThePieceOnItOrGrowsIntoANeighbour) {
    // Whether the bramble warns or grows is left to chance, so several seeds are played and either
    // outcome is accepted, each with its own checks.
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::srand(seed);
        ModelBoard* board = Start(LevelWith({}, "1,40", {{36, GroundBramble}}));
        MoveOutside({3, 4, 5});
        const std::bitset<kBoardCells> brambles = [&] {
            std::bitset<kBoardCells> cells;
            // Each bramble is a child of the board tagged with kBramble plus its cell, so the
            // brambles are counted from the nodes and not from the cell records.
            for (int c = 0; c < kBoardCells; ++c)
                if (board->getChildByTag(board_tag::kBramble + c)) cells.set(static_cast<std::size_t>(c));
            return cells;
        }();
        const bool warned =
            board->PieceAt(36) && board->PieceAt(36)->getChildByTag(board_tag::kBrambleWarning);
        if (warned) {
            EXPECT_EQ(brambles.count(), 1u) << "seed " << seed;
        } else {
            ASSERT_EQ(brambles.count(), 2u) << "seed " << seed;
            EXPECT_TRUE(brambles.test(28) || brambles.test(37) || brambles.test(44) || brambles.test(35))
                << "seed " << seed;
        }
        // Gives the next round a fresh fixture. The SetUp after the last round is matched by the
        // TearDown that the test framework runs itself.
        TearDown();
        SetUp();
    }
}

// The last bramble cleared while its counter still needs more loses the level; the one that
// meets the target does not, though its counter is still in flight at the turn's end.
TEST_F(Spreading, TheLastBrambleGoneLosesOnlyWhileItsTargetIsUnmet) {
    struct Case {
        const char* targets;
        bool lost;
    };
    for (const Case& c : {Case{"10,5", true}, Case{"10,1", false}}) {
        ModelBoard* board = Start(LevelWith({}, c.targets, {{0, GroundBramble}}));
        // The chain runs down column 0 and starts on the bramble's cell, so this one move clears
        // the only bramble. With a target of 1 that is enough; with 5 it leaves four that can no
        // longer be had.
        Chain({0, 8, 16});
        harness_.wait(5.0);
        EXPECT_EQ(board->getChildByTag(board_tag::kBramble + 0), nullptr) << c.targets;
        EXPECT_EQ(board->m_iLevelEnd == LevelEnd::Bramble, c.lost) << c.targets;
        if (c.lost) {
            EXPECT_EQ(board->m_iLevelOver, 1);
            // The reason for the end is kept in two places: m_iLevelEnd names the bramble, while
            // the global fail type is the same FailMoves as for an escaped butterfly.
            EXPECT_EQ(GlobalData::instance()->GetFailType(), FailMoves);
        } else {
            EXPECT_EQ(board->m_iTargetLeft[0], 0);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(Spreading, AButterflyThatGetsOutAtTheTopLosesTheLevel) {
    ModelBoard* board = Start(LevelWith({{3, ElementPest + 1}}, "51,3"));
    EXPECT_EQ(board->m_iHasFlyers, 1);
    // The butterfly does not act after every move, so up to three are played. The loop has to stop
    // once the level is over, because touches are then off and MoveOutside would fail for want of
    // a counted move.
    for (int move = 0; move < 3 && board->m_iLevelOver == 0; ++move) MoveOutside({2, 3, 4});
    EXPECT_EQ(board->m_iLevelOver, 1);
    EXPECT_TRUE(board->m_iLevelEnd == LevelEnd::Butterfly);
    EXPECT_EQ(GlobalData::instance()->GetFailType(), FailMoves);
    EXPECT_FALSE(board->isTouchEnabled());
    EXPECT_EQ(CountCells(ElementPest + 1), 0);
    EXPECT_EQ(board->m_iPestsToCreate, 1) << "the escaped one is to come again";
    // Lets the refill run on after the loss: the hole at the top must be filled, yet the butterfly
    // still owed must not come in with it.
    harness_.wait(2.0);
    EXPECT_EQ(board->m_Cubes[3].m_iState, 1) << "its cell was refilled";
    EXPECT_EQ(board->m_iPestsToCreate, 1) << "nothing comes in while the level's end runs";
    ExpectModelConsistent();
}

// A butterfly climbs by changing places with the piece above, which takes its countdown and
// record along.
TEST_F(Spreading, AButterflyClimbsPastACountdownBombThatKeepsItsCountdown) {
    ModelBoard* board = Start(LevelWith({{35, ElementPest + 2}, {27, ElementCountdownBomb + 1}}, "51,3"));
    ASSERT_GE(board->m_iBombCount[27], 1);
    // Ends as soon as the butterfly is at 27. One more turn could carry it further up and spoil
    // the checks on 35 and 27.
    for (int move = 0; move < 3 && !IsPest(board->m_Cubes[27].m_iType); ++move) MoveOutside({2, 3, 4});
    ASSERT_TRUE(IsPest(board->m_Cubes[27].m_iType));
    engine::Node* bomb = board->PieceAt(35);
    ASSERT_NE(bomb, nullptr);
    // The cell holds the bomb's plain colour, 2, while the piece's own record keeps the bomb code.
    // After the swap both must have moved to 35, or the fruit would lose its bomb.
    EXPECT_EQ(board->m_Cubes[35].m_iType, 2);
    EXPECT_EQ(board->FruitRecordOf(bomb)->m_iType, ElementCountdownBomb + 1);
    // A lower bound, not the starting value, since moves are played between the start and the
    // swap.
    EXPECT_GE(board->m_iBombCount[35], 1);
    EXPECT_NE(bomb->getChildByTag(board_tag::kBombNumber), nullptr);
    // The butterfly brings its own -1 to the cell; a countdown left behind at 27 would belong to a
    // piece without a bomb.
    EXPECT_EQ(board->m_iBombCount[27], -1);
    EXPECT_EQ(board->FruitRecordOf(board->PieceAt(27))->m_iType, ElementPest + 2);
    EXPECT_FLOAT_EQ(bomb->getPositionY(), board->CellCentre(35).y);
    ExpectModelConsistent();
}

TEST_F(Spreading, AChameleonTakesAnotherColourOfTheLevel) {
    std::srand(3);
    ModelBoard* board = Start(LevelWith({{35, ElementChameleon}}, "1,40"));
    EXPECT_EQ(board->m_iHasFlyers, 2);
    // Stops at the first change of colour, because a further turn could change it again, even back
    // to the first.
    for (int move = 0; move < 3 && board->m_Cubes[35].m_iType == ElementChameleon; ++move)
        MoveOutside({2, 3, 4});
    const int code = board->m_Cubes[35].m_iType;
    EXPECT_TRUE(code >= 42 && code <= 44) << "another colour of the level's four: " << code;
    engine::Node* chameleon = board->PieceAt(35);
    ASSERT_NE(chameleon, nullptr);
    EXPECT_EQ(board->FruitRecordOf(chameleon)->m_iType, code);
    // The link colour is the code less 40, so a chameleon with code 43 links with fruits of colour
    // 3.
    EXPECT_EQ(board->LinkColorAt(35), code - 40);
    harness_.wait(1.0);
    EXPECT_EQ(chameleon->getOpacity(), 255) << "it fades back in";
}

TEST_F(Spreading, ASnailKnockedOutOfItsShellCrawlsBack) {
    ModelBoard* board = Start(LevelWith({{36, ElementSnail}}, "-46,2"));
    Chain({29, 37, 45});  // colour 3; 37 is beside the snail
    harness_.wait(3.0);
    // Out of its shell, or back in already when its hit effect was over at the snail step.
    const int afterHit = board->m_Cubes[36].m_iType;
    EXPECT_TRUE(afterHit == ElementSnailOut || afterHit == ElementSnail) << afterHit;
    // The second move gives the snail another turn without hitting it again, so by now both
    // possible states after the hit must have ended inside the shell.
    MoveOutside({3, 4, 5});
    EXPECT_EQ(board->m_Cubes[36].m_iType, ElementSnail);
    engine::Node* snail = board->PieceAt(36);
    ASSERT_NE(snail, nullptr);
    EXPECT_EQ(board->FruitRecordOf(snail)->m_iType, ElementSnail);
    // The user value must be back at 0 along with the code, the record and the resting animation;
    // each of them is checked, as they are stored separately.
    EXPECT_EQ(snail->getUserValue(), 0);
    auto* armature = dynamic_cast<engine::Armature*>(snail->getChildByTag(board_tag::kAnimation));
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "Animation1") << "back in and resting";
    EXPECT_EQ(board->m_iTargetLeft[0], 2) << "a snail back in its shell is not collected";
}

// While the butterfly target needs more, a new butterfly comes in at a key gate below the
// second row, and becomes the piece of its cell.
TEST_F(Spreading, ANewButterflyComesInAtAKeyGate) {
    // The whole bottom row is made of gates, so the newcomer must turn up in one of the cells 64
    // to 71, whichever gate is chosen.
    std::vector<std::pair<int, int>> gates;
    for (int c = 64; c < 72; ++c) gates.emplace_back(c, GroundKeyGate);
    ModelBoard* board = Start(LevelWith({{51, ElementPest + 1}}, "51,5", gates));
    // Set by hand, so that a butterfly is owed without one having to be collected or to escape
    // first.
    board->m_iPestsToCreate = 1;
    for (int move = 0; move < 3 && board->m_iPestsToCreate > 0; ++move) MoveOutside({3});
    EXPECT_EQ(board->m_iPestsToCreate, 0);
    int cell = -1;
    for (int c = 64; c < 72; ++c)
        if (IsPest(board->m_Cubes[c].m_iType)) cell = c;
    ASSERT_NE(cell, -1) << "a butterfly in the bottom row";
    engine::Node* butterfly = board->PieceAt(cell);
    ASSERT_NE(butterfly, nullptr);
    EXPECT_EQ(board->FruitRecordOf(butterfly)->m_iType, board->m_Cubes[cell].m_iType);
    EXPECT_EQ(board->FruitRecordOf(butterfly)->m_iSubType, GroundKeyGate);
    // The newcomer's colour is not fixed, so all four butterfly codes are added up: the one from
    // the level and the new one make 2.
    EXPECT_EQ(CountCells(ElementPest + 1) + CountCells(ElementPest) + CountCells(ElementPest + 2) +
                  CountCells(ElementPest + 3),
              2)
        << "one more than there was";
    EXPECT_NE(butterfly->getChildByTag(board_tag::kColourLight), nullptr);
    EXPECT_EQ(board->getChildByTag(board_tag::kButterflyComing + cell), nullptr);
    EXPECT_EQ(board->m_iHasFlyers, 1);
    ExpectModelConsistent();
}

// A counted piece that lands while the escape's loss is pending does not call the loss off.
TEST_F(Spreading, APieceLandingAfterTheEscapeDoesNotCallTheLossOff) {
    // Two targets are set, so that the piece flown in below can count for the second one, index 1,
    // while the butterflies' target stays unmet.
    ModelBoard* board = Start(LevelWith({{3, ElementPest + 1}}, "51,3,1,60"));
    MoveOutside({2, 3, 4});  // the butterflies' turn comes after the second move
    const std::vector<int> chain = ChainOutside({2, 3, 4});
    ASSERT_EQ(chain.size(), 3u);
    Chain(chain);
    // The second move is played by hand and watched in steps of 0.02, for up to 4 seconds, to stop
    // close to the moment of the loss. MoveOutside would wait 3 seconds and could miss the time in
    // which the loss is pending.
    for (int k = 0; k < 200 && board->m_iLevelOver == 0; ++k) harness_.wait(0.02);
    ASSERT_TRUE(board->m_iLevelEnd == LevelEnd::Butterfly);
    engine::Node* token = engine::Node::create();
    token->setPosition(board->CellCentre(40));
    board->addChild(token, 3);
    // Sends a bare node on its way as a counted piece, so that its landing falls after the escape.
    // The level must stay over and the play check must stay unscheduled once it has landed.
    board->TheCutFlyToTarget(token, 40, 1);
    harness_.wait(3.0);
    EXPECT_EQ(board->m_iLevelOver, 1);
    EXPECT_FALSE(board->isScheduled("PlayingGameScene::Check_Fruit_Cut")) << "play stopped for the loss";
}
