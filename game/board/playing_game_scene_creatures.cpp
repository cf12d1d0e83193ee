// Bears: their entrance after play starts, the chains aimed at them, the fruits that fly to
// them and land as hits, their reactions and strikes (wrapping fruits), blasts on their cells,
// and their defeat.
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "game/board/board_helpers.h"
#include "game/board/board_tags.h"
#include "game/board/creature_rules.h"
#include "game/board/obstacle_hits.h"
#include "game/board/playing_game_scene.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/shake_action.h"

using namespace engine;

namespace {

bool Playing(const Armature* bear, std::initializer_list<const char*> movements) {
    const std::string& now = bear->getAnimation()->getCurrentMovementID();
    for (const char* name : movements)
        if (now == name) return true;
    return false;
}

// The two defeat movements are the right-half and left-half variants that BearLeaves picks from.
bool Leaving(const Armature* bear) {
    return Playing(bear, {"xiaoshi", "xiaoshi_zuo"});
}

void PlaySound(const char* name) {
    MusicPlayManager::instance()->PlaySoundEffect(name);
}

}  // namespace

// ---- entrance --------------------------------------------------------------------------------

void PlayingGameScene::StartMonsterShow(float) {
    // By handle: a louver on cell 66 or 67 carries the lights' tags.
    for (engine::NodeHandle<>& light : m_RedLights) {
        // The parent check leaves alone a light that has been taken off the scene or hung
        // elsewhere; the handle is cleared either way, so a second run finds nothing to remove.
        if (Node* node = light; node && node->getParent() == this) node->removeFromParent();
        light = nullptr;
    }
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::StartMonsterStartSound));
    const std::vector<int> anchors = BearAnchors(m_Model);
    // Set before the entrances run, because MonsterBearAmaShow passes this count to BearHitPoints
    // when it gives each bear its hits.
    m_iHasMonster = static_cast<int>(anchors.size());
    for (std::size_t j = 0; j < anchors.size(); ++j) {
        Node* picture = PieceAt(anchors[j]);
        if (!picture) continue;
        picture->setLocalZOrder(1);
        // The entrances are staggered by 0.4 s: with three bears they start at 0, 0.4 and 0.8 s.
        picture->runAction(Sequence::create(DelayTime::create(static_cast<float>(j) * 0.4f),
                                            CallFuncN::create([this](Node* n) { MonsterBearAmaShow(n); })));
    }
}

// Puts the animated bear on its static picture, sets its hits and starts its first movement; from
// then on MonsterBearCallback chooses what follows. A picture that already has its armature is
// left alone, so a repeated call cannot restore a bear's hits.
void PlayingGameScene::MonsterBearAmaShow(Node* picture) {
    if (!picture || picture->getChildByTag(board_tag::kBearArmature)) return;
    const int anchor = picture->getTag();
    if (!IsBoardCell(anchor)) return;
    const bool small = m_Cubes[anchor].m_iType == ElementBearSmall;
    Armature* bear = Armature::create("BearObstacleAnimation");
    if (!bear) return;
    const Size& size = picture->getContentSize();
    if (small) {
        bear->setPosition(size.width - 3, 15);
        bear->setScale(0.72f);
    } else {
        bear->setPosition(size.width / 2, size.height / 2 + 10);
    }
    picture->addChild(bear, 1, board_tag::kBearArmature);
    // Only an entry that exists already is given its hits; none is created here, and a bear
    // without one shows 0.
    auto hits = m_MonsterHits.find(anchor);
    if (hits != m_MonsterHits.end()) hits->second = BearHitPoints(!small, m_iHasMonster, m_iNewestLevel);
    const int shown = hits != m_MonsterHits.end() ? hits->second : 0;
    if (Label* label = Label::createWithBMFont("BearObstacle_Num.fnt", formatName64("%d", shown))) {
        label->setPosition(55, -65);
        // The number starts invisible at scale 0 and grows to full size between 2.0 and 2.3 s,
        // once the entrance is under way.
        label->setScale(0);
        bear->addChild(label, 99, board_tag::kBearLabel);
        label->runAction(Sequence::create(DelayTime::create(2.0f), ScaleTo::create(0.3f, 1.0f)));
    }
    // Set before the first movement is played, so that its completion reaches the callback.
    bear->getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType type, const std::string& name) {
            MonsterBearCallback(a, type, name);
        });
    bear->getAnimation()->playWithIndex(0);
    ShakeBoard(0.5f, 0.4f, 5);
    // The 0.3 s wait is shorter than the 0.4 s between two bears, so one bear's sound is due
    // before the next bear schedules its own.
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::StartMonsterShowSound), 0.3f);
}

