// Energy meters and flyers: the energy circle that big effects fill and the colour-ball flyer it
// sends when full, the bee board that counts the fruits of the level's energy colour and the
// swarm of bee-making flyers it sends when full, the landing of the line-mark flyers, and the
// one rule by which every flyer chooses its fruit. The rules that need no scene are in
// energy_rules.h; this file reads the board's pictures for them and moves the flyers.
#include <algorithm>
#include <cstdlib>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/scene/label.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "game/board/board_helpers.h"
#include "game/board/board_tags.h"
#include "game/board/energy_rules.h"
#include "game/board/playing_game_scene.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {

// The range is half open: base itself stands for cell 0 and base + kBoardCells is already outside.
// When this returns true, tag - base can index a per-cell array without another check, and the
// callers rely on that.
bool InTagRange(int tag, int base) {
    return tag >= base && tag < base + kBoardCells;
}

// The cell a maker flyer (colour-ball or bee-making) is aimed at, -1 for another tag.
int MakerFlyerCell(const Node* flyer) {
    const int tag = flyer->getTag();
    // The test has no upper end, so a tag far above the base gives a number past the last cell.
    // The two landing methods therefore pass the result through IsBoardCell before they index with
    // it.
    return tag > board_tag::kMakerFlyer - 1 ? tag - board_tag::kMakerFlyer : -1;
}

}  // namespace

// ---- the points of the top panel the meters stand at ----------------------------------------------

Vec2 PlayingGameScene::EnergyCirclePoint() const {
    // Without a top panel the point is measured from the top right corner of the visible area, so
    // a flyer still has a place to go.
    if (!m_pTopPanel) return Vec2(m_VisibleSize.width - 85, m_VisibleSize.height - 60);
    return m_pTopPanel->getPosition() + Vec2(155, 10);
}

// dx shifts the point sideways: the lights land at -33 and the bee makers start at -40.
Vec2 PlayingGameScene::BeeBoardPoint(float dx) const {
    if (!m_pTopPanel) return Vec2(m_VisibleSize.width / 2 + dx, m_VisibleSize.height - 120);
    return Vec2(m_pTopPanel->getPositionX() + dx,
                m_pTopPanel->getPositionY() - m_pTopPanel->getContentSize().height / 2 + 15);
}

void PlayingGameScene::KeepMeterFlyer(Node* flyer, const char* kind) {
    // Entries whose flyer is gone are dropped whenever a new one is added, so the list does not
    // grow with the number of flyers ever sent.
    std::erase_if(m_vMeterFlyers, [](const auto& kept) { return !kept.first; });
    m_vMeterFlyers.emplace_back(flyer, kind);
}

// Lists the flyers still in the air as plain values. An energy flyer carries its energy in its
// tag, not a cell, so it goes out with cell -1 and that value; the other kinds give the cell they
// aim at and a value of 0.
std::vector<BoardFlyer> PlayingGameScene::FlyersInFlight() const {
    std::vector<BoardFlyer> flyers;
    for (const auto& [kept, kind] : m_vMeterFlyers) {
        const Node* flyer = kept.get();
        // A handle can still lead to a flyer that has left the scene, so only direct children of
        // this scene are counted.
        if (!flyer || flyer->getParent() != this) continue;
        if (std::string(kind) == "energy")
            flyers.push_back({kind, -1, flyer->getTag()});
        else
            flyers.push_back({kind, MakerFlyerCell(flyer), 0});
    }
    // Each kind of start flyer has its own tag range, and the cell is the tag less the base. The
    // loop below does not stop at a match, so these ranges must not overlap or one flyer would be
    // listed twice.
    static const struct {
        int base;
        const char* kind;
    } kinds[] = {{board_tag::kRowMarkFlyer, "row mark"},
                 {board_tag::kColumnMarkFlyer, "column mark"},
                 {board_tag::kColorBallFlyer, "start ball"},
                 {board_tag::kBeeFlyer, "start bee"}};
    for (const NodeHandle<>& kept : m_vMarkFlyers) {
        const Node* flyer = kept.get();
        if (!flyer || flyer->getParent() != this) continue;
        for (const auto& kind : kinds) {
            if (InTagRange(flyer->getTag(), kind.base))
                flyers.push_back({kind.kind, flyer->getTag() - kind.base, 0});
        }
    }
    return flyers;
}

// ---- the rule every flyer chooses its fruit by -----------------------------------------------------

