/*
 * Drives the action manager through whole director frames and checks when actions step, stop and
 * leave. Actions are started on nodes, frames() advances the main loop by a sixtieth of a second
 * at a time, and the probe action counts the updates and stops that reach it. Several tests hold
 * the probe in a RefPtr because the manager lets go of a finished or stopped action, and its
 * counters are read after that. Others change nodes or actions from inside a step, where the
 * manager is in the middle of its walk.
 */
#include "engine/action/action_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"

using namespace engine;
using core_test::CallAction;
using core_test::CoreTest;
using core_test::kFrame;
using core_test::ProbeAction;

using ActionManagerTest = CoreTest;

TEST_F(ActionManagerTest, ActionsStepInGlobalStartOrder) {
    Node* a = addNode();
    Node* b = addNode();
    std::vector<std::string> order;
    a->runAction(ProbeAction::create(1, &order, "a1"));
    b->runAction(ProbeAction::create(1, &order, "b1"));
    a->runAction(ProbeAction::create(1, &order, "a2"));
    frames(1);
    // The order is that of the runAction calls across both nodes. Stepping node by node would give
    // a1, a2, b1.
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b1", "a2"}));
}

TEST_F(ActionManagerTest, FinishedActionIsStoppedOnceAndRemoved) {
    Node* n = addNode();
    RefPtr<ProbeAction> a(ProbeAction::create(0.1f));
    n->runAction(a.get());
    // 0.1 s is six frames of 1/60 s, so after five the action must still be running. The sixth
    // brings it to exactly 1 and stops it within the same frame.
    frames(5);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(a->stops, 0);
    frames(1);
    EXPECT_EQ(a->updates, 6);
    EXPECT_FLOAT_EQ(a->lastT, 1.0f);
    EXPECT_EQ(a->stops, 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(a->getTarget(), nullptr);
    frames(3);
    EXPECT_EQ(a->updates, 6);
}

TEST_F(ActionManagerTest, ActionsWaitWhileTheNodeDoesNotRun) {
    // The hooks run after frames 2 and 12. A node halted between them gets frames 1 to 2 and 13 to
    // 20, ten updates; one that joins the scene after frame 12 gets only the last eight.
    struct Case {
        const char* what;
        bool attachedAtStart;
        std::function<void(Node*, Scene*)> after2, after12;
        int expectedUpdatesAt20;
    } cases[] = {
        {"runs throughout", true, [](Node*, Scene*) {}, [](Node*, Scene*) {}, 20},
        {"paused for ten frames", true, [](Node* n, Scene*) { n->pause(); },
         [](Node* n, Scene*) { n->resume(); }, 10},
        {"removed without clean-up, added again", true,
         [](Node* n, Scene*) { n->removeFromParentAndCleanup(false); },
         [](Node* n, Scene* s) { s->addChild(n); }, 10},
        {"started before entry", false, [](Node*, Scene*) {}, [](Node* n, Scene* s) { s->addChild(n); }, 8},
    };
    for (const Case& c : cases) {
        // The RefPtr keeps the node alive while it is outside the scene, so its waiting action
        // survives too.
        RefPtr<Node> n(Node::create());
        if (c.attachedAtStart) scene->addChild(n.get());
        // Ten seconds is far beyond the twenty frames, so the action cannot finish and cut the
        // count short.
        RefPtr<ProbeAction> a(ProbeAction::create(10));
        n->runAction(a.get());
        for (int frame = 1; frame <= 20; ++frame) {
            director()->mainLoop(kFrame);
            if (frame == 2) c.after2(n.get(), scene);
            if (frame == 12) c.after12(n.get(), scene);
        }
        EXPECT_EQ(a->updates, c.expectedUpdatesAt20) << c.what;
        n->removeFromParent();
    }
}

TEST_F(ActionManagerTest, ActionStartedDuringAFrameStepsFromTheNext) {
    Node* n = addNode();
    RefPtr<ProbeAction> late(ProbeAction::create(1));
    // The new action joins the list while the manager is walking it. It must neither disturb that
    // walk nor get a step from it.
    n->runAction(CallAction::create([&] { n->runAction(late.get()); }));
    frames(1);
    EXPECT_EQ(late->updates, 0);
    frames(1);
    EXPECT_EQ(late->updates, 1);
}

TEST_F(ActionManagerTest, TagQueriesAndStopByTag) {
    Node* n = addNode();
    RefPtr<ProbeAction> first(ProbeAction::create(1)), second(ProbeAction::create(1)),
        other(ProbeAction::create(1));
    first->setTag(211);
    second->setTag(211);
    other->setTag(12);
    n->runAction(first.get());
    n->runAction(other.get());
    n->runAction(second.get());
    // Two running actions share the tag: the lookup gives the one started first, while stopping by
    // tag stops both and leaves the action with tag 12 alone.
    EXPECT_EQ(n->getActionByTag(211), first.get());
    EXPECT_EQ(n->getNumberOfRunningActionsByTag(211), 2u);
    EXPECT_EQ(n->getActionByTag(99), nullptr);
    n->stopActionByTag(211);
    EXPECT_EQ(first->stops, 1);
    EXPECT_EQ(second->stops, 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(n->getActionByTag(12), other.get());
    n->stopActionByTag(211);  // nothing left with that tag: harmless
    n->stopAllActions();
    EXPECT_EQ(other->stops, 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, StoppedActionTakesNoFurtherStep) {
    Node* a = addNode();
    Node* b = addNode();
    RefPtr<ProbeAction> victim(ProbeAction::create(1));
    // This action starts before the victim, so it steps first and stops the victim in the very
    // frame that would have given it its first update. Its stop must run once even so.
    a->runAction(CallAction::create([&] { b->stopAction(victim.get()); }));
    b->runAction(victim.get());
    frames(3);
    EXPECT_EQ(victim->updates, 0);
    EXPECT_EQ(victim->stops, 1);
}

TEST_F(ActionManagerTest, CallBackMayRemoveItsNodeOrItsParent) {
    struct Case {
        const char* what;
        bool removeParent;
    } cases[] = {{"removes its own node", false}, {"removes the parent", true}};
    for (const Case& c : cases) {
        Node* parent = addNode();
        Node* n = addNode(parent);
        RefPtr<ProbeAction> sibling(ProbeAction::create(1));
        // The callback can drop the scene's hold on the node whose action is being stepped, and
        // then still writes to that node. The sibling, started later, must be stopped by the
        // clean-up before its turn comes.
        n->runAction(CallAction::create([&] {
            (c.removeParent ? parent : n)->removeFromParent();
            n->setTag(1);  // the manager keeps the node alive through the step
        }));
        n->runAction(sibling.get());
        frames(2);
        EXPECT_EQ(scene->getChildrenCount(), c.removeParent ? 0u : 1u) << c.what;
        EXPECT_EQ(sibling->updates, 0) << c.what << ": clean-up stopped the other action";
        EXPECT_EQ(sibling->stops, 1) << c.what;
        // Removing only the node leaves its parent in the scene, and the next case counts the
        // children from zero.
        scene->removeAllChildren();
    }
}

TEST_F(ActionManagerTest, DestroyedNodeLeavesNoAction) {
    // Holding the action here lets the test read its cleared target after the node and the manager
    // have let go of it.
    RefPtr<ProbeAction> a(ProbeAction::create(1));
    {
        Node* n = addNode();
        n->runAction(a.get());
        n->removeFromParentAndCleanup(false);  // no clean-up: the node dies with its action
    }
    frames(2);
    EXPECT_EQ(a->updates, 0);
    EXPECT_EQ(a->getTarget(), nullptr);
    EXPECT_EQ(director()->getActionManager()->getActionCount(), 0u);
}

TEST_F(ActionManagerTest, TimeScaleMultipliesActionTime) {
    director()->getScheduler()->setTimeScale(0.5f);
    Node* n = addNode();
    RefPtr<ProbeAction> a(ProbeAction::create(0.1f));
    n->runAction(a.get());
    // At half speed a frame is worth 1/120 s, so 0.1 s takes twelve frames instead of six; after
    // eleven the action has about 0.092 s.
    frames(11);
    EXPECT_EQ(a->stops, 0);
    frames(1);
    EXPECT_EQ(a->stops, 1);
}

TEST_F(ActionManagerTest, BadRunsAreRefused) {
    Node* n = addNode();
    EXPECT_EQ(n->runAction(nullptr), nullptr);
    ProbeAction* a = ProbeAction::create(1);
    EXPECT_EQ(n->runAction(a), a);
    EXPECT_EQ(n->runAction(a), nullptr);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    // One line is logged for the null action and one for the action that is already running; the
    // accepted run logs nothing.
    EXPECT_EQ(logLines.size(), 2u);
}

TEST_F(ActionManagerTest, ActionStillCountsAsRunningDuringItsLastStep) {
    Node* n = addNode();
    RefPtr<ProbeAction> a(ProbeAction::create(2 * kFrame));
    a->setTag(111);
    std::vector<bool> running;
    // The hook asks the manager from inside the step. An action removed before its last update
    // would make the second entry false, and a step in the third frame would add a third entry.
    a->onUpdate = [&](float) { running.push_back(n->getActionByTag(111) == a.get()); };
    n->runAction(a.get());
    frames(3);
    EXPECT_EQ(running, (std::vector<bool>{true, true}));
    EXPECT_EQ(n->getActionByTag(111), nullptr);
}
