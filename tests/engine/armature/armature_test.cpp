/*
 * Steps armatures by calling their update directly, with no director or scene, and compares the
 * movement events with the exact step numbers expected. A play only queues its start event; the
 * next update delivers it and counts as the movement's first step, so a movement of 30 steps that
 * starts in step 1 completes in step 30. Later tests replace, pause, chain or remove the armature
 * between or inside these steps. The event list and step counter belong to the fixture, so tests
 * with several cases reset both.
 */
#include "engine/armature/armature.h"

#include <gtest/gtest.h>

#include "armature_test_support.h"
#include "engine/armature/bone.h"

using namespace engine;

// The first failure must come before hero(), which registers the file. Marking the name missing
// then makes creation fail although the file is still registered; tear-down clears the catalogue,
// so the mark does not reach other tests.
TEST_F(ArmatureTest, CreateNeedsARegisteredKnownName) {
    EXPECT_EQ(Armature::create("Hero"), nullptr) << "not registered yet";
    EXPECT_EQ(lines_.size(), 1u);
    Armature* arm = hero();
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->getArmatureName(), "Hero");
    EXPECT_EQ(arm->getName(), "Hero");
    EXPECT_EQ(arm->getContentSize(), Size(100, 200));
    EXPECT_EQ(arm->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(arm->getAnimation()->getMovementCount(), 5);
    EXPECT_EQ(Armature::create("Nope"), nullptr);
    AssetCatalogue::instance().markMissing("Hero");
    EXPECT_EQ(Armature::create("Hero"), nullptr) << "tests can make it missing";
}

// 120 steps are 2 s, longer than any movement in the data, so a movement that started by itself
// would show up in the events.
TEST_F(ArmatureTest, WithoutAPlayItShowsItsFirstPose) {
    Armature* arm = hero();
    record(arm);
    steps(arm, 120);
    EXPECT_EQ(arm->getAnimation()->getCurrentMovementID(), "");
    EXPECT_FALSE(arm->getAnimation()->isPlaying());
    EXPECT_TRUE(events_.empty());
}

TEST_F(ArmatureTest, EventSequencePerMovementKind) {
    struct Case {
        const char* movement;
        // With -1 the movement's own loop flag decides, 1 forces looping and 0 forces a single
        // run.
        int loop;  // the play argument
        int steps;
        Events events;
    } cases[] = {
        // 0.5 s once: complete exactly once, at the 30th step.
        {"chuxian", -1, 90, {"1:START:chuxian", "30:COMPLETE:chuxian"}},
        // 0.5 s looping: a loop complete per cycle, never complete.
        {"daiji",
         -1,
         90,
         {"1:START:daiji", "30:LOOP_COMPLETE:daiji", "60:LOOP_COMPLETE:daiji", "90:LOOP_COMPLETE:daiji"}},
        // The play argument overrides the data's loop flag either way.
        {"chuxian", 1, 60, {"1:START:chuxian", "30:LOOP_COMPLETE:chuxian", "60:LOOP_COMPLETE:chuxian"}},
        {"daiji", 0, 90, {"1:START:daiji", "30:COMPLETE:daiji"}},
        {"xiaoshi", -1, 30, {"1:START:xiaoshi", "24:COMPLETE:xiaoshi"}},
    };
    for (const Case& c : cases) {
        // A new armature for each case; those of earlier cases are no longer stepped and so add no
        // events.
        Armature* arm = hero();
        events_.clear();
        step_ = 0;
        record(arm);
        arm->getAnimation()->play(c.movement, -1, c.loop);
        steps(arm, c.steps);
        EXPECT_EQ(events_, c.events) << c.movement << " loop " << c.loop;
    }
}

// Completion changes the two state flags but not the current movement, so code may still ask which
// one has just finished. Index 1 is "daiji", the second movement in the file.
TEST_F(ArmatureTest, CompletedMovementStaysCurrentUntilTheNextPlay) {
    Armature* arm = hero();
    ArmatureAnimation* anim = arm->getAnimation();
    anim->play("chuxian");
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_EQ(anim->getCurrentMovementID(), "chuxian");
    steps(arm, 30);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(anim->isComplete());
    EXPECT_EQ(anim->getCurrentMovementID(), "chuxian");
    anim->playWithIndex(1);
    EXPECT_EQ(anim->getCurrentMovementID(), "daiji");
    EXPECT_FALSE(anim->isComplete());
}

