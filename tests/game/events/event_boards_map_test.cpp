// The event boards over the real level map: the display's win-streak and level-event buttons
// open the board of the running event, Play starts the newest level (with no lives it only
// closes), and closing brings the display's side columns back.
#include <gtest/gtest.h>

#include "engine/scene/label.h"
#include "game/events/collect_win_layer.h"
#include "game/events/continue_level_layer.h"
#include "game/events/continue_win_bee.h"
#include "game/events/continue_win_layer.h"
#include "game/map/map_tags.h"
#include "tests/game/map/map_env.h"

using namespace engine;

namespace {

class EventBoardsOnMap : public MapFlow {
protected:
    // A map at newest level 30 in an event period of this cycle that began an hour ago, with a
    // streak of 2 and a level event at `count`.
    void OpenWithEvent(int cycle, int count, int lives = 5) {
        // The period must already be running when the map opens. Its start lies 3600 seconds back,
        // well inside the three days.
        const int start = static_cast<int>(kStart) - 3600;
        OpenMap({{"Mode1_Level", 30},
                 {"m_ContinueWin", 2},
                 {"m_ContinueLevelNum", cycle},
                 {"m_ContinueLevel", count},
                 {"SpecialTimeRecord_0", start},
                 {"YOUXI_SHENGMING", lives},
                 {"m_iOverTimeRecord_0", static_cast<int>(kStart) - 100000}});
        // The day's pop-ups, if any, are closed first.
        for (int i = 0; i < 10 && harness.find("89/800"); ++i) {
            // Pop-ups and event boards share the path 89/800, so a pop-up left open would be
            // mistaken for the board under test. Up to ten are closed, each through its own plain
            // way out and with a second to leave.
            auto* modal = dynamic_cast<ModalLayer*>(harness.find("89/800"));
            Node* out = modal ? modal->PlainWayOut() : nullptr;
            if (out) harness.tapNode(out);
            harness.wait(1.0);
        }
        ASSERT_EQ(harness.find("89/800"), nullptr);
    }
    // One button stands for the side columns, whose slide changes its x. A missing button gives
    // -1, so check that the display is there before trusting a comparison of two calls.
    float ColumnX() const {
        Node* button = harness.find("89/3/31");
        return button ? button->getPositionX() : -1;
    }
};

}  // namespace

// The cycle picks the board behind each button. In cycle 2 the level event is the feast and the
// streak is ContinueWinLayer; in cycle 1 they are the cake and ContinueWinBee.
TEST_F(EventBoardsOnMap, EachButtonOpensTheRunningEventsBoardAndClosesBackToTheMap) {
    struct Case {
        int cycle;
        const char* button;
        bool (*is)(Node*);
    } cases[] = {
        {2, "89/3/32", [](Node* n) { return dynamic_cast<CollectWinLayer*>(n) != nullptr; }},
        {1, "89/3/32", [](Node* n) { return dynamic_cast<ContinueLevelLayer*>(n) != nullptr; }},
        {2, "89/3/30", [](Node* n) { return dynamic_cast<ContinueWinLayer*>(n) != nullptr; }},
        {1, "89/3/30", [](Node* n) { return dynamic_cast<ContinueWinBee*>(n) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " in cycle " + std::to_string(c.cycle));
        OpenWithEvent(c.cycle, 5);
        // The resting position is read before the press, because opening the board already moves
        // the columns.
        const float home = ColumnX();
        ASSERT_TRUE(harness.press(c.button));
        harness.wait(0.5);
        Node* board = harness.find("89/800");
        ASSERT_NE(board, nullptr);
        EXPECT_TRUE(c.is(board));
        EXPECT_NE(ColumnX(), home) << "the columns slid away";
        ASSERT_NE(harness.find("89/800/1/1/2"), nullptr);
        // The limit is 0.5 and not 1 because the cake's Play button rests at a scale of 0.75.
        EXPECT_GT(harness.find("89/800/1/1/2")->getScale(), 0.5f) << "Play shows over the map";
        ASSERT_TRUE(harness.press("89/800/1/1/1"));
        harness.wait(0.6);
        EXPECT_EQ(harness.find("89/800"), nullptr);
        // The comparison with the first position also catches a second slide, which would carry
        // the columns past their place.
        EXPECT_FLOAT_EQ(ColumnX(), home) << "the columns are back, once";
    }
}

TEST_F(EventBoardsOnMap, TheFeastShowsTheCountAndPlayStartsTheNewestLevel) {
    OpenWithEvent(2, 19);
    ASSERT_TRUE(harness.press("89/3/32"));
    harness.wait(0.5);
    auto* feast = dynamic_cast<CollectWinLayer*>(harness.find("89/800"));
    ASSERT_NE(feast, nullptr);
    EXPECT_EQ(feast->Count(), 19);
    auto* progress = dynamic_cast<Label*>(harness.find("89/800/1/666/104/1"));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->getString(), "19");
    ASSERT_TRUE(harness.press("89/800/1/1/2"));
    EXPECT_EQ(GlobalData::instance()->getWindowType(), WindowTypeEnterLevel);
    // The current level counts from 0, so the newest level 30 is stored as 29.
    EXPECT_EQ(GlobalData::instance()->GetCurrentLevel(), 29);
    EXPECT_EQ(GlobalData::instance()->GetModeOfCurrent(), ModeNormal);
    harness.wait(3);
    EXPECT_EQ(Map(), nullptr) << "the level is on its way";
}

// Play with 0 lives takes the closing path: the board goes, the window type stays that of the map
// and the columns return just as after the close button.
TEST_F(EventBoardsOnMap, PlayWithNoLivesOnlyCloses) {
    OpenWithEvent(2, 5, 0);
    const float home = ColumnX();
    ASSERT_TRUE(harness.press("89/3/30"));
    harness.wait(0.5);
    ASSERT_NE(harness.find("89/800"), nullptr);
    ASSERT_TRUE(harness.press("89/800/1/1/2"));
    harness.wait(0.6);
    EXPECT_EQ(harness.find("89/800"), nullptr);
    EXPECT_NE(Map(), nullptr);
    EXPECT_EQ(GlobalData::instance()->getWindowType(), WindowTypeMap);
    EXPECT_FLOAT_EQ(ColumnX(), home);
}

TEST_F(EventBoardsOnMap, ThePeriodsEndClosesTheBoardOnce) {
    OpenWithEvent(2, 5);
    const float home = ColumnX();
    ASSERT_TRUE(harness.press("89/3/32"));
    harness.wait(0.5);
    ASSERT_NE(harness.find("89/800"), nullptr);
    // The period began an hour before, so a jump of a whole period puts the clock 3600 seconds
    // past its end. The board's check every second then has two seconds to notice.
    harness.advanceClock(259200);
    harness.wait(2);
    EXPECT_EQ(harness.find("89/800"), nullptr);
    EXPECT_FLOAT_EQ(ColumnX(), home);
}
