// The order generator: the pools a level offers, the candidates drawn by the random values, how
// many of them an order takes and in which places, the repeated dishes, the script of first
// orders and the customers; then the state object storing what it drew.
#include "game/shell/bill_order_generator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <deque>
#include <initializer_list>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "tests/game/shell/shell_test_env.h"

namespace {

using Pairs = std::initializer_list<std::pair<int, int>>;

// A random source that hands out the given values in order (0 once they are used up) and tells
// how many were taken.
struct FedValues {
    explicit FedValues(std::vector<int> values)
        : left(std::make_shared<std::deque<int>>(values.begin(), values.end())) {}
    // The returned function holds its own shared pointer to the queue. Copies of it therefore draw
    // from the same values, and Left() sees what they took.
    BillRandom Source() const {
        return [left = left] {
            if (left->empty()) return -1;  // read as a value past the end: counted below
            const int v = left->front();
            left->pop_front();
            return v;
        };
    }
    std::size_t Left() const { return left->size(); }
    std::shared_ptr<std::deque<int>> left;
};

std::string Text(const BillOrder& o) {
    return std::to_string(o.customer) + ": " + std::to_string(o.dishes[0]) + "," +
           std::to_string(o.dishes[1]) + "," + std::to_string(o.dishes[2]);
}

}  // namespace

// Levels on both sides of each boundary are checked, since a pool grows exactly at the first level
// of its band. The third number counts high desserts and the fourth high drinks, so the first high
// drink arrives at 40 and the first high dessert at 50. Levels below 1 get the first band, and
// from 300 on the four pools hold five dishes each.
TEST(BillOrderGenerator, PoolsGrowWithTheNewestLevelBandByBand) {
    struct Case {
        int level;
        BillPoolSizes sizes;
    } cases[] = {
        {-5, {3, 3, 0, 0}},  {1, {3, 3, 0, 0}},   {9, {3, 3, 0, 0}},       {10, {4, 3, 0, 0}},
        {14, {4, 3, 0, 0}},  {15, {4, 4, 0, 0}},  {19, {4, 4, 0, 0}},      {20, {5, 4, 0, 0}},
        {29, {5, 4, 0, 0}},  {30, {5, 5, 0, 0}},  {39, {5, 5, 0, 0}},      {40, {5, 5, 0, 1}},
        {49, {5, 5, 0, 1}},  {50, {5, 5, 1, 1}},  {59, {5, 5, 1, 1}},      {60, {5, 5, 1, 2}},
        {79, {5, 5, 1, 2}},  {80, {5, 5, 2, 2}},  {99, {5, 5, 2, 2}},      {100, {5, 5, 2, 3}},
        {119, {5, 5, 2, 3}}, {120, {5, 5, 3, 3}}, {149, {5, 5, 3, 3}},     {150, {5, 5, 3, 4}},
        {179, {5, 5, 3, 4}}, {180, {5, 5, 4, 4}}, {199, {5, 5, 4, 4}},     {200, {5, 5, 4, 5}},
        {299, {5, 5, 4, 5}}, {300, {5, 5, 5, 5}}, {INT_MAX, {5, 5, 5, 5}},
    };
    for (const Case& c : cases) {
        const BillPoolSizes s = BillPoolSizesForLevel(c.level);
        EXPECT_EQ(s.drinksLow, c.sizes.drinksLow) << c.level;
        EXPECT_EQ(s.dessertsLow, c.sizes.dessertsLow) << c.level;
        EXPECT_EQ(s.dessertsHigh, c.sizes.dessertsHigh) << c.level;
        EXPECT_EQ(s.drinksHigh, c.sizes.drinksHigh) << c.level;
    }
}

