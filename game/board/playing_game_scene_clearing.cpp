// Releasing a chain and clearing pieces: the release, the pending line blasts, the one clear
// routine every effect goes through, and the fairy flyers that rings leave behind.
#include <algorithm>
#include <cstdlib>

#include "engine/action/actions.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/base/format.h"
#include "engine/scene/label.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/sprite.h"
#include "game/board/board_helpers.h"
#include "game/board/board_tags.h"
#include "game/board/creature_rules.h"
#include "game/board/obstacle_hits.h"
#include "game/board/playing_game_scene.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {

// A row or column mark flyer's tag: its base plus the cell it waits at or aims at.
bool IsMarkFlyerTag(int tag) {
    // Both ranges are half-open: a tag equal to the base plus kBoardCells lies outside, while base
    // plus 0 up to base plus kBoardCells - 1 count as flyers.
    return (tag >= board_tag::kRowMarkFlyer && tag < board_tag::kRowMarkFlyer + kBoardCells) ||
           (tag >= board_tag::kColumnMarkFlyer && tag < board_tag::kColumnMarkFlyer + kBoardCells);
}

}  // namespace

// The last chain cell of the release.
struct PlayingGameScene::ClearingPart {
    // -1 means no chain end is pending. FruitStartBow sets it on release and FruitCutedBow puts it
    // back to -1 when that cell is cleared.
    int m_iLastChainCell = -1;
};

// The delete has to stand below the struct's definition, because deleting through a pointer to a
// type that is only declared would not run its destructor correctly.
void PlayingGameScene::PartDeleter::operator()(ClearingPart* part) const {
    delete part;
}

PlayingGameScene::ClearingPart& PlayingGameScene::Clearing() {
    return MadeOnFirstUse(m_pClearingPart);
}

int PlayingGameScene::ColorBallPairNow() {
    return m_iColorBallPair;
}

// ---- release ---------------------------------------------------------------------------------

void PlayingGameScene::BoardTouchEnded(Touch* touch, Event* event) {
    // FruitStartBow reads the chain cells, so the line state and the finger cell are reset only
    // after it has run. Without a storm knife m_iRefillIdle drops to 0 first, which makes
    // touchEnded ignore further releases until it is set again.
    m_TouchPoint = Vec2();
    if (!m_pStormKnife) m_iRefillIdle = 0;
    SetBlankCube(-1, 0);
    FruitStartBow();
    m_iLineState = -2;
    m_iFingerCell = -1;
    m_iRowBlastCell.fill(-1);
    m_iColumnBlastCell.fill(-1);
    if (m_pTipOverlay && m_iTipState == 1) RemoveTipNodes();
}

// The chain colour is cleared last because FruitStartBow still compares it with the energy colour
// to start the energy animation.
void PlayingGameScene::touchEnded(Touch* touch, Event* event) {
    if (m_iRefillIdle == 0) return;
    BoardTouchEnded(touch, event);
    m_iChainColor = 0;
}

