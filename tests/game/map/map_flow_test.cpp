// The level map and its display as a player meets them: the map opens on the newest level,
// level buttons start levels, locks and clouds refuse, lives come back with the clock, the
// settings switches persist and the free-coins video pays once.
#include <rapidjson/document.h>

#include <algorithm>

#include "engine/scene/label.h"
#include "engine/scene/table_view.h"
#include "engine/scene/ui_button.h"
#include "engine/scene/ui_widget.h"
#include "game/board/playing_game_scene.h"
#include "game/level_boards/begin_level_layer.h"
#include "game/level_dialogs/target_show_layer.h"
#include "game/map/map_rules.h"
#include "game/order_shop/bill_shop_layer.h"
#include "game/shell/entry_game_layer.h"
#include "game/shell/routes.h"
#include "game/shop/life_buy_layer.h"
#include "game/shop/product_goods.h"
#include "game/shop/shop_layer_table.h"
#include "map_env.h"

using namespace engine;

namespace {

std::string Text(Label* label) { return label ? label->getString() : std::string("<none>"); }

// The named Java calls since the last look, with their first argument.
std::vector<std::string> JavaCalls(Harness& harness, const std::string& method) {
    rapidjson::Document doc;
    doc.Parse(harness.dumpJava().c_str());
    std::vector<std::string> args;
    for (const auto& call : doc["calls"].GetArray())
        if (call[0].GetString() == method) args.push_back(call.Size() > 1 && call[1].IsString() ? call[1].GetString() : "");
    return args;
}

}  // namespace

TEST_F(MapFlow, TheMapOpensOnTheNewestLevelsPage) {
    struct Case {
        int newest;
    } cases[] = {{2}, {8}, {40}, {130}, {700}};
    for (const Case& c : cases) {
        SCOPED_TRACE("newest level " + std::to_string(c.newest));
        OpenMap({{"Mode1_Level", c.newest}});
        Node* button = LevelNode(c.newest - 1);
        ASSERT_NE(button, nullptr) << "the newest level's button is not on a page in view";
        const Vec2 at = button->convertToWorldSpace(Vec2::ZERO);
        const Size visible = harness.visibleSize();
        EXPECT_GT(at.y, 0);
        EXPECT_LT(at.y, visible.height);
        // The newest level carries the guide and its light; the one below it is unlocked too.
        EXPECT_NE(Find(Map(), [](Node* n) { return n->getTag() == MapGuideTag; }), nullptr);
        if (c.newest >= 2) {
            EXPECT_NE(dynamic_cast<ui::Button*>(LevelNode(c.newest - 2)), nullptr);
        }
    }
}

TEST_F(MapFlow, AStarredLevelShowsItsStarsAndTheMapKeepsItsScroll) {
    OpenMap({{"Mode1_Level", 4}, {"Mode1_Level1_Star", 2}});
    Node* button = LevelNode(1);
    ASSERT_NE(button, nullptr);
    EXPECT_NE(Find(button, [](Node* n) { return n->getTag() == 3; }), nullptr) << "no stars on level 2";
    EXPECT_EQ(Find(LevelNode(2), [](Node* n) { return n->getTag() == 3; }), nullptr) << "stars on a level never won";

    // A drag down brings the pages above into view; leaving the map saves the offset, and the
    // next map opens there.
    ASSERT_TRUE(harness.drag({Vec2(240, 700), Vec2(240, 600), Vec2(240, 400), Vec2(240, 200)}));
    harness.wait(1);
    const float scrolled = Map()->GetTable()->getContentOffset().y;
    ASSERT_LT(scrolled, -200);
    GlobalData::instance()->setWindowType(WindowTypeLevelBoard);
    Show()->ExitToMainScreen(nullptr);
    harness.wait(1);
    EXPECT_EQ(GlobalData::instance()->GetChooseLayerY(), static_cast<int>(scrolled));
    harness.wait(1);
    ASSERT_TRUE(harness.press("22/7/1"));
    harness.wait(0.5);
    ASSERT_NE(Map(), nullptr);
    EXPECT_NEAR(Map()->GetTable()->getContentOffset().y, static_cast<int>(scrolled), 1);
}

