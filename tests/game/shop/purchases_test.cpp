/*
 * Follows a purchase from its request through the simulated store's answer to the asker, or to the
 * player's data when there is no asker to tell. A request names the product, the node that carries
 * the waiting overlay and the asker; the last two may be null. Reports are not handled inside the
 * call that makes them but in a later frame, so the tests step the harness before they look.
 * Unanswered purchases stay in one shared pending list, matched by product with the oldest first,
 * which is why loops reset it between cases.
 */
#include "game/shop/purchases.h"

#include <algorithm>
#include <thread>

#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/shell/game_constants.h"
#include "game/shop/store_wait_layer.h"
#include "tests/game/shop/shop_env.h"

using Strings = std::vector<std::string>;

TEST_F(ShopTest, TheStoreAnswerDecidesTheGrantAndTheOverlayGoesEitherWay) {
    struct Case {
        const char* answer;
        Strings heard;      // what the asker hears within the store's time
        bool stillWaiting;  // the purchase waits for the store after 6 s
    };
    const Case cases[] = {
        {"complete", {"PurchaseCompleted 17"}, false},
        {"cancel", {"PurchaseFailed 17"}, false},
        {"silent", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // A silent store leaves its purchase pending, and the list outlives the case, so each
        // round starts from an empty one.
        purchases::ResetForTests();
        opener->calls.clear();
        Answer("BillPayButtonCall", c.answer);
        purchases::RequestPurchase(ProductStuckPack, opener, opener);
        EXPECT_EQ(StoreCalls(), 1u);
        EXPECT_NE(opener->getChildByTag(purchases::kStoreWaitTag), nullptr);
        // The simulated answer takes about one second: nothing is heard at 0.9 s, and by 1.1 s it
        // has arrived.
        harness.wait(0.9);
        EXPECT_TRUE(opener->calls.empty());
        harness.wait(0.2);
        EXPECT_EQ(opener->calls, c.heard);
        // An answer takes the overlay away; without one it goes after six seconds.
        EXPECT_EQ(opener->getChildByTag(purchases::kStoreWaitTag) != nullptr, c.stillWaiting);
        // This brings the total to 6.1 s, just past the overlay's six seconds.
        harness.wait(5.0);
        EXPECT_EQ(opener->getChildByTag(purchases::kStoreWaitTag), nullptr);
        EXPECT_EQ(opener->calls, c.heard);  // the overlay's going grants nothing
        // Timing out removes the overlay but not the purchase, so a late report can still be
        // matched and granted.
        EXPECT_EQ(purchases::PendingPurchases().size(), c.stillWaiting ? 1u : 0u);
        // Drops the logged calls so that the next round's request again counts as one store call.
        engine::FakeJava::instance().takeCallsJson();
    }
}

TEST_F(ShopTest, APurchaseIsGrantedOnceAndAStrayReportGrantsNothing) {
    // No answer is set, so the simulated store completes the purchase by itself.
    purchases::RequestPurchase(ProductStuckPack, opener, opener);
    harness.wait(1.1);
    ASSERT_EQ(opener->calls, Strings{"PurchaseCompleted 17"});

    struct Stray {
        const char* what;
        int product;
        bool completed;
    };
    // By now nothing is pending, so none of the three finds a match: each must be logged and
    // dropped, and the asker's list must keep its single entry.
    for (const Stray& s : {Stray{"the same report again", ProductStuckPack, true},
                           Stray{"a product nobody asked for", ProductBuyCoin6000, true},
                           Stray{"a failure after the grant", ProductStuckPack, false}}) {
        SCOPED_TRACE(s.what);
        // Cleared per report, because the count below expects exactly one line from this one.
        logLines.clear();
        purchases::ReportPurchase(s.product, s.completed);
        harness.step(2);
        EXPECT_EQ(opener->calls, Strings{"PurchaseCompleted 17"});
        EXPECT_EQ(LogLinesWith("matches no purchase"), 1u);
    }
}

TEST_F(ShopTest, TwoPurchasesOfOneProductAreTwoGrantsAndOneReportEndsOnlyTheOldest) {
    Answer("BillPayButtonCall", "silent");
    // The null second argument asks for no overlay, while the asker is still told the outcome.
    purchases::RequestPurchase(ProductBuyCoin1000, nullptr, opener);
    purchases::RequestPurchase(ProductBuyCoin1000, nullptr, opener);
    purchases::ReportPurchase(ProductBuyCoin1000, true);
    harness.step(2);
    EXPECT_EQ(opener->calls, Strings{"PurchaseCompleted 8"});
    // One report takes one entry off the list. Had it matched by product alone and ended both, the
    // second paid purchase would be lost.
    EXPECT_EQ(purchases::PendingPurchases(), std::vector<int>{ProductBuyCoin1000});
    // Two reports in the same frame for the one purchase left: the first is granted and the second
    // finds nothing, so the total is two grants and not three.
    purchases::ReportPurchase(ProductBuyCoin1000, true);
    purchases::ReportPurchase(ProductBuyCoin1000, true);
    harness.step(2);
    EXPECT_EQ(opener->calls, (Strings{"PurchaseCompleted 8", "PurchaseCompleted 8"}));
    EXPECT_TRUE(purchases::PendingPurchases().empty());
}

// The overlay of each purchase goes with that purchase's own answer or its own six seconds: a
// report that ends an older waiting purchase of the same product takes the older one's overlay
// at once and leaves the newer one's, whether the older overlay is still up or long gone.
TEST_F(ShopTest, AReportEndsTheOldestPurchaseAndOnlyItsOwnOverlay) {
    struct Case {
        const char* what;
        double gap;           // seconds between the two Buys
        bool secondAnswered;  // the second purchase's own report comes before its six seconds
    } cases[] = {{"both overlays up, the second answered", 2.0, true},
                 {"both overlays up, the second never answered", 2.0, false},
                 {"the first overlay already gone", 7.0, false}};
    // With a gap of 2.0 s the first report comes at about 2.5 s, when both overlays are up. With
    // 7.0 s the first overlay has timed out before the second purchase is even asked for.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        purchases::ResetForTests();
        opener->calls.clear();
        RecordingOpener* second = RecordingOpener::create();
        // A second opener beside the first, under its own tag. Both overlays use the same tag, so
        // they can be told apart only by the node that carries them.
        opener->getParent()->addChild(second, 1, kOpenerTag + 1);
        Answer("BillPayButtonCall", "silent");
        purchases::RequestPurchase(ProductBuyCoin1000, opener, opener);
        harness.wait(c.gap);
        EXPECT_EQ(opener->getChildByTag(purchases::kStoreWaitTag) != nullptr,
                  c.gap < purchases::kStoreWaitSeconds);
        purchases::RequestPurchase(ProductBuyCoin1000, second, second);
        harness.wait(0.5);
        // The report names a product and not a purchase, so the older of the two must be the one
        // that ends.
        purchases::ReportPurchase(ProductBuyCoin1000, true);
        harness.step(1);
        EXPECT_EQ(opener->calls, Strings{"PurchaseCompleted 8"});
        EXPECT_TRUE(second->calls.empty());
        EXPECT_EQ(opener->getChildByTag(purchases::kStoreWaitTag), nullptr)
            << "the granted one's overlay goes at once";
        EXPECT_NE(second->getChildByTag(purchases::kStoreWaitTag), nullptr)
            << "the waiting one's overlay stays";
        if (c.secondAnswered) {
            harness.wait(1.0);
            purchases::ReportPurchase(ProductBuyCoin1000, true);
            harness.step(1);
            EXPECT_EQ(second->calls, Strings{"PurchaseCompleted 8"});
            EXPECT_EQ(second->getChildByTag(purchases::kStoreWaitTag), nullptr);
        } else {
            // Half a second of the second overlay's six has passed, so this waits to about 5.8 s,
            // where it must still be up; the 0.3 s after that carry it past six. An overlay timed
            // from the first purchase would already be gone.
            harness.wait(purchases::kStoreWaitSeconds - 0.5 - 0.2);
            EXPECT_NE(second->getChildByTag(purchases::kStoreWaitTag), nullptr);
            harness.wait(0.3);
            EXPECT_EQ(second->getChildByTag(purchases::kStoreWaitTag), nullptr) << "its own six seconds";
            EXPECT_TRUE(second->calls.empty());
            EXPECT_EQ(purchases::PendingPurchases(), std::vector<int>{ProductBuyCoin1000});
        }
        EXPECT_EQ(opener->calls, Strings{"PurchaseCompleted 8"});
        // The next round adds a new node under the same tag, so this one has to leave the scene
        // first.
        second->removeFromParent();
        harness.step(1);
    }
}

