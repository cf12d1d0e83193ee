// The key-value store against its goals: the saved state opened and read in at most 2 ms with
// 5000 keys, and the level end's writes within the 0.17 ms of game logic a frame may take.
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

#include "engine/base/log.h"
#include "engine/services/key_value_store.h"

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
        return {total / static_cast<double>(samples.size()), samples[samples.size() * 99 / 100], samples.back()};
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
    explicit SavedState(int keys) {
        path_ = (fs::temp_directory_path() / ("pelmora-store-bench-" + std::to_string(getpid()) + "-" +
                                              std::to_string(keys) + ".sqlite3"))
                    .string();
        remove();
        for (int i = 0; static_cast<int>(keys_.size()) < keys; ++i) {
            char name[64];
            static const char* const kFormats[] = {"Mode1_Level%d_Star", "Mode1_Level%d_Score",
                                                   "MISSION_QUEST_%d", "FoodTotal_%d"};
            std::snprintf(name, sizeof name, kFormats[i % 4], i / 4);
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
