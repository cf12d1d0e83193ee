// From the end of the initialisation to the first move: the target panel, the landing of the
// target icons, the start of play with the rewards brought into the level, and the switch from
// targets to coins when the end bonus begins.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "game/board/board_tags.h"
#include "game/board/play_intervals.h"
#include "game/board/playing_game_scene.h"
#include "game/level_dialogs/show_level_time.h"
#include "game/level_dialogs/target_show_layer.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {

// The upper bound is applied first and the lower one last, so low wins if the two ever cross. The
// flights below use it to keep their seconds within bounds.
float Clamp(float value, float low, float high) {
    return std::max(low, std::min(high, value));
}

}  // namespace

// Without a panel the steps into play run right here. StartPlayGame has to come last: it switches
// touch on and aims the reward flyers at the pieces where they stand at that moment.
void PlayingGameScene::ShowTargetLayer(float) {
    TargetShowLayer* panel = TargetShowLayer::create(this);
    if (!panel) {
        // m_iCurrentLevel counts from 0, hence the + 1 here and in the comparison with
        // m_iNewestLevel in StartPlayGame.
        log("board: the target panel of level %d could not be made; play starts without it",
            m_iCurrentLevel + 1);
        InitFruitPostion();
        TargetShowOut();
        StartPlayGame();
        return;
    }
    // It slides in from one visible width to the left.
    panel->OpenOn(this, 3, DialogTag);
}

void PlayingGameScene::TargetShowOut() {
    for (int k = 0; k < m_LevelData.m_iTargetCount && k < 4; ++k) {
        Node* icon = getChildByTag(board_tag::kTargetIcon + k);
        if (!icon) continue;
        // The scale is set before the pulse so that the icon starts from its resting size of 0.7,
        // whatever size it had, and ends on it again.
        icon->setScale(0.7f);
        icon->runAction(Sequence::create(ScaleTo::create(0.2f, 0.8f), ScaleTo::create(0.2f, 0.7f)));
    }
    if (m_pLevelHud) m_pLevelHud->TargetNumShowOut(0);
    if (m_iHasMonster) {
        StartMonsterStartSound(0);
        // Bar 0 lies along the top edge and bar 1, turned by 180 degrees, along the bottom. With a
        // picture 100 high on a screen 1136 high their centres sit at y 1086 and 50. Both use the
        // same picture, so a failed load ends the loop.
        for (int bar = 0; bar < board_tag::kRedLightCount; ++bar) {
            Sprite* light = Sprite::createWithFileOrFrame("RedLight.png");
            if (!light) break;
            const float h = light->getContentSize().height;
            light->setPosition(m_VisibleSize.width / 2, bar == 0 ? m_VisibleSize.height - h / 2 : h / 2);
            if (bar == 1) light->setRotation(180);
            light->setOpacity(230);
            addChild(light, 3, board_tag::kRedLight + bar);
            m_RedLights[bar] = light;
            light->runAction(RepeatForever::create(
                Sequence::create(FadeTo::create(0.15f, 255), FadeTo::create(0.15f, 230))));
        }
    }
}

void PlayingGameScene::StartMonsterStartSound(float) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/Monster/Start.mp3");
}

void PlayingGameScene::LoadGoogleInterstitial() {
    if (GlobalData::instance()->getAdShow() >= 1) PelmoraJava::GoogleLoadInterAds();
}

// Puts the board in play: touch first, then the four repeating call-backs. The one-off
// Switch_Check_Blank is added on request, which StartPlayGame does when no reward was chosen and
// BeginStartTipsShow does not.
void PlayingGameScene::SchedulePlayFunctions(bool withNoMoveCheck) {
    setTouchEnabled(true);
    schedule(SCHEDULE_SELECTOR(PlayingGameScene::Check_Fruit_Cut), play_interval::kChainCheck);
    schedule(SCHEDULE_SELECTOR(PlayingGameScene::Check_Blank_Data), play_interval::kRefill);
    schedule(SCHEDULE_SELECTOR(PlayingGameScene::UpdateTotalScore), play_interval::kRingsAndFlyers);
    schedule(SCHEDULE_SELECTOR(PlayingGameScene::Check_Update_Progress), play_interval::kProgressBar);
    if (withNoMoveCheck)
        scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::Switch_Check_Blank),
                     play_interval::kNoMoveCheckDelay);
}

