// The event badges, their tick, the end board's rewards and the season-pass progress on the two
// level boards, driven headless frame by frame with the clock and the store as a player meets
// them.
#include <gtest/gtest.h>

#include <string>

#include "engine/armature/armature.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_frame.h"
#include "engine/services/clock.h"
#include "engine/services/key_value_store.h"
#include "engine/testing/harness.h"
#include "game/events/collect_win_layer.h"
#include "game/events/continue_level_layer.h"
#include "game/events/continue_win_bee.h"
#include "game/events/continue_win_layer.h"
#include "game/events/zelt_pass_layer.h"
#include "game/level_boards/begin_board_events.h"
#include "game/level_boards/begin_level_layer.h"
#include "game/level_boards/complete_game_layer.h"
#include "game/level_boards/end_board_events.h"
#include "game/level_boards/end_board_rewards.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/preload_assets.h"

using namespace engine;

namespace {
// Small enough for a signed 32-bit int (at most 2,147,483,647), which matters because Load stores
// window starts as ints. A start written as kNow - n is n seconds old when the board opens.
constexpr long long kNow = 1'800'000'000;

// Null for a null node as well as for a node of another class, so callers need no check of their
// own before the cast.
Label* LabelAt(Node* node) {
    return dynamic_cast<Label*>(node);
}
}  // namespace

// Boots a headless game for a test and leaves an empty scene to put a board in. Tests with a case
// table call TearDown() and SetUp() at the top of their loop, so a case starts from fresh data and
// a clock back at kNow; gtest's own TearDown then closes the last case.
class EventBoardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions options;
        options.assetRoots = {PELMORA_ASSET_DIR};
        options.clockStart = kNow;
        ASSERT_TRUE(harness_.boot(options));
        // The singleton outlives a test, so values of an earlier case would otherwise still be in
        // it when the assets load and the board opens.
        GlobalData::ResetForTests();
        PreloadGameAssets();
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("PelmoraPNG.plist"));
        scene_ = Scene::create();
        harness_.runScene(scene_);
    }
    void TearDown() override {
        // The harness goes down before the reset. A board counts its win when it is removed early,
        // so the reset comes last and drops anything written on the way out.
        harness_.shutdown();
        GlobalData::ResetForTests();
    }

    // The saved state a test starts from, then loaded as at a start of the game.
    GlobalData* Load(int newest, int streak, int cycle, int levelEvent, unsigned windowStart) {
        // The values go into the store under their saved keys and come back through
        // LoadPlayerData, so the loading code is part of what is tested. A streak or level event
        // of -1 means none is running. Values with no parameter here, such as the hard level or
        // pass data, must be set after this call.
        KeyValueStore& store = KeyValueStore::instance();
        store.setIntegerForKey("Mode1_Level", newest);
        store.setIntegerForKey("m_ContinueWin", streak);
        store.setIntegerForKey("m_ContinueLevelNum", cycle);
        store.setIntegerForKey("m_ContinueLevel", levelEvent);
        // The cast keeps the value, as starts near 1,800,000,000 fit in an int; the tests read it
        // back as unsigned.
        store.setIntegerForKey("SpecialTimeRecord_0", static_cast<int>(windowStart));
        GlobalData* data = GlobalData::instance();
        data->LoadPlayerData();
        data->SetModeOfGame(ModeNormal);
        data->setHardLevel(0);
        return data;
    }
    // The end board of a won level: the won level was the newest one before the win moved the
    // newest level on.
    CompleteGameLayer* OpenEndBoard(int wonIndex, int points = 0) {
        // wonIndex counts from 0: with newest level 41, index 40 is the level whose win moves the
        // events on, while 20 is an older level that gets no badges. The points are the won
        // level's feast points. All of it is set before create(), so the board finds it from the
        // start.
        GlobalData* data = GlobalData::instance();
        data->setCurrentLevel(wonIndex);
        data->SetRewardNum(points);
        // The end board's own offers stay away: no free-coins offer, rate prompt or interstitial.
        data->setVideoNum(0, 0);
        data->SeRateFlag(1);
        // The same -1 that the end board's rules treat as ads removed, which rules out an
        // interstitial.
        data->setAdShow(-1);
        data->setOrderTipShow(0);
        CompleteGameLayer* board = CompleteGameLayer::create();
        // The scene holds the board, and callers get a plain pointer that is good only while the
        // board stays in the scene. A test that lets the board close by itself must hold a WeakRef
        // instead.
        if (board) scene_->addChild(board, 2, OverLayerTag);
        return board;
    }
    // Leaves the window type alone, so a test of the retry path sets its route before calling
    // this.
    BeginLevelLayer* OpenBeginBoard(int index) {
        GlobalData::instance()->setCurrentLevel(index);
        BeginLevelLayer* board = BeginLevelLayer::create();
        if (board) scene_->addChild(board, 5, DialogTag);
        return board;
    }
    // Takes null and passes it on, so nested lookups end in null and a failed check when a node in
    // the chain is missing, not in a crash.
    static Node* Child(Node* node, int tag) { return node ? node->getChildByTag(tag) : nullptr; }
    static std::string Text(Node* node) {
        Label* label = LabelAt(node);
        return label ? label->getString() : "<none>";
    }
    // -99 stands for no armature at all and matches none of the movement indexes the tests expect.
    static int Movement(Node* node) {
        auto* armature = dynamic_cast<Armature*>(node);
        return armature ? armature->getAnimation()->getCurrentMovementIndex() : -99;
    }

    Harness harness_;
    // Set anew by SetUp, so a pointer to a scene or board from before a TearDown() must not be
    // used after it.
    Scene* scene_ = nullptr;
};

