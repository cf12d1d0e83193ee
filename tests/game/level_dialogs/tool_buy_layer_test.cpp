// The in-level booster shop over a board that plays, pressed as a player presses it: packs the
// coins cover are charged once and land on the board's booster counts, a shortfall goes through
// the coin shop and back, and closing hands the board its touch back.
#include "game/level_dialogs/tool_buy_layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/java_side.h"

#include "engine/armature/armature.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"
#include "game/level_dialogs/show_level_time.h"
#include "game/shop/shop_layer_table.h"
#include "tests/game/board/board_frame_env.h"

using namespace engine;

namespace {

std::string BuyPath(int pack) {
    return "88/104/1/1/" + std::to_string(pack);
}
const char* const kClosePath = "88/104/1/1/4";
const char* const kCoinShopClosePath = "88/105/1/1";

class ToolBuyTest : public FrameTest {
protected:
    // Play runs on a board with a target far from met, the given coins and no boosters.
    PlayingGameScene* Play(int coins) {
        engine::ArmatureDataManager::instance().addArmatureFileInfo("BoosterTutorial.ExportJson");
        PlayingGameScene* board = OpenAndPlay(Level("1,60", "20"));
        if (!board) return nullptr;
        SetCoins(coins);
        for (int b = 1; b <= 3; ++b) GlobalData::instance()->setToolNum(b, 0);
        board->ToolFreshNumCall();
        return board;
    }
    static void SetCoins(int coins) {
        GlobalData* data = GlobalData::instance();
        data->setTotalCoin(coins - data->getTotalCoin());
    }
    // Opens the shop of `booster` and lets its board settle.
    ToolBuyLayer* OpenShop(PlayingGameScene* board, int booster) {
        board->OpenToolBuy(booster);
        harness_.wait(0.5);
        return Shop(board);
    }
    static ToolBuyLayer* Shop(PlayingGameScene* board) {
        return dynamic_cast<ToolBuyLayer*>(board->getChildByTag(ToolBuyLayerTag));
    }
    static int BoughtQuest() { return GlobalData::instance()->getDailyLevelQuest(MissionQuestBuyBooster); }
    std::vector<Vec2> Centres(PlayingGameScene* board, const std::vector<int>& cells) {
        std::vector<Vec2> points;
        for (int c : cells) points.push_back(board->CellCentre(c));
        return points;
    }
};

}  // namespace

TEST_F(ToolBuyTest, EachPackCostsItsPriceAndOneCoinLessIsShort) {
    PlayingGameScene* board = Play(0);
    ASSERT_NE(board, nullptr);
    struct Pack {
        int booster;
        int pack;
        int price;
    } packs[] = {
        {ToolHammer, 1, 1200},      {ToolHammer, 2, 2000},      {ToolHammer, 3, 2700},
        {ToolRainbowBomb, 1, 2000}, {ToolRainbowBomb, 2, 3300}, {ToolRainbowBomb, 3, 4500},
        {ToolRearrange, 1, 900},    {ToolRearrange, 2, 1500},   {ToolRearrange, 3, 2000},
    };
    GlobalData* data = GlobalData::instance();
    for (const Pack& p : packs) {
        SCOPED_TRACE("booster " + std::to_string(p.booster) + " pack " + std::to_string(p.pack));
        EXPECT_EQ(ToolBuyLayer::PackPrice(p.booster, p.pack), p.price);

        // One coin short: nothing is charged and the coin shop opens over the board.
        SetCoins(p.price - 1);
        const int stock = data->getToolNum(p.booster);
        const int quest = BoughtQuest();
        ASSERT_NE(OpenShop(board, p.booster), nullptr);
        ASSERT_TRUE(harness_.press(BuyPath(p.pack)));
        harness_.wait(0.5);
        EXPECT_EQ(Shop(board), nullptr);
        auto* coinShop = dynamic_cast<ShopLayerTable*>(board->getChildByTag(ShopLayerTableTag));
        ASSERT_NE(coinShop, nullptr);
        EXPECT_EQ(coinShop->WindowType(), WindowTypeGameToolBuy);
        EXPECT_EQ(data->getTotalCoin(), p.price - 1);
        EXPECT_EQ(data->getToolNum(p.booster), stock);
        EXPECT_EQ(BoughtQuest(), quest);
        EXPECT_FALSE(board->isTouchEnabled());

        // Coins bought in the coin shop: the booster shop that comes back reads the new total.
        data->setTotalCoin(1);
        ASSERT_TRUE(harness_.press(kCoinShopClosePath));
        harness_.wait(0.3);  // the title board slides up and away
        EXPECT_EQ(board->getChildByTag(ShopLayerTableTag), nullptr);
        ToolBuyLayer* again = Shop(board);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->Booster(), p.booster);
        EXPECT_EQ(again->Coins(), p.price);
        harness_.wait(0.5);

        // Exactly the price: bought, nothing left.
        ASSERT_TRUE(harness_.press(BuyPath(p.pack)));
        harness_.wait(0.5);
        EXPECT_EQ(Shop(board), nullptr);
        EXPECT_EQ(data->getTotalCoin(), 0);
        // The boosters fly in onto their button and count when they land.
        EXPECT_EQ(data->getToolNum(p.booster), stock);
        harness_.wait(1.9);
        EXPECT_EQ(data->getToolNum(p.booster), stock + 3 * p.pack);
        EXPECT_EQ(board->m_iBoosterCount[p.booster - 1], stock + 3 * p.pack);
        EXPECT_EQ(board->m_pLevelHud->ToolShownNum(p.booster), stock + 3 * p.pack);
        EXPECT_EQ(BoughtQuest(), quest + 1);
        EXPECT_TRUE(board->isTouchEnabled());
    }
    EXPECT_EQ(ToolBuyLayer::PackPrice(ToolHammer, 0), 1200);  // an unknown pack costs as pack 1
}

