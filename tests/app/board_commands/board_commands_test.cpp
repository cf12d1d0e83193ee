// The board's host commands driving real levels headless: start a level, drag chains through
// cell centres, dump the board, and let the bot play.
#include "app/board_commands.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/armature/armature_data_manager.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/file_utils.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/director/scheduler.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "game/board/playing_game_scene.h"
#include "game/events/zelt_pass_layer.h"
#include "game/level_boards/begin_level_layer.h"
#include "game/level_boards/complete_game_layer.h"
#include "game/level_boards/end_board_events.h"
#include "game/level_boards/rate_stars_layer.h"
#include "game/map/level_choose_layer.h"
#include "game/shell/global_data.h"
#include "game/shop/remove_ads_layer.h"
#include "tests/app/board_commands/board_commands_env.h"

using namespace engine;

namespace {

TEST_F(BoardCommands, BadArgumentsAreRefusedWithTheUsage) {
    const char* kBad[] = {"chain",       "chain 72", "chain 3 x", "chain 1 2 every", "chain 1 2 every -1",
                          "level",       "level -1", "level 3 7", "level a",         "autoplay 0",
                          "autoplay x y"};
    for (const char* line : kBad) {
        CommandResult r = Run(line);
        EXPECT_FALSE(r.ok) << line;
        EXPECT_FALSE(r.error.empty()) << line;
    }
    // No board yet: nothing to drag on, and the dump says so.
    EXPECT_FALSE(Run("chain 1 2 3").ok);
    EXPECT_TRUE(DumpBoard().IsNull());
}

TEST_F(BoardCommands, LevelStartsTheBoardThroughTheLoadingScene) {
    ASSERT_TRUE(Run("level 0").ok);
    EXPECT_EQ(Board(), nullptr);  // the loading scene shows first
    harness.wait(1.0);
    PlayingGameScene* board = Board();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->m_iCurrentLevel, 0);
    EXPECT_EQ(GlobalData::instance()->getWindowType(), WindowTypeEnterLevel);
}

TEST_F(BoardCommands, DumpBoardShowsTheCellsAndTheLevelState) {
    ASSERT_TRUE(Run("level 0").ok);
    harness.wait(6.0);
    rapidjson::Document doc = DumpBoard();
    ASSERT_TRUE(doc.IsObject());
    ASSERT_TRUE(doc["cells"].IsArray());
    ASSERT_EQ(doc["cells"].Size(), 72u);
    // Level 1 uses columns 1..6 of rows 1..7: cell 0 is not on the board, cell 9 holds a fruit.
    EXPECT_EQ(doc["cells"][0]["CubeData"]["m_iState"].GetInt(), -1);
    EXPECT_TRUE(doc["cells"][0]["FruitData"].IsNull());
    EXPECT_EQ(doc["cells"][9]["CubeData"]["m_iState"].GetInt(), 1);
    EXPECT_EQ(doc["cells"][9]["CubeData"]["m_pSprite"].GetInt(), 9);
    EXPECT_EQ(doc["cells"][9]["FruitData"]["m_iType"].GetInt(), 1);
    for (const char* key :
         {"m_iChainCell", "m_iChainLength", "m_iChainColor", "m_iLineState", "m_iMovesLeft", "m_iScore",
          "m_iStarNum", "targets", "m_iRefillIdle", "m_iLevelOver", "m_iAutoShuffleNum", "m_vHintCells",
          "scheduled"})
        EXPECT_TRUE(doc.HasMember(key)) << key;
    // No colour ball at work: none counted, the four cells free, no pair, no colour.
    EXPECT_EQ(doc["m_iColorBallCount"].GetInt(), 0);
    ASSERT_EQ(doc["m_iColorBallCells"].Size(), 4u);
    for (const auto& cell : doc["m_iColorBallCells"].GetArray()) EXPECT_EQ(cell.GetInt(), -1);
    EXPECT_EQ(doc["m_iColorBallPair"].GetInt(), -1);
    EXPECT_EQ(doc["m_iColorBallColor"].GetInt(), 0);
    ASSERT_EQ(doc["targets"].Size(), 1u);
    EXPECT_EQ(doc["targets"][0]["m_iTargetType"].GetInt(), 1);
    EXPECT_EQ(doc["targets"][0]["m_iTargetLeft"].GetInt(), 15);
    EXPECT_FALSE(pelmora::BoardGridText(harness).empty());
}

