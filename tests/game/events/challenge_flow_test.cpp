// The challenge through the map as a player meets it: the entry pop-up from the display's
// button (open and closed, its countdown fed by the display), the challenge map's boards and
// level buttons, the pre-level board's way back, the end of a run with its reward collected
// once, the period gifts one per visit, the 40-unit swipe, and the period running out on the
// map and on the challenge map (waiting for a reward that is up).
#include <gtest/gtest.h>

#include "app/challenge_commands.h"
#include "app/terminal_view.h"

#include <string>
#include <variant>

#include "engine/armature/armature.h"
#include "engine/scene/ui_button.h"
#include "engine/testing/fake_java.h"
#include "game/board/playing_game_scene.h"
#include "game/events/challenge_choose_level.h"
#include "game/events/challenge_fail_reward.h"
#include "game/events/challenge_level_layer.h"
#include "game/events/challenge_rules.h"
#include "game/level_boards/begin_level_layer.h"
#include "game/shell/routes.h"
#include "tests/game/map/map_env.h"

using namespace engine;
using namespace ChallengeRules;

namespace {

// The first steps tell the screens apart: 89/803 is the pop-up over the map, 22 the challenge map
// with its reward and gift, and 88/102 the pre-level board.
constexpr const char* kChallengeButton = "89/3/53";
constexpr const char* kPopupClose = "89/803/1/2/1";
constexpr const char* kPopupPlay = "89/803/1/2/2";
constexpr const char* kBack = "22/6/1";
constexpr const char* kClaim = "22/223/2/1";
constexpr const char* kCollect = "22/800/1/1/1";
constexpr const char* kPreLevelPlay = "88/102/1/5/10";
constexpr const char* kPreLevelClose = "88/102/1/5/11";

// The saved challenge state a test starts from.
struct SavedRun {
    // The defaults are an untouched run: three hearts, level 1 next, nothing won or claimed. Tests
    // fill the struct by position, so the order of the fields must stay as it is.
    int hearts = 3, next = 1, won = 0, claimed = 0, runsLeft = 3;
    // A larger value leaves less time: kPeriodLength - 8 means the period ends 8 s after the
    // start.
    int startedAgo = 3600;  // seconds since the period opened
};

}  // namespace

class ChallengeFlow : public MapFlow {
protected:
    // Saves an open period with the given run. A negative shownRuns copies the runs left, and then
    // the button skips the pop-up; any other number that differs from the runs left makes the
    // pop-up come first.
    void OpenWith(const SavedRun& r, int coins = 1000, int shownRuns = -1) {
        OpenMap({{"Mode1_Level", 60},
                 {"m_iQianBi", coins},
                 {"m_iChallengeLevel_0", 0},
                 {"m_iChallengeLevel_1", r.hearts},
                 {"m_iChallengeLevel_2", r.next},
                 {"m_iChallengeLevel_4", r.won},
                 {"m_iChallengeLevel_5", r.claimed},
                 {"m_iChallengeLevel_6", r.runsLeft},
                 {"ChallengCishu", shownRuns < 0 ? r.runsLeft : shownRuns},
                 {"SpecialTimeRecord_3", static_cast<int>(kStart) - r.startedAgo},
                 {"FirstMenuPop_0", 1}});
    }
    bool Press(const std::string& path) {
        std::string error;
        const bool ok = harness.press(path, &error);
        EXPECT_TRUE(ok) << path << ": " << error;
        return ok;
    }
    ChallengeLevelLayer* Popup() const {
        return Show() ? dynamic_cast<ChallengeLevelLayer*>(Show()->getChildByTag(HudPopupTagChallenge)) : nullptr;
    }
    // Asks the running scene afresh on each call, so it turns null once another scene has taken
    // over. A plain pointer kept from an earlier call may by then point to a destroyed map.
    ChallengeChooseLevel* Challenge() const {
        Scene* scene = harness.runningScene();
        return scene ? dynamic_cast<ChallengeChooseLevel*>(scene->getChildByTag(ChallengeMapTag)) : nullptr;
    }
    ChallengeFailReward* Reward() const {
        return Challenge() ? dynamic_cast<ChallengeFailReward*>(Challenge()->getChildByTag(ChallengeChooseLevel::kRewardTag))
                           : nullptr;
    }
    // From the display's button, through the pop-up when it comes.
    ChallengeChooseLevel* EnterChallenge() {
        if (!Press(kChallengeButton)) return nullptr;
        harness.wait(0.5);
        // The pop-up comes only when the runs last shown differ from the runs left, so both ways
        // in are handled here.
        if (Popup()) {
            Press(kPopupPlay);
            harness.wait(0.5);
        }
        return Challenge();
    }
    static int State(int index) { return GlobalData::instance()->GetChallengeLevel(index); }
    static int Coins() { return GlobalData::instance()->getTotalCoin(); }
    // Counts the logged UmengPressCount calls whose first argument is the int 10. get_if gives
    // null for an argument of another type, so such a call is passed over.
    static std::size_t RunEndReports() {
        std::size_t n = 0;
        for (const auto& call : FakeJava::instance().calls())
            if (call.method == "UmengPressCount" && !call.args.empty() && std::get_if<int>(&call.args[0]) && *std::get_if<int>(&call.args[0]) == 10) ++n;
        return n;
    }
};

