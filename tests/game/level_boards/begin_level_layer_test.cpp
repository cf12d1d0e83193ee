// The pre-level board over a real board scene, driven as a player would: what it shows for the
// level, Play and Close, the lives check, the challenge entry fee, and the retry form with its
// life charge, loss animations and the stuck offer.
#include "game/level_boards/begin_level_layer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/java_side.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"
#include "engine/services/clock.h"
#include "engine/testing/fake_java.h"
#include "game/level_dialogs/target_show_layer.h"
#include "game/shell/loading_transform_layer.h"
#include "game/shop/life_buy_layer.h"
#include "game/shop/purchases.h"
#include "game/shop/shop_layer_table.h"
#include "game/shop/super_value_layer.h"
#include "tests/game/board/board_frame_env.h"

using namespace engine;

namespace {

// Every node under `node` (itself included) for which `match` holds.
template <class Match>
int CountNodes(Node* node, Match match) {
    // A null root counts as 0, so the result of a lookup can be passed straight in. Some tests use
    // this walk as a search: their match stores the node it wants and returns false, which leaves
    // the last matching node in the variable.
    if (!node) return 0;
    int count = match(node) ? 1 : 0;
    for (Node* child : node->getChildren()) count += CountNodes(child, match);
    return count;
}

int CountArmatures(Node* node, const std::string& name) {
    return CountNodes(node, [&](Node* n) {
        auto* a = dynamic_cast<Armature*>(n);
        return a && a->getArmatureName() == name;
    });
}

}  // namespace

// Opens real board scenes through the frame fixture and finds the pre-level board on them. In the
// press paths of these tests, 1/5/10 is Play and 1/5/11 Close, while 77/1/2 and 77/1/1 are the
// stuck offer's Buy and close.
class BeginLevelTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // The Java side is built on harness_, so it can only come after the base SetUp, and
        // TearDown drops it before the base takes the harness down.
        java_.emplace(harness_);
        for (const char* name : {"HardLevel_RewardTipAnimation", "ChallengeFlowerLife", "ClockAnimation",
                                 "Game_Retry_LifeBroken", "BeginLayerTool"}) {
            ArmatureDataManager::instance().addArmatureFileInfo(std::string(name) + ".ExportJson");
        }
    }
    void TearDown() override {
        java_.reset();
        FrameTest::TearDown();
    }

    // The target panel takes the same DialogTag after Play, so the cast matters: null here means
    // the pre-level board is gone, not that the tag is empty.
    static BeginLevelLayer* Begin(PlayingGameScene* board) {
        return board ? dynamic_cast<BeginLevelLayer*>(board->getChildByTag(DialogTag)) : nullptr;
    }
    // Gives null while the board has no menu, as when the stuck offer holds the buttons back.
    static Node* Item(BeginLevelLayer* begin, int tag) {
        return begin && begin->GetMenu() ? begin->GetMenu()->getChildByTag(tag) : nullptr;
    }
    // A path that can't be pressed fails the test but doesn't stop it, so calls the rest depends
    // on are wrapped in ASSERT_TRUE. A press expected to have no effect must still find its
    // button.
    bool Press(const std::string& path) {
        std::string error;
        const bool ok = harness_.press(path, &error);
        EXPECT_TRUE(ok) << path << ": " << error;
        return ok;
    }
    static std::size_t Calls(const char* method) { return FakeJava::instance().countCalls(method); }
    // The first integer argument of each call of `method` since the record was last cleared.
    static std::vector<int> FirstArgs(const char* method) {
        std::vector<int> args;
        for (const FakeJava::Call& call : FakeJava::instance().calls()) {
            // Calls without arguments, or whose first argument is not an int, are left out, so the
            // result can be shorter than the count from Calls.
            if (call.method == method && !call.args.empty() && std::holds_alternative<int>(call.args[0]))
                args.push_back(std::get<int>(call.args[0]));
        }
        return args;
    }
    bool OnLoadingScene() const {
        Scene* scene = harness_.runningScene();
        if (!scene) return false;
        for (Node* child : scene->getChildren())
            if (dynamic_cast<LoadingTransformLayer*>(child)) return true;
        return false;
    }
    // A retry board of level `index` (newest `newest`), reached as the board does after a loss.
    PlayingGameScene* OpenRetry(int index, int newest, int windowType = WindowTypeRelifeFail) {
        // The window type has to be set before the board opens, because it decides between the
        // entry form and the retry form. index counts from 0 and newest from 1: index 19 with
        // newest 20 is the newest level itself.
        GlobalData::instance()->setWindowType(windowType);
        return Open(Level("1,10"), index, newest);
    }
    // Challenge slot `slot` of a list of twelve, in the challenge state that is set.
    PlayingGameScene* OpenChallenge(int slot) {
        WriteLevelList(root_ / "ChallengeLevel" / "LevelOfChallengeGuanKa.plist", 12, Level("1,10"));
        // Mode and slot are global state that has to stand before the scene is created. The mode
        // outlives the board, so tests that open a challenge set ModeNormal again at their end.
        GlobalData::instance()->SetModeOfGame(ModeChallenge);
        GlobalData::instance()->setCurrentLevel(slot);
        engine::Scene* scene = PlayingGameScene::scene();
        if (!scene) return nullptr;
        auto* board = dynamic_cast<PlayingGameScene*>(scene->getChildByTag(MainLayerTag));
        harness_.runScene(scene);
        return board;
    }
    // The retry board of newest level 20 (3 lives) whose attempt brings the stuck offer, once
    // the offer has grown in; `attemptsBefore` + 1 is a multiple of 3.
    BeginLevelLayer* OpenStuckOffer(int attemptsBefore) {
        // The retry form charges one life as it opens, so tests that use this helper see 2 lives
        // afterwards. The retry also counts the attempt: 2 before makes this the third, 5 before
        // the sixth.
        GlobalData::instance()->setLifeNum(3);
        GlobalData::instance()->setDynamicDifficult(attemptsBefore);
        BeginLevelLayer* begin = Begin(OpenRetry(19, 20));
        harness_.wait(1.4);
        // Null when the offer did not come, so a single ASSERT_NE in the caller covers both the
        // board and the offer.
        return begin && begin->getChildByTag(BeginLevelLayer::kStuckOfferTag) ? begin : nullptr;
    }
    // Optional so that SetUp and TearDown control its lifetime, also when a test runs them again
    // between two cases.
    std::optional<pelmora::JavaSide> java_;
};

