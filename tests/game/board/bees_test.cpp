// Bees and rockets on a real board: a cleared bee piece sends a bee to the cell the target rule
// picks and blasts it; a bee whose cell has gone flies on, hovers and gives up; a bee in the air
// keeps an out-of-moves level open; a fed colour obstacle launches rockets that blast a cross;
// and a whole turn through touches, from a loop's bee to the refill after its hit.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "board_model_env.h"
#include "engine/action/actions.h"
#include "engine/services/audio_engine.h"
#include "game/board/board_tags.h"

namespace {

// Cell 36 (column 4, colour 3) is where the bee pieces of these tests stand.
constexpr int kBeeCell = 36;

class Bees : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        LoadShippedAssets({"BeeAnimation", "BeeBlast", "BeeEnergy", "ColorObstacleAnimation", "LockAnimation"});
        GlobalData::instance()->SetSoundFlagOfGame(true);
    }

    // A striped board with `code` at the cells given (and the ground given there), and targets.
    ModelBoard* StartWith(const std::vector<int>& cells, int code, int ground = 0,
                          const std::string& targets = "1,30") {
        const auto listed = [cells](int c) { return std::find(cells.begin(), cells.end(), c) != cells.end(); };
        LevelRecordText record = PlainLevel(BoardLine([listed, code](int c) { return listed(c) ? code : StripeColour(c); },
                                                      [listed, ground](int c) { return listed(c) ? ground : 0; }));
        record["NumOfTarget"] = targets;
        return Start(record);
    }

    // Turns the piece of a cell into a bee piece and clears it, as a chain or a blast would.
    void ClearBeePiece(int cell = kBeeCell) {
        board_->LoadBeePosition(cell);
        engine::Node* bee = board_->PieceAt(cell);
        ASSERT_NE(bee, nullptr);
        ASSERT_EQ(bee->getOpacity(), kBeeOpacity);
        board_->FruitCutedBow(bee);
    }

    // The cells the bees in flight are aimed at.
    std::vector<int> BeeTargets() const {
        std::vector<int> cells;
        for (engine::Node* bee : board_->BeesInFlight()) cells.push_back(bee->getTag() - board_tag::kBeeFlyer);
        std::sort(cells.begin(), cells.end());
        return cells;
    }
    std::vector<int> RocketTargets() const {
        std::vector<int> cells;
        for (engine::Node* rocket : board_->RocketsInFlight())
            cells.push_back(rocket->getTag() - board_tag::kRocketFlyer);
        std::sort(cells.begin(), cells.end());
        return cells;
    }

    // A countdown bomb about to go off in the cell: every bee and rocket goes there first.
    void BombAtOne(int cell) {
        ASSERT_NE(board_->PieceAt(cell)->getChildByTag(board_tag::kBombNumber), nullptr);
        board_->m_iBombCount[static_cast<std::size_t>(cell)] = 1;
        board_->SetBombFruit(cell, 1);
    }

    int SoundsPlayed(const std::string& name, std::size_t since) const {
        int n = 0;
        const auto& calls = engine::AudioEngine::instance().calls();
        for (std::size_t k = since; k < calls.size(); ++k)
            for (const engine::Value& v : calls[k]) n += v.asString() == name;
        return n;
    }

    bool BoardFull() const {
        for (int c = 0; c < kBoardCells; ++c)
            if (board_->m_Cubes[c].m_iState != 1 || !board_->PieceAt(c)) return false;
        return true;
    }
};

}  // namespace