// The overlay darkens the visible area with the dark picture and shows the loading board at its
// centre, its ring turning 270 degrees a second.
TEST_F(ShopTest, TheStoreWaitOverlayShowsTheTurningLoadingBoardOverTheDarkenedScreen) {
    // The store must stay silent, because its usual answer after about a second would take the
    // overlay away during the two seconds measured below.
    Answer("BillPayButtonCall", "silent");
    purchases::RequestPurchase(ProductStuckPack, opener, opener);
    auto* overlay = dynamic_cast<StoreWaitLayer*>(opener->getChildByTag(purchases::kStoreWaitTag));
    ASSERT_NE(overlay, nullptr);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre(visible.width / 2, visible.height / 2);
    auto* dark = dynamic_cast<engine::Sprite*>(overlay->getChildByTag(StoreWaitLayer::kDarkTag));
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->getPictureName(), "QV_Win_Black.png");
    EXPECT_EQ(dark->getOpacity(), 180);
    EXPECT_EQ(dark->getPosition(), centre);
    // The picture is scaled, so the drawn size is content size times scale; it may reach beyond
    // the visible area but must not fall short of it.
    EXPECT_GE(dark->getContentSize().width * dark->getScaleX(), visible.width);
    EXPECT_GE(dark->getContentSize().height * dark->getScaleY(), visible.height);
    struct Layer {
        int tag;
        const char* picture;
    } layers[] = {{StoreWaitLayer::kBoardTag, "Iap_Loading_Board.png"},
                  {StoreWaitLayer::kProgressTag, "Iap_Loading_Progress.png"},
                  {StoreWaitLayer::kElementTag, "Iap_Loading_Element.png"}};
    // Starts below the first possible index, so the first layer passes wherever it stands and each
    // later one must have a higher index.
    int drawnBefore = -1;
    for (const Layer& l : layers) {
        SCOPED_TRACE(l.picture);
        auto* sprite = dynamic_cast<engine::Sprite*>(overlay->getChildByTag(l.tag));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getPictureName(), l.picture);
        EXPECT_FLOAT_EQ(sprite->getScale(), 0.8f);
        EXPECT_EQ(sprite->getPosition(), centre);
        EXPECT_GT(sprite->getLocalZOrder(), dark->getLocalZOrder());
        const auto& children = overlay->getChildren();
        // The position among the children stands for the drawing order of layers with equal
        // z-order, which is how the ring and the element come to lie over the board.
        const int drawn =
            static_cast<int>(std::find(children.begin(), children.end(), sprite) - children.begin());
        EXPECT_GT(drawn, drawnBefore) << "drawn over the layer before it";
        drawnBefore = drawn;
    }
    engine::Node* ring = overlay->getChildByTag(StoreWaitLayer::kProgressTag);
    harness.wait(1.0);
    // Frames do not end exactly on the second; 5 degrees are about 0.02 s of turning.
    EXPECT_NEAR(ring->getRotation(), 270.0f, 5.0f);
    harness.wait(1.0);
    // The angle keeps growing past 360 and is not wrapped, so two seconds read as 540 and not 180.
    EXPECT_NEAR(ring->getRotation(), 540.0f, 5.0f);
    EXPECT_FLOAT_EQ(overlay->getChildByTag(StoreWaitLayer::kBoardTag)->getRotation(), 0.0f);
}

