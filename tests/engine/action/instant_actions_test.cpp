/*
 * Checks actions that have no duration: they take effect in a single step, not when they are
 * started, and the call-back kinds hand over the right node and keep it alive while they run.
 */
#include <string>
#include <vector>

#include "action_test_util.h"

namespace engine::action_test {
namespace {

using InstantActionTest = ActionTest;

TEST_F(InstantActionTest, ActOnceOnTheirFirstStep) {
    struct Case {
        const char* name;
        // Set to the opposite of what the visibility checks expect, so an action that does nothing
        // fails.
        bool visibleBefore;
        std::function<Action*()> make;
        std::function<void(Node*)> check;
    };
    const std::vector<Case> cases = {
        {"show", false, [] { return Show::create(); }, [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"hide", true, [] { return Hide::create(); }, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"toggle", true, [] { return ToggleVisibility::create(); },
         [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"place", true, [] { return Place::create(Vec2(7.5f, -3)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(7.5f, -3)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setVisible(c.visibleBefore);
        Action* a = c.make();
        ASSERT_NE(a, nullptr);
        a->startWithTarget(node);
        EXPECT_FALSE(a->isDone());
        // The effect belongs to the step: starting alone must not finish the action, and one
        // ordinary frame must.
        EXPECT_TRUE(stepOnce(a, 1.0f / 60));
        c.check(node);
    }
}

TEST_F(InstantActionTest, CallFuncAndCallFuncNRunOnceAndSeeTheNode) {
    int calls = 0;
    Node* seen = nullptr;
    Node* node = Node::create();
    // The expected 1 is the number of steps taken, while the counter below shows that the function
    // itself ran once.
    EXPECT_EQ(runToEnd(CallFunc::create([&] { ++calls; }), node, 0.1f), 1);
    EXPECT_EQ(runToEnd(CallFuncN::create([&](Node* n) { seen = n; }), node, 0.1f), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, node);
    EXPECT_EQ(CallFunc::create(nullptr), nullptr);
    EXPECT_EQ(CallFuncN::create(nullptr), nullptr);
}

TEST_F(InstantActionTest, RemoveSelfTakesTheNodeOffItsParent) {
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "with clean-up" : "without clean-up");
        RefPtr<Node> parent(Node::create());
        Node* child = Node::create();
        parent->addChild(child);
        // Removal makes the parent give up its reference; this one keeps the child valid for the
        // getParent() check.
        RefPtr<Node> keep(child);
        runToEnd(RemoveSelf::create(cleanup), child, 0.1f);
        EXPECT_EQ(child->getParent(), nullptr);
        EXPECT_EQ(parent->getChildrenCount(), 0u);
    }
}

TEST_F(InstantActionTest, ACallBackMayReleaseTheLastReferenceToItsNode) {
    // The node lives until the call-back returns, so the call-back may still read it.
    Node* node = Node::create();
    // Clearing the pool drops the reference from create(), so this retain is the only one left,
    // and the call-back gives it up. The action is created after the clear so that the clear
    // cannot free it.
    node->retain();
    AutoreleasePool::instance().clear();
    float x = -1;
    CallFuncN* call = CallFuncN::create([&](Node* n) {
        n->release();
        x = n->getPositionX();
    });
    runToEnd(call, node, 0.1f);
    EXPECT_EQ(x, 0);
}

}  // namespace
}  // namespace engine::action_test
