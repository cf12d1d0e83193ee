// Building the board: placement of narrow boards, the codes of pieces, bombs, locks and marks,
// unlisted cells and the outline.
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <tuple>

#include "board_model_env.h"
#include "engine/scene/sprite.h"
#include "engine/services/key_value_store.h"
#include "game/board/board_tags.h"
#include "game/level_dialogs/show_level_time.h"

namespace {

// A board that lists exactly the cells of rows [r0, r1] and columns [c0, c1], all fruit 1.
std::string Rectangle(int r0, int r1, int c0, int c1) {
    // The callback receives a cell index and splits it into row and column. Both ends of each
    // range are included, so Rectangle(0, 8, 2, 4) lists 9 x 3 = 27 cells and answers kNoCell for
    // the other 45.
    return BoardLine([=](int c) {
        const int r = CellRow(c), col = CellColumn(c);
        return (r >= r0 && r <= r1 && col >= c0 && col <= c1) ? 1 : kNoCell;
    });
}

}  // namespace

using BoardBuild = BoardTest;

TEST_F(BoardBuild, NarrowBoardsAreCentred) {
    // The offsets follow from a cell pitch of 58. Columns 0..5 leave two of the eight columns
    // free, and half of that is one cell, 58. Columns 2..4 have their middle at 3 against the
    // board's 3.5, half a cell, 29. Rows 0..7 leave one of nine rows free, also 29. Columns 4..6
    // lie right of the middle and their expected offset stays 0.
    struct Case {
        int r0, r1, c0, c1;
        // In these cases baseShift depends on the rows alone: -38 when row 8 is listed and -35
        // when the board ends above it. A change to the horizontal centring must leave it as it
        // is.
        int offsetX, offsetY, baseShift;
    } cases[] = {
        {0, 8, 0, 7, 0, 0, -38},    // full board
        {0, 8, 0, 5, 58, 0, -38},   // columns 0..5
        {0, 7, 0, 5, 58, 29, -35},  // rows 0..7 as well
        {0, 8, 2, 4, 29, 0, -38},   // centre column 3
        {0, 8, 4, 6, 0, 0, -38},    // centre column 5 is not moved
        {0, 6, 0, 7, 0, 58, -35},   // an odd number of rows from row 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "rows " << c.r0 << ".." << c.r1 << " columns " << c.c0 << ".." << c.c1);
        // A new board is loaded for each rectangle, so no offset can carry over from the case
        // before.
        ModelBoard* board = LoadAndBuild(PlainLevel(Rectangle(c.r0, c.r1, c.c0, c.c1)));
        EXPECT_EQ(board->m_iBoardOffsetX, c.offsetX);
        EXPECT_EQ(board->m_iBoardOffsetY, c.offsetY);
        EXPECT_EQ(board->m_iBaseShiftY, c.baseShift);
    }
}

TEST_F(BoardBuild, FullBoardCellCentres) {
    ModelBoard* board = LoadAndBuild(PlainLevel(BoardLine(StripeColour)));
    const int fx = board->m_iFitX, fy = board->m_iFitY;
    // The expected centres fix the pitch of the grid. From cell 0 to cell 71 there are seven
    // columns, (443 - 37) / 7 = 58, and eight rows, (627 - 163) / 8 = 58. Y falls as the row
    // number grows, so row 0 is the top row. The fit values are added because positions include
    // the screen fit.
    EXPECT_EQ(board->m_Cubes[0].m_iPosX, fx + 37);
    EXPECT_EQ(board->m_Cubes[0].m_iPosY, fy + 627);
    EXPECT_EQ(board->m_Cubes[71].m_iPosX, fx + 443);
    EXPECT_EQ(board->m_Cubes[71].m_iPosY, fy + 163);
    // The stripes use colours 1 to 4, and the list holds them in the order in which the cells
    // first show them, so index 0 is 1 and index 3 is 4.
    EXPECT_EQ(board->m_iLevelColorNum, 4);
    EXPECT_EQ(board->m_iLevelColors[0], 1);
    EXPECT_EQ(board->m_iLevelColors[3], 4);
    ExpectModelConsistent();
}