// Takes one of two ways into play. With no reward chosen, the play call-backs start within this
// call. Otherwise they wait for BeginStartTipsShow, reached after 1.2 seconds, or through
// ContinueWinReward, which starts at 1.7 seconds on the newest level in normal mode.
void PlayingGameScene::StartPlayGame() {
    GlobalData* data = GlobalData::instance();
    if (m_iNewestLevel >= 5) LoadGoogleInterstitial();
    data->SetWatchVideoNum(-20);
    if (m_pHudMenu) m_pHudMenu->setEnabled(true);
    if (Scene* running = Director::getInstance()->getRunningScene())
        running->removeChildByTag(board_tag::kSceneCover);
    // The three gift moves go into the start count as well as the moves left, so the event sent at
    // the end of this method reports them too: a level of 20 moves is reported as 23.
    if (data->GetGiftType() == 0) {
        m_iStartMoves += 3;
        UpdateLimitMove(3);
    }
    for (int i = 0; i < 3; ++i) m_iBeginReward[i] = data->getLevelBeginReward(i);
    const bool lines = m_iBeginReward[0] == 1;
    const bool ball = m_iBeginReward[1] == 1;
    const bool bees = m_iBeginReward[2] == 1;
    const bool isNewest = m_iCurrentLevel + 1 == m_iNewestLevel;

    if (m_iBeginReward[0] <= 0 && m_iBeginReward[1] <= 0 && m_iBeginReward[2] <= 0) {
        if (m_iGameMode == ModeNormal) {
            if (m_iTipStepsLeft > 0) {
                TeachTipShow(1);
            } else {
                // CheckTargetTool gives no booster hint while this is non-zero, so clearing it
                // lets the hints come once no tip steps are left.
                m_iBoosterTutorial = 0;
            }
        }
        SchedulePlayFunctions(true);
        // Both ways through ContinueWinReward schedule BeginStartTipsShow, so
        // SchedulePlayFunctions runs a second time, 1.2 or 2.7 seconds after this.
        if (m_iGameMode == ModeNormal && m_iNewestLevel >= 30 && isNewest) ContinueWinReward(0);
    } else {
        if (lines || ball) {
            // The sweep enters from beyond the left edge, crosses in 1.2 seconds and is taken away
            // by its own call-back, so no pointer to it is kept.
            if (Sprite* sweep = Sprite::createWithFileOrFrame("OpenningBooster_Effect_Board.png")) {
                sweep->setPosition(-100, 500);
                sweep->setAnchorPoint(Vec2(0.8f, 0.5f));
                addChild(sweep, 1);
                sweep->runAction(Sequence::create(MoveTo::create(1.2f, Vec2(780, 500)),
                                                  CallFuncN::create([this](Node* n) { RemoveItself(n); })));
            }
        }
        // The line reward sends two flyers, one for a column mark and one for a row mark, each to
        // a cell of its own drawing. Alone they rest at y 500; together with the ball they move up
        // to 540 and the ball down to 460, so the pictures stay apart.
        if (lines) {
            const float y = ball ? 540.0f : 500.0f;
            StartRewardFlyer("Select_Booster1.png", board_tag::kColumnMarkFlyer, y);
            StartRewardFlyer("Select_Booster1.png", board_tag::kRowMarkFlyer, y);
        }
        if (ball)
            StartRewardFlyer("Select_Booster2.png", board_tag::kColorBallFlyer, lines ? 460.0f : 500.0f);
        if (bees) {
            // The bee effect plays at once when it is the sole reward, and one second later when
            // other flyers are already crossing the board.
            if (!lines && !ball) {
                RewardsAmatureRemove(0);
            } else {
                scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::RewardsAmatureRemove), 1.0f);
            }
        }
        if (m_iGameMode == ModeNormal && isNewest) {
            scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::ContinueWinReward), 1.7f);
        } else {
            scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::BeginStartTipsShow), 1.2f);
        }
    }
    if (m_iHasMonster) scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::StartMonsterShow), 0.9f);
    PelmoraJava::UserDataSet(3, data->getTotalCoin());
    PelmoraJava::ZRDataEnventtrack(0, m_iStartMoves, 0, 0, 0);
}

