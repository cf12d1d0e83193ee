// The end board, pressed as a player would: a won level brings it with its stars and coins, Next
// flies the reward to the coin total and leads into the next level, Close credits it at once and
// returns to the map, the double-coins video triples the reward once, the free-coins video flies
// 100 coins, and the rate prompt opens on its levels only.
#include "game/level_boards/complete_game_layer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/java_side.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/services/clock.h"
#include "engine/testing/fake_java.h"
#include "game/level_boards/end_board_rules.h"
#include "game/level_boards/rate_stars_layer.h"
#include "game/map/level_choose_layer.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shop/remove_ads_layer.h"
#include "tests/game/board/board_frame_env.h"
#include "tests/game/level_dialogs/node_search.h"

using namespace engine;

namespace {

// Press paths list node tags from the scene downwards. The first three differ only in the last
// number, so these buttons are siblings, while the free-coins button hangs on a branch of its own.
constexpr const char* kNext = "89/10/20/4";
constexpr const char* kClose = "89/10/20/3";
constexpr const char* kDouble = "89/10/20/2";
constexpr const char* kFreeCoins = "89/778/1";

// One won level to open the board on. `index` counts from 0 and `newest` from 1, so index 4 with
// newest 5 is a first win of the newest level, while the default 2 of 5 is a replay. The two kinds
// split the reward differently.
struct EndBoardSetup {
    int index = 2;
    int newest = 5;
    int stars = 2;
    int reward = 35;
    int mode = ModeNormal;
};

class EndBoardTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Built after FrameTest::SetUp because it takes the harness, and destroyed before
        // FrameTest::TearDown in the reverse order.
        java_ = std::make_unique<pelmora::JavaSide>(harness_);
        for (const char* name :
             {"Win_Character", "CoinGetAni", "Level_Remind", "ChallengeFlowerLife", "Newbies_Course",
              "JuicyTimeAnimation", "Touch_To_Skip", "Safe_CollecetCoins"})
            ArmatureDataManager::instance().addArmatureFileInfo(std::string(name) + ".ExportJson");
        GlobalData* data = GlobalData::instance();
        data->setVideoNum(0, 0);  // no free-coins offer unless a test asks for one
        data->SeRateFlag(1);      // no rate prompt unless a test asks for one
        data->setAdShow(-1);      // no interstitial
        data->setOrderTipShow(0);
        data->SetContinueWin(-1);  // no win-streak badges unless a test asks for them
        // The same small level fills all 600 entries, so whichever level Next leads into, the list
        // has an entry for it.
        WriteLevelList(root_ / "LevelOfGuanKaList.plist", 600, Level("1,10"));
    }
    void TearDown() override {
        java_.reset();
        FrameTest::TearDown();
    }
    // The ASSERT here only returns from this helper. A refused answer marks the test as failed,
    // but the test body runs on.
    void Answer(const char* method, const char* value) {
        std::string error;
        ASSERT_TRUE(java_->setAnswer(method, value, &error)) << error;
    }

    // The end board of a won level over a stand-in for the match board, as the board's end hands
    // over to it; `seed` seeds the draws of its offers.
    CompleteGameLayer* OpenEndBoard(const EndBoardSetup& s, unsigned seed = 1) {
        // All of the level's state goes in before the layer exists, because the win is already
        // booked when this helper returns: index 4 with newest 5 has moved the newest level to 6
        // without any wait.
        GlobalData* data = GlobalData::instance();
        data->SetModeOfGame(s.mode);
        data->setCurrentLevel(s.index);
        data->SetLevelOfCurrent(s.newest);
        data->SetStarOfLevel(s.stars);
        data->SetPlayChance(PlayChanceWin);
        data->setLevelRewardCoin(s.reward);
        Scene* scene = Scene::create();
        scene->addChild(Layer::create(), -1, MainLayerTag);
        harness_.runScene(scene);
        // std::rand has one global state, so seeding comes last before create(). Draws made while
        // the scene started can then not shift the board's offers.
        std::srand(seed);
        CompleteGameLayer* end = CompleteGameLayer::create();
        // Callers check the result with ASSERT_NE, so a failed creation ends the test there
        // instead of crashing on a null layer.
        if (!end) return nullptr;
        end->OpenOn(scene, 2, OverLayerTag);
        return end;
    }
    // Draws seeds until the board offers what `wanted` asks for.
    template <class Wanted>
    CompleteGameLayer* OpenEndBoardWhere(const EndBoardSetup& s, Wanted wanted) {
        // Tries seeds 1 to 199 and gives null if none fits. GlobalData is not reset between tries,
        // so whatever a rejected board recorded stays there; tests therefore compare coins and
        // quests with a value read beforehand.
        for (unsigned seed = 1; seed < 200; ++seed) {
            CompleteGameLayer* end = OpenEndBoard(s, seed);
            if (end && wanted(*end)) return end;
        }
        return nullptr;
    }
    // Finds the board through the running scene, for the case where the game opened it and no
    // pointer was handed back. Null means no scene, no node under the tag, or a node of another
    // type.
    CompleteGameLayer* EndBoard() const {
        Scene* scene = harness_.runningScene();
        return scene ? dynamic_cast<CompleteGameLayer*>(scene->getChildByTag(OverLayerTag)) : nullptr;
    }
    bool Press(const char* path) { return harness_.press(path); }
    // A missing label turns into a text that matches no number, so the comparison fails with a
    // readable message instead of dereferencing null.
    static std::string Text(Label* label) { return label ? label->getString() : std::string("(none)"); }

    std::unique_ptr<pelmora::JavaSide> java_;
};

}  // namespace

