#include <gtest/gtest.h>

#include <sstream>

#include "app/commands.h"
#include "app/java_side.h"
#include "app/options.h"
#include "app/terminal_view.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "engine/services/clock.h"
#include "engine/services/java_bridge.h"
#include "engine/testing/harness.h"
#include "engine/testing/host_registry.h"
#include "game/shell/app_delegate.h"

using namespace pelmora;
using engine::CommandResult;
using engine::JavaBridge;

namespace {

TEST(HostOptions, ParsesEveryOption) {
    const char* argv[] = {"pelmora",
                          "--script",
                          "-",
                          "--assets",
                          "a",
                          "--assets",
                          "b",
                          "--store",
                          "s.db",
                          "--frame",
                          "1080x2400",
                          "--time",
                          "1700000000",
                          "--seed",
                          "42",
                          "--java",
                          "GetNetWorkStatus=0"};
    // The repeated --assets must keep both folders in the order given, while --frame is split at
    // the "x" into width 1080 and height 2400.
    HostOptions o;
    std::string error;
    ASSERT_TRUE(parseHostOptions(static_cast<int>(std::size(argv)), argv, o, &error)) << error;
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.assetDirs, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(o.storePath, "s.db");
    EXPECT_EQ(o.frameWidth, 1080);
    EXPECT_EQ(o.frameHeight, 2400);
    EXPECT_EQ(o.time, 1700000000);
    EXPECT_EQ(o.seed, 42u);
    ASSERT_EQ(o.javaAnswers.size(), 1u);
    EXPECT_EQ(o.javaAnswers[0].first, "GetNetWorkStatus");
    EXPECT_EQ(o.javaAnswers[0].second, "0");
}

TEST(HostOptions, RejectsBadValues) {
    // Each entry breaks one rule: "0x10" has a zero width, "7x" has no height, "=1" has no method
    // name, "X" has no "=", and --script ends the arguments without its value.
    std::vector<std::vector<const char*>> cases = {
        {"--frame", "720"}, {"--frame", "0x10"}, {"--frame", "7x"}, {"--time", "-5"},
        {"--time", "soon"}, {"--seed", "-1"},    {"--java", "=1"},  {"--java", "X"},
        {"--store", ""},    {"--script"},        {"--nope"},
    };
    // Each case is taken by value because the program name is put in front of it, as in a real
    // argv. That shifts the option to args[1], which the failure message prints.
    for (auto args : cases) {
        args.insert(args.begin(), "pelmora");
        HostOptions o;
        std::string error;
        EXPECT_FALSE(parseHostOptions(static_cast<int>(args.size()), args.data(), o, &error)) << args[1];
        EXPECT_FALSE(error.empty());
    }
}

TEST(HostOptions, DefaultStoreFollowsXdgThenHome) {
    // The old values are copied into strings before the first setenv, since that call may
    // invalidate the pointers getenv returned.
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    const char* oldXdg = getenv("XDG_DATA_HOME");
    // The optional keeps an unset XDG_DATA_HOME apart from an empty one, so that the end of the
    // test can unset it again instead of leaving it empty for later tests.
    std::optional<std::string> savedXdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    setenv("XDG_DATA_HOME", "/data/x", 1);
    EXPECT_EQ(defaultStorePath(), "/data/x/pelmora/store.sqlite3");
    // An empty XDG_DATA_HOME has to count as unset: the path then falls back to .local/share under
    // HOME, not to a path starting at the root.
    setenv("XDG_DATA_HOME", "", 1);
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(defaultStorePath(), "/home/p/.local/share/pelmora/store.sqlite3");
    setenv("HOME", oldHome.c_str(), 1);
    if (savedXdg)
        setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

// The game's delegate factory, handed to the harness at boot as the host does.
TEST(HostGame, TheLinkedGameLaunchesThroughTheHarness) {
    engine::Harness harness;
    engine::HarnessOptions options;
    options.application = CreateGameApplication;
    ASSERT_TRUE(harness.boot(options));
    std::string error;
    ASSERT_TRUE(harness.launchGame(&error)) << error;
    EXPECT_NE(harness.application(), nullptr);
    EXPECT_NE(harness.runningScene(), nullptr);
    // Launching alone does not show that the game can run, so a second of game time is played on
    // the scene it put up.
    harness.wait(1);
}

TEST(CommandLine, SplitsWordsAndDropsComments) {
    // Spaces and tabs both separate words, and runs of them at the start, middle or end yield no
    // empty words.
    EXPECT_EQ(splitCommandLine("  tap 10\t20  "), (std::vector<std::string>{"tap", "10", "20"}));
    EXPECT_EQ(splitCommandLine("# all comment"), std::vector<std::string>{});
    EXPECT_EQ(splitCommandLine("wait 1 # why"), (std::vector<std::string>{"wait", "1"}));
    // Only a '#' that starts a word opens a comment.
    EXPECT_EQ(splitCommandLine("type a#b"), (std::vector<std::string>{"type", "a#b"}));
}

// Gives each test a fresh harness with an empty running scene, without launching the game, so the
// calls and frames a test counts are its own.
class HostLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: JavaSide and CommandTable take references to what was made before
        // them, and a scene can run only once the harness has booted.
        ASSERT_TRUE(harness.boot(engine::HarnessOptions{}));
        java = std::make_unique<JavaSide>(harness);
        table = std::make_unique<CommandTable>(harness, *java);
        scene = engine::Scene::create();
        ASSERT_TRUE(harness.runScene(scene));
    }
    void TearDown() override {
        // Taken down in reverse order of SetUp. The explicit resets are needed because the
        // fixture's members are destroyed only after TearDown, which would be after the harness
        // has shut down.
        table.reset();
        java.reset();
        harness.shutdown();
    }
    // Asks through the bridge, as game code does, for a method without arguments that returns an
    // int. The result is nullopt when the Java side has no such method, which differs from an
    // answer of 0.
    std::optional<int> callInt(const char* method) {
        return JavaBridge::instance().callInt(kJavaClass, method, "()I");
    }
    engine::Harness harness;
    std::unique_ptr<JavaSide> java;
    std::unique_ptr<CommandTable> table;
    engine::Scene* scene = nullptr;
};

