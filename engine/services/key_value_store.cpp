#include "engine/services/key_value_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/log.h"

namespace engine {

namespace {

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
        return r.hash == hash && r.length == key.size() &&
               std::memcmp(keys_.data() + r.offset, key.data(), key.size()) == 0;
    }

    std::string keys_;
    std::vector<Row> rows_;
    std::vector<std::uint32_t> index_;  // 0: free; else a row's number + 1
    std::size_t mask_ = 0;
};

// Runs SQL on a connection; false (with *why) when it fails.
bool execOn(sqlite3* db, const char* sql, std::string* why) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    *why = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

bool stepDone(sqlite3* db, sqlite3_stmt* s, std::string* why) {
    StatementUse use(s);
    if (sqlite3_step(s) == SQLITE_DONE) return true;
    *why = sqlite3_errmsg(db);
    return false;
}

struct Statement {
    sqlite3_stmt** target;
    const char* sql;
};

// Prepares statements kept for the connection's life; false (with *why) when one fails.
bool prepareAll(sqlite3* db, std::initializer_list<Statement> statements, std::string* why) {
    for (const Statement& st : statements) {
        if (sqlite3_prepare_v3(db, st.sql, -1, SQLITE_PREPARE_PERSISTENT, st.target, nullptr) != SQLITE_OK) {
            *why = sqlite3_errmsg(db);
            return false;
        }
    }
    return true;
}

// Whether a result code says that the file itself is damaged (as opposed to busy, full, ...).
bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// The game's writes as they leave the main thread: one hand-off per set outside a transaction,
// one per transaction; each is committed in one write transaction.
struct Handoff {
    std::uint64_t seq = 0;
    bool clear = false;  // every key is removed first
    std::vector<std::pair<std::string, int>> sets;
    bool sync = false;     // the log is synced after it
    bool counted = false;  // among the failed writes already
};

// Commits the hand-offs on a connection of its own, in their order, each as soon as it comes
// (the thread is woken for it): whatever is queued when it wakes goes in one write transaction.
// With a thread it does that off the main thread, which never waits for the disk or for SQLite
// on a frame; without one (the in-memory store) it commits at once on the caller's connection.
//
// Hand-offs that cannot be committed (another connection holds the write lock beyond the busy
// timeout, the disk is full, ...) stay queued, in memory only, and are tried again with the next
// hand-off, when the main thread asks, at the close, and every kRetry meanwhile. A file found
// damaged (by the writer's read-through before its first commit, by its writes or by the main
// thread's reads) is never written again in the run: the hand-offs stay queued. The writer never
// logs: the log belongs to the main thread, which takes the writer's lines when it next uses the
// store.
//
// The thread also watches the file for other connections' commits (PRAGMA data_version changes
// only for those) so that the main thread can forget what it has read of the file.
class Writer {
public:
    static constexpr std::chrono::milliseconds kRound{100};
    static constexpr std::chrono::milliseconds kRetry{250};

    // With logPath empty there is no log to sync (an in-memory database). Owns db when threaded.
    Writer(sqlite3* db, std::string path, std::string logPath, bool threaded, int busyTimeoutMs)
        : db_(db),
          path_(std::move(path)),
          logPath_(std::move(logPath)),
          threaded_(threaded),
          busyMs_(busyTimeoutMs),
          checked_(!threaded) {}

    ~Writer() {
        stop();
        for (sqlite3_stmt* s : {set_, deleteAll_, begin_, commit_, rollback_, dataVersion_})
            sqlite3_finalize(s);
        if (threaded_) {
            if (damaged()) {
                // A damaged file is left as it is: no copy of the log into it at the close.
                sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            } else {
                // The last connection's close copies the log into the database and deletes it: synced.
                sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
            }
            sqlite3_close(db_);
        }
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // The watch's statement and its first reading, before the main thread reads anything: a
    // commit of another connection after this is seen. The write statements are prepared by the
    // writer at its first write, off the main thread.
    bool prepare(std::string* why) {
        if (!prepareAll(db_, {{&dataVersion_, "PRAGMA data_version"}}, why)) return false;
        dataVersion();
        if (threaded_) thread_ = std::thread([this] { run(); });
        return true;
    }

    // Queues a hand-off and wakes the thread for it. Only a waiting thread is woken, once: the
    // hand-offs of one frame cost one wake at most, and none while the thread is at work.
    void submit(Handoff h) {
        bool wake = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            submitted_ = h.seq;
            queue_.push_back(std::move(h));
            fresh_ = true;
            if (!threaded_) {
                attempt(lock);
                return;
            }
            wake = idle_;
            idle_ = false;
        }
        if (wake) wake_.notify_one();
    }