TEST_F(MapFlow, ALevelButtonOpensThatLevelsFirstBoard) {
    struct Case {
        int newest, index;
        bool preLevelBoard;  // else the target panel (newest level below 6)
    } cases[] = {{8, 7, true}, {8, 3, true}, {4, 1, false}, {30, 29, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("newest " + std::to_string(c.newest) + ", level index " + std::to_string(c.index));
        OpenMap({{"Mode1_Level", c.newest}});
        Node* button = LevelNode(c.index);
        ASSERT_NE(button, nullptr);
        RefPtr<LevelChooseLayer> map(Map());
        ASSERT_TRUE(harness.tapNode(button));
        EXPECT_EQ(GlobalData::instance()->GetCurrentLevel(), c.index);
        EXPECT_EQ(GlobalData::instance()->GetModeOfCurrent(), ModeNormal);
        EXPECT_EQ(GlobalData::instance()->getWindowType(), WindowTypeEnterLevel);
        // A second tap while the level starts is ignored.
        EXPECT_TRUE(map->IsBusy());
        harness.wait(2.5);
        auto* board = dynamic_cast<PlayingGameScene*>(harness.runningScene()->getChildByTag(MainLayerTag));
        ASSERT_NE(board, nullptr) << "no board after the loading scene";
        Node* dialog = board->getChildByTag(DialogTag);
        if (c.preLevelBoard)
            EXPECT_NE(dynamic_cast<BeginLevelLayer*>(dialog), nullptr);
        else
            EXPECT_NE(Find(board, [](Node* n) { return dynamic_cast<TargetShowLayer*>(n) != nullptr; }), nullptr);
        EXPECT_EQ(m_pGroupNumShow, nullptr) << "the display handle outlived the map";
    }
}

TEST_F(MapFlow, LockedLevelsCloudsAndAnEmptyLifePurseStartNothing) {
    OpenMap({{"Mode1_Level", 3}});
    // The newest level's index + 1 is locked: an image that takes no touch.
    Node* lock = LevelNode(3);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(dynamic_cast<ui::Button*>(lock), nullptr);
    harness.tap(lock->convertToWorldSpace(Vec2(lock->getContentSize().width / 2, lock->getContentSize().height / 2)));
    harness.wait(1.5);
    EXPECT_NE(Map(), nullptr);
    EXPECT_FALSE(Map()->IsBusy());

    // No lives: the button opens the lives dialog over the display and changes nothing else; its
    // close brings the side columns back, and the next press opens it again.
    // (No welcome pack is on offer, which the close would hand over to.)
    OpenMap({{"Mode1_Level", 3}, {"YOUXI_SHENGMING", 0}, {"last_time", static_cast<int>(kStart)}, {"m_WelcomePack", 0}});
    GlobalData::instance()->setCurrentLevel(0);
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        ASSERT_TRUE(harness.tapNode(LevelNode(1)));
        harness.wait(1.5);
        EXPECT_NE(Map(), nullptr);
        EXPECT_FALSE(Map()->IsBusy());
        EXPECT_EQ(GlobalData::instance()->getBuyType(), 1);
        EXPECT_EQ(GlobalData::instance()->getWindowType(), WindowTypeMap);
        EXPECT_EQ(GlobalData::instance()->GetCurrentLevel(), 0);
        ASSERT_NE(dynamic_cast<LifeBuyLayer*>(Show()->getChildByTag(HudPopupTagLifeBuy)), nullptr);
        EXPECT_TRUE(Show()->ColumnsOut());
        std::string error;
        ASSERT_TRUE(harness.press("89/8/1/1/3", &error)) << error;  // the dialog's close
        harness.wait(0.5);
        EXPECT_EQ(Show()->getChildByTag(HudPopupTagLifeBuy), nullptr);
        EXPECT_FALSE(Show()->ColumnsOut());
    }
}

TEST_F(MapFlow, TheCurrentLevelButtonStartsTheNewestLevel) {
    OpenMap({{"Mode1_Level", 9}});
    Node* current = Find(Show()->MainMenu(), [](Node* n) { return n->getTag() >= HudTagCurrentLevel && n->getTag() <= HudTagCurrentLevel + 2; });
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(Text(dynamic_cast<Label*>(Find(current, [](Node* n) { return dynamic_cast<Label*>(n) != nullptr; }))), "9");
    ASSERT_TRUE(harness.tapNode(current));
    EXPECT_EQ(GlobalData::instance()->GetCurrentLevel(), 8);
    harness.wait(2.5);
    EXPECT_NE(dynamic_cast<PlayingGameScene*>(harness.runningScene()->getChildByTag(MainLayerTag)), nullptr);
}

TEST_F(MapFlow, ALifeComesBackEvery1800SecondsUpToTheMaximum) {
    OpenMap({{"Mode1_Level", 6}, {"YOUXI_SHENGMING", 2}, {"last_time", static_cast<int>(kStart - 2700)}});
    // 2700 s: one whole period and half of the next.
    EXPECT_EQ(Show()->LivesShown(), 3);
    EXPECT_EQ(Stored("YOUXI_SHENGMING"), 3);
    EXPECT_EQ(Text(Show()->LifeLabel()), "3");
    EXPECT_EQ(Text(Show()->MinutesLabel()), "14");

    // The clock moves on past the rest of the period without frames; the next tick catches up.
    harness.advanceClock(16 * 60);
    harness.wait(1.1);
    EXPECT_EQ(Show()->LivesShown(), 4);
    EXPECT_EQ(Stored("YOUXI_SHENGMING"), 4);
    // And it does not rise again in the following seconds.
    harness.wait(3);
    EXPECT_EQ(Show()->LivesShown(), 4);

    // Away in the background for an hour: back at the maximum, shown full.
    harness.background();
    harness.advanceClock(3600);
    harness.foreground();
    harness.wait(1.1);
    EXPECT_EQ(Show()->LivesShown(), 5);
    EXPECT_EQ(Stored("YOUXI_SHENGMING"), 5);
    EXPECT_NE(Show()->LifePanel()->getChildByTag(HudTagLifeFull), nullptr);
    EXPECT_EQ(Show()->MinutesLabel()->getScaleX(), 0);
}

