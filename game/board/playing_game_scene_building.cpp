// Building the board: the cell records, piece pictures and their records, covers, grounds, the
// checker tiles with the board's outline, and the energy colour of the bee board.
#include <algorithm>
#include <array>
#include <bitset>
#include <cstdlib>
#include <vector>

#include "engine/action/actions.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/scene/label.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "game/board/board_helpers.h"
#include "game/board/board_tags.h"
#include "game/board/playing_game_scene.h"
#include "game/level_dialogs/show_level_time.h"
#include "game/shell/global_data.h"

using namespace engine;

namespace {

// A countdown for a bomb the level places as a plain fruit.
int FruitBombCountdown(int movesLeft) {
    // Draws 15 to 18. With more than 10 moves left, a draw less than five below the moves is
    // replaced by moves minus 3 to 6: with 12 moves, 16 is above 7 and becomes 6 to 9. With 10
    // moves or fewer the draw stands.
    int n = rand() % 4 + 15;
    if (movesLeft > 10 && n > movesLeft - 5) n = movesLeft - (rand() % 4) - 3;
    return n;
}

// A countdown for a bomb the level places as such.
int LevelBombCountdown(int movesLeft) {
    // Draws 16 to 19 and fits it to the moves in steps. With 8 moves it becomes 2 to 5; with 5
    // moves the first rule is skipped and the second gives 4; with 2 or fewer the draw stands.
    // With 23 moves a draw of 19 can turn into 20, which the last rule makes 6.
    int n = rand() % 4 + 16;
    if (movesLeft >= 8 && n > movesLeft - 5) n = movesLeft - (rand() % 4) - 3;
    if (n > movesLeft && movesLeft > 2) n = movesLeft - 1;
    if (n > 19) n = 6;
    return n;
}

// Where the board stands on the layer, from the cells the level lists.
struct Placement {
    // offsetX moves the board right and offsetY moves it down, since CentreOn subtracts the
    // latter. CellCentre fills this struct by position, so the order of the fields matters.
    int offsetX = 0;
    int offsetY = 0;
    int baseShiftY = -35;
    int originX = 0;
    int originY = 0;
};

// The list holds five numbers per cell: cell, cover, parameter, code and ground. Reading stops at
// the first number that is no cell, as in the build itself. The rectangle around the cells is then
// shifted in half-cell steps towards the middle of the eight by nine grid.
Placement PlacementOf(const std::vector<int>& lineData, int entries, int fitX, int fitY) {
    Placement p;
    int minRow = 0, maxRow = 0, minCol = 0, maxCol = 0;
    for (int l = 0; l < entries; ++l) {
        const int c = lineData[static_cast<std::size_t>(l) * 5];
        if (!IsBoardCell(c)) break;
        const int r = CellRow(c), col = CellColumn(c);
        if (l == 0) {
            minRow = maxRow = r;
            minCol = maxCol = col;
            continue;
        }
        minRow = std::min(minRow, r);
        maxRow = std::max(maxRow, r);
        minCol = std::min(minCol, col);
        maxCol = std::max(maxCol, col);
    }
    const int colSpan = maxCol - minCol;
    const int rowSpan = maxRow - minRow;
    if (colSpan % 2 == 0) {
        // An odd number of columns has a middle column k, and the grid's middle lies at 3.5.
        // Columns 0 to 6 give k = 3 and 203 - 174 = 29, half a cell to the right.
        const int k = minCol + colSpan / 2;
        if (k >= 1 && k <= 3) p.offsetX = 203 - 58 * k;
    } else if (minCol == 0 && maxCol <= 6) {
        // An even number of columns starting at the left edge moves by half of what is free on the
        // right: columns 0 to 5 give (7 - 5) * 29 = 58, one whole cell.
        p.offsetX = (7 - maxCol) * 29;
    }
    int marker = 0;
    if (rowSpan % 2 == 0) {
        if (minRow == 0 && maxRow <= 6) {
            // The same for an odd number of rows starting at the top: rows 0 to 6 give (8 - 6) *
            // 29 = 58, one cell down.
            p.offsetY = (8 - maxRow) * 29;
            marker = p.offsetY;
        }
    } else {
        const int m = minRow + rowSpan / 2;
        if (m - 1 >= 0 && m - 1 <= 3) {
            // For an even number of rows, m is the upper of the two middle ones. Rows 0 to 7 give
            // m = 3 and 145 - 116 = 29, half a cell down, which centres eight rows in nine.
            p.offsetY = 145 - 58 * (m - 1);
            marker = -29;
        }
    }
    // A board that fills the nine rows stands three units lower than the others.
    p.baseShiftY = (rowSpan == 8 && marker == 0) ? -38 : -35;
    p.originX = fitX + 8;
    p.originY = fitY + 172;
    return p;
}

// Rows count from the top while y grows upwards, hence 8 - row: row 8 has the smallest y. The 29
// leads from a cell's corner to its centre. Both the tiles made ahead and CellCentre come through
// here, so their positions can be compared exactly.
Vec2 CentreOn(const Placement& p, int cell) {
    const int x = p.originX + kCellSpan * CellColumn(cell) + 29 + p.offsetX;
    const int y = p.originY + p.baseShiftY + 29 + kCellSpan * (8 - CellRow(cell)) - p.offsetY;
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

const char* TilePicture(int cell) {
    return (CellRow(cell) + CellColumn(cell)) % 2 == 0 ? "qv_cube1.png" : "qv_cube2.png";
}

// A layered obstacle: the base picture and up to two more layers nested as child 22.
Sprite* LayeredPicture(const char* base, const char* second, const char* third) {
    Sprite* piece = Sprite::create(base);
    if (piece) AddNestedLayers(piece, second, third);
    return piece;
}

}  // namespace

// The build's own counters, and the checker tiles made ahead of it.
struct PlayingGameScene::BuildingPart {
    // The stone counters overlap: the first counts the stones, the second those with at least two
    // layers, the third those with three. A stone of code -7 raises the three of them.
    int m_iStoneNum = 0;
    int m_iStone2Num = 0;
    int m_iStone3Num = 0;
    int m_iStickNum = 0;
    // The tiles of the listed cells with the board's outline on them, made once the level is
    // read and kept off the board until the build adds each where it always has; a cell whose
    // picture could not be made holds none. `m_AheadCells` are the cells they were made for.
    bool m_bTilesAhead = false;
    // BoardTileOf clears a cell's bit as it hands the tile over, so this can be compared with the
    // board's cells only before the first tile is taken.
    std::bitset<kBoardCells> m_AheadCells;
    std::array<RefPtr<Node>, kBoardCells> m_TilesAhead;
    // The tiles the build has added with their outline already drawn.
    std::bitset<kBoardCells> m_Outlined;
    // The plain fruits' pictures, made then too (the first code the level lists for the cell;
    // 0 for none). A fruit the level's bomb chance turns into a bomb has its bomb picture made
    // by the build instead: the chance is drawn where it always was.
    std::array<int, kBoardCells> m_FruitAheadCode{};
    std::array<RefPtr<Node>, kBoardCells> m_FruitsAhead;
};

// The delete has to stand in this file, where BuildingPart is complete; deleting through an
// incomplete type would skip its destructor and with it the release of the kept pictures.
void PlayingGameScene::PartDeleter::operator()(BuildingPart* part) const {
    delete part;
}

PlayingGameScene::BuildingPart& PlayingGameScene::Building() {
    return MadeOnFirstUse(m_pBuildingPart);
}

// With frame set the name is looked up among the loaded sprite frames, otherwise it is an image
// file. The result can be null, and the callers here go on without the picture in that case.
Sprite* PlayingGameScene::MakeBoardSprite(const std::string& name, bool frame) {
    if (name.empty()) return nullptr;
    return frame ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
}

// The countdown is recorded even if its picture cannot be made. The caller chooses z: a plain
// fruit turned bomb passes 3, above a wrapper at 2, while a bomb listed by the level passes 1.
void PlayingGameScene::AddBombNumber(Node* piece, int cell, int n, int z) {
    if (!piece || !IsBoardCell(cell)) return;
    m_iBombCount[cell] = n;
    m_iHasBombs = 1;
    if (Sprite* number = MakeBoardSprite(formatName64("Bomb_Num_%d.png", n), true)) {
        number->setPosition(CentreOf(piece));
        piece->addChild(number, z, board_tag::kBombNumber);
    }
    if (ParticleSystemQuad* frame = ParticleSystemQuad::create("BombFrame.plist")) {
        frame->setPosition(piece->getContentSize().width - 6, piece->getContentSize().height - 4);
        piece->addChild(frame);
    }
}

// Tag 0 selects the horizontal picture and other values the vertical one, so the row mark's tag
// must stay 0. A mark already on the piece is kept, and its endless pulse is not started twice.
void PlayingGameScene::AddLineMark(Node* piece, int tag) {
    if (!piece || piece->getChildByTag(tag)) return;
    Sprite* mark =
        MakeBoardSprite(tag == 0 ? "QV_GameEffect_Horizontal.png" : "QV_GameEffect_Vertical.png", true);
    if (!mark) return;
    mark->setPosition(CentreOf(piece));
    mark->setScale(0.8f);
    piece->addChild(mark, -1, tag);
    mark->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(1.0f, 1.0f), ScaleTo::create(1.0f, 0.8f))));
}

