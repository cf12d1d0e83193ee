// Refill and falling: the periodic refill check, new pieces with the level's chances, the fall
// with its portal jumps, key carriers, the turn end and the praise after a big turn.
#include <algorithm>
#include <cstdlib>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/director/director.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "game/board/board_helpers.h"
#include "game/board/board_tags.h"
#include "game/board/play_intervals.h"
#include "game/board/playing_game_scene.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {

// Tier 0..3 of a family with three 1-in-N chances; a later success overrides.
int DrawTier(const int (&chances)[3]) {
    if (chances[0] < 1 && chances[1] < 1 && chances[2] < 1) return 0;
    int tier = ChanceHits(chances[0]) ? 1 : 0;
    if (ChanceHits(chances[1])) tier = 2;
    if (ChanceHits(chances[2])) tier = 3;
    return tier;
}

// Whether the cells a refill walk from `a` would climb (up the column, through a portal exit to
// its entrance) reach the top of the board, where new pieces come in. Portals that feed each
// other in a ring never do: their pieces would only go round after the hole, for ever.
bool ReachesTheTop(const PlayingGameScene& board, int a) {
    // The step limit matters as well as the return to `a`: a walk can climb into a portal ring
    // that does not contain `a`, and then only the count of board cells ends the loop.
    int c = a;
    for (int steps = 0; steps < kBoardCells; ++steps) {
        const int entrance = board.PortalEntranceOf(c);
        c = entrance >= 0 ? entrance : c - 8;
        if (c < 0) return true;
        if (c == a) return false;
    }
    return false;
}

// `d` is a difference of cell indices, 8 per row, so the steps are whole rows. A drop of 2 rows is
// d = 16 and takes 0.2 s; 3 rows is d = 24 and takes 0.37 s.
float FallTime(int d) {
    if (d < 24) return 0.2f;
    if (d < 32) return 0.37f;
    if (d < 40) return 0.52f;
    if (d < 48) return 0.65f;
    return 0.72f;
}

}  // namespace

// The refill's follow-up scan and the one advert request of a board without moves.
struct PlayingGameScene::RefillPart {
    // Set when the request goes out at 3 moves left, so a later turn end that again finds 3 moves
    // does not ask twice.
    int m_iAdsAsked = 0;
    // Raised by a scan that moved nothing while roads are due or flyers exist; the next check that
    // finds the refill idle uses it up.
    int m_iRefillFollowUp = 0;
};

// Deleting the part needs its complete type, so this has to stand below the struct's definition.
void PlayingGameScene::PartDeleter::operator()(RefillPart* part) const {
    delete part;
}

PlayingGameScene::RefillPart& PlayingGameScene::Refill() {
    return MadeOnFirstUse(m_pRefillPart);
}

// Exits carry ground 40 + n and entrances 20 + n for the same portal n. An exit with ground 43
// gives n = 3, and its partner counts only if that cell's ground is 23. Callers take -1 as "no
// portal here, go on with the cell above".
int PlayingGameScene::PortalEntranceOf(int exitCell) const {
    if (!IsBoardCell(exitCell) || !IsPortalExit(m_Cubes[exitCell].m_iGround)) return -1;
    const int number = m_Cubes[exitCell].m_iGround - 40;
    const int entrance = m_PortalPair[number][0];
    // An unset pair reads 0; only a cell that really is this portal's entrance counts.
    if (!IsBoardCell(entrance) || m_Cubes[entrance].m_iGround != number + 20) return -1;
    return entrance;
}

// ---- A. the refill check ---------------------------------------------------------------------