TEST_F(ChallengeFlow, AtNewestLevelFiftyThePeriodOpensAndThePopupLeadsToTheChallengeMap) {
    // No challenge state is saved here, so the open period and its three runs checked below come
    // from the game itself.
    OpenMap({{"Mode1_Level", 50}, {"FirstMenuPop_0", 1}});
    EXPECT_EQ(State(ChallengeStatePeriod), 0) << "the first period opens at once";
    EXPECT_EQ(State(ChallengeStateRunsLeft), 3);
    ASSERT_TRUE(Press(kChallengeButton));
    harness.wait(1.1);
    ChallengeLevelLayer* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->PeriodOpen());
    EXPECT_EQ(popup->RunsShown(), 3);
    // The pop-up stores the number of runs it has shown. It now equals the runs left, which is why
    // the second press further down leads straight to the challenge map.
    EXPECT_EQ(GlobalData::instance()->getChallengCiShu(), 3);
    // The period lasts three days, or 72:00:00, and about a second of it has passed.
    EXPECT_EQ(popup->TimeShown(), "71:59:59");
    ASSERT_TRUE(Press(kPopupPlay));
    harness.wait(0.5);
    ChallengeChooseLevel* map = Challenge();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->CurrentBoard(), 1);
    EXPECT_EQ(map->NextLevel(), 1);

    // Back on the map, the button goes straight to the challenge map while the runs shown stand.
    ASSERT_TRUE(Press(kBack));
    harness.wait(0.5);
    ASSERT_NE(Show(), nullptr);
    ASSERT_TRUE(Press(kChallengeButton));
    harness.wait(0.5);
    EXPECT_NE(Challenge(), nullptr);
}

TEST_F(ChallengeFlow, TheClosedPopupCountsDownToTheNextPeriodAndClosesOnceAtZero) {
    // The last period ended 86400 - 4 s before the start. The pause lasts a day, so the next
    // period is due 4 s into the test.
    OpenMap({{"Mode1_Level", 60},
             {"m_iChallengeLevel_0", -1},
             {"m_iOverTimeRecord_3", static_cast<int>(kStart) - 86400 + 4},
             {"FirstMenuPop_0", 1}});
    ASSERT_EQ(State(ChallengeStatePeriod), -1);
    Node* column = harness.find("89/3/31");
    ASSERT_NE(column, nullptr);
    // The column's place at rest, read before the pop-up moves it away; a column brought back
    // twice would end somewhere else.
    const float inX = column->getPositionX();
    ASSERT_TRUE(Press(kChallengeButton));
    harness.wait(1.0);
    ChallengeLevelLayer* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->PeriodOpen());
    // Play stays in the tree at scale 0, so the lookup still finds it and its scale is what tells
    // that it is hidden.
    EXPECT_EQ(harness.find(kPopupPlay)->getScale(), 0) << "no Play while closed";
    EXPECT_EQ(popup->TimeShown(), "00:00:02");
    // Two seconds were left on the countdown, so 3 s take it past zero with time to close.
    harness.wait(3.0);
    EXPECT_EQ(Popup(), nullptr) << "closed at 0:00:00";
    harness.wait(0.5);
    EXPECT_FLOAT_EQ(column->getPositionX(), inX) << "the columns came back once";
}

