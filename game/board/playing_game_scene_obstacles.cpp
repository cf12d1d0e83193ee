// Obstacle hits: what one hit does to each obstacle (the hit table of obstacle_hits.h applied
// with its sounds, effects and target tokens), the 2 by 2 and 3 by 3 colour obstacles and their
// removal, the colour machines that collect fruit and fire, the bow chain, the fruit tree that
// throws fruit, the energy drink that flies to the moves counter, street lights and crossbars.
#include <algorithm>
#include <cmath>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "game/board/board_helpers.h"
#include "game/board/board_tags.h"
#include "game/board/obstacle_hits.h"
#include "game/board/playing_game_scene.h"
#include "game/level_dialogs/show_level_time.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/shake_action.h"

using namespace engine;

namespace {

constexpr const char* kStoneSound = "Music/StonePiece.mp3";

// How a layered obstacle (box, stone, drop obstacle, ore) shows a hit: its sound, its effect
// (a particle, or an armature with a movement) and the token a layer sends to its counter (null:
// the picture itself flies once it is destroyed).
struct LayeredLook {
    // The code selects the row. A row fills either the particle or the armature and leaves the
    // other null, and the movement is read just for the armature rows.
    int code;
    const char* sound;
    const char* particle;
    const char* armature;
    int movement;
    const char* token;
};

// One row for each code that takes the layered path in HitObstacle. Adding a row for a code
// diverts it from the switch there, because that branch returns before the switch is reached.
constexpr LayeredLook kLayeredLooks[] = {
    {-17, "Music/Box3.mp3", "ObstacleBox3.plist", nullptr, 0, "obstale3.png"},
    {-13, "Music/Box3.mp3", "ObstacleBox3.plist", nullptr, 0, "obstale3.png"},
    {-16, "Music/Box2.mp3", "ObstacleBox2.plist", nullptr, 0, "obstale2.png"},
    {-12, "Music/Box2.mp3", "ObstacleBox2.plist", nullptr, 0, "obstale2.png"},
    {-15, "Music/Box1.mp3", "ObstacleBox1.plist", nullptr, 0, nullptr},
    {-11, "Music/Box1.mp3", "ObstacleBox1.plist", nullptr, 0, nullptr},
    {-7, kStoneSound, nullptr, "ObstacleSpiece", 2, "obstale3.png"},
    {-6, kStoneSound, nullptr, "ObstacleSpiece", 1, "obstale2.png"},
    {-5, kStoneSound, nullptr, "ObstacleSpiece", 0, nullptr},
    {-3, kStoneSound, "ObstacleDropPiece3.plist", nullptr, 0, "obstacleDrop3.png"},
    {-2, kStoneSound, "ObstacleDropPiece2.plist", nullptr, 0, "obstacleDrop2.png"},
    {-1, kStoneSound, "ObstacleDropPiece1.plist", nullptr, 0, nullptr},
    {ElementHoney, kStoneSound, "Obstacle_Honey.plist", nullptr, 0, nullptr},
};

// Linear search by exact code. A null result is normal and tells HitObstacle that the obstacle has
// handling of its own further down.
const LayeredLook* LayeredLookOf(int code) {
    for (const LayeredLook& look : kLayeredLooks)
        if (look.code == code) return &look;
    return nullptr;
}

// Removes the innermost of an obstacle's nested layers (child 22, or child 22 of child 22).
void RemoveInnermostLayer(Node* piece) {
    // A piece with two layers loses the nested one first and keeps the outer one for the next hit.
    // A piece with no layer is left as it is, so the last stage of an obstacle needs no special
    // case.
    Node* outer = piece->getChildByTag(board_tag::kLayer);
    if (!outer) return;
    if (Node* inner = outer->getChildByTag(board_tag::kLayer))
        inner->removeFromParent();
    else
        outer->removeFromParent();
}

// The cast turns a null parent, an absent child and a child that is no armature all into null, so
// callers need no check before asking for a movement.
void PlayMovement(Node* parent, int tag, int movement) {
    if (Armature* armature = dynamic_cast<Armature*>(parent ? parent->getChildByTag(tag) : nullptr))
        armature->getAnimation()->playWithIndex(movement);
}

void PlayNamed(Node* parent, int tag, const char* movement) {
    if (Armature* armature = dynamic_cast<Armature*>(parent ? parent->getChildByTag(tag) : nullptr))
        armature->getAnimation()->play(movement);
}

// A rock of a picture: by -a, +2a and -a degrees, the middle turn taking `second` seconds.
FiniteTimeAction* Rock(float angle, float first, float second) {
    // The three turns add up to zero, so the picture ends at the angle it started from. Rock(15,
    // 0.13f, 0.26f) turns by -15, +30 and -15 degrees in 0.52 seconds.
    return Sequence::create(RotateBy::create(first, -angle), RotateBy::create(second, 2 * angle),
                            RotateBy::create(first, -angle));
}

}  // namespace

// ---- the hit -----------------------------------------------------------------------------------