FlyDotBoard PlayingGameScene::ReadFlyDotBoard() {
    // Everything the choice depends on is copied into a plain value, so ChooseFlyDot needs no
    // nodes and a caller may alter its copy, as LaunchBeeMaker does during a swarm.
    FlyDotBoard board;
    board.fingerCell = m_iFingerCell;
    board.fruitTree = m_iObstacleFlag == 2;
    board.generateSize = static_cast<int>(m_vGenerate.size());
    board.generateFirst = m_vGenerate.empty() ? 0 : m_vGenerate[0];
    // One pass over the layer's children finds every cell a flyer or a bee is aimed at.
    for (const Node* child : getChildren()) {
        const int tag = child->getTag();
        // A start flyer bringing a colour ball sets a flag of its own, apart from the aimedAt flag
        // that the four kinds below share.
        if (InTagRange(tag, board_tag::kColorBallFlyer)) {
            board.cells[static_cast<std::size_t>(tag - board_tag::kColorBallFlyer)].startFlyerAimed = true;
            continue;
        }
        for (int base : {board_tag::kRowMarkFlyer, board_tag::kColumnMarkFlyer, board_tag::kMakerFlyer,
                         board_tag::kBeeFlyer}) {
            // The tag is the only place a flyer's target is kept, so a flyer tagged kMakerFlyer +
            // 12 marks cell 12 as taken.
            if (InTagRange(tag, base)) board.cells[static_cast<std::size_t>(tag - base)].aimedAt = true;
        }
    }
    for (int c = 0; c < kBoardCells; ++c) {
        FlyDotCell& cell = board.cells[static_cast<std::size_t>(c)];
        // State and code are copied before the piece is looked up, so a cell with no picture still
        // reports them while its other piece fields keep their defaults.
        cell.cubeState = m_Cubes[c].m_iState;
        cell.cubeCode = m_Cubes[c].m_iType;
        Node* piece = PieceAt(c);
        if (!piece) continue;
        cell.piece = true;
        if (const FruitData* record = FruitRecordOf(piece)) {
            cell.record = true;
            cell.fruitCode = record->m_iType;
        }
        // A bee is known by its opacity alone, which RocketFireFlyDot sets when it makes one.
        // Changing a bee's opacity elsewhere would make it look like an ordinary fruit here.
        cell.bee = piece->getOpacity() == kBeeOpacity;
        for (int child : {board_tag::kRowMark, board_tag::kColumnMark, board_tag::kHighlight,
                          board_tag::kEffect, board_tag::kStorm}) {
            if (piece->getChildByTag(child)) cell.marked = true;
        }
        // Only the fall and carry actions count as moving; other running actions do not. The cheap
        // count comes first and spares a resting piece the two lookups.
        cell.moving = piece->getNumberOfRunningActions() != 0 &&
                      (piece->getActionByTag(board_tag::kFallAction) != nullptr ||
                       piece->getActionByTag(board_tag::kCarryAction) != nullptr);
    }
    return board;
}

int PlayingGameScene::GetFlyDotNum() {
    // The board is read afresh on each call, so flyers launched a moment ago are taken into
    // account. The result may lie outside the board when no fruit suits, so callers test it with
    // IsBoardCell.
    return ChooseFlyDot(ReadFlyDotBoard(), [] { return std::rand(); });
}

bool PlayingGameScene::FlyerMayRetarget(Node* flyer) {
    std::erase_if(m_vFlyerRetargets, [](const auto& entry) { return !entry.first; });
    auto it = std::find_if(m_vFlyerRetargets.begin(), m_vFlyerRetargets.end(),
                           [flyer](const auto& entry) { return entry.first.get() == flyer; });
    if (it == m_vFlyerRetargets.end()) {
        m_vFlyerRetargets.emplace_back(flyer, 0);
        it = std::prev(m_vFlyerRetargets.end());
    }
    // The count goes up before the comparison, so a flyer gets exactly kFlyerRetargetLimit new
    // targets and the next request is refused. This ends the chain of landing and flying on.
    return ++it->second <= kFlyerRetargetLimit;
}

// ---- line-mark flyers ----------------------------------------------------------------------------

