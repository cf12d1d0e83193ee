// Targets, moves and countdown bombs: counted pieces fly to their counters, the decision whether
// the level is won, lost or goes on, the moves counter, the moves badges and the bombs.
#include <algorithm>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/animation.h"
#include "engine/scene/clipping_node.h"
#include "engine/scene/label.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/services/key_value_store.h"
#include "game/board/board_helpers.h"
#include "game/board/board_tags.h"
#include "game/board/play_intervals.h"
#include "game/board/playing_game_scene.h"
#include "game/level_boards/complete_game_layer.h"
#include "game/level_dialogs/relife_time_layer.h"
#include "game/level_dialogs/show_level_time.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/shake_action.h"

using namespace engine;

// The moves badges on their way (by handle: a maker flyer's tag can equal a badge's).
struct PlayingGameScene::GoalsPart {
    std::vector<engine::NodeHandle<>> m_MovesBadges;
};

// The struct is defined just above, so delete sees the complete type here and the list of handles
// is destroyed with it.
void PlayingGameScene::PartDeleter::operator()(GoalsPart* part) const {
    delete part;
}

PlayingGameScene::GoalsPart& PlayingGameScene::Goals() {
    return MadeOnFirstUse(m_pGoalsPart);
}

// Counts the targets still open, at most four. An empty target list gives 0, which CheckTargetOver
// reads as won.
int PlayingGameScene::TargetSlotsLeft() const {
    int left = 0;
    for (int k = 0; k < m_LevelData.m_iTargetCount && k < 4; ++k) {
        if (m_iTargetLeft[k] > 0) ++left;
    }
    return left;
}

// Clears the way for a win when the last counter fills while a dialog is open. The overlay goes in
// any case; the loss state is reset only if a dialog was there.
void PlayingGameScene::CloseDialogForWin() {
    if (m_pDarkOverlay) {
        m_pDarkOverlay->removeFromParentAndCleanup(true);
        m_pDarkOverlay = nullptr;
    }
    Node* dialog = getChildByTag(DialogTag);
    if (!dialog) return;
    m_iContinueNum = 0;
    m_iLevelOver = 0;
    // From here on the fail type is not FailMoves, which HoldOutOfMovesLoss and lateCheck both
    // require before they call off a loss.
    GlobalData::instance()->SetFailType(FailBomb);
    // The dialog leaves the tag at once, so that nothing takes it for the open one meanwhile.
    dialog->setTag(Node::INVALID_TAG);
    dialog->runAction(Sequence::create(MoveTo::create(0.2f, Vec2(0, 700)), RemoveSelf::create()));
}

// Flies a cut piece to its counter; TargetUpdate does the counting on landing, so the number drops
// when the piece arrives and not when it is cut.
void PlayingGameScene::TheCutFlyToTarget(Node* node, int cell, int slot) {
    if (!node) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/KeyDrop.mp3");
    // At this stage the counters decide nothing any more, as CheckTargetOver returns at once too,
    // so the piece is dropped without a flight or a count.
    if (m_iBlastTime == 1) {
        node->removeFromParentAndCleanup(true);
        return;
    }
    // A slot outside 0 to 3 falls back to the first one, which keeps the index into
    // m_TargetIconPos in range.
    if (slot < 0 || slot > 3) slot = 0;
    const Vec2 from = IsBoardCell(cell) ? CellCentre(cell) : node->getPosition();
    node->setScale(1.2f);
    // The piece lands after 0.2 + 1.4 = 1.6 seconds. HoldOutOfMovesLoss sets its check at 1.7,
    // just behind that, so the two times have to be changed together.
    node->runAction(
        Sequence::create(DelayTime::create(0.2f),
                         EaseOut::create(Spawn::create(SplineBetween(1.4f, from, m_TargetIconPos[slot], 0.3f),
                                                       ScaleTo::create(1.4f, 1.0f)),
                                         0.5f),
                         CallFuncN::create([this](Node* n) { TargetUpdate(n); })));
    HoldOutOfMovesLoss();
}