TEST_F(ChallengeFlow, ThePopupClosesOnceAndAnOpenPeriodShowsItsHours) {
    OpenWith(SavedRun{}, 1000, 1);
    Node* column = harness.find("89/3/31");
    const float inX = column->getPositionX();
    ASSERT_TRUE(Press(kChallengeButton));
    harness.wait(1.0);
    ASSERT_NE(Popup(), nullptr) << "the runs shown differ from the runs left: the pop-up comes";
    // 3600 s of the 72 hours were gone at the start, leaving 71:00:00; the seconds since the map
    // opened make it 70:59:58.
    EXPECT_EQ(Popup()->TimeShown(), "70:59:58");
    // Closed twice in a row: the second call reaches a pop-up that is already closing and must not
    // move the columns again.
    Popup()->GuanbiCallback(nullptr);
    Popup()->GuanbiCallback(nullptr);
    harness.wait(1.0);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_FLOAT_EQ(column->getPositionX(), inX);
}

TEST_F(ChallengeFlow, OnlyTheNextLevelStartsAndThePreLevelBoardLeadsBack) {
    // With level 2 next, level 1 shows the cleared state and level 3 the locked one, so the three
    // kinds of button can be compared.
    OpenWith(SavedRun{3, 2, 1, 0, 3});
    ChallengeChooseLevel* map = EnterChallenge();
    ASSERT_NE(map, nullptr);
    auto* cleared = dynamic_cast<ui::Button*>(map->LevelButton(1));
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(cleared->getNormalFile(), "ChallengeLevel/ChallengeLevel_LVCleared.png");
    EXPECT_FALSE(cleared->isEnabled());
    EXPECT_FALSE(dynamic_cast<ui::Button*>(map->LevelButton(3))->isEnabled());
    harness.tapNode(map->LevelButton(3));
    harness.wait(0.5);
    ASSERT_EQ(Challenge(), map) << "a later level cannot be started";

    // Level buttons have the path 22/<board>/<level>, here level 2 on board 1.
    ASSERT_TRUE(Press("22/1/2"));
    harness.wait(2.0);
    Scene* scene = harness.runningScene();
    auto* board = scene ? dynamic_cast<PlayingGameScene*>(scene->getChildByTag(MainLayerTag)) : nullptr;
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(GlobalData::instance()->GetModeOfCurrent(), ModeChallenge);
    // The current level is counted from 0, so level 2 is stored as 1.
    EXPECT_EQ(GlobalData::instance()->GetCurrentLevel(), 1);
    harness.wait(1.0);
    ASSERT_TRUE(Press(kPreLevelClose));
    harness.wait(2.5);
    ASSERT_NE(Challenge(), nullptr) << "the pre-level board's close returns to the challenge map";
    // Leaving by the pre-level board's close does not use up the level: it is still the next one.
    EXPECT_EQ(Challenge()->NextLevel(), 2);
}

TEST_F(ChallengeFlow, TheFourthRunOfADayAsksEightHundredCoins) {
    // No free run is left, so starting costs 800 of the 1000 coins and 200 remain after Play.
    OpenWith(SavedRun{3, 1, 0, 0, 0}, 1000);
    ASSERT_NE(EnterChallenge(), nullptr);
    ASSERT_TRUE(Press("22/1/1"));
    harness.wait(3.0);
    ASSERT_TRUE(Press(kPreLevelPlay));
    harness.wait(1.0);
    EXPECT_EQ(Coins(), 200);
}

