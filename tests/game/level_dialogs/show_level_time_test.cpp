// The numbers over the board: target counters and ticks, booster counts, honey-monster counters.
#include "game/level_dialogs/show_level_time.h"

#include <gtest/gtest.h>

#include "engine/scene/label.h"
#include "tests/game/level_dialogs/dialog_env.h"

using namespace engine;

namespace {
// A tick is recognised by its tag alone, so any other direct child of the counter layer tagged 11
// to 13 would be counted too. Nodes nested deeper are not seen.
int Ticks(ShowLevelTime* hud) {
    int ticks = 0;
    for (Node* child : hud->CounterLayer()->getChildren())
        ticks += child->getTag() >= 11 && child->getTag() <= 13 ? 1 : 0;
    return ticks;
}
}  // namespace

TEST_F(DialogTest, TargetCountersPopInAndGiveWayToATickOnce) {
    ShowLevelTime* hud = ShowLevelTime::create();
    ASSERT_NE(hud, nullptr);
    scene_->addChild(hud);
    hud->InitTargetLabel(0, Vec2(100, 700), 30);
    hud->InitTargetLabel(3, Vec2(200, 700), 5);  // no fourth label, but it counts
    // The count is 2 although slot 3 has no label: it follows the calls made, not the labels that
    // exist.
    EXPECT_EQ(hud->TargetLabelCount(), 2);
    Label* label = hud->TargetLabel(0);
    ASSERT_NE(label, nullptr);
    // The label stands 10 right of and 14 below the point it is given: 100 + 10 = 110 and 700 - 14
    // = 686.
    EXPECT_FLOAT_EQ(label->getPositionX(), 110);
    EXPECT_FLOAT_EQ(label->getPositionY(), 686);
    // A new label has scale 0 and stays unseen until TargetNumShowOut pops it in, which is done
    // within half a second and ends at 0.8, not 1.
    EXPECT_FLOAT_EQ(label->getScaleX(), 0);
    hud->TargetNumShowOut(0);
    harness_.wait(0.5);
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.8f);
    EXPECT_EQ(hud->TargetLabel(1), nullptr);

    hud->UpdateTargetLabel(0, 7);
    EXPECT_EQ(label->getString(), "7");
    hud->UpdateTargetLabel(0, 0);
    // The repeated 0 is the point here: a target that is already met may be reported again and
    // must not add a second tick.
    hud->UpdateTargetLabel(0, 0);
    EXPECT_EQ(Ticks(hud), 1);
    EXPECT_FLOAT_EQ(label->getScaleX(), 0);
    hud->UpdateTargetLabel(1, 0);  // a slot without a label is ignored
    hud->UpdateTargetLabel(5, 0);
    EXPECT_EQ(Ticks(hud), 1);

    // Slot -1 stands for the whole row: the ticks go and the labels end at scale 0.
    hud->TargetNumShowOut(-1);
    harness_.wait(0.3);
    EXPECT_EQ(Ticks(hud), 0);
    EXPECT_FLOAT_EQ(label->getScaleX(), 0);
}