void PlayingGameScene::HoldOutOfMovesLoss() {
    // A piece still in the air may win the level: the out-of-moves loss waits for it. A bomb's
    // loss stands whatever flies, as does a loss the board found itself.
    if (isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::MovesZeroToOver)) &&
        GlobalData::instance()->GetFailType() == FailMoves && !BoardFoundLoss()) {
        // Taking the timer off is not enough: with m_iLevelOver still 1, the later CheckTargetOver
        // would return before it could declare the loss.
        unschedule(SCHEDULE_SELECTOR(PlayingGameScene::MovesZeroToOver));
        m_iLevelOver = 0;
        scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::CheckTargetOver), 1.7f);
    }
}

// Flies a whole fruit to its counter. Effects and marks are stripped first, so that the bare fruit
// travels, and old actions are stopped before the flight starts, because stopping them later would
// end the flight as well.
void PlayingGameScene::FruitFlyToTarget(Node* node, int slot) {
    if (!node) return;
    if (slot < 0 || slot > 3) slot = 0;
    for (int child : {board_tag::kEffect, board_tag::kHighlight, board_tag::kRowMark, board_tag::kColumnMark})
        node->removeChildByTag(child);
    // Read before the scale is reset to 1, since it decides further down whether the flight starts
    // with a delay.
    const float scaleBefore = node->getScaleX();
    node->setScale(1.0f);
    node->setLocalZOrder(3);
    node->stopAllActions();
    // The fruit first dips down and to the left, then climbs straight up before it bends over to
    // the icon. From (300, 200) to an icon at (100, 900) it dips to (270, 160), and the second
    // control point is (270, 530).
    const Vec2 p = node->getPosition() + Vec2(-30, -40);
    const Vec2 t = m_TargetIconPos[slot];
    BezierConfig path;
    path.controlPoint_1 = p;
    path.controlPoint_2 = Vec2(p.x, (p.y + t.y) / 2);
    path.endPosition = t;
    std::vector<FiniteTimeAction*> steps;
    // A piece still growing in finishes first.
    if (scaleBefore < 0.9f) steps.push_back(DelayTime::create(0.25f));
    steps.push_back(MoveTo::create(0.3f, p));
    steps.push_back(EaseOut::create(BezierTo::create(1.1f, path), 1.0f));
    steps.push_back(CallFuncN::create([this](Node* n) { TargetUpdate(n); }));
    Sequence* flight = Sequence::create(steps);
    if (!flight) return;
    // The tag lets the flight be told apart from other actions on the same node.
    flight->setTag(board_tag::kFlightAction);
    node->runAction(flight);
}

