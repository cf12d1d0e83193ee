// Bees and rockets: a cleared bee piece sends a bee that hops, curves to the cell the target
// rule picks and blasts it, looking for another cell when its own has gone; a fed colour obstacle
// launches rockets that blast a cross of five cells. The rules that need no scene (the target
// rule, a rocket's fall-back cells, the paths) are in bee_rules.h.
#include <algorithm>

#include "engine/action/actions.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/scene/particle_system.h"
#include "game/board/bee_rules.h"
#include "game/board/board_helpers.h"
#include "game/board/board_tags.h"
#include "game/board/playing_game_scene.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {

// A bee that has arrived this often without a hit gives up, whatever other bees did meanwhile
// (every launch starts the board's count of misses again).
constexpr int kBeeOwnArrivals = 12;
// A rocket that lands on a carried piece sends a new one on, at most this many times in a row.
constexpr int kRocketRelaunches = 8;

// A tag family takes kBoardCells consecutive numbers from its base, so the offset from the base is
// the cell. The upper end is excluded, which keeps that offset a valid index into a per-cell
// array.
bool InTagRange(int tag, int base) {
    return tag >= base && tag < base + kBoardCells;
}

// Asks for the running fall or carry action by tag, so the answer turns false by itself once that
// action ends or is stopped.
bool Moving(const Node* piece) {
    return piece->getActionByTag(board_tag::kFallAction) || piece->getActionByTag(board_tag::kCarryAction);
}

}  // namespace

// ---- the board as the target rule sees it -------------------------------------------------------

FlySnapshot PlayingGameScene::FlyTargetSnapshot() const {
    FlySnapshot board;
    // One walk over the layer's children finds every flyer, bee, rocket, ice picture and crack.
    for (const Node* child : getChildren()) {
        const int tag = child->getTag();
        for (int base : {board_tag::kMakerFlyer, board_tag::kBeeFlyer, board_tag::kRocketFlyer,
                         board_tag::kIce, board_tag::kCrack}) {
            if (!InTagRange(tag, base)) continue;
            // The range test above has passed, so the difference lies between 0 and kBoardCells -
            // 1.
            FlyCell& cell = board.cells[static_cast<std::size_t>(tag - base)];
            if (base == board_tag::kIce)
                cell.ice = true;
            else if (base == board_tag::kCrack)
                cell.crackedCoconut = true;
            else
                cell.aimed = true;
            // A rocket sets both aimed and rocketAimed, while a maker flyer or a bee sets aimed
            // alone, so the target rule can tell them apart.
            if (base == board_tag::kRocketFlyer) cell.rocketAimed = true;
        }
    }
    // State, code and bomb count are copied for an empty cell too. What follows needs a piece, so
    // without one sprite and the piece flags keep their defaults.
    for (int c = 0; c < kBoardCells; ++c) {
        FlyCell& cell = board.cells[static_cast<std::size_t>(c)];
        cell.state = m_Cubes[c].m_iState;
        cell.code = m_Cubes[c].m_iType;
        cell.bombCount = m_iBombCount[static_cast<std::size_t>(c)];
        const Node* piece = PieceAt(c);
        if (!piece) continue;
        cell.sprite = true;
        cell.carried = piece->getActionByTag(board_tag::kCarryAction) != nullptr;
        cell.lock = piece->getChildByTag(board_tag::kLock) != nullptr;
        cell.wrapper = piece->getChildByTag(board_tag::kWrapper) != nullptr;
        cell.highlight = piece->getChildByTag(board_tag::kHighlight) != nullptr;
        cell.lineMark =
            piece->getChildByTag(board_tag::kRowMark) || piece->getChildByTag(board_tag::kColumnMark);
        // The piece's opacity itself is the marker here. Code that changes a piece's opacity
        // therefore also changes what the target rule sees.
        cell.bee = piece->getOpacity() == kBeeOpacity;
    }
    // The target list holds pairs with the kind at the even index, so half its length is the
    // number of slots. Eight entries with a count of 8 give min(4, 4, 3) = 3 slots; a count of 4
    // gives 2.
    board.targetSlots = std::min({m_iTargetIntCount / 2, static_cast<int>(m_vTargetList.size() / 2), 3});
    for (int k = 0; k < board.targetSlots; ++k) {
        board.targetKind[static_cast<std::size_t>(k)] = m_vTargetList[static_cast<std::size_t>(2 * k)];
        // The remaining amounts have one entry per slot, so the index here is k and not 2 * k.
        board.targetLeft[static_cast<std::size_t>(k)] = m_iTargetLeft[k];
    }
    board.scoreGoal = m_LevelData.m_iScoreGoal != 0;
    return board;
}

