// Painted eggs: a cleared egg of codes 61..66 hatches what the level's "Generate" weights draw:
// a special piece, a fruit with an extra, an obstacle, a ground picture or a bear, put into the
// egg's cell as the build would have put it there.
#include <cstdlib>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "game/board/board_helpers.h"
#include "game/board/board_tags.h"
#include "game/board/egg_rules.h"
#include "game/board/playing_game_scene.h"

using namespace engine;

namespace {

constexpr int kBrambleKind = 7;
constexpr int kIceKind = 26;
constexpr int kDoubleIceKind = 27;
constexpr int kSmallBearKind = 45;
constexpr int kBigBearKind = 46;
constexpr float kGrowTime = 0.3f;

}  // namespace

// Draws one kind and sends it down one of four routes. Bears go to HatchBear, ice and brambles
// become nodes without a piece record, and the rest pass through MakeHatchPicture and PlaceHatch.
// A draw outside kFirstHatchKind..kLastHatchKind places nothing.
void PlayingGameScene::EggGenerateSpecial(int cell) {
    if (!IsBoardCell(cell)) return;
    const int kind = DrawGenerateKind(m_vGenerate, m_iGenerateWeight, std::rand());
    if (kind < kFirstHatchKind || kind > kLastHatchKind) return;
    if (kind == kSmallBearKind || kind == kBigBearKind) {
        HatchBear(cell, kind == kBigBearKind);
        return;
    }
    // The second random number is drawn only for a kind that needs a colour; the others carry 0.
    const int colour =
        HatchNeedsColour(kind) ? HatchColour(kind, m_iLevelColors, m_iLevelColorNum, std::rand()) : 0;
    const Vec2 centre = CellCentre(cell);

    if (kind == kIceKind || kind == kDoubleIceKind) {
        // Ice under the cell: nothing else, the refill fills the cell over it.
        if (getChildByTag(board_tag::kIce + cell)) return;
        Sprite* ice = MakeBoardSprite("ice_cube.png", true);
        if (!ice) return;
        ice->setPosition(centre);
        // The tag is the ice base plus the cell, which is what the test above looks up, so a cell
        // never gets a second ice from here. Depth -3 puts it under the pieces, which PlaceHatch
        // adds at -1.
        addChild(ice, -3, board_tag::kIce + cell);
        if (kind == kDoubleIceKind) {
            // The second layer is a child of the first, so it is placed in the first one's own
            // coordinates and leaves the scene with it. If its picture fails, the single ice
            // stays.
            if (Sprite* second = MakeBoardSprite("ice_cube_double.png", true)) {
                second->setPosition(CentreOf(ice));
                ice->addChild(second, 1, board_tag::kLayer);
            }
        }
        return;
    }
    if (kind == kBrambleKind) {
        // One bramble to a cell: a draw that meets a bramble already standing there changes
        // nothing.
        if (getChildByTag(board_tag::kBramble + cell)) return;
        Sprite* bramble = MakeBoardSprite("Brambles_1.png", true);
        if (!bramble) return;
        // The two flags are raised only once the picture exists, so a failed load does not
        // announce brambles that are not on the board.
        m_iHasBrambles = 1;
        m_iBramblesMayGrow = 1;
        // The last argument makes it recordless: it grows in like the other hatches, but
        // m_FruitMap, m_Cubes and m_Model are left untouched.
        PlaceHatch(bramble, cell, board_tag::kBramble + cell, -3, 0, true);
        return;
    }

    int code = 0;
    Node* picture = MakeHatchPicture(kind, colour, cell, code);
    if (!picture) return;
    if (HatchSetsObstacleFlag(kind)) m_iObstacleFlag = 1;
    // A piece is tagged with its bare cell index, without a base. The code was filled in by
    // MakeHatchPicture through its reference parameter.
    PlaceHatch(picture, cell, cell, -1, code, false);
}

