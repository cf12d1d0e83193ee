// Levels played from the level map as a player plays them: a level button, the level's boards,
// and back to the map by the end board's or the retry board's Close; and the host's autoplay
// going the same way from the map.
#include <rapidjson/document.h>

#include <sstream>

#include "app/board_commands.h"
#include "app/map_commands.h"
#include "engine/base/log.h"
#include "engine/scene/ui_button.h"
#include "engine/testing/host_registry.h"
#include "game/board/playing_game_scene.h"
#include "game/level_boards/begin_level_layer.h"
#include "game/level_boards/complete_game_layer.h"
#include "tests/game/map/map_env.h"

using namespace engine;

namespace {

// Drives the level map through the harness, by taps, node paths and host command lines, and
// compares what the map shows with what GlobalData and the store hold. Open comes first in each
// test, because Run looks commands up in the registry and Open registers the board commands. Run
// hands back a CommandResult, whose output Lines turns into JSON documents, one for each level
// played. Saved progress counts levels from 1 while buttons and autoplay's output count from 0, so
// a saved level of 8 belongs to button 7 and is reported as level 7.
class MapPlay : public MapFlow {
protected:
    void Open(const std::vector<std::pair<std::string, int>>& saved) {
        OpenMap(saved);
        RegisterBoardHostCommands();
    }
    // Splits the line at whitespace, so an argument can't hold a blank: "autoplay map 1" calls
    // autoplay with "map" and "1". An unknown command comes back as a failed result that names it,
    // and a blank line throws at words.at(0).
    CommandResult Run(const std::string& line) {
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        const CommandFunction* fn = HostRegistry::instance().findCommand(words.at(0));
        if (!fn) return CommandResult::failure("no command " + words[0]);
        return (*fn)(harness, std::vector<std::string>(words.begin() + 1, words.end()));
    }
    // Reads one JSON document from each line. Empty output gives an empty vector, which is why
    // callers take the first line with at(0): it throws instead of reading past the end.
    static std::vector<rapidjson::Document> Lines(const std::string& output) {
        std::vector<rapidjson::Document> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) {
            // Parsed in place, because a rapidjson::Document can't be copied.
            lines.emplace_back();
            lines.back().Parse(line.c_str());
        }
        return lines;
    }
    // Taps the level's button on the map and waits for its board.
    PlayingGameScene* StartFromItsButton(int index) {
        // A missing button, a refused tap and a board that never came up all give null, so a
        // caller's one null check covers the three.
        Node* button = LevelNode(index);
        if (!button || !harness.tapNode(button)) return nullptr;
        harness.wait(2.5);
        return pelmora::RunningBoard(harness);
    }
    // Presses `path` every half second until the map is up again (at most 10 s).
    bool PressUntilTheMap(const std::string& path) {
        // The map is looked for before each press, so no press is sent once it is up. The result
        // of a press is ignored, since the path may not exist yet while the board is still coming
        // in.
        for (int i = 0; i < 20 && !(Map() && Show()); ++i) {
            harness.press(path);
            harness.wait(0.5);
        }
        // The map is checked again after this wait, so one that was up only for a moment doesn't
        // count.
        harness.wait(2.5);
        return Map() && Show();
    }
};

TEST_F(MapPlay, AWonLevelComesBackToTheMapWithItsStarsAndTheNextLevelOpen) {
    Open({{"Mode1_Level", 8}});
    PlayingGameScene* board = StartFromItsButton(7);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(dynamic_cast<BeginLevelLayer*>(board->getChildByTag(DialogTag)), nullptr);
    CommandResult r = Run("autoplay 1");  // the bot presses Play and plays the level to its end board
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(Lines(r.output).at(0)["won"].GetBool()) << r.output;
    const int stars = Lines(r.output)[0]["stars"].GetInt();
    ASSERT_TRUE(PressUntilTheMap("89/10/20/3"));  // the end board's Close
    // The win moves the current level on by one, from the saved 8 to 9.
    EXPECT_EQ(GlobalData::instance()->GetLevelOfCurrent(), 9);
    EXPECT_EQ(Stored("Mode1_Level7_Star"), stars);
    Node* won = LevelNode(7);
    ASSERT_NE(won, nullptr);
    EXPECT_NE(won->getChildByTag(3), nullptr) << "no stars on the won level";
    EXPECT_NE(dynamic_cast<ui::Button*>(LevelNode(8)), nullptr) << "the next level is not open";
    EXPECT_EQ(Show()->LivesShown(), 5);
}