// Turns the held chain into timed clears, or undoes it. A chain of at least 3 on an undecided
// level is taken: its pieces get staggered calls to FruitCutedBow, one move is spent and the drop
// is scheduled for after the last clear. A shorter chain loses its lines and marks and costs
// nothing.
void PlayingGameScene::FruitStartBow() {
    m_iCutCount = 0;
    m_iLoopCell = -1;
    Clearing().m_iLastChainCell = -1;
    if (m_iChainLength >= 2) {
        Clearing().m_iLastChainCell = m_iChainCell[m_iChainLength - 1];
        // A closed loop lists its first cell again at the end. For cells 7, 8, 15, 14, 7 the loop
        // cell becomes 7.
        if (Clearing().m_iLastChainCell == m_iChainCell[0]) m_iLoopCell = Clearing().m_iLastChainCell;
    }

    // A chain still held when the level was decided is undone on release: it clears nothing and
    // spends no move.
    const bool taken = m_iChainLength >= 3 && m_iLevelOver == 0;
    // The old target is dropped before a new one is aimed at, so a level without a monster never
    // keeps a stale target that would draw the pieces away.
    if (taken) m_iMonsterTarget = kNoMonsterTarget;
    if (m_iHasMonster >= 1 && taken) AimChainAtMonster(CheckMonsterTarget());

    bool scheduled = false;
    if (IsBoardCell(m_iChainCell[0]) && taken) {
        // The walk ends at the first entry that is no board cell, so the chain has to be stored
        // without gaps. Each entry is set to -1 once handled, which leaves the array empty for the
        // next touch.
        for (int k = 0; k < kBoardCells && IsBoardCell(m_iChainCell[k]); ++k) {
            m_iClearing = 1;
            m_bMoveMade = 1;
            const bool loopStart = k == 0 && m_iLoopCell >= 0;
            // The start of a loop is skipped here because the same cell comes again as the last
            // entry. In the chain 7, 8, 15, 14, 7 the piece at 7 is handled once, at k = 4.
            if (!loopStart) {
                if (Node* piece = PieceAt(m_iChainCell[k])) {
                    scheduled = true;
                    // Counted here, when the clear is planned, and not later when the piece
                    // reaches the monster.
                    if (IsBoardCell(m_iMonsterTarget)) ++m_iMonsterPendingHits;
                    if (k == 0) {
                        FruitCutedBow(piece);
                    } else {
                        // Tagged as being cleared, so that nothing moves it meanwhile; a piece
                        // cleared earlier by a blast has lost its record and is ignored then.
                        Action* clear =
                            Sequence::create(DelayTime::create(k * 0.12f),
                                             CallFuncN::create([this](Node* n) { FruitCutedBow(n); }));
                        // The delay is 0.12 seconds per place in the chain, so the piece at k = 4
                        // is cleared after 0.48 seconds.
                        clear->setTag(board_tag::kClearAction);
                        piece->runAction(clear);
                    }
                }
            }
            removeChildByTag(board_tag::kChainLine + k);
            m_iChainCell[k] = -1;
        }
    } else {
        // Here the length is counted down along with the undone cells, so the tests on
        // m_iChainLength further down see no chain. After a taken chain the length is kept,
        // because the delays are worked out from it.
        for (int k = 0; k < kBoardCells && m_iChainCell[k] >= 0; ++k) {
            UndoChainPiece(m_iChainCell[k], false);
            removeChildByTag(board_tag::kChainLine + k);
            m_iChainCell[k] = -1;
            --m_iChainLength;
        }
        if (m_iChainLength < 0) m_iChainLength = 0;
    }

    // True only if at least one piece was found to clear. The move is therefore spent once per
    // release, however many pieces the chain holds.
    if (scheduled) {
        m_iAutoShuffleNum = 0;
        UpdateLimitMove(-1);
        ++m_iMovesUsed;
        // The board stops taking touches as soon as the last move is spent, while the clears of
        // that move are still running.
        if (m_iMovesLeft <= 0) setTouchEnabled(false);
        if (m_bHasRoads) m_iRoadRollDue = 1;
        GlobalData::instance()->SetLimitMoves(m_iMovesLeft);
        if (m_iHasSnails)
            scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::CheckTheCubeChange),
                         m_iChainLength * 0.12f + 0.3f);
    }

    // The red marker's wheel stays for a taken chain or while tool 1, 2 or 3 is in use. An undone
    // chain has had its length counted down by now, so its marker goes.
    if (m_pRedRotate && (m_iChainLength > 2 || (m_iToolInUse >= 1 && m_iToolInUse <= 3))) {
        MusicPlayManager::instance()->PlaySoundEffect("Music/Red_Spin.mp3");
        if (m_pRedMarker) m_pRedRotate->runAction(ScaleTo::create(1.0f, m_pRedMarker->getScale()));
    } else {
        RemoveRedMarker();
    }

    float delay = 0;
    if (scheduled) {
        // The drop waits one step longer than the last clear: a chain of 5 clears its last piece
        // at 0.48 seconds and drops at 0.60. With a turn blast pending, a chain below 8 waits 1.04
        // seconds instead.
        delay = m_iChainLength * 0.12f;
        if (m_iTurnBlastNum > 0 && m_iChainLength < 8) delay = 1.04f;
        if (!m_vEnergy.empty() && m_iChainColor == m_vEnergy[0] && m_pEnergyArmature)
            m_pEnergyArmature->getAnimation()->playWithIndex(0);
    } else {
        // Nothing is being cleared, so the flyer step is marked as not done and honey may not
        // spread because of this release.
        m_iFlyerStepDone = 0;
        m_iHoneyMaySpread = 0;
    }
    // With tool 1, 2 or 3 in use no drop is scheduled from here.
    if (m_iToolInUse >= 1 && m_iToolInUse <= 3) return;
    if (m_iCurrentLevel == 2 && m_iTipStepsLeft == 1) EnergyTutorialFill();
    // A drop still pending from before is cancelled first, so that the new delay counts from this
    // release and pieces do not fall before the chain is gone.
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::SetStartDrop));
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::SetStartDrop), delay);
}

