// The daily missions board over the level map, through real touches and clock moves: claims pay
// keys and boxes once each, refreshes are charged once, the cycle renews past 86400 s, missions
// count from played levels, and the board hands back to its opener by its window type.
#include "game/daily/misson_daily_layer.h"

#include <rapidjson/document.h>

#include <sstream>

#include "app/board_commands.h"
#include "app/terminal_view.h"
#include "engine/scene/label.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/ui_button.h"
#include "engine/testing/fake_java.h"
#include "engine/testing/host_registry.h"
#include "game/map/map_popups.h"
#include "tests/game/map/map_env.h"

using namespace engine;

namespace {

constexpr const char* kBoard = "89/802";
constexpr const char* kClose = "89/802/1/61/1";
constexpr const char* kBoxClaim = "89/802/1/224/1";

std::string Claim(int record) {
    return "89/802/1/60/" + std::to_string(record + 1);
}
std::string Refresh(int record) {
    return "89/802/1/60/" + std::to_string(55 + record);
}

// The five seeded missions saved as such (a saved first target keeps the first-run seed from
// being written over them): type, target and kind per record.
std::vector<std::pair<std::string, int>> SavedMissions(int firstKind = 2) {
    const int records[5][3] = {{0, 10, firstKind}, {3, 300, 1}, {25, 2, 1}, {30, 4, 1}, {39, 2, 1}};
    std::vector<std::pair<std::string, int>> saved;
    for (int i = 0; i < 5; ++i) {
        const std::string record = "DailyMissonType_" + std::to_string(i) + "_";
        saved.push_back({record + "0", records[i][0]});
        saved.push_back({record + "2", records[i][1]});
        saved.push_back({record + "3", records[i][2]});
    }
    saved.push_back({"DailyMissonType_0_5", 2});
    return saved;
}

// Every mission complete at newest level 12, all of kind 1.
std::vector<std::pair<std::string, int>> AllCompleteOfKindOne() {
    std::vector<std::pair<std::string, int>> saved = SavedMissions(1);
    for (const auto& value : std::vector<std::pair<std::string, int>>{{"Mode1_Level", 12},
                                                                      {"MISSION_QUEST_3", 300},
                                                                      {"MISSION_QUEST_25", 2},
                                                                      {"MISSION_QUEST_30", 4},
                                                                      {"MISSION_QUEST_39", 2}})
        saved.push_back(value);
    return saved;
}

}  // namespace

class MissionsFlow : public MapFlow {
protected:
    MissonDailyLayer* Board() const { return dynamic_cast<MissonDailyLayer*>(harness.find(kBoard)); }
    void Press(const std::string& path) {
        std::string error;
        ASSERT_TRUE(harness.press(path, &error)) << error;
    }
    // The missions button on the map, and the board's entrance.
    void OpenBoard() {
        Press("89/3/35");
        harness.wait(1.0);
        ASSERT_NE(Board(), nullptr) << "the missions board is not up";
    }
    void CloseBoard() {
        Press(kClose);
        harness.wait(1.0);
        ASSERT_EQ(Board(), nullptr) << "the missions board did not close";
    }
    // A claim's key flies 1.4 s and the bar steps 0.3 s.
    void ClaimAndLand(int record) {
        Press(Claim(record));
        harness.wait(2.0);
    }
    // The open box's claim button comes after 1.3 s and grows in 0.3 s.
    void ClaimTheOpenBox() {
        harness.wait(1.7);
        Press(kBoxClaim);
        harness.wait(1.2);
    }
    static int Coins() { return GlobalData::instance()->getTotalCoin(); }
    static int Quest(int counter) { return GlobalData::instance()->getDailyLevelQuest(counter); }
    static int Record(int record, int field) {
        return GlobalData::instance()->getDailyMissonType(record, field);
    }
    static std::string Text(Node* node) {
        auto* label = dynamic_cast<Label*>(node);
        return label ? label->getString() : "";
    }
    std::string Countdown() const {
        std::string shown;
        for (int i = 1; i <= 5; ++i) shown += Text(harness.find("89/802/1/63/" + std::to_string(i)));
        return shown;
    }
    static std::vector<std::string> MissionReports() {
        std::vector<std::string> reports;
        for (const FakeJava::Call& call : FakeJava::instance().calls())
            if (call.method == "LevelResultCount" && call.args.size() == 2 && call.args[0] == JavaArg(5))
                if (const auto* text = std::get_if<std::string>(&call.args[1])) reports.push_back(*text);
        return reports;
    }
};

