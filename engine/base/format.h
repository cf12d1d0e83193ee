#pragma once
// Bounded printf-style formatting for picture, key and font names. A name that does not fit its
// buffer is an error the caller sees, never an overflow.
#include <optional>
#include <string>

namespace engine {

// Formats into at most `capacity - 1` characters (the size of the caller's text buffer, 64 by
// default). Returns nothing, and logs once, when the result would not fit.
std::optional<std::string> formatName(std::size_t capacity, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The same into 64 characters; a name that does not fit gives "" (and the log line).
std::string formatName64(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