TEST_F(BoardBuild, PieceCodesGiveTheirCellAndRecordCodes) {
    // One code in the level line ends up in two places that may differ. The cell keeps the plain
    // colour, which linking goes by, while the fruit's record keeps the special code: 104 gives
    // cell 4 and record 104. A locked fruit is the exception, since 12 becomes 6 in both and only
    // the lock child tells it apart.
    struct Case {
        int code, param;
        int cellCode, recordCode, linkColour;
        bool lock, wrapper, bombNumber, hMark, vMark;
    } cases[] = {
        {12, 0, 6, 6, 6, true, false, false, false, false},     // locked fruit of colour 6
        {104, 0, 4, 104, 4, false, true, false, false, false},  // wrapped fruit links as 4
        {93, 0, 3, 93, 3, false, false, true, false, false},    // level bomb of colour 3
        {2, 10, 2, 2, 2, true, false, false, true, true},       // lock and both marks
        {2, 5, 2, 2, 2, false, false, false, true, false},
        {2, 6, 2, 2, 2, false, false, false, false, true},
        {2, 1, 2, 2, 2, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " param " << c.param);
        const int cell = 20;
        // BoardLine takes its callbacks in the order piece, ground, cover, parameter. Only cell 20
        // differs from a board of plain fruit 1, so whatever is found on it comes from the case's
        // code and parameter.
        ModelBoard* board =
            LoadAndBuild(PlainLevel(BoardLine([&](int x) { return x == cell ? c.code : 1; }, nullptr, nullptr,
                                              [&](int x) { return x == cell ? c.param : 0; })));
        const CubeData& cube = board->m_Cubes[cell];
        ASSERT_NE(cube.m_pSprite, nullptr);
        EXPECT_EQ(cube.m_iType, c.cellCode);
        const FruitData* fruit = board->FruitRecordOf(cube.m_pSprite);
        ASSERT_NE(fruit, nullptr);
        EXPECT_EQ(fruit->m_iType, c.recordCode);
        EXPECT_EQ(board->LinkColorAt(cell), c.linkColour);
        // What a piece carries is found by the tags of its child nodes: 300 for the lock, 12 for
        // the wrapper, 200 for the bomb's number, 0 and 1 for the horizontal and vertical marks.
        // Comparing both ways also catches a decoration that should not be there.
        EXPECT_EQ(cube.m_pSprite->getChildByTag(300) != nullptr, c.lock);
        EXPECT_EQ(cube.m_pSprite->getChildByTag(12) != nullptr, c.wrapper);
        EXPECT_EQ(cube.m_pSprite->getChildByTag(200) != nullptr, c.bombNumber);
        EXPECT_EQ(cube.m_pSprite->getChildByTag(0) != nullptr, c.hMark);
        EXPECT_EQ(cube.m_pSprite->getChildByTag(1) != nullptr, c.vMark);
        // Once a mark has been turned into a child node the cell's parameter is back at 0, so
        // later code can't read 5, 6 or 10 from it. The lock-only parameter 1 is not checked here.
        if (c.hMark || c.vMark) {
            EXPECT_EQ(cube.m_iParam, 0);
        }
        // The countdown is stored by cell, apart from the number shown on the piece. A cell
        // without a bomb must not hold a positive count.
        EXPECT_EQ(board->m_iBombCount[cell] > 0, c.bombNumber);
    }
}

