// How a level ends. Out of moves (or a bomb, a butterfly, the brambles): play stops, the continue
// offer comes, a continue climbs the ladder of gifts, and a refusal builds a fresh board in its
// retry form. A win: the end bonus sets off the specials left, flies every move left out as an
// arrow that marks a fruit and sets the marked fruits off, a touch skips the rest; then the win is
// recorded, the coin safe takes its share on the newest level and the end board comes. Every
// stage is a call-back of the board layer on its scheduler.
#include <algorithm>
#include <cmath>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/clipping_node.h"
#include "engine/scene/label.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/menu.h"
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

using namespace engine;

namespace {
// The coin safe is full at this many coins.
constexpr int kSafeFull = 5000;
// Score of each move paid out by a skip.
constexpr int kSkipScorePerMove = 180;
}  // namespace

// None leaves the switch and ends at the last return, so a level still in play has an empty name.
const char* LevelEndName(LevelEnd end) {
    switch (end) {
        case LevelEnd::Won: return "won";
        case LevelEnd::Moves: return "moves";
        case LevelEnd::Bomb: return "bomb";
        case LevelEnd::Butterfly: return "butterfly";
        case LevelEnd::Bramble: return "bramble";
        case LevelEnd::Quit: return "quit";
        case LevelEnd::None: break;
    }
    return "";
}

// ---- Out of moves, continues and failure

int PlayingGameScene::LevelPoints() const {
    // A feast that does not count here (-1) brings no points.
    const int feast = std::max(0, m_iFeastCount);
    // A feast count of 4 brings 12 points on hard level 1, 20 on hard level 2 and 4 otherwise.
    // Both ends of a level use this: the continue offer and the end board.
    return m_iHardLevel == 1 ? feast * 3 : (m_iHardLevel == 2 ? feast * 5 : feast);
}

// Runs at the continue offer, at the failure and at the win, so it has to cope with a hint that is
// no longer there and with booster slots that hold no item.
void PlayingGameScene::StopToolHint() {
    for (MenuItemImage* item : m_pBoosterItem) {
        if (item) item->stopActionByTag(board_tag::kHintPulseAction);
    }
    removeChildByTag(board_tag::kHintHand);
    removeChildByTag(board_tag::kBoosterDescription);
}

// Adds the level's tallies to the stored ones but does not zero them, so a second call on the same
// board would count everything twice. LevelFailShow and LevelShowOver each call it once, at the
// end of the level.
void PlayingGameScene::AddQuestTallies() {
    GlobalData* data = GlobalData::instance();
    for (int quest = 3; quest <= 22; ++quest) {
        if (m_iQuestTally[quest] != 0)
            data->setDailyLevelQuest(quest, data->getDailyLevelQuest(quest) + m_iQuestTally[quest]);
    }
}

// Replaces any earlier overlay, so at most one exists. If the clipping node cannot be made, the
// result is null and m_pDarkOverlay is already empty.
Node* PlayingGameScene::MakeDarkOverlay(int stencilTag) {
    if (m_pDarkOverlay) m_pDarkOverlay->removeFromParentAndCleanup(true);
    m_pDarkOverlay = nullptr;
    Node* stencil = Node::create();
    ClippingNode* overlay = ClippingNode::create(stencil);
    if (!overlay) return nullptr;
    if (stencilTag != Node::INVALID_TAG) stencil->setTag(stencilTag);
    // Inverted clipping draws the dark layer where the stencil is not. An empty stencil therefore
    // darkens the whole view, and each picture added to it opens a window. The threshold lets only
    // the more opaque half of a picture's alpha count.
    overlay->setInverted(true);
    overlay->setAlphaThreshold(0.5f);
    if (LayerColor* dark = LayerColor::create(Color4B(0, 0, 0, 140))) overlay->addChild(dark, 1);
    addChild(overlay, 3);
    m_pDarkOverlay = overlay;
    return overlay;
}

// The scheduler's form of LevelFaileShowFor, for a level that simply ran out of moves.
void PlayingGameScene::LevelFaileShow(float) {
    LevelFaileShowFor(LevelEnd::Moves);
}

// Keeps the reason now and opens the offer 1.2 seconds later. MovesZeroToOver fills in a reason
// only when none is set, so the one given here lasts through the delay.
void PlayingGameScene::LevelFaileShowFor(LevelEnd why) {
    m_iLevelEnd = why;
    if (m_iNewestLevel >= 5) LoadGoogleInterstitial();
    GlobalData::instance()->SetFailType(FailMoves);
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::MovesZeroToOver), 1.2f);
}

void PlayingGameScene::MovesZeroToOver(float) {
    setTouchEnabled(false);
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::Check_Fruit_Cut));
    if (m_pGirl) m_pGirl->getAnimation()->playWithIndex(7);
    GlobalData* data = GlobalData::instance();
    // At most three targets are handed over, even if the level data were to name more.
    for (int k = 0; k < m_LevelData.m_iTargetCount && k < 3; ++k) data->setTargetNumArr(k, m_iTargetLeft[k]);
    // Reached when no reason was recorded beforehand: the stored fail type then tells a bomb from
    // spent moves.
    if (m_iLevelEnd == LevelEnd::None) m_iLevelEnd = data->GetFailType() == FailBomb ? LevelEnd::Bomb : LevelEnd::Moves;
    // After 100 offers on one board the level fails directly, without another offer.
    if (m_iContinueNum >= 100) {
        LevelFailShow(0);
        return;
    }
    MakeDarkOverlay(board_tag::kOverlayStencil);
    // The count goes up when the offer opens, not when it is accepted. ContinueGameStart can thus
    // read it as the number of the continue being taken, and a refusal reports a count that
    // includes the refused offer.
    ++m_iContinueNum;
    data->setRelifeTime(m_iContinueNum);
    data->SetLevelCountResult(LevelCountLeftMoves, m_iMovesLeft);
    data->SetRewardNum(LevelPoints());
    if (RelifeTimeLayer* offer = RelifeTimeLayer::create(this)) offer->OpenOn(this, 4, DialogTag);
    data->SetRelifeFlag(false);
    StopToolHint();
}

