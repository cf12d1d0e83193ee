// The host plays on a store whose disk fails: one kind of I/O call on the store's files fails
// with ENOSPC or EIO (the fault shim, tests/fault/fault_inject.c, preloaded), or the store lies
// on a small filesystem that fills up. Whatever the fault, the host ends by exiting, never by a
// signal; a run that exits 0 has stored exactly what it last showed; a run that exits 1 names
// the store; a sync that failed for good is reported (exit status 1); the file passes SQLite's
// integrity check; nothing the store held before the run is lost; and the next run on a sound
// disk stores what it plays.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <link.h>
#include <rapidjson/document.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

namespace fs = std::filesystem;
using host_test::readFile;
using host_test::scratchDir;
using Values = std::map<std::string, long long>;

// The seed run wins level 1; the run under test plays on from level 2 through the end board's
// Next into level 3, and shows what it stored.
const char* const kSeedScript = "level 1\nautoplay 1\ndump store\nquit\n";
const char* const kPlayScript = "level 2\nautoplay 2\ndump store\nquit\n";
const char* const kStoreName = "store.sqlite3";
// Beside the database: SQLite's log and index, and any file of the store's own.
const char* const kSideFiles[] = {"-wal", "-shm", "-pending"};

// Values the game only ever raises: the newest level, the stars, each level's best.
bool isProgressKey(const std::string& key) {
    auto endsWith = [&](const std::string& end) {
        return key.size() > end.size() && key.compare(key.size() - end.size(), end.size(), end) == 0;
    };
    return key == "Mode1_Level" || key == "Mode1_Stars" ||
           (key.rfind("Mode1_Level", 0) == 0 && (endsWith("_Score") || endsWith("_Star")));
}

struct Outcome {
    int status = -1;  // the exit status, -1 when the host did not exit
    int signal = 0;   // the signal that ended it
    bool skipped = false;
    std::string out, err;
    std::string describe() const {
        std::string how = status >= 0 ? "exit status " + std::to_string(status)
                                      : "killed by " + std::string(strsignal(signal));
        return how + "; standard error:\n" + err;
    }
};

// A small filesystem of its own for one run (a tmpfs in a mount namespace of the run's own, so
// that nothing outside sees it), with `freeBytes` left free once the store is in it.
struct SmallDisk {
    long freeBytes = 0;
};

// The ASan runtime loaded into this process, when the tests are built with it: the host is built
// the same way, and a preloaded library goes after that runtime.
std::string sanitizerRuntime() {
    std::string found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const char* name = info->dlpi_name;
            if (name && std::strstr(name, "/libasan.so")) *static_cast<std::string*>(data) = name;
            return 0;
        },
        &found);
    return found;
}

// The host's environment: this one's without a preload or a fault, plus `extra`. A sanitizer
// build's host aborts on what its runtime catches (a bus error included), so that it shows as
// the signal it is rather than as an exit status.
std::vector<std::string> childEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=";
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("LD_PRELOAD=", 0) == 0 || entry.rfind("FAULT_", 0) == 0) continue;
        if (entry.rfind(asan, 0) == 0) {
            asan = entry + ":";
            continue;
        }
        env.push_back(entry);
    }
    env.push_back(asan + "abort_on_error=1");
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> list;
    for (std::string& s : strings) list.push_back(s.data());
    list.push_back(nullptr);
    return list;
}

void copyStoreFiles(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const char* suffix : {"", "-wal", "-pending"}) {
        fs::path source = from / (std::string(kStoreName) + suffix);
        if (fs::is_regular_file(source))
            fs::copy_file(source, to / (std::string(kStoreName) + suffix),
                          fs::copy_options::overwrite_existing);
    }
}

void removeStoreFiles(const fs::path& dir) {
    fs::remove(dir / kStoreName);
    for (const char* suffix : kSideFiles) fs::remove(dir / (std::string(kStoreName) + suffix));
}

// In the child that owns the small disk: mounts it on `mountPoint`, puts the store from `dir`
// in and fills the rest but `freeBytes`; false when this machine lets no test mount one.
bool prepareSmallDisk(const fs::path& dir, const fs::path& mountPoint, const SmallDisk& disk) {
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=8m,mode=0700") != 0)
        return false;
    copyStoreFiles(dir, mountPoint);
    struct statvfs st {};
    if (statvfs(mountPoint.c_str(), &st) != 0) return false;
    const long long available = static_cast<long long>(st.f_bavail) * static_cast<long long>(st.f_frsize);
    const long long filler = available - disk.freeBytes;
    if (filler > 0) {
        std::ofstream fill(mountPoint / "filler", std::ios::binary);
        const std::string block(1 << 16, 'x');
        for (long long left = filler; left > 0 && fill; left -= static_cast<long long>(block.size()))
            fill.write(block.data(), static_cast<std::streamsize>(std::min<long long>(left, block.size())));
    }
    return true;
}

