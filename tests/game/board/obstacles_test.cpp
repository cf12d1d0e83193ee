// Obstacle hits on a real board: a chain next to an obstacle hits it, the obstacle's picture,
// code and target counter change as the hit table says, colour obstacles are fed and removed
// with their block, colour machines fill and fire, bows go off in a chain, a fruit tree throws,
// an energy drink brings its moves, street lights switch together and crossbars break.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "board_model_env.h"
#include "game/board/board_tags.h"
#include "game/board/obstacle_hits.h"

namespace {

// Effects with a known length, so that a hit effect holds its cell for 0.5 s.
constexpr const char* kEffects = R"({
  "armatures": {"ObstacleSpiece": {"size": [60, 60], "bones": [], "movements": [
      {"name": "m0", "duration": 0.5, "loop": false}, {"name": "m1", "duration": 0.5, "loop": false},
      {"name": "m2", "duration": 0.5, "loop": false}]}},
  "particles": {"ObstacleBox1.plist": {"duration": 0.3, "life": 0.2, "lifeVar": 0},
                "ObstacleBox2.plist": {"duration": 0.3, "life": 0.2, "lifeVar": 0},
                "ObstacleBox3.plist": {"duration": 0.3, "life": 0.2, "lifeVar": 0}}
})";

class Obstacles : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        ASSERT_TRUE(LoadShippedCatalogue());
        ASSERT_TRUE(engine::AssetCatalogue::instance().loadFromString(kEffects, "obstacle effects"));
        // The armatures the game preloads at its start.
        for (const char* name : {"ObstacleSpiece", "ColorObstacleAnimation", "Moves_Arrow", "FishbowlAnimation",
                                 "FruitTreeAnimation", "SnailAnimation", "MachineEnergyAdd", "Mushroom_sui"})
            engine::ArmatureDataManager::instance().addArmatureFileInfo(std::string("Export/") + name + ".ExportJson");
    }

    // A striped board with `code` (and `param`) at the cells given, and the targets given.
    ModelBoard* StartWith(const std::vector<int>& cells, int code, int param = 0,
                          const std::string& targets = "1,30") {
        LevelRecordText record = PlainLevel(BoardLine(
            [cells, code](int c) {
                return std::find(cells.begin(), cells.end(), c) != cells.end() ? code : StripeColour(c);
            },
            nullptr, nullptr,
            [cells, param](int c) { return std::find(cells.begin(), cells.end(), c) != cells.end() ? param : 0; }));
        record["NumOfTarget"] = targets;
        return Start(record);
    }
};

int Depth(engine::Node* piece) {
    int layers = 0;
    for (engine::Node* at = piece ? piece->getChildByTag(board_tag::kLayer) : nullptr; at;
         at = at->getChildByTag(board_tag::kLayer))
        ++layers;
    return layers;
}

}  // namespace

// Three chain cells beside one stone hit it three times in one move; the first hit's effect
// still plays for the others, so one layer comes off, and its token brings the counter down.
TEST_F(Obstacles, AChainBesideAStoneTakesOneLayerAndItsTokenCounts) {
    ModelBoard* board = StartWith({17}, -7, 0, "-7,2");
    engine::Node* stone = board->PieceAt(17);
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(Depth(stone), 2);
    Chain({9, 16, 25});  // colour 1, each cell beside 17
    harness_.wait(0.4);
    EXPECT_EQ(board->m_Cubes[17].m_iType, -6);
    EXPECT_EQ(board->FruitRecordOf(stone)->m_iType, -6);
    EXPECT_EQ(Depth(stone), 1) << "the inner layer went";
    EXPECT_EQ(board->PieceAt(17), stone);
    harness_.wait(2.0);
    EXPECT_EQ(board->m_iTargetLeft[0], 1) << "one token landed";
    EXPECT_EQ(board->m_Cubes[17].m_iType, -6);

    // Two more hits, one layer each once the last effect has ended; the last destroys it.
    board->setObscaleBow(17, 1);
    EXPECT_EQ(board->m_Cubes[17].m_iType, -5);
    EXPECT_EQ(Depth(stone), 0);
    board->setObscaleBow(17, 1);
    EXPECT_EQ(board->m_Cubes[17].m_iType, -5) << "the effect of the last hit still plays";
    harness_.wait(0.6);
    const int stubs = board->m_iQuestTally[MissionQuestStub];
    board->setObscaleBow(17, 2);
    EXPECT_EQ(board->m_iQuestTally[MissionQuestStub], stubs + 1);
    EXPECT_EQ(board->m_Cubes[17].m_iState, 0);
    EXPECT_EQ(board->m_Cubes[17].m_iType, 0);
    EXPECT_EQ(board->PieceAt(17), nullptr);
    ExpectModelConsistent();
}