// A call whose method the Java side lacks, or has with another signature, is recorded for the
// flow tests to fail on; a method dropped on purpose ("missing") is not.
TEST_F(HostLibraryTest, JavaSideRecordsTheCallsThatFindNoMethod) {
    // These two calls match a method by class, name and signature, so they must leave the list of
    // failed lookups empty.
    EXPECT_EQ(callInt("GetNetWorkStatus"), 1);
    EXPECT_TRUE(JavaBridge::instance().call(kJavaClass, "UserDataSet", "(II)V",
                                            {engine::JavaArg(1), engine::JavaArg(2)}));
    EXPECT_TRUE(java->failedLookups().empty());

    EXPECT_FALSE(JavaBridge::instance().call(kJavaClass, "NoSuchMethod", "()V"));
    EXPECT_FALSE(JavaBridge::instance().call(kJavaClass, "UserDataSet", "(I)V", {engine::JavaArg(1)}));
    EXPECT_FALSE(JavaBridge::instance().call("com/other/App", "GoogleLike", "()V"));
    ASSERT_TRUE(table->run("java GoogleLike missing").ok);
    EXPECT_FALSE(JavaBridge::instance().call(kJavaClass, "GoogleLike", "()V"));
    const std::string cls = kJavaClass;
    // Four calls failed but three are listed, in call order, as class, dot, method, space and
    // signature. GoogleLike appears only for the other class, because the script had dropped it
    // from kJavaClass.
    EXPECT_EQ(java->failedLookups(),
              (std::vector<std::string>{cls + ".NoSuchMethod ()V", cls + ".UserDataSet (I)V",
                                        "com/other/App.GoogleLike ()V"}));
}

