// The pause panel: its column rises out of the pause button, its switches store their settings
// at once and keep the panel open, closing resumes the board once, and quit goes on to the quit
// confirmation after a move or takes back the unlock gift and leaves for the map before one.
#include "game/level_dialogs/pause_play_layer.h"

#include <gtest/gtest.h>

#include "engine/scene/menu_item.h"
#include "engine/services/audio_engine.h"
#include "engine/services/key_value_store.h"
#include "game/shell/music_play_manager.h"
#include "tests/game/level_dialogs/node_search.h"
#include "tests/game/level_dialogs/quit_dialog_env.h"

using namespace engine;

// Opens the pause panel over the recording board and presses its buttons by tag, so that a test
// can compare the calls the board received, in order, with what the panel showed at that time.
class PauseDialogTest : public QuitDialogTest {
protected:
    PausePlayLayer* OpenPause() { return OpenOverBoard<PausePlayLayer>(); }
    // The item's tag is the last step of the path. The result is returned as well as checked, so
    // that a caller can wrap it in ASSERT_TRUE and stop instead of going on with a button that was
    // never pressed.
    bool PressButton(int tag) {
        std::string error;
        const bool pressed = harness_.press("88/102/1/" + std::to_string(tag), &error);
        EXPECT_TRUE(pressed) << error;
        return pressed;
    }
    // Takes the panel away together with its board, so that the next case in a loop does not find
    // the old one still up.
    void CloseBoard() {
        board_->removeFromParentAndCleanup(true);
        harness_.step();
    }
};

TEST_F(PauseDialogTest, TheColumnRisesOutOfThePauseButton) {
    // Set before the panel is opened, since it is laid out with this value. The odd number makes
    // the halving in whole numbers visible: 20, not 20.5.
    GlobalData::instance()->SetSizeFit(10, 41);  // B = 41 / 2 = 20
    PausePlayLayer* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    harness_.wait(0.4);
    struct Case {
        int tag;
        float y;
        const char* picture;
    } cases[] = {{PausePlayLayer::kCloseTag, 115, "QV_CloseBtn_1.png"},
                 {PausePlayLayer::kMusicTag, 330, "PauseMusic_1.png"},
                 {PausePlayLayer::kSoundTag, 270, "PauseSound.png"},
                 {PausePlayLayer::kShakeTag, 218, "PauseVibrationOn_0.png"},
                 {PausePlayLayer::kQuitTag, 167, "PauseMenu1.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        MenuItemImage* item = pause->Item(c.tag);
        ASSERT_NE(item, nullptr);
        EXPECT_FLOAT_EQ(item->getPositionX(), 50);
        EXPECT_FLOAT_EQ(item->getPositionY(), c.y);
        EXPECT_NE(FindPicture(item, c.picture), nullptr);
    }
    EXPECT_FLOAT_EQ(pause->Item(PausePlayLayer::kCloseTag)->getScale(), 0.8f);
    Sprite* column = FindPicture(pause, "QV_Stop_Board.png");
    ASSERT_NE(column, nullptr);
    EXPECT_FLOAT_EQ(column->getPositionY(), 225);
}

// Each switch is a button with an off marker as its child, present only while the setting is
// stored as 0. The test presses it once and looks at three places: the marker, the stored value
// and a panel opened afterwards.
TEST_F(PauseDialogTest, EachSwitchStoresItsSettingAtOnceAndKeepsThePanelOpen) {
    struct Case {
        const char* name;
        int tag, markerTag;
        const char* key;
        int before, after;
        bool markerBefore, markerAfter;
    } cases[] = {
        {"music off", PausePlayLayer::kMusicTag, PausePlayLayer::kMusicOffTag, "m_BackMusicFlag", 1, 0, false,
         true},
        {"music on", PausePlayLayer::kMusicTag, PausePlayLayer::kMusicOffTag, "m_BackMusicFlag", 0, 1, true,
         false},
        {"sound off", PausePlayLayer::kSoundTag, PausePlayLayer::kSoundOffTag, "m_isSound", 1, 0, false,
         true},
        {"sound on", PausePlayLayer::kSoundTag, PausePlayLayer::kSoundOffTag, "m_isSound", 0, 1, true, false},
        {"vibration off", PausePlayLayer::kShakeTag, PausePlayLayer::kShakeOffTag, "GameShake", 1, 0, false,
         true},
        {"vibration on", PausePlayLayer::kShakeTag, PausePlayLayer::kShakeOffTag, "GameShake", 0, 1, true,
         false},
        // A stored vibration value that is neither on nor off: no marker, and the switch does nothing.
        {"vibration 2", PausePlayLayer::kShakeTag, PausePlayLayer::kShakeOffTag, "GameShake", 2, 2, false,
         false},
    };
    GlobalData* data = GlobalData::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three settings are turned on first, because the cases share the global data and
        // would otherwise inherit what the case before left. Then only the setting under test gets
        // its starting value.
        data->SetBackMusicFlag(true);
        data->SetSoundFlagOfGame(true);
        data->SetGameShake(1);
        if (c.tag == PausePlayLayer::kMusicTag) data->SetBackMusicFlag(c.before != 0);
        if (c.tag == PausePlayLayer::kSoundTag) data->SetSoundFlagOfGame(c.before != 0);
        // Passed on as a number, unlike the two flags above, which is how the case with 2 gets its
        // value in.
        if (c.tag == PausePlayLayer::kShakeTag) data->SetGameShake(c.before);
        PausePlayLayer* pause = OpenPause();
        ASSERT_NE(pause, nullptr);
        harness_.wait(0.4);
        MenuItemImage* item = pause->Item(c.tag);
        EXPECT_EQ(item->getChildByTag(c.markerTag) != nullptr, c.markerBefore);
        ASSERT_TRUE(PressButton(c.tag));
        EXPECT_EQ(item->getChildByTag(c.markerTag) != nullptr, c.markerAfter);
        // The fallback of -100 matches no expected value, so a setting that was never stored fails
        // here.
        EXPECT_EQ(KeyValueStore::instance().getIntegerForKey(c.key, -100), c.after);
        // Longer than the 0.4 seconds in which a closing panel is gone, so a switch that also
        // closed the panel would be caught by the next check.
        harness_.wait(0.5);
        EXPECT_EQ(board_->getChildByTag(DialogTag), pause);
        EXPECT_TRUE(board_->calls.empty());
        CloseBoard();
        // The next panel shows the stored setting.
        PausePlayLayer* next = OpenPause();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->Item(c.tag)->getChildByTag(c.markerTag) != nullptr, c.markerAfter);
        CloseBoard();
    }
}