void PlayingGameScene::HightLightFlyDot(Node* flyer) {
    if (!flyer) return;
    // Runs each time a line-mark flyer arrives. The flyer either leaves its mark and goes, flies
    // on to another fruit and comes back here, or is removed when it has no target left.
    const int tag = flyer->getTag();
    const bool row = InTagRange(tag, board_tag::kRowMarkFlyer);
    const bool column = InTagRange(tag, board_tag::kColumnMarkFlyer);
    if (!row && !column) {
        flyer->removeFromParentAndCleanup(true);
        return;
    }
    const int c = tag - (row ? board_tag::kRowMarkFlyer : board_tag::kColumnMarkFlyer);
    std::array<bool, kBoardCells> pictures{};
    for (int k = 0; k < kBoardCells; ++k) pictures[static_cast<std::size_t>(k)] = PieceAt(k) != nullptr;
    // A target that has gone hands the mark to a neighbour; a column mark keeps to its row.
    const int cell = MarkFlyerLandingCell(c, row, pictures);
    Node* piece = cell >= 0 ? PieceAt(cell) : nullptr;
    const FruitData* record = piece ? FruitRecordOf(piece) : nullptr;
    const int colour = record ? FruitLinkColor(record->m_iType) : 0;
    // The mark settles only on a piece that is not being carried, has no highlight and links as a
    // colour from 1 to 6. A piece without a record gets colour 0 and so is passed over.
    if (piece && !piece->getActionByTag(board_tag::kCarryAction) &&
        !piece->getChildByTag(board_tag::kHighlight) && colour >= 1 && colour <= 6) {
        MusicPlayManager::instance()->PlaySoundEffect("Music/StripeFruitFlyingOver.mp3");
        BreakLockAndWrapper(piece, piece->getTag());
        PlayOnceAt("Moves_Arrow", piece->getPosition(), 2, Node::INVALID_TAG, 1);
        const int markTag = row ? board_tag::kRowMark : board_tag::kColumnMark;
        // A piece that already has this mark gets no second one, yet the flyer still ends here
        // with its sound and arrow.
        if (!piece->getChildByTag(markTag)) {
            piece->setLocalZOrder(0);
            AddLineMark(piece, markTag);
            if (row) {
                if (Node* mark = piece->getChildByTag(markTag)) mark->setPositionY(mark->getPositionY() - 2);
            }
            const int code = m_Cubes[cell].m_iType;
            if (IsPlainFruit(code)) {
                // The light follows the fruit's code, so code 3 takes HLight3.png, but a fruit
                // with a bomb number takes the bomb picture whatever its code.
                const std::string light = piece->getChildByTag(board_tag::kBombNumber)
                                              ? std::string("HLight_Bomb.png")
                                              : formatName64("HLight%d.png", code);
                if (Sprite* highlight = Sprite::createWithFileOrFrame(light)) {
                    highlight->setPosition(CentreOf(piece));
                    piece->addChild(highlight, 1, board_tag::kFlyDotLight);
                }
            }
            // A key carrier keeps no line mark: both kinds come off at once, including the one
            // just added.
            if (code == ElementKeyCarrier) {
                piece->removeChildByTag(board_tag::kRowMark);
                piece->removeChildByTag(board_tag::kColumnMark);
            }
        }
        flyer->removeFromParentAndCleanup(true);
        return;
    }
    // kBoardCells is the first number outside the board, so it stands for "no target" once the
    // retargets are used up, and the check below then removes the flyer.
    const int t = FlyerMayRetarget(flyer) ? GetFlyDotNum() : kBoardCells;
    Node* target = IsBoardCell(t) ? PieceAt(t) : nullptr;
    if (!target) {
        flyer->removeFromParentAndCleanup(true);
        return;
    }
    // The new target must be in the tag before the flight starts: ReadFlyDotBoard uses it to keep
    // other flyers off that fruit, and the landing reads its cell from it.
    flyer->setTag((row ? board_tag::kRowMarkFlyer : board_tag::kColumnMarkFlyer) + t);
    MusicPlayManager::instance()->PlaySoundEffect("Music/StripeFruitFlying.mp3");
    Action* again = Sequence::create(MoveTo::create(0.4f, target->getPosition()),
                                     CallFuncN::create([this](Node* n) { HightLightFlyDot(n); }));
    again->setTag(board_tag::kFlyerGoAction);
    flyer->runAction(again);
}

// ---- the energy circle ---------------------------------------------------------------------------

void PlayingGameScene::ColorBallFlyItself(Vec2 from, int value) {
    Armature* flyer = Armature::create("BeeEnergy");
    if (!flyer) return;
    flyer->setPosition(from);
    if (value <= 9) flyer->setScale(0.7f);
    // The energy value travels as the node's tag, and LightRemoveItself reads it back on arrival.
    addChild(flyer, 2, value);
    KeepMeterFlyer(flyer, "energy");
    flyer->getAnimation()->playWithIndex(4);
    const Vec2 to = EnergyCirclePoint();
    flyer->runAction(Sequence::create(MoveTo::create(EnergyFlyerDuration(from, to), to),
                                      CallFuncN::create([this](Node* n) { LightRemoveItself(n); })));
}