// Collects the level's distinct colours in the order met. The six slots fill from the front and 0
// means free, so the first m_iLevelColorNum slots are exactly the used ones. Adding 3, 5 and 3
// leaves 3 and 5 with a count of 2.
void PlayingGameScene::AddLevelColor(int colour) {
    if (colour < 1 || colour > 6) return;
    if (m_iLevelColors[5] != 0) return;
    for (int k = 0; k < 6; ++k) {
        if (m_iLevelColors[k] == colour) return;
        if (m_iLevelColors[k] == 0) {
            m_iLevelColors[k] = colour;
            ++m_iLevelColorNum;
            return;
        }
    }
}

// Stores the placement in the members that CellCentre reads, so positions are meaningful only
// after this has run for the current list.
void PlayingGameScene::ComputeBoardPlacement(int entries) {
    const Placement p = PlacementOf(m_vLineData, entries, m_iFitX, m_iFitY);
    m_iBoardOffsetX = p.offsetX;
    m_iBoardOffsetY = p.offsetY;
    m_iBaseShiftY = p.baseShiftY;
    m_CellSize[0] = m_CellSize[1] = kCellSpan;
    m_BoardOrigin[0] = p.originX;
    m_BoardOrigin[1] = p.originY;
}

Vec2 PlayingGameScene::CellCentre(int cell) const {
    if (!IsBoardCell(cell)) return Vec2();
    return CentreOn({m_iBoardOffsetX, m_iBoardOffsetY, m_iBaseShiftY, m_BoardOrigin[0], m_BoardOrigin[1]},
                    cell);
}

// Works from the level's list alone and keeps its placement local, as the board's own members are
// not set at this point. InitFruitPostion later checks whether the tiles still fit and takes or
// drops them.
void PlayingGameScene::MakePicturesAhead() {
    BuildingPart& part = Building();
    DropPicturesAhead();
    const int n = static_cast<int>(m_vLineData.size() / 5);
    for (int l = 0; l < n; ++l) {
        const std::size_t at = static_cast<std::size_t>(l) * 5;
        const int c = m_vLineData[at];
        if (!IsBoardCell(c)) break;
        part.m_AheadCells.set(c);
        const int code = m_vLineData[at + 3];
        // The first code listed for a cell wins; a cell listed again keeps the picture it has.
        if (IsPlainFruit(code) && part.m_FruitAheadCode[c] == 0) {
            part.m_FruitAheadCode[c] = code;
            part.m_FruitsAhead[c] = MakeBoardSprite(formatName64("Fruit%d.png", code), true);
        }
    }
    const Placement placement = PlacementOf(m_vLineData, n, m_iFitX, m_iFitY);
    // A second loop is needed because an outline depends on the neighbours: the set of cells has
    // to be complete before the first tile is drawn. A tile that fails keeps its bit set and its
    // slot empty, which BoardTileOf understands.
    for (int c = 0; c < kBoardCells; ++c) {
        if (!part.m_AheadCells[c]) continue;
        Sprite* tile = MakeBoardSprite(TilePicture(c), false);
        if (!tile) continue;
        tile->setPosition(CentreOn(placement, c));
        BuildOutline(c, tile, part.m_AheadCells);
        part.m_TilesAhead[c] = tile;
    }
    part.m_bTilesAhead = true;
}