TEST_F(MapFlow, UnlimitedLivesEndOnTime) {
    const int start = static_cast<int>(kStart - 7000);
    OpenMap({{"Mode1_Level", 6}, {"YOUXI_SHENGMING", -1}, {"LifeInfiniteTime", start}, {"LifeLimit_time", 7200}});
    EXPECT_EQ(Show()->LivesShown(), -1);
    EXPECT_NE(Show()->getChildByTag(HudTagTopLayer)->getChildByTag(HudTagLifeInfinite), nullptr);
    const int left = 7200 - static_cast<int>(Clock::instance().now() - start);
    EXPECT_EQ(Text(Show()->MinutesLabel()), MapRules::TwoDigits(left / 60));
    // The window ends when more than its length has passed.
    harness.wait(static_cast<double>(left) - 1.5);
    EXPECT_EQ(Show()->LivesShown(), -1);
    harness.wait(3);
    EXPECT_EQ(Show()->LivesShown(), 5);
    EXPECT_EQ(Stored("YOUXI_SHENGMING"), 5);
    EXPECT_EQ(Stored("LifeLimit_time"), 0);
    EXPECT_EQ(Stored("LifeInfiniteTime"), 0);
    EXPECT_EQ(Show()->getChildByTag(HudTagTopLayer)->getChildByTag(HudTagLifeInfinite), nullptr);
}

TEST_F(MapFlow, TheSettingsSwitchesPersist) {
    OpenMap({{"Mode1_Level", 6}});
    ASSERT_FALSE(Show()->SettingsMenu()->isVisible());
    ASSERT_TRUE(harness.press("89/5/1"));  // the gear
    harness.wait(0.5);
    ASSERT_TRUE(Show()->SettingsMenu()->isVisible());

    struct Case {
        const char* item;
        const char* key;
        int markTag;
    } cases[] = {{"89/7/2", "m_BackMusicFlag", HudTagMusicOff}, {"89/7/3", "m_isSound", HudTagSoundOff}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Node* item = harness.find(c.item);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(harness.press(c.item));
        EXPECT_EQ(Stored(c.key), 0);
        EXPECT_NE(item->getChildByTag(c.markTag), nullptr);
        ASSERT_TRUE(harness.press(c.item));
        EXPECT_EQ(Stored(c.key), 1);
        EXPECT_EQ(item->getChildByTag(c.markTag), nullptr);
        ASSERT_TRUE(harness.press(c.item));
        EXPECT_EQ(Stored(c.key), 0);
    }
    // The gear folds the panel away; a map built again shows the switches off.
    ASSERT_TRUE(harness.press("89/5/1"));
    harness.wait(0.6);
    EXPECT_FALSE(Show()->SettingsMenu()->isVisible());
    Show()->ExitToMainScreen(nullptr);
    harness.wait(1.5);
    ASSERT_TRUE(harness.press("22/7/1"));
    harness.wait(0.5);
    ASSERT_NE(Show(), nullptr);
    EXPECT_NE(harness.find("89/7/2/8"), nullptr);
    EXPECT_NE(harness.find("89/7/3/6"), nullptr);

    // The rate item asks the Java side to open the store page.
    harness.dumpJava();
    ASSERT_TRUE(harness.press("89/5/1"));
    harness.wait(0.5);
    ASSERT_TRUE(harness.press("89/7/5"));
    EXPECT_EQ(JavaCalls(harness, "GoogleLike").size(), 1u);
}

TEST_F(MapFlow, TheFreeCoinsVideoPaysOnce) {
    OpenMap({{"Mode1_Level", 6}, {"m_iQianBi", 300}});
    Node* button = harness.find("89/3/44");
    ASSERT_NE(button, nullptr);
    ASSERT_LT(button->getPositionX(), harness.visibleSize().width) << "the button is not on screen";
    const int videos = GlobalData::instance()->getVideoNum(0);
    harness.dumpJava();
    ASSERT_TRUE(harness.press("89/3/44"));
    EXPECT_EQ(JavaCalls(harness, "PlayVideoAD"), std::vector<std::string>{"LevelChooseFree"});
    // The simulated video plays 2 s; the coins land one piece of 20 at a time.
    harness.wait(1.5);
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 300);
    harness.wait(4);
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 400);
    EXPECT_EQ(Show()->CoinsShown(), 400);
    EXPECT_EQ(Text(Show()->CoinLabel()), "400");
    EXPECT_EQ(GlobalData::instance()->getVideoNum(0), videos - 1);
    EXPECT_EQ(GlobalData::instance()->getDailyLevelQuest(MissionQuestCoins), 1);
    EXPECT_EQ(GlobalData::instance()->getDailyLevelQuest(MissionQuestVideo), 1);
    EXPECT_GT(button->getPositionX(), harness.visibleSize().width) << "the button did not slide away";
    // With videos left and one ready it slides back in, at its place in the column.
    const float y = button->getPositionY();
    harness.wait(6.5);
    EXPECT_LT(button->getPositionX(), harness.visibleSize().width);
    EXPECT_FLOAT_EQ(button->getPositionY(), y);
    // Nothing more however long the status stays "watched".
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 400);
}

