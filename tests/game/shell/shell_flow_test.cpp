// The shell as a player meets it: launch on several screens, the staged cold start, the title's
// buttons and back key, the loading scene's routes, the network notice and the app's lifecycle.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/java_side.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/services/audio_engine.h"
#include "engine/services/clock.h"
#include "engine/services/key_value_store.h"
#include "engine/testing/harness.h"
#include "game/board/playing_game_scene.h"
#include "game/events/challenge_choose_level.h"
#include "game/map/level_choose_layer.h"
#include "game/shell/app_delegate.h"
#include "game/shell/entry_game_layer.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/loading_transform_layer.h"
#include "game/shell/net_notification_layer.h"

using namespace engine;

namespace {

// Each test calls Boot itself, so it can choose the frame, write to the store between Boot and
// Launch, or run a scene without launching the app. Members are destroyed in reverse order: java
// goes before the harness it was built on, and the harness before the app that Launch handed to
// it.
class ShellFlow : public ::testing::Test {
protected:
    void Boot(Size frame = Size(720, 1280), const std::string& store = {}) {
        // Checked before the reset because the failure count goes away with the old object. In
        // tests that boot several times in a loop, TearDown sees only the last round.
        ExpectNoFailedJavaLookups();
        // The previous Java side goes before the next one declares its methods.
        java.reset();
        // GlobalData is shared by the whole process, so state from the previous test or round
        // would otherwise reach this one.
        GlobalData::ResetForTests();
        HarnessOptions options;
        options.assetRoots = {PELMORA_ASSET_DIR};
        options.frameSize = frame;
        options.storePath = store;
        std::string error;
        // On failure the assertion returns from Boot with java still null, the state that
        // ExpectNoFailedJavaLookups skips.
        ASSERT_TRUE(harness.boot(options, &error)) << error;
        java = std::make_unique<pelmora::JavaSide>(harness);
        harness.dumpJava();  // forget calls made before the launch
    }
    void Launch() { ASSERT_TRUE(harness.launch(&app)); }
    void TearDown() override { ExpectNoFailedJavaLookups(); }
    // Every call the game made found its method on the Java side.
    void ExpectNoFailedJavaLookups() {
        if (!java) return;
        EXPECT_EQ(java->failedLookups(), std::vector<std::string>{});
    }

    // The method names of the Java calls since the last look.
    std::vector<std::string> JavaCalls() {
        // The dump is a JSON object whose "calls" array holds one array per call, with the method
        // name first. Reading it empties the log, so a test calls this and drops the result to
        // ignore earlier calls, and keeps the result in a variable when it has several names to
        // look for.
        rapidjson::Document doc;
        doc.Parse(harness.dumpJava().c_str());
        std::vector<std::string> names;
        for (const auto& call : doc["calls"].GetArray()) names.push_back(call[0].GetString());
        return names;
    }
    static bool Has(const std::vector<std::string>& calls, const std::string& name) {
        return std::find(calls.begin(), calls.end(), name) != calls.end();
    }
    // Null when no scene runs, when no child has the tag, or when the child is of another class.
    // One non-null check therefore proves both the screen and its tag.
    template <class T>
    T* Layer(int tag) {
        Scene* scene = harness.runningScene();
        return scene ? dynamic_cast<T*>(scene->getChildByTag(tag)) : nullptr;
    }

