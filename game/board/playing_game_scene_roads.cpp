// Conveyor roads and street lights: the road pictures and the grounds a road carries, the paths
// the build finds, the roll after a move (every piece of a path one cell on, the last one coming
// round to the start) with its bookkeeping through the board model, and the street lights that
// go out together once every one of them is switched on.
#include <algorithm>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/scene/sprite.h"
#include "game/board/board_helpers.h"
#include "game/board/board_tags.h"
#include "game/board/obstacle_hits.h"
#include "game/board/playing_game_scene.h"
#include "game/board/road_paths.h"

using namespace engine;

namespace {

constexpr float kStepTime = 0.26f;      // a piece to the next cell of its path
constexpr float kWrapHalfTime = 0.13f;  // the last piece out of its cell, and into the start
constexpr float kRestTime = 0.02f;
constexpr float kRollTime = 0.28f;  // the whole roll, then the bookkeeping

Vec2 OffsetVec(std::pair<int, int> offset) {
    return Vec2(static_cast<float>(offset.first), static_cast<float>(offset.second));
}

}  // namespace

// ---- the build: grounds under roads, road pictures, paths -----------------------------------

void PlayingGameScene::CheckIceOnRoad(int cell) {
    if (!IsBoardCell(cell)) return;
    CubeData& cube = m_Cubes[cell];
    if (cube.m_iGround <= 100) return;
    const auto [road, ground] = SplitRoadGround(cube.m_iGround);
    cube.m_iGround = road;
    if (ground == 0) return;
    Node* tile = BoardTileOf(cell);
    // The carried ground is drawn as the build draws that ground (pictures, tags and counters);
    // the cell keeps the road's code.
    cube.m_iGround = ground;
    BuildGround(cell, tile);
    cube.m_iGround = road;
}

void PlayingGameScene::DrawRoadPicture(int cell) {
    if (!IsBoardCell(cell)) return;
    CheckIceOnRoad(cell);
    for (int n : {cell - 1, cell + 1, cell - kBoardColumns, cell + kBoardColumns})
        if (IsBoardCell(n) && m_Cubes[n].m_iGround > 100) CheckIceOnRoad(n);
    m_bHasRoads = 1;
    const int number = RoadPictureNumber(m_Model, cell);
    if (number <= 0) return;
    if (Sprite* picture = MakeBoardSprite(formatName64("transfer_%d.png", number), false)) {
        picture->setPosition(CellCentre(cell));
        addChild(picture, -4);
    }
}

void PlayingGameScene::SearchRiverRoadNum(int cell) {
    if (!IsBoardCell(cell) || !IsPathRoad(RoadOfGround(m_Cubes[cell].m_iGround))) return;
    for (const RoadPath& path : m_vRoadPaths)
        if (std::find(path.begin(), path.end(), cell) != path.end()) return;
    AddRiverRoadNum(cell);
}

bool PlayingGameScene::AddRiverRoadNum(int cell) {
    bool loop = false;
    RoadPath path = RoadPathFrom(m_Model, cell, m_vRoadPaths, &loop);
    if (!loop) {
        for (int n : {cell - 1, cell + 1, cell - kBoardColumns, cell + kBoardColumns}) CheckIceOnRoad(n);
    }
    if (!path.empty() && static_cast<int>(m_vRoadPaths.size()) < kMaxRoadPaths)
        m_vRoadPaths.push_back(std::move(path));
    m_iRoadPathNum = static_cast<int>(m_vRoadPaths.size());
    return loop;
}

// ---- the roll ---------------------------------------------------------------------------------

void PlayingGameScene::RoadStartRollingSch(float dt) {
    // Only a move rolls the roads: a settle without one (a creature's step) leaves them still.
    if (m_bHasRoads && m_iRoadRollDue == 1) {
        RoadRotateToRolling(0, 0);
        return;
    }
    m_iRoadRollDue = 0;
    m_iRoadRolling = 0;
}

void PlayingGameScene::RoadRotateToRolling(int unusedA, int unusedB) {
    if (getChildByTag(board_tag::kReshuffleSwirl)) {
        m_iRoadRollDue = 0;
        m_iRoadRolling = 0;
        m_iRefillIdle = 0;
        return;
    }
    m_iRoadRolling = 1;
    const int paths = std::min(m_iRoadPathNum, static_cast<int>(m_vRoadPaths.size()));
    for (int p = 0; p < paths; ++p) {
        const RoadPath& path = m_vRoadPaths[static_cast<std::size_t>(p)];
        std::size_t length = 0;
        while (length < path.size() && IsBoardCell(path[length])) ++length;
        if (length < 2) continue;
        for (std::size_t k = 0; k < length; ++k) {
            const int cell = path[k];
            if (m_Cubes[cell].m_iState == 0) continue;
            Node* piece = PieceAt(cell);
            if (!piece) continue;
            piece->stopActionByTag(board_tag::kFallAction);
            const int passing = board_tag::kRoadPassing + board_tag::kRoadPathSpan * p;
            Action* carry = nullptr;
            if (k + 1 < length) {
                piece->setTag(passing + static_cast<int>(k) + 1);
                carry = Sequence::create(MoveTo::create(kStepTime, CellCentre(path[k + 1])),
                                         CallFuncN::create([this](Node* n) { RoadWalkOver(n); }),
                                         DelayTime::create(kRestTime));
            } else {
                piece->setTag(passing);
                const Vec2 out = OffsetVec(RoadExitOffset(RoadOfGround(m_Cubes[cell].m_iGround)));
                carry = Sequence::create(
                    Spawn::create(MoveBy::create(kWrapHalfTime, out), ScaleTo::create(kWrapHalfTime, 0.3f)),
                    CallFuncN::create([this](Node* n) { RoadStartOverPosition(n); }),
                    Spawn::create(MoveTo::create(kWrapHalfTime, CellCentre(path[0])),
                                  ScaleTo::create(kWrapHalfTime, 1.0f)),
                    CallFuncN::create([this](Node* n) { RoadWalkOver(n); }), DelayTime::create(kRestTime));
            }
            carry->setTag(board_tag::kCarryAction);
            piece->runAction(carry);
        }
    }
    // The end of a blasting phase waits for the roll; it is armed again once the roll is over.
    if (isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::Set_Drop_Flag))) {
        unschedule(SCHEDULE_SELECTOR(PlayingGameScene::Set_Drop_Flag));
        m_iRoadDropFlagHeld = 1;
    }
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::RoadRollingOverSch), kRollTime);
}