// One hit at a time (each after the last effect ended) walks an obstacle through its codes; the
// obstacles stand apart on one board.
TEST_F(Obstacles, HitsWalkEachObstacleThroughItsCodes) {
    struct Case {
        const char* name;
        int cell;
        int code;
        int param;
        std::vector<int> codes;  // the cell's code after each hit; 0 once destroyed
    };
    const std::vector<Case> cases = {
        {"radish box", 9, -17, 0, {-16, -15, 0}},
        {"drop obstacle", 12, -2, 0, {-1, 0}},
        {"snail", 14, ElementSnail, 0, {ElementSnailOut, 0}},
        {"fruit tree", 25, ElementFruitTree, 0, {-42, -43, -41}},
        {"empty juice cup", 28, ElementJuiceCup, 0, {-51, 0}},
        {"fishbowl of 2 fish", 41, ElementFishbowl, 2, {ElementFishbowl, 0}},
        {"bow with two ribbons", 44, ElementBow, 3, {ElementBow, ElementBow, 0}},
        {"mushroom of colour 1", 57, -21, 0, {0}},
        {"gem", 60, ElementGem, 0, {ElementGem}},
    };
    const auto find = [&cases](int c) -> const Case* {
        for (const Case& k : cases)
            if (k.cell == c) return &k;
        return nullptr;
    };
    LevelRecordText record = PlainLevel(BoardLine([&](int c) { return find(c) ? find(c)->code : StripeColour(c); },
                                                  nullptr, nullptr,
                                                  [&](int c) { return find(c) ? find(c)->param : 0; }));
    ModelBoard* board = Start(record);
    std::vector<std::vector<int>> codes(cases.size());
    for (std::size_t hit = 0; hit < 3; ++hit) {
        for (std::size_t k = 0; k < cases.size(); ++k) {
            if (hit >= cases[k].codes.size()) continue;
            board->setObscaleBow(cases[k].cell, 1);
            const CubeData& cube = board->m_Cubes[cases[k].cell];
            codes[k].push_back(cube.m_iState == 1 ? cube.m_iType : 0);
        }
        if (hit == 0) {
            engine::Node* bow = board->PieceAt(44);
            EXPECT_EQ(bow->getChildByTag(board_tag::kRibbon + 2), nullptr) << "the top ribbon goes first";
            EXPECT_NE(bow->getChildByTag(board_tag::kRibbon + 1), nullptr);
        }
        harness_.wait(0.8);
    }
    for (std::size_t k = 0; k < cases.size(); ++k) EXPECT_EQ(codes[k], cases[k].codes) << cases[k].name;
}

// A mushroom stays beside a chain of another colour; a blast removes it.
TEST_F(Obstacles, AMushroomStaysBesideAnotherColourAndGoesToABlast) {
    ModelBoard* board = StartWith({36}, -23, 0, "-21,2");  // a colour-3 mushroom
    board->setObscaleBow(36, 4);
    EXPECT_EQ(board->m_Cubes[36].m_iType, -23);
    engine::Node* mushroom = board->PieceAt(36);
    board->FruitCutedBow(mushroom);  // a blast hits with the obstacle's own code
    EXPECT_EQ(board->m_Cubes[36].m_iState, 0);
    harness_.wait(2.0);
    EXPECT_EQ(board->m_iTargetLeft[0], 1);
}

// A filled juice cup is emptied only once its juice has faded in.
TEST_F(Obstacles, AFilledCupWaitsForItsJuiceToShow) {
    ModelBoard* board = StartWith({36}, ElementJuiceCup, 0, "-50,3");
    board->setObscaleBow(36, 2);
    EXPECT_EQ(board->m_Cubes[36].m_iType, -52);
    board->setObscaleBow(36, 2);
    EXPECT_EQ(board->m_Cubes[36].m_iType, -52) << "the juice is still fading in";
    harness_.wait(0.4);
    board->setObscaleBow(36, 3);
    EXPECT_EQ(board->m_Cubes[36].m_iType, -52) << "another colour";
    board->setObscaleBow(36, 2);
    EXPECT_EQ(board->m_Cubes[36].m_iState, 0);
    harness_.wait(2.0);
    EXPECT_EQ(board->m_iTargetLeft[0], 2);
}

