// The pre-level boosters on a real board, pressed as a player presses them: the row's states by
// level and stock, selection and the charge at Play, unlimited windows, the unlock gifts with
// their board and tutorial and the take-back on Close, the booster shop for coins (one charge
// per press, the shortfall through the coin shop) and the booster video.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/java_side.h"
#include "engine/armature/armature.h"
#include "engine/scene/clipping_node.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/services/clock.h"
#include "engine/services/key_value_store.h"
#include "engine/testing/fake_java.h"
#include "game/level_boards/begin_level_boosters.h"
#include "game/level_boards/begin_level_layer.h"
#include "game/level_boards/special_tool_buy.h"
#include "game/level_dialogs/target_show_layer.h"
#include "game/shop/shop_layer_table.h"
#include "tests/game/board/board_frame_env.h"
#include "tests/game/level_dialogs/node_search.h"

using namespace engine;

namespace {

std::string ItemPath(int tag) {
    return "88/102/1/5/" + std::to_string(tag);
}
std::string BuyPath(int pack) {
    return "88/102/106/1/1/" + std::to_string(pack);
}
const char* const kShopClosePath = "88/102/106/1/1/4";
const char* const kCoinShopClosePath = "88/102/106/105/1/1";
const char* const kGiftTakePath = "88/102/76/1/2";

class PreLevelBoosterTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        java_ = std::make_unique<pelmora::JavaSide>(harness_);
        for (const char* name : {"Newbies_Course", "BeginLayerTool"})
            ArmatureDataManager::instance().addArmatureFileInfo(std::string(name) + ".ExportJson");
    }
    void TearDown() override {
        java_.reset();
        FrameTest::TearDown();
    }

    // The pre-level board of level index `index` with the newest level `newest` and the given
    // stocks of the three boosters.
    BeginLevelLayer* OpenBoard(int index, int newest, std::array<int, 3> stock = {0, 0, 0}) {
        for (int j = 0; j < 3; ++j) GlobalData::instance()->setSpecialToolNum(j, stock[j]);
        Open(Level("1,10"), index, newest);
        BeginLevelLayer* begin = Begin();
        // The board grows in 0.5 s after it is built, its buttons a little later (with an unlock
        // gift, only once the gift is taken).
        if (begin && begin->GetMenu()) harness_.wait(1.0);
        return begin;
    }
    BeginLevelLayer* Begin() const {
        return board_ ? dynamic_cast<BeginLevelLayer*>(board_->getChildByTag(DialogTag)) : nullptr;
    }
    static MenuItemImage* Item(BeginLevelLayer* begin, int j) { return begin->Boosters().item[j].get(); }
    static std::string Frame(BeginLevelLayer* begin, int j) {
        auto* frame = dynamic_cast<Sprite*>(Item(begin, j)->getChildByTag(BoosterFrameTag));
        return frame ? frame->getPictureName() : "";
    }
    static Label* Count(BeginLevelLayer* begin, int j) {
        return dynamic_cast<Label*>(Item(begin, j)->getChildByTag(BoosterCountTag));
    }
    static std::array<int, 3> Stock() {
        GlobalData* data = GlobalData::instance();
        return {data->getSpecialToolNum(0), data->getSpecialToolNum(1), data->getSpecialToolNum(2)};
    }
    static std::array<int, 3> StartFlags() {
        GlobalData* data = GlobalData::instance();
        return {data->getLevelBeginReward(0), data->getLevelBeginReward(1), data->getLevelBeginReward(2)};
    }
    static int Quest(int quest) { return GlobalData::instance()->getDailyLevelQuest(quest); }
    static void SetCoins(int coins) {
        GlobalData* data = GlobalData::instance();
        data->setTotalCoin(coins - data->getTotalCoin());
    }
    void Press(const std::string& path) {
        std::string error;
        EXPECT_TRUE(harness_.press(path, &error)) << path << ": " << error;
    }
    // Whether the Java side was told of (a, b, c) by `method` since the test began.
    static bool Told(const std::string& method, int a, int b, int c) {
        const std::vector<JavaArg> args = {a, b, c};
        for (const FakeJava::Call& call : FakeJava::instance().calls())
            if (call.method == method && call.args == args) return true;
        return false;
    }

    std::unique_ptr<pelmora::JavaSide> java_;
};

}  // namespace

