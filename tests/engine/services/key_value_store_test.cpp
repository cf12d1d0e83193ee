#include "engine/services/key_value_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "engine/base/log.h"
#include "tests/engine/services/store_damage.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "kvstore-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (fs::path(path_) / name).string(); }

private:
    std::string path_;
};

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs SQL on a file through SQLite directly, as another tool would.
bool runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK && sqlite3_busy_timeout(db, 5000) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Silences the expected failure lines and keeps them for inspection.
class LogCapture {
public:
    LogCapture() {
        old_ = setLogSink([this](const std::string& l) { lines_ += l + "\n"; });
    }
    ~LogCapture() { setLogSink(std::move(old_)); }
    const std::string& text() const { return lines_; }

private:
    LogSink old_;
    std::string lines_;
};

// Another connection in the middle of a write transaction, as another process holding the
// store's write lock would be.
class WriteLockHolder {
public:
    explicit WriteLockHolder(const std::string& path) {
        ok_ = sqlite3_open(path.c_str(), &db_) == SQLITE_OK && sqlite3_busy_timeout(db_, 5000) == SQLITE_OK &&
              sqlite3_exec(db_, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO kv VALUES ('holder', 1)", nullptr,
                           nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLockHolder() { release(); }
    bool ok() const { return ok_; }
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

// A store open on a fresh file of its own.
struct StoreOnFile {
    explicit StoreOnFile(int busyTimeoutMs = 1000) : path(dir.file("store.sqlite3")) {
        store.setBusyTimeout(busyTimeoutMs);
        opened = store.open(path, nullptr);
    }
    TempDir dir;
    std::string path;
    KeyValueStore store;
    bool opened = false;
};

// The value another connection reads from the file, -1 when absent.
int valueInFile(const std::string& path, const char* key) {
    sqlite3* db = nullptr;
    int out = -2;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
            out = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

// Waits up to five seconds for what the store's writer thread does in its own time.
template <typename F>
bool eventually(F&& holds) {
    for (int i = 0; i < 500; ++i) {
        if (holds()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return holds();
}

bool haveSqliteShell() {
    return std::system("command -v sqlite3 >/dev/null 2>&1") == 0;
}

std::string shellOutput(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    return out;
}

}  // namespace

TEST(KeyValueStore, ValuesRoundTripAcrossTheWhole32BitRange) {
    TempDir dir;
    KeyValueStore store;
    ASSERT_TRUE(store.open(dir.file("store.sqlite3"), nullptr));
    const int values[] = {0, 1, -1, 42, INT_MAX, INT_MIN, 1766743200};
    for (int v : values) {
        store.setIntegerForKey("k", v);
        EXPECT_EQ(store.getIntegerForKey("k", 7), v);
    }
    EXPECT_EQ(store.setCount(), std::size(values));
}

TEST(KeyValueStore, DefaultIsAnsweredButNotWritten) {
    KeyValueStore store;
    EXPECT_EQ(store.getIntegerForKey("Mode1_Level3_Star", 5), 5);
    EXPECT_FALSE(store.hasKey("Mode1_Level3_Star"));
    EXPECT_TRUE(store.allEntries().empty());
    store.setIntegerForKey("Mode1_Level3_Star", 0);
    EXPECT_EQ(store.getIntegerForKey("Mode1_Level3_Star", 5), 0);
    EXPECT_TRUE(store.hasKey("Mode1_Level3_Star"));
}

TEST(KeyValueStore, NullKeyIsRefusedWithoutHarm) {
    LogCapture logs;
    KeyValueStore store;
    store.setIntegerForKey(nullptr, 3);
    EXPECT_EQ(store.getIntegerForKey(nullptr, 9), 9);
    EXPECT_FALSE(store.hasKey(nullptr));
    EXPECT_TRUE(store.allEntries().empty());
    EXPECT_NE(logs.text().find("null key"), std::string::npos);
}

TEST(KeyValueStore, ReopeningTheFileKeepsTheValues) {
    TempDir dir;
    const std::string path = dir.file("store.sqlite3");
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(path, nullptr));
        store.setIntegerForKey("coins", 200);
        store.setIntegerForKey("level", 12);
        store.setIntegerForKey("coins", 150);  // replaces, does not add a row
    }
    KeyValueStore store;
    ASSERT_TRUE(store.open(path, nullptr));
    EXPECT_EQ(store.path(), path);
    EXPECT_EQ(store.getIntegerForKey("coins"), 150);
    EXPECT_EQ(store.getIntegerForKey("level"), 12);
    EXPECT_EQ(store.allEntries().size(), 2u);
    EXPECT_EQ(store.setCount(), 0u);
}

TEST(KeyValueStore, EmptyFileBecomesAStore) {
    TempDir dir;
    const std::string path = dir.file("touched.sqlite3");
    std::ofstream(path).close();
    KeyValueStore store;
    ASSERT_TRUE(store.open(path, nullptr));
    store.setIntegerForKey("level", 3);
    store.close();
    ASSERT_TRUE(store.open(path, nullptr));
    EXPECT_EQ(store.getIntegerForKey("level"), 3);
}

TEST(KeyValueStore, AllEntriesAreSortedByKeyAndDeleteAllRemovesThem) {
    TempDir dir;
    const std::string path = dir.file("store.sqlite3");
    KeyValueStore store;
    ASSERT_TRUE(store.open(path, nullptr));
    store.setIntegerForKey("b", 2);
    store.setIntegerForKey("a", 1);
    store.setIntegerForKey("B", 3);
    using Entries = std::vector<std::pair<std::string, std::int64_t>>;
    EXPECT_EQ(store.allEntries(), (Entries{{"B", 3}, {"a", 1}, {"b", 2}}));
    store.deleteAll();
    EXPECT_TRUE(store.allEntries().empty());
    EXPECT_EQ(store.getIntegerForKey("a", -4), -4);
    store.close();
    ASSERT_TRUE(store.open(path, nullptr));
    EXPECT_TRUE(store.allEntries().empty());
}

TEST(KeyValueStore, FileIsInWalModeAndFlushCheckpointsIntoTheDatabaseFile) {
    TempDir dir;
    const std::string path = dir.file("store.sqlite3");
    KeyValueStore store;
    ASSERT_TRUE(store.open(path, nullptr));
    store.setIntegerForKey("coins", 321);
    EXPECT_TRUE(fs::exists(path + "-wal"));

    // The database file alone (without its log) holds the value only after a flush.
    auto mainFileValue = [&]() {
        const std::string copy = dir.file("copy.sqlite3");
        fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
        KeyValueStore reader;
        LogCapture quiet;
        return reader.open(copy, nullptr) ? reader.getIntegerForKey("coins", -1) : -2;
    };
    EXPECT_EQ(mainFileValue(), -1);
    store.flush();
    EXPECT_EQ(store.flushCount(), 1u);
    EXPECT_EQ(mainFileValue(), 321);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
    sqlite3_finalize(s);
    sqlite3_close(db);
}

// A file that is not a store must be reported and left exactly as it was, and the store in use
// must go on answering as before.
TEST(KeyValueStore, FileThatIsNotAStoreIsRefusedAndLeftUntouched) {
    TempDir dir;
    struct Case {
        const char* name;
        const char* sql;  // builds the file with SQLite; null = copy the fixture
    } cases[] = {
        {"not a database", nullptr},
        {"kv with a text value column", "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT);"},
        {"kv with a third column", "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER, extra INTEGER);"},
        {"kv keyed by rowid", "CREATE TABLE kv(key TEXT, value INTEGER);"},
        {"another program's database", "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);"},
        {"kv is a view",
         "CREATE TABLE t(key TEXT PRIMARY KEY, value INTEGER); CREATE VIEW kv AS SELECT * FROM t;"},
        {"kv is a view with a trigger that writes through it",
         "CREATE TABLE t(key TEXT PRIMARY KEY, value INTEGER); CREATE VIEW kv AS SELECT * FROM t;"
         "CREATE TRIGGER w INSTEAD OF INSERT ON kv BEGIN INSERT OR REPLACE INTO t VALUES(new.key, "
         "new.value); END;"},
        {"kv with a trigger that aborts every write",
         "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
         "CREATE TRIGGER no BEFORE INSERT ON kv BEGIN SELECT RAISE(ABORT, 'read only'); END;"},
        {"kv with a trigger named in another case",
         "CREATE TABLE KV(key TEXT PRIMARY KEY, value INTEGER);"
         "CREATE TRIGGER d AFTER DELETE ON Kv BEGIN SELECT 1; END;"},
        {"kv with a CHECK constraint",
         "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL CHECK (value >= 0));"},
        {"kv with a table CHECK constraint",
         "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER, CONSTRAINT c CHECK(length(key) < 4));"},
        {"kv with a unique value", "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER UNIQUE);"},
        {"kv with an index of its own",
         "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER); CREATE INDEX by_value ON kv(value);"},
        {"kv keys without case", "CREATE TABLE kv(key TEXT PRIMARY KEY COLLATE NOCASE, value INTEGER);"},
        {"kv with a foreign key",
         "CREATE TABLE levels(id TEXT PRIMARY KEY);"
         "CREATE TABLE kv(key TEXT PRIMARY KEY REFERENCES levels(id), value INTEGER);"},
        {"kv with a generated column",
         "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER, twice INTEGER AS (value * 2));"},
    };
    KeyValueStore store;
    store.setIntegerForKey("kept", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".sqlite3");
        if (c.sql) {
            ASSERT_TRUE(runSql(path, c.sql));
        } else {
            fs::copy_file(PELMORA_FIXTURE_DIR "/services/not_a_database.sqlite3", path);
        }
        const std::string before = readBytes(path);
        LogCapture logs;
        std::string error;
        EXPECT_FALSE(store.open(path, &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(logs.text().find(path), std::string::npos);
        EXPECT_EQ(readBytes(path), before);
        EXPECT_FALSE(fs::exists(path + "-wal"));
        EXPECT_FALSE(fs::exists(path + "-journal"));
        EXPECT_EQ(store.getIntegerForKey("kept"), 1);
        EXPECT_EQ(store.path(), "");
    }
}

// What other tools make of the plain table is accepted, and the store then works in it.
TEST(KeyValueStore, PlainKvTablesOfOtherToolsAreAccepted) {
    TempDir dir;
    const char* cases[] = {
        "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER)",
        "CREATE TABLE \"KV\" (\"key\" text NOT NULL PRIMARY KEY, [value] Integer NOT NULL) WITHOUT ROWID",
        "CREATE TABLE kv(key TEXT PRIMARY KEY /* check: none */, value INTEGER DEFAULT 0, \"check\" TEXT)"
        "; ALTER TABLE kv DROP COLUMN \"check\"",
        "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER); CREATE TABLE notes(body TEXT);"
        "CREATE TRIGGER n AFTER INSERT ON notes BEGIN SELECT 1; END; CREATE VIEW v AS SELECT key FROM kv",
    };
    int serial = 0;
    for (const char* sql : cases) {
        SCOPED_TRACE(sql);
        const std::string path = dir.file("accepted" + std::to_string(++serial) + ".sqlite3");
        ASSERT_TRUE(runSql(path, sql));
        ASSERT_TRUE(runSql(path, "INSERT INTO kv(key, value) VALUES ('old', 5)"));
        KeyValueStore store;
        std::string error;
        ASSERT_TRUE(store.open(path, &error)) << error;
        EXPECT_EQ(store.getIntegerForKey("old"), 5);
        store.setIntegerForKey("new", 6);
        store.close();
        ASSERT_TRUE(store.open(path, nullptr));
        EXPECT_EQ(store.getIntegerForKey("new"), 6);
    }
}

TEST(KeyValueStore, DamagedDatabaseIsRefusedAndLeftUntouched) {
    TempDir dir;
    const std::string path = dir.file("damaged.sqlite3");
    ASSERT_TRUE(runSql(
        path,
        "PRAGMA page_size=1024; CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
        "INSERT INTO kv SELECT 'key_' || i, i FROM n;"));
    std::string bytes = readBytes(path);
    ASSERT_GT(bytes.size(), 8u * 1024);
    // Scribble over the third and fourth pages, as a failing disk might.
    for (size_t i = 2 * 1024; i < 4 * 1024; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    LogCapture logs;
    KeyValueStore store;
    std::string error;
    EXPECT_FALSE(store.open(path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(readBytes(path), bytes);
}

// A file damaged deep inside opens (its schema and edges are whole); whichever read meets the
// damage first (the loading's read-through on the main thread, or the writer's own before its first
// commit), the store writes nothing more into it, logs one line naming it, answers what it knows
// and the defaults, and leaves the file byte for byte as it was.
TEST(KeyValueStore, AFileDamagedDeepInsideIsNeverWrittenInto) {
    struct Case {
        const char* name;
        bool wal;        // the file is in WAL mode, as the store makes it; else another tool's
        bool loadFirst;  // the saved state is read through before the first set
    } cases[] = {
        {"read through by the loading", true, true},
        {"set before any read", true, false},
        {"another tool's file, read through by the loading", false, true},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".sqlite3");
        ASSERT_TRUE(store_damage::makeDeeplyDamagedStore(path, c.wal));
        ASSERT_NE(store_damage::integrityCheck(path), "ok");
        const std::string before = readBytes(path);
        LogCapture logs;
        {
            KeyValueStore store;
            std::string error;
            ASSERT_TRUE(store.open(path, &error)) << error;
            if (c.loadFirst) {
                KeyValueStore::Transaction loading(store);
                for (int i = 0; i < store_damage::kKeys; ++i)
                    store.getIntegerForKey(store_damage::keyOf(i).c_str(), -1);
            }
            store.setIntegerForKey("coins", 5);
            {
                KeyValueStore::Transaction t(store);
                store.setIntegerForKey("Mode1_Level", 9);
            }
            EXPECT_FALSE(store.waitForCommits());
            EXPECT_TRUE(store.damaged());
            EXPECT_EQ(store.getIntegerForKey("coins"), 5);
            EXPECT_EQ(store.getIntegerForKey("Mode1_Level"), 9);
            EXPECT_EQ(store.getIntegerForKey("never_stored", -7), -7);
            store.flush();
            EXPECT_FALSE(store.writeUnwritten());
        }
        EXPECT_EQ(readBytes(path), before);
        std::size_t lines = 0;
        for (std::size_t at = logs.text().find("is damaged"); at != std::string::npos;
             at = logs.text().find("is damaged", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << logs.text();
        EXPECT_NE(logs.text().find("'" + path + "' is damaged"), std::string::npos) << logs.text();
    }
}

TEST(KeyValueStore, PathThatCannotHoldAFileIsRefused) {
    TempDir dir;
    LogCapture logs;
    KeyValueStore store;
    const std::string paths[] = {dir.file("missing-folder/store.sqlite3"), dir.file(""), ""};
    for (const std::string& p : paths) {
        std::string error;
        EXPECT_FALSE(store.open(p, &error)) << p;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(fs::exists(dir.file("missing-folder")));
}

TEST(KeyValueStore, ValuesWrittenByOtherToolsReadAs32Bit) {
    TempDir dir;
    const std::string path = dir.file("store.sqlite3");
    ASSERT_TRUE(runSql(path,
                       "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                       "INSERT INTO kv VALUES ('unsigned', 4294967295), ('wide', 4294967301),"
                       "('negative_wide', -4294967296), ('real', 2.9), ('negative_real', -2.9),"
                       "('text', 'abc'), ('numeric_text', '17');"));
    struct Case {
        const char* key;
        int expected;
    } cases[] = {{"unsigned", -1},      {"wide", 5},  {"negative_wide", 0}, {"real", 2},
                 {"negative_real", -2}, {"text", 99}, {"numeric_text", 17}};
    LogCapture logs;
    KeyValueStore store;
    ASSERT_TRUE(store.open(path, nullptr));
    for (const Case& c : cases) EXPECT_EQ(store.getIntegerForKey(c.key, 99), c.expected) << c.key;
}

TEST(KeyValueStore, SqliteShellReadsAndWritesTheSameFile) {
    if (!haveSqliteShell()) GTEST_SKIP() << "no sqlite3 shell";
    TempDir dir;
    const std::string path = dir.file("shared.sqlite3");
    ASSERT_EQ(std::system(("sqlite3 '" + path +
                           "' \"CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                           " INSERT INTO kv VALUES ('fromShell', 77);\"")
                              .c_str()),
              0);
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(path, nullptr));
        EXPECT_EQ(store.getIntegerForKey("fromShell"), 77);
        store.setIntegerForKey("fromStore", -12);
        store.flush();
    }
    EXPECT_EQ(shellOutput("sqlite3 '" + path + "' \"SELECT key || '=' || value FROM kv ORDER BY key;\""),
              "fromShell=77\nfromStore=-12\n");
}

// A process killed in the middle of its sets: every set it had seen committed is in the file.
TEST(KeyValueStore, EveryCommittedSetSurvivesSigkill) {
    TempDir dir;
    const std::string path = dir.file("killed.sqlite3");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        KeyValueStore store;
        if (!store.open(path, nullptr)) _exit(2);
        for (int i = 1; i < 10000000; ++i) {
            char key[32];
            std::snprintf(key, sizeof key, "key_%d", i);
            store.setIntegerForKey(key, i);
            if (i % 10 == 0 && (!store.waitForCommits() || write(fds[1], &i, sizeof i) != sizeof i)) _exit(3);
        }
        _exit(0);
    }
    close(fds[1]);
    int last = 0, got = 0;
    // Let a thousand sets through, then kill it in the middle of its loop. A child that stops
    // reporting (it could not open the file) ends the wait instead of hanging the suite.
    auto readOne = [&]() {
        pollfd p{fds[0], POLLIN, 0};
        return ::poll(&p, 1, 30000) > 0 && read(fds[0], &got, sizeof got) == sizeof got;
    };
    while (last < 1000 && readOne()) last = got;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    while (read(fds[0], &got, sizeof got) == sizeof got) last = got;
    close(fds[0]);
    ASSERT_GE(last, 1000);

    KeyValueStore store;
    ASSERT_TRUE(store.open(path, nullptr));
    int missing = 0;
    for (int i = 1; i <= last; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "key_%d", i);
        if (store.getIntegerForKey(key, -1) != i) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << last << " committed sets";
}

// A run killed after its commits, then another program commits: the next opening reads the other
// program's values, and nothing of the killed run comes back over them, at the opening or later.
TEST(KeyValueStore, AnotherProgramsCommitAfterAKilledRunIsKept) {
    TempDir dir;
    const std::string path = dir.file("shared.sqlite3");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        KeyValueStore store;
        if (!store.open(path, nullptr)) _exit(2);
        store.setIntegerForKey("Mode1_Level", 4);
        {
            KeyValueStore::Transaction t(store);
            store.setIntegerForKey("stars", 8);
            store.setIntegerForKey("coins", 100);
        }
        if (!store.waitForCommits()) _exit(3);
        const char done = 1;
        if (write(fds[1], &done, 1) != 1) _exit(4);
        for (;;) pause();
    }
    close(fds[1]);
    char done = 0;
    pollfd p{fds[0], POLLIN, 0};
    const bool reported = ::poll(&p, 1, 30000) > 0 && read(fds[0], &done, 1) == 1;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(fds[0]);
    ASSERT_TRUE(reported);
    EXPECT_EQ(valueInFile(path, "stars"), 8);

    ASSERT_TRUE(runSql(path,
                       "UPDATE kv SET value = 2 WHERE key = 'Mode1_Level';"
                       "UPDATE kv SET value = 2 WHERE key = 'stars'; DELETE FROM kv WHERE key = 'coins';"
                       "INSERT INTO kv VALUES ('other', 7)"));
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening == 0 ? "first opening" : "second opening");
        KeyValueStore store;
        ASSERT_TRUE(store.open(path, nullptr));
        using Entries = std::vector<std::pair<std::string, std::int64_t>>;
        EXPECT_EQ(store.allEntries(), (Entries{{"Mode1_Level", 2}, {"other", 7}, {"stars", 2}}));
        store.close();
        EXPECT_EQ(valueInFile(path, "stars"), 2);
        EXPECT_EQ(valueInFile(path, "coins"), -1);
    }
    // The store keeps no file of its own beside the database.
    for (const auto& entry : fs::directory_iterator(dir.file("")))
        EXPECT_EQ(entry.path().filename().string().find("pending"), std::string::npos) << entry.path();
}

// Files planted beside the store under the names an older store used for its own journal are
// never opened: a link's target keeps its bytes, a dangling link creates nothing, a folder stays
// empty and a huge file is not read.
TEST(KeyValueStore, FilesNamedLikeAJournalBesideTheStoreAreLeftAlone) {
    TempDir dir;
    const std::string path = dir.file("store.sqlite3");
    const std::string target = dir.file("precious.txt"), nowhere = dir.file("nowhere.txt");
    std::ofstream(target, std::ios::binary) << "precious bytes";
    fs::create_symlink(target, path + "-pending");
    fs::create_symlink(nowhere, path + "-pending-2");
    fs::create_directory(path + "-pending-3");
    // A huge sparse file: reading it whole would take all the memory there is.
    std::ofstream(path + "-pending-4").close();
    fs::resize_file(path + "-pending-4", std::uintmax_t{64} << 30);
    for (int run = 0; run < 2; ++run) {
        KeyValueStore store;
        ASSERT_TRUE(store.open(path, nullptr));
        store.setIntegerForKey("coins", run);
        store.flush();
        store.close();
    }
    EXPECT_EQ(readBytes(target), "precious bytes");
    EXPECT_FALSE(fs::exists(nowhere));
    EXPECT_TRUE(fs::is_empty(path + "-pending-3"));
    EXPECT_EQ(fs::file_size(path + "-pending-4"), std::uintmax_t{64} << 30);
    EXPECT_EQ(valueInFile(path, "coins"), 1);
}

TEST(KeyValueStore, InstanceIsInMemoryUntilOpened) {
    KeyValueStore& store = KeyValueStore::instance();
    EXPECT_EQ(store.path(), "");
    store.setIntegerForKey("transient", 4);
    EXPECT_EQ(store.getIntegerForKey("transient"), 4);
    store.openInMemory();
    EXPECT_FALSE(store.hasKey("transient"));
}

// A write that meets another connection's write lock: the value is kept, read back, and written
// by whatever comes next once the lock is gone.
TEST(KeyValueStore, WritesBlockedByAnotherWriterAreKeptUntilTheLockGoes) {
    struct Case {
        const char* name;
        void (*writeLater)(KeyValueStore&);
    } cases[] = {
        {"the next set", [](KeyValueStore& s) { s.setIntegerForKey("c", 4); }},
        {"a flush", [](KeyValueStore& s) { s.flush(); }},
        {"a transaction's end",
         [](KeyValueStore& s) {
             KeyValueStore::Transaction t(s);
             s.setIntegerForKey("c", 4);
         }},
        {"the close", [](KeyValueStore& s) { s.close(); }},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".sqlite3");
        KeyValueStore store;
        store.setBusyTimeout(20);
        ASSERT_TRUE(store.open(path, nullptr));
        store.setIntegerForKey("a", 1);
        ASSERT_TRUE(store.writeUnwritten());
        WriteLockHolder holder(path);
        ASSERT_TRUE(holder.ok());
        LogCapture logs;
        store.setIntegerForKey("a", 2);
        store.setIntegerForKey("b", 3);
        store.flush();
        EXPECT_EQ(store.failedWrites(), 2u);
        EXPECT_EQ(store.unwrittenCount(), 2u);
        EXPECT_NE(logs.text().find("failed"), std::string::npos);
        // The game reads what it wrote; the file does not have it yet.
        EXPECT_EQ(store.getIntegerForKey("a"), 2);
        EXPECT_EQ(store.getIntegerForKey("b", -1), 3);
        EXPECT_TRUE(store.hasKey("b"));
        using Entries = std::vector<std::pair<std::string, std::int64_t>>;
        EXPECT_EQ(store.allEntries(), (Entries{{"a", 2}, {"b", 3}}));
        EXPECT_EQ(valueInFile(path, "b"), -1);
        EXPECT_FALSE(store.writeUnwritten());

        holder.release();
        c.writeLater(store);
        EXPECT_TRUE(store.waitForCommits());
        EXPECT_EQ(store.unwrittenCount(), 0u);
        EXPECT_EQ(valueInFile(path, "a"), 2);
        EXPECT_EQ(valueInFile(path, "b"), 3);
        EXPECT_EQ(valueInFile(path, "holder"), 1);
    }
}

TEST(KeyValueStore, AWriteWaitsForALockHeldBriefly) {
    StoreOnFile f(10000);
    const std::string& path = f.path;
    KeyValueStore& store = f.store;
    ASSERT_TRUE(f.opened);
    WriteLockHolder holder(path);
    ASSERT_TRUE(holder.ok());
    // Another process lets go of the lock a moment later.
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        holder.release();
    });
    store.setIntegerForKey("coins", 9);
    EXPECT_TRUE(store.writeUnwritten());
    other.join();
    EXPECT_EQ(store.failedWrites(), 0u);
    EXPECT_EQ(valueInFile(path, "coins"), 9);
}

