// The quit confirmation: Yes gives the level up into its retry form (on the newest level only
// after one warning of what giving up costs), No and close go back to play, and each board
// motion acts once however often its buttons are pressed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/scene/progress_timer.h"
#include "engine/scene/ui_button.h"
#include "engine/testing/fake_java.h"
#include "tests/game/level_dialogs/node_search.h"
#include "tests/game/level_dialogs/quit_dialog_env.h"

using namespace engine;

namespace {
// Tags for Press: the first two name the board, the other three the button on it. Both boards
// share their button tags.
constexpr int kQuit = QuitLevelLayer::kQuitBoardTag;
constexpr int kLoss = QuitLevelLayer::kLossBoardTag;
constexpr int kYes = QuitLevelLayer::kYesTag;
constexpr int kNo = QuitLevelLayer::kNoTag;
constexpr int kClose = QuitLevelLayer::kCloseTag;
}  // namespace

TEST_F(QuitDialogTest, TheBoardsFollowTheHardLevelAndPopIn) {
    struct Case {
        int hard;
        const char* quit;
        const char* loss;
    } cases[] = {{0, "Game_Quit_Board.png", "Game_Lose_Board.png"},
                 {1, "Game_Quit_Board_2.png", "Game_Lose_Board_2.png"},
                 {2, "Game_Quit_Board_3.png", "Game_Lose_Board_3.png"}};
    // The loss board comes up only on the newest level. With the index 0 that SetUp leaves, Yes
    // would give the level up and LossBoard() would stay null.
    PlayNewest(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hard);
        GlobalData::instance()->setHardLevel(c.hard);
        QuitLevelLayer* quit = OpenQuit();
        ASSERT_NE(quit, nullptr);
        EXPECT_EQ(quit->QuitBoard()->getPictureName(), c.quit);
        // OpenOverBoard has stepped one frame. The pop runs from 0.6 to 1.1 in 0.2 s, which is 12
        // frames at 60 a second, so the first frame adds 0.5 / 12 and the scale is about 0.642.
        EXPECT_FLOAT_EQ(quit->QuitBoard()->getScale(), 0.6f + (1.1f - 0.6f) / 12);  // one frame of 0.2 s
        harness_.wait(0.6);
        EXPECT_FLOAT_EQ(quit->QuitBoard()->getScale(), 1.0f);
        EXPECT_EQ(quit->DimSprite()->getOpacity(), 160);
        ASSERT_TRUE(Press(kQuit, kYes));
        ASSERT_NE(quit->LossBoard(), nullptr);
        EXPECT_EQ(quit->LossBoard()->getPictureName(), c.loss);
        // The press path starts at the board's tag, so the old board has to leave the scene before
        // the next round adds one with the same tag. The dialog is its child and goes with it;
        // quit must not be used after this.
        board_->removeFromParentAndCleanup(true);
        harness_.step();
    }
}

// SetUp left index 0 of a newest level 5, an older level, so the first Yes gives up without a
// warning. The count is zeroed first so that the 1 read at the end comes from this give-up.
TEST_F(QuitDialogTest, YesOnAnOlderLevelGivesUpOnceTheBoardHasSlidUp) {
    GlobalData::instance()->SetLevelCountResult(LevelCountIsPauseQuit, 0);
    QuitLevelLayer* quit = OpenQuit();
    ASSERT_NE(quit, nullptr);
    harness_.wait(0.5);
    const float y = quit->QuitBoard()->getPositionY();
    ASSERT_TRUE(Press(kQuit, kYes));
    EXPECT_EQ(quit->LossBoard(), nullptr);
    // Presses while the board slides away change nothing: the level is given up once.
    quit->NextSceneCallBack(nullptr);
    quit->ReturnToolCallBack(nullptr);
    // Two looks at one motion: 0.15 s in, the board is already higher than y but the level is not
    // given up; at 0.35 s the motion has ended, the quit board is gone and the call has been made.
    // The list is compared whole, so a second LevelFailShow from the extra presses would fail
    // here.
    harness_.wait(0.15);
    EXPECT_TRUE(board_->calls.empty());
    EXPECT_GT(quit->QuitBoard()->getPositionY(), y);
    harness_.wait(0.2);
    EXPECT_EQ(board_->calls, std::vector<std::string>{"LevelFailShow (dialog up)"});
    EXPECT_EQ(quit->QuitBoard(), nullptr);
    EXPECT_EQ(GlobalData::instance()->getWindowType(), WindowTypeBeginToolBuy);
    EXPECT_EQ(GlobalData::instance()->GetLevelCountResult(LevelCountIsPauseQuit), 1);
    EXPECT_EQ(GlobalData::instance()->getLifeNum(), 5);  // the retry board charges the life
    // The dialog itself stays after a give-up, unlike after No or close, and its dim sprite needs
    // this further time to fade out.
    harness_.wait(0.2);
    EXPECT_EQ(quit->DimSprite()->getOpacity(), 0);
}

