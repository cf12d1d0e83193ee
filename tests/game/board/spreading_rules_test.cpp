// The rules of honey, brambles, butterflies, chameleons and bears on a model board without a
// scene: pieces are bare nodes on a bare layer, their overlays are the children the board gives.
#include "game/board/spreading_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/actions.h"
#include "engine/scene/node.h"
#include "game/board/board_tags.h"
#include "game/board/creature_rules.h"
#include "tests/game/board/board_model_env.h"

namespace {

// A model board whose every cell holds a plain fruit of colour 1, unless a case puts something
// else there.
struct ModelFixture {
    // Declared before the model, so the layer is built first and outlives the model when the
    // fixture is destroyed.
    engine::RefPtr<engine::Node> layer{engine::Node::create()};
    BoardModel model;

    ModelFixture() {
        model.layer = layer.get();
        for (int c = 0; c < kBoardCells; ++c) Put(c, 1);
    }
    // Clear has to come first: it finds the old node through the record that is overwritten below,
    // and without it two children of the layer would carry the same cell tag. The old piece's
    // overlays go with it, and ground, cover and parameter start afresh, so a case sets those
    // after its Put.
    engine::Node* Put(int cell, int code, int ground = 0) {
        Clear(cell);
        engine::Node* piece = engine::Node::create();
        layer->addChild(piece, -1, cell);
        model.cubes[cell] = CubeData{1, piece, code, ground, 0, 0, 0, 0};
        model.TagPiece(piece, cell);
        return piece;
    }
    // The cell must hold a piece, because its sprite is used without a check. Call it after the
    // last Put on that cell, or the overlay is lost with the replaced node.
    void Overlay(int cell, int child) {
        model.cubes[cell].m_pSprite->addChild(engine::Node::create(), 1, child);
    }
    // An empty cell (a hole waiting for the refill).
    void Hole(int cell) {
        // State 0 without a sprite marks a hole, whereas Off leaves a default record; the
        // butterfly cases use both, since a climb treats them alike.
        Clear(cell);
        model.cubes[cell] = CubeData{0, nullptr, 0, 0, 0, 0, 0, 0};
    }
    // A cell the level does not list.
    void Off(int cell) {
        Clear(cell);
        model.cubes[cell] = CubeData{};
    }
    // Takes the node off the layer but leaves the record as it was, so Hole, Off and Put each
    // write a new record straight afterwards.
    void Clear(int cell) {
        if (engine::Node* old = model.cubes[cell].m_pSprite.get()) old->removeFromParent();
    }
};

// A sequence of draws for the colour choice.
DrawAmong Draws(std::vector<int> values) {
    // The position sits behind a shared pointer so that copies of the returned function continue
    // one sequence. It starts over at the end, and each value is reduced modulo n: values 0 and 2
    // with n = 3 give 0, 2, 0, 2. An empty list gives 0 each time.
    auto at = std::make_shared<std::size_t>(0);
    return [values, at](int n) { return values.empty() ? 0 : values[(*at)++ % values.size()] % n; };
}

using SpreadingRules = BoardTest;

}  // namespace