    // The sequence number of the last hand-off committed.
    std::uint64_t written() const { return written_.load(std::memory_order_acquire); }
    // Sets whose first write failed, each counted once.
    unsigned failedSets() const { return failedSets_.load(std::memory_order_relaxed); }
    // Syncs of the log and checkpoints (flushes) that failed.
    unsigned failedSyncs() const { return failedSyncs_.load(std::memory_order_relaxed); }
    // Counts the commits of other connections seen.
    unsigned foreignCommits() const { return foreignCommits_.load(std::memory_order_acquire); }
    bool hasLines() const { return hasLines_.load(std::memory_order_acquire); }
    std::vector<std::string> takeLines() {
        std::lock_guard<std::mutex> lock(mutex_);
        hasLines_.store(false, std::memory_order_relaxed);
        return std::move(lines_);
    }

    bool damaged() const { return damaged_.load(std::memory_order_acquire); }
    // Stops every write to the file for the rest of the run; true for the first report. The
    // writer's own finding comes with its line for the log.
    bool markDamaged() { return !damaged_.exchange(true, std::memory_order_acq_rel); }

    // Waits until every hand-off so far has been tried at least once since it came (committed,
    // or failed and kept). True when all of them are committed.
    bool waitTried() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (threaded_ && thread_.joinable()) {
            const std::uint64_t target = submitted_;
            served_.wait(lock, [&] { return tried_ >= target || stopped_; });
        }
        return queue_.empty() && !writing_;
    }

    // Waits until everything submitted so far has been tried once more (waiting for the lock up
    // to the busy timeout). True when all of it is written.
    bool settle() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (queue_.empty() && !writing_) return true;
        const unsigned target = ++retryAsked_;
        if (!threaded_) {
            attempt(lock);
        } else if (thread_.joinable()) {
            idle_ = false;
            wake_.notify_one();
            served_.wait(lock, [&] { return retryServed_ >= target || stopped_; });
        }
        return queue_.empty();
    }

    // Writes everything submitted, then copies the log into the database with a full sync; waits.
    void flush() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!threaded_) {
            attempt(lock);
            return;
        }
        if (!thread_.joinable()) return;
        const unsigned target = ++flushAsked_;
        idle_ = false;
        wake_.notify_one();
        served_.wait(lock, [&] { return flushServed_ >= target || stopped_; });
    }

    void setBusyTimeout(int milliseconds) { busyMs_.store(milliseconds, std::memory_order_relaxed); }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

