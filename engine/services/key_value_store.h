#pragma once
// The saved state: integers under text keys, in one SQLite database file
// (table kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL), WAL mode).
// Every set is committed at once, so a value survives the process being killed right after the
// set returns; flush() additionally makes the writes durable on disk.
//
// Values are 32-bit on the game's side. A value another tool wrote that does not fit in 32 bits
// is read as its low 32 bits (two's complement), the way the game turns an unsigned time into an
// int; a real number is truncated toward zero first; text or a blob is no number and answers the
// default. Only the main thread uses a store.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class KeyValueStore {
public:
    // The process-wide store the game uses. Until open() succeeds it is an in-memory store.
    static KeyValueStore& instance();

    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (or creates) the database file. A file that cannot be opened, or is not a valid
    // store (not a database, damaged, or a database whose tables are not a store's), is left
    // untouched: the call answers false, logs and fills *error (may be null) with a message naming
    // the file, and the store in use stays as it was.
    bool open(const std::string& path, std::string* error);
    // Back to an empty in-memory store (tests).
    void openInMemory();
    // Releases the file; the store is an empty in-memory one afterwards.
    void close();
    // The open file, empty for an in-memory store.
    const std::string& path() const { return path_; }

    // The default is answered, never written, when the key is absent.
    int getIntegerForKey(const char* key, int defaultValue = 0) const;
    void setIntegerForKey(const char* key, int value);
    bool hasKey(const char* key) const;
    // Checkpoints the write-ahead log into the database with a full sync.
    void flush();
    // Removes every key.
    void deleteAll();
    void clear() { deleteAll(); }

    // Every key with the value getIntegerForKey answers for it (0 for a value that is no number),
    // sorted by key (byte order).
    std::vector<std::pair<std::string, std::int64_t>> allEntries() const;
    // Counters for tests: sets and flushes since opening.
    unsigned setCount() const { return sets_; }
    unsigned flushCount() const { return flushes_; }

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    std::string path_;
    unsigned sets_ = 0;
    unsigned flushes_ = 0;
};

}  // namespace engine
