// The level record handed to the Java side: its members by mode, what it resets and keeps, the
// coins it reports, and the kinds that send nothing.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <utility>
#include <vector>

#include "game/order_shop/order_shop_visit.h"
#include "tests/game/shell/shell_test_env.h"

namespace {

// Takes the place of the Java side: it registers its own LevelResultCount on the bridge and
// collects what GlobalData sends. A test triggers a send and then calls Sent(), which hands over
// the documents and empties the list, so each look sees just what came since the last one.
class LevelStatisticsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        engine::JavaBridge::instance().registerMethod(
            kPelmoraJavaClass, "LevelResultCount", "(ILjava/lang/String;)V",
            [this](const std::vector<engine::JavaArg>& args) -> engine::JavaResult {
                // The signature promises an int and a string, in that order. at() and std::get
                // throw if a call brings fewer arguments or other types, so a wrong call cannot
                // pass as an empty record.
                sent_.emplace_back(std::get<int>(args.at(0)), std::get<std::string>(args.at(1)));
                return {};
            });
    }
    // The documents sent since the last look, with their kinds.
    std::vector<std::pair<int, std::string>> Sent() { return std::exchange(sent_, {}); }

    std::vector<std::pair<int, std::string>> sent_;
};

}  // namespace

TEST_F(LevelStatisticsTest, TheLevelRecordSendsTheSlotsOfItsModeAndSetsThemBack) {
    struct Case {
        int mode;
        int javaKind;
        unsigned members;
        const char* last;
        const char* slot13;
        // Slots are sent in order, so normal mode's 23 members cover slots 0 to 22. Slot 23 does
        // not go out and keeps 23 + 1 = 24. Challenge mode sends it as the last member and sets it
        // back to 0.
        int slot23After;
    } cases[] = {{ModeNormal, 1, 23, "is_PauseQuit", "Current_Life", 24},
                 {ModeChallenge, 2, 24, "ChallengeTime", "Flower_Life", 0}};
    GlobalData* data = GlobalData::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        data->SetModeOfGame(c.mode);
        // setTotalCoin takes a change, not a total: a player with 200 coins gets 577 here and ends
        // at 777.
        data->setTotalCoin(777 - data->getTotalCoin());
        // Each slot holds its own number plus 1, so a value in the document tells which slot it
        // came from: slot 13 reads 14 and slot 22 reads 23.
        for (int slot = 0; slot < kLevelCountSlots; ++slot) data->SetLevelCountResult(slot, slot + 1);
        data->SendLevelCountResult(LevelReportLevel);
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].first, c.javaKind);
        rapidjson::Document doc;
        doc.Parse(sent[0].second.c_str());
        ASSERT_TRUE(doc.IsObject()) << sent[0].second;
        EXPECT_EQ(doc.MemberCount(), c.members);
        EXPECT_STREQ((doc.MemberEnd() - 1)->name.GetString(), c.last);
        EXPECT_EQ(doc["level_id"].GetInt(), 1);
        EXPECT_EQ(doc[c.slot13].GetInt(), 14);
        EXPECT_EQ(doc["Total_Coin"].GetInt(), 777);  // the coins now, whatever the slot held
        EXPECT_EQ(doc["is_PauseQuit"].GetInt(), 23);
        EXPECT_EQ(sent[0].second.find(' '), std::string::npos);  // compact
        // The last slot is left out of the loop because its outcome depends on the mode.
        for (int slot = 0; slot < kLevelCountSlots - 1; ++slot) EXPECT_EQ(data->GetLevelCountResult(slot), 0) << slot;
        EXPECT_EQ(data->GetLevelCountResult(LevelCountChallengeTime), c.slot23After);
    }
}

TEST_F(LevelStatisticsTest, OtherKindsSendNothingAndKeepTheRecord) {
    GlobalData* data = GlobalData::instance();
    data->SetLevelCountResult(LevelCountLeftMoves, 4);
    // Kinds 2 and 4 do reach the Java side, as the challenge record and the purchase document, but
    // they are not valid arguments here. With nothing sent, nothing is reset either.
    for (int kind : {0, 2, 4, 9}) data->SendLevelCountResult(kind);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(data->GetLevelCountResult(LevelCountLeftMoves), 4);
}

