// The prize board over the map display, pressed as a player would from the display's button:
// a pick for each watched video, a balloon opened per pick with its booster granted, the rest
// of 30 s once the visit's picks are used, a fresh board once every prize is found, the
// breathing buttons, and the ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/clock.h"
#include "game/daily/watch_coin_layer.h"
#include "game/shell/global_data.h"
#include "tests/game/map/map_env.h"

using namespace engine;

namespace {

// The press paths are slash-separated steps from the screen down to one button. The offer, result,
// no-video and refresh buttons share the prefix 89/800/67, and what lies on the board itself
// starts with 89/800/222.
constexpr const char* kBoardButton = "89/3/45";
constexpr const char* kClose = "89/800/222/20/1";
constexpr const char* kRules = "89/800/222/20/2";
constexpr const char* kWatch = "89/800/67/1/1";
constexpr const char* kPanelClose = "89/800/67/1/2";
constexpr const char* kResultOk = "89/800/67/1/3";
constexpr const char* kNoVideoOk = "89/800/67/1/556";
constexpr const char* kRefresh = "89/800/67/1/999";

// The slot is the last step of the path, so Balloon(4) gives 89/800/222/4.
std::string Balloon(int slot) {
    return "89/800/222/" + std::to_string(slot);
}

}  // namespace

TEST(PrizeBoardRules, AStoredPrizeOutsideItsRangeIsEmpty) {
    struct Case {
        int stored, prize;
    };
    // Both edges are tried: 5 is the highest stored prize that is kept, while 6 and -1 are the
    // first values outside and read as 0, just like a slot saved as empty.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{5, 5}, Case{6, 0}, Case{-1, 0}, Case{99, 0}})
        EXPECT_EQ(CinemaPrizeOf(c.stored), c.prize) << c.stored;
}

TEST(PrizeBoardRules, TheBoardRestsThirtySecondsAfterItsMark) {
    EXPECT_FALSE(CinemaResting(1800000000, 0)) << "no mark yet";
    EXPECT_TRUE(CinemaResting(1000, 1000));
    EXPECT_TRUE(CinemaResting(1029, 1000));
    // The first argument is the present second and the second one the mark: 1029 - 1000 = 29 still
    // rests, 1030 - 1000 = 30 no longer does.
    EXPECT_FALSE(CinemaResting(1030, 1000));
}

TEST(PrizeBoardRules, BalloonsSitInThreeRowsOfThree) {
    // Slots run left to right, then down, 125 units apart: x = 100 + 125 * (slot % 3) and y = 450
    // - 125 * (slot / 3). Slot 4 is column 1 of row 1, so (225, 325).
    EXPECT_EQ(CinemaBalloonPosition(0), Vec2(100, 450));
    EXPECT_EQ(CinemaBalloonPosition(2), Vec2(350, 450));
    EXPECT_EQ(CinemaBalloonPosition(4), Vec2(225, 325));
    EXPECT_EQ(CinemaBalloonPosition(8), Vec2(350, 200));
}

TEST(PrizeBoardRules, TheTagsOfOneParentStayApart) {
    using W = WatchCoinLayer;
    // The board holds the balloons 0..8 beside its other children, looked up by tag.
    const std::vector<int> others = {W::kBoardMenuTag, W::kNoticeTag, W::kHintTag, W::kRevealTag,
                                     W::kRulePictureTag};
    // A tag from 0 to 8 would equal a balloon's, and a lookup by tag could then return the wrong
    // child.
    for (int tag : others) EXPECT_TRUE(tag < 0 || tag > 8) << tag;
    std::vector<int> sorted = others;
    std::sort(sorted.begin(), sorted.end());
    // adjacent_find compares neighbours only, hence the sort before it; reaching the end means no
    // tag occurs twice.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    // The dialog's and the panel's children are checked in lists of their own, because a tag has
    // to be unique only among the children of one parent.
    std::vector<int> dialog = {W::kBoardTag, W::kCoverTag, W::kPanelTag, W::kWaitingTag};
    std::sort(dialog.begin(), dialog.end());
    EXPECT_EQ(std::adjacent_find(dialog.begin(), dialog.end()), dialog.end());
    std::vector<int> panel = {W::kWatchTag, W::kPanelCloseTag, W::kResultOkTag, W::kNoVideoOkTag,
                              W::kRefreshTag};
    std::sort(panel.begin(), panel.end());
    EXPECT_EQ(std::adjacent_find(panel.begin(), panel.end()), panel.end());
}

