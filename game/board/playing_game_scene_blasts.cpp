// Line blasts, storms and buried sticks: the row and column blasts of line-marked pieces with
// their preview and their firing at the release, the storm's knife (from a storm piece or the
// red marker of a long chain) and its sweep, the end-bonus coins the blasts send, and the
// turn-end dig-out of buried sticks. The rules that need no scene are in blast_patterns.h.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "game/board/blast_patterns.h"
#include "game/board/board_helpers.h"
#include "game/board/board_tags.h"
#include "game/board/playing_game_scene.h"
#include "game/level_dialogs/show_level_time.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/shake_action.h"

using namespace engine;

namespace {

// An armature playing `movement`, or, when its description cannot be had, a bare node that
// still carries the tag and the moves given to it, so that guards and flights keep working.
Node* ArmatureOrStandIn(const char* name, int movement) {
    if (Armature* armature = Armature::create(name)) {
        armature->getAnimation()->playWithIndex(movement);
        return armature;
    }
    return Node::create();
}

// The cells of the board that stop a blast now: a street light lets it through once its light,
// the piece's child 22, is gone.
BlastStops BlastStopsOf(const PlayingGameScene& board) {
    BlastStops stops{};
    for (int c = 0; c < kBoardCells; ++c) {
        const int code = board.m_Cubes[c].m_iType;
        // Codes above -11 are not put to the rule and stay open to a blast. A new blocking code
        // has to be -11 or lower to be noticed here.
        if (code > -11) continue;
        bool lightOff = false;
        if (code == ElementStreetLight) {
            const Node* light = board.PieceAt(c);
            // Without a piece there is nothing to show that the light is gone, so the street light
            // counts as lit.
            lightOff = light && !light->getChildByTag(board_tag::kHighlight);
        }
        stops[static_cast<std::size_t>(c)] = StopsLineBlast(code, lightOff);
    }
    return stops;
}

// The blockers of a blast from `cell`; without an obstacle ever placed nothing stops a blast.
LineBlockers BlockersOf(const PlayingGameScene& board, const BlastStops& stops, int cell, bool vertical) {
    if (board.m_iObstacleFlag < 1 || !IsBoardCell(cell)) return {};
    return FindLineBlockers(stops, cell, vertical);
}

}  // namespace

// ---- the preview while the finger is down ------------------------------------------------------

void PlayingGameScene::CheckBlankCubeNum(int unused) {
    // The stops are worked out once for the whole pass, since marking cells does not change their
    // codes.
    const BlastStops stops = BlastStopsOf(*this);
    std::array<bool, kBoardCells> reached{};
    for (int cell = 0; cell < kBoardCells; ++cell) {
        if (m_Cubes[cell].m_iState < 0) continue;
        // The list ends at its first negative entry. DrawBlankCubeNum can fill that entry during
        // this loop, so the end is tested again at each step rather than fixed beforehand. Cells
        // already passed meet a newly added line on the next call.
        for (std::size_t k = 0; k < m_iRowBlastCell.size() && m_iRowBlastCell[k] >= 0; ++k) {
            const int from = m_iRowBlastCell[k];
            if (LineReaches(from, false, BlockersOf(*this, stops, from, false), cell)) {
                reached[cell] = true;
                DrawBlankCubeNum(cell, 0);
            }
        }
        // Runs after the row loop for the same cell, so a column that a row blast has just added
        // here is seen at once.
        for (std::size_t k = 0; k < m_iColumnBlastCell.size() && m_iColumnBlastCell[k] >= 0; ++k) {
            const int from = m_iColumnBlastCell[k];
            if (LineReaches(from, true, BlockersOf(*this, stops, from, true), cell)) {
                reached[cell] = true;
                DrawBlankCubeNum(cell, 1);
            }
        }
    }
    // A cell no longer reached, for instance after the chain was shortened, loses its dark square,
    // and its line marks turn back to 0 degrees.
    for (int cell = 0; cell < kBoardCells; ++cell) {
        if (m_Cubes[cell].m_iState < 0 || reached[cell]) continue;
        removeChildByTag(board_tag::kBlastMark + cell);
        if (Node* piece = PieceAt(cell)) {
            for (int tag : {board_tag::kRowMark, board_tag::kColumnMark})
                if (Node* mark = piece->getChildByTag(tag)) mark->runAction(RotateTo::create(0.3f, 0));
        }
    }
}