TEST_F(BoardBuild, BombCountdownsFollowTheMovesLeft) {
    // The countdown is drawn from a range, so each case gives its lowest and highest value, both
    // included. With 12 moves a plain fruit turned into a bomb and a level bomb share 6..9. With
    // 30 moves they differ by one, 15..18 against 16..19. With 5 moves a level bomb has no spread
    // and gets exactly 4.
    struct Case {
        const char* moves;
        int code;  // 1: a plain fruit that the "Bomb" chance turns, 92: a level bomb
        int low, high;
    } cases[] = {
        {"12", 1, 6, 9}, {"10", 1, 15, 18},  {"30", 1, 15, 18},
        {"5", 92, 4, 4}, {"30", 92, 16, 19}, {"12", 92, 6, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "moves " << c.moves << " code " << c.code);
        // The eight cells of row 0 carry the code under test and the rest are plain fruit 2, which
        // gives eight draws for each case.
        LevelRecordText record = PlainLevel(BoardLine([&](int x) { return x < 8 ? c.code : 2; }));
        record["Moves"] = c.moves;
        // At a chance of "1" all eight plain fruits of row 0 have to turn, as the loop below
        // expects a countdown on each of them. Level bombs need no such entry.
        if (c.code == 1) record["Bomb"] = "1";
        GlobalData::instance()->setCurrentLevel(9);  // keeps its moves
        ModelBoard* board = LoadAndBuild(record);
        for (int cell = 0; cell < 8; ++cell) {
            EXPECT_GE(board->m_iBombCount[cell], c.low) << "cell " << cell;
            EXPECT_LE(board->m_iBombCount[cell], c.high) << "cell " << cell;
            EXPECT_NE(board->PieceAt(cell)->getChildByTag(200), nullptr);
        }
        // This is a flag and not a count: it is 1 although at least eight bombs stand on the
        // board.
        EXPECT_EQ(board->m_iHasBombs, 1);
    }
}

TEST_F(BoardBuild, UnlistedCellsStayOutOfTheBoard) {
    ModelBoard* board = LoadAndBuild(
        PlainLevel(BoardLine([](int c) { return c == 0 || c == 9 ? kNoCell : StripeColour(c); })));
    for (int cell : {0, 9}) {
        // An unlisted cell is marked by state -1 and has neither a piece nor a tile. Tiles hang on
        // the board under tag 9000 plus the cell, so tag 9009 must be free here.
        EXPECT_EQ(board->m_Cubes[cell].m_iState, -1);
        EXPECT_EQ(board->PieceAt(cell), nullptr);
        EXPECT_EQ(board->getChildByTag(9000 + cell), nullptr);
    }
    // Cell 10 has no neighbour on its left: its left line is drawn; cell 8 none above either.
    engine::Node* tile10 = board->getChildByTag(9010);
    ASSERT_NE(tile10, nullptr);
    EXPECT_NE(tile10->getChildByTag(3), nullptr);
    // Cell 2 lies above cell 10 and is listed, so only the left side of cell 10 is open and no top
    // line may appear.
    EXPECT_EQ(tile10->getChildByTag(1), nullptr);
    // Cell 8 is at row 1, column 0. Cell 0 above it is unlisted, and its left and the diagonal
    // beyond both lie off the board. All three being absent is what calls for the top-left corner
    // picture.
    engine::Node* tile8 = board->getChildByTag(9008);
    ASSERT_NE(tile8, nullptr);
    EXPECT_EQ(tile8->getChildByTag(1), nullptr) << "a top-left corner replaces the top line";
    EXPECT_EQ(tile8->getChildByTag(3), nullptr) << "... and the left line";
    // Row 0 always has its top line, except where a corner replaces it.
    engine::Node* tile3 = board->getChildByTag(9003);
    ASSERT_NE(tile3, nullptr);
    EXPECT_NE(tile3->getChildByTag(1), nullptr);
}