void PlayingGameScene::LightRemoveItself(Node* flyer) {
    if (!flyer) return;
    // The tag is read before the removal, since the flyer may be destroyed by it.
    const int value = flyer->getTag();
    flyer->removeFromParentAndCleanup(true);
    const bool tutorialHold = m_iCurrentLevel == 4 && m_iTipStepsLeft == 2;
    const EnergyArrival arrival = ArriveAtEnergyCircle(m_iEnergyNum, value, m_iTurnBlastNum, tutorialHold);
    // The new energy is stored before any animation starts, because ColorBallProgressTo reads the
    // member later to decide how far the circle rises again.
    m_iEnergyNum = arrival.energy;
    switch (arrival.fill) {
        case EnergyFill::Rising:
            // A rise or drain in progress is left to finish. The energy itself is already counted,
            // so an arrival after that animation draws the up-to-date level.
            if (m_pEnergyCircle && !m_pEnergyCircle->getActionByTag(board_tag::kFlyerGoAction)) {
                Action* rise = ProgressTo::create(0.3f, static_cast<float>(m_iEnergyNum));
                rise->setTag(board_tag::kFlyerGoAction);
                m_pEnergyCircle->runAction(rise);
            }
            if (m_pEnergyArmature) m_pEnergyArmature->getAnimation()->playWithIndex(0);
            return;
        case EnergyFill::HeldForTutorial:
            if (m_pEnergyCircle) m_pEnergyCircle->runAction(ProgressTo::create(0.2f, 100));
            if (m_pEnergyArmature) m_pEnergyArmature->getAnimation()->playWithIndex(1);
            return;
        case EnergyFill::Full:
            break;
    }
    if (m_pEnergyCircle) {
        // A rise still running would write the percentage at the same time as the drain, so it is
        // stopped first. The shared tag on the new sequence then keeps later arrivals from
        // starting a rise until the drain is over.
        m_pEnergyCircle->stopAllActions();
        Action* full = Sequence::create(ProgressTo::create(0.2f, 100), ProgressTo::create(1.0f, 0),
                                        CallFuncN::create([this](Node* n) { ColorBallProgressTo(n); }));
        full->setTag(board_tag::kFlyerGoAction);
        m_pEnergyCircle->runAction(full);
    }
    if (m_pEnergyArmature) m_pEnergyArmature->getAnimation()->playWithIndex(1);
    // The circle fills and drains in either case, but the colour ball is sent only while the level
    // is not over and m_iBlastTime is 0.
    if (m_iBlastTime == 0 && m_iLevelOver == 0) {
        scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::CreateColorBallFly),
                     ColorBallFlyDelay(m_iColorBallCount, ColorBallPairNow()));
    }
}

void PlayingGameScene::ColorBallProgressTo(Node* circle) {
    // The energy is read when the drain ends, not when it began, so whatever arrived during those
    // 1.2 seconds shows in this rise.
    if (circle) circle->runAction(ProgressTo::create(0.3f, static_cast<float>(m_iEnergyNum)));
}

// Shows a full circle draining and sends the colour ball without touching m_iEnergyNum, so the
// stored energy is the same afterwards.
void PlayingGameScene::EnergyTutorialFill() {
    if (m_pEnergyCircle) {
        Action* fill = Sequence::create(ProgressTo::create(0.1f, 100), ProgressTo::create(1.0f, 0));
        fill->setTag(board_tag::kFlyerGoAction);
        m_pEnergyCircle->runAction(fill);
    }
    if (m_pEnergyArmature) m_pEnergyArmature->getAnimation()->playWithIndex(1);
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::CreateColorBallFly), 0.1f);
}