TEST_F(QuitDialogTest, NoAndCloseGoBackToPlayOnce) {
    struct Case {
        const char* name;
        bool lossBoard;
        int button;
    } cases[] = {{"quit board No", false, kNo},
                 {"quit board close", false, kClose},
                 {"loss board No", true, kNo},
                 {"loss board close", true, kClose}};
    PlayNewest(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuitLevelLayer* quit = OpenQuit();
        ASSERT_NE(quit, nullptr);
        harness_.wait(0.5);
        if (c.lossBoard) {
            ASSERT_TRUE(Press(kQuit, kYes));
            harness_.wait(0.5);
            ASSERT_EQ(quit->QuitBoard(), nullptr);
        }
        const int on = c.lossBoard ? kLoss : kQuit;
        ASSERT_TRUE(Press(on, c.button));
        // Press itself expects to hit the button, so this checks two things: the button can still
        // be hit during the motion, and the hit adds no second call to the list below.
        Press(on, c.button);  // a second press while the board shrinks
        harness_.wait(0.15);
        EXPECT_TRUE(board_->calls.empty());
        // The motion swells before it shrinks. The quit board rests at 1.0, so a larger scale
        // shows that it is moving; the loss board already rests at 1.1, so there this only shows
        // that it has not shrunk yet.
        EXPECT_GT((c.lossBoard ? quit->LossBoard() : quit->QuitBoard())->getScale(), 1.0f);
        harness_.wait(0.2);
        EXPECT_EQ(board_->calls, std::vector<std::string>{"ContinuePlayGame (dialog up)"});
        EXPECT_EQ(board_->getChildByTag(DialogTag), nullptr);
        EXPECT_EQ(GlobalData::instance()->getWindowType(), 0);
        board_->removeFromParentAndCleanup(true);
        harness_.step();
    }
}

