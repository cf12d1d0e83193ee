// The colour ball: a ball cleared by a chain or an effect goes off. On its own it recolours its
// neighbours to its colour and shoots rays at every piece of that colour, which are cleared
// together at the finale. When two balls go off in one turn the first flies into the second:
// met (closer than 90 units), they clear the whole board; otherwise the second one shoots at
// every coloured piece. The reset of the balls' state comes once nothing works on them.
#include <algorithm>
#include <cstdlib>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/director/director.h"
#include "engine/director/scheduler.h"
#include "engine/scene/sprite.h"
#include "game/board/board_helpers.h"
#include "game/board/board_tags.h"
#include "game/board/colour_ball_rules.h"
#include "game/board/playing_game_scene.h"
#include "game/level_dialogs/show_level_time.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/shake_action.h"

using namespace engine;

namespace {

// How often the ball's state is looked at while it might wait on nothing.
constexpr float kWatchEvery = 0.5f;
// A reset held by a road roll, butterflies or another ball asks again this much later, and at
// most this often: by then a roll or a ball has long finished, so the board takes touches again.
constexpr float kResetAgain = 0.3f;
constexpr int kMaxResetWaits = 100;

// Adds a finale mark to a piece: a picture at its centre, tag 222, found by its name.
void AddColourBallMark(Node* piece, const std::string& picture, int z) {
    Sprite* mark = Sprite::createWithFileOrFrame(picture);
    if (!mark) return;
    mark->setName(board_tag::kColourBallMarkName);
    mark->setPosition(CentreOf(piece));
    piece->addChild(mark, z, board_tag::kColourBallMark);
}

// Takes every finale mark off a piece; true when it carried one.
bool TakeColourBallMarks(Node* piece) {
    bool marked = false;
    while (Node* mark = piece->getChildByName(board_tag::kColourBallMarkName)) {
        mark->removeFromParent();
        marked = true;
    }
    return marked;
}

}  // namespace

// ---- setting off -----------------------------------------------------------------------------

bool PlayingGameScene::ColorBallSequenceRuns(const Node* ball) const {
    const Action* sequence = ball->getActionByTag(board_tag::kColourBallSequenceAction);
    return sequence && !sequence->isDone();
}

void PlayingGameScene::SetOffColorBall(Node* ball, int cell, bool highlighted) {
    if (ball->getActionByTag(board_tag::kColourBallSetOffAction)) {
        // Set off already: left alone while it works, taken off the board once it has.
        if (ColorBallSequenceRuns(ball)) return;
        const bool own = m_Cubes[cell].m_pSprite.get() == ball;
        RemovePiece(ball);
        if (own) EmptyCell(cell);
        return;
    }
    ++m_iColorBallCount;
    AddColourBallMark(ball, "InvisibleGrid.png", 2);
    if (m_iColorBallCount > 1) m_iColorBallPair = cell;
    for (int& slot : m_iColorBallCells) {
        if (slot >= 0) continue;
        slot = cell;
        break;
    }
    Action* turn = RepeatForever::create(RotateTo::create(5.0f, 0));
    turn->setTag(board_tag::kColourBallSetOffAction);
    ball->runAction(turn);
    ball->setLocalZOrder(2);
    m_iColorBallColor = highlighted && m_iChainColor >= 1 && m_iChainColor <= 6 ? m_iChainColor : m_iEnergyColor;
    PostponeOutOfMoves(2.0f);

    // A clear of the chain still waiting for the ball (it shares the tag) would be taken for the
    // ball's own sequence: the ball is set off now, so it goes.
    ball->stopActionByTag(board_tag::kColourBallSequenceAction);
    const float wait = static_cast<float>(colour_ball::BusyNeighbours(m_Model, cell)) * 0.12f;
    Action* sequence = Sequence::create(
        ScaleTo::create(0.2f, 2.0f), DelayTime::create(0.2f),
        ScaleTo::create(0.2f, m_iColorBallCount >= 2 ? 1.3f : 1.2f),
        CallFuncN::create([this](Node* n) { ColorToSameType(n); }), DelayTime::create(wait),
        CallFuncN::create([this](Node* n) { ShootLightType(n); }));
    sequence->setTag(board_tag::kColourBallSequenceAction);
    ball->runAction(sequence);
    if (!isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::ColorBallWatch)))
        schedule(SCHEDULE_SELECTOR(PlayingGameScene::ColorBallWatch), kWatchEvery);
}