TEST_F(MapFlow, AFailedVideoPaysNothing) {
    OpenMap({{"Mode1_Level", 6}, {"m_iQianBi", 300}});
    Answer("GetVideoADPlayStatus", "2");
    ASSERT_TRUE(harness.press("89/3/44"));
    harness.wait(5);
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 300);
    EXPECT_FALSE(IsPollingVideo(Show()));
}

TEST_F(MapFlow, TheSideColumnsGoOutAndComeBack) {
    OpenMap({{"Mode1_Level", 12}});
    Node* wheel = harness.find("89/3/34");
    Node* ads = harness.find("89/3/42");
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(ads, nullptr);
    const Vec2 wheelHome = wheel->getPosition(), adsHome = ads->getPosition();
    // Two toggles in one call-back leave the columns where they began.
    Show()->ButtonShowMove();
    Show()->ButtonShowMove();
    harness.wait(0.5);
    EXPECT_NEAR(wheel->getPositionX(), wheelHome.x, 0.01);
    EXPECT_NEAR(ads->getPositionX(), adsHome.x, 0.01);
    EXPECT_FALSE(Show()->ColumnsOut());
    Show()->ButtonShowMove();
    harness.wait(0.5);
    EXPECT_LT(wheel->getPositionX(), 0);
    EXPECT_GT(ads->getPositionX(), harness.visibleSize().width);
    ASSERT_TRUE(Show()->ColumnsOut());
    Show()->ButtonShowMove();
    harness.wait(0.5);
    EXPECT_NEAR(wheel->getPositionX(), wheelHome.x, 0.01);
}

TEST_F(MapFlow, TheCoinShopOpensOverTheMap) {
    OpenMap({{"Mode1_Level", 6}});
    ASSERT_TRUE(harness.press("89/3/62"));  // the coins' plus button
    harness.wait(0.5);
    ASSERT_NE(Show()->getChildByTag(HudPopupTag), nullptr);
    EXPECT_TRUE(Show()->ColumnsOut());
    EXPECT_EQ(GlobalData::instance()->getWindowType(), WindowTypeMap);
    // A second press while it is up opens no second shop.
    ASSERT_TRUE(harness.press("89/3/62") || true);
    int shops = 0;
    for (Node* child : Show()->getChildren()) shops += child->getTag() == HudPopupTag;
    EXPECT_EQ(shops, 1);
    ASSERT_TRUE(harness.press("89/800/1/1"));  // its close button
    harness.wait(1);
    EXPECT_EQ(Show()->getChildByTag(HudPopupTag), nullptr);
}

TEST_F(MapFlow, TheSeasonPassGrantedOnTheMapShowsItsEightLives) {
    // The goods of the pass raise the life maximum to 8 while the display stands: the display
    // shows the eight lives, not the count it built with.
    OpenMap({{"Mode1_Level", 12}, {"ZeltPass_0", 0}, {"ZeltPass_1", 0},
             {"SpecialTimeRecord_4", static_cast<int>(kStart)}});
    ASSERT_EQ(Show()->LivesShown(), 5);
    Show()->SpeciaOfferCallBack(ProductZeltPassPack);
    harness.wait(1.1);
    EXPECT_EQ(GlobalData::instance()->getLifeMax(), 8);
    EXPECT_EQ(Show()->LivesShown(), 8);
    EXPECT_EQ(Text(Show()->LifeLabel()), "8");
}

TEST_F(MapFlow, TheBackKeyReturnsToTheTitle) {
    OpenMap({{"Mode1_Level", 6}});
    harness.back();
    harness.wait(1);
    EXPECT_NE(dynamic_cast<EntryGameLayer*>(harness.runningScene()->getChildByTag(ChallengeMapTag)), nullptr);
    EXPECT_EQ(m_pGroupNumShow, nullptr);
}