// Every tile's outline on boards with gaps: a line on each side without a neighbour, and a
// corner picture where two such sides meet (a top-left or bottom corner only when the diagonal
// cell is missing too), which replaces the two lines it joins. The tiles (and the fruits'
// pictures) are made once the level is read and wait off the board until the build adds them; a
// build whose cells and fruits changed after the level was read makes its own, the same.
TEST_F(BoardBuild, OutlinePicturesFollowTheMissingNeighbours) {
    ASSERT_TRUE(LoadShippedCatalogue());  // the road pictures
    // A shape without a ground function leaves it null. That null also decides further down
    // whether the road, ice and key gate checks run.
    struct Shape {
        std::function<bool(int)> listed;
        std::function<int(int)> ground;
    } shapes[] = {
        {[](int) { return true; }, nullptr},                                      // full board
        {[](int c) { return c != 0 && c != 9 && c != 35 && c != 36; }, nullptr},  // corner notch and a hole
        {[](int c) { return CellColumn(c) != 3 && CellRow(c) != 4; }, nullptr},   // a cross of gaps
        {[](int c) { return (CellRow(c) + CellColumn(c)) % 3 != 0; }, nullptr},   // diagonal stripes
        // A bottom road carrying ice: each road cell draws its right neighbour's tile before the
        // build reaches that cell; a key gate on the bottom edge.
        {[](int c) { return c != 0 && c != 9; },
         [](int c) { return CellRow(c) == 8 ? GroundRoadIce
                            : c == 58       ? GroundKeyGate
                                            : 0; }},
    };
    // The first pass builds with the tiles and pictures prepared at reading; the second forces the
    // build to make its own. Both are held to the same expectations, so the two ways can't drift
    // apart unnoticed.
    for (const bool changedAfterReading : {false, true}) {
        for (std::size_t k = 0; k < std::size(shapes); ++k) {
            SCOPED_TRACE(testing::Message()
                         << "shape " << k << (changedAfterReading ? ", cells changed" : ""));
            const auto& listed = shapes[k].listed;
            // Colour 1..4 by column pair; the board first read has the colours of the next pair.
            const auto colour = [](int c) { return StripeColour(c) % 4 + 1; };
            const std::string line =
                BoardLine([&](int c) { return listed(c) ? StripeColour(c) : kNoCell; }, shapes[k].ground);
            // In the changed pass the stored level lists all 72 cells and has no grounds, so the
            // shape, the colours and the grounds can all differ from what is built later.
            WriteNormalList(PlainLevel(changedAfterReading ? BoardLine(colour) : line));
            ModelBoard* board = MakeBoard();
            // The steps are called one by one, not through LoadAndBuild, because the test has to
            // look at the board and swap its data between LoadLevel and InitFruitPostion.
            board->ReadLevelFacts();
            ASSERT_TRUE(board->LoadLevel());
            for (int c = 0; c < kBoardCells; ++c)
                ASSERT_EQ(board->getChildByTag(9000 + c), nullptr) << "no tile before the build, cell " << c;
            if (changedAfterReading) {
                // The numbers parsed at reading are dropped before the wanted line is parsed into
                // the same vector. This must come before InitFruitPostion, which places the pieces
                // from the board's line data.
                board->m_vLineData.clear();
                PlayingGameScene::TransferStringToIntArr(line, board->m_vLineData);
            }
            board->InitFruitPostion();
            for (int c = 0; c < kBoardCells; ++c) {
                if (!listed(c)) {
                    EXPECT_EQ(board->getChildByTag(9000 + c), nullptr) << "cell " << c;
                    continue;
                }
                const int row = CellRow(c), col = CellColumn(c);
                // Positions off the board count as missing. The bounds are tested first, so the
                // shape's function is never asked about an index that would wrap into a
                // neighbouring row, such as column -1.
                const auto absent = [&](int r, int cl) {
                    return r < 0 || r > 8 || cl < 0 || cl > 7 || !listed(r * 8 + cl);
                };
                const bool up = absent(row - 1, col), down = absent(row + 1, col);
                const bool left = absent(row, col - 1), right = absent(row, col + 1);
                const bool c1 = up && left && absent(row - 1, col - 1);
                // The top-right corner alone does not look at the diagonal cell. Adding that test
                // for symmetry would change the expected pictures.
                const bool c2 = up && right;
                const bool c3 = down && left && absent(row + 1, col - 1);
                const bool c4 = down && right && absent(row + 1, col + 1);
                std::multiset<std::string> want;
                if (up && !c1 && !c2) want.insert("qv_cube_line1.png");
                if (down && !c3 && !c4) want.insert("qv_cube_line2.png");
                if (left && !c1 && !c3) want.insert("qv_cube_line3.png");
                if (right && !c2 && !c4) want.insert("qv_cube_line4.png");
                if (c1) want.insert("qv_cube_corner_1.png");
                if (c2) want.insert("qv_cube_corner_2.png");
                if (c3) want.insert("qv_cube_corner_3.png");
                if (c4) want.insert("qv_cube_corner_4.png");
                const auto* fruit = dynamic_cast<const engine::Sprite*>(board->PieceAt(c));
                ASSERT_NE(fruit, nullptr) << "cell " << c;
                EXPECT_EQ(fruit->getPictureName(), "Fruit" + std::to_string(StripeColour(c)) + ".png")
                    << "cell " << c;
                engine::Node* tile = board->getChildByTag(9000 + c);
                ASSERT_NE(tile, nullptr) << "cell " << c;
                EXPECT_EQ(tile->getPosition(), board->CellCentre(c)) << "cell " << c;
                std::multiset<std::string> got;
                for (engine::Node* child : tile->getChildren()) {
                    const auto* picture = dynamic_cast<const engine::Sprite*>(child);
                    // Only pictures with the outline's prefix are collected, since a tile can hold
                    // other children, such as the key gate on cell 58.
                    if (picture && picture->getPictureName().rfind("qv_cube_", 0) == 0)
                        got.insert(picture->getPictureName());
                }
                EXPECT_EQ(got, want) << "cell " << c;
                // The lines keep their tags (the corners have none).
                EXPECT_EQ(tile->getChildByTag(1) != nullptr, want.count("qv_cube_line1.png") == 1)
                    << "cell " << c;
                EXPECT_EQ(tile->getChildByTag(4) != nullptr, want.count("qv_cube_line4.png") == 1)
                    << "cell " << c;
            }
            if (shapes[k].ground) {
                EXPECT_EQ(board->m_bHasRoads, 1);
                // Cell 70 is in row 8, where the ground is a road with ice. The ice is a child of
                // the board under its own tag, while the key gate below hangs on the tile of cell
                // 58.
                EXPECT_NE(board->getChildByTag(board_tag::kIce + 70), nullptr) << "the ice the road carries";
                ASSERT_NE(board->getChildByTag(9058), nullptr);
                EXPECT_NE(board->getChildByTag(9058)->getChildByTag(board_tag::kKeyGate), nullptr);
            }
        }
    }
}