private:
    using Clock = std::chrono::steady_clock;

    void addLineLocked(std::string line) {
        lines_.push_back(std::move(line));
        hasLines_.store(true, std::memory_order_release);
    }

    template <typename... Args>
    std::string format(const char* fmt, Args... args) {
        char buf[768];
        std::snprintf(buf, sizeof buf, fmt, args...);
        return buf;
    }

    // Reads the whole file through once before the first write (on the writer's thread, at the
    // first hand-off, so that neither the open nor the loading waits for it), so that a file
    // damaged deep inside is found before anything is committed into it.
    void checkFile() {
        std::string why;
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &s, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(s);
        bool damage = isDamage(rc);
        if (rc == SQLITE_ROW) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            if (text && std::strcmp(text, "ok") != 0) {
                damage = true;
                why = text;
            }
        } else if (damage) {
            why = sqlite3_errmsg(db_);
        }
        sqlite3_finalize(s);
        if (damage) reportDamage(why);
    }

    void reportDamage(const std::string& why) {
        if (!markDamaged()) return;
        std::lock_guard<std::mutex> lock(mutex_);
        addLineLocked(
            format("key-value store: '%s' is damaged (%s); nothing is written to it in this run and it "
                   "is left as it was",
                   path_.c_str(), why.c_str()));
    }

    // Serves what is asked: a flush, a retry, the queued hand-offs; between them, every kRound,
    // the watch of the file.
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        Clock::time_point nextRound = Clock::now() + kRound;
        for (;;) {
            if (stop_) break;
            if (flushServed_ != flushAsked_) {
                const unsigned target = flushAsked_;
                if (attempt(lock) && !damaged()) {
                    lock.unlock();
                    checkpoint();
                    lock.lock();
                }
                flushServed_ = target;
                served_.notify_all();
                continue;
            }
            if (retryServed_ != retryAsked_ || (fresh_ && !queue_.empty())) {
                attempt(lock);
                continue;
            }
            const Clock::time_point now = Clock::now();
            if (now < nextRound) {
                idle_ = true;
                wake_.wait_until(lock, nextRound);
                idle_ = false;
                continue;
            }
            nextRound = now + kRound;
            if (failing_ && !queue_.empty() && now >= nextRetry_) attempt(lock);
            lock.unlock();
            dataVersion();
            lock.lock();
        }
        stopped_ = true;
        served_.notify_all();
    }

    // With the lock held; releases it while writing. True when the queue is written.
    bool attempt(std::unique_lock<std::mutex>& lock) {
        const unsigned asked = retryAsked_;
        fresh_ = false;
        if (queue_.empty() || damaged()) {
            retryServed_ = asked;
            tried_ = submitted_;
            served_.notify_all();
            return queue_.empty();
        }
        std::vector<Handoff> batch(std::make_move_iterator(queue_.begin()),
                                   std::make_move_iterator(queue_.end()));
        queue_.clear();
        const int busyMs = busyMs_.load(std::memory_order_relaxed);
        writing_ = true;
        lock.unlock();
        if (!checked_) {
            checked_ = true;
            checkFile();
        }
        std::string why;
        int rc = SQLITE_OK;
        const bool ok = !damaged() && write(batch, busyMs, &why, &rc);
        bool syncFailed = false;
        if (ok && !logPath_.empty()) {
            for (const Handoff& h : batch) {
                if (!h.sync) continue;
                syncFailed = !syncLog();
                break;
            }
        }
        if (!ok && isDamage(rc)) reportDamage(why);
        lock.lock();
        writing_ = false;
        if (ok) {
            if (failing_) {
                unsigned sets = 0;
                for (const Handoff& h : batch) sets += static_cast<unsigned>(h.sets.size());
                addLineLocked(format("key-value store: the %u value(s) kept for '%s' are written now", sets,
                                     path_.c_str()));
            }
            if (syncFailed) {
                failedSyncs_.fetch_add(1, std::memory_order_relaxed);
                addLineLocked(format("key-value store: syncing '%s' failed", logPath_.c_str()));
            }
            failing_ = false;
            written_.store(batch.back().seq, std::memory_order_release);
        } else {
            unsigned fresh = 0, sets = 0;
            for (Handoff& h : batch) {
                sets += static_cast<unsigned>(h.sets.size());
                if (!h.counted) {
                    h.counted = true;
                    fresh += static_cast<unsigned>(h.sets.size());
                }
            }
            if (!damaged()) {
                failedSets_.fetch_add(fresh, std::memory_order_relaxed);
                // One line when the trouble starts; the next one when the values are written.
                if (!failing_)
                    addLineLocked(
                        format("key-value store: writing %u value(s) to '%s' failed: %s; they are kept "
                               "and tried again with the next write and at the close",
                               sets, path_.c_str(), why.c_str()));
                failing_ = true;
                nextRetry_ = Clock::now() + kRetry;
            }
            queue_.insert(queue_.begin(), std::make_move_iterator(batch.begin()),
                          std::make_move_iterator(batch.end()));
        }
        retryServed_ = asked;
        tried_ = std::max(tried_, batch.back().seq);
        served_.notify_all();
        return ok;
    }

    // A key already stored has its value changed where it is: one page of the log, where a
    // replacement would remove the row and add it anew.
    bool prepareWrites(std::string* why) {
        if (set_) return true;
        if (prepareAll(db_,
                       {{&set_,
                         "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
                        {&deleteAll_, "DELETE FROM kv"},
                        {&begin_, "BEGIN IMMEDIATE"},
                        {&commit_, "COMMIT"},
                        {&rollback_, "ROLLBACK"}},
                       why))
            return true;
        for (sqlite3_stmt** s : {&set_, &deleteAll_, &begin_, &commit_, &rollback_}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        return false;
    }

    bool write(const std::vector<Handoff>& batch, int busyMs, std::string* why, int* rc) {
        if (!prepareWrites(why)) {
            *rc = sqlite3_errcode(db_);
            return false;
        }
        sqlite3_busy_timeout(db_, busyMs);
        auto step = [&](sqlite3_stmt* s) {
            StatementUse use(s);
            *rc = sqlite3_step(s);
            if (*rc == SQLITE_DONE) return true;
            *why = sqlite3_errmsg(db_);
            return false;
        };
        bool ok = step(begin_);
        for (std::size_t i = 0; ok && i < batch.size(); ++i) {
            if (batch[i].clear) ok = step(deleteAll_);
            for (std::size_t j = 0; ok && j < batch[i].sets.size(); ++j) {
                const auto& [key, value] = batch[i].sets[j];
                sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                sqlite3_bind_int64(set_, 2, value);
                ok = step(set_);
            }
        }
        ok = ok && step(commit_);
        if (!ok && !sqlite3_get_autocommit(db_)) {
            std::string ignored;
            stepDone(db_, rollback_, &ignored);
        }
        return ok;
    }

    bool syncLog() {
        const int fd = ::open(logPath_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return true;  // no log (yet): nothing to sync
        const bool ok = ::fdatasync(fd) == 0;
        ::close(fd);
        return ok;
    }

    // Under synchronous=FULL the checkpoint syncs the log before copying it and the database after.
    void checkpoint() {
        std::string why, line;
        sqlite3_busy_timeout(db_, busyMs_.load(std::memory_order_relaxed));
        int busy = -1;  // the checkpoint's busy column; -1: it did not run
        if (execOn(db_, "PRAGMA synchronous = FULL", &why)) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db_, "PRAGMA wal_checkpoint(FULL)", -1, &s, nullptr) == SQLITE_OK &&
                sqlite3_step(s) == SQLITE_ROW)
                busy = sqlite3_column_int(s, 0);
            else
                why = sqlite3_errmsg(db_);
            sqlite3_finalize(s);
            std::string ignored;
            execOn(db_, "PRAGMA synchronous = NORMAL", &ignored);
        }
        if (busy < 0)
            line = format("key-value store: flush of '%s' failed: %s", path_.c_str(), why.c_str());
        else if (busy != 0)
            line = format("key-value store: flush of '%s' incomplete: another connection is busy",
                          path_.c_str());
        if (!line.empty()) {
            // Only a failed one counts: a busy reader leaves the log whole and synced, to be
            // copied at a later checkpoint.
            if (busy < 0) failedSyncs_.fetch_add(1, std::memory_order_relaxed);
            std::lock_guard<std::mutex> lock(mutex_);
            addLineLocked(std::move(line));
        }
    }

    void dataVersion() {
        StatementUse use(dataVersion_);
        if (sqlite3_step(dataVersion_) != SQLITE_ROW) return;
        const std::int64_t v = sqlite3_column_int64(dataVersion_, 0);
        if (dataVersionSeen_ && v != lastDataVersion_)
            foreignCommits_.fetch_add(1, std::memory_order_release);
        lastDataVersion_ = v;
        dataVersionSeen_ = true;
    }

    sqlite3* db_;
    std::string path_, logPath_;
    const bool threaded_;
    std::atomic<int> busyMs_;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* dataVersion_ = nullptr;
    std::int64_t lastDataVersion_ = 0;  // the writer's own: on its thread (or before it starts)
    bool dataVersionSeen_ = false;

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_, served_;
    std::deque<Handoff> queue_;
    bool fresh_ = false;    // a hand-off came since the last try
    bool writing_ = false;  // a batch is being written
    bool failing_ = false;  // the last try failed
    bool idle_ = false;     // the thread waits for work
    bool checked_ = false;  // the file has been read through (the writer's own, unlocked)
    bool stop_ = false, stopped_ = false;
    Clock::time_point nextRetry_{};
    std::uint64_t submitted_ = 0, tried_ = 0;
    unsigned retryAsked_ = 0, retryServed_ = 0, flushAsked_ = 0, flushServed_ = 0;
    std::vector<std::string> lines_;
    std::atomic<bool> hasLines_{false};
    std::atomic<bool> damaged_{false};
    std::atomic<std::uint64_t> written_{0};
    std::atomic<unsigned> failedSets_{0};
    std::atomic<unsigned> failedSyncs_{0};
    std::atomic<unsigned> foreignCommits_{0};
};

}  // namespace