void PlayingGameScene::setObscaleBow(int cell, int hit) {
    // Entry point for a hit on a cell. It sorts out the large colour obstacles, tests whether the
    // cell can take a hit at all, settles a wobbling piece, and hands what remains to HitObstacle
    // with the code from the fruit record.
    if (!IsBoardCell(cell)) return;
    CubeData& cube = m_Cubes[cell];
    // Colour obstacles span several cells and lose colour slots, so they bypass the single-cell
    // tests below. A hit that carries no colour does nothing to them.
    if (cube.m_iType >= ElementColorObstacleSmall) {
        if (IsColourHit(hit)) ColourObstacleHit(cell, hit);
        return;
    }
    // The effect node of an earlier hit doubles as a brake: HitObstacle gives its effects the tag
    // kHitEffect + cell, and while such a node is on the scene a further hit on this cell is
    // ignored. An effect added without that tag would let several hits of one blast each take a
    // layer.
    Node* piece = PieceAt(cell);
    if (cube.m_iState != 1 || !piece || getChildByTag(board_tag::kHitEffect + cell) ||
        piece->getChildByTag(board_tag::kLock))
        return;
    FruitData* fruit = FruitRecordOf(piece);
    if (!fruit) return;
    // Stopping a wobble midway can leave the piece off centre, hence the explicit reset to the
    // cell centre. This comes before the obstacle test below, so ordinary fruit is settled too.
    if (fruit->m_iType != ElementColorBall && piece->getActionByTag(board_tag::kWobbleAction)) {
        piece->stopActionByTag(board_tag::kWobbleAction);
        piece->setPosition(CellCentre(cell));
        piece->removeChildByTag(board_tag::kEffect);
    }
    // Obstacle codes are negative, so a record of zero or more is no obstacle and the hit ends
    // here, as it does for a piece under a key lock.
    if (fruit->m_iType >= 0 || piece->getChildByTag(board_tag::kKeyLock)) return;
    HitObstacle(cell, piece, fruit->m_iType, hit);
}

