// The board's frame: background, top panel and target icons, the booster buttons, the back key
// and the pause panel, and the girl's movement chain.
#include <gtest/gtest.h>

#include "engine/input/event_dispatcher.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "game/level_boards/begin_level_layer.h"
#include "game/level_dialogs/pause_play_layer.h"
#include "game/level_dialogs/quit_level_layer.h"
#include "tests/game/board/board_frame_env.h"

using namespace engine;

namespace {
// A null node and a node that is not a sprite both give an empty string, because dynamic_cast on
// null yields null. A missing child therefore fails the picture comparison in a test instead of
// crashing it.
std::string PictureOf(Node* node) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    return sprite ? sprite->getPictureName() : std::string();
}

// Where a node shows on the screen: its centre and its rectangle in world space.
Vec2 WorldCentre(Node* node) {
    // The bounding box is expressed in the parent's coordinates, so it is the parent that converts
    // the point. A node without a parent has nothing to convert through and its own box centre is
    // returned.
    const Rect box = node->getBoundingBox();
    const Vec2 centre(box.getMidX(), box.getMidY());
    return node->getParent() ? node->getParent()->convertToWorldSpace(centre) : centre;
}
// Two opposite corners are converted one by one, and the size is taken from their difference, so a
// scaled parent changes the width and height too. Converting only the origin would keep the
// unscaled size. The result holds for parents that are neither rotated nor mirrored.
Rect WorldRect(Node* node) {
    const Rect box = node->getBoundingBox();
    Node* parent = node->getParent();
    const Vec2 low = parent ? parent->convertToWorldSpace(Vec2(box.getMinX(), box.getMinY())) : box.origin;
    const Vec2 high = parent ? parent->convertToWorldSpace(Vec2(box.getMaxX(), box.getMaxY()))
                             : box.origin + Vec2(box.size.width, box.size.height);
    return Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}
}  // namespace

TEST_F(FrameTest, TheTopPanelCarriesLevelMovesAndTheScoreBar) {
    PlayingGameScene* board = Open(Level("1,10", "18", "100,200,400"), 0, 1);
    ASSERT_NE(board, nullptr);
    Sprite* panel = board->m_pTopPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPictureName(), "QV_Game_Board.png");
    EXPECT_TRUE(panel->isShownInTree());
    // The panel spans the top of the screen, over the board's top row.
    const Size visible = harness_.visibleSize();
    const Rect area = WorldRect(panel);
    EXPECT_GE(area.getMinX(), 0);
    EXPECT_LE(area.getMaxX(), visible.width);
    EXPECT_LE(area.getMaxY(), visible.height);
    // Together with the next check this brackets the panel's lower edge: above the centre of cell
    // 0, yet more than 80 units below the top of the screen.
    EXPECT_GT(area.getMinY(), board->CellCentre(0).y);
    EXPECT_LT(area.getMinY(), visible.height - 80) << "it stands at the top";

    // The level number and the moves left, the level up on the left, the moves below it.
    Label* level = board->m_pLevelLabel;
    Label* moves = board->m_pMovesLabel;
    ASSERT_NE(level, nullptr);
    ASSERT_NE(moves, nullptr);
    EXPECT_EQ(level->getString(), "1");
    // The label is compared with the board's own counter and not with the record's 18, since
    // loading may adjust the moves by progress, streak and coins.
    EXPECT_EQ(moves->getString(), std::to_string(board->m_iMovesLeft));
    for (Node* label : {static_cast<Node*>(level), static_cast<Node*>(moves)}) {
        EXPECT_TRUE(label->isShownInTree());
        EXPECT_TRUE(area.containsPoint(WorldCentre(label)));
    }
    EXPECT_LT(WorldCentre(level).x, WorldCentre(moves).x);
    EXPECT_GT(WorldCentre(level).y, WorldCentre(moves).y);

    // The score bar starts empty; each of its three stars stands where the fill reaches at the
    // star's score (100, 200, 400: a quarter, half and the whole bar).
    ASSERT_NE(board->m_pScoreBar, nullptr);
    EXPECT_TRUE(board->m_pScoreBar->isShownInTree());
    EXPECT_FLOAT_EQ(board->m_pScoreBar->getPercentage(), 0);
    const Rect bar = WorldRect(board->m_pScoreBar);
    std::vector<Vec2> stars;
    for (Node* child : panel->getChildren()) {
        // Only direct children of the panel are searched, and they are collected in child order.
        // The loop below pairs the k-th star found with the k-th share, so the stars must have
        // been added from the lowest score to the highest.
        if (PictureOf(child) == "QV_Progress_EmptyStar.png") stars.push_back(WorldCentre(child));
    }
    ASSERT_EQ(stars.size(), 3u);
    const float share[] = {0.25f, 0.5f, 1.0f};
    for (std::size_t k = 0; k < 3; ++k) {
        // The expected place is the bar's left edge plus its share of the width: on a bar 200 wide
        // starting at 50, the stars would stand at 100, 150 and 250.
        EXPECT_FLOAT_EQ(stars[k].x, bar.getMinX() + bar.size.width * share[k]) << "star " << k + 1;
        EXPECT_FLOAT_EQ(stars[k].y, bar.getMidY()) << "star " << k + 1;
    }

    EXPECT_EQ(PictureOf(board->getChildByTag(99)), "play_bg_1.jpg");
    // The buttons are off on a freshly opened board. The back key test finds the same menu enabled
    // after play has begun and the pause has been closed.
    EXPECT_FALSE(board->m_pHudMenu->isEnabled());
    EXPECT_EQ(board->m_iStarNum, 0);
    // The fail type is already set when the board opens, before anything has been lost.
    EXPECT_EQ(GlobalData::instance()->GetFailType(), FailMoves);
}