TEST(PreLevelBoosterRules, UnlockLevelsGiftsAndStatePictures) {
    for (int j = 0; j < 3; ++j) {
        EXPECT_TRUE(BoosterLocked(j, ModeNormal, BoosterUnlockLevel(j) - 1));
        EXPECT_FALSE(BoosterLocked(j, ModeNormal, BoosterUnlockLevel(j)));
        EXPECT_FALSE(BoosterLocked(j, ModeChallenge, 1));  // a challenge run offers all three
    }
    const std::vector<std::pair<int, int>> gifts = {{5, 0},
                                                    {6, ToolHammer},
                                                    {7, 0},
                                                    {11, ToolArrow},
                                                    {15, ToolRainbowBall},
                                                    {19, ToolRainbowBomb},
                                                    {22, ToolDoubleBees},
                                                    {27, ToolRearrange},
                                                    {28, 0}};
    for (const auto& [newest, code] : gifts) EXPECT_EQ(UnlockGiftCode(newest), code) << newest;
    EXPECT_EQ(UnlockGiftPicture(ToolRainbowBall), "BoosterItem5_Pic.png");
    EXPECT_EQ(UnlockGiftPicture(ToolRainbowBomb), "Reward_Booster_RainbowBomb.png");
    EXPECT_EQ(UnlockGiftPicture(0), "");

    EXPECT_STREQ(BoosterStatePicture(true, true, 0), "Select_BoosterInfiniteBtn.png");
    EXPECT_STREQ(BoosterStatePicture(true, false, 2), "Select_BoosterSelectBtn.png");
    EXPECT_STREQ(BoosterStatePicture(false, false, 2), "Select_BoosterBoardBtn.png");
    EXPECT_STREQ(BoosterStatePicture(false, false, 0), "Select_BoosterBuyBtn.png");
}

TEST(PreLevelBoosterRules, TheVideoPrizeByDrawAndNewestLevel) {
    struct Case {
        int newest;
        std::vector<int> draws;
        int prize;
    } cases[] = {
        {30, {4}, 1},
        {30, {11}, 1},
        {30, {1}, 0},
        {30, {9}, 0},
        {30, {0}, 2},
        {22, {6}, 2},
        // Up to level 21 the third booster is not yet offered: a second draw gives one of the others.
        {21, {0, 1}, 1},
        {20, {0, 5}, 1},
        {20, {0, 3}, 0},
        {20, {4}, 1},
    };
    for (const Case& c : cases) {
        std::size_t next = 0;
        const int prize = VideoPrizeBooster(c.newest, [&] { return c.draws.at(next++); });
        EXPECT_EQ(prize, c.prize) << c.newest << " first draw " << c.draws[0];
        EXPECT_EQ(next, c.draws.size()) << "draws used";
    }
}