TEST_F(ChallengeFlow, ARunsEndPaysItsTierOnCollectAndCountsOnce) {
    struct Case {
        // The coins depend on how far the run got: next level 5 pays 100, 6 pays 150 and 13 pays
        // 300. The last case ends with a heart left, because there is no further level to play,
        // and shows the other tip picture.
        int hearts, next, coins;
        const char* tip;
    } cases[] = {{0, 5, 100, "ChallengeLevel/ChallengeLevel_PassEnd_Tip1.png"},
                 {0, 6, 150, "ChallengeLevel/ChallengeLevel_PassEnd_Tip1.png"},
                 {1, 13, 300, "ChallengeLevel/ChallengeLevel_PassEnd_Tip2.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        OpenWith(SavedRun{c.hearts, c.next, 20, 3, 2}, 500);
        // Taking the calls empties the log, so each case counts its own reports from zero.
        FakeJava::instance().takeCallsJson();
        ChallengeChooseLevel* map = EnterChallenge();
        ASSERT_NE(map, nullptr);
        // The map opens on the board of the next level; only after the collect does it return to
        // board 1.
        EXPECT_EQ(map->CurrentBoard(), BoardOfLevel(c.next));
        harness.wait(1.0);
        ASSERT_NE(Reward(), nullptr);
        EXPECT_NE(Find(Reward(), [&](Node* n) { return n->getDumpName() == c.tip; }), nullptr);
        // The run is charged at the collect and not when the reward appears, so leaving the game
        // in between costs nothing.
        EXPECT_EQ(State(ChallengeStateRunsLeft), 2) << "nothing counts before the collect";
        EXPECT_EQ(RunEndReports(), 0u);
        ASSERT_TRUE(Press(kCollect));
        // A second collect while the reward is still closing; paying or counting twice would show
        // in the coins, the runs left or the reports.
        if (Reward()) Reward()->GuanbiCallback(nullptr);
        harness.wait(0.5);
        EXPECT_EQ(Reward(), nullptr);
        EXPECT_EQ(Coins(), 500 + c.coins);
        EXPECT_EQ(State(ChallengeStateRunsLeft), 1);
        EXPECT_EQ(State(ChallengeStateNextLevel), 1);
        EXPECT_EQ(State(ChallengeStateHearts), 3);
        // The wins belong to the whole period and outlast the run, whereas the hearts and the next
        // level start over.
        EXPECT_EQ(State(ChallengeStateLevelsWon), 20);
        EXPECT_EQ(RunEndReports(), 1u);
        harness.wait(1.5);
        EXPECT_EQ(map->CurrentBoard(), 1) << "back on the first board";
    }
}

TEST_F(ChallengeFlow, AGameClosedUnderTheRewardCostsNoSecondRun) {
    OpenWith(SavedRun{0, 7, 3, 0, 3}, 500);
    ASSERT_NE(EnterChallenge(), nullptr);
    harness.wait(1.0);
    ASSERT_NE(Reward(), nullptr);
    // The player leaves the game here; the next visit shows the reward again.
    OpenWith(SavedRun{0, 7, 3, 0, 3}, 500);
    // The same state is loaded again, since nothing is counted until the collect. Over both visits
    // the runs go from 3 to 2 and the coins from 500 to 650.
    ASSERT_NE(EnterChallenge(), nullptr);
    harness.wait(1.0);
    ASSERT_TRUE(Press(kCollect));
    harness.wait(0.5);
    EXPECT_EQ(State(ChallengeStateRunsLeft), 2);
    EXPECT_EQ(Coins(), 650);
}

TEST_F(ChallengeFlow, ThreeLossesAtLevelOneEndTheRunWithoutAReward) {
    OpenWith(SavedRun{0, 1, 0, 0, 3}, 500);
    ChallengeChooseLevel* map = EnterChallenge();
    ASSERT_NE(map, nullptr);
    harness.wait(1.0);
    // With level 1 still next, nothing was cleared and there is nothing to collect. The run is
    // closed without a tap: one run fewer and the hearts back at 3.
    EXPECT_EQ(Reward(), nullptr);
    EXPECT_EQ(State(ChallengeStateRunsLeft), 2);
    EXPECT_EQ(State(ChallengeStateHearts), 3);
    EXPECT_EQ(Coins(), 500);
    EXPECT_TRUE(dynamic_cast<ui::Button*>(map->LevelButton(1))->isEnabled());
}

TEST_F(ChallengeFlow, GiftsArriveOnePerVisitShowingTheGiftTheyGrant) {
    OpenWith(SavedRun{3, 3, 10, 0, 3});
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        ChallengeChooseLevel* map = EnterChallenge();
        ASSERT_NE(map, nullptr);
        // Gifts reached follow from the wins alone, so ten wins give 2 on both visits, whatever
        // has been claimed.
        EXPECT_EQ(map->GiftsReached(), 2);
        harness.wait(2.5);
        auto* gift = dynamic_cast<Armature*>(map->getChildByTag(ChallengeChooseLevel::kGiftArmatureTag));
        ASSERT_NE(gift, nullptr);
        // The movement played is the index of the gift on offer: 0 on the first visit, 1 on the
        // second.
        EXPECT_EQ(gift->getAnimation()->getCurrentMovementIndex(), visit);
        const int hammers = GlobalData::instance()->getToolNum(ToolHammer);
        ASSERT_TRUE(Press(kClaim));
        // A repeated claim on the same visit must not hand out the second gift, so the claimed
        // count rises by one only.
        map->ClaimRewardCallback(nullptr);
        harness.wait(1.0);
        EXPECT_EQ(State(ChallengeStateGiftsClaimed), visit + 1);
        // Of these two gifts only the second adds a hammer, which shows that the gift granted is
        // the one on display.
        EXPECT_EQ(GlobalData::instance()->getToolNum(ToolHammer), hammers + (visit == 1 ? 1 : 0));
        EXPECT_EQ(map->getChildByTag(ChallengeChooseLevel::kGiftArmatureTag), nullptr);
        ASSERT_TRUE(Press(kBack));
        harness.wait(0.5);
    }
    ChallengeChooseLevel* map = EnterChallenge();
    ASSERT_NE(map, nullptr);
    harness.wait(2.5);
    EXPECT_EQ(map->getChildByTag(ChallengeChooseLevel::kGiftArmatureTag), nullptr) << "both gifts were claimed";
}