void PlayingGameScene::Check_Blank_Data(float dt) {
    // Outside a blast, a clearing board or an idle refill does no scan; this branch only starts
    // the follow-up work. During a blast the branch is skipped, so holes are scanned even when the
    // refill is marked idle.
    if (m_iBlastTime == 0 && (m_iClearing == 1 || m_iRefillIdle == 1)) {
        if (Refill().m_iRefillFollowUp == 1 && m_iColorBallCount <= 0) {
            if (m_bHasRoads) {
                // Set now and not when the rolling starts, so Set_Drop_Flag already holds back
                // during the 0.23 s delay.
                m_iRoadRolling = 1;
                scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::RoadStartRollingSch), 0.23f);
            }
            // A follow-up that finds the flyer step not done only marks it done; the flyers'
            // schedule then starts with the next follow-up.
            if (m_iHasFlyers > 0 && m_iFlyerStepDone == 1)
                scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::ButterFlyColorSchedule), 0.3f);
            else
                m_iFlyerStepDone = 1;
            Refill().m_iRefillFollowUp = 0;
        }
        return;
    }
    if (m_iColorBallCount > 0 || m_pStormKnife) return;

    bool moved = false;
    // Each column is scanned from the bottom, so the lowest hole is served first. ColumnDone and
    // ColumnSpent leave the column, Blocked and PortalMoved go on to the next hole above, and
    // TickOver ends the scan for the remaining columns too.
    for (int col = 7; col >= 0; --col) {
        for (int row = 8; row >= 0; --row) {
            const int a = row * 8 + col;
            if (m_Cubes[a].m_iState != 0) continue;
            const RefillWalk result = RefillWalkFrom(a);
            if (result == RefillWalk::TickOver) return;
            if (result == RefillWalk::ColumnDone || result == RefillWalk::PortalMoved) moved = true;
            if (result == RefillWalk::ColumnDone || result == RefillWalk::ColumnSpent) break;
        }
    }
    if (!moved) {
        // Pieces still waiting for their clear (a chain, a blast's sweep) will leave holes: the
        // refill stays awake for them, also when a turn end came before they went.
        for (int c = 0; c < kBoardCells; ++c) {
            const Node* piece = PieceAt(c);
            if (piece && piece->getActionByTag(board_tag::kClearAction)) return;
        }
        if ((m_iRoadRollDue == 1 && m_iRoadRolling == 0 && m_bHasRoads) || m_iHasFlyers > 0)
            Refill().m_iRefillFollowUp = 1;
        m_iRefillIdle = 1;
    }
}

// Climbs from hole `a` to the first thing that can fill it: a movable piece, a spawner or the top
// edge. It changes the board itself and returns how the caller's scan should go on. Blocked means
// that nothing was moved and the hole stays.
PlayingGameScene::RefillWalk PlayingGameScene::RefillWalkFrom(int a) {
    if (!ReachesTheTop(*this, a)) return RefillWalk::Blocked;
    // Cleared before the search, so even a walk that ends Blocked keeps the refill awake until the
    // scan's end decides otherwise.
    m_iRefillIdle = 0;
    int c = a;
    // A hole on a portal exit is fed from its entrance, so the cells directly above the exit are
    // not searched.
    if (const int entrance = PortalEntranceOf(a); entrance >= 0) c = entrance;
    for (int examined = 0; examined < 14; ++examined) {
        CubeData& cube = m_Cubes[c];
        const bool belowTop = CellRow(c) >= 1;
        // Nothing is pulled out of a key gate's cell from below. This is tested before the state
        // of `c`, so it also holds when `c` is a gap in the board, unlike the crossbar test.
        if (belowTop && m_Cubes[c - 8].m_iGround == GroundKeyGate) return RefillWalk::Blocked;
        if (cube.m_iState != -1) {
            if (belowTop && m_Cubes[c - 8].m_iCover == CoverCrossbar2) return RefillWalk::Blocked;
            if (cube.m_iState == 0) {
                // An empty spawner cell makes the piece itself, starting at the spawner's cell `c`
                // and falling to `a`, so the cells above it are not searched.
                if (cube.m_iCover == CoverSpawner || getChildByTag(board_tag::kSpawner + c)) {
                    CreateNewFruit(a, c);
                    return RefillWalk::ColumnDone;
                }
            } else {
                const int t = cube.m_iType;
                Node* piece = PieceAt(c);
                // These types put the refill back to idle, undoing the reset at the start of the
                // walk; a later walk in the same scan can wake it again.
                if (t >= 71) {
                    m_iRefillIdle = 1;
                    return RefillWalk::Blocked;
                }
                if (IsObstacleBlock(t)) return RefillWalk::Blocked;
                // The walk goes on past these cells, so a piece from above them can still fill the
                // hole.
                const bool passThrough = t == ElementFishbowl || IsFruitTree(t) || !piece;
                if (!passThrough) {
                    // DropFruitDown would stop a running fall and start another from mid-air, so
                    // the whole scan waits for a later tick.
                    if (piece->getActionByTag(board_tag::kFallAction) ||
                        piece->getActionByTag(board_tag::kCarryAction))
                        return RefillWalk::TickOver;
                    // Held pieces keep their cell and also shut off everything above them on this
                    // path.
                    if ((t >= -10 && t <= -5) || piece->getChildByTag(board_tag::kLock) ||
                        piece->getChildByTag(board_tag::kKeyLock) || (t >= -44 && t <= -18))
                        return RefillWalk::Blocked;
                    if (piece->getActionByTag(board_tag::kClearAction)) return RefillWalk::Blocked;
                    // The board data moves first, then the node follows: DropFruitDown reads the
                    // target's position and ground from the cell `a`.
                    MovePieceTo(c, a);
                    DropFruitDown(piece, a, c);
                    // A piece that came through a portal did not use up this column's turn, so the
                    // caller may still fill higher holes in the same column.
                    const bool straightAbove = CellColumn(c) == CellColumn(a) && c <= a;
                    return straightAbove ? RefillWalk::ColumnDone : RefillWalk::PortalMoved;
                }
            }
        }
        const int entrance = PortalEntranceOf(c);
        const int next = entrance >= 0 ? entrance : c - 8;
        if (next < 0) {
            // With spawners on the board, the top edge gives no new pieces.
            if (m_iHasSpawners == 1) return RefillWalk::ColumnSpent;
            // When the hole is a portal exit, the new piece is placed in the entrance cell and not
            // in the hole; a later walk can take it through the portal.
            int target = a;
            if (const int e = PortalEntranceOf(a); e >= 0) target = e;
            // From the top row `c - 8` lies between -8 and -1, which tells CreateNewFruit both
            // "from above the board" and the column: c = 3 gives -5, and -5 + 8 is column 3 again.
            CreateNewFruit(target, c - 8);
            return RefillWalk::ColumnDone;
        }
        c = next;
    }
    return RefillWalk::Blocked;
}