TEST_F(MissionsFlow, TheButtonOpensTheBoardOnTheSeededMissionsAndTheCloseBringsTheColumnsBack) {
    OpenMap({{"Mode1_Level", 12}});
    OpenBoard();
    EXPECT_EQ(Board()->WindowType(), WindowTypeMap);
    // The first opening starts the first cycle now and keeps the seeded missions and counters.
    EXPECT_GE(Stored("MissonGift_0"), kStart);
    EXPECT_LE(Stored("MissonGift_0"), Clock::instance().now());
    EXPECT_EQ(Record(1, 0), MissionQuestFruit1);
    EXPECT_EQ(Record(0, 2), 10);
    // The seeded level mission is complete at newest level 12; the others are not.
    auto* first = dynamic_cast<ui::Button*>(harness.find(Claim(0)));
    auto* second = dynamic_cast<ui::Button*>(harness.find(Claim(1)));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->isEnabled());
    EXPECT_FALSE(second->isEnabled());
    EXPECT_EQ(first->getNormalFile(), "DailyQuest_Claim_1.png") << "the seeded first mission is of kind 2";
    EXPECT_NE(harness.find("89/802/1/3334"), nullptr) << "no claim tip on the complete mission";
    EXPECT_EQ(Text(harness.find("89/802/1/62/1")), "0");
    // The countdown shows 23:59:59 one second into the cycle.
    bool seen = false;
    for (int frame = 0; frame < 150 && !seen; ++frame) {
        seen = Countdown() == "23:59:59";
        harness.step();
    }
    EXPECT_TRUE(seen) << Countdown();
    EXPECT_EQ(Board()->PlainWayOut(), first);

    Node* menuButton = harness.find("89/3/35");
    CloseBoard();
    harness.wait(0.5);
    ASSERT_NE(menuButton, nullptr);
    EXPECT_LT(menuButton->getPositionX(), harness.visibleSize().width) << "the side columns stayed out";
}

TEST_F(MissionsFlow, AKindTwoClaimFromNothingOpensTheLivesBoxThenTheCoinsBoxAndNothingWhileInFlight) {
    OpenMap({{"Mode1_Level", 12}, {"MISSION_QUEST_3", 300}, {"m_iQianBi", 50}, {"LifeLimit_time", 0}});
    OpenBoard();
    FakeJava::instance().takeCallsJson();
    Press(Claim(0));
    harness.wait(0.3);
    // While the key flies: another claim, a refresh and the close do nothing.
    Press(Claim(1));
    Press(kClose);
    harness.wait(0.2);
    EXPECT_EQ(Record(0, 4), 1);
    EXPECT_EQ(Record(1, 4), 0) << "a second claim went through while a key flew";
    EXPECT_FALSE(Board()->IsClosing());
    EXPECT_EQ(Board()->PlainWayOut(), nullptr);
    harness.wait(1.5);
    EXPECT_EQ(Stored("MissonGift_1"), 40);
    EXPECT_EQ(Board()->Keys(), 40);
    EXPECT_EQ(MissionReports(), std::vector<std::string>{R"({"Mission_Type":0,"Current_Key":0})"});
    // Both lower boxes are reached: the 40-key box opens first, and the close waits for it.
    ASSERT_NE(harness.find("89/802/1/222"), nullptr) << "no box opened";
    EXPECT_NE(harness.find("89/802/1/105/22"), nullptr);
    EXPECT_NE(harness.find("89/802/1/106/22"), nullptr);
    Press(kClose);
    EXPECT_FALSE(Board()->IsClosing());
    harness.wait(1.7);
    ASSERT_NE(Board()->PlainWayOut(), nullptr);
    EXPECT_EQ(Board()->PlainWayOut(), harness.find(kBoxClaim));
    // Two presses of the box's claim pay once.
    Press(kBoxClaim);
    Press(kBoxClaim);
    EXPECT_EQ(GlobalData::instance()->getLifeNum(), -1);
    EXPECT_EQ(GlobalData::instance()->getLifeLimitTime(), 900u);
    EXPECT_EQ(Coins(), 50);
    harness.wait(0.5);
    EXPECT_EQ(harness.find(kBoxClaim), nullptr);
    // The 20-key box opens 0.7 s after the claim and pays 100 coins, once.
    ClaimTheOpenBox();
    EXPECT_EQ(Coins(), 150);
    EXPECT_EQ(Text(harness.find("89/802/2")->getChildren().back()), "150");
    EXPECT_EQ(harness.find("89/802/1/222"), nullptr);
    EXPECT_EQ(GlobalData::instance()->getLifeLimitTime(), 900u);

    // The next claim (20 to 60 keys) reaches no box.
    ClaimAndLand(1);
    EXPECT_EQ(Board()->Keys(), 60);
    EXPECT_EQ(harness.find("89/802/1/222"), nullptr);
    EXPECT_FALSE(Board()->IsBusy());
    CloseBoard();
}

