#pragma once
// Wall clock and local calendar as the game reads them: whole seconds in 32 bits.
// Real time by default; the harness and the host can set it and move it on.
#include <cstdint>

namespace engine {

struct LocalDate {
    int year = 1970;   // e.g. 2026
    int month = 1;     // 1..12
    int day = 1;       // 1..31
    int hour = 0, minute = 0, second = 0;
    int weekday = 4;   // 0 = Sunday
};

class Clock {
public:
    static Clock& instance();

    // Seconds since the epoch, truncated to 32 bits as the game stores them.
    std::int32_t now() const;
    // Seconds with a fraction (for the real clock's frame pacing); follows set/advance.
    double nowPrecise() const;
    // Local calendar of now().
    LocalDate localDate() const;

    // Switches to a fake clock standing at `seconds`; it moves only with advance().
    void setFake(std::int64_t seconds);
    void advance(double seconds);
    void useRealTime();
    bool isFake() const { return fake_; }
    // UTC offset used for the local calendar of a fake clock, in seconds (tests; default 0).
    void setUtcOffset(int seconds) { utcOffset_ = seconds; }

private:
    bool fake_ = false;
    double fakeNow_ = 0;
    int utcOffset_ = 0;
};

}  // namespace engine
