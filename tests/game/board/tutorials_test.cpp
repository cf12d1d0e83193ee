// Tutorial steps: which cells a step reads and lets start a chain, the finger's path and pace,
// the order of the steps; on the board, the finger and the instruction at each step, the refused
// and the asked chain, normal play after the last step, and the loss of a tutorial level whose
// moves run out.
#include <gtest/gtest.h>

#include <vector>

#include "engine/action/action_combinators.h"
#include "engine/action/actions_interval.h"
#include "engine/scene/clipping_node.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/board/board_tags.h"
#include "game/board/tutorial_tips.h"
#include "game/level_boards/begin_level_layer.h"
#include "game/level_dialogs/relife_time_layer.h"
#include "tests/game/board/board_frame_env.h"

using namespace engine;

namespace {

std::vector<Vec2> Centres(PlayingGameScene* board, const std::vector<int>& cells) {
    std::vector<Vec2> points;
    for (int c : cells) points.push_back(board->CellCentre(c));
    return points;
}

TEST(TutorialTips, AStepReadsTheListOfItsType) {
    const std::vector<int> a{1, 2, 3}, b{4}, c{5, 6};
    EXPECT_EQ(&tutorial_tips::StepCells(1, a, b, c), &a);
    EXPECT_EQ(&tutorial_tips::StepCells(2, a, b, c), &b);
    EXPECT_EQ(&tutorial_tips::StepCells(3, a, b, c), &c);
    for (int type : {0, 4, -1}) EXPECT_TRUE(tutorial_tips::StepCells(type, a, b, c).empty()) << type;
}

TEST(TutorialTips, FingerStepsTheirPathAndPace) {
    struct Case {
        std::vector<int> cells;
        bool finger;
        std::vector<int> path;
        float seconds;
    };
    const Case cases[] = {
        {{26, 27, 28, 36, 44}, true, {26, 27, 28, 36, 44}, 2.0f},
        {{34, 35, 80}, true, {34, 35}, 1.2f},  // a value off the board still counts for the pace
        {{34, 80, 35}, true, {34}, 1.2f},      // the path ends at the first value off the board
        {{-1, 3, 4}, false, {}, 1.2f},         // no cell could start the chain: the instruction shows
        {{72, 3, 4}, false, {}, 1.2f},
        {{50, 59}, false, {50, 59}, 0.8f},
        {{35}, false, {35}, 0.4f},
        {{}, false, {}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.cells));
        EXPECT_EQ(tutorial_tips::IsFingerStep(c.cells), c.finger);
        EXPECT_EQ(tutorial_tips::FingerPath(c.cells), c.path);
        EXPECT_FLOAT_EQ(tutorial_tips::FingerTraceSeconds(c.cells), c.seconds);
    }
}

TEST(TutorialTips, OnlyTheFirstListedCellStartsTheAskedChain) {
    const std::vector<int> cells{9, 10, 11};
    EXPECT_TRUE(tutorial_tips::StartsTheAskedChain(cells, 9));
    for (int other : {10, 11, 0, 71, -1})
        EXPECT_FALSE(tutorial_tips::StartsTheAskedChain(cells, other)) << other;
    EXPECT_FALSE(tutorial_tips::StartsTheAskedChain({}, 0));
}