// The out-of-moves end waits for a ball at work: it may win the level yet. A bomb's loss stands
// whatever works on the board.
void PlayingGameScene::PostponeOutOfMoves(float seconds) {
    if (!isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::MovesZeroToOver)) ||
        GlobalData::instance()->GetFailType() != FailMoves)
        return;
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::MovesZeroToOver));
    m_iLevelOver = 0;
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::CheckTargetOver), seconds);
}

// ---- the first step: recolouring the neighbours ------------------------------------------------

bool PlayingGameScene::IsOtherThanPairBall(const Node* ball) const {
    if (m_iColorBallPair < 0) return false;
    return ball->getTag() != m_iColorBallPair % colour_ball::kMetMark;
}

void PlayingGameScene::FlyIntoPairBall(Node* ball, float seconds) {
    ball->stopActionByTag(board_tag::kColourBallSequenceAction);
    const int pairCell = m_iColorBallPair % colour_ball::kMetMark;
    Action* flight = Sequence::create(MoveTo::create(seconds, CellCentre(pairCell)),
                                      CallFuncN::create([this](Node* n) { ColorBallDoubleEffect(n); }));
    flight->setTag(board_tag::kColourBallSequenceAction);
    ball->runAction(flight);
    AddParticleAt(ball, "Rainbow_Particle_3.plist", CentreOf(ball), 3);
}

void PlayingGameScene::ColorToSameType(Node* ball) {
    if (!ball) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/lighting_start.mp3");
    if (IsOtherThanPairBall(ball)) {
        if (m_iColorBallPair < colour_ball::kMetMark &&
            colour_ball::BallsMeet(ball->getPosition(), CellCentre(m_iColorBallPair)))
            m_iColorBallPair += colour_ball::kMetMark;
        FlyIntoPairBall(ball, 0.3f);
        return;
    }
    // A level that hatches one kind only leaves its pieces as they are.
    if (m_vGenerate.size() == 2) return;
    if (auto* effect = dynamic_cast<Armature*>(ball->getChildByTag(board_tag::kEffect)))
        effect->getAnimation()->playWithIndex(1);
    if (m_iColorBallColor == 0) return;
    int k = 0;
    for (int cell : colour_ball::RecolourCells(ball->getTag())) {
        Node* piece = PieceAt(cell);
        FruitData* fruit = FruitRecordOf(piece);
        if (!fruit || !IsPlainFruit(fruit->m_iType)) continue;
        fruit->m_iType = m_iColorBallColor;
        piece->runAction(Sequence::create(DelayTime::create(static_cast<float>(k) * 0.1f),
                                          ScaleTo::create(0.2f, 1.15f), ScaleTo::create(0.15f, 1.0f),
                                          CallFuncN::create([this](Node* n) { ColorChangeSameType(n); })));
        ++k;
    }
}

void PlayingGameScene::ColorChangeSameType(Node* piece) {
    const int colour = m_iColorBallColor;
    if (!piece || colour == 0) return;
    const int cell = piece->getTag();
    // A piece cleared or moved meanwhile is no longer the ball's neighbour.
    if (!IsBoardCell(cell) || PieceAt(cell) != piece) return;
    m_Cubes[cell].m_iType = colour;
    if (colour < 1 || colour > 6) return;
    if (auto* sprite = dynamic_cast<Sprite*>(piece)) sprite->setSpriteFrame(formatName64("Fruit%d.png", colour));
    if (FruitData* fruit = FruitRecordOf(piece)) fruit->m_iType = colour;
    piece->removeChildByTag(board_tag::kHighlight);
    piece->removeChildByTag(board_tag::kFlyDotLight);
    AddColourBallMark(piece, formatName64("HLight%d.png", colour), 1);
}