// Cycle 4 is the cake activity. In the first case the streak goes from 3 to 4 and the wins from 2
// to 3, which fills the stage of 3; in the second the streak starts at 1 and 6 wins leave the
// stage unfilled. A new streak and a running one play different movements.
TEST_F(EventBoardsTest, EndBoardRaisesTheStreakAndMovesTheCakeOn) {
    struct Case {
        int streak, wins;
        int showMovement, growMovement;
        std::string count;
        int storedWins;
        bool full;
    } cases[] = {
        {3, 2, 6, 5, "4", 3, true},
        {0, 5, 0, 1, "1", 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.streak);
        TearDown();
        SetUp();
        GlobalData* data = Load(41, c.streak, 4, c.wins, static_cast<unsigned>(kNow - 1000));
        CompleteGameLayer* board = OpenEndBoard(40);
        ASSERT_NE(board, nullptr);
        // The badge arrives about 1.8 s after the board opens, so the checks stand on both sides
        // of that moment: absent at 1.7 s, there at 1.9 s.
        harness_.wait(1.7);
        EXPECT_EQ(Child(board, kWinStreakBadgeTag), nullptr);
        harness_.wait(0.2);
        Node* badge = Child(board, kWinStreakBadgeTag);
        ASSERT_NE(badge, nullptr);
        Node* armature = Child(badge, kStreakArmatureTag);
        EXPECT_EQ(Movement(armature), c.showMovement);
        // The new streak is stored as soon as the badge is up, before the armature has grown and
        // the count label shows it.
        EXPECT_EQ(data->GetContinueWin(), c.streak + 1);
        EXPECT_NE(Child(Child(badge, kLevelEventPictureTag), kCakeArmatureTag), nullptr);

        // Three seconds in, the growing movement has taken over, the count has its new text and
        // its scale is back at 1.
        harness_.wait(1.1);
        EXPECT_EQ(Movement(armature), c.growMovement);
        EXPECT_EQ(Text(Child(armature, kStreakCountTag)), c.count);
        EXPECT_FLOAT_EQ(Child(armature, kStreakCountTag)->getScale(), 1.0f);
        EXPECT_EQ(data->GetContinueLevel(), c.storedWins);
        EXPECT_EQ(EndBoardEvents::Of(board)->CakeStageFull(), c.full);
        // With the step no longer pending, removing the board later has nothing left to count.
        EXPECT_FALSE(EndBoardEvents::Of(board)->StepPending());
    }
}

// The win is pending from the moment the board opens. Removing the board at 0.5 s, well before the
// badges, must store it at once: streak 2 becomes 3 and the cake wins go from 4 to 5.
TEST_F(EventBoardsTest, LeavingTheEndBoardEarlyStillCountsTheWin) {
    GlobalData* data = Load(41, 2, 1, 4, static_cast<unsigned>(kNow - 1000));
    CompleteGameLayer* board = OpenEndBoard(40);
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(EndBoardEvents::Of(board)->StepPending());
    harness_.wait(0.5);
    board->removeFromParent();
    harness_.step(2);
    EXPECT_EQ(data->GetContinueWin(), 3);
    EXPECT_EQ(data->GetContinueLevel(), 5);
}

// Streak -1 means no window is running, and index 20 is an older level than the newest. Either one
// keeps the badges away and leaves the streak as it was, even at 3 s, long after the badge would
// have come.
TEST_F(EventBoardsTest, NoBadgesOutsideAWindowOrAfterAnOlderLevel) {
    struct Case {
        int streak, wonIndex;
    } cases[] = {{-1, 40}, {2, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wonIndex);
        TearDown();
        SetUp();
        GlobalData* data = Load(41, c.streak, 2, 0, static_cast<unsigned>(kNow - 1000));
        CompleteGameLayer* board = OpenEndBoard(c.wonIndex);
        harness_.wait(3);
        EXPECT_EQ(Child(board, kWinStreakBadgeTag), nullptr);
        EXPECT_EQ(data->GetContinueWin(), c.streak);
    }
}

