#pragma once
// Where bees and rockets go, without a scene: the priority rule that picks their cell, the cells
// a rocket falls back to, the cross a rocket blasts, and the paths both fly. The rules read a
// snapshot of the board (FlySnapshot) and draw their random numbers through a function, so that
// the board, the tests and the benchmark call the same code.
#include <array>
#include <functional>
#include <vector>

#include "engine/base/geometry.h"
#include "game/board/board_codes.h"

// What the rules need to know of one cell.
struct FlyCell {
    int state = -1;            // the cell record's state: -1 no cell, 0 empty, 1 filled
    int code = 0;              // the cell record's code
    int bombCount = -1;        // the countdown of a bomb in the cell, -1 for none
    bool sprite = false;       // a piece picture carries the cell's tag
    bool aimed = false;        // a flyer, a bee or a rocket is on its way to the cell
    bool rocketAimed = false;  // a rocket is on its way to the cell
    bool carried = false;      // the piece rides a road
    bool ice = false;          // an ice picture lies on the cell
    bool crackedCoconut = false;
    bool lock = false;
    bool wrapper = false;
    bool highlight = false;  // the chain highlight, or the shine of a street light
    bool lineMark = false;   // a row or column mark
    bool bee = false;        // a bee piece
};

struct FlySnapshot {
    std::array<FlyCell, kBoardCells> cells{};
    // The level's target slots (at most three): their kinds and the counts still needed.
    int targetSlots = 0;
    std::array<int, 3> targetKind{};
    std::array<int, 3> targetLeft{};
    bool scoreGoal = false;  // the level is won by its score
};

// A random number as rand() gives it; the rules take n-way choices as draw() % n.
using FlyDraw = std::function<int()>;
int CRandDraw();

// The candidate lists of the priority rule, each in visiting order (cell 71 down to 0).
struct FlyTargetLists {
    std::vector<int> bombs;     // countdown bombs; a bomb at 1 is the only one listed
    std::vector<int> priority;  // key carriers (or the cell below them), ice, locks, targets of obstacles ...
    std::vector<int> targets;   // pieces of a colour a target slot still needs
    std::vector<int> obstacles;  // other obstacles and wrapped pieces
};
FlyTargetLists BuildFlyTargetLists(const FlySnapshot& board);

// The cell 0..71 a bee or a rocket flies to, or kBoardCells when there is none. Bombs come first
// (a bomb at 1 or 2 at once), then the priority, target and obstacle lists; with all of them
// empty, a plain piece drawn at random. Ten attempts at most.
int ChooseFlyTarget(const FlySnapshot& board, const FlyDraw& draw = CRandDraw);

// The cell a rocket chosen for t lands on: t when it holds a piece; else the first of t + 8,
// t + 24 and t + 48 that lies on the board, holds a piece and has no rocket on its way, then
// t + 80 when on the board with a piece; else a cell of the diagonal 0, 9, .. 63 drawn up to 20
// times. -1 when none is found: no rocket goes.
int RocketTargetCell(const FlySnapshot& board, int t, const FlyDraw& draw = CRandDraw);

// The cells a rocket landing on c blasts besides c: c - 8, c - 1, c + 1 and c + 8 as indices, so
// that at a row's end c + 1 is the first cell of the next row. Only cells on the board.
std::vector<int> RocketCrossCells(int c);

// The distance of two points in whole units (both truncated first).
int WholeUnitDistance(engine::Vec2 a, engine::Vec2 b);

// A launched bee first hops by (-50, -70): to the right instead when its target lies right of it
// (the bee then faces right), and up instead when the target lies below it, so that it swings
// into the curve to the target.
struct BeeHop {
    engine::Vec2 point;
    bool facesRight = false;
};
BeeHop BeeFirstHop(engine::Vec2 from, engine::Vec2 target);
// The curve from the hop to the target: a 170th of the distance in seconds, 0.5 to 1.6 s.
float BeeCurveSeconds(engine::Vec2 hop, engine::Vec2 target);
// A retried bee flies straight: a 300th of the distance in seconds, 0.8 to 1.8 s.
float BeeRetrySeconds(engine::Vec2 from, engine::Vec2 target);
// A bee with no target hovers 0.4, 0.55 or 0.7 s before it looks again.
float BeeHoverSeconds(int draw);

// A rocket's curve from F to T over the height H = max(F.y, T.y) + 300 + 20 * (1 + lift % 3),
// and the angle (degrees, clockwise from straight up) it turns to for its way down.
struct RocketCurve {
    engine::Vec2 control1;
    engine::Vec2 control2;
    engine::Vec2 end;
    float angle = 0;
};
RocketCurve RocketCurveOf(engine::Vec2 from, engine::Vec2 target, int lift);
