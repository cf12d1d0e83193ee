// The routes between screens as a player (or the host) takes them: a level started from the
// title, from the host's level command, and the pre-level board's way back to the map, each
// through the loading scene.
#include "game/shell/routes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/menu.h"
#include "game/events/challenge_choose_level.h"
#include "game/level_boards/begin_level_layer.h"
#include "game/map/level_choose_layer.h"
#include "game/shell/entry_game_layer.h"
#include "game/shell/game_constants.h"
#include "game/shell/loading_transform_layer.h"
#include "tests/app/board_commands/board_commands_env.h"

using namespace engine;

namespace {

// Follows each route from its start, a host command, the title's Play or a board's Close, to the
// screen it ends on, and checks the mode, hard level and window type left in GlobalData. The
// helpers look only at the running scene and its direct children, so the harness must have waited
// long enough for the scene change. Some tests first put wrong values into GlobalData, so that a
// route which fails to write its own is noticed.
class RouteFlow : public BoardCommands {
protected:
    // Gives null when no scene runs, when no child has the tag, or when the child is of another
    // type. A test can therefore ask for either map and learn which one is up.
    template <class T>
    T* Layer(int tag) {
        Scene* scene = harness.runningScene();
        return scene ? dynamic_cast<T*>(scene->getChildByTag(tag)) : nullptr;
    }
    bool OnLoadingScene() {
        Scene* scene = harness.runningScene();
        if (!scene) return false;
        for (Node* child : scene->getChildren())
            if (dynamic_cast<LoadingTransformLayer*>(child)) return true;
        return false;
    }
    // The fade to the loading scene, then its 0.7 s and the fade to the next screen.
    void ExpectLoadingThenBoard(int mode, int index, int hard) {
        // 0.35 s ends in the middle of the route: the loading scene is up and there is no board
        // yet.
        harness.wait(0.35);
        EXPECT_TRUE(OnLoadingScene());
        EXPECT_EQ(Board(), nullptr);
        harness.wait(1.0);
        PlayingGameScene* board = Board();
        // A failed ASSERT returns from this helper only, and the calling test goes on with its
        // next case.
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->m_iCurrentLevel, index);
        EXPECT_EQ(board->m_iGameMode, mode);
        GlobalData* data = GlobalData::instance();
        EXPECT_EQ(data->GetModeOfCurrent(), mode);
        EXPECT_EQ(data->getHardLevel(), hard);
        EXPECT_EQ(data->getWindowType(), WindowTypeEnterLevel);
    }
};

}  // namespace

TEST_F(RouteFlow, TheHostsLevelCommandStartsTheLevelOfEitherModeWithItsHardLevel) {
    struct Case {
        const char* command;
        int mode, index, hard;
    } cases[] = {
        {"level 0", ModeNormal, 0, 0},      {"level 49", ModeNormal, 49, 2},
        {"level 19 1", ModeNormal, 19, 1},  {"level 11 2", ModeChallenge, 11, 1},
        {"level 3 2", ModeChallenge, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // 7 is none of the expected hard levels, so a command that leaves the old value in place
        // fails.
        GlobalData::instance()->setHardLevel(7);  // left from an earlier level
        ASSERT_TRUE(Run(c.command).ok);
        ExpectLoadingThenBoard(c.mode, c.index, c.hard);
    }
}

TEST_F(RouteFlow, TheHardLevelComesFromTheLevelList) {
    struct Case {
        int mode, index, hard;
    } cases[] = {{ModeNormal, 0, 0},     {ModeNormal, 49, 2},    {ModeNormal, 59, 1},
                 {ModeChallenge, 23, 1}, {ModeChallenge, 24, 0}, {ModeNormal, -1, 0}};
    // The last case asks for index -1, in front of the first level, and expects 0.
    for (const Case& c : cases)
        EXPECT_EQ(Routes::HardLevelOf(c.mode, c.index), c.hard) << c.mode << " " << c.index;
}

TEST_F(RouteFlow, TheTitlesPlayTakesANewPlayerIntoLevelOne) {
    GlobalData* data = GlobalData::instance();
    data->setWindowType(WindowTypeLevelBoard);
    ASSERT_TRUE(harness.runScene(EntryGameLayer::scene()));
    harness.wait(1.5);
    // Set once the title is up, so Play itself has to switch back to the normal mode.
    data->SetModeOfGame(ModeChallenge);  // left from an earlier visit
    std::string error;
    ASSERT_TRUE(harness.press("22/7/1", &error)) << error;
    EXPECT_EQ(data->getWindowType(), WindowTypeEnterLevel);
    ExpectLoadingThenBoard(ModeNormal, 0, 0);
}

TEST_F(RouteFlow, ThePreLevelBoardsCloseGoesBackToTheMapOfItsMode) {
    struct Case {
        const char* command;
        bool challenge;
    } cases[] = {{"level 7", false}, {"level 3 2", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(Run(c.command).ok);
        harness.wait(1.5);
        PlayingGameScene* board = Board();
        ASSERT_NE(board, nullptr);
        auto* begin = dynamic_cast<BeginLevelLayer*>(board->getChildByTag(DialogTag));
        ASSERT_NE(begin, nullptr);
        ASSERT_TRUE(harness.tapNode(begin->GetMenu()->getChildByTag(BeginLevelLayer::kCloseTag)));
        // Checked before the next step, so the tap itself must have set the window type.
        EXPECT_EQ(GlobalData::instance()->getWindowType(), WindowTypeLevelBoard);
        harness.step();
        EXPECT_TRUE(OnLoadingScene());  // at once, without a fade
        harness.wait(1.0);
        // Both maps are looked for in both cases, so the wrong map fails as well as a missing one.
        EXPECT_EQ(Layer<ChallengeChooseLevel>(ChallengeMapTag) != nullptr, c.challenge);
        EXPECT_EQ(Layer<LevelChooseLayer>(MainLayerTag) != nullptr, !c.challenge);
    }
}