TEST_F(EventBoardsTest, AFilledStrawberryStageIsCollectedOnceAndTheBarMovesOn) {
    // 15 points and 40 more in the won level: stage 0 fills, its reward (900 s of lives) is
    // offered, and after it the bar shows stage 1 at 35 of 35.
    GlobalData* data = Load(41, 1, 2, 15, static_cast<unsigned>(kNow - 1000));
    CompleteGameLayer* board = OpenEndBoard(40, 40);
    // The badges come at 1.8 s and the bar takes about another second to fill; the rest is slack
    // for the reward to open.
    harness_.wait(1.8 + 1.0 + 0.3);
    ASSERT_NE(Child(board, kFeastDimTag), nullptr);
    EXPECT_EQ(data->GetContinueLevel(), 15);  // the points wait for the reward
    harness_.wait(0.5);

    // The reward is granted on the tap, not at the end of its shrinking: the 900 s are there in
    // the same moment.
    harness_.tap(Vec2(240, 400));
    EXPECT_EQ(data->getLifeNum(), -1);
    EXPECT_EQ(data->getLifeLimitTime(), 900u);
    // Cleared by hand so that a second grant would show up as 900 again.
    data->setLifeLimitTime(0);
    harness_.tap(Vec2(240, 400));  // while it shrinks: nothing more
    EXPECT_EQ(data->getLifeLimitTime(), 0u);

    harness_.wait(1.0);
    EXPECT_EQ(Child(board, kFeastDimTag), nullptr);
    // The stored value moves from 15 to 55 only once the reward is gone. Stage 0 takes 20 of the
    // 55, which leaves the 35 that fill the bar of stage 1.
    EXPECT_EQ(data->GetContinueLevel(), 55);
    Node* picture = Child(Child(board, kWinStreakBadgeTag), kLevelEventPictureTag);
    auto* bar = dynamic_cast<ProgressTimer*>(Child(picture, kLevelEventBarTag));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100.0f);
    EXPECT_EQ(EndBoardEvents::Of(board)->Stage(), 1);
}

// Cycle 5 is a strawberry feast like cycle 2. Going from 100 to 110 passes no stage's end, so
// there is no reward for the points to wait for.
TEST_F(EventBoardsTest, ThePointsOfAStageNotFilledAreStoredAtOnce) {
    GlobalData* data = Load(41, 1, 5, 100, static_cast<unsigned>(kNow - 1000));
    CompleteGameLayer* board = OpenEndBoard(40, 10);
    harness_.wait(3.2);
    EXPECT_EQ(Child(board, kFeastDimTag), nullptr);
    EXPECT_EQ(data->GetContinueLevel(), 110);
}

// The 30 points carry 11280 past the end of the last stage. Its reward is 10000 coins, and the
// event value becomes -1 instead of 11310, which ends the feast and takes its picture off the
// badge.
TEST_F(EventBoardsTest, LastStrawberryRewardEndsTheFeast) {
    GlobalData* data = Load(41, 1, 2, 11280, static_cast<unsigned>(kNow - 1000));
    const int coins = data->getTotalCoin();
    CompleteGameLayer* board = OpenEndBoard(40, 30);
    harness_.wait(3.5);
    ASSERT_NE(Child(board, kFeastDimTag), nullptr);
    harness_.tap(Vec2(240, 400));
    harness_.wait(0.5);
    EXPECT_EQ(data->getTotalCoin(), coins + 10000);
    EXPECT_EQ(data->GetContinueLevel(), -1);
    EXPECT_EQ(Child(board, kFeastDimTag), nullptr);
    EXPECT_EQ(Child(Child(board, kWinStreakBadgeTag), kLevelEventPictureTag), nullptr);
}

TEST_F(EventBoardsTest, EndBoardTickEndsOnlyTheLevelEventsClock) {
    // 86000 s left: the clock form. The window ends while the board is up: the tick stops and
    // the hours label goes; the streak and the event value stay.
    const unsigned start = static_cast<unsigned>(kNow - (kEventWindowSeconds - 86000));
    GlobalData* data = Load(41, 1, 5, 100, start);
    CompleteGameLayer* board = OpenEndBoard(40, 0);
    harness_.wait(2.0);
    Node* reward =
        Child(Child(Child(board, kWinStreakBadgeTag), kLevelEventPictureTag), kStrawberryRewardTag);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(Child(reward, kDaysLabelTag), nullptr);
    bool sawClock = false;
    for (Node* child : reward->getChildren()) sawClock = sawClock || Text(child) == "23";
    EXPECT_TRUE(sawClock);
    // Counted before the jump, so the check can tell that exactly one child, the hours label, has
    // gone.
    const auto childrenBefore = reward->getChildren().size();
    // 90000 s is more than the time left, so the next tick, within the 1.1 s that follow, finds
    // the window over.
    harness_.advanceClock(90000);
    harness_.wait(1.1);
    EXPECT_EQ(reward->getChildren().size(), childrenBefore - 1);
    // The streak is 2 from this win and the event stays at 100. Resetting them to -1 is left to
    // the board before a level, whose tick does end the window.
    EXPECT_EQ(data->GetContinueWin(), 2);
    EXPECT_EQ(data->GetContinueLevel(), 100);
}