// ---- B. the fall -----------------------------------------------------------------------------

void PlayingGameScene::DropFruitDown(Node* piece, int cell, int source) {
    // Expects the cell data to be set already and only animates the node towards `cell`. A
    // negative `source` means that the piece enters from above the board.
    if (!piece || !IsBoardCell(cell) || piece->getActionByTag(board_tag::kCarryAction)) return;
    piece->stopActionByTag(board_tag::kFallAction);
    m_iLanded = 0;
    // The tag has to name the new cell before the fall runs, because DropSetBlank and
    // MoveOverSetBlank find their cell through it.
    piece->setTag(cell);
    m_Model.TagPiece(piece, cell);
    // A negative source becomes the top cell of its column: source -5 and cell 19 give f = 3 and d
    // = 16, a fall of two rows.
    const int f = source < 0 ? source + 8 : source;
    const int d = cell - f;
    const Vec2 end(static_cast<float>(m_Cubes[cell].m_iPosX), static_cast<float>(m_Cubes[cell].m_iPosY));
    // New pieces are recognised by their opacity alone, so changing it between creation and this
    // call would pick the wrong animation.
    const bool newPiece = IsFreshOpacity(piece->getOpacity());
    // Two portal cells in one column would otherwise pass for a straight drop, and the piece would
    // slide over the cells between them.
    const bool bothPortals =
        IsBoardCell(f) && IsPortalGround(m_Cubes[cell].m_iGround) && IsPortalGround(m_Cubes[f].m_iGround);
    const auto landed = CallFuncN::create([this](Node* n) { MoveOverSetBlank(n); });

    int entrance = -1;
    const bool straight = CellColumn(f) == CellColumn(cell) && d >= 0 && !bothPortals;
    if (!straight && IsBoardCell(f)) {
        // Looks down the source's column for the first portal ground. With source 10 it tries 10,
        // 18, 26 and so on. If none is found, the piece moves directly to its end.
        for (int c = f; c < kBoardCells; c += 8) {
            if (m_Cubes[c].m_iGround >= 21) {
                entrance = c;
                break;
            }
        }
    }
    Action* fall = nullptr;
    if (straight || entrance < 0) {
        // The move overshoots by 5 units and comes back in 0.04 s, which gives a small bounce.
        ActionInterval* move = EaseSineInOut::create(
            Sequence::create(MoveTo::create(FallTime(d), end - Vec2(0, 5)), MoveTo::create(0.04f, end)));
        if (newPiece) {
            // Pieces with a longer way start sooner: 0.14 s of waiting below two rows, 0.12 s for
            // two rows, 0.1 s from three rows on.
            const float wait = d < 16 ? 0.14f : d < 24 ? 0.12f : 0.1f;
            fall = Sequence::create(DelayTime::create(wait),
                                    Spawn::create(move, FadeTo::create(0.1f, kLandedOpacity)), landed);
        } else {
            fall = Sequence::create(move, landed);
        }
    } else {
        const Vec2 gate(static_cast<float>(m_Cubes[entrance].m_iPosX),
                        static_cast<float>(m_Cubes[entrance].m_iPosY));
        // 0.16 s for each 58 units of height, kept between 0.2 and 0.7 s. A height of 116 units
        // gives 0.32 s; 290 units would give 0.8 s and is cut to 0.7 s.
        const float time = std::clamp((piece->getPositionY() - gate.y) * 0.16f / 58.0f, 0.2f, 0.7f);
        FiniteTimeAction* sink =
            newPiece ? static_cast<FiniteTimeAction*>(
                           Spawn::create(MoveBy::create(0.13f, Vec2(0, -kCellSpan / 4.0f)),
                                         ScaleTo::create(0.13f, 0.4f), FadeTo::create(0.1f, kLandedOpacity)))
                     : Spawn::create(MoveBy::create(0.13f, Vec2(0, -kCellSpan / 4.0f)),
                                     ScaleTo::create(0.13f, 0.4f));
        // The order carries the effect: reach the entrance, sink and shrink, jump to the exit,
        // grow back and drop to the end. The jump has to come after the shrinking and before the
        // last move, which leaves from the exit.
        fall = Sequence::create(
            EaseSineInOut::create(Sequence::create(MoveTo::create(time, gate), sink,
                                                   CallFuncN::create([this](Node* n) { DropSetBlank(n); }),
                                                   ScaleTo::create(0.1f, 1.0f), MoveTo::create(0.2f, end))),
            landed);
    }
    // This tag is how RefillWalkFrom sees that a piece is still moving, and how a new drop
    // replaces an old one.
    fall->setTag(board_tag::kFallAction);
    piece->runAction(fall);
}