TEST_F(MapFlow, TheOrderShopHintHoldsTheButtonsUntilItIsTapped) {
    OpenMap({{"Mode1_Level", 5}, {"m_iOrderTipShow", 1}});
    ASSERT_NE(Show()->getChildByTag(HudTagOrderTipClip), nullptr);
    ASSERT_NE(Show()->getChildByTag(HudTagOrderTipCourse), nullptr);
    EXPECT_FALSE(Show()->MainMenu()->isEnabled());
    ASSERT_TRUE(harness.press("89/114/1"));
    harness.wait(0.5);
    EXPECT_EQ(Show()->getChildByTag(HudTagOrderTipClip), nullptr);
    EXPECT_EQ(Show()->getChildByTag(HudTagOrderTipMenu), nullptr);
    // Following the hint leaves the flag to the shop's tutorial.
    EXPECT_EQ(Stored("m_iOrderTipShow"), 1);
    // The hint leads into the order shop and its tutorial; the buttons come back when the shop
    // returns to the map. Short of materials for the first drink, the tutorial gives way to the
    // notice, and the notice, the making menu and the shop close.
    ASSERT_NE(dynamic_cast<BillShopLayer*>(Show()->getChildByTag(HudPopupTag)), nullptr);
    EXPECT_FALSE(Show()->MainMenu()->isEnabled());
    for (const char* path : {"89/800/114/1", "89/800/114/2", "89/800/800/1/2/1/1/21/101/1",
                             "89/800/800/800/1/1/1", "89/800/800/1/3/10", "89/800/1/1/1"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(harness.press(path));
        harness.wait(0.7);
    }
    EXPECT_EQ(Show()->getChildByTag(HudPopupTag), nullptr);
    EXPECT_TRUE(Show()->MainMenu()->isEnabled());
    EXPECT_FALSE(Show()->ColumnsOut());

    // Below level 5 there is no hint, and the flag waits for level 5.
    OpenMap({{"Mode1_Level", 4}, {"m_iOrderTipShow", 1}});
    EXPECT_EQ(Show()->getChildByTag(HudTagOrderTipClip), nullptr);
    EXPECT_TRUE(Show()->MainMenu()->isEnabled());
    EXPECT_EQ(Stored("m_iOrderTipShow"), 1);
}

TEST_F(MapFlow, TheMissionsBadgeCountsFinishedUnclaimedMissions) {
    // Progress (field 1) against target (field 2), and whether it was claimed (field 4).
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> missions;
        bool badge;
    } cases[] = {
        {"none done", {{"DailyMissonType_0_1", 2}, {"DailyMissonType_0_2", 5}}, false},
        {"one done", {{"DailyMissonType_0_1", 5}, {"DailyMissonType_0_2", 5}}, true},
        {"done and claimed", {{"DailyMissonType_0_1", 5}, {"DailyMissonType_0_2", 5}, {"DailyMissonType_0_4", 1}}, false},
        {"a target of 0 never counts", {{"DailyMissonType_0_1", 5}, {"DailyMissonType_0_2", 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, int>> saved = c.missions;
        saved.emplace_back("Mode1_Level", 6);
        for (int i = 1; i < 5; ++i) saved.emplace_back("DailyMissonType_" + std::to_string(i) + "_2", 0);
        OpenMap(saved);
        harness.wait(2);
        Node* missions = harness.find("89/3/35");
        ASSERT_NE(missions, nullptr);
        EXPECT_EQ(missions->getChildByTag(HudTagBadge) != nullptr, c.badge);
    }
}

TEST_F(MapFlow, AVideoThatEndsAfterTheMapLeftPaysNothing) {
    OpenMap({{"Mode1_Level", 6}, {"m_iQianBi", 300}});
    ASSERT_TRUE(harness.press("89/3/44"));
    ASSERT_TRUE(IsPollingVideo(Show()));
    Show()->ExitToMainScreen(nullptr);
    harness.wait(5);
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 300);
    EXPECT_EQ(GlobalData::instance()->getDailyLevelQuest(MissionQuestCoins), 0);
}

TEST_F(MapFlow, ASeasonPassThatRunsOutLeavesTheMapAndTheLifeMaximum) {
    // The pass started 30 days ago, less 3 s; while it runs the life maximum is 8.
    const int start = static_cast<int>(kStart) - 2592000 + 3;
    OpenMap({{"Mode1_Level", 40}, {"ZeltPass_0", 0}, {"ZeltPass_1", 0}, {"SpecialTimeRecord_4", start}, {"LifeMaxNum", 8},
             {"m_iShowGuangGao", 1}});
    Node* pass = harness.find("89/3/43");
    Node* ads = harness.find("89/3/42");
    ASSERT_NE(pass, nullptr);
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(Show()->SlotLength(4), 2592000u);
    const float adsY = ads->getPositionY();
    harness.wait(5);
    EXPECT_EQ(harness.find("89/3/43"), nullptr);
    EXPECT_EQ(Show()->SlotStart(4), 0u);
    EXPECT_EQ(Stored("LifeMaxNum"), 5);
    EXPECT_EQ(Stored("SpecialTimeRecord_4"), 0);
    EXPECT_EQ(Stored("ZeltPass_0"), -1);
    EXPECT_FLOAT_EQ(ads->getPositionY(), adsY + 100);
}

TEST_F(MapFlow, ALongCountdownShowsDaysThenHoursMinutesAndSeconds) {
    // The win streak runs 3 days from its start; 1 day and 2 s are left.
    const int start = static_cast<int>(kStart) - 2 * 86400 + 2;
    OpenMap({{"Mode1_Level", 30}, {"m_ContinueWin", 0}, {"m_ContinueLevelNum", 2}, {"SpecialTimeRecord_0", start},
             {"m_iOverTimeRecord_0", static_cast<int>(kStart)}});
    Node* streak = harness.find("89/3/30");
    ASSERT_NE(streak, nullptr);
    auto* days = dynamic_cast<Label*>(streak->getChildByTag(HudTagDaysLabel));
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->getString(), "1d");
    EXPECT_EQ(Text(dynamic_cast<Label*>(streak->getChildByTag(HudTagDayHoursLabel))), "0h");
    // Below a day the day labels go and the clock labels count.
    harness.wait(4);
    EXPECT_EQ(streak->getChildByTag(HudTagDaysLabel), nullptr);
    Node* badge = streak->getChildByTag(HudTagTimeBadge);
    ASSERT_NE(badge, nullptr);
    std::vector<std::string> texts;
    for (Node* child : badge->getChildren())
        if (auto* label = dynamic_cast<Label*>(child)) texts.push_back(label->getString());
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], "23");
    EXPECT_EQ(texts[2], "59");
}