// ---- clearing one piece ----------------------------------------------------------------------

void PlayingGameScene::BreakOverlayEffects(Node* piece) {
    // Called when a hit was spent on the piece or its overlay and the piece stays on the board. It
    // must lose its highlight and breathing, or it would go on looking like part of a chain.
    piece->removeChildByTag(board_tag::kHighlight);
    piece->stopActionByTag(board_tag::kBreatheAction);
    if (piece->getActionByTag(board_tag::kWobbleAction)) {
        // A colour ball's wobble is undone: the piece goes back to its cell.
        piece->stopActionByTag(board_tag::kWobbleAction);
        const int cell = piece->getTag();
        if (IsBoardCell(cell)) piece->setPosition(CellCentre(cell));
        piece->removeChildByTag(board_tag::kEffect);
    }
}

// Every hit on a cell ends up here and does one thing: it breaks one overlay, wears down a special
// piece, passes the hit on, or clears the piece. The early returns leave the piece in its cell;
// only a path that reaches EmptyCell frees the cell for the drop.
void PlayingGameScene::FruitCutedBow(Node* node) {
    if (!node) return;
    const int c = node->getTag();
    // A hit effect still playing on the cell swallows the hit. Overlays and layers start their
    // effect under this tag, so two blasts arriving together take off one layer and not two.
    if (!IsBoardCell(c) || getChildByTag(board_tag::kHitEffect + c)) return;
    // The record is erased when a piece is cleared, so a delayed clear that comes too late finds
    // none and stops here.
    FruitData* fruit = FruitRecordOf(node);
    if (!fruit) return;
    const int code = fruit->m_iType;
    // Codes 16 to 29 ignore hits on a level without a monster.
    if (m_iHasMonster == 0 && code >= 16 && code <= 29) return;
    const int colour = FruitLinkColor(code);
    const Vec2 P = node->getPosition();
    // Read before anything is broken, because the steps below remove the highlight while later
    // choices still depend on whether the piece was part of the chain.
    const bool highlighted = node->getChildByTag(board_tag::kHighlight) != nullptr;

    // A plain colour that closes the loop turns into a bee and stays in its cell. Its highlight is
    // gone then, so the next hit clears it in the normal way and sends the bee off.
    if (c == m_iLoopCell && highlighted) {
        if (LoopBeePiece(node, c, code)) return;
    }
    if (c == Clearing().m_iLastChainCell) Clearing().m_iLastChainCell = -1;
    if (node->getChildByTag(board_tag::kSwitchMark)) {
        node->removeChildByTag(board_tag::kSwitchMark);
        AddParticleAt(this, "Smoke.plist", P, 2);
    }

    // Overlays break instead of the piece.
    if (node->getChildByTag(board_tag::kLock)) {
        // A lock takes the whole hit: the piece below survives and needs another one. Rings on a
        // piece with a code of 1 or more are still released now.
        node->removeChildByTag(board_tag::kLock);
        node->setScale(1);
        MusicPlayManager::instance()->PlaySoundEffect("Music/Lock.mp3");
        PlayOnceAt("LockAnimation", P, 1, board_tag::kHitEffect + c, 0);
        if (m_iLevelOver == 0) ++m_iQuestTally[MissionQuestFrame];
        if (code >= 1) {
            node->removeChildByTag(board_tag::kHighlight);
            node->stopActionByTag(board_tag::kBreatheAction);
            RingsToFairies(node, c);
        }
        BreakOverlayEffects(node);
        if (code == ElementKeyCarrier) TheKeyIsDown(c);
        return;
    }
    // This effect carries no hit tag, so unlike the lock it does not shield the cell from a second
    // hit. Cutting it also clears the flag that lets brambles grow.
    if (node->getChildByTag(board_tag::kKeyLock)) {
        node->removeChildByTag(board_tag::kKeyLock);
        PlayOnceAt("BrambleAnimation", P, 1, -1, 1);
        BreakOverlayEffects(node);
        m_iBramblesMayGrow = 0;
        return;
    }
    if (node->getChildByTag(board_tag::kWrapper)) {
        node->removeChildByTag(board_tag::kWrapper);
        node->setScale(1);
        MusicPlayManager::instance()->PlaySoundEffect("Music/Lock.mp3");
        PlayOnceAt("CaneSpieceAnimation", P, 1, -1, 0);
        if (m_iLevelOver == 0) ++m_iQuestTally[MissionQuestCane];
        BreakOverlayEffects(node);
        RingsToFairies(node, c);
        return;
    }
    // A storm piece sets off its storm and is then cleared.
    if (node->getChildByTag(board_tag::kStorm) && !node->getChildByTag(board_tag::kHighlight)) StormFromPiece(node);

    // A crack an earlier coconut left here is collected by this clear; a coconut cleared now
    // leaves its own crack for the next one, so it joins the board only after the collection.
    Sprite* newCrack = nullptr;
    if (code == ElementCoconut) {
        newCrack = MakeBoardSprite("Coconut_2.png", true);
    } else if (code == ElementKeyCarrier) {
        // A key carrier is not cleared by hits. It only loses its line marks, its highlight and
        // its breathing, and keeps its cell.
        node->removeChildByTag(board_tag::kRowMark);
        node->removeChildByTag(board_tag::kColumnMark);
        if (node->getChildByTag(board_tag::kKeyLock)) {
            node->removeChildByTag(board_tag::kKeyLock);
            PlayOnceAt("BrambleAnimation", P, 1, board_tag::kHitEffect + c, 1);
            node->stopActionByTag(board_tag::kBreatheAction);
        }
        BreakOverlayEffects(node);
        return;
    } else if (code == ElementPlantStatue) {
        // The statue wears down in stages: first the layer nested inside the outer one, then the
        // outer layer, then the statue itself. One with both layers takes three hits, and the
        // tagged effect of each stage keeps the next hit out while it plays.
        MusicPlayManager::instance()->PlaySoundEffect("Music/StonePiece.mp3");
        Node* layer = node->getChildByTag(board_tag::kLayer);
        if (layer && layer->getChildByTag(board_tag::kLayer)) {
            layer->removeChildByTag(board_tag::kLayer);
            AddParticleAt(this, "PlantStatueSpiece1.plist", P, 1, board_tag::kHitEffect + c);
            return;
        }
        if (layer) {
            node->removeChildByTag(board_tag::kLayer);
            AddParticleAt(this, "PlantStatueSpiece2.plist", P, 1, board_tag::kHitEffect + c);
            return;
        }
        AddParticleAt(this, "PlantStatueSpiece3.plist", P, 1, board_tag::kHitEffect + c);
        // Targets are stored as pairs with the kind at the even index, so 4 entries give j = 0 and
        // 1, reading entries 0 and 2. Only the first statue target gets a token.
        for (int j = 0; j < m_iTargetIntCount / 2; ++j) {
            if (m_vTargetList[2 * j] != TargetPlantStatue) continue;
            if (Sprite* token = MakeBoardSprite("Target_PlantStatue.png", false)) {
                token->setPosition(P.x, P.y + 10);
                addChild(token, 2);
                TheCutFlyToTarget(token, c, j);
            }
            break;
        }
        RemovePiece(node);
        EmptyCell(c);
        return;
    } else if (code == ElementOre) {
        node->removeChildByTag(board_tag::kLayer);
        AddParticleAt(this, "OreSpiece1.plist", P, 2, board_tag::kHitEffect + c);
        // The cell and the piece's record have to change together, since the next hit reads its
        // code from the record. With -19 there, that hit goes to setObscaleBow as an obstacle.
        m_Cubes[c].m_iType = -19;
        fruit->m_iType = -19;
        BreakOverlayEffects(node);
        return;
    } else if (code < 0) {
        setObscaleBow(c, code);
        return;
    } else if (code >= 16 && code <= 28) {
        MonsterSpecialHit(c);
        return;
    } else if (code == ElementColorBall) {
        SetOffColorBall(node, c, highlighted);
        return;
    }

    // A plain piece.
    MusicPlayManager::instance()->PlayFruitBowEffect(code);
    // A bomb counts for the bomb quest instead of its colour, and is kept from flying to the
    // machine further down.
    const bool bombNumber = node->getChildByTag(board_tag::kBombNumber) != nullptr;
    if (bombNumber) {
        if (Sprite* flash = MakeBoardSprite("4.png", false)) {
            flash->setPosition(P);
            flash->setScale(0.9f);
            addChild(flash, -2);
            flash->runAction(Sequence::create(ScaleTo::create(0.5f, 1.6f), RemoveSelf::create()));
        }
        if (m_iLevelOver == 0) ++m_iQuestTally[MissionQuestBomb];
    } else {
        if (node->getActionByTag(board_tag::kWobbleAction)) {
            PlayOnceAt("SpecialElement_Effect", P, 0, -1, 3);
        } else if (m_iColorBallPair <= 99) {
            PlayOnceAt("BasicBlast", P, 0, -1, 0);
        }
        // Colours 1 to 6 use tallies 3 to 8. A locked fruit is folded onto the same six by its
        // code: 7 gives 1 and 12 gives 6, before the 2 is added.
        if (colour >= 1 && colour <= 6)
            ++m_iQuestTally[colour + 2];
        else if (IsLockedFruit(code))
            ++m_iQuestTally[(code - 1) % 6 + 1 + 2];
    }
    if (!m_vEnergy.empty() && colour == m_vEnergy[0]) BeeLightFly(P);

    RingsToFairies(node, c);
    // Line marks fire only on a piece that was not highlighted when the hit arrived. The mark
    // comes off after its blast has been started.
    if (!highlighted) {
        if (node->getChildByTag(board_tag::kRowMark)) {
            CrossFruitBow(P, c, 0);
            node->removeChildByTag(board_tag::kRowMark);
        }
        if (node->getChildByTag(board_tag::kColumnMark)) {
            CrossFruitBow(P, c, 1);
            node->removeChildByTag(board_tag::kColumnMark);
        }
    }

    // FruitStartBow sets the count back to 0, so n is the piece's place among those cleared since
    // the last release. Pieces without a colour raise it too, although they score nothing
    // themselves.
    const int n = ++m_iCutCount;
    if (colour >= 1 && colour <= 6) m_iScore += PieceScore(n);

    // A negative feast count switches the counting off. Only code 3 counts, and not while
    // m_iBlastTime is set.
    if (m_iFeastCount >= 0 && m_iBlastTime == 0 && code == 3) {
        if (Sprite* berry = MakeBoardSprite("Fruit3.png", true)) {
            berry->setPosition(P.x, P.y + 10);
            berry->setScale(0.8f);
            addChild(berry, 1);
            if (Label* plus =
                    Label::createWithBMFont("Win_Font_CoinsNum.fnt", formatName64("%s%d", "+", 1))) {
                plus->setPosition(berry->getContentSize().width / 2 + 13, 10);
                berry->addChild(plus);
            }
            berry->runAction(Sequence::create(
                Spawn::create(MoveTo::create(0.7f, Vec2(P.x, P.y + 50)), FadeTo::create(0.7f, 200)),
                RemoveSelf::create()));
        }
        ++m_iFeastCount;
    }

    // Looked up once and used to the end of the method. The pointer is set to null when a target
    // takes the ice or its layer, so one clear never takes two layers.
    Node* ice = getChildByTag(board_tag::kIce + c);
    if (ice) {
        AddParticleAt(this, "IceeSpiece.plist", P, -1, -1, 1.1f);
        MusicPlayManager::instance()->PlaySoundEffect("Music/IceBreak.mp3");
        ++m_iQuestTally[MissionQuestIce];
    }

    // The opacity set by LoopBeePiece is the only mark of a bee, so a fade or any other change of
    // opacity on a waiting bee would make it clear as an ordinary piece.
    const bool beePiece = node->getOpacity() == kBeeOpacity;
    // From here on a further hit on this node is ignored. The record is gone, so the code below
    // works with the copies in code and colour, and the pointer is nulled to prevent its use.
    m_FruitMap.erase(node);
    fruit = nullptr;
    bool taken = false;
    // Once taken is true the node belongs to a flight or has been removed, and nothing below may
    // remove or move it again.
    if (IsPlainFruit(code) && !beePiece && !bombNumber) taken = FruitFlyToMachine(node);

    // Ice a target counts is never broken silently, also while the end bonus skips the targets.
    bool iceTarget = false;
    for (int j = 0; j < m_iTargetIntCount / 2; ++j)
        if (m_vTargetList[2 * j] == TargetIce) iceTarget = true;
    if (m_iBlastTime == 0) {
        const int targetColour = IsPest(code) ? TargetPest : colour;
        // While the chain is aimed at a monster, the pieces fly there and do not count as bomb or
        // colour targets.
        const bool bearAimed = IsBoardCell(m_iMonsterTarget);
        for (int j = 0; j < m_iTargetIntCount / 2; ++j) {
            const int kind = m_vTargetList[2 * j];
            if (!taken && kind == TargetBomb && !bearAimed && node->getChildByTag(board_tag::kBombNumber)) {
                node->removeChildByTag(board_tag::kBombNumber);
                m_iBombCount[c] = -1;
                HandPieceToFlight(node);
                FruitFlyToTarget(node, j);
                taken = true;
                continue;
            }
            if (!taken && !bearAimed && kind == targetColour && kind != TargetIce) {
                // A bee is left for the untaken branch below, which sends it off. The break also
                // ends the search through the remaining targets.
                if (beePiece || kind > 60) break;
                if (IsPest(code)) {
                    Armature* pest = Armature::create("DropGemItemColor");
                    if (pest) {
                        pest->setPosition(P);
                        addChild(pest, 3);
                        // Pest animations are numbered from 0, so code 51 plays index 0. A
                        // stand-alone armature makes the flight, because the piece itself is
                        // removed at once.
                        pest->getAnimation()->playWithIndex(code - 51);
                        TheCutFlyToTarget(pest, c, j);
                    }
                    node->removeFromParent();
                    ++m_iPestsInFlight;
                } else {
                    HandPieceToFlight(node);
                    FruitFlyToTarget(node, j);
                }
                taken = true;
                continue;
            }
            if (ice && kind == TargetIce && !ice->getActionByTag(board_tag::kFlightAction)) {
                // Double ice loses only its upper layer: a copy flies to the target and the lower
                // ice stays for a later clear. Single ice flies itself and gives up its tag first,
                // so that the cell no longer counts as iced.
                if (Node* second = ice->getChildByTag(board_tag::kLayer)) {
                    if (Sprite* copy = MakeBoardSprite("ice_cube.png", true)) {
                        copy->setPosition(P);
                        addChild(copy, -4);
                        FruitFlyToTarget(copy, j);
                    }
                    second->removeFromParent();
                } else {
                    ice->setTag(-1);
                    FruitFlyToTarget(ice, j);
                }
                ice = nullptr;
                continue;
            }
            if (kind == TargetBramble) {
                if (Node* bramble = getChildByTag(board_tag::kBramble + c)) {
                    AddParticleAt(this, "Brambles_piece1.plist", P, -1);
                    if (Sprite* copy = MakeBoardSprite("Brambles_1.png", true)) {
                        copy->setPosition(P);
                        addChild(copy, 2);
                        FruitFlyToTarget(copy, j);
                    }
                    // Removed here, so the general bramble check further down finds nothing and
                    // does not play the effect twice. The crack below is handled the same way.
                    bramble->removeFromParent();
                    break;
                }
            }
            if (kind == TargetCoconut) {
                if (Node* crack = getChildByTag(board_tag::kCrack + c)) {
                    if (Sprite* copy = MakeBoardSprite("Coconut_2.png", true)) {
                        copy->setPosition(P);
                        addChild(copy, -4);
                        FruitFlyToTarget(copy, j);
                    }
                    crack->removeFromParent();
                    break;
                }
            }
        }
    }
    // Catches a crack that no target collected, including the case where the targets were skipped
    // because m_iBlastTime is set.
    if (Node* crack = getChildByTag(board_tag::kCrack + c)) {
        AddParticleAt(this, "IceeSpiece.plist", P, -1);
        MusicPlayManager::instance()->PlaySoundEffect("Music/IceBreak.mp3");
        crack->removeFromParent();
    }
    if (newCrack) {
        newCrack->setPosition(P);
        newCrack->setScale(0.2f);
        addChild(newCrack, -3, board_tag::kCrack + c);
        newCrack->runAction(ScaleTo::create(0.3f, 1.0f));
    }
    if (Node* bramble = getChildByTag(board_tag::kBramble + c)) {
        AddParticleAt(this, "Brambles_piece1.plist", P, -1);
        bramble->removeFromParent();
    }

    // Only a coloured piece strikes its neighbours, and only on levels with obstacles or honey.
    // Negative entries in the neighbour list are skipped.
    if ((m_iObstacleFlag > 0 || m_iHasHoney == 1) && colour >= 1 && colour <= 6) {
        for (int n : HitNeighbours(c))
            if (n >= 0) setObscaleBow(n, colour);
    }

    if (!taken) {
        // The bee's type is read from the cell, so this has to happen before EmptyCell. With the
        // third begin reward set, a second bee of the same type follows.
        if (beePiece) {
            createBeeFly(P, m_Cubes[c].m_iType);
            if (m_iBeginReward[2] == 1) createBeeFly(P, m_Cubes[c].m_iType);
        }
        if (node->getChildByTag(board_tag::kBombNumber)) {
            node->removeChildByTag(board_tag::kBombNumber);
            m_iBombCount[c] = -1;
        }
        if (m_pStormKnife) {
            const Vec2 d = P - m_pStormKnife->getPosition();
            // The piece is pushed away from the knife by a fifth of its distance, limited to 23
            // units on each axis: 200 is clamped to 116 and gives 23, while -33 gives -6.
            const int dx = static_cast<int>(std::clamp(d.x, -116.0f, 116.0f)) / 5;
            const int dy = static_cast<int>(std::clamp(d.y, -116.0f, 116.0f)) / 5;
            // Without its tag the fading piece is no longer found as the piece of this cell.
            node->setTag(-1);
            node->setLocalZOrder(2);
            node->runAction(Sequence::create(
                DelayTime::create(0.2f),
                Spawn::create(MoveBy::create(0.3f, Vec2(static_cast<float>(dx), static_cast<float>(dy))),
                              FadeTo::create(0.3f, 200)),
                RemoveSelf::create()));
        } else if (IsBoardCell(m_iMonsterTarget)) {
            node->setTag(-1);
            FruitFlyToMonsterHit(node, -1);
        } else {
            node->removeFromParent();
        }
    }

    // Comes after the last read of the cell's type. The egg step below works on the cell once it
    // is empty.
    EmptyCell(c);
    if (code >= 61 && code <= 66) {
        AddParticleAt(this, formatName64("Juice%d.plist", code - 60).c_str(), P, 1, board_tag::kHitEffect + c,
                      0.3f);
        EggGenerateSpecial(c);
    }

    // Breaks ice that no target counts, again one layer per clear. Ice or a layer with an opacity
    // below 241 is left alone, and m_iIceNum goes down only when the ice itself is removed, not
    // its upper layer.
    if (ice && !iceTarget && !ice->getActionByTag(board_tag::kFlightAction)) {
        Node* second = ice->getChildByTag(board_tag::kLayer);
        if (second) {
            if (second->getOpacity() >= 241) second->removeFromParent();
        } else if (ice->getOpacity() >= 241) {
            ice->removeFromParent();
            if (m_iIceNum > 0) --m_iIceNum;
        }
    }
}