// Type 1 opens a window in the dark over each cell whose state is above 0, so the board shows
// through. Type 2 removes the windows and the view is dark again. Other types, or a missing
// overlay, change nothing.
void PlayingGameScene::RelifeLayerCallBack(int type) {
    auto* overlay = dynamic_cast<ClippingNode*>(m_pDarkOverlay.get());
    if (!overlay || !overlay->getStencil()) return;
    Node* stencil = overlay->getStencil();
    if (type == 1) {
        for (int c = 0; c < kBoardCells; ++c) {
            if (m_Cubes[c].m_iState <= 0) continue;
            if (Sprite* window = Sprite::create("qv_cube_corner_zhe.png")) {
                window->setPosition(CellCentre(c));
                stencil->addChild(window);
            }
        }
    } else if (type == 2) {
        stencil->removeAllChildren();
    }
}

// With an offer of 5, the first and second continues give 5 moves and the third gives 8.
int PlayingGameScene::ContinueBadgeMoves(int continues, int offered) {
    return continues <= 2 ? offered : 8;
}

// The badge waits longer on the higher rungs: 0.6 seconds for continues 1 and 2, 0.7 for 3 and 4,
// and 1.0 from the fifth on.
float PlayingGameScene::ContinueBadgeDelay(int continues) {
    return continues <= 2 ? 0.6f : (continues <= 4 ? 0.7f : 1.0f);
}

// The ring swells from 0.2 to 4 times its size in 0.4 seconds and then removes itself, so the
// caller has nothing to keep or clean up.
void PlayingGameScene::RingAt(Vec2 at) {
    Sprite* ring = Sprite::createWithFileOrFrame("Game_Circle.png");
    if (!ring) return;
    ring->setPosition(at);
    ring->setOpacity(150);
    ring->setScale(0.2f);
    addChild(ring, 2);
    ring->runAction(Sequence::create(Spawn::create(FadeTo::create(0.4f, 200), ScaleTo::create(0.4f, 4.0f)),
                                     RemoveSelf::create()));
}

// Marks the piece only by a child tagged kStorm. Its type in the cube and in the record stays that
// of the fruit, just as for a hatched storm fruit.
void PlayingGameScene::AddStormMark(int cell) {
    Node* piece = IsBoardCell(cell) ? PieceAt(cell) : nullptr;
    if (!piece) return;
    if (Armature* storm = Armature::create("SpecialElement_Effect")) {
        const Size& size = piece->getContentSize();
        storm->setPosition(size.width / 2, size.height / 2);
        piece->addChild(storm, -1, board_tag::kStorm);
        storm->getAnimation()->playWithIndex(4);
    }
}

// Changes a standing piece in place. First the extras of the old piece are taken off, then the
// look is swapped, and last the type is rewritten. An empty or invalid cell is left alone.
void PlayingGameScene::TurnIntoColorBall(int cell) {
    auto* piece = IsBoardCell(cell) ? dynamic_cast<Sprite*>(PieceAt(cell)) : nullptr;
    if (!piece) return;
    if (piece->getChildByTag(board_tag::kLock)) {
        piece->removeChildByTag(board_tag::kLock);
        PlayOnceAt("LockAnimation", piece->getPosition(), 1, cell + board_tag::kHitEffect, 0);
        // A lock taken off by the gift counts towards the quest too; the tally reaches the stored
        // quests through AddQuestTallies.
        ++m_iQuestTally[MissionQuestFrame];
    }
    piece->removeChildByTag(board_tag::kBombNumber);
    // With -1 the cell drops out of the countdown loop in ContinueGameStart, which runs after the
    // gifts and handles only counts from 1 to 9.
    m_iBombCount[cell] = -1;
    if (piece->getChildByTag(board_tag::kWrapper)) {
        piece->removeChildByTag(board_tag::kWrapper);
        PlayOnceAt("CaneSpieceAnimation", piece->getPosition(), 1, Node::INVALID_TAG, 0);
    }
    // The node itself stays, so the record keyed by it and the cube's pointer remain valid. Its
    // own frame goes blank and the effect child below becomes the visible ball.
    piece->setSpriteFrame("QV_EmptyCube.png");
    if (!piece->getChildByTag(board_tag::kEffect)) {
        if (Armature* effect = Armature::create("SpecialElement_Effect")) {
            const Size& size = piece->getContentSize();
            effect->setPosition(size.width / 2, size.height / 2);
            piece->addChild(effect, 2, board_tag::kEffect);
            effect->getAnimation()->playWithIndex(0);
        }
    }
    // The type is kept twice, in the cube and in the piece's record, and both must change.
    // BlastTimeCheck, for one, recognises a ball by the cube.
    m_Cubes[cell].m_iType = ElementColorBall;
    if (FruitData* record = FruitRecordOf(piece)) record->m_iType = ElementColorBall;
}

