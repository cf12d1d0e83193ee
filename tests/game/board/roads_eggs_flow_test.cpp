// Conveyor roads and painted eggs played through real touches: a move rolls the road with every
// piece's records, an overlay over the board holds a roll back for good, and every kind an egg
// hatches lands in its cell as the board would have built it.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <array>
#include <functional>
#include <vector>

#include "app/board_commands.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/scene/node.h"
#include "game/board/board_tags.h"
#include "tests/game/board/board_model_env.h"

namespace {

// Row 8 is a road moving left; cell 70 holds a countdown bomb and cell 66 a fruit locked with
// parameter 1.
LevelRecordText RoadLevel() {
    const auto element = [](int c) { return c == 70 ? 90 + StripeColour(c) : StripeColour(c); };
    const auto ground = [](int c) { return CellRow(c) == 8 ? 11 : 0; };
    const auto param = [](int c) { return c == 66 ? 1 : 0; };
    return PlainLevel(BoardLine(element, ground, nullptr, param));
}

}  // namespace

// A board that finds the shipped pictures and the armatures the game preloads.
class ShippedArtBoard : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        LoadShippedCatalogue();
        for (const char* name : {"SpecialElement_Effect", "SnailAnimation", "DropGemItemColor"})
            engine::ArmatureDataManager::instance().addArmatureFileInfo(std::string("Export/") + name +
                                                                        ".ExportJson");
    }
};

using RoadsFlow = ShippedArtBoard;

TEST_F(RoadsFlow, AMoveRollsTheRoadWithEveryPiecesRecords) {
    ModelBoard* board = Start(RoadLevel());
    ASSERT_EQ(board->m_vRoadPaths, (std::vector<std::vector<int>>{{71, 70, 69, 68, 67, 66, 65, 64}}));
    EXPECT_EQ(board->m_iRoadPathNum, 1);
    EXPECT_EQ(board->m_bHasRoads, 1);
    std::array<engine::Node*, 8> before{};
    for (int col = 0; col < 8; ++col) before[col] = board->PieceAt(64 + col);
    const int bomb = board->m_iBombCount[70];
    ASSERT_GE(bomb, 2);

    Chain({0, 8, 16});
    harness_.wait(4.0);
    EXPECT_EQ(board->m_iRoadRolling, 0);
    EXPECT_EQ(board->m_iRoadRollDue, 0);
    for (int col = 1; col < 8; ++col) EXPECT_EQ(board->PieceAt(63 + col), before[col]) << "column " << col;
    EXPECT_EQ(board->PieceAt(71), before[0]) << "the piece at the road's end comes round to its start";
    // The bomb took its countdown along (one less after the move), the lock its parameter.
    EXPECT_EQ(board->m_iBombCount[69], bomb - 1);
    EXPECT_EQ(board->m_iBombCount[70], -1);
    EXPECT_EQ(board->m_Cubes[65].m_iParam, 1);
    EXPECT_EQ(board->m_Cubes[66].m_iParam, 0);
    ASSERT_NE(board->PieceAt(65), nullptr);
    EXPECT_NE(board->PieceAt(65)->getChildByTag(board_tag::kLock), nullptr);
    for (int c = 64; c < 72; ++c) {
        ASSERT_NE(board->PieceAt(c), nullptr) << c;
        EXPECT_EQ(board->PieceAt(c)->getPosition(), board->CellCentre(c)) << c;
        EXPECT_EQ(board->PieceAt(c)->getScale(), 1.0f) << c;
        EXPECT_EQ(board->m_Cubes[c].m_iGround, 11) << "the road stays with its cell";
    }
    ExpectModelConsistent();

    // Touch came back: the next move is taken and rolls the road once more.
    const int movesLeft = board->m_iMovesLeft;
    Chain({1, 9, 17});
    harness_.wait(4.0);
    EXPECT_EQ(board->m_iMovesLeft, movesLeft - 1);
    EXPECT_EQ(board->PieceAt(70), before[0]);
    EXPECT_EQ(board->PieceAt(71), before[1]);
    ExpectModelConsistent();
}