// Takes a fresh snapshot on each call, so a bee or rocket added a moment ago already counts as
// aimed at its cell.
int PlayingGameScene::MagicGetFlyDotNum() {
    return ChooseFlyTarget(FlyTargetSnapshot());
}

// Returns borrowed pointers to the layer's children, and an empty list when no bee is up. Use them
// before anything removes the bees.
std::vector<Node*> PlayingGameScene::BeesInFlight() const {
    std::vector<Node*> bees;
    for (Node* child : getChildren()) {
        const Armature* armature = dynamic_cast<const Armature*>(child);
        if (armature && armature->getArmatureName() == "BeeAnimation" &&
            InTagRange(child->getTag(), board_tag::kBeeFlyer))
            bees.push_back(child);
    }
    return bees;
}

// The landing burst in RocketFlyOver plays the same armature under INVALID_TAG, so the name is not
// enough: the tag range is what singles out a rocket in flight.
std::vector<Node*> PlayingGameScene::RocketsInFlight() const {
    std::vector<Node*> rockets;
    for (Node* child : getChildren()) {
        const Armature* armature = dynamic_cast<const Armature*>(child);
        if (armature && armature->getArmatureName() == "ColorObstacleAnimation" &&
            InTagRange(child->getTag(), board_tag::kRocketFlyer))
            rockets.push_back(child);
    }
    return rockets;
}

// ---- bees -------------------------------------------------------------------------------------

void PlayingGameScene::createBeeFly(Vec2 position, int code) {
    if (code == 0) return;
    const int t = MagicGetFlyDotNum();
    // Reset before the target is looked up, so even a call that finds no cell and sends no bee
    // clears the shared count.
    m_iBeeMissNum = 0;
    Node* target = PieceAt(t);
    if (!target) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/Bee_Flying.mp3");
    ColorBallFlyItself(position, 10);
    Armature* bee = Armature::create("BeeAnimation");
    if (!bee) return;
    bee->setPosition(position);
    // The tag carries the target cell. FlyTargetSnapshot reads it to see the cell as taken, and
    // BeeFlyingOverUpdate reads it on arrival to know what to blast.
    addChild(bee, 2, board_tag::kBeeFlyer + t);
    // Colour codes start at 1 and movements at 0, so code 3 plays movement 2. A colour ball takes
    // the chain's colour instead, raised to at least 1 so that the index cannot go below 0.
    bee->getAnimation()->playWithIndex(code == ElementColorBall ? std::max(1, m_iChainColor) - 1 : code - 1);

    const Vec2 T = CellCentre(t);
    const BeeHop hop = BeeFirstHop(position, T);
    // A negative x scale faces right. RetryBeeFlight relies on the same convention when it decides
    // whether to turn the bee.
    if (hop.facesRight) bee->setScaleX(-1);
    BezierConfig curve;
    curve.controlPoint_1 = hop.point;
    // The second control point keeps the hop's x and lies halfway to the target's height: a hop at
    // y 300 and a target at y 100 give 200. The bee thus leaves the hop point vertically and bends
    // across later.
    curve.controlPoint_2 = Vec2(hop.point.x, (T.y + hop.point.y) / 2);
    curve.endPosition = T;
    const bool turnRight = T.x > hop.point.x;
    // Hop, hover, turn, curve, arrival. The turn waits for the end of the hover because the target
    // may lie on the other side of the hop point than of the start. An ease rate of 1 leaves the
    // curve's timing even.
    bee->runAction(
        Sequence::create(MoveTo::create(0.3f, hop.point), DelayTime::create(0.25f),
                         CallFuncN::create([this, turnRight](Node* n) {
                             if (turnRight)
                                 BeeFlyingBodyRotateReverse(n);
                             else
                                 BeeFlyingBodyRotate(n);
                         }),
                         EaseOut::create(BezierTo::create(BeeCurveSeconds(hop.point, T), curve), 1.0f),
                         CallFuncN::create([this](Node* n) { BeeFlyingOverUpdate(n); })));
    // A bee in the air may still win the level.
    HoldOutOfMovesLoss();
}