// Puts the board back into play after an accepted offer: the overlay goes, the moves and gifts are
// given, the bombs get more time, and the refill and the no-move check start again.
void PlayingGameScene::ContinueGameStart(int moves) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/Cool.mp3");
    if (m_pDarkOverlay) m_pDarkOverlay->removeFromParentAndCleanup(true);
    m_pDarkOverlay = nullptr;
    PlayOnceAt("dh_ziti", Vec2(m_VisibleSize.width / 2, static_cast<float>(m_iFitY + 510)), 4,
               Node::INVALID_TAG, 1);
    m_iOutOfMovesGrace = 0;
    // Must return to None, as the failure steps fill in a fallback reason only when none is set.
    // Otherwise the old reason would be reported for the next end.
    m_iLevelEnd = LevelEnd::None;

    // The ladder: from the third continue on the offer's moves give way to a fixed 8, and each
    // rung from the second brings gifts.
    const int rung = m_iContinueNum;
    RelifeMoveUpdate(ContinueBadgeMoves(rung, moves), Vec2(m_VisibleSize.width / 2, m_VisibleSize.height * 3 / 4),
                     ContinueBadgeDelay(rung));
    const auto giftAt = [this](bool colourBall) {
        // The cell is drawn by GetFlyDotNum. If it yields no valid cell, or one without a piece,
        // the gift is dropped and the result is false.
        const int cell = GetFlyDotNum();
        if (!IsBoardCell(cell) || !PieceAt(cell)) return false;
        RingAt(PieceAt(cell)->getPosition());
        if (colourBall) {
            TurnIntoColorBall(cell);
        } else {
            AddStormMark(cell);
        }
        return true;
    };
    // The first continue brings no gift, the second a storm mark, the third a storm mark and a
    // colour ball. The fourth brings a ball with a hammer, and each later one a ball with a
    // rainbow bomb.
    if (rung == 2) {
        giftAt(false);
    } else if (rung == 3) {
        // The ball is tried only if the first gift found a fruit. Each call draws its own cell.
        if (giftAt(false)) giftAt(true);
    } else if (rung >= 4) {
        giftAt(true);
        SetToolNewNum(rung == 4 ? ToolHammer : ToolRainbowBomb, 1);
    }

    for (int c = 0; c < kBoardCells; ++c) {
        if (m_iBombCount[c] < 1 || m_iBombCount[c] > 9) continue;
        int count = m_iBombCount[c] + 5;
        // Each live bomb gains 5 but is kept below the moves left. With 8 moves left, a count of 2
        // becomes 7 and stays, while 6 becomes 11 and is cut to 7. With 3 moves or fewer there is
        // no cut.
        if (m_iMovesLeft > 3 && count > m_iMovesLeft) count = m_iMovesLeft - 1;
        m_iBombCount[c] = count;
        SetBombFruit(c, count);
    }
    // Touch and the chain check, both switched off in MovesZeroToOver, are restored at this point
    // only for an end other than FailMoves.
    if (GlobalData::instance()->GetFailType() != FailMoves) {
        setTouchEnabled(true);
        schedule(SCHEDULE_SELECTOR(PlayingGameScene::Check_Fruit_Cut), play_interval::kChainCheck);
        m_iLevelOver = 0;
    }
    schedule(SCHEDULE_SELECTOR(PlayingGameScene::Check_Blank_Data), play_interval::kRefillAfterContinue);
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::Switch_Check_Blank), play_interval::kNoMoveCheckDelay);
}

// Stores the result of a lost level and then swaps this board for a fresh one. The saving is
// finished before the new board is created.
void PlayingGameScene::LevelFailShow(float) {
    GlobalData* data = GlobalData::instance();
    const int windowType = data->getWindowType();
    // This window type overrides whatever reason was recorded, so the end counts as a quit. The
    // next line covers only the case where no reason was set at all.
    if (windowType == WindowTypeBeginToolBuy) m_iLevelEnd = LevelEnd::Quit;
    if (m_iLevelEnd == LevelEnd::None) m_iLevelEnd = LevelEnd::Moves;
    {
        // The level end's writes are committed together when the scope ends, with one flush.
        engine::KeyValueStore::Transaction saving;
        AddQuestTallies();
        data->SetPlayChance(0);
        data->SetStarOfLevel(0);
        StopToolHint();
        PelmoraJava::UserDataSet(3, data->getTotalCoin());
        PelmoraJava::ZRDataEnventtrack(2, m_iStartMoves, m_iMovesUsed, m_iCompleteMovesLeft, m_iContinueNum);
        // Only these two window types send a level count, with 0 for the first and 2 for the
        // second; any other closes the level without one.
        if (windowType == WindowTypeBeginToolBuy) PelmoraJava::UmengLevelCount(m_iStatLevel + 1, 0, m_iGameMode);
        if (windowType == WindowTypeRelifeFail) PelmoraJava::UmengLevelCount(m_iStatLevel + 1, 2, m_iGameMode);
        data->SetLevelScore(m_iScore);
    }

    Scene* running = Director::getInstance()->getRunningScene();
    // The new board is made before the old one is removed, so if it cannot be made the player
    // keeps the old board instead of an empty scene.
    PlayingGameScene* fresh = PlayingGameScene::create();
    if (!running || !fresh) {
        log("board: the retry board of level %d could not be made", m_iCurrentLevel + 1);
        return;
    }
    // This board may be the one being removed, with call-backs of its own still running: it
    // stays alive until the next frame.
    Director::getInstance()->runOnMainThread([keep = engine::RefPtr<PlayingGameScene>(this)] {});
    fresh->setPosition(0, 0);
    // The old board has to go first: both boards use MainLayerTag, and a removal by tag with both
    // in the scene could not tell them apart. No member of this board is used after this point.
    running->removeChildByTag(MainLayerTag);
    running->removeChildByTag(OverLayerTag);
    running->addChild(fresh, 0, MainLayerTag);
}

// ---- The win and the end bonus

int PlayingGameScene::WinRewardCoins(int mode, bool newest, int hardLevel) {
    // The order of the tests decides. A challenge pays nothing even on the newest level, and a
    // replayed level pays 10 however hard it is. Only the newest level looks at the hardness, for
    // 30, 100 or 150.
    if (mode == ModeChallenge) return 0;
    if (!newest) return 10;
    return hardLevel == 1 ? 100 : (hardLevel == 2 ? 150 : 30);
}

