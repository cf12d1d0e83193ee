#pragma once
// The host's view of the challenge map: the board shown, each level's state with the path
// `press` takes, the run (hearts, next level), the period (wins, gifts, free runs, time left),
// and the gift offer or reward when one is up.
#include <string>

namespace engine {
class Harness;
}

namespace pelmora {

// The text the terminal shows under [challenge] while the challenge map is up; empty otherwise.
std::string ChallengeViewText(engine::Harness& harness);
// `dump challenge`: the same as JSON ("null" without the challenge map).
std::string DumpChallenge(engine::Harness& harness);

}  // namespace pelmora

void RegisterChallengeHostCommands();
