#include "engine/services/key_value_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/log.h"

namespace engine {

namespace {

// Commits into the write-ahead log never sync (the log syncer and flush() make them durable),
// and the main connection's only checkpoint is flush()'s, under FULL. NORMAL, not OFF: it still
// syncs the header of a log started over, which keeps the file safe from a power cut at that
// moment at the price of one sync then. A rollback journal keeps NORMAL too.
const char* const kSynchronousWal = "PRAGMA synchronous = NORMAL";
const char* const kSynchronousRollback = "PRAGMA synchronous = NORMAL";

const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";

// The game reads 32-bit values; wider ones keep their low 32 bits.
int toGameInt(std::int64_t v) {
    return static_cast<int>(static_cast<std::uint32_t>(v));
}

// Resets a statement when the scope that stepped it ends, so that no read transaction stays open
// (an open one would hold back checkpoints and other processes' writers).
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
    ~StatementUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* s_;
};

// The value of a stored cell as the game sees it; nothing when the cell holds no number.
std::optional<int> cellValue(sqlite3_stmt* s, int column) {
    switch (sqlite3_column_type(s, column)) {
        case SQLITE_INTEGER:
            return toGameInt(sqlite3_column_int64(s, column));
        case SQLITE_FLOAT: {
            double d = std::trunc(sqlite3_column_double(s, column));
            if (!std::isfinite(d) || d <= -9.2e18 || d >= 9.2e18) return 0;
            return toGameInt(static_cast<std::int64_t>(d));
        }
        default:
            return std::nullopt;
    }
}

std::string lowered(const char* text) {
    std::string s = text ? text : "";
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string columnLowered(sqlite3_stmt* s, int column) {
    return lowered(reinterpret_cast<const char*>(sqlite3_column_text(s, column)));
}

// Whether the SQL text holds the (lower-case) keyword outside quotes and comments.
bool hasWord(const std::string& sql, const std::string& word) {
    std::size_t i = 0;
    auto skipTo = [&](const char* close) {
        std::size_t at = sql.find(close, i);
        i = at == std::string::npos ? sql.size() : at + std::strlen(close);
    };
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`') {
            ++i;
            skipTo(std::string(1, c).c_str());
        } else if (c == '[') {
            skipTo("]");
        } else if (sql.compare(i, 2, "--") == 0) {
            skipTo("\n");
        } else if (sql.compare(i, 2, "/*") == 0) {
            skipTo("*/");
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t start = i;
            while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_')) ++i;
            if (sql.compare(start, i - start, word) == 0 && i - start == word.size()) return true;
        } else {
            ++i;
        }
    }
    return false;
}

// Makes the write-ahead log durable off the main thread: a flush asked inside a transaction
// must not wait for the disk on the frame that commits it. An fdatasync of the log file holds
// every frame written to it so far, commits included.
//
// It also keeps the log short, off the main thread. The main connection checkpoints only at a
// plain flush (its automatic checkpoint is off, so that no commit on a frame copies the log into
// the database). Once the log holds kCheckpointFrames, this thread copies it in with a connection
// of its own and starts it over there: the first write into a log started over syncs the log's
// new header, which would otherwise fall on the main thread's next commit. It does that when the
// main connection has committed nothing for kQuiet, so that a commit rarely meets the write lock
// it holds meanwhile (a commit that does waits, as for any other connection); a log that grows
// past kForceFrames without such a pause is shortened anyway.
class LogSyncer {
public:
    static constexpr int kCheckpointFrames = 1024;  // 4 MiB of 4 KiB pages
    static constexpr int kForceFrames = 16 * kCheckpointFrames;
    static constexpr std::chrono::milliseconds kQuiet{50};

    LogSyncer(std::string dbPath, std::string logPath) : dbPath_(std::move(dbPath)), logPath_(std::move(logPath)) {}
    ~LogSyncer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
        sqlite3_close(checkpointer_);
    }
    LogSyncer(const LogSyncer&) = delete;
    LogSyncer& operator=(const LogSyncer&) = delete;

    // The main connection's write-ahead log hook: called after each of its commits with the
    // frames the log now holds.
    static int onCommit(void* self, sqlite3*, const char*, int frames) {
        static_cast<LogSyncer*>(self)->committed(frames);
        return SQLITE_OK;
    }

    void request() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The log's sink belongs to the main thread: a failed sync is reported here.
            if (failed_) {
                failed_ = false;
                log("key-value store: syncing '%s' failed", logPath_.c_str());
            }
            ++requested_;
            startLocked();
        }
        wake_.notify_all();
    }

private:
    using Clock = std::chrono::steady_clock;

    void committed(int frames) {
        bool wake = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            frames_ = frames;
            lastCommit_ = Clock::now();
            ++commits_;
            if (frames_ >= kCheckpointFrames) {
                startLocked();
                wake = true;
            }
        }
        if (wake) wake_.notify_all();
    }

    void startLocked() {
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }

    // Whether the log should be shortened now: long, and the main connection quiet (or the log
    // far too long), and not tried already since the last commit.
    bool shorteningDueLocked(Clock::time_point now) const {
        if (frames_ < kCheckpointFrames || triedAtCommit_ == commits_) return false;
        return frames_ >= kForceFrames || now - lastCommit_ >= kQuiet;
    }

    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (synced_ != requested_) {
                const unsigned target = requested_;
                lock.unlock();
                const bool failed = !syncLog();
                lock.lock();
                failed_ = failed_ || failed;
                synced_ = target;
                continue;
            }
            if (stop_) return;
            const Clock::time_point now = Clock::now();
            if (shorteningDueLocked(now)) {
                triedAtCommit_ = commits_;
                lock.unlock();
                const bool restarted = shortenLog();
                lock.lock();
                if (restarted && triedAtCommit_ == commits_) frames_ = 0;
                continue;
            }
            if (frames_ >= kCheckpointFrames && triedAtCommit_ != commits_) {
                wake_.wait_until(lock, lastCommit_ + kQuiet);
            } else {
                wake_.wait(lock);
            }
        }
    }

    bool syncLog() {
        const int fd = ::open(logPath_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return true;  // no log (yet): nothing to sync
        const bool ok = ::fdatasync(fd) == 0;
        ::close(fd);
        return ok;
    }

    // On this thread only: copies the log into the database and, when all of it was copied,
    // starts it over with a write of its own (the database header's user version, rewritten as
    // it is), which syncs the new header here. True when the log was started over.
    bool shortenLog() {
        if (!checkpointer_) {
            if (sqlite3_open_v2(dbPath_.c_str(), &checkpointer_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                nullptr) != SQLITE_OK) {
                sqlite3_close(checkpointer_);
                checkpointer_ = nullptr;
                return false;
            }
            sqlite3_exec(checkpointer_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
            // Never waits for a lock: the main connection's commit goes first, this tries later.
            sqlite3_busy_timeout(checkpointer_, 0);
        }
        // Passive: copies what no reader still needs, taking no lock a writer waits for. Under
        // synchronous=NORMAL it syncs the log before copying and the database after.
        int logFrames = -1, copied = -1;
        if (sqlite3_wal_checkpoint_v2(checkpointer_, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied) !=
                SQLITE_OK ||
            logFrames <= 0 || copied != logFrames)
            return false;
        int version = 0;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(checkpointer_, "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            version = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        const std::string rewrite = "PRAGMA user_version = " + std::to_string(version);
        return sqlite3_exec(checkpointer_, rewrite.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    std::string dbPath_;
    std::string logPath_;
    sqlite3* checkpointer_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    unsigned requested_ = 0, synced_ = 0;
    int frames_ = 0;             // in the log after the main connection's last commit
    unsigned commits_ = 0;       // of the main connection
    unsigned triedAtCommit_ = 0;  // the commit count when shortening was last tried
    Clock::time_point lastCommit_{};
    bool stop_ = false;
    bool failed_ = false;  // a sync failed since the main thread last asked
};

// The rows of the table read through once: the keys side by side in one buffer and an
// open-addressed index over them, so that reading a saved state of thousands of keys makes no
// allocation per key. The first row of a key wins.
class KeySnapshot {
public:
    void reserve(std::size_t rows) {
        rows_.reserve(rows);
        keys_.reserve(rows * 24);
    }
    void add(std::string_view key, std::optional<int> value) {
        rows_.push_back({static_cast<std::uint32_t>(keys_.size()), static_cast<std::uint32_t>(key.size()),
                         hashOf(key), value});
        keys_.append(key);
    }
    // Builds the index over the rows added.
    void finish() {
        std::size_t slots = 16;
        while (slots < rows_.size() * 2) slots *= 2;
        mask_ = slots - 1;
        index_.assign(slots, 0);
        for (std::uint32_t row = 0; row < rows_.size(); ++row) {
            const Row& r = rows_[row];
            std::size_t at = r.hash & mask_;
            bool duplicate = false;
            for (; index_[at] != 0; at = (at + 1) & mask_) {
                if (sameKey(rows_[index_[at] - 1], r.hash, keyOf(r))) {
                    duplicate = true;
                    break;
                }
            }
            if (!duplicate) index_[at] = row + 1;
        }
    }
    // The cell of a key (nullopt inside: no number), or null when the key is absent.
    const std::optional<int>* find(std::string_view key) const {
        if (index_.empty()) return nullptr;
        const std::uint32_t hash = hashOf(key);
        for (std::size_t at = hash & mask_; index_[at] != 0; at = (at + 1) & mask_) {
            const Row& r = rows_[index_[at] - 1];
            if (sameKey(r, hash, key)) return &r.value;
        }
        return nullptr;
    }

private:
    struct Row {
        std::uint32_t offset, length, hash;
        std::optional<int> value;
    };
    static std::uint32_t hashOf(std::string_view key) {
        return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
    }
    std::string_view keyOf(const Row& r) const { return std::string_view(keys_).substr(r.offset, r.length); }
    bool sameKey(const Row& r, std::uint32_t hash, std::string_view key) const {
        return r.hash == hash && r.length == key.size() && std::memcmp(keys_.data() + r.offset, key.data(), key.size()) == 0;
    }

    std::string keys_;
    std::vector<Row> rows_;
    std::vector<std::uint32_t> index_;  // 0: free; else a row's number + 1
    std::size_t mask_ = 0;
};

// A value set but not in the file yet: inside a transaction, or after a failed write.
struct Unwritten {
    int value;
    bool failed;  // counted among the failed writes already
};

}  // namespace

struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    bool inMemory = true;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
    sqlite3_stmt* all = nullptr;
    // The transaction controls, kept prepared: a level end runs them on a frame of play, where
    // parsing them each time would cost more than the writes.
    sqlite3_stmt* beginRead = nullptr;
    sqlite3_stmt* beginWrite = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    // What reads must answer over the file's contents: values not written yet, and a removal of
    // every key not written yet (older keys of the file then read as absent).
    std::map<std::string, Unwritten, std::less<>> unwritten;
    bool clearFirst = false;
    // A write failed and none has succeeded since: further tries do not wait for the lock, so
    // that a connection holding it for long stalls the game once, not at every set.
    bool writesFailing = false;
    int depth = 0;
    bool readOpen = false;
    bool flushWanted = false;
    // Inside a transaction the reads share one snapshot of the file, so a transaction that reads
    // many keys (loading the saved state, not a level end's handful) reads the table through once
    // and answers from memory. A row of that pass costs about a tenth of a key search, so it
    // starts once the searches reach 1/64 of the rows: a load of a few hundred keys from a huge
    // table goes on searching. A cell without a number is kept as nullopt.
    KeySnapshot snapshot;
    enum class Snapshot { None, Loaded, Failed } snapshotState = Snapshot::None;
    sqlite3_stmt* scan = nullptr;
    std::size_t searches = 0;       // key searches of the transaction so far
    std::size_t estimatedRows = 0;  // of the table, from its size in pages; 0 until needed
    static constexpr std::size_t kSearchesBeforeSnapshot = 32;
    static constexpr std::size_t kRowsPerSearch = 64;
    static constexpr std::size_t kRowsPerPage = 68;  // of the store's rows in 4 KiB pages
    std::unique_ptr<LogSyncer> syncer;

    ~Impl() {
        if (syncer) sqlite3_wal_hook(db, nullptr, nullptr);
        syncer.reset();
        // The last connection's close copies the log into the database and deletes it: synced.
        if (!inMemory && db) sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        for (sqlite3_stmt* s : {get, set, deleteAll, all, scan, beginRead, beginWrite, commit, rollback})
            sqlite3_finalize(s);
        sqlite3_close(db);
    }

    bool overlaid() const { return clearFirst || !unwritten.empty(); }

    void forgetSnapshot() {
        readOpen = false;
        snapshot = KeySnapshot();
        snapshotState = Snapshot::None;
        searches = 0;
        estimatedRows = 0;
    }

    // Ends the open transaction (a read, or a write that failed part-way) without writing.
    void endRead() {
        if (sqlite3_get_autocommit(db)) return;
        std::string why;
        run(rollback, &why);
    }

    // The removal of every key and the values not written yet, in the transaction that is open.
    bool writeUnwrittenRows(std::string* why) {
        auto stepped = [&](sqlite3_stmt* s) {
            StatementUse use(s);
            if (sqlite3_step(s) == SQLITE_DONE) return true;
            *why = lastError();
            return false;
        };
        if (clearFirst && !stepped(deleteAll)) return false;
        for (const auto& [key, entry] : unwritten) {
            sqlite3_bind_text(set, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int64(set, 2, entry.value);
            if (!stepped(set)) return false;
        }
        return true;
    }

    // The transaction's snapshot once reading through pays; null outside a transaction, before
    // then, or when the table could not be read through (the reads then search key by key).
    const KeySnapshot* transactionSnapshot(const std::string& path) {
        if (!readOpen || snapshotState == Snapshot::Failed) return nullptr;
        if (snapshotState == Snapshot::Loaded) return &snapshot;
        if (++searches <= kSearchesBeforeSnapshot) return nullptr;
        if (estimatedRows == 0) {
            std::string why;
            std::optional<std::string> pages = queryText("PRAGMA page_count", &why);
            estimatedRows = std::max<std::size_t>(
                1, (pages ? std::strtoull(pages->c_str(), nullptr, 10) : 0) * kRowsPerPage);
        }
        if (searches * kRowsPerSearch < estimatedRows) return nullptr;
        StatementUse use(scan);
        snapshot.reserve(estimatedRows);
        int rc;
        while ((rc = sqlite3_step(scan)) == SQLITE_ROW) {
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(scan, 0));
            if (!k) continue;  // a NULL key
            snapshot.add(std::string_view(k, static_cast<std::size_t>(sqlite3_column_bytes(scan, 0))),
                         cellValue(scan, 1));
        }
        if (rc != SQLITE_DONE) {
            log("key-value store: reading '%s' through failed: %s", path.c_str(), lastError().c_str());
            snapshot = KeySnapshot();
            snapshotState = Snapshot::Failed;
            return nullptr;
        }
        snapshot.finish();
        snapshotState = Snapshot::Loaded;
        return &snapshot;
    }
    // The value reads answer from the overlay: a value, "absent" (nullopt inside), or nothing
    // known (the file decides).
    std::optional<std::optional<int>> overlay(const char* key) const {
        if (!overlaid()) return std::nullopt;
        auto it = unwritten.find(std::string_view(key));
        if (it != unwritten.end()) return std::optional<int>(it->second.value);
        if (clearFirst) return std::optional<int>();
        return std::nullopt;
    }

    std::string lastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    bool exec(const char* sql, std::string* why) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        *why = message ? message : lastError();
        sqlite3_free(message);
        return false;
    }

    // Steps a prepared statement that gives no rows.
    bool run(sqlite3_stmt* s, std::string* why) {
        StatementUse use(s);
        if (sqlite3_step(s) == SQLITE_DONE) return true;
        *why = lastError();
        return false;
    }

    // The first column of the first row of a one-statement query.
    std::optional<std::string> queryText(const char* sql, std::string* why) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
            *why = lastError();
            return std::nullopt;
        }
        std::optional<std::string> out;
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            out = t ? reinterpret_cast<const char*>(t) : "";
        } else if (rc == SQLITE_DONE) {
            out = "";
        } else {
            *why = lastError();
        }
        sqlite3_finalize(s);
        return out;
    }

    // Whether the database is ours to use: its schema is either empty or holds kv as the plain
    // table of the store's shape, and the edges of its b-trees can be read. Reads only, so a
    // refused file stays byte for byte as it was.
    bool validate(std::string* why) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master", -1, &s, nullptr) !=
            SQLITE_OK) {
            *why = lastError();
            return false;
        }
        bool hasKv = false, hasOthers = false;
        std::string kvSql, refusal;
        int rc;
        while (refusal.empty() && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            const std::string type = columnLowered(s, 0), name = columnLowered(s, 1),
                              table = columnLowered(s, 2);
            const bool hasSql = sqlite3_column_type(s, 3) != SQLITE_NULL;
            if (name == "kv") {
                if (type != "table") refusal = "its kv is a " + type + ", not a table";
                hasKv = true;
                kvSql = columnLowered(s, 3);
            } else if (table == "kv" && type == "trigger") {
                refusal = "its kv table has a trigger (" + name + ")";
            } else if (table == "kv" && type == "index" && hasSql) {
                refusal = "its kv table has an index of its own (" + name + ")";
            } else if (type == "table") {
                hasOthers = true;
            }
        }
        const std::string failure = refusal.empty() && rc != SQLITE_DONE ? lastError() : "";
        sqlite3_finalize(s);
        if (!refusal.empty() || !failure.empty()) {
            *why = refusal.empty() ? failure : refusal;
            return false;
        }
        if (!hasKv) {
            if (hasOthers) *why = "a database without a kv table";
            return !hasOthers;
        }
        if (kvSql.rfind("create table", 0) != 0) {
            *why = "its kv table is not a plain table";
            return false;
        }
        if (hasWord(kvSql, "check")) {
            *why = "its kv table has a CHECK constraint";
            return false;
        }
        return checkColumns(why) && checkKeyIndex(why) && checkNoForeignKeys(why) && readEdges(why);
    }

    // The columns must be key TEXT (the primary key) and value INTEGER, both stored; NOT NULL is
    // not required of files made by other tools (a NULL value then reads as no number).
    bool checkColumns(std::string* why) {
        bool keyOk = false, valueOk = false;
        int columns = 0;
        bool read = eachRow("PRAGMA table_xinfo(kv)", why, [&](sqlite3_stmt* s) {
            ++columns;
            const std::string name = columnLowered(s, 1), type = columnLowered(s, 2);
            const int pk = sqlite3_column_int(s, 5), hidden = sqlite3_column_int(s, 6);
            if (name == "key" && type == "text" && pk == 1 && hidden == 0) keyOk = true;
            if (name == "value" && type == "integer" && pk == 0 && hidden == 0) valueOk = true;
        });
        if (!read) return false;
        if (columns != 2 || !keyOk || !valueOk) {
            *why = "its kv table is not key TEXT PRIMARY KEY, value INTEGER";
            return false;
        }
        return true;
    }

    // One index only, the primary key's, comparing keys byte for byte: a unique value, another
    // index or a collation would refuse writes or merge keys the game keeps apart.
    bool checkKeyIndex(std::string* why) {
        std::string keyIndex, extra;
        bool read = eachRow("PRAGMA index_list(kv)", why, [&](sqlite3_stmt* s) {
            std::string name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            if (columnLowered(s, 3) == "pk" && keyIndex.empty())
                keyIndex = name;
            else
                extra = name;
        });
        if (!read) return false;
        if (!extra.empty()) {
            *why = "its kv table has a constraint or index beyond its key (" + extra + ")";
            return false;
        }
        if (keyIndex.empty()) return true;
        std::string collation;
        char* sql = sqlite3_mprintf("PRAGMA index_xinfo(%Q)", keyIndex.c_str());
        read = eachRow(sql, why, [&](sqlite3_stmt* s) {
            if (sqlite3_column_int(s, 5) == 1 && columnLowered(s, 4) != "binary")
                collation = columnLowered(s, 4);
        });
        sqlite3_free(sql);
        if (!read) return false;
        if (!collation.empty()) {
            *why = "its kv keys compare with the collation " + collation;
            return false;
        }
        return true;
    }

    bool checkNoForeignKeys(std::string* why) {
        bool any = false;
        if (!eachRow("PRAGMA foreign_key_list(kv)", why, [&](sqlite3_stmt*) { any = true; })) return false;
        if (any) *why = "its kv table has a foreign key";
        return !any;
    }

    // The first and last key through the key's index and the first row of the table: the roots
    // and edges of both b-trees, where damage would spoil every read.
    bool readEdges(std::string* why) {
        // One query each: min and max together would scan the whole index.
        return eachRow("SELECT min(key) FROM kv", why, [](sqlite3_stmt*) {}) &&
               eachRow("SELECT max(key) FROM kv", why, [](sqlite3_stmt*) {}) &&
               eachRow("SELECT value FROM kv NOT INDEXED LIMIT 1", why, [](sqlite3_stmt*) {});
    }

    // Steps a query through all its rows; false (with *why) when it cannot be run to its end.
    template <typename F>
    bool eachRow(const char* sql, std::string* why, F&& onRow) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
            *why = lastError();
            sqlite3_finalize(s);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) onRow(s);
        if (rc != SQLITE_DONE) *why = lastError();
        sqlite3_finalize(s);
        return rc == SQLITE_DONE;
    }

    bool prepareStatements(std::string* why) {
        struct {
            sqlite3_stmt** target;
            const char* sql;
        } statements[] = {
            {&get, "SELECT value FROM kv WHERE key = ?1"},
            {&set, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)"},
            {&deleteAll, "DELETE FROM kv"},
            {&all, "SELECT key, value FROM kv ORDER BY key"},
            {&scan, "SELECT key, value FROM kv"},
            {&beginRead, "BEGIN"},
            {&beginWrite, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
        };
        for (auto& st : statements) {
            if (sqlite3_prepare_v3(db, st.sql, -1, SQLITE_PREPARE_PERSISTENT, st.target, nullptr) !=
                SQLITE_OK) {
                *why = lastError();
                return false;
            }
        }
        // A key already stored has its value changed where it is: one page of the log, where
        // the replacement above removes the row and adds it anew (its table page, the last
        // table page and the key's index page).
        sqlite3_stmt* update = nullptr;
        if (sqlite3_prepare_v3(db,
                               "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                               -1, SQLITE_PREPARE_PERSISTENT, &update, nullptr) == SQLITE_OK) {
            sqlite3_finalize(set);
            set = update;
        }
        return true;
    }
};

namespace {

std::unique_ptr<KeyValueStore::Impl> openMemory() {
    auto impl = std::make_unique<KeyValueStore::Impl>();
    std::string why;
    if (sqlite3_open(":memory:", &impl->db) != SQLITE_OK || !impl->exec(kCreateTable, &why) ||
        !impl->prepareStatements(&why)) {
        log("key-value store: cannot make an in-memory store: %s",
            why.empty() ? impl->lastError().c_str() : why.c_str());
        return nullptr;
    }
    return impl;
}

std::unique_ptr<KeyValueStore::Impl> openFile(const std::string& path, int busyTimeoutMs, std::string* why) {
    struct stat st {};
    bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        *why = "not a regular file";
        return nullptr;
    }
    auto impl = std::make_unique<KeyValueStore::Impl>();
    impl->inMemory = false;
    // An existing file is never created anew: if it vanished meanwhile the open fails.
    // Only the main thread uses the connection, so it goes without SQLite's per-call mutex.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (exists ? 0 : SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(path.c_str(), &impl->db, flags, nullptr) != SQLITE_OK) {
        *why = impl->lastError();
        return nullptr;
    }
    sqlite3_extended_result_codes(impl->db, 1);
    // Another tool may hold the file for a moment.
    sqlite3_busy_timeout(impl->db, busyTimeoutMs);
    if (sqlite3_db_readonly(impl->db, "main") == 1) {
        *why = "the file cannot be written";
        return nullptr;
    }
    if (!impl->validate(why)) return nullptr;
    std::optional<std::string> mode = impl->queryText("PRAGMA journal_mode = WAL", why);
    if (!mode) return nullptr;
    if (*mode != "wal")
        log("key-value store: %s: journal mode is %s, not WAL", path.c_str(), mode->c_str());
    else {
        impl->syncer = std::make_unique<LogSyncer>(path, path + "-wal");
        // Replaces the automatic checkpoint, which would copy the log on a frame.
        sqlite3_wal_hook(impl->db, &LogSyncer::onCommit, impl->syncer.get());
    }
    if (!impl->exec(impl->syncer ? kSynchronousWal : kSynchronousRollback, why) || !impl->exec(kCreateTable, why) ||
        !impl->prepareStatements(why)) {
        return nullptr;
    }
    return impl;
}

}  // namespace

KeyValueStore& KeyValueStore::instance() {
    static KeyValueStore store;
    return store;
}

KeyValueStore::KeyValueStore() : impl_(openMemory()) {}

KeyValueStore::~KeyValueStore() {
    if (impl_ && !impl_->inMemory) close();
}

bool KeyValueStore::open(const std::string& path, std::string* error) {
    std::string why;
    std::unique_ptr<Impl> impl = path.empty() ? nullptr : openFile(path, busyTimeoutMs_, &why);
    if (!impl) {
        if (path.empty()) why = "no file name";
        std::string message = "key-value store: cannot use '" + path + "': " + why;
        logLine(message);
        if (error) *error = message;
        return false;
    }
    if (impl_ && !impl_->inMemory) close();
    impl_ = std::move(impl);
    path_ = path;
    sets_ = 0;
    flushes_ = 0;
    failedWrites_ = 0;
    return true;
}

void KeyValueStore::openInMemory() {
    impl_.reset();
    impl_ = openMemory();
    path_.clear();
    sets_ = 0;
    flushes_ = 0;
    failedWrites_ = 0;
}

void KeyValueStore::close() {
    if (impl_ && !impl_->inMemory && !writeUnwritten())
        log("key-value store: %zu value(s) could not be written to '%s' and are lost", unwrittenCount(),
            path_.c_str());
    openInMemory();
}

void KeyValueStore::setBusyTimeout(int milliseconds) {
    busyTimeoutMs_ = milliseconds < 0 ? 0 : milliseconds;
    if (impl_) sqlite3_busy_timeout(impl_->db, busyTimeoutMs_);
}

std::size_t KeyValueStore::unwrittenCount() const {
    return impl_ ? impl_->unwritten.size() + (impl_->clearFirst ? 1 : 0) : 0;
}

int KeyValueStore::getIntegerForKey(const char* key, int defaultValue) const {
    if (!impl_ || !key) {
        log("key-value store: read of %s refused", key ? "a key without a store" : "a null key");
        return defaultValue;
    }
    if (auto known = impl_->overlay(key)) return known->value_or(defaultValue);
    if (const auto* snapshot = impl_->transactionSnapshot(path_)) {
        const std::optional<int>* cell = snapshot->find(key);
        if (!cell) return defaultValue;
        if (*cell) return **cell;
        log("key-value store: value of '%s' is not a number", key);
        return defaultValue;
    }
    sqlite3_stmt* s = impl_->get;
    StatementUse use(s);
    sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        std::optional<int> v = cellValue(s, 0);
        if (v) return *v;
        log("key-value store: value of '%s' is not a number", key);
        return defaultValue;
    }
    if (rc != SQLITE_DONE) log("key-value store: read of '%s' failed: %s", key, impl_->lastError().c_str());
    return defaultValue;
}

void KeyValueStore::setIntegerForKey(const char* key, int value) {
    if (!impl_ || !key) {
        log("key-value store: write of %s refused", key ? "a key without a store" : "a null key");
        return;
    }
    ++sets_;
    Impl& impl = *impl_;
    // Behind values that wait, or inside a transaction, the value joins them: written in order
    // with them, never before them.
    if (impl.depth > 0 || impl.overlaid()) {
        impl.unwritten.insert_or_assign(key, Unwritten{value, false});
        if (impl.depth == 0) commitUnwritten(!impl.writesFailing);
        return;
    }
    sqlite3_stmt* s = impl.set;
    StatementUse use(s);
    sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_int64(s, 2, value);
    if (sqlite3_step(s) == SQLITE_DONE) return;
    log("key-value store: write of '%s' failed: %s; it is kept and written later", key,
        impl.lastError().c_str());
    impl.unwritten.insert_or_assign(key, Unwritten{value, true});
    impl.writesFailing = true;
    ++failedWrites_;
}

bool KeyValueStore::commitUnwritten(bool wait, bool inReadTransaction) {
    Impl& impl = *impl_;
    if (!impl.overlaid()) {
        if (inReadTransaction) impl.endRead();
        return true;
    }
    std::string why;
    bool ok = false;
    sqlite3_busy_timeout(impl.db, wait ? busyTimeoutMs_ : 0);
    if (inReadTransaction) {
        // The writes join the read transaction of the scope: one lock taken, one commit. The
        // upgrade fails at once (no busy wait) when another connection writes now or wrote since
        // the scope's snapshot; the writes then take the ordinary way below.
        ok = impl.writeUnwrittenRows(&why) && impl.run(impl.commit, &why);
        if (!ok) impl.endRead();
    }
    if (!ok) {
        why.clear();
        ok = impl.run(impl.beginWrite, &why) && impl.writeUnwrittenRows(&why) && impl.run(impl.commit, &why);
        if (!ok) impl.endRead();
    }
    sqlite3_busy_timeout(impl.db, busyTimeoutMs_);
    if (ok) {
        if (impl.writesFailing)
            log("key-value store: the %zu value(s) kept for '%s' are written now", unwrittenCount(),
                path_.c_str());
        impl.unwritten.clear();
        impl.clearFirst = false;
        impl.writesFailing = false;
        return true;
    }
    unsigned fresh = 0;
    for (auto& [key, entry] : impl.unwritten) {
        if (!entry.failed) {
            entry.failed = true;
            ++fresh;
        }
    }
    failedWrites_ += fresh;
    // One line when the trouble starts; the next one when the values are written.
    if (!impl.writesFailing)
        log("key-value store: writing %zu value(s) to '%s' failed: %s; they are kept and written later",
            unwrittenCount(), path_.c_str(), why.c_str());
    impl.writesFailing = true;
    return false;
}

bool KeyValueStore::writeUnwritten() {
    return !impl_ || impl_->depth > 0 || commitUnwritten(true);
}

bool KeyValueStore::hasKey(const char* key) const {
    if (!impl_ || !key) return false;
    if (auto known = impl_->overlay(key)) return known->has_value();
    if (const auto* snapshot = impl_->transactionSnapshot(path_))
        return snapshot->find(key) != nullptr;
    sqlite3_stmt* s = impl_->get;
    StatementUse use(s);
    sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
    return sqlite3_step(s) == SQLITE_ROW;
}

void KeyValueStore::flush() {
    ++flushes_;
    if (!impl_) return;
    if (impl_->depth > 0) {
        impl_->flushWanted = true;
        return;
    }
    if (!commitUnwritten(!impl_->writesFailing) || impl_->inMemory) return;
    // Under synchronous=FULL the checkpoint syncs the log before copying it and the database after.
    std::string why;
    if (!impl_->exec("PRAGMA synchronous = FULL", &why)) {
        log("key-value store: flush of '%s' failed: %s", path_.c_str(), why.c_str());
        return;
    }
    std::optional<std::string> busy = impl_->queryText("PRAGMA wal_checkpoint(FULL)", &why);
    if (!busy) {
        log("key-value store: flush of '%s' failed: %s", path_.c_str(), why.c_str());
    } else if (*busy != "0") {
        log("key-value store: flush of '%s' incomplete: another connection is busy", path_.c_str());
    }
    impl_->exec(impl_->syncer ? kSynchronousWal : kSynchronousRollback, &why);
    // The log is wholly in the database now, so the next write starts it over and syncs its new
    // header: a disk wait on whatever frame writes next (a level end). A one-page write here (the
    // header's user version, rewritten as it is) starts the log over within the flush instead.
    if (busy && *busy == "0") {
        std::optional<std::string> version = impl_->queryText("PRAGMA user_version", &why);
        if (version) impl_->exec(("PRAGMA user_version = " + *version).c_str(), &why);
    }
}

void KeyValueStore::deleteAll() {
    if (!impl_) return;
    impl_->unwritten.clear();
    impl_->clearFirst = true;
    if (impl_->depth == 0) commitUnwritten(!impl_->writesFailing);
}

KeyValueStore::Transaction::Transaction(KeyValueStore& store) : store_(store) {
    store_.begin();
}

KeyValueStore::Transaction::~Transaction() {
    store_.end();
}

void KeyValueStore::begin() {
    if (!impl_ || impl_->depth++ > 0) return;
    std::string why;
    impl_->readOpen = impl_->run(impl_->beginRead, &why);
    if (!impl_->readOpen)
        log("key-value store: a read transaction on '%s' failed: %s", path_.c_str(), why.c_str());
}

void KeyValueStore::end() {
    if (!impl_ || impl_->depth == 0 || --impl_->depth > 0) return;
    Impl& impl = *impl_;
    const bool inRead = impl.readOpen;
    impl.forgetSnapshot();
    const bool written = commitUnwritten(!impl.writesFailing, inRead);
    if (!impl.flushWanted) return;
    impl.flushWanted = false;
    if (written && impl.syncer) impl.syncer->request();
}

std::vector<KeyValueStore::Entry> KeyValueStore::entries() const {
    std::vector<Entry> out;
    if (!impl_) return out;
    const Impl& impl = *impl_;
    if (!impl.clearFirst) {
        sqlite3_stmt* s = impl.all;
        StatementUse use(s);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            // A NULL key (a file made by another tool) is no key the game can ask for.
            if (sqlite3_column_type(s, 0) == SQLITE_NULL) continue;
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            if (impl.unwritten.count(key) == 0) out.push_back({std::move(key), cellValue(s, 1)});
        }
        if (rc != SQLITE_DONE)
            log("key-value store: listing '%s' failed: %s", path_.c_str(), impl.lastError().c_str());
    }
    if (!impl.unwritten.empty()) {
        for (const auto& [key, entry] : impl.unwritten) out.push_back({key, entry.value});
        std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    }
    return out;
}

std::vector<std::pair<std::string, std::int64_t>> KeyValueStore::allEntries() const {
    std::vector<std::pair<std::string, std::int64_t>> out;
    for (Entry& e : entries()) out.emplace_back(std::move(e.key), e.value.value_or(0));
    return out;
}

}  // namespace engine