// The main thread's side. Reads answer from what the store knows before they go to the file: the
// values the game set (committed or not), the answers the file gave before, and the table read
// through once. That knowledge holds until another connection commits to the file, which the
// writer's watch reports; the main thread then forgets what the file said (within the 0.1 s of a
// watch, at the first use of the store outside a transaction), but never the game's own values
// not committed yet. So a frame that sets and reads keys the game used before makes no SQLite
// call at all.
struct KeyValueStore::Impl {
    using Answer = std::optional<std::optional<int>>;  // empty: absent; inside, empty: no number
    struct Cell {
        bool present;
        std::optional<int> value;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <typename T>
    using KeyMap = std::unordered_map<std::string, T, Hash, std::equal_to<>>;
    static constexpr std::uint64_t kInScope = ~std::uint64_t{0};

    sqlite3* db = nullptr;
    bool inMemory = true;
    std::string path;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* all = nullptr;
    sqlite3_stmt* scan = nullptr;
    sqlite3_stmt* beginRead = nullptr;
    sqlite3_stmt* rollback = nullptr;
    std::unique_ptr<Writer> writer;

    KeyMap<Cell> known;
    KeySnapshot snapshot;
    bool snapshotLoaded = false;
    bool complete = false;  // every key the file holds is known: an unknown key is absent
    // Keys whose last set the database may not have yet, with that set's hand-off; a removal of
    // every key likewise (0: none). kInScope: in the open transaction, not handed off yet.
    KeyMap<std::uint64_t> uncommitted;
    std::uint64_t clearSeq = 0;
    // The open transaction's writes.
    std::map<std::string, int, std::less<>> scopeSets;
    bool scopeClear = false;
    int depth = 0;
    bool readOpen = false;
    bool flushWanted = false;
    // The file was found damaged: it is read no more, and the writer writes nothing into it.
    bool damaged = false;