// Landing point of both kinds of flight. It finds the counter, lowers it, tops up keys or pests
// when too few are on the way, has the result checked where needed and removes the piece.
void PlayingGameScene::TargetUpdate(Node* node) {
    if (!node) return;
    const int count = std::min(m_LevelData.m_iTargetCount, 4);
    int slot = 0;
    for (int k = 0; k < count; ++k) {
        // The slot is not handed over but recognised by where the flight ended, compared in whole
        // pixels on x alone. The icons therefore need different x positions, and a piece that
        // matches none counts for slot 0.
        if (static_cast<int>(m_TargetIconPos[k].x) == static_cast<int>(node->getPositionX())) {
            slot = k;
            break;
        }
    }
    const int kind = m_LevelData.m_iTargetType[slot];
    const auto effectAt = [this, node](int movement) {
        if (!m_pTargetEffect) return;
        m_pTargetEffect->setPosition(node->getPosition());
        m_pTargetEffect->getAnimation()->playWithIndex(movement);
    };
    const auto lateCheck = [this]() {
        // A counter landing late can still turn running out of moves into a win; a loss the
        // board found itself (a butterfly out, the last bramble gone) stands.
        if (isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::MovesZeroToOver)) &&
            GlobalData::instance()->GetFailType() == FailMoves && !BoardFoundLoss()) {
            unschedule(SCHEDULE_SELECTOR(PlayingGameScene::MovesZeroToOver));
            m_iLevelOver = 0;
        }
        // Set whether or not a loss was pending, so a landing that fills the last counter is
        // noticed too.
        scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::CheckTargetOver), 0.4f);
    };

    // A piece landing on a counter already at 0 skips this block, so the number cannot go
    // negative; the steps for its kind below still run.
    if (m_iTargetLeft[slot] >= 1) {
        --m_iTargetLeft[slot];
        if (m_pLevelHud) m_pLevelHud->UpdateTargetLabel(slot, m_iTargetLeft[slot]);
        if (kind == TargetPest && m_iPestsInFlight > 0) --m_iPestsInFlight;
        // The last open counter closes any dialog at once, while the win itself waits 1.5 seconds
        // for the check.
        if (m_iTargetLeft[slot] == 0 && TargetSlotsLeft() == 0) {
            CloseDialogForWin();
            scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::CheckTargetOver), 1.5f);
        }
        if (Node* icon = getChildByTag(board_tag::kTargetIcon + slot)) {
            const float step = kind == TargetKey || kind == TargetStick ? 0.2f : 0.15f;
            icon->setScale(0.7f);
            icon->runAction(Sequence::create(ScaleTo::create(step, 0.8f), ScaleTo::create(step, 0.7f)));
        }
        effectAt(3);
    }

    if (kind == TargetKey) {
        MusicPlayManager::instance()->PlaySoundEffect("Music/TargetShow.mp3");
        // The landed key leaves the in-flight count before the sum below, or it would pass for one
        // still to come.
        if (m_iKeysInFlight > 0) --m_iKeysInFlight;
        int carriers = 0;
        for (const CubeData& cube : m_Cubes) {
            if (cube.m_iState == 1 && cube.m_iType == ElementKeyCarrier) ++carriers;
        }
        // Keys on the board, in the air and waiting for release must cover what is still needed.
        // With 3 left, 1 carrier and 1 in flight, 2 is less than 3, so one more is ordered; after
        // that the sum is 3 and no further one is.
        if (carriers + m_iKeysInFlight + m_iKeysToRelease < m_iTargetLeft[slot]) {
            m_iNextKeyColumn = ChooseTheKeyTag();
            ++m_iKeysToRelease;
        }
        if (m_iKeysInFlight == 0) {
            effectAt(0);
            lateCheck();
        }
    } else if (kind == TargetStick) {
        MusicPlayManager::instance()->PlaySoundEffect("Music/TargetShow.mp3");
        node->stopAllActions();
        node->runAction(Sequence::create(ScaleTo::create(0.3f, 0.3f), RemoveSelf::create()));
        if (m_iKeysInFlight == 0) {
            effectAt(3);
            lateCheck();
        }
        // The stick shrinks for 0.3 seconds and removes itself, so the common removal at the end
        // must be skipped or it would cut that short.
        return;
    } else if (kind == TargetGem) {
        MusicPlayManager::instance()->PlaySoundEffect("Music/TargetShow.mp3");
        if (m_iTargetLeft[slot] == 0) {
            // With the gem target met, the box numbers of all three tiers are cleared in the
            // scene's level data, so whatever reads them later finds 0.
            for (int tier = 0; tier < 3; ++tier) {
                m_LevelData.m_iBox[tier] = 0;
                m_LevelData.m_iRadishBox[tier] = 0;
            }
        }
        if (m_iKeysInFlight == 0) {
            effectAt(3);
            lateCheck();
        }
    } else if (kind == TargetIce) {
        effectAt(2);
    } else if (kind == TargetPest) {
        int pests = 0;
        m_FruitMap.forEach([&pests](engine::Node*, const FruitData& record) {
            if (record.m_iType >= 51 && record.m_iType <= 56) ++pests;
        });
        // Same balance as for the keys: with 4 pests still needed, 2 on the board, 1 in flight and
        // none ordered, 3 is less than 4 and one more is ordered.
        if (pests + m_iPestsToCreate + m_iPestsInFlight < m_iTargetLeft[slot])
            ++m_iPestsToCreate;
    }
    node->removeFromParentAndCleanup(true);
}

// Gives the grace wait a selector of its own, apart from the timers that other methods set on
// CheckTargetOver itself.
void PlayingGameScene::CheckTargetOverModified(float) {
    CheckTargetOver(0);
}

