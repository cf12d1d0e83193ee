// Rewarded videos against the simulated Java side, driven through the engine's test host: a
// small screen with one button per video button presses them as a player would, and hears the
// outcome through its asker interface.
#include "game/shell/rewarded_video.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/java_side.h"
#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/services/clock.h"
#include "engine/testing/fake_java.h"
#include "engine/testing/harness.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"

using namespace engine;

namespace {

constexpr int kScreenTag = 7;
constexpr int kMenuTag = 1;

struct Heard {
    VideoButton button;
    bool rewarded;
    bool operator==(const Heard&) const = default;
};
void PrintTo(const Heard& h, std::ostream* os) {
    *os << "{button " << static_cast<int>(h.button) << (h.rewarded ? ", rewarded}" : ", failed}");
}

// A screen with a button per video button (tag = the button's number) that presses it and
// records what it is told; it can be told to start another video or to leave from its call-back.
class VideoScreen : public Node, public RewardedVideoAsker {
public:
    static VideoScreen* create() {
        auto* screen = new VideoScreen();
        screen->init();
        screen->autorelease();
        return screen;
    }
    bool init() override {
        if (!Node::init()) return false;
        Menu* menu = Menu::create();
        menu->setPosition(0, 0);
        for (int i = 0; i < kVideoButtonCount; ++i) {
            const auto button = static_cast<VideoButton>(i);
            MenuItem* item = MenuItem::create([this, button](Ref*) { Press(button); });
            item->setContentSize(Size(20, 20));
            item->setPosition(20 + 25 * (i % 8), 200 + 25 * (i / 8));
            menu->addChild(item, 0, i);
        }
        addChild(menu, 0, kMenuTag);
        return true;
    }
    void Press(VideoButton button) { started.push_back(PressVideoButton(this, this, button)); }

    void VideoRewarded(VideoButton button) override { Hear(button, true); }
    void VideoFailed(VideoButton button) override { Hear(button, false); }

    std::vector<bool> started;
    std::vector<Heard> heard;
    bool restartOnReward = false;
    bool leaveOnReward = false;

private:
    void Hear(VideoButton button, bool rewarded) {
        heard.push_back({button, rewarded});
        if (rewarded && restartOnReward) {
            restartOnReward = false;
            Press(button);
        }
        if (rewarded && leaveOnReward) removeFromParentAndCleanup(true);
    }
};

// An asker that is not the screen the poll runs on.
class Bystander : public Node, public RewardedVideoAsker {
public:
    void VideoRewarded(VideoButton button) override { ++rewards; }
    int rewards = 0;
};

std::string PathOf(VideoButton button) {
    return std::to_string(kScreenTag) + "/" + std::to_string(kMenuTag) + "/" +
           std::to_string(static_cast<int>(button));
}

class RewardedVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalData::ResetForTests();
        HarnessOptions options;
        options.assetRoots = {PELMORA_ASSET_DIR};
        ASSERT_TRUE(harness.boot(options));
        java = std::make_unique<pelmora::JavaSide>(harness);
        GlobalData::ResetForTests(false);
        GlobalData::instance()->LoadPlayerData();
        Scene* scene = Scene::create();
        screen = VideoScreen::create();
        scene->addChild(screen, 0, kScreenTag);
        ASSERT_TRUE(harness.runScene(scene));
        FakeJava::instance().takeCallsJson();
    }
    void TearDown() override {
        EXPECT_EQ(java->failedLookups(), std::vector<std::string>{});
        java.reset();
        harness.shutdown();
        GlobalData::ResetForTests();
    }

    void Answer(const char* method, const char* value) {
        std::string error;
        ASSERT_TRUE(java->setAnswer(method, value, &error)) << error;
    }
    void Press(VideoButton button) {
        std::string error;
        ASSERT_TRUE(harness.press(PathOf(button), &error)) << error;
    }
    // The placement names sent since the last look.
    std::vector<std::string> Sent() {
        std::vector<std::string> names;
        for (const FakeJava::Call& call : FakeJava::instance().calls())
            if (call.method == "PlayVideoAD") names.push_back(std::get<std::string>(call.args.at(0)));
        return names;
    }
    static std::size_t Polls() { return FakeJava::instance().countCalls("GetVideoADPlayStatus"); }
    static int VideoQuest() { return GlobalData::instance()->getDailyLevelQuest(MissionQuestVideo); }
    static void Forget() { FakeJava::instance().takeCallsJson(); }

    Harness harness;
    std::unique_ptr<pelmora::JavaSide> java;
    VideoScreen* screen = nullptr;
};

