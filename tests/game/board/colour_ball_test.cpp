// Colour balls on a real board: a ball alone recolours its neighbours and clears every piece of
// its colour with its rays; two balls of one turn clear the whole board when they meet and every
// coloured piece when they do not; a pair ending counts the colour-ball targets; the balls'
// state is always reset, so the refill and the turn end come and the board takes touches again.
#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "app/board_commands.h"
#include "board_model_env.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/assets/asset_catalogue.h"
#include "game/board/board_tags.h"
#include "game/board/colour_ball_rules.h"

namespace {

constexpr int kCoconutCell = 62;

// Columns 0-1 colour 1, 2-3 colour 2, 4-5 colour 3, 6-7 colour 4, a coconut at cell 62 (no
// colour a ray knows).
int StripesWithCoconut(int cell) {
    return cell == kCoconutCell ? static_cast<int>(ElementCoconut) : StripeColour(cell);
}

std::set<int> Columns(std::initializer_list<int> columns) {
    std::set<int> cells;
    for (int c = 0; c < kBoardCells; ++c)
        if (std::find(columns.begin(), columns.end(), CellColumn(c)) != columns.end()) cells.insert(c);
    return cells;
}

std::set<int> Join(std::set<int> a, std::initializer_list<int> b) {
    a.insert(b.begin(), b.end());
    return a;
}

std::set<int> Without(std::set<int> a, int cell) {
    a.erase(cell);
    return a;
}

std::set<int> AllBut(std::initializer_list<int> kept) {
    std::set<int> cells;
    for (int c = 0; c < kBoardCells; ++c)
        if (std::find(kept.begin(), kept.end(), c) == kept.end()) cells.insert(c);
    return cells;
}

class ColourBall : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        engine::AssetCatalogue& catalogue = engine::AssetCatalogue::instance();
        ASSERT_TRUE(catalogue.loadFile(std::string(PELMORA_FIXTURE_DIR) + "/board/catalogue.json"));
        ASSERT_TRUE(catalogue.loadFile(std::string(PELMORA_ASSET_DIR) + "/catalogue.json"));
        for (const char* name : {"SpecialElement_Effect", "SpecialRay", "BeeEnergy", "BasicBlast"})
            engine::ArmatureDataManager::instance().addArmatureFileInfo(std::string("Export/") + name + ".ExportJson");
    }

    // A board of `code` with colour balls at `balls`; the level's targets (by default none that a
    // cleared piece flies to) and "Generate" list.
    ModelBoard* StartWith(const std::vector<int>& balls, const std::function<int(int)>& code,
                          const std::string& targets = "13,9", const std::string& generate = "") {
        LevelRecordText record = PlainLevel(BoardLine([balls, code](int c) {
            return std::find(balls.begin(), balls.end(), c) != balls.end() ? static_cast<int>(ElementColorBall)
                                                                            : code(c);
        }));
        record["NumOfTarget"] = targets;
        if (!generate.empty()) record["Generate"] = generate;
        ModelBoard* board = Start(record);
        for (int c = 0; c < kBoardCells; ++c) pieces_[c] = board->PieceAt(c);
        return board;
    }

    // A fresh harness and store for the next case of a table.
    void Restart() {
        TearDown();
        SetUp();
    }

    void SetOff(const std::vector<int>& balls) {
        for (int cell : balls) board_->FruitCutedBow(board_->PieceAt(cell));
    }

    // Runs frames until the balls' state is reset and the board is full and at rest again.
    bool Settle(double seconds = 12) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            harness_.step(1);
            if (board_->m_iColorBallCount == 0 && board_->m_iRefillIdle == 1 && board_->m_iClearing == 0 &&
                !board_->isScheduled(std::string("PlayingGameScene::SetStartDrop")) &&
                !board_->isScheduled(std::string("PlayingGameScene::ShowGoodTip")) && !board_->m_pStormKnife &&
                board_->m_iBlastTime == 0 && board_->FlyersInFlight().empty() && BoardFull())
                return true;
        }
        return false;
    }

    // Every cell filled and nothing falling.
    bool BoardFull() const {
        for (int c = 0; c < kBoardCells; ++c) {
            if (board_->m_Cubes[c].m_iState == 0) return false;
            engine::Node* piece = board_->PieceAt(c);
            if (piece && piece->getActionByTag(board_tag::kFallAction)) return false;
        }
        return true;
    }

    // The cells whose piece of the start has gone from the board.
    std::set<int> Cleared() const {
        std::set<int> cells;
        for (int c = 0; c < kBoardCells; ++c)
            if (!pieces_[c] || pieces_[c]->getParent() != board_) cells.insert(c);
        return cells;
    }

    // The state of a board whose balls are done.
    void ExpectBallsDone() {
        EXPECT_EQ(board_->m_iColorBallCount, 0);
        EXPECT_EQ(board_->m_iColorBallPair, -1);
        for (int cell : board_->m_iColorBallCells) EXPECT_EQ(cell, -1);
        EXPECT_FALSE(board_->isScheduled(std::string("PlayingGameScene::ColorBallWatch")));
        ExpectModelConsistent();
    }

    int Shaking() const {
        int n = 0;
        for (int c = 0; c < kBoardCells; ++c) {
            engine::Node* piece = board_->PieceAt(c);
            if (piece && piece->getActionByTag(board_tag::kColourBallSetOffAction) &&
                board_->FruitRecordOf(piece) && board_->FruitRecordOf(piece)->m_iType != ElementColorBall)
                ++n;
        }
        return n;
    }

    std::array<engine::NodeHandle<>, kBoardCells> pieces_{};
};

}  // namespace