TEST_F(ToolBuyTest, TheShopShowsTheCoinsAndTheBoosterItSells) {
    PlayingGameScene* board = Play(2500);
    ASSERT_NE(board, nullptr);
    ToolBuyLayer* shop = OpenShop(board, ToolRainbowBomb);
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(board->isTouchEnabled());
    EXPECT_EQ(GlobalData::instance()->getBuyType(), ToolRainbowBomb);
    Node* coinBox = nullptr;
    for (Node* child : shop->getChildren()) {
        if (!child->getChildren().empty() && dynamic_cast<Label*>(child->getChildren().front()))
            coinBox = child;
    }
    ASSERT_NE(coinBox, nullptr);
    EXPECT_EQ(static_cast<Label*>(coinBox->getChildren().front())->getString(), "2500");
    Node* shopBoard = shop->getChildByTag(ToolBuyBoardTag);
    ASSERT_NE(shopBoard, nullptr);
    EXPECT_FLOAT_EQ(shopBoard->getScale(), 1.0f);
    // The coin box has dropped to just above the board, left of it by the fit offset, and the
    // backdrop has darkened after the board came.
    harness_.wait(0.5);
    const Size visible = harness_.visibleSize();
    const int fitX = GlobalData::instance()->GetSizeFit(0);
    const int fitY = GlobalData::instance()->GetSizeFit(1);
    const int landY =
        static_cast<int>(visible.height / 2 + 20 + shopBoard->getContentSize().height / 2 + 40 + fitY / 3);
    EXPECT_FLOAT_EQ(coinBox->getPosition().x, static_cast<float>(fitX / 2 + 100));
    EXPECT_FLOAT_EQ(coinBox->getPosition().y, static_cast<float>(landY));
    Sprite* backdrop = nullptr;
    for (Node* child : shop->getChildren()) {
        if (auto* sprite = dynamic_cast<Sprite*>(child); sprite && child != shopBoard) backdrop = sprite;
    }
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getOpacity(), 200);
    EXPECT_FLOAT_EQ(backdrop->getScaleY(), visible.height / backdrop->getContentSize().height);
    Armature* tutorial = nullptr;
    for (Node* child : shopBoard->getChildren()) {
        if (auto* armature = dynamic_cast<Armature*>(child)) tutorial = armature;
    }
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->getAnimation()->getCurrentMovementID(), "Rainbow");  // the booster's movement

    ASSERT_TRUE(harness_.press(BuyPath(1)));
    EXPECT_EQ(static_cast<Label*>(coinBox->getChildren().front())->getString(), "500");
    harness_.wait(3.0);  // the shop leaves and the boosters fly in onto their button
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 500);
    EXPECT_EQ(GlobalData::instance()->getToolNum(ToolRainbowBomb), 3);
}

TEST_F(ToolBuyTest, ASecondPressWhileTheShopLeavesChargesAndGrantsNothing) {
    struct Case {
        const char* name;
        std::string first;
        std::string second;
        int coinsLeft;
        int granted;
        bool coinShop;
    } cases[] = {
        {"buy twice", BuyPath(1), BuyPath(1), 10000 - 1200, 3, false},
        {"buy, then a bigger pack", BuyPath(1), BuyPath(3), 10000 - 1200, 3, false},
        {"buy, then close", BuyPath(2), kClosePath, 10000 - 2000, 6, false},
        {"close, then buy", kClosePath, BuyPath(1), 10000, 0, false},
        {"short, then buy", BuyPath(3), BuyPath(1), 2000, 0, true},
    };
    PlayingGameScene* board = Play(0);
    ASSERT_NE(board, nullptr);
    GlobalData* data = GlobalData::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCoins(c.coinShop ? 2000 : 10000);
        data->setToolNum(ToolHammer, 0);
        const int quest = BoughtQuest();
        ASSERT_NE(OpenShop(board, ToolHammer), nullptr);
        ASSERT_TRUE(harness_.press(c.first));
        harness_.step(3);
        harness_.press(c.second);  // the moving board may still be hit
        harness_.wait(3.0);           // and what was bought has flown in
        EXPECT_EQ(data->getTotalCoin(), c.coinsLeft);
        EXPECT_EQ(data->getToolNum(ToolHammer), c.granted);
        EXPECT_EQ(BoughtQuest(), quest + (c.granted > 0 ? 1 : 0));
        EXPECT_EQ(Shop(board), nullptr);
        EXPECT_EQ(board->getChildByTag(ShopLayerTableTag) != nullptr, c.coinShop);
        if (auto* coinShop = dynamic_cast<ShopLayerTable*>(board->getChildByTag(ShopLayerTableTag))) {
            coinShop->RemoveitselfCallBack(nullptr);
            harness_.step();
            ToolBuyLayer* again = Shop(board);
            ASSERT_NE(again, nullptr);
            again->NextSceneCallBack(nullptr);
            harness_.wait(0.5);
        }
        EXPECT_TRUE(board->isTouchEnabled());
    }
}

