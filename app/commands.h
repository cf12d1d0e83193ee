#pragma once
// The host's command table: one command per line, '#' starts a comment.
#include <cstddef>
#include <iosfwd>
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

// The longest line a script may hold: a command never needs more, and a longer one (a file
// that is not a script, say) is refused without being held in memory.
constexpr std::size_t kMaxCommandLine = 64 * 1024;
enum class LineRead { Line, TooLong, End };
// Reads one line without its '\n'. A line longer than `limit` bytes is passed over to its end
// without being kept and reads as TooLong; End once the input holds no more lines.
LineRead readCommandLine(std::istream& in, std::string& line, std::size_t limit = kMaxCommandLine);
// `text` as it may be shown on a terminal: control characters (C0, DEL and C1) and bytes that
// are not UTF-8 are written as \xNN; all other text is kept as it is.
std::string printableText(const std::string& text);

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
    engine::CommandResult press(const std::string& path);
    engine::Harness& harness_;
    JavaSide& java_;
    bool quit_ = false;
};

}  // namespace pelmora
