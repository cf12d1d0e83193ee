// The conveyor roads' rules over a bare model: which paths a layout of road codes gives, which
// picture each road cell shows, and the roll that moves every piece with its records.
#include "game/board/road_paths.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "game/board/board_model.h"
#include "tests/game/board/board_model_env.h"

namespace {

// A model whose every cell is on the board and empty, with the given grounds; the cells of
// `outside` are not part of the level.
BoardModel RoadModel(const std::map<int, int>& grounds, const std::vector<int>& outside = {}) {
    BoardModel model;
    // State 0 is an empty cell of the board and -1 a cell outside the level, so the outside cells
    // are marked last. They keep their ground: in the case with 25 outside, that cell still holds
    // road code 11 and only its state ends the walk from 26.
    for (CubeData& cube : model.cubes) cube.m_iState = 0;
    for (const auto& [cell, ground] : grounds) model.cubes[cell].m_iGround = ground;
    for (int cell : outside) model.cubes[cell].m_iState = -1;
    return model;
}

// One layout and the full list of paths expected from it. `grounds` maps a cell to its ground
// code, and cells left out of it have no road. Each path lists its cells in the direction of
// travel.
struct PathCase {
    const char* name;
    std::map<int, int> grounds;
    std::vector<int> outside;
    std::vector<RoadPath> paths;
};

}  // namespace

// Cells count row by row, eight to a row, so a road left steps by -1, right by +1, up by -8 and
// down by +8. In the case where a road joins a loop, the walk goes 9, 10, 11, 19, 18; the next
// step up leads back to 10, which is already in the path, so it stops there.
TEST(RoadPaths, LayoutsGiveTheirPathsOnceFromTheirStart) {
    const std::vector<PathCase> cases = {
        {"a straight road left is stored from its start", {{26, 11}, {25, 11}, {24, 11}}, {}, {{26, 25, 24}}},
        {"a straight road down", {{3, 14}, {11, 14}, {19, 14}}, {}, {{3, 11, 19}}},
        {"a closed loop from its first cell",
         {{10, 12}, {11, 14}, {19, 11}, {18, 13}},
         {},
         {{10, 11, 19, 18}}},
        {"a single road cell is no path", {{30, 12}}, {}, {}},
        {"a road carrying a ground reads as its road", {{40, 113}, {41, 12}}, {}, {{40, 41}}},
        {"a road running into the side of another ends before it",
         {{2, 14}, {10, 14}, {18, 14}, {9, 12}},
         {},
         {{2, 10, 18}}},
        {"a left step does not wrap into the row above", {{8, 11}, {7, 11}}, {}, {}},
        {"a still road is a start that moves nothing", {{20, 15}, {21, 12}, {22, 12}}, {}, {{21, 22}}},
        {"a road joining a loop stops before the cells it passed",
         {{9, 12}, {10, 12}, {11, 14}, {19, 11}, {18, 13}},
         {},
         {{9, 10, 11, 19, 18}}},
        {"a cell outside the level ends the walk", {{26, 11}, {25, 11}, {24, 11}}, {25}, {}},
        {"two roads, in the order the build meets them",
         {{60, 11}, {59, 11}, {5, 14}, {13, 14}},
         {},
         {{5, 13}, {60, 59}}},
    };
    for (const PathCase& c : cases) {
        const BoardModel model = RoadModel(c.grounds, c.outside);
        // The lists are compared whole, so both the order of the paths and the order of cells
        // within each one count.
        EXPECT_EQ(FindRoadPaths(model), c.paths) << c.name;
    }
}