TEST_F(EndBoardTest, AWonLevelEndsOnTheBoardWithItsStarsAndNextFliesTheCoinsIntoTheNextLevel) {
    GlobalData* data = GlobalData::instance();
    PlayingGameScene* board = OpenAndPlay(Level("1,10"), 2, 5);
    ASSERT_NE(board, nullptr);
    // Clearing the first target and asking for the check wins the level without playing a move.
    // The end board then comes through the game's own hand-over, not through OpenEndBoard.
    board->m_iTargetLeft[0] = 0;
    board->CheckTargetOver();
    ASSERT_TRUE(WaitForEndBoard());
    CompleteGameLayer* end = EndBoard();
    ASSERT_NE(end, nullptr);
    // The reward is read back, not fixed in the test, because the end bonus adds a varying amount
    // to it.
    const int reward = data->getLevelRewardCoin();
    ASSERT_GE(reward, 10);  // a replay: 10 and what the end bonus added
    const int stars = end->m_iStarNum;
    const int before = data->getTotalCoin();
    EXPECT_EQ(Text(end->CoinTotalLabel()), std::to_string(before));

    // Without the double-coins offer Next stands from the start.
    EXPECT_FLOAT_EQ(end->NextItem()->getScale(), 0.9f);
    // The wait goes past the last star, which shines 1.8 s after the opening, so the count below
    // is final.
    harness_.wait(2.4);
    int shown = 0;
    // Only direct children of the board with the star's picture name count. Other sprites and
    // nodes on the board are passed over.
    for (Node* child : end->Board()->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(child); s && s->getPictureName() == "QV_Win_WinStar2.png")
            ++shown;
    EXPECT_EQ(shown, stars);
    EXPECT_EQ(Text(end->RewardLabel()), std::to_string(reward));
    EXPECT_EQ(data->GetLevelCountResult(LevelCountIsWin), 1);

    ASSERT_TRUE(Press(kNext));
    // The first 10 coins are credited in one piece and the others fly one by one. A reward of 25
    // sends 15 sprites: 11 coins are in after the first landing at 0.6 s, and the last sprite
    // lands 1.4 s later, within the 1.5 s waited below.
    const int sprites = reward - 10;
    // The first coin lands after 0.6 s and brings the first part with it.
    harness_.wait(0.65);
    EXPECT_EQ(data->getTotalCoin(), before + 10 + 1);
    EXPECT_EQ(Text(end->RewardLabel()), std::to_string(reward - 11));
    harness_.wait(0.1 * sprites);
    EXPECT_EQ(data->getTotalCoin(), before + reward);
    EXPECT_EQ(Text(end->RewardLabel()), "0");
    EXPECT_EQ(Text(end->CoinTotalLabel()), std::to_string(before + reward));

    // The hand-over leads through the loading scene into the next level.
    harness_.wait(0.8);
    // The level index moves on during the hand-over, before the next board is looked up, and that
    // board must then report the same index.
    EXPECT_EQ(data->GetCurrentLevel(), 3);
    harness_.wait(2.0);
    PlayingGameScene* next = RunningBoard();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_iCurrentLevel, 3);
    // Checked again on the new board, so that the change of scene cannot credit any part of the
    // reward a second time.
    EXPECT_EQ(data->getTotalCoin(), before + reward);
}

TEST_F(EndBoardTest, CloseCreditsTheRewardAtOnceAndReturnsToTheMap) {
    GlobalData* data = GlobalData::instance();
    const int before = data->getTotalCoin();
    CompleteGameLayer* end = OpenEndBoard({});
    ASSERT_NE(end, nullptr);
    harness_.wait(0.5);
    ASSERT_TRUE(Press(kClose));
    EXPECT_EQ(data->getTotalCoin(), before + 35);
    EXPECT_EQ(data->getWindowType(), WindowTypeLevelBoard);
    // A second Close and a Next after Close credit nothing.
    Press(kClose);
    // Called directly and not through the menu, so the guard against a second credit has to sit in
    // the handler itself, not just in a disabled button.
    end->NextSceneCallBack(nullptr);
    EXPECT_EQ(data->getTotalCoin(), before + 35);
    harness_.wait(1.5);
    Scene* scene = harness_.runningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(dynamic_cast<LevelChooseLayer*>(scene->getChildByTag(MainLayerTag)), nullptr);
    EXPECT_EQ(data->getTotalCoin(), before + 35);
}

