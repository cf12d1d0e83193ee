// "dump state": every in-memory field under its member name.
#include <rapidjson/document.h>

#include "shell_test_env.h"

using DumpState = ShellTest;

TEST_F(DumpState, FieldsAppearUnderTheirMemberNames) {
    GlobalData* g = GlobalData::instance();
    g->SetFrameSize(1080, 2400);
    g->SetSizeFit(0, 132);
    g->setWindowType(WindowTypeLevelBoard);
    // The frame size, the size fit and the window type are set before this call and are still
    // expected in the dump, so loading must leave them alone.
    g->LoadPlayerData();
    g->setCurrentLevel(6);
    LevelData d;
    d.m_iTargetNum[1] = 12;
    g->setCurrentLevelData(d);

    rapidjson::Document doc;
    doc.Parse(g->DumpStateJson().c_str());
    // The lookups below need a parsed object, as rapidjson asserts when a member is missing or has
    // another type. These checks stop the test first.
    ASSERT_FALSE(doc.HasParseError());
    ASSERT_TRUE(doc.IsObject());

    EXPECT_EQ(doc["m_iWindowType"].GetInt(), 2);
    EXPECT_EQ(doc["m_iSizeFit"][0].GetInt(), 0);
    EXPECT_EQ(doc["m_iSizeFit"][1].GetInt(), 132);
    EXPECT_DOUBLE_EQ(doc["m_fFrameSize"][0].GetDouble(), 1080.0);
    EXPECT_DOUBLE_EQ(doc["m_fFrameSize"][1].GetDouble(), 2400.0);
    EXPECT_EQ(doc["m_iModeOfGame"].GetInt(), 1);
    // Setting the current level to 6 does not move m_iLevelOfCurrent, which stays at 1.
    EXPECT_EQ(doc["m_iCurrentLevel"].GetInt(), 6);
    EXPECT_EQ(doc["m_iLevelOfCurrent"].GetInt(), 1);
    EXPECT_EQ(doc["m_iQianBi"].GetInt(), 200);
    EXPECT_TRUE(doc["m_BackMusicFlag"].GetBool());
    EXPECT_EQ(doc["m_iDailyLevelQuest"].Size(), 46u);
    EXPECT_EQ(doc["m_iZeltPassReward"].Size(), 2u);
    EXPECT_EQ(doc["m_iZeltPassReward"][1].Size(), 31u);
    EXPECT_EQ(doc["m_iCinemaData"][0][0].GetInt(), 2);
    EXPECT_EQ(doc["m_vPositionList"].Size(), 4u);
    EXPECT_EQ(doc["m_vDrinkingList"].Size(), 10u);
    EXPECT_EQ(doc["m_CurrentLevelData"]["m_iTargetNum"][1].GetInt(), 12);
    // Nothing was saved, so this is the clock's time at loading.
    EXPECT_EQ(doc["m_uTimeRecord"].GetUint(), unsigned(kTestEpoch));
    EXPECT_TRUE(doc.HasMember("m_iLevelCountResult"));
    EXPECT_TRUE(doc.HasMember("m_iBillCountResult"));
}

TEST_F(DumpState, ValuesReadAtEveryUseShowWhatTheirGettersWouldReadWithoutReadingThem) {
    Store().setIntegerForKey("m_iRecordMonth", 4);
    Store().setIntegerForKey("m_iRecordDay", 9);
    Store().setIntegerForKey("Mode1_Level", 12);
    GlobalData* g = Restart();
    // Counted after the restart and compared before the getters run, so the check covers the dump
    // alone. Showing the default of an absent value must not store it.
    const unsigned sets = Store().setCount();

    rapidjson::Document doc;
    doc.Parse(g->DumpStateJson().c_str());
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_EQ(doc["m_iRecordMonth"].GetInt(), 4);
    EXPECT_EQ(doc["m_iRecordDay"].GetInt(), 9);
    EXPECT_EQ(doc["m_iDayReward"].GetInt(), 1);  // absent: the streak's first day
    EXPECT_EQ(doc["m_iDailyMissonTotal"].GetInt(), 2);
    EXPECT_EQ(Store().setCount(), sets);

    // The getters read the same.
    EXPECT_EQ(g->GetTimeRecordMonth(), 4);
    EXPECT_EQ(g->GetTimeRecordDay(), 9);
    EXPECT_EQ(g->GetTheDayReward(), 1);
    EXPECT_EQ(g->getDailyMissonTotal(), 2);
}

TEST_F(DumpState, TheFrameGivesTheScaleFit) {
    GlobalData* g = GlobalData::instance();
    // The scale is height divided by width. Until a frame is set, 800 by 480 stands in; 1536 by
    // 2048 then gives about 1.33.
    EXPECT_FLOAT_EQ(g->GetScaleFit(), 800.0f / 480.0f);  // no frame recorded yet
    g->SetFrameSize(1536, 2048);
    EXPECT_FLOAT_EQ(g->GetScaleFit(), 2048.0f / 1536.0f);
    g->SetSizeFit(60, 0);
    EXPECT_EQ(g->GetSizeFit(0), 60);
    EXPECT_EQ(g->GetSizeFit(1), 0);
    // An index past the two entries reads 0.
    EXPECT_EQ(g->GetSizeFit(7), 0);
}