// Lets go of what is kept here. Tiles and fruits already added to the scene live on as its
// children. The outline marks go too, so the build must not call this between placing a tile and
// asking whether its outline is drawn.
void PlayingGameScene::DropPicturesAhead() {
    BuildingPart& part = Building();
    part.m_bTilesAhead = false;
    part.m_AheadCells.reset();
    for (RefPtr<Node>& tile : part.m_TilesAhead) tile.reset();
    part.m_Outlined.reset();
    part.m_FruitAheadCode.fill(0);
    for (RefPtr<Node>& fruit : part.m_FruitsAhead) fruit.reset();
}

// The tiles are reused only if they were made for the same cells and stand at the same places; an
// outline depends on the former, a position on the latter. An empty slot counts as fitting. This
// has to run before BoardTileOf, which changes the set compared here.
void PlayingGameScene::KeepTilesAheadIfTheyFit(const std::bitset<kBoardCells>& cells) {
    BuildingPart& part = Building();
    bool fit = part.m_bTilesAhead && part.m_AheadCells == cells;
    for (int c = 0; fit && c < kBoardCells; ++c) {
        const Node* tile = part.m_TilesAhead[c].get();
        fit = !tile || tile->getPosition() == CellCentre(c);
    }
    if (!fit) DropPicturesAhead();
}

// Hands out the picture made ahead if it shows this very code, otherwise makes a new one. After
// the first call the remembered code is 0, so a second request for the cell does not get a node
// that already has a parent.
Node* PlayingGameScene::FruitPictureOf(int cell, int code) {
    BuildingPart& part = Building();
    if (part.m_FruitAheadCode[cell] != code) return MakeBoardSprite(formatName64("Fruit%d.png", code), true);
    // Taken once; a picture that could not be made then is not tried again.
    // The list keeps holding it until the build ends, by which time the build has added it.
    part.m_FruitAheadCode[cell] = 0;
    return part.m_FruitsAhead[cell].get();
}

Node* PlayingGameScene::BoardTileOf(int cell) {
    // Makes repeated calls harmless: a cell that has its tile gets no second one.
    if (Node* tile = getChildByTag(board_tag::kTile + cell)) return tile;
    BuildingPart& part = Building();
    RefPtr<Node> tile;
    if (part.m_bTilesAhead && part.m_AheadCells[cell]) {
        // Taken once: a cell whose picture could not be made stays without a tile, as before.
        tile = std::move(part.m_TilesAhead[cell]);
        part.m_AheadCells.reset(cell);
        if (tile) part.m_Outlined.set(cell);
    } else if ((tile = MakeBoardSprite(TilePicture(cell), false))) {
        // A tile made here has no outline yet and is not entered in m_Outlined, which tells
        // InitFruitPostion to draw it.
        tile->setPosition(CellCentre(cell));
    }
    // The tiles lie lowest at -5, with the sticks at -4, ice and brambles at -3 and the pieces at
    // -1 above them.
    if (tile) addChild(tile.get(), -5, board_tag::kTile + cell);
    return tile.get();
}