TEST_F(ShopTest, AReportFromAnotherThreadIsHandledOnTheMainThreadInTheNextFrame) {
    Answer("BillPayButtonCall", "silent");
    purchases::RequestPurchase(ProductStuckPack, nullptr, opener);
    std::thread store([] { purchases::ReportPurchase(ProductStuckPack, true); });
    // Joining first makes sure the report has been made before the list is read, so an empty list
    // means it was put off and not merely late.
    store.join();
    EXPECT_TRUE(opener->calls.empty());  // nothing happens inside the report
    harness.step();
    EXPECT_EQ(opener->calls, Strings{"PurchaseCompleted 17"});
}

TEST_F(ShopTest, WithoutAnAskerTheProductsGoodsAreGrantedAndALateReportStillGrants) {
    GlobalData* data = GlobalData::instance();
    const int coins = data->getTotalCoin();
    const int hammers = data->getToolNum(ToolHammer);
    // With neither an overlay node nor an asker, the store's answer leads straight to the
    // product's goods: 5500 coins and 2 hammers, the same as row 17 of the goods table.
    purchases::RequestPurchase(ProductStuckPack);
    harness.wait(1.1);
    EXPECT_EQ(data->getTotalCoin(), coins + 5500);
    EXPECT_EQ(data->getToolNum(ToolHammer), hammers + 2);

    // An asker that has gone by the time the store answers: the paid goods are not lost.
    Answer("BillPayButtonCall", "silent");
    RecordingOpener* gone = RecordingOpener::create();
    opener->addChild(gone);
    purchases::RequestPurchase(ProductBuyCoin6000, gone, gone);
    harness.wait(7.0);  // the overlay has timed out; still no answer and nothing granted
    EXPECT_EQ(data->getTotalCoin(), coins + 5500);
    // The asker leaves the scene while its purchase is still pending, so the report below has
    // nobody to tell and the goods go to the player's data: 5500 + 6000 = 11500 above the start.
    gone->removeFromParent();
    harness.step();
    purchases::ReportPurchase(ProductBuyCoin6000, true);
    harness.step();
    EXPECT_EQ(data->getTotalCoin(), coins + 5500 + 6000);
}

