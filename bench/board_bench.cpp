// The real board against the 16.7 ms budget of a 60 fps frame: loading and building shipped
// levels through the target panel, and the frames of a long chain, its clearing and its refill.
// Headless and deterministic: the harness's fake clock, fixed dt, a fixed rand() seed per run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench/board_bench_support.h"
#include "engine/assets/plist.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "game/board/board_codes.h"
#include "game/board/chain_search.h"
#include "game/board/playing_game_scene.h"
#include "game/level_dialogs/target_show_layer.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/level_list.h"
#include "game/shell/preload_assets.h"

namespace {

constexpr double kBudgetSeconds = 1.0 / 60;
constexpr double kFrameGoalSeconds = 0.01 / 60;  // the game logic of a frame: 1 % of it
constexpr unsigned kSeed = 20260101;
// Below the level played, so every level opens straight into the target panel (no start dialog)
// and no tutorial steps hold the finger to the hinted cells.
constexpr int kNewestLevel = 5;
constexpr int kMaxHandOverFrames = 10 * engine::Harness::kFramesPerSecond;
constexpr int kMaxSettleFrames = 30 * engine::Harness::kFramesPerSecond;
// Frames between two cells of the drag: the chain check runs every 0.02 s, so each cell is seen.
constexpr int kFramesPerCell = 3;
// The normal level list the board reads on every load.
constexpr const char* kNormalLevelList = "LevelOfGuanKaList.plist";

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Wall time of a run of frames.
struct FrameStats {
    int frames = 0;
    double total = 0;
    double worst = 0;
    void add(double seconds) {
        ++frames;
        total += seconds;
        worst = std::max(worst, seconds);
    }
    double mean() const { return frames ? total / frames : 0; }
};

// One harness with the shipped assets, registered as a cold start registers them.
class BoardSession {
public:
    bool boot(std::string* error) {
        engine::HarnessOptions options;
        options.assetRoots = {PELMORA_ASSET_DIR};
        options.seed = kSeed;
        if (!harness_.boot(options, error)) return false;
        PreloadGameAssets();
        GlobalData::ResetForTests(false);
        previousSink_ = engine::setLogSink([this](const std::string& line) { lastLog_ = line; });
        return true;
    }
    ~BoardSession() {
        engine::setLogSink(previousSink_);
        harness_.shutdown();
        GlobalData::ResetForTests();
    }

    // Makes the scene of level `index` (its loading) and runs it until the target panel has
    // handed over and the pieces are built. Null, with a reason, when that does not happen.
    PlayingGameScene* openAndBuild(int index, double* loadSeconds, FrameStats* handOver, double* buildFrame,
                                   bool* viaPanel, std::string* error) {
        SetUpLevelStart(index, kNewestLevel, kSeed);

        const double cpu = ThreadCpuSeconds();
        const Clock::time_point start = Clock::now();
        engine::Scene* scene = PlayingGameScene::scene();
        *loadSeconds = SecondsSince(start);
        loadCpu_ = ThreadCpuSeconds() - cpu;
        auto* board = scene ? dynamic_cast<PlayingGameScene*>(scene->getChildByTag(MainLayerTag)) : nullptr;
        if (!board || board->m_bLevelRefused) {
            *error = "level " + std::to_string(index + 1) + " was not loaded: " + lastLog_;
            return nullptr;
        }
        const Clock::time_point run = Clock::now();
        harness_.runScene(scene);
        handOver->add(SecondsSince(run));
        *viaPanel = false;
        while (!HasPieces(board)) {
            if (handOver->frames >= kMaxHandOverFrames) {
                *error = "level " + std::to_string(index + 1) + ": no pieces after the hand-over";
                return nullptr;
            }
            if (dynamic_cast<TargetShowLayer*>(board->getChildByTag(DialogTag))) *viaPanel = true;
            *buildFrame = timedStep();
            buildFrameCpu_ = lastStepCpu_;
            handOver->add(*buildFrame);
        }
        return board;
    }