TEST_F(SpreadingRules, HoneyTakesOnlyFreePlainFruitsBesideIt) {
    struct Case {
        const char* name;
        std::function<void(ModelFixture&)> setup;
        std::vector<int> sources;
        int honeyCells;
    };
    // SpreadNeighbours marks a missing neighbour with a negative number, which is skipped here;
    // without that check a cell at the edge would write outside the board.
    const auto walled = [](ModelFixture& f, int cell) {
        for (int n : SpreadNeighbours(cell))
            if (n >= 0) f.Put(n, -5);
    };
    const std::vector<Case> cases = {
        {"a fruit beside it", [](ModelFixture& f) { f.Put(20, ElementHoney); }, {20}, 1},
        {"a honey monster spreads as well", [](ModelFixture& f) { f.Put(20, ElementHoneyMonster); }, {20}, 1},
        {"only wrapped, locked and bomb fruits beside it",
         [](ModelFixture& f) {
             // Cell 20 has the neighbours 12, 21, 28 and 19. Each is refused for a different
             // reason, so the honey is counted but is no source.
             f.Put(20, ElementHoney);
             f.Overlay(12, board_tag::kWrapper);
             f.Overlay(21, board_tag::kLock);
             f.Overlay(28, board_tag::kBombNumber);
             f.Put(19, ElementChameleon + 1);  // not a plain fruit
         },
         {},
         1},
        {"a locked honey counts but does not spread",
         [](ModelFixture& f) {
             f.Put(20, ElementHoney);
             f.Overlay(20, board_tag::kLock);
         },
         {},
         1},
        {"the edge of a row is not a neighbour",
         [walled](ModelFixture& f) {
             // With eight cells to a row, cell 7 ends row 0 and cell 8 begins row 1. Cell 8 stays
             // a free fruit, so a scan that merely added 1 would wrongly report 7 as a source.
             f.Put(7, ElementHoney);
             walled(f, 7);  // 6 and 15 become stones; 8 is in the next row
         },
         {},
         1},
        {"a fruit carried by a road is not taken",
         [walled](ModelFixture& f) {
             f.Put(20, ElementHoney);
             walled(f, 20);
             // This must follow walled, which has just put a stone on 12. The fruit is plain and
             // would be taken but for the running action with the carry tag.
             f.Put(12, 2)->runAction(engine::DelayTime::create(5))->setTag(board_tag::kCarryAction);
         },
         {},
         1},
        {"two honey cells, one walled in",
         [walled](ModelFixture& f) {
             // Cell 40 is in column 0, so walling it in takes three stones: 32, 41 and 48. Cell 60
             // keeps its fruits and is the one source, while both cells count as honey.
             f.Put(40, ElementHoney);
             walled(f, 40);
             f.Put(60, ElementHoney);
         },
         {60},
         2},
    };
    for (const Case& c : cases) {
        ModelFixture f;
        c.setup(f);
        const HoneyScan scan = ScanHoney(f.model);
        EXPECT_EQ(scan.sources, c.sources) << c.name;
        EXPECT_EQ(scan.honeyCells, c.honeyCells) << c.name;
    }
    ModelFixture f;
    f.Put(20, ElementHoney);
    // With the stone below, the expected order is up, right, left; a caller that picks a target by
    // index depends on that order.
    f.Put(28, -5);
    EXPECT_EQ(HoneyTargets(f.model, 20), (std::vector<int>{12, 21, 19})) << "up, right, down, left";
}

TEST_F(SpreadingRules, BramblesWarnOrGrowWhereTheyMay) {
    ModelFixture f;
    BrambleCells brambles;
    brambles.set(30);
    // Around 30: 22 up, 31 right, 38 down, 29 left.
    f.Put(22, -5);                       // a stone refuses
    f.Put(31, ElementHoney);             // so does honey
    f.Overlay(38, board_tag::kWrapper);  // a wrapped piece is grown past, not onto
    f.Hole(29);                          // an empty cell can be grown into
    // Growth is stricter than candidacy: 22, 31 and the wrapped 38 all drop out and the hole at 29
    // remains.
    EXPECT_EQ(BrambleGrowthCells(f.model, brambles, 30), std::vector<int>{29});
    EXPECT_EQ(BrambleCandidates(f.model, brambles, 1), std::vector<int>{30}) << "29 and 38 are free";

    // A bramble whose piece carries the warning does not warn again, but may still grow.
    f.Overlay(30, board_tag::kBrambleWarning);
    // The last argument decides whether a bramble under a warned piece still counts: 0 leaves cell
    // 30 out, 1 lets it in.
    EXPECT_TRUE(BrambleCandidates(f.model, brambles, 0).empty());
    EXPECT_EQ(BrambleCandidates(f.model, brambles, 1), std::vector<int>{30});

    // Brambles all around and refusing codes leave nothing to do; cells off the board are skipped.
    ModelFixture g;
    BrambleCells corner;
    // The corner bramble at 0 borders 1 and 8, and the one at 1 borders 0, 2 and 9. Each of those
    // cells is a bramble or holds a refusing code.
    corner.set(0);
    corner.set(1);
    g.Put(8, ElementKeyCarrier);
    g.Put(9, ElementFishbowl);
    g.Put(2, ElementOre);
    EXPECT_TRUE(BrambleCandidates(g.model, corner, 1).empty());
    g.Off(8);
    g.Put(8, 3);
    // Set by hand after Put, which writes state 1. The cell now has a fruit's code but an
    // off-board state, and that separates the two functions: candidacy reads the code, growth also
    // respects the state.
    g.model.cubes[8].m_iState = -1;
    EXPECT_EQ(BrambleCandidates(g.model, corner, 1), std::vector<int>{0}) << "the code decides a candidate";
    EXPECT_TRUE(BrambleGrowthCells(g.model, corner, 0).empty()) << "but no bramble grows off the board";
}

