// Obstacles that act on their own between moves: honey spreads into a fruit next to it, brambles
// warn and grow, a snail knocked out of its shell crawls back, chameleons change colour,
// butterflies climb a row per move and lose the level when one gets out at the top, and new
// butterflies come in at the key gates while the butterfly target needs them.
#include <cstdlib>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/scene/sprite.h"
#include "game/board/board_helpers.h"
#include "game/board/board_tags.h"
#include "game/board/playing_game_scene.h"
#include "game/board/spreading_rules.h"
#include "game/level_dialogs/show_level_time.h"

using namespace engine;

namespace {

// A choice among n drawn as the board draws: rand() mod n.
int RandAmong(int n) {
    // An n of 0 would divide by zero, so it yields 0. That is no valid index into an empty list,
    // which is why callers test for empty before they draw.
    return n >= 1 ? std::rand() % n : 0;
}

// Grows a picture in from nothing: to 1.2 in 0.4 s, then settles at full size.
void GrowIn(Node* picture) {
    picture->setScale(0);
    picture->runAction(Sequence::create(ScaleTo::create(0.4f, 1.2f), ScaleTo::create(0.1f, 1.0f)));
}

}  // namespace

// ---- honey -----------------------------------------------------------------------------------

void PlayingGameScene::SetHoneyCounters(int honey) {
    // The list holds pairs with the kind at 2 * j, and m_iTargetIntCount counts its ints: 6 means
    // three targets. At most four slots are used. The counter is set to the honey now on the
    // board, not counted up or down.
    for (int j = 0; j < m_iTargetIntCount / 2 && j < 4; ++j) {
        if (m_vTargetList[static_cast<std::size_t>(2 * j)] != TargetHoney) continue;
        m_iTargetLeft[j] = honey;
        if (m_pLevelHud) m_pLevelHud->UpdateTargetLabel(j, honey);
    }
}

// Spreads at most one honey cell per call: a source is drawn first, then one of that source's
// targets. Whichever way the call ends, the honey counters are refreshed.
void PlayingGameScene::DiffussionTheCube() {
    // A piece on a bramble whose next layer was hidden shows it again.
    for (int c = kBoardCells - 1; c >= 0; --c) {
        if (!getChildByTag(board_tag::kBramble + c)) continue;
        if (Node* piece = PieceAt(c)) {
            Node* layer = piece->getChildByTag(board_tag::kLayer);
            if (layer && layer->getOpacity() == 0) layer->runAction(FadeTo::create(0.3f, 255));
        }
    }
    const HoneyScan scan = ScanHoney(m_Model);
    if (scan.sources.empty()) {
        SetHoneyCounters(scan.honeyCells);
        return;
    }
    const int source =
        scan.sources[static_cast<std::size_t>(RandAmong(static_cast<int>(scan.sources.size())))];
    const std::vector<int> targets = HoneyTargets(m_Model, source);
    if (targets.empty()) {
        SetHoneyCounters(scan.honeyCells);
        return;
    }
    const int n = targets[static_cast<std::size_t>(RandAmong(static_cast<int>(targets.size())))];
    if (Node* fruit = PieceAt(n)) {
        // The record is keyed by the fruit's node, so it is dropped here, before the cell's
        // pointer is handed to the honey. The node itself stays visible for 0.3 s while the honey
        // grows over it.
        m_FruitMap.erase(fruit);
        // The fruit leaves its cell at once; the honey takes its tag.
        fruit->setTag(Node::INVALID_TAG);
        Action* leave = Sequence::create(DelayTime::create(0.3f), RemoveSelf::create());
        leave->setTag(board_tag::kSpreadAction);
        fruit->runAction(leave);
    }
    CubeData& cube = m_Cubes[n];
    Sprite* honey = MakeBoardSprite("Diffuse.png", false);
    cube.m_iState = 1;
    cube.m_iType = ElementHoney;
    cube.m_iParam = 0;
    cube.m_pSprite = honey;
    // Countdowns are kept per cell, not per piece, so one left by the fruit would pass to the
    // honey. -1 lies outside the 1 to 20 that SwitchRemoveItself accepts.
    m_iBombCount[n] = -1;
    if (honey) {
        const Vec2 at = CellCentre(n);
        honey->setPosition(at);
        addChild(honey, -1, n);
        m_Model.TagPiece(honey, n);
        GrowIn(honey);
        m_FruitMap[honey] =
            FruitData{ElementHoney, cube.m_iGround, static_cast<int>(at.x), static_cast<int>(at.y)};
    }
    // The scan was made before the spread, hence the one more.
    SetHoneyCounters(scan.honeyCells + 1);
}

// ---- brambles --------------------------------------------------------------------------------

