// The special offer over the map display: its buttons by offer number, the countdown the
// display pushes in, each product bought through the store (the display's goods once, the
// period ended), a store that says no or nothing, and a sale completed after the board closed.
#include "game/shop/gift_special_offer_layer.h"

#include "tests/game/shop/offers_map_env.h"

using namespace engine;

namespace {

constexpr const char* kClose = "89/801/1/1/1";
constexpr const char* kHours = "89/801/1/3";
constexpr const char* kMinutes = "89/801/1/5";
constexpr const char* kSeconds = "89/801/1/7";
constexpr const char* kDisplayBoardOk = "89/806/1/1/1";

// A Buy button's tag is its product number, so product 22 gives "89/801/1/1/22". The close button
// hangs under the same parent with tag 1.
std::string BuyPath(int product) {
    return "89/801/1/1/" + std::to_string(product);
}

struct Goods {
    int coins, arrows, balls, bees;
};
// Taken before a purchase and handed to ExpectGranted, which checks differences, so the tests
// don't depend on the starting stock.
Goods Read() {
    GlobalData* d = GlobalData::instance();
    return {d->getTotalCoin(), d->getSpecialToolNum(0), d->getSpecialToolNum(1), d->getSpecialToolNum(2)};
}

}  // namespace

class SpecialOfferOnMap : public OfferFlow {
protected:
    // Builds the map anew with the given offer number, so a loop can call it for each case without
    // goods or a finished period carrying over. The result is null if the pop-up didn't open,
    // which the tests assert before using it.
    GiftSpecialOfferLayer* OpenOffer(int offerNumber) {
        OpenMap(
            {{"Mode1_Level", 30}, {"m_iQianBi", 100}, {"m_iShowGuangGao", 1}, {"SpecialOffer", offerNumber}});
        Show()->ButtonShowMove();
        Open(MapPopup::SpecialOffer, WindowTypeMap);
        return Offer();
    }
    // Looks the layer up on each call, so it turns null once the board has left the display, while
    // a pointer kept from OpenOffer would not.
    GiftSpecialOfferLayer* Offer() const {
        return dynamic_cast<GiftSpecialOfferLayer*>(Show()->getChildByTag(HudPopupTagSpecialOffer));
    }
    // The goods of products 21 to 23 in the display's table.
    static void ExpectGranted(int product, const Goods& before) {
        // Product 22, for example, must add 4000 coins and 22 - 20 = 2 of each booster.
        const int coins = product == 21 ? 1500 : product == 22 ? 4000 : 9000;
        const int each = product - 20;
        const Goods now = Read();
        EXPECT_EQ(now.coins, before.coins + coins);
        EXPECT_EQ(now.arrows, before.arrows + each);
        EXPECT_EQ(now.balls, before.balls + each);
        EXPECT_EQ(now.bees, before.bees + each);
        GlobalData* d = GlobalData::instance();
        EXPECT_EQ(d->getOfferNum(), 0) << "the offer's period ends";
        EXPECT_EQ(d->getSecialOfferTimeRecord(1), 0u);
    }
};

TEST_F(SpecialOfferOnMap, ItsButtonsFollowTheOfferNumber) {
    struct Case {
        int offer;
        // Offers 0 and 5 still open the board, with the close button but nothing to buy.
        std::vector<int> products;
    } cases[] = {{1, {22}}, {2, {21, 23}}, {0, {}}, {5, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        GiftSpecialOfferLayer* offer = OpenOffer(c.offer);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->OfferNumber(), c.offer);
        for (int product : {21, 22, 23}) {
            const bool shown = std::find(c.products.begin(), c.products.end(), product) != c.products.end();
            EXPECT_EQ(harness.find(BuyPath(product)) != nullptr, shown) << product;
        }
        EXPECT_NE(harness.find(kClose), nullptr);
        EXPECT_EQ(offer->PlainWayOut(), harness.find(kClose));
    }
}

TEST_F(SpecialOfferOnMap, TheDisplayPushesTheTimeLeftOfThePeriodIntoIt) {
    GiftSpecialOfferLayer* offer = OpenOffer(2);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(Text(kHours), "") << "empty until the first push";
    // Two days' period started 100 s ago: 47:58:20 left.
    Show()->CheckMenuItemTime(Now() - 100, 2 * 86400, 1);
    EXPECT_EQ(Text(kHours), "47");
    EXPECT_EQ(Text(kMinutes), "58");
    EXPECT_EQ(Text(kSeconds), "20");
    // All but 65 s of the period have passed, which reads 0, 01 and 05: minutes and seconds are
    // padded to two digits, hours are not.
    Show()->CheckMenuItemTime(Now() - (2 * 86400 - 65), 2 * 86400, 1);
    EXPECT_EQ(Text(kHours), "0");
    EXPECT_EQ(Text(kMinutes), "01");
    EXPECT_EQ(Text(kSeconds), "05");
}

