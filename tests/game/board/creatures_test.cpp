// Bears on a board played through real touches: their entrance with their hit points, the chains
// aimed at them and the fruits that land as hits, the strike that wraps fruits on the third
// chain, and blasts on their cells down to their defeat.
#include <string>
#include <vector>

#include "engine/armature/armature.h"
#include "engine/scene/label.h"
#include "game/shell/global_data.h"
#include "tests/game/board/spreading_env.h"

namespace {

// The cells of a bear around its anchor, with their codes; the anchor carries the louver.
std::vector<std::pair<int, int>> BearCells(int anchor, bool big) {
    if (!big) return {{anchor, 16}, {anchor + 1, 17}, {anchor + 8, 18}, {anchor + 9, 19}};
    return {{anchor, 20},     {anchor + 1, 21}, {anchor + 8, 22}, {anchor + 9, 19}, {anchor - 9, 24},
            {anchor - 8, 25}, {anchor - 7, 26}, {anchor + 7, 27}, {anchor - 1, 23}};
}

class Creatures : public SpreadingBoardTest {
protected:
    // A level with bears at the anchors (all of one size); every other cell of colour `colour`
    // (0: the stripes).
    ModelBoard* StartWithBears(const std::vector<int>& anchors, bool big, int colour = 0,
                               const std::string& targets = "19,1") {
        std::vector<std::pair<int, int>> codes, covers;
        for (int a : anchors) {
            for (const auto& cell : BearCells(a, big)) codes.push_back(cell);
            covers.emplace_back(a, CoverLouver);
        }
        if (colour > 0) {
            for (int c = 0; c < kBoardCells; ++c) {
                bool bear = false;
                for (const auto& [cell, code] : codes) bear = bear || cell == c;
                if (!bear) codes.emplace_back(c, colour);
            }
        }
        return Start(LevelWith(codes, targets, {}, covers));
    }

    // Brings the bears in as play's start does, and waits for their entrance.
    void BringBearsIn(ModelBoard* board) {
        board->StartMonsterShow(0);
        harness_.wait(3.0);
    }

    engine::Armature* Bear(int anchor) {
        engine::Node* picture = board_->PieceAt(anchor);
        return picture ? dynamic_cast<engine::Armature*>(picture->getChildByTag(board_tag::kBearArmature))
                       : nullptr;
    }
    std::string Label(int anchor) {
        engine::Armature* bear = Bear(anchor);
        auto* label =
            bear ? dynamic_cast<engine::Label*>(bear->getChildByTag(board_tag::kBearLabel)) : nullptr;
        return label ? label->getString() : std::string("none");
    }
    int Wrapped() {
        int n = 0;
        for (int c = 0; c < kBoardCells; ++c)
            if (engine::Node* piece = board_->PieceAt(c); piece && piece->getChildByTag(board_tag::kWrapper))
                ++n;
        return n;
    }
};

}  // namespace

TEST_F(Creatures, BearsComeInWithTheHitPointsOfTheirSizeNumberAndLevel) {
    struct Case {
        const char* name;
        std::vector<int> anchors;
        bool big;
        int newest;
        int hits;
    };
    const std::vector<Case> cases = {
        {"one big bear", {28}, true, 12, 60},
        {"two big bears", {28, 52}, true, 12, 55},
        {"a small bear from level 14", {0}, false, 14, 40},
        {"two small bears from level 14", {0, 36}, false, 14, 40},
        {"a small bear below level 14", {0}, false, 13, 30},
        {"three small bears", {0, 4, 36}, false, 14, 35},
    };
    for (const Case& c : cases) {
        GlobalData::instance()->SetLevelOfCurrent(c.newest);
        ModelBoard* board = StartWithBears(c.anchors, c.big);
        BringBearsIn(board);
        EXPECT_EQ(board->m_iHasMonster, static_cast<int>(c.anchors.size())) << c.name;
        for (int a : c.anchors) {
            EXPECT_EQ(board->m_MonsterHits[a], c.hits) << c.name;
            EXPECT_EQ(Label(a), std::to_string(c.hits)) << c.name;
            ASSERT_NE(Bear(a), nullptr) << c.name;
            EXPECT_NE(Bear(a)->getAnimation()->getCurrentMovementID(), "chuxian")
                << c.name << ": the entrance is over";
        }
        EXPECT_FLOAT_EQ(board->getPositionX(), 0) << c.name << ": the board shook and came back";
        TearDown();
        SetUp();
    }
}

