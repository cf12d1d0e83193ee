// The season-pass board as a player meets it: opened from the map display or the end board, it
// moves on to a level newly reached, claims each reward and box once, sells the pass through the
// activation pack and the simulated store, and closes back to its opener once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ui_button.h"
#include "engine/services/clock.h"
#include "game/events/zelt_pass_layer.h"
#include "game/shell/game_constants.h"
#include "tests/game/shop/shop_env.h"

using Strings = std::vector<std::string>;

namespace {

constexpr int kPassOpenerTag = 51;

// Stands for the map display and the end board; records what the board calls back.
class PassOpener : public engine::Layer, public MapDisplayCalls, public ZeltPassCalls {
public:
    static PassOpener* create() {
        auto* o = new PassOpener();
        o->init();
        o->autorelease();
        return o;
    }
    void SetCoinNewNum() override { calls.push_back("SetCoinNewNum"); }
    void ButtonShowMove() override { calls.push_back("ButtonShowMove"); }
    void UpdateLifeNum(int lives) override { calls.push_back("UpdateLifeNum " + std::to_string(lives)); }
    void SetCheckMenuNum() override {}
    void SpeciaOfferCallBack(int) override {}
    void SpeciaOfferCallBack(int, int) override {}
    void GiftRewardsCallBack(int) override {}
    void StartScheduleCheck() override {}

    // Kept in order of arrival and compared as a whole list, so a repeated callback fails a test
    // just as a missing one does.
    Strings calls;
};

}  // namespace

// Adds a season and an opener to the shop fixture. A test stores its state with Season, opens the
// board with Open, then reaches it through Board, Slot and Touch.
class ZeltPassBoardTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        for (const char* armature : {"ZeltPass/ZeltPass_ActivateReward_Light", "ZeltPass/ClockAnimation",
                                     "ZeltPass/ZeltPass_RuleDisplay", "ZeltPass/ZeltPass_Box_Open"})
            RegisterArmatureEntry(armature);
        opener = PassOpener::create();
        // The base fixture has an `opener` of its own, hidden by the field of this class, hence
        // the qualified name. The pass opener becomes its sibling, so ShopTest::SetUp has to run
        // first.
        ShopTest::opener->getParent()->addChild(opener, 0, kPassOpenerTag);
    }

    // A season that started an hour ago with these points, shown level and pass.
    void Season(int points, int shown, bool activated) {
        GlobalData* data = GlobalData::instance();
        const auto now = static_cast<unsigned>(engine::Clock::instance().now());
        // Record 4 holds the season's start in seconds. In the pass data, entry 0 is the level
        // last shown, entry 1 the pass (1 when bought) and entry 2 the points.
        data->setSecialOfferTimeRecord(4, now - 3600);
        data->setZeltPassData(0, shown);
        data->setZeltPassData(1, activated ? 1 : 0);
        data->setZeltPassData(2, points);
    }
    // Sets the window type before the board is created: the map type links the board to the
    // opener's MapDisplayCalls side, another type to its ZeltPassCalls side. After one step the
    // board is looked up again by tag, so a non-null result really hangs under the opener.
    ZeltPassLayer* Open(int windowType) {
        GlobalData::instance()->setWindowType(windowType);
        ZeltPassLayer* board = windowType == WindowTypeMap
                                   ? ZeltPassLayer::createOnMap(OpenerLink<MapDisplayCalls>(opener))
                                   : ZeltPassLayer::create(OpenerLink<ZeltPassCalls>(opener));
        if (!OpenZeltPassBoard(opener, board)) return nullptr;
        harness.step();
        return Board();
    }
    ZeltPassLayer* Board() const { return dynamic_cast<ZeltPassLayer*>(opener->getChildByTag(ZeltPassLayer::kTag)); }
    // A touch ended on a slot widget, as the widget reports it.
    static void Touch(engine::Node* widget, const std::function<void(engine::Ref*, int)>& handler) {
        // A fatal assertion leaves just this function, and the test that called it goes on. It
        // also needs a void return type.
        ASSERT_NE(widget, nullptr);
        // Calling the handler directly skips hit testing, so a slot scrolled out of view can be
        // touched too.
        handler(widget, static_cast<int>(engine::ui::Widget::TouchEventType::ENDED));
    }
    engine::Node* Slot(int level, int track) const {
        engine::Node* row = Board()->Row(zelt_pass::RowTagOf(level));
        return row ? row->getChildByTag(track == 0 ? ZeltPassLayer::kFreeSlotTag : ZeltPassLayer::kActivatedSlotTag)
                   : nullptr;
    }
    PassOpener* opener = nullptr;
};

