#pragma once
// Extension points of the harness and the host: subsystems add their own dumps ("dump board")
// and host commands ("chain", "level", ...) here, without the host knowing them. Register from
// the code that builds the subsystem (e.g. the game's application delegate), not from static
// initialisers: a static library drops objects nothing refers to.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/color.h"

namespace engine {

class Harness;
class Node;

struct CommandResult {
    bool ok = true;
    std::string output;  // printed on standard output, one line each
    std::string error;   // printed on standard error when !ok
    static CommandResult success(std::string out = {}) { return {true, std::move(out), {}}; }
    static CommandResult failure(std::string why) { return {false, {}, std::move(why)}; }
};

// A dump answers one JSON value (an object, by convention), without a newline.
using DumpFunction = std::function<std::string()>;
// A command gets the words after its name.
using CommandFunction = std::function<CommandResult(Harness&, const std::vector<std::string>& args)>;

class HostRegistry {
public:
    static HostRegistry& instance();

    // Adding under a name that exists replaces the earlier entry.
    void addDump(const std::string& name, DumpFunction fn);
    void removeDump(const std::string& name);
    const DumpFunction* findDump(const std::string& name) const;
    std::vector<std::string> dumpNames() const;

    // `usage` is shown by the host's help, e.g. "chain C1 R1 C2 R2 ...".
    void addCommand(const std::string& name, const std::string& usage, CommandFunction fn);
    void removeCommand(const std::string& name);
    const CommandFunction* findCommand(const std::string& name) const;
    // (name, usage) of every added command, by name.
    std::vector<std::pair<std::string, std::string>> commandUsages() const;

    // Text views shown under the interactive host's screen outline (the board as a grid).
    void addView(const std::string& name, std::function<std::string()> fn);
    void removeView(const std::string& name);
    const std::map<std::string, std::function<std::string()>>& views() const { return views_; }

    // The fill colour of a node in `shot` pictures instead of the colour of its picture name
    // (the board paints its pieces in their fruit colours); nothing keeps the default.
    using ShotColouring = std::function<std::optional<Color3B>(const Node&)>;
    void setShotColouring(ShotColouring fn) { shotColouring_ = std::move(fn); }
    const ShotColouring& shotColouring() const { return shotColouring_; }

    void clear();

private:
    struct Command {
        std::string usage;
        CommandFunction fn;
    };
    std::map<std::string, DumpFunction> dumps_;
    std::map<std::string, Command> commands_;
    std::map<std::string, std::function<std::string()>> views_;
    ShotColouring shotColouring_;
};

}  // namespace engine
