// The event boards on their own, as a player meets them: what each shows for the saved counts,
// the feast's pages, tips and countdown, the cake's box tips, and that every board closes once
// and calls its opener back only when the map display opened it.
#include <gtest/gtest.h>

#include <string>

#include "engine/armature/armature.h"
#include "engine/scene/label.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/table_view.h"
#include "engine/services/clock.h"
#include "game/events/collect_win_layer.h"
#include "game/events/continue_level_layer.h"
#include "game/events/continue_win_bee.h"
#include "game/events/continue_win_layer.h"
#include "game/events/win_streak_board.h"
#include "game/level_boards/event_badges.h"
#include "game/shell/game_constants.h"
#include "tests/game/shop/shop_env.h"

using namespace engine;

namespace {

constexpr int kHostTag = 52;

// Stands for the map display: counts the slides of its side columns.
class DisplayStandIn : public Layer, public MapDisplayCalls {
public:
    static DisplayStandIn* create() {
        auto* d = new DisplayStandIn();
        d->init();
        d->autorelease();
        return d;
    }
    // Counting the calls, rather than noting that one came, lets the tests tell a single slide
    // back from a doubled one. The other call-backs have nothing to record here.
    void ButtonShowMove() override { ++slides; }
    void UpdateLifeNum(int) override {}
    void SetCheckMenuNum() override {}
    void SpeciaOfferCallBack(int) override {}
    void SpeciaOfferCallBack(int, int) override {}
    void GiftRewardsCallBack(int) override {}
    void StartScheduleCheck() override {}
    void SetCoinNewNum() override {}

    int slides = 0;
};

std::string Text(Node* node) {
    auto* label = dynamic_cast<Label*>(node);
    return label ? label->getString() : std::string("<none>");
}

}  // namespace

class EventBoardTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // The armatures are registered before a board opens, as the boards build their characters
        // from them. The streak test later casts such nodes to Armature.
        for (const char* armature : {"StrawBerry/StrawberryFeast_OpenBoard_Light", "ZeltPass/ClockAnimation",
                                     "ContinueWinBee/Limit_Activities_fox", "Export/Limit_Activities_Girl",
                                     "Export/Limit_Activities_Box", "OrderShop/Order_Cook"})
            RegisterArmatureEntry(armature);
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("PelmoraPNG.plist");
        host = DisplayStandIn::create();
        ShopTest::opener->getParent()->addChild(host, 0, kHostTag);
        // An event period that started an hour ago.
        Period(3600);
    }
    // Saves the period's start as `ago` seconds before the clock. Period(0) leaves the full three
    // days, and the 3600 used in SetUp leaves one hour less.
    void Period(long long ago) {
        const auto now = static_cast<long long>(Clock::instance().now());
        GlobalData::instance()->setSecialOfferTimeRecord(0, static_cast<unsigned>(now - ago));
    }
    // Opens a board as the map display does (window type 0, with its call-backs) or as a level
    // board does (window type 2, no call-backs).
    template <class T>
    T* Open(bool fromMap) {
        // The window type is set before the board is created, so the board finds the right opener
        // at whatever point it asks. It decides, among other things, whether Play shows.
        GlobalData::instance()->setWindowType(fromMap ? WindowTypeMap : WindowTypeLevelBoard);
        T* board = fromMap ? T::create(OpenerLink<MapDisplayCalls>(host)) : T::create();
        if (!OpenEventBoardOn(host, board)) return nullptr;
        harness.wait(0.4);
        // The board is looked up again by its tag after the opening time. The result is null when
        // the board has closed itself meanwhile, so callers check it before use.
        return dynamic_cast<T*>(host->getChildByTag(EventBoardLayer::kTag));
    }
    CollectWinLayer* Feast(int count, bool fromMap = true) {
        // The same saved count feeds the cake board, whose tests set it through SetContinueLevel
        // too.
        GlobalData::instance()->SetContinueLevel(count);
        return Open<CollectWinLayer>(fromMap);
    }
    static std::string Path(const std::string& rest) { return std::to_string(kHostTag) + "/800/" + rest; }
    Node* BoardNode() const { return host->getChildByTag(EventBoardLayer::kTag); }

    DisplayStandIn* host = nullptr;
};