TEST_F(EndBoardTest, TheWinIsRecordedOnceWithTheNextLevelOpenedAndTheLevelRecordSentOnLeaving) {
    GlobalData* data = GlobalData::instance();
    // Index 4 is the fifth level and the newest one, so the win opens level 6, while the recorded
    // level id is index + 1 = 5.
    CompleteGameLayer* end = OpenEndBoard({.index = 4, .newest = 5, .stars = 3, .reward = 40});
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->m_bNewestWon);
    EXPECT_EQ(data->GetLevelOfCurrent(), 6);
    EXPECT_EQ(data->GetLevelCountResult(LevelCountLevelId), 5);
    EXPECT_EQ(FakeJava::instance().countCalls("logAchieveLevelEvent"), 1u);
    EXPECT_EQ(FakeJava::instance().countCalls("UmengLevelCount"), 1u);
    // Taking the calls also empties the record, so the counts further down cover only what happens
    // on leaving the board.
    FakeJava::instance().takeCallsJson();
    harness_.wait(1.5);
    ASSERT_TRUE(Press(kNext));
    harness_.wait(1.5);
    // The newest level's reward of 40 is its first part: credited at once, nothing flies.
    harness_.wait(2.0);
    EXPECT_EQ(FakeJava::instance().countCalls("LevelResultCount"), 1u);
    ASSERT_NE(RunningBoard(), nullptr);
    EXPECT_EQ(RunningBoard()->m_iCurrentLevel, 5);
}

TEST_F(EndBoardTest, QuickPressesOfNextHandOverWithEveryCoinCredited) {
    GlobalData* data = GlobalData::instance();
    const int before = data->getTotalCoin();
    ASSERT_NE(OpenEndBoard({.reward = 60}), nullptr);
    harness_.wait(1.5);
    // No wait stands between the presses, and the first coin needs 0.6 s to land. The full total
    // after the loop can therefore only come from the sixth press crediting what was still flying.
    for (int press = 0; press < 6; ++press) {
        ASSERT_TRUE(Press(kNext)) << press;
    }
    // The sixth press hands over at once: the 50 coins still in flight are credited.
    EXPECT_EQ(data->getTotalCoin(), before + 60);
    EXPECT_EQ(data->GetCurrentLevel(), 3);
    harness_.wait(2.0);
    ASSERT_NE(RunningBoard(), nullptr);
    EXPECT_EQ(RunningBoard()->m_iCurrentLevel, 3);
    EXPECT_EQ(data->getTotalCoin(), before + 60);
}

