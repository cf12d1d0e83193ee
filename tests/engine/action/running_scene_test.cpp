// Actions run by the director's action manager on nodes of a running scene, where call-backs
// remove nodes and stop actions while the frame is stepping them.
#include <functional>
#include <string>
#include <vector>

#include "action_test_util.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"

namespace engine::action_test {
namespace {

using ::testing::ElementsAre;

constexpr float kFrame = 1.0f / 60;

// The director is one shared instance, so it is reset both before and after a test; otherwise a
// scene or action left by one test would still be stepped in the next. Nodes made here belong to
// the scene, and the tests hold plain pointers to them, which are good only while the scene or a
// parent keeps the node.
class RunningSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        scene = Scene::create();
        director()->runWithScene(scene);
    }
    void TearDown() override { director()->reset(); }
    static Director* director() { return Director::getInstance(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->mainLoop(kFrame);
    }
    Node* addNode(Node* parent = nullptr) {
        Node* n = Node::create();
        (parent ? parent : scene)->addChild(n);
        return n;
    }
    // The call-back stores the pointer and not a copy of the text, so pass string literals, which
    // outlive the action.
    CallFunc* mark(const char* what) {
        return CallFunc::create([this, what] { log.push_back(what); });
    }

    Scene* scene = nullptr;
    std::vector<std::string> log;
};

// The mark "same frame" follows the removal with no delay between, so it would run within the same
// step if the sequence went on; "later" would need another frame. Both must stay out of the log,
// though 30 frames (0.5 s) are well past the 0.2 s of delays.
TEST_F(RunningSceneTest, ACallBackThatRemovesItsNodeOrAnAncestorEndsTheSequence) {
    struct Case {
        const char* name;
        bool removeParent;
    };
    for (const Case& c : {Case{"own node", false}, Case{"parent", true}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        Node* parent = addNode();
        Node* node = addNode(parent);
        node->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([&](Node* n) {
                                             log.push_back("remove");
                                             (c.removeParent ? parent : n)->removeFromParentAndCleanup(true);
                                             // The node is still read after its removal, so it has
                                             // to stay alive until the call-back returns. When
                                             // only the parent was removed, the node keeps its
                                             // place under that parent and reports "attached".
                                             log.push_back(n->getParent() ? "attached" : "detached");
                                         }),
                                         mark("same frame"), DelayTime::create(0.1f), mark("later")));
        frames(30);
        EXPECT_THAT(log, ElementsAre("remove", c.removeParent ? "attached" : "detached"));
        scene->removeAllChildren();
    }
}

