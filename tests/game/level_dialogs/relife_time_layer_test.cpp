// The continue offer, pressed as a player would: its price and moves by continue, the coin and
// video continues, giving up, its one- and two-option forms, and its guards against a second
// press. Most cases run over a board stand-in that records what the offer asks of it; the whole
// flows run over a real board.
#include "game/level_dialogs/relife_time_layer.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/java_side.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/ui_button.h"
#include "engine/testing/fake_java.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/net_notification_layer.h"
#include "game/shop/shop_layer_table.h"
#include "tests/game/board/board_frame_env.h"
#include "tests/game/level_dialogs/node_search.h"

using namespace engine;

namespace {

// Stands in for the board on both sides: as a Layer it can hold the offer as a child, and as
// BoardDialogCalls it takes what the offer asks for. Each request becomes one text entry, with a
// count or type appended where there is one. The tests compare the whole list, so an extra or
// repeated request fails as much as an absent one.
class RecordingBoard : public Layer, public BoardDialogCalls {
public:
    static RecordingBoard* create() {
        auto* board = new RecordingBoard();
        board->init();
        board->autorelease();
        return board;
    }
    void ShowTargetLayer(float) override { calls.push_back("ShowTargetLayer"); }
    void InitFruitPostion() override { calls.push_back("InitFruitPostion"); }
    void TargetShowOut() override { calls.push_back("TargetShowOut"); }
    void StartPlayGame() override { calls.push_back("StartPlayGame"); }
    void ContinuePlayGame() override { calls.push_back("ContinuePlayGame"); }
    void PlayPauseShowQuit() override { calls.push_back("PlayPauseShowQuit"); }
    void ContinueGameStart(int moves) override {
        calls.push_back("ContinueGameStart " + std::to_string(moves));
    }
    void LevelFailShow(float) override { calls.push_back("LevelFailShow"); }
    void RelifeLayerCallBack(int type) override {
        calls.push_back("RelifeLayerCallBack " + std::to_string(type));
    }
    void ToolFreshNumCall() override { calls.push_back("ToolFreshNumCall"); }
    void BuyOverContinuePlayGame(int count) override {
        calls.push_back("BuyOverContinuePlayGame " + std::to_string(count));
    }
    void NoCoinContinuePlayGame() override { calls.push_back("NoCoinContinuePlayGame"); }
    std::vector<std::string> calls;
};

class RelifeTest : public FrameTest {
protected:
    // The base comes first because the Java side is built on its harness_; the armature files are
    // registered before an offer is made, since the offer builds its armatures from them by name.
    void SetUp() override {
        FrameTest::SetUp();
        java_ = std::make_unique<pelmora::JavaSide>(harness_);
        for (const char* name : {"hid_button", "Game_Failed", "ContinueAni", "ZeltPass_ActivateBoard_Light",
                                 "Limit_Activities_Girl", "ContinueWinBee/Bees_Generator"}) {
            engine::ArmatureDataManager::instance().addArmatureFileInfo(std::string(name) + ".ExportJson");
        }
        GlobalData* data = GlobalData::instance();
        data->setZeltPassData(1, 1);  // the pass is active: no season-pass offer
        data->setWelcomePackFlag(1);
    }
    void TearDown() override {
        java_.reset();
        FrameTest::TearDown();
    }
    void Answer(const char* method, const char* value) {
        std::string error;
        // ASSERT leaves only this helper. A failed answer is reported, but the calling test runs
        // on.
        ASSERT_TRUE(java_->setAnswer(method, value, &error)) << error;
    }

    // An offer of continue `relife` over a recording board, `settle` seconds after it opened (by
    // default its board has scaled in and its girl has started the continue record).
    RelifeTimeLayer* OpenOffer(int relife, int coins = 5000, double settle = 0.6) {
        GlobalData* data = GlobalData::instance();
        // The offer works out its moves and its form while it opens, so a test has to set the
        // global state before calling this.
        data->setRelifeTime(relife);
        // setTotalCoin adds to the total, so the difference is passed: with 600 in hand and 5000
        // wanted, 4400.
        data->setTotalCoin(coins - data->getTotalCoin());
        // A fresh scene for each offer. Running it drops the one before, with its board and offer,
        // so pointers kept from an earlier call are stale afterwards.
        Scene* scene = Scene::create();
        board_ = RecordingBoard::create();
        scene->addChild(board_, 0, MainLayerTag);
        harness_.runScene(scene);
        RelifeTimeLayer* offer = RelifeTimeLayer::create(board_);
        if (!offer) return nullptr;
        offer->OpenOn(board_, 4, DialogTag);
        harness_.wait(settle);
        return offer;
    }
    Node* Button(RelifeTimeLayer* offer, int tag) {
        // Walks from offer to board to menu to button and gives null as soon as one step is not
        // there, so a test can also use it to check that a button is absent.
        Node* board = offer->getChildByTag(RelifeTimeLayer::kBoardTag);
        Node* menu = board ? board->getChildByTag(RelifeTimeLayer::kMenuTag) : nullptr;
        return menu ? menu->getChildByTag(tag) : nullptr;
    }
    bool Tap(RelifeTimeLayer* offer, int tag) {
        Node* button = Button(offer, tag);
        // False when the button is not there or the tap does not land; tests that press while the
        // panel leaves ignore the result.
        return button && harness_.tapNode(button);
    }
    // The real board's moves run out and its continue offer comes up.
    bool RunOutOfMoves(PlayingGameScene* board) {
        // Taking away all that is left brings the count to exactly 0, whatever the level started
        // with. CheckTargetOver then finds the level lost, and the wait covers the time until the
        // offer opens.
        board->UpdateLimitMove(-board->m_iMovesLeft);
        board->CheckTargetOver();
        harness_.wait(3.0);
        // The cast matters, because other dialogs use DialogTag too: the retry's pre-level board,
        // for one.
        return dynamic_cast<RelifeTimeLayer*>(board->getChildByTag(DialogTag)) != nullptr;
    }
    bool OfferUp() const { return board_ && board_->getChildByTag(DialogTag) != nullptr; }
    // The continue records sent to the Java side since the record was last drained.
    static std::vector<std::string> RelifeRecords() {
        std::vector<std::string> records;
        for (const FakeJava::Call& call : FakeJava::instance().calls()) {
            // The first argument tells the kind of report, the second is the record as JSON text.
            // The calls are only read here, not drained, so RelifeRecordValue can be asked for
            // several members in turn.
            if (call.method != "LevelResultCount" || std::get<int>(call.args.at(0)) != LevelReportRelife)
                continue;
            records.push_back(std::get<std::string>(call.args.at(1)));
        }
        return records;
    }
    // A member of the one continue record sent; -1 when there is not exactly one or it lacks it.
    static int RelifeRecordValue(const char* member) {
        const std::vector<std::string> records = RelifeRecords();
        if (records.size() != 1) return -1;
        rapidjson::Document doc;
        doc.Parse(records[0].c_str());
        return doc.IsObject() && doc.HasMember(member) ? doc[member].GetInt() : -1;
    }