void PlayingGameScene::BeeFlyingBodyRotate(Node* bee) {
    if (bee) bee->setScaleX(1);
}

void PlayingGameScene::BeeFlyingBodyRotateReverse(Node* bee) {
    if (bee) bee->setScaleX(-1);
}

void PlayingGameScene::BeeFlyingOverUpdate(Node* bee) {
    if (!bee) return;
    // The count is shared by the bees on the board. Five missed arrivals bring it to 5, so the
    // sixth arrival gives up and starts the count again at 0.
    if (m_iBeeMissNum > 4) {
        m_iBeeMissNum = 0;
        BeeGivesUp(bee);
        return;
    }
    ++m_iBeeMissNum;
    const int tag = bee->getTag();
    // A tag below the bee range names no cell, so the bee goes without a blast and without a
    // refill being scheduled.
    if (tag < board_tag::kBeeFlyer) {
        bee->removeFromParent();
        return;
    }
    // A tag past the range becomes kBoardCells, one beyond the last cell, which is meant to find
    // no piece and so lead to a retry. The null test comes first below, so m_Cubes is not indexed
    // with it.
    const int t = tag < board_tag::kBeeFlyer + kBoardCells ? tag - board_tag::kBeeFlyer : kBoardCells;
    Node* target = PieceAt(t);
    // The bee looks again when the cell is empty, its piece is falling or carried, it holds a
    // colour ball, or a hit effect still plays there.
    const bool retry = !target || Moving(target) || m_Cubes[t].m_iType == ElementColorBall ||
                       getChildByTag(board_tag::kHitEffect + t);
    if (retry) {
        // The node's user value counts this bee's own missed arrivals. The eleventh miss still
        // leads to another look, the twelfth ends the bee.
        bee->setUserValue(bee->getUserValue() + 1);
        if (bee->getUserValue() >= kBeeOwnArrivals) {
            BeeGivesUp(bee);
            return;
        }
        // Position and facing are taken once and handed through the whole search, since the bee
        // hovers in place until RetryBeeFlight finds a cell.
        const Vec2 from = bee->getPosition();
        const int facing = bee->getScaleX() < 0 ? -1 : 1;
        bee->stopAllActions();
        bee->runAction(Sequence::create(
            DelayTime::create(0.3f),
            CallFuncN::create([this, from, facing](Node* n) { RetryBeeFlight(n, 0, from, facing); })));
        return;
    }

    MusicPlayManager::instance()->PlaySoundEffect("Music/Bee_Bow.mp3");
    ArmatureDataManager::instance().addArmatureFileInfo("Export/BeeBlast0.png", "Export/BeeBlast0.plist",
                                                        "Export/BeeBlast.ExportJson");
    PlayOnceAt("BeeBlast", CellCentre(t), 3, Node::INVALID_TAG, 1);
    // The bee leaves the layer before the piece is cut, so its tag no longer marks the cell as
    // aimed. The pointer must not be used after this line.
    bee->removeFromParent();
    RemoveCrossBar(t);
    FruitCutedBow(target);
    if (m_iLevelOver == 0) ++m_iQuestTally[MissionQuestBees];
    // Cancelling first restarts the wait, so several hits close together lead to one call 0.3 s
    // after the last of them. SetStartDrop below is restarted likewise and comes 0.1 s later.
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::Set_Drop_Flag));
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::Set_Drop_Flag), 0.3f);
    // Takes back the increment made on this arrival, so a hit leaves the shared count where it
    // was: 3 became 4 and returns to 3, and 0 became 1 and returns to 0.
    m_iBeeMissNum = m_iBeeMissNum < 2 ? 0 : m_iBeeMissNum - 1;
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::SetStartDrop));
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::SetStartDrop), 0.4f);
}