    // The same without the figures (buildFrameCpu and loadCpu still tell them).
    PlayingGameScene* openAndBuild(int index, std::string* error) {
        double loadSeconds = 0, buildFrame = 0;
        bool viaPanel = false;
        FrameStats handOver;
        return openAndBuild(index, &loadSeconds, &handOver, &buildFrame, &viaPanel, error);
    }

    // Opens and builds level `index` and runs it until play has started and the board is at
    // rest. Null, with a reason, when that does not happen.
    PlayingGameScene* openInPlay(int index, std::string* error) {
        PlayingGameScene* board = openAndBuild(index, error);
        if (board && !settle(board)) {
            *error = "play did not start";
            return nullptr;
        }
        return board;
    }

    // Runs frames until play has started and the board is at rest.
    bool settle(PlayingGameScene* board) {
        for (int f = 0; f < kMaxSettleFrames; ++f) {
            if (board->isScheduled(std::string("PlayingGameScene::Check_Fruit_Cut")) && AtRest(board))
                return true;
            harness_.step(1);
        }
        return false;
    }

    double timedStep() {
        const double cpu = ThreadCpuSeconds();
        const Clock::time_point start = Clock::now();
        harness_.step(1);
        const double wall = SecondsSince(start);
        lastStepCpu_ = ThreadCpuSeconds() - cpu;
        return wall;
    }
    // The thread's processor time of the last timedStep (without what other programs took).
    double lastStepCpu() const { return lastStepCpu_; }
    template <typename Phase>
    double timed(Phase phase) {
        const Clock::time_point start = Clock::now();
        phase();
        return SecondsSince(start);
    }

    engine::Harness& harness() { return harness_; }
    // The processor time of the building frame and of scene() of the last openAndBuild.
    double buildFrameCpu() const { return buildFrameCpu_; }
    double loadCpu() const { return loadCpu_; }

    static bool HasPieces(const PlayingGameScene* board) {
        for (const CubeData& cube : board->m_Cubes)
            if (cube.m_pSprite) return true;
        return false;
    }

