/*
 * Checks what a product hands out by calling the grant functions directly, with no store in
 * between, and comparing the player's data before and after. GlobalData and the fake Java bridge
 * are singletons that carry over from one loop round to the next, so the tests compare differences
 * or first reset the values they are about to judge. The later tests go through the map's grant,
 * which also puts the purchase-complete board on the opener and calls the opener back, and those
 * calls are compared as an ordered list.
 */
#include "game/shop/product_goods.h"

#include "engine/services/clock.h"
#include "game/shell/game_constants.h"
#include "game/shop/buy_success_layer.h"
#include "tests/game/shop/shop_env.h"

namespace {

// One reading of the counters a grant can move. Two readings are subtracted, so balances may pile
// up from row to row without disturbing the check.
struct Stock {
    int coins, hammer, bomb, arrow, ball, bees, quest;
    unsigned int lifeLength;
    int adShow;
};

// The list fills Stock by position, so a new field has to go in at the same place in both. Two
// swapped ints would still compile and would compare the wrong counters.
Stock Read() {
    GlobalData* d = GlobalData::instance();
    return {d->getTotalCoin(),
            d->getToolNum(ToolHammer),
            d->getToolNum(ToolRainbowBomb),
            d->getSpecialToolNum(0),
            d->getSpecialToolNum(1),
            d->getSpecialToolNum(2),
            d->getDailyLevelQuest(MissionQuestBuyBooster),
            d->getLifeLimitTime(),
            d->getAdShow()};
}

}  // namespace

TEST_F(ShopTest, EveryProductGivesTheGoodsOfItsRow) {
    struct Row {
        int product;
        int coins, hammer, bomb, arrow, ball, bees, quest;
        unsigned int lifeSeconds;
        bool adsOff;
    };
    // One row per product, holding the expected increase of each counter. Product 4, for instance,
    // adds 29000 coins, six of each tool, one step of the booster quest and 7200 seconds of
    // unlimited lives, and turns the ads off.
    const Row rows[] = {
        {1, 1500, 0, 0, 1, 1, 1, 1, 0, false},          {2, 6000, 0, 0, 2, 2, 2, 1, 0, true},
        {3, 13000, 3, 3, 3, 3, 3, 1, 0, true},          {4, 29000, 6, 6, 6, 6, 6, 1, 7200, true},
        {5, 72000, 14, 14, 14, 14, 14, 1, 21600, true}, {6, 150000, 30, 30, 30, 30, 30, 1, 43200, true},
        {7, 0, 0, 0, 0, 0, 0, 0, 21600, true},          {8, 1000, 0, 0, 0, 0, 0, 0, 0, false},
        {9, 6000, 0, 0, 0, 0, 0, 0, 0, true},           {10, 13000, 0, 0, 0, 0, 0, 0, 0, true},
        {11, 29000, 0, 0, 0, 0, 0, 0, 0, true},         {12, 78000, 0, 0, 0, 0, 0, 0, 0, true},
        {13, 150000, 0, 0, 0, 0, 0, 0, 0, true},        {14, 0, 0, 0, 3, 3, 3, 0, 0, true},
        {15, 3000, 0, 0, 3, 3, 3, 0, 7200, false},      {16, 4000, 0, 0, 3, 3, 3, 0, 7200, true},
        {17, 5500, 2, 0, 2, 2, 2, 0, 7200, true},       {18, 2000, 0, 0, 0, 0, 0, 0, 0, true},
        {19, 20000, 8, 8, 12, 12, 12, 0, 7200, true},   {21, 1500, 0, 0, 1, 1, 1, 0, 7200, false},
        {22, 4000, 0, 0, 2, 2, 2, 0, 7200, true},       {23, 9000, 0, 0, 3, 3, 3, 0, 7200, true},
        {24, 2000, 1, 1, 1, 1, 1, 0, 0, true},          {25, 1000, 1, 1, 0, 1, 0, 0, 7200, true},
    };
    GlobalData* data = GlobalData::instance();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.product);
        // A row that sells ad removal leaves -1 behind. Without this reset the next row that
        // should keep the ads, such as 8 after 7, would read that old -1.
        data->setAdShow(1);
        // Empties the record of Java calls, so the counts below belong to this one grant.
        engine::FakeJava::instance().takeCallsJson();
        const Stock before = Read();
        const GivenGoods given = GiveProductGoods(r.product);
        const Stock after = Read();
        EXPECT_TRUE(given.given);
        EXPECT_EQ(after.coins - before.coins, r.coins);
        EXPECT_EQ(after.hammer - before.hammer, r.hammer);
        EXPECT_EQ(after.bomb - before.bomb, r.bomb);
        EXPECT_EQ(after.arrow - before.arrow, r.arrow);
        EXPECT_EQ(after.ball - before.ball, r.ball);
        EXPECT_EQ(after.bees - before.bees, r.bees);
        EXPECT_EQ(after.quest - before.quest, r.quest);
        // The length adds up over the rows: row 5 puts its 21600 on top of the 7200 that row 4
        // granted, and the difference is still the row's own value.
        EXPECT_EQ(after.lifeLength - before.lifeLength, r.lifeSeconds);
        EXPECT_EQ(given.lifeSeconds, r.lifeSeconds);
        EXPECT_EQ(after.adShow, r.adsOff ? -1 : 1);
        EXPECT_EQ(engine::FakeJava::instance().countCalls("GoogleRemoveBanner"), r.adsOff ? 1u : 0u);
        // The coin record is sent for a real amount only; rows 7 and 14 give no coins and must not
        // report a gain of zero.
        EXPECT_EQ(engine::FakeJava::instance().countCalls("ShuShuRecordCoinADD"), r.coins > 0 ? 1u : 0u);
        if (r.lifeSeconds > 0) {
            // -1 is the life count that stands for unlimited lives, not a number of lives left.
            EXPECT_EQ(data->getLifeNum(), -1);
        }
    }
}