void PlayingGameScene::DrawBlankCubeNum(int cell, int direction) {
    // An existing dark square means the cell was handled before. The direction that reached it
    // first therefore decides how its line mark turns, and later calls change nothing.
    if (cell > 71 || cell < 0 || getChildByTag(board_tag::kBlastMark + cell)) return;
    if (Sprite* mark = MakeBoardSprite("QV_DarkCube.png", false)) {
        mark->setPosition(CellCentre(cell));
        addChild(mark, -3, board_tag::kBlastMark + cell);
    }
    // Entry 0 of a list is where the chain's own blast starts. Line state 0 stands for a row, 1
    // for a column and 2 for both. That cell gets its dark square, but its mark is not turned or
    // entered in the other list.
    const bool rowHead = (m_iLineState == 0 || m_iLineState == 2) && m_iRowBlastCell[0] == cell;
    const bool columnHead = (m_iLineState == 1 || m_iLineState == 2) && m_iColumnBlastCell[0] == cell;
    if (rowHead || columnHead) return;
    Node* piece = PieceAt(cell);
    if (!piece || piece->getChildByTag(board_tag::kHighlight)) return;
    // Writes the cell into the first negative entry unless it is already listed. In 14, 20, -1
    // adding 20 changes nothing, and adding 33 gives 14, 20, 33. A full list takes no more.
    const auto add = [cell](auto& list) {
        for (int& entry : list) {
            if (entry == cell) return;
            if (entry < 0) {
                entry = cell;
                return;
            }
        }
    };
    // A line special that a blast reaches goes off across it.
    if (Node* h = piece->getChildByTag(board_tag::kRowMark)) {
        // A blast sets off the crossing direction. A row mark hit along its row turns by 90
        // degrees and joins the columns; hit by a column it already lies across and joins the rows
        // unturned.
        if (direction == 0) {
            h->runAction(RotateTo::create(0.3f, 90));
            add(m_iColumnBlastCell);
        } else {
            add(m_iRowBlastCell);
        }
    }
    if (Node* v = piece->getChildByTag(board_tag::kColumnMark)) {
        // The mirror case: a column mark hit along its column turns and joins the rows, while one
        // hit by a row joins the columns as it is.
        if (direction == 1) {
            v->runAction(RotateTo::create(0.3f, 90));
            add(m_iRowBlastCell);
        } else {
            add(m_iColumnBlastCell);
        }
    }
}

// ---- the release fires what the preview marked -------------------------------------------------

void PlayingGameScene::SetBlankCube(int a, int b) {
    // Firing needs a negative first argument; with 0 or more the marks and lists stay untouched.
    if (a >= 0) return;
    // Fewer than three pieces fire nothing while m_iBlastTime is 0. Any other value of it lifts
    // the limit.
    const auto chainTooShort = [this] { return m_iChainLength < 3 && m_iBlastTime == 0; };
    // Rows first, then every column the preview marked (the ninth entry too). A row's piece is
    // cleared with it only when the chain carried a row mark alone; a column's always is.
    const auto fire = [&](const auto& list, int direction) {
        // A missing piece ends the list just as the negative entry does; entries behind it are not
        // fired.
        for (const int cell : list) {
            if (cell < 0) break;
            Node* piece = PieceAt(cell);
            if (!piece || chainTooShort()) break;
            // The blast clears the cells of its line after delays, so the piece is still there for
            // the next two steps. Its mark comes off before FruitCutedBow sees the piece.
            CrossFruitBow(piece->getPosition(), cell, direction);
            piece->removeChildByTag(direction == 0 ? board_tag::kRowMark : board_tag::kColumnMark);
            if (direction == 1 || m_iLineState == 0) FruitCutedBow(piece);
        }
    };
    fire(m_iRowBlastCell, 0);
    fire(m_iColumnBlastCell, 1);
    // Clears the dark squares whether or not a line was fired, so a chain that was too short
    // leaves no preview behind.
    for (int cell = 0; cell < kBoardCells; ++cell) {
        Node* mark = getChildByTag(board_tag::kBlastMark + cell);
        if (!mark) continue;
        if (Node* piece = PieceAt(cell)) {
            for (int tag : {board_tag::kRowMark, board_tag::kColumnMark})
                if (Node* line = piece->getChildByTag(tag)) line->runAction(RotateTo::create(0.3f, 0));
        }
        mark->removeFromParent();
    }
}