TEST_F(PreLevelBoosterTest, TheRowShowsEachBoostersStateByNewestLevelAndStock) {
    struct Case {
        int newest;
        std::array<int, 3> stock;
        std::array<bool, 3> offered;
        std::array<const char*, 3> frame;  // "" for none
    } cases[] = {
        {10, {0, 2, 0}, {false, false, false}, {"", "Select_BoosterBoardBtn.png", ""}},
        {11, {0, 0, 0}, {true, false, false}, {"Select_BoosterBuyBtn.png", "", ""}},
        {15, {4, 0, 0}, {true, true, false}, {"Select_BoosterBoardBtn.png", "Select_BoosterBuyBtn.png", ""}},
        {22,
         {3, 0, 1},
         {true, true, true},
         {"Select_BoosterBoardBtn.png", "Select_BoosterBuyBtn.png", "Select_BoosterBoardBtn.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newest);
        BeginLevelLayer* begin = OpenBoard(c.newest - 2, c.newest, c.stock);  // an older level: no gift
        ASSERT_NE(begin, nullptr);
        ASSERT_NE(begin->GetMenu(), nullptr);
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(j);
            ASSERT_NE(Item(begin, j), nullptr);
            EXPECT_EQ(Item(begin, j)->isEnabled(), c.offered[j]);
            EXPECT_EQ(Item(begin, j)->getNumberOfRunningActions() > 0, c.offered[j]);  // offered ones pulse
            EXPECT_EQ(Frame(begin, j), c.frame[j]);
            ASSERT_NE(Count(begin, j), nullptr);
            EXPECT_EQ(Count(begin, j)->getString(), std::to_string(c.stock[j]));
            EXPECT_EQ(Count(begin, j)->getScaleX() > 0, c.stock[j] > 0);
            EXPECT_EQ(GlobalData::instance()->GetLevelCountResult(LevelCountBeginToolTotal1 + j), c.stock[j]);
        }
        // A locked booster takes no tap.
        if (!c.offered[2]) {
            harness_.tapNode(Item(begin, 2));
            EXPECT_EQ(begin->getChildByTag(SpecialToolBuyLayerTag), nullptr);
        }
    }
}

TEST_F(PreLevelBoosterTest, AChosenBoosterIsChargedAtPlayAndNotAtClose) {
    struct Case {
        const char* name;
        int leaveTag;
        std::array<int, 3> stockAfter;
        int questRise;
    } cases[] = {{"Play", BeginLevelLayer::kPlayTag, {2, 1, 0}, 1},
                 {"Close", BeginLevelLayer::kCloseTag, {3, 1, 0}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalData::instance()->setWindowType(WindowTypeEnterLevel);
        BeginLevelLayer* begin = OpenBoard(20, 30, {3, 1, 0});
        ASSERT_NE(begin, nullptr);
        const int quest = Quest(MissionQuestBooster4);
        Press(ItemPath(0));
        EXPECT_EQ(Frame(begin, 0), "Select_BoosterSelectBtn.png");
        EXPECT_NE(Item(begin, 0)->getChildByTag(BoosterSelectedTag), nullptr);
        EXPECT_EQ(Count(begin, 0), nullptr);  // a chosen booster shows no count
        EXPECT_TRUE(Told("UmengLevelCount", 21, 11, ModeNormal));
        // Chosen and chosen again: not used.
        Press(ItemPath(1));
        Press(ItemPath(1));
        EXPECT_EQ(Frame(begin, 1), "Select_BoosterBoardBtn.png");
        EXPECT_EQ(Item(begin, 1)->getChildByTag(BoosterSelectedTag), nullptr);
        EXPECT_EQ(StartFlags(), (std::array<int, 3>{1, 0, 0}));

        ASSERT_TRUE(harness_.tapNode(begin->GetMenu()->getChildByTag(c.leaveTag)));
        EXPECT_EQ(Stock(), c.stockAfter);
        EXPECT_EQ(Quest(MissionQuestBooster4), quest + c.questRise);
        EXPECT_EQ(GlobalData::instance()->GetLevelCountResult(LevelCountBeginTool1), c.questRise);
        EXPECT_EQ(GlobalData::instance()->GetLevelCountResult(LevelCountBeginTool2), 0);
        GlobalData::instance()->SetLevelCountResult(LevelCountBeginTool1, 0);
        harness_.wait(1.0);
    }
}

TEST_F(PreLevelBoosterTest, AnUnlimitedBoosterIsChosenUntilItsWindowEnds) {
    GlobalData* data = GlobalData::instance();
    const unsigned now = static_cast<unsigned>(Clock::instance().now());
    data->setSpecialToolLimit(0, 0, 3600);
    data->setSpecialToolLimit(0, 1, now - 100);
    data->setSpecialToolLimit(1, 0, 900);
    data->setSpecialToolLimit(1, 1, now);
    BeginLevelLayer* begin = OpenBoard(20, 30, {2, 0, 1});
    ASSERT_NE(begin, nullptr);
    for (int j : {0, 1}) {
        SCOPED_TRACE(j);
        EXPECT_EQ(Frame(begin, j), "Select_BoosterInfiniteBtn.png");
        EXPECT_NE(Item(begin, j)->getChildByTag(BoosterTimeBoardTag), nullptr);
        ASSERT_NE(begin->BoosterClockLabel(j, 1), nullptr);
        EXPECT_EQ(begin->BoosterClockLabel(j, 1)->getString(), ":");
        EXPECT_NE(begin->BoosterClockLabel(j, 0), nullptr);
        EXPECT_NE(begin->BoosterClockLabel(j, 2), nullptr);
        EXPECT_EQ(Count(begin, j), nullptr);
    }
    EXPECT_EQ(begin->BoosterClockLabel(2, 0), nullptr);
    EXPECT_EQ(StartFlags(), (std::array<int, 3>{1, 1, 0}));
    // A tap leaves an unlimited booster chosen, and opens no shop for booster 1's empty stock.
    Press(ItemPath(0));
    Press(ItemPath(1));
    EXPECT_EQ(begin->getChildByTag(SpecialToolBuyLayerTag), nullptr);
    EXPECT_EQ(StartFlags(), (std::array<int, 3>{1, 1, 0}));

    // Booster 1's window ends (the tick clears it and redraws): no longer chosen, a shop again.
    data->setSpecialToolLimit(1, 0, 0);
    begin->SpecialButtonFreshShow(1);
    EXPECT_EQ(Item(begin, 1)->getChildByTag(BoosterTimeBoardTag), nullptr);
    EXPECT_EQ(begin->BoosterClockLabel(1, 0), nullptr);
    EXPECT_EQ(Frame(begin, 1), "Select_BoosterBuyBtn.png");
    EXPECT_EQ(StartFlags(), (std::array<int, 3>{1, 0, 0}));

    // Play: a chosen unlimited booster still spends one of a stock it has.
    const int quest = Quest(MissionQuestBooster4);
    Press(ItemPath(BeginLevelLayer::kPlayTag));
    EXPECT_EQ(Stock(), (std::array<int, 3>{1, 0, 1}));
    EXPECT_EQ(Quest(MissionQuestBooster4), quest + 1);
    EXPECT_EQ(StartFlags(), (std::array<int, 3>{1, 0, 0}));
}

namespace {

// Booster j's time board shows `left` seconds as minutes within the hour and seconds; the
// tick writes it once a second, so it may still show one second more.
void ExpectClockShows(BeginLevelLayer* begin, int j, long long left) {
    Label* minutes = begin->BoosterClockLabel(j, 0);
    Label* seconds = begin->BoosterClockLabel(j, 2);
    ASSERT_TRUE(minutes && seconds);
    const std::string shown = minutes->getString() + ":" + seconds->getString();
    const auto text = [](long long l) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02lld:%02lld", l % 3600 / 60, l % 60);
        return std::string(buf);
    };
    EXPECT_TRUE(shown == text(left) || shown == text(left + 1)) << shown << " for " << left << " s left";
    EXPECT_FLOAT_EQ(minutes->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(seconds->getScale(), 1.0f);
}

}  // namespace

TEST_F(PreLevelBoosterTest, AnUnlimitedWindowCountsDownOnItsButtonAndItsEndTurnsTheButtonBack) {
    struct Case {
        int j;
        unsigned length;
        long long ago;  // how long before the board the window started (negative: in the future)
        int stock;
        const char* after;  // the state picture once the window has ended
        bool gift = false;  // a first start of newest level 15: the row waits for its gift
    } cases[] = {
        {0, 300, 100, 2, "Select_BoosterBoardBtn.png"},      // 03:20 left
        {1, 7300, 3600, 0, "Select_BoosterBuyBtn.png"},      // 01:01:40 left shows 01:40
        {2, 2800, 100, 0, "Select_BoosterBuyBtn.png"},       // 45:00 left
        {0, 300, -50, 1, "Select_BoosterBoardBtn.png"},      // the clock was set back: ended at once
        {0, 300, 100, 0, "Select_BoosterBuyBtn.png", true},  // the tick ran before the row came
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.j << " " << c.length << " " << c.ago);
        TearDown();
        SetUp();
        GlobalData* data = GlobalData::instance();
        const long long start = Clock::instance().now() - c.ago;
        data->setSpecialToolLimit(c.j, 0, c.length);
        data->setSpecialToolLimit(c.j, 1, static_cast<unsigned>(start));
        std::array<int, 3> stock{};
        stock[c.j] = c.stock;
        BeginLevelLayer* begin = c.gift ? OpenBoard(14, 15, stock) : OpenBoard(20, 30, stock);
        ASSERT_NE(begin, nullptr);
        if (c.gift) {
            harness_.wait(1.5);
            Press(kGiftTakePath);
            harness_.wait(1.0);
        }
        const auto left = [&] {
            return static_cast<long long>(c.length) - (Clock::instance().now() - start);
        };
        if (c.ago >= 0) {
            ASSERT_NE(Item(begin, c.j)->getChildByTag(BoosterTimeBoardTag), nullptr);
            EXPECT_EQ(Frame(begin, c.j), "Select_BoosterInfiniteBtn.png");
            ExpectClockShows(begin, c.j, left());
            harness_.wait(3.0);
            ExpectClockShows(begin, c.j, left());
            // Time passes until two seconds are left.
            harness_.advanceClock(static_cast<double>(left() - 2));
            harness_.wait(1.0);
            ExpectClockShows(begin, c.j, left());
            EXPECT_EQ(data->getSpecialToolLimit(c.j, 0), c.length);
            EXPECT_EQ(StartFlags()[c.j], 1);
            harness_.wait(3.0);
        }
        // The window is over: cleared in the store, the button as without it, and not chosen.
        EXPECT_EQ(data->getSpecialToolLimit(c.j, 0), 0u);
        EXPECT_EQ(data->getSpecialToolLimit(c.j, 1), 0u);
        EXPECT_EQ(Item(begin, c.j)->getChildByTag(BoosterTimeBoardTag), nullptr);
        EXPECT_EQ(begin->BoosterClockLabel(c.j, 0), nullptr);
        EXPECT_EQ(Frame(begin, c.j), c.after);
        EXPECT_EQ(Item(begin, c.j)->getChildByTag(BoosterSelectedTag), nullptr);
        EXPECT_EQ(StartFlags(), (std::array<int, 3>{}));
        ASSERT_NE(Count(begin, c.j), nullptr);
        // A tap now chooses a stocked booster, or opens the shop for an empty one (the gift's
        // tutorial lets no other booster be tapped).
        if (c.gift) continue;
        Press(ItemPath(c.j));
        if (c.stock > 0) {
            EXPECT_EQ(Frame(begin, c.j), "Select_BoosterSelectBtn.png");
            EXPECT_EQ(StartFlags()[c.j], 1);
        } else {
            EXPECT_NE(begin->getChildByTag(SpecialToolBuyLayerTag), nullptr);
        }
    }
}

TEST_F(PreLevelBoosterTest, AnUnlockGiftComesFirstAndCloseTakesItBack) {
    struct Case {
        int newest;
        int code;
        int held;  // before the gift
        const char* picture;
        const char* tutorial;  // the course's movement; null for an in-level booster
    } cases[] = {
        {6, ToolHammer, 0, "Reward_Booster_Hammer.png", nullptr},
        {11, ToolArrow, 0, "BoosterItem4_Pic.png", "Open_1"},
        {15, ToolRainbowBall, 0, "BoosterItem5_Pic.png", "Open_2"},
        {19, ToolRainbowBomb, 2, "Reward_Booster_RainbowBomb.png", nullptr},
        {22, ToolDoubleBees, 1, "BoosterItem6_Pic.png", "Open_3"},
        {27, ToolRearrange, 4, "Reward_Booster_Rearrange.png", nullptr},
    };
    GlobalData* data = GlobalData::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newest);
        const bool preLevel = c.code >= ToolArrow;
        const int j = c.code - ToolArrow;
        auto held = [&] { return preLevel ? data->getSpecialToolNum(j) : data->getToolNum(c.code); };
        if (preLevel) {
            data->setSpecialToolNum(j, c.held);
        } else {
            data->setToolNum(c.code, c.held);
        }
        data->setWindowType(WindowTypeEnterLevel);
        Open(Level("1,10"), c.newest - 1, c.newest);
        BeginLevelLayer* begin = Begin();
        ASSERT_NE(begin, nullptr);
        RefPtr<BeginLevelLayer> keep(begin);  // read after Close has left the scene
        EXPECT_EQ(begin->m_iUnlockGiftCode, c.code);
        EXPECT_EQ(begin->GetMenu(), nullptr);  // the buttons wait for the gift
        harness_.wait(1.05);
        Node* gift = begin->getChildByTag(UnlockBoardTag);
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(begin->GetInfoBoard(), gift);
        auto* picture = dynamic_cast<Sprite*>(gift->getChildren().front());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getPictureName(), c.picture);
        EXPECT_EQ(held(), c.held);  // nothing is credited before the board closes
        harness_.wait(0.3);
        Press(kGiftTakePath);
        Press(kGiftTakePath);  // a second press while it shrinks gives nothing more
        harness_.wait(0.35);
        EXPECT_EQ(begin->getChildByTag(UnlockBoardTag), nullptr);
        ASSERT_NE(begin->GetMenu(), nullptr);
        EXPECT_EQ(held(), c.held + 3);
        if (preLevel) {
            EXPECT_EQ(Count(begin, j)->getString(), std::to_string(c.held + 3));
            EXPECT_EQ(begin->getChildByTag(BeginLevelLayer::kTutorialTag), nullptr);
            harness_.wait(0.7);
            auto* overlay = dynamic_cast<ClippingNode*>(begin->getChildByTag(BeginLevelLayer::kTutorialTag));
            ASSERT_NE(overlay, nullptr);
            EXPECT_TRUE(overlay->isInverted());
            ASSERT_NE(overlay->getStencil(), nullptr);
            Node* board = begin->GetBoard();
            const Vec2 hole = overlay->getStencil()->getChildren().front()->getPosition();
            EXPECT_FLOAT_EQ(hole.x, Item(begin, j)->getPositionX() + board->getPositionX() -
                                        board->getContentSize().width / 2);
            EXPECT_FLOAT_EQ(hole.y, board->getPositionY() - 85);
            Armature* course = nullptr;
            for (Node* child : overlay->getChildren())
                if (auto* a = dynamic_cast<Armature*>(child)) course = a;
            ASSERT_NE(course, nullptr);
            EXPECT_EQ(course->getAnimation()->getCurrentMovementID(), c.tutorial);
            // Play and the other boosters wait for the gift's booster.
            Press(ItemPath(BeginLevelLayer::kPlayTag));
            EXPECT_EQ(Begin(), begin);
            if (j > 0) {
                Press(ItemPath(0));
                EXPECT_EQ(StartFlags()[0], 0);
                EXPECT_NE(begin->getChildByTag(BeginLevelLayer::kTutorialTag), nullptr);
            }
            Press(ItemPath(j));
            EXPECT_EQ(StartFlags()[j], 1);
            EXPECT_EQ(begin->getChildByTag(BeginLevelLayer::kTutorialTag), nullptr);
        }
        // Close takes the three back.
        if (!preLevel) harness_.wait(0.7);  // the board's entrance after the gift
        Press(ItemPath(BeginLevelLayer::kCloseTag));
        EXPECT_EQ(held(), c.held);
        EXPECT_EQ(begin->m_iUnlockGiftCode, 0);
        harness_.wait(1.0);
    }
}