namespace {

// The member names of a document, in order, and its values.
struct Members {
    // The two lists run in parallel: names[i] belongs to values[i]. The order is kept because the
    // tests compare whole lists and look values up by position.
    std::vector<std::string> names;
    std::vector<int> values;
};
Members Parse(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    Members out;
    // Text that is not a JSON object gives two empty lists, so the callers' comparison of names or
    // size fails instead of reading past the end.
    if (!doc.IsObject()) return out;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        out.names.emplace_back(it->name.GetString());
        // A value that is not an int is stored as -1 to keep the positions in step.
        out.values.push_back(it->value.IsInt() ? it->value.GetInt() : -1);
    }
    return out;
}

// The position of a name is the number of the counter slot it carries, so inserting or moving an
// entry here shifts the expected values as well.
const std::vector<std::string> kStuckNames = {
    "Level_Id",         "c_PlayTime",       "c_Life",           "Total_Coin",      "ContinueWin",
    "BeginTool1_Total", "BeginTool2_Total", "BeginTool3_Total", "GameTool1_Total", "GameTool2_Total",
    "GameTool3_Total",  "Press_Quit",       "Press_Buy",        "Buy_Success"};

}  // namespace

TEST_F(LevelStatisticsTest, TheSharedCountersGoUnderTheNamesOfTheirKindAndAreSetBack) {
    std::vector<std::string> relife = kStuckNames;
    // The relife document has another name in slot 4 and four more at the end, which makes 18
    // members for slots 0 to 17.
    relife[4] = "Relife_Time";
    for (const char* name : {"Pay_Coin", "Watch_Video", "SuperValue_Show", "SuperValue_Quit"})
        relife.emplace_back(name);
    struct Case {
        int kind;
        std::vector<std::string> names;
    } cases[] = {
        {LevelReportOrderShop,
         {"CustmerNum", "Custmer_Creating", "FinishOrder_Angry", "FinishOrder_Smile", "FinishOrder_Happy",
          "Finish_Drinking", "Finish_Cake", "BillCreate_Video", "BillCreate_Coin", "BillFresh_Video",
          "BillFresh_Cost", "Food_CanBeMake", "Enter_Window", "c_Level"}},
        {LevelReportMission, {"Mission_Type", "Current_Key"}},
        {LevelReportStuckOffer, kStuckNames},
        {LevelReportWelcomePack, kStuckNames},
        {LevelReportRelife, relife},
    };
    GlobalData* data = GlobalData::instance();
    // Index 40 makes the level in play 41. "Level_Id" is still expected to be 1, the value of its
    // slot, so for these kinds the number has to come from the counter.
    data->setCurrentLevel(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Every slot is filled again for each case, because the send before it has set some of
        // them back to 0.
        for (int slot = 0; slot < GlobalData::kBillCountSlots; ++slot)
            data->SetBillCountResult(slot, slot + 1);
        data->SendLevelCountResult(c.kind);
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].first, c.kind);
        EXPECT_EQ(sent[0].second.find(' '), std::string::npos);  // compact
        const Members doc = Parse(sent[0].second);
        EXPECT_EQ(doc.names, c.names);
        for (std::size_t i = 0; i < doc.values.size(); ++i) {
            // Slot 13 was given 14, but the order shop puts a level in its place.
            if (c.kind == LevelReportOrderShop && i == 13) continue;  // the visit's level, below
            EXPECT_EQ(doc.values[i], static_cast<int>(i) + 1) << doc.names[i];
        }
        // What went out reads 0; the counters the kind does not carry keep their values.
        for (int slot = 0; slot < GlobalData::kBillCountSlots; ++slot) {
            // The mission document has two names, for example, so slots 0 and 1 read 0 afterwards
            // and slot 2 still reads 3.
            const int expected = slot < static_cast<int>(c.names.size()) ? 0 : slot + 1;
            EXPECT_EQ(data->GetBillCountResult(slot), expected) << slot;
        }
    }
}

