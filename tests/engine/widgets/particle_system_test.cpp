// Particle systems: timing from a real plist or the catalogue, auto-removal when done, stopping
// and resetting, and failures for unknown effects.
#include "engine/scene/particle_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/action/actions_instant.h"
#include "widgets_fixture.h"

using namespace engine;
using widgets_test::WidgetsTest;

namespace {

using ParticleSystemTest = WidgetsTest;

// Tests look the effect up by tag because a finished effect removes itself, after which a kept
// pointer may no longer be valid.
constexpr int kTag = 1400;

// A frame is 1/60 s. Smoke.plist lasts 0.5 + 0.4 + 0.1 = 1 s, or 60 frames, so it is present after
// 59 and gone after 60. Burst.plist lasts 1.25 s, or 75 frames, so its last frame is 74.
TEST_F(ParticleSystemTest, AutoRemovedWhenDurationLifeAndVarianceHavePassed) {
    struct Case {
        const char* what;
        const char* plist;
        // Extra frames before the effect starts counting (it was added during a frame).
        bool addedInsideAFrame;
        int lastFramePresent;  // counted from the first frame the effect runs in
    } cases[] = {
        // 0.5 + 0.4 + 0.1 s from the catalogue.
        {"catalogue effect", "Smoke.plist", false, 59},
        // 0.25 + 0.5 + 0.5 s read from the plist file itself.
        {"plist file", "Burst.plist", false, 74},
        {"added by an action during a frame", "Smoke.plist", true, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.addedInsideAFrame) {
            // The action gets its own copy of the name, so it does not depend on the loop's case.
            std::string plist = c.plist;
            scene->runAction(CallFunc::create([this, plist] {
                ParticleSystemQuad* p = ParticleSystemQuad::create(plist);
                p->setAutoRemoveOnFinish(true);
                scene->addChild(p, 1, kTag);
            }));
            frames(1);  // the effect was made in this frame; it counts from the next one
        } else {
            ParticleSystemQuad* p = ParticleSystemQuad::create(c.plist);
            ASSERT_NE(p, nullptr);
            p->setAutoRemoveOnFinish(true);
            scene->addChild(p, 1, kTag);
        }
        ASSERT_NE(scene->getChildByTag(kTag), nullptr);
        frames(c.lastFramePresent);
        ASSERT_NE(scene->getChildByTag(kTag), nullptr);
        // Still in the scene but no longer emitting: the duration is over and only the last
        // particles are living out their time.
        EXPECT_FALSE(static_cast<ParticleSystem*>(scene->getChildByTag(kTag))->isActive());
        frames(1);
        EXPECT_EQ(scene->getChildByTag(kTag), nullptr);
    }
}

TEST_F(ParticleSystemTest, EndlessEffectRunsUntilStoppedThenLivesOutItsParticles) {
    ParticleSystemQuad* p = ParticleSystemQuad::create("Endless.plist");
    ASSERT_NE(p, nullptr);
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p, 0, kTag);
    // Ten seconds, to show that no time limit ends this effect.
    frames(600);
    ASSERT_EQ(scene->getChildByTag(kTag), p);
    EXPECT_TRUE(p->isActive());
    // Stopping ends only the emission. Removal waits for the particle life of 1 s, so the effect
    // is present after 59 more frames and gone after 60.
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    frames(59);  // life 1 s
    ASSERT_EQ(scene->getChildByTag(kTag), p);
    frames(1);
    EXPECT_EQ(scene->getChildByTag(kTag), nullptr);
}

TEST_F(ParticleSystemTest, WithoutAutoRemoveADoneEffectStaysAndCanBeReset) {
    ParticleSystemQuad* p = ParticleSystemQuad::create("Smoke.plist");
    ASSERT_NE(p, nullptr);
    scene->addChild(p, 0, kTag);
    // Twice the effect's full second, so it is long done, yet it stays because auto-removal was
    // not asked for.
    frames(120);
    ASSERT_EQ(scene->getChildByTag(kTag), p);
    EXPECT_TRUE(p->isDone());
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    EXPECT_FALSE(p->isDone());
    // After the reset, time counts from zero again: the duration of 0.5 s is 30 frames, so it is
    // active after 29 and not after 30.
    frames(29);
    EXPECT_TRUE(p->isActive());
    frames(1);
    EXPECT_FALSE(p->isActive());
}

TEST_F(ParticleSystemTest, TimeStandsStillOutsideTheSceneAndWhilePaused) {
    ParticleSystemQuad* p = ParticleSystemQuad::create("Smoke.plist");
    ASSERT_NE(p, nullptr);
    // Nothing else holds the effect while it has no parent, so without this reference it would not
    // outlive the frames below.
    RefPtr<ParticleSystemQuad> keep(p);
    frames(100);  // not in a scene yet
    scene->addChild(p);
    p->pause();
    frames(100);
    p->resume();
    // Neither stretch of 100 frames has counted, so the full 60 frames are still to run: not done
    // after 59, done after 60.
    frames(59);
    EXPECT_FALSE(p->isDone());
    frames(1);
    EXPECT_TRUE(p->isDone());
}

TEST_F(ParticleSystemTest, NeverDrawsRandomNumbers) {
    std::srand(7);
    int expected = std::rand();
    // The same seed again, so the next number must equal `expected`. A single draw by the effect
    // during its 75 frames would shift the sequence and show up here.
    std::srand(7);
    ParticleSystemQuad* p = ParticleSystemQuad::create("Burst.plist");
    scene->addChild(p);
    frames(90);
    EXPECT_EQ(std::rand(), expected);
}

TEST_F(ParticleSystemTest, UnknownEffectIsNotMade) {
    EXPECT_EQ(ParticleSystemQuad::create("Nope.plist"), nullptr);
    EXPECT_EQ(ParticleSystemQuad::create(""), nullptr);
    EXPECT_EQ(logLines.size(), 2u);
    ParticleSystemQuad* p = ParticleSystemQuad::create("Burst.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getDumpName(), "Burst.plist");
    EXPECT_STREQ(p->getDumpType(), "ParticleSystem");
}

}  // namespace