// "xiaoshi" runs from step 21 to 44, and six idle steps later "daiji" starts in 51. Neither being
// replaced nor being stopped counts as completion, so "chuxian" and "daiji" get a start and
// nothing else, and a stopped movement still remains the current one.
TEST_F(ArmatureTest, ReplacedOrStoppedMovementSendsNothingMore) {
    Armature* arm = hero();
    record(arm);
    arm->getAnimation()->play("chuxian");
    steps(arm, 20);
    arm->getAnimation()->play("xiaoshi");
    steps(arm, 30);
    arm->getAnimation()->play("daiji");
    steps(arm, 10);
    arm->getAnimation()->stop();
    steps(arm, 60);
    EXPECT_EQ(events_,
              (Events{"1:START:chuxian", "21:START:xiaoshi", "44:COMPLETE:xiaoshi", "51:START:daiji"}));
    EXPECT_EQ(arm->getAnimation()->getCurrentMovementID(), "daiji");
    EXPECT_FALSE(arm->getAnimation()->isPlaying());
}

// Both starts wait for the first step and are then sent in the order of the plays. Only the last
// play really runs, and its 24 steps count from that same step.
TEST_F(ArmatureTest, EveryPlayGetsItsStartEvenWhenReplacedBeforeTheStep) {
    Armature* arm = hero();
    arm->getAnimation()->play("chuxian");
    record(arm);  // set after the play: the start is still delivered
    arm->getAnimation()->play("xiaoshi");
    steps(arm, 24);
    EXPECT_EQ(events_, (Events{"1:START:chuxian", "1:START:xiaoshi", "24:COMPLETE:xiaoshi"}));
}

TEST_F(ArmatureTest, UnknownNameOrIndexChangesNothing) {
    Armature* arm = hero();
    record(arm);
    ArmatureAnimation* anim = arm->getAnimation();
    anim->play("daiji");
    steps(arm, 10);
    lines_.clear();
    anim->play("nope");
    // The five movements have indices 0 to 4, so 5 is the first one past the end. Each refused
    // call logs one line.
    anim->playWithIndex(5);
    anim->playWithIndex(-1);
    EXPECT_EQ(lines_.size(), 3u);
    EXPECT_EQ(anim->getCurrentMovementID(), "daiji");
    EXPECT_EQ(anim->getCurrentMovementIndex(), 1);
    // These 20 steps complete the 30-step cycle begun before the refused calls, which shows that
    // they did not restart it.
    steps(arm, 20);
    EXPECT_EQ(events_, (Events{"1:START:daiji", "30:LOOP_COMPLETE:daiji"}))
        << "the old cycle runs on unbroken";
}

TEST_F(ArmatureTest, PauseResumeAndSpeedScale) {
    Armature* arm = hero();
    record(arm);
    ArmatureAnimation* anim = arm->getAnimation();
    // At double speed the 0.5 s movement needs 15 steps: 5 before the pause and 10 after it. The
    // 100 paused steps still raise the step counter, hence completion at 115.
    anim->setSpeedScale(2);
    anim->play("chuxian");
    steps(arm, 5);
    anim->pause();
    EXPECT_FALSE(anim->isPlaying());
    steps(arm, 100);
    anim->resume();
    steps(arm, 10);
    EXPECT_EQ(events_, (Events{"1:START:chuxian", "115:COMPLETE:chuxian"}));
    anim->setSpeedScale(0);
    anim->play("chuxian");
    steps(arm, 100);
    EXPECT_TRUE(anim->isPlaying()) << "a speed of 0 holds the pose";
}

TEST_F(ArmatureTest, CallbackCanChainAnotherMovement) {
    Armature* arm = hero();
    arm->getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType type, const std::string& name) {
            events_.push_back(describe(type, name));
            // The name is checked because "xiaoshi" completes as well at the end of the chain, and
            // without the check it would start "daiji" again.
            if (type == COMPLETE && name == "chuxian") a->getAnimation()->playWithIndex(1);
            if (type == LOOP_COMPLETE) a->getAnimation()->play("xiaoshi");
        });
    arm->getAnimation()->play("chuxian");
    steps(arm, 90);
    // The chained movement starts counting with the step after the one that played it.
    EXPECT_EQ(events_, (Events{"1:START:chuxian", "30:COMPLETE:chuxian", "31:START:daiji",
                               "60:LOOP_COMPLETE:daiji", "61:START:xiaoshi", "84:COMPLETE:xiaoshi"}));
}

