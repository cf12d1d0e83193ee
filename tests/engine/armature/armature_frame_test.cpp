// Armatures driven by the director's frames: they advance after actions and before timers, only
// while running and not paused.
#include <gtest/gtest.h>

#include "armature_test_support.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"

using namespace engine;

class ArmatureFrameTest : public ArmatureTest {
protected:
    void SetUp() override {
        ArmatureTest::SetUp();
        Director::getInstance()->reset();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        ArmatureTest::TearDown();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++step_;
            Director::getInstance()->mainLoop(kDt);
        }
    }
    Scene* scene_ = nullptr;
};

TEST_F(ArmatureFrameTest, MovementEndsBeforeATimerDueInTheSameFrame) {
    Armature* arm = hero();
    scene_->addChild(arm);
    record(arm);
    arm->getAnimation()->play("chuxian");
    scene_->scheduleOnce([this](float) { events_.push_back(std::to_string(step_) + ":timer"); }, 0.5f, "t");
    frames(40);
    EXPECT_EQ(events_, (Events{"1:START:chuxian", "30:COMPLETE:chuxian", "30:timer"}));
}

TEST_F(ArmatureFrameTest, OnlyRunningUnpausedArmaturesAdvance) {
    RefPtr<Armature> keep(hero());
    Armature* arm = keep.get();
    record(arm);
    arm->getAnimation()->play("daiji");
    frames(40);
    EXPECT_TRUE(events_.empty()) << "not in the running scene";

    scene_->addChild(arm);
    frames(10);
    arm->pause();
    frames(100);
    arm->resume();
    frames(20);
    EXPECT_EQ(events_, (Events{"41:START:daiji", "170:LOOP_COMPLETE:daiji"}));

    arm->removeFromParent();
    events_.clear();
    frames(60);
    EXPECT_TRUE(events_.empty()) << "removal with clean-up ends the movement";
    scene_->addChild(arm);
    arm->getAnimation()->play("chuxian");
    frames(30);
    EXPECT_EQ(events_, (Events{"231:START:chuxian", "260:COMPLETE:chuxian"}));
}

TEST_F(ArmatureFrameTest, RemovalFromTheCallbackInsideAFrame) {
    Armature* arm = hero();
    scene_->addChild(arm);
    arm->getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType type, const std::string& n) {
            events_.push_back(describe(type, n));
            if (type == COMPLETE) a->removeFromParent();
        });
    arm->getAnimation()->play("xiaoshi");
    frames(60);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(events_, (Events{"1:START:xiaoshi", "24:COMPLETE:xiaoshi"}));
}