TEST_F(BeginLevelTest, TheBoardShowsTheLevelNumberOnTheArtOfItsDifficulty) {
    struct Case {
        int index, hard;
        const char* picture;
        const char* font;
        int offset;  // the number's x beyond half the board's width
        bool back;
    } cases[] = {
        {999, 0, "QV_Select_Board.png", "Select_Font_LevelNum.fnt", 54, true},
        {1000, 1, "QV_Select_Board_2.png", "Select_Font_LevelNum_2.fnt", 60, false},
        {10000, 2, "QV_Select_Board_3.png", "Select_Font_LevelNum_3.fnt", 75, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        GlobalData::instance()->setHardLevel(c.hard);
        PlayingGameScene* board = Open(Level("1,10"), c.index, c.index + 5);
        BeginLevelLayer* begin = Begin(board);
        ASSERT_NE(begin, nullptr);
        auto* picture = dynamic_cast<Sprite*>(begin->GetBoard());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getPictureName(), c.picture);
        EXPECT_FLOAT_EQ(picture->getScaleX(), 0);  // it grows in with the entrance
        Label* number = nullptr;
        // Used as a search by font: the match returns false and the count is dropped.
        CountNodes(picture, [&](Node* n) {
            if (auto* label = dynamic_cast<Label*>(n); label && label->getBMFontFilePath() == c.font)
                number = label;
            return false;
        });
        ASSERT_NE(number, nullptr);
        // The index counts from 0 and the display from 1, so index 999 reads 1000. The level count
        // record below holds the same number from 1.
        EXPECT_EQ(number->getString(), std::to_string(c.index + 1));
        EXPECT_FLOAT_EQ(number->getPositionX(), static_cast<float>(begin->m_iHalfWidth + c.offset));
        const int backs = CountNodes(picture, [](Node* n) {
            auto* s = dynamic_cast<Sprite*>(n);
            return s && s->getPictureName() == "QV_Select_BoardBack.png";
        });
        EXPECT_EQ(backs, c.back ? 1 : 0);
        EXPECT_EQ(GlobalData::instance()->GetLevelCountResult(LevelCountLevelId), c.index + 1);
        harness_.wait(1.0);
        EXPECT_FLOAT_EQ(picture->getScaleX(), 1.0f);
    }
}

TEST_F(BeginLevelTest, TargetsStandInARowAndAMissingCountIsOneSlot) {
    struct Case {
        const char* targets;
        int icons;
        // For one target, left is 220 - 20 - 35 = 165 and the icon stands at 215. For three, left
        // is 95 and the icons stand at 145, 215 and 285, so the row stays centred on the same x.
        float firstX;  // left + 50, left = board width / 2 - 20 - 35 n
    } cases[] = {{"1,10", 1, 220 - 20 - 35 + 50}, {"1,10,2,10,3,10", 3, 220 - 20 - 105 + 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targets);
        PlayingGameScene* board = Open(Level(c.targets), 9, 12);
        BeginLevelLayer* begin = Begin(board);
        ASSERT_NE(begin, nullptr);
        Node* picture = begin->GetBoard();
        // Goes through tags 0 to 2 in both cases, so with a single target it also checks that no
        // second or third icon was made.
        for (int i = 0; i < 3; ++i) {
            Node* icon = picture->getChildByTag(i);
            EXPECT_EQ(icon != nullptr, i < c.icons) << i;
            if (icon) {
                EXPECT_FLOAT_EQ(icon->getPositionX(), c.firstX + 70.0f * static_cast<float>(i));
                EXPECT_FLOAT_EQ(icon->getPositionY(), 380);
            }
        }
    }
}

