// What the pre-level board asks of the board under it when an unlock gift is taken: an
// in-level gift has the board redraw its booster counts; a pre-level gift asks nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level_boards/begin_level_boosters.h"
#include "game/level_boards/begin_level_layer.h"
#include "tests/game/level_dialogs/dialog_env.h"
#include "tests/game/level_dialogs/fake_board.h"

using namespace engine;

TEST_F(DialogTest, AnInLevelGiftHasTheBoardRedrawItsBoosterCounts) {
    struct Case {
        int newest;
        bool redraw;  // an in-level gift
    } cases[] = {{19, true}, {22, false}, {27, true}};
    GlobalData* data = GlobalData::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newest);
        data->SetModeOfGame(ModeNormal);
        data->setWindowType(WindowTypeEnterLevel);
        data->SetLevelOfCurrent(c.newest);
        data->setCurrentLevel(c.newest - 1);
        FakeBoard* board = FakeBoard::create();
        scene_->addChild(board, 0, MainLayerTag);
        BeginLevelLayer* begin = BeginLevelLayer::create(board);
        ASSERT_NE(begin, nullptr);
        begin->OpenOn(board, 3, DialogTag);
        harness_.wait(1.4);
        ASSERT_TRUE(harness_.press("88/102/" + std::to_string(UnlockBoardTag) + "/" +
                                   std::to_string(UnlockBoardMenuTag) + "/" +
                                   std::to_string(UnlockBoardCloseTag)));
        harness_.wait(0.4);
        EXPECT_EQ(board->calls, c.redraw ? std::vector<std::string>{"ToolFreshNumCall (dialog up)"}
                                         : std::vector<std::string>{});
        board->removeFromParent();
    }
}
