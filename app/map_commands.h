#pragma once
// The host's view of the level map: the level buttons in view with the paths `press` takes,
// their stars and locks, and the display's counters.
#include <string>

namespace engine {
class Harness;
}

namespace pelmora {

// The text the terminal shows under [map] while the level map is up; empty otherwise.
std::string MapViewText(engine::Harness& harness);
// `dump map`: the same as JSON ("null" without a map).
std::string DumpMap(engine::Harness& harness);

}  // namespace pelmora

void RegisterMapHostCommands();