    AppDelegate app;
    Harness harness;
    std::unique_ptr<pelmora::JavaSide> java;
};

// The visible size keeps one design side, 480 wide or 800 high, and rounds the other up. 1536x2048
// keeps the height: 1536 * 800 / 2048 = 600, and half of the 120 beyond 480 is the fit offset 60.
// 1080x2400 keeps the width: 2400 * 480 / 1080 = 1066.67, expected as 1067. 1000x1670 gives
// 479.04, expected as 480.
TEST_F(ShellFlow, LaunchChoosesTheLayoutPolicyAndFitOffsetsOfTheFrame) {
    struct Case {
        Size frame;
        Size visible;
        int fitX, fitY;
    } cases[] = {
        {{480, 800}, {480, 800}, 0, 0},       // ratio below 1.67: full height
        {{1080, 2400}, {480, 1067}, 0, 132},  // tall: full width
        {{1536, 2048}, {600, 800}, 60, 0},
        {{1000, 1670}, {480, 800}, 0, 0},  // exactly 1.67 widths keeps the full height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.frame.width)) + "x" + std::to_string(int(c.frame.height)));
        Boot(c.frame);
        Launch();
        GlobalData* data = GlobalData::instance();
        EXPECT_EQ(data->GetSizeFit(0), c.fitX);
        EXPECT_EQ(data->GetSizeFit(1), c.fitY);
        EXPECT_FLOAT_EQ(Director::getInstance()->getVisibleSize().width, c.visible.width);
        EXPECT_FLOAT_EQ(Director::getInstance()->getVisibleSize().height, c.visible.height);
        EXPECT_EQ(data->getWindowType(), WindowTypeLevelBoard);
        EXPECT_NE(Layer<EntryGameLayer>(ChallengeMapTag), nullptr);
        // The harness is one member used by every round, so it is shut down before the next Boot
        // starts it again.
        harness.shutdown();
    }
}

// The waits add up, and the comments give the total since launch. A step is pinned by looking on
// both sides of it: the player data is absent at 0.35 s and present at 0.45 s, so changing one
// wait shifts every later check.
TEST_F(ShellFlow, ColdStartRunsTheLoadingStepsInTheirOrderAndShowsTheMenu) {
    Boot();
    Launch();
    EntryGameLayer* entry = Layer<EntryGameLayer>(ChallengeMapTag);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->getChildByTag(666), nullptr);  // the flying girl until the menu comes

    harness.wait(0.35);
    EXPECT_FALSE(GlobalData::instance()->IsPlayerDataLoaded());
    harness.wait(0.1);  // 0.45 s: the saved state is loaded
    EXPECT_TRUE(GlobalData::instance()->IsPlayerDataLoaded());
    // This look also empties the log, so the calls found at 0.65 s were made after this point.
    EXPECT_FALSE(Has(JavaCalls(), "SetShowSplash"));
    harness.wait(0.2);  // 0.65 s: preloads done, splash closed
    auto calls = JavaCalls();
    EXPECT_TRUE(Has(calls, "SetShowSplash"));
    EXPECT_TRUE(Has(calls, "UserDataSet"));
    EXPECT_EQ(entry->getChildByTag(7), nullptr);
    harness.wait(0.4);  // 1.05 s: the menu
    Node* menu = entry->getChildByTag(7);
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->getChildByTag(1), nullptr);
    EXPECT_EQ(entry->getChildByTag(666), nullptr);
    EXPECT_EQ(AudioEngine::instance().currentMusic(), "Music/MainBGM.mp3");
}

TEST_F(ShellFlow, PlayTakesANewPlayerThroughTheLoadingSceneIntoLevelOne) {
    Boot();
    Launch();
    harness.wait(1.5);
    AudioEngine::instance().takeCalls();
    std::string error;
    // The path goes down by child tags. Its last two parts are the menu, 7, and the button in it,
    // 1, the same nodes the cold start test looks up.
    ASSERT_TRUE(harness.press("22/7/1", &error)) << error;
    GlobalData* data = GlobalData::instance();
    EXPECT_EQ(data->GetModeOfCurrent(), ModeNormal);
    EXPECT_EQ(data->GetCurrentLevel(), 0);
    // The window type is set at the press, before the scene changes, because the loading scene
    // reads it to choose the board over the map.
    EXPECT_EQ(data->getWindowType(), WindowTypeEnterLevel);
    // The title music stops so that the loading scene starts the game music.
    EXPECT_FALSE(AudioEngine::instance().isBackgroundMusicPlaying());

    harness.wait(0.4);  // the fade to the loading scene
    ASSERT_NE(harness.runningScene(), nullptr);
    harness.wait(0.8);  // 0.7 s on the loading scene, then the fade to the board
    harness.wait(0.4);
    EXPECT_NE(Layer<PlayingGameScene>(MainLayerTag), nullptr);
    EXPECT_EQ(AudioEngine::instance().currentMusic(), "Music/GameBGM.mp3");
}