class PrizeBoardOnMap : public MapFlow {
protected:
    // The map of a player on newest level 12, the board opened from its button and its first
    // offer up.
    WatchCoinLayer* OpenBoard(std::vector<std::pair<std::string, int>> saved = {}) {
        saved.insert(saved.begin(), {"Mode1_Level", 12});
        OpenMap(saved);
        return Reopen();
    }
    // Presses the button on a map that is already open, so a test can come back to the board with
    // its saved state kept. It returns null if the press fails or no board came up, so callers
    // assert the result before using it.
    WatchCoinLayer* Reopen() {
        if (!Press(kBoardButton)) return nullptr;
        harness.wait(0.6);
        return Board();
    }
    // Null when nothing carries the pop-up tag or when it is another kind of node; the tests read
    // null as "the board has closed".
    WatchCoinLayer* Board() const {
        return dynamic_cast<WatchCoinLayer*>(Show()->getChildByTag(HudPopupTag));
    }
    // A failed press is recorded with its path and reason but does not stop the test; callers that
    // cannot go on wrap the call in ASSERT_TRUE.
    bool Press(const std::string& path) {
        std::string error;
        const bool ok = harness.press(path, &error);
        EXPECT_TRUE(ok) << path << ": " << error;
        return ok;
    }
    // Watches a video from the offer: a pick becomes available.
    void WatchForAPick() {
        // A failing ASSERT leaves only this helper, which must return void for that, and the
        // calling test runs on.
        ASSERT_NE(harness.find(kWatch), nullptr) << "no video offer";
        ASSERT_TRUE(Press(kWatch));
        // The wait has to cover both the delay up to the video and the video itself, since the
        // pick is expected right after it.
        harness.wait(0.9 + 2.5);
        ASSERT_TRUE(Board()->PickAvailable());
        harness.wait(0.4);
    }
    // Opens a balloon with the pick and waits for its result.
    void Pick(int slot) {
        ASSERT_TRUE(Press(Balloon(slot)));
        harness.wait(1.2);
        // The result panel comes for an empty balloon as well as for a prize. It is left up, so
        // the caller presses its OK before expecting another offer.
        ASSERT_NE(harness.find(kResultOk), nullptr) << "no result for slot " << slot;
    }
    // One sum over the six booster counts lets a test show that nothing was granted without
    // knowing which booster a slot might hold.
    static int Boosters() {
        GlobalData* d = GlobalData::instance();
        return d->getToolNum(1) + d->getToolNum(2) + d->getToolNum(3) + d->getSpecialToolNum(0) +
               d->getSpecialToolNum(1) + d->getSpecialToolNum(2);
    }
};