TEST(TutorialTips, StepsRunInOrder) {
    struct Case {
        int left, total, type;
    };
    // Steps 1 of 1, 2 of 2, then 2 and 3 of 3.
    const Case cases[] = {{1, 1, 1}, {1, 2, 2}, {2, 3, 2}, {1, 3, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(tutorial_tips::NextStepType(c.left, c.total), c.type) << c.left << " of " << c.total;
}

// The finger's repeated pass: scale in, the spline, scale out, the pause.
const CardinalSplineTo* FingerSpline(Node* finger) {
    auto* repeat = dynamic_cast<RepeatForever*>(finger->getActionByTag(Action::INVALID_TAG));
    if (!repeat) return nullptr;
    auto* pass = dynamic_cast<Sequence*>(repeat->getInnerAction());
    if (!pass || pass->getSteps().size() != 4) return nullptr;
    return dynamic_cast<const CardinalSplineTo*>(pass->getSteps()[1]);
}

}  // namespace

class TutorialTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ArmatureDataManager::instance().addArmatureFileInfo("Newbies_Course.ExportJson");
    }
    // Column 0 is colour 1 and column 2 colour 2 on the striped board.
    static LevelRecordText Tutorial(const std::string& moves = "20") {
        LevelRecordText record = Level("1,60", moves);
        record["Tips"] = "0,8,16";
        record["Tips2"] = "2";
        return record;
    }
    bool Chain(PlayingGameScene* board, const std::vector<int>& cells) {
        return harness_.drag(Centres(board, cells), 0.05);
    }
    // The step's overlay on the board, when one is up.
    static ClippingNode* Overlay(PlayingGameScene* board) {
        return dynamic_cast<ClippingNode*>(board->m_pTipOverlay.get());
    }
    static Armature* Course(Node* overlay, const std::string& movement) {
        for (Node* child : overlay->getChildren()) {
            auto* armature = dynamic_cast<Armature*>(child);
            if (armature && armature->getArmatureName() == "Newbies_Course" &&
                armature->getAnimation()->getCurrentMovementID() == movement)
                return armature;
        }
        return nullptr;
    }
};

TEST_F(TutorialTest, AFingerStepAcceptsOnlyItsChainThenTheTextStepFollowsAndPlayGoesOn) {
    PlayingGameScene* board = OpenAndPlay(Tutorial(), 1, 2);
    ASSERT_NE(board, nullptr);
    const int moves = board->m_iMovesLeft;

    // Step 1: the finger traces the listed cells over the darkened board.
    ASSERT_NE(board->m_pTipFinger, nullptr);
    ClippingNode* overlay = Overlay(board);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isInverted());
    EXPECT_EQ(overlay->getParent(), board);
    EXPECT_EQ(board->m_iTipStep, 1);
    EXPECT_EQ(board->m_iTipState, -1);
    EXPECT_EQ(board->m_iTipStepsLeft, 1);
    EXPECT_NE(Course(overlay, "2-1"), nullptr);
    EXPECT_EQ(overlay->getChildByTag(board_tag::kTipText), nullptr);
    // The cells of the chain show through the dark.
    ASSERT_NE(overlay->getStencil(), nullptr);
    std::vector<Vec2> holes;
    for (Node* hole : overlay->getStencil()->getChildren()) holes.push_back(hole->getPosition());
    EXPECT_EQ(holes, (std::vector<Vec2>{board->CellCentre(0), board->CellCentre(8), board->CellCentre(16)}));
    const CardinalSplineTo* spline = FingerSpline(board->m_pTipFinger.get());
    ASSERT_NE(spline, nullptr);
    EXPECT_FLOAT_EQ(spline->getDuration(), 1.2f);
    EXPECT_EQ(spline->getPoints(),
              (std::vector<Vec2>{board->CellCentre(0), board->CellCentre(8), board->CellCentre(16)}));

    // A step that comes due while the finger waits changes nothing.
    board->CheckTipShow(0);
    EXPECT_EQ(board->m_iTipStepsLeft, 1);
    EXPECT_EQ(Overlay(board), overlay);

    // Another chain, even one of the same colour, does not start.
    ASSERT_TRUE(Chain(board, {1, 9, 17}));
    harness_.wait(2.0);
    EXPECT_EQ(board->m_iMovesLeft, moves);
    EXPECT_EQ(board->m_iScore, 0);
    EXPECT_NE(board->m_pTipFinger, nullptr);
    EXPECT_EQ(board->m_iTipState, -1);

    // The asked chain clears, takes the step down and spends the move.
    ASSERT_TRUE(Chain(board, {0, 8, 16}));
    harness_.wait(0.2);
    EXPECT_EQ(board->m_iMovesLeft, moves - 1);
    EXPECT_EQ(board->m_pTipFinger, nullptr);
    EXPECT_EQ(Overlay(board), nullptr);

    // Step 2 after the turn: the instruction, no finger, and the last step's hole at the target.
    harness_.wait(3.0);
    overlay = Overlay(board);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(board->m_pTipFinger, nullptr);
    EXPECT_EQ(board->m_iTipState, 1);
    EXPECT_EQ(board->m_iTipStepsLeft, 0);
    EXPECT_NE(overlay->getChildByTag(board_tag::kTipText), nullptr);
    EXPECT_NE(Course(overlay, "2-2"), nullptr);
    ASSERT_NE(overlay->getStencil(), nullptr);
    EXPECT_EQ(overlay->getStencil()->getChildrenCount(), 1u);

    // Any chain plays now; its release takes the instruction down, and no step comes again.
    ASSERT_TRUE(Chain(board, {3, 11, 19}));
    harness_.wait(0.2);
    EXPECT_EQ(board->m_iMovesLeft, moves - 2);
    EXPECT_EQ(Overlay(board), nullptr);
    harness_.wait(3.0);
    EXPECT_EQ(Overlay(board), nullptr);
    ASSERT_TRUE(Chain(board, {4, 12, 20}));
    harness_.wait(3.0);
    EXPECT_EQ(board->m_iMovesLeft, moves - 3);
    EXPECT_EQ(Overlay(board), nullptr);
    EXPECT_EQ(board->m_pTipFinger, nullptr);
}