TEST_F(ShellFlow, PlayTakesAReturningPlayerStraightToTheLevelMap) {
    Boot();
    // Written after Boot and before Launch, so it is in the store when the cold start loads the
    // saved state.
    KeyValueStore::instance().setIntegerForKey("Mode1_Level", 7);
    Launch();
    harness.wait(1.5);
    ASSERT_TRUE(harness.press("22/7/1"));
    // Time for one fade only. The loading scene alone stays for 0.7 s, so finding the map now
    // shows that it was not passed through.
    harness.wait(0.4);
    EXPECT_NE(Layer<LevelChooseLayer>(MainLayerTag), nullptr);
    EXPECT_NE(harness.runningScene()->getChildByTag(OverLayerTag), nullptr);
    EXPECT_EQ(GlobalData::instance()->getWindowType(), WindowTypeLevelBoard);  // unchanged
}

TEST_F(ShellFlow, ASecondPressOfPlayOnlyClicks) {
    Boot();
    Launch();
    harness.wait(1.5);
    EntryGameLayer* entry = Layer<EntryGameLayer>(ChallengeMapTag);
    ASSERT_NE(entry, nullptr);
    entry->MenuItemCallBack(nullptr);
    // A marker: a new player's first press sets WindowTypeEnterLevel, so a second press that did
    // the full work again would overwrite this value.
    GlobalData::instance()->setWindowType(WindowTypeMap);
    // Drops the sounds of the first press, so that the count below covers the second press alone.
    AudioEngine::instance().takeCalls();
    entry->MenuItemCallBack(nullptr);
    EXPECT_EQ(GlobalData::instance()->getWindowType(), WindowTypeMap);
    auto calls = AudioEngine::instance().takeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0][1].asString(), "Music/buttonSub.mp3");
}

// 7 and -1 are unknown and become 0, while 3 is known and must survive. The stored level sends the
// press to the map, so the check does not depend on the loading scene.
TEST_F(ShellFlow, PlayResetsAStoredLanguageOutsideTheKnownOnes) {
    for (int stored : {7, -1, 3}) {
        SCOPED_TRACE(stored);
        Boot();
        KeyValueStore::instance().setIntegerForKey("Mode1_Level", 5);
        Launch();
        harness.wait(0.5);
        // Set once the saved state is loaded, at 0.45 s, so that the load cannot replace it. The
        // further 1.0 s brings up the menu to press.
        GlobalData::instance()->setUserLanguage(stored);
        harness.wait(1.0);
        ASSERT_TRUE(harness.press("22/7/1"));
        EXPECT_EQ(GlobalData::instance()->getUserLanguage(), stored == 3 ? 3 : 0);
        harness.shutdown();
    }
}

TEST_F(ShellFlow, BackKeyAsksTheJavaSideToLeave) {
    Boot();
    Launch();
    // Still before the saved state is loaded and before the menu exists, so the back key has to
    // work from the very start.
    harness.wait(0.1);
    JavaCalls();
    harness.back();
    EXPECT_TRUE(Has(JavaCalls(), "GoogleExitGame"));
}

TEST_F(ShellFlow, SocialAndPrivacyButtonsOpenTheirPages) {
    Boot();
    Launch();
    harness.wait(1.5);
    EntryGameLayer* entry = Layer<EntryGameLayer>(ChallengeMapTag);
    ASSERT_NE(entry, nullptr);
    JavaCalls();
    entry->FaceBookCallFor(nullptr);
    entry->PrivacyPolicyCallFor(nullptr);
    auto calls = JavaCalls();
    EXPECT_TRUE(Has(calls, "GoogleToFaceBook"));
    EXPECT_TRUE(Has(calls, "GoogleToPrivacyPolicy"));
}

