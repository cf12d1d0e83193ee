#pragma once
// The event badges at the top of both level boards: the win-streak badge with its armature and
// count, the level-event picture below it with its progress bar, and the time left of the
// shared event window under each. The boards differ in a few places (where the badge sits, its
// z, tags of the bar and box, label offsets); BadgeBoard names the board.
#include <array>
#include <functional>

#include "engine/base/ref.h"
#include "game/level_boards/event_rules.h"

namespace engine {
class Node;
class Label;
class Touch;
class Event;
}  // namespace engine

enum class BadgeBoard { PreLevel, End };

// Tags on the board layer and inside the badges.
inline constexpr int kWinStreakBadgeTag = 222;
inline constexpr int kStreakArmatureTag = 223;
inline constexpr int kStreakCountTag = 33;
inline constexpr int kLevelEventPictureTag = 222;
inline constexpr int kLevelEventBarTag = 222;
inline constexpr int kCakeArmatureTag = 223;
inline constexpr int kStrawberryRewardTag = 223;
inline constexpr int kCakeBoxTag = 224;
inline constexpr int kDaysLabelTag = 55;
inline constexpr int kHoursLabelTag = 56;
inline constexpr int kEventBoardTag = 800;

// The five clock labels (hours, colon, minutes, colon, seconds) of each event timer kind.
struct EventClocks {
    enum Slot { Hours, Colon1, Minutes, Colon2, Seconds, kSlots };
    std::array<std::array<engine::WeakRef<engine::Label>, kSlots>, 4> labels;
};

// The level-event picture's parts the end board moves on after a win.
struct LevelEventParts {
    engine::WeakRef<engine::Label> current;
    engine::WeakRef<engine::Label> step;
};

// Builds the win-streak badge on the layer (at its drop start, dropping into place); null when
// its picture cannot be made.
engine::Node* BuildWinStreakBadge(engine::Node* layer, BadgeBoard board, float panelLeft, int streak,
                                  int cycle, bool levelEventRuns, int fitY);
// Builds the level-event picture under the badge and returns it (null when it cannot be made).
engine::Node* BuildLevelEventBadge(engine::Node* badge, BadgeBoard board, int cycle,
                                   const EventProgress& progress, LevelEventParts* parts);
// The node that carries the time of a timer kind: the streak armature, or the cake armature /
// strawberry reward of the level-event picture; null when absent.
engine::Node* TimeCarrier(engine::Node* layer, int kind);
// Puts the time left on a carrier: the days form while more than 86400 s are left, else five
// clock labels (kept in `clocks`) that the tick fills.
void ShowTimeOnMenuItem(engine::Node* carrier, long long now, long long start, int kind, BadgeBoard board,
                        bool cake, EventClocks& clocks);
// Writes a timer's time left into its clock labels.
void ShowClock(EventClocks& clocks, int kind, const TimerState& left);
// The dark cover of a reward overlay: "QV_Win_Black.png" over the visible area at z `z` with the
// tag, scaled to cover it, with a swallowing touch listener whose began handler is `began`.
engine::Node* AddRewardCover(engine::Node* layer, int tag,
                             std::function<bool(engine::Touch*, engine::Event*)> began, int z = 2);
// Opens the win-streak board (bee or box form) or the level-event board on the layer.
void OpenEventBoard(engine::Node* layer, bool winStreak, int cycle);
