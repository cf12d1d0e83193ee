#pragma once
// The conveyor roads' rules that need no scene: what a road ground code means, which picture a
// road cell shows, the paths the pieces travel along, and the roll that moves every piece of a
// path one cell on (the last one coming round to the start). The board layer asks them with its
// model; tests, the host and the benchmark ask them with any model.
#include <utility>
#include <vector>

#include "game/board/board_codes.h"
#include "game/board/board_tags.h"

struct BoardModel;

// At most this many paths roll; the rest of a board's roads stand still.
inline constexpr int kMaxRoadPaths = board_tag::kRoadPaths;

using RoadPath = std::vector<int>;

// The road a ground code is: 11..20 as they are, a road carrying a ground (101..199) the road it
// carries; 0 for any other ground (the still road picture 100 included).
int RoadOfGround(int ground);
// A road that moves its pieces (11 left, 12 right, 13 up, 14 down) or stands still (15..19).
inline constexpr bool IsPathRoad(int road) {
    return road >= 11 && road <= 19;
}
// The cell a road sends its piece to, the cell itself for a still road, -1 for no road or a
// step off the board (a left or right step never leaves the row).
int RoadNextCell(int road, int cell);

// A road carrying a ground split into the two: (road, ground drawn under it). Codes up to 100
// are no such road: (code, 0).
std::pair<int, int> SplitRoadGround(int ground);

// The number of the "transfer_%d.png" picture a road cell shows, from its own road and its
// neighbours' (roads carrying grounds read as the road they carry); 0 for a cell without one.
int RoadPictureNumber(const BoardModel& model, int cell);

// Walks the road from `start` as the pieces would go, appending the cells to `path` (which
// starts as [start]). True when the walk came back to `start`: a closed loop. The walk ends at a
// cell that is no road, off the board or outside the level, at a still road, in front of a road
// fed from behind along its own direction, and before any cell it has already passed, so every
// walk ends.
bool WalkRoad(const BoardModel& model, int start, RoadPath& path);

// The cell is a road's start: no other road feeds it (still roads are always starts).
bool IsRoadStart(const BoardModel& model, int cell);

// The path found from `cell`, or an empty one when the cell is no road, already stands on one
// of `found`, is fed by another road, or its path would have a single cell. `loop`, when given,
// tells whether the walk from the cell closed a loop.
RoadPath RoadPathFrom(const BoardModel& model, int cell, const std::vector<RoadPath>& found,
                      bool* loop = nullptr);

// Every path of the board, in the order the build finds them (cells 0..71 of the level).
std::vector<RoadPath> FindRoadPaths(const BoardModel& model);

// The offset a piece leaves its road's last cell by (and, negated, enters a road's start by):
// 25 units in the road's direction, (0, 0) for a still road. Design units, y up.
std::pair<int, int> RoadExitOffset(int road);

// One roll: along each of the first kMaxRoadPaths paths, every cell takes what the cell before
// it held (state, picture with its tag, code, parameter, countdown), the first cell what the last
// held. Cover, ground and centre stay with the cells. A cell outside the board ends its path.
void RollRoadPaths(BoardModel& model, const std::vector<RoadPath>& paths);