TEST_F(BoardBuild, GroundsAndCovers) {
    ModelBoard* board = LoadAndBuild(PlainLevel(BoardLine(
        StripeColour,
        [](int c) {
            return c == 10 ? GroundIce : c == 11 ? GroundDoubleIce : c == 12 ? 21 : c == 60 ? 41 : 0;
        },
        [](int c) { return c == 30   ? CoverLouver
                           : c == 31 ? CoverCrossbar1
                                     : 0; })));
    EXPECT_NE(board->getChildByTag(810), nullptr);
    ASSERT_NE(board->getChildByTag(811), nullptr);
    EXPECT_NE(board->getChildByTag(811)->getChildByTag(22), nullptr);
    // Ice is counted in layers: one for cell 10 and two for cell 11 make 3. The second layer is
    // the child with tag 22 inside the ice node of cell 11.
    EXPECT_EQ(board->m_iIceNum, 3);
    // Ground codes 21 and 41 form one pair, stored at index 1 with the entrance first.
    // PortalEntranceOf answers only for the exit, so asking it about the entrance itself gives -1.
    EXPECT_EQ(board->m_PortalPair[1][0], 12);
    EXPECT_EQ(board->m_PortalPair[1][1], 60);
    EXPECT_EQ(board->PortalEntranceOf(60), 12);
    EXPECT_EQ(board->PortalEntranceOf(12), -1);
    // Covers are children of the board with a tag base for each kind: 600 plus the cell for a
    // louver, 500 plus the cell for a crossbar.
    EXPECT_NE(board->getChildByTag(630), nullptr);
    EXPECT_NE(board->getChildByTag(531), nullptr);
}

