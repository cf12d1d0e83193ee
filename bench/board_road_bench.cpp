// A conveyor-road roll on a full board against the 16.7 ms budget of a 60 fps frame: every one
// of the 72 cells is a road (nine rows moving left, each its own path) holding a piece, and a
// move is due. Headless and deterministic: the harness's fake clock, fixed dt, a fixed rand()
// seed per run, the shipped pictures and armatures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/scene.h"
#include "engine/scene/sprite_frame.h"
#include "engine/testing/harness.h"
#include "game/board/board_codes.h"
#include "game/board/play_intervals.h"
#include "game/board/playing_game_scene.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/preload_assets.h"
// The board layer without its frame's dialogs and heads-up display, as the board tests drive it.
#include "tests/game/board/model_board.h"

namespace {

constexpr double kBudgetSeconds = 1.0 / 60;
constexpr double kFrameGoalSeconds = 0.01 / 60;  // the game logic of a frame: 1 % of it
constexpr unsigned kSeed = 20260101;
constexpr int kMaxRollFrames = 5 * engine::Harness::kFramesPerSecond;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// "LineData" of a full board whose every cell is a road moving left, with fruits of four colours.
std::string FullModelBoard() {
    std::string line;
    for (int c = 0; c < kBoardCells; ++c) {
        if (!line.empty()) line += ",";
        line += std::to_string(c) + ",0,0," + std::to_string((c * 5 + c / 8) % 4 + 1) + ",11";
    }
    return line;
}

void WriteLevelList(const std::filesystem::path& file) {
    std::ofstream out(file);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>LevelDataList</key>"
           "<array>";
    const std::string entry =
        "<array><dict><key>Moves</key><string>30</string><key>LineData</key><string>" + FullModelBoard() +
        "</string><key>NumOfTarget</key><string>1,30</string><key>Scores</key><string>100,200,300</string>"
        "<key>Bomb</key><string>-1</string><key>FruitLock</key><string>0</string></dict></array>";
    // As many entries as a normal list must have.
    for (int i = 0; i < 600; ++i) out << entry;
    out << "</array></dict></plist>\n";
}

void BM_RoadRollOnAFullBoard(benchmark::State& state) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("board_road_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    WriteLevelList(root / "LevelOfGuanKaList.plist");
    engine::Harness harness;
    engine::HarnessOptions options;
    options.assetRoots = {root.string(), PELMORA_ASSET_DIR};
    options.seed = kSeed;
    std::string error;
    if (!harness.boot(options, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    PreloadGameAssets();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("PelmoraPNG.plist");
    GlobalData::ResetForTests(false);

    double busiestTotal = 0, rollTotal = 0, startTotal = 0, endTotal = 0;
    int frames = 0, paths = 0;
    for (auto _ : state) {
        std::srand(kSeed);
        GlobalData* data = GlobalData::instance();
        data->SetModeOfGame(ModeNormal);
        data->setCurrentLevel(9);
        data->SetLevelOfCurrent(12);
        engine::Scene* scene = engine::Scene::create();
        ModelBoard* board = ModelBoard::create();
        scene->addChild(board, -1, MainLayerTag);
        harness.runScene(scene);
        board->ReadLevelFacts();
        if (!board->LoadLevel()) {
            state.SkipWithError("the level was refused");
            break;
        }
        board->InitFruitPostion();
        board->schedule(engine::makeSelector(board, &PlayingGameScene::Check_Blank_Data,
                                             "PlayingGameScene::Check_Blank_Data"),
                        play_interval::kRefill);
        harness.wait(1.0);
        paths = board->m_iRoadPathNum;

        // A move was made: the refill comes to rest, starts the roll and its bookkeeping ends it.
        engine::Node* second = board->PieceAt(1);
        board->m_iRoadRollDue = 1;
        board->m_iRefillIdle = 0;
        double busiest = 0, roll = 0, start = 0, end = 0;
        bool started = false;
        int f = 0;
        for (; f < kMaxRollFrames; ++f) {
            const double cpu = ThreadCpuSeconds();
            harness.step(1);
            const double spent = ThreadCpuSeconds() - cpu;
            if (!started && board->m_iRoadRolling == 1 &&
                !board->isScheduled(std::string("PlayingGameScene::RoadStartRollingSch"))) {
                started = true;
                start = spent;
            }
            if (started) {
                roll += spent;
                busiest = std::max(busiest, spent);
                if (board->m_iRoadRolling == 0) {
                    end = spent;
                    break;
                }
            }
        }
        if (!started || f == kMaxRollFrames || !second || board->PieceAt(0) != second) {
            state.SkipWithError("the road did not roll and come to rest");
            break;
        }
        state.SetIterationTime(busiest);
        busiestTotal += busiest;
        rollTotal += roll;
        startTotal += start;
        endTotal += end;
        frames += f;
        harness.runScene(engine::Scene::create());
        harness.step(2);
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["busiest_frame_ratio"] = busiestTotal / n / kBudgetSeconds;
    state.counters["busiest_frame_goal_ratio"] = busiestTotal / n / kFrameGoalSeconds;
    state.counters["roll_start_frame_ratio"] = startTotal / n / kBudgetSeconds;
    state.counters["roll_end_frame_ratio"] = endTotal / n / kBudgetSeconds;
    state.counters["roll_total_ratio"] = rollTotal / n / kBudgetSeconds;
    state.counters["paths"] = paths;
    harness.shutdown();
    GlobalData::ResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_RoadRollOnAFullBoard)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
