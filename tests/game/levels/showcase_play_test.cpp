// The shipped levels that show the rarer codes (machine facings, locks by parameter, energy
// drinks over 3 moves, loaded roads, more portal pairs, the three-layer and double-rainbow
// targets) are played to a win by the host's bot through touches, and what they show happens
// on the way: a code that ships but never plays would be a behaviour no player meets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/board_commands.h"
#include "app/java_side.h"
#include "engine/testing/harness.h"
#include "game/board/board_codes.h"
#include "game/board/board_tags.h"
#include "game/board/playing_game_scene.h"
#include "game/shell/app_delegate.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"

namespace {

class ShowcaseLevels : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalData::ResetForTests();
        engine::HarnessOptions boot;
        boot.assetRoots = {PELMORA_ASSET_DIR};
        boot.application = CreateGameApplication;
        boot.clockStart = 1800000000;
        std::string error;
        ASSERT_TRUE(harness.boot(boot, &error)) << error;
        java = std::make_unique<pelmora::JavaSide>(harness);
        ASSERT_TRUE(harness.launchGame(&error)) << error;
    }
    void TearDown() override {
        java.reset();
        harness.shutdown();
        GlobalData::ResetForTests();
    }

    engine::Harness harness;
    std::unique_ptr<pelmora::JavaSide> java;
};

// Whether some cell of the board still holds a code in lo..hi.
bool Holds(const PlayingGameScene& board, int lo, int hi) {
    for (const CubeData& cube : board.m_Cubes)
        if (cube.m_iState == 1 && cube.m_iType >= lo && cube.m_iType <= hi) return true;
    return false;
}

bool AnyPieceLocked(PlayingGameScene& board) {
    for (int c = 0; c < kBoardCells; ++c) {
        engine::Node* piece = board.PieceAt(c);
        if (piece && piece->getChildByTag(board_tag::kLock)) return true;
    }
    return false;
}

bool WonIsEnough(PlayingGameScene&) {
    return true;
}

}  // namespace

TEST_F(ShowcaseLevels, AreWonWithWhatTheyShowPlayed) {
    const struct {
        int index;  // 0-based
        const char* shown;
        // Beside the win (every target met): what must be over on the board at the end.
        std::function<bool(PlayingGameScene&)> played;
    } kCases[] = {
        {227, "both colour machines facing sideways fired", [](PlayingGameScene& b) { return !Holds(b, -36, -31); }},
        {260, "the colour machine facing down fired", [](PlayingGameScene& b) { return !Holds(b, -36, -31); }},
        {270, "every lock broke and every energy drink was drunk",
         [](PlayingGameScene& b) { return !AnyPieceLocked(b) && !Holds(b, -48, -48); }},
        {287, "pieces through four portal pairs", WonIsEnough},
        // Their targets count what they show.
        {302, "hits on three-layer drop obstacles and stones", WonIsEnough},
        {341, "colour-ball pairs set off together", WonIsEnough},
        {357, "double ice broken and sticks dug out under a road", WonIsEnough},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE("level " + std::to_string(c.index + 1) + ": " + c.shown);
        bool shown = false;
        std::string runs;
        // The bot's chains follow the random numbers: one of a few games is enough.
        for (unsigned seed = 1; seed <= 4 && !shown; ++seed) {
            std::srand(seed);
            std::string error;
            ASSERT_TRUE(pelmora::StartLevel(harness, c.index, ModeNormal, &error)) << error;
            const pelmora::LevelRun run = pelmora::PlayRunningLevel(harness);
            runs += pelmora::RunLine(run) + "\n";
            ASSERT_NE(run.end, "stalled");
            PlayingGameScene* board = pelmora::RunningBoard(harness);
            shown = run.won && board && c.played(*board);
        }
        EXPECT_TRUE(shown) << runs;
    }
}