// Sends one reward picture to a drawn cell. The cell travels in the tag, as tagBase + cell, and
// RewardsRemoveItself subtracts the base again on landing. If no board cell comes back or it holds
// no piece, nothing is made.
void PlayingGameScene::StartRewardFlyer(const char* picture, int tagBase, float startY) {
    const int cell = GetFlyDotNum();
    Node* piece = IsBoardCell(cell) ? PieceAt(cell) : nullptr;
    if (!piece) return;
    Sprite* flyer = Sprite::createWithFileOrFrame(picture);
    if (!flyer) return;
    flyer->setPosition(-200, startY);
    addChild(flyer, 1, tagBase + cell);
    m_vMarkFlyers.emplace_back(flyer);
    const Vec2 rest(m_VisibleSize.width / 2, startY);
    // The last leg takes longer the farther the piece is, at 480 pixels a second. With dx 180 and
    // dy 240 the distance is 300, which gives 0.625 seconds; 60 pixels would give 0.125 and are
    // raised to 0.2, and from 336 pixels on it stays at 0.7.
    const float dx = static_cast<float>(static_cast<int>(piece->getPositionX()) - static_cast<int>(rest.x));
    const float dy = static_cast<float>(static_cast<int>(piece->getPositionY()) - static_cast<int>(rest.y));
    const float d =
        Clamp(static_cast<float>(static_cast<int>(std::sqrt(dx * dx + dy * dy))) / 480.0f, 0.2f, 0.7f);
    // The end point is read now, at launch, while the reward itself is applied to the cell in the
    // tag. The whole flight lasts between 1.3 and 1.8 seconds.
    flyer->runAction(Sequence::create(MoveTo::create(0.6f, rest), DelayTime::create(0.5f),
                                      MoveTo::create(d, piece->getPosition()),
                                      CallFuncN::create([this](Node* n) { RewardsRemoveItself(n); })));
}

void PlayingGameScene::RewardsAmatureRemove(float) {
    PlayOnceAt("OpenningBooster_Effect", Vec2(m_VisibleSize.width / 2, m_VisibleSize.height / 2), 2,
               Node::INVALID_TAG, 0);
}

// Last step of the reward way into play: it shows the first teaching tip if steps are left and
// then starts the play call-backs.
void PlayingGameScene::BeginStartTipsShow(float) {
    if (m_iGameMode == ModeNormal) {
        if (m_iTipStepsLeft > 0) {
            TeachTipShow(1);
        } else {
            m_iBoosterTutorial = 0;
        }
    }
    SchedulePlayFunctions(false);
}

void PlayingGameScene::ContinueWinReward(float) {
    GlobalData* data = GlobalData::instance();
    // The streak is stored and reported before the test below, so this happens whether or not a
    // box appears.
    data->SetLevelCountResult(LevelCountContinueWin, m_iWinStreak);
    PelmoraJava::UserDataSet(1, m_iWinStreak);
    // Odd event cycles (and the first, -1) bring the bee generator instead of the box.
    if (data->GetContinueLevelNum() % 2 != 0 || m_iWinStreak < 1) {
        // In C++ an odd negative number leaves the remainder -1, which is why the test compares
        // with 0 and not with 1. A streak below 1 also leaves here, and that keeps the movement
        // index below from turning negative.
        scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::BeginStartTipsShow), 1.2f);
        return;
    }
    const Vec2 box(m_VisibleSize.width / 2, m_VisibleSize.height / 2 + 30);
    if (Armature* armature = Armature::create("Limit_Box_StartGame")) {
        armature->setPosition(box);
        addChild(armature, 2);
        // Streaks of 1, 2 and 3 play movements 0, 1 and 2; longer streaks stay at 2.
        armature->getAnimation()->playWithIndex(std::min(m_iWinStreak, 3) - 1);
    }
    // The pictures need 1.6 to 2.2 seconds to reach their cells, so this wait lets them land
    // before play begins.
    scheduleOnce(SCHEDULE_SELECTOR(PlayingGameScene::BeginStartTipsShow), 2.7f);
    // Kind n comes n times, up to the streak: a streak of 1 brings one picture, 2 brings 1 + 2 =
    // 3, and 3 or more brings 1 + 2 + 3 = 6. The kind is handed on counted from 0.
    for (int kind = 1; kind <= std::min(m_iWinStreak, 3); ++kind) {
        for (int j = 0; j < kind; ++j) {
            Sprite* picture = Sprite::createWithFileOrFrame(formatName64("Limit_Box_Booster%d.png", kind));
            if (!picture) continue;
            picture->setPosition(box);
            picture->setScale(0);
            addChild(picture, 2);
            ContinueWinCreateFruit(picture, kind - 1, j);
        }
    }
}