std::bitset<kBoardCells> PlayingGameScene::BrambleCellsOnBoard() const {
    // Brambles have no entry in the cell records: the child tagged kBramble + cell is what marks a
    // cell as overgrown. A bramble node counts for as long as it is a child of the scene.
    std::bitset<kBoardCells> cells;
    for (int c = 0; c < kBoardCells; ++c)
        if (getChildByTag(board_tag::kBramble + c)) cells.set(static_cast<std::size_t>(c));
    return cells;
}

// Mode 0 only shows a warning on a candidate; mode 1 grows a bramble. When mode 0 finds no
// candidate, or no piece to carry the warning, it goes on to mode 1 at once. Mode 1 never calls
// back, so the recursion is one level deep.
void PlayingGameScene::BarmbleTheCube(int mode) {
    const BrambleCells brambles = BrambleCellsOnBoard();
    if (brambles.none()) {
        for (int j = 0; j < m_iTargetIntCount / 2 && j < 4; ++j) {
            if (m_vTargetList[static_cast<std::size_t>(2 * j)] == TargetBramble && m_iTargetLeft[j] > 0) {
                // A bramble still flying to its counter may meet the target yet.
                scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::CheckBramblesGone), 2.5f);
                break;
            }
        }
    }
    const std::vector<int> candidates = BrambleCandidates(m_Model, brambles, mode);
    if (candidates.empty()) {
        if (mode == 0) BarmbleTheCube(1);
        return;
    }
    const int b = candidates[static_cast<std::size_t>(RandAmong(static_cast<int>(candidates.size())))];
    if (mode == 0) {
        Node* piece = PieceAt(b);
        if (!piece) {
            BarmbleTheCube(1);
            return;
        }
        if (Armature* warning = Armature::create("BrambleAnimation")) {
            warning->setPosition(CentreOf(piece));
            // As a child of the piece, the warning moves with it and disappears with it.
            piece->addChild(warning, 5, board_tag::kBrambleWarning);
            warning->getAnimation()->playWithIndex(0);
        }
        return;
    }
    const std::vector<int> cells = BrambleGrowthCells(m_Model, brambles, b);
    if (cells.empty()) return;
    const int f = cells[static_cast<std::size_t>(RandAmong(static_cast<int>(cells.size())))];
    if (Sprite* bramble = MakeBoardSprite("Brambles_1.png", true)) {
        bramble->setPosition(CellCentre(f));
        // From this line on BrambleCellsOnBoard reports the cell, although the picture is still
        // growing.
        addChild(bramble, -2, board_tag::kBramble + f);
        GrowIn(bramble);
    }
}

// Both conditions are tested afresh, since a bramble may have come or the target may have been met
// during the delay.
void PlayingGameScene::CheckBramblesGone(float) {
    if (BrambleCellsOnBoard().any()) return;
    for (int j = 0; j < m_iTargetIntCount / 2 && j < 4; ++j) {
        if (m_vTargetList[static_cast<std::size_t>(2 * j)] == TargetBramble && m_iTargetLeft[j] > 0) {
            LoseLevelBy(LevelEnd::Bramble);
            return;
        }
    }
}

void PlayingGameScene::LoseLevelBy(LevelEnd why) {
    // The first reason counts: once the level is over, a second loss shows no other dialog.
    if (m_iLevelOver == 1) return;
    setTouchEnabled(false);
    LevelFaileShowFor(why);
    // A roll that is still due must not start carrying pieces after the level has ended.
    CancelRoadRoll();
    m_iLevelOver = 1;
}

// ---- snails ----------------------------------------------------------------------------------

void PlayingGameScene::CheckTheCubeChange(float) {
    for (int c = kBoardCells - 1; c >= 0; --c) {
        const CubeData& cube = m_Cubes[c];
        if (cube.m_iState != 1 || cube.m_iType != ElementSnailOut) continue;
        Node* piece = PieceAt(c);
        if (!piece || getChildByTag(board_tag::kHitEffect + c) ||
            piece->getActionByTag(board_tag::kFallAction))
            continue;
        // A value of 1 becomes 0 and so passes the next test: that snail goes back in this same
        // call. Other values are left alone and keep the snail out.
        if (piece->getUserValue() == 1) piece->setUserValue(0);
        if (piece->getUserValue() != 0) continue;
        m_Cubes[c].m_iType = ElementSnail;
        // The type is stored both in the cell and in the piece's record, and the two have to
        // agree.
        if (FruitData* record = FruitRecordOf(piece)) record->m_iType = ElementSnail;
        if (Armature* snail = dynamic_cast<Armature*>(piece->getChildByTag(board_tag::kAnimation))) {
            // The callback is set before the movement starts, so that its end is reported to
            // SnailOverCallback, which then starts movement 0.
            snail->getAnimation()->setMovementEventCallFunc(
                [this](Armature* a, MovementEventType type, const std::string& name) {
                    SnailOverCallback(a, type, name);
                });
            snail->getAnimation()->playWithIndex(1);
        }
    }
}