void PlayingGameScene::CreateColorBallFly(float) {
    if (m_pEnergyArmature) m_pEnergyArmature->getAnimation()->playWithIndex(1);
    if (m_pGirl) m_pGirl->getAnimation()->play("good_2");
    int t = GetFlyDotNum();
    // At this tutorial step the chosen fruit is replaced by fixed cell 51.
    if (m_iCurrentLevel == 2 && m_iTipStepsLeft == 1) t = 51;
    if (!IsBoardCell(t)) return;  // nothing to turn: the energy is spent
    MusicPlayManager::instance()->PlaySoundEffect("Music/lighting_fly.mp3");
    Node* piece = PieceAt(t);
    if (!piece) {
        // A chosen cell without a picture is tried again after 0.6 seconds, with a new choice each
        // time. The counter is shared with LaunchBeeMaker and goes back to 0 once either finds a
        // piece, so the waiting cannot go on for ever.
        if (++m_iMakerWaits <= kMakerWaitLimit)
            scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::CreateColorBallFly), 0.6f);
        return;
    }
    m_iMakerWaits = 0;
    GlobalData* data = GlobalData::instance();
    data->SetLevelCountResult(LevelCountCreatColorBall,
                              data->GetLevelCountResult(LevelCountCreatColorBall) + 1);
    Armature* flyer = Armature::create("BeeEnergy");
    if (!flyer) return;
    const Vec2 E = EnergyCirclePoint();
    const Vec2 P = piece->getPosition();
    flyer->setPosition(E);
    addChild(flyer, 2, board_tag::kMakerFlyer + t);
    KeepMeterFlyer(flyer, "colour ball");
    flyer->getAnimation()->playWithIndex(2);
    BezierConfig curve;
    // The curve swings out to the left and above the circle before dropping to the fruit. From
    // (600, 900) to a fruit at (200, 300) the control points are (500, 950) and (500, 625), the
    // second height being (950 + 300) / 2.
    curve.controlPoint_1 = Vec2(E.x - 100, E.y + 50);
    curve.controlPoint_2 = Vec2(E.x - 100, (E.y + 50 + P.y) / 2);
    curve.endPosition = P;
    // The two scalings last 0.8 + 0.4 = 1.2 seconds, the same as the curve, so the flyer is back
    // at normal size when it lands.
    flyer->runAction(Sequence::create(
        EaseOut::create(
            Spawn::create(BezierTo::create(1.2f, curve),
                          Sequence::create(ScaleTo::create(0.8f, 1.8f), ScaleTo::create(0.4f, 1.0f))),
            1.0f),
        CallFuncN::create([this](Node* n) { ColorBallFlyDot(n); })));
}

void PlayingGameScene::MakeColorBallPiece(Sprite* piece) {
    // The piece keeps its node, tag and place on the board. Only its frame changes, and the effect
    // added below supplies the visible ball.
    piece->setSpriteFrame("QV_EmptyCube.png");
    if (Armature* effect = Armature::create("SpecialElement_Effect")) {
        effect->setPosition(CentreOf(piece));
        piece->addChild(effect, 2, board_tag::kEffect);
        effect->getAnimation()->playWithIndex(0);
    }
    const int cell = piece->getTag();
    // The code is held both in the cube and in the piece's record, and ReadFlyDotBoard reads both,
    // so the two must change together.
    if (IsBoardCell(cell)) m_Cubes[cell].m_iType = ElementColorBall;
    if (FruitData* record = FruitRecordOf(piece)) record->m_iType = ElementColorBall;
}

void PlayingGameScene::ColorBallFlyDot(Node* flyer) {
    if (!flyer) return;
    const int c = MakerFlyerCell(flyer);
    // With exactly two colours in the level's list, painted eggs may not become colour balls.
    const bool onePair = m_vGenerate.size() == 2;
    // The target cell alone decides: a fruit of a board colour there takes the ball.
    if (IsBoardCell(c)) {
        if (Node* target = PieceAt(c)) {
            Sprite* piece = dynamic_cast<Sprite*>(target);
            const FruitData* record = FruitRecordOf(target);
            const int colour = record ? FruitLinkColor(record->m_iType) : 0;
            // The colour test applies only to a piece that has a record, so a sprite without one
            // is accepted here unless a carrying child rules it out.
            const bool refused = !piece || piece->getChildByTag(board_tag::kCarried) ||
                                 piece->getChildByTag(board_tag::kCarrierAnimation) ||
                                 (onePair && record && IsPaintedEgg(record->m_iType)) ||
                                 (record && (colour < 1 || colour > 6));
            if (refused) {
                ColorBallDotAgain(flyer);
                return;
            }
            flyer->removeFromParentAndCleanup(true);
            PlayOnceAt("BeeEnergy", piece->getPosition(), 1, Node::INVALID_TAG, 3);
            BreakLockAndWrapper(piece, piece->getTag());
            piece->removeChildByTag(board_tag::kBombNumber);
            piece->removeChildByTag(board_tag::kFlyDotLight);
            // The count is cleared along with the number removed above, so the new ball does not
            // inherit a running bomb.
            m_iBombCount[c] = -1;
            MusicPlayManager::instance()->PlaySoundEffect("Music/lighting_land.mp3");
            MakeColorBallPiece(piece);
            return;
        }
        // The target cell emptied: the fruit just before it takes the ball.
        if (c > 0) {
            // If cell 12 is empty, cell 11 is tried; cell 0 has nothing before it. This fallback
            // is stricter than the direct hit, since a record with a colour from 1 to 6 is
            // required.
            Sprite* before = dynamic_cast<Sprite*>(PieceAt(c - 1));
            const FruitData* record = before && !before->getChildByTag(board_tag::kCarrierAnimation)
                                          ? FruitRecordOf(before)
                                          : nullptr;
            if (record && !(onePair && IsPaintedEgg(record->m_iType))) {
                const int colour = FruitLinkColor(record->m_iType);
                if (colour >= 1 && colour <= 6) {
                    MakeColorBallPiece(before);
                    flyer->removeFromParentAndCleanup(true);
                    return;
                }
            }
        }
    }
    // Reached when the tag gives no board cell, or when the target is empty and the fruit before
    // it cannot take the ball.
    ColorBallDotAgain(flyer);
}

