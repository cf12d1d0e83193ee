// A level that the list cannot serve is found while the board is being built inside the loading
// scene's own hand-over, which asks for the board right after; the player must still end on the
// level map, never on an empty board.
#include <gtest/gtest.h>

#include <fstream>

#include "board_model_env.h"
#include "engine/director/director.h"
#include "game/board/playing_game_scene.h"
#include "game/map/level_choose_layer.h"
#include "game/shell/loading_transform_layer.h"

namespace {

class RefusedLevelFlow : public BoardTest {};

TEST_F(RefusedLevelFlow, TheLoadingSceneEndsOnTheLevelMapWhenTheBoardRefusesItsLevel) {
    struct Case {
        const char* what;
        int entries;
        int index;
    } cases[] = {
        {"a list of 549 entries", 549, 3},
        {"an index before the list", 600, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteNormalList(PlainLevel(BoardLine(StripeColour)), c.entries);
        GlobalData* data = GlobalData::instance();
        data->SetModeOfGame(ModeNormal);
        data->setCurrentLevel(c.index);
        data->setWindowType(WindowTypeEnterLevel);
        ASSERT_TRUE(harness_.runScene(LoadingTransformLayer::scene()));
        logs_.clear();
        harness_.wait(0.75);  // the loading scene hands over; the board refuses while it is built
        EXPECT_TRUE(Logged("LevelOfGuanKaList.plist"));
        harness_.wait(1.0);   // both fades would be over by now
        engine::Scene* running = harness_.runningScene();
        ASSERT_NE(running, nullptr);
        EXPECT_NE(dynamic_cast<LevelChooseLayer*>(running->getChildByTag(MainLayerTag)), nullptr);
        EXPECT_EQ(dynamic_cast<PlayingGameScene*>(running->getChildByTag(MainLayerTag)), nullptr);
        EXPECT_FALSE(engine::Director::getInstance()->hasPendingScene());
    }
}

// The one-off read of the level list falls in a loading frame of its own, before the frame that
// makes the board: a list that cannot be read is reported at 0.4 s, while the loading scene runs.
TEST_F(RefusedLevelFlow, TheLoadingSceneReadsTheLevelListBeforeTheBoardIsMade) {
    std::ofstream(root_ / "LevelOfGuanKaList.plist") << "<plist><dict><key>LevelDataList</key><array>";
    GlobalData* data = GlobalData::instance();
    data->SetModeOfGame(ModeNormal);
    data->setCurrentLevel(0);
    data->setWindowType(WindowTypeEnterLevel);
    ASSERT_TRUE(harness_.runScene(LoadingTransformLayer::scene()));
    logs_.clear();
    harness_.wait(0.35);
    EXPECT_FALSE(Logged("LevelOfGuanKaList.plist"));
    harness_.wait(0.1);
    EXPECT_TRUE(Logged("plist \"LevelOfGuanKaList.plist\": malformed XML"));
    engine::Scene* running = harness_.runningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(dynamic_cast<LoadingTransformLayer*>(running->getChildren().at(0)), nullptr);
    harness_.wait(2.0);
    running = harness_.runningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(dynamic_cast<LevelChooseLayer*>(running->getChildByTag(MainLayerTag)), nullptr);
}

}  // namespace