// Runs in the middle of a portal fall. The node's tag is its target cell, so the exit is searched
// upwards from there: for target 34 with the exit at 18 it tries 34, 26, 18. Without an exit the
// node stays where it is.
void PlayingGameScene::DropSetBlank(Node* node) {
    if (!node) return;
    int c = node->getTag();
    for (int k = 0; k < 9 && IsBoardCell(c); ++k, c -= 8) {
        if (m_Cubes[c].m_iGround >= 41) {
            node->setPosition(static_cast<float>(m_Cubes[c].m_iPosX), m_Cubes[c].m_iPosY + 10.0f);
            return;
        }
    }
}

void PlayingGameScene::MoveOverSetBlank(Node* node) {
    if (!node) return;
    if (!node->getChildByTag(board_tag::kCarried))
        node->runAction(
            Sequence::create(ScaleTo::create(0.15f, 1.25f, 0.75f), ScaleTo::create(0.15f, 1.0f, 1.0f)));
    // The cell is read out before TheKeyIsDown, which may remove the node; the node is not touched
    // afterwards.
    const int cell = node->getTag();
    if (!IsBoardCell(cell)) return;
    TheKeyIsDown(cell);
    // Below level 551 only a landing in the top three rows counts, and in any level only while the
    // refill is idle. DropFruitDown takes the mark back when another fall starts.
    if (m_iRefillIdle == 1 && (CellRow(cell) <= 2 || m_iCurrentLevel >= 551)) m_iLanded = 1;
}

// ---- C. a new piece --------------------------------------------------------------------------