// Values the lock kept out of the database until the close are reported lost at the close; the
// file keeps what it had, and the next opening brings nothing of them back.
TEST(KeyValueStore, ValuesStillUnwrittenAtCloseAreReportedLost) {
    StoreOnFile f(0);
    const std::string& path = f.path;
    KeyValueStore& store = f.store;
    ASSERT_TRUE(f.opened);
    store.setIntegerForKey("old", 5);
    ASSERT_TRUE(store.writeUnwritten());
    auto holder = std::make_unique<WriteLockHolder>(path);
    ASSERT_TRUE(holder->ok());
    LogCapture logs;
    {
        KeyValueStore::Transaction t(store);
        store.setIntegerForKey("x", 1);
        store.setIntegerForKey("x", 2);  // one value, two sets: one write fails
        store.deleteAll();
        store.setIntegerForKey("y", 3);
    }
    EXPECT_FALSE(store.waitForCommits());
    EXPECT_FALSE(store.writeUnwritten());
    EXPECT_EQ(store.failedWrites(), 1u);
    // The removal of the older keys waits too.
    EXPECT_EQ(store.unwrittenCount(), 2u);
    EXPECT_FALSE(store.hasKey("x"));
    EXPECT_FALSE(store.hasKey("old"));
    EXPECT_EQ(store.getIntegerForKey("y"), 3);
    store.close();
    EXPECT_NE(logs.text().find("2 value(s) could not be written to '" + path + "' and are lost"),
              std::string::npos)
        << logs.text();
    EXPECT_EQ(store.unwrittenCount(), 0u);

    holder.reset();
    ASSERT_TRUE(store.open(path, nullptr));
    using Entries = std::vector<std::pair<std::string, std::int64_t>>;
    EXPECT_EQ(store.allEntries(), (Entries{{"holder", 1}, {"old", 5}}));
    store.close();
    EXPECT_EQ(valueInFile(path, "y"), -1);
}