TEST_F(HostLibraryTest, JavaAnswersDefaultsSettingsAndMissing) {
    EXPECT_EQ(callInt("GetVideoADStatus"), 1);
    EXPECT_EQ(callInt("GetNetWorkStatus"), 1);
    EXPECT_EQ(JavaBridge::instance().callString(kJavaClass, "GetPlatformVersion", "()Ljava/lang/String;"),
              "1.0");
    EXPECT_TRUE(table->run("java GetNetWorkStatus 0").ok);
    EXPECT_EQ(callInt("GetNetWorkStatus"), 0);
    EXPECT_TRUE(table->run("java GetPlatformVersion 2.1").ok);
    EXPECT_EQ(JavaBridge::instance().callString(kJavaClass, "GetPlatformVersion", "()Ljava/lang/String;"),
              "2.1");
    EXPECT_TRUE(table->run("java GetVideoADStatus missing").ok);
    // A "missing" method fails at the lookup itself, so game code sees it as absent and not as a
    // method that returns some default.
    EXPECT_FALSE(JavaBridge::instance().lookup(kJavaClass, "GetVideoADStatus", "()I"));
    EXPECT_EQ(callInt("GetVideoADStatus"), std::nullopt);
    // "none" is not a number, so it cannot answer a method that returns an int; the error has to
    // name the method.
    CommandResult bad = table->run("java GetNetWorkStatus none");
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("GetNetWorkStatus"), std::string::npos);
}

TEST_F(HostLibraryTest, VideoCountsAsWatchedAfterTwoSecondsOfGameTime) {
    EXPECT_EQ(callInt("GetVideoADPlayStatus"), 0);
    JavaBridge::instance().call(kJavaClass, "PlayVideoAD", "(Ljava/lang/String;)V",
                                {engine::JavaArg("coins")});
    // Checks both sides of the limit: at 1.9 s the video is still unwatched, and the further 0.1 s
    // brings it to 2 s, where the status turns to 1.
    harness.wait(1.9);
    EXPECT_EQ(callInt("GetVideoADPlayStatus"), 0);
    harness.wait(0.1);
    EXPECT_EQ(callInt("GetVideoADPlayStatus"), 1);
    // A new video plays from the start again.
    JavaBridge::instance().call(kJavaClass, "PlayVideoAD", "(Ljava/lang/String;)V",
                                {engine::JavaArg("life")});
    EXPECT_EQ(callInt("GetVideoADPlayStatus"), 0);
    // A set answer wins over the timing.
    EXPECT_TRUE(table->run("java GetVideoADPlayStatus 2").ok);
    EXPECT_EQ(callInt("GetVideoADPlayStatus"), 2);
    // The dump keeps all seven calls in order, status polls included, each as an array of the
    // method name followed by its arguments.
    CommandResult dump = table->run("dump java");
    EXPECT_EQ(dump.output,
              "{\"calls\":[[\"GetVideoADPlayStatus\"],[\"PlayVideoAD\",\"coins\"],[\"GetVideoADPlayStatus\"],"
              "[\"GetVideoADPlayStatus\"],[\"PlayVideoAD\",\"life\"],[\"GetVideoADPlayStatus\"],"
              "[\"GetVideoADPlayStatus\"]]}");
    // "default" gives the timing back: the video started last plays to its end.
    EXPECT_TRUE(table->run("java GetVideoADPlayStatus default").ok);
    // Still 0, as no game time has passed since the "life" video started; the commands run in
    // between advance no frames.
    EXPECT_EQ(callInt("GetVideoADPlayStatus"), 0);
    harness.wait(2);
    EXPECT_EQ(callInt("GetVideoADPlayStatus"), 1);
}

TEST_F(HostLibraryTest, ExitMethodEndsTheRunAndPurchasesAreOnlyRecorded) {
    // A purchase must neither end the run nor do more than leave a record, where its int argument
    // appears as the bare number 18.
    JavaBridge::instance().call(kJavaClass, "BillPayButtonCall", "(I)V", {engine::JavaArg(18)});
    EXPECT_FALSE(table->finished());
    JavaBridge::instance().call(kJavaClass, "GoogleExitGame", "()V");
    EXPECT_TRUE(table->finished());
    // No frame runs after the app asked to leave.
    std::uint64_t frames = harness.frameCount();
    harness.wait(1);
    EXPECT_EQ(harness.frameCount(), frames);
    // The table still answers after the run has finished, so the calls that led to the exit can be
    // dumped.
    EXPECT_EQ(table->run("dump java").output,
              "{\"calls\":[[\"BillPayButtonCall\",18],[\"GoogleExitGame\"]]}");
}

