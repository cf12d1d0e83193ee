/*
 * Decides what a new customer orders, either from a script entry or by drawing from four dish
 * pools whose sizes depend on the level. A draw makes three candidates, keeps one to three of them
 * and then moves repeated dishes to a neighbouring id. Random values are used up in statement
 * order, so moving a draw changes the orders that a given random sequence produces.
 */
#include "game/shell/bill_order_generator.h"

#include "engine/base/log.h"
#include "game/shell/global_data.h"

namespace {

enum class Pool { DrinksLow, DessertsLow, DessertsHigh, DrinksHigh };

// A pool is a run of consecutive ids, so a dish is the pool's first id plus an offset below its
// size.
int FirstDish(Pool pool) {
    switch (pool) {
        case Pool::DrinksLow:
            return 1;
        case Pool::DessertsLow:
            return 21;
        case Pool::DessertsHigh:
            return 26;
        case Pool::DrinksHigh:
            return 6;
    }
    return 1;
}

int SizeOf(const BillPoolSizes& sizes, Pool pool) {
    switch (pool) {
        case Pool::DrinksLow:
            return sizes.drinksLow;
        case Pool::DessertsLow:
            return sizes.dessertsLow;
        case Pool::DessertsHigh:
            return sizes.dessertsHigh;
        case Pool::DrinksHigh:
            return sizes.drinksHigh;
    }
    return 0;
}

// The random source's next value, never negative.
int Next(const BillRandom& next) {
    const int value = next ? next() : 0;
    // Maps -1 to 0 and INT_MIN to INT_MAX; plain negation of INT_MIN would overflow.
    return value < 0 ? -(value + 1) : value;
}

// Pairs the pool sizes with the random source. The sizes are copied but the source is held by
// reference, so a Drawer must not outlive the function object it was given.
class Drawer {
public:
    Drawer(const BillPoolSizes& sizes, const BillRandom& next) : sizes_(sizes), next_(next) {}

    int Value(int modulo) { return Next(next_) % modulo; }
    // One of the pool's first `size` dishes, each as likely; no pool of size 0 is drawn from.
    int From(Pool pool) {
        const int size = SizeOf(sizes_, pool);
        // With three low desserts offered, a random 7 gives 21 + 7 % 3 = 22. The size check also
        // keeps Value from taking a remainder by 0.
        return FirstDish(pool) + (size >= 1 ? Value(size) : 0);
    }
    // Drink 6, or while the high desserts are offered a coin toss between it and them.
    int DrinkSixOrHighDessert() {
        // At level 40 no high dessert is offered, so drink 6 is returned without using up a random
        // value; from level 50 the toss below takes one.
        if (sizes_.dessertsHigh < 1) return FirstDish(Pool::DrinksHigh);
        return Value(2) == 0 ? FirstDish(Pool::DrinksHigh) : From(Pool::DessertsHigh);
    }

    const BillPoolSizes& Sizes() const { return sizes_; }

private:
    BillPoolSizes sizes_;
    const BillRandom& next_;
};

// The second candidate by r2, by the size of the high drinks.
int DrawSecond(Drawer& draw, int r2) {
    // Chances in tenths for low drinks, low desserts, high drinks and high desserts: 5, 5, 0, 0 at
    // size 0; 2, 5, 2, 1 at size 2; 1, 4, 4, 1 from size 3 on. Size 1 gives 3 and 6 to the low
    // pools and leaves 1 for drink 6 or a high dessert.
    switch (draw.Sizes().drinksHigh) {
        case 0:
            return draw.From(r2 <= 4 ? Pool::DrinksLow : Pool::DessertsLow);
        case 1:
            if (r2 <= 2) return draw.From(Pool::DrinksLow);
            if (r2 <= 8) return draw.From(Pool::DessertsLow);
            return draw.DrinkSixOrHighDessert();
        case 2:
            return draw.From(r2 <= 1   ? Pool::DrinksLow
                             : r2 <= 6 ? Pool::DessertsLow
                             : r2 <= 8 ? Pool::DrinksHigh
                                       : Pool::DessertsHigh);
        default:
            return draw.From(r2 == 0   ? Pool::DrinksLow
                             : r2 <= 4 ? Pool::DessertsLow
                             : r2 <= 8 ? Pool::DrinksHigh
                                       : Pool::DessertsHigh);
    }
}

// The third candidate by r3; while no high drink is offered it follows r2 instead.
int DrawThird(Drawer& draw, int r2, int r3) {
    // Leans further to the high pools than the second candidate: from size 3 on, low desserts get
    // 1 tenth, high drinks 3 and high desserts 6. At size 0 an r2 of 3 or 4 pairs a low drink as
    // second candidate with a low dessert as third.
    switch (draw.Sizes().drinksHigh) {
        case 0:
            return draw.From(r2 <= 2 ? Pool::DrinksLow : Pool::DessertsLow);
        case 1:
            if (r3 == 0) return draw.From(Pool::DrinksLow);
            if (r3 <= 4) return draw.From(Pool::DessertsLow);
            return draw.DrinkSixOrHighDessert();
        case 2:
            return draw.From(r3 == 0   ? Pool::DrinksLow
                             : r3 <= 3 ? Pool::DessertsLow
                             : r3 <= 5 ? Pool::DrinksHigh
                                       : Pool::DessertsHigh);
        default:
            return draw.From(r3 == 0 ? Pool::DessertsLow : r3 <= 3 ? Pool::DrinksHigh : Pool::DessertsHigh);
    }
}

// Tells a filled place from an empty one; unlike KnownDish it also accepts the unused ids 11 to
// 20.
bool HoldsDish(int value) {
    return value >= 1 && value <= 30;
}

bool KnownDish(int value) {
    return (value >= 1 && value <= 10) || (value >= 21 && value <= 30);
}

}  // namespace