TEST_F(PreLevelBoosterTest, AGiftPlayedWithIsKeptAndALevelWithAScoreGivesNone) {
    GlobalData* data = GlobalData::instance();
    BeginLevelLayer* begin = OpenBoard(14, 15);
    ASSERT_NE(begin, nullptr);
    harness_.wait(1.35);
    Press(kGiftTakePath);
    harness_.wait(1.1);  // the buttons, then the tutorial
    Press(ItemPath(1));
    Press(ItemPath(BeginLevelLayer::kPlayTag));
    EXPECT_EQ(Stock(), (std::array<int, 3>{0, 2, 0}));  // one of the three is spent, the rest kept
    harness_.wait(1.0);

    // Once the level has a score its gift is not given again.
    KeyValueStore::instance().setIntegerForKey("Mode1_Level14_Score", 800);
    data->setWindowType(WindowTypeEnterLevel);
    begin = OpenBoard(14, 15, {0, 2, 0});
    ASSERT_NE(begin, nullptr);
    EXPECT_EQ(begin->m_iUnlockGiftCode, 0);
    EXPECT_NE(begin->GetMenu(), nullptr);
    harness_.wait(1.5);
    EXPECT_EQ(begin->getChildByTag(UnlockBoardTag), nullptr);
    EXPECT_EQ(Stock(), (std::array<int, 3>{0, 2, 0}));
}

