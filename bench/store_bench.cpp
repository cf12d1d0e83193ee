// The key-value store against its goals: the saved state opened and read in by the game's loading
// in at most 2 ms, the level end's writes within the 0.17 ms of game logic a frame may take, and a
// hand-off committed by the writer thread within the frame it was made in.
// Real files in the temporary folder, real syncs: the figures include the disk.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/services/key_value_store.h"
#include "game/shell/global_data.h"
#include "game/shell/global_data_keys.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using Clock = std::chrono::steady_clock;

constexpr double kBudgetSeconds = 1.0 / 60;
constexpr double kLoadGoalSeconds = 0.002;
constexpr double kFrameGoalSeconds = 0.00017;

// Wall time per iteration, reported as shares of the frame budget and of the goal: the mean,
// the 99th percentile and the worst.
// The same on the thread's processor clock (`cpu_*`: without the time the machine gave to other
// programs or the thread spent waiting).
class Timings {
public:
    explicit Timings(benchmark::State& state) : state_(state) {}
    void start() {
        cpuStart_ = ThreadCpuSeconds();
        start_ = Clock::now();
    }
    void stop() {
        const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
        cpuSamples_.push_back(ThreadCpuSeconds() - cpuStart_);
        samples_.push_back(seconds);
        state_.SetIterationTime(seconds);
    }
    void report(const char* name, double goalSeconds) {
        if (samples_.empty()) return;
        const std::string n(name);
        const Summary wall = Summarise(samples_), cpu = Summarise(cpuSamples_);
        state_.counters[n + "_ratio"] = wall.mean / kBudgetSeconds;
        state_.counters[n + "_p99_ratio"] = wall.p99 / kBudgetSeconds;
        state_.counters[n + "_worst_ratio"] = wall.worst / kBudgetSeconds;
        state_.counters["of_goal"] = wall.mean / goalSeconds;
        state_.counters["p99_of_goal"] = wall.p99 / goalSeconds;
        state_.counters["worst_of_goal"] = wall.worst / goalSeconds;
        state_.counters["cpu_of_goal"] = cpu.mean / goalSeconds;
        state_.counters["cpu_p99_of_goal"] = cpu.p99 / goalSeconds;
        state_.counters["cpu_worst_of_goal"] = cpu.worst / goalSeconds;
    }

private:
    struct Summary {
        double mean, p99, worst;
    };
    static Summary Summarise(std::vector<double>& samples) {
        std::sort(samples.begin(), samples.end());
        double total = 0;
        for (double s : samples) total += s;
        return {total / static_cast<double>(samples.size()), samples[samples.size() * 99 / 100],
                samples.back()};
    }
    static double ThreadCpuSeconds() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }

    benchmark::State& state_;
    Clock::time_point start_;
    double cpuStart_ = 0;
    std::vector<double> samples_, cpuSamples_;
};

// A saved state of `keys` keys named as the game names them (stars and scores of levels, the
// daily quests, the purse), in a file of its own that goes when the benchmark ends.
class SavedState {
public:
    // With first, those keys come first (as many as fit), then the game's per-level names.
    explicit SavedState(int keys, const std::vector<std::string>& first = {}) {
        path_ = (fs::temp_directory_path() /
                 ("pelmora-store-bench-" + std::to_string(getpid()) + "-" + std::to_string(keys) + "-" +
                  std::to_string(first.size()) + ".sqlite3"))
                    .string();
        remove();
        for (std::size_t i = 0; i < first.size() && static_cast<int>(keys_.size()) < keys; ++i)
            keys_.push_back(first[i]);
        for (int i = 0; static_cast<int>(keys_.size()) < keys; ++i) {
            char name[64];
            static const char* const kFormats[] = {"Mode1_Level%d_Star", "Mode1_Level%d_Score",
                                                   "MISSION_QUEST_%d", "FoodTotal_%d"};
            std::snprintf(name, sizeof name, kFormats[i % 4], i / 4 + 10000);
            keys_.push_back(name);
        }
        KeyValueStore store;
        if (!store.open(path_, nullptr)) return;
        KeyValueStore::Transaction t(store);
        for (std::size_t i = 0; i < keys_.size(); ++i)
            store.setIntegerForKey(keys_[i].c_str(), static_cast<int>(i));
        store.flush();
    }
    ~SavedState() { remove(); }
    const std::string& path() const { return path_; }
    const std::vector<std::string>& keys() const { return keys_; }

private:
    void remove() {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path_ + suffix, ec);
    }
    std::string path_;
    std::vector<std::string> keys_;
};