TEST_F(QuitDialogTest, TheFirstYesOnTheNewestLevelShowsTheLossBoard) {
    // How a row is chosen: a streak of 0 or less gives the rewards form with the cook. A positive
    // streak gives the streak form, with the fox and the bees in the cycles -1, 1 and 3 and the
    // girl with a booster picture in the cycles 0 and 2. The number in the picture or movement
    // follows the streak up to 3: a streak of 5 plays 3win_0, a streak of 7 shows
    // Game_LoseBooster_3.png.
    struct Case {
        int streak, cycle;
        int form;
        const char* actor;
        const char* text;
        const char* extra;     // a picture of the streak's reward, or none
        const char* movement;  // the bee generator's movement, or none
    } cases[] = {
        {0, 2, LossFormRewards, "Order_Cook", "Game_Lose_Txt2.png", "OrderShop/Order2_Material_3.png",
         nullptr},
        {-1, 1, LossFormRewards, "Order_Cook", "Game_Lose_Txt2.png", "OrderShop/Order2_Material_3.png",
         nullptr},
        {3, 1, LossFormStreak, "Limit_Activities_fox", "ContinueWinBee/BeesGenerator_Txt_1.png", nullptr,
         "3win_0"},
        {5, 3, LossFormStreak, "Limit_Activities_fox", "ContinueWinBee/BeesGenerator_Txt_1.png", nullptr,
         "3win_0"},
        {1, -1, LossFormStreak, "Limit_Activities_fox", "ContinueWinBee/BeesGenerator_Txt_1.png", nullptr,
         "1win_0"},
        {2, 2, LossFormStreak, "Limit_Activities_Girl", "Game_Lose_Txt1.png", "Game_LoseBooster_2.png",
         nullptr},
        {7, 0, LossFormStreak, "Limit_Activities_Girl", "Game_Lose_Txt1.png", "Game_LoseBooster_3.png",
         nullptr},
    };
    PlayNewest(true);
    // level is a copy, so the rewards count only once it is written back. The first reward, 3, is
    // what the rewards rows look for as Order2_Material_3.png.
    LevelData level = GlobalData::instance()->GetCurrentLevelData();
    level.m_iLevelReward[0] = 3;
    level.m_iLevelReward[1] = 12;
    GlobalData::instance()->setCurrentLevelData(level);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.streak) + " in cycle " + std::to_string(c.cycle));
        GlobalData::instance()->SetContinueWin(c.streak);
        SetCycle(c.cycle);
        QuitLevelLayer* quit = OpenQuit();
        ASSERT_NE(quit, nullptr);
        harness_.wait(0.5);
        ASSERT_TRUE(Press(kQuit, kYes));
        harness_.wait(0.6);
        EXPECT_EQ(quit->LossForm(), c.form);
        Sprite* loss = quit->LossBoard();
        ASSERT_NE(loss, nullptr);
        EXPECT_FLOAT_EQ(loss->getScale(), 1.1f);
        EXPECT_EQ(quit->QuitBoard(), nullptr);  // slid up and gone
        EXPECT_NE(FindArmature(loss, c.actor), nullptr);
        Sprite* text = FindPicture(loss, c.text);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getOpacity(), 255);
        EXPECT_NE(FindArmature(loss, "Limit_Activities_Girl"), nullptr);  // the warning's girl
        if (c.extra) {
            // The extra is an image view or a plain sprite depending on the form, so the search
            // accepts both types.
            EXPECT_NE(FindNode<Node>(loss,
                                     [&](Node& n) {
                                         auto* image = dynamic_cast<ui::ImageView*>(&n);
                                         auto* sprite = dynamic_cast<Sprite*>(&n);
                                         return (image && image->getPictureName() == c.extra) ||
                                                (sprite && sprite->getPictureName() == c.extra);
                                     }),
                      nullptr);
        }
        Armature* bees = FindArmature(loss, "Bees_Generator");
        EXPECT_EQ(bees != nullptr, c.movement != nullptr);
        if (bees) {
            EXPECT_EQ(bees->getAnimation()->getCurrentMovementID(), c.movement);
        }
        EXPECT_TRUE(board_->calls.empty());

        ASSERT_TRUE(Press(kLoss, kYes));  // the Yes after the warning gives up
        harness_.wait(0.35);
        EXPECT_EQ(board_->calls, std::vector<std::string>{"LevelFailShow (dialog up)"});
        board_->removeFromParentAndCleanup(true);
        harness_.step();
    }
}

TEST_F(QuitDialogTest, TheTargetBoxMarksEachTarget) {
    LevelData level = GlobalData::instance()->GetCurrentLevelData();
    level.m_iTargetCount = 3;
    level.m_iTargetType[2] = 3;
    level.m_iTargetNum[2] = 10;
    GlobalData::instance()->setCurrentLevelData(level);
    // 0 left and -1 left, a target overshot by one, both count as done; only the 3 left gets the
    // NO mark.
    const int left[3] = {0, 3, -1};
    for (int i = 0; i < 3; ++i) GlobalData::instance()->setTargetNumArr(i, left[i]);
    QuitLevelLayer* quit = OpenQuit();
    ASSERT_NE(quit, nullptr);
    harness_.wait(0.6);
    Node* box = quit->QuitBoard()->getChildByTag(QuitLevelLayer::kTargetBoxTag);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(dynamic_cast<Sprite*>(box)->getPictureName(), "Game_Quit_Txt_Board.png");
    EXPECT_FLOAT_EQ(box->getScale(), 1.0f);
    EXPECT_NE(box->getChildByTag(QuitLevelLayer::kTitleTag), nullptr);
    // The icons stand 90 apart, in target order.
    const float x[3] = {86, 176, 266};
    const char* mark[3] = {"Continue_Target_OK.png", "Continue_Target_NO.png", "Continue_Target_OK.png"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Node* icon = box->getChildByTag(i);
        ASSERT_NE(icon, nullptr);
        EXPECT_FLOAT_EQ(icon->getPositionX(), x[i]);
        EXPECT_FLOAT_EQ(icon->getPositionY(), 60);
        EXPECT_FLOAT_EQ(icon->getScale(), 0.7f);
        EXPECT_NE(FindPicture(icon, mark[i]), nullptr);
    }
}

