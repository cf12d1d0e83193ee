#include "engine/services/key_value_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <string>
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
        return r.hash == hash && r.length == key.size() && std::memcmp(keys_.data() + r.offset, key.data(), key.size()) == 0;
    }

    std::string keys_;
    std::vector<Row> rows_;
    std::vector<std::uint32_t> index_;  // 0: free; else a row's number + 1
    std::size_t mask_ = 0;
};

// The game's writes leave the main thread as records: one per set outside a transaction, one per
// transaction. The same bytes go into the pending file (so that a process killed before the
// database has them loses nothing) and to the writer thread (which puts them in the database).
// A record is a 32-byte header
//   u32 magic, u32 flags (1: remove every key first), u64 sequence number, u32 payload bytes,
//   u32 pairs, u64 checksum (FNV-1a of the header with the checksum zeroed, then the payload)
// and per pair u32 key bytes, i32 value, the key's bytes; numbers in the machine's byte order
// (the file never leaves the machine that wrote it).
constexpr std::uint32_t kRecordMagic = 0x7276706bu;
constexpr std::uint32_t kClearFlag = 1;
constexpr std::size_t kRecordHeader = 32;
constexpr std::size_t kPairHeader = 8;

std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t h = 14695981039346656037ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

template <typename T>
void putNumber(std::string& out, std::size_t at, T v) {
    std::memcpy(out.data() + at, &v, sizeof v);
}

template <typename T>
T getNumber(const char* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

class RecordBuilder {
public:
    RecordBuilder(std::uint64_t seq, bool clear) : seq_(seq), clear_(clear) { bytes_.resize(kRecordHeader); }
    void add(std::string_view key, int value) {
        const std::size_t at = bytes_.size();
        bytes_.resize(at + kPairHeader + key.size());
        putNumber<std::uint32_t>(bytes_, at, static_cast<std::uint32_t>(key.size()));
        putNumber<std::int32_t>(bytes_, at + 4, value);
        std::memcpy(bytes_.data() + at + kPairHeader, key.data(), key.size());
        ++pairs_;
    }
    unsigned pairs() const { return pairs_; }
    std::string finish() {
        putNumber<std::uint32_t>(bytes_, 0, kRecordMagic);
        putNumber<std::uint32_t>(bytes_, 4, clear_ ? kClearFlag : 0);
        putNumber<std::uint64_t>(bytes_, 8, seq_);
        putNumber<std::uint32_t>(bytes_, 16, static_cast<std::uint32_t>(bytes_.size() - kRecordHeader));
        putNumber<std::uint32_t>(bytes_, 20, pairs_);
        putNumber<std::uint64_t>(bytes_, 24, 0);
        putNumber<std::uint64_t>(bytes_, 24, fnv1a(bytes_.data(), bytes_.size()));
        return std::move(bytes_);
    }

private:
    std::uint64_t seq_;
    bool clear_;
    unsigned pairs_ = 0;
    std::string bytes_;
};

struct RecordView {
    std::uint64_t seq = 0;
    bool clear = false;
    std::string_view payload;  // checked: the pairs fill it exactly
    std::size_t size = 0;      // of the whole record
};

// The record at the start of data, when one is there whole and intact.
std::optional<RecordView> readRecord(std::string_view data) {
    if (data.size() < kRecordHeader || getNumber<std::uint32_t>(data.data()) != kRecordMagic) return std::nullopt;
    const std::uint32_t flags = getNumber<std::uint32_t>(data.data() + 4);
    const std::uint32_t payloadBytes = getNumber<std::uint32_t>(data.data() + 16);
    const std::uint32_t pairs = getNumber<std::uint32_t>(data.data() + 20);
    if ((flags & ~kClearFlag) != 0 || payloadBytes > data.size() - kRecordHeader) return std::nullopt;
    char header[kRecordHeader];
    std::memcpy(header, data.data(), kRecordHeader);
    std::memset(header + 24, 0, 8);
    const std::uint64_t sum = fnv1a(data.data() + kRecordHeader, payloadBytes, fnv1a(header, kRecordHeader));
    if (sum != getNumber<std::uint64_t>(data.data() + 24)) return std::nullopt;
    RecordView r;
    r.seq = getNumber<std::uint64_t>(data.data() + 8);
    r.clear = (flags & kClearFlag) != 0;
    r.payload = data.substr(kRecordHeader, payloadBytes);
    r.size = kRecordHeader + payloadBytes;
    // The pairs must fill the payload exactly, so that reading them never leaves it.
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < pairs; ++i) {
        if (r.payload.size() - at < kPairHeader) return std::nullopt;
        const std::uint32_t keyBytes = getNumber<std::uint32_t>(r.payload.data() + at);
        if (keyBytes > r.payload.size() - at - kPairHeader) return std::nullopt;
        at += kPairHeader + keyBytes;
    }
    if (at != r.payload.size()) return std::nullopt;
    return r;
}

