/*
 * Checks the board that follows a purchase: the picture it shows for the buy type, and the call
 * its opener gets once it has gone. The first test creates the board itself for pairs of window
 * type and buy type held in GlobalData. The second gets it through SpeciaOfferGrant and sells
 * twice in a row, so a buy type left over from the first sale would show up in the second.
 */
#include "game/shop/buy_success_layer.h"

#include "engine/scene/sprite.h"
#include "game/shell/game_constants.h"
#include "tests/game/shop/shop_env.h"

TEST_F(ShopTest, TheCompleteBoardShowsTheGoodsAndHandsBackAsItsWindowTypeSays) {
    struct Case {
        int windowType, buyType;
        const char* picture;
        std::vector<std::string> calls;
        int buyTypeAfter;
    };
    const Case cases[] = {
        {WindowTypeMap, 0, "Shop_Complete_Type5.png", {"ButtonShowMove"}, 0},
        {WindowTypeDailyPopup, 0, "Shop_Complete_Type5.png", {"ButtonShowMove"}, 0},
        {WindowTypeMap, 7, "Safe/Safe_Tip_1.png", {"ShowSafeCoinback"}, 0},
        {WindowTypeDailyPopup, 7, "Safe/Safe_Tip_1.png", {"ShowSafeCoinback"}, 0},
        {WindowTypeEnterLevel, 0, "Shop_Complete_Type5.png", {}, 0},
        {WindowTypeEnterLevel, 7, "Safe/Safe_Tip_1.png", {}, 0},
    };
    GlobalData* data = GlobalData::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowType * 10 + c.buyType);
        // The opener is shared by the cases; without this, the comparison at the end would also
        // see the calls of earlier ones.
        opener->calls.clear();
        data->setWindowType(c.windowType);
        data->setBuyType(c.buyType);
        BuySuccessLayer* board = BuySuccessLayer::create(opener);
        ASSERT_NE(board, nullptr);
        board->OpenOn(opener, 3, BuySuccessLayerTag);
        auto* goods = dynamic_cast<engine::Sprite*>(opener->getChildByTag(BuySuccessLayerTag)
                                                        ->getChildByTag(BuySuccessBoardTag)
                                                        ->getChildByTag(BuySuccessGoodsTag));
        ASSERT_NE(goods, nullptr);
        EXPECT_EQ(goods->getPictureName(), c.picture);
        harness.wait(0.5);
        Press("50/806/1/1/1");
        // The hand-over belongs to the board's removal, not to the press: after 0.2 s neither has
        // happened, after 0.4 s both have.
        harness.wait(0.2);
        EXPECT_NE(opener->getChildByTag(BuySuccessLayerTag), nullptr);  // still shrinking
        EXPECT_TRUE(opener->calls.empty());
        harness.wait(0.2);
        EXPECT_EQ(opener->getChildByTag(BuySuccessLayerTag), nullptr);
        EXPECT_EQ(opener->calls, c.calls);
        EXPECT_EQ(data->getBuyType(), c.buyTypeAfter);
    }
}

TEST_F(ShopTest, ASafePayOutReopensTheSafeOnceAndALaterPurchaseShowsThePack) {
    GlobalData* data = GlobalData::instance();
    data->setWindowType(WindowTypeMap);
    data->setSafeCoin(4000);
    SpeciaOfferGrant(opener, ProductSafeBuy, 0);
    harness.wait(0.5);
    // The safe's board is left here by button 2, in the table above by button 1; on the map both
    // lead to ShowSafeCoinback.
    Press("50/806/1/1/2");
    harness.wait(0.5);
    EXPECT_EQ(opener->calls.back(), "ShowSafeCoinback");
    opener->calls.clear();
    // A buy type still at 7 would make this sale call ShowSafeCoinback again.
    SpeciaOfferGrant(opener, ProductSuperOffer199, 0);
    harness.wait(0.5);
    Press("50/806/1/1/1");
    harness.wait(0.5);
    EXPECT_EQ(opener->calls.back(), "ButtonShowMove");
}
