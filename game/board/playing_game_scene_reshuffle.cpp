// The no-move check, the move hint and the reshuffle. Some seconds after each turn the board is
// asked for a chain of three: when there is one, its pieces pulse and glow every 3 s until a
// touch; when there is none, every movable piece flies to the middle, takes a new colour there
// and flies back to its own cell. The rules themselves are in reshuffle_rules.h.
#include <cstdlib>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/scene/sprite.h"
#include "game/board/board_helpers.h"
#include "game/board/board_tags.h"
#include "game/board/playing_game_scene.h"
#include "game/board/reshuffle_rules.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {

constexpr float kHintEvery = 3.0f;
constexpr float kCheckAfterReshuffle = 2.0f;
constexpr float kCheckAgain = 1.0f;  // after a check that found the board still moving
constexpr float kReshuffleLength = 0.5f;
constexpr float kFlight = 0.2f;
// After this many automatic reshuffles in a row the check waits for the next move.
constexpr int kAutoShufflesBeforeRest = 6;

// A piece that moves on its own: spreading, carried by a road, or on its way out of the board
// (cleared, or flying to its target). The reshuffle leaves it alone.
bool MovesOnItsOwn(const Node* piece) {
    for (int tag : {board_tag::kSpreadAction, board_tag::kCarryAction, board_tag::kClearAction,
                    board_tag::kFlightAction})
        if (piece->getNumberOfRunningActionsByTag(tag) > 0) return true;
    return false;
}

// Besides those, bee pieces and, on a board with a fruit tree, fruits of the tree's colour stay.
bool StaysPut(const Node* piece, int cellCode, int obstacleFlag) {
    return piece->getOpacity() == kBeeOpacity || (cellCode == 6 && obstacleFlag == 2) || MovesOnItsOwn(piece);
}

}  // namespace

Vec2 PlayingGameScene::VisibleCentre() const {
    return Vec2(m_VisibleSize.width / 2, m_VisibleSize.height / 2);
}

bool PlayingGameScene::PieceStillMoving(int cell) const {
    const Node* piece = PieceAt(cell);
    if (!piece) return false;
    for (int tag : {board_tag::kFallAction, board_tag::kCarryAction, board_tag::kPieceBusyAction,
                    board_tag::kFlyerGoAction})
        if (piece->getNumberOfRunningActionsByTag(tag) > 0) return true;
    return getChildByTag(board_tag::kRocketFlyer + cell) != nullptr;
}

// ---- the no-move check -----------------------------------------------------------------------

void PlayingGameScene::Switch_Check_Blank(float dt) {
    if (m_iBlastTime != 0 || m_iClearing != 0 || m_TouchPoint.x > 0) return;  // a turn end asks again
    // The board itself is still busy (a refill, a road): ask again once it may be at rest, so that
    // a board left without a chain is never left waiting for a move that cannot come.
    if (m_iRefillIdle != 1 || m_iRoadRolling != 0 || m_iColorBallCount > 0) {
        scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::Switch_Check_Blank), kCheckAgain);
        return;
    }
    // Out of moves the level's end is under way (the continue offer is up, or the level is
    // decided): no chain can be taken, so there is nothing to hint or reshuffle. A continue asks
    // again.
    if (m_iMovesLeft < 1 || m_iLevelOver != 0) return;
    const bool downward = std::rand() % 2 == 0;
    MovingCells moving{};
    for (int c = 0; c < kBoardCells; ++c) {
        if (Node* piece = PieceAt(c)) piece->stopActionByTag(board_tag::kHintScaleAction);
        moving[c] = PieceStillMoving(c);
    }
    const PossibleChainCheck check = FindPossibleChain(m_Model, downward, moving);
    m_vHintCells = check.hint;
    switch (check.outcome) {
        case PossibleChainOutcome::Found:
            Switch_Tip_Show(0);
            schedule(SCHEDULE_SELECTOR(PlayingGameScene::Switch_Tip_Show), kHintEvery);
            return;
        case PossibleChainOutcome::Waiting:
            scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::Switch_Check_Blank), kCheckAgain);
            return;
        case PossibleChainOutcome::None:
            break;
    }
    if (ReshuffleCannotHelp(check)) {
        ToolFigerShow(1, 0);
        return;
    }
    if (m_iRoadRolling != 0) return;
    Switch_The_Blank();
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::Switch_Check_Blank));
}

// ---- the hint --------------------------------------------------------------------------------

void PlayingGameScene::Switch_Tip_Show(float dt) {
    if (m_iBlastTime != 0) {
        unschedule(SCHEDULE_SELECTOR(PlayingGameScene::Switch_Tip_Show));
        return;
    }
    for (int cell : m_vHintCells) {
        if (!IsBoardCell(cell)) continue;
        Node* piece = PieceAt(cell);
        if (!piece) break;
        Action* pulse = Sequence::create(ScaleTo::create(0.25f, 1.05f), ScaleTo::create(0.25f, 1.0f),
                                         ScaleTo::create(0.25f, 1.05f), ScaleTo::create(0.25f, 1.0f));
        pulse->setTag(board_tag::kHintScaleAction);
        piece->runAction(pulse);
        const FruitData* fruit = FruitRecordOf(piece);
        if (!fruit || !IsPlainFruit(fruit->m_iType)) continue;
        const std::string frame = piece->getOpacity() == kBeeOpacity ? std::string("Bee_Light_Small.png")
                                  : piece->getChildByTag(board_tag::kBombNumber)
                                      ? std::string("HLight_Bomb.png")
                                      : formatName64("Light%d.png", fruit->m_iType);
        if (Sprite* glow = Sprite::createWithFileOrFrame(frame)) {
            glow->setPosition(CentreOf(piece));
            glow->setOpacity(200);
            piece->addChild(glow, 1, board_tag::kHintGlow);
            glow->runAction(Sequence::create(FadeTo::create(0.3f, 220), DelayTime::create(0.4f),
                                             FadeTo::create(0.3f, 200), RemoveSelf::create()));
        }
    }
}