    // No clearing, no refill walk, every playable cell filled, no piece falling or waiting to
    // clear, and the turn end has run.
    static bool AtRest(const PlayingGameScene* board) {
        if (board->m_iClearing != 0 || board->m_iRefillIdle != 1) return false;
        if (board->isScheduled(std::string("PlayingGameScene::SetStartDrop"))) return false;
        for (int c = 0; c < kBoardCells; ++c) {
            const CubeData& cube = board->m_Cubes[c];
            if (cube.m_iState == 0) return false;
            engine::Node* piece = board->PieceAt(c);
            if (piece && (piece->getActionByTag(10) || piece->getActionByTag(119))) return false;
        }
        return true;
    }

private:
    engine::Harness harness_;
    engine::LogSink previousSink_;
    std::string lastLog_;
    double lastStepCpu_ = 0;
    double buildFrameCpu_ = 0;
    double loadCpu_ = 0;
};

// The longest simple same-colour path over 8-neighbour links that the board would accept
// (crossbars respected), by the board's chain search with a budget that makes it exact in
// practice (a colour's cells form small groups; the bound only keeps a pathological board from
// taking long).
std::vector<int> LongestChainOf(PlayingGameScene* board) {
    ChainField field;
    field.bars = &board->m_Model;
    for (int c = 0; c < kBoardCells; ++c) {
        const int colour = board->LinkColorAt(c);
        const bool linkable = colour >= 1 && colour <= 6 && board->m_Cubes[c].m_iState == 1 &&
                              board->m_Cubes[c].m_iCover != CoverLouver && board->PieceAt(c) &&
                              !board->PieceAt(c)->getActionByTag(11);
        field.colour[c] = linkable ? colour : 0;
    }
    return FindLongestChain(field, -1, 2'000'000, {}, ChainSearchLimits{50, kBoardCells, 0});
}

constexpr double kLoadGoalSeconds = 0.002;
constexpr double kListReadGoalSeconds = 0.005;
constexpr const char* kFirstLoadFlag = "--first-load";

struct FirstLoad {
    double listRead = 0;
    double load = 0;
    double build = 0;
    // The read on the thread's processor clock: without the time the machine gave to others.
    double listReadCpu = 0;
};

// Run in a child process (this program with kFirstLoadFlag): boots as the game does, reads the
// list as the loading scene's stage does, then opens and builds the level; prints the times.
int FirstLoadInThisProcess(int index) {
    BoardSession session;
    std::string error;
    if (!session.boot(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    FirstLoad first;
    const double cpu = ThreadCpuSeconds();
    first.listRead = session.timed([] { benchmark::DoNotOptimize(LevelList::Read(ModeNormal)); });
    first.listReadCpu = ThreadCpuSeconds() - cpu;
    FrameStats handOver;
    bool viaPanel = false;
    if (!session.openAndBuild(index, &first.load, &handOver, &first.build, &viaPanel, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%.9f %.9f %.9f %.9f\n", first.listRead, first.load, first.build, first.listReadCpu);
    return 0;
}

bool FirstLoadInAFreshProcess(int index, FirstLoad* first, std::string* error) {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        *error = "cannot find this program to run it again";
        return false;
    }
    const std::string command =
        std::string("'") + self + "' " + kFirstLoadFlag + " " + std::to_string(index) + " 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    if (!child) {
        *error = "cannot start a fresh process";
        return false;
    }
    const int read = std::fscanf(child, "%lf %lf %lf %lf", &first->listRead, &first->load, &first->build,
                                 &first->listReadCpu);
    const int status = pclose(child);
    if (read != 4 || status != 0) {
        *error = "the fresh process did not load level " + std::to_string(index + 1);
        return false;
    }
    return true;
}

// From PlayingGameScene::scene() to the built pieces. The iteration time is the loading (the
// scene's creation, one frame's work on a phone) plus the frame that builds the pieces.
void BM_LevelLoadAndBuild(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    BoardSession session;
    std::string error;
    if (!session.boot(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double load = 0, build = 0, worst = 0, handOverTotal = 0, listRead = 0, buildCpu = 0, buildCpuWorst = 0;
    int handOverFrames = 0;
    bool allViaPanel = true;
    FirstLoad first;
    if (!FirstLoadInAFreshProcess(index, &first, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        // The one-off read of the list (the loading scene's own stage), for comparison.
        listRead += session.timed(
            [] { benchmark::DoNotOptimize(engine::PlistDictionaryFile::read(kNormalLevelList)); });
        double loadSeconds = 0, buildFrame = 0;
        bool viaPanel = false;
        FrameStats handOver;
        PlayingGameScene* board =
            session.openAndBuild(index, &loadSeconds, &handOver, &buildFrame, &viaPanel, &error);
        if (!board) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(loadSeconds + buildFrame);
        load += loadSeconds;
        build += buildFrame;
        buildCpu += session.buildFrameCpu();
        buildCpuWorst = std::max(buildCpuWorst, session.buildFrameCpu());
        worst = std::max(worst, handOver.worst);
        handOverTotal += handOver.total;
        handOverFrames += handOver.frames;
        allViaPanel = allViaPanel && viaPanel;
    }
    const double n = static_cast<double>(state.iterations());
    // Shares of the frame budget (1.0 = the whole 16.7 ms).
    state.counters["load_ratio"] = load / n / kBudgetSeconds;
    state.counters["list_read_ratio"] = listRead / n / kBudgetSeconds;
    state.counters["build_ratio"] = build / n / kBudgetSeconds;
    // The building frame on the thread's processor clock, against the 0.17 ms of a frame's logic.
    state.counters["build_cpu_goal_ratio"] = buildCpu / n / kFrameGoalSeconds;
    state.counters["build_cpu_worst_goal_ratio"] = buildCpuWorst / kFrameGoalSeconds;
    state.counters["handover_mean_ratio"] = handOverTotal / handOverFrames / kBudgetSeconds;
    state.counters["handover_worst_ratio"] = worst / kBudgetSeconds;
    state.counters["handover_frames"] = handOverFrames / n;
    state.counters["via_panel"] = allViaPanel ? 1 : 0;
    // The first load in a fresh process, as the game goes: the loading scene's stage reads the
    // list (goal: 5 ms, in a loading frame), then the board's scene is made (goal: 2 ms) and
    // the pieces are built.
    state.counters["first_list_read_ratio"] = first.listRead / kBudgetSeconds;
    state.counters["first_load_ratio"] = first.load / kBudgetSeconds;
    state.counters["first_build_ratio"] = first.build / kBudgetSeconds;
    state.counters["first_list_read_goal_ratio"] = first.listRead / kListReadGoalSeconds;
    state.counters["first_list_read_cpu_goal_ratio"] = first.listReadCpu / kListReadGoalSeconds;
    state.counters["first_load_goal_ratio"] = first.load / kLoadGoalSeconds;
}
BENCHMARK(BM_LevelLoadAndBuild)
    ->ArgName("level_index")
    ->Arg(0)
    ->Arg(10)
    ->Arg(100)
    ->Arg(500)
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Every shipped level opened once per pass: the frame that builds the pieces and the scene's
// creation, each level's best of the passes on the thread's processor clock (the machine's other
// programs only ever add to it), against their goals. The iteration time is the median build.
constexpr int kLevelPasses = 2;

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

void BM_BuildFrameOverLevels(benchmark::State& state) {
    BoardSession session;
    std::string error;
    if (!session.boot(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto list = LevelList::Read(ModeNormal);
    const int levels = list ? static_cast<int>(list->arraySize(LevelList::kEntries)) : 0;
    if (levels == 0) {
        state.SkipWithError("no normal level list");
        return;
    }
    std::vector<double> build, load;
    int refused = 0;
    for (auto _ : state) {
        build.assign(static_cast<std::size_t>(levels), 1e9);
        load.assign(static_cast<std::size_t>(levels), 1e9);
        refused = 0;
        for (int pass = 0; pass < kLevelPasses; ++pass) {
            for (int index = 0; index < levels; ++index) {
                if (!session.openAndBuild(index, &error)) {
                    refused += pass == 0;
                    continue;
                }
                const std::size_t at = static_cast<std::size_t>(index);
                build[at] = std::min(build[at], session.buildFrameCpu());
                load[at] = std::min(load[at], session.loadCpu());
            }
        }
        std::vector<double> built;
        for (double b : build)
            if (b < 1e9) built.push_back(b);
        build.swap(built);
        std::vector<double> loaded;
        for (double l : load)
            if (l < 1e9) loaded.push_back(l);
        load.swap(loaded);
        state.SetIterationTime(Percentile(build, 0.5));
    }
    const double over = static_cast<double>(
        std::count_if(build.begin(), build.end(), [](double b) { return b > kFrameGoalSeconds; }));
    state.counters["levels"] = static_cast<double>(build.size());
    state.counters["refused"] = refused;
    state.counters["build_cpu_median_goal_ratio"] = Percentile(build, 0.5) / kFrameGoalSeconds;
    state.counters["build_cpu_p90_goal_ratio"] = Percentile(build, 0.9) / kFrameGoalSeconds;
    state.counters["build_cpu_worst_goal_ratio"] = Percentile(build, 1.0) / kFrameGoalSeconds;
    state.counters["build_over_goal_share"] = build.empty() ? 0 : over / static_cast<double>(build.size());
    state.counters["load_median_goal_ratio"] = Percentile(load, 0.5) / kLoadGoalSeconds;
    state.counters["load_p90_goal_ratio"] = Percentile(load, 0.9) / kLoadGoalSeconds;
    state.counters["load_worst_goal_ratio"] = Percentile(load, 1.0) / kLoadGoalSeconds;
}
BENCHMARK(BM_BuildFrameOverLevels)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The line-marked fruits and the colour ball a long chain carries in play: a row mark on the
// chain's first fruit and a column mark on its second (the drag then shows their blast preview,
// dark cubes over the cells the blasts will clear), and the fruit before the last turned into a
// colour ball by the start booster's own landing. Runs frames until the board is at rest again.
// The number of specials placed.
constexpr int kColorBallFlyerTag = 1300;  // the start booster's colour-ball flyer, plus the cell

int AddSpecials(BoardSession& session, PlayingGameScene* board, const std::vector<int>& chain) {
    if (chain.size() < 4) return 0;
    int placed = 0;
    for (std::size_t k = 0; k < 2; ++k) {
        if (engine::Node* piece = board->PieceAt(chain[k])) {
            board->AddLineMark(piece, static_cast<int>(k));  // tag 0: row mark, 1: column mark
            placed += piece->getChildByTag(static_cast<int>(k)) != nullptr;
        }
    }
    const int ballCell = chain[chain.size() - 2];
    engine::Node* flyer = engine::Node::create();
    flyer->setTag(kColorBallFlyerTag + ballCell);
    board->RewardsRemoveItself(flyer);
    placed += board->LinkColorAt(ballCell) == ElementColorBall;
    for (int f = 0; f < kMaxSettleFrames && !BoardSession::AtRest(board); ++f) session.harness().step(1);
    return placed;
}

// The longest chain the built board offers, dragged through the real touch path and released;
// the iteration time is the frames from the release until the board is at rest again (the
// loading and the drag are not in it).
void BM_LongChainAndRefill(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    BoardSession session;
    std::string error;
    if (!session.boot(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Harness& harness = session.harness();
    FrameStats drag, settle;
    double planned = 0, linked = 0, specials = 0, lineState = 0, busiest = 0;
    for (auto _ : state) {
        PlayingGameScene* board = session.openInPlay(index, &error);
        if (!board) {
            state.SkipWithError(error.c_str());
            return;
        }
        const std::vector<int> chain = LongestChainOf(board);
        if (chain.size() < 3) {
            state.SkipWithError("the board offers no chain of 3");
            return;
        }
        specials += AddSpecials(session, board, chain);
        const auto at = [board](int cell) { return board->convertToWorldSpace(board->CellCentre(cell)); };
        const int movesBefore = board->m_iMovesLeft;
        FrameStats run;
        run.add(session.timed([&] { harness.touchDown(at(chain[0])); }));
        for (std::size_t k = 0; k < chain.size(); ++k) {
            if (k > 0) run.add(session.timed([&] { harness.touchMove(at(chain[k])); }));
            for (int f = 1; f < kFramesPerCell; ++f) run.add(session.timedStep());
        }
        lineState += board->m_iLineState;
        drag.frames += run.frames;
        drag.total += run.total;
        drag.worst = std::max(drag.worst, run.worst);
        planned += static_cast<double>(chain.size());
        linked += board->m_iChainLength;

        FrameStats after;
        after.add(session.timed([&] { harness.touchUp(at(chain.back())); }));
        while (!BoardSession::AtRest(board)) {
            if (after.frames >= kMaxSettleFrames) {
                state.SkipWithError("the board did not come to rest after the chain");
                return;
            }
            after.add(session.timedStep());
        }
        if (board->m_iMovesLeft != movesBefore - 1) {
            state.SkipWithError("the chain was not played as a move");
            return;
        }
        // The busiest frame of the turn, drag and clearing alike: a frame must fit, not a turn.
        state.SetIterationTime(std::max(run.worst, after.worst));
        busiest = std::max({busiest, run.worst, after.worst});
        settle.frames += after.frames;
        settle.total += after.total;
        settle.worst = std::max(settle.worst, after.worst);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["chain_planned"] = planned / n;
    state.counters["chain_linked"] = linked / n;
    state.counters["refill_frames"] = settle.frames / n;
    // Shares of the frame budget (1.0 = the whole 16.7 ms).
    state.counters["refill_mean_ratio"] = settle.mean() / kBudgetSeconds;
    state.counters["refill_worst_ratio"] = settle.worst / kBudgetSeconds;
    state.counters["drag_mean_ratio"] = drag.mean() / kBudgetSeconds;
    state.counters["drag_worst_ratio"] = drag.worst / kBudgetSeconds;
    state.counters["busiest_frame_ratio"] = busiest / kBudgetSeconds;
    state.counters["busiest_frame_goal_ratio"] = busiest / kFrameGoalSeconds;
    // 3 when both line marks and the colour ball were placed; 2 when the chain carried both
    // line marks through the drag (the preview of a row and a column blast).
    state.counters["specials"] = specials / n;
    state.counters["line_state"] = lineState / n;
}
BENCHMARK(BM_LongChainAndRefill)
    ->ArgName("level_index")
    ->Arg(10)
    ->Arg(100)
    ->Arg(500)
    ->Iterations(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A bee swarm: nine fruits of the built board become bee pieces, as the bee board's swarm makes
// them, and one blast clears them all in one frame, so that nine bees choose their cells at once;
// then frames run until every bee has hit and the board is at rest again. The iteration time is
// the busiest frame: the launch or a frame of the flights, hits and refill.
constexpr int kSwarmBees = 9;

void BM_BeeSwarm(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    BoardSession session;
    std::string error;
    if (!session.boot(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double launch = 0, busiest = 0, bees = 0, hits = 0;
    FrameStats flights;
    for (auto _ : state) {
        PlayingGameScene* board = session.openInPlay(index, &error);
        if (!board) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::vector<engine::Node*> swarm;
        for (int k = 0; k < kSwarmBees; ++k) {
            const int cell = board->GetFlyDotNum();
            board->LoadBeePosition(cell);
            engine::Node* piece = board->PieceAt(cell);
            if (piece && piece->getOpacity() == kBeeOpacity) swarm.push_back(piece);
        }
        const int hitsBefore = board->m_iQuestTally[MissionQuestBees];
        const double blast = session.timed([&] {
            for (engine::Node* piece : swarm) board->FruitCutedBow(piece);
        });
        bees += static_cast<double>(board->BeesInFlight().size());
        FrameStats after;
        while (!board->BeesInFlight().empty() || !BoardSession::AtRest(board)) {
            if (after.frames >= kMaxSettleFrames) {
                state.SkipWithError("the board did not come to rest after the swarm");
                return;
            }
            after.add(session.timedStep());
        }
        hits += board->m_iQuestTally[MissionQuestBees] - hitsBefore;
        state.SetIterationTime(std::max(blast, after.worst));
        launch = std::max(launch, blast);
        busiest = std::max({busiest, blast, after.worst});
        flights.frames += after.frames;
        flights.total += after.total;
        flights.worst = std::max(flights.worst, after.worst);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bees"] = bees / n;
    state.counters["hits"] = hits / n;
    state.counters["launch_ratio"] = launch / kBudgetSeconds;
    state.counters["flight_mean_ratio"] = flights.mean() / kBudgetSeconds;
    state.counters["flight_worst_ratio"] = flights.worst / kBudgetSeconds;
    state.counters["busiest_frame_ratio"] = busiest / kBudgetSeconds;
    state.counters["busiest_frame_goal_ratio"] = busiest / kFrameGoalSeconds;
}
BENCHMARK(BM_BeeSwarm)
    ->ArgName("level_index")
    ->Arg(10)
    ->Arg(100)
    ->Iterations(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == kFirstLoadFlag)
        return FirstLoadInThisProcess(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
