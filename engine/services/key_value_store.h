#pragma once
// The saved state: integers under text keys, in one SQLite database file
// (table kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL), WAL mode). SQLite's log is the
// store's only journal. A set goes into the store's memory, where reads answer it at once, and is
// handed to the store's writer thread, which commits it moments later on a connection of its own
// (synchronous=NORMAL: a committed value survives the process being killed); inside a
// Transaction the sets of the scope are handed off as one commit when it ends. No call of the
// main thread waits for SQLite's writes, except flush() (which also makes the writes durable on
// disk), waitForCommits() and the close.
//
// Other programs may use the file meanwhile: their commits are seen within a moment (0.1 s)
// outside a transaction; the reads of one transaction see one state of the file. Nothing of a
// run is replayed into the file later, so another program's commit is never undone by older
// values of the game.
//
// A set that cannot be committed (another connection holds the write lock beyond the busy
// timeout, the disk is full, ...) stays in memory, reads answer it, and it is tried again with
// the next hand-off, when asked (writeUnwritten) and at the close; failedWrites() and
// unwrittenCount() tell the host whether anything was still missing at the end (it is lost then).
//
// A file found damaged (a read of the main thread or of the writer meets a malformed page) is
// never written into: the store stops using it for the run, logs one line naming it, the game
// goes on with what the store knows and the defaults for the rest, and damaged() answers true;
// the file is left byte for byte as it was (no commit, no copy of the log into it at the close).
//
// Values are 32-bit on the game's side. A value another tool wrote that does not fit in 32 bits
// is read as its low 32 bits (two's complement), the way the game turns an unsigned time into an
// int; a real number is truncated toward zero first; text or a blob is no number and answers the
// default. Only the main thread uses a store.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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
    // store (not a database, a damaged schema or b-tree root, or a database whose kv is not the
    // plain table: a view, a trigger on it, an extra index, constraint or column), is left
    // byte for byte as it was: the call answers false, logs and fills *error (may be null) with a
    // message naming the file, and the store in use stays as it was. The open reads the schema
    // and the b-trees' edges, not the whole file: damage further in is found by the first reads
    // (the writer thread reads the file through before its first commit) and makes the store
    // damaged().
    bool open(const std::string& path, std::string* error);
    // Back to an empty in-memory store (tests).
    void openInMemory();
    // Writes what is unwritten (waiting for the lock), releases the file; the store is an empty
    // in-memory one afterwards. What could not be written is lost (and logged).
    void close();
    // The open file, empty for an in-memory store.
    const std::string& path() const { return path_; }

    // The default is answered, never written, when the key is absent.
    int getIntegerForKey(const char* key, int defaultValue = 0) const;
    void setIntegerForKey(const char* key, int value);
    bool hasKey(const char* key) const;
    // Writes what is unwritten and checkpoints the write-ahead log into the database with a full
    // sync; waits for both. Inside a Transaction the flush is made once when the scope ends, by
    // syncing the log off the main thread after the scope's writes (durable within moments, with
    // no disk wait on the frame; the log reaches the database file at the next plain flush).
    void flush();
    // Removes every key.
    void deleteAll();
    void clear() { deleteAll(); }

    // Holds the store's reads in one read transaction (one snapshot, no lock taken per read) and
    // its sets until the outermost scope ends, then commits the sets in one write transaction
    // and makes one flush if any was asked for. Scopes nest; reads inside see the scope's sets.
    class Transaction {
    public:
        explicit Transaction(KeyValueStore& store = KeyValueStore::instance());
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        KeyValueStore& store_;
    };

    struct Entry {
        std::string key;
        std::optional<int> value;  // empty: the cell holds no number, the game reads its default
    };
    // Every key the game can read, with the value it reads, sorted by key (byte order).
    std::vector<Entry> entries() const;
    // The same with 0 for a value that is no number.
    std::vector<std::pair<std::string, std::int64_t>> allEntries() const;

    // Sets whose first write failed (each counted once), and the values still unwritten now.
    unsigned failedWrites() const;
    // Syncs to disk (a transaction's log sync, a flush's checkpoint) that failed since opening:
    // what was committed may then not survive a power cut, though it survives the process.
    unsigned failedSyncs() const;
    std::size_t unwrittenCount() const;
    // Tries once more, waiting for the lock, to write what is unwritten; true when nothing is left.
    bool writeUnwritten();
    // Waits until every set handed off so far (outside a transaction, or in one that has ended)
    // has been committed, or tried and failed (then kept, as above): what is shown as saved after
    // it survives a kill. True when nothing is unwritten. Costs nothing when all is committed.
    bool waitForCommits();
    // The file was found damaged: nothing is written to it for the rest of the run.
    bool damaged() const;
    // How long a write waits for another connection's write lock (default 1000 ms).
    void setBusyTimeout(int milliseconds);
    // Counters for tests: sets and flushes since opening.
    unsigned setCount() const { return sets_; }
    unsigned flushCount() const { return flushes_; }

    struct Impl;

private:
    void begin();
    void end();

    std::unique_ptr<Impl> impl_;
    std::string path_;
    unsigned sets_ = 0;
    unsigned flushes_ = 0;
    int busyTimeoutMs_ = 1000;
};

}  // namespace engine