// The meters: the energy, the bee board's count and need, and every flyer in the air.
TEST_F(BoardCommands, DumpBoardShowsTheMetersAndTheFlyersInTheAir) {
    ASSERT_TRUE(Run("level 0").ok);
    harness.wait(6.0);
    PlayingGameScene* board = Board();
    ASSERT_NE(board, nullptr);
    board->ColorBallFlyItself(board->CellCentre(35), 15);
    board->BeeLightFly(board->CellCentre(35));
    rapidjson::Document doc = DumpBoard();
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc["m_iEnergyNum"].GetInt(), 0);
    EXPECT_EQ(doc["m_iBeeEnergyNum"].GetInt(), 0);
    EXPECT_EQ(doc["m_iBeeEnergyNeed"].GetInt(), board->m_iBeeEnergyNeed);
    EXPECT_EQ(doc["m_iEnergyColor"].GetInt(), board->m_iEnergyColor);
    ASSERT_TRUE(doc["flyers"].IsArray());
    std::set<std::string> kinds;
    for (const auto& flyer : doc["flyers"].GetArray()) kinds.insert(flyer["kind"].GetString());
    EXPECT_EQ(kinds, (std::set<std::string>{"energy", "bee light"}));
    for (const auto& flyer : doc["flyers"].GetArray()) {
        if (std::string(flyer["kind"].GetString()) == "energy") {
            EXPECT_EQ(flyer["value"].GetInt(), 15);
        }
    }

    harness.wait(2.5);
    doc = DumpBoard();
    EXPECT_EQ(doc["m_iEnergyNum"].GetInt(), 15);
    EXPECT_EQ(doc["m_iBeeEnergyNum"].GetInt(), 1);
    EXPECT_EQ(doc["flyers"].Size(), 0u);
}

TEST_F(BoardCommands, DumpBoardShowsTheMarksTheGuardedLinesAndTheKnife) {
    ASSERT_TRUE(Run("level 0").ok);
    harness.wait(6.0);
    PlayingGameScene* board = pelmora::RunningBoard(harness);
    ASSERT_NE(board, nullptr);
    engine::Node* piece = board->PieceAt(10);
    ASSERT_NE(piece, nullptr);
    board->AddLineMark(piece, 0);
    piece->addChild(engine::Node::create(), -1, 111);  // the storm mark
    rapidjson::Document before = DumpBoard();
    ASSERT_TRUE(before["cells"][10]["marks"].IsArray());
    ASSERT_EQ(before["cells"][10]["marks"].Size(), 2u);
    EXPECT_STREQ(before["cells"][10]["marks"][0].GetString(), "SpecialLineH");
    EXPECT_STREQ(before["cells"][10]["marks"][1].GetString(), "StormPiece");
    EXPECT_FALSE(before["cells"][10]["stick"].GetBool());
    EXPECT_TRUE(before["m_pStormKnife"].IsNull());
    EXPECT_EQ(before["blastRows"].Size(), 0u);

    board->FruitCutedBow(piece);  // its storm, then its row
    rapidjson::Document after = DumpBoard();
    ASSERT_TRUE(after["m_pStormKnife"].IsObject());
    EXPECT_DOUBLE_EQ(after["m_pStormKnife"]["scale"].GetDouble(), 1.0);
    ASSERT_EQ(after["blastRows"].Size(), 1u);
    EXPECT_EQ(after["blastRows"][0].GetInt(), 1);
    EXPECT_EQ(after["blastColumns"].Size(), 0u);
    EXPECT_EQ(after["m_iTurnBlastNum"].GetInt(), 2);
    for (const char* key : {"m_iRowBlastCell", "m_iColumnBlastCell", "m_bHasSticks", "m_iRewardCoin"})
        EXPECT_TRUE(after.HasMember(key)) << key;
}

