/*
 * Plays a level design on the game's own board for a run of seeded games and collects the score
 * and target counts. The constructor boots the harness and launches the game once; if a step
 * fails, ok_ stays false and play returns an empty list. play writes the design as a one-level
 * challenge list, puts its folder first in the search paths and starts the games one after another
 * through the shared GlobalData.
 */
#include "tools/level_gen/board_play.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/board_commands.h"
#include "app/java_side.h"
#include "engine/assets/file_utils.h"
#include "engine/testing/harness.h"
#include "game/shell/app_delegate.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"

namespace level_gen {

struct BoardPlayer::Parts {
    engine::Harness harness;
    std::unique_ptr<pelmora::JavaSide> java;
    std::filesystem::path scratch;
    std::string assetDir;
};

BoardPlayer::BoardPlayer(const std::string& assetDir) : parts_(std::make_unique<Parts>()) {
    std::error_code ec;
    char pattern[] = "level_gen_XXXXXX";
    const std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    std::string where = (tmp / pattern).string();
    if (!mkdtemp(where.data())) {
        error_ = "cannot make a scratch folder under " + tmp.string();
        return;
    }
    parts_->scratch = where;
    parts_->assetDir = assetDir;
    engine::HarnessOptions boot;
    boot.assetRoots = {assetDir};
    boot.application = CreateGameApplication;
    boot.clockStart = 1800000000;
    if (!parts_->harness.boot(boot, &error_)) return;
    parts_->java = std::make_unique<pelmora::JavaSide>(parts_->harness);
    if (!parts_->harness.launchGame(&error_)) return;
    ok_ = true;
}

BoardPlayer::~BoardPlayer() {
    // The Java side was built on the harness and so goes first. After a constructor that stopped
    // early it may be null, and resetting null does nothing.
    parts_->java.reset();
    parts_->harness.shutdown();
    std::error_code ec;
    if (!parts_->scratch.empty()) std::filesystem::remove_all(parts_->scratch, ec);
}

std::vector<BoardGame> BoardPlayer::play(const LevelDesign& level, int games, std::uint64_t seed) {
    std::vector<BoardGame> out;
    if (!ok_) return out;
    LevelDesign open = level;
    // Raised targets leave room to count what a game collects; the loop at the end subtracts what
    // is left from kOpenTarget.
    for (auto& t : open.targets) t.second = kOpenTarget;
    open.tips[0].clear();
    open.tips[1].clear();
    open.tips[2].clear();
    // A folder per level: the board keeps a list file while its path, size and time stay.
    const std::filesystem::path root = parts_->scratch / std::to_string(batch_++);
    std::error_code ec;
    std::filesystem::create_directories(root / "ChallengeLevel", ec);
    {
        // The enclosing block ends before the search paths change, so the file is closed by the
        // time the game reads it.
        std::ofstream file(root / "ChallengeLevel" / "LevelOfChallengeGuanKa.plist", std::ios::trunc);
        file << toPlist({open});
    }
    engine::FileUtils::instance().setSearchPaths({root.string(), parts_->assetDir});
    GlobalData* data = GlobalData::instance();
    const int targets = std::min<int>(3, static_cast<int>(open.targets.size()));
    for (int g = 0; g < games; ++g) {
        // Every game starts from the same player: no streak, no difficulty raised by losses.
        data->setDynamicDifficult(0);
        data->SetContinueWin(0);
        // Seeds are repeatable and differ from game to game: seed 5 gives 5, 7924 and 15843 for
        // the first three.
        std::srand(static_cast<unsigned>(seed + static_cast<std::uint64_t>(g) * 7919u));
        BoardGame game;
        if (!pelmora::StartLevel(parts_->harness, 0, ModeChallenge, nullptr)) {
            // A level that did not start still takes a place, so the result has one entry per
            // game.
            game.stalled = true;
            out.push_back(game);
            continue;
        }
        const pelmora::LevelRun run = pelmora::PlayRunningLevel(parts_->harness);
        game.stalled = run.end == "stalled" || run.level < 0;
        game.score = run.score;
        for (int k = 0; k < targets && k < run.targets; ++k)
            game.collected[static_cast<std::size_t>(k)] = kOpenTarget - run.targetLeft[static_cast<std::size_t>(k)];
        out.push_back(game);
    }
    std::filesystem::remove_all(root, ec);
    return out;
}

}  // namespace level_gen