// Each count is traced to what is drawn. At 20 the first step of 20 is complete, so the bar
// restarts at 0 of 35 and the list page opens with one step marked. At 11284 the bar holds 1999 of
// 2000, which is cut down to 99 percent.
TEST_F(EventBoardTest, TheFeastShowsItsStepOnTheRightPage) {
    struct Case {
        int count;
        int page;
        const char* progress;
        const char* size;
        float sizeX;  // from the bar's centre
        int percentage;
        int icon;
        float offset;
        int reached;  // steps marked reached in the list
    } cases[] = {
        {19, 1, "19", "/20", 18, 95, 0, 0, 0},
        {-1, 1, "-1", "/20", 18, 0, 0, 0, 0},
        {20, 2, "0", "/35", 18, 0, 1, 0, 1},
        {11284, 2, "1999", "/2000", 26, 99, 19, -1580, 19},
        // Every step reached: the bar full, the last step's labels and icon, no threshold read past the end.
        {11285, 2, "2000", "/2000", 26, 100, 19, -1580, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        CollectWinLayer* board = Feast(c.count);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->Page(), c.page);
        Node* page = board->PageNode();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getDumpName(), "StrawBerry/StrawberryFeast_Board_" + std::to_string(c.page) + ".png");
        auto* bar = dynamic_cast<ProgressTimer*>(page->getChildByTag(CollectWinLayer::kBarTag));
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getPercentage(), static_cast<float>(c.percentage));
        EXPECT_EQ(Text(bar->getChildByTag(CollectWinLayer::kProgressTag)), c.progress);
        Node* size = bar->getChildByTag(CollectWinLayer::kSizeTag);
        EXPECT_EQ(Text(size), c.size);
        ASSERT_NE(size, nullptr);
        // The size label sits 18 to the right of the bar's centre, or 26 for the four-digit steps,
        // which leaves room for the longer progress number.
        EXPECT_FLOAT_EQ(size->getPositionX(), bar->getContentSize().width / 2 + c.sizeX);
        // The icon's tag is its reward index, so finding it by tag already checks that the right
        // reward was chosen.
        Node* icon = page->getChildByTag(c.icon);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getDumpName(),
                  "StrawBerry/StrawberryFeast_Reward_" + std::to_string(c.icon) + ".png");
        // The play button shows on the first page only.
        EXPECT_FLOAT_EQ(board->PlayButton()->getScale(), c.page == 1 ? 1.0f : 0.0f);
        // The list exists on the second page alone, so the offsets and reached counts of the first
        // page's rows are placeholders.
        if (c.page == 2) {
            ASSERT_NE(board->Table(), nullptr);
            EXPECT_FLOAT_EQ(board->Table()->getContentOffset().y, c.offset);
            Node* back = harness.find(Path("1/666/103/1/1/66"));
            ASSERT_NE(back, nullptr);
            int reached = 0;
            for (int i = 0; i < 20; ++i) {
                // Rewards are tagged 0 to 19. With one step reached, tag 0 shows the OK picture
                // and tag 1 is the lit one.
                Node* reward = back->getChildByTag(i);
                ASSERT_NE(reward, nullptr);
                const bool ok = reward->getDumpName() == "StrawBerry/StrawberryFeast_Board1_OK.png";
                reached += ok ? 1 : 0;
                EXPECT_EQ(ok, i < c.reached) << "step " << i + 1;
            }
            EXPECT_EQ(reached, c.reached);
            // The step being collected is lit (none once all are reached).
            EXPECT_EQ(back->getChildByTag(CollectWinLayer::kLightTag) != nullptr, c.reached < 20);
        }
        // The board must be gone before the next row opens its own, since both use the same tag on
        // the host.
        board->GuanbiCallback(nullptr);
        harness.wait(0.5);
        ASSERT_EQ(BoardNode(), nullptr);
    }
}

TEST_F(EventBoardTest, TheRulesButtonSwitchesPagesAndPlayFollowsTheFirstPage) {
    CollectWinLayer* board = Feast(19);
    ASSERT_NE(board, nullptr);
    // A count of 19 opens the rules page, so the first press leads to the list and the second
    // back. The table goes with its page, and Play gets 0.3 seconds to return to full scale.
    Press(Path("1/1/3"));
    EXPECT_EQ(board->Page(), 2);
    EXPECT_FLOAT_EQ(board->PlayButton()->getScale(), 0.0f);
    ASSERT_NE(board->Table(), nullptr);
    Press(Path("1/1/3"));
    harness.wait(0.3);
    EXPECT_EQ(board->Page(), 1);
    EXPECT_EQ(board->Table(), nullptr);
    EXPECT_FLOAT_EQ(board->PlayButton()->getScale(), 1.0f);
}