template <typename F>
void eachPair(const RecordView& r, F&& onPair) {
    for (std::size_t at = 0; at < r.payload.size();) {
        const std::uint32_t keyBytes = getNumber<std::uint32_t>(r.payload.data() + at);
        const int value = getNumber<std::int32_t>(r.payload.data() + at + 4);
        onPair(r.payload.substr(at + kPairHeader, keyBytes), value);
        at += kPairHeader + keyBytes;
    }
}

// The records a file holds from its start: each intact, each numbered above the one before. A
// file started over from its beginning keeps older records behind the new ones; they end the
// reading there, as does a record cut short or damaged.
template <typename F>
std::size_t eachRecord(std::string_view data, F&& onRecord) {
    std::size_t at = 0, count = 0;
    std::uint64_t last = 0;
    while (at < data.size()) {
        std::optional<RecordView> r = readRecord(data.substr(at));
        if (!r || (count > 0 && r->seq <= last)) break;
        onRecord(*r);
        last = r->seq;
        at += r->size;
        ++count;
    }
    return at;
}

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

// A commit waiting for the writer: the record, and whether the log is to be synced after it.
struct Submitted {
    std::uint64_t seq = 0;
    std::string record;  // empty: nothing to write, only the sync
    unsigned sets = 0;
    bool sync = false;
    bool counted = false;  // among the failed writes already
};

// Puts the records into the database, in their order, each batch in one write transaction of a
// connection of its own. With a thread it does that off the main thread, which never waits for
// the disk or for SQLite on a frame; the main thread reads what it has not seen written from its
// own records meanwhile. Without one (the in-memory store) it writes at once on the caller's
// connection.
//
// A batch that cannot be written (another connection holds the write lock beyond the busy
// timeout, the disk is full, ...) stays queued and is tried again at the next round with new
// records, when the main thread asks, or after kRetry. The writer never logs: the log belongs to
// the main thread, which takes the writer's lines when it next uses the store.
//
// The thread also watches the file for other connections' commits (PRAGMA data_version changes
// only for those) so that the main thread can forget what it has read of the file.
class Writer {
public:
    static constexpr std::chrono::milliseconds kRound{100};
    static constexpr std::chrono::milliseconds kRetry{250};

    // With logPath empty there is no log to sync (an in-memory database). Owns db when threaded.
    Writer(sqlite3* db, std::string path, std::string logPath, bool threaded, int busyTimeoutMs)
        : db_(db), path_(std::move(path)), logPath_(std::move(logPath)), threaded_(threaded), busyMs_(busyTimeoutMs) {}