TEST_F(MissionsFlow, KindOneClaimsOpenTheCoinsBoxTheLivesBoxAndTheGrandBoxInTurn) {
    std::vector<std::pair<std::string, int>> saved = AllCompleteOfKindOne();
    saved.push_back({"m_iQianBi", 0});
    saved.push_back({"LifeLimit_time", 3000});
    OpenMap(saved);
    OpenBoard();
    const unsigned infiniteFrom = GlobalData::instance()->getLifeInfiniteRecord();
    struct Step {
        int keys;
        bool box;
        int coins;
    } steps[] = {{20, true, 100}, {40, true, 100}, {60, false, 100}, {80, false, 100}, {100, true, 300}};
    int materials = 0;
    for (int slot = 0; slot < 12; ++slot) materials += GlobalData::instance()->getMaterialNum(slot);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(testing::Message() << "claim " << i + 1);
        ClaimAndLand(i);
        EXPECT_EQ(Board()->Keys(), steps[i].keys);
        EXPECT_EQ(harness.find("89/802/1/222") != nullptr, steps[i].box);
        if (steps[i].box) ClaimTheOpenBox();
        EXPECT_EQ(Coins(), steps[i].coins);
        EXPECT_EQ(Record(i, 4), 1);
    }
    // The lives box left the running window as it was; the grand box gave five times 2 materials.
    EXPECT_EQ(GlobalData::instance()->getLifeNum(), -1);
    EXPECT_EQ(GlobalData::instance()->getLifeLimitTime(), 3000u);
    EXPECT_EQ(GlobalData::instance()->getLifeInfiniteRecord(), infiniteFrom);
    int after = 0;
    for (int slot = 0; slot < 12; ++slot) after += GlobalData::instance()->getMaterialNum(slot);
    EXPECT_EQ(after - materials, 10);
    EXPECT_EQ(MissionReports().size(), 5u);
    for (int j = 0; j < 3; ++j)
        EXPECT_NE(harness.find("89/802/1/" + std::to_string(105 + j) + "/22"), nullptr);
    // Nothing is left to claim: the bot's way out is the close.
    EXPECT_EQ(Board()->PlainWayOut(), harness.find(kClose));
    CloseBoard();
}

