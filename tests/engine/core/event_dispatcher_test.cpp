/*
 * Drives the touch and key dispatcher through a running scene and checks which listeners are
 * called, in what order and with which phases. A typical test builds a small node tree, attaches
 * recording listeners, feeds input in and compares the shared journal with an expected list.
 * Listeners on nodes are served against the drawing order, so z values and the order of adding
 * nodes decide those lists. Tests that loop over cases on one scene remove their nodes and
 * listeners afterwards, or leftovers would write into the next case's journal. Queued keys and
 * pooled objects need a frame to run before their effect shows.
 */
#include "engine/input/event_dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/scene/layer.h"

using namespace engine;
using core_test::CoreTest;

namespace {

using Journal = std::vector<std::string>;

class DispatcherTest : public CoreTest {
protected:
    EventDispatcher* input() { return director()->getEventDispatcher(); }

    // A listener that records every phase under `name` and answers `claim` on began.
    EventListenerTouchOneByOne* recorder(const std::string& name, bool claim = false, bool swallow = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name and the claim are captured by value because the callback runs long after this
        // helper has returned. Only `this` is shared, so all recorders write to one journal and
        // their relative order can be compared.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            journal.push_back(name);
            return claim;
        };
        // The later phases add a suffix to the name, while began writes the bare name. A listener
        // that answered false on began gets none of these calls, so a missing suffix in the
        // journal shows that the touch was not claimed.
        l->onTouchMoved = [this, name](Touch*, Event*) { journal.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { journal.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { journal.push_back(name + " cancelled"); };
        return l;
    }
    void on(Node* n, const std::string& name, bool claim = false, bool swallow = false) {
        input()->addEventListenerWithSceneGraphPriority(recorder(name, claim, swallow), n);
    }
    // A whole touch without a move. The answer of began is ignored, so this also serves tests
    // where nobody claims the touch; ended then reaches no listener and the journal holds only the
    // began entries.
    void tap() {
        input()->dispatchTouchBegan({10, 10});
        input()->dispatchTouchEnded({10, 10});
    }

    // Entries pile up over the whole test, so a test with several phases clears it before each new
    // one.
    Journal journal;
};

}  // namespace

TEST_F(DispatcherTest, ServedByFixedNegativeThenReverseDrawingOrderThenFixedPositive) {
    // Drawing order here is scene, a1, a, a2, b, c: a child with negative z is drawn before its
    // parent, the others after it. Read backwards this gives the expected c, b, a2, a, a1, scene.
    // The two listeners on b share one node and keep their registration order.
    Node* a = addNode(nullptr, 0, 1);
    Node* a1 = addNode(a, -1);
    Node* a2 = addNode(a, 1);
    Node* b = addNode(nullptr, 0, 2);
    Node* c = addNode(nullptr, 2, 3);
    // Registration order differs from the expected service order on purpose.
    on(scene, "scene");
    input()->addEventListenerWithFixedPriority(recorder("fixed +3"), 3);
    on(a1, "a1");
    on(c, "c");
    on(b, "b first");
    input()->addEventListenerWithFixedPriority(recorder("fixed -1"), -1);
    on(a, "a");
    on(b, "b second");
    on(a2, "a2");
    input()->addEventListenerWithFixedPriority(recorder("fixed -5"), -5);
    tap();
    EXPECT_EQ(journal, (Journal{"fixed -5", "fixed -1", "c", "b first", "b second", "a2", "a", "a1", "scene",
                                "fixed +3"}));
    // A reorder changes the order at once.
    journal.clear();
    // With z -1, c is drawn before the scene itself and so moves from first to last among the node
    // listeners. Nothing is registered again; the order has to follow the tree at the next touch.
    c->setLocalZOrder(-1);
    tap();
    EXPECT_EQ(journal, (Journal{"fixed -5", "fixed -1", "b first", "b second", "a2", "a", "a1", "scene", "c",
                                "fixed +3"}));
}

TEST_F(DispatcherTest, ClaimAndSwallow) {
    struct Case {
        const char* what;
        bool claim, swallow;
        // The lower listener claims without swallowing in all three cases, so only the flags of
        // the top one change the list. In the first case swallow is set but the touch is not
        // claimed, which shows that swallowing takes effect only together with a claim.
        Journal expected;
    } cases[] = {
        {"not claimed: the touch goes on", false, true, {"top", "below", "below moved", "below ended"}},
        {"claimed without swallowing: both get it",
         true,
         false,
         {"top", "below", "top moved", "below moved", "top ended", "below ended"}},
        {"claimed and swallowed: nothing below", true, true, {"top", "top moved", "top ended"}},
    };
    for (const Case& c : cases) {
        // Both nodes have the same z, so the one added later is drawn on top and served first.
        // Swapping these two lines would swap the roles of the listeners.
        Node* low = addNode();
        Node* high = addNode();
        on(low, "below", true);
        on(high, "top", c.claim, c.swallow);
        journal.clear();
        // True in each case, because at least one of the two listeners claims the touch.
        EXPECT_TRUE(input()->dispatchTouchBegan({1, 1}));
        input()->dispatchTouchMoved({2, 2});
        input()->dispatchTouchEnded({2, 2});
        EXPECT_EQ(journal, c.expected) << c.what;
        // Takes the nodes of this case away together with their listeners, so that the next pass
        // starts with two recorders and not four.
        scene->removeAllChildren();
    }
}

TEST_F(DispatcherTest, IneligibleListenersAreSkipped) {
    struct Case {
        const char* what;
        // Applied after the listener is registered and before the tap, so each case turns a
        // working listener into one that must be passed over.
        std::function<void(DispatcherTest*, Node*, EventListener*)> disable;
    } cases[] = {
        {"disabled listener", [](DispatcherTest*, Node*, EventListener* l) { l->setEnabled(false); }},
        {"paused node", [](DispatcherTest*, Node* n, EventListener*) { n->pause(); }},
        {"listener paused through the dispatcher",
         [](DispatcherTest* t, Node* n, EventListener*) {
             // Called on the parent with true, which includes its descendants: the listener that
             // has to fall silent sits on the child.
             Director::getInstance()->getEventDispatcher()->pauseEventListenersForTarget(n->getParent(),
                                                                                         true);
         }},
        {"node not running",
         [](DispatcherTest*, Node* n, EventListener*) { n->removeFromParentAndCleanup(false); }},
        {"node outside the running scene",
         [](DispatcherTest*, Node* n, EventListener*) {
             n->removeFromParentAndCleanup(false);
             n->onEnter();  // running, but in no scene
         }},
    };
    for (const Case& c : cases) {
        Node* parent = addNode();
        // Two of the cases detach the node, and it is still used after that, so the test holds its
        // own reference.
        RefPtr<Node> n(addNode(parent));
        // It would claim and swallow if it were served. A failure therefore shows twice: "skipped"
        // appears and "scene" is missing.
        auto* l = recorder("skipped", true, true);
        input()->addEventListenerWithSceneGraphPriority(l, n.get());
        on(scene, "scene");
        c.disable(this, n.get(), l);
        journal.clear();
        tap();
        EXPECT_EQ(journal, (Journal{"scene"})) << c.what;
        // Balances the onEnter() called by hand in the last case. In the other cases the node
        // either still has a parent or is not running, so the condition leaves them alone.
        if (n->isRunning() && !n->getParent()) n->onExit();
        // A detached node is not reached by removeAllChildren() below, so its listener has to be
        // dropped here.
        n->cleanup();
        scene->removeAllChildren();
        // The scene outlives the loop. Without this the next case would find two recorders on it
        // and journal "scene" twice.
        input()->removeEventListenersForTarget(scene);
    }
}

TEST_F(DispatcherTest, TheLayersTouchSwitchGatesOnlyTheClaimOfItsOwnListener) {
    Layer* layer = Layer::create();
    scene->addChild(layer, 1);
    // It claims and swallows, so the journal tells both states apart: with the switch on "below"
    // gets nothing, with it off "below" gets the whole touch.
    layer->addTouchListener(recorder("layer", true, true));
    // A child at z 0 is drawn after its layer, so "other" comes before "layer" in the lists. It
    // claims without swallowing and thus lets the touch go on to the layer.
    Node* mark = addNode(layer, 0);
    on(mark, "other", true, false);  // registered by hand: not gated
    on(scene, "below", true);

    journal.clear();
    tap();  // off at first: the touch goes on
    EXPECT_EQ(journal, (Journal{"other", "below", "other ended", "below ended"}));

    layer->setTouchEnabled(true);
    journal.clear();
    tap();
    EXPECT_EQ(journal, (Journal{"other", "layer", "other ended", "layer ended"}));

    // Switched off while its touch runs: that touch still moves and ends on the layer.
    journal.clear();
    input()->dispatchTouchBegan({1, 1});
    // The switch is asked on began only. A touch already claimed keeps its listener until it ends,
    // so the layer never sees a touch that breaks off without an ended or cancelled call.
    layer->setTouchEnabled(false);
    input()->dispatchTouchMoved({2, 2});
    input()->dispatchTouchEnded({2, 2});
    EXPECT_EQ(journal,
              (Journal{"other", "layer", "other moved", "layer moved", "other ended", "layer ended"}));
    journal.clear();
    tap();
    EXPECT_EQ(journal, (Journal{"other", "below", "other ended", "below ended"}));
    layer->addTouchListener(nullptr);  // nothing to register
}

TEST_F(DispatcherTest, OnlyOneTouchAtATime) {
    on(addNode(), "n", true);
    EXPECT_TRUE(input()->dispatchTouchBegan({1, 1}));
    // Refused while the first touch is running. The refused call leaves no entry in the journal
    // and does not disturb the first touch, which still ends normally.
    EXPECT_FALSE(input()->dispatchTouchBegan({5, 5}));
    input()->dispatchTouchEnded({1, 1});
    EXPECT_FALSE(input()->hasActiveTouch());
    input()->dispatchTouchMoved({3, 3});  // no touch: nothing
    EXPECT_TRUE(input()->dispatchTouchBegan({7, 7}));
    input()->dispatchTouchCancelled({7, 7});
    // Two complete touches and nothing else: neither the refused began nor the move between the
    // touches has left an entry.
    EXPECT_EQ(journal, (Journal{"n", "n ended", "n", "n cancelled"}));
}

TEST_F(DispatcherTest, TouchCarriesItsLocations) {
    Node* n = addNode();
    std::vector<Vec2> seen;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event* e) {
        EXPECT_EQ(e->getCurrentTarget(), n);
        seen.push_back(t->getLocation());
        return true;
    };
    // The delta is measured from the previous location: from (10, 20) to (15, 18) it is (5, -2).
    l->onTouchMoved = [&](Touch* t, Event*) { seen.push_back(t->getDelta()); };
    l->onTouchEnded = [&](Touch* t, Event*) {
        seen.push_back(t->getLocation());
        // The start location stays at the point of began, (10, 20), although the touch has moved
        // twice since.
        seen.push_back(t->getStartLocation());
    };
    input()->addEventListenerWithSceneGraphPriority(l, n);
    input()->dispatchTouchBegan({10, 20});
    input()->dispatchTouchMoved({15, 18});
    input()->dispatchTouchEnded({16, 18});
    EXPECT_EQ(seen, (std::vector<Vec2>{{10, 20}, {5, -2}, {16, 18}, {10, 20}}));
}