void PlayingGameScene::CreateNewFruit(int cell, int source) {
    // Kinds are tried in a fixed order: key carrier, box, barrel, coconut, egg, chameleon, then a
    // fruit or bomb. Each early return on a failed picture leaves the cell empty, so a later scan
    // can try it again.
    if (!IsBoardCell(cell) || m_Cubes[cell].m_iState != 0) return;
    // Entry from above the board is coded as -8 to -1; adding 8 gives columns 0 to 7.
    const int sourceColumn = source < 0 ? source + 8 : CellColumn(source);
    Vec2 start(static_cast<float>(m_iFitX + 39 + kCellSpan * sourceColumn + m_iBoardOffsetX), 0);
    start.y = IsBoardCell(source) ? m_Cubes[source].m_iPosY + 29.0f
                                  : static_cast<float>(m_iFitY + 681 - m_iBoardOffsetY);

    const int b = DrawTier(m_LevelData.m_iBarrel);
    const int g = DrawTier(m_LevelData.m_iBox);
    const int r = DrawTier(m_LevelData.m_iRadishBox);

    // A column of -1 means that no carrier is due, and it matches no cell.
    if (CellColumn(cell) == m_iNextKeyColumn && m_iLevelOver == 0 &&
        (m_iHasSpawners == 0 || KeyColumnClear(cell))) {
        Armature* carrier = Armature::create("RedMonsterAnimation");
        if (!carrier) return;
        carrier->setPosition(start);
        addChild(carrier, -1, cell);
        m_Model.TagPiece(carrier, cell);
        carrier->getAnimation()->playWithIndex(0);
        m_Cubes[cell].m_iState = 1;
        m_Cubes[cell].m_pSprite = carrier;
        m_Cubes[cell].m_iType = ElementKeyCarrier;
        --m_iKeysToRelease;
        if (m_iKeysToRelease > 0) {
            // Chosen after the cell has been marked as a carrier, so the climb from a gate below
            // can meet this one and count that gate as served.
            m_iNextKeyColumn = ChooseTheKeyTag();
        } else {
            m_iKeysToRelease = 0;
            m_iNextKeyColumn = -1;
        }
        DropFruitDown(carrier, cell, source);
        return;
    }

    Sprite* piece = nullptr;
    int code = 0;
    int subType = 0;
    if (g != 0 || r != 0) {
        // The tiers are joined bitwise, which is enough for the test below: the result is 2 or
        // more exactly when one of them is. Tiers 1 and 2 give 3, tiers 1 and 1 give 1.
        const int u = g | r;
        piece = MakeBoardSprite(r != 0 ? "DropGem_4.png" : "DropGem_1.png", false);
        if (!piece) return;
        if (u >= 2) {
            if (Sprite* layer = MakeBoardSprite("DropGem_2.png", false)) {
                layer->setPosition(CentreOf(piece));
                piece->addChild(layer, 1, board_tag::kLayer);
                if (g >= 3 || r >= 3) {
                    if (Sprite* inner = MakeBoardSprite("DropGem_3.png", false)) {
                        inner->setPosition(CentreOf(layer));
                        layer->addChild(inner, 1, board_tag::kLayer);
                    }
                }
            }
        }
        const int layers = u >= 2 ? ((g >= 3 || r >= 3) ? 3 : 2) : 1;
        // Box codes run from -11 to -13 and radish box codes from -15 to -17, by number of layers.
        // g = 2 alone gives -12; r = 3 alone gives -17.
        code = layers == 1 ? (r != 0 ? -15 : -11) : layers == 2 ? (r >= 2 ? -16 : -12) : (r >= 2 ? -17 : -13);
        m_iObstacleFlag = 1;
    } else if (b != 0) {
        piece = MakeBoardSprite("obstacleDrop1.png", false);
        if (!piece) return;
        if (b >= 2) {
            if (Sprite* layer = MakeBoardSprite("obstacleDrop2.png", false)) {
                layer->setPosition(CentreOf(piece));
                piece->addChild(layer, 1, board_tag::kLayer);
                if (b >= 3) {
                    if (Sprite* inner = MakeBoardSprite("obstacleDrop3.png", false)) {
                        inner->setPosition(CentreOf(layer));
                        layer->addChild(inner, 1, board_tag::kLayer);
                    }
                }
            }
        }
        // Barrel tiers 1 to 3 become the types -1 to -3.
        code = -b;
        m_iObstacleFlag = 1;
    } else if (m_iLevelColorNum > 0 && ChanceHits(m_iCoconutChance)) {
        piece = Sprite::createWithFileOrFrame("Coconut_1.png");
        code = ElementCoconut;
    } else if (m_iLevelColorNum > 0 && ChanceHits(m_iEggChance)) {
        // The colour count was tested first in the condition, which keeps this modulo from
        // dividing by zero.
        const int k = m_iLevelColors[rand() % m_iLevelColorNum];
        piece = MakeBoardSprite(formatName64("PaintedEgg_%d.png", k), true);
        // The colour is kept inside the type: colour 3 is 63 as an egg and 43 as a chameleon.
        code = 60 + k;
    } else if (m_iLevelColorNum > 0 && ChanceHits(m_iChameleonChance)) {
        const int k = m_iLevelColors[rand() % m_iLevelColorNum];
        piece = MakeBoardSprite(formatName64("Chameleon_%d.png", k), true);
        code = 40 + k;
        m_iHasFlyers = 2;
    } else {
        // While a carrier is still waiting, each ordinary piece draws its column again, so the
        // column is not settled until the carrier appears.
        if (m_iNextKeyColumn >= 0) m_iNextKeyColumn = ChooseTheKeyTag();
        if (m_iLevelColorNum <= 0) return;
        int k = m_iLevelColors[rand() % m_iLevelColorNum];
        // Near the end of a level the colour may be drawn in the player's favour. With difficulty
        // 2 this starts at 7 moves left. A result of 0 keeps the first draw.
        if (m_iDifficultyLevel >= 1 && m_iMovesLeft < m_iDifficultyLevel + 6 && m_iBlastTime == 0) {
            const int late = DynamicDropDown();
            if (late > 0) k = late;
        }
        // The target list holds two entries per target with the kind first, so target s has its
        // kind at 2 * s.
        const int targets = m_iTargetIntCount / 2;
        if (rand() % 5 == 0 && targets > 0) {
            const int s = rand() % std::min(targets, 4);
            const int kind = m_vTargetList[2 * s];
            // The remaining count has to be more than four times the moves, after whole division:
            // with 20 left, 20 / 4 = 5, so this applies at 4 moves or fewer. It overrides the
            // colour chosen above.
            if (kind >= 1 && kind <= 5 && m_iTargetLeft[s] >= 11 && m_iMovesLeft < m_iTargetLeft[s] / 4)
                k = kind;
        }
        // A bomb is only made with more than 4 moves left, and then always with a countdown.
        const bool bomb = ChanceHits(m_LevelData.m_iBomb) && m_iMovesLeft > 4;
        piece = MakeBoardSprite(formatName64(bomb ? "Bomb%d.png" : "Fruit%d.png", k), true);
        if (!piece) return;
        if (ChanceHits(m_LevelData.m_iFruitLock)) {
            if (Sprite* wrapper = MakeBoardSprite("WaiPiece.png", true)) {
                wrapper->setPosition(CentreOf(piece));
                piece->addChild(wrapper, 2, board_tag::kWrapper);
            }
        }
        if (bomb) AddBombNumber(piece, cell, NewBombCountdown(m_iMovesLeft), 1);
        piece->setOpacity(100);
        code = k;
        // Colours 1 to 6 give 1, 2, 3, 1, 2, 3.
        subType = (k - 1) % 3 + 1;
    }
    // Catches a missing coconut, egg or chameleon picture before anything is written to the cell.
    if (!piece) return;
    piece->setPosition(start);
    addChild(piece, -1, cell);
    m_Model.TagPiece(piece, cell);
    m_FruitMap[piece] = FruitData{code, subType, static_cast<int>(start.x), static_cast<int>(start.y)};
    m_Cubes[cell].m_iState = 1;
    m_Cubes[cell].m_pSprite = piece;
    m_Cubes[cell].m_iType = code;
    DropFruitDown(piece, cell, source);
}

