// A storm on the real board against the 16.7 ms budget of a 60 fps frame: a storm piece in the
// middle of a shipped level is cleared, its knife sweeps the pieces around it, the storm ends
// and the board refills. Each frame's game logic is timed on the thread's processor clock, from
// the clear until the board is at rest again. Headless and deterministic: the harness's fake
// clock, fixed dt and a fixed rand() seed per run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "game/board/board_tags.h"
#include "game/board/playing_game_scene.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/preload_assets.h"

namespace {

constexpr double kBudgetSeconds = 1.0 / 60;
constexpr double kGoalSeconds = 0.01 / 60;  // a frame's game logic: 1 % of the budget
constexpr unsigned kSeed = 20260101;
constexpr int kNewestLevel = 5;  // below the level played: no start dialog, no tutorial steps
constexpr int kMaxFrames = 40 * engine::Harness::kFramesPerSecond;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Every playable cell holds a piece that has landed, and no turn, storm or refill is under way.
bool Settled(const PlayingGameScene& board) {
    if (board.m_iClearing != 0 || board.m_iRefillIdle != 1 || board.m_pStormKnife) return false;
    if (!board.isScheduled(std::string("PlayingGameScene::Check_Fruit_Cut"))) return false;
    if (board.isScheduled(std::string("PlayingGameScene::SetStartDrop"))) return false;
    for (int c = 0; c < kBoardCells; ++c) {
        if (board.m_Cubes[c].m_iState == 0) return false;
        const engine::Node* piece = board.PieceAt(c);
        if (piece && (piece->getActionByTag(board_tag::kFallAction) || piece->getActionByTag(board_tag::kClearAction)))
            return false;
    }
    return true;
}

// Opens level `index` as a level button does and runs frames until play has started and the
// board is at rest. Null when that does not happen.
PlayingGameScene* OpenAtRest(engine::Harness& harness, int index) {
    std::srand(kSeed);
    GlobalData* data = GlobalData::instance();
    data->SetModeOfGame(ModeNormal);
    data->setCurrentLevel(index);
    data->SetLevelOfCurrent(kNewestLevel);
    data->setWindowType(WindowTypeEnterLevel);
    engine::Scene* scene = PlayingGameScene::scene();
    auto* board = scene ? dynamic_cast<PlayingGameScene*>(scene->getChildByTag(MainLayerTag)) : nullptr;
    if (!board || board->m_bLevelRefused) return nullptr;
    harness.runScene(scene);
    for (int f = 0; f < kMaxFrames; ++f) {
        if (Settled(*board)) return board;
        harness.step(1);
    }
    return nullptr;
}

// The plain fruit nearest the board's middle, -1 without one.
int MiddleFruit(const PlayingGameScene& board) {
    int best = -1, bestDistance = 1 << 30;
    for (int c = 0; c < kBoardCells; ++c) {
        if (!IsPlainFruit(board.m_Cubes[c].m_iType) || !board.PieceAt(c)) continue;
        const int distance = std::abs(CellRow(c) * 2 - 8) + std::abs(CellColumn(c) * 2 - 7);
        if (distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}

// A storm piece in the middle of shipped level `level_index` is cleared; the knife, grown to
// `knife_scale_x10` / 10 (10: a storm piece's, 16: the largest turn-end storm's), sweeps until
// the storm ends, then the board refills. Time: the busiest frame from the clear to rest.
void BM_StormSweepAndRefill(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    const float knifeScale = static_cast<float>(state.range(1)) / 10;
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
    double busiest = 0, sweepBusiest = 0, total = 0, swept = 0;
    int frames = 0, sweepFrames = 0;
    for (auto _ : state) {
        PlayingGameScene* board = OpenAtRest(harness, index);
        const int cell = board ? MiddleFruit(*board) : -1;
        if (cell < 0) {
            state.SkipWithError("the level did not come to rest with a fruit in its middle");
            break;
        }
        engine::Node* piece = board->PieceAt(cell);
        piece->addChild(engine::Node::create(), -1, board_tag::kStorm);
        int standing = 0;
        for (int c = 0; c < kBoardCells; ++c) standing += board->PieceAt(c) != nullptr;

        double cpu = ThreadSeconds();
        board->FruitCutedBow(piece);
        if (board->m_pStormKnife) board->m_pStormKnife->setScale(knifeScale);
        double frame = ThreadSeconds() - cpu;
        int left = standing;
        bool sweeping = true;
        double iterationBusiest = 0;
        for (int f = 0; f < kMaxFrames && !Settled(*board); ++f) {
            cpu = ThreadSeconds();
            harness.step(1);
            frame += ThreadSeconds() - cpu;
            iterationBusiest = std::max(iterationBusiest, frame);
            total += frame;
            ++frames;
            if (sweeping) {
                sweepBusiest = std::max(sweepBusiest, frame);
                ++sweepFrames;
                if (!board->m_pStormKnife) {
                    sweeping = false;
                    left = 0;
                    for (int c = 0; c < kBoardCells; ++c) left += board->PieceAt(c) != nullptr;
                }
            }
            frame = 0;
        }
        if (!Settled(*board)) {
            state.SkipWithError("the board did not come to rest after the storm");
            break;
        }
        swept += standing - left;
        busiest = std::max(busiest, iterationBusiest);
        state.SetIterationTime(iterationBusiest);
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["busiest_frame_ratio"] = busiest / kBudgetSeconds;
    state.counters["busiest_frame_goal_ratio"] = busiest / kGoalSeconds;
    state.counters["sweep_busiest_ratio"] = sweepBusiest / kBudgetSeconds;
    state.counters["mean_frame_ratio"] = frames ? total / frames / kBudgetSeconds : 0;
    state.counters["sweep_frames"] = sweepFrames / n;
    state.counters["frames_to_rest"] = frames / n;
    state.counters["pieces_swept"] = swept / n;
    harness.shutdown();
    GlobalData::ResetForTests();
}
BENCHMARK(BM_StormSweepAndRefill)
    ->ArgNames({"level_index", "knife_scale_x10"})
    ->Args({10, 10})
    ->Args({10, 16})
    ->Args({100, 16})
    ->Args({500, 16})
    ->Iterations(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
