// The welcome pack over the level's boards: opened by the pre-level board and by the continue
// offer, it grants the pack itself when the store completes the purchase and hands the new coins
// back to its opener (the continue offer's label shows them); the statistics records it keeps on the way; the continue offer's pause
// after the last time the board was shown.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/java_side.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/scene/label.h"
#include "engine/services/clock.h"
#include "engine/testing/fake_java.h"
#include "game/level_dialogs/relife_time_layer.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shop/purchases.h"
#include "game/shop/super_value_layer.h"
#include "tests/game/board/board_frame_env.h"
#include "tests/game/level_dialogs/node_search.h"

using namespace engine;

namespace {

// The documents of one kind handed to LevelResultCount since the record was last cleared.
std::vector<std::string> Records(int kind) {
    std::vector<std::string> documents;
    for (const FakeJava::Call& call : FakeJava::instance().calls()) {
        if (call.method != "LevelResultCount" || call.args.size() < 2) continue;
        if (!std::holds_alternative<int>(call.args[0]) || std::get<int>(call.args[0]) != kind) continue;
        if (std::holds_alternative<std::string>(call.args[1])) documents.push_back(std::get<std::string>(call.args[1]));
    }
    return documents;
}

bool Has(const std::string& document, const std::string& member) {
    return document.find(member) != std::string::npos;
}

}  // namespace

class WelcomePackOnBoards : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        purchases::ResetForTests();
        java_.emplace(harness_);
        for (const char* name : {"hid_button", "Game_Failed", "ContinueAni", "ZeltPass_ActivateBoard_Light",
                                 "Limit_Activities_Girl", "ContinueWinBee/Bees_Generator", "Light",
                                 "HardLevel_RewardTipAnimation", "BeginLayerTool"}) {
            ArmatureDataManager::instance().addArmatureFileInfo(std::string(name) + ".ExportJson");
        }
        GlobalData* data = GlobalData::instance();
        data->setZeltPassData(1, 1);  // the pass is active: the continue offer offers no pass
        data->setWelcomePackFlag(1);
        data->setAdShow(1);
    }
    void TearDown() override {
        java_.reset();
        purchases::ResetForTests();
        FrameTest::TearDown();
    }
    bool Press(const std::string& path) {
        std::string error;
        const bool ok = harness_.press(path, &error);
        EXPECT_TRUE(ok) << path << ": " << error;
        return ok;
    }
    void Answer(const char* method, const char* value) {
        std::string error;
        ASSERT_TRUE(java_->setAnswer(method, value, &error)) << error;
    }
    static std::size_t StoreCalls() { return FakeJava::instance().countCalls("BillPayButtonCall"); }

    // The pre-level board of level 10 (newest 12) with the pack opened over it.
    SuperValueLayer* OpenOverBeginBoard() {
        PlayingGameScene* board = Open(Level("1,10"), 9, 12);
        auto* begin = board ? dynamic_cast<BeginLevelLayer*>(board->getChildByTag(DialogTag)) : nullptr;
        if (!begin) return nullptr;
        begin_ = begin;
        harness_.wait(1.0);
        begin->ShowSuperBuyLayer();
        harness_.wait(0.5);
        return dynamic_cast<SuperValueLayer*>(begin->getChildByTag(SuperValueLayer::kOnBoardTag));
    }
    // A real board whose moves have run out: its continue offer, the loss warning dismissed.
    RelifeTimeLayer* RunOutOfMoves() {
        PlayingGameScene* board = OpenAndPlay(Level("1,30"), 4, 5);  // the newest level: a warning first
        if (!board) return nullptr;
        board->UpdateLimitMove(-board->m_iMovesLeft);
        board->CheckTargetOver();
        harness_.wait(3.0);
        auto* offer = dynamic_cast<RelifeTimeLayer*>(board->getChildByTag(DialogTag));
        if (!offer) return nullptr;
        Node* panel = offer->getChildByTag(RelifeTimeLayer::kBoardTag);
        Node* menu = panel ? panel->getChildByTag(RelifeTimeLayer::kMenuTag) : nullptr;
        Node* warning = menu ? menu->getChildByTag(RelifeTimeLayer::kCloseButtonTag) : nullptr;
        if (!warning || !harness_.tapNode(warning)) return nullptr;
        harness_.wait(1.5);
        return offer;
    }
    static SuperValueLayer* PackOn(Node* parent) {
        return parent ? dynamic_cast<SuperValueLayer*>(parent->getChildByTag(SuperValueLayer::kOnBoardTag)) : nullptr;
    }

    std::optional<pelmora::JavaSide> java_;
    BeginLevelLayer* begin_ = nullptr;
};