// ---- the reshuffle ---------------------------------------------------------------------------

void PlayingGameScene::Switch_The_Blank() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/Reorder.mp3");
    if (getChildByTag(board_tag::kReshuffleSwirl)) return;
    if (m_iToolInUse == 0) {
        if (Sprite* text = Sprite::create("ReOrderFruitsTxt.png")) {
            text->setPosition(m_VisibleSize.width / 2, m_iFitY + 550);
            text->setOpacity(100);
            addChild(text, 2, board_tag::kReshuffleText);
            text->runAction(FadeTo::create(0.3f, 255));
        }
        ++m_iAutoShuffleNum;
    }
    if (Sprite* swirl = Sprite::create("ReOrderFruits.png")) {
        swirl->setPosition(VisibleCentre());
        swirl->setOpacity(100);
        addChild(swirl, 2, board_tag::kReshuffleSwirl);
        swirl->runAction(RepeatForever::create(RotateBy::create(1.0f, -360)));
        swirl->runAction(FadeTo::create(0.3f, 255));
    } else {
        // Without its picture the reshuffle still needs its mark: a second one must wait.
        Node* mark = Node::create();
        addChild(mark, 2, board_tag::kReshuffleSwirl);
    }
    for (int c = 0; c < kBoardCells; ++c) {
        CubeData& cube = m_Cubes[c];
        if (cube.m_iState != 1 || !IsReshuffledCode(cube.m_iType)) continue;
        Node* piece = cube.m_pSprite;
        if (!piece) continue;
        if (!piece->getParent()) {
            cube.m_pSprite = nullptr;
            continue;
        }
        if (StaysPut(piece, cube.m_iType, m_iObstacleFlag)) continue;
        piece->runAction(Sequence::create(MoveTo::create(kFlight, VisibleCentre()),
                                          CallFuncN::create([this](Node* n) { SwitchRemoveItself(n); })));
    }
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::Switch_Over_Fly), kReshuffleLength);
}

void PlayingGameScene::SwitchRemoveItself(Node* node) {
    const int cell = node ? node->getTag() : -1;
    // A piece that left its cell meanwhile (cleared, moved) keeps its colour, and so does one the
    // finger has linked since: the chain stays of one colour.
    if (!IsBoardCell(cell) || PieceAt(cell) != node || m_Cubes[cell].m_iState != 1) return;
    for (int k = 0; k < m_iChainLength && k < kBoardCells; ++k)
        if (m_iChainCell[k] == cell) return;
    CubeData& cube = m_Cubes[cell];
    if (!IsReshuffledCode(cube.m_iType)) return;
    FruitData* fruit = FruitRecordOf(node);
    if (!fruit) return;
    const int p = ReshufflePaletteSize(m_iLevelColorNum, m_iAutoShuffleNum, m_iToolInUse >= 1);
    const int colour = m_iLevelColors[std::rand() % p];
    if (colour < 1 || colour > 6) return;  // a level without colours keeps its pieces
    const int countdown = m_iBombCount[cell];
    const bool bombNumber = node->getChildByTag(board_tag::kBombNumber) != nullptr;
    const bool bombFrame =
        bombNumber && !node->getChildByTag(board_tag::kStorm) && countdown >= 1 && countdown <= 20;
    if (auto* sprite = dynamic_cast<Sprite*>(node))
        sprite->setSpriteFrame(ReshuffledFrame(cube.m_iType, colour, bombFrame));
    const int code = bombFrame ? colour : ReshuffledCode(cube.m_iType, colour);
    fruit->m_iType = code;
    fruit->m_iSubType = (colour - 1) % 3 + 1;
    cube.m_iType = code;
    if (auto* light = dynamic_cast<Sprite*>(node->getChildByTag(board_tag::kFlyDotLight)))
        light->setSpriteFrame(bombNumber ? std::string("HLight_Bomb.png")
                                         : formatName64("HLight%d.png", colour));
}

void PlayingGameScene::Switch_Over_Fly(float dt) {
    if (m_iToolInUse > 0) m_iToolInUse = 0;
    if (Node* swirl = getChildByTag(board_tag::kReshuffleSwirl)) {
        swirl->runAction(Sequence::create(FadeTo::create(0.3f, 100), RemoveSelf::create()));
    }
    if (Node* text = getChildByTag(board_tag::kReshuffleText)) {
        text->runAction(Sequence::create(FadeTo::create(0.5f, 100), RemoveSelf::create()));
    }
    for (int c = 0; c < kBoardCells; ++c) {
        const CubeData& cube = m_Cubes[c];
        if (cube.m_iState != 1 || !IsReshuffledCode(cube.m_iType)) continue;
        Node* piece = PieceAt(c);
        // Pieces that stayed (and may be doing something of their own) are left as they are.
        if (!piece || MovesOnItsOwn(piece) || piece->getPosition().distance(CellCentre(c)) < 0.5f) continue;
        piece->stopAllActions();
        piece->setScale(1.0f);
        piece->runAction(MoveTo::create(kFlight, CellCentre(c)));
    }
    if (m_iAutoShuffleNum < kAutoShufflesBeforeRest)
        scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::Switch_Check_Blank), kCheckAfterReshuffle);
}