// What one ball or a pair clears, and that the board comes back to rest afterwards.
TEST_F(ColourBall, WhatTheBallsOfOneTurnClear) {
    struct Case {
        const char* name;
        std::vector<int> balls;  // set off in this order, in one turn
        std::string generate;
        std::set<int> cleared;
        std::vector<int> idle = {};  // balls on the board that nothing sets off directly
    } cases[] = {
        // Colour 3: its columns 4-5, the eight neighbours recoloured, the ball.
        {"a ball alone", {27}, "", Join(Columns({4, 5}), {18, 19, 20, 26, 27, 28, 34, 35, 36})},
        {"a ball alone on a level that hatches one kind recolours nothing", {27}, "13,5",
         Join(Columns({4, 5}), {27})},
        // At the left edge the diagonals to the left are cells 31 and 15 at the right end of rows;
        // cell 23 (the row above) is not its left neighbour.
        {"a ball at the left edge", {24}, "", Join(Columns({4, 5}), {15, 16, 17, 24, 25, 31, 32, 33})},
        {"two adjacent balls clear the whole board", {27, 28}, "", AllBut({})},
        {"two diagonal balls meet too", {27, 36}, "", AllBut({})},
        {"two balls far apart clear every coloured piece", {0, 71}, "", AllBut({kCoconutCell})},
        {"two balls two cells apart do not meet", {27, 29}, "", AllBut({kCoconutCell})},
        // The whole-board clear sets off the third ball, which goes off in its turn.
        {"a third ball set off by the whole-board clear", {27, 28}, "", AllBut({}), {60}},
        {"another ball is no target of the rays", {27}, "",
         Without(Join(Columns({4, 5}), {18, 19, 26, 27, 34, 35}), 4), {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> placed = c.balls;
        placed.insert(placed.end(), c.idle.begin(), c.idle.end());
        ModelBoard* board = StartWith(placed, StripesWithCoconut, "13,9", c.generate);
        board->m_iEnergyColor = 3;
        SetOff(c.balls);
        EXPECT_EQ(board->m_iColorBallCount, static_cast<int>(c.balls.size()));
        EXPECT_EQ(board->m_iColorBallPair, c.balls.size() > 1 ? c.balls.back() : -1);
        EXPECT_EQ(board->m_iColorBallColor, 3);
        ASSERT_TRUE(Settle());
        const std::set<int> cleared = Cleared();
        std::string missed, extra;
        for (int cell : c.cleared)
            if (!cleared.count(cell)) missed += " " + std::to_string(cell);
        for (int cell : cleared)
            if (!c.cleared.count(cell)) extra += " " + std::to_string(cell);
        EXPECT_EQ(missed, "") << "cells that should have been cleared";
        EXPECT_EQ(extra, "") << "cells that should have stayed";
        ExpectBallsDone();
        Restart();
    }
}

// Five pieces of the ball's colour and no neighbour to recolour (coconuts around the ball): five
// rays reach their pieces 0.06 s apart, and the finale clears them 0.4 + 0.06 x 5 s after the
// shooting started.
TEST_F(ColourBall, RaysReachTheirPiecesOneAfterTheOtherAndTheFinaleClearsThem) {
    const std::vector<int> targets = {30, 41, 52, 63, 70};
    ModelBoard* board = StartWith({0}, [&targets](int c) {
        if (c == 1 || c == 7 || c == 8 || c == 9) return static_cast<int>(ElementCoconut);
        if (std::find(targets.begin(), targets.end(), c) != targets.end()) return 3;
        return CellColumn(c) % 2 + 1;
    });
    board->m_iEnergyColor = 3;
    SetOff({0});
    int frames = 0;
    while (!board->getChildByTag(board_tag::kColourBallRay + 30) && frames++ < 180) harness_.step(1);
    // Set off, the ball grows for 0.6 s and waits 0.12 s for each of its four busy neighbours.
    EXPECT_NEAR(frames / 60.0, 0.6 + 4 * 0.12, 0.05);
    int rays = 0;
    for (int c = 0; c < kBoardCells; ++c) rays += board->getChildByTag(board_tag::kColourBallRay + c) ? 1 : 0;
    EXPECT_EQ(rays, 5);
    for (int c : targets) EXPECT_NE(board->getChildByTag(board_tag::kColourBallRay + c), nullptr) << c;
    harness_.wait(0.07);
    EXPECT_EQ(Shaking(), 2) << "the rays 0 and 1 have arrived, ray 2 comes at 0.12 s";
    harness_.wait(0.25);
    EXPECT_EQ(Shaking(), 5);
    harness_.wait(0.3);  // 0.62 s after the shooting: the finale is at 0.7 s
    for (int c : targets) EXPECT_EQ(board->PieceAt(c), pieces_[c].get()) << c;
    harness_.wait(0.25);
    for (int c : targets) EXPECT_EQ(pieces_[c].get(), nullptr) << c;
    EXPECT_EQ(board->m_iColorBallCount, 1) << "the reset comes 0.4 + 0.02 x 6 s after the finale";
    harness_.wait(0.4);
    EXPECT_EQ(board->m_iColorBallCount, 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Cleared(), std::set<int>({0, 30, 41, 52, 63, 70}));
    ExpectBallsDone();
}

// The colour-ball targets are lowered by a pair ending only, one per recorded ball and never
// below 0; a met count asks for the decision. A double rainbow counts once per pair.
TEST_F(ColourBall, APairEndingCountsTheColourBallTargets) {
    struct Case {
        const char* name;
        std::vector<int> balls;
        std::string targets;
        std::vector<int> left;
        bool decisionAsked;
    } cases[] = {
        {"a ball alone counts nothing", {27}, "13,2,14,1", {2, 1}, false},
        {"two met balls of five", {27, 28}, "13,5,14,3", {3, 2}, false},
        {"two met balls of one stop at zero", {27, 28}, "13,1,14,3", {0, 2}, true},
        {"two balls apart meet a double rainbow", {0, 71}, "14,1,13,4", {0, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelBoard* board = StartWith(c.balls, StripesWithCoconut, c.targets);
        SetOff(c.balls);
        bool asked = false;
        for (int frame = 0; frame < 8 * 60 && board->m_iColorBallCount > 0; ++frame) {
            harness_.step(1);
            asked = asked || board->isScheduled(std::string("PlayingGameScene::CheckTargetOver"));
        }
        EXPECT_EQ(board->m_iTargetLeft[0], c.left[0]);
        EXPECT_EQ(board->m_iTargetLeft[1], c.left[1]);
        EXPECT_EQ(asked, c.decisionAsked);
        Restart();
    }
}

// A ball hit again while it works is left alone; once its own sequence has ended it is taken off
// the board, and the finale still comes.
TEST_F(ColourBall, ABallSetOffAgainIsLeftAloneWhileItWorks) {
    ModelBoard* board = StartWith({27}, StripesWithCoconut);
    board->m_iEnergyColor = 3;
    engine::Node* ball = board->PieceAt(27);
    SetOff({27});
    harness_.wait(0.3);
    board->FruitCutedBow(ball);
    EXPECT_EQ(board->PieceAt(27), ball);
    EXPECT_EQ(board->m_iColorBallCount, 1);
    // The sequence ends when the rays go out (0.6 s + 8 x 0.12 s after the set-off).
    while (!board->getChildByTag(board_tag::kColourBallRay + 36)) harness_.step(1);
    board->FruitCutedBow(ball);
    EXPECT_EQ(board->PieceAt(27), nullptr);
    EXPECT_EQ(board->m_Cubes[27].m_iState, 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Cleared(), Join(Columns({4, 5}), {18, 19, 20, 26, 27, 28, 34, 35, 36}));
    ExpectBallsDone();
}

// The board never waits for ever on a ball: a road roll or another ball holds the reset for a
// while, a roll that never ends holds it for a bounded time, and a ball taken off the board
// before its finale is reset by the watch.
TEST_F(ColourBall, TheBallsStateIsAlwaysResetAndTheBoardComesBackToRest) {
    struct Case {
        const char* name;
        int rollFor;  // seconds of a road roll running from the set-off; -1 none, 1000 endless
        bool removeBall;
        double settleWithin;
    } cases[] = {
        {"a roll that ends", 6, false, 3},
        {"a roll that never ends", 1000, false, 40},
        {"a ball taken off the board before its finale", -1, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelBoard* board = StartWith({27}, StripesWithCoconut);
        board->m_iEnergyColor = 3;
        if (c.rollFor >= 0) {
            board->m_bHasRoads = 1;
            board->m_iRoadRolling = 1;
        }
        SetOff({27});
        if (c.removeBall) {
            harness_.wait(0.3);
            board->RemovePiece(board->PieceAt(27));
            board->EmptyCell(27);
        }
        if (c.rollFor >= 0 && c.rollFor < 1000) {
            harness_.wait(c.rollFor);
            EXPECT_EQ(board->m_iColorBallCount, 1) << "held while the road rolls";
            EXPECT_TRUE(board->isScheduled(std::string("PlayingGameScene::SetColorballOver")));
            board->m_iRoadRolling = 0;
        }
        ASSERT_TRUE(Settle(c.settleWithin));
        ExpectBallsDone();
        Restart();
    }
}

// Out of moves, the level's end waits for a ball set off on the last move; a bomb's loss stands.
TEST_F(ColourBall, AnOutOfMovesEndWaitsForTheBall) {
    for (bool bomb : {false, true}) {
        SCOPED_TRACE(bomb ? "a bomb went off" : "out of moves");
        ModelBoard* board = StartWith({27}, StripesWithCoconut);
        if (bomb)
            board->BombFruitBow(kCoconutCell);
        else
            board->LevelFaileShow(0);
        ASSERT_TRUE(board->isScheduled(std::string("PlayingGameScene::MovesZeroToOver")));
        SetOff({27});
        EXPECT_EQ(board->isScheduled(std::string("PlayingGameScene::MovesZeroToOver")), bomb);
        EXPECT_EQ(board->isScheduled(std::string("PlayingGameScene::CheckTargetOver")), !bomb);
        EXPECT_EQ(board->m_iLevelOver, bomb ? 1 : 0);
        Restart();
    }
}

// A real drag through a ball: the ball takes the chain's colour, clears that colour, the board
// refills and takes the next chain. A ball of the chain set off by another effect before the
// chain reaches it works the same: the chain's own clear of it is dropped.
TEST_F(ColourBall, AChainThroughABallClearsTheChainsColourAndPlayGoesOn) {
    for (bool setOffEarly : {false, true}) {
        SCOPED_TRACE(setOffEarly ? "set off before the chain reached it" : "set off by the chain");
        ModelBoard* board = StartWith({19}, StripesWithCoconut);
        board->m_iEnergyColor = 4;  // not the chain's colour
        Chain({2, 10, 19, 18});     // colour 2 (columns 2-3) through the ball
        EXPECT_EQ(board->m_iMovesLeft, 19);
        if (setOffEarly) {
            harness_.wait(0.1);
            board->FruitCutedBow(board->PieceAt(19));
        }
        harness_.wait(0.5);
        EXPECT_EQ(board->m_iColorBallCount, 1);
        EXPECT_EQ(board->m_iColorBallColor, 2);
        EXPECT_EQ(board->m_iClearing, 1) << "the turn end waits for the ball";
        ASSERT_TRUE(Settle());
        // Columns 2-3 and the recoloured neighbours of cell 19 in column 4.
        EXPECT_EQ(Cleared(), Join(Columns({2, 3}), {12, 20, 28}));
        ExpectBallsDone();
        Chain({0, 8, 16});
        EXPECT_EQ(board->m_iMovesLeft, 18) << "the board takes the next chain";
        Restart();
    }
}

// The host's board dump shows the balls at work under their members' names.
TEST_F(ColourBall, TheBoardDumpShowsTheBallsAtWork) {
    ModelBoard* board = StartWith({27, 28}, StripesWithCoconut);
    board->m_iEnergyColor = 3;
    SetOff({27, 28});
    rapidjson::Document doc;
    doc.Parse(pelmora::DumpBoard(*board).c_str());
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc["m_iColorBallCount"].GetInt(), 2);
    ASSERT_EQ(doc["m_iColorBallCells"].Size(), 4u);
    const int cells[4] = {27, 28, -1, -1};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(doc["m_iColorBallCells"][k].GetInt(), cells[k]);
    EXPECT_EQ(doc["m_iColorBallPair"].GetInt(), 28);
    EXPECT_EQ(doc["m_iColorBallColor"].GetInt(), 3);
    EXPECT_EQ(doc["cells"][27]["FruitData"]["m_iType"].GetInt(), ElementColorBall);
}

// Balls made during play (as the start booster's flyer makes them), real chains, balls set off by
// other effects at any moment of a turn, and road rolls of any length over the balls' work:
// every turn ends with the balls' state reset and the board full and at rest, ready for the
// next chain.
TEST_F(ColourBall, TurnsWithBallsAndRollsInAnyOrderAlwaysComeToRest) {
    std::srand(7);
    // A target the turns cannot meet: the line blasts of the long chains would win the level first.
    ModelBoard* board = StartWith({5, 13, 22, 30}, StripesWithCoconut, "13,99");
    int ballTurns = 0;
    for (int turn = 0; turn < 8; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        for (int made = 0; made < 1 + turn % 2; ++made) {
            engine::Node* flyer = engine::Node::create();
            flyer->setTag(board_tag::kColorBallFlyer + std::rand() % kBoardCells);
            board->RewardsRemoveItself(flyer);
        }
        const std::vector<int> chain = LongestChainOf(board);
        ASSERT_GE(chain.size(), 3u);
        const int moves = board->m_iMovesLeft;
        Chain(chain);
        ASSERT_EQ(board->m_iMovesLeft, moves - 1);
        harness_.step(std::rand() % 60);
        for (int cell = 0; cell < kBoardCells; ++cell) {
            engine::Node* piece = board->PieceAt(cell);
            const FruitData* fruit = board->FruitRecordOf(piece);
            if (fruit && fruit->m_iType == ElementColorBall && std::rand() % 2 == 0) board->FruitCutedBow(piece);
        }
        ballTurns += board->m_iColorBallCount > 0 ? 1 : 0;
        if (turn % 2 == 1) {
            board->m_bHasRoads = 1;
            board->m_iRoadRolling = 1;
            harness_.step(std::rand() % 240);
            board->m_iRoadRolling = 0;
            board->m_bHasRoads = 0;  // a board without roads takes the next chain at once
        }
        ASSERT_TRUE(Settle(45));
        ExpectBallsDone();
    }
    EXPECT_GE(ballTurns, 5) << "balls went off in most turns";
}

// A second ball set off after the first one's rays went out shoots later than the finale the
// first one asked for: the finale waits for its last ray, so no piece is left marked and shaking.
TEST_F(ColourBall, TheFinaleWaitsForTheRaysOfABallSetOffLater) {
    ModelBoard* board = StartWith({0, 71}, StripesWithCoconut);
    board->m_iEnergyColor = 3;
    SetOff({0});
    for (int frame = 0; frame < 180 && !board->getChildByTag(board_tag::kColourBallRay + 4); ++frame)
        harness_.step(1);
    ASSERT_TRUE(board->isScheduled(std::string("PlayingGameScene::LightBowType")));
    SetOff({71});
    ASSERT_TRUE(Settle());
    for (int c = 0; c < kBoardCells; ++c) {
        engine::Node* piece = board->PieceAt(c);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getActionByTag(board_tag::kColourBallSetOffAction), nullptr) << c;
        EXPECT_EQ(piece->getChildByName(board_tag::kColourBallMarkName), nullptr) << c;
    }
    EXPECT_EQ(Cleared(), AllBut({kCoconutCell}));
    ExpectBallsDone();
}
