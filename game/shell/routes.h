#pragma once
// The ways between the game's screens that more than one opener takes: starting a level, and
// going to the level map or the challenge map. Each sets the route code (window type) the next
// screen reads, so no opener sets one by hand.
#include <optional>

namespace engine {
class Scene;
}

// A level to start: its mode (ModeNormal or ModeChallenge) and 0-based index, and the level
// record's hard level (none keeps the hard level that is set).
struct LevelStart {
    int mode = 0;
    int index = 0;
    std::optional<int> hardLevel;
};

namespace Routes {

// Seconds of the fade from an opener to the loading scene or a map.
inline constexpr float kFadeSeconds = 0.3f;

// As a level button does: the map's music stops (when music is on) so that the loading scene
// starts the game's, then the mode, the level, its hard level and the window type "entering a
// level" are set and the screen fades to the loading scene, which then builds the board. False
// (and nothing changes screen) when the loading scene cannot be made.
bool StartLevel(const LevelStart& level);
// The hard level the level list records for that level (0 when the list or the record has none).
int HardLevelOf(int mode, int index);
// Back from a level's boards to the map of the mode being played, through the loading scene:
// window type "back to the map", and the loading scene at once, without a fade.
bool ReturnToMap();
// Out of a level before its first move, as the pause panel's quit does: the game's music stops
// (when music is on and playing), window type "back to the map", and the loading scene faded in.
bool LeaveLevelToMap();
// The level map or the challenge map, faded in; false when the map cannot be made.
bool GoToLevelMap();
bool GoToChallengeMap();

}  // namespace Routes