    std::unique_ptr<pelmora::JavaSide> java_;
    RecordingBoard* board_ = nullptr;
};

// The texts of the labels under `node`, in child order.
std::vector<std::string> Texts(Node* node) {
    std::vector<std::string> texts;
    for (Node* child : node->getChildren())
        if (auto* label = dynamic_cast<Label*>(child)) texts.push_back(label->getString());
    return texts;
}

// Whether a sprite of that picture is among the children of `node`.
bool HasPicture(Node* node, const std::string& name) {
    // Looks at direct children only, which lets a test tell the board's own pictures from those in
    // its target box.
    for (Node* child : node->getChildren())
        if (auto* sprite = dynamic_cast<Sprite*>(child); sprite && sprite->getPictureName() == name)
            return true;
    return false;
}

}  // namespace

TEST_F(RelifeTest, TheCoinContinueChargesAndGrantsByTheLadder) {
    // Price by continue: 400, 800, 1200, 1800, then 2400 from the fifth on. Moves: 5 for the first
    // two, 8 from the third. The first continue adds a bonus by dd, 8 for each step above 3: dd 5
    // gives 8 x 2 + 5 = 21, dd 7 would give 37 and is capped at 33. A higher newest level cuts the
    // bonus: dd 6 gives 21 at level 70, not 29, and dd 5 gives nothing extra at 120. The second
    // continue has no bonus even at dd 9.
    struct Case {
        int relife, newest, dd;
        int price, moves;
        bool umeng;
    } cases[] = {
        {1, 1, 0, 400, 5, true},   {1, 1, 3, 400, 5, true},   {1, 1, 5, 400, 21, true},
        {1, 1, 7, 400, 33, true},  {1, 70, 6, 400, 21, true}, {1, 120, 5, 400, 5, true},
        {2, 1, 9, 800, 5, true},   {3, 1, 0, 1200, 8, true},  {4, 1, 0, 1800, 8, true},
        {5, 1, 0, 2400, 8, false}, {9, 1, 9, 2400, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("continue " + std::to_string(c.relife) + ", dd " + std::to_string(c.dd) + ", newest " +
                     std::to_string(c.newest));
        GlobalData* data = GlobalData::instance();
        data->SetLevelOfCurrent(c.newest);
        data->setDynamicDifficult(c.dd);
        data->SetLevelCountResult(LevelCountRelifeCoinCost, 0);
        RelifeTimeLayer* offer = OpenOffer(c.relife, c.price);  // exactly enough
        ASSERT_NE(offer, nullptr);
        harness_.wait(2.0);  // any bonus has landed
        FakeJava::instance().takeCallsJson();
        ASSERT_TRUE(Tap(offer, RelifeTimeLayer::kCoinButtonTag));
        // The charge is made at the press itself; the moves follow after the panel has left. So
        // the total, the offer's own copy of it and the recorded cost are read without a wait, and
        // the board has heard nothing yet.
        EXPECT_EQ(data->getTotalCoin(), 0);
        EXPECT_EQ(offer->m_iCoinNum, 0);
        EXPECT_EQ(data->GetLevelCountResult(LevelCountRelifeCoinCost), c.price);
        // The first four continues are reported to this counter; the rows for the fifth and ninth
        // are not.
        EXPECT_EQ(FakeJava::instance().countCalls("UmengLevelCount"), c.umeng ? 1u : 0u);
        EXPECT_TRUE(board_->calls.empty());  // the panel leaves first
        harness_.wait(0.6);
        EXPECT_EQ(board_->calls, std::vector<std::string>{"ContinueGameStart " + std::to_string(c.moves)});
        EXPECT_FALSE(OfferUp());
    }
}

// The moves are fixed when the offer opens; the bonus that lands later is only display. A press
// before it lands must therefore give the full 33.
TEST_F(RelifeTest, AQuickCoinContinueGetsTheCappedBonusAndASecondPressNothing) {
    GlobalData* data = GlobalData::instance();
    data->setDynamicDifficult(12);  // 8 x 9 + 5 = 77 uncapped
    RelifeTimeLayer* offer = OpenOffer(1, 1000);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->m_iMovesOffered, kRelifeMovesCap);  // long before the bonus lands
    ASSERT_TRUE(Tap(offer, RelifeTimeLayer::kCoinButtonTag));
    // One frame later the panel is on its way out. The three presses may or may not hit a button,
    // so their results are not checked; what counts is that 400 is taken once, 1000 - 400 = 600,
    // and that the list has one entry.
    harness_.step();
    Tap(offer, RelifeTimeLayer::kCoinButtonTag);  // while the panel leaves
    Tap(offer, RelifeTimeLayer::kVideoButtonTag);
    Tap(offer, RelifeTimeLayer::kCloseButtonTag);
    EXPECT_EQ(data->getTotalCoin(), 600);
    harness_.wait(1.0);
    EXPECT_EQ(board_->calls, std::vector<std::string>{"ContinueGameStart 33"});
    EXPECT_EQ(data->getTotalCoin(), 600);
    EXPECT_EQ(RelifeRecordValue("Pay_Coin"), 1);
    EXPECT_EQ(data->GetBillCountResult(14), 0);  // sent and set back as the panel left
}