void PlayingGameScene::HandPieceToFlight(Node* piece) {
    // A flying piece leaves its cell at once, so that the piece that falls in is found by its tag.
    piece->setTag(-1);
}

// Returns true if the piece became a bee and stays, false if the caller should go on clearing it.
// Lock and wrapper are broken first, in the same hit.
bool PlayingGameScene::LoopBeePiece(Node* piece, int cell, int code) {
    piece->removeChildByTag(board_tag::kHighlight);
    BreakLockAndWrapper(piece, cell);
    if (Sprite* ring = MakeBoardSprite("Game_Circle.png", false)) {
        ring->setPosition(piece->getPosition());
        ring->setOpacity(150);
        ring->setScale(0.2f);
        addChild(ring, 2);
        ring->runAction(Sequence::create(
            Spawn::create(FadeTo::create(0.4f, 200), ScaleTo::create(0.4f, 3.0f)), RemoveSelf::create()));
    }
    // A colour ball closing the loop sends a bee of the colour balls' colour and clears as usual.
    if (code == ElementColorBall && m_iColorBallColor > 0)
        createBeeFly(piece->getPosition(), m_iColorBallColor);
    if (code < 1 || code > 6) return false;
    if (Sprite* sprite = dynamic_cast<Sprite*>(piece))
        sprite->setSpriteFrame(formatName64("Bee_%d.png", code));
    piece->setOpacity(kBeeOpacity);
    piece->stopActionByTag(board_tag::kBreatheAction);
    piece->setScale(1);
    return true;
}