// Each case feeds a fixed list and expects an exact order, so the sequence of draws is part of
// what is tested. In the first case A, B and C are 1, 2 and 0, which pick drinks 2, 3 and 1 from a
// pool of three. An r5 of 0 or 1 gives one dish, 2, 3 or 5 gives two, and 6 or 9 gives three. The
// third case has 17, 5 and 19 act as 7, 2 and 9.
TEST(BillOrderGenerator, TheRandomValuesPickTheCandidatesTheCountAndThePlaces) {
    // Values in the order drawn: r1, r2, r3, A, B (a coin toss first where drink 6 and the high
    // desserts share a case), C, r5, then the pick of a one- or two-dish order.
    struct Case {
        const char* what;
        int level;
        // The lists differ in length because some choices draw nothing. Drink 6 is alone in its
        // pool at level 45, so taking it needs no index. At level 55 a toss of 1 is followed by an
        // index for the dessert, while a toss of 0 keeps drink 6 and draws one value fewer.
        std::vector<int> values;
        // Two rules part equal dishes. While drawing, a B equal to A becomes A + 1, so 3 and 3
        // give 3 and 4, though the neighbour rule would give 2. The neighbour rule then runs on
        // the result: 21, 21, 22 becomes 21, 22, 22 and ends as 21, 22, 21.
        std::array<int, 3> dishes;
    } cases[] = {
        {"three drinks at level 5", 5, {0, 0, 9, 1, 2, 0, 6}, {2, 3, 1}},
        {"r1 from 7 takes a dessert first; r2 picks C's pool below level 40",
         5,
         {7, 5, 0, 2, 0, 1, 9},
         {23, 21, 22}},
        {"values are taken modulo what they choose among", 5, {17, 15, 3, 5, 3, 4, 19}, {23, 21, 22}},
        {"one dish: an even value takes B", 5, {0, 0, 0, 0, 1, 2, 0, 4}, {2, 0, 0}},
        {"one dish: an odd value takes C", 5, {0, 0, 0, 0, 1, 2, 1, 3}, {3, 0, 0}},
        {"two dishes: 0 gives B and C", 5, {0, 0, 0, 0, 1, 2, 2, 0}, {2, 3, 0}},
        {"two dishes: 1 gives A and C", 5, {0, 0, 0, 0, 1, 2, 5, 4}, {1, 3, 0}},
        {"two dishes: 2 gives A and B", 5, {0, 0, 0, 0, 1, 2, 3, 2}, {1, 2, 0}},
        {"level 45: r2 9 and r3 7 are drink 6, then separated", 45, {0, 9, 7, 3, 6}, {4, 6, 5}},
        {"level 55: the toss between drink 6 and the high desserts",
         55,
         {0, 9, 0, 0, 1, 0, 2, 6},
         {1, 26, 3}},
        {"level 55: the toss can keep drink 6", 55, {0, 9, 0, 0, 0, 2, 6}, {1, 6, 3}},
        {"level 60: dessert 26 twice, the third becomes 25", 60, {0, 9, 6, 3, 0, 0, 6}, {4, 26, 25}},
        {"level 120: B equal to A becomes A + 1", 120, {0, 0, 0, 2, 2, 0, 6}, {3, 4, 21}},
        {"level 120: separation then the duplicate rule", 120, {7, 1, 0, 0, 0, 1, 6}, {21, 22, 21}},
        {"level 300: r2 5 and r3 2 take high drinks", 300, {0, 5, 2, 0, 4, 1, 6}, {1, 10, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FedValues fed(c.values);
        // The previous customer is fixed at 3, so the expected customer is 4 whatever dishes are
        // drawn.
        const BillOrder order = DrawBillOrder(c.level, 3, fed.Source());
        EXPECT_EQ(order.dishes, c.dishes) << Text(order);
        EXPECT_EQ(order.customer, 4);
        // A leftover value means that a draw was skipped, which would shift the meaning of the
        // values after it.
        EXPECT_EQ(fed.Left(), 0u) << "every value is drawn, in this order";
    }
}

TEST(BillOrderGenerator, EveryDrawStaysInTheLevelsPools) {
    std::mt19937 random(7);
    // The engine yields 32 unsigned bits; dropping one keeps the result within a non-negative int,
    // so a modulo on it cannot go negative. The engine is captured by reference so that it
    // advances from draw to draw, and its fixed seed makes the run repeatable.
    const BillRandom source = [&random] { return static_cast<int>(random() >> 1); };
    // The list has at least one level from each band of pool sizes.
    for (int level : {1, 5, 12, 17, 25, 35, 45, 55, 70, 90, 110, 130, 160, 190, 250, 400}) {
        SCOPED_TRACE(level);
        const BillPoolSizes s = BillPoolSizesForLevel(level);
        // The allowed ids are rebuilt from the pool sizes: low drinks start at 1, high drinks at
        // 6, low desserts at 21 and high desserts at 26.
        std::set<int> offered;
        for (int i = 0; i < s.drinksLow; ++i) offered.insert(1 + i);
        for (int i = 0; i < s.dessertsLow; ++i) offered.insert(21 + i);
        for (int i = 0; i < s.dessertsHigh; ++i) offered.insert(26 + i);
        for (int i = 0; i < s.drinksHigh; ++i) offered.insert(6 + i);
        std::set<int> seen;
        for (int draw = 0; draw < 2000; ++draw) {
            // The previous customer runs from 0 to 8, so values outside 1 to 7 are fed in too and
            // must still lead to a customer within that range.
            const BillOrder order = DrawBillOrder(level, draw % 9, source);
            ASSERT_GE(order.customer, 1);
            ASSERT_LE(order.customer, 7);
            ASSERT_NE(order.dishes[0], 0) << Text(order);
            for (int place = 0; place < 3; ++place) {
                const int dish = order.dishes[place];
                if (dish == 0) {
                    // An order fills its places from the first on.
                    if (place < 2) {
                        // Once a place is empty the next must be empty as well. The check on place
                        // keeps the index inside the three dishes.
                        ASSERT_EQ(order.dishes[place + 1], 0) << Text(order);
                    }
                    continue;
                }
                ASSERT_TRUE(offered.count(dish)) << Text(order);
                seen.insert(dish);
            }
        }
        // The loop has shown that no dish comes from outside the pools; equality adds that none of
        // the offered ones is unreachable.
        EXPECT_EQ(seen, offered) << "every offered dish comes up";
    }
}

// The second dish is compared with the first, then the third with the first, then the third with
// the second, and each match moves the dish to its neighbour one time. For 3, 3, 3 the second
// becomes 2, and the third goes to 2 and then to 1. A repeat can survive: 21, 21, 21 ends as 21,
// 22, 21. Empty places are left alone.
TEST(BillOrderGenerator, RepeatedPlacesTakeTheNeighbourOnce) {
    struct Case {
        std::array<int, 3> in, out;
    } cases[] = {
        {{2, 1, 2}, {2, 1, 2}},  // the third becomes 1, then, equal to the second, 2 again
        {{21, 21, 21}, {21, 22, 21}}, {{3, 3, 3}, {3, 2, 1}}, {{1, 1, 0}, {1, 2, 0}},
        {{30, 0, 30}, {30, 0, 29}},   {{0, 0, 0}, {0, 0, 0}}, {{5, 0, 0}, {5, 0, 0}},
        {{26, 26, 25}, {26, 25, 24}}, {{4, 6, 6}, {4, 6, 5}},
    };
    for (const Case& c : cases) {
        std::array<int, 3> dishes = c.in;
        SeparateBillDishes(dishes);
        EXPECT_EQ(dishes, c.out) << c.in[0] << "," << c.in[1] << "," << c.in[2];
    }
    // The neighbour is the id below, except for 1 and 21, the first of their kinds, which go up.
    // That way a drink stays a drink and a dessert stays a dessert.
    for (auto [dish, neighbour] : Pairs{{1, 2}, {21, 22}, {2, 1}, {10, 9}, {6, 5}, {26, 25}, {30, 29}})
        EXPECT_EQ(BillDishNeighbour(dish), neighbour) << dish;
}

TEST(BillOrderGenerator, CustomersFollowThePreviousSlotRoundTheShownSlots) {
    // Customer 7 wraps to 1, and a previous value outside 1 to 7 also starts again at 1.
    for (auto [previous, next] : Pairs{{0, 1}, {1, 2}, {6, 7}, {7, 1}, {8, 1}, {-3, 1}})
        EXPECT_EQ(NextBillCustomer(previous), next) << previous;
    // Slots 0 to 2 form a ring, so slot 0 follows slot 2. Slot 3 follows slot 2 as well but is not
    // the predecessor of any slot listed here.
    for (auto [slot, previous] : Pairs{{0, 2}, {1, 0}, {2, 1}, {3, 2}})
        EXPECT_EQ(PreviousBillSlot(slot), previous) << slot;
}

TEST(BillOrderGenerator, TheScriptRunsUntilItsLastStringAndRefusesOrdersOutsideTheTables) {
    // A count of n reads the string at index n + 3, so count 1 gives "2,4,24,0" at index 4. The
    // strings before that are not reached from a positive count.
    const std::vector<std::string> script = {"3,1,21,0", "5,2",      "1,22,3,4", "7,0,0,5",  "2,4,24,0",
                                             "6,23,2,0", "4,5,25,1", "9,1,0,0",  "5,14,0,0", "1,1,1,1"};
    struct Case {
        // Count -3 would land on index 0, which holds a valid order, yet it is refused, so
        // negative counts need their own check. INT_MAX must be refused without adding to it
        // first, as the sum would overflow an int.
        int count;
        bool scripted;
        BillOrder order;
    } cases[] = {
        {1, true, {2, {4, 24, 0}}},
        {2, true, {6, {23, 2, 0}}},
        {3, true, {4, {5, 25, 1}}},
        {4, false, {}},  // customer 9
        {5, false, {}},  // dish 14
        {6, false, {}},  // 6 + 4 is not below 10: the last string is never used
        {-3, false, {}},
        {INT_MAX, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const auto order = ScriptedBillOrder(c.count, script);
        // Stopping here on a mismatch avoids comparing an order that is absent; the refused cases
        // then skip the block below.
        ASSERT_EQ(order.has_value(), c.scripted);
        if (order) {
            EXPECT_EQ(order->customer, c.order.customer);
            EXPECT_EQ(order->dishes, c.order.dishes);
        }
    }
    EXPECT_FALSE(ScriptedBillOrder(1, {}).has_value());
}

namespace {

class ReadFoodBill : public ShellTest {};

std::string BillKey(int slot, int field) {
    return "FoodBill_" + std::to_string(slot) + "_" + std::to_string(field);
}

}  // namespace

// Field 0 holds the customer and 1 to 3 the dishes, in the object as well as in the store. Field
// 6, the gift flag, is set beforehand and must survive the new order.
TEST_F(ReadFoodBill, AScriptedOrderIsStoredInTheSlotLeavingItsGiftFlag) {
    // The keys are written before Loaded() so that the loaded state starts from them.
    Store().setIntegerForKey("m_BillCount", 1);
    Store().setIntegerForKey(BillKey(2, 6).c_str(), 1);
    GlobalData* g = Loaded();
    g->ReadFoodBillPlist(2);
    const int expected[4] = {2, 4, 24, 0};
    for (int field = 0; field < 4; ++field) {
        EXPECT_EQ(g->getFoodBillData(2, field), expected[field]) << field;
        EXPECT_EQ(Stored(BillKey(2, field)), expected[field]) << field;
    }
    EXPECT_EQ(g->getFoodBillData(2, 6), 1);
}

// A count of 6 is past the end of the script. Level 5 offers three drinks and three desserts,
// which is why only 1 to 3, 21 to 23 and the empty 0 are accepted below.
TEST_F(ReadFoodBill, AfterTheScriptOrdersAreDrawnForTheNewestLevelAndFollowThePreviousCustomer) {
    // Seeded at first start: slot 2 holds customer 1 and slot 3 customer 7 (the fixture's script).
    Store().setIntegerForKey("m_BillCount", 6);
    Store().setIntegerForKey("Mode1_Level", 5);
    GlobalData* g = Loaded();
    // The chain of customers starts from this one: slot 0 follows slot 2, so the first three
    // rounds give customers 2, 3 and 4.
    ASSERT_EQ(g->getFoodBillData(2, 0), 1);
    std::srand(11);
    for (int round = 0; round < 30; ++round) {
        const int slot = round % 3;
        // The customer to follow is read from the neighbouring slot before the call, so the
        // expectation rests on the state that the generator sees.
        const int previous = g->getFoodBillData(PreviousBillSlot(slot), 0);
        g->ReadFoodBillPlist(slot);
        EXPECT_EQ(g->getFoodBillData(slot, 0), NextBillCustomer(previous));
        for (int place = 1; place <= 3; ++place) {
            const int dish = g->getFoodBillData(slot, place);
            EXPECT_TRUE(dish == 0 || (dish >= 1 && dish <= 3) || (dish >= 21 && dish <= 23)) << dish;
            EXPECT_EQ(Stored(BillKey(slot, place)), dish);
        }
    }
}

TEST_F(ReadFoodBill, ASlotOutsideTheShopWritesNothing) {
    GlobalData* g = Loaded();
    // The number of writes is taken after loading, so anything stored while loading does not
    // count.
    const unsigned sets = Store().setCount();
    g->ReadFoodBillPlist(-1);
    g->ReadFoodBillPlist(4);
    EXPECT_EQ(Store().setCount(), sets);
}

TEST_F(ReadFoodBill, AStoredCustomerOutsideItsTableIsLoggedAndTheNextOrderStartsAtOne) {
    Store().setIntegerForKey("m_BillCount", 6);
    Store().setIntegerForKey(BillKey(0, 0).c_str(), 3);  // not a first start: nothing is seeded
    // Slot 1 comes before slot 2 in the ring, so the bad customer sits exactly where the next
    // order looks.
    Store().setIntegerForKey(BillKey(1, 0).c_str(), 99);
    GlobalData* g = Loaded();
    std::vector<std::string> lines;
    // The sink is replaced only after loading, so the single line expected below comes from the
    // call itself.
    engine::LogSink old = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    g->ReadFoodBillPlist(2);
    // The sink refers to the local list, so the old one must be back before the test ends, or
    // later log lines would reach a destroyed vector.
    engine::setLogSink(old);
    EXPECT_EQ(g->getFoodBillData(2, 0), 1);
    EXPECT_EQ(lines.size(), 1u);
}
