/*
 * Turns saved offer state and clock values into countdown texts, guards and grants, without
 * touching a scene. The guards and conversions are plain arithmetic on their arguments, while the
 * grants write through the GlobalData singleton and report to the Java side. Callers pass the
 * current time in, so a screen and its grant can work from the same reading.
 */
#include "game/shop/offer_rules.h"

#include <algorithm>

#include "game/map/map_rules.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shop/product_goods.h"

CountdownTexts CountdownTextsOf(int hours, int minutes, int seconds) {
    return {std::to_string(hours), MapRules::TwoDigits(minutes), MapRules::TwoDigits(seconds)};
}

CountdownTexts CountdownTextsLeft(long long secondsLeft) {
    // An overdue countdown shows zeros instead of negative parts. 90061 seconds give 25 hours, 1
    // minute and 1 second.
    const long long left = std::max(0LL, secondsLeft);
    return CountdownTextsOf(static_cast<int>(left / 3600), static_cast<int>(left % 3600 / 60),
                            static_cast<int>(left % 60));
}

AdPause AdPauseAt(unsigned now, unsigned start, unsigned length) {
    const unsigned elapsed = now - start;
    // The comparison is strict: with start 100 and length 50, now 150 is still running with 0
    // left, and 151 is over.
    if (elapsed > length) return {true, 0};
    return {false, length - elapsed};
}

void GiveRemoveAdsGoods() {
    GlobalData* data = GlobalData::instance();
    data->setAdShow(-1);
    data->setAdsLimit(0);
    PelmoraJava::GoogleRemoveBanner();
    // The count is read and written back one higher, so boosters already owned are kept.
    for (int i = 0; i < 3; ++i) data->setSpecialToolNum(i, data->getSpecialToolNum(i) + 1);
}

bool SafeReadyForPayOut(int savedCoins) {
    return savedCoins >= kSafePayOutMinimum;
}

int SafeBarPercent(int savedCoins) {
    // The clamp comes before the division, so 3049 gives 60 and anything from 5000 up gives 100.
    return std::clamp(savedCoins, 0, 5000) / 50;
}

int DailyDealTypeOf(int saved) {
    return saved == 2 ? 2 : 1;
}

int DailyDealProduct(int dealType) {
    // Passing the type through DailyDealTypeOf again gives an unexpected saved value the product
    // of type 1, matching the goods that GiveDailyDealGoods would give for it.
    return DailyDealTypeOf(dealType) == 1 ? ProductDailyOffer199 : ProductDailyOffer099;
}

int GiveDailyDealGoods(int dealType, unsigned now) {
    const int type = DailyDealTypeOf(dealType);
    GlobalData* data = GlobalData::instance();
    // The mark lies 7200 seconds ahead, which is why DailyDealWaitOver has to work with a signed
    // difference.
    data->setCinemaOverTime(3, static_cast<int>(now + kDailyDealBoughtPause));
    const int coins = type == 1 ? 2000 : 5000;
    data->setTotalCoin(coins);
    PelmoraJava::ShuShuRecordCoinADD(coins);
    const int boosters[3] = {2, 2, 1};
    for (int i = 0; i < 3; ++i) data->setSpecialToolNum(i, data->getSpecialToolNum(i) + boosters[i]);
    if (type == 1) {
        data->setToolNum(ToolHammer, data->getToolNum(ToolHammer) + 1);
        return 0;
    }
    constexpr int kLifeSeconds = 1800;
    GrantUnlimitedLifeTime(kLifeSeconds);
    // The deal's windows replace any that run, even a longer one.
    for (int i = 0; i < 2; ++i) data->GrantSpecialToolWindow(i, 900);
    return kLifeSeconds;
}

bool DailyDealWaitOver(int mark, long long now, long long seconds) {
    // Widening to long long keeps a future mark negative: mark 10000 at now 9000 gives -1000,
    // which is not over even for a wait of 0 seconds.
    return now - static_cast<long long>(mark) >= seconds;
}

std::vector<SpecialOfferButton> SpecialOfferButtons(int offerNumber) {
    if (offerNumber == 1)
        return {{ProductSuperOffer199,
                 "CoinShopButton_1_1.png",
                 "CoinShopButton_1_2.png",
                 0,
                 80,
                 0.95f,
                 {0.98f, 0.92f, 0.92f, 0.98f}}};
    if (offerNumber == 2)
        return {{ProductSuperOffer099,
                 "SpecialOfferButton_0_1.png",
                 "SpecialOfferButton_0_2.png",
                 60,
                 275,
                 1,
                 {1.02f, 0.98f, 0.98f, 1.02f}},
                {ProductSuperOffer299,
                 "SpecialOfferButton_2_1.png",
                 "SpecialOfferButton_2_2.png",
                 60,
                 70,
                 1,
                 {1.02f, 0.98f, 0.98f, 1.02f}}};
    return {};
}

bool IsSpecialOfferProduct(int product) {
    // The range test and the code below both rely on the three product numbers being consecutive:
    // 22 gives 2 * (22 - 21 + 1) = 4.
    return product >= ProductSuperOffer099 && product <= ProductSuperOffer299;
}

int SpecialOfferSaleCode(int product) {
    return IsSpecialOfferProduct(product) ? 2 * (product - ProductSuperOffer099 + 1) : 0;
}

void EndSpecialOfferPeriod() {
    GlobalData* data = GlobalData::instance();
    data->setSecialOfferTimeRecord(1, 0);
    // Slot 1 ends as -1 when the continue-win value is negative and as 1 otherwise, zero included.
    data->setSecialOfferType(1, data->GetContinueWin() < 0 ? -1 : 1);
    data->setOfferNum(0);
}