TEST_F(MissionsFlow, ARefreshIsChargedOnceAndTwoUseUpTheCycles) {
    OpenMap({{"Mode1_Level", 5}, {"m_iQianBi", 400}});
    Answer("GetVideoADStatus", "1");
    OpenBoard();
    ASSERT_NE(harness.find(Refresh(1)), nullptr);
    FakeJava::instance().takeCallsJson();
    Press(Refresh(1));
    harness.wait(0.4);
    ASSERT_NE(harness.find("89/802/1/4000"), nullptr);
    EXPECT_EQ(Board()->PlainWayOut(), harness.find("89/802/1/4000/1/3")) << "the bot closes a refresh board";
    // Two presses within the board's 0.17 s shrink charge 400 once.
    Press("89/802/1/4000/1/2");
    Press("89/802/1/4000/1/2");
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(FakeJava::instance().countCalls("UmengBuyCount"), 1u);
    harness.wait(0.5);
    EXPECT_EQ(harness.find("89/802/1/4000"), nullptr);
    EXPECT_EQ(Record(0, 5), 1);
    EXPECT_EQ(Record(1, 3), 1);
    EXPECT_EQ(Record(1, 4), 0);
    EXPECT_TRUE(DailyMissionTypeValid(Record(1, 0)));
    EXPECT_EQ(Record(1, 2), DailyMissionTarget(Record(1, 0), 1, 5, 0));

    // Without the coins the coin button opens the coin shop over the board; nothing is spent.
    Press(Refresh(2));
    harness.wait(0.4);
    Press("89/802/1/4000/1/2");
    harness.wait(0.5);
    ASSERT_NE(harness.find("89/802/105"), nullptr);
    EXPECT_EQ(GlobalData::instance()->getWindowType(), WindowTypeMissonDaily);
    EXPECT_EQ(Record(0, 5), 1);
    Press("89/802/105/1/1");
    harness.wait(1.0);
    ASSERT_EQ(harness.find("89/802/105"), nullptr);

    // The second refresh by video; it uses the cycle's last and the refresh buttons go.
    Press("89/802/1/4000/1/1");
    harness.wait(3.0);
    EXPECT_EQ(harness.find("89/802/1/4000"), nullptr);
    EXPECT_EQ(Record(0, 5), 0);
    EXPECT_EQ(Quest(MissionQuestVideo), 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(harness.find(Refresh(i)), nullptr) << i;
    CloseBoard();
}

TEST_F(MissionsFlow, TheCycleRenewsPast86400SecondsOnly) {
    OpenMap({{"Mode1_Level", 12}, {"MISSION_QUEST_3", 120}});
    OpenBoard();
    const int start = Stored("MissonGift_0");
    ClaimAndLand(0);
    ClaimTheOpenBox();
    ClaimTheOpenBox();
    CloseBoard();
    // Up to 86400 s after the start the missions stay; the countdown reaches 0:00:00.
    harness.advanceClock(static_cast<double>(start + 86390 - Clock::instance().now()));
    OpenBoard();
    bool zeroShown = false;
    while (Clock::instance().now() - start <= 86400) {
        ASSERT_EQ(Stored("MissonGift_0"), start);
        ASSERT_EQ(Board()->Keys(), 40);
        zeroShown = zeroShown || Countdown() == "0:00:00";
        harness.step();
    }
    EXPECT_TRUE(zeroShown);
    EXPECT_EQ(Quest(MissionQuestFruit1), 120);
    // The check at 86401 s starts a new cycle while the board is up.
    harness.wait(1.1);
    EXPECT_EQ(Stored("MissonGift_0"), start + 86401);
    EXPECT_EQ(Board()->Keys(), 0);
    EXPECT_EQ(Stored("MissonGift_1"), 0);
    EXPECT_EQ(Quest(MissionQuestFruit1), 0);
    EXPECT_EQ(Record(0, 5), 2);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Record(i, 3), 1) << i;
        EXPECT_EQ(Record(i, 4), 0) << i;
        EXPECT_NE(harness.find(Refresh(i)), nullptr) << i;
    }
    EXPECT_EQ(harness.find("89/802/1/105/22"), nullptr) << "a box kept its ready mark";
    CloseBoard();
}

TEST_F(MissionsFlow, AKindTwoClaimFrom20To60KeysOpensTheLivesBox) {
    std::vector<std::pair<std::string, int>> saved = SavedMissions();
    for (const auto& value : std::vector<std::pair<std::string, int>>{
             {"Mode1_Level", 12}, {"MissonGift_1", 20}, {"m_iQianBi", 0}, {"LifeLimit_time", 0}})
        saved.push_back(value);
    OpenMap(saved);
    OpenBoard();
    EXPECT_NE(harness.find("89/802/1/105/22"), nullptr) << "the 20-key box has no ready mark";
    EXPECT_EQ(harness.find("89/802/1/106/22"), nullptr);
    ClaimAndLand(0);
    EXPECT_EQ(Board()->Keys(), 60);
    ASSERT_NE(harness.find("89/802/1/222"), nullptr) << "the 40-key box did not open";
    EXPECT_NE(harness.find("89/802/1/106/22"), nullptr);
    ClaimTheOpenBox();
    EXPECT_EQ(GlobalData::instance()->getLifeLimitTime(), 900u);
    EXPECT_EQ(Coins(), 0) << "the 20-key box paid again";
    harness.wait(1.5);
    EXPECT_EQ(harness.find("89/802/1/222"), nullptr) << "a box opened that the step did not reach";
    EXPECT_FALSE(Board()->IsBusy());
}

