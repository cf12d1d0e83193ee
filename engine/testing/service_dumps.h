#pragma once
// JSON dumps of the services, one line each (no newline).
#include <string>

namespace engine {

// Every key of the key-value store with the value the game reads: {"key": value, ...}, null for
// a cell that holds no number (the game reads its default); a key that is not UTF-8 has each
// stray byte shown as U+FFFD.
std::string dumpKeyValueStore();
// {"music": file or null, "playing": bool, "paused": bool, "calls": [[operation, arg, ...], ...]}
// with the calls since the last audio dump (they are taken).
std::string dumpAudio();

}  // namespace engine