// Opens the store on the saved state of state.range(0) keys and reads state.range(1) of them
// once each, spread over the table, as loading the game does (it reads some hundreds of keys);
// with state.range(2) the reads share one read transaction, as the game's loading does.
void BM_StoreOpenAndLoad(benchmark::State& state) {
    SavedState saved(static_cast<int>(state.range(0)));
    const std::size_t reads = static_cast<std::size_t>(state.range(1));
    const bool oneTransaction = state.range(2) != 0;
    const std::size_t stride = std::max<std::size_t>(1, saved.keys().size() / reads);
    long long sum = 0;
    Timings timings(state);
    for (auto _ : state) {
        KeyValueStore store;
        timings.start();
        if (!store.open(saved.path(), nullptr)) {
            state.SkipWithError("the saved state did not open");
            break;
        }
        {
            std::optional<KeyValueStore::Transaction> t;
            if (oneTransaction) t.emplace(store);
            for (std::size_t i = 0; i < reads && i * stride < saved.keys().size(); ++i)
                sum += store.getIntegerForKey(saved.keys()[i * stride].c_str(), 0);
        }
        timings.stop();
        store.close();
    }
    benchmark::DoNotOptimize(sum);
    timings.report("load", kLoadGoalSeconds);
}
BENCHMARK(BM_StoreOpenAndLoad)
    ->ArgNames({"keys", "reads", "one_transaction"})
    ->Args({5000, 600, 0})
    ->Args({5000, 600, 1})
    ->Args({5000, 5000, 0})
    ->Args({5000, 5000, 1})
    ->Args({50000, 600, 0})
    ->Args({50000, 600, 1})
    ->Args({50000, 50000, 0})
    ->Args({50000, 50000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The store's part of the frame that ends a level: the daily-quest tallies, the level's best
// score with its flush, the newest level; with state.range(0) in one transaction as the board
// makes them. The worst iteration is reported too: a frame's budget is per frame. With
// state.range(1) the level ends come that many milliseconds apart (untimed), as in play, where
// seconds pass between them and the store's background work (the log's sync, its copy into the
// database) runs in between; without, they come back to back and meet that work.
void BM_LevelEndWrites(benchmark::State& state) {
    SavedState saved(5000);
    const bool batched = state.range(0) != 0;
    const auto gap = std::chrono::milliseconds(state.range(1));
    KeyValueStore store;
    if (!store.open(saved.path(), nullptr)) {
        state.SkipWithError("the saved state did not open");
        return;
    }
    int level = 0;
    Timings timings(state);
    for (auto _ : state) {
        timings.start();
        {
            std::optional<KeyValueStore::Transaction> t;
            if (batched) t.emplace(store);
            char key[64];
            for (int quest : {3, 7, 12, 18}) {
                std::snprintf(key, sizeof key, "MISSION_QUEST_%d", quest);
                store.setIntegerForKey(key, store.getIntegerForKey(key, 0) + 1);
            }
            std::snprintf(key, sizeof key, "Mode1_Level%d_Score", level % 1000);
            store.setIntegerForKey(key, 1000 + level);
            store.flush();
            store.setIntegerForKey("Mode1_Level", ++level);
        }
        timings.stop();
        if (gap.count() > 0) std::this_thread::sleep_for(gap);
    }
    store.close();
    timings.report("frame", kFrameGoalSeconds);
}
BENCHMARK(BM_LevelEndWrites)
    ->ArgNames({"batched", "gap_ms"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
// Past the store's log limit (about 170 level ends) twice, with pauses longer than the quiet the
// background copy waits for.
BENCHMARK(BM_LevelEndWrites)
    ->ArgNames({"batched", "gap_ms"})
    ->Args({1, 60})
    ->Iterations(400)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Every key the game's loading reads (GlobalData::LoadPlayerData: the saved keys of the table that
// are read at every load or at the start), by their text.
std::vector<std::string> LoadedKeys() {
    std::vector<std::string> keys;
    for (const SavedKey& row : GlobalDataKeys::kTable) {
        if (row.load == KeyLoad::AtUse || !row.field.address) continue;
        row.first.ForEach([&](int i) {
            row.second.ForEach([&](int j) {
                if (row.first.Empty())
                    keys.push_back(row.key);
                else if (row.second.Empty())
                    keys.push_back(engine::formatName64(row.key, i));
                else
                    keys.push_back(engine::formatName64(row.key, i, j));
            });
        });
    }
    return keys;
}

// The host's path to the saved state: the process-wide store opened on a saved state of
// state.range(0) keys (the game's own first, then per-level records), then the loading's
// transaction with GlobalData::LoadPlayerData, as the cold start makes it. The level map's layout
// is not among the assets here, so its read fails at once: the time is the store's and the key
// table's. `keys_read` is how many keys the loading reads.
void BM_LoadPlayerData(benchmark::State& state) {
    const std::vector<std::string> loaded = LoadedKeys();
    SavedState saved(static_cast<int>(state.range(0)), loaded);
    engine::FileUtils::instance().setSearchPaths({});
    KeyValueStore& store = KeyValueStore::instance();
    Timings timings(state);
    double openSeconds = 0;
    for (auto _ : state) {
        GlobalData::ResetForTests(false);
        timings.start();
        const Clock::time_point start = Clock::now();
        if (!store.open(saved.path(), nullptr)) {
            state.SkipWithError("the saved state did not open");
            break;
        }
        openSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        {
            KeyValueStore::Transaction loading(store);
            GlobalData::instance()->LoadPlayerData();
        }
        timings.stop();
        // What a first start seeds (a small saved state lacks it) is kept for the next
        // iterations, as for a second start.
        store.waitForCommits();
        store.close();
    }
    GlobalData::ResetForTests(true);
    state.counters["keys_read"] = static_cast<double>(loaded.size());
    if (state.iterations() > 0)
        state.counters["open_of_goal"] =
            openSeconds / static_cast<double>(state.iterations()) / kLoadGoalSeconds;
    timings.report("load", kLoadGoalSeconds);
}
BENCHMARK(BM_LoadPlayerData)
    ->ArgNames({"keys"})
    ->Arg(50)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From a hand-off to its commit: one set outside a transaction, or a level end's transaction of
// six sets, handed to the writer thread, until waitForCommits() sees it committed (the thread's
// wake, its write transaction and the main thread's notice). With state.range(1) the hand-offs
// come that many milliseconds apart (untimed), as in play, where the writer waits between them.
// Counters: `commit_median_ratio`, `commit_p99_ratio`, `commit_worst_ratio` against the goal of
// one frame (16.7 ms: the value is in the file before the next frame is due).
void BM_HandoffToCommit(benchmark::State& state) {
    SavedState saved(5000);
    const bool transaction = state.range(0) != 0;
    const auto gap = std::chrono::milliseconds(state.range(1));
    KeyValueStore store;
    if (!store.open(saved.path(), nullptr)) {
        state.SkipWithError("the saved state did not open");
        return;
    }
    store.waitForCommits();
    std::vector<double> samples;
    int round = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (transaction) {
            KeyValueStore::Transaction t(store);
            char key[64];
            for (int quest : {3, 7, 12, 18}) {
                std::snprintf(key, sizeof key, "MISSION_QUEST_%d", quest);
                store.setIntegerForKey(key, round);
            }
            std::snprintf(key, sizeof key, "Mode1_Level%d_Score", round % 1000);
            store.setIntegerForKey(key, 1000 + round);
            store.setIntegerForKey("Mode1_Level", round);
        } else {
            store.setIntegerForKey("m_iQianBi", round);
        }
        if (!store.waitForCommits()) {
            state.SkipWithError("a hand-off was not committed");
            break;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        samples.push_back(seconds);
        state.SetIterationTime(seconds);
        ++round;
        if (gap.count() > 0) std::this_thread::sleep_for(gap);
    }
    store.close();
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    state.counters["commit_median_ratio"] = samples[samples.size() / 2] / kBudgetSeconds;
    state.counters["commit_p99_ratio"] = samples[samples.size() * 99 / 100] / kBudgetSeconds;
    state.counters["commit_worst_ratio"] = samples.back() / kBudgetSeconds;
    state.counters["commit_median_ms"] = samples[samples.size() / 2] * 1000;
    state.counters["commit_p99_ms"] = samples[samples.size() * 99 / 100] * 1000;
    state.counters["commit_worst_ms"] = samples.back() * 1000;
}
BENCHMARK(BM_HandoffToCommit)
    ->ArgNames({"transaction", "gap_ms"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 20})
    ->Args({1, 20})
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The store logs nothing in a healthy run; keep the output to the benchmark's table anyway.
    engine::setLogSink([](const std::string&) {});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