TEST_F(LevelStatisticsTest, TheOrderShopReportsTheLevelOfItsVisitAndFlushesTheStore) {
    struct Case {
        const char* what;
        int enterWindow;
        int cLevel;
    } cases[] = {
        {"opened from the map: the newest level", 0, 17},
        {"opened from a level: the level in play", 3, 9},
    };
    GlobalData* data = GlobalData::instance();
    // The two levels are set apart so that the document shows which one was used: 17 is the
    // newest, and index 8 is level 9.
    data->SetLevelOfCurrent(17);
    data->setCurrentLevel(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data->SetBillCountResult(12, c.enterWindow);
        // A value that neither case expects: it shows that whatever slot 13 held is replaced and
        // does not go out.
        data->SetBillCountResult(13, 555);
        // Taken after the counters are set, so that the difference belongs to the send alone.
        const unsigned flushes = engine::KeyValueStore::instance().flushCount();
        data->SendLevelCountResult(LevelReportOrderShop);
        EXPECT_EQ(engine::KeyValueStore::instance().flushCount(), flushes + 1);
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        const Members doc = Parse(sent[0].second);
        ASSERT_EQ(doc.values.size(), 14u);
        EXPECT_EQ(doc.values[12], c.enterWindow);
        EXPECT_EQ(doc.values[13], c.cLevel);
    }
}

TEST_F(LevelStatisticsTest, WithoutTheJavaMethodEveryDocumentIsDroppedAndItsCountersStillReset) {
    // Removes the method that SetUp registered, which leaves the bridge with nobody to call.
    engine::JavaBridge::instance().clear();
    GlobalData* data = GlobalData::instance();
    for (int kind : {LevelReportOrderShop, LevelReportMission, LevelReportStuckOffer, LevelReportWelcomePack,
                     LevelReportRelife}) {
        SCOPED_TRACE(kind);
        for (int slot = 0; slot < GlobalData::kBillCountSlots; ++slot) data->SetBillCountResult(slot, 5);
        const unsigned flushes = engine::KeyValueStore::instance().flushCount();
        data->SendLevelCountResult(kind);
        // Slots 0 and 1 are checked because the mission document, the shortest one, carries no
        // others.
        EXPECT_EQ(data->GetBillCountResult(0), 0);
        EXPECT_EQ(data->GetBillCountResult(1), 0);
        // The order shop's visit still ends with the store on disk.
        EXPECT_EQ(engine::KeyValueStore::instance().flushCount(),
                  flushes + (kind == LevelReportOrderShop ? 1 : 0));
    }
    data->SetLevelCountResult(LevelCountLeftMoves, 4);
    data->SendLevelCountResult(LevelReportLevel);
    // The level record is reset without a receiver too, so its counts are lost and do not run on
    // into the next level.
    EXPECT_EQ(data->GetLevelCountResult(LevelCountLeftMoves), 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(LevelStatisticsTest, AnOrderShopVisitSendsOnlyItsOwnCountsOnceWhateverWayTheShopIsLeft) {
    GlobalData* data = GlobalData::instance();
    data->SetLevelOfCurrent(12);
    data->setCurrentLevel(6);
    struct Case {
        // A visit opened from the map reports the newest level, 12. One opened from a level
        // reports the level in play, index 6 + 1 = 7.
        int windowType;
        int level;
    } cases[] = {{WindowTypeMap, 12}, {WindowTypeEnterLevel, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowType);
        // Counts another screen left behind are not the visit's.
        data->SetBillCountResult(0, 9);
        data->SetBillCountResult(11, 4);
        // A new visit for each case, still closed, so that the Leave() before Open() is tested
        // both times.
        OrderShopVisit visit;
        visit.Leave();  // never opened: nothing
        EXPECT_TRUE(Sent().empty());
        visit.Open(c.windowType);
        // One count made during the visit. It is read and added to as a screen would do it, and
        // comes out as 1 if Open() has left the slot at 0.
        data->SetBillCountResult(4, data->GetBillCountResult(4) + 1);
        visit.Leave();  // the close
        visit.Leave();  // the scene change that follows
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].first, LevelReportOrderShop);
        const Members doc = Parse(sent[0].second);
        ASSERT_EQ(doc.values.size(), 14u);
        // Slots 0 and 11 are expected to be 0 although they held 9 and 4 before: Open() has to
        // clear the leftovers.
        std::vector<int> expected(14, 0);
        expected[4] = 1;  // "FinishOrder_Happy"
        expected[12] = c.windowType;
        expected[13] = c.level;
        EXPECT_EQ(doc.values, expected);
        EXPECT_FALSE(visit.IsOpen());
    }
}