// Builds the picture without adding it to the board and returns the element code through `code`.
// The code can be set even when the picture is null, so the caller must test the picture and not
// the code. Some kinds also write board state here: m_iHasHoney, m_iHasFlyers, or the m_iParam of
// the cell.
Node* PlayingGameScene::MakeHatchPicture(int kind, int colour, int cell, int& code) {
    const auto frameOf = [](const char* format, int n) {
        return MakeBoardSprite(formatName64(format, n), true);
    };
    // An invisible picture that shows an armature.
    const auto animatedGrid = [](const char* armature, int z, int tag, int movement) {
        Sprite* grid = Sprite::createWithFileOrFrame("InvisibleGrid.png");
        if (grid) AddArmature(grid, armature, z, tag, movement, CentreOf(grid));
        return grid;
    };
    // Kinds with an entry in the look table are finished here and do not reach the ranges and
    // cases below, so a kind added to the table takes precedence over its case.
    if (const HatchLook* look = HatchLookOf(kind)) {
        Sprite* picture = Sprite::createWithFileOrFrame(look->picture);
        if (!picture) return nullptr;
        AddNestedLayers(picture, look->layer, look->innerLayer);
        if (look->code == ElementHoney) m_iHasHoney = 1;
        code = look->code;
        return picture;
    }
    Sprite* picture = nullptr;
    // Plain fruits: the kind maps straight to the colour, so kind 20 gives code 3 and
    // "Fruit3.png", and `colour` is not used.
    if (kind >= 18 && kind <= 23) {
        code = kind - 17;
        return frameOf("Fruit%d.png", code);
    }
    switch (kind) {
        case 1:
            if ((picture = frameOf("Fruit%d.png", colour)))
                AddLineMark(picture, std::rand() % 2 == 1 ? board_tag::kColumnMark : board_tag::kRowMark);
            code = colour;
            return picture;
        case 2:
            if ((picture = frameOf("Fruit%d.png", colour)))
                AddArmature(picture, "SpecialElement_Effect", -1, board_tag::kStorm, 4, CentreOf(picture));
            code = colour;
            return picture;
        case 3:
            if ((picture = frameOf("Fruit%d.png", colour))) {
                // The fruit sprite is kept and only its frame is changed, so the bee still has the
                // code of a plain fruit of its colour.
                picture->setSpriteFrame(formatName64("Bee_%d.png", colour));
                picture->setOpacity(kBeeOpacity);
            }
            code = colour;
            return picture;
        case 4:
            if ((picture = frameOf("Fruit%d.png", colour))) {
                if (Sprite* wrapper = MakeBoardSprite("WaiPiece.png", true)) {
                    // The wrapper, like the line mark, the storm and the lock, is a child of the
                    // fruit. The code stays the bare colour, so the extra is known by the child's
                    // tag.
                    wrapper->setPosition(CentreOf(picture));
                    picture->addChild(wrapper, 2, board_tag::kWrapper);
                }
            }
            code = colour;
            return picture;
        case 5:
            if ((picture = frameOf("Fruit%d.png", colour))) AddLock(picture);
            code = colour;
            return picture;
        case 6:
            if ((picture = frameOf("Bomb%d.png", colour)))
                AddBombNumber(picture, cell, HatchBombCountdown(m_iMovesLeft, std::rand() % 4), 3);
            code = colour;
            return picture;
        case 17:
            code = ElementColorBall;
            // The ball has no picture of its own: an invisible sprite stands in the cell and the
            // armature on it is what shows.
            return animatedGrid("SpecialElement_Effect", 2, board_tag::kEffect, 0);
        case 34:
            if ((picture = frameOf("Pest_%d.png", colour))) {
                AddArmature(picture, "DropGemItemColor", 1, board_tag::kColourLight, colour + 5,
                            CentreOf(picture));
                m_iHasFlyers = 1;
            }
            // The codes of one family follow each other by colour: colour 1 gives ElementPest and
            // colour 3 gives ElementPest + 2. The chameleon below counts the same way.
            code = ElementPest - 1 + colour;
            return picture;
        case 35:
            code = ElementSnail;
            return animatedGrid("SnailAnimation", 1, board_tag::kAnimation, 1);
        case 36:
        case 37: {
            const int moves = kind == 36 ? 3 : 5;
            if ((picture = Sprite::createWithFileOrFrame("EnergyDrink.png"))) {
                if (Label* label =
                        Label::createWithBMFont("EnergyDrinkFont.fnt", formatName64("%s%d", "+", moves))) {
                    label->setPosition(CentreOf(picture) - Vec2(0, 4));
                    picture->addChild(label, 2);
                }
                // The moves shown on the label are also kept in the cell. PlaceHatch does not
                // write m_iParam, so the value set here survives the placing.
                m_Cubes[cell].m_iParam = moves;
            }
            code = ElementEnergyDrink;
            return picture;
        }
        case 43:
            picture = MakeBoardSprite(formatName64("Mushroom_%d.png", colour), false);
            // Mushroom codes run downwards from -21: colour 1 gives -21 and colour 3 gives -23.
            code = -20 - colour;
            return picture;
        case 44:
            picture = frameOf("Chameleon_%d.png", colour);
            if (picture) m_iHasFlyers = 2;
            code = ElementChameleon - 1 + colour;
            return picture;
        default:
            return nullptr;
    }
}

