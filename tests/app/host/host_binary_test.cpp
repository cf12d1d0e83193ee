#include <fcntl.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "child_process.h"
#include "tests/engine/services/store_damage.h"

using host_test::ChildResult;
using host_test::readFile;
using host_test::runHostBinary;
using host_test::RunningHost;
using host_test::scratchDir;

namespace {

namespace fs = std::filesystem;

class HostBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Never touch the real user's data, whatever a run does by default.
        setenv("XDG_DATA_HOME", (scratchDir() / "data").c_str(), 1);
        store = (scratchDir() /
                 (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".sqlite3"))
                    .string();
    }
    ChildResult run(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--script", "-",          "--store", store,
                                      "--time",   "1767225600", "--seed",  "7"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runHostBinary(args, script);
    }
    std::string store;
};

rapidjson::Document parse(const std::string& line) {
    rapidjson::Document doc;
    doc.Parse(line.c_str());
    return doc;
}

int countErrorLines(const std::string& err) {
    int n = 0;
    for (std::size_t at = err.find("error:"); at != std::string::npos; at = err.find("error:", at + 1)) ++n;
    return n;
}

TEST_F(HostBinaryTest, SmokeScriptPrintsOneJsonLinePerDump) {
    ChildResult r = run(readFile(PELMORA_FIXTURE_DIR "/host/smoke.pelmora"));
    EXPECT_EQ(r.status, 0) << r.err;
    auto lines = r.outLines();
    // The dump after quit does not run.
    ASSERT_EQ(lines.size(), 5u) << r.out;
    auto scene = parse(lines[0]);
    ASSERT_FALSE(scene.HasParseError()) << lines[0];
    EXPECT_STREQ(scene["type"].GetString(), "Scene");
    EXPECT_TRUE(scene["children"].IsArray());
    auto storeDump = parse(lines[1]);
    ASSERT_FALSE(storeDump.HasParseError()) << lines[1];
    EXPECT_TRUE(storeDump.IsObject());
    auto java = parse(lines[2]);
    ASSERT_FALSE(java.HasParseError()) << lines[2];
    EXPECT_TRUE(java["calls"].IsArray());
    auto audio = parse(lines[3]);
    ASSERT_FALSE(audio.HasParseError()) << lines[3];
    for (const char* key : {"music", "playing", "paused", "calls"}) EXPECT_TRUE(audio.HasMember(key)) << key;
    auto state = parse(lines[4]);
    ASSERT_FALSE(state.HasParseError()) << lines[4];
    EXPECT_TRUE(state.IsObject());
    EXPECT_EQ(countErrorLines(r.err), 0) << r.err;
    // The store file was created where asked.
    EXPECT_TRUE(fs::exists(store));
}

TEST_F(HostBinaryTest, EachBadCommandGivesOneErrorLineAndTheScriptGoesOn) {
    const char* bad[] = {
        "bogus",
        "wait",
        "wait soon",
        "frames -1",
        "tap 10",
        "drag 1 2",
        "drag 1 2 3 4 every",
        "press 9/9",
        "press a/b",
        "clock +x",
        "dump nothing",
        "java Nope 1",
        "java GetNetWorkStatus lots",
        "type hello",
        "shot",
        "back now",
        "wait 1e308",
        "wait 30000000",
        "frames 99999999",
        "drag 1 1 2 2 every 10000000",
        "clock +1e308",
    };
    std::string script;
    for (const char* line : bad) script += std::string(line) + "\ndump store\n";
    ChildResult r = run(script);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(countErrorLines(r.err), static_cast<int>(std::size(bad))) << r.err;
    EXPECT_EQ(r.outLines().size(), std::size(bad));
    // Errors name the line they come from.
    EXPECT_NE(r.err.find("stdin:1: bogus"), std::string::npos) << r.err;
}