namespace {

// A text member of a document, or "-" when it has none.
std::string TextMember(const std::string& text, const char* name) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    // The return type copies the text before the document that owns it is destroyed.
    return doc.IsObject() && doc.HasMember(name) && doc[name].IsString() ? doc[name].GetString() : "-";
}

}  // namespace

TEST_F(LevelStatisticsTest, ThePurchaseDocumentLabelsItsWindowAndProductAndDescribesThePlayer) {
    struct Case {
        // The window and the product are labelled separately. A window without a label, such as
        // -1, 9 or 19, becomes "CanNot_Know", while a product without one drops two members.
        // Product 16 has two labels: opened from window 2 it gets the "BeginLevel" one, from
        // window 12 the plain one.
        int windowType, product, inShop;
        const char* window;
        const char* type;  // "-": no "Iap_Type" and no "Iap_Pay"
        int pay;
    } cases[] = {
        {0, 1, 0, "Choose_Level", "Beginner_Pack", 2},
        {4, 8, 0, "Relife", "BuyCoin_1000", 1},
        {6, 13, 0, "Bill_DeleteOrder", "BuyCoin_150000", 80},
        {7, 9, 0, "Bill_CreateOrder", "BuyCoin_6000", 5},
        {9, 7, 0, "CanNot_Know", "-", 0},
        {18, 18, 0, "ZeltPassLayer", "ZeltPass_Pack", 5},
        {17, 0, 0, "ChallengeLevel_Pay", "-", 0},
        {-1, 19, 0, "CanNot_Know", "-", 0},
        {19, 26, 0, "CanNot_Know", "-", 0},
        {3, 15, 1, "ShopTable", "SuperValue_InShop", 2},
        {2, 16, 0, "BeginStuck_Buy", "SuperValue_Pack_BeginLevel", 2},
        {12, 16, 0, "Life_Buy", "SuperValue_Pack", 2},
        {5, 25, 0, "Misson_Daily", "DailyOffer_0.99", 1},
    };
    GlobalData* data = GlobalData::instance();
    data->SetModeOfGame(ModeNormal);
    data->setLifeNum(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowType) + "/" + std::to_string(c.product));
        // The document goes out at once, with no counters to fill first.
        data->SendIapResult(c.windowType, c.product, c.inShop);
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].first, 4);
        EXPECT_EQ(TextMember(sent[0].second, "Iap_Window"), c.window);
        EXPECT_EQ(TextMember(sent[0].second, "Iap_Type"), c.type);
        const Members doc = Parse(sent[0].second);
        const bool labelled = std::string(c.type) != "-";
        std::vector<std::string> names = {"Iap_Window"};
        // The expected order is built the same way for both shapes: the two product members stand
        // directly after the window or are missing together.
        if (labelled) names.insert(names.end(), {"Iap_Type", "Iap_Pay"});
        names.insert(names.end(), {"c_Group", "c_Coin", "c_Level", "c_Life", "BeginTool_1", "BeginTool_2",
                                   "BeginTool_3", "GameTool_1", "GameTool_2", "GameTool_3"});
        EXPECT_EQ(doc.names, names);
        if (labelled) {
            // Position 2 is "Iap_Pay". Positions 0 and 1 are texts and read -1 here.
            EXPECT_EQ(doc.values[2], c.pay);
        }
        // "c_Life" is the fourth of the player's members. They start at position 3 with a label
        // and at 1 without, which gives 6 or 4.
        EXPECT_EQ(doc.values[labelled ? 6 : 4], 4);  // the lives in normal mode
    }
}