TEST_F(SpreadingRules, AButterflyClimbsSwapsWaitsOrEscapes) {
    struct Case {
        const char* name;
        int butterfly;
        std::function<void(ModelFixture&)> setup;
        ButterflyStep::Kind kind;
        int cell;
    };
    const auto nothing = [](ModelFixture&) {};
    // One row up is the cell number minus 8, so column 3 reads 43, 35, 27, 19, 11, 3 from below. A
    // butterfly crosses at most two holes: from 43 over 35 and 27 it reaches 19, and from 19 over
    // 11 and 3 it escapes, but three holes above 27 make it wait. The cell is -1 unless the step
    // is a swap.
    const std::vector<Case> cases = {
        {"top row", 3, nothing, ButterflyStep::Escape, -1},
        {"a fruit above", 35, nothing, ButterflyStep::Swap, 27},
        {"row 1 below a hole", 11, [](ModelFixture& f) { f.Hole(3); }, ButterflyStep::Escape, -1},
        {"row 2 below two holes", 19,
         [](ModelFixture& f) {
             f.Hole(11);
             f.Hole(3);
         },
         ButterflyStep::Escape, -1},
        {"row 3 below three holes waits", 27,
         [](ModelFixture& f) {
             f.Hole(19);
             f.Hole(11);
             f.Hole(3);
         },
         ButterflyStep::Stay, -1},
        {"across a hole to the fruit two rows up", 35, [](ModelFixture& f) { f.Hole(27); },
         ButterflyStep::Swap, 19},
        {"across two holes to the fruit three rows up", 43,
         [](ModelFixture& f) {
             f.Hole(35);
             f.Hole(27);
         },
         ButterflyStep::Swap, 19},
        {"a cell off the board is a hole", 11, [](ModelFixture& f) { f.Off(3); }, ButterflyStep::Escape, -1},
        {"a stone above", 35, [](ModelFixture& f) { f.Put(27, -6); }, ButterflyStep::Stay, -1},
        {"honey above", 35, [](ModelFixture& f) { f.Put(27, ElementHoney); }, ButterflyStep::Stay, -1},
        {"a locked fruit above", 35, [](ModelFixture& f) { f.Overlay(27, board_tag::kLock); },
         ButterflyStep::Stay, -1},
        {"a bramble warning above", 35, [](ModelFixture& f) { f.Overlay(27, board_tag::kBrambleWarning); },
         ButterflyStep::Stay, -1},
        {"another butterfly above", 35, [](ModelFixture& f) { f.Put(27, ElementPest + 2); },
         ButterflyStep::Stay, -1},
        {"a fishbowl above", 35, [](ModelFixture& f) { f.Put(27, ElementFishbowl); }, ButterflyStep::Stay,
         -1},
        {"a bear's cell above", 35, [](ModelFixture& f) { f.Put(27, 19); }, ButterflyStep::Stay, -1},
        {"a chameleon above", 35, [](ModelFixture& f) { f.Put(27, ElementChameleon + 3); },
         ButterflyStep::Swap, 27},
    };
    for (const Case& c : cases) {
        ModelFixture f;
        // Placed before the case's setup, which changes the cells above it; a setup that wrote to
        // the butterfly's own cell would replace it.
        f.Put(c.butterfly, ElementPest);
        c.setup(f);
        const ButterflyStep step = ButterflyMove(f.model, c.butterfly);
        EXPECT_EQ(step.kind, c.kind) << c.name;
        EXPECT_EQ(step.cell, c.cell) << c.name;
    }
}

