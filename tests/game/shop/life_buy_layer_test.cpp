// The lives dialog played as a player meets it: opened from the map by a level tapped without
// lives, refilled for coins, the coin shop when the coins fall short, lives won by videos up to
// the day's limit, and unlimited lives bought through the store.
#include "game/shop/life_buy_layer.h"

#include <gtest/gtest.h>

#include "engine/scene/label.h"
#include "engine/testing/fake_java.h"
#include "game/shop/purchases.h"
#include "game/shop/shop_layer_table.h"
#include "game/shop/super_value_layer.h"
#include "tests/game/map/map_env.h"

using namespace engine;

namespace {

std::string Text(Node* node) {
    auto* label = dynamic_cast<Label*>(node);
    return label ? label->getString() : std::string("<no label>");
}

class LifeBuyFlow : public MapFlow {
protected:
    // The map and the lives dialog opened by a tap on level 1 (with no lives), or by the lives'
    // plus.
    void OpenDialog(std::vector<std::pair<std::string, int>> saved, bool byPlus = false) {
        purchases::ResetForTests();
        saved.push_back({"Mode1_Level", 3});
        saved.push_back({"last_time", static_cast<int>(kStart)});
        OpenMap(saved);
        GlobalData::instance()->setCurrentLevel(0);
        if (byPlus)
            Press("89/3/61");
        else
            ASSERT_TRUE(harness.tapNode(LevelNode(1)));
        harness.wait(1.0);
        ASSERT_NE(Dialog(), nullptr);
        FakeJava::instance().takeCallsJson();
    }
    LifeBuyLayer* Dialog() const {
        return Show() ? dynamic_cast<LifeBuyLayer*>(Show()->getChildByTag(HudPopupTagLifeBuy)) : nullptr;
    }
    void Press(const std::string& path) {
        std::string error;
        ASSERT_TRUE(harness.press(path, &error)) << error;
    }
    Node* Menu() const { return harness.find("89/8/1/1"); }
    static std::size_t Calls(const char* method) { return FakeJava::instance().countCalls(method); }
};

TEST_F(LifeBuyFlow, ARefillForCoinsFillsTheLivesAndTheDialogClosesOnce) {
    OpenDialog({{"YOUXI_SHENGMING", 0}, {"m_iQianBi", 1000}});
    // A ready video: the refill and the video are offered with the unlimited lives below them.
    ASSERT_NE(Menu()->getChildByTag(LifeBuyLayer::kCoinTag), nullptr);
    ASSERT_NE(Menu()->getChildByTag(LifeBuyLayer::kVideoTag), nullptr);
    EXPECT_EQ(Menu()->getChildByTag(LifeBuyLayer::kOfferTag)->getPositionY(), 95);
    // The display pushes its countdown into the dialog.
    harness.wait(1.1);
    EXPECT_EQ(Text(harness.find("89/8/1/4")->getChildren()[2]), Text(Show()->MinutesLabel()));
    EXPECT_EQ(harness.find("89/8/1/4")->getChildren()[2]->getScaleX(), 0.9f);

    Press("89/8/1/1/1");
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 100);
    EXPECT_EQ(Stored("YOUXI_SHENGMING"), 5);
    EXPECT_EQ(Show()->LivesShown(), 5);
    EXPECT_EQ(Text(Show()->CoinLabel()), "100");
    EXPECT_TRUE(Dialog()->IsClosing());
    // A close pressed while the dialog waits to close itself hands nothing over a second time.
    harness.wait(0.3);
    Press("89/8/1/1/3");
    harness.wait(1.0);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut());
    EXPECT_EQ(GlobalData::instance()->getBuyType(), 0);
}

TEST_F(LifeBuyFlow, TooFewCoinsOpenTheCoinShopOverTheDialog) {
    OpenDialog({{"YOUXI_SHENGMING", 0}, {"m_iQianBi", 899}});
    Press("89/8/1/1/1");
    EXPECT_NE(dynamic_cast<ShopLayerTable*>(Dialog()->getChildByTag(LifeBuyLayer::kCoinShopTag)), nullptr);
    EXPECT_EQ(GlobalData::instance()->getWindowType(), WindowTypeLifeBuy);
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 899);
    EXPECT_EQ(Stored("YOUXI_SHENGMING"), 0);
    EXPECT_FALSE(Dialog()->IsClosing());
}

