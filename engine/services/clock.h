#pragma once
// Wall clock and local calendar as the game reads them: whole seconds in 32 bits.
// Real time by default; the harness and the host can set it and move it on.
#include <cstdint>

namespace engine {

struct LocalDate {
    int year = 1970;  // e.g. 2026
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0, minute = 0, second = 0;
    int weekday = 4;  // 0 = Sunday
};

class Clock {
public:
    static Clock& instance();

    // Seconds since the epoch, truncated to 32 bits as the game stores them.
    std::int32_t now() const;
    // Seconds with a fraction (for the real clock's frame pacing); follows set/advance.
    double nowPrecise() const;
    // Local calendar of now(): the system's time zone for the real clock, UTC moved by the
    // UTC offset for a fake one (so tests do not depend on the machine's zone).
    LocalDate localDate() const;

    // Switches to a fake clock standing at `seconds`; it moves only with advance().
    void setFake(std::int64_t seconds);
    // Moves the clock on (or back, for a negative amount). On the real clock this adds an offset
    // that stays until useRealTime(). Kept in nanoseconds, so 60 frames of 1/60 s make a second.
    void advance(double seconds);
    // Back to plain real time, without offset.
    void useRealTime();
    bool isFake() const { return fake_; }
    // UTC offset used for the local calendar of a fake clock, in seconds (tests; default 0).
    void setUtcOffset(int seconds) { utcOffset_ = seconds; }

private:
    // Nanoseconds since the epoch, with the offset applied for the real clock.
    std::int64_t nanos() const;

    bool fake_ = false;
    std::int64_t fakeNanos_ = 0;
    std::int64_t realOffsetNanos_ = 0;
    int utcOffset_ = 0;
};

}  // namespace engine