TEST_F(MapFlow, PendingLifeTimeIsGrantedOnceByItsStep) {
    OpenMap({{"Mode1_Level", 6}, {"YOUXI_SHENGMINGADD", 0}});
    struct Case {
        int pending;
        int lives, boxes;
    } cases[] = {{5, 5, 5}, {4, 5, 5}, {60, 5, 5}, {7200, -1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pending);
        Show()->SetPendingLifeSeconds(c.pending);
        Show()->LifeRewardRemoveIt(nullptr);
        EXPECT_EQ(Show()->PendingLifeSeconds(), 0);
        EXPECT_EQ(GlobalData::instance()->getLifeNum(), c.lives);
        EXPECT_EQ(Stored("YOUXI_SHENGMINGADD"), c.boxes);
    }
    EXPECT_EQ(Stored("LifeLimit_time"), 7200);
    // The display hears of it and counts the window down.
    Show()->UpdateLifeNum(-1);
    harness.wait(1.1);
    EXPECT_EQ(Show()->LivesShown(), -1);
    EXPECT_EQ(Text(Show()->HoursLabel()), "1");
}

TEST_F(MapFlow, AWonLevelComesBackToTheMapWithItsStarsAndTheNextLevelOpen) {
    OpenMap({{"Mode1_Level", 4}});
    ASSERT_EQ(dynamic_cast<ui::Button*>(LevelNode(4)), nullptr) << "level 5 is open before level 4 was won";
    GlobalData* data = GlobalData::instance();
    data->SetModeOfGame(ModeNormal);
    data->setCurrentLevel(3);
    data->SetLevelStar(2);  // what the end of a won level records
    ASSERT_TRUE(Routes::ReturnToMap());
    harness.wait(2.5);
    ASSERT_NE(Map(), nullptr);
    EXPECT_EQ(data->GetLevelOfCurrent(), 5);
    Node* won = LevelNode(3);
    ASSERT_NE(won, nullptr);
    EXPECT_NE(won->getChildByTag(3), nullptr) << "no stars on the won level";
    EXPECT_NE(dynamic_cast<ui::Button*>(LevelNode(4)), nullptr) << "the next level is not open";
    EXPECT_EQ(Text(dynamic_cast<Label*>(Find(Show()->MainMenu(), [](Node* n) {
                  return dynamic_cast<Label*>(n) != nullptr && n->getParent()->getTag() >= HudTagCurrentLevel;
              }))),
              "5");
}

TEST_F(MapFlow, TheFreeCoinsButtonStaysAwayWithoutAVideoOrVideosLeft) {
    struct Case {
        const char* what;
        int videosLeft;
        const char* ready;
        bool onScreen;
    } cases[] = {{"a video and videos left", 3, "1", true},
                 {"no videos left today", 0, "1", false},
                 {"no video ready", 3, "0", false},
                 {"no ready question: counts as ready", 3, "missing", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenMap({{"Mode1_Level", 6}, {"VideoLimit_0", c.videosLeft}});
        Answer("GetVideoADStatus", c.ready);
        harness.wait(6.5);  // the placement check runs every 6 s
        Node* button = harness.find("89/3/44");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getPositionX() < harness.visibleSize().width, c.onScreen);
    }
}