TEST_F(BeginLevelTest, PlayStartsTheLevelAndCloseReturnsToTheMap) {
    PlayingGameScene* board = Open(Level("1,10"), 9, 12);
    BeginLevelLayer* begin = Begin(board);
    ASSERT_NE(begin, nullptr);
    // Before the entrance the button is not there to be touched.
    EXPECT_FALSE(harness_.tapNode(Item(begin, BeginLevelLayer::kPlayTag)));
    harness_.wait(1.0);
    ASSERT_TRUE(Press("88/102/1/5/10"));
    Press("88/102/1/5/10");  // a second press while the board slides away does nothing
    EXPECT_EQ(Begin(board), begin);
    // The board needs about a third of a second to leave. The target panel then takes its place
    // under the same tag, and the level's own checks start running after the panel's time.
    harness_.wait(0.36);
    EXPECT_EQ(Begin(board), nullptr);
    EXPECT_NE(dynamic_cast<TargetShowLayer*>(board->getChildByTag(DialogTag)), nullptr);
    EXPECT_EQ(GlobalData::instance()->GetLevelCountResult(LevelCountCurrentLife), 5);
    harness_.wait(3.1);
    EXPECT_TRUE(Scheduled("PlayingGameScene::Check_Fruit_Cut"));

    // Set again before the second opening, so that WindowTypeLevelBoard after Close can only have
    // come from this run.
    GlobalData::instance()->setWindowType(WindowTypeEnterLevel);
    board = Open(Level("1,10"), 9, 12);
    ASSERT_NE(Begin(board), nullptr);
    harness_.wait(1.0);
    ASSERT_TRUE(Press("88/102/1/5/11"));
    EXPECT_EQ(GlobalData::instance()->getWindowType(), WindowTypeLevelBoard);
    harness_.wait(0.35);
    EXPECT_TRUE(OnLoadingScene());
}