TEST_F(ToolBuyTest, ClosingGivesTheBoardItsTouchBackAndAChainPlays) {
    PlayingGameScene* board = Play(5000);
    ASSERT_NE(board, nullptr);
    const int moves = board->m_iMovesLeft;
    ASSERT_NE(OpenShop(board, ToolRearrange), nullptr);
    EXPECT_FALSE(board->isTouchEnabled());
    // The shop keeps every touch from the board under it.
    ASSERT_TRUE(harness_.drag(Centres(board, {0, 8, 16}), 0.05));
    harness_.wait(0.5);
    EXPECT_EQ(board->m_iMovesLeft, moves);

    ASSERT_TRUE(harness_.press(kClosePath));
    harness_.wait(0.5);
    EXPECT_EQ(Shop(board), nullptr);
    EXPECT_TRUE(board->isTouchEnabled());
    EXPECT_TRUE(board->m_pHudMenu->isEnabled());
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 5000);
    EXPECT_EQ(GlobalData::instance()->getToolNum(ToolRearrange), 0);

    ASSERT_TRUE(harness_.drag(Centres(board, {0, 8, 16}), 0.05));
    harness_.wait(0.5);
    EXPECT_EQ(board->m_iMovesLeft, moves - 1);
}

TEST_F(ToolBuyTest, NoShopOpensForABoosterOutsideTheInLevelThree) {
    PlayingGameScene* board = Play(5000);
    ASSERT_NE(board, nullptr);
    const bool touch = board->isTouchEnabled();
    for (int booster : {0, 4, -1}) {
        SCOPED_TRACE(booster);
        board->OpenToolBuy(booster);
        harness_.step();
        EXPECT_EQ(Shop(board), nullptr);
        EXPECT_EQ(board->isTouchEnabled(), touch);
    }
    // One shop at a time: a second opening leaves the first alone.
    ToolBuyLayer* shop = OpenShop(board, ToolHammer);
    ASSERT_NE(shop, nullptr);
    board->OpenToolBuy(ToolRainbowBomb);
    EXPECT_EQ(Shop(board), shop);
    EXPECT_EQ(GlobalData::instance()->getBuyType(), ToolHammer);
}

TEST_F(ToolBuyTest, CoinsBoughtThroughTheStoreInTheShortfallsCoinShopPayForThePack) {
    pelmora::JavaSide java(harness_);  // the simulated store answers each purchase after 1 s
    PlayingGameScene* board = Play(1199);
    ASSERT_NE(board, nullptr);
    GlobalData* data = GlobalData::instance();
    ASSERT_NE(OpenShop(board, ToolHammer), nullptr);
    ASSERT_TRUE(harness_.press(BuyPath(1)));  // 1200 coins: one short
    harness_.wait(1.0);
    ASSERT_NE(board->getChildByTag(ShopLayerTableTag), nullptr);
    ASSERT_TRUE(harness_.press("88/105/2/21/4"));  // 1000 coins, through the store
    EXPECT_EQ(data->getTotalCoin(), 1199);
    harness_.wait(1.2);
    EXPECT_EQ(data->getTotalCoin(), 2199);
    harness_.wait(0.5);
    ASSERT_TRUE(harness_.press("88/105/100/1/1"));  // OK on the complete board: the shop closes
    harness_.wait(0.5);
    EXPECT_EQ(board->getChildByTag(ShopLayerTableTag), nullptr);
    ToolBuyLayer* again = Shop(board);
    ASSERT_NE(again, nullptr) << "the booster shop did not come back";
    EXPECT_EQ(again->Coins(), 2199);
    harness_.wait(0.5);
    ASSERT_TRUE(harness_.press(BuyPath(1)));
    harness_.wait(2.4);
    EXPECT_EQ(data->getTotalCoin(), 999);
    EXPECT_EQ(data->getToolNum(ToolHammer), 3);
}