// A bear anchored at cell 0 is aimed at by chains beside it: every cleared fruit flies to it and
// takes a hit point; the third chain makes it strike, and the strike wraps fruits.
TEST_F(Creatures, ChainsBesideABearHitItAndTheThirdMakesItStrike) {
    ModelBoard* board = StartWithBears({0}, false, 2);
    BringBearsIn(board);
    ASSERT_EQ(board->m_MonsterHits[0], 30);
    EXPECT_EQ(board->m_iMonsterTarget, -1);

    Chain({2, 10, 18});
    harness_.wait(0.1);
    EXPECT_EQ(board->m_iMonsterTarget, 0);
    harness_.wait(3.0);
    EXPECT_EQ(board->m_MonsterHits[0], 27);
    EXPECT_EQ(Label(0), "27");
    EXPECT_EQ(board->m_MonsterTargeted[0], 1);
    EXPECT_EQ(board->m_iMonsterPendingHits, 0);
    EXPECT_EQ(Wrapped(), 0);

    Chain({2, 10, 18});
    harness_.wait(3.0);
    EXPECT_EQ(board->m_MonsterHits[0], 24);
    EXPECT_EQ(board->m_MonsterTargeted[0], 2);

    Chain({2, 10, 18});
    bool struck = false;
    for (int k = 0; k < 100; ++k) {
        harness_.wait(0.05);
        struck = struck || Bear(0)->getAnimation()->getCurrentMovementID() == "fajineng_meishang";
    }
    EXPECT_TRUE(struck) << "more than 12 hit points left: it strikes unhurt";
    EXPECT_EQ(board->m_MonsterHits[0], 21);
    const int wrapped = Wrapped();
    EXPECT_GE(wrapped, 1);
    EXPECT_LE(wrapped, 5);
    for (int c = 0; c < kBoardCells; ++c) {
        engine::Node* piece = board->PieceAt(c);
        if (!piece || !piece->getChildByTag(board_tag::kWrapper)) continue;
        EXPECT_EQ(board->FruitRecordOf(piece)->m_iType, ElementWrappedFruit + 1)
            << "a wrapped fruit of colour 2";
        EXPECT_EQ(board->m_Cubes[c].m_iType, 2);
    }
    ExpectModelConsistent();
}

// A blast on any cell of a bear takes a hit point; the last one, with no fruit on its way,
// defeats it at once and it leaves its cells to the refill.
TEST_F(Creatures, ABlastOnABearsCellHitsItAndTheLastHitDefeatsIt) {
    struct Case {
        int hitsBefore;
        int cell;
        const char* label;
        bool defeated;
    };
    for (const Case& c : {Case{5, 45, "4", false}, Case{20, 36, "19", false}, Case{1, 37, "none", true}}) {
        ModelBoard* board = StartWithBears({36}, false);
        BringBearsIn(board);
        board->m_MonsterHits[36] = c.hitsBefore;
        board->FruitCutedBow(board->PieceAt(c.cell));
        EXPECT_EQ(board->m_MonsterHits[36], c.hitsBefore - 1);
        EXPECT_EQ(Label(36), c.label);
        const std::string movement = Bear(36)->getAnimation()->getCurrentMovementID();
        if (!c.defeated) {
            EXPECT_EQ(movement, c.hitsBefore - 1 < 16 ? "zuoshouji_shoushang" : "zuoshouji")
                << "a bear on the right half turns to its left";
            EXPECT_EQ(board->m_iHasMonster, 1);
        } else {
            EXPECT_EQ(movement, "xiaoshi");
            board->FruitCutedBow(board->PieceAt(44));  // a defeated bear ignores more hits
            harness_.wait(2.5);
            EXPECT_EQ(board->m_iHasMonster, 0);
            EXPECT_EQ(board->m_iTargetLeft[0], 0) << "the bear counter";
            for (int cell : {36, 37, 44, 45})
                EXPECT_FALSE(CodeIn(board->m_Cubes[cell].m_iType, 16, 19)) << cell;
            harness_.wait(2.0);
            for (int cell : {36, 37, 44, 45})
                EXPECT_EQ(board->m_Cubes[cell].m_iState, 1) << "refilled " << cell;
        }
        TearDown();
        SetUp();
    }
}