// Applies one hit in three stages: codes in the look table, then single codes in the switch, then
// the code ranges for mushrooms and filled juice cups. HitObstacleCode decides the outcome, and
// this method carries it out on the nodes, the cell and the counters.
void PlayingGameScene::HitObstacle(int cell, Node* piece, int code, int hit) {
    CubeData& cube = m_Cubes[cell];
    // Copied by value, because the piece may be removed or sent flying before the last effect or
    // token is placed.
    const Vec2 P = piece->getPosition();
    const int effectTag = board_tag::kHitEffect + cell;
    MusicPlayManager* music = MusicPlayManager::instance();
    // The first target slot that counts this very code.
    const int sameKind = TargetSlotOfKind(m_vTargetList, m_iTargetIntCount, code, code);

    // Facts the hit rules need but the code alone doesn't tell. They are gathered before anything
    // changes, so the result reflects the state at the moment of the hit.
    HitConditions when;
    when.fish = cube.m_iParam;
    when.stormKnife = static_cast<bool>(m_pStormKnife);
    // BowCheckRemove puts this action on a bow that is waiting its turn in the chain, so a chained
    // hit can be told from a direct one.
    when.bowSetOff = piece->getActionByTag(board_tag::kBowSetOffAction) != nullptr;
    // The loop condition stops the search at the first ribbon found; one is enough to know that
    // the bow still has a layer.
    for (int k = 9; k >= 1 && !when.bowHasLayer; --k)
        when.bowHasLayer = piece->getChildByTag(board_tag::kRibbon + k) != nullptr;
    // A cup's juice and a light's cover are child 22; each counts while it is fully opaque.
    const Node* top = piece->getChildByTag(board_tag::kLayer);
    // Full opacity is the test, so juice still fading in and a cover already fading out do not
    // count.
    when.juiceShown = when.lightCovered = top && top->getOpacity() == 255;

    if (const LayeredLook* look = LayeredLookOf(code)) {
        const ObstacleHit result = HitObstacleCode(code, hit, when);
        music->PlaySoundEffect(look->sound);
        if (look->particle)
            AddParticleAt(this, look->particle, P, -1, effectTag);
        else
            PlayOnceAt(look->armature, P, -1, effectTag, look->movement);
        // A layer came off but the obstacle stays. A token flies if some target slot counts the
        // code it had before the hit, and then the cell and the record move on to the next code.
        if (result.result == HitResult::Layer) {
            if (sameKind >= 0) FlyToken(TokenAt(look->token, P), sameKind);
            RemoveInnermostLayer(piece);
            SetObstacleCode(cell, piece, result.next);
            m_iBombCount[cell] = -1;
            return;
        }
        // Destroyed: the picture itself flies to a counter of its kind.
        if (code == -15 || code == -11) ++m_iQuestTally[MissionQuestButterflies];
        // Destroying honey also clears the flag that lets honey spread, besides adding to the
        // quest tally.
        if (code == ElementHoney) {
            ++m_iQuestTally[MissionQuestVenom];
            m_iHoneyMaySpread = 0;
        }
        // These two tallies count while m_iLevelOver is zero; the box and honey tallies above have
        // no such condition.
        if (code == -5 && m_iLevelOver == 0) ++m_iQuestTally[MissionQuestStub];
        if (code == -1 && m_iLevelOver == 0) ++m_iQuestTally[MissionQuestBox];
        // Honey passes false for the last argument, so the countdown stored for its cell survives
        // the removal. Other layered obstacles clear it.
        const bool flew = DestroyObstacle(cell, piece, sameKind, code != ElementHoney);
        // The gem needs to know whether the box itself flew to a counter, which is why the result
        // of DestroyObstacle is kept.
        if (code == -15) ReleaseGem(P, cell, flew);
        return;
    }

    // Reached just by codes without a row in the look table, since the branch above returns on
    // both of its paths.
    const ObstacleHit result = HitObstacleCode(code, hit, when);
    switch (code) {
        case ElementHoneyMonster: {
            music->PlaySoundEffect(kStoneSound);
            AddParticleAt(this, "Obstacle_Honey.plist", P, -1, effectTag, 0.5f);
            // Without its counter display a honey monster goes at its first hit.
            when.monsterLeft = m_pLevelHud ? m_pLevelHud->UpdateMonsterNum(cell) : 0;
            // The number handed back by the level display decides whether the monster stays, not
            // the result worked out above. Anything but zero keeps it on the board with a reaction
            // movement.
            if (when.monsterLeft != 0) {
                PlayMovement(piece, board_tag::kMonsterAnimation, 3);
                return;
            }
            // Slot -1 means the picture is removed rather than flown, and false keeps the cell's
            // countdown, as with honey.
            DestroyObstacle(cell, piece, -1, false);
            PlayOnceAt("HoneyMonster", P, 1, Node::INVALID_TAG, 2);
            return;
        }
        case -19: {
            music->PlaySoundEffect(kStoneSound);
            AddParticleAt(this, "OreSpiece2.plist", P, 1, effectTag);
            const int slot = TargetSlotOfKind(m_vTargetList, m_iTargetIntCount, TargetOre, TargetOre);
            if (slot >= 0) FlyToken(TokenAt("Ore_2.png", P + Vec2(0, 20)), slot);
            DestroyObstacle(cell, piece, -1, true);
            return;
        }
        case ElementBow:
            music->PlaySoundEffect(kStoneSound);
            if (result.result == HitResult::Layer) {
                // Ribbons are tagged 1 to 9 and come off from the highest number down, one for
                // each hit. With ribbons 1 to 3 left, this hit removes ribbon 3 and stops.
                for (int k = 9; k >= 1; --k) {
                    if (Node* ribbon = piece->getChildByTag(board_tag::kRibbon + k)) {
                        ribbon->removeFromParent();
                        break;
                    }
                }
                return;
            }
            // The bow leaves its cell first, then the chain is walked from that cell to set off
            // the bows linked to it.
            DestroyObstacle(cell, piece, -1, true);
            BowCheckRemove(cell);
            return;
        case ElementFruitTree:
        case ElementFruitTree - 1:
        case ElementFruitTree - 2:
            music->PlaySoundEffect(kStoneSound);
            AddParticleAt(this, "Juice4.plist", P, 1, effectTag, code == ElementFruitTree - 2 ? 0.25f : 0.2f);
            // The difference gives the movement index: 0 for ElementFruitTree, 1 for the code
            // below it and 2 for the one below that. It uses the old code, so it must run before
            // any later step relies on the new one.
            PlayMovement(piece, board_tag::kAnimation, ElementFruitTree - code);
            if (result.throwsFruit) GenerateFruitMove(cell);
            SetObstacleCode(cell, piece, result.next);
            return;
        case ElementStreetLight:
            music->PlaySoundEffect(kStoneSound);
            // The sound has already played, so a hit on an uncovered light is heard but changes
            // nothing.
            if (result.result != HitResult::Layer) return;
            if (Node* cover = piece->getChildByTag(board_tag::kLayer)) {
                // Dropping below 255 at once makes the cover stop counting as present. Another hit
                // during the 0.3 second fade therefore finds the light uncovered, although the
                // node is still there.
                cover->setOpacity(253);
                cover->runAction(Sequence::create(FadeTo::create(0.3f, 20), RemoveSelf::create()));
            }
            GetRoadLightTag();
            return;
        case ElementFishbowl: {
            music->PlaySoundEffect("Music/Bee_Bow.mp3");
            AddParticleAt(this, "Juice4.plist", P, 1, effectTag, 0.2f);
            const int slot = TargetSlotOfKind(m_vTargetList, m_iTargetIntCount, TargetFishbowl, TargetFishbowl);
            if (slot >= 0) {
                if (Armature* fish = Armature::create("FishbowlAnimation")) {
                    fish->setPosition(P + Vec2(0, 20));
                    fish->setScale(0.1f);
                    addChild(fish, 2);
                    fish->getAnimation()->playWithIndex(8);
                    FruitFlyToTarget(fish, slot);
                }
            }
            // The result was worked out from the count before this hit, while the cell stores the
            // count after it. Below, the result picks the branch and the new count picks the
            // movement.
            const int fish = cube.m_iParam;
            cube.m_iParam = fish - 1;
            if (result.result == HitResult::Destroyed) {
                if (Armature* empty = Armature::create("FishbowlAnimation")) {
                    empty->setPosition(P);
                    addChild(empty, 2);
                    empty->getAnimation()->setMovementEventCallFunc(
                        [](Armature* a, MovementEventType type, const std::string&) {
                            if (type == COMPLETE) a->removeFromParent();
                        });
                    empty->getAnimation()->play("Animation1_kongguanzi");
                    // If the movement did not start, no completion event would come to remove the
                    // node, so it is removed here.
                    if (!empty->getAnimation()->isPlaying()) empty->removeFromParent();
                }
                PlayNamed(piece, board_tag::kFishAnimation, "Animation1_kongguanzi");
                DestroyObstacle(cell, piece, -1, true);
                return;
            }
            PlayNamed(piece, board_tag::kFishAnimation, "Animation1_faguang");
            // The index rises as fish leave: a bowl that held 3 fish now stores 2 and plays
            // movement 7 - 2 = 5.
            PlayMovement(piece, board_tag::kAnimation, 7 - cube.m_iParam);
            return;
        }
        case ElementSnail:
            AddParticleAt(this, "Juice4.plist", P, 1, effectTag, 0.2f);
            piece->setUserValue(1);
            PlayMovement(piece, board_tag::kAnimation, 2);
            SetObstacleCode(cell, piece, result.next);
            return;
        case ElementSnailOut: {
            AddParticleAt(this, "Juice4.plist", P, 1, effectTag, 0.1f);
            const int slot = TargetSlotOfKind(m_vTargetList, m_iTargetIntCount, TargetSnail, TargetSnail);
            if (slot >= 0) {
                if (Sprite* token = TokenAt("Snail_0.png", P + Vec2(0, 20))) {
                    // The shell is a child of the token, so the flight moves both pictures as one.
                    if (Sprite* shell = MakeBoardSprite("Snail_1.png", false)) {
                        shell->setPosition(CentreOf(token));
                        token->addChild(shell);
                    }
                    FlyToken(token, slot);
                }
            }
            DestroyObstacle(cell, piece, -1, true);
            return;
        }
        case ElementEnergyDrink: {
            music->PlaySoundEffect(kStoneSound);
            PlayOnceAt("Moves_Arrow", P, 1, effectTag, 1);
            // Read before the cell is emptied. The number then travels in the tag of the flying
            // node, because the cell keeps nothing of the drink.
            const int moves = cube.m_iParam;
            // The drink loses its record but stays in the scene: the same node becomes the flyer,
            // so it must not go through DestroyObstacle, which would remove it.
            m_FruitMap.erase(piece);
            piece->setTag(EnergyDrinkFlyerTag(moves));
            EmptyCell(cell);
            cube.m_iParam = 0;
            Vec2 destination = P;
            if (m_pTopPanel) {
                // The goal lies 120 right and 30 up from the point half the panel's size left of
                // and below its position. A 600 by 200 panel at (320, 900) gives (140, 830).
                // Without a panel the drink keeps its own position as the goal.
                const Size& panel = m_pTopPanel->getContentSize();
                destination = Vec2(m_pTopPanel->getPositionX() - panel.width / 2 + 120,
                                   m_pTopPanel->getPositionY() - panel.height / 2 + 30);
            }
            CanFlyToMove(piece, destination);
            return;
        }
        case ElementJuiceCup: {
            if (result.result != HitResult::Changed) return;
            music->PlaySoundEffect(kStoneSound);
            if (Sprite* juice = MakeBoardSprite(formatName64("JuiceCup_%d.png", hit), false)) {
                juice->setPosition(CentreOf(piece));
                // The juice starts almost invisible and reaches 255 after 0.3 seconds. Until then
                // juiceShown is false for this cup, although its code has already changed to the
                // filled one.
                juice->setOpacity(20);
                piece->addChild(juice, 1, board_tag::kLayer);
                juice->runAction(FadeTo::create(0.3f, 255));
            }
            piece->runAction(Rock(15, 0.13f, 0.26f));
            SetObstacleCode(cell, piece, result.next);
            return;
        }
        default:
            break;
    }

    if (IsMushroom(code)) {
        if (result.result != HitResult::Destroyed) return;
        // Mushroom codes count down from -20: code -23 gives colour 3, movement 2 and the picture
        // Mushroom_3.png.
        const int colour = -20 - code;
        music->PlaySoundEffect(kStoneSound);
        PlayOnceAt("Mushroom_sui", P, -1, effectTag, colour - 1);
        const int slot = TargetSlotOfKind(m_vTargetList, m_iTargetIntCount, TargetMushroom, TargetMushroom);
        if (slot >= 0) FlyToken(TokenAt(formatName64("Mushroom_%d.png", colour).c_str(), P + Vec2(0, 20)), slot);
        DestroyObstacle(cell, piece, -1, true);
        return;
    }
    // Filled cups use the six codes just below the empty cup, one for each colour. ElementJuiceCup
    // - 2 gives colour 2, and so Juice2.plist and JuiceCup_2.png.
    if (code >= ElementJuiceCup - 6 && code < ElementJuiceCup) {
        if (result.result != HitResult::Destroyed) return;
        const int colour = ElementJuiceCup - code;
        music->PlaySoundEffect(kStoneSound);
        AddParticleAt(this, formatName64("Juice%d.plist", colour).c_str(), P, 2, effectTag, 0.6f);
        const int slot = TargetSlotOfKind(m_vTargetList, m_iTargetIntCount, TargetJuiceCup - 6, TargetJuiceCup);
        if (slot >= 0) {
            if (Sprite* token = TokenAt(formatName64("JuiceCup_%d.png", colour).c_str(), P)) {
                token->runAction(Rock(10, 0.1f, 0.2f));
                TheCutFlyToTarget(token, cell, slot);
            }
        }
        DestroyObstacle(cell, piece, -1, true);
    }
}

