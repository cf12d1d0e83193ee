// The board's tag ranges stay apart where a lookup by tag must find one node, and the two
// collisions of the game's numbers are held by handle.
#include "game/board/board_tags.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/assets/asset_catalogue.h"
#include "engine/scene/node.h"
#include "game/level_dialogs/tool_buy_layer.h"
#include "game/shell/game_constants.h"
#include "tests/game/board/board_model_env.h"

namespace {

// A run of tags [first, first + count) that one parent gives its children.
struct TagRange {
    const char* name;
    int first;
    int count;
};

constexpr int kCells = kBoardCells;

// The children of the board layer that are looked up by tag.
constexpr std::array kBoardLayerRanges = {
    TagRange{"piece", board_tag::kPiece, kCells},
    TagRange{"background", board_tag::kBackground, 1},
    TagRange{"HUD menu", board_tag::kHudMenu, 1},
    TagRange{"dialog", DialogTag, 1},
    TagRange{"chain line", board_tag::kChainLine, kCells},
    TagRange{"target icon", board_tag::kTargetIcon, 4},
    TagRange{"portal animation", board_tag::kPortalAnimation, kCells},
    TagRange{"crossbar", board_tag::kCrossbar, kCells},
    TagRange{"blast mark", board_tag::kBlastMark, kCells},
    TagRange{"ice", board_tag::kIce, kCells},
    TagRange{"stick", board_tag::kStick, kCells},
    TagRange{"row-mark flyer", board_tag::kRowMarkFlyer, kCells},
    TagRange{"column-mark flyer", board_tag::kColumnMarkFlyer, kCells},
    TagRange{"colour-ball flyer", board_tag::kColorBallFlyer, kCells},
    TagRange{"hint hand", board_tag::kHintHand, 1},
    TagRange{"booster description", board_tag::kBoosterDescription, 1},
    TagRange{"booster shop", ToolBuyLayerTag, 1},
    TagRange{"hit effect", board_tag::kHitEffect, kCells},
    TagRange{"maker flyer", board_tag::kMakerFlyer, kCells},
    TagRange{"bee flyer", board_tag::kBeeFlyer, kCells},
    TagRange{"crack", board_tag::kCrack, kCells},
    TagRange{"machine flyer", board_tag::kMachineFlyer + 1, 6},
    TagRange{"bramble", board_tag::kBramble, kCells},
    TagRange{"spawner", board_tag::kSpawner, kCells},
    TagRange{"thrown fruit", board_tag::kThrownFruit, kCells},
    TagRange{"tile", board_tag::kTile, kCells},
    TagRange{"reshuffle swirl", board_tag::kReshuffleSwirl, 1},
    TagRange{"reshuffle text", board_tag::kReshuffleText, 1},
    TagRange{"rocket flyer", board_tag::kRocketFlyer, kCells},
    TagRange{"butterfly coming", board_tag::kButterflyComing, kCells},
    TagRange{"road passing", board_tag::kRoadPassing, board_tag::kRoadPathSpan * board_tag::kRoadPaths},
    TagRange{"bee light", board_tag::kBeeLight, 1},
    TagRange{"colour-ball ray", board_tag::kColourBallRay, kCells},
    // blasts
    TagRange{"row blast guard", board_tag::kRowBlastGuard, kBoardRows},
    TagRange{"column blast guard", board_tag::kColumnBlastGuard, kBoardColumns},
    TagRange{"skip armature", board_tag::kSkipArmature, 1},
    TagRange{"coin-safe veil", board_tag::kSafeVeil, 1},
    TagRange{"coin-safe board", board_tag::kSafeBoard, 1},
    TagRange{"booster tutorial finger", board_tag::kToolFinger, 1},
};

// Children of the board layer held by handle, whose tags may fall into another range.
constexpr std::array kBoardLayerByHandle = {
    TagRange{"louver", board_tag::kLouver, kCells},
    TagRange{"red light", board_tag::kRedLight, board_tag::kRedLightCount},
    TagRange{"moves badge", board_tag::kMovesBadge, board_tag::kMaxMovesBadge + 1},
    TagRange{"energy flyer", board_tag::kEnergyFlyerLeast,
             board_tag::kEnergyFlyerMost - board_tag::kEnergyFlyerLeast + 1},
};

// The children of a piece that are looked up by tag (22 and 33 name children that never meet on
// one piece: see board_tags.h).
constexpr std::array kPieceRanges = {
    TagRange{"row mark", board_tag::kRowMark, 1},
    TagRange{"column mark", board_tag::kColumnMark, 1},
    TagRange{"monster animation", board_tag::kMonsterAnimation, 1},
    TagRange{"wrapper", board_tag::kWrapper, 1},
    TagRange{"machine energy", board_tag::kMachineEnergy, 1},
    TagRange{"row ring", board_tag::kRowRing, 1},
    TagRange{"colour light", board_tag::kColourLight, 1},
    TagRange{"fish animation", board_tag::kFishAnimation, 1},
    TagRange{"highlight", board_tag::kHighlight, 1},
    TagRange{"fly-dot light", board_tag::kFlyDotLight, 1},
    TagRange{"column ring", board_tag::kColumnRing, 1},
    TagRange{"switch mark", board_tag::kSwitchMark, 1},
    TagRange{"carrier animation", board_tag::kCarrierAnimation, 1},
    TagRange{"ribbon", board_tag::kRibbon + 1, 9},
    TagRange{"storm", board_tag::kStorm, 1},
    TagRange{"bomb number", board_tag::kBombNumber, 1},
    TagRange{"carried", board_tag::kCarried, 1},
    TagRange{"lock", board_tag::kLock, 1},
    TagRange{"key lock", board_tag::kKeyLock, 1},
    TagRange{"bear", board_tag::kBearArmature, 1},
};

template <std::size_t N>
constexpr bool Apart(const std::array<TagRange, N>& ranges) {
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (ranges[i].first < ranges[j].first + ranges[j].count &&
                ranges[j].first < ranges[i].first + ranges[i].count)
                return false;
    return true;
}

static_assert(Apart(kBoardLayerRanges), "the board layer's tag ranges overlap");
static_assert(Apart(kPieceRanges), "a piece's child tags overlap");

template <std::size_t N>
std::string Overlaps(const std::array<TagRange, N>& ranges, const TagRange& r) {
    std::string out;
    for (const TagRange& other : ranges)
        if (r.first < other.first + other.count && other.first < r.first + r.count) out += other.name;
    return out;
}

}  // namespace