TEST_F(RelifeTest, TooFewCoinsOpenTheCoinShopAndKeepTheOffer) {
    RelifeTimeLayer* offer = OpenOffer(2, 799);
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(Tap(offer, RelifeTimeLayer::kCoinButtonTag));
    harness_.wait(1.0);
    EXPECT_EQ(GlobalData::instance()->getWindowType(), WindowTypeRelife);
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 799);
    EXPECT_TRUE(board_->calls.empty());
    EXPECT_TRUE(OfferUp());
    auto* shop = dynamic_cast<ShopLayerTable*>(offer->getChildByTag(ShopLayerTableTag));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 4);

    // Coins bought in the shop: the offer shows them and, once the shop is closed, the next
    // press pays.
    GlobalData::instance()->setTotalCoin(1);
    shop->SetNewCoinChange();
    EXPECT_EQ(offer->m_iCoinNum, 800);
    EXPECT_EQ(board_->calls, std::vector<std::string>{"ToolFreshNumCall"});
    ASSERT_TRUE(harness_.press("88/102/105/1/1"));
    harness_.wait(0.6);
    EXPECT_EQ(offer->getChildByTag(ShopLayerTableTag), nullptr);
    EXPECT_EQ(board_->calls, std::vector<std::string>{"ToolFreshNumCall"});  // the shop closes quietly
    ASSERT_TRUE(Tap(offer, RelifeTimeLayer::kCoinButtonTag));
    harness_.wait(0.6);
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 0);
    EXPECT_EQ(board_->calls.back(), "ContinueGameStart 5");
}

TEST_F(RelifeTest, CoinsBoughtThroughTheStoreInTheOffersCoinShopPayTheContinue) {
    for (const char* store : {"cancel", "complete"}) {
        SCOPED_TRACE(store);
        Answer("BillPayButtonCall", store);
        RelifeTimeLayer* offer = OpenOffer(2, 799);
        ASSERT_NE(offer, nullptr);
        ASSERT_TRUE(Tap(offer, RelifeTimeLayer::kCoinButtonTag));
        harness_.wait(1.0);
        ASSERT_NE(offer->getChildByTag(ShopLayerTableTag), nullptr);
        ASSERT_TRUE(harness_.press("88/102/105/2/21/4"));  // 1000 coins
        EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 799);
        harness_.wait(1.2);
        const bool bought = std::string(store) == "complete";
        EXPECT_EQ(GlobalData::instance()->getTotalCoin(), bought ? 1799 : 799);
        EXPECT_EQ(offer->m_iCoinNum, bought ? 1799 : 799);
        if (!bought) continue;
        harness_.wait(0.5);
        ASSERT_TRUE(harness_.press("88/102/105/100/1/1"));  // OK on the complete board
        harness_.wait(0.5);
        EXPECT_EQ(offer->getChildByTag(ShopLayerTableTag), nullptr);
        ASSERT_TRUE(Tap(offer, RelifeTimeLayer::kCoinButtonTag));
        harness_.wait(0.6);
        // 1799 - 800: the bought coins pay the continue that 799 could not.
        EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 999);
        EXPECT_EQ(board_->calls.back(), "ContinueGameStart 5");
    }
}

TEST_F(RelifeTest, TheVideoIsOfferedOnTheFirstOfferWhenOneIsReady) {
    // Only the first continue offers the video. Of the answers tried there, "missing" counts as
    // ready and only "0" takes the button away. The coin and close buttons are there in both
    // forms.
    struct Case {
        int relife;
        const char* ready;
        bool twoOptions;
    } cases[] = {{1, "1", true}, {1, "missing", true}, {1, "0", false}, {2, "1", false}, {5, "1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.relife) + " ready " + c.ready);
        // The answer has to be in place before the offer opens, since the form is chosen then. It
        // is set back at the end of the round.
        Answer("GetVideoADStatus", c.ready);
        RelifeTimeLayer* offer = OpenOffer(c.relife);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->m_bTwoOptions, c.twoOptions);
        EXPECT_EQ(Button(offer, RelifeTimeLayer::kVideoButtonTag) != nullptr, c.twoOptions);
        EXPECT_NE(Button(offer, RelifeTimeLayer::kCoinButtonTag), nullptr);
        EXPECT_NE(Button(offer, RelifeTimeLayer::kCloseButtonTag), nullptr);
        Answer("GetVideoADStatus", "default");
    }
}

TEST_F(RelifeTest, AWatchedVideoContinuesWithThreeMovesAndAFailedOneGivesUp) {
    struct Case {
        const char* play;
        std::vector<std::string> calls;
        int windowType;
    } cases[] = {{"1", {"ContinueGameStart 3"}, WindowTypeEnterLevel},
                 {"2", {"LevelFailShow"}, WindowTypeRelifeFail}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.play);
        GlobalData* data = GlobalData::instance();
        // A known start value: the give-up has to change it, while after a continue it still reads
        // the same.
        data->setWindowType(WindowTypeEnterLevel);
        data->setDynamicDifficult(6);  // the coin option shows bonus moves; the video keeps its 3
        // The quest count carries over from round to round, so the change is measured and not the
        // value: one more for a watched video, none for a failed one.
        const int quest = data->getDailyLevelQuest(MissionQuestVideo);
        Answer("GetVideoADPlayStatus", c.play);
        RelifeTimeLayer* offer = OpenOffer(1, 1000);
        ASSERT_NE(offer, nullptr);
        ASSERT_TRUE(Tap(offer, RelifeTimeLayer::kVideoButtonTag));
        EXPECT_EQ(FakeJava::instance().countCalls("PlayVideoAD"), 1u);
        harness_.wait(1.2);
        EXPECT_EQ(board_->calls, c.calls);
        EXPECT_EQ(data->getWindowType(), c.windowType);
        EXPECT_EQ(data->getTotalCoin(), 1000);
        // Either way; a continue has sent it as the panel left, a give-up waits for the board.
        const bool left = c.calls[0] != "LevelFailShow";
        // Slot 15 feeds Watch_Video in the record. When the panel leaves, the record is sent and
        // the slots are zeroed, so after a continue the value is found only in the record and
        // after a give-up, where the offer still hangs on the recording board, only in the slot.
        EXPECT_EQ(left ? RelifeRecordValue("Watch_Video") : data->GetBillCountResult(15), 1);
        EXPECT_EQ(data->getDailyLevelQuest(MissionQuestVideo),
                  quest + (c.calls[0] == "LevelFailShow" ? 0 : 1));
        FakeJava::instance().takeCallsJson();
        // A give-up leaves the slot at 1, which would otherwise carry on into what runs next.
        data->SetBillCountResult(15, 0);
    }
}