    ~Writer() {
        stop();
        for (sqlite3_stmt* s : {set_, deleteAll_, begin_, commit_, rollback_, dataVersion_}) sqlite3_finalize(s);
        if (threaded_) {
            // The last connection's close copies the log into the database and deletes it: synced.
            sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
        }
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool prepare(std::string* why) {
        // A key already stored has its value changed where it is: one page of the log, where a
        // replacement would remove the row and add it anew.
        if (!prepareAll(db_,
                        {{&set_, "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
                         {&deleteAll_, "DELETE FROM kv"},
                         {&begin_, "BEGIN IMMEDIATE"},
                         {&commit_, "COMMIT"},
                         {&rollback_, "ROLLBACK"},
                         {&dataVersion_, "PRAGMA data_version"}},
                        why))
            return false;
        // Before the main thread reads anything: a commit of another connection after this is seen.
        dataVersion();
        if (threaded_) thread_ = std::thread([this] { run(); });
        return true;
    }

    // Queues a record. The thread is not woken for it (waking it costs the frame more than the
    // rest of a level end's writes): it takes what is queued at its next round, within kRound.
    void submit(Submitted s) {
        std::unique_lock<std::mutex> lock(mutex_);
        queue_.push_back(std::move(s));
        fresh_ = true;
        if (!threaded_) attempt(lock);
    }

    // The sequence number of the last record in the database.
    std::uint64_t written() const { return written_.load(std::memory_order_acquire); }
    // Sets whose first write failed, each counted once.
    unsigned failedSets() const { return failedSets_.load(std::memory_order_relaxed); }
    // Counts the commits of other connections seen.
    unsigned foreignCommits() const { return foreignCommits_.load(std::memory_order_acquire); }
    bool hasLines() const { return hasLines_.load(std::memory_order_acquire); }
    std::vector<std::string> takeLines() {
        std::lock_guard<std::mutex> lock(mutex_);
        hasLines_.store(false, std::memory_order_relaxed);
        return std::move(lines_);
    }

    // Waits until everything submitted so far has been tried once more (waiting for the lock up
    // to the busy timeout). True when all of it is written.
    bool settle() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (queue_.empty() && !writing_) return true;
        const unsigned target = ++retryAsked_;
        if (!threaded_) {
            attempt(lock);
        } else if (thread_.joinable()) {  // stopped: nothing more is written
            wake_.notify_one();
            served_.wait(lock, [&] { return retryServed_ >= target; });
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
        wake_.notify_one();
        served_.wait(lock, [&] { return flushServed_ >= target; });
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
        char buf[512];
        std::snprintf(buf, sizeof buf, fmt, args...);
        return buf;
    }

    // Rounds every kRound: the records queued meanwhile, then the watch. A flush or a settle is
    // served at once.
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        Clock::time_point nextRound = Clock::now() + kRound;
        for (;;) {
            if (stop_) return;
            if (flushServed_ != flushAsked_) {
                const unsigned target = flushAsked_;
                if (attempt(lock)) {
                    lock.unlock();
                    checkpoint();
                    lock.lock();
                }
                flushServed_ = target;
                served_.notify_all();
                continue;
            }
            if (retryServed_ != retryAsked_) {
                attempt(lock);
                continue;
            }
            const Clock::time_point now = Clock::now();
            if (now < nextRound) {
                wake_.wait_until(lock, nextRound);
                continue;
            }
            nextRound = now + kRound;
            if (!queue_.empty() && (!failing_ || fresh_ || now >= nextRetry_)) attempt(lock);
            lock.unlock();
            dataVersion();
            lock.lock();
        }
    }

    // With the lock held; releases it while writing. True when the queue is written.
    bool attempt(std::unique_lock<std::mutex>& lock) {
        const unsigned asked = retryAsked_;
        fresh_ = false;
        if (queue_.empty()) {
            retryServed_ = asked;
            served_.notify_all();
            return true;
        }
        std::vector<Submitted> batch(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
        queue_.clear();
        const int busyMs = busyMs_.load(std::memory_order_relaxed);
        writing_ = true;
        lock.unlock();
        std::string why;
        const bool ok = write(batch, busyMs, &why);
        bool syncFailed = false;
        if (ok && !logPath_.empty()) {
            for (const Submitted& s : batch) {
                if (!s.sync) continue;
                syncFailed = !syncLog();
                break;
            }
        }
        lock.lock();
        writing_ = false;
        if (ok) {
            if (failing_) {
                unsigned sets = 0;
                for (const Submitted& s : batch) sets += s.sets;
                addLineLocked(format("key-value store: the %u value(s) kept for '%s' are written now", sets,
                                     path_.c_str()));
            }
            if (syncFailed) addLineLocked(format("key-value store: syncing '%s' failed", logPath_.c_str()));
            failing_ = false;
            written_.store(batch.back().seq, std::memory_order_release);
        } else {
            unsigned fresh = 0, sets = 0;
            for (Submitted& s : batch) {
                sets += s.sets;
                if (!s.counted) {
                    s.counted = true;
                    fresh += s.sets;
                }
            }
            failedSets_.fetch_add(fresh, std::memory_order_relaxed);
            // One line when the trouble starts; the next one when the values are written.
            if (!failing_)
                addLineLocked(format("key-value store: writing %u value(s) to '%s' failed: %s; they are kept "
                                     "and written later",
                                     sets, path_.c_str(), why.c_str()));
            failing_ = true;
            nextRetry_ = Clock::now() + kRetry;
            queue_.insert(queue_.begin(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
        }
        retryServed_ = asked;
        served_.notify_all();
        return ok;
    }

    bool write(const std::vector<Submitted>& batch, int busyMs, std::string* why) {
        sqlite3_busy_timeout(db_, busyMs);
        bool ok = stepDone(db_, begin_, why);
        for (std::size_t i = 0; ok && i < batch.size(); ++i) {
            if (batch[i].record.empty()) continue;
            const std::optional<RecordView> r = readRecord(batch[i].record);
            if (!r) continue;  // made by this process: never happens
            if (r->clear) ok = stepDone(db_, deleteAll_, why);
            eachPair(*r, [&](std::string_view key, int value) {
                if (!ok) return;
                sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                sqlite3_bind_int64(set_, 2, value);
                ok = stepDone(db_, set_, why);
            });
        }
        ok = ok && stepDone(db_, commit_, why);
        if (!ok && !sqlite3_get_autocommit(db_)) {
            std::string ignored;
            stepDone(db_, rollback_, &ignored);
        }
        return ok;
    }

    bool syncLog() {
        const int fd = ::open(logPath_.c_str(), O_RDONLY | O_CLOEXEC);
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
            line = format("key-value store: flush of '%s' incomplete: another connection is busy", path_.c_str());
        if (!line.empty()) {
            std::lock_guard<std::mutex> lock(mutex_);
            addLineLocked(std::move(line));
        }
    }

    void dataVersion() {
        StatementUse use(dataVersion_);
        if (sqlite3_step(dataVersion_) != SQLITE_ROW) return;
        const std::int64_t v = sqlite3_column_int64(dataVersion_, 0);
        if (dataVersionSeen_ && v != lastDataVersion_) foreignCommits_.fetch_add(1, std::memory_order_release);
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
    std::deque<Submitted> queue_;
    bool fresh_ = false;    // a record came since the last try
    bool writing_ = false;  // a batch is being written
    bool failing_ = false;  // the last try failed
    bool stop_ = false;
    Clock::time_point nextRetry_{};
    unsigned retryAsked_ = 0, retryServed_ = 0, flushAsked_ = 0, flushServed_ = 0;
    std::vector<std::string> lines_;
    std::atomic<bool> hasLines_{false};
    std::atomic<std::uint64_t> written_{0};
    std::atomic<unsigned> failedSets_{0};
    std::atomic<unsigned> foreignCommits_{0};
};

// The store's pending file beside the database: every record is copied into it (at the end, or
// at its start once everything before is in the database) before the call that made it returns,
// so a killed process leaves what the database lacks there; the next open takes it up. The file
// is mapped into memory: a record costs a copy, not a system call, on the frame that makes it, and
// the mapped pages are the file's own, so they outlast the process. Each open store holds a file
// of its own, locked (flock), so that two stores on one database (two processes, or tests) never
// share one; a file nobody holds is left over from a process that ended without closing.
class PendingFile {
public:
    static constexpr int kNames = 16;
    static constexpr std::size_t kStartSize = 64 * 1024;
    static std::string nameFor(const std::string& db, int n) {
        return n == 0 ? db + "-pending" : db + "-pending-" + std::to_string(n + 1);
    }

    ~PendingFile() { close(false); }

    // Takes up every left-over file: onRecord gets their records, oldest file first. Then keeps a
    // file of its own (one of them, or a new one) locked and mapped. False (with *why) when none
    // can be held.
    template <typename F>
    bool open(const std::string& db, F&& onRecord, std::string* why) {
        for (int n = 0; n < kNames; ++n) {
            const std::string name = nameFor(db, n);
            const bool exists = ::access(name.c_str(), F_OK) == 0;
            if (!exists && fd_ >= 0) continue;
            const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC | (exists ? 0 : O_CREAT), 0644);
            if (fd < 0) continue;
            struct stat held {}, named {};
            // Another store's; or one that was removed while this waited to open it.
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 || ::stat(name.c_str(), &named) != 0 ||
                held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
                ::close(fd);
                continue;
            }
            std::size_t validEnd = 0;
            if (exists) {
                std::string data;
                if (!readAll(fd, &data)) {
                    *why = "cannot read '" + name + "'";
                    ::close(fd);
                    close(false);
                    return false;
                }
                validEnd = eachRecord(data, [&](const RecordView& r) {
                    lastSeq_ = std::max(lastSeq_, r.seq);
                    onRecord(r);
                });
            }
            if (fd_ >= 0) {
                others_.push_back(fd);
                leftOver_.push_back(name);
                continue;
            }
            // This one is kept: its records stay in it until they are in the database.
            fd_ = fd;
            path_ = name;
            end_ = validEnd;
            if (!map(std::max<std::size_t>(kStartSize, static_cast<std::size_t>(held.st_size)))) {
                *why = "cannot map '" + name + "': " + std::strerror(errno);
                close(false);
                return false;
            }
        }
        if (fd_ < 0) {
            *why = "no pending file can be made beside it";
            for (int fd : others_) ::close(fd);
            others_.clear();
            return false;
        }
        return true;
    }

    // Once the left-over records are in this file (or the database), the other left-over files go.
    void dropLeftOvers() {
        if (!leftOver_.empty() && map_) ::msync(map_, end_, MS_SYNC);
        for (const std::string& name : leftOver_) ::unlink(name.c_str());
        for (int fd : others_) ::close(fd);
        leftOver_.clear();
        others_.clear();
    }

    // The highest sequence number of the records taken up.
    std::uint64_t lastSeq() const { return lastSeq_; }
    const std::string& path() const { return path_; }

    // At the start when restart (everything before is in the database).
    bool append(const std::string& record, bool restart) {
        const std::size_t at = restart ? 0 : end_;
        if (at + record.size() > size_ && !map(std::max(size_ * 2, at + record.size() + kStartSize))) return false;
        std::memcpy(static_cast<char*>(map_) + at, record.data(), record.size());
        end_ = at + record.size();
        return true;
    }

    // Lets the file go: removed when nothing in it is still needed.
    void close(bool remove) {
        if (map_) ::munmap(map_, size_);
        map_ = nullptr;
        size_ = 0;
        if (fd_ >= 0) {
            if (remove) ::unlink(path_.c_str());
            ::close(fd_);
        }
        fd_ = -1;
        for (int fd : others_) ::close(fd);
        others_.clear();
    }

private:
    // Makes the file (at least) size bytes long and maps all of it.
    bool map(std::size_t size) {
        const long page = ::sysconf(_SC_PAGESIZE);
        const std::size_t step = page > 0 ? static_cast<std::size_t>(page) : 4096;
        size = (size + step - 1) / step * step;
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return false;
        if (static_cast<std::size_t>(st.st_size) < size && ::ftruncate(fd_, static_cast<off_t>(size)) != 0) return false;
        void* m = map_ ? ::mremap(map_, size_, size, MREMAP_MAYMOVE)
                       : ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
        if (m == MAP_FAILED) return false;
        map_ = m;
        size_ = size;
        return true;
    }

    static bool readAll(int fd, std::string* out) {
        struct stat st {};
        if (::fstat(fd, &st) != 0) return false;
        out->resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (done < out->size()) {
            const ssize_t n = ::pread(fd, out->data() + done, out->size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        out->resize(done);
        return true;
    }

    int fd_ = -1;
    std::string path_;
    void* map_ = nullptr;
    std::size_t size_ = 0;  // mapped, and at least the file's length
    std::size_t end_ = 0;   // of the records written
    std::uint64_t lastSeq_ = 0;
    std::vector<std::string> leftOver_;  // taken up, to be removed
    std::vector<int> others_;            // their descriptors, locked until then
};

}  // namespace

// The main thread's side. Reads answer from what the store knows before they go to the file: the
// values the game set (written or not), the answers the file gave before, and the table read
// through once. That knowledge holds until another connection commits to the file, which the
// writer's watch reports; the main thread then forgets what the file said (within the 0.1 s of a
// watch, at the first use of the store outside a transaction). So a frame that sets and reads
// keys the game used before makes no SQLite call at all.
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
    std::unique_ptr<PendingFile> pendingFile;

    KeyMap<Cell> known;
    KeySnapshot snapshot;
    bool snapshotLoaded = false;
    bool complete = false;  // every key the file holds is known: an unknown key is absent
    // Keys whose last set the database may not have yet, with that set's record; a removal of
    // every key likewise (0: none). kInScope: in the open transaction, not submitted yet.
    KeyMap<std::uint64_t> pending;
    std::uint64_t clearSeq = 0;
    // The open transaction's writes.
    std::map<std::string, int, std::less<>> scopeSets;
    bool scopeClear = false;
    int depth = 0;
    bool readOpen = false;
    bool flushWanted = false;

    std::uint64_t nextSeq = 1, lastSubmitted = 0, seenWritten = 0;
    unsigned seenForeign = 0;
    bool filingFails = false;       // the pending file refused the last record (logged once)
    std::uint64_t lastUnfiled = 0;  // the last record the pending file could not take

    // Inside a transaction the reads share one snapshot of the file, so a transaction that reads
    // many keys (loading the saved state, not a level end's handful) reads the table through once
    // and answers from memory. A row of that pass costs about a tenth of a key search, so it
    // starts once the searches reach 1/64 of the rows: a load of a few hundred keys from a huge
    // table goes on searching. A cell without a number is kept as nullopt.
    bool scanFailed = false;
    std::size_t searches = 0;       // key searches of the transaction so far
    std::size_t estimatedRows = 0;  // of the table, from its size in pages; 0 until needed
    static constexpr std::size_t kSearchesBeforeSnapshot = 32;
    static constexpr std::size_t kRowsPerSearch = 64;
    static constexpr std::size_t kRowsPerPage = 68;  // of the store's rows in 4 KiB pages

    ~Impl() {
        if (writer) writer->stop();  // a batch under way is finished first
        const bool allWritten = !writer || writer->written() >= lastSubmitted;
        writer.reset();  // its connection closes before the main one, the last
        if (pendingFile) pendingFile->close(allWritten);
        // The last connection's close copies the log into the database and deletes it: synced.
        if (!inMemory && db) sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        for (sqlite3_stmt* s : {get, all, scan, beginRead, rollback}) sqlite3_finalize(s);
        sqlite3_close(db);
    }

    static Answer present(std::optional<int> v) {
        Answer a;
        a.emplace(v);  // emplaced, not converted: GCC 12 warns falsely on the conversion
        return a;
    }

    // Takes in what the writer did since the last use: records written, other connections'
    // commits (outside a transaction), its log lines.
    // Inside a transaction only the log lines: its reads must not mix states of the file (a key
    // known as written may be read from the file, which the transaction's snapshot may predate).
    void refresh() {
        if (!writer) return;
        if (depth == 0) {
            const std::uint64_t w = writer->written();
            if (w != seenWritten) {
                seenWritten = w;
                for (auto it = pending.begin(); it != pending.end();)
                    it = it->second <= w ? pending.erase(it) : std::next(it);
                if (clearSeq <= w) clearSeq = 0;
            }
            const unsigned f = writer->foreignCommits();
            if (f != seenForeign) {
                seenForeign = f;
                forgetFile();
            }
        }
        if (writer->hasLines())
            for (const std::string& line : writer->takeLines()) logLine(line);
    }

    // Another connection changed the file: what it said before may be stale.
    void forgetFile() {
        snapshot = KeySnapshot();
        snapshotLoaded = false;
        complete = clearSeq != 0;
        keepOnlyPending();
    }

    // Drops what is known from the file; the game's values not written yet stay.
    void keepOnlyPending() {
        for (auto it = known.begin(); it != known.end();)
            it = pending.count(it->first) ? std::next(it) : known.erase(it);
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
        if (!snapshotLoaded) known.emplace(std::string(key), Cell{a.has_value(), a ? *a : std::nullopt});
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
        log("key-value store: read of '%.*s' failed: %s", static_cast<int>(key.size()), key.data(),
            lastError().c_str());
        return false;
    }

    // Inside a read transaction, once reading the table through pays: reads it into the snapshot.
    bool readThrough() {
        if (!readOpen || scanFailed) return false;
        if (++searches <= kSearchesBeforeSnapshot) return false;
        if (estimatedRows == 0) {
            std::string why;
            std::optional<std::string> pages = queryText("PRAGMA page_count", &why);
            estimatedRows = std::max<std::size_t>(
                1, (pages ? std::strtoull(pages->c_str(), nullptr, 10) : 0) * kRowsPerPage);
        }
        if (searches * kRowsPerSearch < estimatedRows) return false;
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
            log("key-value store: reading '%s' through failed: %s", path.c_str(), lastError().c_str());
            snapshot = KeySnapshot();
            scanFailed = true;
            return false;
        }
        snapshot.finish();
        // What was known from single reads is in the snapshot too; the game's own values stay.
        keepOnlyPending();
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
            markPending(key, kInScope);
            return;
        }
        const std::uint64_t seq = nextSeq++;
        RecordBuilder record(seq, false);
        record.add(key, value);
        markPending(key, seq);
        submit(record.finish(), seq, 1, false);
    }

    void markPending(std::string_view key, std::uint64_t seq) {
        auto it = pending.find(key);
        if (it != pending.end())
            it->second = seq;
        else
            pending.emplace(std::string(key), seq);
    }

    void removeAll() {
        known.clear();
        snapshot = KeySnapshot();
        snapshotLoaded = false;
        complete = true;
        pending.clear();
        if (depth > 0) {
            scopeClear = true;
            scopeSets.clear();
            clearSeq = kInScope;
            return;
        }
        const std::uint64_t seq = nextSeq++;
        clearSeq = seq;
        submit(RecordBuilder(seq, true).finish(), seq, 0, false);
    }

    // The outermost transaction ends: its writes go as one record.
    void endScope() {
        if (readOpen) endRead();
        readOpen = false;
        scanFailed = false;
        searches = 0;
        estimatedRows = 0;
        const bool writes = scopeClear || !scopeSets.empty();
        if (writes || flushWanted) {
            const std::uint64_t seq = nextSeq++;
            std::string bytes;
            unsigned sets = 0;
            if (writes) {
                RecordBuilder record(seq, scopeClear);
                for (const auto& [key, value] : scopeSets) {
                    record.add(key, value);
                    markPending(key, seq);
                }
                if (scopeClear) clearSeq = seq;
                sets = record.pairs();
                bytes = record.finish();
            }
            submit(std::move(bytes), seq, sets, flushWanted);
        }
        scopeSets.clear();
        scopeClear = false;
        flushWanted = false;
    }

    void submit(std::string record, std::uint64_t seq, unsigned sets, bool sync) {
        if (pendingFile && !record.empty()) {
            // Everything before is in the database: the file starts over, and stays small.
            const bool restart = writer->written() == lastSubmitted;
            if (pendingFile->append(record, restart)) {
                filingFails = false;
            } else {
                if (!filingFails)
                    log("key-value store: cannot write '%s': %s; values the database has not taken yet would be "
                        "lost if the game were killed now",
                        pendingFile->path().c_str(), std::strerror(errno));
                filingFails = true;
                lastUnfiled = seq;
            }
        }
        lastSubmitted = seq;
        writer->submit(Submitted{seq, std::move(record), sets, sync, false});
    }

    std::size_t unwrittenCount() const { return pending.size() + (clearSeq != 0 ? 1 : 0); }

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
        return prepareAll(db,
                          {{&get, "SELECT value FROM kv WHERE key = ?1"},
                           {&all, "SELECT key, value FROM kv ORDER BY key"},
                           {&scan, "SELECT key, value FROM kv"},
                           {&beginRead, "BEGIN"},
                           {&rollback, "ROLLBACK"}},
                          why);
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
    impl->writer = std::make_unique<Writer>(impl->db, "", "", false, 0);
    if (!impl->writer->prepare(&why)) {
        log("key-value store: cannot make an in-memory store: %s", why.c_str());
        return nullptr;
    }
    return impl;
}

// Takes up what the pending files of runs that ended without closing hold: the records in their
// order, as one transaction of this store, into its own pending file and on to the database.
void takeUpLeftOvers(KeyValueStore::Impl& impl) {
    bool clear = false;
    std::map<std::string, int, std::less<>> sets;
    unsigned records = 0;
    std::string why;
    impl.pendingFile = std::make_unique<PendingFile>();
    const bool held = impl.pendingFile->open(
        impl.path,
        [&](const RecordView& r) {
            ++records;
            if (r.clear) {
                clear = true;
                sets.clear();
            }
            eachPair(r, [&](std::string_view key, int value) { sets.insert_or_assign(std::string(key), value); });
        },
        &why);
    if (!held) {
        log("key-value store: %s: %s; values the database has not taken yet would be lost if the game were killed",
            impl.path.c_str(), why.c_str());
        impl.pendingFile.reset();
        return;
    }
    impl.nextSeq = impl.pendingFile->lastSeq() + 1;
    if (records == 0) return;
    log("key-value store: '%s': %zu value(s) left by a run that did not close the store are written now",
        impl.path.c_str(), sets.size());
    impl.depth = 1;
    if (clear) impl.removeAll();
    for (const auto& [key, value] : sets) impl.set(key, value);
    impl.depth = 0;
    // Appended behind the records it holds, not over them: they are not in the database yet.
    impl.lastSubmitted = impl.pendingFile->lastSeq();
    impl.endScope();
    impl.pendingFile->dropLeftOvers();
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
    if (!impl->validate(why)) return nullptr;
    std::optional<std::string> mode = impl->queryText("PRAGMA journal_mode = WAL", why);
    if (!mode) return nullptr;
    const bool wal = *mode == "wal";
    if (!wal) log("key-value store: %s: journal mode is %s, not WAL", path.c_str(), mode->c_str());
    // Commits never sync (a flush does); NORMAL, not OFF: a log started over still has its
    // header synced, which keeps the file safe from a power cut at that moment.
    if (!impl->exec("PRAGMA synchronous = NORMAL", why) || !impl->exec(kCreateTable, why) ||
        !impl->prepareStatements(why)) {
        return nullptr;
    }
    // The writer's connection; it runs the log's checkpoints too, on its thread.
    sqlite3* writerDb = nullptr;
    if (sqlite3_open_v2(path.c_str(), &writerDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        *why = writerDb ? sqlite3_errmsg(writerDb) : "out of memory";
        sqlite3_close(writerDb);
        return nullptr;
    }
    sqlite3_extended_result_codes(writerDb, 1);
    impl->writer = std::make_unique<Writer>(writerDb, path, wal ? path + "-wal" : "", true, busyTimeoutMs);
    if (!execOn(writerDb, "PRAGMA synchronous = NORMAL", why) || !impl->writer->prepare(why)) return nullptr;
    takeUpLeftOvers(*impl);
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
        if (!impl_->pendingFile || impl_->lastUnfiled > impl_->writer->written())
            log("key-value store: %zu value(s) could not be written to '%s' and are lost", count, path_.c_str());
        else
            log("key-value store: %zu value(s) could not be written to '%s' yet; '%s' keeps them for its next "
                "opening",
                count, path_.c_str(), impl_->pendingFile->path().c_str());
    }
    openInMemory();
}

bool KeyValueStore::unwrittenKept() const {
    return impl_ && impl_->pendingFile && impl_->lastUnfiled <= impl_->writer->written();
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
    if (impl.clearSeq == 0) {
        sqlite3_stmt* s = impl.all;
        StatementUse use(s);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            // A NULL key (a file made by another tool) is no key the game can ask for.
            if (sqlite3_column_type(s, 0) == SQLITE_NULL) continue;
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            if (impl.pending.count(key) == 0) out.push_back({std::move(key), cellValue(s, 1)});
        }
        if (rc != SQLITE_DONE)
            log("key-value store: listing '%s' failed: %s", path_.c_str(), impl.lastError().c_str());
    }
    if (!impl.pending.empty()) {
        for (const auto& entry : impl.pending) {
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