// Puts a finished picture on the board and lets it grow from nothing in kGrowTime. The records are
// written at once, so the board's rules already see the piece while it is still growing.
void PlayingGameScene::PlaceHatch(Node* picture, int cell, int tag, int z, int code, bool recordless) {
    const Vec2 centre = CellCentre(cell);
    picture->setPosition(centre);
    addChild(picture, z, tag);
    picture->setScale(0);
    picture->runAction(ScaleTo::create(kGrowTime, 1.0f));
    if (recordless) return;
    // The record is found by the node's address, and the cube points back to the same node. The
    // map, the cube and m_Model must name the same piece, so they are written together.
    m_FruitMap[picture] = FruitData{code, 0, static_cast<int>(centre.x), static_cast<int>(centre.y)};
    CubeData& cube = m_Cubes[cell];
    cube.m_pSprite = picture;
    cube.m_iState = 1;
    cube.m_iType = code;
    m_Model.TagPiece(picture, cell);
}

// Works in two phases: every test comes first, and nothing on the board changes until the room and
// the picture are both certain. A false return therefore leaves the cells as they were.
bool PlayingGameScene::HatchBear(int cell, bool big) {
    const int anchor = BearAnchor(cell, big);
    if (!IsBoardCell(anchor)) return false;
    const std::vector<std::pair<int, int>> body = BearBody(anchor, big);
    // A block that would overlap another block (a bear, a colour obstacle or machine) is refused:
    // the egg's cell stays empty for the refill.
    const auto inOtherBlock = [this](int c) {
        return IsObstacleBlock(m_Cubes[c].m_iType) || IsColorMachine(m_Cubes[c].m_iType);
    };
    // The anchor is tested by itself, because the loop below looks only at the cells of the body
    // list.
    if (inOtherBlock(anchor)) return false;
    for (const auto& part : body)
        if (!IsBoardCell(part.first) || inOtherBlock(part.first)) return false;
    Sprite* picture = Sprite::createWithFileOrFrame("InvisibleGrid.png");
    if (!picture) return false;

    // The piece standing on a cell the bear takes goes, unless it belongs to a block or has no record.
    const auto clearCell = [this](int c) {
        Node* piece = PieceAt(c);
        const FruitData* record = FruitRecordOf(piece);
        if (record && !IsObstacleBlock(record->m_iType) && record->m_iType != 28) {
            RemovePiece(piece);
            m_Cubes[c].m_pSprite = nullptr;
        }
        // The countdown and the parameter are reset even when the piece stays, so that an old bomb
        // count or drink value does not cling to a cell now held by the bear.
        m_iBombCount[static_cast<std::size_t>(c)] = -1;
        m_Cubes[c].m_iParam = 0;
    };
    for (const auto& [c, bodyCode] : body) {
        // This must come before the state is set to 1, as the -1 that calls for BoardTileOf is
        // overwritten on the next line.
        if (m_Cubes[c].m_iState == -1) BoardTileOf(c);
        m_Cubes[c].m_iState = 1;
        m_Cubes[c].m_iType = bodyCode;
        clearCell(c);
    }
    // The egg's own cell needs no clearing when it is the anchor: PlaceHatch gives it its new
    // sprite below.
    if (anchor != cell) clearCell(anchor);
    if (Node* louver = m_Louvers[static_cast<std::size_t>(anchor)].get()) louver->removeFromParent();
    m_Louvers[static_cast<std::size_t>(anchor)] = nullptr;
    ++m_iHasMonster;
    const int code = big ? ElementBearBig : ElementBearSmall;
    m_Cubes[anchor].m_iCover = CoverLouver;
    m_Cubes[anchor].m_iState = 1;
    m_Cubes[anchor].m_iType = code;
    // A hit count already stored for this anchor is kept; only a new entry starts at 40.
    if (!m_MonsterHits.count(anchor)) m_MonsterHits[anchor] = 40;
    // Depth 2 draws the bear above the ordinary pieces at -1. The record is filed under the anchor
    // alone; the other cells carry only their body codes.
    PlaceHatch(picture, anchor, anchor, 2, code, false);
    MonsterBearAmaShow(picture);
    return true;
}