// Takes a picture that is already a child of the scene, gives it a cell through its tag and starts
// its flight out of the box. RewardsRemoveItself then treats it like any flyer of
// StartRewardFlyer.
void PlayingGameScene::ContinueWinCreateFruit(Sprite* picture, int kind, int index) {
    if (!picture) return;
    const int cell = GetFlyDotNum();
    if (!IsBoardCell(cell)) return;
    // The bee is the default; kind 0 becomes a colour ball, and of the two pictures of kind 1 the
    // first marks a column and the second a row.
    int tag = board_tag::kBeeFlyer + cell;
    if (kind == 0) {
        tag = board_tag::kColorBallFlyer + cell;
    } else if (kind == 1) {
        tag = (index == 0 ? board_tag::kColumnMarkFlyer : board_tag::kRowMarkFlyer) + cell;
    }
    picture->setTag(tag);
    m_vMarkFlyers.emplace_back(picture);

    const float half = m_VisibleSize.width / 2;
    const float y = static_cast<float>(m_iFitY + 440);
    float x = half;
    // Each kind gets its own resting spot around the middle, and pictures of one kind share it.
    // With half at 320, a streak of 2 uses x 290 and 370, and a streak of 3 uses 270, 340 and 410.
    if (m_iWinStreak == 2) {
        x = kind == 0 ? half - 30 : half + 50;
    } else if (m_iWinStreak >= 3) {
        x = kind == 0 ? half - 50 : (kind == 1 ? half + 20 : half + 90);
    }
    const Vec2 rest(x, y);
    Node* piece = PieceAt(cell);
    const Vec2 end = piece ? piece->getPosition() : Vec2(0, 0);
    const Vec2 lifted = rest + Vec2(0, 15);
    // Flight time at 450 pixels a second, measured from the lifted spot: 270 pixels take 0.6
    // seconds, anything under 90 takes 0.2 and anything over 360 takes 0.8.
    const float l = Clamp(lifted.distance(end) / 450.0f, 0.2f, 0.8f);
    PointArray* path = PointArray::create(2);
    path->addControlPoint(rest);
    path->addControlPoint(end);
    picture->runAction(Sequence::create(
        DelayTime::create(0.4f), Spawn::create(MoveTo::create(0.3f, rest), ScaleTo::create(0.3f, 0.9f)),
        DelayTime::create(0.4f), Spawn::create(MoveTo::create(0.3f, lifted), ScaleTo::create(0.3f, 1.1f)),
        EaseOut::create(Spawn::create(CardinalSplineTo::create(l, path, 0.5f), ScaleTo::create(l, 0.8f)),
                        1.0f),
        CallFuncN::create([this](Node* n) { RewardsRemoveItself(n); })));
}

// Common landing of all reward flyers. The tag tells both what the flyer brings and where: each
// kind owns a range of kBoardCells tags, and the offset within it is the cell.
void PlayingGameScene::RewardsRemoveItself(Node* flyer) {
    if (!flyer) return;
    const int tag = flyer->getTag();
    PlayOnceAt("Moves_Arrow", flyer->getPosition(), 2, Node::INVALID_TAG, 1);
    // A column-mark flyer is kept for its landing, which removes it or sends it on to another
    // fruit; every other flyer goes now (it stays alive until this call-back returns).
    const bool columnMark =
        tag >= board_tag::kColumnMarkFlyer && tag < board_tag::kColumnMarkFlyer + kBoardCells;
    if (!columnMark) flyer->removeFromParentAndCleanup(true);

    if (tag >= board_tag::kBeeFlyer && tag < board_tag::kBeeFlyer + kBoardCells) {
        LoadBeePosition(tag - board_tag::kBeeFlyer);
    } else if (tag >= board_tag::kColorBallFlyer && tag < board_tag::kColorBallFlyer + kBoardCells) {
        TurnIntoColorBall(tag - board_tag::kColorBallFlyer);
    } else if (columnMark) {
        HightLightFlyDot(flyer);
    } else if (tag >= board_tag::kRowMarkFlyer && tag < board_tag::kRowMarkFlyer + kBoardCells) {
        AddStormMark(tag - board_tag::kRowMarkFlyer);
    }
    m_iRefillIdle = 0;
}