TEST_F(PreLevelBoosterTest, EachPackCostsItsPriceAndAShortfallGoesThroughTheCoinShop) {
    struct Pack {
        int item;
        int pack;
        int price;
    } packs[] = {
        {ToolArrow, 1, 900},       {ToolArrow, 2, 1500},       {ToolArrow, 3, 2000},
        {ToolRainbowBall, 1, 800}, {ToolRainbowBall, 2, 1300}, {ToolRainbowBall, 3, 1800},
        {ToolDoubleBees, 1, 1800}, {ToolDoubleBees, 2, 3000},  {ToolDoubleBees, 3, 4000},
    };
    GlobalData* data = GlobalData::instance();
    BeginLevelLayer* begin = OpenBoard(20, 30);
    ASSERT_NE(begin, nullptr);
    for (const Pack& p : packs) {
        SCOPED_TRACE("item " + std::to_string(p.item) + " pack " + std::to_string(p.pack));
        EXPECT_EQ(SpecialToolBuy::PackPrice(p.item, p.pack), p.price);
        const int j = p.item - ToolArrow;
        SetCoins(p.price - 1);
        const int quest = Quest(MissionQuestBuyBooster);
        Press(ItemPath(j));  // no stock: the shop
        auto* shop = dynamic_cast<SpecialToolBuy*>(begin->getChildByTag(SpecialToolBuyLayerTag));
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(data->getBuyType(), j + 1);
        EXPECT_EQ(shop->Item(), p.item);
        harness_.wait(0.5);

        // One coin short: the coin shop comes over the booster shop, which stays.
        Press(BuyPath(p.pack));
        auto* coinShop = dynamic_cast<ShopLayerTable*>(shop->getChildByTag(ShopLayerTableTag));
        ASSERT_NE(coinShop, nullptr);
        EXPECT_EQ(coinShop->WindowType(), WindowTypeBeginToolBuy);
        EXPECT_EQ(data->getTotalCoin(), p.price - 1);
        EXPECT_EQ(Stock()[j], 0);
        // Coins bought there: the booster shop follows the total, and the pre-level board
        // redraws every booster from the stock (another booster's stock changed meanwhile).
        const int other = (j + 1) % 3;
        data->setTotalCoin(1);
        data->setSpecialToolNum(other, 5);
        coinShop->SetNewCoinChange();
        EXPECT_EQ(shop->Coins(), p.price);
        EXPECT_EQ(Count(begin, other)->getString(), "5");
        EXPECT_EQ(Stock()[j], 0);
        data->setSpecialToolNum(other, 0);
        EXPECT_NE(FindLabel(shop, std::to_string(p.price)), nullptr);
        Press(kCoinShopClosePath);
        harness_.wait(0.6);  // it rises away
        EXPECT_EQ(shop->getChildByTag(ShopLayerTableTag), nullptr);

        // Exactly the price: paid, and the stock rises once the board has left.
        Press(BuyPath(p.pack));
        EXPECT_EQ(data->getTotalCoin(), 0);
        EXPECT_EQ(Stock()[j], 0);
        harness_.wait(0.4);
        EXPECT_EQ(begin->getChildByTag(SpecialToolBuyLayerTag), nullptr);
        EXPECT_EQ(Stock()[j], 3 * p.pack);
        EXPECT_EQ(Quest(MissionQuestBuyBooster), quest + 1);
        EXPECT_EQ(Frame(begin, j), "Select_BoosterBoardBtn.png");  // bought, not chosen
        EXPECT_EQ(Count(begin, j)->getString(), std::to_string(3 * p.pack));
        EXPECT_EQ(StartFlags()[j], 0);
        data->setSpecialToolNum(j, 0);
        begin->SpecialToolShowNum(0);
    }
    EXPECT_EQ(SpecialToolBuy::PackPrice(ToolArrow, 7), 900);  // an unknown pack costs as pack 1
    EXPECT_EQ(SpecialToolBuy::PackPrice(ToolHammer, 1), 0);
}