// ---- a row or column blast ---------------------------------------------------------------------

void PlayingGameScene::CrossFruitBow(Vec2 position, int cell, int direction) {
    const bool vertical = direction == 1;
    if (!IsBoardCell(cell)) return;
    // A second blast on a line whose first wave still runs does nothing at all.
    const int guardTag =
        vertical ? board_tag::kColumnBlastGuard + CellColumn(cell) : board_tag::kRowBlastGuard + CellRow(cell);
    // The guard is the first wave itself, found by its tag. It has to be tested before the tally,
    // energy and target below, or a repeated blast would count twice.
    if (getChildByTag(guardTag)) return;

    MusicPlayManager::instance()->PlaySoundEffect("Music/Bow-timefruit.mp3");
    if (m_iLevelOver == 0) ++m_iQuestTally[MissionQuestArrow];

    // Worked out from the board as it is now, not carried over from the preview.
    const LineBlockers blockers = BlockersOf(*this, BlastStopsOf(*this), cell, vertical);
    // The first wave goes up a column or left along a row and guards the line; the second goes
    // the other way.
    const int towardsFirst = blockers.first, towardsSecond = blockers.second;
    // Sends one wave from the blast's position. The guard wave bears the line's tag, so the line
    // is free again as soon as that wave has removed itself.
    const auto sendWave = [&](bool guard, int blocker, Vec2 way) {
        Node* wave = ArmatureOrStandIn("BurstWaveAnimation", 0);
        wave->setPosition(position);
        if (vertical)
            wave->setRotation(guard ? -90.0f : 90.0f);
        else if (guard)
            wave->setScaleX(-1);
        addChild(wave, 1, guard ? guardTag : Node::INVALID_TAG);
        // A distance of -1 means nothing stands in the way. Otherwise it is the gap to the
        // blocker's centre in whole units: a row blast at x 160 with a blocker at x 400 gives 240.
        int distance = -1;
        if (blocker >= 0) {
            const Vec2 centre = CellCentre(blocker);
            distance = static_cast<int>(std::abs(vertical ? centre.y - position.y : centre.x - position.x));
        }
        const WaveTravel travel = BlastWaveTravel(distance, vertical);
        wave->runAction(
            Sequence::create(MoveBy::create(travel.duration, way * travel.shift), RemoveSelf::create()));
    };
    if (vertical) {
        // The first blocker lies below in a column but to the left in a row. That is why the guard
        // wave takes the second blocker here and the first one in the row case.
        sendWave(true, towardsSecond, Vec2(0, 1));
        sendWave(false, towardsFirst, Vec2(0, -1));
    } else {
        sendWave(true, towardsFirst, Vec2(-1, 0));
        sendWave(false, towardsSecond, Vec2(1, 0));
    }

    CrossLineBow(position, direction, blockers.first, blockers.second, cell);
    ColorBallFlyItself(position, 15);
    if (m_iBlastTime == 1) CreateCoinReward(position);

    // Kinds sit at the even indexes of the list and amounts at j, for at most four slots. The loop
    // stops at the first arrow slot even if that one is already at 0, so one blast counts once at
    // most.
    for (int j = 0; j < m_iTargetIntCount / 2 && j < 4; ++j) {
        if (m_vTargetList[2 * j] != TargetArrow) continue;
        if (m_iTargetLeft[j] >= 1) {
            --m_iTargetLeft[j];
            if (m_pLevelHud) m_pLevelHud->UpdateTargetLabel(j, m_iTargetLeft[j]);
            if (m_iTargetLeft[j] == 0)
                scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::CheckTargetOver), 1.5f);
        }
        break;
    }

    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::Set_Drop_Flag));
    // Replaces a shorter wait that may be pending, since the sweep clears its cells in steps of
    // 0.1 s and the refill should not cut into it.
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::Set_Drop_Flag), 2.0f);
}