TEST_F(MissionsFlow, ATouchSendsTheTipAwayAndAVideoEndingAfterItsBoardClosedRefreshesNothing) {
    OpenMap({{"Mode1_Level", 12}});
    Answer("GetVideoADStatus", "1");
    OpenBoard();
    harness.wait(1.0);
    ASSERT_NE(harness.find("89/802/1/3334"), nullptr);
    harness.tap(Vec2(20, 20));  // outside the board
    harness.wait(0.5);
    EXPECT_EQ(harness.find("89/802/1/3334"), nullptr) << "the claim tip stayed";

    const int type = Record(1, 0);
    Press(Refresh(1));
    harness.wait(0.4);
    Press("89/802/1/4000/1/1");  // the video starts; the refresh board is closed while it plays
    Press("89/802/1/4000/1/3");
    harness.wait(3.0);
    EXPECT_EQ(Quest(MissionQuestVideo), 1) << "the watched video is not counted";
    EXPECT_EQ(Record(1, 0), type);
    EXPECT_EQ(Record(0, 5), 2);
    EXPECT_EQ(harness.find("89/802/1/4000"), nullptr);
}

TEST_F(MissionsFlow, ANewCycleWaitsForTheKeyInFlight) {
    OpenMap({{"Mode1_Level", 12}, {"m_iQianBi", 0}});
    OpenBoard();
    const int start = Stored("MissonGift_0");
    Press(Claim(0));
    harness.advanceClock(86401);
    harness.wait(2.0);
    // The key landed on the old cycle's bar and its boxes open; the cycle waits for them.
    EXPECT_EQ(Stored("MissonGift_0"), start);
    EXPECT_EQ(Stored("MissonGift_1"), 40);
    ClaimTheOpenBox();
    ClaimTheOpenBox();
    EXPECT_EQ(Coins(), 100);
    harness.wait(1.5);
    EXPECT_NE(Stored("MissonGift_0"), start);
    EXPECT_EQ(Stored("MissonGift_1"), 0);
    EXPECT_EQ(Board()->Keys(), 0);
}

TEST_F(MissionsFlow, SavedValuesOutOfRangeAreMendedWhenTheBoardOpens) {
    std::vector<std::pair<std::string, int>> saved = SavedMissions();
    for (const auto& value : std::vector<std::pair<std::string, int>>{{"Mode1_Level", 12},
                                                                      {"DailyMissonType_2_0", 77},
                                                                      {"DailyMissonType_3_3", 9},
                                                                      {"MissonGift_1", 250}})
        saved.push_back(value);
    OpenMap(saved);
    OpenBoard();
    EXPECT_TRUE(DailyMissionTypeValid(Record(2, 0)));
    EXPECT_EQ(Record(2, 3), 1);
    EXPECT_EQ(Record(2, 2), DailyMissionTarget(Record(2, 0), 1, 12, 0));
    EXPECT_EQ(Record(3, 3), 1);
    EXPECT_EQ(Stored("MissonGift_1"), 100);
    // At 100 keys a claim marks the mission but adds nothing and sends no report.
    FakeJava::instance().takeCallsJson();
    ClaimAndLand(0);
    EXPECT_EQ(Record(0, 4), 1);
    EXPECT_EQ(Board()->Keys(), 100);
    EXPECT_TRUE(MissionReports().empty());
    EXPECT_EQ(harness.find("89/802/1/222"), nullptr);
    CloseBoard();
}

TEST_F(MissionsFlow, MissionsCountFromPlayedLevels) {
    // The mission of record 1: one first win of the newest level.
    std::vector<std::pair<std::string, int>> saved = SavedMissions();
    for (const auto& value : std::vector<std::pair<std::string, int>>{
             {"Mode1_Level", 8}, {"DailyMissonType_1_0", MissionQuestLv}, {"DailyMissonType_1_2", 1}})
        saved.push_back(value);
    OpenMap(saved);
    RegisterBoardHostCommands();
    OpenBoard();
    auto* claim = dynamic_cast<ui::Button*>(harness.find(Claim(1)));
    ASSERT_NE(claim, nullptr);
    EXPECT_FALSE(claim->isEnabled());
    CloseBoard();

    Node* level = LevelNode(7);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(harness.tapNode(level));
    harness.wait(2.5);
    const CommandFunction* autoplay = HostRegistry::instance().findCommand("autoplay");
    ASSERT_NE(autoplay, nullptr);
    CommandResult played = (*autoplay)(harness, {"1"});
    ASSERT_TRUE(played.ok) << played.error;
    rapidjson::Document result;
    result.Parse(played.output.substr(0, played.output.find('\n')).c_str());
    ASSERT_TRUE(result.IsObject() && result["won"].GetBool()) << played.output;
    for (int i = 0; i < 20 && !(Map() && Show()); ++i) {
        harness.press("89/10/20/3");
        harness.wait(0.5);
    }
    harness.wait(2.5);
    ASSERT_NE(Show(), nullptr);
    EXPECT_EQ(Quest(MissionQuestLv), 1);

    OpenBoard();
    EXPECT_EQ(Record(1, 1), 1);
    claim = dynamic_cast<ui::Button*>(harness.find(Claim(1)));
    ASSERT_NE(claim, nullptr);
    EXPECT_TRUE(claim->isEnabled());
    ClaimAndLand(1);
    EXPECT_EQ(Board()->Keys(), 20);
}