void PlayingGameScene::SnailOverCallback(Armature* armature, MovementEventType type,
                                         const std::string& name) {
    // Only a COMPLETE event of this one movement counts; the ends of other movements leave the
    // animation as it is.
    if (armature && type == COMPLETE && name == "Animation3") armature->getAnimation()->playWithIndex(0);
}

// ---- chameleons and butterflies ----------------------------------------------------------------

void PlayingGameScene::ButterFlyColorSchedule(float) {
    ColorChangeTheCube();
    // A climb takes at most 0.12 s of waiting and 0.25 s of moving, so the climbs started above
    // are over before a new butterfly enters.
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::ButterFlyCreateSchedule), 0.5f);
}

// One pass over the board recolours the chameleons and moves the butterflies. Swaps change the
// cells during the pass, so code and piece are read anew for every cell.
void PlayingGameScene::ColorChangeTheCube() {
    // A piece under the finger's chain keeps its colour and its cell until the chain is released.
    const auto inChain = [this](int cell) {
        // The chain ends at m_iChainLength or at the first entry that is no board cell, whichever
        // comes first.
        for (int k = 0; k < m_iChainLength && k < kBoardCells && IsBoardCell(m_iChainCell[k]); ++k)
            if (m_iChainCell[k] == cell) return true;
        return false;
    };
    for (int c = kBoardCells - 1; c >= 0; --c) {
        const int code = m_Cubes[c].m_iType;
        Node* piece = PieceAt(c);
        if (!piece || inChain(c)) continue;
        if (IsChameleon(code)) {
            // The bee opacity is itself the mark of a bee piece, and the fade below would
            // overwrite it with 255.
            if (piece->getActionByTag(board_tag::kFallAction) || piece->getOpacity() == kBeeOpacity) continue;
            // Chameleon codes are 40 plus the colour. If a piece with code 43 draws 5, the effects
            // play at indexes 10 (new colour) and 2 (old colour), the picture becomes
            // Chameleon_5.png and the code 45.
            const int b = ChameleonNewColour(m_iLevelColors, code - 40, RandAmong);
            PlayOnceAt("ColorChangeAni", piece->getPosition(), 0, Node::INVALID_TAG, b + 5);
            PlayOnceAt("ColorChangeAni", piece->getPosition(), 0, Node::INVALID_TAG, code % 10 - 1);
            if (Sprite* sprite = dynamic_cast<Sprite*>(piece))
                sprite->setSpriteFrame(formatName64("Chameleon_%d.png", b));
            // The new picture is already set but stays hidden behind the effects for 0.6 s, then
            // fades in.
            piece->setOpacity(0);
            piece->runAction(Sequence::create(DelayTime::create(0.6f), FadeTo::create(0.15f, 255)));
            m_Cubes[c].m_iType = b + 40;
            if (FruitData* record = FruitRecordOf(piece)) record->m_iType = b + 40;
        } else if (IsPest(code)) {
            // Nothing moves while the level's end runs.
            if (m_iLevelOver == 1 || piece->getActionByTag(board_tag::kButterflyClimbAction)) continue;
            // The climb action tested above also marks a butterfly as moved: one swapped into a
            // cell this pass has yet to visit is still running it there and is not moved twice.
            const ButterflyStep step = ButterflyMove(m_Model, c);
            if (step.kind == ButterflyStep::Escape) {
                Action* out =
                    Sequence::create(MoveBy::create(0.2f, Vec2(0, 50)),
                                     CallFuncN::create([this](Node* n) { ButterFlyOverItself(n); }));
                out->setTag(board_tag::kButterflyClimbAction);
                piece->runAction(out);
            } else if (step.kind == ButterflyStep::Swap && !inChain(step.cell)) {
                SwapButterfly(c, step.cell);
            }
        }
    }
}

// Exchanges the two pieces in the model and in their tags at once; only the pictures take time.
// Whatever looks up a cell during the climb already finds the new occupant.
void PlayingGameScene::SwapButterfly(int from, int to) {
    Node* butterfly = PieceAt(from);
    Node* other = PieceAt(to);
    if (!butterfly || !other) return;
    m_Model.SwapPieces(from, to);
    butterfly->setTag(to);
    other->setTag(from);
    // One wait of 0, 0.04, 0.08 or 0.12 s, shared by both pieces so that they pass each other in
    // step, while different pairs do not all start together.
    const float wait = static_cast<float>(std::rand() % 4) * 0.04f;
    Action* climb = Sequence::create(DelayTime::create(wait), MoveTo::create(0.25f, CellCentre(to)));
    climb->setTag(board_tag::kButterflyClimbAction);
    butterfly->runAction(climb);
    Action* down = Sequence::create(DelayTime::create(wait), MoveTo::create(0.25f, CellCentre(from)));
    // This tag makes PieceStillMoving report the displaced piece as moving until it has arrived.
    down->setTag(board_tag::kPieceBusyAction);
    other->runAction(down);
}