void PlayingGameScene::StartMonsterShowSound(float) {
    PlaySound("Music/Monster/Chuxian.mp3");
}

// Chains the movements, acting only on COMPLETE. Wounded hits and the "fajineng" strike lead into
// the wounded idle "daiji_shoushang"; names not listed, "fajineng_meishang" among them, lead to
// movement 1. A new movement that should leave the bear wounded must be added to the list, or the
// bear goes to movement 1 after it.
void PlayingGameScene::MonsterBearCallback(Armature* bear, MovementEventType type, const std::string& name) {
    if (!bear || type != COMPLETE) return;
    if (name == "chuxian") {
        bear->getAnimation()->playWithIndex(2);
        PlaySound("Music/Monster/Dianji.mp3");
    } else if (name == "fajineng" || name == "dianji_shoushang" || name == "zuoshouji_shoushang" ||
               name == "youshouji_shoushang") {
        bear->getAnimation()->play("daiji_shoushang");
    } else if (name == "xiaoshi" || name == "xiaoshi_zuo") {
        // The armature is only hidden here; the delayed action started by BearLeaves on the
        // picture deals with the cell afterwards.
        bear->setScale(0);
    } else {
        bear->getAnimation()->playWithIndex(1);
    }
}

// Runs on the scene itself, without a tag, so shakes asked for close together can overlap. The
// closing SetPositionToZero ends each one.
void PlayingGameScene::ShakeBoard(float wait, float duration, float strength) {
    runAction(Sequence::create(DelayTime::create(wait), ShakeAction::create(duration, strength),
                               CallFuncN::create([this](Node* n) { SetPositionToZero(n); })));
}

// Null when there is no picture, when its entrance has not run yet, or when the tagged child is
// not an armature. Callers take null as "no bear to act on".
Armature* PlayingGameScene::BearArmatureOf(Node* picture) const {
    return picture ? dynamic_cast<Armature*>(picture->getChildByTag(board_tag::kBearArmature)) : nullptr;
}

// Shows the flash of a hit as a child of the scene, so that it outlives the fruit that caused it.
void PlayingGameScene::BearHitEffect(Vec2 at, bool small) {
    Armature* effect = Armature::create("BearObstacleAnimation");
    if (!effect) return;
    effect->setPosition(at);
    if (small) effect->setScale(0.72f);
    addChild(effect, 2);
    effect->getAnimation()->setMovementEventCallFunc(
        [](Armature* a, MovementEventType type, const std::string&) {
            if (type == COMPLETE) a->removeFromParent();
        });
    effect->getAnimation()->play("shoujiguangxiao1");
    // If the movement did not start, no COMPLETE would come to remove the effect, so it goes at
    // once.
    if (!effect->getAnimation()->isPlaying()) effect->removeFromParent();
}

// ---- aiming and the fruits' flight --------------------------------------------------------------

int PlayingGameScene::CheckMonsterTarget() {
    // The predicate tells the rule which chain cells hold a locked or wrapped piece; an empty cell
    // counts as neither.
    return ChainAimAnchor(m_Model, m_iChainCell.data(), static_cast<int>(m_iChainCell.size()), [this](int c) {
        Node* piece = PieceAt(c);
        return piece && (piece->getChildByTag(board_tag::kLock) || piece->getChildByTag(board_tag::kWrapper));
    });
}

// Makes this bear the target that FruitFlyToMonsterHit reads, and counts how often it was aimed
// at, which MonsterHurtUpdate later feeds into the choice of reaction. The pending hits restart at
// 0 because they belong to one chain. A bear already playing its defeat is not aimed at.
void PlayingGameScene::AimChainAtMonster(int anchor) {
    if (!IsBoardCell(anchor)) return;
    if (Armature* bear = BearArmatureOf(PieceAt(anchor)); bear && Leaving(bear)) return;
    ++m_MonsterTargeted[anchor];
    m_iMonsterTarget = anchor;
    m_iMonsterPendingHits = 0;
}

