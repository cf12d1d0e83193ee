// A bee swarm on a shipped level against the 16.7 ms budget of a 60 fps frame: the last light
// reaches the full bee board, the swarm's bee-making flyers choose their fruits, fly and turn
// them into bee pieces. Each frame from the light's landing until the last flyer has landed is
// timed on the thread's processor clock. Headless and deterministic: the harness's fake clock,
// fixed dt and a fixed rand() seed per run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "game/board/playing_game_scene.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/preload_assets.h"

namespace {

constexpr double kFrameBudget = 1.0 / 60;
constexpr double kLogicGoal = kFrameBudget / 100;  // 1 % of the frame for the game's logic
constexpr unsigned kSeed = 20261229;
constexpr int kStartFrames = 12 * engine::Harness::kFramesPerSecond;
constexpr int kSwarmFrames = 8 * engine::Harness::kFramesPerSecond;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int FlyersOfKind(const PlayingGameScene& board, const char* kind) {
    int n = 0;
    for (const BoardFlyer& flyer : board.FlyersInFlight()) n += std::string(kind) == flyer.kind;
    return n;
}

int BeePieces(const PlayingGameScene& board) {
    int n = 0;
    for (int c = 0; c < kBoardCells; ++c) {
        const engine::Node* piece = board.PieceAt(c);
        n += piece && piece->getOpacity() == kBeeOpacity;
    }
    return n;
}

// The harness over the shipped assets, registered as a cold start registers them.
bool Boot(engine::Harness& harness, benchmark::State& state) {
    engine::HarnessOptions options;
    options.assetRoots = {PELMORA_ASSET_DIR};
    options.seed = kSeed;
    std::string error;
    if (!harness.boot(options, &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    PreloadGameAssets();
    GlobalData::ResetForTests(false);
    return true;
}

// Level `index` of the shipped list, run until play has started.
PlayingGameScene* StartLevel(engine::Harness& harness, int index) {
    std::srand(kSeed);
    GlobalData* data = GlobalData::instance();
    data->SetModeOfGame(ModeNormal);
    data->setCurrentLevel(index);
    // Below the level played: it opens straight into the target panel, without tutorial steps.
    data->SetLevelOfCurrent(5);
    data->setWindowType(WindowTypeEnterLevel);
    engine::Scene* scene = PlayingGameScene::scene();
    auto* board = scene ? dynamic_cast<PlayingGameScene*>(scene->getChildByTag(MainLayerTag)) : nullptr;
    if (!board || board->m_bLevelRefused) return nullptr;
    harness.runScene(scene);
    for (int f = 0; f < kStartFrames; ++f) {
        if (board->isScheduled(std::string("PlayingGameScene::Check_Fruit_Cut")) && board->m_iClearing == 0)
            break;
        harness.step(1);
    }
    return board;
}

// One swarm of `swarmSize` flyers (0: the plain three) on level `index`.
void BM_BeeSwarm(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    const int swarmSize = static_cast<int>(state.range(1));
    engine::Harness harness;
    if (!Boot(harness, state)) return;

    double busiest = 0, total = 0;
    int frames = 0, bees = 0;
    for (auto _ : state) {
        PlayingGameScene* board = StartLevel(harness, index);
        if (!board) {
            state.SkipWithError("the level did not start");
            break;
        }
        board->m_iSwarmSize = swarmSize;
        board->m_iBeeEnergyNeed = 1;  // the next light fills the bee board
        const int beesBefore = BeePieces(*board);
        board->BeeLightFly(board->CellCentre(35));
        // The light's flight is not the swarm's: run it out first.
        for (int f = 0; f < kSwarmFrames && FlyersOfKind(*board, "bee light") > 0; ++f) harness.step(1);
        double worst = 0;
        for (int f = 0; f < kSwarmFrames; ++f) {
            const double start = ThreadSeconds();
            harness.step(1);
            const double spent = ThreadSeconds() - start;
            worst = std::max(worst, spent);
            total += spent;
            ++frames;
            if (board->m_iSwarmLaunched != 0 &&
                !board->isScheduled(std::string("PlayingGameScene::ActionZhuFireFly")) &&
                FlyersOfKind(*board, "bee maker") == 0)
                break;
        }
        state.SetIterationTime(worst);
        busiest = std::max(busiest, worst);
        bees += BeePieces(*board) - beesBefore;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["busiest_frame_ratio"] = busiest / kFrameBudget;
    state.counters["busiest_frame_goal_ratio"] = busiest / kLogicGoal;
    state.counters["mean_frame_ratio"] = frames ? total / frames / kFrameBudget : 0;
    state.counters["swarm_frames"] = frames / n;
    state.counters["bees_made"] = bees / n;
    harness.shutdown();
    GlobalData::ResetForTests();
}
BENCHMARK(BM_BeeSwarm)
    ->ArgNames({"level_index", "swarm_size"})
    ->Args({10, 0})
    ->Args({100, 9})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One choice of a fruit for a flyer on a started level (the swarm makes one per flyer).
void BM_FlyDotChoice(benchmark::State& state) {
    engine::Harness harness;
    if (!Boot(harness, state)) return;
    PlayingGameScene* board = StartLevel(harness, static_cast<int>(state.range(0)));
    if (!board) {
        state.SkipWithError("the level did not start");
    } else {
        for (auto _ : state) benchmark::DoNotOptimize(board->GetFlyDotNum());
    }
    harness.shutdown();
    GlobalData::ResetForTests();
}
BENCHMARK(BM_FlyDotChoice)->ArgName("level_index")->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