// The safe takes four times the reward, divided down on hard levels: 30 coins give 120, 100 on
// hard level 1 give 400 / 2 = 200, and 150 on hard level 2 give 600 / 3 = 200.
int PlayingGameScene::SafeGainOf(int rewardCoins, int hardLevel) {
    const int gain = rewardCoins * 4;
    return hardLevel > 0 ? gain / (hardLevel + 1) : gain;
}

// Closes normal play after the last target and starts the way to the end board: BlastTimeStart,
// then the bonus passes, then LevelShowOver.
void PlayingGameScene::LevelCompleteShow(float) {
    GlobalData* data = GlobalData::instance();
    m_iLevelEnd = LevelEnd::Won;
    if (m_pGirl) m_pGirl->getAnimation()->playWithIndex(9);
    if (m_iNewestLevel >= 5) LoadGoogleInterstitial();
    MusicPlayManager::instance()->PlaySoundEffect("Music/TargetComplete.mp3");
    // Copied before the bonus spends the moves, so the report below gets the number the player
    // really had left.
    m_iCompleteMovesLeft = m_iMovesLeft;
    PelmoraJava::UserDataSet(3, data->getTotalCoin());
    PelmoraJava::ZRDataEnventtrack(1, m_iStartMoves, m_iMovesUsed, m_iCompleteMovesLeft, m_iContinueNum);
    if (m_pDarkOverlay) m_pDarkOverlay->removeFromParentAndCleanup(true);
    m_pDarkOverlay = nullptr;
    // A dialog such as the continue offer may still be open when the win comes. The continue count
    // is zeroed only here, after the report above has used it.
    if (Node* dialog = getChildByTag(DialogTag)) {
        dialog->stopAllActions();
        m_iContinueNum = 0;
        data->SetFailType(FailBomb);
        dialog->removeFromParentAndCleanup(true);
    }
    StopToolHint();
    // m_iCurrentLevel counts from 0 and m_iNewestLevel from 1, hence the + 1. LevelShowOver makes
    // the same comparison with - 1 on the other side.
    m_iRewardCoin = WinRewardCoins(m_iGameMode, m_iCurrentLevel + 1 == m_iNewestLevel, m_iHardLevel);
    data->SetLevelCountResult(LevelCountLeftMoves, m_iMovesLeft);
    // The very first level has no end bonus and is settled at once.
    if (m_iCurrentLevel == 0 && m_iGameMode != ModeChallenge) {
        LevelShowOver(0);
        return;
    }
    // Gives colour balls still at work time to finish: two of them mean 4.4 seconds, none 0.3.
    const float wait = m_iColorBallCount >= 1 ? m_iColorBallCount * 2 + 0.4f : 0.3f;
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::BlastTimeStart), wait);
}

void PlayingGameScene::BlastTimeStart(float) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/BlastTime.mp3");
    TargetShowOver();
    if (m_iMovesLeft <= 0) {
        // The timer is set before the direct call, because that call cancels it when it finds
        // nothing to set off. In the other order the timer would go on running after the bonus was
        // over.
        schedule(SCHEDULE_SELECTOR(PlayingGameScene::BlastTimeCheck), 1.2f);
        BlastTimeCheck(0);
        return;
    }
    MusicPlayManager::instance()->PlaySoundEffect("Music/WowAwesome.mp3");
    if (Armature* banner = Armature::create("JuicyTimeAnimation")) {
        banner->setPosition(VisibleCentre());
        addChild(banner, 4, board_tag::kReshuffleSwirl);
        banner->getAnimation()->playWithIndex(0);
    }
    // The moves left decide the score bar's goal in advance: 8 or more aim at 100, 5 to 7 at 95,
    // and fewer leave the goal as it is.
    if (m_iMovesLeft >= 8) {
        m_iScoreBarGoal = 100;
    } else if (m_iMovesLeft >= 5) {
        m_iScoreBarGoal = 95;
    }
    // The banner has two seconds to itself before the first special goes off; the refill runs from
    // now on to fill the gaps the bonus will make.
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::BlastTimeBow), 2.0f);
    schedule(SCHEDULE_SELECTOR(PlayingGameScene::Check_Blank_Data), play_interval::kRefillInEndBonus);
}

// Used both by the end bonus and by the coin safe. The tag test keeps a second call from putting
// another picture over the first.
void PlayingGameScene::ShowSkipArmature() {
    if (getChildByTag(board_tag::kSkipArmature)) return;
    Armature* skip = Armature::create("Touch_To_Skip");
    if (!skip) return;
    skip->setPosition(m_VisibleSize.width * 0.5f, m_VisibleSize.height * 0.25f);
    addChild(skip, 3, board_tag::kSkipArmature);
    skip->getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType type, const std::string& name) { BlastTimeJumpWord(a, type, name); });
    skip->getAnimation()->playWithIndex(0);
}

// Opens the bonus proper: it shows the skip and starts the passes over the board, the first one at
// once and the others every 0.9 seconds.
void PlayingGameScene::BlastTimeBow(float) {
    m_iBlastTime = 1;
    if (m_iEggChance >= 1) m_iEggChance = 0;
    ShowSkipArmature();
    if (m_pHudMenu && !m_pHudMenu->getChildByTag(board_tag::kSkipItem)) {
        // The armature is only a picture; this menu item takes the press and leads to
        // BlastTimeJump.
        if (MenuItemImage* skip = MenuItemImage::create("Gift_blankArea.png", "Gift_blankArea.png",
                                                        [this](Ref* sender) { BlastTimeJump(sender); })) {
            skip->setPosition(m_VisibleSize.width * 0.5f, m_VisibleSize.height * 0.25f + 100);
            skip->setTag(board_tag::kSkipItem);
            m_pHudMenu->addChild(skip);
            // The skip is the one thing left to press while the bonus runs.
            m_pHudMenu->setEnabled(true);
        }
    }
    schedule(SCHEDULE_SELECTOR(PlayingGameScene::BlastTimeCheck), 0.9f);
    BlastTimeCheck(0);
}