// Turns the fruit in the cell into a bee of the same colour. A cell without a piece, or with a
// piece that has no plain colour, is exchanged for a new draw; a draw outside the board gives up.
void PlayingGameScene::LoadBeePosition(int cell) {
    // Bounded: every retry draws a plain fruit, so one more draw than cells is never needed.
    for (int attempt = 0; attempt <= kBoardCells; ++attempt) {
        while (IsBoardCell(cell) && !PieceAt(cell)) cell = GetFlyDotNum();
        if (!IsBoardCell(cell)) return;
        Sprite* piece = dynamic_cast<Sprite*>(PieceAt(cell));
        if (!piece) return;
        if (Armature* energy = PlayOnceAt("BeeEnergy", piece->getPosition(), 2, Node::INVALID_TAG, 3))
            energy->setScale(0.6f);
        const int type = m_Cubes[cell].m_iType;
        if (type >= ElementPaintedEgg && type <= 69 && m_vGenerate.size() == 2) return;
        // Types below 41 stand for themselves, higher ones carry the colour in the last digit: 4
        // gives 4 and 53 gives 3. Results outside 1 to 6, such as 60 giving 0 or any negative
        // type, lead to another draw.
        const int colour = type < 41 ? type : type % 10;
        if (colour < 1 || colour > 6) {
            cell = GetFlyDotNum();
            continue;
        }
        piece->setSpriteFrame(formatName64("Bee_%d.png", colour));
        piece->setOpacity(kBeeOpacity);
        // The type is held twice, in the cell and in the piece's own record, and both must change
        // together because other code reads either one: TargetUpdate counts key carriers in
        // m_Cubes but pests in the records.
        m_Cubes[cell].m_iType = colour;
        if (FruitData* record = FruitRecordOf(piece)) record->m_iType = colour;
        for (int child : {board_tag::kHighlight, board_tag::kFlyDotLight}) {
            if (Sprite* light = dynamic_cast<Sprite*>(piece->getChildByTag(child)))
                light->setSpriteFrame("Bee_Light_Small.png");
        }
        return;
    }
}

// Clears the targets away and puts the coin counter in their place. In challenge mode the targets
// stay, no counter is made and the reward is set to 0.
void PlayingGameScene::TargetShowOver() {
    if (m_iGameMode == ModeChallenge) {
        m_iRewardCoin = 0;
        return;
    }
    for (int k = 0; k < m_LevelData.m_iTargetCount && k < 4; ++k) {
        // The icons shrink to nothing but remain children of the scene, so a lookup by tag still
        // finds them.
        if (Node* icon = getChildByTag(board_tag::kTargetIcon + k)) icon->runAction(ScaleTo::create(0.2f, 0));
    }
    if (m_pLevelHud) m_pLevelHud->TargetNumShowOut(-1);
    if (!m_pTopPanel) return;
    // Offsets are taken from the panel's left edge, reckoned from its position as the centre. A
    // panel 640 wide at x 320 has its edge at 0, which puts the coins at 70 and the number at 117.
    const float left = m_pTopPanel->getPositionX() - m_pTopPanel->getContentSize().width / 2;
    const float y = m_pTopPanel->getPositionY();
    if (Sprite* coins = Sprite::create("QV_Win_WinCoins.png")) {
        coins->setPosition(left + 70, y + 10);
        coins->setScale(0);
        addChild(coins, 1);
        coins->runAction(ScaleTo::create(0.2f, 1.1f));
        m_pRewardCoinPanel = coins;
    }
    m_pRewardCoinLabel = Label::createWithBMFont("Win_Font_CoinsNum.fnt", formatName64("%d", m_iRewardCoin));
    if (m_pRewardCoinLabel) {
        m_pRewardCoinLabel->setPosition(left + 117, y + 5);
        m_pRewardCoinLabel->setScale(0);
        addChild(m_pRewardCoinLabel, 2);
        m_pRewardCoinLabel->runAction(ScaleTo::create(0.2f, 1.0f));
    }
}

