#include "engine/base/format.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/base/log.h"

namespace engine {
namespace {
std::optional<std::string> vformat(std::size_t capacity, const char* format, va_list args) {
    // One pass into a buffer on the stack for the usual short name; a longer result is measured
    // and formatted again below.
    char local[256];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(local, sizeof local, format, copy);
    va_end(copy);
    if (n < 0) {
        log("format: bad format \"%s\"", format);
        return std::nullopt;
    }
    if (static_cast<std::size_t>(n) + 1 > capacity) {
        log("format: \"%s\" gives %d characters, more than fit in %zu", format, n, capacity);
        return std::nullopt;
    }
    if (static_cast<std::size_t>(n) < sizeof local) return std::string(local, static_cast<std::size_t>(n));
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    return std::string(buf.data(), static_cast<std::size_t>(n));
}
}  // namespace

std::optional<std::string> formatName(std::size_t capacity, const char* format, ...) {
    va_list args;
    va_start(args, format);
    auto r = vformat(capacity, format, args);
    va_end(args);
    return r;
}

std::string formatName64(const char* format, ...) {
    va_list args;
    va_start(args, format);
    auto r = vformat(64, format, args);
    va_end(args);
    return r.value_or(std::string());
}

}  // namespace engine