void PlayingGameScene::SendFlyerOn(Node* flyer, Node* target, int tag,
                                   const std::function<void(Node*)>& land) {
    const Vec2 from = flyer->getPosition();
    // The path starts where the flyer is now, not at the panel. The trail below uses the same aim
    // and duration, so it keeps pace with the flyer and removes itself at the end.
    const FlyerPath path = RetargetPath(from, target->getPosition(), m_iSwarmLaunched > 0);
    flyer->setRotation(path.rotation);
    flyer->setTag(tag);
    flyer->runAction(Sequence::create(MoveTo::create(path.duration, path.aim), CallFuncN::create(land)));
    if (ParticleSystemQuad* trail = ParticleSystemQuad::create("Rainbow_Particle_3.plist")) {
        trail->setPosition(from);
        addChild(trail, 3);
        trail->runAction(Sequence::create(MoveTo::create(path.duration, path.aim), RemoveSelf::create()));
    }
}

// Shared by both kinds of maker flyer when their fruit cannot be used. relaunch names the method
// that sends a new flyer later, while land is what this flyer calls at its next stop.
void PlayingGameScene::RetargetMakerFlyer(Node* flyer, const Selector& relaunch,
                                          const std::function<void(Node*)>& land) {
    if (!flyer) return;
    if (!FlyerMayRetarget(flyer)) {
        flyer->removeFromParentAndCleanup(true);  // kept in the air too long: nothing comes of it
        return;
    }
    const int t = GetFlyDotNum();
    Node* target = IsBoardCell(t) ? PieceAt(t) : nullptr;
    if (!target) {
        flyer->removeFromParentAndCleanup(true);
        // With no fruit to aim at, this flyer goes and a new one is tried after 1.5 seconds,
        // starting with a fresh retarget count. A flyer that has used up its retargets gets no
        // such successor.
        scheduleOnce(relaunch, 1.5f);
        return;
    }
    SendFlyerOn(flyer, target, board_tag::kMakerFlyer + t, land);
}

void PlayingGameScene::ColorBallDotAgain(Node* flyer) {
    RetargetMakerFlyer(flyer, SCHEDULE_SELECTOR(PlayingGameScene::CreateColorBallFly),
                       [this](Node* n) { ColorBallFlyDot(n); });
}

// ---- the bee board -----------------------------------------------------------------------------

void PlayingGameScene::InitBeeEnergyBar() {
    if (!m_pTopPanel) return;
    Sprite* bar = Sprite::createWithFileOrFrame("BatEnergy_Bar.png");
    if (!bar) return;
    m_pBeeEnergyBar = ProgressTimer::create(bar);
    if (!m_pBeeEnergyBar) return;
    m_pBeeEnergyBar->setType(ProgressTimer::Type::BAR);
    // The midpoint at x = 0 with a change rate of (1, 0) makes the bar grow from left to right at
    // its full height.
    m_pBeeEnergyBar->setMidpoint(Vec2(0, 1));
    m_pBeeEnergyBar->setBarChangeRate(Vec2(1, 0));
    m_pBeeEnergyBar->setPercentage(0);
    m_pBeeEnergyBar->setPosition(m_pTopPanel->getContentSize().width / 2 + 10, 4);
    m_pTopPanel->addChild(m_pBeeEnergyBar, 1);
}

void PlayingGameScene::BeeLightFly(Vec2 from) {
    Node* light = nullptr;
    // The swarm size also picks the look of the light: a plain frame below 4, the animated
    // armature from 4 up.
    if (m_iSwarmSize < 4) {
        if (Sprite* frame = Sprite::createWithFileOrFrame("BombFrame1.png")) {
            frame->setScale(0.7f);
            light = frame;
        }
    } else if (Armature* armature = Armature::create("BeeEnergy")) {
        armature->setScale(0.45f);
        armature->getAnimation()->playWithIndex(4);
        light = armature;
    }
    if (!light) return;
    light->setPosition(from);
    addChild(light, 2, board_tag::kBeeLight);
    KeepMeterFlyer(light, "bee light");
    const Vec2 to = BeeBoardPoint(-33);
    // The speed is constant at 320 units a second, so a light 480 units away takes 1.5 seconds.
    light->runAction(Sequence::create(MoveTo::create(from.distance(to) / 320.0f, to),
                                      CallFuncN::create([this](Node* n) { BeeLightRemoveItself(n); })));
}