TEST_F(EndBoardTest, TheDoubleCoinsVideoTriplesTheRewardOnceAndAClosedOneChangesNothing) {
    // A play status of "1" is a video watched to the end and gives 50 * 3 = 150. A status of "2"
    // is one closed early and leaves the reward at 50.
    struct Case {
        const char* play;
        int credited;
        const char* label;
    } cases[] = {{"1", 150, "150"}, {"2", 50, "50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.play);
        GlobalData* data = GlobalData::instance();
        const int before = data->getTotalCoin();
        // The offer is drawn at random, so seeds are tried until a board carries it. Opening
        // boards credits no coins, which is why `before` can be read ahead of the search.
        CompleteGameLayer* end =
            OpenEndBoardWhere({.index = 8, .newest = 12, .reward = 50},
                              [](CompleteGameLayer& e) { return e.DoubleCoinsOffered(); });
        ASSERT_NE(end, nullptr);
        harness_.wait(1.5);
        const int quest = data->getDailyLevelQuest(MissionQuestVideo);
        Answer("GetVideoADPlayStatus", c.play);
        ASSERT_TRUE(Press(kDouble));
        EXPECT_EQ(FakeJava::instance().countCalls("PlayVideoAD"), 1u);
        harness_.wait(0.6);
        EXPECT_EQ(Text(end->RewardLabel()), c.label);
        // Holds in both cases: a video closed early uses up the offer just as a watched one does.
        EXPECT_FALSE(end->DoubleCoinsItem()->isEnabled());
        EXPECT_EQ(end->m_bTripled, c.credited == 150);
        EXPECT_EQ(data->getDailyLevelQuest(MissionQuestVideo), quest + (c.credited == 150 ? 1 : 0));
        // A second press grants nothing more.
        end->ShowVideoAD(end->DoubleCoinsItem());
        harness_.wait(0.6);
        EXPECT_EQ(Text(end->RewardLabel()), c.label);
        ASSERT_TRUE(Press(kNext));
        // Each sprite carries `worth` coins and they land 0.1 s apart after the first at 0.6 s. If
        // 40 coins flew at 2 each, 20 sprites would need 2 s, hence 0.7 + 2.0 in all.
        const NextRewardSplit split = SplitNextReward(50, end->m_bTripled, false, 0);
        harness_.wait(0.7 + 0.1 * split.fly / split.worth);
        EXPECT_EQ(data->getTotalCoin(), before + c.credited);
        EXPECT_EQ(Text(end->RewardLabel()), "0");
        // Both the call record and the play status are put back, otherwise the next case would
        // count two played videos and could meet the old answer.
        FakeJava::instance().takeCallsJson();
        Answer("GetVideoADPlayStatus", "0");
    }
}

TEST_F(EndBoardTest, ADoubleCoinsPressWithoutAVideoDoesNothing) {
    GlobalData* data = GlobalData::instance();
    const int before = data->getTotalCoin();
    CompleteGameLayer* end = OpenEndBoardWhere({.index = 8, .newest = 12, .reward = 50},
                                               [](CompleteGameLayer& e) { return e.DoubleCoinsOffered(); });
    ASSERT_NE(end, nullptr);
    harness_.wait(1.5);
    // This answer says whether a video is available at all, unlike GetVideoADPlayStatus, which
    // tells how a started one ended. With none available the offer stays enabled and can be
    // pressed again.
    Answer("GetVideoADStatus", "0");
    ASSERT_TRUE(Press(kDouble));
    EXPECT_EQ(FakeJava::instance().countCalls("PlayVideoAD"), 0u);
    EXPECT_TRUE(end->DoubleCoinsItem()->isEnabled());
    ASSERT_TRUE(Press(kClose));
    EXPECT_EQ(data->getTotalCoin(), before + 50);
}

TEST_F(EndBoardTest, TheFreeCoinsVideoFliesAHundredCoinsAndLeavesTheRewardAlone) {
    GlobalData* data = GlobalData::instance();
    // Three free-coins videos are left, where SetUp had set none. A watched one takes the count
    // from 3 to 2.
    data->setVideoNum(0, 3);
    CompleteGameLayer* end =
        OpenEndBoardWhere({.reward = 35}, [](CompleteGameLayer& e) { return e.FreeCoinsItem() != nullptr; });
    ASSERT_NE(end, nullptr);
    harness_.wait(1.5);
    const int before = data->getTotalCoin();
    Answer("GetVideoADPlayStatus", "1");
    ASSERT_TRUE(Press(kFreeCoins));
    harness_.wait(0.6);
    EXPECT_EQ(data->getVideoNum(0), 2);
    EXPECT_FALSE(end->FreeCoinsItem()->isEnabled());
    harness_.wait(2.0);
    EXPECT_EQ(data->getTotalCoin(), before + 100);
    // The free coins go straight to the total. The level's own 35 stay on the reward label, still
    // to be collected with Next or Close.
    EXPECT_EQ(Text(end->RewardLabel()), "35");
    EXPECT_EQ(FakeJava::instance().countCalls("UmengBuyCount"), 1u);
}

TEST_F(EndBoardTest, TheRatePromptOpensOnItsLevelsOnlyAndRatingEndsIt) {
    // The step depends on the newest level: with newest 10, index 6 qualifies as a multiple of 6,
    // but with newest 30 a multiple of 12 is needed, so 24 opens the prompt and 18 does not. A win
    // without stars and challenge mode rule it out.
    struct Case {
        int index, newest, stars, mode;
        double opensAt;  // seconds after the board; 0: never
    } cases[] = {
        {6, 10, 2, ModeNormal, 2.1},  {24, 40, 1, ModeNormal, 2.5}, {6, 10, 0, ModeNormal, 0},  // no star won
        {7, 10, 3, ModeNormal, 0},     // not a multiple of 6
        {24, 30, 3, ModeNormal, 2.1},  // 24 is a multiple of 12 from level 25 on
        {18, 30, 3, ModeNormal, 0},    // ...18 is not
        {6, 10, 2, ModeChallenge, 0},
    };
    GlobalData* data = GlobalData::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " of " + std::to_string(c.newest));
        // The reset drops SetUp's rate flag, which makes the prompt due again. It also drops the
        // other settings, so the instance is fetched anew and the free-coins offer and ads are
        // turned off once more.
        GlobalData::ResetForTests(true);
        data = GlobalData::instance();
        data->setVideoNum(0, 0);
        data->setAdShow(-1);
        // For index 6 the newest challenge level becomes 11, so this is an ordinary replay and the
        // mode alone keeps the prompt away.
        if (c.mode == ModeChallenge) data->SetChallengeLevel(2, c.index + 5);
        CompleteGameLayer* end = OpenEndBoard(
            {.index = c.index, .newest = c.newest, .stars = c.stars, .reward = 10, .mode = c.mode});
        ASSERT_NE(end, nullptr);
        if (c.opensAt == 0) {
            harness_.wait(3.0);
            EXPECT_EQ(end->getChildByTag(CompleteGameLayer::kDialogTag), nullptr);
            continue;
        }
        // The two checks bracket the opening by 0.05 s on each side: for 2.1 s the dialog must be
        // missing at 2.05 s and present at 2.15 s.
        harness_.wait(c.opensAt - 0.05);
        EXPECT_EQ(end->getChildByTag(CompleteGameLayer::kDialogTag), nullptr);
        harness_.wait(0.1);
        EXPECT_NE(dynamic_cast<RateStarsLayer*>(end->getChildByTag(CompleteGameLayer::kDialogTag)), nullptr);
    }

    // Close dismisses the prompt and keeps it due; Rate opens the store page and ends it for good.
    for (const bool rate : {false, true}) {
        GlobalData::ResetForTests(true);
        data = GlobalData::instance();
        data->setAdShow(-1);
        data->SetSoundFlagOfGame(true);
        CompleteGameLayer* end = OpenEndBoard({.index = 6, .newest = 10, .stars = 2, .reward = 10});
        ASSERT_NE(end, nullptr);
        harness_.wait(2.7);
        ASSERT_NE(end->getChildByTag(CompleteGameLayer::kDialogTag), nullptr);
        FakeJava::instance().takeCallsJson();
        // Reading the audio log also empties it, so only sounds made by the press are counted
        // below.
        harness_.dumpAudio();
        ASSERT_TRUE(Press(rate ? "89/800/2/1/2" : "89/800/2/1/1"));
        const std::string audio = harness_.dumpAudio();
        std::size_t clicks = 0;
        for (std::size_t at = audio.find("buttonSub"); at != std::string::npos;
             at = audio.find("buttonSub", at + 1))
            ++clicks;
        // Rate plays the click sound twice and Close once.
        EXPECT_EQ(clicks, rate ? 2u : 1u);
        EXPECT_EQ(FakeJava::instance().countCalls("GoogleLike"), rate ? 1u : 0u);
        harness_.wait(0.4);
        EXPECT_EQ(end->getChildByTag(CompleteGameLayer::kDialogTag), nullptr);
        // 1 means the prompt is still due and 0 that rating has ended it.
        EXPECT_EQ(data->getIsRate(), rate ? 0 : 1);
    }
}