TEST_F(DialogTest, BoosterCountsShowOnlyAStockOfOneOrMore) {
    GlobalData* data = GlobalData::instance();
    data->setToolNum(1, 0);
    data->setToolNum(2, -1);
    data->setToolNum(3, 2);
    // The stocks are set before this line because the labels take their first visibility from them
    // while the layer is built.
    ShowLevelTime* hud = ShowLevelTime::create();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->ToolLabel(1)->isVisible());
    EXPECT_FALSE(hud->ToolLabel(2)->isVisible());
    EXPECT_TRUE(hud->ToolLabel(3)->isVisible());
    // The labels sit 15 below the height passed in: 103 - 15 = 88.
    hud->UpdateToolNumPositionY(103);
    EXPECT_FLOAT_EQ(hud->ToolLabel(1)->getPositionY(), 88);

    data->setToolNum(1, 3);  // bought
    // A change of 0 just reads the stock again, so the label hidden at 0 comes back showing 3.
    hud->UpdateToolUsedNum(1, 0);
    EXPECT_TRUE(hud->ToolLabel(1)->isVisible());
    EXPECT_EQ(hud->ToolLabel(1)->getString(), "3");
    // The label shows stock plus change, 2 - 1 = 1, and the stored stock is still 2 at this
    // moment.
    hud->UpdateToolUsedNum(3, -1);  // one used while 2 are still stored
    EXPECT_EQ(hud->ToolLabel(3)->getString(), "1");
    EXPECT_TRUE(hud->ToolLabel(3)->isVisible());
    hud->SetToolNumUnvisible(3);
    EXPECT_FALSE(hud->ToolLabel(3)->isVisible());
    // Boosters 0 and 4 lie just outside 1 to 3; these two calls only have to return without harm.
    hud->SetToolNumUnvisible(0);
    hud->UpdateToolUsedNum(4, 1);
}

TEST_F(DialogTest, AHoneyMonsterCounterCountsItsHitsDown) {
    ShowLevelTime* hud = ShowLevelTime::create();
    ASSERT_NE(hud, nullptr);
    scene_->addChild(hud);
    hud->SetMonsterNum(20, 3, Vec2(100, 300));
    Label* label = hud->CellLabel(20);
    // The counter is shifted from its point by 20 right and 20 down: 100 becomes 120 and 300
    // becomes 280.
    EXPECT_FLOAT_EQ(label->getPositionX(), 120);
    EXPECT_FLOAT_EQ(label->getPositionY(), 280);
    harness_.wait(0.6);
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.0f);
    EXPECT_EQ(hud->UpdateMonsterNum(20), 2);
    EXPECT_EQ(hud->UpdateMonsterNum(20), 1);
    EXPECT_EQ(label->getString(), "1");
    EXPECT_EQ(hud->UpdateMonsterNum(20), 0);
    // The last hit parks the label left of the screen and shrinks it in the same call, so no wait
    // is needed before the checks.
    EXPECT_FLOAT_EQ(label->getPositionX(), -50);
    EXPECT_FLOAT_EQ(label->getScaleX(), 0);
    EXPECT_EQ(hud->UpdateMonsterNum(20), -1);  // a counter the board never set runs below 0 once
    EXPECT_EQ(hud->UpdateMonsterNum(20), 0);
    // The count stops at -1: the call that takes it there returns -1, and the next one returns 0
    // and leaves it alone.
    EXPECT_EQ(hud->CellCount(20), -1);
    // 72 and -1 are the nearest indices outside the cells 0 to 71; both give 0.
    EXPECT_EQ(hud->UpdateMonsterNum(72), 0);
    EXPECT_EQ(hud->UpdateMonsterNum(-1), 0);
}

TEST_F(DialogTest, TheWinShrinksEveryCounterWithOrWithoutItsTick) {
    ShowLevelTime* hud = ShowLevelTime::create();
    ASSERT_NE(hud, nullptr);
    scene_->addChild(hud);
    hud->InitTargetLabel(0, Vec2(100, 700), 30);
    hud->InitTargetLabel(1, Vec2(170, 700), 4);
    // Only slot 0 is popped in. Slot 1 is met while still at scale 0, so the win has to cope with
    // both states in one call.
    hud->TargetNumShowOut(0);
    harness_.wait(0.5);
    hud->UpdateTargetLabel(1, 0);  // slot 1 met: a tick; slot 0 still shows its number
    EXPECT_EQ(Ticks(hud), 1);
    hud->TargetNumShowOut(-1);
    harness_.wait(0.3);
    EXPECT_EQ(Ticks(hud), 0);
    for (int slot = 0; slot < 2; ++slot) EXPECT_FLOAT_EQ(hud->TargetLabel(slot)->getScaleX(), 0) << slot;
}