TEST_F(HostBinaryTest, GoodCommandsRunWithoutErrors) {
    // `back` last: on the first screen it may ask the app to leave, which ends the run.
    ChildResult r =
        run("frames 3\ntap 240 400\ndown 10 10\nmove 20 20\nup 20 20\ndrag 1 1 50 50 90 90 every 0.1\n"
            "clock +3600\nbackground\nforeground\njava GetNetWorkStatus 0\njava GetVideoADStatus missing\n"
            "help\ndump audio\nback\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(countErrorLines(r.err), 0) << r.err;
    // help's text and the audio dump both came out.
    EXPECT_NE(r.out.find("press PATH"), std::string::npos);
    EXPECT_NE(r.out.find("\"calls\""), std::string::npos);
}

TEST_F(HostBinaryTest, ShotWritesAPng) {
    std::string png = (scratchDir() / "screen.png").string();
    ChildResult r = run("wait 0.5\nshot " + png + "\n");
    EXPECT_EQ(r.status, 0) << r.err;
    std::string bytes = readFile(png);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(HostBinaryTest, CorruptStoreStopsTheHostAndIsLeftUntouched) {
    fs::copy_file(PELMORA_FIXTURE_DIR "/host/corrupt.sqlite3", store, fs::copy_options::overwrite_existing);
    std::string before = readFile(store);
    ChildResult r = run("dump store\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(store), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(readFile(store), before);
    EXPECT_FALSE(fs::exists(store + "-wal"));
}

// Another process holds the store's write lock while the host runs: what the game wrote is read
// back and written once the lock goes; a run that ends with values still unwritten fails.
TEST_F(HostBinaryTest, ContestedStoreLosesNothingOnceTheLockGoes) {
    for (bool released : {true, false}) {
        SCOPED_TRACE(released ? "lock released during the run" : "lock held to the end");
        for (const char* suffix : {"", "-wal"}) fs::remove(store + suffix);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
        std::unique_ptr<sqlite3, decltype(&sqlite3_close)> closer(other, &sqlite3_close);
        ASSERT_EQ(sqlite3_exec(other,
                               "PRAGMA journal_mode = WAL;"
                               "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                               "BEGIN IMMEDIATE; INSERT INTO kv VALUES ('other', 1)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        RunningHost host({"--script", "-", "--store", store, "--time", "1767225600", "--seed", "7"});
        ASSERT_TRUE(host.started());
        // The boot seeds the daily missions: the game reads them although the file lacks them.
        ASSERT_TRUE(host.send("frames 60\ndump store\n"));
        std::string line;
        ASSERT_TRUE(host.readLine(line, 120000)) << host.err();
        auto dumped = parse(line);
        ASSERT_TRUE(dumped.IsObject()) << line;
        ASSERT_TRUE(dumped.HasMember("DailyMissonType_0_2")) << line;
        EXPECT_EQ(dumped["DailyMissonType_0_2"].GetInt(), 10);
        if (released) {
            // Past the store's busy timeout first, so that a write fails before the lock goes.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        }
        ASSERT_TRUE(host.send("frames 2\nquit\n"));
        const int status = host.wait();
        const std::string err = host.err();
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        EXPECT_NE(err.find("failed at first"), std::string::npos) << err;
        if (released) {
            EXPECT_EQ(status, 0) << err;
            EXPECT_NE(err.find("all were written later"), std::string::npos) << err;
        } else {
            EXPECT_EQ(status, 1) << err;
            EXPECT_NE(err.find("error: "), std::string::npos) << err;
            EXPECT_NE(err.find("could not be written to the store " + store + " and are lost"),
                      std::string::npos)
                << err;
        }
        // Either way the next run reads the other program's value and the game's seeded missions
        // (written by the first run, or seeded anew when they were lost).
        ChildResult after = run("frames 60\ndump store\n");
        ASSERT_EQ(after.status, 0) << after.err;
        auto reread = parse(after.outLines().at(0));
        ASSERT_TRUE(reread.IsObject());
        ASSERT_TRUE(reread.HasMember("DailyMissonType_0_2") && reread.HasMember("other")) << after.out;
        EXPECT_EQ(reread["DailyMissonType_0_2"].GetInt(), 10);
        EXPECT_EQ(reread["other"].GetInt(), 1);
    }
}

// A store damaged deep inside opens; the game's first read-through of it finds the damage: the run
// goes on from memory, never writes into the file, and ends with exit status 1 saying why.
TEST_F(HostBinaryTest, StoreDamagedDeepInsideIsLeftByteIdenticalAndFailsTheRun) {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store + suffix);
    ASSERT_TRUE(store_damage::makeDeeplyDamagedStore(store, true));
    ASSERT_NE(store_damage::integrityCheck(store), "ok");
    const std::string before = readFile(store);
    ChildResult r = run("level 0\nwait 1\nautoplay 1\ndump store\n");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("error: the store " + store + " is damaged; it was left as it was"),
              std::string::npos)
        << r.err;
    // The game went on: it played the level and showed what it holds in memory.
    ASSERT_EQ(r.outLines().size(), 2u) << r.out;
    auto dumped = parse(r.outLines()[1]);
    EXPECT_TRUE(dumped.IsObject()) << r.outLines()[1];
    EXPECT_EQ(readFile(store), before);
}

// A kv that is a view is refused before anything is written: the host stops naming the file.
TEST_F(HostBinaryTest, StoreWhoseKvIsAViewStopsTheHostAndIsLeftUntouched) {
    fs::remove(store);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "CREATE TABLE t(key TEXT PRIMARY KEY, value INTEGER); CREATE VIEW kv AS SELECT * FROM t",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    const std::string before = readFile(store);
    ChildResult r = run("dump store\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(store), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("view"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(readFile(store), before);
    EXPECT_FALSE(fs::exists(store + "-wal"));
}

TEST_F(HostBinaryTest, OptionsAndTheirErrors) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* errPart;
    } cases[] = {
        {{"--java", "GetNetWorkStatus=0"}, 0, nullptr},
        {{"--java", "GetNetWorkStatus=zero"}, 1, "GetNetWorkStatus"},
        {{"--java", "Nope=1"}, 1, "Nope"},
        {{"--frame", "1080x2400"}, 0, nullptr},
        // Options the host cannot use stop it before anything runs, with status 2.
        {{"--frame", "wide"}, 2, "--frame"},
        {{"--seed"}, 2, "--seed"},
        {{"--colour"}, 2, "--colour"},
        {{"--time", "2147483648"}, 2, "--time"},
        {{"--assets", (scratchDir() / "no-such-dir").string()}, 2, "no-such-dir"},
        {{"--assets", store}, 2, "is not a folder"},
        {{"--assets", scratchDir().string()}, 0, nullptr},
        {{"--script", scratchDir().string()}, 2, "is a folder"},
    };
    for (const Case& c : cases) {
        ChildResult r = run("frames 1\n", c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0] << ": " << r.err;
        if (c.errPart) {
            EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
        }
    }
    ChildResult help = runHostBinary({"--help"}, "");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--script"), std::string::npos);
    ChildResult missing =
        runHostBinary({"--script", (scratchDir() / "nothing.pelmora").string(), "--store", store}, "");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("nothing.pelmora"), std::string::npos);
}

// A script is shown back escaped, and a line too long for a script is refused unread while the
// lines after it run.
TEST_F(HostBinaryTest, ScriptBytesAreShownEscapedAndOverlongLinesRefused) {
    ChildResult r = run("bo\x1b]0;title\x07gus\n" + std::string(1 << 20, 'w') + "\ndump store\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(countErrorLines(r.err), 2) << r.err.substr(0, 2000);
    EXPECT_NE(r.err.find("bo\\x1b]0;title\\x07gus"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    EXPECT_NE(r.err.find("stdin:2: the line is longer than 65536 bytes"), std::string::npos)
        << r.err.substr(0, 2000);
    EXPECT_LT(r.err.size(), 1000u) << "the long line is not echoed";
    EXPECT_EQ(r.outLines().size(), 1u) << "the dump after it ran";
}

TEST_F(HostBinaryTest, StoreFolderIsCreatedByDefault) {
    ChildResult r = runHostBinary({"--script", "-"}, "frames 1\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(scratchDir() / "data" / "pelmora" / "store.sqlite3"));
}

TEST_F(HostBinaryTest, WithoutATerminalCommandsComeFromStandardInput) {
    ChildResult r = runHostBinary({"--store", store}, "dump store\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "{}\n");
}

}  // namespace

TEST_F(HostBinaryTest, TheMapListsItsLevelsAndAPressedLevelStarts) {
    // A first run unlocks up to level 4; the next one reaches the map through the title's Play.
    ASSERT_EQ(run("level 3\nquit\n").status, 0);
    ChildResult r = run("wait 1.5\npress 22/7/1\nwait 1\ndump map\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = r.outLines();
    ASSERT_EQ(lines.size(), 1u) << r.out;
    auto map = parse(lines[0]);
    ASSERT_TRUE(map.IsObject()) << lines[0];
    EXPECT_EQ(map["newest"].GetInt(), 4);
    std::string second;
    for (const auto& level : map["levels"].GetArray()) {
        const int index = level["index"].GetInt();
        EXPECT_STREQ(level["kind"].GetString(), index < 4     ? "open"
                                                : index <= 64 ? "locked"
                                                              : "cloud")
            << index;
        if (index == 1) second = level["path"].GetString();
    }
    ASSERT_FALSE(second.empty());
    r = run("wait 1.5\npress 22/7/1\nwait 1\npress " + second + "\nwait 3\ndump map\ndump state\n");
    ASSERT_EQ(r.status, 0) << r.err;
    lines = r.outLines();
    ASSERT_EQ(lines.size(), 2u) << r.out;
    EXPECT_EQ(lines[0], "null") << "the map is still up";
    EXPECT_NE(lines[1].find("\"m_iCurrentLevel\":1"), std::string::npos) << lines[1];
}

// The host's calendar is the clock's UTC date: the first visit of the map from level 4 opens the
// day's bonus, and after `clock +86400` the next visit moves the streak on.
TEST_F(HostBinaryTest, TheClocksNextDayBringsTheNextBonus) {
    ASSERT_EQ(run("level 3\nquit\n").status, 0);  // the next run reaches the map through Play
    const std::string toMap = "wait 1.5\npress 22/7/1\nwait 1\ndump map\n";
    // The claim, the close once the coins are in, then the day's missions (level 4: the chain
    // ends with them).
    const std::string claimAndClose =
        "wait 3.2\npress 89/800/24/2\nwait 3\npress 89/800/1/10/1\nwait 1.5\npress 89/802/1/61/1\nwait 1\ndump map\n";
    const std::string backToTitle = "press 89/5/1\nwait 0.5\npress 89/7/4\nwait 1\n";
    ChildResult r = run(toMap + claimAndClose + "clock +86400\n" + backToTitle + toMap);
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = r.outLines();
    ASSERT_EQ(lines.size(), 3u) << r.out;
    const auto first = parse(lines[0]), closed = parse(lines[1]), next = parse(lines[2]);
    ASSERT_TRUE(first.IsObject() && closed.IsObject() && next.IsObject()) << r.out;
    ASSERT_EQ(first["popups"].Size(), 1u) << lines[0];
    EXPECT_STREQ(first["popups"][0]["screen"].GetString(), "DailyBonusLayer");
    EXPECT_EQ(first["popups"][0]["windowType"].GetInt(), 15);
    // 1767225600 is January 1 at midnight UTC.
    EXPECT_EQ(first["recordMonth"].GetInt(), 1);
    EXPECT_EQ(first["recordDay"].GetInt(), 1);
    EXPECT_EQ(first["streak"].GetInt(), 1);
    EXPECT_EQ(closed["popups"].Size(), 0u) << lines[1];
    EXPECT_EQ(closed["coins"].GetInt(), first["coins"].GetInt() + 100);
    ASSERT_EQ(next["popups"].Size(), 1u) << lines[2];
    EXPECT_EQ(next["recordDay"].GetInt(), 2);
    EXPECT_EQ(next["streak"].GetInt(), 2);
}

// A store that reports one purchase completed twice: the goods come once, the repeat grants
// nothing and says so once in the log.
TEST_F(HostBinaryTest, AStoreThatReportsAPurchaseTwiceGrantsItOnce) {
    ASSERT_EQ(run("level 3\nquit\n").status, 0);  // the next run reaches the map through Play
    // The coin shop opens before the map's day check (0.8 s), which then leaves the day for later.
    const std::string script =
        "wait 1.5\npress 22/7/1\nwait 0.5\ndump state\n"
        "press 89/3/62\nwait 0.9\npress 89/800/2/21/4\nwait 3\ndump state\ndump java\n";
    for (const char* answer : {"complete", "twice"}) {
        SCOPED_TRACE(answer);
        ChildResult r = run(script, {"--java", std::string("BillPayButtonCall=") + answer});
        ASSERT_EQ(r.status, 0) << r.err;
        auto lines = r.outLines();
        ASSERT_EQ(lines.size(), 3u) << r.out;
        const int before = parse(lines[0])["m_iQianBi"].GetInt();
        EXPECT_EQ(parse(lines[1])["m_iQianBi"].GetInt(), before + 1000);
        int purchases = 0;
        const rapidjson::Document java = parse(lines[2]);
        for (const auto& call : java["calls"].GetArray())
            if (std::string(call[0].GetString()) == "BillPayButtonCall") ++purchases;
        EXPECT_EQ(purchases, 1);
        const bool repeated = std::string(answer) == "twice";
        EXPECT_EQ(r.err.find("matches no purchase waiting for the store") != std::string::npos, repeated)
            << r.err;
    }
}