TEST_F(EventBoardTest, ABoardALevelBoardOpensHasNoPlayAndCallsNobody) {
    GlobalData::instance()->SetContinueLevel(19);
    CollectWinLayer* feast = Open<CollectWinLayer>(false);
    ASSERT_NE(feast, nullptr);
    EXPECT_FLOAT_EQ(feast->PlayButton()->getScale(), 0.0f);
    // Two presses lead to the list and back to the first page. That page brings Play back for a
    // board opened from the map, but must not do so here.
    Press(Path("1/1/3"));
    Press(Path("1/1/3"));
    harness.wait(0.3);
    EXPECT_FLOAT_EQ(feast->PlayButton()->getScale(), 0.0f);
    Press(Path("1/1/1"));
    harness.wait(0.5);
    EXPECT_EQ(BoardNode(), nullptr);
    EXPECT_EQ(host->slides, 0);

    // The same for the streak and the cake, opened by the level boards' own opener.
    struct Case {
        bool winStreak;
        int cycle;
    } cases[] = {{true, 1}, {true, 2}, {false, 1}};
    for (const Case& c : cases) {
        GlobalData::instance()->setWindowType(WindowTypeLevelBoard);
        GlobalData::instance()->SetContinueWin(1);
        GlobalData::instance()->SetContinueLevel(1);
        // These rows cover both streak boards and the cake. The feast, the remaining combination,
        // was handled above.
        OpenEventBoard(host, c.winStreak, c.cycle);
        harness.wait(0.4);
        auto* board = dynamic_cast<EventBoardLayer*>(BoardNode());
        ASSERT_NE(board, nullptr);
        EXPECT_FLOAT_EQ(board->PlayButton()->getScale(), 0.0f);
        Press(Path("1/1/1"));
        harness.wait(0.5);
        EXPECT_EQ(BoardNode(), nullptr);
    }
    EXPECT_EQ(host->slides, 0);
}

TEST_F(EventBoardTest, EveryBoardClosesOnceAndSlidesTheColumnsBackOnce) {
    const auto close = [this](EventBoardLayer* board) {
        ASSERT_NE(board, nullptr);
        host->slides = 0;
        Press(Path("1/1/1"));
        EXPECT_TRUE(board->IsClosing());
        EXPECT_EQ(board->PlainWayOut(), nullptr) << "nothing to press while it closes";
        board->GuanbiCallback(nullptr);
        board->EnterLevelBeginCall(nullptr);
        harness.wait(0.5);
        EXPECT_EQ(BoardNode(), nullptr);
        EXPECT_EQ(host->slides, 1);
    };
    GlobalData::instance()->SetContinueWin(2);
    GlobalData::instance()->SetContinueLevel(5);
    close(Open<ContinueWinBee>(true));
    close(Open<ContinueWinLayer>(true));
    close(Open<ContinueLevelLayer>(true));
    close(Feast(30));

    // The feast's countdown running out while the board closes does nothing more.
    CollectWinLayer* feast = Feast(30);
    ASSERT_NE(feast, nullptr);
    host->slides = 0;
    Press(Path("1/1/1"));
    // The clock jumps past the end of the three days while the board is closing, so the countdown
    // has its own reason to close it. The slide count must still be 1.
    harness.advanceClock(400000);
    feast->CheckOfferTime(0);
    harness.wait(1.5);
    EXPECT_EQ(BoardNode(), nullptr);
    EXPECT_EQ(host->slides, 1);
}