// With points in hand, the first Yes warns on the quit board itself: the target box is refilled
// and grows from 1.0 to 1.15, and no loss board is made.
TEST_F(QuitDialogTest, TheFirstYesWithStrawberriesWarnsOnTheTargetBox) {
    // The event value says where the feast stands and the points are what this level would add. If
    // they complete the stage, the strip shows the gained amount cut off at the stage's size: 25
    // points on a stage of 20 read 20 and /20. If they do not, or the feast is over, only the
    // strawberry with its count is shown.
    struct Case {
        int eventValue, points;
        const char* tip;
        bool strip;                 // the completed stage's strip, else the strawberry with its count
        const char* gainedOrCount;  // "70" on the strip, "x5" by the strawberry
        const char* size;
        int reward;
    } cases[] = {
        {100, 5, "StrawBerry/StrawberryFeast_ReliveTip0.png", false, "x5", nullptr, 0},
        {100, 30, "StrawBerry/StrawberryFeast_ReliveTip1.png", true, "70", "/70", 2},
        {-1, 25, "StrawBerry/StrawberryFeast_ReliveTip1.png", true, "20", "/20", 0},
        // The feast is over at its last threshold: the open form, nothing read past the table.
        {11285, 5, "StrawBerry/StrawberryFeast_ReliveTip0.png", false, "x5", nullptr, 0},
        {50000, 9, "StrawBerry/StrawberryFeast_ReliveTip0.png", false, "x9", nullptr, 0},
    };
    PlayNewest(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.eventValue) + " + " + std::to_string(c.points));
        GlobalData::instance()->SetContinueLevel(c.eventValue);
        GlobalData::instance()->SetRewardNum(c.points);
        QuitLevelLayer* quit = OpenQuit();
        ASSERT_NE(quit, nullptr);
        harness_.wait(0.5);
        ASSERT_TRUE(Press(kQuit, kYes));
        harness_.wait(0.4);
        EXPECT_EQ(quit->LossBoard(), nullptr);
        Node* box = quit->QuitBoard()->getChildByTag(QuitLevelLayer::kTargetBoxTag);
        ASSERT_NE(box, nullptr);
        EXPECT_FLOAT_EQ(box->getScale(), 1.15f);
        EXPECT_EQ(box->getChildByTag(0), nullptr);  // the target icons gave way
        auto* tip = dynamic_cast<Sprite*>(box->getChildByTag(QuitLevelLayer::kTitleTag));
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->getPictureName(), c.tip);
        EXPECT_FLOAT_EQ(tip->getScale(), 0.85f);
        auto* strawberry = dynamic_cast<Sprite*>(box->getChildByTag(QuitLevelLayer::kStrawberryTag));
        ASSERT_NE(strawberry, nullptr);
        EXPECT_EQ(strawberry->getPictureName(), "Fruit3.png");
        EXPECT_NE(FindLabel(box, c.gainedOrCount), nullptr);
        if (c.strip) {
            EXPECT_NE(FindLabel(box, c.size), nullptr);
            auto* bar = FindNode<ProgressTimer>(box, [](ProgressTimer&) { return true; });
            ASSERT_NE(bar, nullptr);
            EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
            EXPECT_NE(
                FindPicture(box, "StrawBerry/StrawberryFeast_Reward_" + std::to_string(c.reward) + ".png"),
                nullptr);
        } else {
            EXPECT_FLOAT_EQ(strawberry->getScale(), 0.8f);
        }
        // The warning is shown once: the next Yes gives up.
        ASSERT_TRUE(Press(kQuit, kYes));
        harness_.wait(0.35);
        EXPECT_EQ(board_->calls, std::vector<std::string>{"LevelFailShow (dialog up)"});
        board_->removeFromParentAndCleanup(true);
        harness_.step();
    }
}

