#pragma once
// The host's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {

struct HostOptions {
    std::optional<std::string> script;   // a file, or "-" for standard input
    std::vector<std::string> assetDirs;  // searched in order, before the shipped assets
    std::string storePath;               // empty: the default under the user's data directory
    int frameWidth = 720, frameHeight = 1280;
    std::optional<std::int64_t> time;  // start of the clock, seconds since the epoch
    std::optional<unsigned> seed;
    std::vector<std::pair<std::string, std::string>> javaAnswers;
    std::optional<std::string> accountServer;  // where account requests go
    std::string accountCaFile;                 // certificates an https test server is trusted by
    bool help = false;
};

// The last second the game's clock can show: it counts whole seconds in 32 bits.
constexpr std::int64_t kLastClockSecond = 2147483647;

// False with one line in `error` on an unknown option or a bad value.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& out, std::string* error);
// False with one line in `error` when --script names no readable file (a directory, say) or an
// --assets folder does not exist.
bool checkHostPaths(const HostOptions& options, std::string* error);
std::string hostUsage();
// ${XDG_DATA_HOME:-$HOME/.local/share}/pelmora/store.sqlite3 (empty when neither is set).
std::string defaultStorePath();

}  // namespace pelmora