TEST_F(WelcomePackOnBoards, OverThePreLevelBoardItGrantsThePackItselfAndRefreshesTheBoardsCoins) {
    GlobalData* data = GlobalData::instance();
    data->setTotalCoin(250 - data->getTotalCoin());
    data->setLifeInfiniteRecord(0);
    data->setLifeLimitTime(0);
    const int arrows = data->getSpecialToolNum(0);
    SuperValueLayer* pack = OpenOverBeginBoard();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->WindowType(), WindowTypeLevelBoard);
    // The welcome-pack record is filled when the board is built.
    EXPECT_EQ(data->GetBillCountResult(0), 10);
    EXPECT_EQ(data->GetBillCountResult(3), 250);
    FakeJava::instance().takeCallsJson();

    ASSERT_TRUE(Press("88/102/8/1/1/1"));
    EXPECT_EQ(data->GetBillCountResult(12), 1);
    EXPECT_EQ(data->getTotalCoin(), 250);
    harness_.wait(1.1);  // the store completes the purchase; the offer flies up
    EXPECT_EQ(data->getTotalCoin(), 250);
    harness_.wait(0.5);  // and the goods come
    EXPECT_EQ(data->getTotalCoin(), 4250);
    EXPECT_EQ(data->getSpecialToolNum(0), arrows + 3);
    EXPECT_EQ(data->getLifeNum(), -1);
    EXPECT_EQ(data->getLifeLimitTime(), 7200u);
    EXPECT_NEAR(static_cast<double>(data->getLifeInfiniteRecord()), static_cast<double>(Clock::instance().now()), 1);
    EXPECT_EQ(data->getWelcomePackFlag(), 0);
    EXPECT_EQ(data->getAdShow(), -1);
    const std::vector<std::string> records = Records(LevelReportWelcomePack);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(Has(records[0], "\"Buy_Success\":1"));
    EXPECT_TRUE(Has(records[0], "\"Press_Buy\":1"));
    EXPECT_TRUE(Has(records[0], "\"Press_Quit\":0"));
    EXPECT_TRUE(Has(records[0], "\"Level_Id\":10"));

    ASSERT_TRUE(Press("88/102/8/100/1/2"));  // close on the granted-goods board
    harness_.wait(0.5);
    EXPECT_EQ(PackOn(begin_), nullptr);
    EXPECT_EQ(data->getTotalCoin(), 4250) << "granted more than once";
    EXPECT_EQ(Records(LevelReportWelcomePack).size(), 1u) << "the record went twice";
    // With the flag cleared the board's opener offers the pack no more.
    begin_->ShowSuperBuyLayer();
    EXPECT_EQ(PackOn(begin_), nullptr);
}

TEST_F(WelcomePackOnBoards, AGrantExtendsARunningUnlimitedLivesWindow) {
    GlobalData* data = GlobalData::instance();
    const unsigned start = static_cast<unsigned>(Clock::instance().now()) - 100;
    data->setLifeInfiniteRecord(start);
    data->setLifeLimitTime(3600);
    data->setLifeNum(-1);
    ASSERT_NE(OpenOverBeginBoard(), nullptr);
    ASSERT_TRUE(Press("88/102/8/1/1/1"));
    harness_.wait(1.6);
    EXPECT_EQ(data->getLifeInfiniteRecord(), start);
    EXPECT_EQ(data->getLifeLimitTime(), 3600u + 7200u);
}