TEST_F(EndBoardTest, ThePromptWaitsItsTurnBehindAnotherDialog) {
    GlobalData::ResetForTests(true);
    GlobalData::instance()->setAdShow(-1);
    CompleteGameLayer* end = OpenEndBoard({.index = 6, .newest = 10, .stars = 2, .reward = 10});
    ASSERT_NE(end, nullptr);
    // The ad-removal dialog opens at 1.0 s, ahead of the prompt's usual 2.1 s. Both use the same
    // dialog tag, so at 3.0 s that tag must still not lead to the prompt.
    harness_.wait(1.0);
    end->VipButtonCall(nullptr);
    ASSERT_NE(dynamic_cast<RemoveAdsLayer*>(end->getChildByTag(CompleteGameLayer::kDialogTag)), nullptr);
    harness_.wait(2.0);
    EXPECT_EQ(dynamic_cast<RateStarsLayer*>(end->getChildByTag(CompleteGameLayer::kDialogTag)), nullptr);
    // The ad-removal dialog's Buy goes to the store and grants nothing itself.
    const int coins = GlobalData::instance()->getTotalCoin();
    // The flag was -1, ads removed, while the board opened, which kept its own ad steps out of the
    // way. It goes back to 1 just before Buy.
    GlobalData::instance()->setAdShow(1);
    ASSERT_TRUE(Press("89/800/1/1/111"));
    EXPECT_EQ(FakeJava::instance().countCalls("BillPayButtonCall"), 1u);
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), coins);
    // The store-wait overlay holds the dialog's buttons until it goes by itself (the store stays
    // silent here).
    harness_.wait(6.5);
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), coins);
    ASSERT_TRUE(Press("89/800/1/1/1"));
    harness_.wait(0.5);
    EXPECT_EQ(end->getChildByTag(CompleteGameLayer::kDialogTag), nullptr);
}