// The code lives in both the cell and the fruit record. setObscaleBow tests the cell for colour
// obstacles but takes the code to hit from the record, so writing one without the other would make
// the next hit act on a stale code.
void PlayingGameScene::SetObstacleCode(int cell, Node* piece, int code) {
    m_Cubes[cell].m_iType = code;
    if (FruitData* fruit = FruitRecordOf(piece)) fruit->m_iType = code;
}

// Takes an obstacle off the board and reports whether its picture flew to a counter. With a slot
// of zero or more the node is handed to the flight and stays alive; with a negative slot it is
// removed, so callers must not use the piece afterwards.
bool PlayingGameScene::DestroyObstacle(int cell, Node* piece, int slot, bool clearCountdown) {
    m_FruitMap.erase(piece);
    bool flew = false;
    if (slot >= 0) {
        HandPieceToFlight(piece);
        FruitFlyToTarget(piece, slot);
        flew = true;
    } else {
        piece->removeFromParent();
    }
    // Saved before the cell is emptied and written back below when the caller wants the countdown
    // to outlive the obstacle.
    const int countdown = m_iBombCount[cell];
    EmptyCell(cell);
    if (!clearCountdown) m_iBombCount[cell] = countdown;
    return flew;
}

// Adds a slightly transparent copy of a picture to the scene, ready to fly. The result is null if
// no sprite could be made, and a caller that uses it directly has to test for that.
Sprite* PlayingGameScene::TokenAt(const char* picture, Vec2 at) {
    Sprite* token = MakeBoardSprite(picture ? picture : "", false);
    if (!token) return nullptr;
    token->setPosition(at);
    token->setOpacity(210);
    addChild(token, 2);
    return token;
}