TEST_F(HostLibraryTest, RegisteredCommandsAndDumpsJoinTheTable) {
    std::vector<std::string> got;
    // Registered after SetUp built the table, so the table has to find registry entries made later
    // than itself. The handler receives only the words after the command's name, and its success
    // text becomes the command's output.
    engine::HostRegistry::instance().addCommand(
        "chain", "chain C R ...", [&](engine::Harness& h, const std::vector<std::string>& args) {
            got = args;
            h.step(2);
            return CommandResult::success("{\"linked\":2}");
        });
    engine::HostRegistry::instance().addDump("board", [] { return std::string("{\"moves\":9}"); });
    std::uint64_t before = harness.frameCount();
    CommandResult r = table->run("chain 1 2 3 4");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.output, "{\"linked\":2}");
    EXPECT_EQ(got, (std::vector<std::string>{"1", "2", "3", "4"}));
    // The two frames come from the handler's own step(2), which shows that it was given this
    // fixture's harness.
    EXPECT_EQ(harness.frameCount() - before, 2u);
    EXPECT_EQ(table->run("dump board").output, "{\"moves\":9}");
    EXPECT_NE(table->help().find("chain C R ..."), std::string::npos);
}

TEST_F(HostLibraryTest, WaitFramesAndClockCommands) {
    std::uint64_t before = harness.frameCount();
    EXPECT_TRUE(table->run("wait 0.5").ok);
    // Game time runs at 60 frames a second, so 0.5 s is 30 frames; the next check counts from the
    // same start, hence 30 + 4 = 34.
    EXPECT_EQ(harness.frameCount() - before, 30u);
    EXPECT_TRUE(table->run("frames 4").ok);
    EXPECT_EQ(harness.frameCount() - before, 34u);
    // Blank and comment-only lines succeed without doing anything, so scripts may contain them
    // freely.
    EXPECT_TRUE(table->run("").ok);
    EXPECT_TRUE(table->run("   # nothing").ok);
    EXPECT_TRUE(table->run("quit").ok);
    EXPECT_TRUE(table->finished());
}

// An amount of game time or a count out of its range runs nothing and names the limit.
TEST_F(HostLibraryTest, AmountsOutOfRangeAreRefusedWithTheirLimit) {
    // The limits agree with each other: one day is 86400 s, or 86400 * 60 = 5184000 frames. A drag
    // is also limited as a whole: three points at 50000 s apiece have two gaps, 100000 s in total,
    // although one gap alone would fit. "frames 1e3" is refused for its form, since a count must
    // be written as a plain integer.
    struct Case {
        const char* line;
        const char* limit;
    } cases[] = {
        {"wait 1e308", "86400"},
        {"wait 1e9", "86400"},
        {"wait 30000000", "86400"},
        {"wait 0", "1/60"},
        {"wait 0.001", "1/60"},
        {"wait -1", "1/60"},
        {"wait nan", "86400"},
        {"wait inf", "86400"},
        {"frames 0", "5184000"},
        {"frames 5184001", "5184000"},
        {"frames 1e3", "5184000"},
        {"drag 1 1 2 2 every 10000000", "86400"},
        {"drag 1 1 2 2 every -0.5", "86400"},
        {"drag 1 1 2 2 3 3 every 50000", "one day"},
        {"clock +1e308", "2147483647"},
        {"clock +0", "2147483647"},
        {"clock -5", "2147483647"},
        {"clock +inf", "2147483647"},
    };
    // Frame count and clock are noted before the loop, so that a refused command which had run
    // even partly would show afterwards.
    const std::uint64_t frames = harness.frameCount();
    const double clock = engine::Clock::instance().nowPrecise();
    for (const Case& c : cases) {
        CommandResult r = table->run(c.line);
        EXPECT_FALSE(r.ok) << c.line;
        EXPECT_NE(r.error.find(c.limit), std::string::npos) << c.line << ": " << r.error;
    }
    EXPECT_EQ(harness.frameCount(), frames);
    EXPECT_EQ(engine::Clock::instance().nowPrecise(), clock);
    // The clock may move up to its last second, and no further.
    engine::Clock::instance().setFake(kLastClockSecond - 10);
    // From ten seconds before the last second, +11 would land one past it. The refusal must leave
    // the clock in place, or the +10 after it would not end exactly on the last second.
    EXPECT_FALSE(table->run("clock +11").ok);
    EXPECT_TRUE(table->run("clock +10").ok);
    EXPECT_EQ(engine::Clock::instance().now(), kLastClockSecond);
    // One frame is the least a wait runs.
    EXPECT_TRUE(table->run("wait 0.01").ok);
    // 0.01 s is 0.6 of a frame and still runs a whole one, while 0.001 s, 0.06 of a frame, was
    // refused above.
    EXPECT_EQ(harness.frameCount(), frames + 1);
}