// ---- the second step: the rays ---------------------------------------------------------------

void PlayingGameScene::ShootLightType(Node* ball) {
    if (!ball) return;
    if (IsOtherThanPairBall(ball)) {
        MusicPlayManager::instance()->PlaySoundEffect("Music/lighting_fly.mp3");
        FlyIntoPairBall(ball, 0.4f);
        return;
    }
    if (m_iColorBallPair >= colour_ball::kMetMark) {
        m_iColorBallPair -= colour_ball::kMetMark;
        ColorBallBowAllScreen(ball, m_iColorBallPair);
        return;
    }
    m_iRaySoundId = MusicPlayManager::instance()->PlaySoundEffect("Music/lighting_run.mp3");
    if (auto* effect = dynamic_cast<Armature*>(ball->getChildByTag(board_tag::kEffect)))
        effect->getAnimation()->playWithIndex(2);
    m_iRefillIdle = 1;

    const bool pair = m_iColorBallPair >= 0;
    const Vec2 from = ball->getPosition();
    int rays = 0;
    for (int cell = 0; cell < kBoardCells; ++cell) {
        Node* piece = PieceAt(cell);
        if (!piece || getChildByTag(board_tag::kColourBallRay + cell)) continue;
        const FruitData* fruit = FruitRecordOf(piece);
        if (!fruit || !colour_ball::IsRayTarget(fruit->m_iType, m_iColorBallColor, pair)) continue;
        // Without its armature a ray still reaches its piece.
        Armature* armature = Armature::create("SpecialRay");
        Node* ray = armature ? static_cast<Node*>(armature) : Node::create();
        ray->setPosition(from);
        ray->setAnchorPoint(Vec2(0.05f, 0.5f));
        addChild(ray, 1, board_tag::kColourBallRay + cell);
        const int index = colour_ball::RayColourIndex(fruit->m_iType);
        ray->setUserValue(index >= 0 ? index : std::rand() % 6);
        if (armature) {
            armature->getAnimation()->setMovementEventCallFunc(
                [this](Armature* a, MovementEventType type, const std::string& id) {
                    ArmatureRemoveItself(a, type, id);
                });
        }
        const colour_ball::RayShape shape = colour_ball::RayShapeBetween(from, piece->getPosition());
        ray->setRotation(shape.rotation);
        ray->setScaleX(shape.scaleX);
        ray->runAction(Sequence::create(DelayTime::create(static_cast<float>(rays) * 0.06f),
                                        CallFuncN::create([this](Node* n) { ColorBallShootLine(n); }),
                                        CallFuncN::create([this](Node* n) { FlyToSameType(n); })));
        ++rays;
    }
    // One finale clears the marks of every ball of the turn. A finale asked for by an earlier
    // ball that would come before this ball's last ray has landed waits for it: a piece marked
    // after the finale would shake on the board for ever.
    const float finale = 0.4f + 0.06f * static_cast<float>(rays);
    const double pending = Director::getInstance()->getScheduler()->timeToNext(this, "PlayingGameScene::LightBowType");
    if (pending < finale) scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::LightBowType), finale);
    PostponeOutOfMoves(finale + 2.0f);
}

void PlayingGameScene::ColorBallShootLine(Node* ray) {
    if (auto* armature = dynamic_cast<Armature*>(ray)) armature->getAnimation()->playWithIndex(ray->getUserValue());
}