int PlayingGameScene::UpdateBeeEnergyNum() {
    // One call counts one landed light. The stored count and the label change together, and the
    // percentage goes back to the caller to drive the bar.
    const BeeBoardCount counted = CountBeeLight(m_iBeeEnergyNum, m_iBeeEnergyNeed);
    m_iBeeEnergyNum = counted.count;
    if (m_pBeeEnergyLabel) m_pBeeEnergyLabel->setString(formatName64("%d", m_iBeeEnergyNum));
    return counted.percent;
}

void PlayingGameScene::BeeLightRemoveItself(Node* light) {
    if (!light) return;
    light->removeFromParentAndCleanup(true);
    const int percent = UpdateBeeEnergyNum();
    if (percent < 100) {
        if (m_pBeeEnergyBar && !m_pBeeEnergyBar->getActionByTag(board_tag::kFlyerGoAction)) {
            Action* rise = ProgressTo::create(0.3f, static_cast<float>(percent));
            rise->setTag(board_tag::kFlyerGoAction);
            m_pBeeEnergyBar->runAction(rise);
        }
        return;
    }
    if (m_pBeeEnergyBar) {
        // As with the energy circle, a running rise is stopped first and the tagged drain keeps
        // new rises away, here for 2.2 seconds.
        m_pBeeEnergyBar->stopAllActions();
        Action* empty = Sequence::create(ProgressTo::create(0.2f, 99), ProgressTo::create(2.0f, 0));
        empty->setTag(board_tag::kFlyerGoAction);
        m_pBeeEnergyBar->runAction(empty);
    }
    // The light is counted and the bar emptied before this test, so a level that is over with no
    // blast time, or an open dialog, holds back only the swarm.
    if ((m_iLevelOver != 0 && m_iBlastTime == 0) || getChildByTag(DialogTag)) return;
    // Set before any launch, since LaunchBeeMaker and SendFlyerOn read it to choose the flyer's
    // path, and the former its picture as well.
    m_iSwarmLaunched = 2;
    if (m_pGirl) m_pGirl->getAnimation()->play("wait_2");
    if (Armature* arrow = PlayOnceAt("Moves_Arrow", BeeBoardPoint(-33), 2, Node::INVALID_TAG, 1))
        arrow->setScale(0.8f);
    // Each full board starts with its own allowance of repeats.
    m_iSwarmRepeats = 0;
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::ActionZhuFireFly), 0.3f);
}

void PlayingGameScene::ActionZhuFireFly(float) {
    // While a pair of colour balls is at work the swarm comes again; a pair that never ends must
    // not keep it coming for ever.
    if (m_iColorBallCount >= 2 && m_iSwarmRepeats < kSwarmRepeatLimit) {
        // The first run is not counted, so one full board can bring the swarm at most
        // kSwarmRepeatLimit further times, 2.5 seconds apart.
        ++m_iSwarmRepeats;
        scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::ActionZhuFireFly), 2.5f);
    }
    MusicPlayManager::instance()->PlaySoundEffect("Music/StripeFruitFlying.mp3");
    // The board is read once for the whole swarm; each flyer then keeps the next off its fruit.
    FlyDotBoard view = ReadFlyDotBoard();
    for (int k = SwarmFlyers(m_iSwarmSize); k > 0; --k) LaunchBeeMaker(&view);
}

void PlayingGameScene::RocketFireFly(float) {
    // Sends a single flyer with a fresh reading of the board. The waits and the relaunch after a
    // failed retarget come through here, when a swarm's reading would be out of date.
    LaunchBeeMaker(nullptr);
}

