#pragma once
// Plays a level on the real board, headless: the game library under the engine's harness, with
// the host's bot (the one `autoplay` uses) dragging the chains. The level is handed to the board
// as the only entry of a challenge list in a folder of its own, searched before the shipped
// assets, so it is loaded, built and played exactly as a shipped level is.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/level_gen/level_design.h"

namespace level_gen {

// What the targets collected in one game that played every move: per target slot, the count
// the level's counter went down by.
struct BoardGame {
    std::array<int, 3> collected{};
    int score = 0;
    bool stalled = false;
};

// The counts the tuning games give each target: high enough never to be met, so that every
// move is played and the counts show what the moves can collect.
constexpr int kOpenTarget = 999;

class BoardPlayer {
public:
    // Boots the harness on the shipped assets in `assetDir` (one player per process).
    explicit BoardPlayer(const std::string& assetDir);
    ~BoardPlayer();
    BoardPlayer(const BoardPlayer&) = delete;
    BoardPlayer& operator=(const BoardPlayer&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    // Plays `games` games of the level with its targets opened (kOpenTarget) and its moves as
    // given, each game from its own seed.
    std::vector<BoardGame> play(const LevelDesign& level, int games, std::uint64_t seed);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    bool ok_ = false;
    std::string error_;
    int batch_ = 0;
};

}  // namespace level_gen
