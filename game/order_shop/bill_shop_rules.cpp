/*
 * Works out the order shop's times, tips, gifts, coins and material checks as plain functions that
 * keep no state. Callers pass in all the numbers and act on the result themselves. BillShopMake
 * uses the material checks for its labels and buttons, and BillDishValid guards dish numbers
 * before they are used.
 */
#include "game/order_shop/bill_shop_rules.h"

#include <cstdio>

// The period is over only once more than length has passed: start 100 and length 60 is still
// running at 160 and over at 161. A now before start wraps to a huge unsigned number and counts as
// over.
bool BillPeriodOver(int start, int length, unsigned now) {
    return static_cast<unsigned>(length) < now - static_cast<unsigned>(start);
}

int BillSecondsLeft(int start, int length, unsigned now) {
    // The sum is done in long long so that start plus length cannot overflow an int.
    const long long left = static_cast<long long>(start) + length - static_cast<long long>(now);
    return static_cast<int>(left % 3600);
}

int BillBadgeForLeft(int left) {
    // Plenty of time left earns no badge; below the window it is the fast one down to
    // kBillTipTier, then the medium one.
    if (left >= kBillExpressWindow) return 0;
    return left >= kBillTipTier ? kBadgeFast : kBadgeMedium;
}

float BillTipRate(int badgeTag) {
    if (badgeTag == kBadgeFast) return 0.5f;
    if (badgeTag == kBadgeMedium) return 0.2f;
    return 0.0f;
}

int BillTip(int price, float rate) {
    // The fraction is dropped, so half of 25 gives 12.
    return static_cast<int>(rate * static_cast<float>(price));
}

std::string BillTwoDigits(int value) {
    char text[16];
    if (value >= 10)
        std::snprintf(text, sizeof text, "%d", value);
    else
        std::snprintf(text, sizeof text, "%d%d", 0, value);
    return text;
}

int BillWaitLength(int othersWaiting) {
    // Nobody else waiting gives 600, one gives 900, two or more give 1200.
    const int length = 600 + 300 * othersWaiting;
    return length > 1200 ? 1200 : length;
}

bool BillGiftRule(bool fromWait, int servedToday, bool giftShown) {
    // Zero is divisible by 8 too, so it is ruled out separately; 8 and 16 pass.
    return fromWait && servedToday > 0 && servedToday % 8 == 0 && !giftShown;
}

int BillRerollGift(int flag, int randomValue) {
    if (flag == 1) return randomValue % 5 == 0 ? 1 : 0;
    return randomValue % 10 == 0 ? 1 : 0;
}

// Splits an amount into one large value followed by ones that add up to it: 25 gives 20 and five
// ones. A round 30 gives 20 and ten ones, so there are still ones to show, and 7 gives 0 and seven
// ones.
std::vector<int> BillCoinValues(int amount) {
    if (amount < 0) amount = 0;
    int r = amount % 10;
    if (amount >= 10 && r == 0) r = 10;
    if (amount < 10) r = amount;
    std::vector<int> coins;
    coins.push_back(amount - r);
    for (int i = 0; i < r; ++i) coins.push_back(1);
    return coins;
}

// Only the exact counts give a box, so 4 returns 0.
int BillBoxForServed(int served) {
    switch (served) {
        case 3:
            return 1;
        case 6:
            return 2;
        case kBillDailyTarget:
            return 3;
        default:
            return 0;
    }
}

int BillServedPercent(int served) {
    // Multiplying before dividing keeps the integer division from cutting partial progress to 0.
    const int percent = served * 100 / kBillDailyTarget;
    return percent > 100 ? 100 : percent < 0 ? 0 : percent;
}

bool BillDishValid(int dish) {
    return (dish >= 1 && dish <= 10) || (dish >= 21 && dish <= 30);
}

bool BillCustomerValid(int customer) {
    return customer >= 1 && customer <= 7;
}

int BillDishPrice(const std::vector<int>& drinks, const std::vector<int>& desserts, int dish) {
    if (dish >= 1 && dish <= 10 && static_cast<int>(drinks.size()) >= dish) return drinks[dish - 1];
    // Dessert 23 reads desserts[2]. A dish outside both ranges or beyond its list gives -1.
    if (dish >= 21 && dish <= 30 && static_cast<int>(desserts.size()) >= dish - 20)
        return desserts[dish - 21];
    return -1;
}

// Place 0 is empty. Customer 0 must have no dishes at all, and a real customer needs at least one.
bool BillOrderValuesValid(int customer, const int places[3]) {
    bool anyDish = false;
    for (int p = 0; p < 3; ++p) {
        if (places[p] == 0) continue;
        if (!BillDishValid(places[p])) return false;
        anyDish = true;
    }
    if (customer == 0) return !anyDish;
    return BillCustomerValid(customer) && anyDish;
}

bool BillMaterialShort(int owned, int needed) {
    // From 20 owned upwards a material never counts as short.
    return owned < needed && owned < 20;
}

const char* BillOwnedFont(int owned, int needed) {
    return owned >= 20 || owned < needed ? "OrderShop/Order2_Material_Need.fnt"
                                         : "OrderShop/Order2_Material_Now.fnt";
}

const char* BillNeededFont(int owned, int needed) {
    return owned < needed ? "OrderShop/Order2_Material_Need.fnt" : "OrderShop/Order2_Material_Now.fnt";
}

float BillMaterialLabelScale(int owned) {
    return owned > 99 ? 0.8f : 1.0f;
}

int BillMachineMovement(int drink) {
    static const int kMovement[] = {1, 2, 3, 1, 1, 5, 2, 4, 5, 1};
    return drink >= 1 && drink <= 10 ? kMovement[drink - 1] : 1;
}

std::vector<float> BillLackPlaces(int shown) {
    // Each set of x positions is centred on 190; other counts give an empty list.
    switch (shown) {
        case 1:
            return {190};
        case 2:
            return {130, 250};
        case 3:
            return {90, 190, 290};
        default:
            return {};
    }
}