void PlayingGameScene::FlyToSameType(Node* ray) {
    if (!ray) return;
    const int cell = ray->getTag() - board_tag::kColourBallRay;
    // A ray without a movement to end it goes once it has reached its piece.
    auto* armature = dynamic_cast<Armature*>(ray);
    if (!armature || !armature->getAnimation()->isPlaying()) ray->removeFromParent();
    Node* piece = PieceAt(cell);
    if (!piece || piece->getActionByTag(board_tag::kColourBallSetOffAction)) return;
    AddColourBallMark(piece, "InvisibleGrid.png", 1);
    if (Armature* effect = Armature::create("SpecialElement_Effect")) {
        effect->setPosition(CentreOf(piece));
        piece->addChild(effect, 1, board_tag::kEffect);
        const int param = m_Cubes[cell].m_iParam;
        if (param >= 1 && param <= 6 && piece->getOpacity() == 255)
            effect->getAnimation()->play(formatName64("caiqiuxuanzhong%d", param));
        else
            effect->getAnimation()->play("putongxuanzhong");
    }
    Action* shake = RepeatForever::create(ShakeAction::create(0.2f, 2));
    shake->setTag(board_tag::kColourBallSetOffAction);
    piece->runAction(shake);
}

// ---- the finale of the rays ------------------------------------------------------------------

void PlayingGameScene::LightBowType(float dt) {
    if (m_iRaySoundId != 0) MusicPlayManager::instance()->StopSound(m_iRaySoundId);
    m_iRaySoundId = 0;
    MusicPlayManager::instance()->PlaySoundEffect("Music/lighting_super.mp3");
    int marked = 0;
    for (int cell = 0; cell < kBoardCells; ++cell) {
        Node* piece = PieceAt(cell);
        if (!piece || !TakeColourBallMarks(piece)) continue;
        piece->runAction(Sequence::create(DelayTime::create(static_cast<float>(marked) * 0.02f),
                                          CallFuncN::create([this](Node* n) { FruitCutedBow(n); })));
        ++marked;
    }
    const colour_ball::FinaleTimes times = colour_ball::RayFinaleTimes(marked);
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::SetStartDrop));
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::SetStartDrop), times.turnEnd);
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::SetColorballOver), times.reset);
    const bool pair = m_iColorBallPair >= 0;
    runAction(Sequence::create(ShakeAction::create(pair ? 0.4f : 0.25f, pair ? 8.0f : 4.0f),
                               CallFuncN::create([this](Node* n) { SetPositionToZero(n); })));
    if (!pair) return;
    ColorBallFlyItself(CellCentre(m_iColorBallPair % colour_ball::kMetMark), 30);
    CountPairTargets();
}

void PlayingGameScene::CountPairTargets() {
    int kinds[4] = {};
    const int slots = std::min(m_iTargetIntCount / 2, 4);
    for (int j = 0; j < slots; ++j) kinds[j] = m_vTargetList[static_cast<std::size_t>(2 * j)];
    const colour_ball::PairTally tally = colour_ball::LowerPairTargets(
        kinds, m_iTargetLeft, slots, colour_ball::RecordedBalls(m_iColorBallCells));
    for (int j = 0; j < slots; ++j)
        if (tally.changed[static_cast<std::size_t>(j)] && m_pLevelHud) m_pLevelHud->UpdateTargetLabel(j, m_iTargetLeft[j]);
    if (tally.anyMet()) scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::CheckTargetOver), 1.5f);
}

// ---- two balls of one turn -------------------------------------------------------------------

void PlayingGameScene::ColorBallDoubleEffect(Node* ball) {
    if (!ball) return;
    const int cell = ball->getTag();
    const bool own = IsBoardCell(cell) && m_Cubes[cell].m_pSprite.get() == ball;
    RemovePiece(ball);
    if (own) EmptyCell(cell);
    if (m_iColorBallPair < 0) return;
    if (Node* pairBall = PieceAt(m_iColorBallPair % colour_ball::kMetMark)) {
        PlayOnceAt("BeeEnergy", pairBall->getPosition(), 3, -1, 3);
        pairBall->setScale(1.3f);
    }
}

