// Fuzz target: the level loader over any bytes taken as the challenge level list, as the board
// reads it when a level starts: the list and record rules, the range checks, the record read into
// the board's state and, for a record that is accepted, the board build from its "LineData".
// The challenge list is used because one entry serves its first slot (a normal list must hold
// more than 549 entries).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/ref.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "fuzz_support.h"
#include "game/board/playing_game_scene.h"
#include "game/shell/global_data.h"
#include "tests/game/board/model_board.h"

namespace {

engine::Harness* harness = nullptr;
std::filesystem::path rootDir;
std::filesystem::path listFile;
long long generation = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    std::string pattern = (std::filesystem::temp_directory_path() / "level_record_fuzz_XXXXXX").string();
    const char* root = mkdtemp(pattern.data());
    if (!root) std::abort();
    rootDir = root;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(rootDir, ec);
    });
    listFile = rootDir / "ChallengeLevel" / "LevelOfChallengeGuanKa.plist";
    std::filesystem::create_directories(listFile.parent_path());
    harness = new engine::Harness();
    engine::HarnessOptions options;
    options.assetRoots = {root, std::string(PELMORA_FIXTURE_DIR) + "/board"};
    if (!harness->boot(options)) std::abort();
    GlobalData::ResetForTests(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(listFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The reader keeps a parsed list while its size and time stay; each input gets a time of its own.
    std::filesystem::last_write_time(listFile,
                                     std::filesystem::file_time_type() + std::chrono::seconds(++generation));

    GlobalData* globals = GlobalData::instance();
    globals->SetModeOfGame(ModeChallenge);
    globals->setCurrentLevel(0);
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    engine::RefPtr<ModelBoard> board(ModelBoard::create());
    scene->addChild(board.get(), -1, MainLayerTag);
    harness->runScene(scene.get());
    if (harness->runningScene() != scene.get()) std::abort();  // the harness itself went wrong
    board->ReadLevelFacts();
    if (board->LoadLevel()) {
        board->InitFruitPostion();
        harness->step(1);
    } else {
        harness->wait(0.5);  // the fade to the level map, so that the next board can run
    }
    return 0;
}