// The picture, children, cell code and record of one element of the level's list.
Node* PlayingGameScene::BuildElement(int c, int code, int param) {
    // Two codes are kept apart: cellCode goes into the cell, recordCode into the piece's record. A
    // locked fruit of colour 3 has 3 in both, whereas a bomb listed as 93 has 3 in the cell and 93
    // in the record. Clearing record leaves the piece out of m_FruitMap, and grows makes it swell
    // in from nothing.
    CubeData& cube = m_Cubes[c];
    int cellCode = code;
    int recordCode = code;
    bool record = true;
    bool grows = false;
    Node* piece = nullptr;
    const auto frameOf = [&](const char* format, int n) {
        return MakeBoardSprite(formatName64(format, n), true);
    };
    const auto fileOf = [&](const char* format, int n) {
        return MakeBoardSprite(formatName64(format, n), false);
    };

    if (IsPlainFruit(code)) {
        // The chance is drawn before the picture is chosen. When it hits, the fruit made ahead
        // stays unused in the list and is released when the build ends.
        const bool bomb = ChanceHits(m_LevelData.m_iBomb);
        piece = bomb ? frameOf("Bomb%d.png", code) : FruitPictureOf(c, code);
        grows = true;
        AddLevelColor(code);
        if (piece && ChanceHits(m_LevelData.m_iFruitLock)) {
            if (Sprite* wrapper = MakeBoardSprite("WaiPiece.png", true)) {
                wrapper->setPosition(CentreOf(piece));
                piece->addChild(wrapper, 2, board_tag::kWrapper);
            }
        }
        if (bomb && piece) AddBombNumber(piece, c, FruitBombCountdown(m_iMovesLeft), 3);
    } else if (IsLockedFruit(code)) {
        piece = frameOf("Fruit%d.png", code - 6);
        grows = true;
        // The lock survives as a child of the piece, so both codes can be those of the plain
        // fruit.
        cellCode = recordCode = code - 6;
        AddLevelColor(code - 6);
        if (piece) {
            if (Sprite* lock = MakeBoardSprite("Lock.png", true)) {
                lock->setPosition(CentreOf(piece));
                piece->addChild(lock, 2, board_tag::kLock);
            }
        }
    } else if (code == ElementColorBall) {
        piece = MakeBoardSprite("QV_EmptyCube.png", true);
        grows = true;
        if (piece) AddArmature(piece, "SpecialElement_Effect", 2, board_tag::kEffect, 0, CentreOf(piece));
    } else if (code == ElementCoconut) {
        piece = MakeBoardSprite("Coconut_1.png", true);
    } else if (code == ElementKeyCarrier) {
        piece = MakeBoardSprite("InvisibleGrid.png", false);
        if (piece)
            AddArmature(piece, "RedMonsterAnimation", 1, board_tag::kCarrierAnimation, 0, CentreOf(piece));
    } else if (code == 16 || code == 20) {
        if (cube.m_iCover == CoverLouver) {
            piece = MakeBoardSprite("InvisibleGrid.png", false);
            // Behind a louver the code stands for a monster: the louver picture made shortly
            // before by InitFruitPostion is taken away again, and the cell gets 40 hits for code
            // 16 or 60 for code 20.
            if (Node* louver = m_Louvers[c]) louver->removeFromParent();
            m_Louvers[c] = nullptr;
            m_MonsterHits[c] = code == 16 ? 40 : 60;
            m_iHasMonster = 1;
        } else {
            const bool small = code == 16;
            piece = MakeBoardSprite(small ? "ColorObstacle_Small_0.png" : "ColorObstacle_Big_0.png", false);
            record = false;
            m_iObstacleFlag = 1;
            if (piece) {
                // The picture covers its block from the top-left cell.
                piece->setAnchorPoint(small ? Vec2(0.25f, 0.75f) : Vec2(1.0f / 6, 5.0f / 6));
                for (int k = 1; k <= (small ? 4 : 6); ++k) {
                    if (Sprite* slot =
                            fileOf(small ? "ColorObstacle_Small_%d.png" : "ColorObstacle_Big_%d.png", k)) {
                        slot->setPosition(CentreOf(piece));
                        piece->addChild(slot, 1, board_tag::kSlot + k);
                    }
                }
            }
        }
    } else if ((code >= 17 && code <= 19) || (code >= 21 && code <= 28)) {
        // Three codes follow 16 and eight follow 20, as many as the remaining cells of a two by
        // two and a three by three block. The invisible picture gives such a cell a piece and a
        // record of its own.
        piece = MakeBoardSprite("InvisibleGrid.png", false);
    } else if (IsChameleon(code)) {
        piece = frameOf("Chameleon_%d.png", code - 40);
        grows = true;
        AddLevelColor(code - 40);
        m_iHasFlyers = 2;
    } else if (IsPest(code)) {
        piece = frameOf("Pest_%d.png", code - 50);
        grows = true;
        if (piece)
            AddArmature(piece, "DropGemItemColor", 1, board_tag::kColourLight, code - 45, CentreOf(piece));
        // Pests set 1 and chameleons 2, and the element built last decides. BuildGround reads this
        // in the second pass and draws no key gates when it is 1.
        m_iHasFlyers = 1;
    } else if (IsPaintedEgg(code)) {
        piece = frameOf("PaintedEgg_%d.png", code - 60);
        grows = true;
        AddLevelColor(code - 60);
    } else if (IsCountdownBomb(code)) {
        piece = frameOf("Bomb%d.png", code - 90);
        grows = true;
        cellCode = code - 90;
        if (piece) AddBombNumber(piece, c, LevelBombCountdown(m_iMovesLeft), 1);
        AddLevelColor(code - 90);
    } else if (IsWrappedFruit(code)) {
        piece = frameOf("Fruit%d.png", code - 100);
        grows = true;
        cellCode = code - 100;
        if (piece) {
            if (Sprite* wrapper = MakeBoardSprite("WaiPiece.png", true)) {
                wrapper->setPosition(CentreOf(piece));
                piece->addChild(wrapper, 2, board_tag::kWrapper);
            }
        }
    } else if (IsDropObstacle(code)) {
        // The lower the code, the more layers: -1 has the base, -2 adds the second and -3 the
        // third. Stones, gem boxes and radish boxes follow the same pattern from their own
        // starting codes.
        piece = LayeredPicture("obstacleDrop1.png", code <= -2 ? "obstacleDrop2.png" : nullptr,
                               code == -3 ? "obstacleDrop3.png" : nullptr);
    } else if (IsStone(code)) {
        piece = LayeredPicture("obstale1.png", code <= -6 ? "obstale2.png" : nullptr,
                               code == -7 ? "obstale3.png" : nullptr);
        ++Building().m_iStoneNum;
        if (code <= -6) ++Building().m_iStone2Num;
        if (code == -7) ++Building().m_iStone3Num;
    } else if (code == ElementHoneyMonster) {
        piece = MakeBoardSprite("InvisibleGrid.png", false);
        m_iHasHoney = 1;
        if (piece) {
            Node* monster = AddArmature(piece, "HoneyMonster", 1, board_tag::kMonsterAnimation, 1,
                                        CentreOf(piece) - Vec2(0, 1));
            if (Armature* armature = dynamic_cast<Armature*>(monster)) {
                armature->getAnimation()->setMovementEventCallFunc(
                    [this](Armature* a, MovementEventType type, const std::string& id) {
                        HoneyMonsterCallback(a, type, id);
                    });
            }
        }
        // The monster takes the first free slot, marked -1. InitFruitPostion goes through these
        // slots to place the counters, so a monster that finds no slot gets none.
        for (int& slot : m_iHoneyMonsterCells) {
            if (slot == -1) {
                slot = c;
                break;
            }
        }
    } else if (code == ElementHoney) {
        piece = MakeBoardSprite("Diffuse.png", false);
        m_iHasHoney = 1;
    } else if (IsGemBox(code)) {
        piece = LayeredPicture("DropGem_1.png", code <= -12 ? "DropGem_2.png" : nullptr,
                               code == -13 ? "DropGem_3.png" : nullptr);
    } else if (code == ElementGem) {
        piece = LayeredPicture("DropGem_1.png", "DropGem_2.png", nullptr);
    } else if (IsRadishBox(code)) {
        piece = LayeredPicture("DropGem_4.png", code <= -16 ? "DropGem_2.png" : nullptr,
                               code == -17 ? "DropGem_3.png" : nullptr);
    } else if (code == ElementOre) {
        piece = LayeredPicture("Ore_2.png", "Ore_1.png", nullptr);
    } else if (IsMushroom(code)) {
        piece = fileOf("Mushroom_%d.png", -20 - code);
    } else if (IsColorMachine(code)) {
        // Machine numbers start at 1 for code -31, and m - 1 is the index into m_ColorMachine.
        const int m = -30 - code;
        record = false;
        piece = fileOf("Machine_%d.png", m);
        if (piece) {
            // For a machine the parameter is a direction, not a lock or a line mark. That is why
            // InitFruitPostion skips its parameter handling for machines; a 1 would otherwise put
            // a lock on it.
            piece->setRotation(param == 2 ? 180.0f : param == 3 ? -90.0f : param == 4 ? 90.0f : 0.0f);
            const Vec2 at = CentreOf(piece) - Vec2(1, 1);
            if (Sprite* fill = fileOf("Machine_%d_Energe.png", m)) {
                if (ProgressTimer* bar = ProgressTimer::create(fill)) {
                    bar->setType(ProgressTimer::Type::BAR);
                    // Midpoint at the bottom edge and change along y alone make the bar fill
                    // upwards.
                    bar->setMidpoint(Vec2(0.5f, 0.0f));
                    bar->setBarChangeRate(Vec2(0, 1));
                    bar->setPercentage(0);
                    bar->setReverseDirection(false);
                    bar->setPosition(at);
                    piece->addChild(bar, 1, board_tag::kEffect);
                }
            }
            if (Sprite* cover = fileOf("Machine_%d_Cover.png", m)) {
                cover->setPosition(at);
                piece->addChild(cover, 1);
            }
        }
        // A level that has not set the need gets 20, and the value is kept for the machines that
        // follow. The record starts with nothing collected.
        if (m_iColorMachineNeed == 0) m_iColorMachineNeed = 20;
        m_ColorMachine[m - 1] = {0, m_iColorMachineNeed, c};
    } else if (code == ElementPlantStatue) {
        piece = LayeredPicture("PlantStatue_3.png", "PlantStatue_2.png", "PlantStatue_1.png");
    } else if (code == ElementBow) {
        piece = MakeBoardSprite("Bow_10.png", false);
        // The base picture stands for the first ribbon, so param - 1 more are added behind it,
        // nine at most: a parameter of 4 adds Bow_101 to Bow_103.
        for (int k = 1; piece && k < param && k <= 9; ++k) {
            if (Sprite* ribbon = fileOf("Bow_%d.png", 100 + k)) {
                ribbon->setPosition(CentreOf(piece));
                piece->addChild(ribbon, -1, board_tag::kRibbon + k);
            }
        }
    } else if (code == ElementFruitTree) {
        piece = MakeBoardSprite("InvisibleGrid.png", false);
        if (piece) AddArmature(piece, "FruitTreeAnimation", 1, board_tag::kAnimation, 0, CentreOf(piece));
    } else if (code == ElementStreetLight) {
        piece = LayeredPicture("StreetLight_0.png", "StreetLight_1.png", nullptr);
    } else if (code == ElementFishbowl) {
        ArmatureDataManager::instance().addArmatureFileInfo("Export/FishbowlAnimation0.png",
                                                            "Export/FishbowlAnimation0.plist",
                                                            "Export/FishbowlAnimation.ExportJson");
        piece = MakeBoardSprite("InvisibleGrid.png", false);
        if (piece) {
            // Two armatures from the same data lie over each other. This one plays a movement by
            // name; the next picks its own by the parameter, so 1 gives index 6.
            if (Armature* a = dynamic_cast<Armature*>(AddArmature(
                    piece, "FishbowlAnimation", 1, board_tag::kFishAnimation, -1, CentreOf(piece))))
                a->getAnimation()->play("Animation1_guanzi");
            AddArmature(piece, "FishbowlAnimation", 1, board_tag::kAnimation, 7 - param, CentreOf(piece));
        }
    } else if (code == ElementSnail) {
        piece = MakeBoardSprite("InvisibleGrid.png", false);
        if (piece) AddArmature(piece, "SnailAnimation", 1, board_tag::kAnimation, 1, CentreOf(piece));
        m_iHasSnails = 1;
    } else if (code == ElementEnergyDrink) {
        // The corrected value goes back into the cell as well, because InitFruitPostion reads the
        // parameter from there after this call.
        if (param > 5) cube.m_iParam = param = 3;
        piece = MakeBoardSprite("EnergyDrink.png", false);
        if (piece) {
            if (Label* label =
                    Label::createWithBMFont("EnergyDrinkFont.fnt", formatName64("%s%d", "+", param))) {
                label->setPosition(CentreOf(piece) - Vec2(0, 4));
                piece->addChild(label, 2);
            }
        }
    } else if (code == ElementJuiceCup) {
        piece = MakeBoardSprite("JuiceCup_0.png", false);
    }

    // Obstacles make the neighbour hits and the blasts' blockers matter.
    if (IsDropObstacle(code) || IsStone(code) || (code >= -18 && code <= -11) || IsMushroom(code) ||
        code == ElementBow || code == ElementStreetLight || code == ElementFishbowl || code == ElementSnail ||
        code == ElementEnergyDrink || code == ElementJuiceCup) {
        m_iObstacleFlag = 1;
    } else if (code == ElementFruitTree) {
        m_iObstacleFlag = 2;
    }

    // Written before the check for a picture, so a cell whose picture is missing still knows its
    // element and merely has no sprite.
    cube.m_iType = cellCode;
    if (!piece) return nullptr;
    const Vec2 at = CellCentre(c);
    piece->setPosition(at);
    // The tag is the bare cell number, from which UseToolOnFruit learns the cell. Other nodes of a
    // cell use a base tag plus the cell, and those ranges must not overlap.
    addChild(piece, -1, c);
    m_Model.TagPiece(piece, c);
    cube.m_pSprite = piece;
    if (grows) {
        piece->setScale(0);
        // Half a second from nothing to full size; code that reads the scale in that time gets a
        // value in between.
        piece->runAction(ScaleTo::create(0.5f, 1.0f));
    }
    if (record)
        m_FruitMap[piece] =
            FruitData{recordCode, cube.m_iGround, static_cast<int>(at.x), static_cast<int>(at.y)};
    return piece;
}