// Sends a cleared fruit to the targeted bear in two stages, a short lift and then a curve, ending
// in MonsterNumUpdate. When the target cell no longer holds a bear, the fruit is removed and the
// target forgotten.
void PlayingGameScene::FruitFlyToMonsterHit(Node* node, int endCode) {
    if (!node) return;
    const int anchor = m_iMonsterTarget;
    const bool bear = IsBoardCell(anchor) && (m_Cubes[anchor].m_iType == ElementBearSmall ||
                                              m_Cubes[anchor].m_iType == ElementBearBig);
    Node* picture = bear ? PieceAt(anchor) : nullptr;
    if (!picture) {
        node->removeFromParent();
        m_iMonsterTarget = kNoMonsterTarget;
        return;
    }
    for (int child : {board_tag::kRowMark, board_tag::kColumnMark, board_tag::kStorm, board_tag::kHighlight})
        node->removeChildByTag(child);
    node->setScale(1.0f);
    node->setLocalZOrder(3);
    // With an end code the fruit is only tagged; no flight is started for it here.
    if (endCode != -1) {
        node->setTag(board_tag::kBearFlyer + endCode);
        return;
    }
    // The tag carries the anchor: kBearFlyer + 14 is read back as 14 on landing. The hit therefore
    // reaches this bear even if m_iMonsterTarget changes during the flight.
    node->setTag(board_tag::kBearFlyer + anchor);
    const bool big = m_Cubes[anchor].m_iType == ElementBearBig;
    const Vec2 centre = picture->getPosition();
    const Vec2 from = node->getPosition();
    const int r1 = BearLandingJitter(std::rand());
    const int r2 = BearLandingJitter(std::rand());
    // A bear anchored in the last column has no cell to its right, so one cell span is added to
    // its centre instead.
    const float nextX =
        CellColumn(anchor) < kBoardColumns - 1 ? CellCentre(anchor + 1).x : centre.x + kCellSpan;
    const Vec2 landing = BearLandingPoint(centre, from, big, nextX, r1, r2);
    // The fruit first swings 30 units away from the landing point and 40 up. From (200, 100) to a
    // landing at (100, 300) the lift is (230, 140); the remaining distance is about 206 units,
    // which at 240 units a second takes about 0.86 s after the 0.2 s lift.
    const Vec2 lift = from + Vec2(from.x >= landing.x ? 30.0f : -30.0f, 40.0f);
    const float dx = static_cast<float>(static_cast<int>(landing.x - lift.x));
    const float dy = static_cast<float>(static_cast<int>(landing.y - lift.y));
    const float duration = std::sqrt(dx * dx + dy * dy) / 240.0f;
    BezierConfig path{lift, Vec2(lift.x, (lift.y + landing.y) / 2), landing};
    Action* flight =
        Sequence::create(MoveTo::create(0.2f, lift), EaseIn::create(BezierTo::create(duration, path), 1.0f),
                         CallFuncN::create([this](Node* n) { MonsterNumUpdate(n); }));
    // MonsterSpecialHit looks for this tag to tell a fruit really in the air from one merely
    // counted.
    flight->setTag(board_tag::kFlightAction);
    node->runAction(flight);
}