TEST_F(PreLevelBoosterTest, ASecondPressWhileTheShopLeavesChargesAndGrantsNothing) {
    struct Case {
        const char* name;
        std::string first;
        std::string second;
        int coinsLeft;
        int granted;
    } cases[] = {
        {"buy twice", BuyPath(1), BuyPath(1), 10000 - 900, 3},
        {"buy, then a bigger pack", BuyPath(1), BuyPath(3), 10000 - 900, 3},
        {"buy, then close", BuyPath(2), kShopClosePath, 10000 - 1500, 6},
        {"close, then buy", kShopClosePath, BuyPath(1), 10000, 0},
    };
    GlobalData* data = GlobalData::instance();
    BeginLevelLayer* begin = OpenBoard(20, 30);
    ASSERT_NE(begin, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCoins(10000);
        data->setSpecialToolNum(0, 0);
        begin->SpecialToolShowNum(0);
        const int quest = Quest(MissionQuestBuyBooster);
        Press(ItemPath(0));
        harness_.wait(0.5);
        Press(c.first);
        harness_.step(3);
        harness_.press(c.second);  // the moving board may still be hit
        harness_.wait(0.6);
        EXPECT_EQ(begin->getChildByTag(SpecialToolBuyLayerTag), nullptr);
        EXPECT_EQ(data->getTotalCoin(), c.coinsLeft);
        EXPECT_EQ(Stock()[0], c.granted);
        EXPECT_EQ(Quest(MissionQuestBuyBooster), quest + (c.granted > 0 ? 1 : 0));
    }
}