// Accepts null, so the result of TokenAt can be passed straight in.
void PlayingGameScene::FlyToken(Node* token, int slot) {
    if (token) FruitFlyToTarget(token, slot);
}

// A gem target takes the gem whatever happened to the box; boxFlew matters just when no slot
// counts gems.
void PlayingGameScene::ReleaseGem(Vec2 at, int cell, bool boxFlew) {
    Armature* gem = Armature::create("DropGemItem");
    if (!gem) return;
    gem->setPosition(at);
    addChild(gem, 3);
    gem->getAnimation()->playWithIndex(0);
    const int slot = TargetSlotOfKind(m_vTargetList, m_iTargetIntCount, TargetGem, TargetGem);
    if (slot >= 0)
        TheCutFlyToTarget(gem, cell, slot);
    else if (!boxFlew)
        gem->removeFromParent();
}

// ---- colour obstacles ----------------------------------------------------------------------------

void PlayingGameScene::ColourObstacleHit(int cell, int colour) {
    // A hit may land on any cell of the block, while the picture, its slots and the code to test
    // belong to the anchor. A block under CoverLouver takes no colour hits here.
    const int anchor = MultiCellAnchor(m_Model, cell);
    if (anchor < 0 || m_Cubes[anchor].m_iCover == CoverLouver) return;
    Node* picture = PieceAt(anchor);
    if (!picture) return;
    const int anchorCode = m_Cubes[anchor].m_iType;
    const bool big = IsBigBlock(anchorCode);
    // Each colour has at most one slot, tagged by its number. A colour whose slot is already gone
    // makes no sound or shake but still reaches the check below.
    if (Node* slot = picture->getChildByTag(board_tag::kSlot + colour)) {
        MusicPlayManager::instance()->PlaySoundEffect("Music/BoomBox_ColorBlast.mp3");
        AddParticleAt(picture, formatName64("Juice%d.plist", colour).c_str(),
                      CentreOf(picture) + ColourSlotOffset(colour, big), 1, -1, 0.5f);
        picture->runAction(ShakeAction::create(0.3f, 5));
        slot->removeFromParent();
    }
    // One slot left is enough to keep the block alive.
    for (int k = 1; k <= 6; ++k)
        if (picture->getChildByTag(board_tag::kSlot + k)) return;
    // The blast animation marks a block that is already going off, so a second hit after the last
    // slot cannot launch the rockets twice.
    if ((anchorCode != ElementColorObstacleSmall && anchorCode != ElementColorObstacleBig) ||
        picture->getChildByTag(board_tag::kBlockAnimation))
        return;
    // The wait matches the 0.3 seconds of the shake, so the rockets start when it ends.
    picture->runAction(Sequence::create(DelayTime::create(0.3f),
                                        CallFuncN::create([this](Node* n) { ColorCreateRocket(n); })));
    if (Armature* blast = Armature::create("ColorObstacleAnimation")) {
        blast->setPosition(CentreOf(picture));
        picture->addChild(blast, 1, board_tag::kBlockAnimation);
        blast->getAnimation()->playWithIndex(big ? 2 : 0);
    }
}

// Final removal of a colour obstacle or the bear in its place, told apart by the cover of the
// anchor cell. The node's tag must still be the anchor cell when this is called.
void PlayingGameScene::ColorObstaleRemoveItself(Node* picture) {
    if (!picture) return;
    const int anchor = picture->getTag();
    if (!IsBoardCell(anchor)) return;
    // Cover and size are read first, because emptying the cells below wipes what they are read
    // from.
    const bool bear = m_Cubes[anchor].m_iCover == CoverLouver;
    const bool big = IsBigBlock(m_Cubes[anchor].m_iType);
    if (bear) {
        LowerTargetCounter(TargetBear, TargetBear);
        if (m_iHasMonster > 0) --m_iHasMonster;
    } else {
        MusicPlayManager::instance()->PlaySoundEffect("Music/BoomBox_NormalBlast.mp3");
        unschedule(SCHEDULE_SELECTOR(PlayingGameScene::CreateRocketSoundCall));
        PlayOnceAt("ColorObstacleAnimation", big ? picture->getPosition() : picture->getPosition() + Vec2(30, -30),
                   2, Node::INVALID_TAG, big ? 3 : 1);
    }
    RemovePiece(picture);
    // The whole footprint is cleared, not just the anchor: four cells for a small block, nine for
    // a big one. Pieces found under it go too, or they would stay in the scene without a cell.
    for (int c : BlockFootprint(anchor, big)) {
        if (Node* piece = PieceAt(c)) RemovePiece(piece);
        EmptyCell(c);
    }
    LowerTargetCounter(TargetColorObstacle, TargetColorObstacle + 1);
    m_iRefillIdle = 0;
}

