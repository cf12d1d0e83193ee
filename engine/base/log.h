#pragma once
// The engine's log. Lines go to standard error unless a sink is installed (tests capture them).
#include <functional>
#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);

using LogSink = std::function<void(const std::string&)>;
// Installs a sink for every following line; returns the previous one. An empty sink restores stderr.
LogSink setLogSink(LogSink sink);

}  // namespace engine