void PlayingGameScene::RoadStartOverPosition(Node* piece) {
    if (!piece) return;
    const int t = piece->getTag() - board_tag::kRoadPassing;
    const int p = t / board_tag::kRoadPathSpan;
    const int k = t % board_tag::kRoadPathSpan;
    if (t < 0 || p >= static_cast<int>(m_vRoadPaths.size())) return;
    const RoadPath& path = m_vRoadPaths[static_cast<std::size_t>(p)];
    if (k >= static_cast<int>(path.size()) || !IsBoardCell(path[static_cast<std::size_t>(k)])) return;
    const int start = path[static_cast<std::size_t>(k)];
    const Vec2 in = OffsetVec(RoadExitOffset(RoadOfGround(m_Cubes[start].m_iGround)));
    piece->setPosition(CellCentre(start) - in);
}

void PlayingGameScene::RoadWalkOver(Node* piece) {
    if (!piece) return;
    const int t = piece->getTag() - board_tag::kRoadPassing;
    if (t < 0 || t >= board_tag::kRoadPathSpan * board_tag::kRoadPaths) return;
    const int p = t / board_tag::kRoadPathSpan;
    const int k = t % board_tag::kRoadPathSpan;
    if (p >= static_cast<int>(m_vRoadPaths.size())) return;
    const RoadPath& path = m_vRoadPaths[static_cast<std::size_t>(p)];
    if (k < static_cast<int>(path.size())) piece->setTag(path[static_cast<std::size_t>(k)]);
}

void PlayingGameScene::RoadRollingOverSch(float dt) {
    const std::vector<RoadPath> rolled(
        m_vRoadPaths.begin(),
        m_vRoadPaths.begin() +
            std::min<std::ptrdiff_t>(m_iRoadPathNum, static_cast<std::ptrdiff_t>(m_vRoadPaths.size())));
    RollRoadPaths(m_Model, rolled);
    // Every piece now stands where its record is, whichever path carried it.
    for (const RoadPath& path : rolled) {
        for (int cell : path) {
            if (!IsBoardCell(cell)) break;
            if (Node* piece = m_Cubes[cell].m_pSprite.get()) {
                piece->setTag(cell);
                piece->setPosition(CellCentre(cell));
            }
        }
    }
    m_iRoadRolling = 0;
    m_iRoadRollDue = 0;
    m_iRefillIdle = 0;
    // The end of a blasting phase that the roll held back, or that came while the roll was due
    // and so did nothing, runs now: nothing else would end the phase.
    const bool phaseLeftOpen = m_iClearing == 1 &&
                               !isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::SetStartDrop)) &&
                               !isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::Set_Drop_Flag));
    if (m_iRoadDropFlagHeld == 1 || phaseLeftOpen) {
        m_iRoadDropFlagHeld = 0;
        scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::Set_Drop_Flag), 0.3f);
    }
}

void PlayingGameScene::CancelRoadRoll() {
    m_iRoadRollDue = 0;
    if (isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::RoadStartRollingSch))) {
        unschedule(SCHEDULE_SELECTOR(PlayingGameScene::RoadStartRollingSch));
        m_iRoadRolling = 0;
    }
}

// ---- street lights ------------------------------------------------------------------------------

// The street lights' check: once every light of the board is switched on, they go out together
// and one token flies to the street-light counter for each.
void PlayingGameScene::GetRoadLightTag() {
    std::vector<int> lights;
    for (int c = 0; c < kBoardCells; ++c) {
        Node* light = m_Cubes[c].m_iType == ElementStreetLight ? PieceAt(c) : nullptr;
        if (!light) continue;
        Node* cover = light->getChildByTag(board_tag::kLayer);
        if (cover && cover->getOpacity() == 255) return;
        lights.push_back(c);
    }
    const int slot = TargetSlotOfKind(m_vTargetList, m_iTargetIntCount, TargetStreetLight, TargetStreetLight);
    for (int c : lights) {
        Node* light = PieceAt(c);
        light->runAction(Sequence::create(FadeTo::create(0.6f, 100),
                                          CallFuncN::create([this](Node* n) { RoadLightOver(n); })));
        if (slot >= 0) {
            if (Sprite* token = MakeBoardSprite("StreetLight_0.png", false)) {
                token->setPosition(light->getPosition() + Vec2(0, 20));
                addChild(token, 2);
                FruitFlyToTarget(token, slot);
            }
        }
    }
}

void PlayingGameScene::RoadLightOver(Node* light) {
    if (!light) return;
    const int cell = light->getTag();
    if (IsBoardCell(cell) && m_Cubes[cell].m_pSprite) {
        m_FruitMap.erase(m_Cubes[cell].m_pSprite);
        EmptyCell(cell);
    }
    light->removeFromParent();
}