// A set is committed as soon as it is handed off: the writer needs no later call of the game, and
// waitForCommits() returns once the file has it, as another connection reads it.
TEST(KeyValueStore, EachHandOffIsCommittedAtOnce) {
    StoreOnFile f;
    KeyValueStore& store = f.store;
    ASSERT_TRUE(f.opened);
    store.setIntegerForKey("a", 1);
    EXPECT_TRUE(eventually([&] { return valueInFile(f.path, "a") == 1; }));
    for (int round = 0; round < 50; ++round) {
        store.setIntegerForKey("coins", round);
        {
            KeyValueStore::Transaction t(store);
            store.setIntegerForKey("level", round);
            store.setIntegerForKey("stars", round * 3);
        }
        ASSERT_TRUE(store.waitForCommits());
        ASSERT_EQ(store.unwrittenCount(), 0u);
        ASSERT_EQ(valueInFile(f.path, "coins"), round);
        ASSERT_EQ(valueInFile(f.path, "level"), round);
        ASSERT_EQ(valueInFile(f.path, "stars"), round * 3);
    }
    // Inside a transaction its own sets are not handed off yet: the wait does not wait for them.
    KeyValueStore::Transaction t(store);
    store.setIntegerForKey("open", 1);
    EXPECT_TRUE(store.waitForCommits());
    EXPECT_EQ(valueInFile(f.path, "open"), -1);
    EXPECT_EQ(store.failedWrites(), 0u);
}