TEST_F(PrizeBoardOnMap, EachWatchedVideoPaysOnePickThatOpensABalloonAndGrantsItsBooster) {
    WatchCoinLayer* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(Show()->ColumnsOut());
    EXPECT_EQ(board->PicksUsed(), 0);
    EXPECT_GE(board->PicksPerVisit(), 2);
    EXPECT_LE(board->PicksPerVisit(), 4);
    // Read before the video, because the quest is checked by its increase: the video counts once
    // it has been watched, before a balloon is opened.
    const int videosBefore = GlobalData::instance()->getDailyLevelQuest(MissionQuestVideo);

    WatchForAPick();
    EXPECT_EQ(GlobalData::instance()->getDailyLevelQuest(MissionQuestVideo), videosBefore + 1);
    EXPECT_NE(board->Board()->getChildByTag(WatchCoinLayer::kHintTag), nullptr);
    // The close waits for the pick.
    ASSERT_TRUE(Press(kClose));
    harness.wait(0.5);
    // The same object is still up: the close button took the press, but the board refused to go
    // while a pick was unused.
    ASSERT_EQ(Board(), board);

    // The saved board's first slot holds prize 2: a rainbow ball.
    const int balls = GlobalData::instance()->getSpecialToolNum(1);
    Pick(0);
    EXPECT_EQ(GlobalData::instance()->getSpecialToolNum(1), balls + 1);
    // Cinema_<slot>_0 stores the prize of a slot and Cinema_<slot>_1 whether its balloon has been
    // opened.
    EXPECT_EQ(Stored("Cinema_0_1"), 1);
    EXPECT_EQ(board->PicksUsed(), 1);
    EXPECT_FALSE(board->PickAvailable());

    ASSERT_TRUE(Press(kResultOk));
    harness.wait(0.6);  // picks are left: the offer comes again
    ASSERT_NE(harness.find(kWatch), nullptr);
    // Tapping the opened balloon with a new pick does nothing.
    WatchForAPick();
    const int boosters = Boosters();
    // The handler is called directly with the slot number, so the refusal has to come from the
    // handler and not from a button that cannot be pressed.
    board->WatchBoardButtonCall(0);
    harness.wait(1.2);
    EXPECT_EQ(harness.find(kResultOk), nullptr);
    EXPECT_EQ(Boosters(), boosters);
    // The refused tap does not cost the pick; it stays available for another balloon.
    EXPECT_TRUE(board->PickAvailable());
}

TEST_F(PrizeBoardOnMap, AnEmptyBalloonGrantsNothingAndStillUsesThePick) {
    WatchCoinLayer* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    WatchForAPick();
    const int boosters = Boosters();
    Pick(1);  // empty on the saved board
    EXPECT_EQ(Boosters(), boosters);
    EXPECT_EQ(board->PicksUsed(), 1);
    // An empty slot is marked as opened too, so it stays used up in the saved board.
    EXPECT_EQ(Stored("Cinema_1_1"), 1);
}

TEST_F(PrizeBoardOnMap, ASavedPrizeOutsideItsRangeOpensAsEmpty) {
    // Slot 0 would otherwise hold a rainbow ball, so a wrongly granted prize would show in the
    // booster sum.
    WatchCoinLayer* board = OpenBoard({{"Cinema_0_0", 9}});
    ASSERT_NE(board, nullptr);
    WatchForAPick();
    const int boosters = Boosters();
    Pick(0);
    EXPECT_EQ(Boosters(), boosters);
    EXPECT_EQ(board->PicksUsed(), 1);
}

TEST_F(PrizeBoardOnMap, TheVisitsPicksUsedUpTheBoardRestsThirtySeconds) {
    WatchCoinLayer* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    // The number lies between 2 and 4, so the loop takes its length from the board, and four empty
    // slots are enough for the longest visit.
    const int picks = board->PicksPerVisit();
    // Slots 1, 3, 5 and 6 are empty on the saved board: no prize board is finished on the way.
    const int slots[4] = {1, 3, 5, 6};
    for (int i = 0; i < picks; ++i) {
        WatchForAPick();
        Pick(slots[i]);
        ASSERT_TRUE(Press(kResultOk));
        harness.wait(0.6);
    }
    EXPECT_EQ(board->PicksUsed(), picks);
    EXPECT_NE(board->Board()->getChildByTag(WatchCoinLayer::kNoticeTag), nullptr);
    // The rest is counted from this stored mark, which is why it goes on after the board is closed
    // and opened again below.
    EXPECT_EQ(GlobalData::instance()->getCinemaOverTime(0), static_cast<int>(Clock::instance().now()));
    EXPECT_EQ(harness.find(kWatch), nullptr) << "no more offers this visit";
    ASSERT_TRUE(Press(Balloon(0)));
    harness.wait(0.5);
    EXPECT_EQ(harness.find(kWatch), nullptr);
    EXPECT_EQ(harness.find(kNoVideoOk), nullptr);

    ASSERT_TRUE(Press(kClose));
    harness.wait(0.5);
    ASSERT_EQ(Board(), nullptr);
    harness.advanceClock(20);
    ASSERT_NE(Reopen(), nullptr);
    EXPECT_NE(harness.find(kNoVideoOk), nullptr) << "within 30 s the board still rests";
    ASSERT_TRUE(Press(kNoVideoOk));
    harness.wait(0.5);
    ASSERT_EQ(Board(), nullptr);
    // 20 s and 11 s make at least 31 s since the mark, just past the 30 s of rest.
    harness.advanceClock(11);
    ASSERT_NE(Reopen(), nullptr);
    EXPECT_NE(harness.find(kWatch), nullptr) << "after 30 s videos are offered again";
}