TEST_F(EventBoardsTest, SeasonCoinsFillAPassLevelAndOpenThePassBoard) {
    GlobalData* data = Load(41, -1, 0, -1, 0);
    // Slot 0 at 0 means the pass is running, where -1 means it is not; slot 2 holds the pass
    // points. Streak -1 keeps the event badges out of this test.
    data->setZeltPassData(0, 0);
    data->setZeltPassData(2, 0);
    // Hard level 2 brings five season coins. They land one by one, so the test can look between
    // the first and the last.
    data->setHardLevel(2);
    CompleteGameLayer* board = OpenEndBoard(40);
    Node* panel = Child(board, CompleteGameLayer::kBoardTag);
    ASSERT_NE(Child(panel, kZeltPassButtonTag), nullptr);
    // Just after the first coin lands. One point fills pass level 1, yet the pass board opens only
    // a little later, which is why it is still missing two lines on.
    harness_.wait(1.0 + 0.8 + 0.9 + 0.05);
    EXPECT_EQ(data->getZeltPassData(2), 1);
    EXPECT_EQ(Child(board, kEventBoardTag), nullptr);
    harness_.wait(0.5);
    EXPECT_NE(dynamic_cast<ZeltPassLayer*>(Child(board, kEventBoardTag)), nullptr);
    EXPECT_EQ(data->getWindowType(), WindowTypeLevelBoard);
    Node* button = Child(panel, kZeltPassButtonTag);
    // The later coins count on: level 2 fills at 3 points, and the fifth coin ends in level 3.
    harness_.wait(2.0);
    EXPECT_EQ(data->getZeltPassData(2), 5);
    // Five points with levels 1 and 2 ending at 1 and 3 points leave 2 points in level 3, which
    // needs 3 of its own: the button shows level 3 and 2 of 3.
    EXPECT_EQ(Text(Child(Child(button, 214), 214)), "3");
    EXPECT_EQ(Text(Child(button, 212)), "2");
    EXPECT_EQ(Text(Child(button, 213)), "3");
}

// With -1 in slot 0 the button is not built, and the season coins of this win are not counted
// either.
TEST_F(EventBoardsTest, NoPassButtonWhileThePassDoesNotRun) {
    GlobalData* data = Load(41, -1, 0, -1, 0);
    data->setZeltPassData(0, -1);
    CompleteGameLayer* board = OpenEndBoard(40);
    harness_.wait(3);
    EXPECT_EQ(Child(Child(board, CompleteGameLayer::kBoardTag), kZeltPassButtonTag), nullptr);
    EXPECT_EQ(data->getZeltPassData(2), 0);
}

TEST_F(EventBoardsTest, EndBoardStoresTheDailyMissionProgress) {
    GlobalData* data = Load(41, -1, 0, -1, 0);
    // Mission 0 is of type 5, with its progress in slot 1 and its target in slot 2. The won level
    // brings 9 of type 5, but the stored progress stops at the target of 4.
    data->setDailyMissonType(0, 0, 5);
    data->setDailyMissonType(0, 1, 0);
    data->setDailyMissonType(0, 2, 4);
    data->setDailyLevelQuest(5, 9);
    OpenEndBoard(40);
    // The progress is written between 0.6 s and 0.8 s after the board opens, not when it is
    // created.
    harness_.wait(0.6);
    EXPECT_EQ(data->getDailyMissonType(0, 1), 0);
    harness_.wait(0.2);
    EXPECT_EQ(data->getDailyMissonType(0, 1), 4);
}

// The board opens itself one second in. The streak board needs streak 0 on newest level 31 and is
// the bee version in cycle 1; the feast's board needs a window more than 300 s old, and cycle 3
// does not open it even at 5000 s.
TEST_F(EventBoardsTest, PreLevelBoardOpensTheEventBoardsByItself) {
    struct Case {
        int newest, cycle, levelEvent;
        long long into;
        bool streakBoard, eventBoard, bee;
    } cases[] = {
        {31, 2, -1, 100, true, false, false},  // streak 0 on newest level 31
        {30, 2, -1, 301, false, true, false},  // the strawberry feast starts
        {30, 2, -1, 300, false, false, false}, {30, 3, -1, 5000, false, false, false},
        {31, 1, -1, 100, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.newest << " " << c.cycle << " " << c.into);
        TearDown();
        SetUp();
        // The extra second makes up for the one that passes before the board opens, so the window
        // is exactly c.into seconds old at that moment: 301 opens the feast's board and 300 does
        // not.
        GlobalData* data = Load(c.newest, 0, c.cycle, c.levelEvent, static_cast<unsigned>(kNow - c.into + 1));
        BeginLevelLayer* board = OpenBeginBoard(c.newest - 1);
        harness_.wait(0.95);
        EXPECT_EQ(Child(board, kEventBoardTag), nullptr);
        harness_.wait(0.1);
        ASSERT_NE(Child(board, kWinStreakBadgeTag), nullptr);
        Node* opened = Child(board, kEventBoardTag);
        const bool streakBoard =
            dynamic_cast<ContinueWinLayer*>(opened) || dynamic_cast<ContinueWinBee*>(opened);
        EXPECT_EQ(streakBoard, c.streakBoard);
        EXPECT_EQ(dynamic_cast<ContinueWinBee*>(opened) != nullptr, c.streakBoard && c.bee);
        EXPECT_EQ(dynamic_cast<CollectWinLayer*>(opened) != nullptr, c.eventBoard);
        // Opening the feast's board is what starts the event: its value goes from -1, not running,
        // to 0 points. In the other cases it is not touched.
        EXPECT_EQ(data->GetContinueLevel(), c.eventBoard ? 0 : c.levelEvent);
    }
}