// Runs when an escaping butterfly has finished its way out. The level is lost only if the
// butterfly still held its cell and the level had not ended meanwhile.
void PlayingGameScene::ButterFlyOverItself(Node* butterfly) {
    if (!butterfly) return;
    const int c = butterfly->getTag();
    // Tested before RemovePiece, while the node and the cell's pointer can still be compared.
    const bool inCell = IsBoardCell(c) && m_Cubes[c].m_pSprite == butterfly;
    RemovePiece(butterfly);
    if (!inCell) return;
    EmptyCell(c);
    // Anything but 1 means the board is not at rest, so the no-move check will wait.
    m_iRefillIdle = 0;
    if (m_iLevelOver == 1) return;
    // The escaped butterfly is owed to the board again, but ButterFlyCreateSchedule lets none in
    // while m_iLevelOver is set.
    ++m_iPestsToCreate;
    LoseLevelBy(LevelEnd::Butterfly);
}

void PlayingGameScene::ButterFlyCreateSchedule(float) {
    if (m_iPestsToCreate > 0 && m_iLevelOver == 0) ChooseTheButterFlyTag();
}

// Lets in at most one butterfly. The early returns leave m_iPestsToCreate as it was, so the
// butterfly stays owed and a later call can try again.
void PlayingGameScene::ChooseTheButterFlyTag() {
    const std::vector<int> entries = ButterflyEntryCells(m_Model);
    if (entries.empty()) return;
    const int c = entries[static_cast<std::size_t>(RandAmong(static_cast<int>(entries.size())))];
    if (ButterflyInColumnAbove(m_Model, c) || getChildByTag(board_tag::kButterflyComing + c)) return;
    // A draw that hits an unused slot falls back to the first colour. With the colours 1, 3, 5, 0,
    // 0, 0 the first one therefore comes up in four draws of six.
    int e = m_iLevelColors[RandAmong(6)];
    if (e < 1) e = m_iLevelColors[0];
    if (e < 1 || e > 6) return;
    Sprite* butterfly = MakeBoardSprite(formatName64("Pest_%d.png", e), true);
    if (!butterfly) return;
    const Vec2 centre = CellCentre(c);
    butterfly->setPosition(centre - Vec2(0, 25));
    // Carries the colour to ButterFlyItself, which reads it and sets the value back to 0.
    butterfly->setUserValue(e);
    // On its way in the butterfly has a tag of its own rather than the cell's, because the old
    // piece still holds the cell. The same tag stops a second butterfly from entering there.
    addChild(butterfly, -1, board_tag::kButterflyComing + c);
    if (Armature* light = Armature::create("DropGemItemColor")) {
        light->setPosition(CentreOf(butterfly));
        butterfly->addChild(light, 1, board_tag::kColourLight);
        light->getAnimation()->playWithIndex(e + 5);
    }
    butterfly->runAction(Sequence::create(MoveTo::create(0.15f, centre),
                                          CallFuncN::create([this](Node* n) { ButterFlyItself(n); })));
    // The code is written 0.15 s ahead of the arrival, so the cell already reads as a butterfly:
    // colour 3 gives 53.
    m_Cubes[c].m_iType = 50 + e;
    --m_iPestsToCreate;
}

// Ends the entry: the butterfly takes over the cell, its tag and its record from whatever piece
// stood there.
void PlayingGameScene::ButterFlyItself(Node* butterfly) {
    if (!butterfly) return;
    const int c = butterfly->getTag() - board_tag::kButterflyComing;
    if (!IsBoardCell(c)) return;
    // The old piece has to go before m_pSprite is overwritten; afterwards no cell would point to
    // it.
    if (Node* old = PieceAt(c)) RemovePiece(old);
    CubeData& cube = m_Cubes[c];
    cube.m_iState = 1;
    cube.m_iType = 50 + butterfly->getUserValue();
    cube.m_iParam = 0;
    cube.m_pSprite = butterfly;
    m_iBombCount[c] = -1;
    butterfly->setTag(c);
    butterfly->setUserValue(0);
    m_Model.TagPiece(butterfly, c);
    m_FruitMap[butterfly] = FruitData{cube.m_iType, cube.m_iGround, cube.m_iPosX, cube.m_iPosY};
    m_iHasFlyers = 1;
}