TEST_F(PrizeBoardOnMap, TheLastPrizeFoundOffersAFreshBoard) {
    // Prizes at slots 0, 2, 4, 7 and 8; all but the last are found already.
    WatchCoinLayer* board =
        OpenBoard({{"Cinema_0_1", 1}, {"Cinema_2_1", 1}, {"Cinema_4_1", 1}, {"Cinema_7_1", 1}});
    ASSERT_NE(board, nullptr);
    WatchForAPick();
    const int bombs = GlobalData::instance()->getToolNum(2);
    // The empty slots 1, 3, 5 and 6 were never opened: the board is finished by its five prizes,
    // not by nine opened balloons.
    Pick(8);
    EXPECT_EQ(GlobalData::instance()->getToolNum(2), bombs + 1);
    ASSERT_TRUE(Press(kResultOk));
    harness.wait(0.6);
    EXPECT_EQ(harness.find(kWatch), nullptr) << "the refresh panel comes instead of the offer";
    ASSERT_NE(harness.find(kRefresh), nullptr);
    EXPECT_EQ(board->PlainWayOut(), harness.find(kRefresh));

    ASSERT_TRUE(Press(kRefresh));
    harness.wait(0.6);
    std::vector<int> prizes;
    for (int slot = 0; slot < 9; ++slot) {
        EXPECT_EQ(Stored(("Cinema_" + std::to_string(slot) + "_1").c_str()), 0) << slot;
        prizes.push_back(Stored(("Cinema_" + std::to_string(slot) + "_0").c_str()));
    }
    std::sort(prizes.begin(), prizes.end());
    // Sorting makes the check independent of where the prizes land: a fresh board has four empty
    // slots and each prize from 1 to 5 once.
    EXPECT_EQ(prizes, (std::vector<int>{0, 0, 0, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(board->PicksUsed(), 0);
    EXPECT_NE(harness.find(Balloon(8)), nullptr);
}

TEST_F(PrizeBoardOnMap, AFailedVideoPaysNoPickAndTheOfferStays) {
    WatchCoinLayer* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    // Set before the press, so that the video started by it meets this answer and ends without a
    // pick.
    Answer("GetVideoADPlayStatus", "2");
    ASSERT_TRUE(Press(kWatch));
    harness.wait(0.9 + 0.2);
    // Balloons are not taken while the video runs.
    board->WatchBoardButtonCall(0);
    harness.wait(0.5);
    EXPECT_FALSE(board->PickAvailable());
    // The waiting node must go after a failure as well, leaving the offer usable for another try.
    EXPECT_EQ(board->getChildByTag(WatchCoinLayer::kWaitingTag), nullptr);
    EXPECT_NE(harness.find(kWatch), nullptr);
    EXPECT_EQ(board->PicksUsed(), 0);
}

TEST_F(PrizeBoardOnMap, TapsBeforeTheFirstOfferAreIgnored) {
    OpenMap({{"Mode1_Level", 12}});
    ASSERT_TRUE(Press(kBoardButton));
    harness.wait(0.1);
    ASSERT_NE(Board(), nullptr);
    // No way out exists until the first offer is up, so a caller of PlainWayOut must accept null
    // and ask again later.
    EXPECT_EQ(Board()->PlainWayOut(), nullptr);
    Board()->WatchBoardButtonCall(3);
    harness.wait(0.05);
    EXPECT_EQ(Board()->getChildByTag(WatchCoinLayer::kPanelTag), nullptr);
    // The tap came about 0.1 s after the press, with no panel up at 0.15 s; by 0.55 s the offer
    // has arrived as if there had been no tap.
    harness.wait(0.4);
    EXPECT_NE(harness.find(kWatch), nullptr);
}

TEST_F(PrizeBoardOnMap, TheBreathingButtonsGoBackToTheirOwnSize) {
    WatchCoinLayer* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    Node* watch = harness.find(kWatch);
    ASSERT_NE(watch, nullptr);
    // The starting values lie outside the expected scales, so the first frame replaces them.
    float minX = 9, maxX = 0, minY = 9, maxY = 0;
    for (int frame = 0; frame < 600; ++frame) {
        harness.step();
        minX = std::min(minX, watch->getScaleX());
        maxX = std::max(maxX, watch->getScaleX());
        minY = std::min(minY, watch->getScaleY());
        maxY = std::max(maxY, watch->getScaleY());
    }
    // Width swings between 1 and 1.05 while height swings between 1 and 0.95. Stepping frame by
    // frame over many breaths would reveal a size that drifts, and the tolerance allows for a peak
    // that falls between two frames.
    EXPECT_NEAR(maxX, 1.05f, 0.002f);
    EXPECT_NEAR(minX, 1.0f, 0.002f);
    EXPECT_NEAR(minY, 0.95f, 0.002f);
    EXPECT_NEAR(maxY, 1.0f, 0.002f);
}

TEST_F(PrizeBoardOnMap, WithoutAVideoItsOkClosesTheWholeBoardOnce) {
    WatchCoinLayer* board = OpenBoard({});
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(Press(kPanelClose));
    harness.wait(0.5);
    ASSERT_TRUE(Press(kClose));
    harness.wait(0.5);
    ASSERT_EQ(Board(), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut());

    Answer("GetVideoADStatus", "0");
    board = Reopen();
    ASSERT_NE(board, nullptr);
    EXPECT_NE(board->Board()->getChildByTag(WatchCoinLayer::kNoticeTag), nullptr);
    EXPECT_EQ(board->PlainWayOut(), harness.find(kNoVideoOk));
    ASSERT_TRUE(Press(kNoVideoOk));
    // The board is marked as closing at once but stays up for a moment; the second call below
    // lands in that moment and must change nothing.
    EXPECT_TRUE(board->IsClosing());
    board->NextSceneCallBack(nullptr);
    harness.wait(0.5);
    EXPECT_EQ(Board(), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut()) << "the columns moved twice";
}

TEST_F(PrizeBoardOnMap, ThePlainWayOutLeadsAPlayerWhoNeverWatchesOffTheBoard) {
    WatchCoinLayer* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    // At most 20 rounds of 0.2 s, so a board that cannot be left fails the test instead of hanging
    // it. Rounds without a way out just wait.
    for (int step = 0; step < 20 && Board(); ++step) {
        if (Node* next = Board()->PlainWayOut()) {
            ASSERT_TRUE(harness.tapNode(next));
        }
        harness.wait(0.2);
    }
    EXPECT_EQ(Board(), nullptr);
    EXPECT_FALSE(Show()->ColumnsOut());
}

TEST_F(PrizeBoardOnMap, TheRulesPictureComesAndGoesWithAnyTouch) {
    WatchCoinLayer* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(Press(kPanelClose));
    harness.wait(0.5);
    ASSERT_TRUE(Press(kRules));
    ASSERT_NE(board->Board()->getChildByTag(WatchCoinLayer::kRulePictureTag), nullptr);
    // The tap goes to a bare point rather than a button, and the picture is expected gone without
    // any wait.
    harness.tap(Vec2(240, 100));
    EXPECT_EQ(board->Board()->getChildByTag(WatchCoinLayer::kRulePictureTag), nullptr);
}