// A bee piece is listed by its cell; once cleared, its bee is listed with the cell it flies to.
TEST_F(BoardCommands, DumpBoardShowsBeePiecesAndTheBeesInFlight) {
    ASSERT_TRUE(Run("level 0").ok);
    harness.wait(6.0);
    PlayingGameScene* board = Board();
    ASSERT_NE(board, nullptr);
    rapidjson::Document doc = DumpBoard();
    for (const char* key : {"m_iBeeMissNum", "BeePiece", "bees", "rockets"}) ASSERT_TRUE(doc.HasMember(key)) << key;
    EXPECT_EQ(doc["BeePiece"].Size(), 0u);
    board->LoadBeePosition(9);
    doc = DumpBoard();
    ASSERT_EQ(doc["BeePiece"].Size(), 1u);
    EXPECT_EQ(doc["BeePiece"][0].GetInt(), 9);
    board->FruitCutedBow(board->PieceAt(9));
    doc = DumpBoard();
    EXPECT_EQ(doc["BeePiece"].Size(), 0u);
    ASSERT_EQ(doc["bees"].Size(), 1u);
    const int target = doc["bees"][0]["target"].GetInt();
    EXPECT_EQ(doc["bees"][0]["tag"].GetInt(), 1600 + target);
    EXPECT_EQ(doc["cells"][target]["CubeData"]["m_iState"].GetInt(), 1) << "a cell with a piece";
    EXPECT_EQ(doc["rockets"].Size(), 0u);
    harness.wait(2.5);
    EXPECT_EQ(DumpBoard()["bees"].Size(), 0u);
}

// Level 1's first lesson: the finger traces cells 34..37 (colour 1); dragging them is a move.
TEST_F(BoardCommands, ChainDragsThroughCellCentresAndSpendsAMove) {
    ASSERT_TRUE(Run("level 0").ok);
    harness.wait(8.0);
    PlayingGameScene* board = Board();
    ASSERT_NE(board, nullptr);
    const int moves = board->m_iMovesLeft;
    ASSERT_TRUE(Run("chain 34 35 36 37").ok);
    harness.wait(3.0);
    board = Board();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->m_iMovesLeft, moves - 1);
    EXPECT_GE(board->m_iScore, 40);
}

// The board checks the finger every 0.02 s, which leaves one frame in six without a check; a
// chain started on any frame must still reach its last cell. Level 1's lesson starts at 34.
TEST_F(BoardCommands, ChainReachesItsLastCellOnEveryFramePhase) {
    std::set<long> phases;  // time to the board's next check as the drag starts, in microseconds
    for (int extra = 1; extra <= 12; ++extra) {
        ASSERT_TRUE(Run("level 0").ok);
        harness.wait(8.0);
        harness.step(extra);
        PlayingGameScene* board = Board();
        ASSERT_NE(board, nullptr);
        for (const auto& timer : Director::getInstance()->getScheduler()->getTimers(board))
            if (timer.key == "PlayingGameScene::Check_Fruit_Cut")
                phases.insert(std::lround(timer.timeToNext * 1e6));
        const int moves = board->m_iMovesLeft;
        CommandResult r = Run("chain 34 35 36");
        EXPECT_TRUE(r.ok) << "started " << extra << " frames later: " << r.error;
        EXPECT_EQ(board->m_iMovesLeft, moves - 1) << "started " << extra << " frames later";
    }
    EXPECT_EQ(phases.size(), 6u) << "the starts cover every phase of the check against the frames";
}

TEST_F(BoardCommands, ChainSaysWhenTheBoardDidNotTakeIt) {
    struct Case {
        const char* name;
        double wait;  // seconds after the start of level 1
        const char* line;
        const char* errorPart;  // null: the chain is a move
    } cases[] = {
        {"before the board is up", 0.1, "chain 34 35 36", "no board is running"},
        {"while the target panel is up", 2.0, "chain 34 35 36", "a panel is up"},
        {"two cells are no chain", 8.0, "chain 34 35", "a chain needs three pieces"},
        {"one cell twice is no chain", 8.0, "chain 34 35 34", "a chain needs three pieces"},
        {"the lesson's cells only", 8.0, "chain 1 2 3", "0 of the 3 cells"},
        {"the lesson", 8.0, "chain 34 35 36", nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Run("level 0").ok);
        harness.wait(c.wait);
        const int moves = Board() ? Board()->m_iMovesLeft : -1;
        CommandResult r = Run(c.line);
        if (!c.errorPart) {
            EXPECT_TRUE(r.ok) << c.name << ": " << r.error;
            continue;
        }
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.name << ": " << r.error;
        if (Board()) {
            EXPECT_EQ(Board()->m_iMovesLeft, moves) << c.name;
        }
    }
    // Right after the lesson's move the board is still clearing it.
    CommandResult busy = Run("chain 34 35 36");
    EXPECT_FALSE(busy.ok);
    EXPECT_NE(busy.error.find("busy with the last move"), std::string::npos) << busy.error;
}

