#pragma once
// The saved state: integers under text keys, in one SQLite database file
// (table kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL), WAL mode).
// Every set is committed at once, so a value survives the process being killed right after the
// set returns; flush() additionally makes the writes durable on disk.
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
    // store, is left untouched: the call answers false with a message naming the file.
    bool open(const std::string& path, std::string* error);
    // Back to an empty in-memory store (tests).
    void openInMemory();
    void close();
    const std::string& path() const { return path_; }

    // The default is answered, never written, when the key is absent.
    int getIntegerForKey(const char* key, int defaultValue = 0) const;
    void setIntegerForKey(const char* key, int value);
    bool hasKey(const char* key) const;
    void flush();
    // Removes every key.
    void deleteAll();
    void clear() { deleteAll(); }

    std::vector<std::pair<std::string, std::int64_t>> allEntries() const;
    // Counters for tests: sets and flushes since opening.
    unsigned setCount() const { return sets_; }
    unsigned flushCount() const { return flushes_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    unsigned sets_ = 0;
    unsigned flushes_ = 0;
};

}  // namespace engine