TEST_F(MapFlow, TheOrderShopBadgeCountsTheOrdersThatCanBeServed) {
    // The customer of slot 0 orders drink 3 (two of material 3, from level 8); slots 1 and 2 wait
    // for customers.
    const int now = static_cast<int>(kStart);
    struct Case {
        const char* what;
        int newest;
        std::vector<std::pair<std::string, int>> saved;
        bool badge;
    } cases[] = {
        {"nothing to serve", 12, {}, false},
        {"the dish in stock", 12, {{"FoodTotal_3", 1}}, true},
        {"the dish can be made", 12, {{"FoodMaterail_2", 2}}, true},
        {"a material short", 12, {{"FoodMaterail_2", 1}}, false},
        {"the dish not unlocked yet", 7, {{"FoodMaterail_2", 2}}, false},
        {"the slot waits for its customer", 12, {{"FoodTotal_3", 1}, {"m_BillTimeCreate_0_1", now}}, false},
        {"an order of empty places", 12, {{"FoodBill_0_1", 0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, int>> saved = {
            {"Mode1_Level", c.newest}, {"FoodBill_0_0", 1}, {"FoodBill_0_1", 3}, {"FoodBill_0_2", 0}, {"FoodBill_0_3", 0},
            {"m_BillTimeCreate_1_1", now}, {"m_BillTimeCreate_2_1", now}};
        saved.insert(saved.end(), c.saved.begin(), c.saved.end());
        OpenMap(saved);
        Node* shop = Show()->OrderShopButton();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getChildByTag(HudTagBadge) != nullptr, c.badge);
    }
}

TEST_F(MapFlow, TheOrderShopOpensOverTheMapAndRecountsItsBadgeWhenItCloses) {
    OpenMap({{"Mode1_Level", 12}, {"FoodBill_0_0", 1}, {"FoodBill_0_1", 3}, {"FoodBill_0_2", 0}, {"FoodBill_0_3", 0},
             {"m_BillTimeCreate_1_1", static_cast<int>(kStart)}, {"m_BillTimeCreate_2_1", static_cast<int>(kStart)}});
    Node* button = Show()->OrderShopButton();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->getChildByTag(HudTagBadge), nullptr);
    ASSERT_TRUE(harness.press("89/3/51"));
    harness.wait(0.5);
    auto* shop = dynamic_cast<BillShopLayer*>(Show()->getChildByTag(HudPopupTag));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->WindowType(), WindowTypeMap);
    EXPECT_TRUE(Show()->ColumnsOut());
    // While the shop is up the player gathers what drink 3 takes.
    GlobalData::instance()->setMaterialChange(2, 2);
    ASSERT_TRUE(harness.press("89/800/1/1/1"));
    harness.wait(0.5);
    EXPECT_EQ(Show()->getChildByTag(HudPopupTag), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut());
    EXPECT_TRUE(Show()->MainMenu()->isEnabled());
    EXPECT_NE(button->getChildByTag(HudTagBadge), nullptr);
}

TEST_F(MapFlow, TheAdRemovalDialogSellsItsPackOverTheMapAndBringsTheColumnsBack) {
    OpenMap({{"Mode1_Level", 12}, {"m_iShowGuangGao", 1}});
    const int arrows = GlobalData::instance()->getSpecialToolNum(0);
    ASSERT_TRUE(harness.press("89/3/42"));
    harness.wait(0.5);
    ASSERT_NE(Show()->getChildByTag(HudPopupTag), nullptr);
    EXPECT_TRUE(Show()->ColumnsOut());
    ASSERT_TRUE(harness.press("89/800/1/1/111"));  // Buy: the store answers a second later
    EXPECT_EQ(GlobalData::instance()->getSpecialToolNum(0), arrows);
    harness.wait(1.1);
    EXPECT_EQ(GlobalData::instance()->getSpecialToolNum(0), arrows + 1);
    EXPECT_EQ(Stored("m_iShowGuangGao"), -1);
    ASSERT_TRUE(harness.press("89/800/1/1/1"));
    harness.wait(0.5);
    EXPECT_EQ(Show()->getChildByTag(HudPopupTag), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut());
}

TEST_F(MapFlow, AnOfferBoughtOnTheMapTakesItsOwnButtonAway) {
    // The welcome pack (flag 1, level 10 and up, no special offer) and the season pass run.
    const std::vector<std::pair<std::string, int>> welcome = {
        {"Mode1_Level", 40}, {"m_WelcomePack", 1}, {"ZeltPass_0", 0}, {"ZeltPass_1", 0},
        {"SpecialTimeRecord_4", static_cast<int>(kStart)}};
    OpenMap(welcome);
    ASSERT_NE(harness.find("89/3/46"), nullptr);
    ASSERT_NE(harness.find("89/3/43"), nullptr);
    Node* video = harness.find("89/3/44");
    ASSERT_NE(video, nullptr);
    const float y = video->getPositionY();
    Show()->GiftRewardsCallBack(0);  // not an offer of the map: nothing
    Show()->GiftRewardsCallBack(2);
    harness.wait(0.3);
    EXPECT_EQ(harness.find("89/3/46"), nullptr) << "the welcome pack's button stayed";
    EXPECT_NE(harness.find("89/3/43"), nullptr) << "the season pass's button went";
    EXPECT_FLOAT_EQ(video->getPositionY(), y + 100);

    // The special offer (odd event cycle, days left) ends its period and leaves.
    OpenMap({{"Mode1_Level", 40}, {"m_ContinueLevelNum", 1}, {"SpecialOffer", 2},
             {"m_iOverTimeRecord_0", static_cast<int>(kStart)}});
    ASSERT_NE(harness.find("89/3/44"), nullptr);
    ASSERT_NE(Show()->SlotStart(1), 0u);
    Show()->GiftRewardsCallBack(1);
    EXPECT_EQ(harness.find("89/3/44"), nullptr);
    EXPECT_EQ(Show()->SlotStart(1), 0u);
    EXPECT_EQ(Stored("SpecialTimeRecord_1"), 0);
    EXPECT_EQ(Stored("SpecialOffer"), 0);
}