TEST_F(EndBoardTest, AFirstWinGrantsTheLevelsMaterialsAndAReplayNone) {
    struct Case {
        int index, newest;
        int stock;  // of material 3 afterwards
        bool shown;
    } cases[] = {{4, 5, 2, true}, {2, 5, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        GlobalData::ResetForTests(true);
        GlobalData* data = GlobalData::instance();
        data->setAdShow(-1);
        data->setOrderTipShow(0);
        LevelData record;
        // Pairs of material number and count: two of material 3, then an empty pair, then one of
        // material 4. The empty pair ends the list, so material 4 stays at 0 and the ingredients
        // quest counts 2, not 3.
        const int pairs[6] = {3, 2, 0, 5, 4, 1};
        for (int i = 0; i < 6; ++i) record.m_iLevelReward[i] = pairs[i];
        data->setCurrentLevelData(record);
        CompleteGameLayer* end = OpenEndBoard({.index = c.index, .newest = c.newest, .reward = 40});
        ASSERT_NE(end, nullptr);
        harness_.wait(1.0);
        // Stock is indexed from 0 while the reward numbers materials from 1, so material 3 is
        // found at index 2.
        EXPECT_EQ(data->getMaterialNum(2), c.stock);
        EXPECT_EQ(data->getMaterialNum(3), 0);
        EXPECT_EQ(data->getDailyLevelQuest(MissionQuestIngredients), c.stock);
        // The quest has the reward's 40 coins although neither Next nor Close has been pressed,
        // and a replay counts them as well.
        EXPECT_EQ(data->getDailyLevelQuest(MissionQuestCoins), 40);
        Sprite* icon = FindPicture(end->Board(), "OrderShop/Order2_Material_3.png");
        EXPECT_EQ(icon != nullptr, c.shown);
        if (icon) {
            EXPECT_FLOAT_EQ(icon->getPositionX(), 200);
            EXPECT_FLOAT_EQ(icon->getPositionY(), 230);
            EXPECT_NE(FindLabel(icon, "x2"), nullptr);
        }
    }
}

TEST_F(EndBoardTest, AChallengeWinShowsTheFlowersAndItsVideoGrantsTheMaterialsAgain) {
    GlobalData* data = GlobalData::instance();
    data->SetChallengeLevel(2, 3);  // the newest challenge level: index 2 is it
    data->SetChallengeLevel(1, 2);  // two flowers left
    LevelData record;
    record.m_iLevelReward[0] = 2;
    record.m_iLevelReward[1] = 3;
    data->setCurrentLevelData(record);
    const int won = data->GetChallengeLevel(4);
    CompleteGameLayer* end = OpenEndBoard({.index = 2, .newest = 9, .reward = 0, .mode = ModeChallenge});
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(data->GetChallengeLevel(2), 4);
    EXPECT_EQ(data->GetChallengeLevel(4), won + 1);
    Node* back = end->Board()->getChildByTag(CompleteGameLayer::kFlowerBackTag);
    ASSERT_NE(back, nullptr);
    // Two flowers are left, so the first two show movement 0 and the third, spent one shows
    // movement 2. The flowers' tags run from 1 to 3, hence the i - 1.
    const int movements[3] = {0, 0, 2};
    for (int i = 1; i <= 3; ++i) {
        auto* flower = dynamic_cast<Armature*>(back->getChildByTag(i));
        ASSERT_NE(flower, nullptr);
        EXPECT_EQ(flower->getAnimation()->getCurrentMovementIndex(), movements[i - 1]) << i;
    }
    // A challenge win brings no coin reward here, so there is no reward label, and code that uses
    // it has to allow for null.
    EXPECT_EQ(end->RewardLabel(), nullptr);
    harness_.wait(1.0);
    EXPECT_EQ(data->getMaterialNum(1), 3);
    ASSERT_TRUE(end->DoubleCoinsOffered());
    harness_.wait(0.6);
    Answer("GetVideoADPlayStatus", "1");
    ASSERT_TRUE(Press(kDouble));
    harness_.wait(0.6);
    // In challenge mode the video grants the materials one more time, 3 + 3 = 6, where the coin
    // reward would be tripled.
    EXPECT_EQ(data->getMaterialNum(1), 6);
    EXPECT_EQ(data->getDailyLevelQuest(MissionQuestIngredients), 6);
    EXPECT_EQ(FakeJava::instance().countCalls("PlayVideoAD"), 1u);
    ASSERT_TRUE(Press(kNext));
    harness_.wait(1.0);
    // Next after a challenge win leads back to the map and not into another level, so no match
    // board is running at the end.
    EXPECT_EQ(data->getWindowType(), WindowTypeLevelBoard);
    harness_.wait(1.5);
    EXPECT_EQ(RunningBoard(), nullptr);
}

TEST_F(EndBoardTest, TheInterstitialAndTheAdRemovalDialogFollowTheirLevels) {
    struct Case {
        int index, newest, adShow;
        unsigned interstitials;
        bool dialog;
    } cases[] = {
        {16, 20, 1, 1, true},    // a multiple of 8: the ad-removal dialog 2 s later
        {9, 10, 1, 1, false},    // an odd index below 13: the interstitial alone
        {8, 10, 1, 0, false},    // even, no failed tries
        {16, 20, -1, 0, false},  // ads removed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " of " + std::to_string(c.newest));
        GlobalData::ResetForTests(true);
        GlobalData* data = GlobalData::instance();
        data->SeRateFlag(1);
        data->setAdShow(c.adShow);
        FakeJava::instance().takeCallsJson();
        CompleteGameLayer* end = OpenEndBoard({.index = c.index, .newest = c.newest, .reward = 10});
        ASSERT_NE(end, nullptr);
        // The interstitial comes between 0.3 and 0.4 s after the opening. The last check, at 2.5
        // s, leaves room for the ad-removal dialog 2 s after it.
        harness_.wait(0.3);
        EXPECT_EQ(FakeJava::instance().countCalls("GoogleShowInterstitial"), 0u);
        harness_.wait(0.1);
        EXPECT_EQ(FakeJava::instance().countCalls("GoogleShowInterstitial"), c.interstitials);
        harness_.wait(2.1);
        EXPECT_EQ(dynamic_cast<RemoveAdsLayer*>(end->getChildByTag(CompleteGameLayer::kDialogTag)) != nullptr,
                  c.dialog);
    }
}

TEST_F(EndBoardTest, TheOrderShopsFirstHintHoldsTheMenuAndItsButtonActsAsNext) {
    GlobalData* data = GlobalData::instance();
    data->setOrderTipShow(1);
    const int before = data->getTotalCoin();
    CompleteGameLayer* end = OpenEndBoard({.index = 3, .newest = 4, .reward = 40});
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->OrderShopItem(), nullptr);  // no order-shop button below level 6
    harness_.wait(1.6);
    EXPECT_NE(end->getChildByTag(CompleteGameLayer::kHintCoverTag), nullptr);
    EXPECT_NE(end->getChildByTag(CompleteGameLayer::kHintGuideTag), nullptr);
    // Close and Next are held while the hint is up.
    Press(kClose);
    Press(kNext);
    // The results of the two presses are ignored on purpose: what matters is that neither was
    // counted as a press of the board's menu.
    EXPECT_EQ(end->m_iPressCount, 0);
    ASSERT_TRUE(Press("89/114/1"));
    EXPECT_EQ(end->m_iPressCount, 1);
    // Index 3 with newest 4 is a first win, so the whole 40 is the first part and is credited
    // without a wait.
    EXPECT_EQ(data->getTotalCoin(), before + 40);
}