    std::uint64_t nextSeq = 1, seenWritten = 0;
    unsigned seenForeign = 0;

    // Inside a transaction the reads share one snapshot of the file, so a transaction that reads
    // many keys (loading the saved state, not a level end's handful) may read the table through
    // once and answer from memory. A row of that pass costs about an eighth of a key search, so it
    // starts once the searches made would have paid for it (an eighth of the rows): the load
    // then costs at most about twice the cheaper of searching and reading through, whatever the
    // table's size, and a load of a few hundred keys from a table of thousands goes on searching.
    // A cell without a number is kept as nullopt.
    bool scanFailed = false;
    std::size_t searches = 0;       // key searches of the transaction so far
    std::size_t estimatedRows = 0;  // of the table, from its size in pages; 0 until needed
    static constexpr std::size_t kSearchesBeforeSnapshot = 32;
    static constexpr std::size_t kRowsPerSearch = 8;
    static constexpr std::size_t kRowsPerPage = 68;  // of the store's rows in 4 KiB pages

    ~Impl() {
        if (writer) writer->stop();  // a batch under way is finished first
        const bool leaveAsItIs = damaged || (writer && writer->damaged());
        for (sqlite3_stmt* s : {get, all, scan, beginRead, rollback}) sqlite3_finalize(s);
        // The writer's connection closes last: its close copies the log into the database.
        if (!inMemory && leaveAsItIs) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (!inMemory) sqlite3_close(db);
        writer.reset();
        if (inMemory) sqlite3_close(db);
    }

    static Answer present(std::optional<int> v) {
        Answer a;
        a.emplace(v);  // emplaced, not converted: GCC 12 warns falsely on the conversion
        return a;
    }

    // Takes in what the writer did since the last use: hand-offs committed, other connections'
    // commits (outside a transaction), a damage it found, its log lines.
    // Inside a transaction only the log lines: its reads must not mix states of the file (a key
    // known as written may be read from the file, which the transaction's snapshot may predate).
    void refresh() {
        if (!writer) return;
        if (depth == 0) {
            const std::uint64_t w = writer->written();
            if (w != seenWritten) {
                seenWritten = w;
                for (auto it = uncommitted.begin(); it != uncommitted.end();)
                    it = it->second <= w ? uncommitted.erase(it) : std::next(it);
                if (clearSeq <= w) clearSeq = 0;
            }
            const unsigned f = writer->foreignCommits();
            if (f != seenForeign && !damaged) {
                seenForeign = f;
                forgetFile();
            }
        }
        if (writer->hasLines())
            for (const std::string& line : writer->takeLines()) logLine(line);
        if (!damaged && writer->damaged()) stopReading();
    }

    // A result of the main thread's reads: damage stops the store's use of the file.
    void noteFailure(int rc, const char* what) {
        if (!isDamage(rc) || damaged) return;
        const std::string why = lastError();
        if (writer->markDamaged())
            log("key-value store: '%s' is damaged (%s: %s); nothing is written to it in this run and it is "
                "left as "
                "it was",
                path.c_str(), what, why.c_str());
        stopReading();
    }

    // The file is read no more: the game goes on with what it knows, the defaults for the rest.
    void stopReading() {
        damaged = true;
        snapshot = KeySnapshot();
        snapshotLoaded = false;
        complete = true;
    }

    // Another connection changed the file: what it said before may be stale.
    void forgetFile() {
        snapshot = KeySnapshot();
        snapshotLoaded = false;
        complete = clearSeq != 0;
        keepOnlyUncommitted();
    }

    // Drops what is known from the file; the game's values not written yet stay.
    void keepOnlyUncommitted() {
        for (auto it = known.begin(); it != known.end();)
            it = uncommitted.count(it->first) ? std::next(it) : known.erase(it);
    }

    Answer lookup(std::string_view key) {
        auto it = known.find(key);
        if (it != known.end()) return it->second.present ? present(it->second.value) : Answer();
        if (snapshotLoaded) {
            const std::optional<int>* cell = snapshot.find(key);
            return cell ? present(*cell) : Answer();
        }
        if (complete) return Answer();
        Answer a;
        if (!readFile(key, &a)) return Answer();
        if (!snapshotLoaded && !damaged)
            known.emplace(std::string(key), Cell{a.has_value(), a ? *a : std::nullopt});
        return a;
    }