TEST_F(SpreadingRules, ASwapCarriesEachPiecesCodeParameterAndCountdown) {
    ModelFixture f;
    engine::Node* butterfly = f.Put(35, ElementPest + 1);
    engine::Node* bomb = f.Put(27, 3);
    // Parameter 6 and countdown 4 differ from the butterfly's 0 and -1, so a value left behind by
    // the swap shows up on either side.
    f.model.cubes[27].m_iParam = 6;
    f.model.bombCount[27] = 4;
    f.model.SwapPieces(35, 27);
    // SwapPieces is followed by retagging both nodes here, before PieceAt is asked; a caller has
    // to keep each node's tag equal to its cell in the same way.
    butterfly->setTag(27);
    bomb->setTag(35);
    EXPECT_EQ(f.model.PieceAt(27), butterfly);
    EXPECT_EQ(f.model.cubes[27].m_iType, ElementPest + 1);
    EXPECT_EQ(f.model.bombCount[27], -1);
    EXPECT_EQ(f.model.cubes[27].m_iParam, 0);
    EXPECT_EQ(f.model.PieceAt(35), bomb);
    EXPECT_EQ(f.model.cubes[35].m_iType, 3);
    EXPECT_EQ(f.model.cubes[35].m_iParam, 6);
    EXPECT_EQ(f.model.bombCount[35], 4);
}