TEST_F(EventBoardTest, TheFeastCountsDownAndClosesItselfAtThePeriodsEnd) {
    // Moves the clock to `left` seconds before the period's end and lets the next check run.
    const auto leftAt = [this](long long left) {
        const auto now = static_cast<long long>(Clock::instance().now());
        const auto start = static_cast<long long>(GlobalData::instance()->getSecialOfferTimeRecord(0));
        // Seconds already elapsed are taken off, so targets can follow one another. From a fresh
        // start leftAt(90000) moves the clock 169200 seconds, and leftAt(89999) then moves it one
        // more. The targets must fall, as the clock runs forward.
        harness.advanceClock(static_cast<double>(kEventWindowSeconds - left - (now - start)));
    };
    Period(0);
    CollectWinLayer* board = Feast(30);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->DaysText(), "3d 0h");
    // 90000 seconds are 86400 + 3600, the last moment shown as days and hours. One second less
    // switches to the clock form, whose hours may therefore pass 23.
    leftAt(90000);
    board->CheckOfferTime(0);
    EXPECT_EQ(board->DaysText(), "1d 1h");
    EXPECT_FALSE(board->ColonsShown());
    leftAt(89999);
    board->CheckOfferTime(0);
    EXPECT_EQ(board->ClockText(), "24:59:59");
    EXPECT_TRUE(board->ColonsShown());
    EXPECT_EQ(board->DaysText(), " ") << "the days form gives way to the clock";
    leftAt(65);
    board->CheckOfferTime(0);
    // Minutes and seconds are padded to two digits but hours are not: 65 seconds read 0:01:05.
    EXPECT_EQ(board->ClockText(), "0:01:05");
    // The clock is built again with a new page.
    Press(Path("1/1/3"));
    // A count of 30 opened the list, so the press leads to the first page. Its new clock labels
    // must be filled at once; with empty ones the text would be just the two colons.
    EXPECT_EQ(board->Page(), 1);
    EXPECT_NE(board->ClockText(), "::");
    leftAt(0);
    board->CheckOfferTime(0);
    // Zero seconds left still belongs to the period. It is over from -1 on, the same edge as in
    // PeriodLeftOf.
    EXPECT_FALSE(board->IsClosing());
    // Its own check every second finds the period over.
    leftAt(-1);
    // CheckOfferTime is not called by hand this time, so the closing proves that the board runs
    // the check itself.
    harness.wait(1.5);
    EXPECT_EQ(BoardNode(), nullptr);
    EXPECT_EQ(host->slides, 1);

    // With no period running the board closes at once.
    GlobalData::instance()->setSecialOfferTimeRecord(0, 0);
    host->slides = 0;
    // Feast waits 0.4 seconds, in which the board may already have closed, so the pointer it
    // returns is not used here.
    board = Feast(30);
    harness.wait(0.5);
    EXPECT_EQ(BoardNode(), nullptr);
    EXPECT_EQ(host->slides, 1);
}

TEST_F(EventBoardTest, TheFeastsTipsOpenOneAtATime) {
    // Stage 13: the next reward has a tip of its own; the list shows steps 12 to 15.
    CollectWinLayer* board = Feast(3500);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->Page(), 2);
    // The reward icon on the page carries the stage as its tag, 13 here. It is a different node
    // from reward 13 in the list, which is pressed further down.
    Press(Path("1/666/13"));
    ASSERT_NE(board->OpenTip(), nullptr);
    EXPECT_EQ(board->OpenTip()->getDumpName(), "StrawBerry/StrawberryFeast_Reward_13_Tip0.png");
    EXPECT_FLOAT_EQ(board->OpenTip()->getAnchorPoint().x, 0.6f);
    // The icon again: the tip closes and no new one opens.
    Press(Path("1/666/13"));
    EXPECT_EQ(board->OpenTip(), nullptr);

    // A reward of the list, then another: one tip, the newer.
    const std::string list = "1/666/103/1/1/66";
    Press(Path(list + "/14"));
    ASSERT_NE(board->OpenTip(), nullptr);
    EXPECT_EQ(board->OpenTip()->getDumpName(), "StrawBerry/StrawberryFeast_Reward_Tip.png");
    Press(Path(list + "/13"));
    ASSERT_NE(board->OpenTip(), nullptr);
    EXPECT_EQ(board->OpenTip()->getDumpName(), "StrawBerry/StrawberryFeast_Reward_13_Tip0.png");
    Node* back = harness.find(Path(list));
    ASSERT_NE(back, nullptr);
    int tips = 0;
    // OpenTip names one tip, so the children are counted as well to show that the earlier tip has
    // really left the list.
    for (Node* child : back->getChildren()) tips += child->getTag() == CollectWinLayer::kTipTag ? 1 : 0;
    EXPECT_EQ(tips, 1);
    // A reached step takes no touch.
    Press(Path(list + "/11"));
    EXPECT_NE(board->OpenTip(), nullptr);

    // A touch beside the buttons closes the tip.
    harness.tap(Vec2(5, 5));
    EXPECT_EQ(board->OpenTip(), nullptr);

    // The list scrolled: an open tip closes.
    Press(Path(list + "/14"));
    ASSERT_NE(board->OpenTip(), nullptr);
    // This is the list's furthest offset. It closes the tip and also brings reward 19 into view
    // for the press further down.
    board->Table()->setContentOffset(Vec2(0, -1580));
    EXPECT_EQ(board->OpenTip(), nullptr);

    // Switching pages takes an open tip with the old page.
    Press(Path(list + "/19"));
    ASSERT_NE(board->OpenTip(), nullptr);
    EXPECT_EQ(board->OpenTip()->getDumpName(), "StrawBerry/StrawberryFeast_Reward_Tip19.png");
    EXPECT_FLOAT_EQ(board->OpenTip()->getAnchorPoint().y, 1.0f) << "the last step's tip hangs below it";
    Press(Path("1/1/3"));
    EXPECT_EQ(board->OpenTip(), nullptr);
    // The tip went with the old page, so this touch finds the board without one. It must do
    // nothing, and the board stays on the first page.
    harness.tap(Vec2(5, 5));
    EXPECT_EQ(board->Page(), 1);

    // On a step without a tip of its own the icon shows nothing.
    board->GuanbiCallback(nullptr);
    harness.wait(0.5);
    board = Feast(500);  // stage 5
    ASSERT_NE(board, nullptr);
    Press(Path("1/666/5"));
    EXPECT_EQ(board->OpenTip(), nullptr);
}