// Runs the host on the store in `dir` with `input` as its script and `extraEnv` added to its
// environment; on `disk` when one is given (the store is copied onto it and back afterwards).
Outcome runHost(const fs::path& dir, const std::string& input, const std::vector<std::string>& extraEnv,
                const std::optional<SmallDisk>& disk = std::nullopt) {
    static int serial = 0;
    const std::string base = (dir / ("run" + std::to_string(++serial))).string();
    const std::string inPath = base + ".in", outPath = base + ".out", errPath = base + ".err";
    std::ofstream(inPath, std::ios::binary) << input;
    const fs::path mountPoint = dir / "disk";
    if (disk) fs::create_directories(mountPoint);
    const fs::path storeDir = disk ? mountPoint : dir;
    std::vector<std::string> args{
        PELMORA_HOST_BINARY, "--script", "-", "--store", (storeDir / kStoreName).string(), "--time",
        "1767225600",        "--seed",   "7"};
    std::vector<std::string> env = childEnvironment(extraEnv);
    std::vector<char*> argv = pointers(args), envp = pointers(env);
    const int in = ::open(inPath.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    auto startHost = [&] {
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        return pid;
    };
    // A child's exit code: the host's status, 128 + the signal that ended it, or kNoDisk.
    constexpr int kNoDisk = 250;
    auto codeOf = [](int status) {
        return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 255;
    };
    pid_t pid = -1;
    if (!disk) {
        pid = startHost();
    } else if ((pid = fork()) == 0) {
        if (!prepareSmallDisk(dir, mountPoint, *disk)) _exit(kNoDisk);
        const pid_t host = startHost();
        int status = 0;
        if (host < 0 || waitpid(host, &status, 0) != host) _exit(255);
        removeStoreFiles(dir);
        copyStoreFiles(mountPoint, dir);
        _exit(codeOf(status));
    }
    for (int fd : {in, out, err}) ::close(fd);
    Outcome result;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        if (!disk && WIFEXITED(status)) {
            result.status = WEXITSTATUS(status);
        } else if (!disk && WIFSIGNALED(status)) {
            result.signal = WTERMSIG(status);
        } else if (disk) {
            const int code = codeOf(status);
            result.skipped = code == kNoDisk;
            if (code < 128)
                result.status = code;
            else
                result.signal = code - 128;
        }
    }
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    return result;
}

// The last `dump store` line of a run, when it printed one.
std::optional<Values> lastStoreDump(const std::string& out) {
    std::optional<Values> found;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        rapidjson::Document doc;
        doc.Parse(out.c_str() + start, end - start);
        // A level's own line says how it ended; the store's line holds only keys.
        if (!doc.HasParseError() && doc.IsObject() && !doc.HasMember("end")) {
            Values values;
            for (auto& m : doc.GetObject())
                if (m.value.IsInt64()) values[m.name.GetString()] = m.value.GetInt64();
            found = values;
        }
        start = end + 1;
    }
    return found;
}

struct FileState {
    std::string integrity;
    Values values;
};