// A blast that takes the last hit point while a chain's fruits are still on their way leaves the
// defeat to the landings.
TEST_F(Creatures, ABlastWhileFruitsFlyToTheBearLeavesTheDefeatToTheirLanding) {
    ModelBoard* board = StartWithBears({0}, false, 2);
    BringBearsIn(board);
    board->m_MonsterHits[0] = 1;
    Chain({2, 10, 18});
    harness_.wait(0.05);
    ASSERT_GT(board->m_iMonsterPendingHits, 0);
    board->FruitCutedBow(board->PieceAt(9));
    EXPECT_EQ(board->m_MonsterHits[0], 0);
    EXPECT_EQ(Label(0), "0") << "not defeated while fruits fly to it";
    EXPECT_EQ(board->m_iHasMonster, 1);
    harness_.wait(1.5);
    EXPECT_EQ(board->m_iHasMonster, 1) << "the landings wait before the bear leaves";
    harness_.wait(5.0);
    EXPECT_EQ(board->m_iHasMonster, 0);
    EXPECT_EQ(board->m_iTargetLeft[0], 0);
}

// Many real moves on a board where all of them act at once: the model stays consistent after
// each turn, the board comes back to rest, and every move is taken.
TEST_F(Creatures, AMixedBoardPlaysManyTurnsAndAlwaysComesBackToRest) {
    for (unsigned seed : {11u, 12u, 13u}) {
        std::srand(seed);
        std::vector<std::pair<int, int>> codes = BearCells(56, false);
        for (const auto& cell : BearCells(52, true)) codes.push_back(cell);
        codes.insert(codes.end(), {{6, ElementHoney},
                                   {30, ElementSnail},
                                   {20, ElementChameleon + 2},
                                   {42, ElementPest + 1},
                                   {39, ElementPest + 3}});
        std::vector<std::pair<int, int>> grounds{{15, GroundBramble}, {23, GroundBramble}};
        for (int c = 66; c < 72; ++c) grounds.emplace_back(c, GroundKeyGate);
        LevelRecordText record =
            LevelWith(codes, "19,2,51,6", grounds, {{56, CoverLouver}, {52, CoverLouver}});
        record["Moves"] = "40";
        ModelBoard* board = Start(record);
        BringBearsIn(board);
        for (int move = 0; move < 30 && board->m_iLevelOver == 0; ++move) {
            std::vector<int> chain = LongestChainOf(board);
            if (chain.size() < 3) {
                harness_.wait(5.0);  // the reshuffle
                continue;
            }
            const int moves = board->m_iMovesUsed;
            Chain(chain);
            // The last turn's landings decided the level while the chain was drawn: it is refused.
            if (board->m_iLevelOver != 0 && board->m_iMovesUsed == moves) break;
            harness_.wait(4.0);
            EXPECT_EQ(board->m_iMovesUsed, moves + 1) << "seed " << seed << ", move " << move;
            if (board->m_iLevelOver != 0) break;  // won: the end bonus plays on
            EXPECT_EQ(board->m_iClearing, 0) << "seed " << seed << ", move " << move;
            EXPECT_EQ(board->m_iRefillIdle, 1) << "seed " << seed << ", move " << move;
            ExpectModelConsistent();
            for (int c = 0; c < kBoardCells; ++c) {
                const CubeData& cube = board->m_Cubes[c];
                if (cube.m_iState == 1 && cube.m_pSprite && !IsObstacleBlock(cube.m_iType) &&
                    cube.m_iType != 28) {
                    EXPECT_NE(board->FruitRecordOf(cube.m_pSprite), nullptr)
                        << "seed " << seed << ", cell " << c;
                }
            }
        }
        EXPECT_GE(board->m_iMovesUsed, 5) << "seed " << seed;
        TearDown();
        SetUp();
    }
}