// What each button sends, how often its screen polls, and whether its press asks for a ready
// video.
TEST_F(RewardedVideoTest, EachButtonSendsItsPlacementAndPollsAtItsInterval) {
    struct Case {
        VideoButton button;
        const char* placement;
        int pollFrames;
        bool asksReadyOnPress;
    } cases[] = {
        {VideoButton::ContinueOffer, "Relife1", 30, true},
        {VideoButton::EndBoardFreeCoins, "LevelCompleteFree", 30, true},
        {VideoButton::EndBoardDoubleCoins, "CompleteDoubleCoin", 30, true},
        {VideoButton::EndBoardChallenge, "LevelChooseFree", 30, true},
        {VideoButton::PreLevelBooster, "BeginBoardTool", 18, true},
        {VideoButton::InLevelBoosterShop, "PlayingGameVideo", 18, true},
        {VideoButton::BoardFreeCoins, "PlayingGameVideo", 18, false},
        {VideoButton::MapFreeCoins, "LevelChooseFree", 18, false},
        {VideoButton::LivesDialog, "LifeVideoGet", 30, false},
        {VideoButton::CoinShop, "ShopFree", 18, false},
        {VideoButton::DailyBonus, "DailyDoubleReward", 18, false},
        {VideoButton::LuckyWheel, "LuckyWheelFree", 18, false},
        {VideoButton::DailyMissions, "SweetCinema", 18, false},
        {VideoButton::PrizeBoard, "SweetCinema", 24, false},
        {VideoButton::OrderShopNewOrder, "SweetCinema", 18, false},
        {VideoButton::OrderShopRefresh, "SweetCinema", 18, false},
    };
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(kVideoButtonCount));
    Answer("GetVideoADPlayStatus", "0");  // no video ends here
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        EXPECT_EQ(VideoButtonRuleOf(c.button).asksReadyOnPress, c.asksReadyOnPress);

        // No video ready: a button that asks at its press sends nothing and polls nothing; the
        // others were offered only while a video was ready, so their press starts at once.
        Answer("GetVideoADStatus", "0");
        Forget();
        Press(c.button);
        EXPECT_EQ(Sent().size(), c.asksReadyOnPress ? 0u : 1u);
        EXPECT_EQ(IsPollingVideo(screen), !c.asksReadyOnPress);
        screen->unscheduleAllCallbacks();

        Answer("GetVideoADStatus", "1");
        Forget();
        const int now = Clock::instance().now();
        Press(c.button);
        EXPECT_EQ(Sent(), std::vector<std::string>{c.placement});
        EXPECT_EQ(GlobalData::instance()->getSplashTimeRecord(), static_cast<unsigned>(now + 35));
        harness.step(c.pollFrames - 1);
        EXPECT_EQ(Polls(), 0u);
        harness.step(1);
        EXPECT_EQ(Polls(), 1u);
        harness.step(c.pollFrames);
        EXPECT_EQ(Polls(), 2u);
        screen->unscheduleAllCallbacks();
    }
    EXPECT_TRUE(screen->heard.empty());
}

TEST_F(RewardedVideoTest, PlacementCodesNameTheirVideosAndCodesWithoutANameSendNothing) {
    struct Case {
        int code;
        const char* sent;  // null: nothing
    } cases[] = {
        {VideoPlacementRelife1, "Relife1"},           {VideoPlacementMapFreeCoins, "LevelChooseFree"},
        {VideoPlacementLevelChooseFree, "LevelChooseFree"}, {VideoPlacementRelife2, "Relife2"},
        {VideoPlacementRelife3, "Relife3"},           {VideoPlacementLifeVideoGet, "LifeVideoGet"},
        {8, nullptr},                                 {1, nullptr},
        {16, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        GlobalData::instance()->setSplashTimeRecord(0);
        Forget();
        PlayVideoPlacement(c.code);
        EXPECT_EQ(Sent(), c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{});
        EXPECT_EQ(GlobalData::instance()->getSplashTimeRecord(),
                  static_cast<unsigned>(Clock::instance().now() + 35));
    }
    Forget();
    PlayVideoPlacementNamed("LevelChooseFree");
    PlayLifeVideo();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"LevelChooseFree", "LifeVideoGet"}));
}