// Builds in two passes. The first fills the cells and makes covers and pieces; the second, which
// needs the full set of cells and colours, adds tiles, grounds and outlines. The placement comes
// before both because CellCentre depends on it, and an incomplete group at the end of the list
// falls away in the division.
void PlayingGameScene::InitFruitPostion() {
    const int n = static_cast<int>(m_vLineData.size() / 5);
    m_iHasHoney = 0;
    ComputeBoardPlacement(n);

    // First pass: cell records, covers, pieces, parameters.
    for (int l = 0; l < n; ++l) {
        if (l < kBoardCells) m_iChainCell[l] = -1;
        // Cleared in the first pass and filled by BuildGround in the second, so pairs from an
        // earlier board do not mix with this one's.
        if (l >= 1 && l <= 19) m_PortalPair[l][0] = m_PortalPair[l][1] = 0;
        const std::size_t at = static_cast<std::size_t>(l) * 5;
        const int c = m_vLineData[at];
        // The list ends at the first number that is no cell. MakePicturesAhead and PlacementOf
        // stop at the same place, which keeps their view of the board equal to this one.
        if (!IsBoardCell(c)) break;
        const int cover = m_vLineData[at + 1];
        int param = m_vLineData[at + 2];
        const int code = m_vLineData[at + 3];
        const int ground = m_vLineData[at + 4];
        CubeData& cube = m_Cubes[c];
        // A listed cell without an element gets 0 and is still part of the board. Cells not listed
        // are left alone here, and the second pass expects to find -1 in them.
        cube.m_iState = code != 0 ? 1 : 0;
        cube.m_iType = code;
        cube.m_iGround = ground;
        cube.m_iCover = cover;
        cube.m_iParam = param;
        const Vec2 centre = CellCentre(c);
        cube.m_iPosX = static_cast<int>(centre.x);
        cube.m_iPosY = static_cast<int>(centre.y);

        Sprite* coverPicture = nullptr;
        if (cover == CoverLouver) {
            if ((coverPicture = MakeBoardSprite("Louver.png", false))) {
                addChild(coverPicture, 2, board_tag::kLouver + c);
                m_Louvers[c] = coverPicture;
            }
        } else if (cover == CoverCrossbar1 || cover == CoverCrossbar2) {
            if ((coverPicture =
                     MakeBoardSprite(cover == CoverCrossbar1 ? "Crossbar_1.png" : "Crossbar_2.png", false)))
                addChild(coverPicture, 1, board_tag::kCrossbar + c);
        } else if (cover == CoverSpawner) {
            m_iHasSpawners = 1;
            if ((coverPicture = MakeBoardSprite("InvisibleGrid.png", false))) {
                coverPicture->setScale(0.5f);
                addChild(coverPicture, 2, board_tag::kSpawner + c);
                coverPicture->setPosition(centre + Vec2(0, 39));
                // The spawner has its own place 39 above the centre; clearing the pointer keeps
                // the line below from moving it back.
                coverPicture = nullptr;
            }
        }
        // Positioned before BuildElement runs, since that may remove the louver this points to.
        if (coverPicture) coverPicture->setPosition(centre);

        Node* piece = code != 0 ? BuildElement(c, code, param) : nullptr;
        // Read again because BuildElement may have corrected it.
        param = cube.m_iParam;
        if (IsColorMachine(code)) continue;
        if (param >= 8 && param <= 10) {
            // Parameters 5, 6 and 7 mean a row mark, a column mark and both; 8 to 10 mean the same
            // with a lock. So 10 becomes 7, puts on the lock, then adds both marks, and the cell
            // ends with 0. A parameter of 1 is a lock alone.
            cube.m_iParam = param = param - 3;
            AddLock(piece);
        } else if (param == 1) {
            AddLock(piece);
        }
        if (code >= 1 && piece && param >= 5 && param <= 7) {
            if (param == 5 || param == 7) AddLineMark(piece, board_tag::kRowMark);
            if (param == 6 || param == 7) AddLineMark(piece, board_tag::kColumnMark);
            cube.m_iParam = 0;
        }
    }

    // Each honey monster's counter shows the hits it takes; levels without a count share one draw.
    if (m_pLevelHud) {
        int count =
            m_pLevelRecord.count("NumOfMonster") ? valueAt(m_pLevelRecord, "NumOfMonster").asInt() : -1;
        bool drawn = false;
        for (int cell : m_iHoneyMonsterCells) {
            if (!IsBoardCell(cell)) continue;
            // Without a positive count in the level's record, 4 to 6 is drawn for the first
            // monster found and reused for the rest.
            if (count < 1 && !drawn) {
                count = rand() % 3 + 4;
                drawn = true;
            }
            m_pLevelHud->SetMonsterNum(cell, count, CellCentre(cell));
        }
    }

    // Second pass: tiles, replay colours, grounds and the outline. The tiles made ahead come
    // with their outline when they were made for these cells at these places.
    std::bitset<kBoardCells> present;
    for (int c = 0; c < kBoardCells; ++c) present[c] = m_Cubes[c].m_iState != -1;
    // Has to come before the loop below, where taking tiles changes the set that is compared.
    KeepTilesAheadIfTheyFit(present);
    // On a level won before, with the tips done, the fruits get new colours from among the level's
    // own. The last condition also guards the remainder below against a division by zero.
    const bool replay =
        m_iNewestLevel >= 17 && m_iBestScore >= 1 && m_iTipStepsLeft == 0 && m_iLevelColorNum > 0;
    for (int c = 0; c < kBoardCells; ++c) {
        CubeData& cube = m_Cubes[c];
        if (cube.m_iState == -1) continue;
        Node* tile = BoardTileOf(c);

        // The cell's code is tested, so locked and wrapped fruits and countdown bombs change
        // colour too, while chameleons and pests keep theirs.
        if (replay && cube.m_iType >= 1 && cube.m_iType <= 6) {
            const int colour = m_iLevelColors[rand() % m_iLevelColorNum];
            if (FruitData* fruit = FruitRecordOf(cube.m_pSprite)) {
                fruit->m_iType = colour;
                // Colours 1 to 6 map to 1, 2, 3, 1, 2, 3.
                fruit->m_iSubType = (colour - 1) % 3 + 1;
                if (Sprite* sprite = dynamic_cast<Sprite*>(cube.m_pSprite.get())) {
                    const bool bomb = m_iBombCount[c] >= 1 && m_iBombCount[c] <= 20;
                    // Only the piece's own picture changes; lock, wrapper and countdown are
                    // children and stay. The countdown tells whether the bomb frame is needed.
                    sprite->setSpriteFrame(formatName64(bomb ? "Bomb%d.png" : "Fruit%d.png", colour));
                }
                cube.m_iType = colour;
            }
        }

        // The tile is handed over because a key gate hangs on it, not on the scene.
        BuildGround(c, tile);
        if (tile && !Building().m_Outlined[c]) BuildOutline(c, tile, present);
    }

    // The paths of the conveyor roads.
    if (m_bHasRoads) {
        for (int c = 0; c < kBoardCells; ++c) {
            // The roads are followed in a separate loop, after the second pass has been through
            // the grounds of the whole board.
            if (m_Cubes[c].m_iState >= 0) SearchRiverRoadNum(c);
        }
    }

    DropPicturesAhead();

    // Needs the level colours gathered in the first pass, and settles the energy colour and need
    // that are copied next. The level data is handed to GlobalData last so that it includes both.
    Init_BeeEnergy_Positon();
    m_LevelData.m_iEnergyColor = m_iEnergyColor;
    m_LevelData.m_iEnergyNeed = m_iBeeEnergyNeed;
    GlobalData::instance()->setCurrentLevelData(m_LevelData);
}