TEST_F(RelifeTest, AVideoPressWithoutAVideoLeavesTheCoinContinueAsItWas) {
    GlobalData::instance()->setDynamicDifficult(5);
    RelifeTimeLayer* offer = OpenOffer(1, 1000);
    ASSERT_NE(offer, nullptr);
    // Changed only after opening: the button is there because a video was ready then, and the
    // press asks again. The refusal must not leave the video's 3 moves behind, so the coin
    // continue still gives 8 x 2 + 5 = 21.
    Answer("GetVideoADStatus", "0");
    ASSERT_TRUE(Tap(offer, RelifeTimeLayer::kVideoButtonTag));
    EXPECT_EQ(FakeJava::instance().countCalls("PlayVideoAD"), 0u);
    EXPECT_TRUE(OfferUp());
    ASSERT_TRUE(Tap(offer, RelifeTimeLayer::kCoinButtonTag));
    harness_.wait(0.6);
    EXPECT_EQ(board_->calls, std::vector<std::string>{"ContinueGameStart 21"});
}

TEST_F(RelifeTest, CloseGivesUpAtOnceOnAnOlderLevelAndAfterAWarningOnTheNewest) {
    // On an older level the streak does not matter and the first press gives up. On the newest one
    // points go before a streak: streak 2 alone gives form 1, streak 2 with 6 points gives form 2,
    // the same form as with neither.
    struct Case {
        const char* name;
        int current, newest, streak, points;
        int lossForm;  // after the first press; 0: the first press gave up
    } cases[] = {
        {"older level", 0, 5, 3, 0, 0},
        {"newest, streak", 4, 5, 2, 0, 1},
        {"newest, strawberries", 4, 5, 2, 6, 2},
        {"newest, nothing running", 4, 5, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalData* data = GlobalData::instance();
        data->setCurrentLevel(c.current);
        data->SetLevelOfCurrent(c.newest);
        data->SetContinueWin(c.streak);
        data->SetRewardNum(c.points);
        // Starts at 7 so that the 0 read below must have been written by the offer. The quit
        // dialog sets the same count to 1, which keeps the two ways of giving up apart.
        data->SetLevelCountResult(LevelCountIsPauseQuit, 7);
        // Zeroed to show that the two presses of a warned give-up still leave 1 here, not 2.
        data->SetBillCountResult(11, 0);
        RelifeTimeLayer* offer = OpenOffer(1);
        ASSERT_NE(offer, nullptr);
        ASSERT_TRUE(Tap(offer, RelifeTimeLayer::kCloseButtonTag));
        harness_.wait(0.6);
        if (c.lossForm != 0) {
            EXPECT_EQ(offer->m_iLossForm, c.lossForm);
            EXPECT_TRUE(board_->calls.empty());
            EXPECT_TRUE(OfferUp());
            ASSERT_TRUE(Tap(offer, RelifeTimeLayer::kCloseButtonTag));
            harness_.wait(0.6);
        }
        EXPECT_EQ(board_->calls, std::vector<std::string>{"LevelFailShow"});
        EXPECT_EQ(data->getWindowType(), WindowTypeRelifeFail);
        EXPECT_EQ(data->GetLevelCountResult(LevelCountIsPauseQuit), 0);
        EXPECT_EQ(data->GetBillCountResult(11), 1);  // "Press_Quit"
        EXPECT_EQ(data->getTotalCoin(), 5000);
    }
}

// The toggle hangs on the offer and not on the panel, so it can still be tapped when the panel is
// out of view.
TEST_F(RelifeTest, TheHideToggleShowsTheBoardAndBringsThePanelBack) {
    RelifeTimeLayer* offer = OpenOffer(1);
    ASSERT_NE(offer, nullptr);
    Node* panel = offer->getChildByTag(RelifeTimeLayer::kBoardTag);
    Node* toggle = offer->getChildByTag(RelifeTimeLayer::kHideToggleTag);
    ASSERT_NE(toggle, nullptr);
    const float home = panel->getPositionY();
    ASSERT_TRUE(harness_.tapNode(toggle));
    harness_.tapNode(toggle);  // during the slide: ignored
    harness_.wait(0.4);
    EXPECT_GT(panel->getPositionY(), Director::getInstance()->getVisibleSize().height);
    ASSERT_TRUE(harness_.tapNode(toggle));
    harness_.wait(0.4);
    EXPECT_FLOAT_EQ(panel->getPositionY(), home);
    // Type 1 goes out when the panel hides and 2 when it returns. Two entries for three taps show
    // that the one during the slide did nothing.
    EXPECT_EQ(board_->calls, (std::vector<std::string>{"RelifeLayerCallBack 1", "RelifeLayerCallBack 2"}));
}

TEST_F(RelifeTest, TheSeasonPassOfferContinuesWithTheOfferedMovesForNoCoins) {
    GlobalData* data = GlobalData::instance();
    data->setDynamicDifficult(4);  // 13 moves
    // First an offer without the pass, to learn where its panel rests; with the pass on offer the
    // panel must stand 40 higher. Only the number is kept, because this first offer is gone once
    // the second opens.
    RelifeTimeLayer* plain = OpenOffer(1, 1000);
    ASSERT_NE(plain, nullptr);
    const float lower = plain->getChildByTag(RelifeTimeLayer::kBoardTag)->getPositionY();
    harness_.wait(0.5);
    EXPECT_EQ(plain->getChildByTag(RelifeTimeLayer::kZeltPassOfferTag), nullptr);

    data->setZeltPassData(1, 0);
    RelifeTimeLayer* offer = OpenOffer(1, 1000);
    ASSERT_NE(offer, nullptr);
    EXPECT_FLOAT_EQ(offer->getChildByTag(RelifeTimeLayer::kBoardTag)->getPositionY(), lower + 40);
    harness_.wait(0.5);
    Node* pass = offer->getChildByTag(RelifeTimeLayer::kZeltPassOfferTag);
    ASSERT_NE(pass, nullptr);
    // The pass dialog is created by a press, so its buttons are looked up anew at each use and not
    // kept.
    const auto packButton = [&](int tag) -> Node* {
        Node* pack = offer->getChildByTag(ZeltPassPack::kTag);
        Node* board = pack ? pack->getChildByTag(ZeltPassPack::kBoardTag) : nullptr;
        Node* menu = board ? board->getChildByTag(ZeltPassPack::kMenuTag) : nullptr;
        return menu ? menu->getChildByTag(tag) : nullptr;
    };
    // The OK button stands on a second panel of the same dialog, which is up once the purchase is
    // through.
    const auto panelOk = [&]() -> Node* {
        Node* pack = offer->getChildByTag(ZeltPassPack::kTag);
        Node* panel = pack ? pack->getChildByTag(ZeltPassPack::kPanelTag) : nullptr;
        Node* menu = panel ? panel->getChildByTag(ZeltPassPack::kMenuTag) : nullptr;
        return menu ? menu->getChildByTag(ZeltPassPack::kOkTag) : nullptr;
    };
    // Closed without buying, the pass dialog leaves the offer as it was.
    ASSERT_TRUE(harness_.tapNode(pass->getChildByTag(RelifeTimeLayer::kZeltPassButtonTag)));
    EXPECT_EQ(data->getWindowType(), WindowTypeEnterLevel);
    ASSERT_NE(dynamic_cast<ZeltPassPack*>(offer->getChildByTag(ZeltPassPack::kTag)), nullptr);
    ASSERT_TRUE(harness_.tapNode(packButton(ZeltPassPack::kCloseTag)));
    harness_.wait(0.6);
    EXPECT_EQ(offer->getChildByTag(ZeltPassPack::kTag), nullptr);
    EXPECT_TRUE(OfferUp());
    EXPECT_TRUE(board_->calls.empty());

    // Bought through the store, the pass continues the level when its dialog closes.
    ASSERT_TRUE(harness_.tapNode(pass->getChildByTag(RelifeTimeLayer::kZeltPassButtonTag)));
    ASSERT_TRUE(harness_.tapNode(packButton(ZeltPassPack::kBuyTag)));
    harness_.wait(1.5);
    EXPECT_EQ(data->getZeltPassData(1), 1);
    EXPECT_TRUE(OfferUp());  // the pass dialog stands over the offer until it reports back
    ASSERT_TRUE(harness_.tapNode(panelOk()));
    // Called directly to stand for a report that arrives twice. The list below has one entry, so
    // the first report has already closed the offer to further ones.
    offer->ZeltPassBuySuccessBack();  // a second report continues nothing more
    harness_.wait(0.6);
    EXPECT_EQ(board_->calls, std::vector<std::string>{"ContinueGameStart 13"});
    EXPECT_EQ(data->getTotalCoin(), 3000) << "the pass brings 2000 coins; the continue costs none";
}

TEST_F(RelifeTest, TheWelcomePackComesAfterTheWarningOnlyOnAFirstOfferWithAnEvenCount) {
    // The pack needs two things at once: a first continue and an even dd. Each of the other rows
    // breaks one of them.
    struct Case {
        int relife, dd;
        bool offered;
    } cases[] = {{1, 2, true}, {1, 3, false}, {2, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.relife) + " dd " + std::to_string(c.dd));
        GlobalData* data = GlobalData::instance();
        // Index 0 with a newest level of 1 is the newest level, so the close press warns and does
        // not give up.
        data->setCurrentLevel(0);
        data->SetLevelOfCurrent(1);
        data->SetContinueWin(0);
        data->setDynamicDifficult(c.dd);
        // The pack is detected by the window type alone: it starts as WindowTypeMap and becomes
        // WindowTypeEnterLevel when the pack is offered.
        data->setWindowType(WindowTypeMap);
        RelifeTimeLayer* offer = OpenOffer(c.relife);
        ASSERT_NE(offer, nullptr);
        ASSERT_TRUE(Tap(offer, RelifeTimeLayer::kCloseButtonTag));  // the warning
        harness_.wait(1.5);
        EXPECT_EQ(data->getWindowType(), c.offered ? WindowTypeEnterLevel : WindowTypeMap);
        EXPECT_TRUE(OfferUp());
    }
}

