// The level record handed to the Java side: its members by mode, what it resets and keeps, the
// coins it reports, and the kinds that send nothing.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/game/shell/shell_test_env.h"

namespace {

class LevelStatisticsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        engine::JavaBridge::instance().registerMethod(
            kPelmoraJavaClass, "LevelResultCount", "(ILjava/lang/String;)V",
            [this](const std::vector<engine::JavaArg>& args) -> engine::JavaResult {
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
        int slot23After;
    } cases[] = {{ModeNormal, 1, 23, "is_PauseQuit", "Current_Life", 24},
                 {ModeChallenge, 2, 24, "ChallengeTime", "Flower_Life", 0}};
    GlobalData* data = GlobalData::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        data->SetModeOfGame(c.mode);
        data->setTotalCoin(777 - data->getTotalCoin());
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
        for (int slot = 0; slot < kLevelCountSlots - 1; ++slot) EXPECT_EQ(data->GetLevelCountResult(slot), 0) << slot;
        EXPECT_EQ(data->GetLevelCountResult(LevelCountChallengeTime), c.slot23After);
    }
}

TEST_F(LevelStatisticsTest, OtherKindsSendNothingAndKeepTheRecord) {
    GlobalData* data = GlobalData::instance();
    data->SetLevelCountResult(LevelCountLeftMoves, 4);
    for (int kind : {0, 2, 4, 9}) data->SendLevelCountResult(kind);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(data->GetLevelCountResult(LevelCountLeftMoves), 4);
}
