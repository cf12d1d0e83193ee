// The host's autoplay of levels 1 to 100 in a row (seed 1, the script the behaviour check runs),
// with the wall time of every frame's main loop and the memory of the process, as shares of the
// goals the game sets itself: 0.17 ms of logic per frame of play (1 % of the 16.7 ms frame),
// loading frames within the 16.7 ms frame, and 20 MiB after 300 levels with memory flat from
// level to level.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/host.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "game/board/playing_game_scene.h"
#include "game/level_boards/complete_game_layer.h"
#include "game/shell/loading_transform_layer.h"

namespace {

constexpr double kFrameGoalSeconds = 0.01 / 60;  // 0.17 ms
constexpr double kFrameBudgetSeconds = 1.0 / 60;
constexpr double kMemoryGoalMiB = 20;  // after 300 levels
constexpr int kGoalLevels = 300;
constexpr int kLevels = 100;
constexpr double kRealTimeGoal = 5000;

double MiB(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return MiB(static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)));
}

double PeakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Frame times in bins 1 % wide from 0.1 us up: quantiles within 1 % without keeping a million
// samples (which would weigh on the memory being measured).
class FrameHistogram {
public:
    void add(double seconds) {
        ++count_;
        worst_ = std::max(worst_, seconds);
        over_ += seconds > kFrameGoalSeconds;
        const double s = std::max(seconds, kFloor);
        const auto bin = static_cast<std::size_t>(std::log(s / kFloor) / std::log(kStep));
        bins_[std::min(bin, bins_.size() - 1)] += 1;
    }
    // The upper edge of the bin holding the q-quantile.
    double quantile(double q) const {
        if (count_ == 0) return 0;
        const auto rank = static_cast<std::uint64_t>(std::ceil(q * static_cast<double>(count_)));
        std::uint64_t seen = 0;
        for (std::size_t i = 0; i < bins_.size(); ++i) {
            seen += bins_[i];
            if (seen >= std::max<std::uint64_t>(rank, 1))
                return std::min(kFloor * std::pow(kStep, i + 1.0), worst_);
        }
        return worst_;
    }
    double worst() const { return worst_; }
    std::uint64_t count() const { return count_; }
    std::uint64_t over() const { return over_; }

private:
    static constexpr double kFloor = 1e-7;
    static constexpr double kStep = 1.01;
    std::vector<std::uint64_t> bins_ = std::vector<std::uint64_t>(2400, 0);  // up to about 2.5 s
    std::uint64_t count_ = 0;
    std::uint64_t over_ = 0;
    double worst_ = 0;
};

bool LoadingSceneRuns() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running || running->getChildrenCount() == 0) return false;
    for (engine::Node* child : running->getChildren())
        if (dynamic_cast<LoadingTransformLayer*>(child)) return true;
    return false;
}

// The running board once its pieces are built (null before, and on other screens).
const PlayingGameScene* BuiltBoard() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    const auto* board =
        running ? dynamic_cast<const PlayingGameScene*>(running->getChildByTag(MainLayerTag)) : nullptr;
    if (!board) return nullptr;
    for (const CubeData& cube : board->m_Cubes)
        if (cube.m_pSprite) return board;
    return nullptr;
}

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size()))) - 1;
    return values[std::min(at, values.size() - 1)];
}

bool EndBoardShows() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return false;
    for (engine::Node* child : running->getChildren())
        if (dynamic_cast<CompleteGameLayer*>(child)) return true;
    return false;
}

struct AutoplayFigures {
    // Frames that began on any screen but the loading one, by wall time and by processor time
    // (the machine may give the wall time of a frame to other programs).
    FrameHistogram play, playCpu;
    // Frames that began on the loading screen (the level list is read in one, the board made in
    // another).
    FrameHistogram loading, loadingCpu;
    // The frames that open the end board of a won level (among the frames of play).
    FrameHistogram endOpen, endOpenCpu;
    // The frame of each level start that builds the board's pieces, by processor time.
    std::vector<double> buildCpu;
    std::vector<double> residentAtLevelStart;
    std::vector<double> heapAtLevelStart;  // bytes in use by malloc, MiB
    double peakResident = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    std::uint64_t frames = 0;
    int lines = 0;
};

// With `observe` unset no frame is timed (nor counted): the run's own speed, without the two
// clock reads and the histogram entries of every frame. The run is the same frame for frame.
AutoplayFigures RunAutoplay(std::string* error, bool observe = true) {
    AutoplayFigures fig;
    const std::string store =
        (std::filesystem::temp_directory_path() / ("autoplay_bench_" + std::to_string(getpid()) + ".db"))
            .string();
    std::filesystem::remove(store);
    bool onLoading = false;
    bool endShown = false;
    bool built = true;
    if (observe)
        engine::Harness::setFrameObserver([&](const engine::Harness::FrameTime& time) {
            ++fig.frames;
            (onLoading ? fig.loading : fig.play).add(time.wall);
            (onLoading ? fig.loadingCpu : fig.playCpu).add(time.cpu);
            const bool endNow = EndBoardShows();
            if (endNow && !endShown && !onLoading) {
                fig.endOpen.add(time.wall);
                fig.endOpenCpu.add(time.cpu);
            }
            endShown = endNow;
            if (!built && !onLoading && BuiltBoard()) {
                fig.buildCpu.push_back(time.cpu);
                built = true;
            }
            const bool loadingNow = LoadingSceneRuns();
            // A level starts when the loading screen comes; memory is read outside the timed frames.
            if (loadingNow && !onLoading) {
                built = false;
                fig.residentAtLevelStart.push_back(ResidentMiB());
                fig.heapAtLevelStart.push_back(MiB(static_cast<double>(mallinfo2().uordblks)));
                fig.peakResident = std::max(fig.peakResident, fig.residentAtLevelStart.back());
            }
            onLoading = loadingNow;
        });
    std::istringstream script("level 0\nwait 1\nautoplay " + std::to_string(kLevels) + "\nquit\n");
    std::ostringstream out, err;
    const std::string assets = PELMORA_ASSET_DIR;
    const char* argv[] = {"pelmora", "--assets",    assets.c_str(), "--seed",    "1",
                          "--store", store.c_str(), "--time",       "1800000000"};
    const double cpuStart = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const int status = pelmora::runHost(static_cast<int>(std::size(argv)), argv, script, out, err, false);
    fig.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fig.cpuSeconds = ProcessCpuSeconds() - cpuStart;
    engine::Harness::setFrameObserver({});
    std::filesystem::remove(store);
    const std::string text = out.str();
    fig.lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (status != 0 || fig.lines != kLevels)
        *error =
            "the autoplay did not play " + std::to_string(kLevels) + " levels: " + err.str().substr(0, 200);
    return fig;
}