TEST(ScriptLines, ReadLineByLineAndPassOverLinesTooLong) {
    // With the limit of 9 used below, the ten digits are one byte too long, while "abcdefgh" fits
    // exactly with its carriage return, which counts and is kept. The last line has no newline and
    // must still be read.
    std::istringstream in("wait 1\n\n0123456789\nabcdefgh\r\nlast");
    std::string line;
    struct Step {
        LineRead read;
        const char* text;
    } steps[] = {
        {LineRead::Line, "wait 1"},     {LineRead::Line, ""},     {LineRead::TooLong, ""},
        {LineRead::Line, "abcdefgh\r"}, {LineRead::Line, "last"}, {LineRead::End, ""},
    };
    // A line that is too long, like the end of input, leaves the text empty, and the next read
    // starts at the following line, not at the rest of the long one.
    for (const Step& step : steps) {
        EXPECT_EQ(readCommandLine(in, line, 9), step.read) << step.text;
        EXPECT_EQ(line, step.text);
    }
    // A line of exactly the limit is kept; an empty input has no line.
    std::istringstream exact(std::string(9, 'x') + "\n");
    EXPECT_EQ(readCommandLine(exact, line, 9), LineRead::Line);
    EXPECT_EQ(line, std::string(9, 'x'));
    EXPECT_EQ(readCommandLine(exact, line, 9), LineRead::End);
    std::istringstream empty("");
    EXPECT_EQ(readCommandLine(empty, line), LineRead::End);
}

TEST(ScriptLines, PrintableTextEscapesControlsAndBytesThatAreNotUtf8) {
    // The input is a std::string so that it can hold a NUL, which needs the explicit length 6. The
    // literals around "31m" are split because a hex escape would otherwise take in the digits 3
    // and 1. Malformed UTF-8 is escaped byte by byte, and so is a well-formed control such as
    // U+009B, while other valid sequences pass unchanged.
    struct Case {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"plain text", "tap 10 20", "tap 10 20"},
        {"an escape sequence", "bad\x1b[2Jcommand", "bad\\x1b[2Jcommand"},
        {"bell, tab, newline, NUL", std::string("a\a\t\n\0b", 6), "a\\x07\\x09\\x0a\\x00b"},
        {"DEL", "x\x7fy", "x\\x7fy"},
        {"UTF-8 letters and symbols", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8d\x8e",
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8d\x8e"},
        {"a C1 control in UTF-8",
         "\xc2\x9b"
         "31m",
         "\\xc2\\x9b"
         "31m"},
        {"a stray byte", "\xff\x9b", "\\xff\\x9b"},
        {"a cut sequence", "\xe2\x82", "\\xe2\\x82"},
        {"an overlong form", "\xc0\xaf", "\\xc0\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(printableText(c.in), c.out) << c.name;
}

TEST_F(HostLibraryTest, ScreenTextShowsTagPathsAndTexts) {
    engine::Node* dialog = engine::Node::create();
    // The last argument is the tag, and tags make up the path: the label with tag 3 under the
    // dialog with tag 22 is shown as 22/3. The scene itself adds nothing to it.
    scene->addChild(dialog, 0, 22);
    engine::Label* label = engine::Label::create();
    label->setString("Level 12");
    dialog->addChild(label, 0, 3);
    engine::Node* hidden = engine::Node::create();
    hidden->setVisible(false);
    dialog->addChild(hidden, 0, 4);
    std::string text = renderScreenText(scene);
    EXPECT_NE(text.find("22/3  Label"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Level 12\""), std::string::npos) << text;
    // The invisible node would have the path 22/4; it must be left out of the text although its
    // parent is shown.
    EXPECT_EQ(text.find("22/4"), std::string::npos) << text;
}

}  // namespace