    // The file's answer; false when it could not be read (nothing is kept then).
    bool readFile(std::string_view key, Answer* out) {
        if (depth > 0 && !readOpen && !scanFailed) {
            std::string why;
            readOpen = run(beginRead, &why);
            if (!readOpen) {
                log("key-value store: a read transaction on '%s' failed: %s", path.c_str(), why.c_str());
                scanFailed = true;
            }
        }
        if (readThrough()) {
            const std::optional<int>* cell = snapshot.find(key);
            *out = cell ? present(*cell) : Answer();
            return true;
        }
        if (damaged) return false;
        sqlite3_stmt* s = get;
        StatementUse use(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            *out = present(cellValue(s, 0));
            return true;
        }
        if (rc == SQLITE_DONE) {
            *out = Answer();
            return true;
        }
        if (isDamage(rc)) {
            noteFailure(rc, "reading a key");
        } else {
            log("key-value store: read of '%.*s' failed: %s", static_cast<int>(key.size()), key.data(),
                lastError().c_str());
        }
        return false;
    }

    // Inside a read transaction, once reading the table through pays: reads it into the snapshot.
    bool readThrough() {
        if (!readOpen || scanFailed || damaged) return false;
        if (++searches <= kSearchesBeforeSnapshot) return false;
        if (estimatedRows == 0) {
            std::string why;
            std::optional<std::string> pages = queryText("PRAGMA page_count", &why);
            estimatedRows = std::max<std::size_t>(
                1, (pages ? std::strtoull(pages->c_str(), nullptr, 10) : 0) * kRowsPerPage);
        }
        if (searches * kRowsPerSearch < estimatedRows) return false;
        sqlite3_stmt* scan = tableScan();
        if (!scan) {
            scanFailed = true;
            return false;
        }
        StatementUse use(scan);
        snapshot = KeySnapshot();
        snapshot.reserve(estimatedRows);
        int rc;
        while ((rc = sqlite3_step(scan)) == SQLITE_ROW) {
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(scan, 0));
            if (!k) continue;  // a NULL key
            snapshot.add(std::string_view(k, static_cast<std::size_t>(sqlite3_column_bytes(scan, 0))),
                         cellValue(scan, 1));
        }
        if (rc != SQLITE_DONE) {
            snapshot = KeySnapshot();
            scanFailed = true;
            if (isDamage(rc))
                noteFailure(rc, "reading the table through");
            else
                log("key-value store: reading '%s' through failed: %s", path.c_str(), lastError().c_str());
            return false;
        }
        snapshot.finish();
        // What was known from single reads is in the snapshot too; the game's own values stay.
        keepOnlyUncommitted();
        snapshotLoaded = true;
        complete = true;
        return true;
    }

    void set(std::string_view key, int value) {
        auto it = known.find(key);
        if (it != known.end())
            it->second = Cell{true, value};
        else
            known.emplace(std::string(key), Cell{true, value});
        if (depth > 0) {
            auto s = scopeSets.find(key);
            if (s != scopeSets.end())
                s->second = value;
            else
                scopeSets.emplace(std::string(key), value);
            markUncommitted(key, kInScope);
            return;
        }
        Handoff h;
        h.seq = nextSeq++;
        h.sets.emplace_back(std::string(key), value);
        markUncommitted(key, h.seq);
        writer->submit(std::move(h));
    }

    void markUncommitted(std::string_view key, std::uint64_t seq) {
        auto it = uncommitted.find(key);
        if (it != uncommitted.end())
            it->second = seq;
        else
            uncommitted.emplace(std::string(key), seq);
    }

    void removeAll() {
        known.clear();
        snapshot = KeySnapshot();
        snapshotLoaded = false;
        complete = true;
        uncommitted.clear();
        if (depth > 0) {
            scopeClear = true;
            scopeSets.clear();
            clearSeq = kInScope;
            return;
        }
        Handoff h;
        h.seq = clearSeq = nextSeq++;
        h.clear = true;
        writer->submit(std::move(h));
    }

    // The outermost transaction ends: its writes go as one hand-off.
    void endScope() {
        if (readOpen) endRead();
        readOpen = false;
        scanFailed = false;
        searches = 0;
        estimatedRows = 0;
        const bool writes = scopeClear || !scopeSets.empty();
        if (writes || flushWanted) {
            Handoff h;
            h.seq = nextSeq++;
            h.clear = scopeClear;
            h.sync = flushWanted;
            h.sets.reserve(scopeSets.size());
            for (auto& [key, value] : scopeSets) {
                markUncommitted(key, h.seq);
                h.sets.emplace_back(key, value);
            }
            if (scopeClear) clearSeq = h.seq;
            writer->submit(std::move(h));
        }
        scopeSets.clear();
        scopeClear = false;
        flushWanted = false;
    }

    std::size_t unwrittenCount() const { return uncommitted.size() + (clearSeq != 0 ? 1 : 0); }

    // Ends the open read transaction without writing.
    void endRead() {
        if (sqlite3_get_autocommit(db)) return;
        std::string why;
        run(rollback, &why);
    }

    std::string lastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    bool exec(const char* sql, std::string* why) { return execOn(db, sql, why); }