// The menu comes between 0.25 and 0.35 s here, against more than 0.65 s on a cold start.
TEST_F(ShellFlow, ComingBackFromTheMapSkipsTheLoadingSteps) {
    Boot();
    Launch();
    harness.wait(1.2);
    // Must precede EntryGameLayer::scene(), since the window type is what tells a return from a
    // cold start.
    GlobalData::instance()->setWindowType(WindowTypeMap);
    JavaCalls();
    ASSERT_TRUE(harness.runScene(EntryGameLayer::scene()));
    harness.wait(0.25);
    EntryGameLayer* entry = Layer<EntryGameLayer>(ChallengeMapTag);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getChildByTag(7), nullptr);
    harness.wait(0.1);
    EXPECT_NE(entry->getChildByTag(7), nullptr);
    EXPECT_FALSE(Has(JavaCalls(), "SetShowSplash"));
}

TEST_F(ShellFlow, LoadingSceneRoutesByWindowTypeAndMode) {
    struct Case {
        int windowType, mode;
        const char* expect;  // which screen follows
        const char* music;
    } cases[] = {
        {WindowTypeLevelBoard, ModeNormal, "map", "Music/MainBGM.mp3"},
        {WindowTypeLevelBoard, ModeChallenge, "challenge", "Music/MainBGM.mp3"},
        {WindowTypeEnterLevel, ModeNormal, "board", "Music/GameBGM.mp3"},
        {16, ModeNormal, "board", "Music/GameBGM.mp3"},
        {18, ModeNormal, "board", "Music/GameBGM.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowType) + "/" + std::to_string(c.mode));
        Boot();
        GlobalData* data = GlobalData::instance();
        // No app is launched here, so the cold start step that loads the player data has to be
        // done by hand.
        data->LoadPlayerData();
        data->setWindowType(c.windowType);
        data->SetModeOfGame(c.mode);
        ASSERT_TRUE(harness.runScene(LoadingTransformLayer::scene()));
        // Just short of the 0.7 s that the loading scene stays: no music yet. The next wait takes
        // in the change of scene and its fade.
        harness.wait(0.65);
        EXPECT_EQ(AudioEngine::instance().currentMusic(), "");
        harness.wait(0.5);
        // The board and the map share MainLayerTag, so only the class tells them apart. The
        // challenge screen sits under ChallengeMapTag.
        std::string what = Layer<PlayingGameScene>(MainLayerTag)          ? "board"
                           : Layer<LevelChooseLayer>(MainLayerTag)        ? "map"
                           : Layer<ChallengeChooseLevel>(ChallengeMapTag) ? "challenge"
                                                                          : "none";
        EXPECT_EQ(what, c.expect);
        EXPECT_EQ(AudioEngine::instance().currentMusic(), c.music);
        harness.shutdown();
    }
}

// Music already playing wins over the route: WindowTypeEnterLevel would start GameBGM from
// silence, but MainBGM goes on.
TEST_F(ShellFlow, LoadingSceneKeepsPlayingMusicAndStartsNoneWhenSwitchedOff) {
    Boot();
    GlobalData::instance()->LoadPlayerData();
    GlobalData::instance()->setWindowType(WindowTypeEnterLevel);
    AudioEngine::instance().playBackgroundMusic("Music/MainBGM.mp3", true);
    ASSERT_TRUE(harness.runScene(LoadingTransformLayer::scene()));
    harness.wait(1.2);
    EXPECT_EQ(AudioEngine::instance().currentMusic(), "Music/MainBGM.mp3");

    harness.shutdown();
    Boot();
    GlobalData::instance()->LoadPlayerData();
    // Set after LoadPlayerData, so that loading cannot turn the music back on.
    GlobalData::instance()->SetBackMusicFlag(false);
    GlobalData::instance()->setWindowType(WindowTypeEnterLevel);
    ASSERT_TRUE(harness.runScene(LoadingTransformLayer::scene()));
    harness.wait(1.2);
    EXPECT_FALSE(AudioEngine::instance().isBackgroundMusicPlaying());
}

TEST_F(ShellFlow, LoadingSceneFruitPictureIsOneToNine) {
    Boot();
    // The number can differ from scene to scene, so many are built. None has to run, as the
    // picture is already among the layer's children.
    for (int i = 0; i < 30; ++i) {
        Scene* scene = LoadingTransformLayer::scene();
        Node* layer = scene->getChildren().at(0);
        bool found = false;
        for (Node* child : layer->getChildren()) {
            std::string name = child->getDumpName();
            if (name.rfind("Loading_Element_", 0) != 0) continue;
            // The prefix is 16 characters long and atoi stops at the first non-digit, so
            // "Loading_Element_7.png" gives 7. A name without a number gives 0 and fails the lower
            // bound.
            int k = std::atoi(name.c_str() + 16);
            EXPECT_GE(k, 1);
            EXPECT_LE(k, 9);
            found = true;
        }
        // Without this, a layer with no such picture would pass unnoticed.
        EXPECT_TRUE(found);
    }
}

TEST_F(ShellFlow, BackgroundPausesMusicAndMovesOnlyAPastAdMark) {
    Boot();
    Launch();
    harness.wait(1.2);
    ASSERT_TRUE(AudioEngine::instance().isBackgroundMusicPlaying());
    GlobalData* data = GlobalData::instance();
    const std::int32_t now = Clock::instance().now();

    data->setSplashTimeRecord(static_cast<unsigned>(now + 100));  // in the future: stays
    harness.background();
    EXPECT_FALSE(AudioEngine::instance().isBackgroundMusicPlaying());
    EXPECT_EQ(data->getSplashTimeRecord(), static_cast<unsigned>(now + 100));
    harness.foreground();
    EXPECT_TRUE(AudioEngine::instance().isBackgroundMusicPlaying());

    data->setSplashTimeRecord(static_cast<unsigned>(now - 5));  // in the past: becomes now
    harness.background();
    // Compared with a new reading of the clock, not with the earlier now, which may have fallen
    // behind.
    EXPECT_EQ(data->getSplashTimeRecord(), static_cast<unsigned>(Clock::instance().now()));
    harness.foreground();
}

TEST_F(ShellFlow, ForegroundWithMusicSwitchedOffStartsNoMusic) {
    Boot();
    GlobalData::instance()->SetBackMusicFlag(false);
    Launch();
    harness.wait(1.2);
    harness.background();
    harness.foreground();
    // Checked only after the return, which covers both the title starting music and the foreground
    // resuming it.
    EXPECT_FALSE(AudioEngine::instance().isBackgroundMusicPlaying());
}

TEST_F(ShellFlow, NetworkNoticeIsModalFromTheStartAndClosesOnce) {
    Boot();
    Scene* scene = Scene::create();
    int touchesBelow = 0;
    Node* below = Node::create();
    scene->addChild(below);
    ASSERT_TRUE(harness.runScene(scene));
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++touchesBelow;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    // Proves that the listener receives touches at all; otherwise the unchanged count under the
    // notice would mean nothing.
    harness.tap({240, 400});
    EXPECT_EQ(touchesBelow, 1);

    NetNotificationLayer* notice = NetNotificationLayer::create();
    ASSERT_NE(notice, nullptr);
    scene->addChild(notice, 3);
    harness.step();
    harness.tap({240, 400});  // the board is still at scale 0, yet the touch is taken
    EXPECT_EQ(touchesBelow, 1);
    EXPECT_FLOAT_EQ(notice->m_pBoard->getScale(), 0);
    harness.wait(1.0);
    EXPECT_FLOAT_EQ(notice->m_pBoard->getScale(), 0.9f);

    // Closing removes the notice from the scene, which may hold the last reference. This one keeps
    // it alive for the second press and for getParent.
    RefPtr<NetNotificationLayer> keep(notice);
    notice->GuanbiCallback(nullptr);
    harness.wait(0.1);
    notice->GuanbiCallback(nullptr);  // a second press while it closes
    harness.wait(0.5);
    EXPECT_EQ(notice->getParent(), nullptr);
    harness.tap({240, 400});
    // The touch gets through again, so the closed notice has left nothing behind that takes it.
    EXPECT_EQ(touchesBelow, 2);
}

}  // namespace
