/*
 * Checks the engine's base types by value: text and number conversion, name formatting,
 * transforms, reference counting, weak handles, frame services and the bounded record. Most cases
 * sit in tables whose loop adds the row to the failure message, so a new edge case is normally one
 * more row. The ownership tests share the live-object counter in Counted and expect it to be back
 * at zero at the end, so an object leaked by one of them upsets the next. The pool poisoning tests
 * compile only when the address sanitizer is on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/format.h"
#include "engine/base/frame_services.h"
#include "engine/base/geometry.h"
#include "engine/base/recent_record.h"
#include "engine/base/ref.h"
#include "engine/base/value.h"

using namespace engine;

TEST(Value, TextConvertsTheWayAtoiDoes) {
    struct Case {
        const char* text;
        int asInt;
    } cases[] = {{"42", 42},
                 {"  -7", -7},
                 {"12abc", 12},
                 {"abc", 0},
                 {"", 0},
                 {"+3", 3},
                 {"3.9", 3},
                 // beyond the int range: clamped, never wrapped
                 {"2147483647", INT_MAX},
                 {"3000000000", INT_MAX},
                 {"-2147483648", INT_MIN},
                 {"-3000000000", INT_MIN},
                 {"99999999999999999999999", INT_MAX}};
    // Parsing stops at the first character that cannot continue an integer, so "3.9" gives 3 and
    // "12abc" gives 12, while text with no leading number gives 0.
    for (const Case& c : cases) EXPECT_EQ(Value(c.text).asInt(), c.asInt) << c.text;
}

// Plists keep integers beyond 32 bits as reals; reading one as an int clamps it.
TEST(Value, RealsConvertToIntsWithinTheIntRange) {
    // Casting an out-of-range double to int is undefined in C++, so the range has to be checked
    // before the cast. 2147483647.5 is above INT_MAX but still truncates to it, the infinities go
    // to the matching end, and NaN, which compares false with both limits, must come out as 0.
    struct Case {
        double real;
        int asInt;
    } cases[] = {{3.9, 3},
                 {-3.9, -3},
                 {2147483647.0, INT_MAX},
                 {2147483647.5, INT_MAX},
                 {3e9, INT_MAX},
                 {1e10, INT_MAX},
                 {-2147483648.0, INT_MIN},
                 {-1e300, INT_MIN},
                 {std::numeric_limits<double>::infinity(), INT_MAX},
                 {-std::numeric_limits<double>::infinity(), INT_MIN},
                 {std::nan(""), 0}};
    for (const Case& c : cases) EXPECT_EQ(Value(c.real).asInt(), c.asInt) << c.real;
}

TEST(Value, ContainersCopyDeeply) {
    ValueMap m;
    m["a"] = Value(1);
    Value v(m);
    Value copy = v;
    // The write goes through the reference that asValueMap() returns, so a map shared between v
    // and copy would show 2 in both.
    copy.asValueMap()["a"] = Value(2);
    EXPECT_EQ(valueAt(v.asValueMap(), "a").asInt(), 1);
    EXPECT_EQ(valueAt(copy.asValueMap(), "a").asInt(), 2);
    EXPECT_TRUE(valueAt(v.asValueMap(), "missing").isNull());
}

TEST(Format, NameThatDoesNotFitIsAnError) {
    EXPECT_EQ(formatName64("Fruit_%d.png", 3), "Fruit_3.png");
    std::string longName(70, 'x');
    EXPECT_EQ(formatName64("%s", longName.c_str()), "");
    // The size counts the terminating zero: eight characters are refused at size 8 and accepted at
    // 9. formatName reports the refusal as an empty optional, formatName64 as an empty string.
    EXPECT_FALSE(formatName(8, "%s", "12345678").has_value());
    EXPECT_EQ(formatName(9, "%s", "12345678").value(), "12345678");
}

// Names with one number take a shorter way than the general formatter: the same text, and the
// same refusal when it does not fit.
TEST(Format, OneNumberNamesReadAsPrintfWritesThem) {
    // The rows mix plain single-number names with near misses: a width, an escaped percent before
    // or after the number, and two numbers. The smallest int is written as -2147483647 - 1 because
    // 2147483648 does not fit an int literal.
    struct Case {
        const char* format;
        int value;
    } cases[] = {
        {"Fruit%d.png", 3},       {"%d", 0},          {"%d", -7},        {"Bomb_Num_%d.png", 2147483647},
        {"x%d", -2147483647 - 1}, {"%d.png", 12},     {"Mode%d_", 1},    {"%5d|", 42},
        {"%d%%", 5},              {"100%% %d", 9},    {"%d-%d", 1},      {"%dx", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        char want[128];
        // This format reads two arguments, and giving snprintf only one would be undefined, so the
        // row is checked apart with its value passed twice.
        if (std::strcmp(c.format, "%d-%d") == 0) {
            std::snprintf(want, sizeof want, c.format, c.value, c.value);
            EXPECT_EQ(formatName64(c.format, c.value, c.value), want);
            continue;
        }
        std::snprintf(want, sizeof want, c.format, c.value);
        EXPECT_EQ(formatName64(c.format, c.value), want);
    }
    EXPECT_EQ(formatName(13, "Fruit_%d.png", 10).value(), "Fruit_10.png");
    EXPECT_FALSE(formatName(12, "Fruit_%d.png", 10).has_value()) << "12 characters need 13 with the end";
    // 60 letters plus "123" make 63 characters, which with the terminator fill 64 exactly. With
    // "1234" and the extra "y" there are 65 characters, so the result is empty.
    const std::string longFormat = std::string(60, 'x') + "%d";
    EXPECT_EQ(formatName64(longFormat.c_str(), 123), longFormat.substr(0, 60) + "123");
    EXPECT_EQ(formatName64((longFormat + "y").c_str(), 1234), "");
}

TEST(AffineTransform, InvertUndoesConcat) {
    AffineTransform t = AffineTransform::IDENTITY.translate(10, 20).rotate(0.5f).scale(2, 3);
    Vec2 p = t.apply({3, 4});
    Vec2 back = t.invert().apply(p);
    // The rotation and the inverse are rounded in float, so the point is compared within a
    // tolerance and not exactly.
    EXPECT_TRUE(back.equals({3, 4}, 1e-3f));
}

namespace {
// The count goes up on construction and down on destruction, which lets a test see the moment an
// object is freed without touching its memory.
struct Counted : Ref {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
int Counted::alive = 0;
}  // namespace

TEST(Ref, PoolReleasesAtDrain) {
    auto* c = new Counted;
    // A new object starts with one reference, and autorelease leaves that one for the pool to
    // drop. keep adds a second, so the clear brings the count from 2 to 1 and the object lives
    // until keep leaves its block.
    c->autorelease();
    {
        RefPtr<Counted> keep(c);
        AutoreleasePool::instance().clear();
        EXPECT_EQ(Counted::alive, 1);
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST(WeakRef, ReadsNullOnceTheObjectIsFreedAndNeverKeepsItAlive) {
    auto* c = new Counted;
    WeakRef<Counted> weak(c);
    // Both handles watch the same object and neither adds to its count, so the single release
    // below frees it and both must then read null.
    WeakRef<Counted> copy = weak;
    EXPECT_EQ(weak.get(), c);
    EXPECT_EQ(c->getReferenceCount(), 1u);
    c->release();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_FALSE(copy);
    WeakRef<Counted> none;
    EXPECT_EQ(none.get(), nullptr);
    auto* d = new Counted;
    copy = d;  // a handle can be pointed at another object
    EXPECT_EQ(copy.get(), d);
    d->release();
    EXPECT_EQ(copy.get(), nullptr);
}

#if defined(__SANITIZE_ADDRESS__)
#define POOL_POISONED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test has its own nested condition because a preprocessor without __has_feature could
// not parse the call, even behind a defined() check in the same expression.
#define POOL_POISONED 1
#endif
#endif

#if defined(POOL_POISONED)
namespace {
struct Probe : Ref {
    int first = 1;
    char tail[3] = {};  // the object ends here; its pool block is 16 bytes longer or so
};

int ReadFreed() {
    auto* probe = new Probe;
    // The volatile pointer forces a real load after the release; with a plain read the compiler
    // could reuse the known value 1 and nothing would be reported.
    volatile int* first = &probe->first;
    probe->release();
    return *first;
}

int ReadPastTheEnd() {
    auto* probe = new Probe;
    volatile char* past = reinterpret_cast<char*>(probe) + sizeof(Probe) + 4;
    const int value = *past;
    probe->release();
    return value;
}
}  // namespace

// The pools run under the address sanitizer too: a freed object's memory, and the rest of a
// block past its object, are reported when touched, as the sanitizer's own allocator would.
TEST(RefPoolDeathTest, TouchingAFreedObjectOrPastAnObjectInItsBlockIsReported) {
    // In this style the child process runs the test afresh from the start instead of continuing
    // from a bare fork, which matters when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The right side rounds the size up to a multiple of 16. A size of 40 passes, as 44 is below
    // 48; a size of 48 fails, as 52 is not, and the read could then land outside the block.
    static_assert(sizeof(Probe) + 4 < (sizeof(Probe) + 15) / 16 * 16, "the probe must leave room in its block");
    struct Case {
        const char* name;
        int (*touch)();
    } cases[] = {{"a freed object", ReadFreed}, {"past a live object", ReadPastTheEnd}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(std::printf("%d\n", c.touch()), "AddressSanitizer: use-after-poison");
    }
}
#endif

namespace {
// The services are plain functions with nothing captured, so they record their runs in a global,
// which the test clears first.
std::vector<std::string> g_serviceRuns;
void pollA() {
    g_serviceRuns.push_back("a");
}
void pollOnce() {
    g_serviceRuns.push_back("once");
    // Removing itself in the middle of a run must not make the run skip the service behind it: "a"
    // still follows "once" in the first call.
    unregisterFrameService(&pollOnce);
}
}  // namespace

TEST(FrameServices, EachRunsOncePerCallInRegistrationOrder) {
    g_serviceRuns.clear();
    registerFrameService(&pollOnce);
    registerFrameService(&pollA);
    registerFrameService(&pollA);  // already there
    registerFrameService(nullptr);
    runFrameServices();
    runFrameServices();
    unregisterFrameService(&pollA);
    runFrameServices();
    // The first call gives "once" and "a", the second "a" alone, and the third nothing because
    // pollA is gone by then. The repeated and the null registration add no entry.
    EXPECT_EQ(g_serviceRuns, (std::vector<std::string>{"once", "a", "a"}));
}

// Keeps the most recent entries in order, however the pushes and reads interleave.
TEST(RecentRecord, KeepsTheMostRecentEntriesOldestFirst) {
    // The record holds three entries and the pushed values count up from 0. For {4, 2}, the first
    // read sees 1, 2, 3, and pushing 4 and 5 leaves 3, 4, 5.
    struct Case {
        int pushedBeforeRead;  // then read, then the rest are pushed
        int pushedAfterRead;
        std::vector<int> kept;
    } cases[] = {
        {0, 0, {}},        {2, 0, {0, 1}},    {3, 0, {0, 1, 2}}, {4, 0, {1, 2, 3}},
        {7, 0, {4, 5, 6}}, {4, 2, {3, 4, 5}}, {5, 1, {3, 4, 5}}, {1, 5, {3, 4, 5}},
    };
    for (const Case& c : cases) {
        engine::RecentRecord<int> record(3);
        int next = 0;
        for (int i = 0; i < c.pushedBeforeRead; ++i) record.push(next++);
        // Reading halfway must not disturb the order in which later pushes replace the oldest
        // entries.
        const std::size_t seen = record.entries().size();
        EXPECT_EQ(seen, static_cast<std::size_t>(std::min(c.pushedBeforeRead, 3)));
        for (int i = 0; i < c.pushedAfterRead; ++i) record.push(next++);
        EXPECT_EQ(record.entries(), c.kept) << c.pushedBeforeRead << "+" << c.pushedAfterRead;
        EXPECT_EQ(record.take(), c.kept);
        EXPECT_TRUE(record.entries().empty());
        record.push(99);
        EXPECT_EQ(record.entries(), std::vector<int>{99}) << "recording goes on after a take";
    }
}