// The two boards draw the same stage differently under one tag: the bee board picks a picture by
// number, the other an armature movement by index. A streak of 7 shows stage 3 on both.
TEST_F(EventBoardTest, TheStreakBoardsShowTheStageCappedAtThree) {
    struct Case {
        int streak, stage;
    } cases[] = {{0, 0}, {2, 2}, {7, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.streak);
        GlobalData::instance()->SetContinueWin(c.streak);
        ContinueWinBee* bee = Open<ContinueWinBee>(true);
        ASSERT_NE(bee, nullptr);
        EXPECT_EQ(bee->Stage(), c.stage);
        Node* shown = bee->Board()->getChildByTag(kWinStreakStageTag);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getDumpName(),
                  "ContinueWinBee/BeesGenerator_State" + std::to_string(c.stage) + ".png");
        EXPECT_NE(dynamic_cast<Armature*>(bee->Board()->getChildByTag(kWinStreakCharacterTag)), nullptr);
        EXPECT_FLOAT_EQ(bee->PlayButton()->getScale(), 1.0f);
        // The bee board must leave before the next one opens, because the host holds its board
        // under a single tag.
        bee->GuanbiCallback(nullptr);
        harness.wait(0.5);

        ContinueWinLayer* box = Open<ContinueWinLayer>(true);
        ASSERT_NE(box, nullptr);
        auto* armature = dynamic_cast<Armature*>(box->Board()->getChildByTag(kWinStreakStageTag));
        ASSERT_NE(armature, nullptr);
        EXPECT_EQ(armature->getAnimation()->getCurrentMovementIndex(), c.stage);
        box->GuanbiCallback(nullptr);
        harness.wait(0.5);
        EXPECT_EQ(BoardNode(), nullptr);
    }
}

// The number of finished boxes equals the stage. A count of 9 fills 6 of the 7 in the second stage
// and still has one finished box, while 10 finishes the second. A count of -1 looks like 0.
TEST_F(EventBoardTest, TheCakeBoardShowsItsStageAndTheFinishedBoxes) {
    struct Case {
        int count, stage, percentage, complete;
    } cases[] = {{0, 0, 0, 0},   {2, 0, 13, 0},  {3, 1, 25, 1}, {9, 1, 50, 1},
                 {10, 2, 50, 2}, {19, 2, 86, 2}, {-1, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        GlobalData::instance()->SetContinueLevel(c.count);
        ContinueLevelLayer* board = Open<ContinueLevelLayer>(true);
        ASSERT_NE(board, nullptr);
        EXPECT_FLOAT_EQ(board->Board()->getScale(), 1.1f) << "the cake board rests a little larger";
        EXPECT_EQ(board->Board()->getChildByTag(ContinueLevelLayer::kCakeTag)->getDumpName(),
                  "Level_Activity_Cake_" + std::to_string(c.stage) + ".png");
        Node* empty = board->Board()->getChildByTag(ContinueLevelLayer::kEmptyBarTag);
        ASSERT_NE(empty, nullptr);
        auto* bar = dynamic_cast<ProgressTimer*>(empty->getChildByTag(ContinueLevelLayer::kBarTag));
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getPercentage(), static_cast<float>(c.percentage));
        Node* pointer = bar->getChildByTag(ContinueLevelLayer::kPointerTag);
        ASSERT_NE(pointer, nullptr);
        // The pointer rides at the top of the filled part: at 25 percent it stands a quarter of
        // the bar's height up.
        EXPECT_FLOAT_EQ(pointer->getPositionY(),
                        bar->getContentSize().height * static_cast<float>(c.percentage) / 100);
        EXPECT_FLOAT_EQ(board->PlayButton()->getScale(), 0.75f);
        for (int k = 1; k <= 3; ++k) {
            auto* box = dynamic_cast<MenuItem*>(board->Box(k));
            ASSERT_NE(box, nullptr);
            // Boxes are numbered from 1, and a finished one is disabled. At a count of 3, box 1 is
            // off while 2 and 3 can still be tapped.
            EXPECT_EQ(box->isEnabled(), k > c.complete) << "box " << k;
        }
        board->GuanbiCallback(nullptr);
        harness.wait(0.5);
    }
}