// Starts from 17 to 20 and is cut to fit the moves. With 12 moves, 17 is above 7 and becomes 9 or
// 8; with 6 moves it becomes 5 or 4. With 24 moves a start of 20 can become 21, which the last
// test turns into 6.
int PlayingGameScene::NewBombCountdown(int movesLeft) {
    int n = 17 + rand() % 4;
    if (movesLeft >= 9 && n > movesLeft - 5) n = movesLeft - 3 - rand() % 2;
    if (movesLeft >= 4 && n > movesLeft) n = movesLeft - 1 - rand() % 2;
    if (n > 20) n = 6;
    return n;
}

// Going down from `cell`, a spawner met before any gate rules the column out, since an empty
// spawner cell makes its own pieces instead of taking one from above.
bool PlayingGameScene::KeyColumnClear(int cell) const {
    for (int c = cell; c < kBoardCells; c += 8) {
        if (m_Cubes[c].m_iCover == CoverSpawner) return false;
        if (m_Cubes[c].m_iGround == GroundKeyGate) return true;
    }
    return true;
}

int PlayingGameScene::DynamicDropDown() {
    // Each favour below succeeds once in m draws; with five colours or fewer m is 4.
    const int m = std::max(m_iLevelColorNum, 5) - 1;
    for (int s = 0; s < m_iTargetIntCount / 2 && s < 4; ++s) {
        const int kind = m_vTargetList[2 * s];
        if (kind >= 1 && kind <= 6 && m_iTargetLeft[s] >= 3 * m_iMovesLeft) {
            if (rand() % m == 0) return kind;
            // Only the first target that is far enough behind gets a draw; a miss does not pass on
            // to the next target.
            break;
        }
    }
    if (rand() % m == 0 && !m_vEnergy.empty()) return m_vEnergy[0];
    if (m_iLevelColorNum <= 0) return 0;
    // With a single colour the modulo below would divide by zero.
    if (m_iLevelColorNum == 1) return m_iLevelColors[0];
    const int base = rand() % (m_iLevelColorNum - 1);
    // The index is a base plus 0 or 1, so the first and last colours come half as often as the
    // others. With five colours the ends have 1 in 8 each and the middle ones 1 in 4.
    return m_iLevelColors[base + (rand() % 2 == 0 ? 1 : 0)];
}

// ---- D. key carriers -------------------------------------------------------------------------