BillPoolSizes BillPoolSizesForLevel(int level) {
    struct Band {
        int from;
        BillPoolSizes sizes;
    };
    // From the highest band down: the first whose start the level has reached.
    static constexpr Band kBands[] = {
        {300, {5, 5, 5, 5}}, {200, {5, 5, 4, 5}}, {180, {5, 5, 4, 4}}, {150, {5, 5, 3, 4}},
        {120, {5, 5, 3, 3}}, {100, {5, 5, 2, 3}}, {80, {5, 5, 2, 2}},  {60, {5, 5, 1, 2}},
        {50, {5, 5, 1, 1}},  {40, {5, 5, 0, 1}},  {30, {5, 5, 0, 0}},  {20, {5, 4, 0, 0}},
        {15, {4, 4, 0, 0}},  {10, {4, 3, 0, 0}},
    };
    // The first match wins, so the table must stay in descending order: level 90 skips the bands
    // down to 100 and takes the one from 80. Levels below 10 fall through to three low drinks and
    // three low desserts.
    for (const Band& band : kBands) {
        if (level >= band.from) return band.sizes;
    }
    return {3, 3, 0, 0};
}

int NextBillCustomer(int previous) {
    return previous >= 1 && previous <= 6 ? previous + 1 : 1;
}

int PreviousBillSlot(int slot) {
    return slot <= 0 ? 2 : slot - 1;
}

int BillDishNeighbour(int dish) {
    // The result stays among the offered dishes, because the low pools hold at least 3 and are
    // full before a high pool opens: 26 gives 25 and 6 gives 5.
    return dish == 1 || dish == 21 ? dish + 1 : dish - 1;
}

void SeparateBillDishes(std::array<int, 3>& d) {
    const auto same = [&](int a, int b) { return HoldsDish(d[a]) && HoldsDish(d[b]) && d[a] == d[b]; };
    // Later checks see the earlier replacements: {5, 5, 5} becomes {5, 4, 5}, then {5, 4, 4}, then
    // {5, 4, 3}.
    if (same(1, 0)) d[1] = BillDishNeighbour(d[0]);
    if (same(2, 0)) d[2] = BillDishNeighbour(d[0]);
    if (same(2, 1)) d[2] = BillDishNeighbour(d[1]);
}

BillOrder DrawBillOrder(int newestLevel, int previousCustomer, const BillRandom& next) {
    Drawer draw(BillPoolSizesForLevel(newestLevel), next);
    BillOrder order;
    order.customer = NextBillCustomer(previousCustomer);
    const int r1 = draw.Value(10);
    const int r2 = draw.Value(10);
    const int r3 = draw.Value(10);
    // The first candidate comes from the low pools at every level, a drink in 7 cases of 10.
    const int a = draw.From(r1 <= 6 ? Pool::DrinksLow : Pool::DessertsLow);
    int b = DrawSecond(draw, r2);
    int c = DrawThird(draw, r2, r3);
    // Reached from level 120 on. As the first candidate is at most 5 or 25, adding 1 gives an
    // offered dish: 5 leads to 6 and 25 to 26.
    if (draw.Sizes().drinksHigh >= 3) {
        if (b == a) b = a + 1;
        if (c == b || c == a) c = a + 1;
    }
    // 0 and 1 give one dish, 2 to 5 two dishes and 6 to 9 three. A single dish is the second or
    // third candidate, never the first.
    const int r5 = draw.Value(10);
    if (r5 <= 1) {
        order.dishes = {draw.Value(2) == 0 ? b : c, 0, 0};
    } else if (r5 <= 5) {
        switch (draw.Value(3)) {
            case 0:
                order.dishes = {b, c, 0};
                break;
            case 1:
                order.dishes = {a, c, 0};
                break;
            default:
                order.dishes = {a, b, 0};
                break;
        }
    } else {
        order.dishes = {a, b, c};
    }
    SeparateBillDishes(order.dishes);
    return order;
}

std::optional<BillOrder> ScriptedBillOrder(int billCount, const std::vector<std::string>& script) {
    // Widened so that a counter near INT_MAX cannot overflow. With ten strings, counter 5 reads
    // string 8 and counter 6 already ends the script.
    const long long at = static_cast<long long>(billCount) + 3;
    if (billCount < 0 || at + 1 >= static_cast<long long>(script.size())) return std::nullopt;
    std::vector<int> values;
    GlobalData::TransferStringToIntArr(script[static_cast<std::size_t>(at)], values);
    BillOrder order;
    // Values past the fourth are ignored; 3, 1, 21, 0 is customer 3 with drink 1 and dessert 21. A
    // bad value ends the loop below and rejects the whole entry.
    bool usable = values.size() >= 4 && values[0] >= 1 && values[0] <= 7;
    for (std::size_t place = 0; usable && place < 3; ++place) {
        order.dishes[place] = values[place + 1];
        usable = values[place + 1] == 0 || KnownDish(values[place + 1]);
    }
    if (!usable) {
        engine::log("order shop: scripted order %lld is not a customer and three dishes; a drawn one instead",
                    at);
        return std::nullopt;
    }
    order.customer = values[0];
    return order;
}
