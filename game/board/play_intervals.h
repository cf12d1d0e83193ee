#pragma once
// The rhythm of play: the intervals of the functions the board schedules while play runs, in
// one place, so that the board, the host's tools and the tests run the one schedule. The tests
// hold the board's rhythm to these values by what a player sees (a hole taken, a piece linked),
// not by reading them back.

namespace play_interval {

// The chain check: links the piece under the finger, sweeps the storm knife, applies a booster.
inline constexpr float kChainCheck = 0.02f;
// The refill check: one walk per column for each empty cell.
inline constexpr float kRefill = 0.09f;
// The refill check after a continue, and during the end bonus of a won level.
inline constexpr float kRefillAfterContinue = 0.1f;
inline constexpr float kRefillInEndBonus = 0.13f;
// The light rings, the line-blast previews and the fairy flyers.
inline constexpr float kRingsAndFlyers = 0.08f;
// The score bar's count-up.
inline constexpr float kProgressBar = 0.2f;
// The no-move check after the start of play, after a continue and after a turn.
inline constexpr float kNoMoveCheckDelay = 3.3f;

}  // namespace play_interval