void PlayingGameScene::RetryBeeFlight(Node* bee, int retries, Vec2 from, int facing) {
    if (!dynamic_cast<Armature*>(bee)) return;
    // Here retries counts looks that found no piece, not arrivals. Looks 0 to 5 may each end in a
    // hover; the next call gives up. A later miss starts a new search from 0.
    if (retries >= 6) {
        BeeGivesUp(bee);
        return;
    }
    // The bee still wears its old tag during this choice, so its former cell counts as aimed.
    const int t = MagicGetFlyDotNum();
    bee->stopAllActions();
    if (!PieceAt(t)) {
        bee->runAction(Sequence::create(DelayTime::create(BeeHoverSeconds(std::rand())),
                                        CallFuncN::create([this, retries, from, facing](Node* n) {
                                            RetryBeeFlight(n, retries + 1, from, facing);
                                        })));
        return;
    }
    MusicPlayManager::instance()->PlaySoundEffect("Music/Bee_Flying.mp3");
    const Vec2 T = CellCentre(t);
    // Facing 1 means looking left. With facing 1, a start at x 100 and a target at x 300 the bee
    // is mirrored; a target straight above or below leaves it as it is.
    if ((facing == 1 && T.x > from.x) || (facing == -1 && T.x < from.x)) bee->setScaleX(-bee->getScaleX());
    // Must be set before the arrival handler runs, as the handler blasts the cell named by the
    // tag.
    bee->setTag(board_tag::kBeeFlyer + t);
    bee->runAction(Sequence::create(MoveTo::create(BeeRetrySeconds(from, T), T),
                                    CallFuncN::create([this](Node* n) { BeeFlyingOverUpdate(n); })));
}

// Schedules the same two steps as a hit, so the board goes on although nothing was blasted.
void PlayingGameScene::BeeGivesUp(Node* bee) {
    bee->removeFromParent();
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::Set_Drop_Flag), 0.3f);
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::SetStartDrop), 0.4f);
}


// ---- rockets ----------------------------------------------------------------------------------

void PlayingGameScene::ColorCreateRocket(Node* obstacle) {
    if (!obstacle) return;
    const int anchor = obstacle->getTag();
    const int code = IsBoardCell(anchor) ? m_Cubes[anchor].m_iType : 0;
    if (code != ElementColorObstacleSmall && code != ElementColorObstacleBig) {
        ColorObstaleRemoveItself(obstacle);
        return;
    }
    const bool small = code == ElementColorObstacleSmall;
    const Vec2 from = CellCentre(anchor) + (small ? Vec2(30, 5) : Vec2(0, 55));
    // The targets are chosen now, one after another, and each rocket's tag is on the layer before
    // the next choice. The order only delays the start.
    for (int order = 0; order < (small ? 4 : 6); ++order) CreateRocket(order, from);
    // The last small rocket starts after 1.5 s and the last big one after 2.5 s, so in both cases
    // the obstacle stays 0.7 s longer.
    obstacle->runAction(
        Sequence::create(DelayTime::create(small ? 2.2f : 3.2f),
                         CallFuncN::create([this](Node* n) { ColorObstaleRemoveItself(n); })));
    // Played directly because the schedule below first fires after 0.5 s. That interval matches
    // the gap between two rockets.
    CreateRocketSoundCall(0);
    schedule(SCHEDULE_SELECTOR(PlayingGameScene::CreateRocketSoundCall), 0.5f);
}