TEST_F(LifeBuyFlow, VideosGiveOneLifeEachUpToTheDaysLimit) {
    OpenDialog({{"YOUXI_SHENGMING", 0}, {"SHENGMINGSHIPINGZongShu", 2}});
    Press("89/8/1/1/4");
    harness.wait(3.5);  // the video plays 2 s, then the life flies in for 1 s
    ASSERT_NE(Dialog()->getChildByTag(LifeBuyLayer::kDimTag), nullptr);
    EXPECT_EQ(Stored("YOUXI_SHENGMING"), 1);
    EXPECT_EQ(Show()->LivesShown(), 1);
    EXPECT_EQ(Stored("SHENGMINGSHIPINGJiLu"), 1);
    EXPECT_EQ(GlobalData::instance()->getDailyLevelQuest(MissionQuestFreeLives), 1);
    EXPECT_EQ(GlobalData::instance()->getDailyLevelQuest(MissionQuestVideo), 1);
    EXPECT_EQ(Text(harness.find("89/8/67/66")), "1");

    Press("89/8/67/67/67");  // Next: the second and last video of the day
    harness.wait(3.5);
    EXPECT_EQ(Stored("YOUXI_SHENGMING"), 2);
    EXPECT_EQ(Stored("SHENGMINGSHIPINGJiLu"), 2);
    EXPECT_EQ(GlobalData::instance()->getDailyLevelQuest(MissionQuestFreeLives), 2);
    EXPECT_EQ(harness.find("89/8/67/67/67"), nullptr);
    EXPECT_NE(harness.find("89/8/67/67/68"), nullptr);
    EXPECT_EQ(Menu()->getChildByTag(LifeBuyLayer::kVideoTag), nullptr);
    EXPECT_EQ(Menu()->getChildByTag(LifeBuyLayer::kCoinTag), nullptr);
    EXPECT_EQ(Menu()->getChildByTag(LifeBuyLayer::kOfferTag)->getPositionY(), 145);

    Press("89/8/67/67/68");  // Collect: the view goes, the dialog stays
    harness.wait(0.5);
    EXPECT_EQ(Dialog()->getChildByTag(LifeBuyLayer::kDimTag), nullptr);
    EXPECT_EQ(Dialog()->getChildByTag(LifeBuyLayer::kTotalHeartTag), nullptr);
    EXPECT_FALSE(Dialog()->IsClosing());
}

TEST_F(LifeBuyFlow, AClosePressedWhileAVideosLifeFliesInKeepsTheLife) {
    OpenDialog({{"YOUXI_SHENGMING", 0}});
    Press("89/8/1/1/4");
    harness.wait(2.3);  // watched; its life is on its way to the collected view's heart
    ASSERT_NE(Dialog()->getChildByTag(LifeBuyLayer::kTotalHeartTag), nullptr);
    ASSERT_EQ(Stored("YOUXI_SHENGMING"), 0);
    Press("89/8/1/1/3");
    harness.wait(1.5);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Stored("YOUXI_SHENGMING"), 1);
    EXPECT_EQ(Show()->LivesShown(), 1);
    EXPECT_EQ(Stored("SHENGMINGSHIPINGJiLu"), 1);
    EXPECT_EQ(GlobalData::instance()->getDailyLevelQuest(MissionQuestFreeLives), 1);
}