// Lowers the first matching target by one without a flying token. The list holds pairs with the
// kind first, so slot j has its kind at index 2 * j: a list of 6 numbers gives slots 0 to 2 with
// kinds at 0, 2 and 4. At most four slots are looked at.
void PlayingGameScene::LowerTargetCounter(int low, int high) {
    for (int j = 0; j < m_iTargetIntCount / 2 && j < 4; ++j) {
        const int kind = m_vTargetList[static_cast<std::size_t>(2 * j)];
        if (kind < low || kind > high) continue;
        if (m_iTargetLeft[j] < 1) {
            // A met bear counter lets the next one of its kind take the count.
            if (low == TargetBear) continue;
            return;
        }
        --m_iTargetLeft[j];
        if (m_pLevelHud) m_pLevelHud->UpdateTargetLabel(j, m_iTargetLeft[j]);
        // Runs on the step from 1 to 0, since a slot already at zero is not lowered again. The
        // check follows 1.5 seconds later.
        if (m_iTargetLeft[j] == 0) scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::CheckTargetOver), 1.5f);
        return;
    }
}

// ---- colour machines -------------------------------------------------------------------------

bool PlayingGameScene::FruitFlyToMachine(Node* node) {
    // Returns true if the fruit has left for its machine. The caller keeps charge of the fruit on
    // false, which covers a bad cell, a type outside the colours 1 to 6 and a colour with no
    // waiting machine.
    if (!node) return false;
    const int cell = node->getTag();
    if (!IsBoardCell(cell)) return false;
    const int colour = m_Cubes[cell].m_iType;
    if (colour < 1 || colour > 6) return false;
    const ColorMachineRecord& machine = m_ColorMachine[colour - 1];
    // FireColorMachine sets the need to zero, so a machine that has fired attracts no more fruit.
    if (machine.m_iNeed <= 0 || !IsBoardCell(machine.m_iCell)) return false;
    FruitFlyToMachine(node, machine.m_iCell, colour);
    return true;
}

// Turns a board fruit into a flyer: its record and marks go, its actions stop, and it ends in
// ColorMachineUpdate. This overload leaves the cell the fruit came from untouched.
void PlayingGameScene::FruitFlyToMachine(Node* fruit, int machineCell, int colour) {
    if (!fruit || !IsBoardCell(machineCell)) return;
    m_FruitMap.erase(fruit);
    for (int child : {board_tag::kRowMark, board_tag::kColumnMark, board_tag::kStorm, board_tag::kHighlight})
        fruit->removeChildByTag(child);
    fruit->setScale(1.0f);
    fruit->setLocalZOrder(3);
    // Must come before the flight is started; a fall or pulse still running would fight over the
    // same position and scale.
    fruit->stopAllActions();
    // The tag held the cell and now holds the colour, which is how ColorMachineUpdate finds the
    // machine on arrival.
    fruit->setTag(board_tag::kMachineFlyer + colour);
    // The fruit hops by (30, 40) in 0.3 seconds, then curves to the machine in 0.9. The second
    // control point keeps the x of the hop at half the height, so from y 500 to y 100 it lies at
    // 300 and the fruit moves mostly down before it turns sideways.
    const Vec2 P = fruit->getPosition() + Vec2(30, 40);
    const Vec2 T = CellCentre(machineCell);
    BezierConfig path;
    path.controlPoint_1 = P;
    path.controlPoint_2 = Vec2(P.x, (P.y + T.y) / 2);
    path.endPosition = T;
    Action* flight = Sequence::create(MoveTo::create(0.3f, P), EaseOut::create(BezierTo::create(0.9f, path), 1.0f),
                                      CallFuncN::create([this](Node* n) { ColorMachineUpdate(n); }));
    flight->setTag(board_tag::kFlightAction);
    fruit->runAction(flight);
}

// Counts one arriving fruit, refreshes the progress bar and fires the machine once it has enough.
// The colour is read from the tag before the node is removed, as removal may free it.
void PlayingGameScene::ColorMachineUpdate(Node* fruit) {
    if (!fruit) return;
    const int colour = fruit->getTag() - board_tag::kMachineFlyer;
    if (colour < 1 || colour > 6) return;
    fruit->removeFromParent();
    ColorMachineRecord& machine = m_ColorMachine[colour - 1];
    ++machine.m_iCollected;
    // Fruit still in the air when the machine fired lands here and ends without effect on the
    // picture.
    if (machine.m_iNeed <= 0) return;
    Node* picture = m_Cubes[machine.m_iCell].m_pSprite;
    if (!picture) return;
    // Fruit arriving in quick succession shares one energy effect; a new one starts after the old
    // has removed itself.
    if (!picture->getChildByTag(board_tag::kMachineEnergy)) {
        if (Armature* energy = Armature::create("MachineEnergyAdd")) {
            energy->setPosition(CentreOf(picture));
            picture->addChild(energy, 0, board_tag::kMachineEnergy);
            energy->getAnimation()->setMovementEventCallFunc(
                [](Armature* a, MovementEventType type, const std::string&) {
                    if (type == COMPLETE) a->removeFromParent();
                });
            energy->getAnimation()->playWithIndex(0);
            if (!energy->getAnimation()->isPlaying()) energy->removeFromParent();
        }
    }
    if (Node* bar = picture->getChildByTag(board_tag::kEffect))
        bar->runAction(ProgressTo::create(
            0.2f, static_cast<float>(MachineProgressPercent(machine.m_iCollected, machine.m_iNeed))));
    if (machine.m_iCollected >= machine.m_iNeed) FireColorMachine(colour);
}