// A 2 by 2 colour obstacle takes each of its colours once; fed, it launches its rockets and 2.5 s
// later is removed with its block, and the colour-obstacle counter goes down.
TEST_F(Obstacles, AColourObstacleFedEveryColourGoesWithItsBlock) {
    LevelRecordText record = PlainLevel(BoardLine([](int c) {
        return c == 18 ? 16 : c == 19 ? 17 : c == 26 ? 18 : c == 27 ? 19 : StripeColour(c);
    }));
    record["NumOfTarget"] = "17,2";
    ModelBoard* board = Start(record);
    engine::Node* block = board->PieceAt(18);
    ASSERT_NE(block, nullptr);
    engine::NodeHandle<> held(block);
    for (int colour = 1; colour <= 4; ++colour) ASSERT_NE(block->getChildByTag(30 + colour), nullptr);
    board->setObscaleBow(27, 2);  // the bottom-right cell finds the anchor
    EXPECT_EQ(block->getChildByTag(32), nullptr);
    board->setObscaleBow(19, 2);  // fed already: nothing
    board->setObscaleBow(26, -5);  // a blast code: nothing
    board->setObscaleBow(26, 1);
    board->setObscaleBow(18, 3);
    harness_.wait(0.5);
    EXPECT_EQ(board->PieceAt(18), block) << "one colour is still to feed";
    board->setObscaleBow(19, 4);
    harness_.wait(2.6);  // its rockets go first
    EXPECT_EQ(held.get(), nullptr) << "the obstacle's picture went";
    for (int c : {18, 19, 26, 27}) EXPECT_FALSE(IsObstacleBlock(board->m_Cubes[c].m_iType)) << "cell " << c;
    EXPECT_EQ(board->m_iTargetLeft[0], 1);
    harness_.wait(2.0);
    ExpectModelConsistent();
}

// Bows next to each other go off one after another when the first is destroyed.
TEST_F(Obstacles, ConnectedBowsGoOffInAChain) {
    ModelBoard* board = StartWith({17, 25, 33, 41, 49}, ElementBow);
    board->setObscaleBow(17, -40);
    EXPECT_EQ(board->m_Cubes[17].m_iState, 0);
    for (int c : {25, 33, 41, 49}) EXPECT_NE(board->PieceAt(c)->getActionByTag(222), nullptr) << "cell " << c;
    harness_.wait(0.05);
    EXPECT_NE(board->m_Cubes[49].m_iType, 0) << "the last bow waits 0.3 s";
    harness_.wait(0.4);
    for (int c : {25, 33, 41, 49}) EXPECT_NE(board->m_Cubes[c].m_iType, ElementBow) << "cell " << c;
}

// A fruit tree throws on its third hit and turns fruits to colour 6.
TEST_F(Obstacles, AFruitTreeThrowsOnItsThirdHit) {
    ModelBoard* board = StartWith({36}, ElementFruitTree);
    const auto sixes = [board] {
        int n = 0;
        for (const CubeData& cube : board->m_Cubes) n += cube.m_iType == 6;
        return n;
    };
    for (int hit = 0; hit < 2; ++hit) {
        board->setObscaleBow(36, 1);
        harness_.wait(0.8);
    }
    EXPECT_EQ(sixes(), 0);
    board->setObscaleBow(36, 1);
    int flying = 0;
    for (int c = 0; c < kBoardCells; ++c) flying += board->getChildByTag(board_tag::kThrownFruit + c) != nullptr;
    EXPECT_GE(flying, 1);
    EXPECT_LE(flying, 3);
    harness_.wait(2.0);
    EXPECT_EQ(sixes(), flying);
    ExpectModelConsistent();
}

// An energy drink leaves its cell at once and brings its moves when it lands.
TEST_F(Obstacles, AnEnergyDrinkFliesItsMovesToTheCounter) {
    ModelBoard* board = StartWith({36}, ElementEnergyDrink, 3);
    engine::Node* drink = board->PieceAt(36);
    board->setObscaleBow(36, 2);
    EXPECT_EQ(drink->getTag(), 1503);
    EXPECT_EQ(board->m_Cubes[36].m_iState, 0);
    EXPECT_EQ(board->m_Cubes[36].m_iParam, 0);
    harness_.wait(2.5);
    EXPECT_EQ(board->m_iMovesLeft, 23);
}

// A colour machine collects its colour's fruits, fires up its column once and leaves.
TEST_F(Obstacles, AColourMachineFillsFiresOnceAndLeaves) {
    LevelRecordText record = PlainLevel(BoardLine([](int c) { return c == 60 ? -33 : StripeColour(c); }));
    record["ColorMachine"] = "3";
    ModelBoard* board = Start(record);
    ASSERT_EQ(board->m_ColorMachine[2].m_iNeed, 3);
    for (int c : {5, 13, 21}) board->FruitCutedBow(board->PieceAt(c));  // colour 3
    EXPECT_NE(board->getChildByTag(2003), nullptr);
    harness_.wait(1.3);
    EXPECT_EQ(board->m_ColorMachine[2].m_iNeed, 0) << "fired";
    engine::Node* machine = board->m_Cubes[60].m_pSprite;
    ASSERT_NE(machine, nullptr);
    EXPECT_NE(machine->getActionByTag(33), nullptr);
    EXPECT_EQ(board->m_iClearing, 1);
    const int score = board->m_iScore;
    harness_.wait(1.5);
    EXPECT_GT(board->m_iScore, score) << "the walked cells were cleared";
    harness_.wait(3.0);
    EXPECT_NE(board->m_Cubes[60].m_iType, -33);
    EXPECT_EQ(board->m_iClearing, 0);
    // A machine fires once: more fruits of its colour clear as plain pieces.
    board->FruitCutedBow(board->PieceAt(5));
    EXPECT_EQ(board->getChildByTag(2003), nullptr);
}