// The target icons wait hidden until the target panel has shown the targets, then stand in a row
// over the top panel in the level's order, each with its counter at its lower right.
TEST_F(FrameTest, TargetIconsStandInARowOverThePanel) {
    // The targets text holds pairs of kind and count, so "1,10,2,7" asks for 10 of kind 1 and 7 of
    // kind 2. The counts list repeats the second number of each pair as the counter should print
    // it.
    struct Case {
        const char* targets;
        std::vector<std::string> counts;
    } cases[] = {
        {"1,10", {"10"}},
        {"1,10,2,7", {"10", "7"}},
        {"1,10,2,7,3,5", {"10", "7", "5"}},
    };
    // Set by the first case and compared by the later ones, so it has to live outside the loop.
    // The negative value means that no row has been measured yet.
    float middle = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targets);
        PlayingGameScene* board = Open(Level(c.targets));
        ASSERT_NE(board, nullptr);
        const int count = static_cast<int>(c.counts.size());
        const LevelData level = GlobalData::instance()->GetCurrentLevelData();
        ASSERT_EQ(level.m_iTargetCount, count);
        for (int k = 0; k < count; ++k) {
            Node* icon = board->getChildByTag(300 + k);
            ASSERT_NE(icon, nullptr);
            EXPECT_FLOAT_EQ(icon->getScaleX(), 0) << "hidden while the target panel shows";
            // The level data keeps whole numbers, so the icon's x is truncated before the
            // comparison. Index 2 * k skips one entry between icons: icon 1 has its x at index 2.
            EXPECT_EQ(level.m_iTargetPos[2 * k], static_cast<int>(icon->getPositionX()));
            // This works because the cases list the kinds 1, 2, 3 in slot order. A case with other
            // kinds would need its own expected types.
            EXPECT_EQ(level.m_iTargetType[k], k + 1);
            EXPECT_EQ(board->m_iTargetLeft[k], std::stoi(c.counts[static_cast<std::size_t>(k)]));
        }

        // Long enough for the target panel to finish, after which the icons and counters have a
        // scale above zero. Measuring earlier would find them still collapsed.
        harness_.wait(3.6);
        const Rect panel = WorldRect(board->m_pTopPanel);
        ShowLevelTime* hud = board->m_pLevelHud;
        for (int k = 0; k < count; ++k) {
            SCOPED_TRACE(k);
            Node* icon = board->getChildByTag(300 + k);
            Label* counter = hud->TargetLabel(k);
            ASSERT_NE(icon, nullptr);
            ASSERT_NE(counter, nullptr);
            EXPECT_GT(icon->getScaleX(), 0);
            EXPECT_GT(counter->getScaleX(), 0);
            EXPECT_TRUE(icon->isShownInTree());
            EXPECT_TRUE(counter->isShownInTree());
            EXPECT_EQ(counter->getString(), c.counts[static_cast<std::size_t>(k)]);
            const Vec2 at = WorldCentre(icon);
            EXPECT_TRUE(panel.containsPoint(at));
            EXPECT_GT(WorldCentre(counter).x, at.x);
            EXPECT_LT(WorldCentre(counter).y, at.y);
            if (k > 0) {
                Node* left = board->getChildByTag(300 + k - 1);
                EXPECT_FLOAT_EQ(WorldCentre(left).y, at.y) << "one row";
                // The comparison is with the previous icon's counter and not with the icon itself.
                // The counter reaches further right, so this is the stricter check on the spacing.
                EXPECT_GT(at.x, WorldCentre(hud->TargetLabel(k - 1)).x)
                    << "left to right in the level's order";
            }
        }
        // However many targets, the row keeps one middle, on the panel's left, clear of the girl.
        const float first = WorldCentre(board->getChildByTag(300)).x;
        const float last = WorldCentre(board->getChildByTag(300 + count - 1)).x;
        // The middle is taken from the outermost icons. With one target both are the same icon, so
        // the middle is that icon's own x; with more, the row has to spread evenly to both sides
        // of it.
        if (middle < 0) middle = (first + last) / 2;
        EXPECT_FLOAT_EQ((first + last) / 2, middle);
        ASSERT_NE(board->m_pGirl, nullptr);
        // The last counter is the rightmost item of the row, so testing it alone covers the
        // others.
        EXPECT_LT(WorldCentre(hud->TargetLabel(count - 1)).x, WorldCentre(board->m_pGirl).x);
    }
}