// Sends the machine across the board: the pieces on its path are cut one after another while the
// picture drives off the screen. The colour must be 1 to 6, as it indexes the record directly.
void PlayingGameScene::FireColorMachine(int colour) {
    ColorMachineRecord& machine = m_ColorMachine[colour - 1];
    const int cell = machine.m_iCell;
    Node* picture = m_Cubes[cell].m_pSprite;
    // Reset before anything else, so fruit that lands later cannot fire the machine a second time.
    machine.m_iCollected = 0;
    machine.m_iNeed = 0;
    if (!picture) return;
    const int param = m_Cubes[cell].m_iParam;
    int m = 1;
    int k = 0;
    for (int walked : MachineWalk(cell, param)) {
        // Counted before the test for a piece, so empty cells keep their share of the delay and
        // the cuts stay in step with the distance.
        ++k;
        Node* piece = PieceAt(walked);
        if (!piece) continue;
        // The first falling piece raises m to 2 for itself and the rest of the path, giving falls
        // time to end. The third cell is cut after 0.66 seconds with m at 1, and after 0.96 with m
        // at 2.
        if (piece->getActionByTag(board_tag::kFallAction)) m = 2;
        if (Sprite* mark = MakeBoardSprite("InvisibleGrid.png", false)) {
            mark->setPosition(CentreOf(piece));
            piece->addChild(mark, 1, board_tag::kSwitchMark);
        }
        piece->runAction(Sequence::create(DelayTime::create(k * 0.12f + m * 0.3f),
                                          CallFuncN::create([this](Node* n) { FruitCutedBow(n); })));
    }
    // The goal is 60 units past the screen edge in the facing direction, and the other coordinate
    // stays that of the picture.
    Vec2 edge = picture->getPosition();
    switch (MachineFacingOf(param)) {
        case MachineFacing::Up: edge.y = m_VisibleSize.height + 60; break;
        case MachineFacing::Down: edge.y = -60; break;
        case MachineFacing::Left: edge.x = -60; break;
        case MachineFacing::Right: edge.x = m_VisibleSize.width + 60; break;
    }
    const float distance = (edge - picture->getPosition()).length();
    // Travel runs at 388 units a second but takes at least 0.9 seconds: 776 units take 2 seconds,
    // 200 units take 0.9. From 1940 units on the time is fixed at 4 seconds.
    const float time = distance >= 1940 ? 4.0f : std::max(0.9f, distance / 388);
    picture->setLocalZOrder(3);
    Action* exit = Sequence::create(
        DelayTime::create(m * 0.1f),
        Spawn::create(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f)),
                      Sequence::create(MoveBy::create(0.1f, Vec2(0, 10)), MoveBy::create(0.1f, Vec2(0, -10)))),
        MoveTo::create(time, edge), CallFuncN::create([this](Node* n) { ColorMachineMoveOver(n); }));
    exit->setTag(board_tag::kMachineExitAction);
    picture->runAction(exit);
    // Stays set until ColorMachineMoveOver clears it at the end of the exit. Stopping that action
    // or removing the picture early would leave it set.
    m_iClearing = 1;
}

// Last step of the exit. The machine's cell is emptied here and not when it fires, so it stays
// occupied during the drive.
void PlayingGameScene::ColorMachineMoveOver(Node* machine) {
    if (!machine) return;
    const int cell = machine->getTag();
    machine->removeFromParent();
    m_iClearing = 0;
    if (IsBoardCell(cell)) EmptyCell(cell);
    m_iRefillIdle = 0;
}

// ---- bows --------------------------------------------------------------------------------------

void PlayingGameScene::BowCheckRemove(int cell) {
    int k = 0;
    // A bow that already waits its turn is not available. This ends the walk, because each bow
    // found is marked before the next search, and it keeps overlapping chains from setting off a
    // bow twice.
    const auto available = [this](int c) {
        Node* bow = PieceAt(c);
        return bow && !bow->getActionByTag(board_tag::kBowSetOffAction);
    };
    for (int at = NextBowInChain(m_Model, cell, available); at >= 0; at = NextBowInChain(m_Model, at, available)) {
        Node* bow = PieceAt(at);
        // Bows go off 0.1 seconds apart, the first at once and the third after 0.2. When one is
        // destroyed, HitObstacle calls this method again from its cell.
        Action* setOff = Sequence::create(DelayTime::create(k * 0.1f),
                                          CallFuncN::create([this](Node* n) { FruitCutedBow(n); }));
        setOff->setTag(board_tag::kBowSetOffAction);
        bow->runAction(setOff);
        ++k;
    }
}

// ---- fruit trees -------------------------------------------------------------------------------

