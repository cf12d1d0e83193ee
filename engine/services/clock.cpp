/*
 * Tells the time from one signed 64-bit count of nanoseconds since the epoch, which is either a
 * fake value or the system clock plus an offset. The reading methods derive whole seconds,
 * fractional seconds or a calendar date from that count, and advance() moves whichever source is
 * in use.
 */
#include "engine/services/clock.h"

#include <cmath>
#include <cstdint>
#include <ctime>

namespace engine {

namespace {

constexpr std::int64_t kNanosPerSecond = 1000000000;

std::int64_t realNanos() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * kNanosPerSecond + ts.tv_nsec;
}

// Whole seconds, rounding toward minus infinity so that times before the epoch stay ordered.
std::int64_t floorSeconds(std::int64_t nanos) {
    std::int64_t s = nanos / kNanosPerSecond;
    // Integer division rounds toward zero, so negative remainders need a step down: -1.5 s divides
    // to -1 and becomes -2.
    if (nanos % kNanosPerSecond < 0) --s;
    return s;
}

// Seconds to nanoseconds, saturating instead of overflowing on absurd input.
std::int64_t toNanos(double seconds) {
    if (!std::isfinite(seconds)) return 0;
    // Rounding makes 1/60 s count as 16666667 ns, so 60 frames give 1000000020 ns and reach the
    // full second; cutting off would stop at 999999960.
    double n = std::round(seconds * 1e9);
    // The bound lies just inside the 64-bit range, because converting a double beyond that range
    // is undefined.
    if (n >= 9.2e18) return INT64_MAX;
    if (n <= -9.2e18) return INT64_MIN;
    return static_cast<std::int64_t>(n);
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}

LocalDate fromTm(const std::tm& t) {
    LocalDate d;
    d.year = t.tm_year + 1900;
    d.month = t.tm_mon + 1;
    d.day = t.tm_mday;
    d.hour = t.tm_hour;
    d.minute = t.tm_min;
    d.second = t.tm_sec;
    d.weekday = t.tm_wday;
    return d;
}

}  // namespace

Clock& Clock::instance() {
    static Clock clock;
    return clock;
}

std::int64_t Clock::nanos() const {
    return fake_ ? fakeNanos_ : saturatingAdd(realNanos(), realOffsetNanos_);
}

std::int32_t Clock::now() const {
    // Going through the unsigned type keeps the low 32 bits: second 2147483648 reads as
    // -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(floorSeconds(nanos())));
}

double Clock::nowPrecise() const {
    return static_cast<double>(nanos()) / 1e9;
}

LocalDate Clock::localDate() const {
    std::tm t{};
    if (fake_) {
        // The offset shifts the seconds before a UTC conversion, so second 0 with an offset of
        // 3600 reads as 01:00.
        std::time_t s = static_cast<std::time_t>(floorSeconds(fakeNanos_) + utcOffset_);
        if (!gmtime_r(&s, &t)) return LocalDate{};
    } else {
        std::time_t s = static_cast<std::time_t>(floorSeconds(nanos()));
        if (!localtime_r(&s, &t)) return LocalDate{};
    }
    return fromTm(t);
}

void Clock::setFake(std::int64_t seconds) {
    fake_ = true;
    // Far beyond any date the game stores; keeps the nanosecond count from overflowing.
    constexpr std::int64_t kLimit = std::int64_t{1} << 33;
    if (seconds > kLimit) seconds = kLimit;
    if (seconds < -kLimit) seconds = -kLimit;
    // The largest product, 2^33 times 10^9, is about 8.6e18 and fits below the 64-bit limit of
    // about 9.2e18.
    fakeNanos_ = seconds * kNanosPerSecond;
}

void Clock::advance(double seconds) {
    std::int64_t delta = toNanos(seconds);
    if (fake_) {
        fakeNanos_ = saturatingAdd(fakeNanos_, delta);
    } else {
        realOffsetNanos_ = saturatingAdd(realOffsetNanos_, delta);
    }
}

void Clock::useRealTime() {
    fake_ = false;
    realOffsetNanos_ = 0;
}

}  // namespace engine