TEST_F(DispatcherTest, ListenerMayRemoveItsNodeOrOtherListenersWhileServed) {
    // A dialog whose own button closes it: the dialog goes while its listener runs.
    Layer* dialog = Layer::create();
    scene->addChild(dialog, 10);
    Node* button = addNode(dialog);
    button->setContentSize(Size(100, 40));
    // The button covers x 50 to 150 and y 50 to 90, as its position is its lower left corner. The
    // touch at (60, 60) is inside.
    button->setPosition(50, 50);
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [button](Touch* t, Event*) { return button->hitTest(t->getLocation()); };
    l->onTouchEnded = [this, button](Touch*, Event*) {
        // Removes the whole dialog with clean-up, which also unregisters the listener whose
        // callback is running at this moment.
        button->getParent()->removeFromParent();
        button->setTag(9);  // still alive: the dispatcher holds it through the call
        journal.push_back("closed");
    };
    input()->addEventListenerWithSceneGraphPriority(l, button);
    Node* under = addNode();
    on(under, "under");
    input()->dispatchTouchBegan({60, 60});
    input()->dispatchTouchEnded({60, 60});
    EXPECT_EQ(journal, Journal{"closed"});
    // No frame has run since the removal, so the pool still keeps the dialog and its button alive
    // and both pointers may be read. After the next frame they must not be used.
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(input()->getListenersForTarget(button).size(), 0u) << "clean-up removed the listener";
    frames(1);  // the pool frees the dialog
    journal.clear();
    tap();
    EXPECT_EQ(journal, Journal{"under"});

    // A listener removed by one served before it is not called.
    Node* top = addNode();
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [this, under](Touch*, Event*) {
        input()->removeEventListenersForTarget(under);
        // Not claiming lets the touch go on, so an empty journal can only come from the removal.
        return false;
    };
    input()->addEventListenerWithSceneGraphPriority(remover, top);
    journal.clear();
    tap();
    EXPECT_TRUE(journal.empty());
}