// 40 points reach level 8, whose step starts at 36, while level 3 was the last one shown. The
// board first shows level 3's bar full at 4 of 4, then moves on to level 8 with 40 - 36 = 4 of 9.
TEST_F(ZeltPassBoardTest, ANewlyReachedLevelIsAnimatedOnceAndStored) {
    Season(40, 3, false);
    ZeltPassLayer* board = Open(WindowTypeMap);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->CurText(), "4");
    EXPECT_EQ(board->NeedText(), "4");
    EXPECT_EQ(board->LockText(), "9");
    EXPECT_EQ(Slot(8, 0)->getChildByTag(ZeltPassLayer::kClaimTag), nullptr);
    harness.wait(0.8);
    EXPECT_EQ(board->ShownLevel(), 8);
    EXPECT_EQ(board->CurText(), "4");
    EXPECT_EQ(board->NeedText(), "9");
    EXPECT_NE(Slot(8, 0)->getChildByTag(ZeltPassLayer::kClaimTag), nullptr);
    EXPECT_EQ(Slot(8, 1)->getChildByTag(ZeltPassLayer::kClaimTag), nullptr) << "no claim without the pass";
    EXPECT_EQ(GlobalData::instance()->getZeltPassData(0), 3) << "stored only when the move has ended";
    harness.wait(1.1);
    EXPECT_EQ(GlobalData::instance()->getZeltPassData(0), 8);

    // Opened again, the board shows the same level without the animation.
    Press("51/800/1/1/2");
    harness.wait(0.5);
    ASSERT_EQ(Board(), nullptr);
    board = Open(WindowTypeMap);
    ASSERT_NE(board, nullptr);
    // Stored and reached level are both 8 now, so the settled bar of 4 of 9 is there at once,
    // without the wait of the first opening.
    EXPECT_EQ(board->NeedText(), "9");
    harness.wait(2);
    EXPECT_EQ(board->ShownLevel(), 8);
}

TEST_F(ZeltPassBoardTest, TheTopLevelShowsAFullBarAndNoThresholdPastTheLast) {
    // The last threshold is 310, so 400 points are past the end of the table. The lock stays at 30
    // instead of 31 and the bar at 15 of 15, the size of the last step.
    Season(400, 30, false);
    ZeltPassLayer* board = Open(WindowTypeMap);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->CurText(), "15");
    EXPECT_EQ(board->NeedText(), "15");
    EXPECT_EQ(board->LockText(), "30");
    EXPECT_EQ(board->Table()->getContentOffset().y, 0) << "the bonus bank in view";
}

TEST_F(ZeltPassBoardTest, EachRewardIsClaimedOnceAndALockedOneOnlyExplainsItself) {
    // With level 5 shown and no pass, the free slots up to level 5 are open, while level 8 and the
    // activated track are locked.
    Season(15, 5, false);
    GlobalData* data = GlobalData::instance();
    data->setToolNum(ToolHammer, 0);
    ZeltPassLayer* board = Open(WindowTypeMap);
    ASSERT_NE(board, nullptr);
    const auto lock = [board](engine::Ref* s, int t) { board->LockButtonCall(s, t); };

    // Level 3's free Hammer, by a tap on its claim button: granted once, the slot marked, a
    // second touch only says so.
    Press("51/800/1/2/1/1/28/21/21");
    EXPECT_EQ(data->getToolNum(ToolHammer), 1);
    // A reward flag is 1 while unclaimed and 0 once claimed. The first index is the track (0 free,
    // 1 activated), the second the level.
    EXPECT_EQ(data->getZeltPassReward(0, 3), 0);
    EXPECT_NE(Slot(3, 0)->getChildByTag(ZeltPassLayer::kClaimedTag), nullptr);
    Touch(Slot(3, 0), lock);
    EXPECT_EQ(data->getToolNum(ToolHammer), 1);
    ASSERT_NE(board->OpenTip(), nullptr);

    // Level 3's activated coins are locked without the pass: its tip, nothing granted.
    const int coins = data->getTotalCoin();
    Touch(Slot(3, 1), lock);
    EXPECT_EQ(data->getTotalCoin(), coins);
    EXPECT_EQ(data->getZeltPassReward(1, 3), 1);
    EXPECT_NE(board->OpenTip(), nullptr);

    // Level 8 is beyond the shown level: a tip, no grant.
    Touch(Slot(8, 0), lock);
    EXPECT_EQ(data->getZeltPassReward(0, 8), 1);

    // Level 1's DoubleBees is a count: +1; level 8's would be minutes (tested by the rules).
    const int bees = data->getSpecialToolNum(2);
    Touch(Slot(1, 0), lock);
    EXPECT_EQ(data->getSpecialToolNum(2), bees + 1);
}