TEST_F(MapFlow, TheCoinShopSellsEveryPackOverTheMapAndHandsBackTheNewTotal) {
    // Each pack of the full list in turn, each in a shop of its own opened by the coins' plus
    // button; the welcome pack (row 0) last, since it leaves the list once bought.
    OpenMap({{"Mode1_Level", 12}, {"m_WelcomePack", 1}, {"m_iQianBi", 100}});
    GlobalData* data = GlobalData::instance();
    for (int row : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 0}) {
        const ShopOffer offer = ShopLayerTable::ListRowOffer(row, data->getWelcomePackFlag(), data->getZeltPassData(1));
        ASSERT_EQ(offer.kind, ShopOffer::Kind::Product) << row;
        SCOPED_TRACE("product " + std::to_string(offer.product));
        const int coins = data->getTotalCoin();
        ASSERT_TRUE(harness.press("89/3/62"));
        harness.wait(0.9);
        auto* shop = dynamic_cast<ShopLayerTable*>(Show()->getChildByTag(HudPopupTag));
        ASSERT_NE(shop, nullptr);
        ASSERT_TRUE(harness.press("89/800/2/21/6"));  // the full list
        harness.wait(0.1);
        auto* table = dynamic_cast<TableView*>(Find(shop, [](Node* n) { return dynamic_cast<TableView*>(n) != nullptr; }));
        ASSERT_NE(table, nullptr);
        Node* button = Find(table, [row](Node* n) { return n->getTag() == ShopListRowTag + row; });
        ASSERT_NE(button, nullptr);
        // The player scrolls the row into the middle of the list.
        const float want = table->getViewSize().height / 2 - button->getPositionY();
        table->setContentOffset(Vec2(0, std::clamp(want, table->minContainerOffset().y, 0.0f)));
        harness.wait(0.1);
        ASSERT_TRUE(harness.tapNode(button));
        EXPECT_EQ(data->getTotalCoin(), coins) << "goods before the store's answer";
        harness.wait(1.1);  // the simulated store completes the purchase
        const int total = coins + ProductGoodsOf(offer.product)->coins;
        EXPECT_EQ(data->getTotalCoin(), total);
        EXPECT_EQ(Show()->CoinsShown(), total);
        EXPECT_EQ(Text(Show()->CoinLabel()), std::to_string(total));
        harness.wait(0.5);
        ASSERT_TRUE(harness.press("89/800/100/1/1"));  // OK on the complete board
        harness.wait(0.5);
        EXPECT_EQ(Show()->getChildByTag(HudPopupTag), nullptr);
        EXPECT_FALSE(Show()->ColumnsOut());
        EXPECT_EQ(data->getTotalCoin(), total) << "granted more than once";
    }
    EXPECT_EQ(data->getWelcomePackFlag(), 0);
    EXPECT_EQ(data->getLifeNum(), -1);  // the big packs' unlimited lives, shown on the display
    EXPECT_EQ(Show()->LivesShown(), -1);
}

TEST_F(MapFlow, AWinStreakThatRunsOutRecordsItsOwnEndAndLeavesTheMap) {
    // The streak runs 3 days from its start; 2 s are left. The tick that finds it over records
    // the window's end, not the moment of the tick (the first tick comes a few seconds late).
    const int start = static_cast<int>(kStart) - 259200 + 2;
    OpenMap({{"Mode1_Level", 30}, {"m_ContinueWin", 0}, {"m_ContinueLevelNum", 2}, {"SpecialTimeRecord_0", start},
             {"m_iOverTimeRecord_0", static_cast<int>(kStart) - 400000}});
    ASSERT_NE(harness.find("89/3/30"), nullptr);
    harness.background();
    harness.advanceClock(30);
    harness.foreground();
    harness.wait(1.5);
    EXPECT_EQ(harness.find("89/3/30"), nullptr);
    EXPECT_EQ(Stored("m_iOverTimeRecord_0"), start + 259200);
    EXPECT_EQ(Stored("SpecialTimeRecord_0"), 0);
    EXPECT_EQ(Stored("m_ContinueWin"), -1);
}