void PlayingGameScene::AddLock(Node* piece) {
    // A locked fruit got its lock in BuildElement already, so a lock parameter on top of it
    // changes nothing.
    if (!piece || piece->getChildByTag(board_tag::kLock)) return;
    if (Sprite* lock = MakeBoardSprite("Lock.png", true)) {
        lock->setPosition(CentreOf(piece));
        piece->addChild(lock, 2, board_tag::kLock);
    }
}

// Draws what lies under the piece. The ground value picks one case; portals and roads are ranges
// and are sorted out under default.
void PlayingGameScene::BuildGround(int c, Node* tile) {
    const int ground = m_Cubes[c].m_iGround;
    const Vec2 centre = CellCentre(c);
    const auto addIce = [&](bool twoLayers) {
        Sprite* ice = MakeBoardSprite("ice_cube.png", true);
        if (!ice) return;
        ice->setPosition(centre);
        addChild(ice, -3, board_tag::kIce + c);
        // The counter is in layers, not cells: double ice adds two. The second layer counts only
        // if its picture exists, so that the number matches what lies on the board.
        ++m_iIceNum;
        if (twoLayers) {
            if (Sprite* second = Sprite::createWithFileOrFrame("ice_cube_double.png")) {
                second->setPosition(CentreOf(ice));
                ice->addChild(second, 1, board_tag::kLayer);
                ++m_iIceNum;
            }
        }
    };
    switch (ground) {
        case GroundIce:
            addIce(false);
            break;
        case GroundDoubleIce:
            addIce(true);
            break;
        case GroundStickIce:
        case GroundStickDoubleIce:
            if (Sprite* stick = MakeBoardSprite("Ground24.png", false)) {
                stick->setPosition(centre);
                addChild(stick, -4, board_tag::kStick + c);
            }
            // Counted whether or not the picture could be made; the ice on top is then added as
            // for a cell without a stick.
            ++Building().m_iStickNum;
            m_bHasSticks = 1;
            addIce(ground == GroundStickDoubleIce);
            break;
        case GroundKeyGate:
            if (tile && m_iHasFlyers != 1) {
                if (Sprite* gate = MakeBoardSprite("Game_Portal.png", false)) {
                    // The gate sits on the tile's lower edge, raised by 13 in the bottom row.
                    gate->setPosition(tile->getContentSize().width / 2, CellRow(c) == 8 ? 13.0f : 0.0f);
                    tile->addChild(gate, 2, board_tag::kKeyGate);
                    if (ParticleSystemQuad* light = ParticleSystemQuad::create("Portal_Light.plist")) {
                        light->setScale(1.2f);
                        light->setPosition(CentreOf(gate));
                        gate->addChild(light);
                    }
                }
            }
            break;
        case GroundBramble:
            if (Sprite* bramble = MakeBoardSprite("Brambles_1.png", true)) {
                bramble->setPosition(centre);
                addChild(bramble, -3, board_tag::kBramble + c);
            }
            m_iHasBrambles = 1;
            m_iBramblesMayGrow = 1;
            break;
        default:
            if (IsPortalEntrance(ground) || IsPortalExit(ground)) {
                const bool entrance = IsPortalEntrance(ground);
                // Entrance and exit find each other by number: grounds 23 and 43 both give 3, so
                // m_PortalPair[3] holds the entrance's cell first and the exit's second.
                const int number = entrance ? ground - 20 : ground - 40;
                m_PortalPair[number][entrance ? 0 : 1] = c;
                AddArmature(this, "SpacePortal_Ani", 0, board_tag::kPortalAnimation + c, entrance ? 0 : 1,
                            centre + Vec2(0, entrance ? -30.0f : 30.0f));
            } else if ((ground >= 11 && ground <= 20) || ground == 100 || ground >= 101) {
                DrawRoadPicture(c);
            }
            break;
    }
}