TEST_F(RelifeTest, OnARealBoardACoinContinuePlaysOnAndGivingUpBringsTheRetryBoard) {
    GlobalData* data = GlobalData::instance();
    data->setTotalCoin(1000 - data->getTotalCoin());
    PlayingGameScene* board = OpenAndPlay(Level("1,30"), 2, 5);  // an older level: one press gives up
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(RunOutOfMoves(board));
    // The last step of this path is the button: 1 is the coin continue, 3 further down is close,
    // and 2 in a later test is the video.
    ASSERT_TRUE(harness_.press("88/102/22/10/1"));
    harness_.wait(2.5);
    EXPECT_EQ(board->getChildByTag(DialogTag), nullptr);
    EXPECT_EQ(board->m_iMovesLeft, 5);
    EXPECT_EQ(board->m_iLevelOver, 0);
    EXPECT_EQ(data->getTotalCoin(), 600);
    // The board takes chains again once the moves have landed.
    EXPECT_TRUE(board->isTouchEnabled());
    const int used = board->m_iMovesUsed;
    DragThrough(board, LongestChainOf(board));
    // One chain costs one move, which shows that play has really resumed and that not only the
    // count was raised.
    EXPECT_EQ(board->m_iMovesUsed, used + 1);
    harness_.wait(4.0);

    // Out of moves again: the second offer costs 800, which is more than is left; give up.
    ASSERT_TRUE(RunOutOfMoves(board));
    ASSERT_TRUE(harness_.press("88/102/22/10/1"));
    harness_.wait(0.5);
    // 600 does not cover 800, so the press opens the coin shop. It lies over the offer and is
    // closed before the close button is pressed.
    EXPECT_EQ(data->getWindowType(), WindowTypeRelife);
    ASSERT_TRUE(harness_.press("88/102/105/1/1"));  // the coin shop that came up closes
    harness_.wait(0.5);
    ASSERT_TRUE(harness_.press("88/102/22/10/3"));
    harness_.wait(0.5);  // the old board and its offer are freed once the press has returned
    PlayingGameScene* retry = RunningBoard();
    ASSERT_NE(retry, nullptr);
    // Comparing addresses works because the fresh board is made while the old one is still alive.
    EXPECT_NE(retry, board);
    EXPECT_NE(retry->getChildByTag(DialogTag), nullptr);  // the pre-level board of the retry
    EXPECT_EQ(data->GetStarOfLevel(), 0);
    EXPECT_EQ(data->getTotalCoin(), 600);
}