TEST_F(BoardBuild, ReplayedLevelsRecolourTheirFruits) {
    GlobalData::instance()->SetLevelOfCurrent(30);
    // The stored score has to be in place before the board is built, as the build is what reads it
    // into m_iBestScore.
    engine::KeyValueStore::instance().setIntegerForKey("Mode1_Level9_Score", 500);
    LevelRecordText record = PlainLevel(BoardLine([](int c) {
        return c == 5 ? 8 : c == 6 ? 93 : StripeColour(c);
    }));
    ModelBoard* board = LoadAndBuild(record);
    EXPECT_EQ(board->m_iBestScore, 500);
    ExpectModelConsistent();
    EXPECT_NE(board->PieceAt(5)->getChildByTag(300), nullptr) << "a locked fruit keeps its lock";
    EXPECT_NE(board->PieceAt(6)->getChildByTag(200), nullptr) << "a bomb keeps its countdown";
    int moved = 0;
    // Without recolouring, at most cells 5 and 6 could differ from the stripes, because only they
    // were given other codes. More than 20 differences therefore can't come from the level line,
    // and the limit leaves room for fruits that draw their old colour again.
    for (int c = 0; c < kBoardCells; ++c) moved += board->m_Cubes[c].m_iType != StripeColour(c);
    EXPECT_GT(moved, 20);
}

// The counters of honey monsters show their hits once the pieces are placed.
TEST_F(BoardBuild, HoneyMonsterCountersAreSetWhenThePiecesArePlaced) {
    // With no "NumOfMonster" entry the hit count is drawn from 4 to 6; with "8" it is exactly 8.
    for (const auto& [monsters, low, high] :
         std::vector<std::tuple<std::string, int, int>>{{"", 4, 6}, {"8", 8, 8}}) {
        SCOPED_TRACE(monsters);
        LevelRecordText record =
            PlainLevel(BoardLine([](int c) { return c == 20 || c == 30 ? -9 : StripeColour(c); }));
        if (!monsters.empty()) record["NumOfMonster"] = monsters;
        WriteNormalList(record);
        ModelBoard* board = MakeBoard();
        ShowLevelTime* hud = ShowLevelTime::create();
        ASSERT_NE(hud, nullptr);
        board->addChild(hud, 1);
        // The display must be attached before InitFruitPostion, because the counters are filled
        // while the pieces are placed. That is why the loading steps are written out here.
        board->m_pLevelHud = hud;
        board->ReadLevelFacts();
        ASSERT_TRUE(board->LoadLevel());
        board->InitFruitPostion();
        EXPECT_GE(hud->CellCount(20), low);
        EXPECT_LE(hud->CellCount(20), high);
        EXPECT_EQ(hud->CellCount(30), hud->CellCount(20)) << "one draw for the level";
        // A cell without a monster reads 0, and the monsters' cells are listed in ascending order.
        EXPECT_EQ(hud->CellCount(21), 0);
        EXPECT_EQ(board->m_iHoneyMonsterCells[0], 20);
        EXPECT_EQ(board->m_iHoneyMonsterCells[1], 30);
        EXPECT_EQ(board->m_iHasHoney, 1);
    }
}

