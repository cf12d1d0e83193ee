// The report card of the order shop, opened on a stand-in for the shop and driven by presses:
// the row each tab shows, the tab switches, the way out, and that it writes nothing.
#include "game/order_shop/bill_daily_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/services/key_value_store.h"
#include "engine/testing/harness.h"
#include "game/shell/bill_daily_stats.h"
#include "game/shell/global_data.h"

using namespace engine;

namespace {

// Builds a scene with a bare layer in the shop's place, fills rows of the shared GlobalData, opens
// a BillDailyRecord on that layer and reads back the nodes it shows. Nodes are found by paths of
// tags from the running scene, so these constants must match the tags given in SetUp and Open.
// Each test stores its data before the window opens. The harness's waits and steps carry the
// animations: the board comes in within 0.3 s and has left 0.35 s after a close.
constexpr int kShopTag = 50;
constexpr int kRecordTag = 800;
const std::string kRecord = "50/800";
// Ends in a slash so that a button's tag can be appended: "2" gives 50/800/10/1/2. Buttons 1 and 2
// switch tabs and 3 closes.
const std::string kMenu = kRecord + "/10/1/";

class BillDailyRecordTest : public ::testing::Test {
protected:
    // GlobalData is one instance for the whole process, so it is reset here and again in TearDown
    // to keep one test's rows out of the next. The player data is loaded before the scene runs.
    void SetUp() override {
        GlobalData::ResetForTests();
        HarnessOptions options;
        options.assetRoots = {PELMORA_ASSET_DIR};
        ASSERT_TRUE(harness.boot(options));
        GlobalData::ResetForTests(false);
        GlobalData::instance()->LoadPlayerData();
        Scene* scene = Scene::create();
        shop = Layer::create();
        scene->addChild(shop, 0, kShopTag);
        ASSERT_TRUE(harness.runScene(scene));
    }
    void TearDown() override {
        harness.shutdown();
        GlobalData::ResetForTests();
    }

    // Yesterday's row holds 100 + field and the all-time row 200 + field, after `days` days.
    static void FillRecord(int days) {
        // The two bases differ so that a wrong row shows up at once: field 3 reads 103 for
        // yesterday and 203 for all time.
        GlobalData* data = GlobalData::instance();
        for (int field = 0; field < kBillStatFields; ++field) {
            data->SetBillDailyDataRecord(BillStatYesterday, field, 100 + field, 0);
            data->SetBillDailyDataRecord(BillStatAllTime, field, 200 + field, 0);
        }
        // Index 1 of the daily record is the day count that the window prints in its label 5.
        data->SetBillDailyRecord(1, days);
    }
    BillDailyRecord* Open() {
        BillDailyRecord* record = BillDailyRecord::create();
        if (record) record->OpenOn(shop, 4, kRecordTag);
        harness.wait(0.3);
        return record;
    }
    // Looks the window up by tag each time instead of keeping Open's pointer, so it gives null
    // once a closed window has left the shop.
    BillDailyRecord* Record() const {
        return dynamic_cast<BillDailyRecord*>(shop->getChildByTag(kRecordTag));
    }
    void Press(const std::string& path) {
        std::string error;
        ASSERT_TRUE(harness.press(path, &error)) << error;
    }
    // The lines of the list: each panel's picture and value, top to bottom.
    std::vector<std::pair<std::string, std::string>> Lines() const {
        // Searches the list depth first, with a stack of its own, for the node tagged kLinesTag
        // and reads that node's children as panels. A missing list or layer gives an empty result,
        // so callers check for 11 lines before they index.
        std::vector<std::pair<std::string, std::string>> lines;
        Node* list = harness.find(kRecord + "/10/4");
        if (!list) return lines;
        std::vector<Node*> pending{list};
        Node* layer = nullptr;
        while (!pending.empty() && !layer) {
            Node* node = pending.back();
            pending.pop_back();
            if (node->getTag() == BillDailyRecord::kLinesTag) layer = node;
            for (Node* child : node->getChildren()) pending.push_back(child);
        }
        if (!layer) return lines;
        for (Node* panel : layer->getChildren()) {
            std::string picture, value;
            for (Node* child : panel->getChildren()) {
                if (auto* sprite = dynamic_cast<Sprite*>(child)) picture = sprite->getPictureName();
                if (auto* label = dynamic_cast<Label*>(child)) value = label->getString();
            }
            lines.emplace_back(picture, value);
        }
        return lines;
    }

    Harness harness;
    Layer* shop = nullptr;
};

}  // namespace