TEST_F(LifeBuyFlow, UnlimitedLivesComeOnlyWithTheStoresCompletedPurchase) {
    struct Case {
        const char* store;
        bool closeFirst;  // the store stays silent until after the dialog was closed, then completes
        bool granted;
    } cases[] = {
        {"complete", false, true}, {"twice", false, true}, {"cancel", false, false},
        {"silent", false, false},  {"silent", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.store) + (c.closeFirst ? " after the close" : ""));
        OpenDialog({{"YOUXI_SHENGMING", 0}, {"m_WelcomePack", 0}});  // no welcome pack after the close
        const int ads = GlobalData::instance()->getAdShow();
        Answer("BillPayButtonCall", c.store);
        Press("89/8/1/1/2");
        Press("89/8/1/1/2");  // one press, one purchase
        EXPECT_EQ(Calls("BillPayButtonCall"), 1u);
        if (c.closeFirst) {
            // The store's wait covers the dialog for at most its 6 s; then the player closes it.
            harness.wait(purchases::kStoreWaitSeconds + 0.5);
            Press("89/8/1/1/3");
            harness.wait(0.5);
            ASSERT_EQ(Dialog(), nullptr);
            EXPECT_EQ(Stored("YOUXI_SHENGMING"), 0);
            purchases::ReportPurchase(ProductUnlimitedLives, true);
        }
        harness.wait(2.5);
        GlobalData* data = GlobalData::instance();
        EXPECT_EQ(Stored("YOUXI_SHENGMING"), c.granted ? -1 : 0);
        EXPECT_EQ(Stored("LifeLimit_time", 0), c.granted ? 21600 : 0);
        EXPECT_EQ(Show()->LivesShown(), c.granted ? -1 : 0);
        EXPECT_EQ(Calls("UmengBuyCount"), c.granted ? 1u : 0u);
        EXPECT_EQ(data->getAdShow(), ads);  // the lives leave the ads as they were
        if (c.granted || c.closeFirst) {
            EXPECT_EQ(Dialog(), nullptr) << "the grant closes the dialog";
            EXPECT_FALSE(Show()->ColumnsOut());
            continue;
        }
        ASSERT_NE(Dialog(), nullptr);
        Press("89/8/1/1/2");
        const bool sellsAgain = std::string(c.store) == "cancel";
        EXPECT_EQ(Calls("BillPayButtonCall"), sellsAgain ? 2u : 1u);
    }
}

TEST_F(LifeBuyFlow, UnlimitedLivesShowTheirCountdownInTheDialog) {
    OpenMap({{"Mode1_Level", 6},
             {"YOUXI_SHENGMING", -1},
             {"LifeInfiniteTime", static_cast<int>(kStart - 100)},
             {"LifeLimit_time", 7200}});
    Press("89/3/61");
    harness.wait(1.1);
    ASSERT_NE(Dialog(), nullptr);
    Node* heart = harness.find("89/8/1/22");
    EXPECT_NE(heart->getChildByTag(LifeBuyLayer::kInfiniteTag), nullptr);
    EXPECT_EQ(heart->getChildByTag(LifeBuyLayer::kPlusTag), nullptr);
    Node* timers = harness.find("89/8/1/4");
    EXPECT_EQ(Text(timers->getChildren()[0]), "1");
    EXPECT_EQ(timers->getChildren()[0]->getScaleX(), 0.9f);
    EXPECT_EQ(Menu()->getChildByTag(LifeBuyLayer::kVideoTag), nullptr);
    EXPECT_EQ(Menu()->getChildByTag(LifeBuyLayer::kOfferTag)->getPositionY(), 145);
    // The unlimited offer still sells while unlimited lives run (the window grows).
    Press("89/8/1/1/2");
    EXPECT_EQ(Calls("BillPayButtonCall"), 1u);
}

TEST_F(LifeBuyFlow, ALifeThatArrivesWhileTheDialogIsOpenFillsItsHeart) {
    OpenDialog({{"YOUXI_SHENGMING", 4}}, true);
    harness.advanceClock(1800);
    harness.wait(1.1);
    EXPECT_EQ(Show()->LivesShown(), 5);
    EXPECT_EQ(Dialog()->LivesShown(), 5);
    EXPECT_EQ(Text(harness.find("89/8/1/22/1")), "5");
    EXPECT_EQ(harness.find("89/8/1/22")->getChildByTag(LifeBuyLayer::kPlusTag), nullptr);
    EXPECT_EQ(harness.find("89/8/1/4")->getChildren()[2]->getScaleX(), 0);
    EXPECT_EQ(Menu()->getChildByTag(LifeBuyLayer::kOfferTag)->getPositionY(), 95);  // laid out at the opening
}

TEST_F(LifeBuyFlow, TheSeasonPassPromotionSellsThePassAndTheDialogShowsItsLives) {
    OpenDialog({{"YOUXI_SHENGMING", 2}, {"ZeltPass_1", 0}}, true);  // a season without the pass
    Press("89/8/1/7/1");
    ASSERT_NE(harness.find("89/8/8"), nullptr);
    Press("89/8/8/1/1/2");
    harness.wait(1.5);
    Press("89/8/8/100/1/1");
    harness.wait(0.5);
    EXPECT_EQ(harness.find("89/8/8"), nullptr);
    EXPECT_EQ(Dialog()->LivesShown(), 8);
    EXPECT_EQ(Show()->LivesShown(), 8);
    EXPECT_EQ(Text(harness.find("89/8/1/22/1")), "8");
}