TEST_F(BoardCommands, ChainSearchFindsTheLongestPathAndPrefersNeededColours) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> cells;  // (cell, colour)
        int mustStart;
        std::vector<int> preferred;
        std::size_t length;
        int colour;
    } cases[] = {
        {"a row", {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, -1, {}, 4, 1},
        {"diagonal links count", {{0, 2}, {9, 2}, {18, 2}}, -1, {}, 3, 2},
        {"two of a kind is no chain", {{0, 1}, {1, 1}}, -1, {}, 0, 0},
        {"the longer of two colours",
         {{0, 1}, {1, 1}, {2, 1}, {40, 3}, {41, 3}, {42, 3}, {43, 3}},
         -1,
         {},
         4,
         3},
        {"a tie goes to a needed colour", {{0, 1}, {1, 1}, {2, 1}, {40, 3}, {41, 3}, {42, 3}}, -1, {3}, 3, 3},
        {"a forced start", {{0, 1}, {1, 1}, {2, 1}, {40, 3}, {41, 3}, {42, 3}, {43, 3}}, 2, {}, 3, 1},
        {"a row does not wrap to the next", {{6, 1}, {7, 1}, {8, 1}}, -1, {}, 0, 0},
        // A snake through a 3 x 3 block uses every cell.
        {"a full block",
         {{0, 4}, {1, 4}, {2, 4}, {8, 4}, {9, 4}, {10, 4}, {16, 4}, {17, 4}, {18, 4}},
         -1,
         {},
         9,
         4},
    };
    for (const Case& c : cases) {
        std::vector<int> colors(72, 0);
        for (const auto& [cell, col] : c.cells) colors[static_cast<std::size_t>(cell)] = col;
        std::vector<int> chain = pelmora::FindLongChain(colors, c.mustStart, 20000, c.preferred);
        EXPECT_EQ(chain.size(), c.length) << c.name;
        if (chain.empty()) continue;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            EXPECT_EQ(colors[static_cast<std::size_t>(chain[i])], c.colour) << c.name;
            if (i > 0) {
                const int a = chain[i - 1], b = chain[i];
                EXPECT_TRUE(std::abs(a / 8 - b / 8) <= 1 && std::abs(a % 8 - b % 8) <= 1 && a != b) << c.name;
            }
        }
        if (c.mustStart >= 0) {
            EXPECT_EQ(chain.front(), c.mustStart) << c.name;
        }
    }
}

namespace {

// Notes each board that comes while it lives, told from the one before by handle (a new board is
// commonly made at the freed old one's address), and calls `arrived` with it.
class BoardArrivals {
public:
    explicit BoardArrivals(Harness& harness) {
        Harness::setFrameObserver([this, &harness](const Harness::FrameTime&) {
            PlayingGameScene* board = pelmora::RunningBoard(harness);
            if (!board || board == last_.get()) return;
            last_ = board;
            levels.push_back(board->m_iCurrentLevel);
            if (arrived) arrived(*board);
        });
    }
    ~BoardArrivals() { Harness::setFrameObserver({}); }
    BoardArrivals(const BoardArrivals&) = delete;
    BoardArrivals& operator=(const BoardArrivals&) = delete;

    std::vector<int> levels;  // the level of each board that came, in order
    std::function<void(PlayingGameScene&)> arrived;

private:
    WeakRef<PlayingGameScene> last_;
};

}  // namespace

