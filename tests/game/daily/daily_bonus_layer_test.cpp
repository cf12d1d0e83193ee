// The bonus board on its own over a stand-in display that counts what the board asks of it:
// the chain's hand-over once per board, only in the chain, and never after a second close; the
// coins each counted as they land.
#include "game/daily/daily_bonus_layer.h"

#include <gtest/gtest.h>

#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/services/key_value_store.h"
#include "engine/testing/harness.h"
#include "game/map/map_tags.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/preload_assets.h"

using namespace engine;

namespace {

// Opens the bonus board over a display that counts or ignores the calls it gets, then compares
// those counts with the coins in GlobalData. The fixture has to boot the harness, load fresh
// player data and put the display into a running scene before a board can be opened. From there
// each test waits out the entrance, taps the claim and either closes the board or removes it while
// coins are still flying.
class CountingDisplay : public Layer, public MapDisplayCalls {
public:
    // The result is autoreleased, so the caller must give it a parent before the pool drains, as
    // SetUp does with addChild.
    static CountingDisplay* create() {
        auto* made = new CountingDisplay();
        made->init();
        made->autorelease();
        return made;
    }
    void SetCoinNewNum() override { ++coinRefreshes; }
    void ButtonShowMove() override { ++columnMoves; }
    void UpdateLifeNum(int) override {}
    void SetCheckMenuNum() override {}
    void SpeciaOfferCallBack(int) override {}
    void SpeciaOfferCallBack(int, int) override {}
    void GiftRewardsCallBack(int) override {}
    void StartScheduleCheck() override {}
    void GoToDailyMission() override { ++missions; }

    int coinRefreshes = 0, columnMoves = 0, missions = 0;
};

}  // namespace

class DailyBonusBoard : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions options;
        options.assetRoots = {PELMORA_ASSET_DIR};
        // A fixed start time gives the board the same calendar day on each run.
        options.clockStart = 1800000000;
        ASSERT_TRUE(harness.boot(options));
        GlobalData::ResetForTests();
        GlobalData::instance()->LoadPlayerData();
        RegisterArmatureEntry("Export/CoinGetAni");
        RegisterArmatureEntry("Export/liwuhe_1");
        Scene* scene = Scene::create();
        ASSERT_TRUE(harness.runScene(scene));
        display = CountingDisplay::create();
        scene->addChild(display, 1, OverLayerTag);
        harness.step(1);
    }
    void TearDown() override {
        harness.shutdown();
        GlobalData::ResetForTests();
    }
    // Sets the window type first, because it decides whether closing this board hands over to the
    // missions. The result can be null, so the tests assert it before use.
    DailyBonusLayer* Open(int windowType) {
        GlobalData::instance()->setWindowType(windowType);
        DailyBonusLayer* bonus = DailyBonusLayer::create(display);
        if (bonus) bonus->OpenOn(display, DailyBonusLayer::kZ, HudPopupTag);
        return bonus;
    }
    Harness harness;
    // Not owned here: the scene holds the display, so the pointer is good only until the harness
    // shuts down.
    CountingDisplay* display = nullptr;
};

TEST_F(DailyBonusBoard, ClosesOnceAndHandsOverOnlyInTheChain) {
    struct Case {
        const char* what;
        int windowType;
        int missions;
    } cases[] = {{"in the day's chain", WindowTypeDailyPopup, 1},
                 {"from the display's button", WindowTypeGameToolBuy, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One display serves both cases, so the counts start again. columnMoves is left alone, and
        // its zero therefore covers both boards.
        display->missions = display->coinRefreshes = 0;
        const int coins = GlobalData::instance()->getTotalCoin();
        RefPtr<DailyBonusLayer> bonus(Open(c.windowType));
        ASSERT_TRUE(bonus);
        harness.wait(3.2);
        // The first board must offer a claim. The second opens on the same day, so it goes through
        // the claim only if it reports a new day itself.
        if (c.windowType == WindowTypeDailyPopup || bonus->NewDay()) {
            ASSERT_NE(bonus->PlainWayOut(), nullptr);
            ASSERT_TRUE(harness.tapNode(bonus->PlainWayOut()));
            // Every piece is counted as it lands and the display refreshed each time.
            harness.wait(3.0);
            // 100 coins fly as five pieces of 20, with one refresh for each.
            EXPECT_EQ(display->coinRefreshes, 5);
            EXPECT_EQ(GlobalData::instance()->getTotalCoin(), coins + 100);
        }
        ASSERT_EQ(bonus->PlainWayOut(), bonus->CloseItem());
        bonus->GuanbiCallback(nullptr);
        // No frame runs between the two calls, so the second arrives during the first close.
        // Without a guard, missions would reach 2.
        bonus->GuanbiCallback(nullptr);
        harness.wait(1.0);
        // The RefPtr keeps the board alive after it leaves the scene, so its parent can still be
        // read.
        EXPECT_EQ(bonus->getParent(), nullptr);
        EXPECT_EQ(display->missions, c.missions);
        EXPECT_EQ(display->columnMoves, 0) << "the bonus leaves the columns where they are";
    }
}

TEST_F(DailyBonusBoard, CoinsInTheAirWhenTheBoardIsTakenAwayStillReachThePurse) {
    const int coins = GlobalData::instance()->getTotalCoin();
    RefPtr<DailyBonusLayer> bonus(Open(WindowTypeDailyPopup));
    ASSERT_TRUE(bonus);
    harness.wait(3.2);
    ASSERT_NE(bonus->PlainWayOut(), nullptr);
    ASSERT_TRUE(harness.tapNode(bonus->PlainWayOut()));
    // The first piece lands within 1.2 s, the fifth not before 1.28 s.
    harness.wait(1.25);
    ASSERT_GT(bonus->CoinsLanded(), 0);
    ASSERT_LT(bonus->CoinsLanded(), bonus->CoinsExpected());
    bonus->removeFromParentAndCleanup(true);
    harness.wait(2.0);
    // Only some of the five pieces had landed at removal, yet the full 100 is credited, neither
    // lost nor doubled.
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), coins + 100);
    EXPECT_EQ(display->missions, 0);
}