TEST_F(ChallengeFlow, ASwipeOfMoreThanFortyUnitsSwitchesBoards) {
    OpenWith(SavedRun{3, 6, 5, 1, 3});
    ChallengeChooseLevel* map = EnterChallenge();
    ASSERT_NE(map, nullptr);
    harness.wait(1.0);
    ASSERT_EQ(map->CurrentBoard(), 2);
    // Each swipe starts from the board the one before it left. From board 2, 40 units either way
    // do nothing; +41 goes to board 1 and a second +41 stays there; -41 twice goes to 2 and 3, and
    // -60 stays on 3, the last board.
    struct Case {
        float dy;
        int board;
    } cases[] = {{40, 2}, {-40, 2}, {41, 1}, {41, 1}, {-41, 2}, {-41, 3}, {-60, 3}};
    for (const Case& c : cases) {
        harness.drag({Vec2(400, 500), Vec2(400, 500 + c.dy)});
        // Lets the boards come to rest before the next swipe is made.
        harness.wait(1.2);
        EXPECT_EQ(map->CurrentBoard(), c.board) << c.dy;
    }
}

TEST_F(ChallengeFlow, ThePeriodRunningOutOnTheChallengeMapLeavesForTheMapOnce) {
    OpenWith(SavedRun{3, 2, 1, 0, 3, static_cast<int>(kPeriodLength) - 8});
    // Leaving destroys the challenge map; the weak reference then turns empty, where a plain
    // pointer would dangle.
    WeakRef<ChallengeChooseLevel> map(EnterChallenge());
    ASSERT_TRUE(map);
    EXPECT_FALSE(map->PeriodOver());
    // Single frames stop the loop right when the period ends, so the waits below are measured from
    // that moment. The limit of 600 frames is enough for the 8 s left.
    for (int frame = 0; frame < 60 * 10 && !map->PeriodOver(); ++frame) harness.step(1);
    ASSERT_TRUE(map && map->PeriodOver());
    EXPECT_TRUE(map->LeaveScheduled());
    EXPECT_EQ(map->TimeShown(), "0:00:00");
    harness.wait(1.0);
    EXPECT_EQ(Challenge(), map.get()) << "the leave follows 1.2 s later";
    // Two seconds after the end, the 1.2 s delay is over and the change to the map has had time to
    // finish.
    harness.wait(1.0);
    EXPECT_EQ(Challenge(), nullptr);
    ASSERT_NE(Show(), nullptr);
    EXPECT_EQ(State(ChallengeStatePeriod), -1);
    // Closing the period clears its stored start as well as setting the state to -1.
    EXPECT_EQ(GlobalData::instance()->getSecialOfferTimeRecord(ChallengePeriodStart), 0u);
}

TEST_F(ChallengeFlow, ARewardUpWhenThePeriodEndsIsCollectedBeforeTheLeave) {
    // Entered after the end: the reward comes and the leave waits for its collect.
    OpenWith(SavedRun{0, 6, 8, 1, 3}, 500);
    harness.advanceClock(kPeriodLength);
    // The route is called directly, with no wait after the clock jump: given time, the map
    // display's countdown would close the period itself.
    ASSERT_TRUE(Routes::GoToChallengeMap());
    harness.wait(0.5);
    WeakRef<ChallengeChooseLevel> map(Challenge());
    ASSERT_TRUE(map);
    // Far longer than the 1.2 s after which the map would otherwise leave.
    harness.wait(5.0);
    ASSERT_TRUE(map) << "the leave waits for the collect";
    EXPECT_TRUE(map->PeriodOver());
    ASSERT_NE(Reward(), nullptr);
    ASSERT_TRUE(Press(kCollect));
    harness.wait(0.5);
    EXPECT_EQ(Coins(), 650);
    // The collect lets the leave go ahead; with the 0.5 s above, 2 s have passed, more than its
    // delay.
    harness.wait(1.5);
    EXPECT_EQ(Challenge(), nullptr);
    EXPECT_EQ(State(ChallengeStatePeriod), -1);
}