TEST_F(TutorialTest, ATutorialLevelOutOfMovesIsLostLikeAnyOther) {
    // Both steps are shown by the time the second and last move is spent.
    PlayingGameScene* board = OpenAndPlay(Tutorial("2"), 1, 2);
    ASSERT_NE(board, nullptr);
    board->UpdateLimitMove(2 - board->m_iMovesLeft);
    ASSERT_TRUE(Chain(board, {0, 8, 16}));
    harness_.wait(3.0);
    ASSERT_EQ(board->m_iTipStepsLeft, 0);
    ASSERT_TRUE(Chain(board, {2, 10, 18}));
    harness_.wait(6.0);
    EXPECT_EQ(board->m_iMovesLeft, 0);
    EXPECT_EQ(board->m_iLevelOver, 1);
    auto* offer = dynamic_cast<RelifeTimeLayer*>(board->getChildByTag(DialogTag));
    ASSERT_NE(offer, nullptr);

    // Refusing the offer fails the level into the retry board, where no step shows.
    offer->RemoveItself(nullptr);
    harness_.step();
    PlayingGameScene* retry = RunningBoard();
    ASSERT_NE(retry, nullptr);
    EXPECT_NE(retry, board);
    EXPECT_NE(retry->getChildByTag(DialogTag), nullptr);
    EXPECT_EQ(GlobalData::instance()->GetStarOfLevel(), 0);
}

TEST_F(TutorialTest, ABoosterTutorialLevelOpensTheButtonAndPointsAtIt) {
    LevelRecordText record = Level("1,60");
    record["Tips"] = "35";
    record["Tips2"] = "35";
    PlayingGameScene* board = Open(record, 5, 6);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(dynamic_cast<BeginLevelLayer*>(board->getChildByTag(DialogTag)), nullptr);
    ASSERT_TRUE(TapPreLevelPlay(board));
    harness_.wait(4.0);
    ClippingNode* overlay = Overlay(board);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(board->m_pTipFinger, nullptr);
    EXPECT_EQ(overlay->getChildByTag(board_tag::kTipText), nullptr);
    ASSERT_NE(board->m_pBoosterItem[0], nullptr);
    const Vec2 button = board->m_pBoosterItem[0]->getPosition();
    ASSERT_NE(overlay->getStencil(), nullptr);
    ASSERT_EQ(overlay->getStencil()->getChildrenCount(), 1u);
    EXPECT_EQ(overlay->getStencil()->getChildren().front()->getPosition(), button);
    Armature* arrow = Course(overlay, "jiantouxia");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getPosition(), button + Vec2(0, 100));
    EXPECT_NE(Course(overlay, "6-1"), nullptr);
}