// Reacts only when a movement has finished. The end of "chuxian" starts movement 1, the end of
// "xiaoshi" removes the armature, and any other name is ignored.
void PlayingGameScene::BlastTimeJumpWord(Armature* armature, MovementEventType type, const std::string& name) {
    if (!armature || type != COMPLETE) return;
    if (name == "chuxian") {
        armature->getAnimation()->playWithIndex(1);
    } else if (name == "xiaoshi") {
        armature->removeFromParentAndCleanup(true);
    }
}

// The tag tells the next pass that this piece is already waiting for its turn. The delay runs on
// the piece itself, so removing the piece cancels it.
void PlayingGameScene::BonusSetOff(Node* piece, float delay) {
    Action* setOff = Sequence::create(DelayTime::create(delay), CallFuncN::create([this](Node* n) { FruitCutedBow(n); }));
    if (!setOff) return;
    setOff->setTag(board_tag::kBonusSetOffAction);
    piece->runAction(setOff);
}

// One pass over the board sets off the colour balls and line fruits it finds. Passes repeat until
// one finds nothing; then the remaining moves are flown out, or, with none left, the win is
// settled.
void PlayingGameScene::BlastTimeCheck(float) {
    // While the arrows are being sent this check stands back, so that marked fruits wait for
    // BlastTimeArr1.
    if (isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::BlastTimeEachCheck1))) return;
    int acted = 0;
    for (int c = 0; c < kBoardCells; ++c) {
        Node* piece = PieceAt(c);
        if (!piece || piece->getActionByTag(board_tag::kBonusSetOffAction)) continue;
        if (m_Cubes[c].m_iType == ElementColorBall && piece->getChildByTag(board_tag::kEffect) &&
            !piece->getChildByTag(board_tag::kHighlight)) {
            const int drawn = m_iLevelColorNum > 0 ? m_iLevelColors[rand() % m_iLevelColorNum] : 0;
            // A drawn colour of 0 or less leaves m_iChainColor as it was. Only if that is still 0
            // does the level's second colour step in.
            if (drawn > 0) {
                m_iChainColor = drawn;
            } else if (m_iChainColor == 0 && m_iLevelColorNum > 1) {
                m_iChainColor = m_iLevelColors[1];
            }
            if (Sprite* light = Sprite::createWithFileOrFrame("HLight_Bomb.png")) {
                const Size& size = piece->getContentSize();
                light->setPosition(size.width / 2, size.height / 2);
                // The highlight also marks the ball as used: the condition above refuses a ball
                // that has one, so a later pass does not set it off again.
                piece->addChild(light, 1, board_tag::kHighlight);
            }
            // A second ball of the same turn joins the first through the colour-ball rules; here
            // each ball goes off on its own.
            BonusSetOff(piece, acted * 1.2f);
            ++acted;
        } else if (piece->getChildByTag(board_tag::kRowMark) || piece->getChildByTag(board_tag::kColumnMark)) {
            if (m_iLineState < 0) m_iLineState = 0;
            // One counter spaces both sorts. As third in the pass, a line fruit waits 0.4 seconds
            // and a ball 2.4.
            BonusSetOff(piece, acted * 0.2f);
            ++acted;
        }
    }
    // Something went off, so the board will change; the timer stays and the next pass looks again.
    if (acted > 0) return;
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::BlastTimeCheck));
    if (m_iMovesLeft > 0) {
        schedule(SCHEDULE_SELECTOR(PlayingGameScene::BlastTimeEachCheck1), 0.35f);
        return;
    }
    if (m_iStarNum < 3) UpdateScoreBarGoal();
    // An end already scheduled keeps its own time and is not started over.
    if (!isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::LevelShowOver)))
        scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::LevelShowOver), 1.2f);
}

namespace {
// The arrow's rotation from the moves label at `a` to the fruit at `t`, in degrees, before the
// half turn that points it.
float ArrowAngle(Vec2 a, Vec2 t) {
    // The straight cases come first: equal x would make the division below divide by zero. If both
    // points are the same, the result is 0.
    if (a.y == t.y) return a.x < t.x ? 180.0f : 0.0f;
    if (a.x == t.x) return a.y < t.y ? 90.0f : 270.0f;
    // The arctangent covers only half a circle, so the base picks the side. From (0, 0) to (100,
    // 100) it gives 180 - 45 = 135, and the half turn added by the caller makes 315.
    const float base = a.x <= t.x ? 180.0f : (a.y > t.y ? 360.0f : 0.0f);
    return base - static_cast<float>(std::atan((a.y - t.y) / (a.x - t.x)) * 57.29747);
}
}  // namespace

