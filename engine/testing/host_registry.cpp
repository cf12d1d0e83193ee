/*
 * Keeps the callbacks that subsystems plug into the harness in one process-wide object, with
 * dumps, commands and views each in a map keyed by name. Adding inserts or overwrites, finding
 * hands out a pointer into the map or null, and listing walks it in name order. The schematic
 * picture takes its colouring callback from the same object.
 */
#include "engine/testing/host_registry.h"

namespace engine {

HostRegistry& HostRegistry::instance() {
    static HostRegistry registry;
    return registry;
}

void HostRegistry::addDump(const std::string& name, DumpFunction fn) {
    dumps_[name] = std::move(fn);
}

void HostRegistry::removeDump(const std::string& name) {
    dumps_.erase(name);
}

// The pointer survives additions under other names, since std::map entries do not move, but not
// the removal of this name or clear().
const DumpFunction* HostRegistry::findDump(const std::string& name) const {
    auto it = dumps_.find(name);
    return it == dumps_.end() ? nullptr : &it->second;
}

std::vector<std::string> HostRegistry::dumpNames() const {
    std::vector<std::string> names;
    for (const auto& entry : dumps_) names.push_back(entry.first);
    return names;
}

void HostRegistry::addCommand(const std::string& name, const std::string& usage, CommandFunction fn) {
    commands_[name] = Command{usage, std::move(fn)};
}

void HostRegistry::removeCommand(const std::string& name) {
    commands_.erase(name);
}

const CommandFunction* HostRegistry::findCommand(const std::string& name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second.fn;
}

std::vector<std::pair<std::string, std::string>> HostRegistry::commandUsages() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [name, cmd] : commands_) out.emplace_back(name, cmd.usage);
    return out;
}

void HostRegistry::addView(const std::string& name, std::function<std::string()> fn) {
    views_[name] = std::move(fn);
}

void HostRegistry::removeView(const std::string& name) {
    views_.erase(name);
}

// Dropping the colouring as well sends pictures back to colours hashed from names.
void HostRegistry::clear() {
    dumps_.clear();
    commands_.clear();
    views_.clear();
    shotColouring_ = nullptr;
}

}  // namespace engine
