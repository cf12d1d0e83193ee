#pragma once
// A store damaged deep inside, for the tests of what the store and the host do with one: a big kv
// table whose b-tree has one leaf page in its middle overwritten, so that the file still opens (its
// schema, roots and edges are whole) and PRAGMA integrity_check reports it malformed.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace store_damage {

constexpr int kKeys = 20000;

inline std::string keyOf(int i) {
    char key[32];
    std::snprintf(key, sizeof key, "Mode1_Level%d_Score", i);
    return key;
}

// Builds the file (in WAL mode, as the store makes its files, or in the default rollback mode, as
// other tools do) and damages it; false when that could not be done.
inline bool makeDeeplyDamagedStore(const std::string& path, bool wal) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    std::string sql = wal ? "PRAGMA journal_mode = WAL;" : "";
    sql += "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL); BEGIN;";
    bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO kv VALUES (?1, ?2)", -1, &insert, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < kKeys; ++i) {
        const std::string key = keyOf(i);
        sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, i);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    int pageSize = 0;
    sqlite3_stmt* s = nullptr;
    if (ok && sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        pageSize = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    // The close copies the log into the file and removes it: the file alone holds everything.
    sqlite3_close(db);
    if (!ok || pageSize <= 0) return false;

    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t pages = bytes.size() / static_cast<std::size_t>(pageSize);
    // The first table leaf (page type 13) from the middle of the file on: its header is made
    // nonsense, as a failing disk might leave it.
    for (std::size_t page = pages / 2; page < pages; ++page) {
        const std::size_t at = page * static_cast<std::size_t>(pageSize);
        if (bytes[at] != 13) continue;
        for (std::size_t i = 0; i < 8; ++i) bytes[at + i] = static_cast<char>(0xA5);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return true;
    }
    return false;
}

// PRAGMA integrity_check's report, "ok" for a whole file.
inline std::string integrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string report = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        report = "cannot run";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK) {
            report.clear();
            int rc;
            while ((rc = sqlite3_step(s)) == SQLITE_ROW)
                report += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            if (rc != SQLITE_DONE) report += sqlite3_errmsg(db);
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return report;
}

}  // namespace store_damage