TEST_F(BillDailyRecordTest, ItOpensOnYesterdayAndEachTabShowsItsRowLineByLine) {
    FillRecord(6);
    ASSERT_NE(Open(), nullptr);
    Label* day = dynamic_cast<Label*>(harness.find(kRecord + "/10/5"));
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->getString(), "6");

    struct Tab {
        const char* press;  // the tab button pressed to reach it; none for the first
        int row;
        const char* firstPicture;
        int otherTab;  // the tag of the button then shown
        float buttonX;
    } tabs[] = {
        {nullptr, 1, "OrderShop/RecordLayer/Checklist_Score.png", 2, 285},
        {"2", 2, "OrderShop/RecordLayer/Checklist_HighestScore.png", 1, 140},
        {"1", 1, "OrderShop/RecordLayer/Checklist_Score.png", 2, 285},  // back, with a fresh list
    };
    Node* previousList = nullptr;
    for (const Tab& tab : tabs) {
        SCOPED_TRACE(tab.row);
        if (tab.press) Press(kMenu + tab.press);
        ASSERT_NE(Record(), nullptr);
        EXPECT_EQ(Record()->Tab(), tab.row);
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 11u);
        EXPECT_EQ(lines[0].first, tab.firstPicture);
        EXPECT_EQ(lines[9].first, "OrderShop/RecordLayer/Checklist_Lucky customer.png");
        EXPECT_EQ(lines[10].first, "OrderShop/RecordLayer/Checklist_Rate.png");
        for (int field = 0; field < kBillStatFields; ++field)
            EXPECT_EQ(lines[field].second, std::to_string(100 * tab.row + field)) << field;
        Node* button = harness.find(kMenu + std::to_string(tab.otherTab));
        ASSERT_NE(button, nullptr);
        EXPECT_FLOAT_EQ(button->getPositionX(), tab.buttonX);
        // The menu holds just the button of the tab not shown: with otherTab 2, button 3 - 2 = 1
        // must be absent.
        EXPECT_EQ(harness.find(kMenu + std::to_string(3 - tab.otherTab)), nullptr);
        Node* list = harness.find(kRecord + "/10/4");
        // The first pass compares with null and so checks that the list exists; later passes check
        // that the switch built a new list node.
        EXPECT_NE(list, previousList);
        previousList = list;
    }
}

TEST_F(BillDailyRecordTest, TheFirstOpeningOfADayShowsWhatTheRollOverComputed) {
    GlobalData* data = GlobalData::instance();
    data->SetBillDailyDataRecord(BillStatToday, BillStatFast, 0, 2);
    data->SetBillDailyDataRecord(BillStatToday, BillStatMedium, 0, 1);
    data->SetBillDailyDataRecord(BillStatToday, BillStatCoins, 0, 40);
    // Rolls the day over by hand before the window opens. The 80 and the 5 expected below are
    // stored by no line here; the roll-over works them out from today's row.
    data->SetBillDailyDataClear();
    ASSERT_NE(Open(), nullptr);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[BillStatScore].second, "80");
    EXPECT_EQ(lines[BillStatCoins].second, "40");
    EXPECT_EQ(lines[BillStatFastRate].second, "5");
    Press(kMenu + "2");
    const auto allTime = Lines();
    ASSERT_EQ(allTime.size(), 11u);
    EXPECT_EQ(allTime[BillStatScore].second, "80");  // the best day
    EXPECT_EQ(allTime[BillStatFast].second, "2");    // the running total
}

TEST_F(BillDailyRecordTest, TheCloseTakesOnePressAndTheWindowWritesNothing) {
    FillRecord(1);
    // Counted after FillRecord, so its writes are left out; the equal count at the end covers
    // opening, a tab switch and the close.
    const unsigned sets = KeyValueStore::instance().setCount();
    BillDailyRecord* record = BillDailyRecord::create();
    ASSERT_NE(record, nullptr);
    // Opened without the Open helper, whose wait would skip the moment when there is no way out
    // yet.
    record->OpenOn(shop, 4, kRecordTag);
    EXPECT_EQ(record->PlainWayOut(), nullptr);  // the board is still coming in
    harness.wait(0.3);
    Node* close = record->PlainWayOut();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close, harness.find(kMenu + "3"));
    Press(kMenu + "2");
    Press(kMenu + "3");
    EXPECT_EQ(Record()->PlainWayOut(), nullptr);
    harness.step();
    std::string error;
    // The result is ignored because a refused press is as good as one without effect; the tab
    // staying at 2 is what counts.
    harness.press(kMenu + "3", &error);  // shrinking: nothing more happens
    harness.press(kMenu + "1", &error);
    EXPECT_EQ(Record()->Tab(), 2);
    harness.wait(0.35);
    EXPECT_EQ(Record(), nullptr);
    EXPECT_EQ(KeyValueStore::instance().setCount(), sets);
}