TEST_F(EndBoardTest, ThreeStarsShineInTurnWithTheirSounds) {
    GlobalData::instance()->SetSoundFlagOfGame(true);
    CompleteGameLayer* end = OpenEndBoard({.stars = 3});
    ASSERT_NE(end, nullptr);
    harness_.dumpAudio();
    // Each call empties the audio log, so it counts only the sounds since the previous call. The
    // second and third star share a sound, and without this the second one would be counted again
    // for the third.
    auto effects = [&](const char* name) {
        const std::string audio = harness_.dumpAudio();
        std::size_t n = 0;
        for (std::size_t at = audio.find(name); at != std::string::npos; at = audio.find(name, at + 1)) ++n;
        return n;
    };
    const double times[3] = {0.7, 1.3, 1.8};
    const char* sounds[3] = {"StarShin1", "StarShin2", "StarShin2"};
    double now = 0;
    for (int i = 0; i < 3; ++i) {
        // `now` holds the time already waited. For the second star, 1.3 - 0.75 - 0.05 = 0.5 s
        // leads to 1.25 s, where its sound must be missing; 0.1 s later it must have played
        // exactly once.
        harness_.wait(times[i] - now - 0.05);
        EXPECT_EQ(effects(sounds[i]), 0u) << i;
        harness_.wait(0.1);
        EXPECT_EQ(effects(sounds[i]), 1u) << i;
        now = times[i] + 0.05;
    }
}