TEST_F(SpreadingRules, AChameleonTakesAnotherFilledLevelColour) {
    struct Case {
        const char* name;
        int colours[6];
        int current;
        std::vector<int> draws;
        int expected;
    };
    // Traced for colours 1, 2, 3 with current 1: draw 0 gives 1, which is refused, and draw 2
    // gives 3. Draws index the filled slots alone: in 0, 5, 0, 2 the filled list is 5, 2, so draw
    // 1 gives 2. When every draw returns the current colour, the search must still end, and the
    // colour stays.
    const std::vector<Case> cases = {
        {"the first other colour drawn", {1, 2, 3, 0, 0, 0}, 1, {0, 2}, 3},
        {"a draw of the same colour is drawn again", {1, 2, 3, 0, 0, 0}, 2, {1, 1, 0}, 1},
        {"a single colour is kept", {4, 0, 0, 0, 0, 0}, 4, {0}, 4},
        {"empty slots are never taken", {0, 5, 0, 2, 0, 0}, 5, {1}, 2},
        {"the draws run out and the last is taken", {1, 2, 0, 0, 0, 0}, 1, {0, 0, 0}, 1},
        {"no colour at all keeps the colour", {0, 0, 0, 0, 0, 0}, 3, {0}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChameleonNewColour(c.colours, c.current, Draws(c.draws)), c.expected) << c.name;
}

TEST_F(SpreadingRules, NewButterfliesComeInAtKeyGatesBelowTheSecondRow) {
    ModelFixture f;
    // Cells 8 and 15 lie in row 1 and are too high, and 30 is taken out below. That leaves eleven
    // gates for nine places, so 16 and 23, the last in the scan, are cut off.
    for (int c : {8, 15, 16, 23, 30, 40, 41, 42, 43, 44, 45, 46, 47, 60}) f.Put(c, 2, GroundKeyGate);
    f.model.cubes[30].m_iType = 17;  // a block's cell is not replaced
    // Scanned from 71 down, rows 2 to 8, the first nine.
    EXPECT_EQ(ButterflyEntryCells(f.model), (std::vector<int>{60, 47, 46, 45, 44, 43, 42, 41, 40}));
    f.Put(12, ElementPest + 3);
    // The butterfly's own cell counts as well. Cell 36 is 12 plus three rows of 8 and still sees
    // it; 44 is one row further and does not.
    EXPECT_TRUE(ButterflyInColumnAbove(f.model, 12));
    EXPECT_TRUE(ButterflyInColumnAbove(f.model, 36)) << "three rows above";
    EXPECT_FALSE(ButterflyInColumnAbove(f.model, 44)) << "four rows above";
    EXPECT_FALSE(ButterflyInColumnAbove(f.model, 13));
}

// ---- bears -----------------------------------------------------------------------------------

TEST_F(SpreadingRules, BearsStartWithTheirHitPoints) {
    struct Case {
        bool big;
        int bears;
        int newest;
        int hits;
    };
    // Big bears have 60 hit points alone and 55 in company, whatever the level. For two small
    // bears the level matters, 30 on level 13 and 40 on level 14, while three have 35 on both
    // levels tried.
    for (const Case& c : std::vector<Case>{{true, 1, 1, 60},
                                           {true, 2, 1, 55},
                                           {true, 6, 30, 55},
                                           {false, 1, 14, 40},
                                           {false, 2, 14, 40},
                                           {false, 2, 13, 30},
                                           {false, 3, 14, 35},
                                           {false, 3, 5, 35}})
        EXPECT_EQ(BearHitPoints(c.big, c.bears, c.newest), c.hits)
            << (c.big ? "big" : "small") << " of " << c.bears << " on level " << c.newest;
}

namespace {

// Lays out a two by two block whose anchor is the top left cell, with codes 16 to 19 at offsets 0,
// 1, 8 and 9. The anchor must not be in the last column or the last row, or the block would wrap
// or leave the board.
void SmallBear(ModelFixture& f, int anchor, bool louver = true) {
    const int codes[4] = {16, 17, 18, 19};
    const int at[4] = {0, 1, 8, 9};
    for (int k = 0; k < 4; ++k) f.Put(anchor + at[k], codes[k]);
    // Set after the pieces, because Put resets the cover. Without the louver the same four codes
    // count as a colour obstacle and not as a bear.
    if (louver) f.model.cubes[anchor].m_iCover = CoverLouver;
}

}  // namespace

TEST_F(SpreadingRules, AChainIsAimedAtTheBearBesideItsFirstFreeCell) {
    struct Case {
        const char* name;
        std::function<void(ModelFixture&)> setup;
        std::vector<int> chain;
        int expected;
    };
    const std::vector<Case> cases = {
        {"a bear anchored at cell 0", [](ModelFixture& f) { SmallBear(f, 0); }, {2, 10, 18}, 0},
        {"beside a body cell below", [](ModelFixture& f) { SmallBear(f, 36); }, {53, 52, 51}, 36},
        {"no block beside the chain", [](ModelFixture& f) { SmallBear(f, 36); }, {0, 1, 2}, kNoMonsterTarget},
        {"a colour obstacle beside an earlier cell stops the search",
         [](ModelFixture& f) {
             // Chain cell 2 touches the uncovered block at 1, which ends the search with no
             // target, although 28, later in the chain, lies right above the bear at 36.
             SmallBear(f, 0, false);
             SmallBear(f, 36);
         },
         {2, 3, 4, 12, 20, 28, 35},
         kNoMonsterTarget},
        {"a locked chain cell is passed over",
         [](ModelFixture& f) {
             SmallBear(f, 0, false);
             SmallBear(f, 36);
             // The same board and chain as the case before; the lock on 2 alone makes the search
             // go on, so it gets to the bear at 36.
             f.Overlay(2, board_tag::kLock);
         },
         {2, 3, 4, 12, 20, 28, 35},
         36},
        {"the chain ends at its first value off the board",
         [](ModelFixture& f) { SmallBear(f, 36); },
         {0, 1, -1, 35},
         kNoMonsterTarget},
    };
    for (const Case& c : cases) {
        ModelFixture f;
        c.setup(f);
        std::vector<int> chain = c.chain;
        // Padding with -1 gives the function the full array length it is told to expect, and ends
        // the chain after its last real cell. In the last case the -1 comes early, so 35, which is
        // beside the bear, is not looked at.
        chain.resize(kBoardCells, -1);
        // The caller decides what makes a chain cell unusable. Here that is a lock or a wrapper,
        // and a cell without a piece is not held.
        const auto held = [&f](int cell) {
            const engine::Node* piece = f.model.cubes[cell].m_pSprite.get();
            return piece &&
                   (piece->getChildByTag(board_tag::kLock) || piece->getChildByTag(board_tag::kWrapper));
        };
        EXPECT_EQ(ChainAimAnchor(f.model, chain.data(), kBoardCells, held), c.expected) << c.name;
    }
    ModelFixture f;
    SmallBear(f, 0);
    SmallBear(f, 60);
    SmallBear(f, 54);
    EXPECT_EQ(BearAnchors(f.model), (std::vector<int>{60, 54, 0})) << "bottom row first, left to right";
}

TEST_F(SpreadingRules, TheLandingJitterStaysWithinFourWithoutOverflow) {
    struct Case {
        int value;
        int jitter;
    };
    // Four times the value wraps as a 32-bit product; the remainder keeps its sign.
    for (const Case& c : std::vector<Case>{{0, 0},
                                           {1, 4},
                                           {2, 3},
                                           {5, 0},
                                           {0x20000000, -3},
                                           {INT_MAX, -4},
                                           {0x3fffffff, -4},
                                           {0x40000000, 0}})
        EXPECT_EQ(BearLandingJitter(c.value), c.jitter) << c.value;
    int low = 0, high = 0;
    for (int k = 0; k < 4000; ++k) {
        // Small values keep the product positive; the other two ranges wrap it to negative
        // numbers. Both signs are needed for the checks below, which want -4 and 4 to be reached
        // and not merely kept within.
        for (int v : {k, INT_MAX - k, 0x30000000 + k}) {
            low = std::min(low, BearLandingJitter(v));
            high = std::max(high, BearLandingJitter(v));
        }
    }
    EXPECT_EQ(low, -4);
    EXPECT_EQ(high, 4);
}

TEST_F(SpreadingRules, AFruitLandsOnTheSideOfTheBearItCameFrom) {
    const engine::Vec2 bear(200, 300);
    struct Case {
        const char* name;
        bool big;
        engine::Vec2 fruit;
        engine::Vec2 landing;
    };
    // The last three arguments are the landing x for a small bear hit from the right, 258, and the
    // jitters 2 and -3. A big bear's points lie 50 to either side: from x 300 the fruit lands at
    // 250, 332 without jitter, but from 220, left of 250, at 252, 319. For a small bear hit from
    // the right the x jitter is subtracted, giving 256.
    const std::vector<Case> cases = {
        {"big, from the left", true, {100, 100}, {150 + 2, 300 + 32 - 3 - 10}},
        {"big, from the right and still right of the point", true, {300, 100}, {250, 332}},
        {"big, from the right but left of the point", true, {220, 100}, {250 + 2, 300 + 32 - 3 - 10}},
        {"small, from the left", false, {150, 100}, {200 + 2, 300 - 20 - 3}},
        {"small, straight below", false, {200, 100}, {202, 277}},
        {"small, from the right", false, {300, 100}, {258 - 2, 277}},
    };
    for (const Case& c : cases) {
        const engine::Vec2 at = BearLandingPoint(bear, c.fruit, c.big, 258, 2, -3);
        EXPECT_FLOAT_EQ(at.x, c.landing.x) << c.name;
        EXPECT_FLOAT_EQ(at.y, c.landing.y) << c.name;
    }
}

TEST_F(SpreadingRules, ABearReactsByItsHitPointsAndTheChainsAimedAtIt) {
    struct Case {
        int hits;
        int targeted;
        int draw;
        BearReaction reaction;
    };
    // At 0 or less the bear leaves. Up to 12 it strikes, except after one or two chains. Above 12,
    // three or six chains give an unhurt strike, which goes before the rule for even counts; with
    // 0, 2 or 4 chains the draw picks between angry and tap, and one or five give nothing.
    const std::vector<Case> cases = {
        {0, 3, 0, BearReaction::Leave},         {-1, 1, 0, BearReaction::Leave},
        {12, 0, 0, BearReaction::Strike},       {5, 3, 0, BearReaction::Strike},
        {12, 1, 0, BearReaction::None},         {12, 2, 0, BearReaction::None},
        {13, 3, 0, BearReaction::StrikeUnhurt}, {40, 6, 1, BearReaction::StrikeUnhurt},
        {13, 0, 0, BearReaction::Angry},        {13, 2, 1, BearReaction::Angry},
        {13, 4, 2, BearReaction::Tap},          {13, 1, 0, BearReaction::None},
        {30, 5, 0, BearReaction::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BearReactionOf(c.hits, c.targeted, c.draw), c.reaction)
            << c.hits << " hit points, " << c.targeted << " chains, draw " << c.draw;
}

TEST_F(SpreadingRules, TheStrikeWrapsFiveFreshFruitsAndAlwaysEnds) {
    // Picks repeat without end, so a strike that waited for five successes would hang in the cases
    // where too few fruits are free; the function has to stop by itself.
    const auto sequence = [](std::vector<int> cells) {
        auto at = std::make_shared<std::size_t>(0);
        return [cells, at] { return cells[(*at)++ % cells.size()]; };
    };
    const auto none = [](int) { return false; };
    struct Case {
        const char* name;
        std::vector<int> picks;
        std::function<bool(int)> wrapped;
        int unwrapped;
        std::vector<int> expected;
    };
    // A wrapped or repeated pick does not use up one of the five, but a pick without a fruit does:
    // 72 is past the last cell, 71, so 72, 3, 72, 4, 72 is a full strike that wraps two. The count
    // of unwrapped fruits is a second limit, and it can be too high, as in the case that says 10
    // while all are wrapped.
    const std::vector<Case> cases = {
        {"five fruits", {3, 4, 5, 6, 7, 8}, none, 60, {3, 4, 5, 6, 7}},
        {"a wrapped pick is drawn again",
         {3, 9, 4, 9, 5, 6, 7},
         [](int c) { return c == 9; },
         60,
         {3, 4, 5, 6, 7}},
        {"a fruit picked twice is wrapped once", {3, 3, 4, 5, 6, 7}, none, 60, {3, 4, 5, 6, 7}},
        {"a pick that finds no fruit counts", {72, 3, 72, 4, 72}, none, 60, {3, 4}},
        {"every fruit wrapped already", {3, 4, 5}, [](int) { return true; }, 0, {}},
        {"wrapped fruits only, though some were counted free", {3, 4, 5}, [](int) { return true; }, 10, {}},
        {"it stops when the free fruits are used up", {3, 4, 3, 4}, none, 2, {3, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseStrikeCells(sequence(c.picks), c.wrapped, c.unwrapped), c.expected) << c.name;
}