void BM_Autoplay100Levels(benchmark::State& state) {
    AutoplayFigures fig, plain;
    for (auto _ : state) {
        std::string error;
        fig = RunAutoplay(&error);
        if (error.empty()) plain = RunAutoplay(&error, false);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(fig.wallSeconds);
    }
    // Shares of the per-frame goal (1.0 = 0.17 ms), by wall time and by processor time.
    auto put = [&](const char* name, const FrameHistogram& h) {
        const std::string n = name;
        state.counters[n + "_median_ratio"] = h.quantile(0.5) / kFrameGoalSeconds;
        state.counters[n + "_p99_ratio"] = h.quantile(0.99) / kFrameGoalSeconds;
        state.counters[n + "_worst_ratio"] = h.worst() / kFrameGoalSeconds;
        state.counters[n + "_over_goal"] = static_cast<double>(h.over());
    };
    put("play", fig.play);
    put("play_cpu", fig.playCpu);
    put("end_open", fig.endOpen);
    put("end_open_cpu", fig.endOpenCpu);
    // The board-build frame of every level start against the 0.17 ms goal: its median, 90th
    // percentile and worst, and the share of level starts whose build goes over.
    const std::vector<double>& builds = fig.buildCpu;
    state.counters["build_cpu_median_ratio"] = Quantile(builds, 0.5) / kFrameGoalSeconds;
    state.counters["build_cpu_p90_ratio"] = Quantile(builds, 0.9) / kFrameGoalSeconds;
    state.counters["build_cpu_worst_ratio"] = Quantile(builds, 1.0) / kFrameGoalSeconds;
    state.counters["build_over_goal_share"] =
        builds.empty() ? 0
                       : static_cast<double>(std::count_if(builds.begin(), builds.end(),
                                                           [](double b) { return b > kFrameGoalSeconds; })) /
                             static_cast<double>(builds.size());
    state.counters["builds"] = static_cast<double>(builds.size());
    // Loading frames against the whole 16.7 ms frame.
    state.counters["loading_worst_frame_ratio"] = fig.loading.worst() / kFrameBudgetSeconds;
    state.counters["loading_cpu_worst_frame_ratio"] = fig.loadingCpu.worst() / kFrameBudgetSeconds;
    state.counters["frames"] = static_cast<double>(fig.frames);
    // Every frame of the run over the levels played, and the loading screens per level: a level
    // that the bot loads twice, or a wait no player would sit through, shows here.
    state.counters["frames_per_level"] = static_cast<double>(fig.frames) / kLevels;
    state.counters["loads_per_level"] = static_cast<double>(fig.residentAtLevelStart.size()) / kLevels;
    // Game time over the run's time, as a share of the 5000 times real time aimed at: of the run
    // without the frame timing, and of the timed run (which pays for the timing too).
    const double gameSeconds = static_cast<double>(fig.frames) / engine::Harness::kFramesPerSecond;
    state.counters["real_time_ratio"] = gameSeconds / plain.wallSeconds / kRealTimeGoal;
    state.counters["real_time_cpu_ratio"] = gameSeconds / plain.cpuSeconds / kRealTimeGoal;
    state.counters["timed_real_time_ratio"] = gameSeconds / fig.wallSeconds / kRealTimeGoal;
    state.counters["timed_real_time_cpu_ratio"] = gameSeconds / fig.cpuSeconds / kRealTimeGoal;
    // Memory: the peak of the process, and the growth per level from level 21 on (the first
    // levels still load what every later one shares), projected to 300 levels.
    const std::vector<double>& rss = fig.residentAtLevelStart;
    const std::vector<double>& heap = fig.heapAtLevelStart;
    const double peak = std::max(PeakResidentMiB(), fig.peakResident);
    auto growth = [](const std::vector<double>& v) {
        return v.size() > 21 ? (v.back() - v[20]) / static_cast<double>(v.size() - 1 - 20) : 0.0;
    };
    state.counters["peak_mib"] = peak;
    state.counters["growth_kib_per_level"] = growth(rss) * 1024;
    state.counters["heap_growth_kib_per_level"] = growth(heap) * 1024;
    state.counters["memory_300_levels_ratio"] =
        (peak + std::max(0.0, growth(rss)) * (kGoalLevels - kLevels)) / kMemoryGoalMiB;
    state.counters["levels"] = static_cast<double>(rss.size());
}
BENCHMARK(BM_Autoplay100Levels)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