// Looks at the neighbours in the set it is given, not at the cells, which lets MakePicturesAhead
// use it before the cells are filled.
void PlayingGameScene::BuildOutline(int c, Node* tile, const std::bitset<kBoardCells>& present) {
    const int row = CellRow(c), col = CellColumn(c);
    const auto absent = [&present](int cell) { return !IsBoardCell(cell) || !present[cell]; };
    const bool noUp = row == 0 || absent(c - 8);
    const bool noDown = row == 8 || absent(c + 8);
    // The column is tested first because indexes run on from row to row: cell 8 minus 1 is cell 7,
    // at the far right of the row above, and no neighbour.
    const bool noLeft = col == 0 || absent(c - 1);
    const bool noRight = col == 7 || absent(c + 1);
    const Vec2 mid = CentreOf(tile);
    // A corner stands for the two lines it joins, so those lines are not drawn.
    const bool corner1 = noUp && noLeft && (row == 0 || col == 0 || absent(c - 9));
    const bool corner2 = noUp && noRight;
    // Here the diagonal cell, c + 7, has to be missing as well. If it is present, the corner is
    // left out and the bottom and left lines are drawn instead.
    const bool corner3 = noDown && noLeft && (col == 0 || row == 8 || absent(c + 7));
    const bool corner4 = noDown && noRight && (col == 7 || row == 8 || absent(c + 9));
    const auto add = [&](const char* name, int tag) {
        if (Sprite* s = MakeBoardSprite(name, false)) {
            s->setPosition(mid);
            // Lines get a tag by which they can be found on the tile later; corners pass -1 and go
            // without.
            if (tag >= 0) {
                tile->addChild(s, 1, tag);
            } else {
                tile->addChild(s, 1);
            }
        }
    };
    if (noUp && !corner1 && !corner2) add("qv_cube_line1.png", board_tag::kOutlineTop);
    if (noDown && !corner3 && !corner4) add("qv_cube_line2.png", board_tag::kOutlineBottom);
    if (noLeft && !corner1 && !corner3) add("qv_cube_line3.png", board_tag::kOutlineLeft);
    if (noRight && !corner2 && !corner4) add("qv_cube_line4.png", board_tag::kOutlineRight);
    if (corner1) add("qv_cube_corner_1.png", -1);
    if (corner2) add("qv_cube_corner_2.png", -1);
    if (corner3) add("qv_cube_corner_3.png", -1);
    if (corner4) add("qv_cube_corner_4.png", -1);
}