TEST_F(EventBoardsTest, PreLevelBoardRestartsTheStreakAndTakesWindowStartZeroAsNow) {
    struct Case {
        int newest;
        long long sinceEnd;
        int streak;
    } cases[] = {{26, 43200, -1}, {26, 43201, 0}, {25, 999999, -1}};
    // A new streak starts once more than 12 hours, 43200 s, have passed since the last window
    // ended and the newest level is at least 26. At exactly 43200 s it does not start yet, and at
    // level 25 no length of time is enough.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.newest << " " << c.sinceEnd);
        TearDown();
        SetUp();
        // Load has no parameter for the end of the last window, so its key is stored first and
        // LoadPlayerData picks it up.
        KeyValueStore::instance().setIntegerForKey("m_iOverTimeRecord_0",
                                                   static_cast<int>(kNow - c.sinceEnd));
        GlobalData* data = Load(c.newest, -1, 2, -1, 0);
        OpenBeginBoard(c.newest - 1);
        EXPECT_EQ(data->GetContinueWin(), c.streak);
        // A restart stores the current time as the window's start while the board is being
        // created, so no frames need to run before this check.
        EXPECT_EQ(data->getSecialOfferTimeRecord(0), c.streak == 0 ? static_cast<unsigned>(kNow) : 0u);
        EXPECT_EQ(data->GetContinueLevelNum(), 2);
    }
    // A running streak with a stored start of 0: the badge build stores now.
    TearDown();
    SetUp();
    GlobalData* data = Load(28, 2, 0, -1, 0);
    OpenBeginBoard(27);
    harness_.wait(1.1);
    // The badge is built one second after the board opens, so the start it stores is kNow + 1.
    EXPECT_EQ(data->getSecialOfferTimeRecord(0), static_cast<unsigned>(kNow + 1));
}

// Two seconds of the window are left when the board opens. The badge is still built at 1 s, and
// the tick that finds the time used up sets the streak and the event to -1.
TEST_F(EventBoardsTest, PreLevelTickEndsTheWindowAndTheBadgeFliesOff) {
    const unsigned start = static_cast<unsigned>(kNow - (kEventWindowSeconds - 2));
    GlobalData* data = Load(30, 5, 2, 40, start);
    BeginLevelLayer* board = OpenBeginBoard(29);
    harness_.wait(1.05);
    ASSERT_NE(Child(board, kWinStreakBadgeTag), nullptr);
    harness_.wait(2.1);
    EXPECT_EQ(data->GetContinueWin(), -1);
    EXPECT_EQ(data->GetContinueLevel(), -1);
    // The stored end is the window's own end, not the time of the tick that noticed it. The 12
    // hours before a new streak count from here.
    EXPECT_EQ(data->getOverTimeRecord(0), start + kEventWindowSeconds);
    harness_.wait(0.5);
    EXPECT_EQ(Child(board, kWinStreakBadgeTag), nullptr);
}

TEST_F(EventBoardsTest, PreLevelClockCountsDownOnTheStreakBadge) {
    // 86400 s left: the clock form; the first tick shows 23:59:59 one second on.
    GlobalData* data = Load(30, 0, 0, -1, static_cast<unsigned>(kNow - 172800));
    BeginLevelLayer* board = OpenBeginBoard(29);
    harness_.wait(1.05);
    Node* armature = Child(Child(board, kWinStreakBadgeTag), kStreakArmatureTag);
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(Child(armature, kDaysLabelTag), nullptr);
    harness_.wait(1.0);
    std::string shown;
    for (Node* child : armature->getChildren()) shown += Text(child);
    EXPECT_EQ(shown, "23:59:58");
    EXPECT_EQ(data->GetContinueWin(), 0);
}