// A play made while a start is being delivered waits for the next step, unlike two plays made
// before a step, whose starts arrive together. "xiaoshi" thus starts in 2 and its 24 steps end in
// 25.
TEST_F(ArmatureTest, PlayInsideTheStartCallback) {
    Armature* arm = hero();
    arm->getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType type, const std::string& name) {
            events_.push_back(describe(type, name));
            if (type == START && name == "daiji") a->getAnimation()->play("xiaoshi");
        });
    arm->getAnimation()->play("daiji");
    steps(arm, 40);
    EXPECT_EQ(events_, (Events{"1:START:daiji", "2:START:xiaoshi", "25:COMPLETE:xiaoshi"}));
}

TEST_F(ArmatureTest, CallbackRemovingTheArmatureIsSafeAndEndsItsEvents) {
    RefPtr<Node> parent(Node::create());
    struct Case {
        MovementEventType removeOn;
        const char* movement;
        // It must be exactly the step of the removing event, as one more would call update on a
        // freed armature.
        int steps;  // the armature is freed inside the last one (the sanitizer checks the rest)
        Events events;
    } cases[] = {
        // The second play's start is pending when the first start removes the armature.
        {START, "chuxian", 1, {"1:START:chuxian"}},
        {COMPLETE, "chuxian", 30, {"1:START:chuxian", "1:START:chuxian", "30:COMPLETE:chuxian"}},
        {LOOP_COMPLETE, "daiji", 30, {"1:START:daiji", "1:START:daiji", "30:LOOP_COMPLETE:daiji"}},
    };
    for (const Case& c : cases) {
        Armature* arm = hero();
        parent->addChild(arm);
        // Without this the pool would still hold the armature, and removing it from the parent
        // would not free it during the call-back. The parent survives because the test has its own
        // reference.
        AutoreleasePool::instance().clear();  // the parent holds the only reference now
        events_.clear();
        step_ = 0;
        MovementEventType removeOn = c.removeOn;
        arm->getAnimation()->setMovementEventCallFunc(
            [this, removeOn](Armature* a, MovementEventType type, const std::string& name) {
                events_.push_back(describe(type, name));
                if (type == removeOn) a->removeFromParent();
            });
        arm->getAnimation()->play(c.movement);
        // The second play puts another start in the queue. When the first start removes the
        // armature, that one must be dropped; the other two cases receive both.
        arm->getAnimation()->play(c.movement);
        steps(arm, c.steps);
        EXPECT_EQ(parent->getChildrenCount(), 0u);
        EXPECT_EQ(events_, c.events);
    }
}

TEST_F(ArmatureTest, BonesAreChildrenThatShowTheArmatureOpacity) {
    Armature* arm = hero();
    Bone* head = arm->getBone("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getParent(), arm);
    EXPECT_EQ(arm->getBone("tail"), nullptr);
    arm->setOpacity(128);
    EXPECT_EQ(head->getOpacity(), 255) << "own opacity is state";
    // The shown value combines the bone's own opacity with the armature's: 255 * 128 / 255 = 128.
    EXPECT_EQ(head->getDisplayedOpacity(), 128);
    ASSERT_TRUE(ArmatureDataManager::instance().addArmatureFileInfo("Export/Bear.ExportJson"));
    EXPECT_EQ(Armature::create("Bear")->getChildrenCount(), 0u) << "bones only where the data has them";
}

TEST_F(ArmatureTest, DumpNamesTheArmatureAndItsMovement) {
    Armature* arm = hero();
    EXPECT_STREQ(arm->getDumpType(), "Armature");
    EXPECT_EQ(arm->getDumpName(), "Hero");
    DumpFields fields;
    arm->appendDumpFields(fields);
    // The value is quoted even when no movement has been played, so an empty name appears as a
    // pair of quotation marks.
    EXPECT_EQ(fields, (DumpFields{{"movement", "\"\""}}));
    arm->getAnimation()->play("daiji");
    // The call appends to the list, so the earlier entry has to go first.
    fields.clear();
    arm->appendDumpFields(fields);
    EXPECT_EQ(fields, (DumpFields{{"movement", "\"daiji\""}}));
}