int PlayingGameScene::ChooseTheKeyTag() {
    // Holds cells, not columns: gates that still need a carrier, and portal entrances that lead to
    // a gate.
    std::vector<int> candidates;
    const auto listed = [&](int c) {
        return std::find(candidates.begin(), candidates.end(), c) != candidates.end();
    };
    for (int gate = 71; gate >= 0; --gate) {
        Node* tile = getChildByTag(board_tag::kTile + gate);
        if (!tile || !tile->getChildByTag(board_tag::kKeyGate)) continue;
        // A carrier already standing on its gate is collected first, so it does not count as one
        // still on its way.
        if (m_Cubes[gate].m_iType == ElementKeyCarrier) TheKeyIsDown(gate);
        bool served = false;
        int c = gate;
        // `steps` starts again after each portal, so `guard` is what ends the climb if portals
        // keep leading on.
        for (int steps = 0, guard = 0; steps < 8 && guard < kBoardCells; ++guard) {
            c -= 8;
            ++steps;
            if (c < 0) break;
            if (m_Cubes[c].m_iState == -1) continue;
            // A carrier is already above this gate, so the gate itself asks for no other.
            if (m_Cubes[c].m_iType == ElementKeyCarrier) {
                served = true;
                break;
            }
            const int entrance = PortalEntranceOf(c);
            // Behind a portal the carrier has to come in over the entrance's column, so the
            // entrance is listed in place of the gate and the climb goes on from there.
            if (entrance >= 0 && !listed(entrance)) {
                if (candidates.size() < 10) candidates.push_back(entrance);
                served = true;
                c = entrance;
                steps = 0;
            }
        }
        if (!served && candidates.size() < 10) candidates.push_back(gate);
    }
    if (candidates.empty()) return -1;
    return CellColumn(candidates[static_cast<std::size_t>(rand()) % candidates.size()]);
}

// Can be called for any cell at any time: it acts only when an unlocked key carrier stands on a
// key gate. Landings, the turn end and ChooseTheKeyTag all rely on this.
void PlayingGameScene::TheKeyIsDown(int cell) {
    if (!IsBoardCell(cell)) return;
    CubeData& cube = m_Cubes[cell];
    if (cube.m_iGround != GroundKeyGate || cube.m_iType != ElementKeyCarrier) return;
    // The node is fetched before EmptyCell, because it still has to be checked for a lock and
    // removed afterwards.
    Node* carrier = PieceAt(cell);
    if (carrier && carrier->getChildByTag(board_tag::kLock)) return;
    EmptyCell(cell);
    int slot = -1;
    for (int j = 0; j < m_iTargetIntCount / 2; ++j) {
        if (m_vTargetList[2 * j] == TargetKey) {
            slot = j;
            break;
        }
    }
    if (carrier) {
        carrier->stopAllActions();
        carrier->setOpacity(0);
        RemovePiece(carrier);
    }
    // A second figure flies to the target panel, and only if the level has a key target; without
    // one the carrier just disappears.
    if (slot >= 0) {
        if (Armature* key = Armature::create("RedMonsterAnimation")) {
            key->setPosition(static_cast<float>(cube.m_iPosX), static_cast<float>(cube.m_iPosY));
            addChild(key, 3);
            key->getAnimation()->playWithIndex(1);
            ++m_iKeysInFlight;
            TheCutFlyToTarget(key, cell, slot);
        }
    }
    if (m_iLevelOver == 0) ++m_iQuestTally[MissionQuestMedal];
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::Set_Drop_Flag), 1.5f);
}

// ---- E. the turn end -------------------------------------------------------------------------