// With a count the bot goes on to the next levels through the end board's Next; the tutorial
// levels are won. Each level is loaded once, and the run's frames are the levels' own and the
// short ways between them (the bot waits for no board that is already there).
TEST_F(BoardCommands, AutoplayGoesOnThroughLevelsInARow) {
    std::vector<std::string> logged;
    engine::LogSink previous = engine::setLogSink([&](const std::string& line) { logged.push_back(line); });
    BoardArrivals arrivals(harness);
    ASSERT_TRUE(Run("level 0").ok);
    const std::uint64_t start = harness.frameCount();
    CommandResult r = Run("autoplay 3");
    const std::uint64_t frames = harness.frameCount() - start;
    engine::setLogSink(previous);
    ASSERT_TRUE(r.ok) << r.error;
    std::istringstream lines(r.output);
    int expected = 0;
    std::uint64_t levelFrames = 0;
    for (std::string line; std::getline(lines, line); ++expected) {
        rapidjson::Document doc;
        doc.Parse(line.c_str());
        ASSERT_TRUE(doc.IsObject()) << line;
        EXPECT_EQ(doc["level"].GetInt(), expected);
        EXPECT_TRUE(doc["won"].GetBool()) << line;
        ASSERT_TRUE(doc.HasMember("end") && doc["end"].IsString()) << line;
        EXPECT_STREQ(doc["end"].GetString(), "won") << line;
        EXPECT_GT(doc["moves"].GetInt(), 0) << line;
        EXPECT_GT(doc["score"].GetInt(), 0) << line;
        EXPECT_GE(doc["stars"].GetInt(), 0) << line;
        EXPECT_GT(doc["frames"].GetInt(), 0) << line;
        levelFrames += doc["frames"].GetUint64();
    }
    EXPECT_EQ(expected, 3) << r.output;
    EXPECT_EQ(arrivals.levels, (std::vector<int>{0, 1, 2}));
    // From an end board to the next level's board: the coins fly, the loading screen comes and goes.
    EXPECT_LT(frames - levelFrames, 2u * 60 * 8) << frames << " frames, " << levelFrames << " in the levels";
    for (const std::string& line : logged) EXPECT_EQ(line.find("autoplay:"), std::string::npos) << line;
}

// The end board of level 33 offers the ad removal 2 s after its interstitial. Next pressed at any
// time before then leads into the next level: the offer no longer comes on a board on its way
// out (its window type sent the next level's loading screen to the map).
TEST_F(BoardCommands, NextPressedBeforeTheAdRemovalOfferLeadsIntoTheNextLevel) {
    for (double before : {0.2, 0.6, 1.0, 1.4, 1.8}) {
        SCOPED_TRACE(before);
        TearDown();
        SetUp();
        BoardArrivals arrivals(harness);
        ASSERT_TRUE(Run("level 32").ok);
        CommandResult r = Run("autoplay 1");
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_NE(r.output.find("\"won\": true"), std::string::npos) << r.output;
        const WeakRef<CompleteGameLayer> end =
            dynamic_cast<CompleteGameLayer*>(harness.runningScene()->getChildByTag(OverLayerTag));
        ASSERT_TRUE(end);
        const std::string offer = "CompleteGameLayer::AdsRemoveShow";
        for (int frame = 0; frame < 60 && !end->isScheduled(offer); ++frame) harness.step(1);
        // Next `before` seconds before the offer's time (the win-streak step, which would take
        // the press, is ended at once).
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        while (end && scheduler->timeToNext(end.get(), offer) > before) harness.step(1);
        ASSERT_TRUE(end && end->isScheduled(offer));
        if (EndBoardEvents* events = EndBoardEvents::Of(end.get())) events->FinishStepNow();
        end->NextSceneCallBack(nullptr);
        ASSERT_TRUE(end && end->m_iPressCount >= 1);
        bool mapSeen = false;
        for (int frame = 0; frame < 60 * 10 && arrivals.levels.size() < 2; ++frame) {
            harness.step(1);
            mapSeen = mapSeen || dynamic_cast<LevelChooseLayer*>(harness.runningScene()->getChildByTag(MainLayerTag));
        }
        EXPECT_FALSE(mapSeen);
        EXPECT_EQ(arrivals.levels, (std::vector<int>{32, 33}));
    }
}

// The coin check of a run in a row: a credit of the end board that is not kept (taken back here
// as the next level's board comes) is reported, and the run goes on.
TEST_F(BoardCommands, AutoplayInARowReportsACoinTheEndBoardShowedAndDidNotKeep) {
    std::vector<std::string> logged;
    engine::LogSink previous = engine::setLogSink([&](const std::string& line) { logged.push_back(line); });
    BoardArrivals arrivals(harness);
    GlobalData* data = GlobalData::instance();
    int credited = -1;
    arrivals.arrived = [&](PlayingGameScene& board) {
        if (board.m_iCurrentLevel != 1) return;
        credited = data->getTotalCoin();
        data->setTotalCoin(-1);
    };
    ASSERT_TRUE(Run("level 0").ok);
    CommandResult r = Run("autoplay 2");
    engine::setLogSink(previous);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    ASSERT_GT(credited, 0);
    EXPECT_EQ(arrivals.levels, (std::vector<int>{0, 1}));
    const std::string expected = "autoplay: level 1: " + std::to_string(credited - 1) +
                                 " coins stored after the end board, " + std::to_string(credited) + " expected";
    EXPECT_EQ(std::count(logged.begin(), logged.end(), expected), 1) << ::testing::PrintToString(logged);
}