TEST_F(BoardBuild, ObstaclesTakeTheirLayersRecordsAndParameters) {
    struct Case {
        const char* what;
        int code, cover, param;
        bool record;
        int layers;       // nested child-22 layers under the picture
        int paramAfter;   // the cell parameter once built
        float rotation;   // of the picture
        bool louverLeft;  // the louver picture of the cell is still on the board
        int monsterHits;  // the bear's hit count, 0 for none
    } cases[] = {
        {"stone of two layers", -8, 0, 0, true, 1, 0, 0, false, 0},
        {"stone of three layers", -7, 0, 0, true, 2, 0, 0, false, 0},
        {"colour obstacle without a louver", 16, 0, 0, false, 0, 0, 0, false, 0},
        {"bear on a louver", 16, CoverLouver, 0, true, 0, 0, 0, false, 40},
        {"big bear on a louver", 20, CoverLouver, 0, true, 0, 0, 0, false, 60},
        {"energy drink of nine moves", -48, 0, 9, true, 0, 3, 0, false, 0},
        {"colour machine facing left", -33, 0, 3, false, 0, 3, -90, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int cell = 20;
        ModelBoard* board = LoadAndBuild(PlainLevel(BoardLine(
            [&](int x) { return x == cell ? c.code : 1; }, nullptr,
            [&](int x) { return x == cell ? c.cover : 0; }, [&](int x) { return x == cell ? c.param : 0; })));
        engine::Node* piece = board->PieceAt(cell);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(board->FruitRecordOf(piece) != nullptr, c.record);
        int layers = 0;
        // Each layer is nested in the one before, so the walk goes down through tag 22 and not
        // across siblings. The picture itself counts as the first layer: a stone of three layers
        // gives 2 here.
        for (engine::Node* layer = piece->getChildByTag(22); layer; layer = layer->getChildByTag(22))
            ++layers;
        EXPECT_EQ(layers, c.layers);
        // The build may rewrite a parameter or leave it: the energy drink's 9 becomes 3, while the
        // machine keeps its 3 and shows it as a rotation of -90.
        EXPECT_EQ(board->m_Cubes[cell].m_iParam, c.paramAfter);
        EXPECT_EQ(piece->getRotation(), c.rotation);
        // Code 16 is a colour obstacle by itself and a bear when its cell has a louver. The louver
        // is used up in choosing the bear, so its picture must not remain on the board.
        EXPECT_EQ(board->getChildByTag(600 + cell) != nullptr, c.louverLeft);
        const auto hits = board->m_MonsterHits.find(cell);
        // Cells without a bear have no entry in the map, which is read as 0 hits.
        EXPECT_EQ(hits == board->m_MonsterHits.end() ? 0 : hits->second, c.monsterHits);
        EXPECT_EQ(board->m_iHasMonster, c.monsterHits > 0 ? 1 : 0);
    }
}

TEST_F(BoardBuild, AnEnergyColourThatIsNotOnTheBoardTakesTheFirstLevelColour) {
    struct Case {
        const char* energy;
        int colour, need;
    } cases[] = {{"5,12", 3, 12}, {"2,16", 2, 16}, {"0,9", 3, 9}};
    // "5,12" asks for a colour the board lacks, so the first level colour, 3, takes its place
    // while the need stays 12. "2,16" keeps 2, which is present though not first. Colour 0 is
    // handled like an absent one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.energy);
        // Colours in order of first appearance: 3 (columns 0-3), then 2.
        LevelRecordText record = PlainLevel(BoardLine([](int x) { return CellColumn(x) < 4 ? 3 : 2; }));
        record["NumOfEnergy"] = c.energy;
        ModelBoard* board = LoadAndBuild(record);
        EXPECT_EQ(board->m_iEnergyColor, c.colour);
        EXPECT_EQ(board->m_iBeeEnergyNeed, c.need);
        // The corrected values must also reach the shared level data, or its readers would go on
        // with a colour that can't be collected.
        EXPECT_EQ(GlobalData::instance()->GetCurrentLevelData().m_iEnergyColor, c.colour);
        EXPECT_EQ(GlobalData::instance()->GetCurrentLevelData().m_iEnergyNeed, c.need);
    }
}
