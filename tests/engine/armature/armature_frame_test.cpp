// Armatures driven by the director's frames: they advance after actions and before timers, only
// while running and not paused.
#include <gtest/gtest.h>

#include "armature_test_support.h"
#include "engine/action/actions.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene.h"

using namespace engine;

// Set-up needs the base first, because it loads the data that armatures are made from. Tear-down
// goes the other way round: resetting the director lets go of the scene and its armatures before
// the base clears the registry and the event list disappears.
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
            // Raised before the frame runs, so events sent during the first frame carry the number
            // 1.
            ++step_;
            Director::getInstance()->mainLoop(kDt);
        }
    }
    Scene* scene_ = nullptr;
};

// Both are due after 0.5 s, which is frame 30. The timer sits on the scene and not on the
// armature, so the order comes from the phases of the frame.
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
    // The reference keeps the armature alive while it has no parent, both before it is added and
    // after it is removed.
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
    // Frames 1 to 40 do not count, so the start comes in frame 41. Ten steps run up to frame 50,
    // the pause covers 51 to 150, and the other twenty of the 30-step cycle end in frame 170.
    EXPECT_EQ(events_, (Events{"41:START:daiji", "170:LOOP_COMPLETE:daiji"}));

    arm->removeFromParent();
    events_.clear();
    frames(60);
    EXPECT_TRUE(events_.empty()) << "removal with clean-up ends the movement";
    // The 60 frames after the removal end at 230, so a fresh play starts in 231 and its 30 steps
    // end in 260.
    scene_->addChild(arm);
    arm->getAnimation()->play("chuxian");
    frames(30);
    EXPECT_EQ(events_, (Events{"231:START:chuxian", "260:COMPLETE:chuxian"}));
}

// The armature leaves the scene while the frame is still advancing armatures. The 36 frames after
// the completion in frame 24 check that stepping goes on without it.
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

namespace {
// A reward holder whose member handles its armature's events and takes the holder away, as the
// game's reward pop-ups do; it goes on using its members afterwards.
class RewardHolder : public Node {
public:
    static RewardHolder* create(Armature* armature, Events* events) {
        auto* h = new RewardHolder();
        h->init();
        // Set before anything else can release the holder, because the destructor writes through
        // this pointer.
        h->events_ = events;
        h->autorelease();
        // The tag 5 is how the event handler finds the armature again after the holder has been
        // removed.
        h->addChild(armature, 0, 5);
        // The call-back captures a plain pointer on purpose of ownership: the holder owns the
        // armature, which owns the call-back, so a counted reference here would form a cycle and
        // neither would be freed.
        armature->getAnimation()->setMovementEventCallFunc(
            [h](Armature* a, MovementEventType type, const std::string& name) {
                h->RewardsAmatureRemove(a, type);
            });
        return h;
    }
    ~RewardHolder() override { events_->push_back("holder freed"); }

private:
    // Once removed, the holder has lost the scene's reference, yet its counter, event list and
    // children are still used. It therefore has to live until the armature's event call returns,
    // which the order of the two logged lines proves.
    void RewardsAmatureRemove(Armature* armature, MovementEventType type) {
        if (type != COMPLETE) return;
        removeFromParent();
        ++removed_;
        events_->push_back("removed " + std::to_string(removed_) +
                           (getChildByTag(5) == armature ? ", armature kept" : ""));
    }
    Events* events_ = nullptr;
    int removed_ = 0;
};
}  // namespace

TEST_F(ArmatureFrameTest, MovementCallbackMayRemoveTheArmaturesParent) {
    Armature* arm = hero();
    scene_->addChild(RewardHolder::create(arm, &events_));
    arm->getAnimation()->play("xiaoshi");
    // Ending a frame drains the autorelease pool, so from here on the removal gives up the last
    // lasting reference.
    frames(1);  // only the scene holds the holder now
    frames(30);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(events_, (Events{"removed 1, armature kept", "holder freed"}));
}

TEST_F(ArmatureFrameTest, MovementPlayedDuringAFrameStartsWithTheNextOne) {
    // Whatever phase of frame 1 plays it, the movement's first step is in frame 2, as an action
    // run during a frame takes its first step in the next one.
    enum class From { BEFORE_THE_FRAME, TOUCH, ACTION, TIMER };
    struct Case {
        const char* name;
        From from;
        Events events;
    } cases[] = {
        {"before the frame", From::BEFORE_THE_FRAME, {"1:START:chuxian", "30:COMPLETE:chuxian"}},
        {"touch", From::TOUCH, {"2:START:chuxian", "31:COMPLETE:chuxian"}},
        {"action call-back", From::ACTION, {"2:START:chuxian", "31:COMPLETE:chuxian"}},
        {"timer", From::TIMER, {"2:START:chuxian", "31:COMPLETE:chuxian"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Armature* arm = hero();
        arm->setPosition(Vec2(240, 400));
        scene_->addChild(arm);
        record(arm);
        events_.clear();
        step_ = 0;
        // Captures the pointer by value, since copies of this lambda are stored in the listener,
        // action or timer and run later.
        auto play = [arm] { arm->getAnimation()->play("chuxian"); };
        switch (c.from) {
            case From::BEFORE_THE_FRAME:
                play();
                break;
            case From::TOUCH: {
                auto* listener = EventListenerTouchOneByOne::create();
                listener->onTouchBegan = [play](Touch*, Event*) {
                    play();
                    // Returning true claims the touch, which therefore stays open after the frame
                    // and is cancelled at the end of the case.
                    return true;
                };
                Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
                    listener, arm);
                Director::getInstance()->getEventDispatcher()->queueTouchBegan(Vec2(240, 450));
                break;
            }
            // Actions are stepped before armatures advance, so the movement played here has to be
            // held back or it would take its first step in frame 1.
            case From::ACTION:
                arm->runAction(CallFunc::create(play));
                break;
            // A delay of 0 makes the timer fire in the timer phase of frame 1, when armatures have
            // already advanced.
            case From::TIMER:
                arm->scheduleOnce([play](float) { play(); }, 0, "play");
                break;
        }
        frames(40);
        EXPECT_EQ(events_, c.events);
        scene_->removeAllChildren();
        // Ends the touch claimed in the touch case, so that it does not carry over into the next
        // case.
        Director::getInstance()->getEventDispatcher()->dispatchTouchCancelled(Vec2());
    }
}
