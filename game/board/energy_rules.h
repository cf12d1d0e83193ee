#pragma once
// The rules of the board's two meters and their flyers that need no scene: which fruit a flyer
// chooses, what an energy flyer adds to the circle, how the bee board counts, where a line-mark
// flyer lands when its fruit has gone, which cell a bee-making flyer turns, and the paths the
// flyers take. The board reads what they need off its pictures and hands it in as plain values.
#include <array>
#include <functional>

#include "engine/base/geometry.h"
#include "game/board/board_codes.h"

// ---- choosing a fruit for a flyer -------------------------------------------------------------

// What the choice needs to know of one cell.
struct FlyDotCell {
    bool piece = false;            // a picture carries the cell's tag
    bool record = false;           // the picture has a piece record
    int fruitCode = 0;             // the piece record's code
    int cubeState = 0;             // the cell record's state (1: a cell of the board with a piece)
    int cubeCode = 0;              // the cell record's code
    bool bee = false;              // the piece is a bee piece
    bool marked = false;           // a line mark, a highlight, a colour-ball effect or a storm mark
    bool moving = false;           // falling, or carried by a road or a portal
    bool aimedAt = false;          // a mark flyer, colour-ball or bee-making flyer, or a bee aims here
    bool startFlyerAimed = false;  // the level-start colour-ball flyer aims here
};

struct FlyDotBoard {
    std::array<FlyDotCell, kBoardCells> cells{};
    int fingerCell = -1;     // the cell under the finger; only above 0 keeps flyers off it
    bool fruitTree = false;  // a fruit tree stands on the board: colour 6 is not chosen by draw
    int generateSize = 0;    // entries of the level's "Generate" list (a pair is two)
    int generateFirst = 0;   // its first entry, the kind of a single pair
};

// A random plain fruit no flyer is aimed at: up to 70 draws that favour the middle of the board,
// then a scan in index order whose direction one more draw decides. kBoardCells when there is
// none. `draw` is the random source (the C library's rand in play).
int ChooseFlyDot(const FlyDotBoard& board, const std::function<int()>& draw);

// ---- the energy circle -------------------------------------------------------------------------

// What an energy flyer of `value` adds in a turn with `turnBlasts` big effects: ten more for
// every effect after the first.
int EnergyFlyerGain(int value, int turnBlasts);

enum class EnergyFill {
    Rising,           // below 100: the circle moves to the new energy
    HeldForTutorial,  // full during the tutorial step that shows the circle: no ball yet
    Full,             // a colour ball comes and the energy starts again at 0
};
struct EnergyArrival {
    int energy = 0;
    EnergyFill fill = EnergyFill::Rising;
};
// The energy after a flyer of `value` arrives; `tutorialHold` keeps a full circle from emptying.
EnergyArrival ArriveAtEnergyCircle(int energy, int value, int turnBlasts, bool tutorialHold);

// Seconds before the colour-ball flyer leaves a full circle: it waits while a pair of colour
// balls is still at work.
float ColorBallFlyDelay(int colorBallCount, int colorBallPair);

// Seconds an energy flyer takes over the distance between the two points (whole pixels).
float EnergyFlyerDuration(engine::Vec2 from, engine::Vec2 to);

// ---- the bee board -------------------------------------------------------------------------------

struct BeeBoardCount {
    int count = 0;    // the count shown after this fruit
    int percent = 0;  // count * 100 / need, 0 without a need
};
// One fruit of the energy colour reaches the bee board; a full board starts again from 0 first.
BeeBoardCount CountBeeLight(int count, int need);

// Bee-making flyers in one swarm.
int SwarmFlyers(int swarmSize);

// The colour a bee-making flyer sees in a cell code: codes 41..49 less 40, codes above 60 less 60,
// any other code as it is.
int BeeMakerColourOf(int code);

enum class BeeMakerLanding { Turn, Retarget };
struct BeeMakerCell {
    BeeMakerLanding landing = BeeMakerLanding::Retarget;
    int cell = -1;
    int colour = 0;
};
// Where a bee-making flyer that reached cell c turns a piece into a bee piece, from the cells'
// codes and which cells have a picture: an empty or obstacle cell hands it to a neighbour.
BeeMakerCell BeeMakerLandingAt(int c, const std::array<int, kBoardCells>& codes,
                               const std::array<bool, kBoardCells>& pictures, bool onePairGenerate);

// ---- line-mark flyers ----------------------------------------------------------------------------

// The cell whose piece a row-mark (`rowMark`) or column-mark flyer aimed at c marks: c itself,
// else the first present of c + 8, c + 1, c - 1, c - 8, c - 7; a column mark takes c + 1 and
// c - 1 only within c's row. -1 when none has a picture.
int MarkFlyerLandingCell(int c, bool rowMark, const std::array<bool, kBoardCells>& pictures);

// A flyer in the air as the board reports it.
struct BoardFlyer {
    // "energy", "bee light", "colour ball", "bee maker", "row mark", "column mark", "start ball"
    // or "start bee"
    const char* kind = "";
    int cell = -1;  // the cell it is aimed at, -1 for an energy flyer or a light
    int value = 0;  // an energy flyer's value
};

// ---- flyer paths ---------------------------------------------------------------------------------

struct FlyerPath {
    engine::Vec2 aim;    // the point the flyer goes to
    float rotation = 0;  // degrees the flyer turns to
    float duration = 0;  // seconds
};
// A flyer at `from` sent on to the piece at `target`: it aims 10 px off the piece toward itself
// and 10 px up, turns along its way and flies faster once the level's first swarm has flown.
FlyerPath RetargetPath(engine::Vec2 from, engine::Vec2 target, bool swarmLaunched);

// A flyer sent on this many times is dropped: a fruit that keeps being taken away under it must
// not keep it in the air for ever.
inline constexpr int kFlyerRetargetLimit = 12;
// A maker flyer that waits for its fruit's picture is launched again at most this many times.
inline constexpr int kMakerWaitLimit = 10;
// A swarm waiting for a pair of colour balls is put off at most this many times.
inline constexpr int kSwarmRepeatLimit = 8;
