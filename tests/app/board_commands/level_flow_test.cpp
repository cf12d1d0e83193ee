// Whole levels through the host's bot, as a player plays them: shipped levels that mix several
// kinds are played to their end through touches, and a board without a possible chain is
// reshuffled and then takes one.
#include <string>

#include "board_commands_env.h"
#include "engine/assets/file_utils.h"
#include "engine/scene/menu.h"
#include "game/level_boards/begin_level_layer.h"
#include "game/board/reshuffle_rules.h"

using engine::CommandResult;

namespace {

// A kind the level puts on the board: an element code range, or a ground code range.
struct Holds {
    bool ground;
    int lo, hi;
};

// Whether the level's board (its cell entries of cell, cover, parameter, element, ground) holds
// the kind.
bool LevelHolds(const PlayingGameScene& board, const Holds& h) {
    const std::vector<int>& line = board.m_vLineData;
    for (std::size_t i = 0; i + 4 < line.size(); i += 5) {
        const int code = h.ground ? line[i + 4] : line[i + 3];
        if (code >= h.lo && code <= h.hi) return true;
    }
    return false;
}

}  // namespace

TEST_F(BoardCommands, ShippedLevelsThatMixKindsArePlayedToTheirEnd) {
    const struct {
        int index;
        std::vector<Holds> kinds;
    } kCases[] = {
        {191, {{false, 20, 20}, {false, 14, 14}, {false, 91, 96}}},                 // bear, coconuts, bombs
        {197, {{false, -45, -45}, {false, 51, 56}, {false, 14, 14}}},               // fishbowl, butterflies, coconuts
        {223, {{false, -44, -44}, {false, 61, 66}, {true, 101, 199}}},              // lights, eggs, iced road
        {226, {{false, -46, -46}, {true, 21, 39}, {true, 41, 59}, {true, 11, 14}}},  // snails, portals, road
        {235, {{true, 10, 10}, {false, 15, 15}, {false, 13, 13}}},                  // brambles, keys, balls
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE("level " + std::to_string(c.index + 1));
        std::string error;
        ASSERT_TRUE(pelmora::StartLevel(harness, c.index, ModeNormal, &error)) << error;
        for (int f = 0; f < 60 * 3 && !Board(); ++f) harness.step(1);
        ASSERT_NE(Board(), nullptr);
        for (std::size_t k = 0; k < c.kinds.size(); ++k)
            EXPECT_TRUE(LevelHolds(*Board(), c.kinds[k])) << "kind " << k << " is not on the board";
        const pelmora::LevelRun run = pelmora::PlayRunningLevel(harness);
        EXPECT_EQ(run.level, c.index);
        EXPECT_GT(run.moves, 0);
        EXPECT_GT(run.frames, 60u * 5);
        EXPECT_TRUE(run.end == "won" || run.end == "moves" || run.end == "bomb" || run.end == "butterfly" ||
                    run.end == "bramble")
            << "the level ended with \"" << run.end << "\"";
    }
}

// Four colours set so that no two neighbours share one: no chain can be drawn until the board
// reshuffles itself.
TEST_F(BoardCommands, ABoardWithoutAPossibleChainIsReshuffledAndTakesAChain) {
    engine::FileUtils::instance().addSearchPath(std::string(PELMORA_FIXTURE_DIR) + "/no_chain", true);
    ASSERT_TRUE(Run("level 0 2").ok);
    for (int f = 0; f < 60 * 3 && !Board(); ++f) harness.step(1);
    ASSERT_NE(Board(), nullptr);
    PlayingGameScene* board = Board();
    // Play on the pre-level board builds the pieces.
    for (int f = 0; f < 60 * 3 && !dynamic_cast<BeginLevelLayer*>(board->getChildByTag(DialogTag)); ++f)
        harness.step(1);
    auto* begin = dynamic_cast<BeginLevelLayer*>(board->getChildByTag(DialogTag));
    ASSERT_TRUE(begin && begin->GetMenu());
    harness.wait(1.0);
    ASSERT_TRUE(harness.tapNode(begin->GetMenu()->getChildByTag(BeginLevelLayer::kPlayTag)));
    int pieces = 0;
    for (int f = 0; f < 60 * 5 && pieces < kBoardCells; ++f) {
        harness.step(1);
        pieces = 0;
        for (int c = 0; c < kBoardCells; ++c) pieces += board->PieceAt(c) != nullptr;
    }
    ASSERT_EQ(pieces, kBoardCells);
    ASSERT_EQ(FindPossibleChain(board->m_Model, false, MovingCells{}).outcome, PossibleChainOutcome::None);
    int frames = 0;
    while (board->m_iAutoShuffleNum == 0 && frames++ < 60 * 10) harness.step(1);
    EXPECT_EQ(board->m_iAutoShuffleNum, 1) << "no reshuffle within 10 s";
    CommandResult r = Run("autoplay 1");
    ASSERT_TRUE(r.ok) << r.error;
    rapidjson::Document line;
    line.Parse(r.output.c_str());
    ASSERT_TRUE(line.IsObject()) << r.output;
    EXPECT_FALSE(line.HasMember("stalled")) << r.output;
    EXPECT_STREQ(line["end"].GetString(), "moves") << r.output;
    EXPECT_EQ(line["moves"].GetInt(), 10) << r.output;
}
