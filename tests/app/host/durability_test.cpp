// The whole host killed at random moments while the bot plays: after every kill the store opens,
// passes SQLite's integrity check, and no value the host had shown as stored went backwards.
// And a killed run followed by another program's commit: the next run keeps that commit.
// A few kills by default; PELMORA_DURABILITY_KILLS=N asks for N, PELMORA_DURABILITY_SEED=S
// replays a run (the seed is printed when a check fails).
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "child_process.h"
#include "engine/base/log.h"
#include "engine/services/key_value_store.h"

namespace {

namespace fs = std::filesystem;
using host_test::ChildResult;
using host_test::RunningHost;
using host_test::scratchDir;

constexpr int kLevelsPerRun = 6;

unsigned long envNumber(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

// Values the game only ever raises: the newest level and each level's best score.
bool isProgressKey(const std::string& key) {
    const std::string suffix = "_Score";
    return key == "Mode1_Level" || (key.rfind("Mode1_Level", 0) == 0 && key.size() > suffix.size() &&
                                    key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0);
}

std::string integrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string report = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        report = "cannot run";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK) {
            report.clear();
            while (sqlite3_step(s) == SQLITE_ROW)
                report += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return report;
}

// The progress values in one `dump store` line.
void collectProgress(const std::string& line, std::map<std::string, int>& seen) {
    rapidjson::Document doc;
    doc.Parse(line.c_str());
    if (!doc.IsObject()) return;
    for (auto& m : doc.GetObject()) {
        const std::string key = m.name.GetString();
        if (isProgressKey(key) && m.value.IsInt()) seen[key] = std::max(seen[key], m.value.GetInt());
    }
}

TEST(HostDurability, KillsWhilePlayingLoseNothingStoredAndLeaveTheFileWhole) {
    const unsigned long kills = envNumber("PELMORA_DURABILITY_KILLS", 4);
    const unsigned long seed = envNumber("PELMORA_DURABILITY_SEED", std::random_device{}());
    SCOPED_TRACE("PELMORA_DURABILITY_SEED=" + std::to_string(seed));
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    const std::string store = (scratchDir() / "durability.sqlite3").string();
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store + suffix);

    std::map<std::string, int> stored;  // the highest value of each progress key known stored
    engine::LogSink quiet = engine::setLogSink([](const std::string&) {});
    for (unsigned long round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        RunningHost host({"--script", "-", "--store", store, "--time", "1767225600", "--seed",
                          std::to_string(random() % 1000 + 1)});
        ASSERT_TRUE(host.started());
        std::string script;
        const int first = static_cast<int>(random() % 20);
        for (int level = first; level < first + kLevelsPerRun; ++level)
            script += "level " + std::to_string(level) + "\nwait 1\nautoplay 1\ndump store\n";
        ASSERT_TRUE(host.send(script + "quit\n"));
        // Let it play some levels (none: a kill while it boots), then kill it a moment later.
        const int dumps =
            static_cast<int>(round == 0 ? 1 + random() % (kLevelsPerRun - 1) : random() % kLevelsPerRun);
        std::string line;
        for (int i = 0; i < dumps && host.readLine(line, 120000); ++i) collectProgress(line, stored);
        RunningHost::pause(static_cast<int>(random() % 400));
        host.kill();
        // What it printed before it died was stored when it was printed.
        while (host.readLine(line, 0)) collectProgress(line, stored);

        ASSERT_EQ(integrityCheck(store), "ok");
        engine::KeyValueStore reopened;
        std::string error;
        ASSERT_TRUE(reopened.open(store, &error)) << error;
        std::map<std::string, int> now;
        for (const engine::KeyValueStore::Entry& e : reopened.entries())
            if (isProgressKey(e.key) && e.value) now[e.key] = *e.value;
        for (const auto& [key, value] : stored) {
            EXPECT_GE(now.count(key) ? now[key] : -1, value) << key << " went backwards";
            now[key] = std::max(now[key], value);
        }
        stored = now;
        reopened.close();
    }
    engine::setLogSink(quiet);
    EXPECT_TRUE(kills == 0 || !stored.empty()) << "no level was stored: the kills tested nothing";
}

// The value of a key in a `dump store` line, -1 when absent.
int dumpedValue(const std::string& line, const char* key) {
    rapidjson::Document doc;
    doc.Parse(line.c_str());
    return doc.IsObject() && doc.HasMember(key) && doc[key].IsInt() ? doc[key].GetInt() : -1;
}

// A run killed after it showed its progress, then another program lowers that progress and adds a
// key of its own in one commit: the next runs read the other program's values, and none of the
// killed run's older ones comes back over them.
TEST(HostDurability, AnotherProgramsCommitAfterAKilledRunIsKept) {
    const std::string store = (scratchDir() / "two_writers.sqlite3").string();
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store + suffix);
    const std::vector<std::string> args{"--script", "-",          "--store", store,
                                        "--time",   "1767225600", "--seed",  "3"};
    engine::LogSink quiet = engine::setLogSink([](const std::string&) {});
    {
        RunningHost host(args);
        ASSERT_TRUE(host.started());
        ASSERT_TRUE(host.send("level 0\nwait 1\nautoplay 3\ndump store\nwait 60\nquit\n"));
        // The autoplay's lines, then the dump.
        std::string line;
        for (int i = 0; i < 4 && host.readLine(line, 120000) && line.find("\"won\"") != std::string::npos;)
            ++i;
        ASSERT_GE(dumpedValue(line, "Mode1_Level"), 2) << line << host.err();
        host.kill();
    }
    ASSERT_EQ(integrityCheck(store), "ok");

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "BEGIN IMMEDIATE; UPDATE kv SET value = 1 WHERE key = 'Mode1_Level';"
                           "DELETE FROM kv WHERE key = 'Mode1_Level1_Score';"
                           "INSERT INTO kv VALUES ('other', 7); COMMIT",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1) + " after the other program's commit");
        ChildResult r = host_test::runHostBinary(args, "frames 120\ndump store\n");
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.outLines().size(), 1u) << r.out;
        const std::string line = r.outLines()[0];
        EXPECT_EQ(dumpedValue(line, "Mode1_Level"), 1) << line;
        EXPECT_EQ(dumpedValue(line, "Mode1_Level1_Score"), -1) << line;
        EXPECT_EQ(dumpedValue(line, "other"), 7) << line;
    }
    engine::setLogSink(quiet);
}

}  // namespace