// Settles the swarm size, the energy colour and the amount needed, then builds the display on the
// top panel. The colour comes from the level's record if it names one that occurs on the board,
// otherwise from the colours collected.
void PlayingGameScene::Init_BeeEnergy_Positon() {
    GlobalData* data = GlobalData::instance();
    m_iSwarmSize = 0;
    // The swarm appears when the newest level is played in normal mode past level 24 and the
    // continue number is odd. A negative streak means no swarm.
    if (m_iGameMode == ModeNormal && m_iNewestLevel > 24 && m_iCurrentLevel + 1 == m_iNewestLevel &&
        (data->GetContinueLevelNum() & 1) != 0 && m_iWinStreak >= 0) {
        // Streaks of 0, 1 and 2 give 3, 5 and 7 bees; longer ones stay at 9.
        m_iSwarmSize = m_iWinStreak == 0 ? 3 : m_iWinStreak == 1 ? 5 : m_iWinStreak == 2 ? 7 : 9;
    }
    const int gap = m_iSwarmSize > 0 ? 55 : 45;

    const auto isLevelColour = [this](int colour) {
        for (int k = 0; k < m_iLevelColorNum; ++k)
            if (m_iLevelColors[k] == colour) return true;
        return false;
    };
    m_vEnergy.clear();
    if (m_pLevelRecord.count("NumOfEnergy")) {
        // The record's text holds the colour first and the need second. A colour that does not
        // occur in this level could not be collected, so it is replaced by the first one that
        // does.
        TransferStringToIntArr(valueAt(m_pLevelRecord, "NumOfEnergy").asString(), m_vEnergy);
        if (m_vEnergy.empty())
            m_vEnergy.push_back(m_iLevelColors[0]);
        else if (!isLevelColour(m_vEnergy[0]))
            m_vEnergy[0] = m_iLevelColors[0];
    } else {
        bool found = false;
        for (int t = 0; t < 20 && m_iLevelColorNum > 0; ++t) {
            const int colour = m_iLevelColors[rand() % m_iLevelColorNum];
            if (colour > 0) {
                m_vEnergy.push_back(colour);
                found = true;
                break;
            }
        }
        if (!found) m_vEnergy.push_back(m_iLevelColors[0]);
        // Without a record the need is drawn from 15 to 18. If no colour was collected, the entry
        // is 0 and no need is added, so the need below becomes 0 and the colour is drawn from 1 to
        // 6.
        if (m_vEnergy[0] > 0) m_vEnergy.push_back(rand() % 4 + 15);
    }
    m_iEnergyColor = m_vEnergy[0];
    m_iBeeEnergyNeed = m_vEnergy.size() > 1 ? m_vEnergy[1] : 0;
    if (m_iEnergyColor < 1 || m_iEnergyColor > 6) m_iEnergyColor = rand() % 6 + 1;

    // Colour and need are set by now, so InitFruitPostion can copy them even when there is no
    // panel to show them on.
    if (!m_pTopPanel) return;
    const int x0 = static_cast<int>(m_pTopPanel->getContentSize().width) / 2 + 10;
    // Passes null through, so a missing picture is skipped and the caller can test the result
    // before animating it.
    const auto place = [&](Node* node, float x, float scale, int z) {
        if (!node) return node;
        node->setPosition(x, 15);
        node->setScale(scale);
        m_pTopPanel->addChild(node, z);
        return node;
    };
    place(MakeBoardSprite("BatEnergy_Board.png", false), static_cast<float>(x0), 1.0f, 0);
    if (m_iSwarmSize > 0)
        place(MakeBoardSprite("ContinueWinBee/Limit_Activities_BeesGenerator_FruitBoard.png", false),
              x0 - 47.0f, 0.9f, 1);
    place(MakeBoardSprite(formatName64("Fruit%d.png", m_iEnergyColor), true), x0 - 47.0f, 0.55f, 1);
    // Runs once, 1.5 seconds of waiting and four steps of 0.3. It ends at low, so low has to equal
    // the scale the node was placed with: 1.0 for the state pictures, 0.6 for the bee.
    const auto bounce = [](float low, float high) {
        return Sequence::create(DelayTime::create(1.5f), ScaleTo::create(0.3f, high),
                                ScaleTo::create(0.3f, low), ScaleTo::create(0.3f, high),
                                ScaleTo::create(0.3f, low));
    };
    if (m_iSwarmSize > 0) {
        if (Node* empty =
                place(MakeBoardSprite("ContinueWinBee/Limit_Activities_BeesGenerator_State_Empty.png", false),
                      static_cast<float>(x0 + gap), 1.0f, 1))
            empty->runAction(bounce(1.0f, 1.2f));
        // A swarm of 3 shows the empty state alone; the larger ones lay their full picture over it
        // at the same place and with the same bounce.
        const char* full = m_iSwarmSize == 5   ? "ContinueWinBee/BeesGenerator_State_Full_1.png"
                           : m_iSwarmSize == 7 ? "ContinueWinBee/BeesGenerator_State_Full_2.png"
                           : m_iSwarmSize == 9 ? "ContinueWinBee/BeesGenerator_State_Full_3.png"
                                               : nullptr;
        if (full) {
            if (Node* state = place(MakeBoardSprite(full, false), static_cast<float>(x0 + gap), 1.0f, 1))
                state->runAction(bounce(1.0f, 1.2f));
        }
    }
    if (Node* bee = place(MakeBoardSprite(formatName64("Bee_%d.png", m_iEnergyColor), true),
                          static_cast<float>(x0 + gap), 0.6f, 1)) {
        bee->runAction(bounce(0.6f, 0.8f));
        if (m_iSwarmSize > 0) {
            if (Label* swarm = Label::createWithBMFont("LuckyWheel_ProgressFont.fnt",
                                                       formatName64("%d", m_iSwarmSize))) {
                swarm->setPosition(bee->getPosition() + Vec2(13, -10));
                m_pTopPanel->addChild(swarm, 1);
            }
        }
    }
    m_iBeeEnergyNum = 0;
    // Kept as a member because the collected number changes during play; the need beside it is a
    // plain label that stays as it is.
    m_pBeeEnergyLabel =
        Label::createWithBMFont("BatEnergy_Font_Num.fnt", formatName64("%d", m_iBeeEnergyNum));
    if (m_pBeeEnergyLabel) {
        m_pBeeEnergyLabel->setPosition(x0 - 15.0f, 15);
        m_pTopPanel->addChild(m_pBeeEnergyLabel, 1);
    }
    if (Label* need =
            Label::createWithBMFont("BatEnergy_Font_Num.fnt", formatName64("%s%d", "/", m_iBeeEnergyNeed))) {
        need->setPosition(x0 + 13.0f, 15);
        m_pTopPanel->addChild(need, 1);
    }
    InitBeeEnergyBar();
}

void PlayingGameScene::HoneyMonsterCallback(Armature* armature, MovementEventType type,
                                            const std::string& name) {
    // When the hit movement has played to its end the monster goes back to movement 1. Other
    // events and other movements pass without effect.
    if (armature && type == COMPLETE && name == "hit") armature->getAnimation()->playByIndex(1);
}
