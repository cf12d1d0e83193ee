#pragma once
// The colour ball's rules that need no scene: the cells a ball recolours and how long it waits
// for them, which pieces its rays reach and how a ray is turned and stretched, when two balls
// meet, the order in which two met balls clear the whole board, the finale's timings and what a
// pair ending takes off the colour-ball targets. The board layer applies them with its pictures;
// tests, the benchmark and tools call them directly.
#include <array>
#include <vector>

#include "engine/base/geometry.h"
#include "game/board/board_codes.h"

struct BoardModel;

namespace colour_ball {

// Two balls whose centres lie closer than this meet and clear the whole board.
inline constexpr float kMeetDistance = 90.0f;
// The length of a ray at scale 1.
inline constexpr float kRayLength = 284.0f;
// The game's own degrees per radian for the rays' turn.
inline constexpr float kDegreesPerRadian = 57.29747f;
// The balls a turn records; a further ball is counted but not recorded.
inline constexpr int kRecordedBalls = 4;
// The pair cell is raised by this once the two balls met.
inline constexpr int kMetMark = 100;

// The cells a ball at `cell` recolours, in the order it takes them: the row below (left, middle,
// right), its own row (left, itself, right), the row above (left, middle, right). A cell must lie
// on the board; the left and right neighbours must also lie in the ball's row, while the
// diagonals are taken by index alone, so at the board's edges they reach the far end of a row.
std::vector<int> RecolourCells(int cell);

// The index neighbours of `cell` (offsets -9, -8, -7, -1, +1, +7, +8, +9, by index alone) that lie
// on the board and hold a code above 0. The ball waits 0.12 s for each between its two steps.
int BusyNeighbours(const BoardModel& model, int cell);

// The colour a piece's code gives a ray: the code itself below 41, else its last digit.
inline constexpr int RayColour(int code) {
    return code < 41 ? code : code % 10;
}

// A ray reaches a piece of the ball's colour; once a second ball is recorded (a pair), the pair's
// ball reaches every piece of colour 1..6.
inline constexpr bool IsRayTarget(int code, int ballColour, bool pair) {
    const int colour = RayColour(code);
    return colour == ballColour || (pair && colour >= 1 && colour <= 6);
}

// The colour a ray shows for a piece: code - 1 for a plain fruit, -1 for anything else (the board
// draws one of the six then).
inline constexpr int RayColourIndex(int code) {
    return code >= 1 && code <= 6 ? code - 1 : -1;
}

// How a ray from the ball to its piece is laid: the node's rotation in degrees (clockwise, so the
// negated angle counter-clockwise from the x axis) and its x scale.
struct RayShape {
    float rotation = 0;
    float scaleX = 0;
};
RayShape RayShapeBetween(engine::Vec2 ball, engine::Vec2 piece);

// The ball at `ball` meets the ball whose cell centre is `pairCentre`.
inline bool BallsMeet(engine::Vec2 ball, engine::Vec2 pairCentre) {
    return ball.distance(pairCentre) < kMeetDistance;
}

// The whole-board clear of two met balls at pair cell p: the cells p, p - 1, ..., 0 that hold a
// piece, each with its step (the piece waits step x 0.02 s), then the cells p + 1, ..., 71 with
// their own steps. `longestRun` is the larger of the two runs' lengths.
struct WholeBoardClear {
    struct Entry {
        int cell;
        int step;
    };
    std::vector<Entry> order;
    int longestRun = 0;
};
WholeBoardClear WholeBoardClearFrom(int pairCell, const std::array<bool, kBoardCells>& present);

// The times of a finale, in seconds from its start: the reset of the balls' state and the turn
// end after it.
struct FinaleTimes {
    float reset = 0;
    float turnEnd = 0;
};
// The rays' finale over `marked` pieces, cleared 0.02 s apart.
FinaleTimes RayFinaleTimes(int marked);
// The whole-board clear whose longer run holds `longestRun` pieces.
FinaleTimes WholeBoardTimes(int longestRun);

// The cells recorded for the turn's balls (-1 for a free slot).
using BallCells = std::array<int, kRecordedBalls>;
int RecordedBalls(const BallCells& cells);

// What a pair ending does to the level's targets: a double-rainbow slot (14) with a count above 0
// loses one, a colour-ball slot (13) with a count of 1 or more loses one per recorded ball, never
// more than it still needs. `changed` marks the slots whose count moved, `met` those that reached
// 0 now (the level then asks for the decision).
struct PairTally {
    std::array<bool, 4> changed{};
    std::array<bool, 4> met{};
    bool anyMet() const { return met[0] || met[1] || met[2] || met[3]; }
};
PairTally LowerPairTargets(const int* kinds, int* counts, int slots, int balls);

}  // namespace colour_ball