TEST_F(ShopTest, NoGoodsOutsideTheProductRange) {
    // 0 and 26 lie directly beside the products 1 to 25, so an off-by-one in the range check shows
    // up here; -3 covers a negative index.
    for (int product : {-3, 0, 26}) {
        SCOPED_TRACE(product);
        const Stock before = Read();
        EXPECT_FALSE(GiveProductGoods(product).given);
        const Stock after = Read();
        EXPECT_EQ(after.coins, before.coins);
        EXPECT_EQ(after.arrow, before.arrow);
        EXPECT_EQ(after.adShow, before.adShow);
        EXPECT_EQ(ProductGoodsOf(product), nullptr);
    }
}

TEST_F(ShopTest, TheSafePaysBetweenThreeAndFiveThousandAndEndsEmpty) {
    struct Case {
        int safe, paid;
    };
    GlobalData* data = GlobalData::instance();
    // The payment is the saved amount held between 3000 and 5000: 2500 is raised to 3000, 4200
    // stays as it is, and even an empty safe pays 3000.
    for (const Case c : {Case{2500, 3000}, Case{5000, 5000}, Case{4200, 4200}, Case{0, 3000}}) {
        SCOPED_TRACE(c.safe);
        // The setter is used as an addition: adding the negated balance brings the safe to 0, and
        // the next line adds the case's amount.
        data->setSafeCoin(-data->getSafeCoin());
        data->setSafeCoin(c.safe);
        // Cleared in each round so that the 7 read at the end must come from this grant and not
        // from the round before.
        data->setBuyType(0);
        const int coins = data->getTotalCoin();
        EXPECT_EQ(GiveProductGoods(ProductSafeBuy).coins, c.paid);
        EXPECT_EQ(data->getTotalCoin(), coins + c.paid);
        EXPECT_EQ(data->getSafeCoin(), 0);
        EXPECT_EQ(data->getBuyType(), 7);
    }
}

TEST_F(ShopTest, TheSeasonPassActivationRaisesTheLivesToEight) {
    GlobalData* data = GlobalData::instance();
    // The activation flag starts at 0, so the 1 read at the end proves that the grant set it.
    data->setZeltPassData(1, 0);
    GiveProductGoods(ProductZeltPassPack);
    EXPECT_EQ(data->getLifeMax(), 8);
    // The current lives are filled up to the new maximum as well; raising the maximum alone would
    // leave the player below 8.
    EXPECT_EQ(data->getLifeNum(), 8);
    EXPECT_EQ(data->getZeltPassData(1), 1);
}

TEST_F(ShopTest, TheWelcomePackIsSoldOutByItsGoodsWhereverItWasBought) {
    GlobalData* data = GlobalData::instance();
    data->setWelcomePackFlag(1);
    // Another pack must leave the flag at 1, which ties the 0 below to the super value pack and
    // not to just any grant.
    GiveProductGoods(ProductBeginnerPack);
    EXPECT_EQ(data->getWelcomePackFlag(), 1);
    GiveProductGoods(ProductSuperValuePack);
    EXPECT_EQ(data->getWelcomePackFlag(), 0);
}

