#include "engine/services/key_value_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <optional>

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

}  // namespace

struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    bool inMemory = true;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
    sqlite3_stmt* all = nullptr;

    ~Impl() {
        for (sqlite3_stmt* s : {get, set, deleteAll, all}) sqlite3_finalize(s);
        sqlite3_close(db);
    }

    std::string lastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    bool exec(const char* sql, std::string* why) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        *why = message ? message : lastError();
        sqlite3_free(message);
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

    // Whether the database is ours to use: healthy, and either empty or holding a kv table of
    // the store's shape. Reads only, so a refused file stays byte for byte as it was.
    bool validate(std::string* why) {
        std::optional<std::string> check = queryText("PRAGMA quick_check", why);
        if (!check) return false;
        if (*check != "ok") {
            // The report can run to many lines; the log gets one short line.
            std::string first = *check;
            for (char& c : first) {
                if (c == '\n') c = ' ';
            }
            if (first.size() > 120) first = first.substr(0, 117) + "...";
            *why = "damaged database (" + first + ")";
            return false;
        }
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &s, nullptr) !=
            SQLITE_OK) {
            *why = lastError();
            return false;
        }
        bool hasKv = false, hasOthers = false;
        while (sqlite3_step(s) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            if (lowered(reinterpret_cast<const char*>(t)) == "kv") {
                hasKv = true;
            } else {
                hasOthers = true;
            }
        }
        sqlite3_finalize(s);
        if (!hasKv) {
            if (hasOthers) *why = "a database without a kv table";
            return !hasOthers;
        }
        // The columns must be key TEXT (the primary key) and value INTEGER; NOT NULL is not
        // required of files made by other tools (a NULL value then reads as no number).
        if (sqlite3_prepare_v2(db, "PRAGMA table_info(kv)", -1, &s, nullptr) != SQLITE_OK) {
            *why = lastError();
            return false;
        }
        int columns = 0;
        bool keyOk = false, valueOk = false;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++columns;
            std::string name = lowered(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
            std::string type = lowered(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
            int pk = sqlite3_column_int(s, 5);
            if (name == "key" && type == "text" && pk == 1) keyOk = true;
            if (name == "value" && type == "integer" && pk == 0) valueOk = true;
        }
        sqlite3_finalize(s);
        if (columns != 2 || !keyOk || !valueOk) {
            *why = "its kv table is not key TEXT PRIMARY KEY, value INTEGER";
            return false;
        }
        return true;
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
        };
        for (auto& st : statements) {
            if (sqlite3_prepare_v3(db, st.sql, -1, SQLITE_PREPARE_PERSISTENT, st.target, nullptr) !=
                SQLITE_OK) {
                *why = lastError();
                return false;
            }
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

std::unique_ptr<KeyValueStore::Impl> openFile(const std::string& path, std::string* why) {
    struct stat st {};
    bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        *why = "not a regular file";
        return nullptr;
    }
    auto impl = std::make_unique<KeyValueStore::Impl>();
    impl->inMemory = false;
    // An existing file is never created anew: if it vanished meanwhile the open fails.
    int flags = SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(path.c_str(), &impl->db, flags, nullptr) != SQLITE_OK) {
        *why = impl->lastError();
        return nullptr;
    }
    sqlite3_extended_result_codes(impl->db, 1);
    // Another tool may hold the file for a moment.
    sqlite3_busy_timeout(impl->db, 2000);
    if (sqlite3_db_readonly(impl->db, "main") == 1) {
        *why = "the file cannot be written";
        return nullptr;
    }
    if (!impl->validate(why)) return nullptr;
    std::optional<std::string> mode = impl->queryText("PRAGMA journal_mode = WAL", why);
    if (!mode) return nullptr;
    if (*mode != "wal") log("key-value store: %s: journal mode is %s, not WAL", path.c_str(), mode->c_str());
    if (!impl->exec("PRAGMA synchronous = NORMAL", why) || !impl->exec(kCreateTable, why) ||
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

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::open(const std::string& path, std::string* error) {
    std::string why;
    std::unique_ptr<Impl> impl = path.empty() ? nullptr : openFile(path, &why);
    if (!impl) {
        if (path.empty()) why = "no file name";
        std::string message = "key-value store: cannot use '" + path + "': " + why;
        logLine(message);
        if (error) *error = message;
        return false;
    }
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
    openInMemory();
}

int KeyValueStore::getIntegerForKey(const char* key, int defaultValue) const {
    if (!impl_ || !key) {
        log("key-value store: read of %s refused", key ? "a key without a store" : "a null key");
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
    sqlite3_stmt* s = impl_->set;
    StatementUse use(s);
    sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_int64(s, 2, value);
    if (sqlite3_step(s) != SQLITE_DONE) {
        log("key-value store: write of '%s' failed: %s", key, impl_->lastError().c_str());
        return;
    }
    ++sets_;
}

bool KeyValueStore::hasKey(const char* key) const {
    if (!impl_ || !key) return false;
    sqlite3_stmt* s = impl_->get;
    StatementUse use(s);
    sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
    return sqlite3_step(s) == SQLITE_ROW;
}

void KeyValueStore::flush() {
    ++flushes_;
    if (!impl_ || impl_->inMemory) return;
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
    impl_->exec("PRAGMA synchronous = NORMAL", &why);
}

void KeyValueStore::deleteAll() {
    if (!impl_) return;
    StatementUse use(impl_->deleteAll);
    if (sqlite3_step(impl_->deleteAll) != SQLITE_DONE) {
        log("key-value store: clearing '%s' failed: %s", path_.c_str(), impl_->lastError().c_str());
    }
}

std::vector<std::pair<std::string, std::int64_t>> KeyValueStore::allEntries() const {
    std::vector<std::pair<std::string, std::int64_t>> out;
    if (!impl_) return out;
    sqlite3_stmt* s = impl_->all;
    StatementUse use(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(s, 0);
        out.emplace_back(k ? reinterpret_cast<const char*>(k) : "", cellValue(s, 1).value_or(0));
    }
    if (rc != SQLITE_DONE)
        log("key-value store: listing '%s' failed: %s", path_.c_str(), impl_->lastError().c_str());
    return out;
}

}  // namespace engine