// Coming back from a failed relife or from buying a tool before the level resets a running streak
// to 0, while entering the level normally keeps it at 3.
TEST_F(EventBoardsTest, RetryPathTakesARunningStreakBackToZero) {
    struct Case {
        int route, streak, expect;
    } cases[] = {{WindowTypeRelifeFail, 3, 0}, {WindowTypeBeginToolBuy, 1, 0}, {WindowTypeEnterLevel, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        TearDown();
        SetUp();
        GlobalData* data = Load(30, c.streak, 0, -1, static_cast<unsigned>(kNow - 1000));
        // Set before the board is created, since the board judges its route by the window type it
        // finds.
        data->setWindowType(c.route);
        BeginLevelLayer* board = OpenBeginBoard(29);
        harness_.wait(1.1);
        EXPECT_EQ(data->GetContinueWin(), c.expect);
        Node* armature = Child(Child(board, kWinStreakBadgeTag), kStreakArmatureTag);
        // The count and the days label share the badge: above 0 it shows the count, at 0 the days
        // left.
        EXPECT_EQ(Child(armature, kStreakCountTag) != nullptr, c.expect > 0);
        EXPECT_EQ(Child(armature, kDaysLabelTag) != nullptr, c.expect == 0);
    }
}

// Attaches the events to a plain node with a single hook filled, so the booster tick is tested
// without the rest of the board.
TEST_F(EventBoardsTest, PreLevelTickEndsABoosterWindow) {
    GlobalData* data = Load(12, -1, 0, -1, 0);
    data->setSpecialToolLimit(1, 0, 300);
    // Slot 0 is the window's length and slot 1 its start: 299 of the 300 s are used, so it runs
    // out within the two seconds that follow.
    data->setSpecialToolLimit(1, 1, static_cast<unsigned>(kNow - 299));
    int redrawn = -1;
    data->setCurrentLevel(11);
    BeginBoardEvents::Board hooks;
    // Captured by reference, so redrawn has to stay alive for as long as frames run. It receives
    // the index of the booster to redraw, here 1.
    hooks.SpecialButtonFreshShow = [&](int j) { redrawn = j; };
    Node* layer = Node::create();
    scene_->addChild(layer);
    BeginBoardEvents* events = BeginBoardEvents::AttachTo(layer, hooks);
    ASSERT_NE(events, nullptr);
    // Attaching redraws nothing by itself; the redraw comes from the tick that ends the window and
    // clears both slots.
    EXPECT_EQ(redrawn, -1);
    harness_.wait(2.05);
    EXPECT_EQ(redrawn, 1);
    EXPECT_EQ(data->getSpecialToolLimit(1, 0), 0u);
    EXPECT_EQ(data->getSpecialToolLimit(1, 1), 0u);
}

// Cycle 1 is a cake activity too. 2 wins become 3 and fill the stage of 3, whose box holds an
// arrow. 19 become 20 and fill the last stage, whose goal of 10 counts that stage's wins alone;
// its box holds no arrow and ends the event.
TEST_F(EventBoardsTest, AFullCakeStageShowsTheBoxThatGrantsOnce) {
    struct Case {
        int wins, goal, arrows;
        bool ends;
    } cases[] = {{2, 3, 1, false}, {19, 10, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal);
        TearDown();
        SetUp();
        GlobalData* data = Load(41, 1, 1, c.wins, static_cast<unsigned>(kNow - 1000));
        CompleteGameLayer* board = OpenEndBoard(40);
        harness_.wait(3.0);
        EndBoardEvents* events = EndBoardEvents::Of(board);
        ASSERT_TRUE(events->CakeStageFull());
        ASSERT_EQ(events->CakeGoal(), c.goal);
        int nextCalls = 0;
        EndBoardRewards::Of(board)->ShowCakeBox(events->CakeGoal(), [&] { ++nextCalls; });
        harness_.wait(0.6);
        ASSERT_NE(Child(board, EndBoardRewards::kCakeBoxTag), nullptr);
        // Read before the taps, so the check measures what the box adds, whatever the player
        // starts with.
        const int arrows = data->getSpecialToolNum(0);
        const Size visible = Director::getInstance()->getVisibleSize();
        const Vec2 box(visible.width / 2, visible.height / 2 - 40);
        harness_.tap(box);
        // Must add nothing: the grant belongs to the first tap, and the box takes no other while
        // its item shrinks.
        harness_.tap(box);  // while the item shrinks
        EXPECT_EQ(data->getSpecialToolNum(0), arrows + c.arrows);
        EXPECT_EQ(data->GetContinueLevel(), c.ends ? -1 : c.wins + 1);
        EXPECT_EQ(data->getLifeNum(), -1);
        harness_.wait(1.0);
        harness_.tap(Vec2(visible.width / 2, data->GetSizeFit(1) + 210));
        harness_.tap(Vec2(visible.width / 2, data->GetSizeFit(1) + 210));
        // Two taps on the button go on to the next step once, as a second call would run the
        // caller's follow-up twice.
        EXPECT_EQ(nextCalls, 1);
    }
}

// The gift needs a level that has one and a first win, where the stored stage is the won index
// plus 1. Index 4 with stage 5 gives 900 s of arrows and index 11 with stage 12 gives 1800 s of
// both tools; index 4 with stage 7 is a replay, and index 5 has no gift.
TEST_F(EventBoardsTest, ChallengeGiftOnTheFirstWinOfItsLevel) {
    struct Case {
        int index, runStage;
        unsigned arrowWindow, ballWindow;
    } cases[] = {{4, 5, 900, 0}, {11, 12, 1800, 1800}, {4, 7, 0, 0}, {5, 6, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.runStage);
        TearDown();
        SetUp();
        GlobalData* data = Load(41, -1, 0, -1, 0);
        data->SetModeOfGame(ModeChallenge);
        data->SetChallengeLevel(2, c.runStage);
        CompleteGameLayer* board = OpenEndBoard(c.index);
        harness_.wait(1.05);
        const bool shown = Child(board, 223) != nullptr;
        EXPECT_EQ(shown, c.arrowWindow > 0);
        // Nothing under the overlay takes a touch; the claim item appears after 1.7 s.
        harness_.wait(2.0);
        if (shown) {
            Node* gift = Child(board, 223);
            // The claim item sits 100 units below the gift's own box, so the point is worked out
            // in the gift's space and then turned into world space for the tap.
            const Vec2 claim = gift->convertToWorldSpace(Vec2(gift->getContentSize().width / 2, -100));
            harness_.tap(claim);
        }
        EXPECT_EQ(data->getSpecialToolLimit(0, 0), c.arrowWindow);
        EXPECT_EQ(data->getSpecialToolLimit(1, 0), c.ballWindow);
        harness_.wait(0.6);
        EXPECT_EQ(Child(board, 223), nullptr);
        EXPECT_EQ(Child(board, 222), nullptr);
    }
}

TEST_F(EventBoardsTest, AStrawberryStageThatFillsBehindAPassStopWaitsForThePassBoardToClose) {
    // The first season coin fills pass level 1 before the feast's bar fills: the feast's reward
    // waits until the season-pass board has closed. A pass stop alone offers no feast reward.
    struct Case {
        int points;  // the won level's feast points on 15 of stage 0's 20
        bool fills;
    } cases[] = {{40, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        TearDown();
        SetUp();
        GlobalData* data = Load(41, 1, 2, 15, static_cast<unsigned>(kNow - 1000));
        data->setZeltPassData(0, 0);
        data->setZeltPassData(2, 0);
        CompleteGameLayer* board = OpenEndBoard(40, c.points);
        // Late enough for the feast's bar to have filled as well, so a missing reward here means
        // it is waiting, not that it is still to come.
        harness_.wait(3.4);
        ASSERT_NE(dynamic_cast<ZeltPassLayer*>(Child(board, kEventBoardTag)), nullptr);
        EXPECT_EQ(Child(board, kFeastDimTag), nullptr);
        // Its close button: the board goes and the end board refreshes its coins.
        std::string error;
        ASSERT_TRUE(harness_.press("89/800/1/1", &error)) << error;
        harness_.wait(0.6);
        EXPECT_EQ(Child(board, kEventBoardTag), nullptr);
        EXPECT_EQ(Child(board, kFeastDimTag) != nullptr, c.fills);
        // Tapped in both cases: with 1 point there is no reward under the tap, and the life time
        // stays 0.
        harness_.tap(Vec2(240, 400));
        EXPECT_EQ(data->getLifeLimitTime(), c.fills ? 900u : 0u);
        // At 40 points the value is still 15, as the points are stored after the reward has shrunk
        // away. The 1 point that filled nothing was stored at once, giving 16.
        EXPECT_EQ(data->GetContinueLevel(), c.fills ? 15 : 16);
    }
}

TEST_F(EventBoardsTest, AtTheTopOfTheFeastAndThePassTheBarsShowFullAndNothingMoreIsOffered) {
    // Feast points past the last stage with the last reward not yet collected, and a pass at its
    // last level: the won level's points still count, the bars stay full, nothing opens.
    GlobalData* data = Load(41, 1, 2, 11300, static_cast<unsigned>(kNow - 1000));
    data->setZeltPassData(0, 0);
    data->setZeltPassData(2, 320);
    const int coins = data->getTotalCoin();
    CompleteGameLayer* board = OpenEndBoard(40, 30);
    harness_.wait(5.0);
    EXPECT_EQ(Child(board, kFeastDimTag), nullptr);
    EXPECT_EQ(Child(board, kEventBoardTag), nullptr);
    EXPECT_EQ(data->GetContinueLevel(), 11330);
    // At hard level 0 a win brings one season coin, so 320 becomes 321: points past the last level
    // are still counted.
    EXPECT_EQ(data->getZeltPassData(2), 321);
    EXPECT_EQ(data->getTotalCoin(), coins);
    Node* picture = Child(Child(board, kWinStreakBadgeTag), kLevelEventPictureTag);
    auto* feastBar = dynamic_cast<ProgressTimer*>(Child(picture, kLevelEventBarTag));
    ASSERT_NE(feastBar, nullptr);
    EXPECT_FLOAT_EQ(feastBar->getPercentage(), 100.0f);
    Node* pass = Child(Child(board, CompleteGameLayer::kBoardTag), kZeltPassButtonTag);
    auto* passBar = dynamic_cast<ProgressTimer*>(Child(pass, kZeltPassButtonTag));
    ASSERT_NE(passBar, nullptr);
    EXPECT_FLOAT_EQ(passBar->getPercentage(), 100.0f);
}

// Close at 0.5 s comes before the badges, so it has to do their counting itself. A filled cake
// stage, 2 wins becoming 3, also holds the board open for its box, where the other cases go on to
// the map.
TEST_F(EventBoardsTest, CloseBeforeTheBadgesStillCountsTheStreakAndTheLevelEvent) {
    struct Case {
        int cycle, value, points;
        int stored;    // the level event's value after Close
        bool cakeBox;  // the won level fills a cake stage: its box comes instead of the map
    } cases[] = {
        {5, 100, 10, 110, false},  // the strawberry feast
        {4, 2, 0, 3, true},        // the cake activity's stage of 3 wins
        {4, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cycle << " " << c.value);
        TearDown();
        SetUp();
        GlobalData* data = Load(41, 2, c.cycle, c.value, static_cast<unsigned>(kNow - 1000));
        CompleteGameLayer* board = OpenEndBoard(40, c.points);
        harness_.wait(0.5);
        std::string error;
        ASSERT_TRUE(harness_.press("89/10/20/3", &error)) << error;
        // Checked with no frames in between: the values are stored while the button's call runs.
        EXPECT_EQ(data->GetContinueWin(), 3);
        EXPECT_EQ(data->GetContinueLevel(), c.stored);
        EXPECT_EQ(EndBoardRewards::Of(board)->CakeBoxShown(), c.cakeBox);
        // Without a cake box the board is destroyed during the wait, and the plain pointer must
        // not be used after that. The WeakRef then gives null, which Child accepts.
        const WeakRef<CompleteGameLayer> kept(board);
        // Runs past 1.8 s, when the badges would have come and counted the win a second time.
        harness_.wait(2.0);
        // The board goes with its scene unless the cake box holds it; the badges never come, and
        // nothing is counted twice.
        EXPECT_EQ(kept.get() != nullptr, c.cakeBox);
        EXPECT_EQ(Child(kept.get(), kWinStreakBadgeTag), nullptr);
        EXPECT_EQ(data->GetContinueWin(), 3);
        EXPECT_EQ(data->GetContinueLevel(), c.stored);
    }
}

TEST_F(EventBoardsTest, HitAreasOpenTheEventBoards) {
    struct Case {
        bool endBoard;
        int cycle;
        float y;  // above the fit offset (0 here)
        bool streakBoard;
    } cases[] = {
        {true, 0, 440, true},
        {true, 4, 300, false},
        {false, 1, 240, true},
        {false, 4, 80, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.endBoard << " " << c.y);
        TearDown();
        SetUp();
        Load(41, 1, c.cycle, 3, static_cast<unsigned>(kNow - 1000));
        Node* board =
            c.endBoard ? static_cast<Node*>(OpenEndBoard(40)) : static_cast<Node*>(OpenBeginBoard(40));
        // Just after the badges appear, at about 1.8 s on the end board and 1.0 s on the board
        // before a level. Their hit areas are tried only from then on.
        harness_.wait(c.endBoard ? 1.9 : 1.1);
        // No board may have opened by itself, or the check after the tap would prove nothing.
        ASSERT_EQ(Child(board, kEventBoardTag), nullptr);
        const float x = c.endBoard ? 30.0f : 25.0f;
        // The end board shifts its badges by the whole fit offset and the board before a level by
        // half of it.
        harness_.tap(Vec2(x, GlobalData::instance()->GetSizeFit(1) / (c.endBoard ? 1 : 2) + c.y));
        Node* opened = Child(board, kEventBoardTag);
        if (c.streakBoard) {
            EXPECT_TRUE(dynamic_cast<ContinueWinLayer*>(opened) || dynamic_cast<ContinueWinBee*>(opened));
        } else {
            EXPECT_NE(dynamic_cast<ContinueLevelLayer*>(opened), nullptr);
        }
    }
}

TEST_F(EventBoardsTest, AnEventBoardsPlayStartsTheNewestLevelWhileLivesAreLeft) {
    struct Case {
        int lives;
        bool starts;
    } cases[] = {{5, true}, {-1, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        TearDown();
        SetUp();
        // Streak 0 on newest level 31 makes the streak board open by itself, which gives the test
        // a board to press play on.
        GlobalData* data = Load(31, 0, 0, -1, static_cast<unsigned>(kNow - 1000));
        data->setLifeNum(c.lives);
        BeginLevelLayer* board = OpenBeginBoard(30);
        harness_.wait(1.1);
        auto* streakBoard = dynamic_cast<ContinueWinLayer*>(Child(board, kEventBoardTag));
        ASSERT_NE(streakBoard, nullptr);
        // A level and window type that play has to replace: the start must pick the newest level,
        // index 30 for level 31, and not the one last chosen.
        data->setCurrentLevel(3);
        data->setWindowType(WindowTypeLevelBoard);
        streakBoard->EnterLevelBeginCall(nullptr);
        harness_.wait(0.5);
        EXPECT_EQ(data->getWindowType(), c.starts ? WindowTypeEnterLevel : WindowTypeLevelBoard);
        EXPECT_EQ(data->GetCurrentLevel(), c.starts ? 30 : 3);
        if (!c.starts) {
            // Without lives the event board still closes, but the level and the window type stay
            // as they were.
            EXPECT_EQ(Child(board, kEventBoardTag), nullptr);
        }
    }
}

// Calls the step directly instead of through Close: streak 0 becomes 1 and the cake goes from 2
// wins to 3, filling its stage although no badge was ever built.
TEST_F(EventBoardsTest, ClosingBeforeTheBadgesStillFillsTheCakeStage) {
    GlobalData* data = Load(41, 0, 4, 2, static_cast<unsigned>(kNow - 1000));
    CompleteGameLayer* board = OpenEndBoard(40);
    harness_.wait(0.5);
    EndBoardEvents* events = EndBoardEvents::Of(board);
    events->FinishStepNow();
    EXPECT_EQ(data->GetContinueWin(), 1);
    EXPECT_EQ(data->GetContinueLevel(), 3);
    EXPECT_TRUE(events->CakeStageFull());
    EXPECT_EQ(events->CakeGoal(), 3);
    events->FinishStepNow();  // once only
    // Lets the time of the badges pass, to show that a step finished early also cancels the timed
    // one.
    harness_.wait(3);
    EXPECT_EQ(Child(board, kWinStreakBadgeTag), nullptr);
    EXPECT_EQ(data->GetContinueWin(), 1);
    EXPECT_EQ(data->GetContinueLevel(), 3);
}