// A fruit has landed: shows the hit, takes one hit off the bear and, when due, starts its
// reaction. If the bear went away during the flight, the fruit is removed without a hit.
void PlayingGameScene::MonsterNumUpdate(Node* fruit) {
    if (!fruit) return;
    const int anchor = fruit->getTag() - board_tag::kBearFlyer;
    Node* picture = IsBoardCell(anchor) ? PieceAt(anchor) : nullptr;
    Armature* bear = BearArmatureOf(picture);
    if (!bear) {
        fruit->removeFromParent();
        return;
    }
    ShakeBoard(0, 0.15f, 3);
    const bool small = m_Cubes[anchor].m_iType == ElementBearSmall;
    const Vec2 at = fruit->getPosition();
    BearHitEffect(at, small);
    // Strike, anger, tap and defeat movements are not interrupted; the hit still counts below.
    if (!Playing(bear, {"fajineng", "fajineng_meishang", "fennu", "xiaoshi", "xiaoshi_zuo", "dianji"})) {
        PlaySound("Music/Monster/Hit.mp3");
        // For a small bear the dividing line lies 32 units further right. With the picture at x =
        // 100, a fruit landing at 120 hits a small bear from the left but a big one from the
        // right.
        const float d = picture->getPositionX() + (small ? 32.0f : 0.0f);
        const bool left = at.x < d;
        // From an unhurt movement the bear plays an unhurt hit; from any other it plays the
        // wounded one, so a wounded bear does not look healed.
        if (Playing(bear, {"daiji", "zuoshouji", "youshouji"}))
            bear->getAnimation()->playWithIndex(left ? 3 : 4);
        else
            bear->getAnimation()->play(left ? "zuoshouji_shoushang" : "youshouji_shoushang");
    }
    int& hits = m_MonsterHits[anchor];
    if (hits > 0) --hits;
    if (Label* label = dynamic_cast<Label*>(bear->getChildByTag(board_tag::kBearLabel)))
        label->setString(formatName64("%d", hits));
    // Read before the count is lowered: with 3 pending, the landings see 3, 2 and 1, and the third
    // is the last.
    const bool last = m_iMonsterPendingHits == 1;
    if (m_iMonsterPendingHits > 0) --m_iMonsterPendingHits;
    // The tag allows one waiting reaction per bear. It runs on the picture, since the fruit is
    // removed at the end of this method.
    const auto react = [this, picture](float delay) {
        if (picture->getActionByTag(board_tag::kBearReactionAction)) return;
        Action* reaction = Sequence::create(DelayTime::create(delay),
                                            CallFuncN::create([this](Node* n) { MonsterHurtUpdate(n); }));
        reaction->setTag(board_tag::kBearReactionAction);
        picture->runAction(reaction);
    };
    // The order matters: when the last fruit also brings the hits to 0, the 0.6 s reaction is set
    // first and the 2.5 s request finds it and does nothing. The longer wait serves a bear at 0
    // with fruits still on their way.
    if (last) react(0.6f);
    if (hits == 0) react(2.5f);
    fruit->removeFromParent();
}

// ---- reactions, the strike and defeat -----------------------------------------------------------

void PlayingGameScene::BearLeaves(Node* picture, Armature* bear, float delay) {
    PlaySound("Music/Monster/Xiaoshi.mp3");
    // Removing the label also marks the bear as defeated: MonsterHurtUpdate and MonsterSpecialHit
    // check for it, so a bear cannot leave twice.
    bear->removeChildByTag(board_tag::kBearLabel);
    bear->getAnimation()->play(picture->getPositionX() >= m_VisibleSize.width / 2 ? "xiaoshi"
                                                                                  : "xiaoshi_zuo");
    picture->runAction(Sequence::create(DelayTime::create(delay),
                                        CallFuncN::create([this](Node* n) { ColorObstaleRemoveItself(n); })));
}

// Chooses the reaction from the hits left, the times the bear was aimed at and a random number.
// The lookups use find, so a missing entry counts as 0 and is not created.
void PlayingGameScene::MonsterHurtUpdate(Node* picture) {
    Armature* bear = BearArmatureOf(picture);
    if (!bear) return;
    const int anchor = picture->getTag();
    const auto hits = m_MonsterHits.find(anchor);
    const int h = hits != m_MonsterHits.end() ? hits->second : 0;
    const auto aimed = m_MonsterTargeted.find(anchor);
    const int t = aimed != m_MonsterTargeted.end() ? aimed->second : 0;
    switch (BearReactionOf(h, t, std::rand())) {
        case BearReaction::Leave:
            if (bear->getChildByTag(board_tag::kBearLabel)) BearLeaves(picture, bear, 2.2f);
            return;
        case BearReaction::Strike:
        case BearReaction::StrikeUnhurt:
            // At 12 hits or fewer the strike is the one MonsterBearCallback follows with the
            // wounded idle.
            bear->getAnimation()->play(h <= 12 ? "fajineng" : "fajineng_meishang");
            PlaySound("Music/Monster/ShowPower.mp3");
            ShakeBoard(0.35f, 0.2f, 5);
            // The wrapping waits 1.6 s so that the strike movement is seen first. It is scheduled
            // on the scene and does not look at the bear again.
            scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::MonsterShowPower), 1.6f);
            return;
        case BearReaction::Angry:
            bear->getAnimation()->play("fennu");
            PlaySound("Music/Monster/FenuNu.mp3");
            return;
        case BearReaction::Tap:
            bear->getAnimation()->play("dianji");
            PlaySound("Music/Monster/Dianji.mp3");
            return;
        case BearReaction::None:
            return;
    }
}