TEST(KeyValueStore, TransactionCommitsItsSetsTogetherWhenItEnds) {
    StoreOnFile f;
    const std::string& path = f.path;
    KeyValueStore& store = f.store;
    ASSERT_TRUE(f.opened);
    store.setIntegerForKey("a", 1);
    ASSERT_TRUE(store.writeUnwritten());
    {
        KeyValueStore::Transaction t(store);
        EXPECT_EQ(store.getIntegerForKey("a"), 1);
        store.setIntegerForKey("a", 2);
        store.flush();
        {
            KeyValueStore::Transaction inner(store);
            store.setIntegerForKey("b", 3);
        }
        EXPECT_EQ(store.getIntegerForKey("a"), 2);
        EXPECT_EQ(store.getIntegerForKey("b"), 3);
        EXPECT_EQ(valueInFile(path, "a"), 1);
        EXPECT_EQ(valueInFile(path, "b"), -1);
        EXPECT_EQ(store.flushCount(), 1u);
    }
    ASSERT_TRUE(store.writeUnwritten());
    EXPECT_EQ(valueInFile(path, "a"), 2);
    EXPECT_EQ(valueInFile(path, "b"), 3);
    EXPECT_EQ(store.setCount(), 3u);
    EXPECT_EQ(store.failedWrites(), 0u);
}