TEST_F(ChallengeFlow, ThreeDaysLaterThePeriodClosesOnTheMapAndOnTheChallengeMap) {
    OpenWith(SavedRun{});
    harness.advanceClock(kPeriodLength);
    harness.wait(2.0);
    EXPECT_EQ(State(ChallengeStatePeriod), -1) << "the display's countdown closed it";

    // The period is opened anew because the display has just closed it; this time the challenge
    // map has to notice the end.
    OpenWith(SavedRun{});
    ASSERT_NE(EnterChallenge(), nullptr);
    harness.advanceClock(kPeriodLength);
    // Long enough for the countdown to notice the end, for the 1.2 s delay and for the change of
    // scene.
    harness.wait(3.0);
    EXPECT_EQ(Challenge(), nullptr);
    EXPECT_EQ(State(ChallengeStatePeriod), -1);
}

TEST_F(ChallengeFlow, TheHostShowsTheChallengeMapWithItsPressPaths) {
    OpenWith(SavedRun{2, 7, 12, 1, 1});
    ChallengeChooseLevel* map = EnterChallenge();
    ASSERT_NE(map, nullptr);
    // The gift has to be up before the view is taken, or its press path would be absent from the
    // text.
    harness.wait(2.5);
    RegisterChallengeHostCommands();
    const std::string view = pelmora::ChallengeViewText(harness);
    // "gifts 1/2" means one claimed of two reached. The time is matched only up to the hours, 72
    // less the one already gone, since minutes and seconds run on during the waits.
    for (const char* part : {"board 2", "hearts 2", "next level 7", "wins 12", "gifts 1/2", "free runs 1", "time left 70:",
                             "level 6  cleared  press 22/2/6", "level 7  next  press 22/2/7", "level 10  locked  gift",
                             "back  press 22/6/1", "gift offered  press 22/223/2/1"})
        EXPECT_NE(view.find(part), std::string::npos) << part << "\n" << view;
    EXPECT_NE(pelmora::renderScreenText(harness.runningScene()).find("[challenge]"), std::string::npos);
    // The dump is matched by exact fragments, so a change in its key names, key order or spacing
    // breaks this check.
    const std::string dump = pelmora::DumpChallenge(harness);
    for (const char* part : {"\"board\":2", "\"next\":7", "\"runsLeft\":1", "\"offer\":\"gift\"",
                             "{\"level\":7,\"state\":\"next\",\"gift\":false,\"path\":\"22/2/7\"}"})
        EXPECT_NE(dump.find(part), std::string::npos) << part << "\n" << dump;
}

TEST_F(ChallengeFlow, TheTerminalOutlinesThePopupAndTheRewardWithTheirButtons) {
    // One run shown against two left brings the pop-up, and no hearts with level 4 next brings the
    // reward behind it, so one saved state covers both dialogs.
    OpenWith(SavedRun{0, 4, 3, 0, 2}, 500, 1);
    ASSERT_TRUE(Press(kChallengeButton));
    harness.wait(1.5);
    ASSERT_NE(Popup(), nullptr);
    std::string screen = pelmora::renderScreenText(harness.runningScene());
    EXPECT_NE(screen.find("[dialog 89/803"), std::string::npos) << screen;
    EXPECT_NE(screen.find(kPopupClose), std::string::npos) << screen;
    EXPECT_NE(screen.find(kPopupPlay), std::string::npos) << screen;
    // The pop-up's way out is its close button, not Play, which would lead further in.
    EXPECT_EQ(Popup()->PlainWayOut(), harness.find(kPopupClose));
    ASSERT_TRUE(Press(kPopupPlay));
    harness.wait(1.5);
    ASSERT_NE(Reward(), nullptr);
    screen = pelmora::renderScreenText(harness.runningScene());
    EXPECT_NE(screen.find("[dialog 22/800"), std::string::npos) << screen;
    EXPECT_NE(screen.find(kCollect), std::string::npos) << screen;
    // While the reward is up the way out is its collect button rather than the map's back button.
    EXPECT_EQ(Challenge()->PlainWayOut(), harness.find(kCollect));
}