// Switching the music off stops the track and lets go of it, so switching it on again has to start
// the game track afresh, and looping. The sound switch is pressed in between, while the music is
// off, to show that it does not bring the music back.
TEST_F(PauseDialogTest, TheMusicSwitchStopsTheMusicAndRestartsTheGameTrack) {
    GlobalData::instance()->SetBackMusicFlag(true);
    GlobalData::instance()->SetSoundFlagOfGame(true);
    MusicPlayManager::instance()->PlayBackMusic("Music/GameBGM.mp3", true);
    PausePlayLayer* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    harness_.wait(0.4);
    ASSERT_TRUE(PressButton(PausePlayLayer::kMusicTag));
    EXPECT_FALSE(AudioEngine::instance().isBackgroundMusicPlaying());
    EXPECT_EQ(AudioEngine::instance().currentMusic(), "");  // released
    ASSERT_TRUE(PressButton(PausePlayLayer::kSoundTag));    // the sound switch leaves the music alone
    EXPECT_FALSE(AudioEngine::instance().isBackgroundMusicPlaying());
    ASSERT_TRUE(PressButton(PausePlayLayer::kMusicTag));
    EXPECT_TRUE(AudioEngine::instance().isBackgroundMusicPlaying());
    EXPECT_EQ(AudioEngine::instance().currentMusic(), "Music/GameBGM.mp3");
    EXPECT_TRUE(AudioEngine::instance().isMusicLooping());
}