TEST_F(ZeltPassBoardTest, ABoxOpensItsSceneAndItsClaimGrantsTheBundleOnce) {
    Season(15, 5, false);
    GlobalData* data = GlobalData::instance();
    const int arrows = data->getSpecialToolNum(0);
    ZeltPassLayer* board = Open(WindowTypeMap);
    ASSERT_NE(board, nullptr);
    // Level 5's free slot holds a box, so the touch opens a scene under the dim node instead of
    // paying. The flag stays 1 until the claim, and the plain way out is back when the scene has
    // closed.
    Touch(Slot(5, 0), [board](engine::Ref* s, int t) { board->LockButtonCall(s, t); });
    engine::Node* dim = board->getChildByTag(ZeltPassLayer::kDimTag);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(data->getZeltPassReward(0, 5), 1) << "the box pays only on its claim";
    EXPECT_EQ(board->PlainWayOut(), nullptr) << "the box scene is up";
    harness.wait(1.2);
    engine::Node* claim = dim->getChildByTag(zelt_pass::RowTagOf(5));
    ASSERT_NE(claim, nullptr);
    const auto press = [board](engine::Ref* s, int t) { board->ClaimRewardButtonCall(s, t); };
    Touch(claim, press);
    Touch(claim, press);  // a second press in the shrink grants nothing more
    EXPECT_EQ(data->getSpecialToolNum(0), arrows + 1);
    EXPECT_EQ(data->getZeltPassReward(0, 5), 0);
    // A life count of -1 means unlimited lives.
    EXPECT_EQ(data->getLifeNum(), -1) << "bundle 1 holds unlimited lives";
    harness.wait(0.7);
    EXPECT_EQ(board->getChildByTag(ZeltPassLayer::kDimTag), nullptr);
    EXPECT_NE(board->PlainWayOut(), nullptr);
}

// The bank needs the top level, reached at 310 points, and a player without the pass. Its claim
// flag is entry 0 of the activated track, which is free for it because that track's rewards start
// at level 1.
TEST_F(ZeltPassBoardTest, TheBonusBankPaysThePlayerWithoutThePassAtTheTop) {
    Season(310, 30, false);
    GlobalData* data = GlobalData::instance();
    const int coins = data->getTotalCoin();
    ZeltPassLayer* board = Open(WindowTypeMap);
    ASSERT_NE(board, nullptr);
    engine::Node* bank = board->Row(ZeltPassLayer::kBankRow)
                             ->getChildByTag(ZeltPassLayer::kBankBoardTag)
                             ->getChildByTag(ZeltPassLayer::kBankButtonTag);
    Touch(bank, [board](engine::Ref* s, int t) { board->LockButtonCall(s, t); });
    harness.wait(1.2);
    engine::Node* claim = board->getChildByTag(ZeltPassLayer::kDimTag)->getChildByTag(100);
    ASSERT_NE(claim, nullptr);
    Touch(claim, [board](engine::Ref* s, int t) { board->ClaimRewardButtonCall(s, t); });
    EXPECT_EQ(data->getTotalCoin(), coins + 3000);
    EXPECT_EQ(data->getZeltPassReward(1, 0), 0);
    harness.wait(0.7);
    Touch(bank, [board](engine::Ref* s, int t) { board->LockButtonCall(s, t); });
    EXPECT_EQ(board->getChildByTag(ZeltPassLayer::kDimTag), nullptr) << "the bank pays once";
}