    // Steps a prepared statement that gives no rows.
    bool run(sqlite3_stmt* s, std::string* why) { return stepDone(db, s, why); }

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
    // *fresh: there is no kv table yet (a new file, or one without tables).
    bool validate(bool* fresh, std::string* why) {
        // One read transaction for all of it: one lock and one look at the log, not one per query.
        if (!exec("BEGIN", why)) return false;
        const bool valid = validateInRead(fresh, why);
        std::string ignored;
        exec("ROLLBACK", &ignored);
        return valid;
    }

    bool validateInRead(bool* fresh, std::string* why) {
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
            *fresh = !hasOthers;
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
        return prepareAll(
            db,
            {{&get, "SELECT value FROM kv WHERE key = ?1"}, {&beginRead, "BEGIN"}, {&rollback, "ROLLBACK"}},
            why);
    }

    // A statement used by few runs (the listing, the read-through), prepared at its first use;
    // null (logged) when it cannot be.
    sqlite3_stmt* lazily(sqlite3_stmt** target, const char* sql) {
        if (!*target &&
            sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr) != SQLITE_OK) {
            log("key-value store: '%s': %s", path.c_str(), lastError().c_str());
            sqlite3_finalize(*target);
            *target = nullptr;
        }
        return *target;
    }
    sqlite3_stmt* listing() { return lazily(&all, "SELECT key, value FROM kv ORDER BY key"); }
    sqlite3_stmt* tableScan() { return lazily(&scan, "SELECT key, value FROM kv"); }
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
    impl->writer = std::make_unique<Writer>(impl->db, "", "", false, 0);
    if (!impl->writer->prepare(&why)) {
        log("key-value store: cannot make an in-memory store: %s", why.c_str());
        return nullptr;
    }
    return impl;
}

// Whether the database's header says it is in WAL mode (its read and write versions are 2): a
// look at 20 bytes, where asking SQLite costs a visit of the log.
bool inWalMode(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char header[20];
    const bool read = ::pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
    ::close(fd);
    return read && header[18] == 2 && header[19] == 2;
}