void PlayingGameScene::BlastTimeEachCheck1(float) {
    // Chosen at random for each arrow. The base plus the cell becomes the arrow's tag, so one
    // number carries both the sort of mark and the fruit it is meant for.
    const int base = (rand() & 1) == 0 ? board_tag::kRowMarkFlyer : board_tag::kColumnMarkFlyer;
    // The last arrow has left, so this timer gives way to BlastTimeArr1, which sets the marked
    // fruits off.
    if (m_iMovesLeft <= 0) {
        unschedule(SCHEDULE_SELECTOR(PlayingGameScene::BlastTimeEachCheck1));
        schedule(SCHEDULE_SELECTOR(PlayingGameScene::BlastTimeArr1), 0.32f);
        return;
    }
    const int cell = GetFlyDotNum();
    Node* fruit = IsBoardCell(cell) ? PieceAt(cell) : nullptr;
    // No fruit this time: the move is not spent, and the next tick draws another cell.
    if (!fruit) return;
    // The move is paid at take-off, so the count may reach 0 while arrows are still in the air.
    UpdateLimitMove(-1);
    Vec2 from = VisibleCentre();
    if (m_pTopPanel) {
        from = Vec2(m_pTopPanel->getPositionX() - m_pTopPanel->getContentSize().width / 2 + 120,
                    m_pTopPanel->getPositionY() - 30);
    }
    const Vec2 to = fruit->getPosition();
    Node* arrow = nullptr;
    if (Armature* armature = Armature::create("Moves_Arrow")) {
        armature->setAnchorPoint(Vec2(0.2f, 0.5f));
        armature->setBlendFunc(BlendFunc::ADDITIVE);
        armature->getAnimation()->playWithIndex(0);
        arrow = armature;
    } else {
        arrow = Node::create();  // the mark still comes without the picture
    }
    arrow->setPosition(from);
    arrow->setRotation(ArrowAngle(from, to) + 180.0f);
    addChild(arrow, 3, base + cell);
    // The board also keeps its own list of the arrows under way.
    m_vMarkFlyers.emplace_back(arrow);
    MusicPlayManager::instance()->PlaySoundEffect("Music/MovesCount.mp3");
    const float dx = std::trunc(to.x) - std::trunc(from.x);
    const float dy = std::trunc(to.y) - std::trunc(from.y);
    // The flight runs at 570 units a second, within limits: 285 units take 0.5 seconds, 50 are
    // raised to 0.15, and 1000 are held to 1.0.
    const float time = std::clamp(std::sqrt(dx * dx + dy * dy) / 570.0f, 0.15f, 1.0f);
    Action* flight =
        Sequence::create(MoveTo::create(time, to), CallFuncN::create([this](Node* n) { HightLightFlyDot(n); }));
    flight->setTag(board_tag::kFlyerGoAction);
    arrow->runAction(flight);
}

// Each turn gathers up to six marked cells, starting from a randomly chosen end of the board, and
// lets BlastTimeEachBow1 set off one of them. The list is rebuilt every time, because the last
// blast may have moved or cleared fruits.
void PlayingGameScene::BlastTimeArr1(float) {
    m_vBonusCells.clear();
    const bool up = (rand() & 1) == 0;
    for (int k = 0; k < kBoardCells && m_vBonusCells.size() < 6; ++k) {
        const int c = up ? k : kBoardCells - 1 - k;
        Node* piece = PieceAt(c);
        if (piece && (piece->getChildByTag(board_tag::kRowMark) || piece->getChildByTag(board_tag::kColumnMark)))
            m_vBonusCells.push_back(c);
    }
    // Scheduled before the list is tested; when the list is empty the lines below cancel it again,
    // together with this timer.
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::BlastTimeEachBow1), 0.03f);
    if (!m_vBonusCells.empty()) return;
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::BlastTimeArr1));
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::BlastTimeEachBow1));
    // A goal of 95 or 100 was already earned by the moves left, so only a goal of 94 or less is
    // worked out anew.
    if (m_iStarNum < 3 && m_iScoreBarGoal <= 94) UpdateScoreBarGoal();
    if (!isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::LevelShowOver)))
        scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::LevelShowOver), 2.5f);
}

// Sets off at most one fruit. The cells were gathered a moment earlier, so each is tested again
// and one that has lost its mark is passed over.
void PlayingGameScene::BlastTimeEachBow1(float) {
    const int n = static_cast<int>(m_vBonusCells.size());
    if (n == 0) return;
    const auto marked = [this](int c) {
        Node* piece = PieceAt(c);
        return piece && (piece->getChildByTag(board_tag::kRowMark) || piece->getChildByTag(board_tag::kColumnMark))
                   ? piece
                   : nullptr;
    };
    const int k = n == 1 ? 0 : rand() % n;
    // Starts at a random place, goes down to the first cell and then up to the last. With four
    // cells and k = 2 the order is 2, 1, 0, 2, 3; the repeated 2 is reached only if it had no mark
    // the first time.
    std::vector<int> order{k};
    for (int j = k - 1; j >= 0; --j) order.push_back(j);
    for (int j = k; j < n; ++j) order.push_back(j);
    for (int j : order) {
        if (Node* piece = marked(m_vBonusCells[static_cast<std::size_t>(j)])) {
            FruitCutedBow(piece);
            return;
        }
    }
}