void PlayingGameScene::MonsterShowPower(float) {
    const auto wrapped = [this](int c) {
        Node* piece = PieceAt(c);
        return piece && piece->getChildByTag(board_tag::kWrapper) != nullptr;
    };
    // Counts the pieces that could still be wrapped: linking colour 1 to 6, no wrapper yet, and
    // not a colour ball.
    int unwrapped = 0;
    for (int c = 0; c < kBoardCells; ++c) {
        const int colour = LinkColorAt(c);
        if (colour >= 1 && colour <= 6 && !wrapped(c) && m_Cubes[c].m_iType != ElementColorBall) ++unwrapped;
    }
    for (int c : ChooseStrikeCells([this] { return GetFlyDotNum(); }, wrapped, unwrapped)) {
        Node* piece = PieceAt(c);
        if (!piece) continue;
        if (Sprite* wrapper = MakeBoardSprite("WaiPiece.png", true)) {
            wrapper->setPosition(CentreOf(piece));
            piece->addChild(wrapper, 2, board_tag::kWrapper);
        }
        // The shift keeps the colour in the type: fruit 1 becomes ElementWrappedFruit and fruit 3
        // becomes ElementWrappedFruit + 2. Only a plain fruit is shifted, so other types keep
        // their value.
        if (FruitData* record = FruitRecordOf(piece); record && IsPlainFruit(record->m_iType))
            record->m_iType += ElementWrappedFruit - 1;
    }
}

// A blast on any cell of a bear takes one hit per call from the bear at its anchor. Unlike a
// landing fruit, it can bring on the defeat directly, without a delayed reaction.
void PlayingGameScene::MonsterSpecialHit(int cell) {
    const int anchor = MultiCellAnchor(m_Model, cell);
    Node* picture = IsBoardCell(anchor) ? PieceAt(anchor) : nullptr;
    Armature* bear = BearArmatureOf(picture);
    if (!bear) return;
    int& hits = m_MonsterHits[anchor];
    // "dianji" is not in this list, so a blast interrupts the tap movement where a landing fruit
    // does not.
    if (!Playing(bear, {"fajineng", "fajineng_meishang", "fennu", "xiaoshi", "xiaoshi_zuo"})) {
        const bool hurt = hits < 16;
        if (picture->getPositionX() > m_VisibleSize.width / 2)
            bear->getAnimation()->play(hurt ? "zuoshouji_shoushang" : "zuoshouji");
        else
            bear->getAnimation()->play(hurt ? "youshouji_shoushang" : "youshouji");
    }
    if (hits > 0) --hits;
    BearHitEffect(picture->getPosition(), m_Cubes[anchor].m_iType == ElementBearSmall);
    Label* label = dynamic_cast<Label*>(bear->getChildByTag(board_tag::kBearLabel));
    if (!label) return;  // defeated already
    // Fruits that were counted as on their way but never left (a lock broke instead) hold
    // nothing back.
    bool flying = false;
    // Pending hits count only if something can still deliver them: a fruit in flight to this bear,
    // or a piece with its clear action still running. With 1 hit left, 2 pending and neither
    // found, this blast defeats the bear now; with a fruit in the air the label shows 0 and the
    // landing asks for the reaction.
    if (m_iMonsterPendingHits > 0) {
        for (Node* child : getChildren())
            if (child->getTag() == board_tag::kBearFlyer + anchor &&
                child->getActionByTag(board_tag::kFlightAction))
                flying = true;
        if (!flying) {
            for (int c = 0; c < kBoardCells && !flying; ++c)
                if (Node* piece = PieceAt(c); piece && piece->getActionByTag(board_tag::kClearAction))
                    flying = true;
        }
    }
    if (hits > 0 || flying) {
        label->setString(formatName64("%d", hits));
        return;
    }
    // Cancels a reaction still waiting on the picture. It must come before BearLeaves, whose
    // delayed removal runs on the same picture and would be stopped too.
    picture->stopAllActions();
    BearLeaves(picture, bear, 2.0f);
}