TEST_F(Bees, AClearedBeePieceSendsABeeThatBlastsTheCellTheRulePicks) {
    struct Case {
        const char* what;
        std::vector<int> cells;
        int code, ground;
        std::string targets;
        int target;  // the cell the bee goes to
        std::function<void(ModelBoard*)> prepare;
        std::function<void(ModelBoard*)> hit;  // what the blast did there
    } cases[] = {
        {"ice before plain fruits", {60}, 1, GroundIce, "1,30", 60, nullptr,
         [](ModelBoard* b) {
             EXPECT_EQ(b->getChildByTag(board_tag::kIce + 60), nullptr);
             EXPECT_EQ(b->m_iQuestTally[MissionQuestIce], 1);
         }},
        {"a stone a target counts", {13}, -7, 0, "-7,2", 13, nullptr,
         [](ModelBoard* b) { EXPECT_EQ(b->m_Cubes[13].m_iType, -6); }},
        {"a bomb about to go off", {5}, 91, 0, "1,30", 5,
         [](ModelBoard* b) {
             b->m_iBombCount[5] = 1;
             b->SetBombFruit(5, 1);
         },
         [](ModelBoard* b) { EXPECT_EQ(b->m_iBombCount[5], -1) << "the bomb went with its piece"; }},
        {"a fruit of a colour still needed", {}, 0, 0, "4,30", -1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelBoard* board = StartWith(c.cells, c.code, c.ground, c.targets);
        if (c.prepare) c.prepare(board);
        const std::size_t sounds = engine::AudioEngine::instance().calls().size();
        ClearBeePiece();
        ASSERT_EQ(board->BeesInFlight().size(), 1u);
        const int target = BeeTargets().front();
        if (c.target >= 0)
            EXPECT_EQ(target, c.target);
        else
            EXPECT_EQ(board->m_Cubes[target].m_iType, 4) << "a fruit of colour 4, in columns 6 and 7";
        EXPECT_EQ(board->m_iBeeMissNum, 0);
        EXPECT_EQ(SoundsPlayed("Music/Bee_Flying.mp3", sounds), 1);
        engine::WeakRef<engine::Node> aimed = board->PieceAt(target);
        harness_.wait(2.3);
        EXPECT_TRUE(board->BeesInFlight().empty());
        EXPECT_EQ(SoundsPlayed("Music/Bee_Bow.mp3", sounds), 1);
        EXPECT_EQ(board->m_iQuestTally[MissionQuestBees], 1);
        EXPECT_EQ(board->m_iBeeMissNum, 0);
        if (c.hit)
            c.hit(board);
        else
            EXPECT_FALSE(aimed && aimed->getParent() == board && aimed->getTag() == target) << "the fruit was cleared";
        harness_.wait(3.0);
        EXPECT_TRUE(BoardFull()) << "the board refilled after the hit";
        EXPECT_EQ(board->m_iRefillIdle, 1);
        ExpectModelConsistent();
    }
}

// The first cell of a closed loop: a fruit there becomes a bee piece and stays; a colour ball
// sends a bee of the colour balls' colour when they have one, and goes. The bee plays the
// movement of its colour.
TEST_F(Bees, ALoopsFirstCellMakesABeePieceOrSendsABee) {
    struct Case {
        const char* what;
        int code;
        int ballColour;
        bool beePiece;
        std::size_t bees;
    } cases[] = {
        {"a fruit", 3, 0, true, 0},
        {"a colour ball of colour 2", ElementColorBall, 2, false, 1},
        {"a colour ball without a colour", ElementColorBall, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelBoard* board = StartWith({kBeeCell}, c.code);
        board->m_iColorBallColor = c.ballColour;
        engine::WeakRef<engine::Node> piece = board->PieceAt(kBeeCell);
        ASSERT_TRUE(piece);
        piece->addChild(engine::Node::create(), 0, board_tag::kHighlight);
        board->m_iLoopCell = kBeeCell;
        board->FruitCutedBow(piece);
        harness_.step(1);
        EXPECT_EQ(piece && board->PieceAt(kBeeCell) == piece && piece->getOpacity() == kBeeOpacity, c.beePiece);
        const std::vector<engine::Node*> bees = board->BeesInFlight();
        ASSERT_EQ(bees.size(), c.bees);
        if (c.bees == 0) continue;
        const auto* bee = dynamic_cast<engine::Armature*>(bees.front());
        ASSERT_NE(bee, nullptr);
        EXPECT_EQ(bee->getAnimation()->getCurrentMovementIndex(), c.ballColour - 1);
    }
}

// With the double-bees booster a bee piece sends two bees; the second keeps off the first's cell.
TEST_F(Bees, DoubleBeesSendTwoBeesToDifferentCells) {
    ModelBoard* board = StartWith({60, 61}, 1, GroundIce);
    board->m_iBeginReward[2] = 1;
    ClearBeePiece();
    EXPECT_EQ(BeeTargets(), (std::vector<int>{60, 61}));
    harness_.wait(2.5);
    EXPECT_EQ(board->m_iQuestTally[MissionQuestBees], 2);
    EXPECT_EQ(board->getChildByTag(board_tag::kIce + 60), nullptr);
    EXPECT_EQ(board->getChildByTag(board_tag::kIce + 61), nullptr);
}

// A bee finds its cell unfit when it arrives, waits 0.3 s and flies straight to another one.
TEST_F(Bees, ABeeWhoseCellChangedFliesOnToAnotherCell) {
    struct Case {
        const char* what;
        std::function<void(ModelBoard*, engine::Node*)> change;  // done to the aimed cell in flight
    } cases[] = {
        {"its piece went", [](ModelBoard* b, engine::Node* piece) {
             b->RemovePiece(piece);
             b->EmptyCell(60);
         }},
        {"it became a colour ball", [](ModelBoard* b, engine::Node* piece) {
             b->m_Cubes[60].m_iType = ElementColorBall;
             b->FruitRecordOf(piece)->m_iType = ElementColorBall;
         }},
        {"its piece is falling", [](ModelBoard*, engine::Node* piece) {
             engine::Action* fall = engine::DelayTime::create(20);
             fall->setTag(board_tag::kFallAction);
             piece->runAction(fall);
         }},
        {"its piece rides a road", [](ModelBoard*, engine::Node* piece) {
             engine::Action* carry = engine::DelayTime::create(20);
             carry->setTag(board_tag::kCarryAction);
             piece->runAction(carry);
         }},
        {"a hit effect plays there", [](ModelBoard* b, engine::Node*) {
             b->addChild(engine::Node::create(), 1, board_tag::kHitEffect + 60);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelBoard* board = StartWith({60}, 1, GroundIce);
        ClearBeePiece();
        ASSERT_EQ(BeeTargets(), std::vector<int>{60});
        engine::WeakRef<engine::Node> bee = board->BeesInFlight().front();
        c.change(board, board->PieceAt(60));
        harness_.wait(2.2);  // the longest first flight: 0.55 s to the hop, 1.6 s on the curve
        ASSERT_TRUE(bee);
        EXPECT_EQ(board->m_iBeeMissNum, 1);
        harness_.wait(0.35);
        ASSERT_TRUE(bee) << "it flies on";
        const int next = bee->getTag() - board_tag::kBeeFlyer;
        EXPECT_NE(next, 60);
        ASSERT_TRUE(IsBoardCell(next));
        harness_.wait(1.9);
        EXPECT_FALSE(bee) << "it reached its new cell";
        EXPECT_EQ(board->m_iQuestTally[MissionQuestBees], 1);
        EXPECT_EQ(board->m_iBeeMissNum, 1) << "two arrivals, one hit";
    }
}

TEST_F(Bees, ABeeWithNothingToHitGivesUpAndTheBoardGoesOn) {
    struct Case {
        const char* what;
        int missesBefore;  // the board's count of misses when the bee arrives
        double still;      // seconds after the launch when the bee is still there
        double gone;       // seconds after the launch by which the bee has gone
        int missesAfter;
    } cases[] = {
        {"six hovers without a cell after one arrival", 0, 2.7, 7.0, 1},
        {"five misses before it: the arrival itself gives up", 5, 0.5, 2.2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelBoard* board = StartWith({60}, 1, GroundIce);
        ClearBeePiece();
        engine::WeakRef<engine::Node> bee = board->BeesInFlight().front();
        // Nothing is left to aim at: every cell leaves the board.
        for (int cell = 0; cell < kBoardCells; ++cell) {
            if (engine::Node* piece = board->PieceAt(cell)) board->RemovePiece(piece);
            board->EmptyCell(cell);
            board->m_Cubes[cell].m_iState = -1;
        }
        board->m_iBeeMissNum = c.missesBefore;
        board->m_iChainLength = 7;  // the turn end's praise step resets it
        harness_.wait(c.still);
        EXPECT_TRUE(bee);
        harness_.wait(c.gone - c.still);
        EXPECT_FALSE(bee);
        EXPECT_EQ(board->m_iQuestTally[MissionQuestBees], 0);
        EXPECT_EQ(board->m_iBeeMissNum, c.missesAfter);
        harness_.wait(1.0);
        EXPECT_EQ(board->m_iChainLength, 0) << "the turn end came";
        EXPECT_EQ(board->m_iClearing, 0);
    }
}

// A bee that finds a hit effect on every cell it reaches flies on and on; it gives up after five
// misses, and after a bounded number of its own arrivals also while other launches keep starting
// the board's count of misses again.
TEST_F(Bees, ABeeThatNeverFindsAFitCellGivesUpInTheEnd) {
    for (const bool launchesMeanwhile : {false, true}) {
        SCOPED_TRACE(launchesMeanwhile ? "misses reset by other launches" : "alone");
        ModelBoard* board = StartWith({60}, 1, GroundIce);
        ClearBeePiece();
        for (int cell = 0; cell < kBoardCells; ++cell)
            board->addChild(engine::Node::create(), 1, board_tag::kHitEffect + cell);
        engine::WeakRef<engine::Node> bee = board->BeesInFlight().front();
        int frames = 0;
        for (; bee && frames < 60 * engine::Harness::kFramesPerSecond; ++frames) {
            if (launchesMeanwhile) board->m_iBeeMissNum = 0;
            harness_.step(1);
        }
        EXPECT_FALSE(bee);
        EXPECT_EQ(board->m_iQuestTally[MissionQuestBees], 0);
    }
}

// A bee launched after the last move holds off the out-of-moves hand-over; a bomb's loss stands.
TEST_F(Bees, ABeeInTheAirKeepsAnOutOfMovesLevelOpen) {
    struct Case {
        const char* what;
        int failType;
        bool handOverStays;
    } cases[] = {{"out of moves", FailMoves, false}, {"a bomb went off", FailBomb, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelBoard* board = StartWith({60}, 1, GroundIce);
        GlobalData::instance()->SetFailType(c.failType);
        board->m_iLevelOver = 1;
        board->scheduleOnce(engine::makeSelector(board, &PlayingGameScene::MovesZeroToOver,
                                                 "PlayingGameScene::MovesZeroToOver"),
                            1.2f);
        ClearBeePiece();
        EXPECT_EQ(board->isScheduled(std::string("PlayingGameScene::MovesZeroToOver")), c.handOverStays);
        EXPECT_EQ(board->m_iLevelOver, c.handOverStays ? 1 : 0);
        EXPECT_EQ(board->isScheduled(std::string("PlayingGameScene::CheckTargetOver")), !c.handOverStays);
    }
}

// A fed 2 by 2 colour obstacle launches four rockets 0.5 s apart, each to a cell of its own, with
// the launch sound every 0.5 s until the obstacle goes.
TEST_F(Bees, AFedColourObstacleLaunchesFourRocketsAndThenGoes) {
    LevelRecordText record = PlainLevel(BoardLine([](int c) {
        return c == 18 ? 16 : c == 19 ? 17 : c == 26 ? 18 : c == 27 ? 19 : c == 60 ? 91 : StripeColour(c);
    }));
    record["NumOfTarget"] = "17,1";
    ModelBoard* board = Start(record);
    BombAtOne(60);
    engine::NodeHandle<> block(board->PieceAt(18));
    const std::size_t sounds = engine::AudioEngine::instance().calls().size();
    for (const auto& [cell, colour] : {std::pair{27, 2}, {26, 1}, {18, 3}, {19, 4}}) board->setObscaleBow(cell, colour);
    harness_.wait(0.35);
    const std::vector<int> targets = RocketTargets();
    ASSERT_EQ(targets.size(), 4u);
    EXPECT_TRUE(std::adjacent_find(targets.begin(), targets.end()) == targets.end()) << "each to a cell of its own";
    EXPECT_NE(std::find(targets.begin(), targets.end(), 60), targets.end()) << "one goes to the bomb";
    for (int t : targets) EXPECT_NE(board->PieceAt(t), nullptr) << "cell " << t;
    harness_.wait(2.2);
    EXPECT_FALSE(block) << "the obstacle went 2.2 s after the launch";
    EXPECT_EQ(board->m_iTargetLeft[0], 0);
    const int launches = SoundsPlayed("Music/BoomBox_Launch.mp3", sounds);
    EXPECT_GE(launches, 5);
    EXPECT_LE(launches, 6);
    harness_.wait(1.0);
    EXPECT_TRUE(board->RocketsInFlight().empty());
    EXPECT_EQ(SoundsPlayed("Music/BoomBox_Launch.mp3", sounds), launches) << "the sound stopped with the obstacle";
    EXPECT_EQ(SoundsPlayed("Music/BoomBox_Rocket.mp3", sounds), 4);
    harness_.wait(3.0);
    EXPECT_TRUE(BoardFull()) << "every blasted cell refilled";
    ExpectModelConsistent();
}

// A rocket blasts its cell and the four index neighbours on the board: at a row's right end the
// cell after it is the first of the next row.
TEST_F(Bees, ARocketBlastsACrossOfIndexNeighbours) {
    struct Case {
        int cell;
        std::vector<int> blasted, kept;
    } cases[] = {
        {7, {7, 6, 8, 15}, {14, 0, 16}},
        {36, {36, 28, 35, 37, 44}, {27, 45, 29}},
        {64, {64, 56, 63, 65}, {57, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        ModelBoard* board = StartWith({c.cell}, 91);
        BombAtOne(c.cell);
        std::vector<engine::WeakRef<engine::Node>> blasted, kept;
        for (int cell : c.blasted) blasted.emplace_back(board->PieceAt(cell));
        for (int cell : c.kept) kept.emplace_back(board->PieceAt(cell));
        board->CreateRocket(0, board->CellCentre(40));
        EXPECT_EQ(RocketTargets(), std::vector<int>{c.cell});
        harness_.wait(1.3);
        EXPECT_TRUE(board->RocketsInFlight().empty());
        for (std::size_t k = 0; k < blasted.size(); ++k)
            EXPECT_FALSE(blasted[k] && blasted[k]->getTag() == c.blasted[k]) << "cell " << c.blasted[k];
        for (std::size_t k = 0; k < kept.size(); ++k)
            EXPECT_TRUE(kept[k] && kept[k]->getTag() == c.kept[k]) << "cell " << c.kept[k];
    }
}

// A rocket coming down on a piece that a road carries sends a new rocket on from there, a bounded
// number of times in a row.
TEST_F(Bees, ARocketOnACarriedPieceSendsANewRocketOn) {
    struct Case {
        const char* what;
        int relaunchesBefore;
        std::size_t next;  // rockets in flight after the landing
    } cases[] = {{"the first landing there", 0, 1}, {"after eight relaunches in a row", 8, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelBoard* board = StartWith({36}, 91);
        BombAtOne(36);
        board->CreateRocket(0, board->CellCentre(4));
        ASSERT_EQ(RocketTargets(), std::vector<int>{36});
        board->RocketsInFlight().front()->setUserValue(c.relaunchesBefore);
        engine::Node* carried = board->PieceAt(36);
        engine::Action* carry = engine::DelayTime::create(20);
        carry->setTag(board_tag::kCarryAction);
        carried->runAction(carry);
        engine::WeakRef<engine::Node> neighbour = board->PieceAt(37);
        harness_.wait(1.25);
        EXPECT_EQ(board->PieceAt(36), carried) << "the carried piece stays";
        EXPECT_FALSE(neighbour && neighbour->getTag() == 37) << "its neighbours are blasted";
        const std::vector<int> next = RocketTargets();
        ASSERT_EQ(next.size(), c.next);
        for (int cell : next) EXPECT_NE(cell, 36);
    }
}

// A whole turn through touches: a closed loop leaves a bee piece, which falls into the loop's
// emptied cell below; a chain through it sends the bee, which breaks the ice, and the board
// refills and takes the next chain.
TEST_F(Bees, ALoopsBeeBreaksTheIceAndTheBoardTakesTheNextChain) {
    ModelBoard* board = Start(PlainLevel(BoardLine([](int) { return 1; }, [](int c) { return c == 60 ? GroundIce : 0; })));
    engine::Node* bee = board->PieceAt(0);
    Chain({0, 1, 9, 8, 0});
    harness_.wait(3.0);
    ASSERT_TRUE(BoardFull());
    ASSERT_EQ(bee->getOpacity(), kBeeOpacity);
    ASSERT_EQ(bee->getTag(), 8) << "it fell into the loop's cell below";
    Chain({8, 16, 24});
    ASSERT_EQ(BeeTargets(), std::vector<int>{60});
    EXPECT_EQ(board->m_iMovesLeft, 18);
    harness_.wait(4.0);
    EXPECT_TRUE(board->BeesInFlight().empty());
    EXPECT_EQ(board->getChildByTag(board_tag::kIce + 60), nullptr);
    EXPECT_EQ(board->m_iQuestTally[MissionQuestBees], 1);
    EXPECT_TRUE(BoardFull());
    EXPECT_EQ(board->m_iRefillIdle, 1);
    ExpectModelConsistent();
    Chain({16, 17, 18});
    harness_.wait(0.1);
    EXPECT_EQ(board->m_iMovesLeft, 17) << "touch came back";
}