TEST_F(RelifeTest, TheTargetBoxShowsWhatIsDoneOfEachTarget) {
    GlobalData* data = GlobalData::instance();
    LevelData level;
    level.m_iTargetCount = 3;
    // left is what remains, so the box shows need minus left: 120 - 30 = 90 and 50 - 0 = 50. The
    // target of kind 0 gets no icon and no label, yet keeps its place: the other two stand at 90
    // and 270 with a gap between them.
    const int kinds[3] = {1, 0, 2}, needs[3] = {120, 10, 50}, left[3] = {30, 4, 0};
    for (int i = 0; i < 3; ++i) {
        level.m_iTargetType[i] = kinds[i];
        level.m_iTargetNum[i] = needs[i];
        data->setTargetNumArr(i, left[i]);
    }
    data->setCurrentLevelData(level);
    RelifeTimeLayer* offer = OpenOffer(1);
    ASSERT_NE(offer, nullptr);
    Node* box =
        offer->getChildByTag(RelifeTimeLayer::kBoardTag)->getChildByTag(RelifeTimeLayer::kTargetBoxTag);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->getChildByTag(0), nullptr);
    EXPECT_EQ(box->getChildByTag(1), nullptr);  // a target of kind 0 is not shown
    ASSERT_NE(box->getChildByTag(2), nullptr);
    EXPECT_FLOAT_EQ(box->getChildByTag(0)->getPositionX(), 90);
    EXPECT_FLOAT_EQ(box->getChildByTag(2)->getPositionX(), 270);
    EXPECT_TRUE(HasPicture(box->getChildByTag(0), "Continue_Target_NO.png"));
    EXPECT_TRUE(HasPicture(box->getChildByTag(2), "Continue_Target_OK.png"));
    EXPECT_EQ(Texts(box), (std::vector<std::string>{"90", "/120", "50", "/50"}));
}