TEST_F(ShopTest, UnlimitedLivesStartAWindowOrLengthenTheOneRunning) {
    GlobalData* data = GlobalData::instance();
    const unsigned int now = static_cast<unsigned int>(engine::Clock::instance().now());
    // A zero start and a zero length mean that no window is running, so the first grant has to
    // start one at the current time.
    data->setLifeInfiniteRecord(0);
    data->setLifeLimitTime(0);
    GrantUnlimitedLifeTime(7200);
    EXPECT_EQ(data->getLifeInfiniteRecord(), now);
    EXPECT_EQ(data->getLifeLimitTime(), 7200u);
    EXPECT_EQ(data->getLifeNum(), -1);

    // 100 seconds later the 7200-second window is still open, so the second grant adds its length
    // to it: 28800 seconds counted from the first start.
    harness.advanceClock(100);
    GrantUnlimitedLifeTime(21600);
    EXPECT_EQ(data->getLifeInfiniteRecord(), now);  // the running window keeps its start
    EXPECT_EQ(data->getLifeLimitTime(), 7200u + 21600u);
}

TEST_F(ShopTest, TheMapGrantShowsTheBoardAndRestoresTheColumnsOnlyWhenAsked) {
    struct Case {
        int product, restore;
        std::vector<std::string> calls;
        int windowTypeAfter;
    };
    // The calls are compared in order: the lives come before the coins, and the columns return
    // last. Asking for the restore is not enough for the safe, whose row has restore 1 and still
    // expects no ButtonShowMove and an unchanged window type.
    const Case cases[] = {
        {ProductBeginnerPack, 1, {"SetCoinNewNum", "ButtonShowMove"}, WindowTypeMap},
        {ProductBeginnerPack, 0, {"SetCoinNewNum"}, WindowTypeDailyPopup},
        {ProductSafeBuy, 1, {"SetCoinNewNum"}, WindowTypeDailyPopup},
        {ProductSuperOffer099, 0, {"UpdateLifeNum -1", "SetCoinNewNum"}, WindowTypeDailyPopup},
        {ProductZeltPassPack, 0, {"UpdateLifeNum 8", "SetCoinNewNum"}, WindowTypeDailyPopup},
    };
    GlobalData* data = GlobalData::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product * 10 + c.restore);
        // The board of the previous case carries the same tag, so leaving it would let the lookup
        // below pass without a new one.
        opener->removeAllChildren();
        opener->calls.clear();
        data->setWindowType(WindowTypeDailyPopup);
        // The comma sets the flag first and then reads it back, so adShow holds the getter's value
        // just before the grant.
        const int adShow = (data->setAdShow(1), data->getAdShow());
        SpeciaOfferGrant(opener, c.product, c.restore);
        EXPECT_EQ(opener->calls, c.calls);
        EXPECT_EQ(data->getWindowType(), c.windowTypeAfter);
        auto* board = opener->getChildByTag(BuySuccessLayerTag);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->getLocalZOrder(), 3);
        // The beginner pack must leave the ads as they were; the other products are not checked
        // for this here.
        if (c.product == ProductBeginnerPack) {
            EXPECT_EQ(data->getAdShow(), adShow);
        }
    }
    opener->removeAllChildren();
    // Product 0 has no goods, so no board may appear, even with the restore asked for.
    SpeciaOfferGrant(opener, 0, 1);
    EXPECT_EQ(opener->getChildByTag(BuySuccessLayerTag), nullptr);
}

TEST_F(ShopTest, TheWelcomePackBoughtOnTheMapTakesItsOwnSideButton) {
    engine::Node* menu = engine::Node::create();
    opener->addChild(menu);
    // Two buttons, so that removing the right one can be told from clearing the whole menu.
    for (int tag : {43, kWelcomePackSideButtonTag}) menu->addChild(engine::Node::create(), 0, tag);
    engine::Node* video = engine::Node::create();
    video->setPosition(50, 300);
    opener->addChild(video);
    WelcomePackBoughtOnMap(menu, video);
    EXPECT_EQ(menu->getChildByTag(kWelcomePackSideButtonTag), nullptr);
    EXPECT_NE(menu->getChildByTag(43), nullptr);  // the season-pass button stays
    // The video button slides up by 100, from 300 to 400, and needs this time to arrive.
    harness.wait(0.25);
    EXPECT_FLOAT_EQ(video->getPositionY(), 400);
}
