#pragma once
// JSON dumps of the services, one line each (no newline).
#include <string>

namespace engine {

// Every key of the key-value store with its value: {"key": value, ...}.
std::string dumpKeyValueStore();
// {"music": file or null, "playing": bool, "paused": bool, "calls": [[operation, arg, ...], ...]}
// with the calls since the last audio dump (they are taken).
std::string dumpAudio();

}  // namespace engine