TEST_F(TutorialTest, AReplayOfATutorialLevelShowsNoStep) {
    PlayingGameScene* board = OpenAndPlay(Tutorial(), 1, 3);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(Overlay(board), nullptr);
    EXPECT_EQ(board->m_pTipFinger, nullptr);
    const int moves = board->m_iMovesLeft;
    ASSERT_TRUE(Chain(board, {1, 9, 17}));
    harness_.wait(0.5);
    EXPECT_EQ(board->m_iMovesLeft, moves - 1);
}

TEST_F(TutorialTest, StepsOfSomeLevelsOpenAHoleOverACounterOrPointAtTheTop) {
    ArmatureDataManager::instance().addArmatureFileInfo("TutorialArrowAni.ExportJson");
    enum Hole { kNone, kFirstTarget, kBelowFirstTarget, kEnergyCircle, kFixedCircle };
    struct Case {
        int index;
        int type;
        int stepsLeft;
        Hole hole;
        bool arrow;
    };
    const Case cases[] = {
        {0, 3, 1, kFirstTarget, false}, {0, 2, 2, kNone, false},         {1, 2, 1, kBelowFirstTarget, false},
        {1, 2, 2, kNone, false},        {2, 2, 1, kEnergyCircle, false}, {2, 1, 2, kNone, false},
        {3, 2, 1, kFixedCircle, false}, {4, 2, 2, kNone, false},         {72, 1, 1, kNone, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "index " << c.index << " type " << c.type);
        // A replay, so that no step shows by itself.
        PlayingGameScene* board = Open(Level("1,60,2,60"), c.index, c.index + 10);
        ASSERT_NE(board, nullptr);
        ASSERT_EQ(Overlay(board), nullptr);
        board->m_vTips = board->m_vTips2 = board->m_vTips3 = {2};
        board->m_iTipStepsLeft = c.stepsLeft;
        board->TeachTipShow(c.type);
        ClippingNode* overlay = Overlay(board);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(board->m_iTipStepsLeft, c.stepsLeft - 1);
        EXPECT_NE(overlay->getChildByTag(board_tag::kTipText), nullptr);
        const Vec2 target = board->m_TargetIconPos[0];
        const Size panel = board->m_pTopPanel->getContentSize();
        const Vec2 circle(board->m_pTopPanel->getPositionX() - panel.width / 2 + panel.width * 4 / 5 + 10,
                          board->m_pTopPanel->getPositionY() + 5);
        const std::vector<Vec2> expected[] = {
            {}, {target}, {target - Vec2(0, 50)}, {circle}, {Vec2(395, 730)}};
        std::vector<Vec2> holes;
        for (Node* hole : overlay->getStencil()->getChildren()) holes.push_back(hole->getPosition());
        EXPECT_EQ(holes, expected[c.hole]);
        Armature* arrow = nullptr;
        for (Node* child : overlay->getChildren()) {
            auto* armature = dynamic_cast<Armature*>(child);
            if (armature && armature->getArmatureName() == "TutorialArrowAni") arrow = armature;
        }
        const bool hasArrow = arrow != nullptr;
        EXPECT_EQ(hasArrow, c.arrow);
        if (hasArrow) {
            EXPECT_EQ(arrow->getPosition(), Vec2(240, 710));
            EXPECT_FLOAT_EQ(arrow->getScaleX(), -1);
        }
    }
}