// view is the swarm's shared reading of the board, changed here after each launch; null means a
// lone flyer that reads the board for itself.
void PlayingGameScene::LaunchBeeMaker(FlyDotBoard* view) {
    const int t = view ? ChooseFlyDot(*view, [] { return std::rand(); }) : GetFlyDotNum();
    if (!IsBoardCell(t)) return;
    Node* target = PieceAt(t);
    if (!target) {
        if (++m_iMakerWaits <= kMakerWaitLimit)
            scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::RocketFireFly), 2.0f);
        return;
    }
    m_iMakerWaits = 0;
    Sprite* flyer = Sprite::createWithFileOrFrame(m_iSwarmLaunched != 0 ? "FlyEnergy2.png" : "FlyEnergy.png");
    if (!flyer) return;
    const Vec2 S = BeeBoardPoint(-40);
    const FlyerPath path = RetargetPath(S, target->getPosition(), m_iSwarmLaunched > 0);
    flyer->setPosition(S);
    flyer->setScale(0.7f);
    flyer->setRotation(path.rotation);
    addChild(flyer, 2, board_tag::kMakerFlyer + t);
    KeepMeterFlyer(flyer, "bee maker");
    // The reading was taken before this flyer existed, so its target has to be marked by hand.
    // Without this the next flyer of the swarm could choose the same fruit.
    if (view) view->cells[static_cast<std::size_t>(t)].aimedAt = true;
    flyer->runAction(Sequence::create(MoveTo::create(path.duration, path.aim),
                                      CallFuncN::create([this](Node* n) { RocketFireFlyDot(n); })));
    if (ParticleSystemQuad* trail = ParticleSystemQuad::create(
            m_iSwarmLaunched != 0 ? "Rainbow_Particle_3.plist" : "Rainbow_Particle_6.plist")) {
        trail->setPosition(S);
        addChild(trail, 2);
        trail->runAction(Sequence::create(MoveTo::create(path.duration, path.aim), RemoveSelf::create()));
    }
    // Cleared only when a flyer has really set off; the early returns above leave it as it was.
    m_iHoneyMaySpread = 0;
}

void PlayingGameScene::RocketFireFlyDot(Node* flyer) {
    if (!flyer) return;
    const int c = MakerFlyerCell(flyer);
    Node* piece = IsBoardCell(c) ? PieceAt(c) : nullptr;
    // A piece being carried, highlighted or showing an effect is not turned, and the flyer looks
    // for another. The effect test also covers colour balls, as MakeColorBallPiece gives them that
    // child.
    if (!piece || piece->getActionByTag(board_tag::kCarryAction) ||
        piece->getChildByTag(board_tag::kHighlight) || piece->getChildByTag(board_tag::kEffect)) {
        RocketFireFlyDotAgain(flyer);
        return;
    }
    std::array<int, kBoardCells> codes{};
    std::array<bool, kBoardCells> pictures{};
    for (int k = 0; k < kBoardCells; ++k) {
        codes[static_cast<std::size_t>(k)] = m_Cubes[k].m_iType;
        pictures[static_cast<std::size_t>(k)] = PieceAt(k) != nullptr;
    }
    const bool onePair = m_vGenerate.size() == 2;
    // The landing rule works on plain copies of the codes and pictures and names the cell to turn,
    // so everything below uses landing.cell rather than the flyer's own target.
    const BeeMakerCell landing = BeeMakerLandingAt(c, codes, pictures, onePair);
    Sprite* bee =
        landing.landing == BeeMakerLanding::Turn ? dynamic_cast<Sprite*>(PieceAt(landing.cell)) : nullptr;
    const FruitData* record = bee ? FruitRecordOf(bee) : nullptr;
    if (!bee || (onePair && record && IsPaintedEgg(record->m_iType))) {
        RocketFireFlyDotAgain(flyer);
        return;
    }
    PlayOnceAt("Moves_Arrow", bee->getPosition(), 1, Node::INVALID_TAG, 1);
    // The bee keeps the colour the landing rule gives, so colour 4 takes Bee_4.png and the same 4
    // goes into the cube and the record below.
    bee->setSpriteFrame(formatName64("Bee_%d.png", landing.colour));
    // This opacity is what marks the piece as a bee for ReadFlyDotBoard, so it is more than a
    // matter of looks.
    bee->setOpacity(kBeeOpacity);
    bee->removeChildByTag(board_tag::kBombNumber);
    bee->removeChildByTag(board_tag::kEffect);
    m_iBombCount[landing.cell] = -1;
    if (IsBoardCell(bee->getTag())) m_Cubes[bee->getTag()].m_iType = landing.colour;
    if (FruitData* fruit = FruitRecordOf(bee)) fruit->m_iType = landing.colour;
    // The flyer goes only once the bee is made. The paths that give up above hand it to
    // RocketFireFlyDotAgain instead, which needs it alive.
    flyer->removeFromParentAndCleanup(true);
}

void PlayingGameScene::RocketFireFlyDotAgain(Node* flyer) {
    // A replacement comes through RocketFireFly, so it is one flyer and not a whole new swarm.
    RetargetMakerFlyer(flyer, SCHEDULE_SELECTOR(PlayingGameScene::RocketFireFly),
                       [this](Node* n) { RocketFireFlyDot(n); });
}