TEST_F(RoadsFlow, AnOverlayOverTheBoardDropsTheRollForGood) {
    ModelBoard* board = Start(RoadLevel());
    std::array<engine::Node*, 8> before{};
    for (int col = 0; col < 8; ++col) before[col] = board->PieceAt(64 + col);
    engine::Node* overlay = engine::Node::create();
    board->addChild(overlay, 5, board_tag::kReshuffleSwirl);

    Chain({0, 8, 16});
    harness_.wait(4.0);
    overlay->removeFromParent();
    harness_.wait(2.0);
    for (int col = 0; col < 8; ++col) EXPECT_EQ(board->PieceAt(64 + col), before[col]) << "column " << col;
    EXPECT_EQ(board->m_iRoadRollDue, 0);
    EXPECT_EQ(board->m_iRoadRolling, 0);
    EXPECT_EQ(board->m_iRefillIdle, 1);

    // The next move rolls once, not twice.
    Chain({1, 9, 17});
    harness_.wait(4.0);
    EXPECT_EQ(board->PieceAt(64), before[1]);
    EXPECT_EQ(board->PieceAt(71), before[0]);
}

// A road carrying a double ice splits into the road and the ice under it; the board draws the
// road's picture.
TEST_F(RoadsFlow, ARoadCarryingIceDrawsBoth) {
    const auto ground = [](int c) { return c == 40 ? 113 : c == 41 ? 12 : 0; };
    ModelBoard* board = LoadAndBuild(PlainLevel(BoardLine(StripeColour, ground)));
    EXPECT_EQ(board->m_Cubes[40].m_iGround, 12);
    engine::Node* ice = board->getChildByTag(board_tag::kIce + 40);
    ASSERT_NE(ice, nullptr);
    EXPECT_NE(ice->getChildByTag(board_tag::kLayer), nullptr);
    EXPECT_EQ(board->m_iIceNum, 2);
    EXPECT_EQ(board->m_vRoadPaths, (std::vector<std::vector<int>>{{40, 41}}));
    int roadPictures = 0;
    for (engine::Node* child : board->getChildren())
        if (child->getLocalZOrder() == -4 && child->getTag() == engine::Node::INVALID_TAG) ++roadPictures;
    EXPECT_EQ(roadPictures, 2);
}

using EggsFlow = ShippedArtBoard;