// The tags held by handle do collide (which is why they are held so); every other range stays
// apart from the rest of its parent's.
TEST(BoardTags, RangesThatAreLookedUpStayApart) {
    EXPECT_TRUE(Apart(kBoardLayerRanges));
    EXPECT_TRUE(Apart(kPieceRanges));
    EXPECT_EQ(Overlaps(kBoardLayerRanges, kBoardLayerByHandle[0]), "");
    EXPECT_EQ(Overlaps(kBoardLayerRanges, kBoardLayerByHandle[1]), "");
    EXPECT_EQ(Overlaps(kBoardLayerByHandle, kBoardLayerByHandle[0]), "louverred light");
    EXPECT_EQ(Overlaps(kBoardLayerRanges, kBoardLayerByHandle[2]), "maker flyer");
    EXPECT_EQ(Overlaps(kBoardLayerRanges, kBoardLayerByHandle[3]), "piece");
}

using BoardTagHandles = BoardTest;

// On a creature level the red warning lights (666, 667) share their tags with the louvers of
// cells 66 and 67; ending the warning removes the lights and leaves the louvers.
TEST_F(BoardTagHandles, LouversOnCells66And67SurviveTheRedLights) {
    ASSERT_TRUE(engine::AssetCatalogue::instance().loadFile(std::string(PELMORA_FIXTURE_DIR) +
                                                            "/board/b_catalogue.json"));
    ModelBoard* board = LoadAndBuild(PlainLevel(BoardLine(
        [](int c) { return c == 20 ? static_cast<int>(ElementBearSmall) : StripeColour(c); }, nullptr,
        [](int c) { return c == 20 || c == 66 || c == 67 ? static_cast<int>(CoverLouver) : 0; })));
    ASSERT_EQ(board->m_iHasMonster, 1);
    engine::Node* louver66 = board->m_Louvers[66];
    engine::Node* louver67 = board->m_Louvers[67];
    ASSERT_NE(louver66, nullptr);
    ASSERT_NE(louver67, nullptr);
    EXPECT_EQ(board->m_Louvers[20].get(), nullptr);  // the bear took its louver's place

    board->TargetShowOut();
    engine::Node* top = board->m_RedLights[0];
    engine::Node* bottom = board->m_RedLights[1];
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(top->getTag(), louver66->getTag());
    EXPECT_EQ(bottom->getTag(), louver67->getTag());

    board->StartMonsterShow(0);
    EXPECT_EQ(top->getParent(), nullptr);
    EXPECT_EQ(bottom->getParent(), nullptr);
    EXPECT_EQ(louver66->getParent(), board);
    EXPECT_EQ(louver67->getParent(), board);
    EXPECT_EQ(board->getChildByTag(board_tag::kLouver + 66), louver66);
    EXPECT_EQ(board->getChildByTag(board_tag::kLouver + 67), louver67);
}

// A maker flyer aimed at cell 3 carries the tag of a badge of three moves; it does not hold play
// back once the badges have landed.
TEST_F(BoardTagHandles, AMakerFlyerIsNotAMovesBadge) {
    ModelBoard* board = LoadAndBuild(PlainLevel(BoardLine(StripeColour)));
    board->addChild(engine::Node::create(), 1, board_tag::kMakerFlyer + 3);
    board->m_iLevelOver = 1;
    engine::Node* badge = engine::Node::create();
    board->addChild(badge, 2, board_tag::kMovesBadge + 1);
    board->MoveUpdate(badge);
    EXPECT_EQ(board->m_iLevelOver, 0);
}