// Decides between going on, losing and winning. Open targets with moves left mean play goes on,
// open targets without moves mean a loss after one grace wait, and no open target means a win,
// even with 0 moves left.
void PlayingGameScene::CheckTargetOver(float) {
    if (m_iBlastTime == 1) return;
    if (TargetSlotsLeft() > 0) {
        if (m_iMovesLeft > 0) {
            if (m_iMovesLeft == 5) {
                const int category = CheckTargetTool();
                if (category != 0) ToolFigerShow(0, category);
            }
            return;
        }
        // The first out-of-moves decision waits once, so that flights and the refill can still win.
        if (m_iOutOfMovesGrace == 0) {
            // The value -1 marks the wait as used, so the next call goes on to the loss.
            // MoveUpdate sets it back to 0 when added moves call a pending loss off.
            m_iOutOfMovesGrace = -1;
            scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::CheckTargetOverModified), 1.2f);
            return;
        }
        if (m_iLevelOver == 1) return;
        setTouchEnabled(false);
        LevelFaileShow(0);
        CancelRoadRoll();
        m_iLevelOver = 1;
        return;
    }
    // The pending loss is removed first, so that it cannot fire once the win has begun.
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::MovesZeroToOver));
    CloseDialogForWin();
    GlobalData* data = GlobalData::instance();
    if (data->GetChance() == ChanceWon) return;
    setTouchEnabled(false);
    data->SetPlayChance(PlayChanceWin);
    LevelCompleteShow(0);
    CancelRoadRoll();
    m_iLevelOver = 1;
}

// Picks the booster category to hint at: 0 for no hint, otherwise 2 to 5, with 5 as the fallback.
// Targets are tried in slot order and the first match wins: a fruit target with 30 left gives 2
// even if an ice target with 8 left, worth 3, comes after it.
int PlayingGameScene::CheckTargetTool() {
    if (m_iBoosterTutorial != 0) return 0;
    int heavy = 0;
    for (const CubeData& cube : m_Cubes) {
        if (cube.m_iState >= 0 && cube.m_iType >= -10 && cube.m_iType <= -5) ++heavy;
    }
    // Eight or more cells of types -10 to -5 settle the choice before any target is looked at.
    if (heavy > 7) return 5;
    if (m_LevelData.m_iTargetCount <= 0) return 5;
    for (int k = 0; k < m_LevelData.m_iTargetCount && k < 4; ++k) {
        const int kind = m_LevelData.m_iTargetType[k];
        const int left = m_iTargetLeft[k];
        if (kind == TargetIce && left >= 5 && left <= 15) return 3;
        if ((kind == TargetKey || kind == TargetStick) && left >= 1 && left <= 2) return 3;
        if (kind >= 1 && kind <= 6 && left >= 25 && left <= 44) return 2;
        if (kind >= -4 && kind <= -1 && left >= 10 && left <= 25) return 4;
        if (kind == TargetHoney && left >= 5 && left <= 13) return 4;
    }
    return 5;
}

// Adds or takes moves and keeps the label and its warnings in step. The count stops at 0, and it
// is updated even when there is no label to show it.
void PlayingGameScene::UpdateLimitMove(int delta) {
    m_iMovesLeft = std::max(0, m_iMovesLeft + delta);
    if (!m_pMovesLabel) return;
    m_pMovesLabel->setString(formatName64("%d", m_iMovesLeft));
    if (m_iBlastTime != 1 && m_pTopPanel) {
        // The ring appears at 5 moves or fewer, and the lookup by tag keeps it to one. Going from
        // 4 to 7 moves takes it away again; during the end bonus it is neither made nor removed.
        if (m_iMovesLeft <= 5 && !m_pTopPanel->getChildByTag(board_tag::kMovesRing)) {
            if (Sprite* ring = Sprite::createWithFileOrFrame("Level_move_Circle.png")) {
                ring->setPosition(m_pMovesLabel->getPosition());
                ring->setScale(0.4f);
                m_pTopPanel->addChild(ring, 0, board_tag::kMovesRing);
                ring->runAction(RepeatForever::create(
                    Sequence::create(ScaleTo::create(0.6f, 0.8f), ScaleTo::create(0.01f, 0.4f))));
            }
        } else if (m_iMovesLeft > 5) {
            m_pTopPanel->removeChildByTag(board_tag::kMovesRing);
        }
    }
    // One pulse at a time: a forever pulse from an earlier count must not pile up.
    m_pMovesLabel->stopAllActions();
    m_pMovesLabel->setScale(1.0f);
    // With 1 or 0 moves the label keeps pulsing; any higher count gives a single short pulse for
    // the change.
    if (m_iMovesLeft <= 1) {
        m_pMovesLabel->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(1.0f, 1.1f), ScaleTo::create(1.0f, 1.0f))));
    } else {
        m_pMovesLabel->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1.0f)));
    }
}