// Clears the line outwards in the order LineSweepOrder gives. The delays belong to the pieces and
// bars themselves, so one that is removed earlier takes its pending step with it.
void PlayingGameScene::CrossLineBow(Vec2 position, int vertical, int firstBlocker, int secondBlocker, int cell) {
    ++m_iTurnBlastNum;
    const LineSweep sweep = LineSweepOrder(cell, vertical == 1, LineBlockers{firstBlocker, secondBlocker});
    // A column blast opens one kind of bar and a row blast the other; a bar of the wrong kind is
    // left alone by the sweep.
    const int barCover = vertical == 1 ? CoverCrossbar2 : CoverCrossbar1;
    for (int k = 1; k <= sweep.count; ++k) {
        // The step k counts from 1 so that the first cell waits 0.1 s, the fifth 0.5 s. The array
        // starts at 0, hence k - 1.
        const int c = sweep.cells[static_cast<std::size_t>(k - 1)];
        const float delay = k * 0.1f;
        m_iClearing = 1;
        if (Node* piece = PieceAt(c)) {
            // Tagged as being cleared, as the chain's pieces are, so that the refill leaves it.
            Action* clear = Sequence::create(DelayTime::create(delay),
                                             CallFuncN::create([this](Node* n) { FruitCutedBow(n); }));
            clear->setTag(board_tag::kClearAction);
            piece->runAction(clear);
        }
        // The chain's line goes at once, without waiting for the cell's turn.
        removeChildByTag(board_tag::kChainLine + c);
        if (m_Cubes[c].m_iCover == barCover) {
            if (Node* bar = getChildByTag(board_tag::kCrossbar + c)) {
                bar->runAction(Sequence::create(DelayTime::create(delay),
                                                CallFunc::create([this, c] { RemoveCrossBar(c); })));
            }
        }
    }
}

// ---- end-bonus coins ---------------------------------------------------------------------------

void PlayingGameScene::CreateCoinReward(Vec2 position) {
    // No coins are won in challenge mode, neither flying nor counted directly.
    if (m_iGameMode == ModeChallenge) return;
    if (!m_pRewardCoinLabel) {
        // Nowhere to fly to: the coin is won all the same.
        ++m_iRewardCoin;
        return;
    }
    Node* coin = ArmatureOrStandIn("CoinGetAni", 0);
    coin->setPosition(position);
    coin->setScale(0);
    addChild(coin, 3);
    const Vec2 target = m_pRewardCoinLabel->getPosition() + Vec2(-45, 5);
    const Vec2 d = target - position;
    // A quarter of the way, cut to whole units towards zero: a distance of (410, -203) gives 102
    // and -50. The control points then lie at (153, -50) and (306, -100) from the start.
    const float qx = static_cast<float>(static_cast<int>(d.x / 4)), qy = static_cast<float>(static_cast<int>(d.y / 4));
    BezierConfig path;
    path.controlPoint_1 = position + Vec2(1.5f * qx, qy);
    path.controlPoint_2 = position + Vec2(3 * qx, 2 * qy);
    path.endPosition = target;
    const int distance = static_cast<int>(std::sqrt(d.x * d.x + d.y * d.y));
    // The speed is 570 units per second within limits: 285 units take 0.5 s, anything below 114
    // takes 0.2 s and anything above 570 takes 1 s.
    const float duration = std::clamp(static_cast<float>(distance) / 570.0f, 0.2f, 1.0f);
    coin->runAction(Sequence::create(
        ScaleTo::create(0.3f, 0.45f), ScaleTo::create(0.2f, 0.35f), DelayTime::create(0.3f),
        Spawn::create(BezierTo::create(duration, path),
                      Sequence::create(ScaleTo::create(duration / 2, 0.4f), ScaleTo::create(duration / 2, 0.27f))),
        CallFuncN::create([this](Node* n) { RewardCoinFlyOver(n); })));
    CoinSoundCall(0);
}