// The same press has two uses. With the safe's board on view it hurries that board away; otherwise
// it cuts the end bonus short and pays out the moves at once.
void PlayingGameScene::BlastTimeJump(Ref*) {
    if (Node* safe = getChildByTag(board_tag::kSafeBoard)) {
        safe->stopAllActions();
        safe->runAction(Sequence::create(
            MoveTo::create(0.3f, Vec2(safe->getPositionX(), m_VisibleSize.height + safe->getContentSize().height / 2)),
            RemoveSelf::create()));
        unschedule(SCHEDULE_SELECTOR(PlayingGameScene::CompleteSafeShowStart));
        unschedule(SCHEDULE_SELECTOR(PlayingGameScene::CompleteSafeShowEnd));
        // The way to the end board is shortened to 0.3 seconds, the time the safe's board needs to
        // slide out. It is only brought forward, not started, if it was not already waiting.
        if (isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::TransToGameOver)))
            scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::TransToGameOver), 0.3f);
        if (m_pHudMenu) m_pHudMenu->removeChildByTag(board_tag::kSkipItem);
        if (auto* skip = dynamic_cast<Armature*>(getChildByTag(board_tag::kSkipArmature)))
            skip->getAnimation()->playWithIndex(2);
        return;
    }
    // One skip pays once: the win is already on its way to being recorded.
    if (isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::LevelShowOver))) return;
    if (auto* skip = dynamic_cast<Armature*>(getChildByTag(board_tag::kSkipArmature)))
        skip->getAnimation()->playWithIndex(2);
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::BlastTimeCheck));
    // One last pass sets off the specials still standing. It may start BlastTimeEachCheck1 when it
    // finds none, which is why that timer is cancelled after this call and not before.
    BlastTimeCheck(0);
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::BlastTimeArr1));
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::BlastTimeEachCheck1));
    // Copied first, as UpdateLimitMove below lowers m_iMovesLeft while the score, the coins and
    // the bar all need the full number.
    const int moves = m_iMovesLeft;
    m_iScore += kSkipScorePerMove * moves;
    // Five skipped moves add 900 points, which may lift the stars to two or three. The size tests
    // allow for a level with fewer score marks, and the stars are not raised to one here, as
    // LevelShowOver sees to that.
    if (m_vScores.size() >= 3 && m_iScore >= m_vScores[2]) {
        m_iStarNum = 3;
    } else if (m_vScores.size() >= 2 && m_iScore >= m_vScores[1]) {
        m_iStarNum = 2;
    }
    if (m_iStarNum < 3) {
        // The same steps as in BlastTimeStart, so skipping leads to the same bar goal for 5 or
        // more moves.
        if (moves >= 8) {
            m_iScoreBarGoal = 100;
        } else if (moves >= 5) {
            m_iScoreBarGoal = 95;
        } else {
            UpdateScoreBarGoal();
        }
    }
    // Only a normal level turns the skipped moves into coins, one for each, and counts them down
    // to nothing.
    if (m_iGameMode == ModeNormal) {
        m_iRewardCoin += moves;
        if (m_pRewardCoinLabel) m_pRewardCoinLabel->setString(formatName64("%d", m_iRewardCoin));
        UpdateLimitMove(-moves);
    }
    // The last pass above may already have scheduled the end, and its time then stands.
    if (!isScheduled(SCHEDULE_SELECTOR(PlayingGameScene::LevelShowOver)))
        scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::LevelShowOver), 1.0f);
}

// Records the win. It runs once, after the bonus or its skip, and passes on to the coin safe or
// straight to the end board.
void PlayingGameScene::LevelShowOver(float) {
    engine::KeyValueStore::Transaction saving;  // the level end's writes, as in LevelFailShow
    GlobalData* data = GlobalData::instance();
    data->SetPlayChance(PlayChanceWin);
    SettleScoreBar();
    // A win is worth at least one star, however low the score.
    m_iStarNum = std::max(1, m_iStarNum);
    if (m_iGameMode == ModeNormal) data->SetStarOfLevel(m_iStarNum);
    AddQuestTallies();
    // The safe appears only for the newest level in normal mode, and only from level 15 on.
    if (m_iGameMode == ModeNormal && m_iCurrentLevel == m_iNewestLevel - 1 && m_iNewestLevel >= 15) {
        CompleteSafeShow(0);
    } else {
        TransToGameOver(0);
    }
}