// The simulated video plays 2 s and then reports watched.
TEST_F(RewardedVideoTest, AWatchedVideoGrantsOnceAtThePollAfterItEnds) {
    const int quest = VideoQuest();
    Press(VideoButton::ContinueOffer);
    harness.wait(1.5);  // polls at 0.5, 1.0, 1.5 s: still playing
    EXPECT_TRUE(screen->heard.empty());
    EXPECT_EQ(VideoQuest(), quest);
    harness.wait(0.5);
    EXPECT_EQ(screen->heard, (std::vector<Heard>{{VideoButton::ContinueOffer, true}}));
    EXPECT_EQ(VideoQuest(), quest + 1);
    EXPECT_FALSE(IsPollingVideo(screen));
    // The status stays "watched" on the Java side; nothing polls it again.
    Forget();
    harness.wait(3);
    EXPECT_EQ(Polls(), 0u);
    EXPECT_EQ(screen->heard.size(), 1u);
    EXPECT_EQ(VideoQuest(), quest + 1);
}

TEST_F(RewardedVideoTest, AClosedVideoFailsOnceAndANewPressStartsAFreshCycle) {
    Answer("GetVideoADPlayStatus", "2");
    Press(VideoButton::MapFreeCoins);
    harness.wait(1);
    EXPECT_EQ(screen->heard, (std::vector<Heard>{{VideoButton::MapFreeCoins, false}}));
    EXPECT_EQ(VideoQuest(), 0);
    EXPECT_FALSE(IsPollingVideo(screen));

    Answer("GetVideoADPlayStatus", "default");  // the next video plays to its end
    Press(VideoButton::MapFreeCoins);
    harness.wait(2.5);
    EXPECT_EQ(screen->heard,
              (std::vector<Heard>{{VideoButton::MapFreeCoins, false}, {VideoButton::MapFreeCoins, true}}));
    EXPECT_EQ(VideoQuest(), 1);
}

TEST_F(RewardedVideoTest, AVideoThatNeverEndsKeepsThePollGoingAndGrantsNothing) {
    Answer("GetVideoADPlayStatus", "7");
    Press(VideoButton::EndBoardFreeCoins);
    harness.wait(60);
    EXPECT_EQ(Polls(), 120u);
    EXPECT_TRUE(IsPollingVideo(screen));
    EXPECT_TRUE(screen->heard.empty());
    EXPECT_EQ(VideoQuest(), 0);
}

TEST_F(RewardedVideoTest, APressWithoutAReadyVideoEndsAndTheNextPressAsksAgain) {
    Answer("GetVideoADStatus", "0");
    Press(VideoButton::ContinueOffer);
    harness.wait(3);
    EXPECT_EQ(screen->started, std::vector<bool>{false});
    EXPECT_EQ(FakeJava::instance().countCalls("GetVideoADStatus"), 1u);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Polls(), 0u);

    Answer("GetVideoADStatus", "1");
    Press(VideoButton::ContinueOffer);
    harness.wait(2);
    EXPECT_EQ(screen->started, (std::vector<bool>{false, true}));
    EXPECT_EQ(screen->heard, (std::vector<Heard>{{VideoButton::ContinueOffer, true}}));
}

TEST_F(RewardedVideoTest, MissingJavaMethodsFallBack) {
    // No ready question: the video counts as ready.
    Answer("GetVideoADStatus", "missing");
    EXPECT_EQ(QueryVideoAdStatus(), 1);
    EXPECT_TRUE(VideoReadyForPress(VideoButton::ContinueOffer));

    // No start: nothing plays, the mark is still set and the poll runs without an answer.
    Answer("PlayVideoAD", "missing");
    GlobalData::instance()->setSplashTimeRecord(0);
    Press(VideoButton::EndBoardDoubleCoins);
    EXPECT_EQ(GlobalData::instance()->getSplashTimeRecord(), static_cast<unsigned>(Clock::instance().now() + 35));
    harness.wait(5);
    EXPECT_TRUE(IsPollingVideo(screen));
    EXPECT_TRUE(screen->heard.empty());

    // No status: every poll does nothing, for as long as the screen is up.
    Answer("PlayVideoAD", "default");
    Answer("GetVideoADPlayStatus", "missing");
    EXPECT_EQ(GetLifeVideoPlayStatus(), 0);
    Press(VideoButton::LivesDialog);
    harness.wait(5);
    EXPECT_TRUE(IsPollingVideo(screen));
    EXPECT_TRUE(screen->heard.empty());
    EXPECT_EQ(VideoQuest(), 0);
}

