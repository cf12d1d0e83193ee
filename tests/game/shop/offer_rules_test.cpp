// The rules of the map's offers as plain functions: countdown texts, the ad pause, the safe's
// readiness and bar, the deal's type, product, goods and wait, the special offer's buttons.
#include "game/shop/offer_rules.h"

#include <gtest/gtest.h>

#include "engine/services/clock.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "tests/game/shop/shop_env.h"

TEST(OfferCountdown, HoursWholeMinutesAndSecondsInTwoDigits) {
    struct Case {
        // Hours run on past a day (172799 s is 47:59:59) and a negative rest reads as zero. The
        // last case adds up as 129600 + 540 + 10 s, giving 36, 09 and 10.
        long long left;
        const char *h, *m, *s;
    } cases[] = {{0, "0", "00", "00"},      {200, "0", "03", "20"},
                 {3599, "0", "59", "59"},   {3600, "1", "00", "00"},
                 {86399, "23", "59", "59"}, {172799, "47", "59", "59"},
                 {-5, "0", "00", "00"},     {36 * 3600 + 9 * 60 + 10, "36", "09", "10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        const CountdownTexts t = CountdownTextsLeft(c.left);
        EXPECT_EQ(t.hours, c.h);
        EXPECT_EQ(t.minutes, c.m);
        EXPECT_EQ(t.seconds, c.s);
    }
    // This variant takes hours, minutes and seconds already split and only has to pad the last
    // two.
    const CountdownTexts pushed = CountdownTextsOf(47, 5, 0);
    EXPECT_EQ(pushed.hours, "47");
    EXPECT_EQ(pushed.minutes, "05");
    EXPECT_EQ(pushed.seconds, "00");
}

// The pause ends only when the time passed is greater than its length, so exactly 7200 s is not
// over though nothing is left. The values are unsigned: for a start 10 s ahead, now minus start
// wraps to 4294967286, which exceeds the length and agrees with "over". The time left must then
// read 0, not a wrapped number.
TEST(OfferAdPause, RunsUntilMoreThanItsLengthHasPassed) {
    constexpr unsigned kNow = 1800000000;
    struct Case {
        unsigned start, length;
        bool over;
        unsigned left;
    } cases[] = {
        {kNow - 7000, 7200, false, 200},  // 0:03:20 left
        {kNow - 7200, 7200, false, 0},    // reads 0:00:00 ...
        {kNow - 7201, 7200, true, 0},     // ... and one second later it is over
        {kNow, 7200, false, 7200},
        {kNow + 10, 7200, true, 0},  // a start ahead of the clock ends the pause at once
        {kNow - 1, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.length);
        const AdPause p = AdPauseAt(kNow, c.start, c.length);
        EXPECT_EQ(p.over, c.over);
        EXPECT_EQ(p.left, c.left);
    }
}

TEST(OfferSafe, ReadyFrom3000AndTheBarInFiftieths) {
    struct Case {
        int coins;
        bool ready;
        // The percentage is coins / 50 rounded down and held within 0 to 100: 2999 gives 59, 4999
        // gives 99, and 9000 would be 180 but stays at 100. Ready doesn't mean full, since 3000
        // coins are enough at 60 percent.
        int percent;
    } cases[] = {{0, false, 0},     {2999, false, 59}, {3000, true, 60}, {4999, true, 99},
                 {5000, true, 100}, {-10, false, 0},   {9000, true, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        EXPECT_EQ(SafeReadyForPayOut(c.coins), c.ready);
        EXPECT_EQ(SafeBarPercent(c.coins), c.percent);
    }
}

TEST(OfferDailyDeal, ATypeOtherThanOneOrTwoIsOne) {
    struct Case {
        // An unexpected saved value falls back to type 1 and product 24, so there is always a deal
        // to sell.
        int saved, type, product;
    } cases[] = {{1, 1, 24}, {2, 2, 25}, {0, 1, 24}, {3, 1, 24}, {-1, 1, 24}, {100, 1, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        EXPECT_EQ(DailyDealTypeOf(c.saved), c.type);
        EXPECT_EQ(DailyDealProduct(c.saved), c.product);
    }
}

// The wait is over as soon as the time since the mark reaches it: 600 of 601 s is too early, 601
// is enough. A mark 7200 s ahead gives -7200, which must count as less than the wait; as an
// unsigned number it would be huge and end the wait at once. Such a mark therefore blocks the deal
// for 7200 + 601 = 7801 s.
TEST(OfferDailyDeal, TheWaitSinceItsMarkIsSigned) {
    constexpr long long kNow = 1800000000;
    struct Case {
        long long mark, now, wait;
        bool over;
    } cases[] = {
        {0, kNow, 601, true},            // never marked since the start
        {kNow - 600, kNow, 601, false},  // closed 600 s ago
        {kNow - 601, kNow, 601, true},
        {kNow - 900, kNow, 901, false},
        {kNow + 7200, kNow, 601, false},  // bought just now: the mark lies ahead
        {kNow + 7200, kNow + 7200 + 600, 601, false},
        {kNow + 7200, kNow + 7200 + 601, 601, true},
        {kNow + 7200, kNow + 7200 + 901, 901, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mark << " " << c.now << " " << c.wait);
        EXPECT_EQ(DailyDealWaitOver(static_cast<int>(c.mark), c.now, c.wait), c.over);
    }
}

TEST(OfferSpecial, ButtonsByOfferNumberAndTheirSaleCodes) {
    struct Case {
        int offer;
        std::vector<int> products;
    } cases[] = {{1, {22}}, {2, {21, 23}}, {0, {}}, {3, {}}, {-1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        std::vector<int> products;
        for (const SpecialOfferButton& b : SpecialOfferButtons(c.offer)) products.push_back(b.product);
        // Compares the order as well as the contents, so offer 2 must list 21 before 23.
        EXPECT_EQ(products, c.products);
    }
    // Code 0 stands for "not a special offer product"; 20 and 24 are the neighbours just outside
    // the range.
    const std::pair<int, int> codes[] = {{21, 2}, {22, 4}, {23, 6}, {20, 0}, {24, 0}};
    for (const auto& [product, code] : codes) {
        EXPECT_EQ(SpecialOfferSaleCode(product), code) << product;
        EXPECT_EQ(IsSpecialOfferProduct(product), code != 0) << product;
    }
}

namespace {

// ReadDeal fills this by position. Fields and getters must keep the same order, as a swap between
// two of the same type would still compile.
struct DealStock {
    int coins, hammer, arrow, ball, bees, lives;
    unsigned lifeStart, lifeLength, arrowWindow, arrowStart, ballWindow, ballStart;
    int mark;
};

DealStock ReadDeal() {
    GlobalData* d = GlobalData::instance();
    return {d->getTotalCoin(),
            d->getToolNum(ToolHammer),
            d->getSpecialToolNum(0),
            d->getSpecialToolNum(1),
            d->getSpecialToolNum(2),
            d->getLifeNum(),
            d->getLifeInfiniteRecord(),
            d->getLifeLimitTime(),
            d->getSpecialToolLimit(0, 0),
            d->getSpecialToolLimit(0, 1),
            d->getSpecialToolLimit(1, 0),
            d->getSpecialToolLimit(1, 1),
            d->getCinemaOverTime(3)};
}

}  // namespace

TEST_F(ShopTest, TheDailyDealGrantsItsOwnGoodsWithItsMark) {
    GlobalData* data = GlobalData::instance();
    // The same moment is passed to the grant and used for the expected marks and starts, so the
    // results can be compared exactly.
    const unsigned now = static_cast<unsigned>(engine::Clock::instance().now());
    // A running unlimited-lives window and a longer booster window than the deal's.
    data->setLifeInfiniteRecord(now - 100);
    data->setLifeLimitTime(600);
    data->setSpecialToolLimit(0, 0, 5000);
    data->setSpecialToolLimit(0, 1, now - 10);
    data->setAdShow(1);
    struct Case {
        int type;
        int coins, hammer, lifeSeconds;
    } cases[] = {{1, 2000, 1, 0}, {2, 5000, 0, 1800}, {7, 2000, 1, 0}};
    // The stock carries over from case to case, which is why each takes its own snapshot. Type 7
    // must give the goods of type 1, and it runs with the unlimited lives from type 2 still in
    // place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const DealStock before = ReadDeal();
        // The return value is the seconds of unlimited lives granted, 0 for a deal without them.
        EXPECT_EQ(GiveDailyDealGoods(c.type, now), c.lifeSeconds);
        const DealStock after = ReadDeal();
        EXPECT_EQ(after.coins, before.coins + c.coins);
        EXPECT_EQ(after.hammer, before.hammer + c.hammer);
        EXPECT_EQ(after.arrow, before.arrow + 2);
        EXPECT_EQ(after.ball, before.ball + 2);
        EXPECT_EQ(after.bees, before.bees + 1);
        // Set for each type, and 7200 s ahead of now, which is the mark lying ahead in the wait
        // test above.
        EXPECT_EQ(after.mark, static_cast<int>(now + 7200));
        EXPECT_EQ(data->getAdShow(), 1) << "the deal leaves the ads as they are";
        if (c.lifeSeconds > 0) {
            EXPECT_EQ(after.lives, -1);
            EXPECT_EQ(after.lifeStart, now - 100) << "a running window keeps its start";
            // The deal's time is added to the running window: 600 + 1800 = 2400 s, still counted
            // from now - 100.
            EXPECT_EQ(after.lifeLength, before.lifeLength + 1800);
            // Boosters work the other way round: the 5000 s window begun 10 s ago had 4990 s to go
            // and is cut to 900 s from now.
            EXPECT_EQ(after.arrowWindow, 900u) << "the deal's window replaces a longer one";
            EXPECT_EQ(after.arrowStart, now);
            EXPECT_EQ(after.ballWindow, 900u);
            EXPECT_EQ(after.ballStart, now);
        } else {
            EXPECT_EQ(after.lives, before.lives);
            EXPECT_EQ(after.lifeLength, before.lifeLength);
            EXPECT_EQ(after.arrowWindow, before.arrowWindow);
        }
    }
}

TEST_F(ShopTest, TheAdRemovalPackTurnsAdsOffForGoodWithOneBoosterEach) {
    GlobalData* data = GlobalData::instance();
    data->setAdShow(0);
    // Starts from a timed pause, so the test sees the permanent -1 take its place and the leftover
    // length go to 0.
    data->setAdsLimit(7200);
    const int before[3] = {data->getSpecialToolNum(0), data->getSpecialToolNum(1),
                           data->getSpecialToolNum(2)};
    GiveRemoveAdsGoods();
    EXPECT_EQ(data->getAdShow(), -1);
    EXPECT_EQ(data->getAdsLimit(), 0u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(data->getSpecialToolNum(i), before[i] + 1) << i;
    EXPECT_EQ(engine::FakeJava::instance().countCalls("GoogleRemoveBanner"), 1u);
}

TEST_F(ShopTest, EndingTheSpecialOfferClearsItsPeriod) {
    GlobalData* data = GlobalData::instance();
    // The offer type for slot 1 depends on the winning streak: -1 when the streak is negative, 1
    // when it is 0. It is set to 0 beforehand, so either result proves that it was written.
    for (int streak : {-1, 0}) {
        SCOPED_TRACE(streak);
        data->SetContinueWin(streak);
        data->setOfferNum(2);
        data->setSecialOfferTimeRecord(1, 12345);
        data->setSecialOfferType(1, 0);
        EndSpecialOfferPeriod();
        EXPECT_EQ(data->getOfferNum(), 0);
        EXPECT_EQ(data->getSecialOfferTimeRecord(1), 0u);
        EXPECT_EQ(data->getSecialOfferType(1), streak < 0 ? -1 : 1);
    }
}
