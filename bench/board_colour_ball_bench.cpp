// Two colour balls side by side going off in one turn on a shipped level: they meet and clear
// the whole board, the board refills and comes to rest. Reported: the logic time of the busiest
// frame of the turn, on the thread's processor clock and on the wall clock, as shares of the
// 16.7 ms frame budget (the goal is at most 1 % of it). Headless and deterministic: the
// harness's fake clock, fixed dt, a fixed rand() seed per run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "bench/board_bench_support.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "game/board/board_codes.h"
#include "game/board/playing_game_scene.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/preload_assets.h"

namespace {

constexpr double kBudgetSeconds = 1.0 / 60;
constexpr double kGoalSeconds = 0.01 * kBudgetSeconds;
constexpr unsigned kSeed = 20260101;
constexpr int kNewestLevel = 5;
constexpr int kMaxFrames = 40 * engine::Harness::kFramesPerSecond;
constexpr int kColorBallFlyerTag = 1300;  // the start booster's colour-ball flyer, plus the cell

bool AtRest(const PlayingGameScene* board) {
    if (board->m_iClearing != 0 || board->m_iRefillIdle != 1 || board->m_iColorBallCount != 0) return false;
    if (board->isScheduled(std::string("PlayingGameScene::SetStartDrop"))) return false;
    for (int c = 0; c < kBoardCells; ++c) {
        if (board->m_Cubes[c].m_iState == 0) return false;
        engine::Node* piece = board->PieceAt(c);
        if (piece && (piece->getActionByTag(10) || piece->getActionByTag(119))) return false;
    }
    return true;
}

struct Frame {
    double cpu = 0;
    double wall = 0;
};

template <class Run>
Frame Timed(Run&& run) {
    const double cpu = ThreadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    run();
    Frame frame;
    frame.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frame.cpu = ThreadCpuSeconds() - cpu;
    return frame;
}

// Opens the level as a level button does and runs frames until play has started and the
// board is at rest. Null when that does not happen.
PlayingGameScene* OpenAtRest(engine::Harness& harness, int index) {
    SetUpLevelStart(index, kNewestLevel, kSeed);
    engine::Scene* scene = PlayingGameScene::scene();
    auto* board = scene ? dynamic_cast<PlayingGameScene*>(scene->getChildByTag(MainLayerTag)) : nullptr;
    if (!board || board->m_bLevelRefused) return nullptr;
    harness.runScene(scene);
    for (int f = 0; f < kMaxFrames; ++f) {
        if (board->isScheduled(std::string("PlayingGameScene::Check_Fruit_Cut")) && AtRest(board)) return board;
        harness.step(1);
    }
    return nullptr;
}

// The first two cells side by side in the middle rows that both hold a fruit.
int PairStart(PlayingGameScene* board) {
    for (int row = 4; row < kBoardRows; ++row)
        for (int col = 0; col + 1 < kBoardColumns; ++col) {
            const int cell = row * kBoardColumns + col;
            if (IsPlainFruit(board->LinkColorAt(cell)) && IsPlainFruit(board->LinkColorAt(cell + 1))) return cell;
        }
    return -1;
}

void BM_ColourBallPairClearsTheBoard(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    engine::Harness harness;
    engine::HarnessOptions options;
    options.assetRoots = {PELMORA_ASSET_DIR};
    options.seed = kSeed;
    std::string error;
    if (!harness.boot(options, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    PreloadGameAssets();
    GlobalData::ResetForTests(false);
    const engine::LogSink previous = engine::setLogSink([](const std::string&) {});
    Frame busiest;
    double frames = 0, cleared = 0, met = 0;
    for (auto _ : state) {
        PlayingGameScene* board = OpenAtRest(harness, index);
        const int first = board ? PairStart(board) : -1;
        if (first < 0) {
            state.SkipWithError(board ? "no two fruits side by side" : "play did not start");
            break;
        }
        // The balls are made as the start booster's flyer makes one when it lands.
        for (int cell : {first, first + 1}) {
            engine::Node* flyer = engine::Node::create();
            flyer->setTag(kColorBallFlyerTag + cell);
            board->RewardsRemoveItself(flyer);
        }
        std::array<engine::NodeHandle<>, kBoardCells> pieces{};
        for (int c = 0; c < kBoardCells; ++c) pieces[c] = board->PieceAt(c);
        Frame turn = Timed([&] {
            board->FruitCutedBow(board->PieceAt(first));
            board->FruitCutedBow(board->PieceAt(first + 1));
            harness.step(1);
        });
        bool sawMet = false;
        int n = 1;
        for (; n < kMaxFrames && !AtRest(board); ++n) {
            sawMet = sawMet || board->m_iColorBallPair >= 100;
            const Frame frame = Timed([&] { harness.step(1); });
            turn.cpu = std::max(turn.cpu, frame.cpu);
            turn.wall = std::max(turn.wall, frame.wall);
        }
        if (n >= kMaxFrames) {
            state.SkipWithError("the board did not come to rest after the balls");
            break;
        }
        int gone = 0;
        for (const auto& piece : pieces) gone += !piece || piece->getParent() != board;
        state.SetIterationTime(turn.wall);
        busiest.cpu = std::max(busiest.cpu, turn.cpu);
        busiest.wall = std::max(busiest.wall, turn.wall);
        frames += n;
        cleared += gone;
        met += sawMet ? 1 : 0;
    }
    engine::setLogSink(previous);
    harness.shutdown();
    GlobalData::ResetForTests();
    const double runs = std::max<double>(1, static_cast<double>(state.iterations()));
    // The busiest frame on the thread's processor clock (what the game's logic took), and on
    // the wall clock, as shares of the whole frame budget; the goal ratio is against 1 % of it.
    state.counters["busiest_cpu_budget_ratio"] = busiest.cpu / kBudgetSeconds;
    state.counters["busiest_wall_budget_ratio"] = busiest.wall / kBudgetSeconds;
    state.counters["busiest_cpu_goal_ratio"] = busiest.cpu / kGoalSeconds;
    state.counters["frames"] = frames / runs;
    state.counters["pieces_cleared"] = cleared / runs;
    state.counters["balls_met"] = met / runs;
}
BENCHMARK(BM_ColourBallPairClearsTheBoard)
    ->ArgName("level_index")
    ->Arg(10)
    ->Arg(100)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