TEST_F(RewardedVideoTest, TheLivesDialogsStatusReadCountsAWatchedVideo) {
    Answer("GetVideoADPlayStatus", "0");
    EXPECT_EQ(GetLifeVideoPlayStatus(), 0);
    Answer("GetVideoADPlayStatus", "2");
    EXPECT_EQ(GetLifeVideoPlayStatus(), 2);
    EXPECT_EQ(VideoQuest(), 0);
    Answer("GetVideoADPlayStatus", "1");
    EXPECT_EQ(GetLifeVideoPlayStatus(), 1);
    EXPECT_EQ(VideoQuest(), 1);
}

// The first poll already reads "watched"; the asker starts the next video from its call-back.
// Each video is granted once, at a poll of its own.
TEST_F(RewardedVideoTest, ARewardOnTheFirstPollIsGrantedOnceEvenWhenTheAskerAsksAgain) {
    Answer("GetVideoADPlayStatus", "1");
    screen->restartOnReward = true;
    Press(VideoButton::CoinShop);
    harness.step(18);
    EXPECT_EQ(screen->heard, (std::vector<Heard>{{VideoButton::CoinShop, true}}));
    EXPECT_EQ(screen->started, (std::vector<bool>{true, true}));
    EXPECT_TRUE(IsPollingVideo(screen));
    harness.step(17);
    EXPECT_EQ(screen->heard.size(), 1u);
    harness.step(1);
    EXPECT_EQ(screen->heard.size(), 2u);
    EXPECT_FALSE(IsPollingVideo(screen));
    EXPECT_EQ(VideoQuest(), 2);
}

// A second press while a video is polled restarts the cycle: one grant, for the latest video.
TEST_F(RewardedVideoTest, ASecondPressWhileAVideoRunsGrantsOnlyTheLatestVideo) {
    Press(VideoButton::EndBoardFreeCoins);
    harness.wait(1);
    Press(VideoButton::EndBoardDoubleCoins);
    harness.wait(1.5);  // the first video would have ended by now
    EXPECT_TRUE(screen->heard.empty());
    harness.wait(1);
    EXPECT_EQ(screen->heard, (std::vector<Heard>{{VideoButton::EndBoardDoubleCoins, true}}));
    harness.wait(3);
    EXPECT_EQ(screen->heard.size(), 1u);
    EXPECT_EQ(VideoQuest(), 1);
}

TEST_F(RewardedVideoTest, AScreenThatLeavesDuringItsVideoIsGrantedNothing) {
    Press(VideoButton::DailyBonus);
    harness.wait(1);
    RefPtr<VideoScreen> kept(screen);  // to read what it heard
    screen->removeFromParentAndCleanup(true);
    Forget();
    harness.wait(3);
    EXPECT_TRUE(kept->heard.empty());
    EXPECT_EQ(VideoQuest(), 0);
    EXPECT_EQ(Polls(), 0u);
    EXPECT_FALSE(IsPollingVideo(kept.get()));
}

TEST_F(RewardedVideoTest, AScreenMayLeaveFromItsRewardCallBack) {
    screen->leaveOnReward = true;
    Press(VideoButton::LuckyWheel);
    harness.wait(3);
    EXPECT_EQ(harness.runningScene()->getChildByTag(kScreenTag), nullptr);
    EXPECT_EQ(VideoQuest(), 1);
}

TEST_F(RewardedVideoTest, AnAskerThatIsGoneEndsThePollOfTheScreenThatStaysUp) {
    auto* asker = new Bystander();
    StartRewardedVideo(screen, asker, VideoButton::PrizeBoard);
    harness.wait(1);
    asker->release();  // freed
    Forget();
    harness.wait(3);
    EXPECT_FALSE(IsPollingVideo(screen));
    EXPECT_EQ(Polls(), 0u);  // the poll stopped before it asked again
    EXPECT_EQ(VideoQuest(), 0);

    // While the asker lives, it is the one granted.
    auto* other = new Bystander();
    StartRewardedVideo(screen, other, VideoButton::PrizeBoard);
    harness.wait(2.4);
    EXPECT_EQ(other->rewards, 1);
    EXPECT_TRUE(screen->heard.empty());
    other->release();
}

}  // namespace