// A dialog that the end board opens over Next before Next takes a press (the rate prompt, the
// ad-removal offer, the season-pass board of a filled pass level) is closed as a player closes
// it, and Next then leads into the next level with the reward stored.
TEST_F(BoardCommands, AutoplayClosesWhatTheEndBoardOpensOverNext) {
    struct Case {
        int index;
        bool pass;  // a season pass runs, its first level one point from full
        bool (*opened)(engine::Node*);
    } cases[] = {
        {36, false, [](engine::Node* d) { return dynamic_cast<RateStarsLayer*>(d) != nullptr; }},
        {32, false, [](engine::Node* d) { return dynamic_cast<RemoveAdsLayer*>(d) != nullptr; }},
        {29, true, [](engine::Node* d) { return dynamic_cast<ZeltPassLayer*>(d) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        TearDown();
        SetUp();
        std::vector<std::string> lines;
        engine::LogSink previous =
            engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
        GlobalData* data = GlobalData::instance();
        ASSERT_TRUE(Run("level " + std::to_string(c.index)).ok);
        if (c.pass) {
            data->setZeltPassData(0, 0);
            data->setZeltPassData(2, 0);
        }
        CommandResult r = Run("autoplay 1");
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_NE(r.output.find("\"won\": true"), std::string::npos) << r.output;
        auto* end = dynamic_cast<CompleteGameLayer*>(harness.runningScene()->getChildByTag(OverLayerTag));
        ASSERT_NE(end, nullptr);
        engine::Node* dialog = nullptr;
        for (int frame = 0; frame < 60 * 5 && !dialog; ++frame) {
            harness.step(1);
            dialog = end->getChildByTag(CompleteGameLayer::kDialogTag);
        }
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(c.opened(dialog));
        const int coins = data->getTotalCoin() + data->getLevelRewardCoin();
        EXPECT_TRUE(pelmora::GoOnByNext(harness));
        engine::setLogSink(previous);
        ASSERT_NE(Board(), nullptr);
        EXPECT_EQ(Board()->m_iCurrentLevel, c.index + 1);
        EXPECT_EQ(data->getTotalCoin(), coins);
        for (const std::string& line : lines) EXPECT_EQ(line.find("autoplay:"), std::string::npos) << line;
    }
}

// A player who never pays: out of moves, the bot gives up at the continue offer and the line
// says the moves ended the level.
TEST_F(BoardCommands, AutoplayGivesUpAtTheContinueOfferAndSaysWhatLostTheLevel) {
    // A tutorial level (its steps still to show) is lost as any other.
    for (const char* level : {"level 9", "level 2"}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(Run(level).ok);
        PlayingGameScene* board = nullptr;
        for (int i = 0; i < 60 * 8 && !(board && board->isScheduled("PlayingGameScene::Check_Fruit_Cut")); ++i) {
            harness.step(1);
            board = pelmora::RunningBoard(harness);
            // The pre-level board's Play.
            auto* begin = board ? dynamic_cast<BeginLevelLayer*>(board->getChildByTag(DialogTag)) : nullptr;
            if (begin && begin->GetMenu()) harness.tapNode(begin->GetMenu()->getChildByTag(BeginLevelLayer::kPlayTag));
        }
        ASSERT_NE(board, nullptr);
        board->UpdateLimitMove(1 - board->m_iMovesLeft);
        board->m_LevelData.m_iTargetCount = 1;
        board->m_iTargetLeft[0] = 500;  // far beyond one move
        CommandResult r = Run("autoplay 1");
        ASSERT_TRUE(r.ok) << r.error;
        rapidjson::Document doc;
        doc.Parse(r.output.c_str());
        ASSERT_TRUE(doc.IsObject()) << r.output;
        EXPECT_FALSE(doc["won"].GetBool()) << r.output;
        EXPECT_STREQ(doc["end"].GetString(), "moves") << r.output;
        EXPECT_EQ(doc["moves"].GetInt(), 1) << r.output;
        PlayingGameScene* retry = pelmora::RunningBoard(harness);
        ASSERT_NE(retry, nullptr);
        EXPECT_NE(retry, board);  // the retry board replaced the lost one
        EXPECT_EQ(GlobalData::instance()->GetStarOfLevel(), 0);
    }
}

// Boards the bot cannot play as usual, from a challenge list of their own: one that never takes a
// chain is reported as stalled and the bot goes on to the next; one whose cells under its stones
// stay empty for good is played to its last move.
TEST_F(BoardCommands, AutoplayReportsAStalledLevelAndPlaysOnPastCellsNothingFills) {
    engine::FileUtils::instance().addSearchPath(std::string(PELMORA_FIXTURE_DIR) + "/autoplay", true);
    ASSERT_TRUE(Run("level 0 2").ok);
    CommandResult r = Run("autoplay 2");
    ASSERT_TRUE(r.ok) << r.error;
    std::istringstream lines(r.output);
    std::vector<rapidjson::Document> runs;
    for (std::string line; std::getline(lines, line);) {
        runs.emplace_back();
        runs.back().Parse(line.c_str());
        ASSERT_TRUE(runs.back().IsObject()) << line;
    }
    ASSERT_EQ(runs.size(), 2u) << r.output;
    EXPECT_EQ(runs[0]["level"].GetInt(), 0);
    EXPECT_FALSE(runs[0]["won"].GetBool());
    ASSERT_TRUE(runs[0].HasMember("stalled")) << r.output;
    EXPECT_TRUE(runs[0]["stalled"].GetBool());
    EXPECT_EQ(runs[1]["level"].GetInt(), 1);
    EXPECT_FALSE(runs[1].HasMember("stalled")) << r.output;
    EXPECT_EQ(runs[1]["moves"].GetInt(), 6) << r.output;
}

// The grid gives every kind of piece its letter and shows locks, wrappers, bombs, grounds and
// covers beside it (the fixture's third board holds one of each).
TEST_F(BoardCommands, TheGridMarksEveryKindOfPieceGroundAndCover) {
    engine::FileUtils::instance().addSearchPath(std::string(PELMORA_FIXTURE_DIR) + "/autoplay", true);
    ASSERT_TRUE(Run("level 2 2").ok);
    harness.wait(1.5);
    ASSERT_NE(Board(), nullptr);
    auto* begin = dynamic_cast<BeginLevelLayer*>(Board()->getChildByTag(DialogTag));
    ASSERT_NE(begin, nullptr);
    ASSERT_TRUE(harness.tapNode(begin->GetMenu()->getChildByTag(BeginLevelLayer::kPlayTag)));
    harness.wait(4.0);
    const std::string grid = pelmora::BoardGridText(harness);
    // Row lines start with the row's first cell index; each cell is five characters.
    std::vector<std::string> rows;
    std::istringstream in(grid);
    for (std::string line; std::getline(in, line);)
        if (line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[2])))
            rows.push_back(line + std::string(45, ' '));  // the grid trims trailing blanks
    ASSERT_EQ(rows.size(), 9u) << grid;
    auto cellText = [&](int c) { return rows[static_cast<std::size_t>(c / 8)].substr(5 + 5 * (c % 8), 5); };
    const struct {
        int cell;
        char piece;
        const char* marks;  // must appear after the piece
    } kCases[] = {
        {0, 'D', ""},  {1, 'G', ""},  {2, 'R', ""},  {3, 'E', ""},   {4, '1', "W"},  {5, '1', "b"},  {7, '4', "^"},
        {8, '2', "i"}, {9, '3', "]"}, {10, 'K', ""}, {16, '1', "k"}, {48, 'X', ""},  {49, 'X', ""},
        {57, 'X', ""}, {64, 'S', ""}, {65, 'm', ""}, {66, 'l', ""},  {67, 'F', ""},  {68, 'B', ""},
        {69, 'J', ""}, {70, '1', "L"}, {71, 'Q', ""},
    };
    for (const auto& k : kCases) {
        const std::string text = cellText(k.cell);
        EXPECT_EQ(text[1], k.piece) << "cell " << k.cell << ": '" << text << "'\n" << grid;
        EXPECT_NE(text.find(k.marks, 2), std::string::npos) << "cell " << k.cell << ": '" << text << "'";
    }
}

}  // namespace
