// Every shipped level loads and builds through the board itself, in both modes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/asset_catalogue.h"
#include "engine/assets/plist.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/testing/harness.h"
#include "game/board/playing_game_scene.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"

using namespace engine;

namespace {

// Each test gets a freshly booted harness. Faults are gathered as strings instead of asserted on
// the spot, so one bad level does not hide those after it.
class ShippedLevelsBuild : public ::testing::Test {
protected:
    void SetUp() override {
        // GlobalData is shared by the whole process, so it is reset here and again in TearDown;
        // otherwise the mode and level one test picked would carry into the next.
        GlobalData::ResetForTests();
        HarnessOptions options;
        // The lists come from the shipped assets; the board's pictures from the board's fixture
        // catalogues wherever the shipped catalogue does not list them yet.
        options.assetRoots = {PELMORA_ASSET_DIR, std::string(PELMORA_FIXTURE_DIR) + "/board"};
        std::string error;
        ASSERT_TRUE(harness.boot(options, &error)) << error;
        const std::string extra = std::string(PELMORA_FIXTURE_DIR) + "/board/b_catalogue.json";
        if (std::filesystem::exists(extra)) AssetCatalogue::instance().loadFile(extra);
        // The sink captures this fixture, so TearDown has to put the previous one back before the
        // fixture is destroyed. BuildLevel quotes the last captured line as the reason for a
        // refusal.
        previousSink = setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        setLogSink(previousSink);
        harness.shutdown();
        GlobalData::ResetForTests();
    }

    // A list without the key counts as 0 entries, which the caller's minimum turns into a failure.
    static int EntryCount(const char* file) {
        ValueMap root = readPlistDictionary(file);
        auto it = root.find("LevelDataList");
        return it == root.end() ? 0 : static_cast<int>(it->second.asValueVector().size());
    }

    // Loads and builds level `index` as a first play of the newest level; the faults found.
    std::vector<std::string> BuildLevel(int mode, int index) {
        std::vector<std::string> faults;
        const std::string where =
            "mode " + std::to_string(mode) + " level " + std::to_string(index + 1) + ": ";
        // create() takes no arguments, so the choice of level goes through GlobalData and must be
        // set first. The current level is 0-based and the level number 1-based: index 0 is level
        // 1.
        GlobalData* data = GlobalData::instance();
        data->SetModeOfGame(mode);
        data->setCurrentLevel(index);
        data->SetLevelOfCurrent(index + 1);
        data->setWindowType(WindowTypeEnterLevel);
        // Lines left from an earlier level would otherwise be quoted as this one's refusal.
        logLines.clear();
        PlayingGameScene* board = PlayingGameScene::create();
        if (!board) return {where + "the board was not made"};
        // Holds the board through all the checks; the release below pairs with it on both
        // branches.
        board->retain();
        if (board->m_bLevelRefused) {
            faults.push_back(where + "refused: " + (logLines.empty() ? std::string("?") : logLines.back()));
        } else {
            board->InitFruitPostion();
            const std::vector<int>& line = board->m_vLineData;
            int listed = 0;
            // Five ints per record: cell first, cover second, code fourth; the other two are not
            // checked here. The bound skips an incomplete tail: with 12 ints, records at 0 and 5
            // are read, and 10 stops because 14 is past the end.
            for (std::size_t i = 0; i + 4 < line.size(); i += 5) {
                const int c = line[i], cover = line[i + 1], code = line[i + 3];
                ++listed;
                const CubeData& cube = board->m_Cubes[c];
                // A listed cell with code 0 must be in state 0, and one with any other code in
                // state 1.
                if (cube.m_iState != (code != 0 ? 1 : 0))
                    faults.push_back(where + "cell " + std::to_string(c) + " has state " +
                                     std::to_string(cube.m_iState));
                // A colour obstacle's corner and a colour machine are pictures without a record.
                const bool recordless =
                    ((code == ElementColorObstacleSmall || code == ElementColorObstacleBig) && cover != CoverLouver) ||
                    IsColorMachine(code);
                // Recordless pieces are excused only from the record: they still need a sprite,
                // and PieceAt must return that same sprite.
                if (code != 0 && (!cube.m_pSprite || board->PieceAt(c) != cube.m_pSprite ||
                                  (!recordless && !board->FruitRecordOf(cube.m_pSprite))))
                    faults.push_back(where + "cell " + std::to_string(c) + " has no piece with a record");
                if (IsCountdownBomb(code) && board->m_iBombCount[static_cast<std::size_t>(c)] < 1)
                    faults.push_back(where + "the bomb in cell " + std::to_string(c) + " has no countdown");
            }
            int cells = 0;
            // Each comparison adds 0 or 1. A cell listed twice shows up as a mismatch too: three
            // records naming two cells give 3 listed against 2 on the board.
            for (const CubeData& cube : board->m_Cubes) cells += cube.m_iState >= 0;
            if (cells != listed)
                faults.push_back(where + std::to_string(cells) + " cells on the board, " +
                                 std::to_string(listed) + " listed");
            if (board->m_iLevelColorNum < 1) faults.push_back(where + "no level colour");
            if (board->m_LevelData.m_iTargetCount < 1 || board->m_iMovesLeft < 1)
                faults.push_back(where + "no target or no moves");
            // At most the first three slots are read, whatever the target count says.
            for (int k = 0; k < board->m_LevelData.m_iTargetCount && k < 3; ++k)
                if (board->m_iTargetLeft[k] < 1)
                    faults.push_back(where + "target slot " + std::to_string(k) + " is empty");
        }
        board->release();
        // Comes after the release, so the board can go before the next level is built.
        harness.step(1);  // drains the autorelease pool
        return faults;
    }