// The reads of a transaction see one state of the file, whatever other connections commit
// meanwhile.
TEST(KeyValueStore, TransactionReadsOneSnapshot) {
    StoreOnFile f;
    const std::string& path = f.path;
    KeyValueStore& store = f.store;
    ASSERT_TRUE(f.opened);
    store.setIntegerForKey("a", 1);
    ASSERT_TRUE(store.writeUnwritten());
    ASSERT_TRUE(runSql(path, "INSERT INTO kv VALUES ('text', 'abc')"));
    LogCapture quiet;
    {
        KeyValueStore::Transaction t(store);
        EXPECT_EQ(store.getIntegerForKey("a"), 1);
        ASSERT_TRUE(runSql(path, "UPDATE kv SET value = 5 WHERE key = 'a'"));
        // Enough reads that the transaction reads the table through: the answers stay the same.
        int differing = 0;
        for (int i = 0; i < 100; ++i) {
            if (store.getIntegerForKey("a") != 1 || store.getIntegerForKey("text", 7) != 7 ||
                store.getIntegerForKey("missing", -3) != -3 || store.hasKey("missing") ||
                !store.hasKey("text"))
                ++differing;
        }
        EXPECT_EQ(differing, 0);
        store.setIntegerForKey("b", 2);
        EXPECT_EQ(store.getIntegerForKey("b"), 2);
    }
    // Once the transaction is over, the other connection's value is seen within a moment.
    EXPECT_TRUE(eventually([&] { return store.getIntegerForKey("a") == 5; }));
    EXPECT_EQ(store.getIntegerForKey("b"), 2);
}

