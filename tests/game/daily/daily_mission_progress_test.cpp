// The progress of a daily mission, as the missions window, the end board and the map's badge
// read it.
#include "game/daily/daily_mission_progress.h"

#include <gtest/gtest.h>

#include "engine/services/key_value_store.h"
#include "engine/testing/harness.h"
#include "game/shell/global_data.h"

class DailyMissionProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::HarnessOptions options;
        options.assetRoots = {PELMORA_ASSET_DIR};
        ASSERT_TRUE(harness_.boot(options));
        GlobalData::ResetForTests();
        engine::KeyValueStore::instance().setIntegerForKey("Mode1_Level", 17);
        data_ = GlobalData::instance();
        data_->LoadPlayerData();
    }
    void TearDown() override {
        harness_.shutdown();
        GlobalData::ResetForTests();
    }
    engine::Harness harness_;
    GlobalData* data_ = nullptr;
};

TEST_F(DailyMissionProgressTest, ProgressIsTheValueUpToTheTarget) {
    struct Case {
        int value, target, progress, percent;
    } cases[] = {{3, 5, 3, 60}, {9, 2, 2, 100}, {0, 0, 0, 0}, {5, 5, 5, 100}, {1, 3, 1, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " of " << c.target);
        const int progress = DailyMissionProgress(c.value, c.target);
        EXPECT_EQ(progress, c.progress);
        EXPECT_EQ(DailyMissionPercent(progress, c.target), c.percent);
    }
}

TEST_F(DailyMissionProgressTest, TheEndBoardStoresTodaysMissionsOnly) {
    // Mission slots: type, progress, target, the day's counter of the type, the stored progress
    // after the win. Type 0 counts the newest level (17); slot 2 lies past today's missions.
    struct Slot {
        int type, progress, target, counter, expect;
    } slots[] = {{4, 1, 5, 3, 3}, {0, 0, 19, 0, 17}, {7, 1, 9, 4, 1}};
    for (int i = 0; i < 3; ++i) {
        data_->setDailyMissonType(i, 0, slots[i].type);
        data_->setDailyMissonType(i, 1, slots[i].progress);
        data_->setDailyMissonType(i, 2, slots[i].target);
        if (slots[i].type != 0) data_->setDailyLevelQuest(slots[i].type, slots[i].counter);
    }
    StoreDailyMissionProgress(2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(data_->getDailyMissonType(i, 1), slots[i].expect) << i;
    // A second win stores the same min(counter, target): the day's total is not added again.
    StoreDailyMissionProgress(2);
    EXPECT_EQ(data_->getDailyMissonType(0, 1), 3);
    // A mission whose counter passed its target stores the target.
    data_->setDailyLevelQuest(4, 40);
    StoreDailyMissionProgress(1);
    EXPECT_EQ(data_->getDailyMissonType(0, 1), 5);
}