TEST_F(DispatcherTest, KeyReleaseReachesEveryEnabledKeyListener) {
    struct BackLayer : Layer {
        static BackLayer* create(Journal* j, std::string name) {
            auto* l = new BackLayer();
            l->init();
            l->journal = j;
            l->name = std::move(name);
            l->autorelease();
            return l;
        }
        void onKeyReleased(KeyCode key, Event* e) override {
            // The key is written as its number, which is why KEY_BACK appears as 6 in the expected
            // list.
            journal->push_back(name + " " + std::to_string(static_cast<int>(key)));
            e->stopPropagation();  // has no effect: keys are never swallowed
        }
        Journal* journal = nullptr;
        std::string name;
    };
    BackLayer* low = BackLayer::create(&journal, "low");
    BackLayer* high = BackLayer::create(&journal, "high");
    BackLayer* off = BackLayer::create(&journal, "off");
    scene->addChild(low, 0);
    scene->addChild(high, 5);
    scene->addChild(off, 6);
    low->setKeyboardEnabled(true);
    high->setKeyboardEnabled(true);
    off->setKeyboardEnabled(true);
    // This layer has the highest z and would come first in the list if switching off did not take
    // its listener out again.
    off->setKeyboardEnabled(false);
    auto* disabled = EventListenerKeyboard::create();
    disabled->onKeyReleased = [this](KeyCode, Event*) { journal.push_back("disabled"); };
    disabled->setEnabled(false);
    input()->addEventListenerWithSceneGraphPriority(disabled, high);
    // Enabled but never added to the scene, so it is not running. The reference keeps it alive
    // through the frame below.
    RefPtr<BackLayer> detached(BackLayer::create(&journal, "detached"));
    detached->setKeyboardEnabled(true);

    input()->queueKeyReleased(KeyCode::KEY_BACK);
    EXPECT_TRUE(journal.empty()) << "queued keys wait for the next frame";
    frames(1);
    EXPECT_EQ(journal, (Journal{"high 6", "low 6"}));
}

