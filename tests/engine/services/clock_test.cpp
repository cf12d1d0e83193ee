/*
 * Checks Clock in both its modes: following the system time plus an offset added by advance(), and
 * a fake time that is set by hand and moves only with advance(). It covers whole and fractional
 * seconds, the cut to 32 bits and the calendar fields. All tests share the one process-wide clock,
 * so the fixture undoes fake time and UTC offset after each of them.
 */
#include "engine/services/clock.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace engine;

namespace {

// The process-wide clock, back on real time after each test.
class ClockTest : public ::testing::Test {
protected:
    void TearDown() override {
        clock.useRealTime();
        clock.setUtcOffset(0);
    }
    Clock& clock = Clock::instance();
};

}  // namespace

TEST_F(ClockTest, RealClockFollowsTheSystemClock) {
    EXPECT_FALSE(clock.isFake());
    std::time_t before = std::time(nullptr);
    // Read between two system readings, so the test still passes when the second turns over in the
    // middle.
    std::int32_t now = clock.now();
    std::time_t after = std::time(nullptr);
    EXPECT_GE(now, static_cast<std::int32_t>(before));
    EXPECT_LE(now, static_cast<std::int32_t>(after));

    std::tm expected{};
    std::time_t t = static_cast<std::time_t>(clock.now());
    localtime_r(&t, &expected);
    LocalDate d = clock.localDate();
    // The day may change between the two readings only at midnight; the month and year with it.
    if (d.day == expected.tm_mday) {
        // The C library counts months from 0 and years from 1900, while LocalDate holds the
        // calendar numbers.
        EXPECT_EQ(d.month, expected.tm_mon + 1);
        EXPECT_EQ(d.year, expected.tm_year + 1900);
    }
}

TEST_F(ClockTest, AdvancingTheRealClockAddsAnOffsetUntilRealTimeIsRestored) {
    std::int32_t start = clock.now();
    clock.advance(86400);
    EXPECT_FALSE(clock.isFake());
    EXPECT_GE(clock.now() - start, 86400);
    // The two extra seconds leave room for time that passes while the test runs.
    EXPECT_LE(clock.now() - start, 86402);
    clock.useRealTime();
    EXPECT_LE(clock.now() - start, 2);
}

TEST_F(ClockTest, FakeClockMovesOnlyWithAdvance) {
    clock.setFake(1766743200);  // 2025-12-26 10:00:00 UTC
    EXPECT_TRUE(clock.isFake());
    EXPECT_EQ(clock.now(), 1766743200);
    EXPECT_DOUBLE_EQ(clock.nowPrecise(), 1766743200.0);
    // Half a second is exact in binary. now() drops the fraction and stays put, nowPrecise() shows
    // it, and the second half turns the second.
    clock.advance(0.5);
    EXPECT_EQ(clock.now(), 1766743200);
    EXPECT_DOUBLE_EQ(clock.nowPrecise(), 1766743200.5);
    clock.advance(0.5);
    EXPECT_EQ(clock.now(), 1766743201);
    clock.advance(-2);
    EXPECT_EQ(clock.now(), 1766743199);
}

TEST_F(ClockTest, SixtyFramesOfASixtiethMakeExactlyOneSecond) {
    clock.setFake(1000);
    // 1.0 / 60 has no exact binary form, so a plain sum of frames can land just beside a whole
    // second. The second must not turn at frame 59, nor wait until frame 61.
    for (int frame = 1; frame < 60; ++frame) {
        clock.advance(1.0 / 60);
        ASSERT_EQ(clock.now(), 1000) << frame;
    }
    clock.advance(1.0 / 60);
    EXPECT_EQ(clock.now(), 1001);
    // An hour of frames later the second still turns on the frame it should.
    for (int frame = 0; frame < 3599 * 60; ++frame) clock.advance(1.0 / 60);
    // 1000, plus the first second, plus 3599 more seconds of 60 frames each.
    EXPECT_EQ(clock.now(), 4600);
}

TEST_F(ClockTest, TimesPast2038AreTruncatedTo32Bits) {
    // One more than the largest signed 32-bit number: the low 32 bits read as the smallest one. In
    // the same way 2^32 + 5 leaves just 5.
    clock.setFake(std::int64_t{1} << 31);
    EXPECT_EQ(clock.now(), INT32_MIN);
    clock.setFake((std::int64_t{1} << 32) + 5);
    EXPECT_EQ(clock.now(), 5);
}

TEST_F(ClockTest, FakeCalendarIsUtcMovedByTheOffset) {
    struct Case {
        std::int64_t seconds;
        int utcOffset;
        // Weekdays count from Sunday as 0, so the first day of 1970, a Thursday, is 4. An offset
        // of 14 hours takes 10:00 on Friday the 26th to 0:00 on Saturday the 27th, and one second
        // is enough to turn the year.
        LocalDate expected;
    } cases[] = {
        {0, 0, {1970, 1, 1, 0, 0, 0, 4}},
        {1766743200, 0, {2025, 12, 26, 10, 0, 0, 5}},
        {1766743200, 14 * 3600, {2025, 12, 27, 0, 0, 0, 6}},
        {1767225599, 0, {2025, 12, 31, 23, 59, 59, 3}},
        {1767225599, 1, {2026, 1, 1, 0, 0, 0, 4}},
        {1709164800, -3600, {2024, 2, 28, 23, 0, 0, 3}},  // the day before a leap day
        {1709208000, 0, {2024, 2, 29, 12, 0, 0, 4}},
    };
    for (const Case& c : cases) {
        clock.setFake(c.seconds);
        clock.setUtcOffset(c.utcOffset);
        LocalDate d = clock.localDate();
        SCOPED_TRACE(testing::Message() << c.seconds << " offset " << c.utcOffset);
        EXPECT_EQ(d.year, c.expected.year);
        EXPECT_EQ(d.month, c.expected.month);
        EXPECT_EQ(d.day, c.expected.day);
        EXPECT_EQ(d.hour, c.expected.hour);
        EXPECT_EQ(d.minute, c.expected.minute);
        EXPECT_EQ(d.second, c.expected.second);
        EXPECT_EQ(d.weekday, c.expected.weekday);
    }
}
