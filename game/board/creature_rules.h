#pragma once
// The rules of the bears that need no scene: their hit points at the entrance, the bear a chain
// is aimed at, where a fruit sent to a bear lands, how a bear reacts after a chain's fruits have
// landed, and which fruits its strike wraps. The board layer plays them with its armatures.
#include <array>
#include <functional>
#include <vector>

#include "engine/base/geometry.h"
#include "game/board/board_model.h"

// "No bear aimed at": a value outside the cells, so that a bear anchored at cell 0 can be aimed at.
inline constexpr int kNoMonsterTarget = -1;

// The hit points a bear starts with: a big bear 60 while it is alone, else 55; a small bear, with
// fewer than three bears, 40 from the newest level 14 on and 30 below, else 35.
int BearHitPoints(bool big, int bears, int newestLevel);

// The bear anchors of the board, bottom row first and left to right within a row: codes 16 and
// 20 on a louver; at most six.
std::vector<int> BearAnchors(const BoardModel& model);

// The anchor of the bear that a released chain is aimed at, kNoMonsterTarget for none. The chain
// ends at its first value outside the cells; `held` tells a chain cell whose piece is locked or
// wrapped (it is passed over). The first neighbour of a chain cell (up, left, right, down) with
// a block code decides: its block's anchor when that is a bear, else none.
int ChainAimAnchor(const BoardModel& model, const int* chain, int length,
                   const std::function<bool(int)>& held);

// A small random offset of a landing point, -4..4, from a value of rand(): the remainder by 5 of
// four times the value taken as a 32-bit product (computed without signed overflow).
int BearLandingJitter(int randomValue);

// Where a fruit at `fruit` sent to the bear whose anchor centre is `bear` lands; `nextCellX` is the
// x of the anchor's right neighbour (a small bear), r1 and r2 two jitters.
engine::Vec2 BearLandingPoint(engine::Vec2 bear, engine::Vec2 fruit, bool big, float nextCellX, int r1,
                              int r2);

// A bear's reaction after the fruits of a chain have landed, from its hit points left and the
// chains aimed at it.
enum class BearReaction {
    None,
    Leave,         // no hit point is left
    Strike,        // hurt: "fajineng", then the strike
    StrikeUnhurt,  // "fajineng_meishang", then the strike
    Angry,         // "fennu"
    Tap,           // "dianji"
};
// `angerDraw` is a value of rand(): two in three come out angry.
BearReaction BearReactionOf(int hitPoints, int targeted, int angerDraw);

// The strike: five counted picks of a fruit (`pick` answers a cell, or a value outside the cells
// when it finds none, which counts). A pick on a wrapped fruit, or one chosen already, is drawn
// again without counting, at most `maxRedraws` times; the strike stops once no unwrapped fruit
// is left to take (`unwrapped` of them were there at its start). The cells to wrap, in order.
inline constexpr int kStrikePicks = 5;
inline constexpr int kStrikeRedraws = 30;
std::vector<int> ChooseStrikeCells(const std::function<int()>& pick, const std::function<bool(int)>& wrapped,
                                   int unwrapped, int maxRedraws = kStrikeRedraws);