// Street lights switch on one by one and go out together once all are on.
TEST_F(Obstacles, StreetLightsGoTogetherOnceAllAreOn) {
    ModelBoard* board = StartWith({36, 39}, ElementStreetLight, 0, "-44,4");
    board->setObscaleBow(36, 1);
    harness_.wait(0.8);
    EXPECT_EQ(board->m_Cubes[36].m_iType, ElementStreetLight) << "one light is still off";
    board->setObscaleBow(36, 1);  // already on: nothing more
    board->setObscaleBow(39, 1);
    harness_.wait(0.8);
    EXPECT_NE(board->m_Cubes[36].m_iType, ElementStreetLight);
    EXPECT_NE(board->m_Cubes[39].m_iType, ElementStreetLight);
    harness_.wait(2.0);
    EXPECT_EQ(board->m_iTargetLeft[0], 2);
}

TEST_F(Obstacles, ACrossbarBreaksAndItsCellLosesTheCover) {
    ModelBoard* board = Start(PlainLevel(BoardLine(StripeColour, nullptr, [](int c) {
        return c == 20 ? static_cast<int>(CoverCrossbar1) : 0;
    })));
    ASSERT_NE(board->getChildByTag(520), nullptr);
    board->RemoveCrossBar(20);
    EXPECT_EQ(board->getChildByTag(520), nullptr);
    EXPECT_EQ(board->m_Cubes[20].m_iCover, CoverNone);
    board->RemoveCrossBar(21);  // no bar there
    board->RemoveCrossBar(72);
}

// Many turns of real touches on a board that mixes the obstacles: hits from chains, refills
// around obstacles and the machine's walk keep every piece in the cell its records name, and
// the obstacles wear down.
TEST_F(Obstacles, ManyTurnsOnAMixedObstacleBoardKeepTheModelWhole) {
    const std::map<int, std::pair<int, int>> obstacles = {
        // cell: (code, param)
        {18, {16, 0}}, {19, {17, 0}}, {26, {18, 0}}, {27, {19, 0}},  // a 2 by 2 colour obstacle
        {33, {-7, 0}}, {34, {-6, 0}}, {37, {-3, 0}}, {38, {-17, 0}}, {40, {-10, 0}},
        {42, {ElementBow, 2}}, {43, {ElementBow, 0}}, {45, {ElementFruitTree, 0}}, {46, {ElementJuiceCup, 0}},
        {49, {-22, 0}}, {52, {ElementEnergyDrink, 2}}, {53, {ElementSnail, 0}}, {54, {ElementFishbowl, 3}},
        {62, {-34, 0}}, {65, {ElementStreetLight, 0}}, {68, {ElementStreetLight, 0}},
    };
    const auto code = [&](int c) {
        const auto it = obstacles.find(c);
        return it == obstacles.end() ? (c * 5) % 4 + 1 : it->second.first;
    };
    const auto param = [&](int c) {
        const auto it = obstacles.find(c);
        return it == obstacles.end() ? 0 : it->second.second;
    };
    LevelRecordText record = PlainLevel(BoardLine(code, nullptr, nullptr, param));
    record["Moves"] = "30";
    record["ColorMachine"] = "6";
    record["NumOfTarget"] = "-5,9,17,1,-44,9";
    ModelBoard* board = Start(record);
    int turns = 0;
    for (; turns < 14 && board->m_iMovesLeft > 0; ++turns) {
        const std::vector<int> best = LongestChainOf(board);
        if (best.size() < 3) break;
        Chain(best);
        harness_.wait(4.0);
        ExpectModelConsistent();
        if (HasFailure()) break;
    }
    EXPECT_GE(turns, 5);
    int untouched = 0;
    for (const auto& [cell, what] : obstacles) {
        const CubeData& cube = board->m_Cubes[cell];
        untouched += cube.m_iState == 1 && cube.m_iType == what.first;
    }
    EXPECT_LT(untouched, static_cast<int>(obstacles.size())) << "some obstacle took a hit";
}