void PlayingGameScene::ColorBallBowAllScreen(Node* ball, int pairCell) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/lighting_super.mp3");
    runAction(Sequence::create(ShakeAction::create(0.4f, 8),
                               CallFuncN::create([this](Node* n) { SetPositionToZero(n); })));
    m_iRefillIdle = 1;
    if (Armature* blast = Armature::create("SpecialElement_Effect")) {
        blast->setPosition(ball ? ball->getPosition() : CellCentre(pairCell));
        addChild(blast, 2);
        blast->getAnimation()->setMovementEventCallFunc(
            [this](Armature* a, MovementEventType type, const std::string& id) { ArmatureRemoveItself(a, type, id); });
        blast->getAnimation()->play("shuangcaiqiubaozha");
        if (!blast->getAnimation()->isPlaying()) blast->removeFromParent();
    }
    std::array<bool, kBoardCells> present{};
    for (int cell = 0; cell < kBoardCells; ++cell) present[static_cast<std::size_t>(cell)] = PieceAt(cell) != nullptr;
    const colour_ball::WholeBoardClear clear = colour_ball::WholeBoardClearFrom(pairCell, present);
    for (const colour_ball::WholeBoardClear::Entry& entry : clear.order) {
        PieceAt(entry.cell)->runAction(Sequence::create(DelayTime::create(static_cast<float>(entry.step) * 0.02f),
                                                        CallFuncN::create([this](Node* n) { FruitCutedBow(n); })));
    }
    const colour_ball::FinaleTimes times = colour_ball::WholeBoardTimes(clear.longestRun);
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::SetStartDrop));
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::SetStartDrop), times.turnEnd);
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::SetColorballOver), times.reset);
    if (IsBoardCell(pairCell)) ColorBallFlyItself(CellCentre(pairCell), 30);
    CountPairTargets();
}

// ---- the reset -------------------------------------------------------------------------------

bool PlayingGameScene::ColorBallAtWork() const {
    for (int cell = 0; cell < kBoardCells; ++cell) {
        const Node* piece = PieceAt(cell);
        if (!piece || !piece->getActionByTag(board_tag::kColourBallSetOffAction)) continue;
        const FruitData* fruit = m_Model.FruitOf(const_cast<Node*>(piece));
        if (fruit && fruit->m_iType == ElementColorBall && ColorBallSequenceRuns(piece)) return true;
    }
    return false;
}

// A road still rolling or butterflies still moving would fight the refill; a ball still at work
// (set off while the others cleared the board) has its own finale to come.
bool PlayingGameScene::ColorBallResetHeld() const {
    if (m_bHasRoads && (m_iRoadRolling != 0 || isScheduled(std::string("PlayingGameScene::RoadStartRollingSch")) ||
                        isScheduled(std::string("PlayingGameScene::RoadRollingOverSch"))))
        return true;
    if (m_iHasFlyers > 0 && isScheduled(std::string("PlayingGameScene::ButterFlyColorSchedule"))) return true;
    return ColorBallAtWork();
}

void PlayingGameScene::SetColorballOver(float dt) {
    m_iColorBallPair = -1;
    m_iColorBallCells.fill(-1);
    if (ColorBallResetHeld() && m_iColorBallResetWaits < kMaxResetWaits) {
        ++m_iColorBallResetWaits;
        scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::SetColorballOver), kResetAgain);
        return;
    }
    m_iColorBallResetWaits = 0;
    m_iRefillIdle = 0;
    m_iColorBallCount = 0;
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::ColorBallWatch));
    // The turn end of the finale went by while the reset waited: it comes now.
    if (!isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::SetStartDrop)))
        scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::SetStartDrop), 0);
}

// A ball taken off the board before its finale (its sequence gone with it) leaves nothing to
// reset the balls' state: the watch does it, so that the refill and the turn end still come.
void PlayingGameScene::ColorBallWatch(float dt) {
    if (m_iColorBallCount <= 0) {
        unschedule(SCHEDULE_SELECTOR(PlayingGameScene::ColorBallWatch));
        return;
    }
    if (isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::LightBowType)) ||
        isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::SetColorballOver)) || ColorBallAtWork())
        return;
    SetColorballOver(0);
}

