// The order shop's rules as plain functions: windows and badges, tips, countdown texts, waits,
// the gift rule, the coin split, the served-count boxes, the making menu's short rule and fonts,
// and the checks of stored order values.
#include "game/order_shop/bill_shop_rules.h"

#include <gtest/gtest.h>

#include <numeric>

// The age is now minus start in unsigned arithmetic, and the window is over only when length is
// less than that age. From 1000 to 2200 the age is 1200, which does not exceed 1200, so the window
// still runs. With start 5000 and now 4999 a 32-bit difference wraps to 4294967295, far above any
// length.
TEST(BillShopRules, AWindowIsOverOnceItsLengthIsLessThanTheTimeGoneComparedUnsigned) {
    struct Case {
        int start, length;
        unsigned now;
        bool over;
    } cases[] = {
        {1000, 1200, 2200, false},  // exactly the length gone: still running
        {1000, 1200, 2201, true},  {1000, 900, 1901, true}, {1000, 900, 1000, false},
        {5000, 1200, 4999, true},  // a start in the future (the clock went back) counts as over
        {0, 600, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "+" + std::to_string(c.length) + " at " +
                     std::to_string(c.now));
        EXPECT_EQ(BillPeriodOver(c.start, c.length, c.now), c.over);
    }
}

// One count of seconds left drives the badge and both halves of the clock. At T+601 there are 599
// left, which shows as 09:59 and moves the badge from 11 to 12. The change falls between 600 and
// 599, so T+600 still has badge 11.
TEST(BillShopRules, TheBadgeTipAndCountdownFollowTheSecondsLeft) {
    // An order of price 37 made at T.
    constexpr int T = 1000, price = 37;
    struct Case {
        unsigned now;
        int badge, tip;
        const char* minutes;
        const char* seconds;
    } cases[] = {
        {T, 0, 0, "20", "00"},  // the second of T itself puts no badge
        {T + 1, 11, 18, "19", "59"},  {T + 600, 11, 18, "10", "00"},
        {T + 601, 12, 7, "09", "59"}, {T + 1200, 12, 7, "00", "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now - T);
        const int left = BillSecondsLeft(T, kBillExpressWindow, c.now);
        EXPECT_EQ(BillBadgeForLeft(left), c.badge);
        // The rate comes from the expected badge, not the computed one, so a wrong badge does not
        // also show up as a wrong tip. Fractions are dropped: the 7 for price 37 is 7.4 cut down
        // at a rate of 0.2.
        EXPECT_EQ(BillTip(price, BillTipRate(c.badge)), c.tip);
        EXPECT_EQ(BillTwoDigits(left / 60), c.minutes);
        EXPECT_EQ(BillTwoDigits(left % 60), c.seconds);
    }
    EXPECT_EQ(BillTipRate(kBadgeSlow), 0.0f);
    EXPECT_EQ(BillTip(15, 0.5f), 7);
    // A product that comes out whole must keep its value: 30 at 0.2 gives 6 and must not slip to 5
    // through float rounding.
    EXPECT_EQ(BillTip(30, 0.2f), 6);
}

// Each slot already waiting adds 300 to a base of 600. Three waiting would come to 1500, but the
// cap holds it at 1200.
TEST(BillShopRules, WaitsGrowWithTheSlotsAlreadyWaitingUpTo1200) {
    const int expected[] = {600, 900, 1200, 1200};
    for (int waiting = 0; waiting < 4; ++waiting)
        EXPECT_EQ(BillWaitLength(waiting), expected[waiting]) << waiting;
}

// A gift needs three things together: the order follows a wait, no gift is on show, and the served
// count is a positive multiple of 8. Zero divides by 8 as well, yet it gives no gift, so a fresh
// count does not start with one.
TEST(BillShopRules, AGiftOrderComesOnlyAtAWaitsEndOnAMultipleOf8WithNoGiftShown) {
    struct Case {
        bool fromWait;
        int served;
        bool giftShown, gift;
    } cases[] = {{true, 8, false, true}, {true, 16, false, true}, {false, 8, false, false},
                 {true, 8, true, false}, {true, 0, false, false}, {true, 7, false, false},
                 {true, 9, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.served);
        EXPECT_EQ(BillGiftRule(c.fromWait, c.served, c.giftShown), c.gift);
    }
}

// Running r through 0 to 999 in place of random draws makes the shares exact counts: 200 of 1000
// is one in five, 100 of 1000 is one in ten. The rule returns 0 or 1, so adding the results counts
// the gifts.
TEST(BillShopRules, ARefreshKeepsAGiftOneTimeInFiveAndMakesOneOneTimeInTen) {
    int kept = 0, made = 0;
    for (int r = 0; r < 1000; ++r) {
        kept += BillRerollGift(1, r);
        made += BillRerollGift(0, r);
    }
    EXPECT_EQ(kept, 200);
    EXPECT_EQ(made, 100);
    EXPECT_EQ(BillRerollGift(1, 10), 1);
    EXPECT_EQ(BillRerollGift(1, 3), 0);
}

// The big coin takes the tens but leaves at least 1 for the small ones unless the amount is 0. So
// 40 splits into 30 and ten ones, not 40 and none, and 10 becomes 0 and ten ones.
TEST(BillShopRules, APaymentFliesAsOneBigCoinAndOnesThatAddUpToIt) {
    struct Case {
        int amount;
        int first, ones;
    } cases[] = {{22, 20, 2}, {36, 30, 6}, {40, 30, 10}, {7, 0, 7}, {10, 0, 10}, {0, 0, 0}, {125, 120, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        const std::vector<int> coins = BillCoinValues(c.amount);
        // The big coin keeps its place at the front even when it is worth 0, hence the extra
        // entry: 7 gives eight values. The assert also stops the test before coins[0] is read from
        // a list of the wrong size.
        ASSERT_EQ(coins.size(), static_cast<std::size_t>(c.ones + 1));
        EXPECT_EQ(coins[0], c.first);
        EXPECT_EQ(std::accumulate(coins.begin(), coins.end(), 0), c.amount);
    }
}

// A box number comes back only at the exact counts 3, 6 and 10; 9 and 11 give 0, so a count that
// has moved past a mark no longer reports its box. The bar gains 10 percent for each order served
// and is held at 100, as 11 shows.
TEST(BillShopRules, TheBoxesOpenAt3And6And10AndTheBarStopsAtItsEnd) {
    struct Case {
        int served, box, percent;
    } cases[] = {{2, 0, 20}, {3, 1, 30}, {6, 2, 60}, {9, 0, 90}, {10, 3, 100}, {11, 0, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.served);
        EXPECT_EQ(BillBoxForServed(c.served), c.box);
        EXPECT_EQ(BillServedPercent(c.served), c.percent);
    }
}

// Owning 20 counts as full, so 20 of 25 is not short. The fonts follow other conditions: the
// needed number turns to the Need font whenever owned is below needed, even at 20 of 25, while the
// owned number also uses it at 20 of 20 and 100 of 2.
TEST(BillShopRules, TheMenuCountsAMaterialShortUnlessTheStockIsFull) {
    const char* need = "OrderShop/Order2_Material_Need.fnt";
    const char* now = "OrderShop/Order2_Material_Now.fnt";
    struct Case {
        int owned, needed;
        bool shortOf;
        const char* ownedFont;
        const char* neededFont;
        float scale;
    } cases[] = {
        {3, 2, false, now, now, 1.0f},     {1, 2, true, need, need, 1.0f}, {20, 20, false, need, now, 1.0f},
        {20, 25, false, need, need, 1.0f}, {0, 1, true, need, need, 1.0f}, {100, 2, false, need, now, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.owned) + "/" + std::to_string(c.needed));
        EXPECT_EQ(BillMaterialShort(c.owned, c.needed), c.shortOf);
        // The fonts are C strings, so their text is compared, not their addresses.
        EXPECT_STREQ(BillOwnedFont(c.owned, c.needed), c.ownedFont);
        EXPECT_STREQ(BillNeededFont(c.owned, c.needed), c.neededFont);
        EXPECT_EQ(BillMaterialLabelScale(c.owned), c.scale);
    }
}

// The table is indexed by drink minus 1. Ids just outside 1 to 10 fall back to movement 1.
TEST(BillShopRules, TheDrinkMachinePlaysTheMovementOfItsDrink) {
    const int movement[] = {1, 2, 3, 1, 1, 5, 2, 4, 5, 1};
    for (int drink = 1; drink <= 10; ++drink)
        EXPECT_EQ(BillMachineMovement(drink), movement[drink - 1]) << drink;
    EXPECT_EQ(BillMachineMovement(0), 1);
    EXPECT_EQ(BillMachineMovement(11), 1);
}

TEST(BillShopRules, TheMissingFoodNoticePlacesItsDishesByTheirCount) {
    EXPECT_EQ(BillLackPlaces(0), std::vector<float>{});
    EXPECT_EQ(BillLackPlaces(1), std::vector<float>{190});
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces. Both layouts with several dishes stay centred on 190: two stand 60 to each side,
    // three stand 100 apart.
    EXPECT_EQ(BillLackPlaces(2), (std::vector<float>{130, 250}));
    EXPECT_EQ(BillLackPlaces(3), (std::vector<float>{90, 190, 290}));
}

// Dishes 1 to 10 index the drinks and 21 to 30 the desserts, each from its first id, so dish 30
// reads the tenth dessert price, 90. Ids in the gap or beyond the ends give -1.
TEST(BillShopRules, StoredOrdersAndPricesOutsideTheTablesAreRefused) {
    const std::vector<int> drinks = {20, 25, 30, 35, 40, 45, 50, 55, 60, 65};
    const std::vector<int> desserts = {30, 35, 40, 45, 50, 60, 65, 70, 80, 90};
    struct Price {
        int dish, price;
    } prices[] = {{1, 20}, {10, 65}, {21, 30}, {30, 90}, {11, -1}, {20, -1}, {0, -1}, {31, -1}, {-5, -1}};
    for (const Price& p : prices) EXPECT_EQ(BillDishPrice(drinks, desserts, p.dish), p.price) << p.dish;
    // Dish 5 is a valid id, but its index 4 lies past a list of two prices, so the list's length
    // has to be checked as well as the id.
    EXPECT_EQ(BillDishPrice({20, 25}, desserts, 5), -1) << "a short price list";

    // Customer 0 goes only with three empty places, and customers 1 to 7 need a dish in the first
    // place. Half-filled combinations such as customer 0 with dish 3, or customer 1 with nothing,
    // are refused.
    struct Order {
        int customer;
        int places[3];
        bool valid;
    } orders[] = {
        {1, {1, 0, 0}, true},   {7, {21, 30, 10}, true}, {0, {0, 0, 0}, true},  // an empty slot
        {1, {15, 0, 0}, false}, {1, {0, 0, 0}, false},   {8, {1, 0, 0}, false},
        {0, {3, 0, 0}, false},  {2, {1, 31, 0}, false},  {2, {-1, 0, 0}, false},
    };
    for (const Order& o : orders) {
        SCOPED_TRACE(std::to_string(o.customer) + ": " + std::to_string(o.places[0]) + " " +
                     std::to_string(o.places[1]));
        EXPECT_EQ(BillOrderValuesValid(o.customer, o.places), o.valid);
    }
}