// Tells whether a badge worth this many moves is still on its way.
bool PlayingGameScene::MovesBadgeWaiting(int moves) {
    // By handle: a maker flyer aimed at cell 1 or 3 carries a badge's tag.
    std::erase_if(Goals().m_MovesBadges, [this](const engine::NodeHandle<>& badge) {
        // Handles whose node is gone or has left the scene are dropped first, so the search below
        // can use every remaining one without a test.
        return !badge || badge.get()->getParent() != this;
    });
    return std::any_of(Goals().m_MovesBadges.begin(), Goals().m_MovesBadges.end(),
                       [moves](const engine::NodeHandle<>& badge) {
                           return badge.get()->getTag() == board_tag::kMovesBadge + moves;
                       });
}

// Lands a moves badge: it adds the moves and, once no other badge is on its way, gives the board
// back to the player unless a loss stands.
void PlayingGameScene::MoveUpdate(Node* node) {
    if (!node) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/GetReward.mp3");
    PlayOnceAt("Moves_Arrow", node->getPosition(), 2, Node::INVALID_TAG, 1);
    // The badge carries its worth in its tag: kMovesBadge + 3 brings 3 moves.
    const int moves = node->getTag() - board_tag::kMovesBadge;
    UpdateLimitMove(moves);
    // The badge has to leave the scene before MovesBadgeWaiting is asked, or it would find this
    // very badge and play would stay closed.
    node->removeFromParentAndCleanup(true);
    // Moves landing after a bomb went off, after a loss the board found itself, or under the
    // continue offer reopen nothing: that loss stands, and the offer's answer decides.
    const bool lossStands = m_iLevelOver == 1 && (m_iLevelEnd == LevelEnd::Bomb || BoardFoundLoss() ||
                                                  (m_iLevelEnd != LevelEnd::None && getChildByTag(DialogTag)));
    if (!lossStands && !MovesBadgeWaiting(1) && !MovesBadgeWaiting(3)) {
        // Moves that land after the board ran out of them but before the continue offer came
        // call the out-of-moves hand-over off: the offer would open over a board in play.
        if (isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::MovesZeroToOver))) {
            unschedule(SCHEDULE_SELECTOR(PlayingGameScene::MovesZeroToOver));
            m_iLevelEnd = LevelEnd::None;
            // With the grace wait restored, the next time the moves run out gets its own delay
            // before the loss.
            m_iOutOfMovesGrace = 0;
        }
        m_iLevelOver = 0;
        setTouchEnabled(true);
        schedule(SCHEDULE_SELECTOR(PlayingGameScene::Check_Fruit_Cut), play_interval::kChainCheck);
    }
}

// Changes the number on a bomb. A piece that shows no number yet is left alone, so this cannot
// turn an ordinary fruit into a bomb.
void PlayingGameScene::SetBombFruit(int cell, int count) {
    if (!IsBoardCell(cell)) return;
    Node* piece = PieceAt(cell);
    if (!piece || !piece->getChildByTag(board_tag::kBombNumber)) return;
    piece->removeChildByTag(board_tag::kBombNumber);
    Sprite* number = Sprite::createWithSpriteFrameName(formatName64("Bomb_Num_%d.png", count));
    if (!number) return;
    const Size& size = piece->getContentSize();
    number->setPosition(size.width / 2, size.height / 2);
    piece->addChild(number, 2, board_tag::kBombNumber);
    // From 4 down a red circle pulses on the number. It is a child of the number, so it goes when
    // the next count replaces it, and a new one is made.
    if (count > 4) return;
    if (Sprite* circle = Sprite::createWithFileOrFrame("Bomb_Num_RedCircle.png")) {
        circle->setPosition(number->getContentSize().width / 4 + 5, 23);
        circle->setScale(0.4f);
        circle->setOpacity(255);
        number->addChild(circle, 1);
        circle->runAction(RepeatForever::create(
            Sequence::create(Spawn::create(ScaleTo::create(0.6f, 0.85f), FadeTo::create(0.6f, 150)),
                             Spawn::create(ScaleTo::create(0.01f, 0.4f), FadeTo::create(0.01f, 255)))));
    }
}