TEST_F(BeginLevelTest, PlayWithoutLivesOpensTheLivesDialogAndItsCloseMayBringTheWelcomePack) {
    struct Case {
        const char* name;
        int welcomeFlag;
        bool pack;
    } cases[] = {{"no welcome pack", 0, false}, {"welcome pack due", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalData* data = GlobalData::instance();
        data->setWindowType(WindowTypeEnterLevel);
        data->setLifeNum(0);
        data->setWelcomePackFlag(c.welcomeFlag);
        PlayingGameScene* board = Open(Level("1,10"), 9, 12);
        BeginLevelLayer* begin = Begin(board);
        ASSERT_NE(begin, nullptr);
        harness_.wait(1.0);
        ASSERT_TRUE(Press("88/102/1/5/10"));
        // The lives dialog hangs under the pre-level board, not under the scene's board, and the
        // welcome pack later uses the same tag. The type of the child therefore tells which of the
        // two is open.
        auto* lives = dynamic_cast<LifeBuyLayer*>(begin->getChildByTag(BeginLevelLayer::kSideDialogTag));
        ASSERT_NE(lives, nullptr);
        EXPECT_EQ(lives->WindowType(), WindowTypeLevelBoard);
        // The lives count is recorded by the Play press even when the level does not start.
        EXPECT_EQ(data->GetLevelCountResult(LevelCountCurrentLife), 0);
        EXPECT_EQ(begin->GetBoard()->getNumberOfRunningActions(), 0u);  // nothing leaves
        ASSERT_TRUE(Press("88/102/8/1/1/3"));
        harness_.wait(0.5);  // the dialog's board pops away first
        EXPECT_EQ(
            dynamic_cast<SuperValueLayer*>(begin->getChildByTag(BeginLevelLayer::kSideDialogTag)) != nullptr,
            c.pack);
        EXPECT_EQ(Begin(board), begin);  // the board stays for the next Play
        data->setLifeNum(5);
    }
}

TEST_F(BeginLevelTest, AChallengeRunWithoutFreeRunsAsksItsEntryFee) {
    struct Case {
        int runsLeft;
        // The fee is 800 coins at 0 and -1 runs left and 1200 at -2: 1000 - 800 = 200, 900 - 800 =
        // 100, 1300 - 1200 = 100. With 799 coins the player is one short, so the shop opens
        // instead.
        int coins;
        const char* picture;
        int coinsAfter;  // -1: the coin shop opens and nothing is paid
    } cases[] = {
        {0, 1000, "ChallengeLevel/GetChallengeNum_Btn_Coin_0.png", 200},
        {-1, 900, "ChallengeLevel/GetChallengeNum_Btn_Coin_2.png", 100},
        {-2, 1300, "ChallengeLevel/GetChallengeNum_Btn_Coin_4.png", 100},
        {0, 799, "ChallengeLevel/GetChallengeNum_Btn_Coin_0.png", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runsLeft * 10000 + c.coins);
        GlobalData* data = GlobalData::instance();
        data->setWindowType(WindowTypeEnterLevel);
        // Entry 1 is the number of flowers left and entry 6 the free runs left, which goes below 0
        // as paid runs add up.
        data->SetChallengeLevel(1, 3);
        data->SetChallengeLevel(2, 1);
        data->SetChallengeLevel(6, c.runsLeft);
        // setTotalCoin adds its argument to the balance, so the difference is passed to arrive at
        // exactly c.coins.
        data->setTotalCoin(c.coins - data->getTotalCoin());
        PlayingGameScene* board = OpenChallenge(0);
        BeginLevelLayer* begin = Begin(board);
        ASSERT_NE(begin, nullptr);
        EXPECT_TRUE(begin->EntryFeeDue());
        auto* play = dynamic_cast<MenuItemImage*>(Item(begin, BeginLevelLayer::kPlayTag));
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->getDumpName(), c.picture);
        EXPECT_EQ(CountArmatures(begin->GetBoard(), "ChallengeFlowerLife"), 3);
        harness_.wait(1.0);
        ASSERT_TRUE(Press("88/102/1/5/10"));
        if (c.coinsAfter < 0) {
            // Too few coins: the balance is untouched, the shop opens on the pre-level board, and
            // that board stays for another try. The press at the end of this branch closes the
            // shop before the next case.
            EXPECT_EQ(data->getTotalCoin(), c.coins);
            EXPECT_EQ(data->getWindowType(), WindowTypeRelifeFail);
            ASSERT_NE(dynamic_cast<ShopLayerTable*>(begin->getChildByTag(ShopLayerTableTag)), nullptr);
            EXPECT_EQ(Begin(board), begin);
            Press("88/102/105/1/1");
        } else {
            EXPECT_EQ(data->getTotalCoin(), c.coinsAfter);
            EXPECT_EQ(data->GetLevelCountResult(LevelCountChallengeTime), c.runsLeft);
            harness_.wait(0.4);
            EXPECT_EQ(Begin(board), nullptr);
        }
    }
    GlobalData::instance()->SetModeOfGame(ModeNormal);
}