TEST_F(SpecialOfferOnMap, EachProductSellsOnceAndEndsThePeriod) {
    const std::pair<int, int> cases[] = {{2, 21}, {1, 22}, {2, 23}};
    for (const auto& [number, product] : cases) {
        SCOPED_TRACE(product);
        GiftSpecialOfferLayer* offer = OpenOffer(number);
        ASSERT_NE(offer, nullptr);
        const Goods before = Read();
        // Drops the calls recorded while the map opened, so the counts below belong to this
        // product alone.
        FakeJava::instance().takeCallsJson();
        ASSERT_TRUE(Press(BuyPath(product)));
        EXPECT_EQ(StoreCalls(), 1u);
        EXPECT_EQ(offer->ProductIndex(), product);
        // Runs the handler directly instead of pressing, so the count must hold even when the
        // callback really is entered twice.
        offer->ToolBuyCallBack(harness.find(BuyPath(product)));
        EXPECT_EQ(StoreCalls(), 1u) << "a second Buy while the store answers";
        // Nothing is granted on the press; the goods come with the store's answer, which takes a
        // second and is covered by the wait of 1.6 s.
        EXPECT_EQ(Read().coins, before.coins);
        harness.wait(1.6);
        ExpectGranted(product, before);
        EXPECT_EQ(Offer(), nullptr);
        EXPECT_EQ(Show()->CoinsShown(), Read().coins);
        EXPECT_EQ(FakeJava::instance().countCalls("UmengBuyCount"), 1u);
        ASSERT_NE(Show()->getChildByTag(BuySuccessLayerTag), nullptr);
        ASSERT_TRUE(Press(kDisplayBoardOk));
        harness.wait(0.5);
        EXPECT_FALSE(Show()->ColumnsOut());
        // The same snapshot is compared again after the success board was closed, so a second
        // grant on its way out would fail here.
        ExpectGranted(product, before);  // once
    }
}

TEST_F(SpecialOfferOnMap, AStoreThatSaysNoOrNothingGrantsNothing) {
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.answer);
        GiftSpecialOfferLayer* offer = OpenOffer(2);
        ASSERT_NE(offer, nullptr);
        Answer("BillPayButtonCall", r.answer);
        const Goods before = Read();
        ASSERT_TRUE(Press(BuyPath(21)));
        harness.wait(r.wait);
        EXPECT_EQ(Read().coins, before.coins);
        EXPECT_EQ(GlobalData::instance()->getOfferNum(), 2);
        ASSERT_TRUE(Press(BuyPath(23)));
        // After "cancel" the other product reaches the store as a second call. After "silent" the
        // first purchase is still pending and blocks product 23 too, so the count stays at 1.
        EXPECT_EQ(StoreCalls(), r.sellsAgain ? 2u : 1u);
        harness.wait(r.wait);
        ASSERT_TRUE(Press(kClose));
        // A second close while the first is still running out. It has to come before the wait,
        // because afterwards the layer has left the display and the pointer must not be used.
        offer->NextSceneCallBack(nullptr);
        harness.wait(0.5);
        EXPECT_EQ(Offer(), nullptr);
        EXPECT_FALSE(Show()->ColumnsOut());
        EXPECT_EQ(Read().coins, before.coins);
        EXPECT_EQ(GlobalData::instance()->getOfferNum(), 2);
    }
}

TEST_F(SpecialOfferOnMap, ASaleCompletedAfterTheBoardClosedGrantsOnceAndEndsThePeriod) {
    GiftSpecialOfferLayer* offer = OpenOffer(1);
    ASSERT_NE(offer, nullptr);
    const Goods before = Read();
    BuyUnansweredThenClose(BuyPath(22), kClose);
    harness.wait(0.5);
    ASSERT_EQ(Offer(), nullptr);
    // The store's answer arrives with no board to receive it, so the grant and the new coin label
    // (100 + 4000 = 4100) have to come about without the layer.
    purchases::ReportPurchase(ProductSuperOffer199, true);
    harness.step(2);
    ExpectGranted(22, before);
    EXPECT_EQ(Show()->CoinsShown(), before.coins + 4000);
    EXPECT_EQ(Show()->getChildByTag(BuySuccessLayerTag), nullptr);
    // The first report used up the pending purchase. A repeated one must add nothing; otherwise
    // the coins would be 8000 above the snapshot instead of 4000.
    purchases::ReportPurchase(ProductSuperOffer199, true);
    harness.step(2);
    ExpectGranted(22, before);
}