TEST_F(ZeltPassBoardTest, BuyingThePassFromTheBoardOpensTheActivatedTrack) {
    Season(36, 8, false);
    GlobalData* data = GlobalData::instance();
    ZeltPassLayer* board = Open(WindowTypeMap);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(Slot(8, 1)->getChildByTag(ZeltPassLayer::kClaimTag), nullptr);
    board->ZeltPassButtonCall(nullptr, static_cast<int>(engine::ui::Widget::TouchEventType::ENDED));
    harness.step();
    ASSERT_NE(board->getChildByTag(ZeltPassPack::kTag), nullptr);
    Press("51/800/8/1/1/2");  // Buy
    harness.wait(1.5);        // the store completes after a second; the board slides away
    // The pass is stored when the store completes, before the reward panel is closed. The board's
    // rows catch up later: the claim button on the activated track appears once the panel is gone.
    EXPECT_EQ(data->getZeltPassData(1), 1);
    ASSERT_NE(harness.find("51/800/8/100/1/1"), nullptr) << "the reward panel";
    EXPECT_EQ(Slot(8, 1)->getChildByTag(ZeltPassLayer::kClaimTag), nullptr) << "rebuilt when the panel closes";
    Press("51/800/8/100/1/1");
    harness.wait(0.5);
    EXPECT_EQ(board->getChildByTag(ZeltPassPack::kTag), nullptr);
    EXPECT_TRUE(board->IsActivated());
    EXPECT_NE(Slot(8, 1)->getChildByTag(ZeltPassLayer::kClaimTag), nullptr);
    EXPECT_EQ(Slot(3, 1)->getChildByTag(ZeltPassLayer::kLockIconTag), nullptr);
    // Read after the purchase has settled, so the 600 below are level 8's activated reward alone,
    // not mixed with anything the purchase brought.
    const int coins = data->getTotalCoin();
    Touch(Slot(8, 1)->getChildByTag(ZeltPassLayer::kClaimTag),
          [board](engine::Ref* s, int t) { board->LockButtonCall(s, t); });
    EXPECT_EQ(data->getTotalCoin(), coins + 600);
}

TEST_F(ZeltPassBoardTest, TheCloseHandsBackToItsOpenerOnce) {
    const struct {
        int windowType;
        int adShow;
        // The map gets ButtonShowMove back, the level board SetCoinNewNum. The banner returns for
        // the level board alone, and there just with adShow at 1.
        Strings calls;
        std::size_t banners;
    } cases[] = {
        {WindowTypeMap, 1, {"ButtonShowMove"}, 0},
        {WindowTypeLevelBoard, 1, {"SetCoinNewNum"}, 1},
        {WindowTypeLevelBoard, -1, {"SetCoinNewNum"}, 0},  // ads off: no banner comes back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowType);
        Season(0, 0, false);
        GlobalData::instance()->setAdShow(c.adShow);
        opener->calls.clear();
        engine::FakeJava::instance().takeCallsJson();
        ZeltPassLayer* board = Open(c.windowType);
        ASSERT_NE(board, nullptr);
        board->GuanbiCallback(nullptr);
        // The second close comes while the board is still leaving and must not call the opener
        // again.
        board->GuanbiCallback(nullptr);
        harness.wait(0.5);
        EXPECT_EQ(Board(), nullptr);
        EXPECT_EQ(opener->calls, c.calls);
        EXPECT_EQ(engine::FakeJava::instance().countCalls("GoogleShowBanner"), c.banners);
    }
}

TEST_F(ZeltPassBoardTest, TheBoardClosesByItselfAtTheSeasonsEnd) {
    Season(0, 0, false);
    // Puts the start so far back that 2 seconds of the season are left.
    GlobalData::instance()->setSecialOfferTimeRecord(
        4, static_cast<unsigned>(engine::Clock::instance().now()) - zelt_pass::kSeasonSeconds + 2);
    ZeltPassLayer* board = Open(WindowTypeMap);
    ASSERT_NE(board, nullptr);
    harness.wait(1.1);
    EXPECT_NE(Board(), nullptr) << "the last second still runs";
    // About 3.6 s after opening, the elapsed time is past the season's length. This close ends in
    // the same ButtonShowMove as one made by hand.
    harness.wait(2.5);
    EXPECT_EQ(Board(), nullptr);
    EXPECT_EQ(opener->calls, Strings{"ButtonShowMove"});
}