TEST_F(MissionsFlow, TheBotClaimsEverythingForFreeAndCloses) {
    std::vector<std::pair<std::string, int>> saved = AllCompleteOfKindOne();
    saved.push_back({"m_iQianBi", 0});
    OpenMap(saved);
    OpenBoard();
    for (int n = 0; n < 200 && Board(); ++n) {
        if (Node* next = Board()->PlainWayOut()) {
            ASSERT_TRUE(harness.tapNode(next));
        }
        harness.wait(0.25);
    }
    EXPECT_EQ(Board(), nullptr) << "the bot did not get out";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Record(i, 4), 1) << i;
    EXPECT_EQ(Stored("MissonGift_1"), 100);
    EXPECT_EQ(Coins(), 300);
}

// The board over an opener that records what it is told, for the hand-over by window type.
namespace {
class RecordingDisplay : public Layer, public MapDisplayCalls {
public:
    static RecordingDisplay* create() {
        auto* d = new RecordingDisplay();
        d->init();
        d->autorelease();
        return d;
    }
    void ButtonShowMove() override { calls.push_back("ButtonShowMove"); }
    void UpdateLifeNum(int lives) override { calls.push_back("UpdateLifeNum " + std::to_string(lives)); }
    void SetCheckMenuNum() override { calls.push_back("SetCheckMenuNum"); }
    void SpeciaOfferCallBack(int) override {}
    void SpeciaOfferCallBack(int, int) override {}
    void GiftRewardsCallBack(int) override {}
    void StartScheduleCheck() override {}
    void GoToTinyValuePack(int step) override { calls.push_back("GoToTinyValuePack " + std::to_string(step)); }
    std::vector<std::string> calls;
};
}  // namespace

TEST_F(MissionsFlow, ClosedTheBoardHandsBackByItsWindowType) {
    struct Case {
        int windowType;
        std::vector<std::string> calls;
    } cases[] = {
        {WindowTypeDailyPopup, {"SetCheckMenuNum", "GoToTinyValuePack 1"}},
        {WindowTypeMap, {"SetCheckMenuNum", "ButtonShowMove"}},
        {WindowTypeLevelBoard, {"SetCheckMenuNum"}},
    };
    OpenMap({{"Mode1_Level", 5}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowType);
        RecordingDisplay* display = RecordingDisplay::create();
        Show()->addChild(display, 20, 77);
        GlobalData::instance()->setWindowType(c.windowType);
        ASSERT_TRUE(OpenMapPopup(MapPopup::DailyMissions, display, display));
        harness.wait(1.0);
        ASSERT_NE(harness.find("89/77/802"), nullptr);
        // A coin shop opened from the board leaves the board's own window type for its close.
        GlobalData::instance()->setWindowType(WindowTypeMissonDaily);
        Press("89/77/802/1/61/1");
        Press("89/77/802/1/61/1");
        harness.wait(1.0);
        EXPECT_EQ(harness.find("89/77/802"), nullptr);
        EXPECT_EQ(display->calls, c.calls);
        display->removeFromParent();
    }
}

TEST_F(MissionsFlow, TheTerminalOutlineShowsTheBoardFirstWithItsPressPaths) {
    OpenMap(AllCompleteOfKindOne());
    OpenBoard();
    const std::string outline = pelmora::renderScreenText(harness.runningScene(), 80);
    EXPECT_EQ(outline.find("[dialog 89/802"), 0u) << outline;
    for (const char* path : {"89/802/1/61/1", "89/802/1/60/1", "89/802/1/60/5", "89/802/1/105"})
        EXPECT_NE(outline.find(path), std::string::npos) << path;
}