void PlayingGameScene::RewardCoinFlyOver(Node* coin) {
    if (!coin) return;
    if (m_pTargetEffect) {
        // The position has to be read before the coin is removed below.
        m_pTargetEffect->setPosition(coin->getPosition());
        m_pTargetEffect->getAnimation()->playWithIndex(0);
    }
    coin->removeFromParent();
    // A flying coin counts when it lands, not when it sets off, so the total lags behind while
    // coins are in the air.
    ++m_iRewardCoin;
    if (m_pRewardCoinLabel) m_pRewardCoinLabel->setString(formatName64("%d", m_iRewardCoin));
    if (m_pRewardCoinPanel) m_pRewardCoinPanel->runAction(ShakeAction::create(0.2f, 5));
}

// ---- storms ------------------------------------------------------------------------------------

void PlayingGameScene::MakeStormKnife(Vec2 at, float scale) {
    Sprite* knife = MakeBoardSprite("FireKnife.png", false);
    if (!knife) return;
    knife->setPosition(at);
    knife->setScale(scale);
    addChild(knife, -2);
    knife->runAction(RepeatForever::create(RotateBy::create(0.6f, -600)));
    m_pStormKnife = knife;
}

void PlayingGameScene::StormFromPiece(Node* piece) {
    const Vec2 at = piece->getPosition();
    // A storm piece that goes off while a knife still spins shares it and adds nothing to the
    // turn's blast count. Its energy and quest tally are still granted below.
    if (!m_pStormKnife) {
        MakeStormKnife(at, 1);
        ++m_iTurnBlastNum;
        if (Armature* flash = PlayOnceAt("anim1", at, 1, -1, 0)) flash->setOpacity(150);
    }
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::SpecialFreezeEnd), 0.7f);
    ColorBallFlyItself(at, 15);
    if (m_iLevelOver == 0) ++m_iQuestTally[MissionQuestStorms];
}

void PlayingGameScene::SpecialFreezeCallBack(Vec2 position) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/Red_Bomb.mp3");
    // The layer is put back in place after the shake has finished, not alongside it.
    runAction(Sequence::create(ShakeAction::create(0.4f, 8),
                               CallFuncN::create([this](Node* n) { SetPositionToZero(n); })));
    // The storm's centre stays in the touch point until SpecialFreezeEnd sets it back to (0, 0).
    m_TouchPoint = position;
    // The red marker's size sets the size of the knife and flash and also the energy won; without
    // a marker the scale is 1.
    const float scale = m_pRedMarker ? m_pRedMarker->getScale() : 1.0f;
    if (!m_pStormKnife) MakeStormKnife(position, scale);
    if (Armature* flash = PlayOnceAt("anim1", position, 1, -1, 0)) {
        flash->setOpacity(180);
        flash->setScale(scale);
    }
    // Counted even when a knife was already spinning, unlike in StormFromPiece.
    ++m_iTurnBlastNum;
    ColorBallFlyItself(position, TurnEndStormEnergy(scale));
    if (m_iLevelOver == 0) ++m_iQuestTally[MissionQuestStorms];
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::SpecialFreezeEnd), 0.8f);
}

void PlayingGameScene::SpecialFreezeEnd(float dt) {
    if (m_pStormKnife) m_pStormKnife->removeFromParent();
    // Cleared along with the node, because the null pointer is what allows the next storm to make
    // its knife.
    m_pStormKnife = nullptr;
    m_iRefillIdle = 0;
    m_TouchPoint = Vec2();
    // A pending start is dropped, so the refill begins 0.2 s after the storm's end and not at an
    // earlier time.
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::SetStartDrop));
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::SetStartDrop), 0.2f);
}