TEST_F(BeginLevelTest, ARetryChargesTheLostAttemptsLifeAndPlaysItsLoss) {
    struct Case {
        const char* name;
        int lives;
        // Three lives become two, but unlimited lives (-1) are not charged, and 0 stays 0: going
        // one lower would turn an empty stock into unlimited lives.
        int livesAfter;
        bool regenerationRestarts;
        int brokenLives;  // the life animation
    } cases[] = {
        {"full stock", 5, 4, true, 1},
        {"some lives", 3, 2, false, 1},
        {"unlimited lives", -1, -1, false, 0},
        {"no lives", 0, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalData* data = GlobalData::instance();
        data->setLifeNum(c.lives);
        if (c.lives == -1) {
            // Starts the unlimited window now, with an hour to run. Without a live window, -1
            // would be turned into a full stock and charged.
            data->setLifeInfiniteRecord(static_cast<unsigned int>(Clock::instance().now()));
            data->setLifeLimitTime(3600);
        }
        // A marker value: if it is still 1 after opening, the regeneration clock was left alone.
        // It restarts when a full stock loses its first life; at 3 lives the clock keeps its old
        // start.
        data->setTimeRecord(1u);
        PlayingGameScene* board = OpenRetry(10, 20);  // an older level: no attempt is counted
        BeginLevelLayer* begin = Begin(board);
        ASSERT_NE(begin, nullptr);
        EXPECT_EQ(data->getLifeNum(), c.livesAfter);
        EXPECT_EQ(data->getTimeRecord() != 1u, c.regenerationRestarts);
        harness_.wait(0.85);  // the entrance at 0.5 s, the loss 0.3 s later
        EXPECT_EQ(CountArmatures(begin->GetBoard(), "Game_Retry_LifeBroken"), c.brokenLives);
        // The attempt's record goes out with the lives left.
        const std::string life = "\"Current_Life\":" + std::to_string(c.livesAfter);
        bool sent = false;
        for (const FakeJava::Call& call : FakeJava::instance().calls()) {
            if (call.method == "LevelResultCount" && call.args.size() == 2 &&
                std::get<std::string>(call.args[1]).find(life) != std::string::npos)
                sent = true;
        }
        EXPECT_TRUE(sent);
        // Empties the record so the next case can't find its life count in a report sent by this
        // one.
        FakeJava::instance().takeCallsJson();
        data->setLifeLimitTime(0);
    }
}

TEST_F(BeginLevelTest, UnlimitedLivesWhoseWindowRanOutBecomeAFullStockBeforeTheCharge) {
    GlobalData* data = GlobalData::instance();
    data->setLifeNum(-1);
    // The window of 3600 s began 4000 s ago, so it ended 400 s before the board opens. The stock
    // is first filled to its maximum and then charged one life, and both window values go back to
    // 0.
    data->setLifeInfiniteRecord(static_cast<unsigned int>(Clock::instance().now() - 4000));
    data->setLifeLimitTime(3600);
    OpenRetry(10, 20);
    EXPECT_EQ(data->getLifeNum(), data->getLifeMax() - 1);
    EXPECT_EQ(data->getLifeLimitTime(), 0u);
    EXPECT_EQ(data->getLifeInfiniteRecord(), 0u);
}

TEST_F(BeginLevelTest, AChallengeRetryBreaksOneFlower) {
    GlobalData* data = GlobalData::instance();
    data->setWindowType(WindowTypeBeginToolBuy);
    // Two flowers are left, so flower 2 is still whole (movement 0) and flower 3 already stands in
    // movement 2. The retry breaks the highest one left and takes the count from 2 to 1.
    data->SetChallengeLevel(1, 2);
    data->SetChallengeLevel(2, 3);
    BeginLevelLayer* begin = Begin(OpenChallenge(9));
    ASSERT_NE(begin, nullptr);
    // The record is emptied after opening, so the single UmengPressCount below belongs to the
    // breaking flower and not to the board's creation.
    FakeJava::instance().takeCallsJson();
    Node* back = begin->GetBoard()->getChildByTag(BeginLevelLayer::kFlowerBackTag);
    ASSERT_NE(back, nullptr);
    auto* second = dynamic_cast<Armature*>(back->getChildByTag(2));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getAnimation()->getCurrentMovementIndex(), 0);
    EXPECT_EQ(dynamic_cast<Armature*>(back->getChildByTag(3))->getAnimation()->getCurrentMovementIndex(), 2);
    harness_.wait(0.85);
    EXPECT_EQ(back->getChildByTag(2), nullptr);  // the second flower broke
    EXPECT_EQ(data->GetChallengeLevel(1), 1);
    EXPECT_EQ(Calls("UmengPressCount"), 1u);
    data->SetModeOfGame(ModeNormal);
}

