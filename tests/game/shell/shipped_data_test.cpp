// The data files that ship with the game are valid for their readers.
#include <numeric>

#include "engine/assets/plist.h"
#include "engine/base/format.h"
#include "shell_test_env.h"

namespace {

// Reads the shipped files through the game's own loaders and parsers, so a malformed entry shows
// up here as a wrong count or range.
class ShippedData : public ShellTest {
protected:
    void SetUp() override {
        // The base goes first because it points the search path at the test files. In the other
        // order those would be read instead of the shipped ones.
        ShellTest::SetUp();
        engine::FileUtils::instance().setSearchPaths({PELMORA_ASSET_DIR});
    }
    static std::vector<int> Ints(const engine::Value& v) {
        std::vector<int> out;
        // The game's own parser, so the counts checked are the ones the game gets.
        GlobalData::TransferStringToIntArr(v.asString(), out);
        return out;
    }
};

}  // namespace

// pages[d] is the number of buttons on page d, and positions is one flat run of x, y pairs for all
// pages. Pages are stacked 800 apart, so a button on page 2 needs a y between 1600 and 2400.
TEST_F(ShippedData, TheLevelMapLayoutPlacesEveryButtonOnItsPage) {
    GlobalData* g = Loaded();
    const std::vector<int> pages = g->GetLevelChoosePosition(0);
    const std::vector<int> positions = g->GetLevelChoosePosition(1);
    ASSERT_EQ(pages.size(), 15u);
    const int buttons = std::accumulate(pages.begin(), pages.end(), 0);
    ASSERT_GE(buttons, 15);
    // Stops the test before the loop could index past the end.
    ASSERT_EQ(positions.size(), 2u * buttons);
    int b = 0;
    for (int d = 0; d < 15; ++d) {
        // b is not reset per page, since the pairs continue from one page to the next.
        for (int j = 0; j < pages[d]; ++j, ++b) {
            const int x = positions[2 * b], y = positions[2 * b + 1];
            EXPECT_GT(x, 40) << b;
            EXPECT_LT(x, 440) << b;
            EXPECT_GT(y, 800 * d) << b;
            EXPECT_LT(y, 800 * (d + 1)) << b;
        }
    }
}

TEST_F(ShippedData, TheMapDecorationsComeInGroupsOfFourPerPage) {
    const engine::ValueMap map = engine::readPlistDictionary("LevelChooseScene.plist");
    const engine::ValueVector& list = engine::valueAt(map, "MapList").asValueVector();
    const std::vector<int> perPage = Ints(engine::valueAt(map, "MapAniNum"));
    ASSERT_EQ(perPage.size(), 15u);
    ASSERT_FALSE(list.empty());
    ASSERT_EQ(list.size() % 4, 0u);
    ASSERT_EQ(std::accumulate(perPage.begin(), perPage.end(), 0) * 4u, list.size());
    // k moves by four per decoration: a point, a name, a number, and a fourth value not checked
    // here. The sum asserted above makes it end exactly at the list's end.
    std::size_t k = 0;
    for (int d = 0; d < 15; ++d) {
        for (int i = 0; i < perPage[d]; ++i, k += 4) {
            const auto point = engine::parsePointText(list[k].asString());
            ASSERT_TRUE(point.has_value()) << list[k].asString();
            // A decoration may lie on the lower edge of its page, unlike a button, whose bounds
            // are strict.
            EXPECT_GE(point->y, 800.0f * d);
            EXPECT_LT(point->y, 800.0f * (d + 1));
            EXPECT_FALSE(list[k + 1].asString().empty());
            EXPECT_LE(engine::formatName64("Export/%s0.plist", list[k + 1].asString().c_str()).size(), 63u);
            EXPECT_GE(list[k + 2].asInt(), 0);
        }
    }
}

TEST_F(ShippedData, TheOrderShopFileHoldsPricesRecipesAndOrders) {
    GlobalData* g = Loaded();
    const engine::ValueMap food = engine::readPlistDictionary("OrderShop/FoodList.plist");
    const engine::ValueVector& prices = engine::valueAt(food, "PriceList").asValueVector();
    ASSERT_EQ(prices.size(), 2u);
    for (const engine::Value& p : prices) EXPECT_EQ(Ints(p).size(), 10u);
    for (int kind : {1, 2}) {
        const auto recipes = g->getFoodDataVec(kind);
        for (const auto& r : recipes) {
            // Four pairs and a closing value. The first number of each pair must be 0 to 13, and
            // the last value at least 1.
            ASSERT_EQ(r.size(), 9u);
            for (int pair = 0; pair < 4; ++pair) {
                EXPECT_GE(r[2 * pair], 0);
                EXPECT_LE(r[2 * pair], 13);
            }
            EXPECT_GE(r[8], 1);
        }
        EXPECT_NE(recipes[0][0], 0) << "the first dish of a kind needs a material";
    }
    const engine::ValueVector& bills = engine::valueAt(food, "BillList").asValueVector();
    ASSERT_GE(bills.size(), 5u);
    for (const engine::Value& b : bills) {
        const std::vector<int> order = Ints(b);
        // One leading number, then three places for dishes. A place holds 0, 1 to 10 or 21 to 30,
        // so 15 fails.
        ASSERT_EQ(order.size(), 4u);
        EXPECT_GE(order[0], 1);
        EXPECT_LE(order[0], 7);
        for (int place = 1; place < 4; ++place) {
            const int dish = order[place];
            EXPECT_TRUE(dish == 0 || (dish >= 1 && dish <= 10) || (dish >= 21 && dish <= 30)) << dish;
        }
    }
    // Reads the first orders again through GlobalData, which checks the loaded copy as well as the
    // file.
    for (int s = 0; s < 4; ++s) EXPECT_GE(g->getFoodBillData(s, 0), 1);
}