// Replaces each ring on the piece by a waiting fairy. Row and column rings have separate tag
// ranges, so a piece with both yields two fairies, and DispatchFairyFlyers can later tell which
// kind each one is.
void PlayingGameScene::RingsToFairies(Node* piece, int cell) {
    const Vec2 P = piece->getPosition();
    for (int ringTag : {board_tag::kRowRing, board_tag::kColumnRing}) {
        Node* ring = piece->getChildByTag(ringTag);
        if (!ring) continue;
        const int base =
            ringTag == board_tag::kRowRing ? board_tag::kRowMarkFlyer : board_tag::kColumnMarkFlyer;
        int tag = -1;
        // Takes the lowest free slot: with base + 0 and base + 1 in use the fairy gets base + 2.
        // If all slots are taken, the ring still goes but no fairy appears.
        for (int k = 0; k < board_tag::kFairySlots; ++k) {
            if (!getChildByTag(base + k)) {
                tag = base + k;
                break;
            }
        }
        ring->removeFromParent();
        if (tag < 0) continue;
        if (Sprite* flash = MakeBoardSprite("Ring1.png", false)) {
            flash->setPosition(P);
            flash->setScale(0.3f);
            addChild(flash, 2);
            flash->runAction(Sequence::create(
                Spawn::create(ScaleTo::create(0.6f, 1.4f), FadeTo::create(0.6f, 255)), RemoveSelf::create()));
        }
        ArmatureDataManager::instance().addArmatureFileInfo(
            "Export/FairyAnimation0.png", "Export/FairyAnimation0.plist", "Export/FairyAnimation.ExportJson");
        if (Armature* fairy = Armature::create("FairyAnimation")) {
            fairy->setPosition(P);
            addChild(fairy, 3, tag);
            // The handle keeps the flyer traceable after its tag has changed from a waiting slot
            // to a target cell.
            m_vMarkFlyers.emplace_back(fairy);
            fairy->getAnimation()->playWithIndex(0);
            ++m_iFairyWaiting;
        }
    }
}