TEST_F(EndBoardTest, TheOrderShopButtonCountsTheServableOrdersByTheFramesShape) {
    // The taller frame has four order slots and the shorter one three. Since movements count from
    // 0, four servable orders show movement 3 and three show movement 2.
    struct Case {
        int width, height;
        int movement;  // of the badge: servable orders - 1 (no order waits: every slot is servable)
    } cases[] = {{720, 1512, 3}, {720, 1280, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        GlobalData* data = GlobalData::instance();
        data->SetFrameSize(c.width, c.height);
        // Slot 0 holds an order of a drink in stock; the shop gives the empty slots their waits.
        data->setFoodBillData(0, 0, 1);
        data->setFoodBillData(0, 1, 3);
        data->setFoodTotalData(3, 1);
        CompleteGameLayer* end = OpenEndBoard({.index = 8, .newest = 10});
        ASSERT_NE(end, nullptr);
        ASSERT_NE(end->OrderShopItem(), nullptr);
        auto* badge =
            dynamic_cast<Armature*>(end->OrderShopItem()->getChildByTag(CompleteGameLayer::kOrderBadgeTag));
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->getAnimation()->getCurrentMovementIndex(), c.movement);
        // The order shop opens over the end board and has it recount as it closes.
        harness_.wait(1.5);
        ASSERT_TRUE(Press("89/10/20/5"));
        EXPECT_EQ(data->getWindowType(), WindowTypeEnterLevel);
        ASSERT_NE(end->getChildByTag(CompleteGameLayer::kDialogTag), nullptr);
        // The badge is removed by hand so that finding one after the shop closes proves a recount.
        end->OrderShopItem()->removeChildByTag(CompleteGameLayer::kOrderBadgeTag);
        ASSERT_TRUE(Press("89/800/1/1/1"));
        harness_.wait(0.4);
        EXPECT_EQ(end->getChildByTag(CompleteGameLayer::kDialogTag), nullptr);
        auto* after =
            dynamic_cast<Armature*>(end->OrderShopItem()->getChildByTag(CompleteGameLayer::kOrderBadgeTag));
        ASSERT_NE(after, nullptr);
        // The shop has given the empty slots their waits, so only the order in slot 0 can still be
        // served: 1 - 1 = movement 0.
        EXPECT_EQ(after->getAnimation()->getCurrentMovementIndex(), 0);
        // GlobalData carries over to the next case, so the waits are cleared there; otherwise its
        // slots would not all count as servable.
        for (int slot = 0; slot < 4; ++slot) data->setBillCreateTime(slot, 1, 0);
    }
}

TEST_F(EndBoardTest, UnlimitedLivesFromTheBoardStartANewWindowUnlessALongerOneRuns) {
    // The running window began 100 s ago. Of 600 s, 500 are left, less than the 1800 granted, so a
    // new window starts now; of 3600 s, 3500 are left, so that window keeps its length and start.
    struct Case {
        unsigned int running;  // length of the window running at the grant; 0 for none
        unsigned int length, startAgo;
    } cases[] = {{0, 1800, 0}, {600, 1800, 0}, {3600, 3600, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.running);
        GlobalData* data = GlobalData::instance();
        // The checks compare start times exactly, which works because nothing waits between this
        // reading and the grant.
        const unsigned int now = static_cast<unsigned int>(Clock::instance().now());
        if (c.running > 0) {
            data->setLifeInfiniteRecord(now - 100);
            data->setLifeLimitTime(c.running);
        }
        CompleteGameLayer* end = OpenEndBoard({});
        ASSERT_NE(end, nullptr);
        // A life count of -1 stands for unlimited lives, with the length of the window in seconds
        // beside it.
        end->UpdateLifeNum(-1, 1800);
        EXPECT_EQ(data->getLifeNum(), -1);
        EXPECT_EQ(data->getLifeLimitTime(), c.length);
        EXPECT_EQ(data->getLifeInfiniteRecord(), now - c.startAgo);
    }
}

TEST_F(EndBoardTest, TheAdRemovalPackBoughtOverTheEndBoardArrivesOnceWhenTheStoreCompletesIt) {
    GlobalData* data = GlobalData::instance();
    data->setAdShow(1);
    CompleteGameLayer* end = OpenEndBoard({});
    ASSERT_NE(end, nullptr);
    harness_.wait(0.5);
    end->VipButtonCall(nullptr);
    const int boosters = data->getSpecialToolNum(0);
    ASSERT_TRUE(Press("89/800/1/1/111"));
    // Pressing Buy delivers nothing by itself. The pack arrives only with the store's completion,
    // so the booster count must not have moved yet.
    EXPECT_EQ(data->getSpecialToolNum(0), boosters);
    harness_.wait(2.0);  // the simulated store completes the purchase after 1 s
    EXPECT_EQ(data->getSpecialToolNum(0), boosters + 1);
    EXPECT_EQ(data->getAdShow(), -1);
    // Waits past the store-wait overlay's own end, so that neither it nor a late store answer can
    // deliver the pack again.
    harness_.wait(6.0);
    EXPECT_EQ(data->getSpecialToolNum(0), boosters + 1);
    EXPECT_EQ(Text(end->CoinTotalLabel()), std::to_string(data->getTotalCoin()));
}