// Shows the safe and schedules the rest. A safe already full shows its total and takes no deposit,
// while any other stores the gain and then counts it down on the label. The end board is scheduled
// in both cases.
void PlayingGameScene::CompleteSafeShow(float) {
    if (getChildByTag(board_tag::kSafeBoard)) return;
    GlobalData* data = GlobalData::instance();
    const int held = data->getSafeCoin();
    const bool full = held >= kSafeFull;
    const Vec2 centre = VisibleCentre();

    if (Sprite* veil = Sprite::createWithFileOrFrame("QV_Win_Black.png")) {
        veil->setPosition(centre);
        veil->setOpacity(0);
        const Size& size = veil->getContentSize();
        // The veil is only stretched, never shrunk, and along one axis: the height if the view is
        // taller than the picture, otherwise the width.
        if (size.height > 0 && m_VisibleSize.height / size.height > 1) {
            veil->setScaleY(m_VisibleSize.height / size.height);
        } else if (size.width > 0 && m_VisibleSize.width / size.width > 1) {
            veil->setScaleX(m_VisibleSize.width / size.width);
        }
        addChild(veil, 2, board_tag::kSafeVeil);
        veil->runAction(Sequence::create(FadeTo::create(0.5f, 220), DelayTime::create(3.0f), FadeTo::create(0.5f, 100),
                                         RemoveSelf::create()));
    }
    ShowSkipArmature();

    m_iSafeGain = SafeGainOf(m_iRewardCoin, m_iHardLevel);
    Sprite* board = Sprite::create("Safe/Safe_CollecetCoins_Board.png");
    if (board) {
        // Starts just outside the left edge, from where the sequence below slides it in.
        board->setPosition(-board->getContentSize().width / 2, m_VisibleSize.height / 2);
        board->setScale(1.2f);
        addChild(board, 3, board_tag::kSafeBoard);
    }
    // Without the board picture the size is zero; the pictures are then still made but not added,
    // and the flow goes on to the end board.
    const Size boardSize = board ? board->getContentSize() : Size();
    if (full) {
        if (Sprite* picture = Sprite::create("Safe/Safe_Full.png")) {
            picture->setPosition(boardSize.width / 2 - 100, boardSize.height / 2 + 35);
            if (board) board->addChild(picture, 3, board_tag::kSafeArmature);
            const Size& size = picture->getContentSize();
            if (Sprite* number = Sprite::create("Safe/Safe_CoinsNum_Full.png")) {
                number->setAnchorPoint(Vec2(0.5f, 0));
                number->setPosition(size.width / 2, size.height - 10);
                number->setScale(0);
                picture->addChild(number);
                number->runAction(Sequence::create(DelayTime::create(0.8f), ScaleTo::create(0.3f, 1.0f)));
            }
            if (Sprite* coins = Sprite::createWithFileOrFrame("QV_Win_WinCoins.png")) {
                coins->setPosition(size.width / 2 - 45, -5);
                picture->addChild(coins);
            }
            if (Label* total = Label::createWithBMFont("Safe/Safe_CoinsNum.fnt", formatName64("%d", held))) {
                total->setPosition(size.width / 2 + 20, -5);
                picture->addChild(total, 2);
            }
        }
    } else {
        if (Armature* safe = Armature::create("Safe_CollecetCoins")) {
            safe->setPosition(boardSize.width / 2 + 40, boardSize.height / 2);
            if (board) board->addChild(safe, 3, board_tag::kSafeArmature);
        }
        // Stored now, because CompleteSafeShowEnd runs m_iSafeGain down to 0 for the label.
        data->setSafeCoin(m_iSafeGain);
    }
    m_pSafeGainLabel = Label::createWithBMFont(full ? "Safe/Win_Font_CoinsNum_Full.fnt" : "Select_Font_StarTotal.fnt",
                                               formatName64("%s%d", "+", m_iSafeGain));
    if (m_pSafeGainLabel) {
        m_pSafeGainLabel->setPosition(boardSize.width / 2 + 100, boardSize.height / 2 + 5);
        if (board) board->addChild(m_pSafeGainLabel);
    }
    if (!full) scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::CompleteSafeShowStart), 1.1f);
    if (board) {
        board->runAction(Sequence::create(
            EaseInOut::create(MoveTo::create(0.3f, Vec2(m_VisibleSize.width / 2 + 10, m_VisibleSize.height / 2)), 0.5f),
            EaseInOut::create(MoveTo::create(0.1f, centre), 0.5f), DelayTime::create(full ? 2.5f : 3.5f),
            MoveTo::create(0.3f, Vec2(m_VisibleSize.width / 2, m_VisibleSize.height + boardSize.height / 2)),
            RemoveSelf::create()));
    }
    // Leaves a little after the board has gone: its moves and waits add up to 3.2 seconds when
    // full and 4.2 otherwise. It does not depend on the board, so the level ends even if the
    // picture is missing.
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::TransToGameOver), full ? 3.5f : 4.5f);
}

void PlayingGameScene::CompleteSafeShowStart(float) {
    Node* board = getChildByTag(board_tag::kSafeBoard);
    if (auto* safe = board ? dynamic_cast<Armature*>(board->getChildByTag(board_tag::kSafeArmature)) : nullptr)
        safe->getAnimation()->playWithIndex(0);
    // As with the bonus check, the timer comes before the direct call, since a small gain is
    // finished in that first call and cancels the timer.
    schedule(SCHEDULE_SELECTOR(PlayingGameScene::CompleteSafeShowEnd), 0.1f);
    CompleteSafeShowEnd(0);
}

void PlayingGameScene::CompleteSafeShowEnd(float) {
    // Takes a quarter off each time, rounded down, so the count falls fast and then slows: 120,
    // 90, 68, 51, 39, 30 and on to 9, which is shown as 0. The cut at 9 is needed because below 4
    // a quarter is 0 and the count would never end.
    m_iSafeGain -= m_iSafeGain / 4;
    if (m_iSafeGain <= 9) {
        m_iSafeGain = 0;
        unschedule(SCHEDULE_SELECTOR(PlayingGameScene::CompleteSafeShowEnd));
        Node* board = getChildByTag(board_tag::kSafeBoard);
        if (auto* safe = board ? dynamic_cast<Armature*>(board->getChildByTag(board_tag::kSafeArmature)) : nullptr) {
            if (Sprite* plate = Sprite::create("Safe/Safe_CoinsNum_Board.png")) {
                plate->setPosition(-130, safe->getContentSize().height / 2 + 50);
                plate->setScale(0);
                safe->addChild(plate, 3);
                plate->runAction(Sequence::create(DelayTime::create(0.4f), ScaleTo::create(0.3f, 1.1f)));
                // The total is read from the store, where CompleteSafeShow has already put the
                // gain, and not worked out from the label's number.
                if (Label* total = Label::createWithBMFont("Safe/Safe_CoinsNum.fnt",
                                                           formatName64("%d", GlobalData::instance()->getSafeCoin()))) {
                    const Size& size = plate->getContentSize();
                    total->setPosition(size.width / 2 + 17, size.height / 2 + 8);
                    plate->addChild(total);
                }
            }
        }
    }
    if (m_pSafeGainLabel) m_pSafeGainLabel->setString(formatName64("%s%d", "+", m_iSafeGain));
}

// Hands the result to the end board. It may be reached from LevelShowOver directly or by the
// safe's timer, and an end board already in the scene makes it do nothing.
void PlayingGameScene::TransToGameOver(float) {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running || running->getChildByTag(OverLayerTag)) return;
    // The end board's own writes (the stars, the tallies) share the level end's one commit.
    engine::KeyValueStore::Transaction saving;
    GlobalData* data = GlobalData::instance();
    // The score, coins and points are stored before the end board is created, so they are in place
    // from its first moment. All bonus and skip payments are included by now.
    data->SetLevelScore(m_iScore);
    data->setLevelRewardCoin(m_iRewardCoin);
    data->SetRewardNum(LevelPoints());
    if (CompleteGameLayer* end = CompleteGameLayer::create()) end->OpenOn(running, 2, OverLayerTag);
}