TEST_F(LifeBuyFlow, ClosingWithoutLivesAfterALevelTapHandsOverToTheWelcomePack) {
    struct Case {
        const char* name;
        bool levelTap;   // else the lives' plus, which leaves the buy type alone
        int sinceShown;  // seconds since the welcome pack was last shown; 0: never in this process
        bool handOver;
    } cases[] = {{"a level tapped", true, 0, true},
                 {"shown 480 s ago", true, 480, false},
                 {"shown 481 s ago", true, 481, true},
                 {"the lives' plus", false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenMap({{"Mode1_Level", 3}, {"YOUXI_SHENGMING", 0}, {"last_time", static_cast<int>(kStart)}});
        GlobalData* data = GlobalData::instance();
        if (c.levelTap)
            ASSERT_TRUE(harness.tapNode(LevelNode(1)));
        else
            Press("89/3/61");
        harness.wait(1.0);
        ASSERT_NE(Dialog(), nullptr);
        // The close's exit takes its 0.31 s (19 frames, ending in the same second of the clock).
        if (c.sinceShown > 0)
            data->setCinemaOverTime(1, static_cast<int>(Clock::instance().now()) - c.sinceShown);
        Press("89/8/1/1/3");
        harness.wait(0.5);
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(dynamic_cast<SuperValueLayer*>(Show()->getChildByTag(HudPopupTag)) != nullptr, c.handOver);
        EXPECT_EQ(Show()->ColumnsOut(), c.handOver);
        EXPECT_EQ(data->getBuyType(), 0);
    }
}

TEST(LifeBuyRules, TheOffersFollowTheLivesTheVideosAndTheReadyAnswer) {
    using L = LifeOffers::Layout;
    struct Case {
        int lives, maximum, watched, limit, ready;
        L layout;
        bool storeWatched;
    } cases[] = {
        {0, 5, 0, 10, 1, L::VideoAndCoins, false}, {4, 5, 9, 10, 1, L::VideoAndCoins, false},
        {0, 5, 0, 10, 0, L::OfferOnly, false},     {0, 5, 0, 10, 7, L::Unchanged, false},
        {5, 5, 0, 10, 1, L::OfferOnly, false},     {-1, 5, 0, 10, 1, L::OfferOnly, false},
        {2, 5, 10, 10, 1, L::OfferOnly, true},     {2, 8, 11, 10, 1, L::OfferOnly, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lives << "/" << c.maximum << " videos " << c.watched << "/"
                                        << c.limit << " ready " << c.ready);
        const LifeOffers offers = LifeOffersFor(c.lives, c.maximum, c.watched, c.limit, c.ready);
        EXPECT_EQ(offers.layout, c.layout);
        EXPECT_EQ(offers.storeWatched, c.storeWatched);
    }
}

TEST(LifeBuyRules, ALifeUpdateKeepsUnlimitedLivesAndStaysWithinTheMaximum) {
    struct Case {
        int stored, change, maximum, lives;
    } cases[] = {{-1, 1, 5, -1}, {-1, 0, 5, -1}, {0, 1, 5, 1}, {4, 5, 5, 5},
                 {3, 0, 8, 3},   {7, 0, 5, 5},   {-4, 0, 5, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(LifeAfterChange(c.stored, c.change, c.maximum), c.lives) << c.stored << " + " << c.change;
    }
}

TEST(LifeBuyRules, TheVersionLabelTakesAtMost63BytesCutAtACharacter) {
    const std::string a63(63, 'a');
    struct Case {
        std::string java, shown;
    } cases[] = {
        {"", ""},
        {"1.0.3", "1.0.3"},
        {a63, a63},
        {a63 + "b", a63},
        {std::string(62, 'a') + "\xC3\xA9", std::string(62, 'a')},  // a two-byte character across the end
        {std::string(61, 'a') + "\xC3\xA9" + "x", std::string(61, 'a') + "\xC3\xA9"},
        {std::string(61, 'a') + "\xE2\x82\xAC", std::string(61, 'a')},  // a three-byte one
    };
    for (const Case& c : cases) EXPECT_EQ(LifeVersionText(c.java), c.shown) << c.java.size();
}

}  // namespace