void PlayingGameScene::SetStartDrop(float dt) {
    m_iChainColor = 0;
    Scene* running = Director::getInstance()->getRunningScene();
    // Leaves before any turn-end work, so bombs, honey and brambles do not advance on this call.
    if (m_iColorBallCount > 0 || (running && running->getChildByTag(board_tag::kSceneCover))) return;

    if (m_pRedMarker) {
        // The storm takes the marker's size, so the marker goes after it has started.
        SpecialFreezeCallBack(m_pRedMarker->getPosition());
        RemoveRedMarker();
    } else {
        m_iClearing = 0;
    }
    if (m_iBlastTime == 1) return;

    // The praise runs 0.35 s later and clears the chain length then, so the bramble test further
    // down still sees this turn's chain.
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::ShowGoodTip), 0.35f);
    if (m_bHasSticks) JudgeBigFlyBow();

    // Countdowns belong to moves: a turn end without a move leaves them alone.
    if (m_iHasBombs == 1 && m_bMoveMade) {
        for (int c = 0; c < kBoardCells; ++c) {
            if (m_iBombCount[c] < 1) continue;
            const int n = --m_iBombCount[c];
            if (n == 0) {
                BombFruitBow(c);
            } else {
                SetBombFruit(c, n);
                if (n == 1 && rand() % 2 == 0) ToolFigerShow(1, 0);
            }
        }
    }

    bool keyOpen = false;
    for (int j = 0; j < m_iTargetIntCount / 2 && j < 4; ++j)
        if (m_vTargetList[2 * j] == TargetKey && m_iTargetLeft[j] > 0) keyOpen = true;
    if (keyOpen) {
        // ChooseTheKeyTag collects carriers standing on marked gates by itself; the other branch
        // has to look over the board for them.
        if (m_iKeysToRelease > 0 && m_iNextKeyColumn < 0) {
            m_iNextKeyColumn = ChooseTheKeyTag();
        } else {
            for (int c = 71; c >= 0; --c) TheKeyIsDown(c);
        }
    } else {
        m_iKeysToRelease = 0;
        m_iNextKeyColumn = -1;
    }

    if (m_iHasHoney == 1 && m_iHoneyMaySpread == 1)
        DiffussionTheCube();
    else if (!m_pStormKnife)
        m_iHoneyMaySpread = 1;

    if (m_iHasBrambles == 1 && m_iBramblesMayGrow == 1 && m_iChainLength >= 3)
        BarmbleTheCube(rand() % 2);
    else
        m_iBramblesMayGrow = 1;

    // Cleared only after the bombs have used it, so a further turn end without a new move does not
    // count them down again.
    m_bMoveMade = 0;

    if (m_iTipStepsLeft >= 1 && m_iMovesLeft <= 0) {
        // A tutorial level out of moves with steps still to show is decided like any other.
        CheckTargetOver();
    } else if (m_iTipStepsLeft >= 1) {
        // This return also skips the check for possible moves at the end.
        if (m_iScore == 0 && m_iCurrentLevel != 0) return;
        scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::CheckTipShow), m_iCurrentLevel == 0 ? 0.6f : 1.0f);
    } else if (m_iMovesLeft == 3) {
        if (m_iBlastTime == 0 && Refill().m_iAdsAsked == 0 && m_iNewestLevel >= 5) {
            Refill().m_iAdsAsked = 1;
            PelmoraJava::GoogleLoadAds();
        }
    } else if (m_iMovesLeft == 5) {
        const int category = CheckTargetTool();
        if (category > 0) ToolFigerShow(0, category);
    } else if (m_iMovesLeft <= 0) {
        CheckTargetOver();
    }
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::Switch_Check_Blank), play_interval::kNoMoveCheckDelay);
}

// ---- F. end of a blasting phase --------------------------------------------------------------

void PlayingGameScene::Set_Drop_Flag(float dt) {
    // Each of these returns leaves m_iClearing as it is and schedules no second try, so another
    // call has to open the board later.
    if (m_bHasRoads &&
        (m_iRoadRolling == 1 || isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::RoadStartRollingSch))))
        return;
    if (m_iHasFlyers > 0 && isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::ButterFlyColorSchedule))) return;
    if (m_iBlastTime == 1 || m_iColorBallCount > 0) return;
    // Lets Check_Blank_Data scan for holes again, provided the refill is not idle.
    m_iClearing = 0;
    if (m_TouchPoint.x <= 0) touchEnded(nullptr, nullptr);
}

// ---- G. praise -------------------------------------------------------------------------------

void PlayingGameScene::ShowGoodTip(float dt) {
    const int n = m_iChainLength;
    const int e = m_iTurnBlastNum;
    const char* sound = nullptr;
    const char* girl = nullptr;
    int words = -1;
    // The highest praise is tested first, and either the chain or the blast count is enough: a
    // chain of 9 with 3 blasts gets the middle one.
    if (n >= 12 || e >= 4) {
        sound = "Music/Awesome.mp3";
        girl = "good_2";
        words = 2;
    } else if (n >= 10 || e == 3) {
        sound = "Music/Cool.mp3";
        girl = "good";
        words = 1;
    } else if (n >= 8 || e == 2) {
        sound = "Music/Great.mp3";
        girl = "good";
        words = 0;
    }
    if (sound) {
        MusicPlayManager::instance()->PlaySoundEffect(sound);
        if (m_pGirl) m_pGirl->getAnimation()->play(girl);
        if (Armature* praise = Armature::create("dh_ziti")) {
            praise->setPosition(m_VisibleSize.width / 2, m_iFitY + 510.0f);
            praise->setScale(0.9f);
            addChild(praise, 4);
            praise->getAnimation()->setMovementEventCallFunc(
                [this](Armature* a, MovementEventType type, const std::string& id) {
                    ArmatureRemoveItself(a, type, id);
                });
            praise->getAnimation()->playWithIndex(words);
            // Without a running animation the callback that removes the figure would not come, so
            // it is taken off here.
            if (!praise->getAnimation()->isPlaying()) praise->removeFromParent();
        }
    }
    // Both counts start again for the next turn, whether or not there was any praise.
    m_iChainLength = 0;
    m_iTurnBlastNum = 0;
    UpdateScoreBarGoal();
}