// Puts an existing file in write-ahead-log mode (which changes its header) only once it has been
// read through without damage: a damaged file is never changed. A file the store made is in WAL
// mode from its start; only one made by another tool is read through here.
bool useWal(KeyValueStore::Impl& impl, bool made, bool* damaged, std::string* why) {
    if (!made && inWalMode(impl.path)) return true;
    if (!made) {
        std::optional<std::string> check = impl.queryText("PRAGMA quick_check(1)", why);
        if (!check) return false;
        if (*check != "ok") {
            const std::string reason = *check;
            log("key-value store: '%s' is damaged (%s); nothing is written to it in this run and it is left "
                "as it was",
                impl.path.c_str(), reason.c_str());
            *damaged = true;
            return true;
        }
    }
    std::optional<std::string> mode = impl.queryText("PRAGMA journal_mode = WAL", why);
    if (!mode) return false;
    if (*mode != "wal")
        log("key-value store: %s: journal mode is %s, not WAL", impl.path.c_str(), mode->c_str());
    return true;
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
    impl->path = path;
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
    bool made = false;
    if (!impl->validate(&made, why)) return nullptr;
    bool damaged = false;
    if (!useWal(*impl, made, &damaged, why)) return nullptr;
    // Commits never sync (a flush does); NORMAL, not OFF: a log started over still has its
    // header synced, which keeps the file safe from a power cut at that moment.
    if ((made && (!impl->exec("PRAGMA synchronous = NORMAL", why) || !impl->exec(kCreateTable, why))) ||
        !impl->prepareStatements(why)) {
        return nullptr;
    }
    // The writer's connection; it runs the log's checkpoints too, on its thread.
    sqlite3* writerDb = nullptr;
    if (sqlite3_open_v2(path.c_str(), &writerDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        *why = writerDb ? sqlite3_errmsg(writerDb) : "out of memory";
        sqlite3_close(writerDb);
        return nullptr;
    }
    sqlite3_extended_result_codes(writerDb, 1);
    impl->writer = std::make_unique<Writer>(writerDb, path, path + "-wal", true, busyTimeoutMs);
    if (damaged) {
        impl->writer->markDamaged();
        impl->stopReading();
    }
    if (!execOn(writerDb, "PRAGMA synchronous = NORMAL", why) || !impl->writer->prepare(why)) return nullptr;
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
    return true;
}

void KeyValueStore::openInMemory() {
    impl_.reset();
    impl_ = openMemory();
    path_.clear();
    sets_ = 0;
    flushes_ = 0;
}

void KeyValueStore::close() {
    if (impl_ && !impl_->inMemory && !writeUnwritten()) {
        const std::size_t count = unwrittenCount();
        if (damaged())
            log("key-value store: %zu value(s) of this run were not written to the damaged '%s' and are lost",
                count, path_.c_str());
        else
            log("key-value store: %zu value(s) could not be written to '%s' and are lost", count,
                path_.c_str());
    }
    openInMemory();
}

bool KeyValueStore::damaged() const {
    if (!impl_) return false;
    impl_->refresh();
    return impl_->damaged;
}

void KeyValueStore::setBusyTimeout(int milliseconds) {
    busyTimeoutMs_ = milliseconds < 0 ? 0 : milliseconds;
    if (!impl_) return;
    sqlite3_busy_timeout(impl_->db, busyTimeoutMs_);
    if (impl_->writer) impl_->writer->setBusyTimeout(busyTimeoutMs_);
}

unsigned KeyValueStore::failedWrites() const {
    return impl_ && impl_->writer ? impl_->writer->failedSets() : 0;
}

unsigned KeyValueStore::failedSyncs() const {
    return impl_ && impl_->writer ? impl_->writer->failedSyncs() : 0;
}

std::size_t KeyValueStore::unwrittenCount() const {
    if (!impl_) return 0;
    impl_->refresh();
    return impl_->unwrittenCount();
}

int KeyValueStore::getIntegerForKey(const char* key, int defaultValue) const {
    if (!impl_ || !key) {
        log("key-value store: read of %s refused", key ? "a key without a store" : "a null key");
        return defaultValue;
    }
    impl_->refresh();
    const Impl::Answer a = impl_->lookup(key);
    if (!a) return defaultValue;
    if (*a) return **a;
    log("key-value store: value of '%s' is not a number", key);
    return defaultValue;
}

void KeyValueStore::setIntegerForKey(const char* key, int value) {
    if (!impl_ || !key) {
        log("key-value store: write of %s refused", key ? "a key without a store" : "a null key");
        return;
    }
    ++sets_;
    impl_->refresh();
    impl_->set(key, value);
}

bool KeyValueStore::waitForCommits() {
    if (!impl_) return true;
    impl_->refresh();
    if (impl_->depth == 0 && impl_->unwrittenCount() == 0) return true;
    const bool allCommitted = impl_->writer->waitTried();
    impl_->refresh();
    return allCommitted;
}

bool KeyValueStore::writeUnwritten() {
    if (!impl_ || impl_->depth > 0) return true;
    impl_->refresh();
    if (impl_->unwrittenCount() == 0) return true;
    impl_->writer->settle();
    impl_->refresh();
    return impl_->unwrittenCount() == 0;
}

bool KeyValueStore::hasKey(const char* key) const {
    if (!impl_ || !key) return false;
    impl_->refresh();
    return impl_->lookup(key).has_value();
}

void KeyValueStore::flush() {
    ++flushes_;
    if (!impl_) return;
    if (impl_->depth > 0) {
        impl_->flushWanted = true;
        return;
    }
    impl_->refresh();
    impl_->writer->flush();
    impl_->refresh();
}

void KeyValueStore::deleteAll() {
    if (!impl_) return;
    impl_->refresh();
    impl_->removeAll();
}

KeyValueStore::Transaction::Transaction(KeyValueStore& store) : store_(store) {
    store_.begin();
}

KeyValueStore::Transaction::~Transaction() {
    store_.end();
}

void KeyValueStore::begin() {
    if (!impl_) return;
    if (impl_->depth == 0) impl_->refresh();
    ++impl_->depth;
}

void KeyValueStore::end() {
    if (!impl_ || impl_->depth == 0 || --impl_->depth > 0) return;
    impl_->endScope();
    impl_->refresh();
}

std::vector<KeyValueStore::Entry> KeyValueStore::entries() const {
    std::vector<Entry> out;
    if (!impl_) return out;
    Impl& impl = *impl_;
    impl.refresh();
    sqlite3_stmt* s = impl.clearSeq == 0 && !impl.damaged ? impl.listing() : nullptr;
    if (s) {
        StatementUse use(s);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            // A NULL key (a file made by another tool) is no key the game can ask for.
            if (sqlite3_column_type(s, 0) == SQLITE_NULL) continue;
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            if (impl.uncommitted.count(key) == 0) out.push_back({std::move(key), cellValue(s, 1)});
        }
        if (rc != SQLITE_DONE) {
            if (isDamage(rc)) {
                impl.noteFailure(rc, "listing the keys");
                out.clear();
            } else {
                log("key-value store: listing '%s' failed: %s", path_.c_str(), impl.lastError().c_str());
            }
        }
    }
    if (impl.damaged) {
        // What the game knows, without the file: its own values and the answers read before.
        out.clear();
        for (const auto& [key, cell] : impl.known)
            if (cell.present) out.push_back({key, cell.value});
        std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
        return out;
    }
    if (!impl.uncommitted.empty()) {
        for (const auto& entry : impl.uncommitted) {
            auto it = impl.known.find(entry.first);
            if (it != impl.known.end() && it->second.present) out.push_back({entry.first, it->second.value});
        }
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
