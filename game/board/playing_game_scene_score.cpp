// Score, stars and the score bar.
#include <algorithm>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/scene/animation.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "game/board/playing_game_scene.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

// The leading :: calls the free function of the same name; without it the member would call itself
// without end.
int PlayingGameScene::PieceScore(int cutCount) {
    return ::PieceScore(cutCount);
}

// Turns the score into a bar percentage, rounded down: with a scale of 1, a score of 100 gives
// 10000 / 243 = 41. The result is not capped at 100; the steps of the bar stop by themselves near
// the end.
void PlayingGameScene::UpdateScoreBarGoal() {
    m_iScoreBarGoal = static_cast<int>(static_cast<double>(m_iScore) * m_fScoreBarScale * 100.0 / 243.0);
}

// Brings bar and stars to their final state at once by calling the timed step in a loop. It stops
// at the first step that changes neither the percentage nor the star count; 40 is only an upper
// bound, as 20 steps of 5 already fill an empty bar.
void PlayingGameScene::SettleScoreBar() {
    if (!m_pScoreBar) return;
    const int goal = m_iScoreBarGoal;
    UpdateScoreBarGoal();
    // A goal that was already higher is kept, so settling never lowers it.
    m_iScoreBarGoal = std::max(goal, m_iScoreBarGoal);
    // The bar's own steps, without their 0.2 s: 5 points a step, one star a step.
    for (int step = 0; step < 40; ++step) {
        const float before = m_pScoreBar->getPercentage();
        const int stars = m_iStarNum;
        Check_Update_Progress(0);
        if (m_pScoreBar->getPercentage() == before && m_iStarNum == stars) break;
    }
    unschedule(SCHEDULE_SELECTOR(PlayingGameScene::Check_Update_Progress));
}

// One step of the bar towards m_iScoreBarGoal. Steps are whole fives, so the bar may pass its goal
// a little: with a goal of 42 it goes from 40 to 45 and rests there.
void PlayingGameScene::Check_Update_Progress(float) {
    if (!m_pScoreBar) return;
    const float p = m_pScoreBar->getPercentage();
    // With three stars there is nothing left to reach: the timer ends, and in ModeNormal a bar
    // short of 100 jumps to full with the last star's effect. The p < 100 test keeps that from
    // repeating.
    if (m_iStarNum >= 3) {
        unschedule(SCHEDULE_SELECTOR(PlayingGameScene::Check_Update_Progress));
        if (m_iGameMode == ModeNormal && p < 100) {
            m_pScoreBar->setPercentage(100);
            StarShinSetLevel(2);
        }
        return;
    }
    if (p > 99 || p >= static_cast<float>(m_iScoreBarGoal)) return;
    const int next = static_cast<int>(p + 5);
    m_pScoreBar->setPercentage(static_cast<float>(next));
    const int k = std::max(0, m_iStarNum);
    const int third = m_vScores.size() >= 3 ? m_vScores[2] : 0;
    if (third <= 0 || static_cast<std::size_t>(k) >= m_vScores.size()) return;
    // The bar is scaled so that the third score is 100: scores of 1000, 2000 and 4000 put the
    // stars at 25, 50 and 100. The check above keeps the divisor positive.
    const int threshold = m_vScores[static_cast<std::size_t>(k)] * 100 / third;
    if (next >= threshold) StarShinSetLevel(k);
}

// Takes a star index from 0 to 2 and stores the count, index + 1. The count is set before the
// panel is looked at, so the star is earned even with no panel to draw it on.
void PlayingGameScene::StarShinSetLevel(int star) {
    if (star < 0 || star > 2) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/Star_Achieved.mp3");
    m_iStarNum = std::min(3, star + 1);
    if (!m_pTopPanel) return;
    const Vec2 at = m_StarPos[star];
    if (Sprite* light = Sprite::create("QV_StarLight.png")) {
        light->setPosition(at);
        light->setScale(0.2f);
        m_pTopPanel->addChild(light, 1);
        light->runAction(Sequence::create(
            Spawn::create(FadeTo::create(0.3f, 200), ScaleTo::create(0.3f, 4.0f)), RemoveSelf::create()));
    }
    if (Sprite* full = Sprite::create("QV_Progress_FullStar.png")) {
        full->setPosition(at);
        full->setScale(0.2f);
        m_pTopPanel->addChild(full, 1);
        full->runAction(
            Sequence::create(Spawn::create(ScaleTo::create(0.5f, 2.0f), RotateBy::create(0.5f, 360)),
                             ScaleTo::create(0.2f, 1.0f)));
    }
    if (Sprite* birth = Sprite::create("Birth_0.png")) {
        birth->setPosition(at);
        birth->setScale(1.3f);
        m_pTopPanel->addChild(birth, 1);
        Animation* animation = Animation::create();
        for (int frame = 0; frame <= 12; ++frame)
            animation->addSpriteFrameWithFile(formatName64("Birth_%d.png", frame));
        animation->setDelayPerUnit(0.06f);
        if (Animate* animate = Animate::create(animation)) {
            birth->runAction(Sequence::create(animate, RemoveSelf::create()));
        } else {
            // The sprite is normally removed at the end of its own sequence; without an animation
            // no sequence runs, so it has to go here.
            birth->removeFromParentAndCleanup(true);
        }
    }
}