TEST(RoadPaths, RoadCodesAndTheGroundsTheyCarry) {
    struct Case {
        int ground;
        int road;
        std::pair<int, int> split;
    };
    // From 101 on, the tens digit picks the road and the units digit is the ground carried: 125
    // gives road 11 + 2 = 13 over ground 5. 100 is the exception: it reads as no road and stays
    // unsplit, like plain ground 42.
    const Case cases[] = {
        {11, 11, {11, 0}},  {14, 14, {14, 0}},  {20, 20, {20, 0}},  {100, 0, {100, 0}}, {101, 11, {11, 1}},
        {113, 12, {12, 3}}, {125, 13, {13, 5}}, {136, 14, {14, 6}}, {0, 0, {0, 0}},     {42, 0, {42, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoadOfGround(c.ground), c.road) << c.ground;
        EXPECT_EQ(SplitRoadGround(c.ground), c.split) << c.ground;
    }
    EXPECT_EQ(RoadNextCell(11, 26), 25);
    EXPECT_EQ(RoadNextCell(11, 24), -1);  // column 0
    EXPECT_EQ(RoadNextCell(12, 31), -1);  // column 7
    EXPECT_EQ(RoadNextCell(13, 3), -1);   // row 0
    EXPECT_EQ(RoadNextCell(14, 70), -1);  // row 8
    // A still road answers with its own cell, which sets it apart from the -1 of a step off the
    // board or of no road.
    EXPECT_EQ(RoadNextCell(16, 30), 30);
    EXPECT_EQ(RoadNextCell(0, 30), -1);
    // Offsets are x, then y with y growing upwards, so the road up (13) gives +25 although its
    // cell number falls by 8.
    EXPECT_EQ(RoadExitOffset(11), std::make_pair(-25, 0));
    EXPECT_EQ(RoadExitOffset(13), std::make_pair(0, 25));
    EXPECT_EQ(RoadExitOffset(15), std::make_pair(0, 0));
}

TEST(RoadPaths, EachRoadCellShowsThePictureOfItsTurn) {
    struct Case {
        const char* name;
        std::map<int, int> grounds;
        int cell;
        int picture;
    };
    // Four corners in one loop, 10, 11, 19, 18 and back to 10, so each direction is seen once with
    // a neighbour feeding it from the side.
    const std::map<int, int> loop = {{10, 12}, {11, 14}, {19, 11}, {18, 13}};
    // A straight or lone road shows its code less 10, and so do the still roads (17 gives 7).
    // Pictures 5 to 12 are also the turns, chosen by the cell that feeds the road and not by the
    // one it leads to: 29 runs into a road up yet keeps picture 1, while 28, fed from the left,
    // shows 7.
    const std::vector<Case> cases = {
        {"inside a straight road left", {{26, 11}, {25, 11}, {24, 11}}, 25, 1},
        {"right, turning down below", loop, 10, 12},
        {"down, coming from the left", loop, 11, 6},
        {"left, coming from above", loop, 19, 8},
        {"up, coming from the right", loop, 18, 10},
        {"right, coming down from above", {{4, 14}, {12, 12}, {13, 12}}, 12, 9},
        {"left, fed from below", {{30, 11}, {29, 11}, {38, 13}}, 30, 5},
        {"left into a road up", {{29, 11}, {28, 13}, {20, 13}}, 29, 1},
        {"up, turning from the left", {{27, 12}, {28, 13}, {20, 13}}, 28, 7},
        {"down, turning from the right", {{21, 14}, {22, 11}, {29, 14}}, 21, 11},
        {"a lone road right", {{40, 113}}, 40, 2},
        {"a lone road up", {{44, 13}}, 44, 3},
        {"a lone road down", {{44, 14}}, 44, 4},
        {"a still road", {{44, 17}}, 44, 7},
        {"the last still picture", {{44, 20}}, 44, 10},
        {"a road picture only", {{44, 100}}, 44, 90},
        {"no road", {{44, 3}}, 44, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoadPictureNumber(RoadModel(c.grounds), c.cell), c.picture) << c.name;
}

// A model of a board layer whose road cells hold pictures with records, countdowns and parameters.
class RoadRoll : public BoardTest {
protected:
    // Needs `layer_` to be set first, since the piece is added to it. A `bomb` of -1 means no
    // countdown.
    engine::Node* Put(BoardModel& model, int cell, int code, int bomb = -1, int param = 0) {
        engine::Node* piece = engine::Node::create();
        layer_->addChild(piece, -1, cell);
        model.cubes[cell].m_iState = 1;
        model.cubes[cell].m_pSprite = piece;
        model.cubes[cell].m_iType = code;
        model.cubes[cell].m_iParam = param;
        model.bombCount[static_cast<std::size_t>(cell)] = bomb;
        // The record is keyed by the piece and not by its cell, while state, type, parameter and
        // countdown are stored per cell and have to be moved by the roll.
        model.fruits[piece] = FruitData{code, 0, 0, 0};
        model.TagPiece(piece, cell);
        return piece;
    }
    engine::Node* layer_ = nullptr;
};

// Every piece goes one cell on with its tag, records, countdown and parameter; the last comes
// round to the start; an empty cell travels like a piece; cover, ground and centre stay.
TEST_F(RoadRoll, PiecesTravelWithEverythingTheyCarry) {
    layer_ = engine::Node::create();
    BoardModel model = RoadModel({{26, 11}, {25, 11}, {24, 11}});
    model.layer = layer_;
    // Cover and centre get values on road cells so that a roll which moved the whole cell would be
    // caught.
    model.cubes[25].m_iCover = CoverLouver;
    model.cubes[26].m_iPosX = 123;
    engine::Node* bomb = Put(model, 26, 3, 4, 2);
    // Cell 25 is left empty between the two pieces, so one roll shows a piece stepping on, an
    // empty cell stepping on and the end coming round.
    engine::Node* last = Put(model, 24, -5);
    const std::vector<RoadPath> paths = FindRoadPaths(model);
    ASSERT_EQ(paths, (std::vector<RoadPath>{{26, 25, 24}}));

    RollRoadPaths(model, paths);
    EXPECT_EQ(model.PieceAt(25), bomb);
    EXPECT_EQ(bomb->getTag(), 25);
    EXPECT_EQ(model.cubes[25].m_iType, 3);
    EXPECT_EQ(model.cubes[25].m_iParam, 2);
    EXPECT_EQ(model.bombCount[25], 4);
    EXPECT_EQ(model.LinkColorAt(25), 3);
    EXPECT_EQ(model.cubes[24].m_iState, 0);  // the empty cell came on from 25
    EXPECT_EQ(model.cubes[24].m_pSprite, nullptr);
    EXPECT_EQ(model.bombCount[24], -1);
    EXPECT_EQ(model.PieceAt(26), last);
    EXPECT_EQ(model.cubes[26].m_iType, -5);
    // The countdown of 4 that stood here went on with its piece, and the -1 of the piece from 24
    // has to overwrite it.
    EXPECT_EQ(model.bombCount[26], -1);
    EXPECT_EQ(model.cubes[25].m_iCover, CoverLouver);
    EXPECT_EQ(model.cubes[26].m_iPosX, 123);
    EXPECT_EQ(model.cubes[26].m_iGround, 11);
}

TEST_F(RoadRoll, ALoopComesBackAfterAFullTurnAndCellsOffTheBoardEndAPath) {
    layer_ = engine::Node::create();
    BoardModel model = RoadModel({{10, 12}, {11, 14}, {19, 11}, {18, 13}});
    model.layer = layer_;
    const int loop[] = {10, 11, 19, 18};
    std::vector<engine::Node*> pieces;
    for (int k = 0; k < 4; ++k) pieces.push_back(Put(model, loop[k], k + 1));
    const std::vector<RoadPath> paths = FindRoadPaths(model);
    RollRoadPaths(model, paths);
    // The remainder closes the loop: piece 3 leaves 18 and lands on 10.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(model.PieceAt(loop[(k + 1) % 4]), pieces[k]) << k;
    // One roll is already done, so three more make four, the length of the loop, and bring each
    // piece home. The same paths serve every roll because the grounds stay in place.
    for (int turn = 1; turn < 4; ++turn) RollRoadPaths(model, paths);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(model.PieceAt(loop[k]), pieces[k]) << k;

    // A path cut short by a cell off the board rolls only its cells on the board.
    RollRoadPaths(model, {{10, 11, 99, 19}});
    // 99 is beyond the 72 cells and ends the path, leaving 10 and 11 to swap their pieces. Cell 19
    // is on the board but comes after 99, so it keeps its piece.
    EXPECT_EQ(model.PieceAt(11), pieces[0]);
    EXPECT_EQ(model.PieceAt(10), pieces[1]);
    EXPECT_EQ(model.PieceAt(19), pieces[2]);
}