TEST_F(RunningSceneTest, AnActionKeptPastItsNodeNeverTouchesItAgain) {
    // The node is dropped without clean-up while a step is half done, so nothing stops that
    // step; the action is then run again elsewhere, which restarts its steps. Restarting must not
    // stop the old step on the freed node (the sanitizer checks the jitter's stop()).
    struct Case {
        const char* name;
        std::function<Action*(Jitter*)> wrap;
    };
    // Each wrapper has the jitter under way by the third frame: the zero-length delay makes it the
    // second step of a sequence, and the 2 s delay outlasts it in the spawn.
    const Case cases[] = {
        {"sequence", [](Jitter* j) { return Sequence::create(DelayTime::create(0), j); }},
        {"spawn", [](Jitter* j) { return Spawn::create(j, DelayTime::create(2)); }},
        {"repeat", [](Jitter* j) { return Repeat::create(j, 3); }},
        {"repeat forever", [](Jitter* j) { return RepeatForever::create(j); }},
        {"eased sequence",
         [](Jitter* j) { return EaseSineInOut::create(Sequence::create(DelayTime::create(0), j)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These references keep the jitter and its wrapper alive after the node has gone, which is
        // what allows the same action to be run a second time.
        RefPtr<Jitter> jitter(Jitter::create(1));
        RefPtr<Action> action(c.wrap(jitter.get()));
        addNode()->runAction(action.get());
        // Three frames are 0.05 s of a 1 s jitter, so it is certainly unfinished when the node is
        // dropped.
        frames(3);
        EXPECT_NE(jitter->getTarget(), nullptr);
        scene->removeAllChildrenWithCleanup(false);
        frames(1);  // the node is freed at the end of this frame
        // Both the wrapper and the step inside it must forget the freed node; clearing only the
        // outer target would leave the jitter with a dangling pointer.
        EXPECT_EQ(action->getTarget(), nullptr);
        EXPECT_EQ(jitter->getTarget(), nullptr);
        Node* other = addNode();
        // The position is set before the action runs, so it is the place to which stopping the
        // jitter has to return the node.
        other->setPosition(Vec2(7, 9));
        other->runAction(action.get());
        frames(3);
        other->stopAllActions();
        EXPECT_EQ(other->getPosition(), Vec2(7, 9));
        scene->removeAllChildren();
    }
}

TEST_F(RunningSceneTest, RemoveSelfWithCleanupRunsNoLaterStep) {
    Node* node = addNode();
    node->runAction(Sequence::create(mark("before"), RemoveSelf::create(), mark("after")));
    frames(2);
    EXPECT_THAT(log, ElementsAre("before"));
    // The check goes through the scene because the node pointer may be dangling once the node has
    // removed itself.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// The mark "two" comes straight after the stopping call-back, so it shows that the stop takes
// effect inside the current step. The 120 frames (2 s) also pass the 1 s delay before "three".
TEST_F(RunningSceneTest, StoppingTheSequenceByTagFromItsCallBackEndsIt) {
    Node* node = addNode();
    Sequence* seq = Sequence::create(mark("one"), CallFunc::create([&] { node->stopActionByTag(119); }),
                                     mark("two"), DelayTime::create(1), mark("three"));
    seq->setTag(119);
    node->runAction(seq);
    EXPECT_EQ(node->getActionByTag(119), seq);
    frames(120);
    EXPECT_THAT(log, ElementsAre("one"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The old sequence would next move the node to x = -100 and then log. Ending at x = 60 with an
// empty log shows that it stopped at the call-back, while the move started in that same call-back
// was not swept away with it.
TEST_F(RunningSceneTest, ACallBackMayStopAllActionsAndRunNewOnes) {
    Node* node = addNode();
    node->runAction(Sequence::create(DelayTime::create(0.05f), CallFuncN::create([&](Node* n) {
                                         n->stopAllActions();
                                         n->runAction(MoveTo::create(0.1f, Vec2(60, 0)));
                                     }),
                                     MoveTo::create(0.1f, Vec2(-100, 0)), mark("old sequence")));
    frames(30);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
}

TEST_F(RunningSceneTest, LeftoverTimeCarriesThroughTheFrames) {
    // Runs outside a frame, so its first step comes with the next frame.
    Node* node = addNode();
    std::uint64_t firedIn = 0;
    // The first delay ends after 72 frames. The second ends at 1.36 s, which is 81.6 frames, so
    // the 0.4 of frame 82 that is left over counts towards the third.
    node->runAction(Sequence::create(DelayTime::create(1.2f), DelayTime::create(0.16f),
                                     DelayTime::create(0.15f),
                                     CallFunc::create([&] { firedIn = director()->getFrameCount(); })));
    const std::uint64_t start = director()->getFrameCount();
    frames(120);
    EXPECT_EQ(firedIn - start, 91u);  // 1.51 s = 90.6 frames
}

// The frame numbers are seconds times 60, for example 0.7 * 60 = 42. Adding up many float steps
// must not shift the end by a frame, even after 720 of them.
TEST_F(RunningSceneTest, AnActionAndATimerOfTheSameLengthEndInTheSameFrameActionFirst) {
    struct Case {
        float seconds;
        int frame;
    };
    for (const Case& c : {Case{0.3f, 18}, Case{0.7f, 42}, Case{1.0f, 60}, Case{12.0f, 720}}) {
        SCOPED_TRACE(c.seconds);
        log.clear();
        Node* node = addNode();
        // Read between frames: the count has already gone up when actions are stepped, so the
        // difference is 1 in the first frame after this line.
        const std::uint64_t start = director()->getFrameCount();
        std::uint64_t actionFrame = 0;
        node->runAction(Sequence::create(DelayTime::create(c.seconds), CallFunc::create([&] {
                                             actionFrame = director()->getFrameCount() - start;
                                             log.push_back("action");
                                         })));
        node->scheduleOnce([&](float) { log.push_back("timer"); }, c.seconds, "timer");
        // One frame short of the length, neither may have fired; the single frame after it must
        // bring both.
        frames(c.frame - 1);
        EXPECT_TRUE(log.empty());
        frames(1);
        EXPECT_THAT(log, ElementsAre("action", "timer"));
        EXPECT_EQ(actionFrame, static_cast<std::uint64_t>(c.frame));
        scene->removeAllChildren();
    }
}

TEST_F(RunningSceneTest, StoppingAForeverJitterByTagPutsTheNodeBack) {
    Node* node = addNode();
    node->setPosition(240, 400);
    RepeatForever* shake = RepeatForever::create(Jitter::create(0.1f));
    shake->setTag(211);
    node->runAction(shake);
    // This stops one action from the call-back of another on the same node. 0.55 s falls halfway
    // through the sixth 0.1 s run of the jitter, so the node is displaced at that moment and has
    // to be put back.
    node->runAction(Sequence::create(DelayTime::create(0.55f),
                                     CallFuncN::create([](Node* n) { n->stopActionByTag(211); })));
    frames(20);
    EXPECT_NE(node->getPosition(), Vec2(240, 400));
    frames(20);
    EXPECT_EQ(node->getPosition(), Vec2(240, 400));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The second slide starts after 5 of the first one's 18 frames, at about y = 44, and they overlap
// for 13 frames. Each must add its own change to the node's current position; setting the position
// from its own start would wipe out the other's part.
TEST_F(RunningSceneTest, DoubleToggleOfMoveBysAddsUp) {
    // A panel toggled twice quickly: both slides apply in full, so it ends back where it was.
    Node* panel = addNode();
    panel->setPosition(100, 100);
    panel->runAction(MoveBy::create(0.3f, Vec2(0, -200)));
    frames(5);
    panel->runAction(MoveBy::create(0.3f, Vec2(0, 200)));
    frames(40);
    // The y value is a sum of many fractions and may be off by rounding, while x only ever has
    // zero added and must be exact.
    EXPECT_NEAR(panel->getPositionY(), 100, 1e-3);
    EXPECT_EQ(panel->getPositionX(), 100);
}

}  // namespace
}  // namespace engine::action_test