TEST_F(BeginLevelTest, TheStuckOfferComesOnEveryThirdFailedAttemptOfTheNewestLevel) {
    struct Case {
        const char* name;
        int newest;
        // The offer needs the attempt count after this loss to be a multiple of 3: 2 + 1 and 5 + 1
        // qualify, 1 + 1 and 3 + 1 do not. It also needs newest level 15 or more and over 300 s
        // since it was last shown.
        int attemptsBefore;
        int shownAgo;  // seconds since the offer was last shown
        bool offer;
    } cases[] = {
        {"second attempt", 20, 1, 1000, false}, {"third attempt", 20, 2, 1000, true},
        {"fourth attempt", 20, 3, 1000, false}, {"below level 15", 14, 2, 1000, false},
        {"shown 300 s ago", 20, 5, 300, false}, {"shown 301 s ago", 20, 5, 301, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalData* data = GlobalData::instance();
        data->setLifeNum(3);
        data->setDynamicDifficult(c.attemptsBefore);
        // Slot 2 holds the time the offer was last shown; when the offer comes, it is set to the
        // current time, which starts the 300 s again.
        data->setCinemaOverTime(2, static_cast<int>(Clock::instance().now()) - c.shownAgo);
        PlayingGameScene* board = OpenRetry(c.newest - 1, c.newest);
        BeginLevelLayer* begin = Begin(board);
        ASSERT_NE(begin, nullptr);
        // The attempt is counted whether or not the offer comes.
        EXPECT_EQ(data->getDynamicDifficult(), c.attemptsBefore + 1);
        EXPECT_EQ(begin->GetMenu() == nullptr, c.offer);  // the buttons wait for the offer
        harness_.wait(1.05);
        EXPECT_EQ(begin->getChildByTag(BeginLevelLayer::kStuckOfferTag) != nullptr, c.offer);
        if (c.offer) {
            // The offer's record opens with the newest level, the attempt count and the lives
            // left, which are 3 - 1 = 2 after the charge.
            EXPECT_EQ(data->GetBillCountResult(0), c.newest);
            EXPECT_EQ(data->GetBillCountResult(1), c.attemptsBefore + 1);
            EXPECT_EQ(data->GetBillCountResult(2), 2);
            EXPECT_LE(static_cast<int>(Clock::instance().now()) - data->getCinemaOverTime(2), 1);
        }
    }
}

TEST_F(BeginLevelTest, TheStuckOffersBuyAsksTheStoreOnceAndGrantsNothingByItself) {
    GlobalData* data = GlobalData::instance();
    BeginLevelLayer* begin = OpenStuckOffer(2);
    ASSERT_NE(begin, nullptr);
    std::string error;
    // With no answer from the store, the request stays open and just the board's own waiting time
    // can end it.
    ASSERT_TRUE(java_->setAnswer("BillPayButtonCall", "silent", &error)) << error;  // no report comes
    const int coins = data->getTotalCoin();
    const int boosters = data->getToolNum(1);
    FakeJava::instance().takeCallsJson();
    ASSERT_TRUE(Press("88/102/77/1/2"));
    harness_.wait(1.0);
    Press("88/102/77/1/2");  // while the store answers: nothing more
    EXPECT_EQ(FirstArgs("BillPayButtonCall"), std::vector<int>{ProductStuckPack});
    // Counts the Buys that reached the store: the press made during the wait is not in it, the one
    // after the wait is.
    EXPECT_EQ(data->GetBillCountResult(12), 1);
    EXPECT_EQ(data->getTotalCoin(), coins);
    EXPECT_EQ(data->getToolNum(1), boosters);
    // The one life missing from 3 is the charge of the retry, not an effect of the Buy.
    EXPECT_EQ(data->getLifeNum(), 2);
    // Together with the second before it, 7 s have passed since the first Buy.
    harness_.wait(6.0);
    Press("88/102/77/1/2");  // the wait is over: a new Buy asks again
    EXPECT_EQ(FirstArgs("BillPayButtonCall"), (std::vector<int>{ProductStuckPack, ProductStuckPack}));
    EXPECT_EQ(data->GetBillCountResult(12), 2);
}

TEST_F(BeginLevelTest, TheStuckPackArrivesOnceWhenTheStoreCompletesItAndNotWhenItIsCancelled) {
    struct Case {
        const char* answer;
        int coins, hammers, arrows;
        unsigned lifeSeconds;
    } cases[] = {{"complete", 5500, 2, 2, 7200}, {"cancel", 0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Gives each answer a fresh fixture, so coins, boosters or a pending request from the
        // completed case can't reach the cancelled one.
        TearDown();
        SetUp();
        purchases::ResetForTests();  // no request left waiting by another game in this process
        GlobalData* data = GlobalData::instance();
        ASSERT_NE(OpenStuckOffer(2), nullptr);
        std::string error;
        ASSERT_TRUE(java_->setAnswer("BillPayButtonCall", c.answer, &error)) << error;
        // Taken after the offer has opened and before Buy, so the differences checked below come
        // from the store's answer alone.
        const int coins = data->getTotalCoin();
        const int hammers = data->getToolNum(ToolHammer);
        const int arrows = data->getSpecialToolNum(0);
        const unsigned life = data->getLifeLimitTime();
        ASSERT_TRUE(Press("88/102/77/1/2"));
        harness_.wait(0.9);
        EXPECT_EQ(data->getTotalCoin(), coins);  // nothing before the store's answer
        harness_.wait(0.3);
        // The store answered: its overlay is gone, and the board takes a Buy again.
        EXPECT_EQ(Begin(RunningBoard())->getChildByTag(purchases::kStoreWaitTag), nullptr);
        // Compares with the amounts from before Buy, so it can be run twice: once after the answer
        // and again after the repeated report. In the cancel case the expected differences are 0,
        // which means nothing was granted.
        const auto expectGoods = [&] {
            EXPECT_EQ(data->getTotalCoin(), coins + c.coins);
            EXPECT_EQ(data->getToolNum(ToolHammer), hammers + c.hammers);
            EXPECT_EQ(data->getSpecialToolNum(0), arrows + c.arrows);
            EXPECT_EQ(data->getLifeLimitTime(), life + c.lifeSeconds);
        };
        expectGoods();
        // The same report again grants nothing more.
        purchases::ReportPurchase(ProductStuckPack, true);
        // In the cancelled case the report above claims success after the fact, and it must bring
        // nothing either. The long wait leaves time for a late grant to show.
        harness_.wait(7.0);
        expectGoods();
    }
}

TEST_F(BeginLevelTest, ClosingTheStuckOfferSendsItsRecordOnceAndBringsTheButtons) {
    GlobalData* data = GlobalData::instance();
    BeginLevelLayer* begin = OpenStuckOffer(5);
    ASSERT_NE(begin, nullptr);
    FakeJava::instance().takeCallsJson();
    ASSERT_TRUE(Press("88/102/77/1/1"));
    // Calls the handler directly while the offer is still shrinking, so a guard in the close
    // itself is what keeps the record from going out twice.
    begin->BonusCloseCallBack(nullptr);  // a second close while it shrinks: nothing more
    EXPECT_EQ(FirstArgs("LevelResultCount"), std::vector<int>{LevelReportStuckOffer});
    // A reference into the fake's record, read before anything else can add to it or empty it.
    const FakeJava::Call& sent = FakeJava::instance().calls().back();
    EXPECT_NE(std::get<std::string>(sent.args.at(1)).find("\"Press_Quit\":1"), std::string::npos);
    EXPECT_EQ(data->GetBillCountResult(11), 0);  // set back once sent
    harness_.wait(0.35);
    EXPECT_EQ(begin->getChildByTag(BeginLevelLayer::kStuckOfferTag), nullptr);
    // The menu did not exist while the offer was up; it is made once the offer has gone, and Play
    // can be pressed after the entrance that follows.
    ASSERT_NE(begin->GetMenu(), nullptr);
    harness_.wait(1.0);  // the entrance 0.3 s after the offer went
    ASSERT_TRUE(Press("88/102/1/5/10"));
    harness_.wait(0.4);
    EXPECT_EQ(Begin(RunningBoard()), nullptr);
}

TEST_F(BeginLevelTest, ARefusedContinueShowsTheInterstitialByTheNewestLevel) {
    // A newest level of 8 shows the ad on an even draw and 12 shows it without regard to the draw.
    // At level 5, or with WindowTypeBeginToolBuy, none comes.
    struct Case {
        int newest;
        int windowType;
        bool always;  // else only on an even draw
        bool never;
    } cases[] = {
        {8, WindowTypeRelifeFail, false, false},
        {12, WindowTypeRelifeFail, true, false},
        {12, WindowTypeBeginToolBuy, false, true},
        {5, WindowTypeRelifeFail, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newest * 100 + c.windowType);
        GlobalData* data = GlobalData::instance();
        data->setAdShow(1);
        data->setBuyType(0);
        data->setDynamicDifficult(0);
        // Index newest - 2 is the level before the newest, so no attempt is counted and the stuck
        // offer can't delay the entrance this timing relies on.
        PlayingGameScene* board = OpenRetry(c.newest - 2, c.newest, c.windowType);
        ASSERT_NE(Begin(board), nullptr);
        // The entrance is at 0.5 s and the draw 0.3 s later. Stopping at 0.6 s leaves time to seed
        // the generator before the board draws.
        harness_.wait(0.6);
        FakeJava::instance().takeCallsJson();
        // The draw the board makes 0.3 s after its entrance, made here from the same seed.
        const unsigned int seed = static_cast<unsigned int>(c.newest * 7 + c.windowType);
        std::srand(seed);
        const bool even = std::rand() % 2 == 0;
        // Seeded a second time because the test has just used up the first number; the board's
        // draw then gets the same one. An extra rand call before it would break the match.
        std::srand(seed);
        harness_.wait(0.3);
        const bool shown = Calls("GoogleShowInterstitial") == 1;
        if (c.never) {
            EXPECT_FALSE(shown);
        } else if (c.always) {
            EXPECT_TRUE(shown);
            EXPECT_EQ(data->getBuyType(), 0);
        } else {
            EXPECT_EQ(shown, even);
            // An ad that came from the draw leaves 8 in the buy type; the one shown at level 12
            // leaves it at 0.
            EXPECT_EQ(data->getBuyType(), even ? 8 : 0);
        }
    }
}

TEST_F(BeginLevelTest, AHardNewestLevelShowsItsRewardTipByTheEventAndThePass) {
    struct Case {
        // With pass data at 0, hard 1 plays movement 3 or 4 and hard 2 plays 5 or 6, the higher
        // number when another event runs too. With -1 there, the rows give movements 1 and 2.
        int hard, levelEvent, cycle, pass;
        // The movement names are compared letter by letter, and the idle names of 4 and 6 end in
        // daoji where the others end in daiji.
        const char* idle;
        const char* after;
    } cases[] = {
        {1, -1, 0, -1, "Animation1_daiji", "Animation1"}, {2, 0, 2, -1, "Animation2_daiji", "Animation2"},
        {1, 0, 1, 0, "Animation3_daiji", "Animation3"},  // the cake counts as no other event
        {2, -1, 0, 0, "Animation5_daiji", "Animation5"},  {1, 0, 2, 0, "Animation4_daoji", "Animation4"},
        {2, 0, 5, 0, "Animation6_daoji", "Animation6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.after));
        GlobalData* data = GlobalData::instance();
        data->setHardLevel(c.hard);
        data->SetContinueLevel(c.levelEvent);
        // The cycle is moved by a step, and from 5 it starts again at 0.
        if (data->GetContinueLevelNum() >= 5) data->SetContinueLevelNum(0);
        // The setter adds its argument, so the difference is passed: from cycle 2 to 1 that is -1.
        // The assertion after it stops the test if the cycle did not land where the case needs it.
        data->SetContinueLevelNum(c.cycle - data->GetContinueLevelNum());
        ASSERT_EQ(data->GetContinueLevelNum(), c.cycle);
        data->setZeltPassData(0, c.pass);
        BeginLevelLayer* begin = Begin(Open(Level("1,10"), 11, 12));
        ASSERT_NE(begin, nullptr);
        Armature* tip = nullptr;
        CountNodes(begin->GetBoard(), [&](Node* n) {
            if (auto* a = dynamic_cast<Armature*>(n);
                a && a->getArmatureName() == "HardLevel_RewardTipAnimation")
                tip = a;
            return false;
        });
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->getAnimation()->getCurrentMovementID(), c.idle);
        // The tip waits in its idle movement until the entrance at 0.5 s and changes to the full
        // one 0.3 s later.
        harness_.wait(0.85);  // 0.3 s after the entrance
        EXPECT_EQ(tip->getAnimation()->getCurrentMovementID(), c.after);
    }
    // With the difficulty back at 0 the same newest level has no tip at all. This also clears the
    // setting from the last case.
    GlobalData::instance()->setHardLevel(0);
    EXPECT_EQ(CountArmatures(Begin(Open(Level("1,10"), 11, 12))->GetBoard(), "HardLevel_RewardTipAnimation"),
              0);
}

TEST_F(BeginLevelTest, ALevelLostAtTheContinueOfferComesBackInItsRetryForm) {
    PlayingGameScene* board = OpenAndPlay(Level("1,10", "1"), 2, 5);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(Begin(board), nullptr);  // newest level 5: the target panel alone
    DragThrough(board, {0, 8, 16});
    harness_.wait(4.0);                    // the move, then the continue offer lands
    ASSERT_TRUE(Press("88/102/22/10/3"));  // an older level: the first press gives up
    harness_.wait(0.5);
    // Giving up opens a new scene, so the board has to be looked up again; the old pointer serves
    // just for this comparison.
    PlayingGameScene* retry = RunningBoard();
    ASSERT_NE(retry, board);
    BeginLevelLayer* begin = Begin(retry);
    ASSERT_NE(begin, nullptr);
    EXPECT_EQ(begin->WindowType(), WindowTypeRelifeFail);
    // Opening the retry form is what takes the life, from 5 to 4; the continue offer before it
    // takes none.
    EXPECT_EQ(GlobalData::instance()->getLifeNum(), 4);
    const int tips = CountNodes(begin->GetBoard(), [](Node* n) {
        auto* s = dynamic_cast<Sprite*>(n);
        return s && s->getPictureName() == "Game_Retry_Tips.png";
    });
    EXPECT_EQ(tips, 1);
    // A video is ready and lives are left: Play moves aside for the free-booster video.
    auto* play = dynamic_cast<MenuItemImage*>(Item(begin, BeginLevelLayer::kPlayTag));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getDumpName(), "New_RePlayBtn_1.png");
    EXPECT_NE(Item(begin, BeginLevelLayer::kVideoTag), nullptr);
    harness_.wait(1.0);
    ASSERT_TRUE(Press("88/102/1/5/10"));
    harness_.wait(0.4);
    EXPECT_NE(dynamic_cast<TargetShowLayer*>(retry->getChildByTag(DialogTag)), nullptr);
}

TEST_F(BeginLevelTest, PlayWithTheLastFlowerBrokenLeavesForTheChallengeMap) {
    GlobalData* data = GlobalData::instance();
    data->setWindowType(WindowTypeRelifeFail);
    // The last flower is left. Opening the retry breaks it after the entrance, so entry 1 is 0 by
    // the time Play is pressed, and Play leaves for the map instead of starting the level.
    data->SetChallengeLevel(1, 1);
    data->SetChallengeLevel(2, 2);
    BeginLevelLayer* begin = Begin(OpenChallenge(1));
    ASSERT_NE(begin, nullptr);
    harness_.wait(1.0);
    EXPECT_EQ(data->GetChallengeLevel(1), 0);
    ASSERT_TRUE(Press("88/102/1/5/10"));
    EXPECT_EQ(data->getWindowType(), WindowTypeLevelBoard);
    EXPECT_EQ(data->getBuyType(), 1);  // the map is told the run has no flowers left
    harness_.wait(0.35);
    EXPECT_TRUE(OnLoadingScene());
    data->SetModeOfGame(ModeNormal);
}