void PlayingGameScene::CreateRocketSoundCall(float dt) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/BoomBox_Launch.mp3");
}

void PlayingGameScene::CreateRocket(int order, Vec2 from) {
    LaunchRocket(order, from);
}

Node* PlayingGameScene::LaunchRocket(int order, Vec2 from) {
    // One snapshot serves both the choice and its fall-back, so the two rules judge the same
    // board.
    const FlySnapshot board = FlyTargetSnapshot();
    const int c = RocketTargetCell(board, ChooseFlyTarget(board));
    Node* target = PieceAt(c);
    if (!target) return nullptr;
    Armature* rocket = Armature::create("ColorObstacleAnimation");
    if (!rocket) return nullptr;
    const Vec2 start = from + Vec2(0, 10);
    rocket->setPosition(start);
    rocket->setOpacity(0);
    rocket->setAnchorPoint(Vec2(0.5f, 0.4f));
    // Added at once though still invisible, so the tag reserves the cell while the rocket waits
    // for its turn.
    addChild(rocket, 4, board_tag::kRocketFlyer + c);
    rocket->getAnimation()->playWithIndex(4);

    // Aims at where the piece is now, which can differ from the cell's centre while the piece
    // moves.
    const RocketCurve path = RocketCurveOf(from, target->getPosition(), std::rand());
    BezierConfig curve;
    curve.controlPoint_1 = path.control1;
    curve.controlPoint_2 = path.control2;
    curve.endPosition = path.end;
    const float wait = 0.5f * static_cast<float>(order);
    rocket->runAction(Sequence::create(
        DelayTime::create(wait), FadeTo::create(0.1f, 255),
        Spawn::create(BezierTo::create(1.1f, curve),
                      Sequence::create(RotateTo::create(0.3f, 0), RotateTo::create(0.3f, path.angle))),
        CallFuncN::create([this](Node* n) { RocketFlyOver(n); })));

    // The trail is a separate node that copies the flight. Its delay is the rocket's wait plus the
    // 0.1 s fade, so change both sequences together. Without the particle file the rocket flies
    // alone.
    if (ParticleSystemQuad* trail = ParticleSystemQuad::create("ColorObstacle_Particle.plist")) {
        trail->setPosition(start);
        trail->setAutoRemoveOnFinish(true);
        addChild(trail, 3);
        trail->runAction(Sequence::create(DelayTime::create(wait + 0.1f), BezierTo::create(1.1f, curve),
                                          RemoveSelf::create()));
    }
    return rocket;
}

void PlayingGameScene::RocketFlyOver(Node* rocket) {
    if (!rocket) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/BoomBox_Rocket.mp3");
    const int c = rocket->getTag() - board_tag::kRocketFlyer;
    if (!IsBoardCell(c)) {
        rocket->removeFromParent();
        return;
    }
    if (Node* target = PieceAt(c)) {
        if (target->getActionByTag(board_tag::kCarryAction)) {
            // The number of relaunches travels in the user value: the first rocket has 0, its
            // successor 1, and one that carries 8 sends no more.
            if (rocket->getUserValue() < kRocketRelaunches) {
                // The old rocket is still on the layer here, so the new choice sees this cell as
                // aimed. Order 0 means the successor starts without a wait.
                if (Node* next = LaunchRocket(0, target->getPosition()))
                    next->setUserValue(rocket->getUserValue() + 1);
            }
        } else {
            PlayOnceAt("ColorObstacleAnimation", target->getPosition(), 4, Node::INVALID_TAG, 5);
            FruitCutedBow(target);
        }
    }
    // The piece is looked up at its turn, not collected beforehand, because an earlier cut may
    // have changed the board.
    for (int n : RocketCrossCells(c))
        if (Node* piece = PieceAt(n)) FruitCutedBow(piece);
    rocket->removeFromParent();
    // The cells blasted after the obstacle has gone are refilled too, once no finger is down.
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::Set_Drop_Flag));
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::Set_Drop_Flag), 0.3f);
}