// The store as another program finds it after the run, read from a copy so that the file and its
// log stay as the run left them for the next run.
FileState readStore(const fs::path& dir) {
    const fs::path copy = dir / "check";
    fs::remove_all(copy);
    copyStoreFiles(dir, copy);
    FileState state;
    state.integrity = "cannot open";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((copy / kStoreName).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        state.integrity = "cannot run";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK) {
            state.integrity.clear();
            while (sqlite3_step(s) == SQLITE_ROW)
                state.integrity += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW)
                state.values[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
                    sqlite3_column_int64(s, 1);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    fs::remove_all(copy);
    return state;
}

// Every key of `before` is still there, and no progress value went back.
void expectKept(const Values& before, const Values& after, const std::string& what) {
    for (const auto& [key, value] : before) {
        auto now = after.find(key);
        if (now == after.end()) {
            ADD_FAILURE() << key << " (" << value << ") was lost " << what;
        } else if (isProgressKey(key)) {
            EXPECT_GE(now->second, value) << key << " went back " << what;
        }
    }
}

std::string storeLineMissing(const Outcome& r, const fs::path& dir) {
    return r.err.find((dir / kStoreName).string()) == std::string::npos &&
                   r.err.find((dir / "disk" / kStoreName).string()) == std::string::npos
               ? "no line names the store"
               : "";
}

// The store the runs start from: a clean run that won level 1.
const fs::path& seedDir() {
    static const fs::path dir = [] {
        fs::path d = scratchDir() / "fault-seed";
        fs::create_directories(d);
        removeStoreFiles(d);
        Outcome r = runHost(d, kSeedScript, {});
        EXPECT_EQ(r.status, 0) << "the seed run failed: " << r.describe();
        return d;
    }();
    return dir;
}

fs::path freshRowDir(const std::string& name) {
    fs::path dir = scratchDir() / ("fault-" + name);
    fs::remove_all(dir);
    copyStoreFiles(seedDir(), dir);
    return dir;
}

// What every row checks once the run under its fault has ended. `syncFailed`: a sync of the
// store's files failed and kept failing, so what the run committed may not be on the disk: the
// run must say so. (A write that failed for good needs no rule of its own: either the run kept
// everything anyway, in the log, or the file lacks something it showed, and then it may not
// exit 0.)
void checkRun(const fs::path& dir, const Values& seeded, const Outcome& r, bool syncFailed) {
    ASSERT_GE(r.status, 0) << "the host did not exit: " << r.describe();
    for (const char* report : {"ERROR: AddressSanitizer", "runtime error:"})
        EXPECT_EQ(r.err.find(report), std::string::npos) << r.describe();
    EXPECT_TRUE(r.status == 0 || r.status == 1) << r.describe();
    if (r.status != 0) {
        EXPECT_EQ(storeLineMissing(r, dir), "") << r.describe();
    }
    if (syncFailed) {
        EXPECT_EQ(r.status, 1) << "a failed sync was not reported: " << r.describe();
    }

    const FileState after = readStore(dir);
    EXPECT_EQ(after.integrity, "ok");
    expectKept(seeded, after.values, "by the run under the fault");
    const std::optional<Values> shown = lastStoreDump(r.out);
    if (r.status == 0) {
        // Exit 0 says every value shown is stored.
        ASSERT_TRUE(shown.has_value()) << r.out;
        EXPECT_EQ(after.values, *shown) << "the run exited 0 but the file lacks what it showed";
    }

    // The next run, on a sound disk, plays the same again and stores all it shows.
    Outcome next = runHost(dir, kPlayScript, {});
    ASSERT_EQ(next.status, 0) << "the next clean run: " << next.describe();
    const FileState last = readStore(dir);
    EXPECT_EQ(last.integrity, "ok");
    expectKept(after.values, last.values, "by the next clean run");
    const std::optional<Values> nextShown = lastStoreDump(next.out);
    ASSERT_TRUE(nextShown.has_value()) << next.out;
    EXPECT_EQ(last.values, *nextShown) << "the next clean run exited 0 but the file lacks what it showed";
}

// ---- the shim itself, in a shell ----

std::string shimPath() {
#ifdef PELMORA_FAULT_SHIM
    return PELMORA_FAULT_SHIM;
#else
    return "";
#endif
}

// The shell appends a line three times to `match-a` and to `other`, each append a new open and
// one write; a failed append is told on standard output.
struct ShimCase {
    const char* name;
    std::vector<std::string> env;
    const char *matchA, *other;  // what the files hold afterwards
    int faults;                  // lines the shim logged for failed calls
    const char* calls;           // the shim's count of matching calls
};

void PrintTo(const ShimCase& c, std::ostream* os) {
    *os << c.name;
}

class FaultShim : public ::testing::TestWithParam<ShimCase> {};

TEST_P(FaultShim, FailsTheChosenCallsOnTheChosenFilesOnly) {
    if (shimPath().empty()) GTEST_SKIP() << "built without the fault shim";
    const ShimCase& c = GetParam();
    const fs::path dir = scratchDir() / (std::string("shim-") + c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string log = (dir / "fault.log").string();
    std::vector<std::string> extra{"LD_PRELOAD=" + shimPath(), "FAULT_LOG=" + log};
    extra.insert(extra.end(), c.env.begin(), c.env.end());
    std::vector<std::string> args{"/bin/sh", "-c",
                                  "cd '" + dir.string() +
                                      "' && for i in 1 2 3; do echo $i >> match-a || echo a$i; "
                                      "echo $i >> other || echo o$i; done"};
    std::vector<std::string> env = childEnvironment(extra);
    std::vector<char*> argv = pointers(args), envp = pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(readFile((dir / "match-a").string()), c.matchA);
    EXPECT_EQ(readFile((dir / "other").string()), c.other);
    const std::string text = readFile(log);
    int faults = 0;
    for (std::size_t at = text.find("fault: "); at != std::string::npos; at = text.find("fault: ", at + 1))
        ++faults;
    EXPECT_EQ(faults, c.faults) << text;
    EXPECT_NE(text.find(std::string("calls: ") + c.calls), std::string::npos) << text;
    if (c.faults > 0) {
        EXPECT_NE(text.find("fault: write " + (dir / "match-a").string()), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shim, FaultShim,
    ::testing::Values(
        // Counted only: nothing to fail, or no file named.
        ShimCase{"counts", {"FAULT_MATCH=match-a"}, "1\n2\n3\n", "1\n2\n3\n", 0, "write=3 "},
        ShimCase{"nomatch", {"FAULT_CALLS=write"}, "1\n2\n3\n", "1\n2\n3\n", 0, "write=0 "},
        // A substring, and a glob on the whole path, choose the file; the other never fails.
        ShimCase{"substring", {"FAULT_CALLS=write", "FAULT_MATCH=match-a"}, "", "1\n2\n3\n", 3, "write=3 "},
        ShimCase{"glob",
                 {"FAULT_CALLS=all", "FAULT_MATCH=*/match-?", "FAULT_ERRNO=EIO"},
                 "",
                 "1\n2\n3\n",
                 3,
                 "write=3 "},
        ShimCase{"globmisses",
                 {"FAULT_CALLS=write", "FAULT_MATCH=match-?"},
                 "1\n2\n3\n",
                 "1\n2\n3\n",
                 0,
                 "write=0 "},
        // After one call, for one call: a disk that got room back.
        ShimCase{"afteronce",
                 {"FAULT_CALLS=write", "FAULT_MATCH=match-a", "FAULT_AFTER=1", "FAULT_TIMES=1"},
                 "1\n3\n",
                 "1\n2\n3\n",
                 1,
                 "write=3 "},
        // Another kind of call fails: the writes get through.
        ShimCase{"otherkind",
                 {"FAULT_CALLS=fsync,mmap", "FAULT_MATCH=match-a"},
                 "1\n2\n3\n",
                 "1\n2\n3\n",
                 0,
                 "write=3 "}),
    [](const ::testing::TestParamInfo<ShimCase>& info) { return std::string(info.param.name); });

// ---- the fault shim's rows ----

enum class When { First, Middle, Last };

struct FaultRow {
    const char* calls;
    const char* error;
    When when;
    unsigned times = 0;      // 0: the call fails for good once it fails
    const char* match = "";  // a glob for the failing files; empty: all the store's files
};

const char* whenName(When w) {
    return w == When::First ? "first" : w == When::Middle ? "middle" : "last";
}

std::string rowName(const FaultRow& row) {
    std::string name = std::string(row.calls) + "_" + row.error + "_" + whenName(row.when);
    if (row.times) name += "_once";
    if (*row.match) name += std::string("_") + (std::strstr(row.match, "wal") ? "wal" : "db") + "_only";
    return name;
}

void PrintTo(const FaultRow& row, std::ostream* os) {
    *os << rowName(row);
}

std::string preload() {
    const std::string runtime = sanitizerRuntime();
    return "LD_PRELOAD=" + (runtime.empty() ? "" : runtime + ":") + shimPath();
}

// How many calls of each kind a run makes on the store's files, counted by the shim with nothing
// failing: the rows fail the first, the middle and the last of them.
const std::map<std::string, unsigned long>& callCounts() {
    static const std::map<std::string, unsigned long> counts = [] {
        std::map<std::string, unsigned long> c;
        fs::path dir = freshRowDir("count");
        const std::string log = (dir / "fault.log").string();
        Outcome r = runHost(dir, kPlayScript,
                            {preload(), "FAULT_MATCH=" + (dir / kStoreName).string(), "FAULT_LOG=" + log});
        EXPECT_EQ(r.status, 0) << "the run with the shim and no fault: " << r.describe();
        const std::string text = readFile(log);
        const std::size_t at = text.rfind("calls:");
        if (at != std::string::npos) {
            std::string word;
            std::istringstream words(text.substr(at + 6));
            while (words >> word) {
                const std::size_t eq = word.find('=');
                if (eq != std::string::npos) c[word.substr(0, eq)] = std::stoul(word.substr(eq + 1));
            }
        }
        EXPECT_FALSE(c.empty()) << "the shim counted nothing: " << text;
        return c;
    }();
    return counts;
}

std::vector<FaultRow> faultRows() {
    std::vector<FaultRow> rows;
    for (const char* calls : {"write", "pwrite", "fsync", "fdatasync", "ftruncate", "mmap"})
        for (const char* error : {"ENOSPC", "EIO"})
            for (When when : {When::First, When::Middle, When::Last}) rows.push_back({calls, error, when});
    // A disk that got space back: the next write gets through.
    rows.push_back({"pwrite", "ENOSPC", When::Middle, 1});
    rows.push_back({"pwrite", "ENOSPC", When::Last, 1});
    // Only the database file fails (the log takes the commits, the checkpoint fails), or only the log.
    rows.push_back({"pwrite", "ENOSPC", When::First, 0, "*.sqlite3"});
    rows.push_back({"fdatasync", "EIO", When::First, 0, "*.sqlite3-wal"});
    return rows;
}

class HostUnderFault : public ::testing::TestWithParam<FaultRow> {
protected:
    void SetUp() override {
        if (shimPath().empty()) GTEST_SKIP() << "built without the fault shim";
        // Never touch the real user's data, whatever a run does by default.
        setenv("XDG_DATA_HOME", (scratchDir() / "data").c_str(), 1);
    }
};

TEST_P(HostUnderFault, ExitsReportsAndKeepsWhatWasStored) {
    const FaultRow& row = GetParam();
    const fs::path dir = freshRowDir(rowName(row));
    const Values seeded = readStore(dir).values;
    ASSERT_FALSE(seeded.empty()) << "the seed run stored nothing";

    const unsigned long count = callCounts().count(row.calls) ? callCounts().at(row.calls) : 0;
    const unsigned long after = row.when == When::First    ? 0
                                : row.when == When::Middle ? count / 2
                                                           : (count > 0 ? count - 1 : 0);
    SCOPED_TRACE(std::string(row.calls) + " fails with " + row.error + " after " + std::to_string(after) +
                 " of about " + std::to_string(count) + " calls");
    const std::string log = (dir / "fault.log").string();
    const std::string store = (dir / kStoreName).string();
    std::string match = *row.match ? "FAULT_MATCH=" + (dir / row.match).string() : "FAULT_MATCH=" + store;
    Outcome r = runHost(dir, kPlayScript,
                        {preload(), "FAULT_CALLS=" + std::string(row.calls),
                         "FAULT_ERRNO=" + std::string(row.error), "FAULT_AFTER=" + std::to_string(after),
                         "FAULT_TIMES=" + std::to_string(row.times), match, "FAULT_LOG=" + log});
    const std::string faults = readFile(log);
    const bool fired = faults.find("fault: ") != std::string::npos;
    RecordProperty("fired", fired ? "yes" : "no");
    // The run makes the first of the calls it makes at all, whatever the timing of its writes.
    if (row.when == When::First && count > 0) {
        EXPECT_TRUE(fired) << "the fault never fired: " << faults;
    }
    const bool sync = std::strcmp(row.calls, "fsync") == 0 || std::strcmp(row.calls, "fdatasync") == 0;
    checkRun(dir, seeded, r, fired && row.times == 0 && sync);
}

INSTANTIATE_TEST_SUITE_P(FaultTable, HostUnderFault, ::testing::ValuesIn(faultRows()),
                         [](const ::testing::TestParamInfo<FaultRow>& info) { return rowName(info.param); });

// ---- a disk that is really full ----

class HostOnASmallDisk : public ::testing::TestWithParam<long> {
protected:
    void SetUp() override { setenv("XDG_DATA_HOME", (scratchDir() / "data").c_str(), 1); }
};

TEST_P(HostOnASmallDisk, ExitsReportsAndKeepsWhatWasStored) {
    const long freeBytes = GetParam();
    const fs::path dir = freshRowDir("disk-" + std::to_string(freeBytes));
    const Values seeded = readStore(dir).values;
    ASSERT_FALSE(seeded.empty()) << "the seed run stored nothing";
    Outcome r = runHost(dir, kPlayScript, {}, SmallDisk{freeBytes});
    if (r.skipped) GTEST_SKIP() << "this machine lets no test mount a small filesystem";
    // Whether the run needed more room than it had depends on how its writes were grouped, so
    // only a run that says it stored everything is held to that.
    checkRun(dir, seeded, r, false);
}

// No room at all; room for SQLite's index (32 KiB) and nothing more; a page or two of log; a few
// commits' worth.
INSTANTIATE_TEST_SUITE_P(FullDisk, HostOnASmallDisk, ::testing::Values(0L, 32L << 10, 40L << 10, 160L << 10),
                         [](const ::testing::TestParamInfo<long>& info) {
                             return std::to_string(info.param >> 10) + "KiBFree";
                         });

}  // namespace