// Meant to be called repeatedly while fairies wait. Each call lets them rise a little, or sends
// them off once the board is at rest, and clears m_iFairyWaiting when none is waiting or flying
// any more.
void PlayingGameScene::DispatchFairyFlyers() {
    if (m_iFairyWaiting == 0) return;
    bool any = false;
    for (int i = 0; i < board_tag::kFairySlots; ++i) {
        for (int base : {board_tag::kRowMarkFlyer, board_tag::kColumnMarkFlyer}) {
            Node* flyer = getChildByTag(base + i);
            if (!flyer) continue;
            any = true;
            // A flyer on its way to a low-numbered cell has a tag inside the slot range and is met
            // again here. Its running action keeps it from being sent twice.
            if (flyer->getActionByTag(board_tag::kFlyerGoAction)) continue;
            if (m_iRefillIdle == 1 && m_bMoveMade == 0 && m_iLanded == 1) {
                const int t = GetFlyDotNum();
                Node* target = PieceAt(t);
                // With no piece to aim at, the flyer keeps its slot and tries again on the next
                // call.
                if (!target) continue;
                // The tag now names the target cell instead of the slot: a flyer in slot 2 sent to
                // cell 30 changes from base + 2 to base + 30.
                flyer->setTag(base + t);
                MusicPlayManager::instance()->PlaySoundEffect("Music/StripeFruitFlying.mp3");
                AddParticleAt(flyer, "Bonus_Fog.plist", Vec2(), 1);
                // Each slot starts 0.1 seconds after the one before, so slot 3 arrives after 0.3 +
                // 0.5 = 0.8 seconds.
                Action* go =
                    Sequence::create(DelayTime::create(i * 0.1f), MoveTo::create(0.5f, target->getPosition()),
                                     CallFuncN::create([this](Node* n) { HightLightFlyDot(n); }));
                go->setTag(board_tag::kFlyerGoAction);
                flyer->runAction(go);
            } else if (flyer->getPositionY() < m_iFitY + 650) {
                // While the board is busy the fairy climbs 2 units per call, up to 650 above
                // m_iFitY.
                flyer->setPositionY(flyer->getPositionY() + 2);
            }
        }
    }
    if (!any) {
        // Flyers on their way carry their target's tag now; count them until they land.
        std::erase_if(m_vMarkFlyers, [](const NodeHandle<>& flyer) { return !flyer; });
        // The empty handles had to be erased first, since each remaining one is dereferenced here.
        // A flyer counts only while it still has a flyer tag and is a child of this scene.
        any = std::any_of(m_vMarkFlyers.begin(), m_vMarkFlyers.end(), [this](const NodeHandle<>& flyer) {
            return IsMarkFlyerTag(flyer->getTag()) && flyer->getParent() == this;
        });
        if (!any) m_iFairyWaiting = 0;
    }
}

// ---- seams for the features that come later --------------------------------------------------



