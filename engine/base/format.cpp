#include "engine/base/format.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/log.h"

namespace engine {
namespace {

void logTooLong(const char* format, std::size_t n, std::size_t capacity) {
    log("format: \"%s\" gives %d characters, more than fit in %zu", format, static_cast<int>(n), capacity);
}

// Most names have one number in them ("Fruit%d.png"): text, "%d", text, with no other
// conversion. Those are put together here without the general formatter; the digits are the
// ones "%d" prints. False for any other format.
bool formatOneInt(std::size_t capacity, const char* format, va_list args, std::optional<std::string>* result) {
    const char* mark = std::strchr(format, '%');
    if (!mark || mark[1] != 'd' || std::strchr(mark + 2, '%')) return false;
    va_list copy;
    va_copy(copy, args);
    const int value = va_arg(copy, int);
    va_end(copy);
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const std::size_t head = static_cast<std::size_t>(mark - format);
    const std::size_t tail = std::strlen(mark + 2);
    const std::size_t n = head + static_cast<std::size_t>(end - digits) + tail;
    if (n + 1 > capacity) {
        logTooLong(format, n, capacity);
        result->reset();
        return true;
    }
    std::string& out = result->emplace();
    out.reserve(n);
    out.append(format, head);
    out.append(digits, static_cast<std::size_t>(end - digits));
    out.append(mark + 2, tail);
    return true;
}

std::optional<std::string> vformat(std::size_t capacity, const char* format, va_list args) {
    if (std::optional<std::string> quick; formatOneInt(capacity, format, args, &quick)) return quick;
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
        logTooLong(format, static_cast<std::size_t>(n), capacity);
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