TEST_F(PreLevelBoosterTest, AWatchedVideoGivesOneBoosterAndStartsTheLevel) {
    struct Case {
        const char* play;  // what the Java side answers of the video
        bool granted;
    } cases[] = {{"default", true}, {"2", false}};
    GlobalData* data = GlobalData::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.play);
        std::string error;
        ASSERT_TRUE(java_->setAnswer("GetVideoADPlayStatus", c.play, &error)) << error;
        data->setWindowType(WindowTypeEnterLevel);
        // The board offers the video on an even draw of the random numbers.
        BeginLevelLayer* begin = nullptr;
        for (unsigned seed = 1; seed < 40; ++seed) {
            std::srand(seed);
            begin = OpenBoard(20, 30, {2, 2, 2});
            if (begin && begin->GetMenu() && begin->GetMenu()->getChildByTag(BeginLevelLayer::kVideoTag))
                break;
        }
        ASSERT_NE(begin, nullptr);
        const int free = Quest(MissionQuestFreeBooster);
        const int videos = Quest(MissionQuestVideo);
        const std::size_t played = FakeJava::instance().countCalls("PlayVideoAD");
        Press(ItemPath(BeginLevelLayer::kVideoTag));
        EXPECT_EQ(FakeJava::instance().countCalls("PlayVideoAD"), played + 1);
        EXPECT_TRUE(Told("UmengLevelCount", 21, 14, ModeNormal));
        EXPECT_EQ(data->GetLevelCountResult(LevelCountBeginFreeTool), 1);
        harness_.wait(2.5);
        const std::array<int, 3> flags = StartFlags();
        EXPECT_EQ(flags[0] + flags[1] + flags[2], c.granted ? 1 : 0);
        EXPECT_EQ(Quest(MissionQuestFreeBooster), free + (c.granted ? 1 : 0));
        EXPECT_EQ(Quest(MissionQuestVideo), videos + (c.granted ? 1 : 0));
        EXPECT_EQ(Stock(), (std::array<int, 3>{2, 2, 2}));  // the prize is free
        if (c.granted) {
            EXPECT_NE(dynamic_cast<TargetShowLayer*>(board_->getChildByTag(DialogTag)), nullptr);
        } else {
            ASSERT_EQ(Begin(), begin);  // the board stays, its video still offered
            auto* video =
                dynamic_cast<MenuItem*>(begin->GetMenu()->getChildByTag(BeginLevelLayer::kVideoTag));
            ASSERT_NE(video, nullptr);
            EXPECT_TRUE(video->isEnabled());
        }
        data->SetLevelCountResult(LevelCountBeginFreeTool, 0);
        harness_.wait(4.0);
    }
}