TEST_F(EventBoardTest, ACakeBoxShowsItsTipUntilTheNextTouch) {
    // Ten finishes the first two boxes. The buttons are tagged 10 + the box number, so 11 is
    // finished and 13 is still open.
    GlobalData::instance()->SetContinueLevel(10);
    ContinueLevelLayer* board = Open<ContinueLevelLayer>(true);
    ASSERT_NE(board, nullptr);
    // A finished box takes no tap.
    Press(Path("1/1/11"));
    EXPECT_EQ(board->OpenTip(), nullptr);
    Press(Path("1/1/13"));
    // A weak reference does not keep the tip alive. Once it turns false, the first tip is known to
    // be destroyed and not merely reused for the second press.
    const WeakRef<Node> first = board->OpenTip();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getDumpName(), "Level_Activity_Reward_3.png");
    harness.wait(0.3);
    // The same box again: the tip is replaced at once by one that pops again.
    Press(Path("1/1/13"));
    EXPECT_FALSE(first);
    ASSERT_NE(board->OpenTip(), nullptr);
    // A scale below 1 right after the press shows that the new tip has just begun to pop, rather
    // than standing there at full size.
    EXPECT_LT(board->OpenTip()->getScale(), 1.0f);
    harness.wait(0.3);
    // A touch beside the buttons: the tip shrinks away within a quarter second.
    harness.tap(Vec2(5, 5));
    // Two waits bracket the shrinking: after 0.1 seconds the tip is still there, and after 0.3 it
    // is gone. The board itself stays open.
    harness.wait(0.1);
    EXPECT_NE(board->OpenTip(), nullptr);
    harness.wait(0.2);
    EXPECT_EQ(board->OpenTip(), nullptr);
    EXPECT_NE(BoardNode(), nullptr);
}

// Just 0 lives keeps Play from starting a level. The value -1 means unlimited lives and must start
// one like 3 does, so a test for more than zero would be wrong.
TEST_F(EventBoardTest, PlayStartsTheNewestLevelOnceAndWithNoLivesOnlyCloses) {
    struct Case {
        int lives;
        bool starts;
    } cases[] = {{0, false}, {-1, true}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        // Each row starts from new data and a new host. Calling TearDown before SetUp keeps the
        // calls paired, since the fixture set up before the first row and tears down after the
        // last.
        TearDown();
        SetUp();
        GlobalData* data = GlobalData::instance();
        data->setLifeNum(c.lives);
        data->SetLevelOfCurrent(57);
        // The mode is turned to challenge on purpose, so that Play has to switch back to normal
        // itself. The level 57 then appears as 56, counted from 0.
        data->SetModeOfGame(ModeChallenge);
        data->SetContinueWin(1);
        ContinueWinLayer* board = Open<ContinueWinLayer>(true);
        ASSERT_NE(board, nullptr);
        Press(Path("1/1/2"));
        EXPECT_EQ(data->getWindowType(), c.starts ? WindowTypeEnterLevel : WindowTypeMap);
        if (!c.starts) {
            harness.wait(0.5);
            EXPECT_EQ(BoardNode(), nullptr);
            EXPECT_EQ(host->slides, 1);
            continue;
        }
        EXPECT_EQ(data->GetModeOfCurrent(), ModeNormal);
        EXPECT_EQ(data->GetCurrentLevel(), 56);
        // A second press does nothing: the level is on its way.
        data->setWindowType(WindowTypeMap);
        board->EnterLevelBeginCall(nullptr);
        EXPECT_EQ(data->getWindowType(), WindowTypeMap);
        // With the level on its way there is nothing left to press, the same answer a closing
        // board gives.
        EXPECT_EQ(board->PlainWayOut(), nullptr);
    }
}