// Sets off the bomb in a cell: explosion, removal of the piece and, unless the level is already
// over, the loss of the level.
void PlayingGameScene::BombFruitBow(int cell) {
    if (!IsBoardCell(cell)) return;
    Node* piece = PieceAt(cell);
    if (!piece) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/Bomb.mp3");
    if (Sprite* blast = Sprite::createWithFileOrFrame("Explosion_0.png")) {
        Animation* animation = Animation::create();
        // Thirteen frames of 0.12 seconds last 1.56 seconds, so the explosion ends before
        // MovesZeroToOver comes at 2.0.
        for (int frame = 0; frame <= 12; ++frame) {
            animation->addSpriteFrameWithName(formatName64("Explosion_%d.png", frame));
        }
        animation->setDelayPerUnit(0.12f);
        blast->setPosition(piece->getPosition());
        blast->setScale(1.5f);
        addChild(blast, 2);
        if (Animate* animate = Animate::create(animation)) {
            blast->runAction(Sequence::create(animate, RemoveSelf::create()));
        } else {
            blast->removeFromParentAndCleanup(true);
        }
    }
    // The piece goes after the blast has taken its position, and the cell is emptied along with it
    // so that the board data and the picture agree.
    RemovePiece(piece);
    EmptyCell(cell);
    // A second bomb still explodes and leaves the board, but it does not start another loss.
    if (m_iLevelOver == 1) return;
    setTouchEnabled(false);
    // The position is read now, before the shaking starts, so Place puts the scene back exactly
    // where it stood.
    runAction(Sequence::create(ShakeAction::create(0.4f, 8), Place::create(getPosition())));
    // The fail type keeps landing pieces from calling this loss off, and LevelEnd::Bomb does the
    // same for landing moves in MoveUpdate.
    GlobalData::instance()->SetFailType(FailBomb);
    m_iLevelEnd = LevelEnd::Bomb;
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::MovesZeroToOver), 2.0f);
    m_iLevelOver = 1;
}

// Brings in extra moves as a badge that flies to the moves counter; the number is added when
// MoveUpdate runs on landing.
void PlayingGameScene::RelifeMoveUpdate(int moves, Vec2 point, float delay) {
    if (m_pDarkOverlay) m_pDarkOverlay->removeFromParentAndCleanup(true);
    m_pDarkOverlay = nullptr;
    Sprite* badge = Sprite::create("RelifeVideo/Continue_Ads_MoveBg.png");
    if (!badge) {
        // Without its picture the badge lands at once.
        Node* plain = Node::create();
        addChild(plain, 2, board_tag::kMovesBadge + moves);
        MoveUpdate(plain);
        return;
    }
    badge->setPosition(point);
    badge->setOpacity(0);
    addChild(badge, 2, board_tag::kMovesBadge + moves);
    // Registered so that MoveUpdate of an earlier badge sees this one coming and keeps the board
    // closed until it has landed.
    Goals().m_MovesBadges.push_back(badge);
    if (Label* label =
            Label::createWithBMFont("RelifeVideo/Move_Add.fnt", formatName64("%s%d", "+", moves))) {
        const Size& size = badge->getContentSize();
        label->setPosition(size.width / 2, size.height / 2 + 10);
        badge->addChild(label, 3);
    }
    // The goal is measured from the panel's lower left corner: a panel of 640 by 200 at (320,
    // 1000) gives (120, 930). Without a panel the badge ends where it began and still lands.
    Vec2 target(point);
    if (m_pTopPanel) {
        const Size& panel = m_pTopPanel->getContentSize();
        target = Vec2(m_pTopPanel->getPositionX() - panel.width / 2 + 120,
                      m_pTopPanel->getPositionY() - panel.height / 2 + 30);
    }
    // The moves arrive 1.2 seconds after the delay: 0.3 to fade in, 0.4 to stand and 0.5 to fly.
    // Different delays make several badges land one after another.
    badge->runAction(Sequence::create(
        DelayTime::create(delay), FadeTo::create(0.3f, 255), DelayTime::create(0.4f),
        EaseOut::create(Spawn::create(SplineBetween(0.5f, point, target, 0.5f), ScaleTo::create(0.5f, 1.0f)),
                        0.5f),
        CallFuncN::create([this](Node* n) { MoveUpdate(n); })));
}