// Closing has two steps: the buttons sink first, and only then is the board told to go on. The
// third case closes twice, by button and by touch, and must still lead to a single call.
TEST_F(PauseDialogTest, ClosingResumesTheBoardOnceAfterTheButtonsSink) {
    struct Case {
        const char* name;
        bool button, outside;
    } cases[] = {{"close button", true, false}, {"a touch outside", false, true}, {"both", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PausePlayLayer* pause = OpenPause();
        ASSERT_NE(pause, nullptr);
        harness_.wait(0.4);
        if (c.button) {
            ASSERT_TRUE(PressButton(PausePlayLayer::kCloseTag));
        }
        if (c.outside) harness_.tap(Vec2(300, 400));
        harness_.wait(0.2);
        EXPECT_TRUE(board_->calls.empty());
        // Halfway through, the quit button is already down at 95 while the board has heard
        // nothing. The panel still exists here; after the next wait it is gone and its pointer
        // must not be used.
        EXPECT_FLOAT_EQ(pause->Item(PausePlayLayer::kQuitTag)->getPositionY(), 95);
        harness_.wait(0.2);
        // The board is called while the panel is still under the dialog tag; the panel is removed
        // after that, as the next line shows.
        EXPECT_EQ(board_->calls, std::vector<std::string>{"ContinuePlayGame (dialog up)"});
        EXPECT_EQ(board_->getChildByTag(DialogTag), nullptr);
        // Waits as long again, so that a late second call would be counted.
        harness_.wait(0.4);
        EXPECT_EQ(board_->calls.size(), 1u);
        CloseBoard();
    }
}

TEST_F(PauseDialogTest, QuitAfterAMoveOpensTheConfirmationOnce) {
    PausePlayLayer* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    harness_.wait(0.4);
    ASSERT_TRUE(PressButton(PausePlayLayer::kQuitTag));
    // A second quit right after the press, made directly on the call-back. It must not ask for the
    // confirmation again.
    pause->ReturnToolCallBack(nullptr);
    EXPECT_EQ(board_->calls, std::vector<std::string>{"PlayPauseShowQuit (dialog up)"});
    harness_.wait(0.35);
    // The panel still closes in its usual way behind the confirmation and resumes the board as it
    // goes, so two calls arrive in this order. The window type stays 0, as this way does not leave
    // for the map.
    EXPECT_EQ(board_->calls,
              (std::vector<std::string>{"PlayPauseShowQuit (dialog up)", "ContinuePlayGame (dialog up)"}));
    EXPECT_EQ(GlobalData::instance()->getWindowType(), 0);
}

// The gift is 3 of one booster, tied to the level: booster 0 at index 10, 1 at 14, 2 at 21. It is
// taken back only on the newest level, where newest is current + 1 because current counts from
// zero. So 11/10 with 5 in stock leaves 2, 12/10 leaves all 5, and a stock of 2 is not touched
// because it is less than the gift.
TEST_F(PauseDialogTest, QuitBeforeTheFirstMoveTakesBackTheUnlockGift) {
    struct Case {
        int newest, current, booster, stock, left;
    } cases[] = {
        {11, 10, 0, 5, 2}, {11, 10, 0, 2, 2}, {11, 10, 0, 3, 0}, {12, 10, 0, 5, 5},
        {15, 14, 1, 4, 1}, {22, 21, 2, 6, 3}, {22, 21, 0, 6, 6}, {22, 20, 2, 6, 6},
    };
    GlobalData* data = GlobalData::instance();
    data->SetLimitMoves(20);  // no move played
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.newest) + "/" + std::to_string(c.current) + " booster " +
                     std::to_string(c.booster));
        data->SetLevelOfCurrent(c.newest);
        data->setCurrentLevel(c.current);
        // The booster under test gets the case's stock and the other two get 6, so nothing carries
        // over from the case before.
        for (int b = 0; b < 3; ++b) data->setSpecialToolNum(b, b == c.booster ? c.stock : 6);
        // Set to another value first, so that the change to the level board is seen in every case
        // and not only in the first.
        data->setWindowType(WindowTypeEnterLevel);
        const int lives = data->getLifeNum();
        PausePlayLayer* pause = OpenPause();
        ASSERT_NE(pause, nullptr);
        pause->ReturnToolCallBack(nullptr);
        EXPECT_EQ(data->getSpecialToolNum(c.booster), c.left);
        EXPECT_EQ(data->getWindowType(), WindowTypeLevelBoard);
        EXPECT_EQ(data->getLifeNum(), lives);
        // Neither the confirmation nor the resuming of play is asked for: before the first move
        // the panel leaves without the board's help.
        EXPECT_TRUE(board_->calls.empty());
        // The scene change takes the panel away with the board: the loading scene fades in and
        // goes on to the map. A fresh scene for the next case once that is over.
        harness_.wait(0.1);
        EXPECT_NE(harness_.runningScene(), scene_);
        harness_.wait(1.5);
        // The fixture's scene pointer is replaced as well, because the old scene is no longer the
        // running one and the next panel needs a scene that runs.
        scene_ = Scene::create();
        harness_.runScene(scene_);
        harness_.step();
    }
}