void PlayingGameScene::StormSweepPiece(Node* piece, int cell, int code) {
    if (code == ElementJuiceCup || code == ElementColorBall) return;
    // A key carrier is not cut. Its line marks vanish without firing, then one sweep takes either
    // the key lock or, if there is none, the lock and wrapper.
    if (code == ElementKeyCarrier) {
        piece->removeChildByTag(board_tag::kRowMark);
        piece->removeChildByTag(board_tag::kColumnMark);
        if (piece->getChildByTag(board_tag::kKeyLock)) {
            piece->removeChildByTag(board_tag::kKeyLock);
            // The tag on this effect shields the cell while it plays: the test further down skips
            // it, and a bee arriving here looks for another cell.
            PlayOnceAt("BrambleAnimation", piece->getPosition(), 1, board_tag::kHitEffect + cell, 1);
            piece->stopActionByTag(board_tag::kBreatheAction);
        }
        BreakLockAndWrapper(piece, cell);
        return;
    }
    // Comes before the tests that spare the piece, so the bar goes even if the piece stays.
    RemoveCrossBar(cell);
    if (getChildByTag(board_tag::kHitEffect + cell)) return;
    if (piece->getChildByTag(board_tag::kRowMark)) {
        // Unlike a key carrier's, these marks fire. CrossFruitBow runs first and delays its
        // clearing, so the piece is still there when the mark is taken off and the column is
        // tried.
        CrossFruitBow(piece->getPosition(), cell, 0);
        piece->removeChildByTag(board_tag::kRowMark);
    }
    if (piece->getChildByTag(board_tag::kColumnMark)) {
        CrossFruitBow(piece->getPosition(), cell, 1);
        piece->removeChildByTag(board_tag::kColumnMark);
    }
    if (code < 0) {
        Node* layer = piece->getChildByTag(board_tag::kLayer);
        // A piece with a negative code is spared while its layer is below opacity 254: at 253 it
        // stays, at 254 or without a layer it is cut.
        if (layer && layer->getOpacity() < 254) return;
    }
    FruitCutedBow(piece);
}

// Lock and wrapper can both go in one call. The lock's effect alone carries the hit tag, so
// breaking just a wrapper does not shield the cell.
void PlayingGameScene::BreakLockAndWrapper(Node* piece, int cell) {
    if (piece->getChildByTag(board_tag::kLock)) {
        piece->removeChildByTag(board_tag::kLock);
        PlayOnceAt("LockAnimation", piece->getPosition(), 1, board_tag::kHitEffect + cell, 0);
        ++m_iQuestTally[MissionQuestFrame];
    }
    if (piece->getChildByTag(board_tag::kWrapper)) {
        piece->removeChildByTag(board_tag::kWrapper);
        PlayOnceAt("CaneSpieceAnimation", piece->getPosition(), 1, -1, 0);
    }
}

// ---- buried sticks -----------------------------------------------------------------------------

void PlayingGameScene::JudgeBigFlyBow() {
    std::array<bool, kBoardCells> intactIce{};
    for (int c = 0; c < kBoardCells; ++c) {
        const Node* ice = getChildByTag(board_tag::kIce + c);
        // Ice that is already flying off no longer covers a stick. The whole board is read before
        // any stick is dug out, so the result does not depend on the order of cells.
        intactIce[static_cast<std::size_t>(c)] = ice && !ice->getActionByTag(board_tag::kFlightAction);
    }
    std::vector<int> kinds;
    // Keeps the kinds without their amounts, so an index into this list is directly a target slot.
    for (int j = 0; j < m_iTargetIntCount / 2 && j < 4; ++j) kinds.push_back(m_vTargetList[2 * j]);
    for (int c = 0; c < kBoardCells; ++c) {
        if (!StickHasBlock(c) || m_Cubes[c].m_iState < 0) continue;
        Node* stick = getChildByTag(board_tag::kStick + c);
        if (!stick || !StickDigsOut(c, intactIce)) continue;
        Node* dug = ArmatureOrStandIn("BlueMonsterAnimation", 0);
        dug->setPosition(stick->getPosition());
        addChild(dug, 3);
        stick->removeFromParent();
        const int slot = StickTargetSlot(kinds);
        if (slot >= 0) {
            TheCutFlyToTarget(dug, c, slot);
        } else {
            // With no target slot for it, the stick sinks by 30 while fading to 140 and removes
            // itself after 1 s. The quest tally below counts it either way.
            dug->runAction(Sequence::create(
                Spawn::create(FadeTo::create(1.0f, 140), MoveBy::create(1.0f, Vec2(0, -30))), RemoveSelf::create()));
        }
        ++m_iQuestTally[MissionQuestFlower];
    }
}

// ---- seams of other rules ----------------------------------------------------------------------


// Filled in by the booster rules: the coin sound of the end-bonus coins.
void PlayingGameScene::CoinSoundCall(float dt) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/GetCoin.mp3");
}
