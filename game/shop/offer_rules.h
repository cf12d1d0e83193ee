#pragma once
// The rules of the map's offer screens (the coin safe, the daily deal, the special offer and the
// ad removal) that need no scene: what each one grants, its countdown texts and its guards.
#include <string>
#include <vector>

// Texts of a countdown: whole hours ("%d", not reduced to a day), then minutes and seconds in
// two digits each.
struct CountdownTexts {
    std::string hours, minutes, seconds;
};
CountdownTexts CountdownTextsOf(int hours, int minutes, int seconds);
// The same for a number of seconds left (negative counts as 0).
CountdownTexts CountdownTextsLeft(long long secondsLeft);

// ---- ad removal

// A pause of the ads seen at `now`: over once more than `length` seconds have passed since
// `start`. Unsigned 32-bit arithmetic, so a start later than now counts as long over.
struct AdPause {
    bool over = false;
    unsigned left = 0;  // seconds left while it runs
};
AdPause AdPauseAt(unsigned now, unsigned start, unsigned length);
// The ad-removal pack's own goods: ads off for good (state -1, no pause, no banner) and one of
// each pre-level booster.
void GiveRemoveAdsGoods();

// ---- coin safe

// Coins below this cannot be paid out.
inline constexpr int kSafePayOutMinimum = 3000;
bool SafeReadyForPayOut(int savedCoins);
// The bar towards the full safe of 5000 coins, in percent (integer division by 50, 0..100).
int SafeBarPercent(int savedCoins);

// ---- daily deal

// The deal type shown: 1 or 2; any other saved value counts as 1.
int DailyDealTypeOf(int saved);
// The product sold by a deal type: 24 for type 1, 25 for type 2.
int DailyDealProduct(int dealType);
// Seconds the same-day deal stays away after a purchase, counted from the purchase.
inline constexpr int kDailyDealBoughtPause = 7200;
// The deal's own goods, saved, with its time mark (now + 7200): type 1 2000 coins, the
// pre-level boosters +2, +2, +1 and a hammer; type 2 5000 coins, the same boosters, 1800 s of
// unlimited lives and the first two pre-level boosters unlimited for 900 s from now. Returns the
// unlimited-life seconds given.
int GiveDailyDealGoods(int dealType, unsigned now);
// Whether at least `seconds` have passed since the deal's time mark `mark` at `now`. The mark
// may lie ahead of now (a purchase marks now + 7200): the difference is signed.
bool DailyDealWaitOver(int mark, long long now, long long seconds);

// ---- special offer

// A buy button of the special offer by its offer number.
struct SpecialOfferButton {
    int product;
    const char* normal;
    const char* pressed;
    float dx;  // from the board's centre line
    float y;
    float scale;
    float pulse[4];  // (x, y) of the first and of the second step of its breathing
};
// Offer number 1: product 22; offer number 2: products 21 and 23; any other: none.
std::vector<SpecialOfferButton> SpecialOfferButtons(int offerNumber);
// Whether a product is one of the special offer's (21..23).
bool IsSpecialOfferProduct(int product);
// The statistics code of a special-offer sale: 2, 4 or 6 for products 21, 22, 23.
int SpecialOfferSaleCode(int product);
// Ends the special offer's period in the saved state (its start, its state and its offer
// number), as the map display does when the offer is bought while it stands.
void EndSpecialOfferPeriod();