TEST_F(MapPlay, ALostLevelComesBackToTheMapWithoutStarsAndALifeLess) {
    Open({{"Mode1_Level", 8}});
    PlayingGameScene* board = StartFromItsButton(7);
    ASSERT_NE(board, nullptr);
    // Steps one at a time, at most 480 steps, to stop as soon as Check_Fruit_Cut is scheduled. The
    // pre-level board may be there before its menu is, so both are checked before Play is tapped.
    for (int i = 0; i < 60 * 8 && !board->isScheduled("PlayingGameScene::Check_Fruit_Cut"); ++i) {
        auto* begin = dynamic_cast<BeginLevelLayer*>(board->getChildByTag(DialogTag));
        if (begin && begin->GetMenu()) harness.tapNode(begin->GetMenu()->getChildByTag(BeginLevelLayer::kPlayTag));
        harness.step(1);
    }
    // The argument is the difference that leads to one move: with 20 moves left it is -19.
    board->UpdateLimitMove(1 - board->m_iMovesLeft);
    // With one target, and 500 still to go on it, the last move can't win the level.
    board->m_LevelData.m_iTargetCount = 1;
    board->m_iTargetLeft[0] = 500;  // far beyond one move
    CommandResult r = Run("autoplay 1");  // the bot gives up at the continue offer: the retry board
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_FALSE(Lines(r.output).at(0)["won"].GetBool()) << r.output;
    ASSERT_TRUE(PressUntilTheMap("88/102/1/5/11"));  // the retry board's Close
    EXPECT_EQ(GlobalData::instance()->GetLevelOfCurrent(), 8);
    EXPECT_EQ(Stored("Mode1_Level7_Star", 0), 0);
    EXPECT_EQ(LevelNode(7)->getChildByTag(3), nullptr);
    // The count on the map and the stored one are checked separately, so a display that disagrees
    // with the save fails.
    EXPECT_EQ(Show()->LivesShown(), 4);
    EXPECT_EQ(Stored("YOUXI_SHENGMING"), 4);
}

TEST_F(MapPlay, AutoplayFromTheMapPlaysTheNewestLevelFromItsButtonAndComesBack) {
    Open({{"Mode1_Level", 7}});
    // The map is opened once for both rounds. The first win moves the current level from 7 to 8,
    // and the second round needs that state to start from.
    for (int newest : {7, 8}) {
        SCOPED_TRACE("newest level " + std::to_string(newest));
        ASSERT_NE(Map(), nullptr);
        CommandResult r = Run("autoplay map 1");
        ASSERT_TRUE(r.ok) << r.error;
        const auto lines = Lines(r.output);
        ASSERT_EQ(lines.size(), 1u) << r.output;
        EXPECT_EQ(lines[0]["level"].GetInt(), newest - 1);
        EXPECT_TRUE(lines[0]["won"].GetBool()) << r.output;
        EXPECT_NE(Map(), nullptr) << "the run did not end on the map";
        EXPECT_EQ(GlobalData::instance()->GetLevelOfCurrent(), newest + 1);
    }
    // Bad arguments are refused with the usage.
    for (const char* bad : {"autoplay map 0", "autoplay map x", "autoplay map 2 3"}) {
        // The three lines are a count of zero, a count that is no number, and one argument too
        // many.
        SCOPED_TRACE(bad);
        CommandResult r = Run(bad);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("autoplay [map] [LEVELS]"), std::string::npos) << r.error;
    }
}

TEST_F(MapPlay, AutoplayFromTheMapClosesAnEventBoardOverTheDisplayFirst) {
    const int start = static_cast<int>(kStart) - 3600;
    Open({{"Mode1_Level", 30},
          {"m_ContinueWin", 1},
          {"m_ContinueLevelNum", 2},
          {"m_ContinueLevel", 40},
          {"SpecialTimeRecord_0", start},
          {"m_iOverTimeRecord_0", static_cast<int>(kStart) - 100000}});
    ASSERT_TRUE(harness.press("89/3/32"));
    harness.wait(0.5);
    // Makes sure that the event board really is up, as otherwise the run below would prove nothing
    // about closing it.
    ASSERT_NE(harness.find("89/800"), nullptr);
    const int coins = GlobalData::instance()->getTotalCoin();
    CommandResult r = Run("autoplay map 1");
    ASSERT_TRUE(r.ok) << r.error;
    // The level played is the saved 30, index 29, and not the 40 stored for the event.
    EXPECT_EQ(Lines(r.output).at(0)["level"].GetInt(), 29) << r.output;
    EXPECT_NE(Map(), nullptr);
    // Compared with at least, because the win itself may add coins.
    EXPECT_GE(GlobalData::instance()->getTotalCoin(), coins) << "no coin lost";
}

