#pragma once
// The host's command table: one command per line, '#' starts a comment.
#include <string>
#include <vector>

#include "engine/testing/host_registry.h"

namespace engine {
class Harness;
}

namespace pelmora {

class JavaSide;

// Splits a line into words; a '#' at the start of a word begins a comment.
std::vector<std::string> splitCommandLine(const std::string& line);

class CommandTable {
public:
    CommandTable(engine::Harness& harness, JavaSide& java);

    // Runs one line; an empty or comment-only line succeeds and does nothing.
    engine::CommandResult run(const std::string& line);
    // After `quit`, or once the app asked to leave.
    bool finished() const;
    std::string help() const;

private:
    engine::CommandResult runWords(const std::string& line, const std::vector<std::string>& words);
    engine::Harness& harness_;
    JavaSide& java_;
    bool quit_ = false;
};

}  // namespace pelmora