TEST_F(DispatcherTest, RegistrationErrorsAndCleanupRemoveListeners) {
    Node* n = addNode();
    // Held by the test so that it can still be asked whether it is registered after its node has
    // let it go.
    RefPtr<EventListenerTouchOneByOne> l(recorder("n"));
    EXPECT_TRUE(input()->addEventListenerWithSceneGraphPriority(l.get(), n));
    EXPECT_FALSE(input()->addEventListenerWithSceneGraphPriority(l.get(), n));
    EXPECT_FALSE(input()->addEventListenerWithSceneGraphPriority(nullptr, n));
    EXPECT_FALSE(input()->addEventListenerWithSceneGraphPriority(recorder("x"), nullptr));
    // One line for each refusal above: the listener registered twice, the null listener and the
    // null node. None of them changes the count.
    EXPECT_EQ(logLines.size(), 3u);
    EXPECT_EQ(input()->getListenerCount(), 1u);
    {
        Node* gone = addNode();
        on(gone, "gone");
        // Without clean-up the listener stays registered for now. It is the end of the node itself
        // that has to remove it.
        gone->removeFromParentAndCleanup(false);
    }
    frames(1);  // the pool frees `gone`, and its listener goes with it
    EXPECT_EQ(input()->getListenerCount(), 1u);
    n->removeFromParent();
    EXPECT_EQ(input()->getListenerCount(), 0u);
    EXPECT_FALSE(l->isRegistered());
    input()->removeEventListener(l.get());  // not registered: harmless
}