// A transaction that reads a large saved state through answers every key as stored, and keys
// that are absent (or differ from a stored one by a byte or a length) as absent.
TEST(KeyValueStore, TransactionReadingThousandsOfKeysAnswersEachAsStored) {
    StoreOnFile f;
    KeyValueStore& store = f.store;
    ASSERT_TRUE(f.opened);
    constexpr int kKeys = 6000;
    auto keyOf = [](int i) { return "Mode1_Level" + std::to_string(i) + "_Score"; };
    {
        KeyValueStore::Transaction t(store);
        for (int i = 0; i < kKeys; ++i) store.setIntegerForKey(keyOf(i).c_str(), i * 7 - 3);
    }
    // Another store on the file reads what the database holds.
    ASSERT_TRUE(store.writeUnwritten());
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.open(f.path, nullptr));
    int wrong = 0;
    {
        KeyValueStore::Transaction t(reopened);
        for (int i = kKeys - 1; i >= 0; --i) {
            if (reopened.getIntegerForKey(keyOf(i).c_str(), -1) != i * 7 - 3) ++wrong;
            if (reopened.hasKey((keyOf(i) + "x").c_str())) ++wrong;
            if (reopened.getIntegerForKey(("M" + keyOf(i).substr(1)).c_str(), -1) != i * 7 - 3) ++wrong;
            if (reopened.getIntegerForKey(("m" + keyOf(i).substr(1)).c_str(), -1) != -1) ++wrong;
        }
        if (reopened.hasKey("") || reopened.getIntegerForKey("Mode1_Level", 9) != 9) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(KeyValueStore, EntriesShowTextAsNoNumber) {
    TempDir dir;
    const std::string path = dir.file("store.sqlite3");
    ASSERT_TRUE(runSql(path,
                       "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER);"
                       "INSERT INTO kv VALUES ('n', 4), ('t', 'abc'), (NULL, 7)"));
    KeyValueStore store;
    ASSERT_TRUE(store.open(path, nullptr));
    std::vector<KeyValueStore::Entry> entries = store.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "n");
    EXPECT_EQ(entries[0].value, 4);
    EXPECT_EQ(entries[1].key, "t");
    EXPECT_EQ(entries[1].value, std::nullopt);
}