TEST_F(MapPlay, AutoplayFromTheMapWaitsForALifeOnTheDisplaysClock) {
    Open({{"Mode1_Level", 7}, {"YOUXI_SHENGMING", 0}, {"last_time", static_cast<int>(kStart)}});
    ASSERT_EQ(Show()->LivesShown(), 0);
    // Taken after the map is open, so the difference below covers the autoplay alone.
    const std::int64_t before = Clock::instance().now();
    CommandResult r = Run("autoplay map 1");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Lines(r.output).at(0)["level"].GetInt(), 6) << r.output;
    // With no life left the level can't start at once, so the clock has to move on by at least
    // 1800 during the command.
    EXPECT_GE(Clock::instance().now() - before, 1800);
    EXPECT_NE(Map(), nullptr);
}

TEST_F(MapPlay, TheTerminalShowsTheLevelsInViewWithTheirStarsLocksAndPathsAndTheCounters) {
    Open({{"Mode1_Level", 4}, {"Mode1_Level1_Star", 2}, {"m_iQianBi", 345}});
    const std::string text = pelmora::MapViewText(harness);
    EXPECT_EQ(text.substr(0, text.find('\n')), "coins 345  lives 5  stars " +
                                                  std::to_string(GlobalData::instance()->GetCurrentGroupStars()));
    // The text counts levels from 1 and the store from 0: the two stars saved under
    // Mode1_Level1_Star appear as ** on level 2, whose path ends in 200001.
    EXPECT_NE(text.find("level 2  open  **  press 88/1/-1/0/22/23/200001\n"), std::string::npos) << text;
    EXPECT_NE(text.find("level 1  open    press"), std::string::npos) << text;
    EXPECT_NE(text.find("level 5  locked  press"), std::string::npos) << text;
    // A drag brings higher pages into view: other levels are listed.
    ASSERT_TRUE(harness.drag({Vec2(240, 700), Vec2(240, 500), Vec2(240, 300), Vec2(240, 100)}));
    harness.wait(1);
    const std::string scrolled = pelmora::MapViewText(harness);
    // The two blanks after the 1 keep levels 10 to 19 from matching.
    EXPECT_EQ(scrolled.find("level 1  open"), std::string::npos) << scrolled;
    // The path of a level in view reaches its button: level 2 starts.
    ASSERT_TRUE(harness.drag({Vec2(160, 250), Vec2(160, 450), Vec2(160, 650), Vec2(160, 780)}));
    harness.wait(1);
    ASSERT_TRUE(harness.press("88/1/-1/0/22/23/200001")) << pelmora::MapViewText(harness);
    // The index counts from 0, so level 2 is 1 here.
    EXPECT_EQ(GlobalData::instance()->GetCurrentLevel(), 1) << pelmora::MapViewText(harness) << pelmora::DumpMap(harness);
}

}  // namespace

TEST_F(MapPlay, AutoplayInChallengeModeGoesOnFromTheChallengeMapThroughAWholeRun) {
    // Eleven levels won, the twelfth to play: the run's end, its reward and the next run's first
    // level all come through the challenge map.
    Open({{"Mode1_Level", 60}, {"m_iQianBi", 500}, {"FirstMenuPop_0", 1}});
    GlobalData* data = GlobalData::instance();
    std::vector<std::string> logged;
    // Collects the log lines of both commands for the search at the end of the test.
    engine::LogSink old = engine::setLogSink([&](const std::string& line) { logged.push_back(line); });
    CommandResult r = Run("level 11 2");
    ASSERT_TRUE(r.ok) << r.error;
    // Index 11 is the twelfth level, and the stored challenge level counts from 1.
    EXPECT_EQ(data->GetChallengeLevel(2), 12) << "the level started is the run's next";
    // Read after the level has started, so the comparison below covers only what the autoplay
    // brings in.
    const int coins = data->getTotalCoin();
    r = Run("autoplay 2");
    engine::setLogSink(old);
    ASSERT_TRUE(r.ok) << r.error;
    const auto lines = Lines(r.output);
    ASSERT_EQ(lines.size(), 2u) << r.output;
    EXPECT_EQ(lines[0]["level"].GetInt(), 11);
    ASSERT_TRUE(lines[0]["won"].GetBool()) << r.output;
    EXPECT_EQ(lines[1]["level"].GetInt(), 0) << "the next run starts at level 1";
    EXPECT_EQ(data->GetChallengeLevel(6), 2) << "the ended run counted once";
    EXPECT_GE(data->getTotalCoin(), coins + 300) << "the all-cleared reward was collected";
    // The results above could come out right even if one of these messages was logged, so the log
    // is searched as well.
    for (const std::string& line : logged) {
        EXPECT_EQ(line.find("coins stored after"), std::string::npos) << line;
        EXPECT_EQ(line.find("challenge map started no level"), std::string::npos) << line;
    }
}