TEST_F(RelifeTest, TheWarningOfTheFirstCloseShowsTheStreakOrWhatTheLevelWouldGive) {
    // A streak of 2 plays 2win_0 and one of 5 is held at 3win_0. Cycles 1 and -1 bring the bees,
    // cycle 2 a booster picture; without a streak the text goes into a new box instead of straight
    // on the board.
    struct Case {
        const char* name;
        int streak, cycle, points;
        const char* onBoard;  // a picture on the continue board, or in the new box
        const char* inBox;
        const char* bees;  // the bee generator's movement, or none
    } cases[] = {
        {"bee streak", 2, 1, 0, "ContinueWinBee/BeesGenerator_Txt_1.png", nullptr, "2win_0"},
        {"bee streak of 5", 5, -1, 0, "ContinueWinBee/BeesGenerator_Txt_1.png", nullptr, "3win_0"},
        {"box streak", 2, 2, 0, "Game_LoseBooster_1.png", nullptr, nullptr},
        {"nothing running", 0, 2, 0, nullptr, "Game_Lose_Txt22.png", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalData* data = GlobalData::instance();
        data->setCurrentLevel(0);
        data->SetLevelOfCurrent(1);
        data->SetContinueWin(c.streak);
        data->SetContinueLevelNum(c.cycle - data->GetContinueLevelNum());
        data->SetRewardNum(c.points);
        RelifeTimeLayer* offer = OpenOffer(1);
        ASSERT_NE(offer, nullptr);
        ASSERT_TRUE(Tap(offer, RelifeTimeLayer::kCloseButtonTag));
        harness_.wait(0.6);
        Node* board = offer->getChildByTag(RelifeTimeLayer::kBoardTag);
        if (c.onBoard) {
            EXPECT_TRUE(HasPicture(board, c.onBoard));
        }
        if (c.inBox) {
            Node* box = board->getChildByTag(RelifeTimeLayer::kTargetBoxTag);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(HasPicture(box, c.inBox));
        }
        Armature* bees = nullptr;
        for (Node* child : board->getChildren())
            if (auto* a = dynamic_cast<Armature*>(child); a && a->getArmatureName() == "Bees_Generator")
                bees = a;
        EXPECT_EQ(bees != nullptr, c.bees != nullptr);
        if (bees && c.bees) {
            EXPECT_EQ(bees->getAnimation()->getCurrentMovementID(), c.bees);
        }
    }
}

// The rewards form of the warning, in the new box on the offer's board: the strawberry tip with
// the feast's stage as a strip (none once the feast is over), or the materials winning would give.
TEST_F(RelifeTest, TheRewardsWarningShowsTheStrawberryStageOrTheMaterials) {
    // At event value 100 the feast is 45 into a stage of 70. 5 points make 50, and 50 of 70 is 71
    // percent with the fraction dropped; 30 points would make 75, so the strip stops at 70 and 100
    // percent. At 11285 there is no further stage and therefore no strip.
    struct Case {
        const char* name;
        int eventValue, points;
        const char* text;
        int barPercent;      // -1: no strip
        const char* gained;  // the strip's labels
        const char* size;
        const char* reward;  // the stage's reward picture
        int materials;       // material images in the box
    } cases[] = {
        {"stage completed", 100, 30, "StrawBerry/StrawberryFeast_ReliveTip1.png", 100, "70", "/70",
         "StrawBerry/StrawberryFeast_Reward_2.png", 0},
        {"stage open", 100, 5, "StrawBerry/StrawberryFeast_ReliveTip0.png", 71, "50", "/70",
         "StrawBerry/StrawberryFeast_Reward_2.png", 0},
        {"feast over", 11285, 5, "StrawBerry/StrawberryFeast_ReliveTip0.png", -1, nullptr, nullptr, nullptr,
         0},
        {"no strawberries", -1, 0, "Game_Lose_Txt22.png", -1, nullptr, nullptr, nullptr, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalData* data = GlobalData::instance();
        LevelData level;
        level.m_iTargetCount = 1;
        level.m_iTargetType[0] = 1;
        level.m_iTargetNum[0] = 10;
        // Read in pairs, the picture's number first: (3, 12), (5, 1) and (0, 0). The pair of zeros
        // shows nothing, so two images are expected from four non-zero entries.
        const int reward[6] = {3, 12, 5, 1, 0, 0};
        for (int i = 0; i < 6; ++i) level.m_iLevelReward[i] = reward[i];
        data->setCurrentLevelData(level);
        data->setCurrentLevel(0);
        data->SetLevelOfCurrent(1);
        data->SetContinueWin(0);
        data->SetContinueLevel(c.eventValue);
        data->SetRewardNum(c.points);
        RelifeTimeLayer* offer = OpenOffer(1);
        ASSERT_NE(offer, nullptr);
        Node* board = offer->getChildByTag(RelifeTimeLayer::kBoardTag);
        // By handle: the warning's box is commonly made at the freed target box's address.
        const WeakRef<Node> targets = board->getChildByTag(RelifeTimeLayer::kTargetBoxTag);
        // With the default settle time the target box is already there, and the warning has to
        // replace it. The next test closes before that.
        ASSERT_TRUE(targets);
        ASSERT_TRUE(Tap(offer, RelifeTimeLayer::kCloseButtonTag));
        harness_.wait(0.6);
        EXPECT_EQ(offer->m_iLossForm, LossFormRewards);
        Node* box = board->getChildByTag(RelifeTimeLayer::kTargetBoxTag);
        ASSERT_NE(box, nullptr);
        EXPECT_NE(box, targets.get());  // one box at a time: the target box went before the warning's
        EXPECT_EQ(box->getChildByTag(0), nullptr);
        EXPECT_NE(FindPicture(box, c.text), nullptr);
        auto* bar = FindNode<ProgressTimer>(box, [](ProgressTimer&) { return true; });
        EXPECT_EQ(bar != nullptr, c.barPercent >= 0);
        EXPECT_EQ(FindPicture(box, "StrawBerry/StrawberryFeast_Board_Progress_Empty.png") != nullptr,
                  c.barPercent >= 0);
        if (bar) {
            EXPECT_FLOAT_EQ(bar->getPercentage(), static_cast<float>(c.barPercent));
            EXPECT_NE(FindLabel(bar, c.gained), nullptr);
            EXPECT_NE(FindLabel(bar, c.size), nullptr);
            EXPECT_NE(FindPicture(box, c.reward), nullptr);
        }
        int materials = 0;
        for (Node* child : box->getChildren())
            if (auto* image = dynamic_cast<ui::ImageView*>(child);
                image && image->getPictureName().rfind("OrderShop/Order2_Material_", 0) == 0)
                ++materials;
        EXPECT_EQ(materials, c.materials);
        EXPECT_TRUE(board_->calls.empty());
        EXPECT_TRUE(OfferUp());
    }
}

// A close press before the target box has come: the warning keeps its own box, and the target
// box that follows goes into a box of its own.
TEST_F(RelifeTest, AnEarlyCloseKeepsTheWarningsBoxApartFromTheTargetBox) {
    GlobalData* data = GlobalData::instance();
    LevelData level;
    level.m_iTargetCount = 1;
    level.m_iTargetType[0] = 1;
    level.m_iTargetNum[0] = 10;
    data->setCurrentLevelData(level);
    data->setCurrentLevel(0);
    data->SetLevelOfCurrent(1);
    data->SetContinueWin(0);
    data->SetRewardNum(0);
    // 0.1 s is before the target box is due, so the close press overtakes it. The wait of 1 s then
    // covers both boxes.
    RelifeTimeLayer* offer = OpenOffer(1, 5000, 0.1);
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(Tap(offer, RelifeTimeLayer::kCloseButtonTag));
    harness_.wait(1.0);
    Node* board = offer->getChildByTag(RelifeTimeLayer::kBoardTag);
    Node* warning = nullptr;
    Node* targets = nullptr;
    // Both boxes have the same tag, and getChildByTag would return only one of them. They are told
    // apart by the picture of their text.
    for (Node* child : board->getChildren()) {
        if (child->getTag() != RelifeTimeLayer::kTargetBoxTag) continue;
        if (HasPicture(child, "Game_Lose_Txt22.png")) warning = child;
        if (HasPicture(child, "Game_Lose_Txt_Target.png")) targets = child;
    }
    ASSERT_NE(warning, nullptr);
    ASSERT_NE(targets, nullptr);
    EXPECT_NE(warning, targets);
    // Icon 0 must be in the target box alone; found in the warning's box, it would mean that the
    // late targets were added to the wrong one.
    EXPECT_EQ(warning->getChildByTag(0), nullptr);
    EXPECT_NE(targets->getChildByTag(0), nullptr);
}

// The offer gives the level up from its own call-backs (the end of its exit motion, after a
// close press or a failed video); the board it calls puts a fresh board in place of the one
// that holds the offer. Both stay alive until the call-back has returned (the sanitizers watch).
TEST_F(RelifeTest, OnARealBoardAVideoContinuesWithThreeMovesOrItsFailureBringsTheRetryBoard) {
    struct Case {
        const char* play;
        bool continues;
    } cases[] = {{"1", true}, {"2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.play);
        Answer("GetVideoADPlayStatus", c.play);
        PlayingGameScene* board = OpenAndPlay(Level("1,30"), 2, 5);
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(RunOutOfMoves(board));
        ASSERT_TRUE(harness_.press("88/102/22/10/2"));
        harness_.wait(3.0);
        PlayingGameScene* now = RunningBoard();
        ASSERT_NE(now, nullptr);
        if (c.continues) {
            EXPECT_EQ(now, board);
            EXPECT_EQ(board->getChildByTag(DialogTag), nullptr);
            EXPECT_EQ(board->m_iMovesLeft, kRelifeVideoMoves);
            EXPECT_EQ(board->m_iLevelOver, 0);
        } else {
            EXPECT_NE(now, board);
            EXPECT_EQ(GlobalData::instance()->GetStarOfLevel(), 0);
            EXPECT_NE(now->getChildByTag(DialogTag), nullptr);  // the retry's pre-level board
        }
    }
}

TEST_F(RelifeTest, TheTitleAndTheContinueNumberSayWhyTheLevelIsLost) {
    // The fail type picks Title1 or Title2, and the hard level adds nothing for 0, _2 for 1 and _3
    // for 2. The number armatures are one fewer than the continue: none on the first, one on the
    // second, two on the third.
    struct Case {
        int failType, hard, relife;
        const char* title;
        int numberArmatures;  // "ContinueAni" on the board after 0.9 s
    } cases[] = {
        {FailMoves, 0, 1, "Continue_Title1.png", 0},
        {FailBomb, 0, 1, "Continue_Title2.png", 0},
        {FailMoves, 2, 2, "Continue_Title1_3.png", 1},
        {FailBomb, 1, 3, "Continue_Title2_2.png", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        GlobalData* data = GlobalData::instance();
        data->SetFailType(c.failType);
        data->setHardLevel(c.hard);
        RelifeTimeLayer* offer = OpenOffer(c.relife);
        ASSERT_NE(offer, nullptr);
        harness_.wait(0.5);
        Node* board = offer->getChildByTag(RelifeTimeLayer::kBoardTag);
        EXPECT_TRUE(HasPicture(board, c.title));
        int numbers = 0;
        for (Node* child : board->getChildren())
            if (auto* a = dynamic_cast<Armature*>(child); a && a->getArmatureName() == "ContinueAni")
                ++numbers;
        EXPECT_EQ(numbers, c.numberArmatures);
        if (c.numberArmatures > 0) {
            auto* number = static_cast<Armature*>(board->getChildByTag(RelifeTimeLayer::kMoveNumberTag));
            ASSERT_NE(number, nullptr);
            // The catalogue names the movements of the continue number n1..n5.
            EXPECT_EQ(number->getAnimation()->getCurrentMovementID(), "n" + std::to_string(c.relife));
        }
    }
}

TEST_F(RelifeTest, AFirstOfferWithoutAVideoChecksTheNetworkEveryThirdTime) {
    Answer("GetVideoADStatus", "0");
    Answer("GetNetWorkStatus", "0");
    // The count runs over separate offers, not within one, so the rounds depend on each other:
    // offers 1 and 2 only raise it, and the third asks the Java side and, with the network
    // answered as 0, puts up the notice.
    for (int offer = 1; offer <= 3; ++offer) {
        SCOPED_TRACE(offer);
        FakeJava::instance().takeCallsJson();
        RelifeTimeLayer* layer = OpenOffer(1);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(GlobalData::instance()->GetNetNum(), offer);
        EXPECT_EQ(FakeJava::instance().countCalls("GetNetWorkStatus"), offer == 3 ? 1u : 0u);
        bool notice = false;
        for (Node* child : layer->getChildren())
            notice = notice || dynamic_cast<NetNotificationLayer*>(child);
        EXPECT_EQ(notice, offer == 3);
    }
}

// The moves label of the coin option: "+5" at first, the bonus once it has landed (2.2 s).
TEST_F(RelifeTest, TheBonusMovesLandOnTheCoinOptionsLabel) {
    struct Case {
        int dd;
        const char* before;
        const char* after;
    } cases[] = {{3, "+5", "+5"}, {5, "+5", "+21"}, {7, "+5", "+33"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dd);
        GlobalData::instance()->setDynamicDifficult(c.dd);
        RelifeTimeLayer* offer = OpenOffer(1);
        ASSERT_NE(offer, nullptr);
        // A std::function so that the lambda can call itself. It goes depth first and returns the
        // first label whose text starts with a plus sign.
        std::function<Label*(Node*)> movesLabel = [&](Node* node) -> Label* {
            for (Node* child : node->getChildren()) {
                if (auto* label = dynamic_cast<Label*>(child); label && label->getString().rfind('+', 0) == 0)
                    return label;
                if (Label* found = movesLabel(child)) return found;
            }
            return nullptr;
        };
        Label* label = movesLabel(offer);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.before);
        // OpenOffer has already waited 0.6 s, so this reaches 2.3 s, just past the landing at 2.2
        // s. The same label is read again: its text changes, it is not replaced. At dd 3 there is
        // no bonus and the text stays.
        harness_.wait(1.7);
        EXPECT_EQ(label->getString(), c.after);
    }
}

TEST_F(RelifeTest, ThePanelSendsItsContinueRecordOnceWhenItLeavesWhicheverWayItWent) {
    // The give-up leaves with the board that it asks for a fresh one: here the scene goes.
    enum class Way { CoinContinue, SceneGoes };
    struct Case {
        const char* what;
        Way way;
    } cases[] = {{"a coin continue", Way::CoinContinue}, {"the scene goes under it", Way::SceneGoes}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalData* data = GlobalData::instance();
        // The level index counts from 0 and the record from 1, so index 2 is sent as Level_Id 3.
        data->setCurrentLevel(2);
        RelifeTimeLayer* offer = OpenOffer(2);
        ASSERT_NE(offer, nullptr);
        FakeJava::instance().takeCallsJson();
        if (c.way == Way::CoinContinue) {
            ASSERT_TRUE(Tap(offer, RelifeTimeLayer::kCoinButtonTag));
        } else {
            // Running another scene drops the offer without a button having been pressed; the
            // record has to go out all the same.
            harness_.runScene(Scene::create());
        }
        harness_.wait(1.5);
        ASSERT_EQ(RelifeRecords().size(), 1u);
        EXPECT_EQ(RelifeRecordValue("Level_Id"), 3);
        EXPECT_EQ(RelifeRecordValue("Relife_Time"), 2);
        // The slots are global and outlive the offer, so one left set would show up in the next
        // record.
        for (int slot = 0; slot < GlobalData::kBillCountSlots; ++slot)
            EXPECT_EQ(data->GetBillCountResult(slot), 0);
        // Emptied again to see that nothing is sent later, once the panel has gone.
        FakeJava::instance().takeCallsJson();
        harness_.wait(1.0);
        EXPECT_TRUE(RelifeRecords().empty());
    }
}