// Slots are not closed up when a kind has no icon. Kind 22 leaves tag 300 and count 0 unused,
// while kind 2 keeps slot 1 with tag 301 and its count of 8. That count still gets no counter,
// because the empty slot 0 comes first.
TEST_F(FrameTest, AKindWithoutABoardIconLeavesItsSlotUnset) {
    PlayingGameScene* board = Open(Level("22,5,2,8"));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getChildByTag(300), nullptr);
    EXPECT_NE(board->getChildByTag(301), nullptr);
    EXPECT_EQ(board->m_iTargetLeft[0], 0);
    EXPECT_EQ(board->m_iTargetLeft[1], 8);
    // The counters stop at the first slot without a count.
    EXPECT_EQ(board->m_pLevelHud->TargetLabel(0), nullptr);
    EXPECT_EQ(board->m_pLevelHud->TargetLabel(1), nullptr);
}

TEST_F(FrameTest, OnlyTargetsWithACountGetACounter) {
    PlayingGameScene* board = Open(Level("1,30,2,0"));
    ASSERT_NE(board, nullptr);
    ShowLevelTime* hud = board->m_pLevelHud;
    ASSERT_NE(hud->TargetLabel(0), nullptr);
    EXPECT_EQ(hud->TargetLabel(1), nullptr);
    EXPECT_EQ(hud->TargetLabelCount(), 1);
    // Called directly instead of waiting for the target panel to finish. Slot 1 has no counter
    // here, so the call also has to cope with a missing label.
    board->TargetShowOut();
    harness_.wait(0.5);
    EXPECT_FLOAT_EQ(hud->TargetLabel(0)->getScaleX(), 0.8f);
    EXPECT_EQ(hud->TargetLabel(1), nullptr);
}

// The hundreds digit of the index decides: 150 falls in hundred 1 and gets the second picture,
// while 250 in hundred 2 and 99 in hundred 0 get the first.
TEST_F(FrameTest, TheBackgroundAlternatesByHundredsOfLevels) {
    struct Case {
        int index;
        const char* picture;
    } cases[] = {{150, "play_bg_2.jpg"}, {250, "play_bg_1.jpg"}, {99, "play_bg_1.jpg"}};
    for (const Case& c : cases) {
        PlayingGameScene* board = Open(Level("1,10"), c.index, c.index + 1);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(PictureOf(board->getChildByTag(99)), c.picture) << c.index;
    }
}