// A life count of -1 makes the dialog act as if Yes had been pressed on opening. Three states show
// where that leads: straight to the give-up, to the loss board, or, when there are points, no
// further than the usual box.
TEST_F(QuitDialogTest, UnlimitedLivesPressYesAtOnce) {
    GlobalData* data = GlobalData::instance();
    data->setLifeNum(-1);
    {
        SCOPED_TRACE("an older level: given up without a press");
        QuitLevelLayer* quit = OpenQuit();
        ASSERT_NE(quit, nullptr);
        harness_.wait(0.35);
        EXPECT_EQ(board_->calls, std::vector<std::string>{"LevelFailShow (dialog up)"});
        EXPECT_EQ(data->getWindowType(), WindowTypeBeginToolBuy);
        EXPECT_EQ(data->GetLevelCountResult(LevelCountIsPauseQuit), 1);
        board_->removeFromParentAndCleanup(true);
        harness_.step();
    }
    PlayNewest(true);
    {
        SCOPED_TRACE(
            "the newest level without points, a streak of 3 on the bee event: the loss board at once");
        data->SetContinueWin(3);
        SetCycle(1);
        QuitLevelLayer* quit = OpenQuit();
        ASSERT_NE(quit, nullptr);
        ASSERT_NE(quit->LossBoard(), nullptr);
        harness_.wait(0.5);
        EXPECT_NE(FindArmature(quit->LossBoard(), "Limit_Activities_fox"), nullptr);
        EXPECT_NE(FindPicture(quit->LossBoard(), "ContinueWinBee/BeesGenerator_Txt_1.png"), nullptr);
        Armature* bees = FindArmature(quit->LossBoard(), "Bees_Generator");
        ASSERT_NE(bees, nullptr);
        EXPECT_EQ(bees->getAnimation()->getCurrentMovementID(), "3win_0");
        EXPECT_TRUE(board_->calls.empty());
        board_->removeFromParentAndCleanup(true);
        harness_.step();
    }
    {
        SCOPED_TRACE("the newest level with points: the box first, then the warning, then the give-up");
        // The streak of 3 from the block above is still set. The points win over it, so the
        // warning comes on the target box and not as the loss board.
        data->SetRewardNum(5);
        data->SetContinueLevel(100);
        QuitLevelLayer* quit = OpenQuit();
        ASSERT_NE(quit, nullptr);
        harness_.wait(0.5);
        Node* box = quit->QuitBoard()->getChildByTag(QuitLevelLayer::kTargetBoxTag);
        ASSERT_NE(box, nullptr);
        EXPECT_NE(box->getChildByTag(QuitLevelLayer::kTitleTag), nullptr);
        EXPECT_EQ(box->getChildByTag(QuitLevelLayer::kStrawberryTag), nullptr);
        ASSERT_TRUE(Press(kQuit, kYes));
        harness_.wait(0.4);
        // box was taken before the press. Reading it again relies on the dialog refilling the same
        // node; the continue offer puts a new box in its place.
        EXPECT_NE(box->getChildByTag(QuitLevelLayer::kStrawberryTag), nullptr);
        EXPECT_TRUE(board_->calls.empty());
        ASSERT_TRUE(Press(kQuit, kYes));
        harness_.wait(0.35);
        EXPECT_EQ(board_->calls, std::vector<std::string>{"LevelFailShow (dialog up)"});
    }
}

TEST_F(QuitDialogTest, GivingUpShowsAnInterstitialByLevelAndAds) {
    // A seed whose first draw has the wanted parity.
    auto seedFor = [](bool even) {
        // The numbers rand() gives differ between libraries, so the seed is searched for and not
        // fixed. Each try draws once, which uses up the number, so the caller has to seed again
        // with the result.
        for (unsigned seed = 1;; ++seed) {
            std::srand(seed);
            if ((std::rand() % 2 == 0) == even) return seed;
        }
    };
    // Newest level 5 shows nothing even on an even draw, 8 shows it on an even draw only, and 12
    // shows it on an odd draw too. An ads value of -1 or -2 turns it off at the levels where 1
    // showed it. The rows do not fix where between 5, 8 and 12 the bounds lie.
    struct Case {
        int newest, ads;
        bool evenDraw;
        bool shown;
    } cases[] = {{5, 1, true, false},  {8, 1, true, true},    {8, 1, false, false},
                 {12, 1, false, true}, {12, -1, true, false}, {8, -2, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.newest) + " ads " + std::to_string(c.ads) +
                     (c.evenDraw ? " even" : " odd"));
        GlobalData::instance()->SetLevelOfCurrent(c.newest);
        GlobalData::instance()->setCurrentLevel(0);
        GlobalData::instance()->setAdShow(c.ads);
        FakeJava::instance().takeCallsJson();
        QuitLevelLayer* quit = OpenQuit();
        ASSERT_NE(quit, nullptr);
        harness_.wait(0.5);
        ASSERT_TRUE(Press(kQuit, kYes));
        // Seeded after the press and right before the slide ends, because the draw is made when
        // the board gives up. Seeding earlier would let any other draw in between shift the
        // result.
        std::srand(seedFor(c.evenDraw));
        harness_.wait(0.35);
        ASSERT_EQ(board_->calls.size(), 1u);
        const std::string calls = FakeJava::instance().takeCallsJson();
        EXPECT_EQ(calls.find("GoogleShowInterstitial") != std::string::npos, c.shown) << calls;
        board_->removeFromParentAndCleanup(true);
        harness_.step();
    }
}