TEST_F(ShopTest, AProductThatIsNotOnSaleIsNeverAskedOf) {
    // One value below the range, one just past its end, and one product inside it that the store
    // does not sell. The request must stop before the store call, the overlay and the pending
    // entry.
    for (int product : {-1, int(ProductFreeVideoCoins), kProductCount}) {
        SCOPED_TRACE(product);
        purchases::RequestPurchase(product, opener, opener);
        EXPECT_EQ(StoreCalls(), 0u);
        EXPECT_EQ(opener->getChildByTag(purchases::kStoreWaitTag), nullptr);
        EXPECT_TRUE(purchases::PendingPurchases().empty());
    }
}

TEST_F(ShopTest, WhileTheStoreAnswersTheCoveredScreenTakesNoTouch) {
    int presses = 0;
    auto* buy = engine::MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                              [&](engine::Ref*) { ++presses; });
    ASSERT_NE(buy, nullptr);
    buy->setPosition(240, 400);
    auto* menu = engine::Menu::createWithItem(buy);
    menu->setPosition(0, 0);
    opener->addChild(menu, 1, 1);
    // The menu and the button both carry tag 1; these are the last two steps of the path pressed
    // below.
    buy->setTag(1);
    Answer("BillPayButtonCall", "silent");
    purchases::RequestPurchase(ProductStuckPack, opener, opener);
    // The press falls on the overlay lying over the button, so the button's callback must not run.
    Press("50/1/1");
    EXPECT_EQ(presses, 0);
    // Once the overlay has timed out the same press gets through, although the purchase itself is
    // still unanswered.
    harness.wait(purchases::kStoreWaitSeconds);
    Press("50/1/1");
    EXPECT_EQ(presses, 1);
}

TEST_F(ShopTest, TheSimulatedStoreTakesItsFourAnswersAndRefusesOthers) {
    std::string error;
    // Besides the store's four own answers, "default" and "missing" are accepted for this call
    // too.
    for (const char* good : {"complete", "cancel", "silent", "twice", "default", "missing"}) {
        EXPECT_TRUE(java->setAnswer("BillPayButtonCall", good, &error)) << good << ": " << error;
    }
    EXPECT_FALSE(java->setAnswer("BillPayButtonCall", "1", &error));
    // The refusal has to list the valid answers, so a mistyped one can be corrected from the
    // message alone.
    EXPECT_NE(error.find("complete, cancel, silent or twice"), std::string::npos);
}