    Harness harness;
    LogSink previousSink;
    std::vector<std::string> logLines;
};

TEST_F(ShippedLevelsBuild, EveryLevelOfBothListsLoadsAndBuilds) {
    const struct {
        int mode;
        const char* file;
    } kLists[] = {{ModeNormal, "LevelOfGuanKaList.plist"},
                  {ModeChallenge, "ChallengeLevel/LevelOfChallengeGuanKa.plist"}};
    for (const auto& list : kLists) {
        const int n = EntryCount(list.file);
        // Without a minimum, an empty list would run no levels, find no faults and pass.
        ASSERT_GT(n, 50) << list.file;
        std::vector<std::string> faults;
        for (int i = 0; i < n; ++i) {
            std::vector<std::string> f = BuildLevel(list.mode, i);
            faults.insert(faults.end(), f.begin(), f.end());
        }
        std::string first;
        // Only the first 15 faults are spelled out; the message still gives the full number.
        for (std::size_t i = 0; i < faults.size() && i < 15; ++i) first += faults[i] + "\n";
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults in " << list.file << ":\n" << first;
    }
}

// The first levels are tutorials: loaded as the newest level they hand their steps to the board.
TEST_F(ShippedLevelsBuild, TutorialStepsReachTheBoard) {
    const struct {
        int index;
        // Index 6 is the counter-case: level 7 must bring no steps.
        int steps;
    } kCases[] = {{0, 3}, {2, 2}, {5, 2}, {6, 0}, {26, 2}};
    for (const auto& c : kCases) {
        GlobalData* data = GlobalData::instance();
        data->SetModeOfGame(ModeNormal);
        data->setCurrentLevel(c.index);
        data->SetLevelOfCurrent(c.index + 1);
        data->setWindowType(WindowTypeEnterLevel);
        // Not retained, so the board is read only before the step that drains the pool.
        PlayingGameScene* board = PlayingGameScene::create();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->m_iTipStepsTotal, c.steps) << "level " << c.index + 1;
        harness.step(1);
    }
}

}  // namespace