// Each kind a level's single "Generate" pair names hatches in the egg cells of a chain; the last
// cell cleared shows it untouched (the earlier ones may take the later clears' hits).
TEST_F(EggsFlow, EveryEggOfAChainHatchesTheDrawnKind) {
    struct Case {
        const char* name;
        int kind;
        std::vector<int> eggs;
        std::function<void(ModelBoard*, int cell)> check;
    };
    const auto code = [](int expected) {
        return [expected](ModelBoard* board, int c) {
            EXPECT_EQ(board->m_Cubes[c].m_iState, 1);
            EXPECT_EQ(board->m_Cubes[c].m_iType, expected);
            const FruitData* record = board->FruitRecordOf(board->PieceAt(c));
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->m_iType, expected);
        };
    };
    const auto child = [](int tag) {
        return [tag](ModelBoard* board, int c) {
            ASSERT_NE(board->PieceAt(c), nullptr);
            EXPECT_NE(board->PieceAt(c)->getChildByTag(tag), nullptr);
            EXPECT_GE(board->m_Cubes[c].m_iType, 1);
            EXPECT_LE(board->m_Cubes[c].m_iType, 4);
        };
    };
    const std::vector<Case> cases = {
        {"a stone",
         15,
         {0, 8, 16},
         [&](ModelBoard* b, int c) {
             code(ElementStone - 2)(b, c);
             EXPECT_EQ(b->m_iObstacleFlag, 1);
         }},
        {"a plain fruit", 18, {0, 8, 16}, code(1)},
        {"a colour ball",
         17,
         {0, 8, 16},
         [&](ModelBoard* b, int c) {
             code(ElementColorBall)(b, c);
             EXPECT_NE(b->PieceAt(c)->getChildByTag(board_tag::kEffect), nullptr);
         }},
        {"a wrapped fruit", 4, {0, 8, 16}, child(board_tag::kWrapper)},
        {"a locked fruit", 5, {0, 8, 16}, child(board_tag::kLock)},
        {"a storm piece", 2, {0, 8, 16}, child(board_tag::kStorm)},
        {"a countdown bomb",
         6,
         {0, 8, 16},
         [&](ModelBoard* b, int c) {
             child(board_tag::kBombNumber)(b, c);
             // 5..8 at the hatch, one less after the turn's end.
             EXPECT_GE(b->m_iBombCount[c], 4);
             EXPECT_LE(b->m_iBombCount[c], 7);
             EXPECT_EQ(b->m_iHasBombs, 1);
         }},
        {"an energy drink",
         36,
         {0, 8, 16},
         [&](ModelBoard* b, int c) {
             code(ElementEnergyDrink)(b, c);
             EXPECT_EQ(b->m_Cubes[c].m_iParam, 3);
         }},
        {"ice, which the refill covers",
         26,
         {0, 8, 16},
         [&](ModelBoard* b, int c) {
             EXPECT_NE(b->getChildByTag(board_tag::kIce + c), nullptr);
             EXPECT_EQ(b->m_Cubes[c].m_iState, 1);
             EXPECT_GE(b->m_Cubes[c].m_iType, 1);
             EXPECT_LE(b->m_Cubes[c].m_iType, 6);
         }},
        {"brambles under a refilled cell",
         7,
         {0, 8, 16},
         [&](ModelBoard* b, int c) {
             EXPECT_NE(b->getChildByTag(board_tag::kBramble + c), nullptr);
             EXPECT_EQ(b->m_iHasBrambles, 1);
             EXPECT_EQ(b->m_Cubes[c].m_iState, 1);
         }},
        // The second bear would overlap the first and is refused; the third stands above it.
        {"small bears",
         45,
         {56, 48, 40},
         [&](ModelBoard* b, int) {
             for (int anchor : {56, 40}) {
                 EXPECT_EQ(b->m_Cubes[anchor].m_iType, ElementBearSmall) << anchor;
                 EXPECT_EQ(b->m_Cubes[anchor].m_iCover, CoverLouver) << anchor;
                 EXPECT_EQ(b->m_Cubes[anchor + 1].m_iType, 17) << anchor;
                 EXPECT_EQ(b->m_Cubes[anchor + 8].m_iType, 18) << anchor;
                 EXPECT_EQ(b->m_Cubes[anchor + 9].m_iType, 19) << anchor;
                 EXPECT_EQ(b->m_MonsterHits.count(anchor), 1u) << anchor;
             }
             EXPECT_EQ(b->m_iHasMonster, 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> eggs = c.eggs;
        const auto element = [eggs](int cell) {
            for (int egg : eggs)
                if (egg == cell) return static_cast<int>(ElementPaintedEgg);
            return StripeColour(cell);
        };
        LevelRecordText record = PlainLevel(BoardLine(element));
        record["Generate"] = std::to_string(c.kind) + ",1";
        ModelBoard* board = Start(record);
        for (int egg : eggs) ASSERT_EQ(board->LinkColorAt(egg), 1);
        Chain(eggs);
        harness_.wait(3.0);
        c.check(board, eggs.back());
        EXPECT_EQ(board->m_iClearing, 0);
        EXPECT_EQ(board->m_iRefillIdle, 1);
        harness_.runScene(engine::Scene::create());
        harness_.wait(0.1);
    }
}

// The host's board dump shows the roads' paths and flags, each street light's state and the eggs.
TEST_F(RoadsFlow, TheBoardDumpShowsRoadsLightsAndEggs) {
    const auto element = [](int c) {
        return c == 36 || c == 39 ? static_cast<int>(ElementStreetLight) : c == 20 ? 62 : StripeColour(c);
    };
    const auto ground = [](int c) { return c == 26 || c == 25 || c == 24 ? 11 : 0; };
    LevelRecordText record = PlainLevel(BoardLine(element, ground));
    record["Generate"] = "9,3,18,1";
    ModelBoard* board = Start(record);
    if (engine::Node* cover = board->PieceAt(39)->getChildByTag(board_tag::kLayer)) cover->setOpacity(20);
    rapidjson::Document dump;
    dump.Parse(pelmora::DumpBoard(*board).c_str());
    ASSERT_TRUE(dump.IsObject());
    EXPECT_EQ(dump["m_bHasRoads"].GetInt(), 1);
    EXPECT_EQ(dump["m_iRoadPathNum"].GetInt(), 1);
    ASSERT_EQ(dump["m_vRoadPaths"].Size(), 1u);
    ASSERT_EQ(dump["m_vRoadPaths"][0].Size(), 3u);
    EXPECT_EQ(dump["m_vRoadPaths"][0][0].GetInt(), 26);
    EXPECT_EQ(dump["m_iRoadRollDue"].GetInt(), 0);
    EXPECT_EQ(dump["m_iRoadRolling"].GetInt(), 0);
    ASSERT_EQ(dump["streetLights"].Size(), 2u);
    EXPECT_EQ(dump["streetLights"][0]["cell"].GetInt(), 36);
    EXPECT_FALSE(dump["streetLights"][0]["switched"].GetBool());
    EXPECT_TRUE(dump["streetLights"][1]["switched"].GetBool());
    ASSERT_EQ(dump["eggs"].Size(), 1u);
    EXPECT_EQ(dump["eggs"][0].GetInt(), 20);
    ASSERT_EQ(dump["m_vGenerate"].Size(), 4u);
    EXPECT_EQ(dump["m_iGenerateWeight"][2].GetInt(), 4);
}

// Move after move on a board with a loop of roads, a straight road, eggs, a countdown bomb and
// street lights: after each move the roll, the hatches and the refill come to rest, touch comes
// back, and every piece stays where its records say.
TEST_F(RoadsFlow, MoveAfterMoveTheBoardComesToRest) {
    const auto element = [](int c) {
        if (c == 20 || c == 44 || c == 60) return 60 + StripeColour(c);
        if (c == 70) return 90 + StripeColour(c);
        if (c == 33 || c == 46) return static_cast<int>(ElementStreetLight);
        return StripeColour(c);
    };
    const auto ground = [](int c) {
        if (c >= 56 && c <= 62) return 12;
        if (c == 63) return 14;
        if (c >= 65 && c <= 71) return 11;
        if (c == 64) return 13;
        if (c == 3 || c == 11 || c == 19 || c == 27) return 14;
        return 0;
    };
    LevelRecordText record = PlainLevel(BoardLine(element, ground));
    record["Moves"] = "40";
    record["NumOfTarget"] = "1,999";
    record["Generate"] = "18,5,9,2,4,2,6,1,26,1,7,1,17,1,1,2";
    record["EggGenerate"] = "4";
    ModelBoard* board = Start(record);
    ASSERT_EQ(board->m_iRoadPathNum, 2);
    EXPECT_EQ(board->m_vRoadPaths[0], (std::vector<int>{3, 11, 19, 27}));
    EXPECT_EQ(board->m_vRoadPaths[1].size(), 16u);

    const auto atRest = [board] {
        if (board->m_iClearing != 0 || board->m_iRefillIdle != 1 || board->m_iRoadRolling != 0 ||
            board->m_iRoadRollDue != 0 || board->isScheduled(std::string("PlayingGameScene::SetStartDrop")))
            return false;
        // Nothing falls, and an empty cell stays so only under an obstacle that nothing falls past.
        for (int c = 0; c < kBoardCells; ++c) {
            if (engine::Node* piece = board->PieceAt(c))
                if (piece->getActionByTag(board_tag::kFallAction)) return false;
            if (board->m_Cubes[c].m_iState != 0) continue;
            bool blocked = false;
            for (int above = c - 8; above >= 0 && !blocked; above -= 8) {
                const int code = board->m_Cubes[above].m_iType;
                blocked = board->m_Cubes[above].m_iState == 1 && (code < 0 || IsObstacleBlock(code));
            }
            if (!blocked) return false;
        }
        return true;
    };
    for (int move = 0; move < 12; ++move) {
        SCOPED_TRACE("move " + std::to_string(move));
        const std::vector<int> chain = LongestChainOf(board);
        ASSERT_GE(chain.size(), 3u);
        const int movesLeft = board->m_iMovesLeft;
        Chain(chain);
        harness_.wait(1.0);
        for (int waited = 0; waited < 40 && !atRest(); ++waited) harness_.wait(0.25);
        ASSERT_TRUE(atRest()) << "clearing " << board->m_iClearing << ", refill idle " << board->m_iRefillIdle
                              << ", rolling " << board->m_iRoadRolling << ", due " << board->m_iRoadRollDue;
        EXPECT_EQ(board->m_iMovesLeft, movesLeft - 1);
        ExpectModelConsistent();
        for (const std::vector<int>& path : board->m_vRoadPaths)
            for (int c : path)
                if (engine::Node* piece = board->PieceAt(c)) {
                    EXPECT_EQ(piece->getPosition(), board->CellCentre(c)) << c;
                    EXPECT_EQ(piece->getActionByTag(board_tag::kCarryAction), nullptr) << c;
                }
        harness_.wait(0.5);
    }
}