TEST_F(PreLevelBoosterTest, TheShopStandsOverTheBoardAndKeepsItsTouches) {
    SetCoins(1234);
    BeginLevelLayer* begin = OpenBoard(20, 30);
    ASSERT_NE(begin, nullptr);
    Press(ItemPath(2));
    auto* shop = dynamic_cast<SpecialToolBuy*>(begin->getChildByTag(SpecialToolBuyLayerTag));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 3);
    Node* board = shop->getChildByTag(SpecialToolBuyBoardTag);
    ASSERT_NE(board, nullptr);
    EXPECT_FLOAT_EQ(board->getScale(), 0.7f);  // it pops in
    harness_.wait(0.6);
    const Size visible = harness_.visibleSize();
    const Size bs = board->getContentSize();
    EXPECT_FLOAT_EQ(board->getScale(), 1.0f);
    EXPECT_EQ(board->getPosition(), Vec2(visible.width / 2, visible.height / 2 + 40));
    // The coin box has dropped to just above the board, left of it by the fit offset.
    Label* coins = FindLabel(shop, "1234");
    ASSERT_NE(coins, nullptr);
    Node* box = coins->getParent();
    const int fitX = GlobalData::instance()->GetSizeFit(0);
    const int fitY = GlobalData::instance()->GetSizeFit(1);
    EXPECT_FLOAT_EQ(box->getPositionX(), static_cast<float>(fitX / 2 + 100));
    EXPECT_FLOAT_EQ(box->getPositionY(), static_cast<float>(static_cast<int>(visible.height / 2 + 40 +
                                                                             bs.height / 2 + 40 + fitY / 3)));
    // Item 6's picture with its turning light, its description and its pack rows.
    Sprite* picture = FindPicture(board, "BoosterItem6_Pic.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPosition(), Vec2(bs.width / 2, bs.height / 2 + 125));
    Sprite* light = FindPicture(picture, "Booster_BgLight.png");
    ASSERT_NE(light, nullptr);
    EXPECT_GT(light->getRotation(), 0);
    EXPECT_NE(FindPicture(board, "BoosterItem6_Desc.png"), nullptr);
    for (int pack = 1; pack <= 3; ++pack) {
        SCOPED_TRACE(pack);
        Node* buy = harness_.find(BuyPath(pack));
        ASSERT_NE(buy, nullptr);
        const float stripY = bs.height / 2 - (pack == 1 ? 40 : pack == 2 ? 130 : 220);
        EXPECT_EQ(buy->getPosition(), Vec2(bs.width / 2 + 100, stripY - 5));
        Sprite* packPicture = FindPicture(board, "BoosterItem6_" + std::to_string(pack) + ".png");
        ASSERT_NE(packPicture, nullptr);
        EXPECT_FLOAT_EQ(packPicture->getPositionX(), 115);
    }
    // The pre-level board under the shop takes no touch.
    harness_.tapNode(Item(begin, 0));
    EXPECT_EQ(StartFlags()[0], 0);
    EXPECT_EQ(begin->getChildByTag(SpecialToolBuyLayerTag), shop);

    // Close: the board grows a little and shrinks away; nothing is sold.
    RefPtr<Node> keep(board);
    Press(kShopClosePath);
    float largest = 0;
    for (int frame = 0; frame < 12; ++frame) {
        largest = std::max(largest, board->getScale());
        harness_.step();
    }
    EXPECT_NEAR(largest, 1.12f, 0.01f);
    harness_.wait(0.2);
    EXPECT_EQ(begin->getChildByTag(SpecialToolBuyLayerTag), nullptr);
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 1234);
    EXPECT_EQ(Stock(), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(PreLevelBoosterTest, CoinsBoughtThroughTheStoreInTheShortfallsCoinShopPayForThePack) {
    BeginLevelLayer* begin = OpenBoard(9, 20);
    ASSERT_NE(begin, nullptr);
    GlobalData* data = GlobalData::instance();
    Press(ItemPath(0));  // no arrows in stock: the booster shop
    auto* shop = dynamic_cast<SpecialToolBuy*>(begin->getChildByTag(SpecialToolBuyLayerTag));
    ASSERT_NE(shop, nullptr);
    harness_.wait(0.5);
    const int price = SpecialToolBuy::PackPrice(shop->Item(), 1);
    SetCoins(price - 1);
    shop->SetCoinNewNum();
    Press(BuyPath(1));  // one coin short: the coin shop over the booster shop
    ASSERT_NE(shop->getChildByTag(ShopLayerTableTag), nullptr);
    harness_.wait(1.0);
    Press("88/102/106/105/2/21/4");  // 1000 coins, through the store
    EXPECT_EQ(data->getTotalCoin(), price - 1);
    harness_.wait(1.2);
    EXPECT_EQ(data->getTotalCoin(), price + 999);
    EXPECT_EQ(shop->Coins(), price + 999) << "the booster shop did not follow the new total";
    harness_.wait(0.5);
    Press("88/102/106/105/100/1/1");  // OK on the complete board: the coin shop closes
    harness_.wait(0.6);
    EXPECT_EQ(shop->getChildByTag(ShopLayerTableTag), nullptr);
    Press(BuyPath(1));
    EXPECT_EQ(data->getTotalCoin(), 999);
}
