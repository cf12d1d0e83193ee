#pragma once
// The desktop host: options, boot, the game's application delegate, then the script or the
// interactive terminal.
#include <iosfwd>

namespace pelmora {

// Exit status: 0 when every command ran, 1 when any failed or the host could not start, and
// kBadOptionsStatus for options it cannot use (nothing runs then).
constexpr int kBadOptionsStatus = 2;
int runHost(int argc, const char* const* argv);
// The same with the streams given (tests): commands are read from `in` unless --script names
// a file; interactive only when `interactive` is true and there is no --script.
int runHost(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err,
            bool interactive);

}  // namespace pelmora
