#pragma once
// The order shop's rules that need no screen: windows and badges, tips, countdown texts, wait
// lengths, the gift rule, the coin split, the served-count boxes, the making menu's short rule
// and fonts, and the checks of stored order values. The screens and the tests share them.
#include <string>
#include <vector>

inline constexpr int kBillExpressWindow = 1200;
inline constexpr int kBillTipTier = 600;
inline constexpr int kBillDailyTarget = 10;
inline constexpr int kBadgeFast = 11, kBadgeMedium = 12, kBadgeSlow = 13;

// Whether a window of `length` seconds from `start` is over at `now`: its length is less than the
// time elapsed, both taken as unsigned 32-bit values, so a start in the future counts as over and
// the second at which exactly `length` has passed still counts as running.
bool BillPeriodOver(int start, int length, unsigned now);
// Seconds left of a running window as its countdown shows them: (start + length - now) mod 3600.
int BillSecondsLeft(int start, int length, unsigned now);
// The badge that `left` seconds of a running express window earn: badge 1 (tag 11) from 600 to
// 1199 left, badge 2 (tag 12) at 599 or less, none at 1200 or more.
int BillBadgeForLeft(int left);
// The tip factor a badge pays: 0.5 for 11, 0.2 for 12, none otherwise.
float BillTipRate(int badgeTag);
// The whole part of rate x price, in single precision.
int BillTip(int price, float rate);
// A countdown's minutes or seconds in two digits.
std::string BillTwoDigits(int value);
// The wait of a slot that starts waiting while `othersWaiting` shown slots wait already.
int BillWaitLength(int othersWaiting);
// Whether a new order becomes a gift order: only at the end of a wait, when the orders served
// today are a positive multiple of 8 and no shown order is a gift order.
bool BillGiftRule(bool fromWait, int servedToday, bool giftShown);
// A refreshed order's gift flag from the next random value: a gift stays one on a multiple of 5,
// an ordinary order becomes one on a multiple of 10.
int BillRerollGift(int flag, int randomValue);
// The coins a payment of `amount` flies as: the first worth the amount less r, then r coins of 1,
// r being the amount mod 10 (10 for a multiple of 10 from 10 on; the amount itself below 10).
std::vector<int> BillCoinValues(int amount);
// The gift box that the served count opens: 1 at 3, 2 at 6, 3 at 10; 0 otherwise.
int BillBoxForServed(int served);
// The daily bar's percentage for the served count (it stops at 100).
int BillServedPercent(int served);

// Dish ids: drinks 1..10, desserts 21..30.
bool BillDishValid(int dish);
bool BillCustomerValid(int customer);
// The price of a dish from the two price lists; -1 for an id outside them or a short list.
int BillDishPrice(const std::vector<int>& drinks, const std::vector<int>& desserts, int dish);
// A stored order read back: a customer 1..7 and places that are each 0 or a valid dish; a slot
// with no customer and no dish is an empty slot, also valid.
bool BillOrderValuesValid(int customer, const int places[3]);

// The making menu: a material is short when fewer are owned than needed, unless 20 (the most a
// stock holds) are owned.
bool BillMaterialShort(int owned, int needed);
const char* BillOwnedFont(int owned, int needed);
const char* BillNeededFont(int owned, int needed);
float BillMaterialLabelScale(int owned);
// The drink machine's movement for a drink.
int BillMachineMovement(int drink);
// The x of the missing dishes on the missing-food notice, by how many are shown.
std::vector<float> BillLackPlaces(int shown);