TEST_F(FrameTest, BoostersUnlockByProgressAndAreUnlimitedOnTheirTutorialLevel) {
    // Two pieces of the first booster are owned throughout, so differences in its badge and count
    // come from the level and the mode, not from the stock.
    GlobalData::instance()->setToolNum(1, 2);
    struct Case {
        // The index counts from 0 and newest from 1, so index 5 with newest 6 is the newest level
        // and gives the tutorial, the infinite badge and the count -1. With newest 7 the same
        // level is a replay and shows the owned 2.
        int index, newest, mode;
        bool enabled[3];
        const char* badge1;
        int count1;
        int tutorial;
    } cases[] = {
        {5, 6, ModeNormal, {true, false, false}, "Booster_Num_Infinite.png", -1, 1},
        {5, 7, ModeNormal, {true, false, false}, "Booster_Num_Board.png", 2, 0},
        {2, 3, ModeNormal, {false, false, false}, "Booster_Num_Board.png", 2, 0},
        // Challenge levels have every booster, and no booster tutorial.
        {5, 6, ModeChallenge, {true, true, true}, "Booster_Num_Board.png", 2, 0},
        {0, 1, ModeChallenge, {true, true, true}, "Booster_Num_Board.png", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newest * 10 + c.mode);
        GlobalData::instance()->SetModeOfGame(c.mode);
        PlayingGameScene* board = Open(Level("1,10"), c.index, c.newest);
        ASSERT_NE(board, nullptr);
        for (int b = 0; b < 3; ++b) EXPECT_EQ(board->m_pBoosterItem[b]->isEnabled(), c.enabled[b]) << b;
        EXPECT_EQ(PictureOf(board->m_pBoosterItem[0]->getChildByTag(22)), c.badge1);
        EXPECT_EQ(board->m_iBoosterCount[0], c.count1);
        EXPECT_EQ(board->m_iBoosterTutorial, c.tutorial);
        // The number is hidden when the count is -1, since an unlimited booster has no figure to
        // show. It stays visible on a booster that is locked but owned, as in the row with index
        // 2.
        EXPECT_EQ(board->m_pLevelHud->ToolLabel(1)->isVisible(), c.count1 >= 1);
        // The statistic keeps the owned 2 in each row, even where the board itself counts -1.
        EXPECT_EQ(GlobalData::instance()->GetLevelCountResult(LevelCountPlayToolTotal1), 2);
    }
}

TEST_F(FrameTest, BackKeyOpensThePauseOnceAndNotWhileTheLevelIsOver) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10,2,7"));
    ASSERT_NE(board, nullptr);
    // Changed from the level's 7 so that the 3 read back after pausing can only come from the
    // board's live counter.
    board->m_iTargetLeft[1] = 3;
    harness_.back();
    auto* pause = dynamic_cast<PausePlayLayer*>(board->getChildByTag(DialogTag));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getLocalZOrder(), 5);
    EXPECT_EQ(GlobalData::instance()->getTargetNumArr(1), 3);
    harness_.back();
    int dialogs = 0;
    // The children are counted by tag because getChildByTag returns a single match and would not
    // reveal a second dialog on top of the first.
    for (Node* child : board->getChildren()) dialogs += child->getTag() == DialogTag ? 1 : 0;
    EXPECT_EQ(dialogs, 1);

    pause->NextSceneCallBack(nullptr);
    harness_.wait(0.35);  // the buttons sink back first
    EXPECT_EQ(board->getChildByTag(DialogTag), nullptr);
    EXPECT_TRUE(board->m_pHudMenu->isEnabled());
    board->m_iLevelOver = 1;
    harness_.back();
    EXPECT_EQ(board->getChildByTag(DialogTag), nullptr);
}