void PlayingGameScene::GenerateFruitMove(int treeCell) {
    // Throws up to three fruits at random cells; each turns the fruit it lands on into colour 6.
    // Nothing is thrown while m_iBlastTime is not zero.
    if (m_iBlastTime != 0 || !IsBoardCell(treeCell)) return;
    std::vector<int> candidates;
    for (int c = 0; c < kBoardCells; ++c) {
        Node* piece = PieceAt(c);
        // Highlighted pieces and those at the bee opacity are passed over, besides the types that
        // FruitTreeTarget rejects.
        if (!piece || !FruitTreeTarget(m_Cubes[c].m_iType) || piece->getChildByTag(board_tag::kHighlight) ||
            piece->getOpacity() == kBeeOpacity)
            continue;
        candidates.push_back(c);
    }
    // Also protects the modulo below, which would divide by zero on an empty list.
    if (candidates.empty()) return;
    const Vec2 start = CellCentre(treeCell);
    const float wait = m_iColorBallCount > 0 ? 3.0f : 0.3f;
    int thrown = 0;
    // Draws may repeat, so the limit of 30 ends the loop when there are fewer than three cells to
    // aim at. With one candidate, the first draw throws and the other 29 find the cell taken.
    for (int draws = 0; thrown < 3 && draws < 30; ++draws) {
        const int b = candidates[static_cast<std::size_t>(std::rand()) % candidates.size()];
        // The tag of a flying fruit names its target cell and so marks it as taken. The first
        // throw skips this test.
        if (thrown > 0 && getChildByTag(board_tag::kThrownFruit + b)) continue;
        ++thrown;
        Sprite* fruit = MakeBoardSprite("Fruit6.png", true);
        if (!fruit) continue;
        fruit->setPosition(start);
        fruit->setScale(0.5f);
        addChild(fruit, 2, board_tag::kThrownFruit + b);
        const Vec2 T = PieceAt(b)->getPosition();
        const float h = ThrowFlightTime(start, T);
        BezierConfig path;
        path.controlPoint_1 = start + Vec2(30, 40);
        // Half the height between the hop point and the target: from start (100, 200) to a target
        // at y 600 this is (130, 420).
        path.controlPoint_2 = Vec2(start.x + 30, (T.y + start.y + 40) / 2);
        path.endPosition = T;
        // The fruit grows to 1.4 at mid-flight and shrinks to 1.0 on landing, as if thrown towards
        // the viewer. GenerateFruitMoveOver does the rest.
        fruit->runAction(Sequence::create(
            DelayTime::create(wait),
            EaseOut::create(Spawn::create(BezierTo::create(h, path),
                                          Sequence::create(ScaleTo::create(h / 2, 1.4f), ScaleTo::create(h / 2, 1.0f))),
                            1.0f),
            CallFuncN::create([this](Node* n) { GenerateFruitMoveOver(n); })));
        // The trail uses the same wait, path and easing as the fruit; changing one without the
        // other would pull them apart.
        if (ParticleSystemQuad* trail = ParticleSystemQuad::create("FruitTreeParticle.plist")) {
            trail->setPosition(start);
            addChild(trail, 0);
            trail->runAction(Sequence::create(DelayTime::create(wait),
                                              EaseOut::create(BezierTo::create(h, path), 1.0f), RemoveSelf::create()));
        }
    }
}

// Lands a thrown fruit. The board may have changed during the flight, so the target cell is
// checked again and everything about the piece is looked up afresh.
void PlayingGameScene::GenerateFruitMoveOver(Node* flyer) {
    if (!flyer) return;
    const int target = flyer->getTag() - board_tag::kThrownFruit;
    flyer->removeFromParent();
    const int cell = ThrownFruitLanding(target, [this](int c) { return PieceAt(c) != nullptr; });
    if (cell < 0) return;
    Node* piece = PieceAt(cell);
    FruitData* fruit = FruitRecordOf(piece);
    if (!fruit) return;
    // Pieces without a link colour from 1 to 6 are left as they are, and the thrown fruit is
    // simply gone.
    const int colour = FruitLinkColor(fruit->m_iType);
    if (colour < 1 || colour > 6) return;
    if (Sprite* sprite = dynamic_cast<Sprite*>(piece)) sprite->setSpriteFrame("Fruit6.png");
    PlayOnceAt("Moves_Arrow", piece->getPosition(), 2, Node::INVALID_TAG, 1);
    // Record and cell change together, along with the picture above, so the piece looks, links and
    // counts as colour 6.
    fruit->m_iType = 6;
    m_Cubes[cell].m_iType = 6;
    // A dot light already shown has to follow the new colour, unless the piece carries a bomb
    // number, which has a light of its own.
    if (Sprite* light = dynamic_cast<Sprite*>(piece->getChildByTag(board_tag::kFlyDotLight)))
        light->setTexture(piece->getChildByTag(board_tag::kBombNumber) ? "HLight_Bomb.png" : "HLight6.png");
}

// ---- energy drinks -----------------------------------------------------------------------------

void PlayingGameScene::CanFlyToMove(Node* drink, Vec2 destination) {
    // The drink waits 0.5 seconds, then flies and grows for 1.3 before MoveUpdate receives it. Its
    // tag must already hold the move count, as the cell has been emptied by then.
    if (!drink) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/KeyDrop.mp3");
    drink->setLocalZOrder(2);
    drink->runAction(Sequence::create(
        DelayTime::create(0.5f),
        EaseOut::create(Spawn::create(SplineBetween(1.3f, drink->getPosition(), destination, 0.3f),
                                      ScaleTo::create(1.3f, 1.2f)),
                        0.5f),
        CallFuncN::create([this](Node* n) { MoveUpdate(n); })));
}

// ---- crossbars -----------------------------------------------------------------------------------

void PlayingGameScene::RemoveCrossBar(int cell) {
    if (!IsBoardCell(cell)) return;
    // The bar is a child of the scene and not of the piece, found by its cell number. If there is
    // none, the cover of the cell is left alone.
    Node* bar = getChildByTag(board_tag::kCrossbar + cell);
    if (!bar) return;
    // Placed before the removal, since it takes its position from the bar.
    AddParticleAt(this, "CrossbarSpiece1.plist", bar->getPosition(), 2);
    bar->removeFromParent();
    m_Cubes[cell].m_iCover = CoverNone;
}