TEST_F(WelcomePackOnBoards, TheLevelRecordsByModeWindowTypeAndHowTheBoardEnded) {
    // Over the pre-level board the welcome-pack record (kind 7) goes once, on closing or after
    // the grant; over the continue offer the board only marks the offer's record; in challenge
    // mode no slot is written.
    struct Case {
        const char* name;
        int mode, windowType;
        bool buy;
        int records;        // welcome-pack records sent
        int quit, bought;   // slots 11 and 13: in the record when one went, else afterwards
        int offerQuit;      // slot 17
        int pressBuy;       // slot 12
    } cases[] = {
        {"pre-level, closed", ModeNormal, WindowTypeLevelBoard, false, 1, 1, 0, -1, 0},
        {"pre-level, bought", ModeNormal, WindowTypeLevelBoard, true, 1, 0, 1, -1, 1},
        {"continue offer, closed", ModeNormal, WindowTypeEnterLevel, false, 0, -1, -1, 1, -1},
        {"continue offer, bought", ModeNormal, WindowTypeEnterLevel, true, 0, -1, 1, -1, 0},
        {"challenge, closed", ModeChallenge, WindowTypeLevelBoard, false, 0, -1, -1, -1, -1},
        {"challenge, bought", ModeChallenge, WindowTypeEnterLevel, true, 0, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalData* data = GlobalData::instance();
        for (int slot = 0; slot < GlobalData::kBillCountSlots; ++slot) data->SetBillCountResult(slot, -1);
        data->SetModeOfGame(c.mode);
        data->setWelcomePackFlag(1);
        data->setWindowType(c.windowType);
        Scene* scene = Scene::create();
        Layer* opener = Layer::create();
        scene->addChild(opener, 0, MainLayerTag);
        harness_.runScene(scene);
        SuperValueLayer* pack = SuperValueLayer::create();
        ASSERT_NE(pack, nullptr);
        pack->OpenOn(opener, SuperValueLayer::kZ, SuperValueLayer::kOnBoardTag);
        harness_.wait(0.5);
        FakeJava::instance().takeCallsJson();
        if (c.buy) {
            ASSERT_TRUE(Press("88/8/1/1/1"));
            harness_.wait(1.6);
            ASSERT_TRUE(Press("88/8/100/1/1"));
        } else {
            ASSERT_TRUE(Press("88/8/1/1/2"));
        }
        harness_.wait(0.5);
        EXPECT_EQ(opener->getChildByTag(SuperValueLayer::kOnBoardTag), nullptr);
        const std::vector<std::string> records = Records(LevelReportWelcomePack);
        EXPECT_EQ(static_cast<int>(records.size()), c.records);
        // A sent record carries its slots and sets them back; an unsent one leaves them held.
        const auto expectSlot = [&](int slot, const std::string& member, int value) {
            if (records.empty()) {
                EXPECT_EQ(data->GetBillCountResult(slot), value) << member;
                return;
            }
            EXPECT_TRUE(Has(records[0], "\"" + member + "\":" + std::to_string(value))) << records[0];
            EXPECT_EQ(data->GetBillCountResult(slot), 0) << member;
        };
        expectSlot(11, "Press_Quit", c.quit);
        expectSlot(13, "Buy_Success", c.bought);
        expectSlot(12, "Press_Buy", c.pressBuy);
        EXPECT_EQ(data->GetBillCountResult(17), c.offerQuit);
    }
}

TEST_F(WelcomePackOnBoards, OverTheContinueOfferItGrantsThePackAndHandsTheCoinsBack) {
    GlobalData* data = GlobalData::instance();
    data->setDynamicDifficult(2);
    data->setTotalCoin(300 - data->getTotalCoin());
    RelifeTimeLayer* offer = RunOutOfMoves();
    ASSERT_NE(offer, nullptr);
    SuperValueLayer* pack = PackOn(offer);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->WindowType(), WindowTypeEnterLevel);
    EXPECT_LE(Clock::instance().now() - data->getCinemaOverTime(1), 1);
    auto* label = FindNode<Label>(offer, [](const Label& l) { return l.getString() == "300"; });
    ASSERT_TRUE(Press("88/102/8/1/1/1"));
    harness_.wait(1.7);
    EXPECT_EQ(data->getTotalCoin(), 4300);
    EXPECT_EQ(data->GetBillCountResult(13), 1);
    ASSERT_TRUE(Press("88/102/8/100/1/1"));
    harness_.wait(0.5);
    EXPECT_EQ(PackOn(offer), nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "4300");
    EXPECT_NE(offer->getParent(), nullptr) << "the continue offer stays for the player's choice";
    EXPECT_EQ(data->getTotalCoin(), 4300);
}

TEST_F(WelcomePackOnBoards, ALatePurchaseOverALevelBoardGrantsThePackAndClearsTheFlag) {
    GlobalData* data = GlobalData::instance();
    data->setTotalCoin(100 - data->getTotalCoin());
    SuperValueLayer* pack = OpenOverBeginBoard();
    ASSERT_NE(pack, nullptr);
    Answer("BillPayButtonCall", "silent");
    ASSERT_TRUE(Press("88/102/8/1/1/1"));
    harness_.wait(purchases::kStoreWaitSeconds + 0.5);
    ASSERT_TRUE(Press("88/102/8/1/1/2"));
    harness_.wait(0.5);
    ASSERT_EQ(PackOn(begin_), nullptr);
    EXPECT_EQ(data->getWelcomePackFlag(), 1);
    EXPECT_EQ(StoreCalls(), 1u);

    purchases::ReportPurchase(ProductSuperValuePack, true);
    harness_.step(2);
    EXPECT_EQ(data->getTotalCoin(), 4100);
    EXPECT_EQ(data->getLifeNum(), -1);
    EXPECT_EQ(data->getWelcomePackFlag(), 0) << "the one-time pack could sell again";
    begin_->ShowSuperBuyLayer();
    EXPECT_EQ(PackOn(begin_), nullptr);
}

TEST_F(WelcomePackOnBoards, TheContinueOfferOffersItOnlyMoreThan600SecondsAfterTheBoardWasLastShown) {
    GlobalData* data = GlobalData::instance();
    data->setDynamicDifficult(2);
    // Shown (and closed) over the pre-level board: that is the mark.
    ASSERT_NE(OpenOverBeginBoard(), nullptr);
    const int shown = data->getCinemaOverTime(1);
    ASSERT_TRUE(Press("88/102/8/1/1/2"));
    harness_.wait(0.5);
    ASSERT_EQ(PackOn(begin_), nullptr);

    harness_.advanceClock(580);  // the offer asks about 590 s after the mark
    RelifeTimeLayer* offer = RunOutOfMoves();
    ASSERT_NE(offer, nullptr);
    EXPECT_LT(Clock::instance().now() - shown, 601);
    EXPECT_EQ(PackOn(offer), nullptr) << "the pack came within its pause";
    EXPECT_EQ(data->getCinemaOverTime(1), shown);

    harness_.advanceClock(20);  // the next level's offer asks more than 600 s after it
    offer = RunOutOfMoves();
    ASSERT_NE(offer, nullptr);
    EXPECT_GT(Clock::instance().now() - shown, 601);
    EXPECT_NE(PackOn(offer), nullptr);
}