TEST_F(FrameTest, ThePauseGoesOnToTheQuitConfirmation) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10"));
    ASSERT_NE(board, nullptr);
    // Quit asks for confirmation once a move has been played.
    GlobalData::instance()->SetLimitMoves(board->m_iMovesLeft - 1);
    board->PlayPause(nullptr);
    auto* pause = dynamic_cast<PausePlayLayer*>(board->getChildByTag(DialogTag));
    ASSERT_NE(pause, nullptr);
    pause->ReturnToolCallBack(nullptr);
    // Both dialogs carry the same tag, so the lookup below identifies the confirmation only once
    // the pause panel has gone.
    harness_.wait(0.35);  // the pause panel closes behind the confirmation
    Node* quit = board->getChildByTag(DialogTag);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(dynamic_cast<PausePlayLayer*>(quit), nullptr);
    EXPECT_EQ(quit->getLocalZOrder(), 5);
}

TEST_F(FrameTest, TheGirlChainsHerMovements) {
    PlayingGameScene* board = Open(Level("1,10"));
    ASSERT_NE(board, nullptr);
    Armature* girl = board->m_pGirl;
    ASSERT_NE(girl, nullptr);
    struct Case {
        const char* finished;
        int next;
    } cases[] = {{"good", 0},        {"wait_2", 0}, {"dangerous_3", 0}, {"dangerous_1", 5},
                 {"dangerous_2", 6}, {"fail_1", 8}, {"win_1", 10},      {"fail_2", -1}};
    for (const Case& c : cases) {
        // Movement 1 is a known starting point that no row names as its successor. Whether the
        // callback switched the movement or left it alone can therefore be told from the index.
        girl->getAnimation()->playWithIndex(1);
        board->HelloOverCallback(girl, COMPLETE, c.finished);
        EXPECT_EQ(girl->getAnimation()->getCurrentMovementIndex(), c.next < 0 ? 1 : c.next) << c.finished;
        // Only a finished movement may start the next one. The same name with START must leave the
        // index where the COMPLETE call put it.
        board->HelloOverCallback(girl, START, "dangerous_1");
        EXPECT_EQ(girl->getAnimation()->getCurrentMovementIndex(), c.next < 0 ? 1 : c.next) << c.finished;
    }
}

TEST_F(FrameTest, ARefusedLevelLeavesTheBoardEmptyAndGoesToTheMap) {
    WriteLevelList(root_ / "LevelOfGuanKaList.plist", 100, Level("1,10"));  // a normal list too short
    // The reference keeps the scene alive during the wait, since board is a raw pointer into it.
    RefPtr<Scene> scene = PlayingGameScene::scene();
    ASSERT_NE(scene.get(), nullptr);
    auto* board = dynamic_cast<PlayingGameScene*>(scene->getChildByTag(MainLayerTag));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->m_pTopPanel, nullptr);
    EXPECT_EQ(board->m_pHudMenu, nullptr);
    EXPECT_EQ(board->getChildByTag(DialogTag), nullptr);
    harness_.wait(0.6);
    EXPECT_EQ(RunningBoard(), nullptr);
}

TEST_F(FrameTest, GivingUpFromTheQuitConfirmationRetriesThroughThePreLevelBoard) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10"), 2, 3);
    ASSERT_NE(board, nullptr);
    // A score set by hand, so that the 120 read back at the end shows that giving up handed the
    // board's score over.
    board->m_iScore = 120;
    board->PlayPauseShowQuit();
    auto* quit = dynamic_cast<QuitLevelLayer*>(board->getChildByTag(DialogTag));
    ASSERT_NE(quit, nullptr);
    // On the newest level the first Yes shows what giving up costs; the second gives up.
    quit->NextSceneCallBack(nullptr);
    ASSERT_NE(quit->LossBoard(), nullptr);
    quit->NextSceneCallBack(nullptr);
    harness_.wait(0.35);  // the loss board slides up, then the level is given up
    EXPECT_EQ(GlobalData::instance()->getWindowType(), WindowTypeBeginToolBuy);
    EXPECT_EQ(GlobalData::instance()->GetLevelScore(), 120);
    PlayingGameScene* retry = RunningBoard();
    ASSERT_NE(retry, nullptr);
    EXPECT_NE(retry, board);
    // The retry does not start play at once: the new board opens with the pre-level dialog under
    // the usual dialog tag.
    EXPECT_NE(dynamic_cast<BeginLevelLayer*>(retry->getChildByTag(DialogTag)), nullptr);
    EXPECT_EQ(retry->getLocalZOrder(), 0);
}