// In challenge mode the quit board itself carries the warning: text, flower and girl are on it
// from the start, and the target box is not made.
TEST_F(QuitDialogTest, ChallengeModeShowsTheFlowerThatQuittingCosts) {
    GlobalData::instance()->SetModeOfGame(ModeChallenge);
    QuitLevelLayer* quit = OpenQuit();
    ASSERT_NE(quit, nullptr);
    Armature* first = FindArmature(quit->QuitBoard(), "Game_Quit");
    ASSERT_NE(first, nullptr);
    harness_.wait(0.8);
    EXPECT_EQ(first->getAnimation()->getCurrentMovementIndex(), 3);
    Armature* girl = FindArmature(quit->QuitBoard(), "Limit_Activities_Girl");
    ASSERT_NE(girl, nullptr);
    EXPECT_FLOAT_EQ(girl->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(girl->getScaleY(), 0.9f);
    Sprite* text = FindPicture(quit->QuitBoard(), "ChallengeLevel/Game_Lose_Txt3.png");
    Sprite* flower = FindPicture(quit->QuitBoard(), "ChallengeLevel/Game_LoseFlower.png");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(flower, nullptr);
    EXPECT_EQ(flower->getOpacity(), 255);
    EXPECT_FLOAT_EQ(text->getScale(), 0.9f);
    EXPECT_EQ(quit->QuitBoard()->getChildByTag(QuitLevelLayer::kTargetBoxTag), nullptr);
    // Slot 0 against a newest level of 5: no warning; Yes gives up.
    ASSERT_TRUE(Press(kQuit, kYes));
    harness_.wait(0.35);
    EXPECT_EQ(board_->calls, std::vector<std::string>{"LevelFailShow (dialog up)"});
}

// The call-backs are called directly with armatures that are in no scene, so each pair of event
// and movement can be tried without waiting for a real animation to end.
TEST_F(QuitDialogTest, TheWarningArmaturesRepeatWhatTheyShould) {
    QuitLevelLayer* quit = OpenQuit();
    ASSERT_NE(quit, nullptr);
    struct Case {
        const char* armature;
        const char* finished;
        MovementEventType type;
        const char* next;  // the movement after the event
        bool plays;        // played again, or left on its last frame
    } cases[] = {
        {"Limit_Activities_Girl", "pao_1", COMPLETE, "pao_2", true},
        {"Limit_Activities_Girl", "pao_1", START, "pao_1", false},
        {"Bees_Generator", "2win_0", COMPLETE, "2win_0", true},
        {"Bees_Generator", "3win_0", COMPLETE, "3win_0", true},
        {"Bees_Generator", "1win_0", COMPLETE, "1win_0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.armature) + " " + c.finished);
        RefPtr<Armature> armature(Armature::create(c.armature));
        ASSERT_NE(armature.get(), nullptr);
        armature->getAnimation()->play(c.finished);
        // play sets the current movement and stop clears the playing state. isPlaying() is then
        // true afterwards only if the call-back started a movement, which tells a replayed 2win_0
        // from a 1win_0 left alone.
        armature->getAnimation()->stop();
        quit->AmartureCallback(armature.get(), c.type, c.finished);
        EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), c.next);
        EXPECT_EQ(armature->getAnimation()->isPlaying(), c.plays);
    }
    RefPtr<Armature> girl(Armature::create("Game_Quit"));
    ASSERT_NE(girl.get(), nullptr);
    // This call-back goes by the movement's name: the first name leaves the armature at movement
    // 0, the second sends it on to movement 1.
    girl->getAnimation()->playWithIndex(0);
    quit->DailyQuestArmatureCall(girl.get(), COMPLETE, "chuchang");
    EXPECT_EQ(girl->getAnimation()->getCurrentMovementIndex(), 0);
    quit->DailyQuestArmatureCall(girl.get(), COMPLETE, "xiaonvhaichuchang");
    EXPECT_EQ(girl->getAnimation()->getCurrentMovementIndex(), 1);
}
