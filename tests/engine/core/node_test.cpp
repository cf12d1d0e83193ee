/*
 * Checks the scene tree's node type: drawing order, look-up by tag, life-cycle hooks, removal with
 * and without clean-up, coordinate conversion, hit tests and opacity, plus the defaults of layers.
 * Most tests build a few nodes under the fixture's scene and compare what the node reports with
 * values worked out by hand. One long test instead applies a fixed pseudo-random run of changes to
 * real nodes and to a simple model, and compares the two after each step. Nodes that must survive
 * their removal are held by the test, since the tree gives up its reference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/scene/layer.h"
#include "engine/scene/layer_color.h"

using namespace engine;
using core_test::CoreTest;
using core_test::ProbeAction;

using NodeTest = CoreTest;

namespace {

// visit() calls back in drawing order: first the children with negative z, then the node itself,
// then the rest. The tag of the root therefore appears in the middle of the result and marks where
// it is drawn.
std::vector<int> tagsInDrawingOrder(Node* root) {
    std::vector<int> out;
    root->visit([&](Node* n) { out.push_back(n->getTag()); });
    return out;
}

// Records its life-cycle calls into a shared journal.
class Hooked : public Node {
public:
    static Hooked* create(std::vector<std::string>* journal, std::string name) {
        auto* h = new Hooked();
        h->init();
        // The journal belongs to the test and is only pointed to, so it must outlive the node. It
        // is set before the node can be added to a parent, because the hooks use it without
        // checking for null.
        h->journal_ = journal;
        h->name_ = std::move(name);
        h->autorelease();
        return h;
    }
    void onEnter() override {
        // Written before the base call, as in the other hooks. The base call goes on to the
        // children, so a parent's entry stands ahead of those of its children; writing afterwards
        // would turn the order round.
        journal_->push_back("enter " + name_);
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        journal_->push_back("finished " + name_);
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        journal_->push_back("exit-start " + name_);
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        journal_->push_back("exit " + name_);
        Node::onExit();
    }
    void cleanup() override {
        journal_->push_back("cleanup " + name_);
        Node::cleanup();
    }

private:
    std::vector<std::string>* journal_ = nullptr;
    std::string name_;
};

}  // namespace

TEST_F(NodeTest, ChildrenAreDrawnByZThenArrivalAndReorderRenewsArrival) {
    Node* root = addNode(nullptr, 0, 100);
    Node* a = addNode(root, 1, 1);
    addNode(root, -1, 2);
    addNode(root, 1, 3);
    addNode(root, 0, 4);
    // Tag 2 has z -1 and comes before the root (100). Tag 4 has z 0, and tags 1 and 3 share z 1,
    // where the earlier arrival is drawn first.
    EXPECT_EQ(tagsInDrawingOrder(root), (std::vector<int>{2, 100, 4, 1, 3}));
    root->reorderChild(a, 1);  // same z, but now the latest arrival
    EXPECT_EQ(tagsInDrawingOrder(root), (std::vector<int>{2, 100, 4, 3, 1}));
    a->setLocalZOrder(-2);
    EXPECT_EQ(tagsInDrawingOrder(root), (std::vector<int>{1, 2, 100, 4, 3}));
}

TEST_F(NodeTest, ChildByTagIsFirstInInsertionOrderEvenAfterReorder) {
    Node* root = addNode();
    // The z values are opposed to the insertion order: the second child is drawn first. A look-up
    // that walked the children in drawing order would return the wrong one.
    Node* first = addNode(root, 5, 1500);
    Node* second = addNode(root, -3, 1500);
    addNode(root, 0, 7)->setName("seven");
    EXPECT_EQ(root->getChildByTag(1500), first);
    root->reorderChild(first, 10);
    root->reorderChild(second, -10);
    EXPECT_EQ(root->getChildByTag(1500), first);
    EXPECT_EQ(root->getChildByTag(42), nullptr);
    EXPECT_EQ(root->getChildByName("seven")->getTag(), 7);
    // Removes only the first match, so the other child with the same tag now becomes the answer.
    root->removeChildByTag(1500);
    EXPECT_EQ(root->getChildByTag(1500), second);
}

// Many adds, removals, re-tags and reorders against a plain model of the children (insertion
// order, z and arrival): the tag look-up and the drawing order must agree with it after each.
TEST_F(NodeTest, ChildByTagAndDrawingOrderFollowEveryTreeChange) {
    struct Kid {
        // The model holds a reference, so a node survives its removal and can be added again in a
        // later step.
        RefPtr<Node> node;
        bool attached = false;
        long inserted = 0;  // insertion order in the model
        long arrival = 0;   // renewed by a reorder
    };
    Node* root = addNode();
    std::vector<Kid> kids(12);
    for (Kid& k : kids) k.node = Node::create();
    long clock = 0;
    // A fixed seed makes each run take the same steps, so a step number in a failure message can
    // be reproduced.
    unsigned seed = 12345;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        // Takes the upper bits, since the low bits of such a generator repeat after few draws. The
        // multiplication wraps, which is well defined for unsigned values.
        return (seed >> 16) % n;
    };
    // INVALID_TAG takes part like the other tags: looking it up must find the first inserted child
    // that carries it. Four tags for twelve nodes make duplicates common.
    const int tags[] = {Node::INVALID_TAG, 1, 2, 3};
    for (int step = 0; step < 2000; ++step) {
        Kid& k = kids[next(12)];
        const int tag = tags[next(4)];
        // Gives -1, 0 or 1, so that children often share a z and the arrival has to decide.
        const int z = static_cast<int>(next(3)) - 1;
        switch (next(6)) {
            // Two of the six outcomes add a child, to balance the two that remove one. A node that
            // is already attached is left alone.
            case 0:
            case 1:
                if (!k.attached) {
                    root->addChild(k.node.get(), z, tag);
                    k.attached = true;
                    // Both stamps start equal. A later reorder renews only the arrival, and that
                    // difference is what keeps look-up order and drawing order apart.
                    k.inserted = k.arrival = ++clock;
                }
                break;
            case 2:
                if (k.attached) {
                    root->removeChild(k.node.get());
                    k.attached = false;
                }
                break;
            case 3:
                // Done for detached nodes as well; their tag is overwritten when they are added
                // again.
                k.node->setTag(tag);
                break;
            case 4:
                if (k.attached) {
                    k.node->setLocalZOrder(z);
                    // Renewed even if z happens to be the value it had, because setting it again
                    // also makes the child the latest arrival.
                    k.arrival = ++clock;
                }
                break;
            case 5:
                // The real tree names the child to be removed and the model follows. This is sound
                // because the previous step has already checked that the look-up agrees with the
                // model.
                if (Node* gone = root->getChildByTag(tag)) {
                    for (Kid& other : kids)
                        if (other.node.get() == gone) other.attached = false;
                    root->removeChildByTag(tag);
                }
                break;
        }
        for (int t : tags) {
            const Kid* first = nullptr;
            for (const Kid& c : kids)
                if (c.attached && c.node->getTag() == t && (!first || c.inserted < first->inserted))
                    first = &c;
            // Also compares the case of no match, where the model has no candidate and the node
            // must answer null.
            ASSERT_EQ(root->getChildByTag(t), first ? first->node.get() : nullptr)
                << "step " << step << " tag " << t;
        }
        std::vector<const Kid*> drawn;
        for (const Kid& c : kids)
            if (c.attached) drawn.push_back(&c);
        // Arrival stamps are unique among attached nodes, so no two compare as equal and a plain
        // sort gives one definite order.
        std::sort(drawn.begin(), drawn.end(), [](const Kid* a, const Kid* b) {
            const int za = a->node->getLocalZOrder(), zb = b->node->getLocalZOrder();
            return za != zb ? za < zb : a->arrival < b->arrival;
        });
        // The list itself has to be in drawing order, not in insertion order, without a visit()
        // beforehand.
        const std::vector<Node*>& children = root->getChildren();
        // Stops the test on a difference, because the loop below indexes the children by the size
        // of the model.
        ASSERT_EQ(children.size(), drawn.size()) << "step " << step;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            ASSERT_EQ(children[i], drawn[i]->node.get()) << "step " << step;
    }
    root->removeAllChildren();
    for (int t : tags) EXPECT_EQ(root->getChildByTag(t), nullptr);
}

// A child re-tagged by its own exit hook while its parent drops all children is not found
// afterwards, and one re-tagged while being removed alone is not found under either tag.
TEST_F(NodeTest, ChildRetaggedWhileLeavingIsNotFound) {
    class Retagging : public Node {
    public:
        void onExit() override {
            Node::onExit();
            // Changes the tag in the middle of the removal, after the base hook: tag 10 becomes
            // 11. An index that removes the child under only one of the two tags could keep a
            // stale entry.
            setTag(getTag() + 1);
        }
    };
    Node* root = addNode();
    for (int i = 0; i < 3; ++i) {
        auto* n = new Retagging();
        n->init();
        n->autorelease();
        // The tags are 0, 10 and 20, so a tag raised by one never meets that of a sibling.
        root->addChild(n, 0, 10 * i);
    }
    root->removeChildByTag(10);
    EXPECT_EQ(root->getChildByTag(10), nullptr);
    EXPECT_EQ(root->getChildByTag(11), nullptr);
    root->removeAllChildren();
    // 0 and 20 are the tags the remaining children had, 1 and 21 those they took while leaving.
    for (int tag : {0, 1, 20, 21}) EXPECT_EQ(root->getChildByTag(tag), nullptr) << tag;
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(NodeTest, TreeEdgeCases) {
    Node* parent = addNode();
    Node* child = addNode(parent);
    parent->addChild(child);  // already has a parent
    child->addChild(parent);  // would make a cycle
    parent->addChild(nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    // One line for each of the three refused calls. The count of children shows that the refusals
    // changed nothing.
    EXPECT_EQ(logLines.size(), 3u);
    // The child is used after it has left its parent, so the test needs a reference of its own.
    RefPtr<Node> keep(child);
    child->removeFromParent();
    EXPECT_EQ(child->getParent(), nullptr);
    child->removeFromParent();   // parentless: nothing happens
    parent->removeChild(child);  // not a child any more
    EXPECT_EQ(child->getScene(), nullptr);
    EXPECT_EQ(parent->getScene(), scene);
}

TEST_F(NodeTest, LifeCycleHooksRecurseAndCleanupCoversTheSubtree) {
    std::vector<std::string> journal;
    Hooked* parent = Hooked::create(&journal, "parent");
    // The parent is not in the scene yet, so adding the child calls no hook. Both nodes enter
    // together when the parent is added.
    parent->addChild(Hooked::create(&journal, "child"));
    scene->addChild(parent);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"enter parent", "enter child", "finished parent", "finished child"}));
    journal.clear();
    // Keeps the parent alive while it has no parent. It is given back after the scene has taken it
    // in again.
    parent->retain();
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"exit-start parent", "exit-start child", "exit parent",
                                                 "exit child"}));
    journal.clear();
    scene->addChild(parent);
    parent->release();
    // Drops the entries of the second entry, so that the last list holds only the removal. It
    // differs from the first removal by the two clean-up entries at its end.
    journal.clear();
    parent->removeFromParent();
    EXPECT_EQ(journal, (std::vector<std::string>{"exit-start parent", "exit-start child", "exit parent",
                                                 "exit child", "cleanup parent", "cleanup child"}));
}

TEST_F(NodeTest, RemovalWithCleanupStopsEverythingWithoutCleanupResumes) {
    for (bool cleanup : {true, false}) {
        // Held because the parent is out of the tree for three frames and is added again
        // afterwards.
        RefPtr<Node> parent(addNode());
        Node* child = addNode(parent.get());
        RefPtr<ProbeAction> a(ProbeAction::create(10));
        child->runAction(a.get());
        int timer = 0;
        child->schedule([&](float) { ++timer; }, "t", 0);
        frames(2);
        parent->removeFromParentAndCleanup(cleanup);
        frames(3);
        scene->addChild(parent.get());
        frames(3);
        // Two frames run before the removal, three while detached and three after the return. With
        // clean-up the count stays at 2; without it the last three are added, which gives 5, and
        // the detached frames never count.
        EXPECT_EQ(a->updates, cleanup ? 2 : 5) << cleanup;
        EXPECT_EQ(timer, cleanup ? 2 : 5) << cleanup;
        // Stops the timer of the second pass, whose function refers to a counter that is about to
        // go out of scope.
        parent->removeFromParent();
    }
}

TEST_F(NodeTest, PointsMapToTheWorld) {
    struct Case {
        const char* what;
        Vec2 position, anchor;
        Size size;
        float scaleX, scaleY, rotation;
        bool ignoreAnchor;
        // The world point is position + (node point - anchor point) * scale. For the scaled case
        // this is 100 + (100 - 50) * 2 = 200 and 100 + (50 - 25) * 3 = 175. With the anchor
        // ignored, the anchor point is added once more: 50 + (0 - 50) * 2 = -50.
        Vec2 nodePoint, worldPoint;
    } cases[] = {
        {"position only", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, false, {0, 0}, {10, 20}},
        {"anchor in the middle", {100, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, false, {0, 0}, {50, 75}},
        {"scaled about the anchor",
         {100, 100},
         {0.5f, 0.5f},
         {100, 50},
         2,
         3,
         0,
         false,
         {100, 50},
         {200, 175}},
        {"mirrored in x", {100, 100}, {0.5f, 0.5f}, {100, 50}, -1, 1, 0, false, {0, 0}, {150, 75}},
        {"rotation is clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {10, 0}, {0, -10}},
        {"ignored anchor places the corner",
         {10, 10},
         {0.5f, 0.5f},
         {100, 50},
         1,
         1,
         0,
         true,
         {0, 0},
         {10, 10}},
        {"ignored anchor still scales about it",
         {0, 0},
         {0.5f, 0.5f},
         {100, 50},
         2,
         2,
         0,
         true,
         {0, 0},
         {-50, -25}},
    };
    for (const Case& c : cases) {
        Node* n = addNode();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        EXPECT_TRUE(n->convertToWorldSpace(c.nodePoint).equals(c.worldPoint)) << c.what;
        // The inverse must lead back to the starting point, which also tests the mirrored and the
        // rotated case in the other direction.
        EXPECT_TRUE(n->convertToNodeSpace(c.worldPoint).equals(c.nodePoint)) << c.what;
        n->removeFromParent();
    }
}

TEST_F(NodeTest, WorldTransformComposesAncestorsAndBoundingBoxIsInParentSpace) {
    Node* board = addNode();
    board->setPosition(40, 100);
    board->setScale(0.5f);
    Node* piece = addNode(board);
    piece->setContentSize(Size(20, 10));
    piece->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    piece->setPosition(100, 100);
    // The board halves the position of the piece and then adds its own: 40 + 100 * 0.5 = 90 and
    // 100 + 100 * 0.5 = 150. The AR variant measures from the anchor, so the size of the piece
    // plays no part.
    EXPECT_TRUE(piece->convertToWorldSpaceAR(Vec2::ZERO).equals({90, 150}));
    EXPECT_TRUE(piece->convertToNodeSpaceAR({90, 150}).equals(Vec2::ZERO));
    // Given in the space of the board, so the board's scale of 0.5 does not show. The middle is at
    // (100, 100), which puts the corner at (90, 95); at scale 2 it moves to (80, 90).
    EXPECT_EQ(piece->getBoundingBox(), Rect(90, 95, 20, 10));
    piece->setScale(2);
    EXPECT_EQ(piece->getBoundingBox(), Rect(80, 90, 40, 20));
}

TEST_F(NodeTest, HitTestNeedsTheNodeShownAndThePointInside) {
    struct Case {
        const char* what;
        // Runs after the node has been given the square from 100 to 150 on both axes. With the
        // parent at scale 2 that square reaches from 200 to 300, so (250, 250) is inside. The
        // cases with the node itself at scale 0 test (100, 100), the spot it shrinks to.
        std::function<void(Node* parent, Node* n)> setup;
        Vec2 point;
        bool hit;
    } cases[] = {
        {"inside", [](Node*, Node*) {}, {110, 110}, true},
        {"on the edge", [](Node*, Node*) {}, {150, 150}, true},
        {"outside", [](Node*, Node*) {}, {151, 110}, false},
        {"invisible", [](Node*, Node* n) { n->setVisible(false); }, {110, 110}, false},
        {"scale 0", [](Node*, Node* n) { n->setScale(0); }, {100, 100}, false},
        {"x scale 0", [](Node*, Node* n) { n->setScaleX(0); }, {100, 100}, false},
        {"invisible ancestor", [](Node* p, Node*) { p->setVisible(false); }, {110, 110}, false},
        {"ancestor at scale 0", [](Node* p, Node*) { p->setScale(0); }, {110, 110}, false},
        {"scaled ancestor moves the area", [](Node* p, Node*) { p->setScale(2); }, {250, 250}, true},
    };
    for (const Case& c : cases) {
        Node* parent = addNode();
        Node* n = addNode(parent);
        n->setContentSize(Size(50, 50));
        n->setPosition(100, 100);
        c.setup(parent, n);
        EXPECT_EQ(n->hitTest(c.point), c.hit) << c.what;
        parent->removeFromParent();
    }
}

TEST_F(NodeTest, OpacityIsAnExactByteAndCascadesOnlyWhenEnabled) {
    Node* parent = addNode();
    Node* child = addNode(parent);
    parent->setOpacity(128);
    child->setOpacity(254);
    EXPECT_EQ(child->getOpacity(), 254);
    EXPECT_EQ(child->getDisplayedOpacity(), 254);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getOpacity(), 254);
    // An integer division that drops the remainder: 254 * 128 / 255 gives 127. The child's own
    // value stays 254; only the displayed one is reduced.
    EXPECT_EQ(child->getDisplayedOpacity(), 254 * 128 / 255);
}

TEST_F(NodeTest, LayersFillTheVisibleAreaAndIgnoreTheirAnchor) {
    director()->setFrameSize(720, 1280);
    Layer* layer = Layer::create();
    // The 720 x 1280 frame brought to a width of 480 is 853.3 high, and the expected height is the
    // next whole number.
    EXPECT_EQ(layer->getContentSize(), Size(480, 854));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    layer->setTouchEnabled(true);
    EXPECT_TRUE(layer->isTouchEnabled());
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 140));
    EXPECT_EQ(dim->getContentSize(), Size(480, 854));
    // The fourth component of the colour becomes the opacity, while getColor() answers only the
    // other three.
    EXPECT_EQ(dim->getOpacity(), 140);
    EXPECT_EQ(dim->getColor(), Color3B::BLACK);
    LayerColor* sized = LayerColor::create(Color4B(10, 20, 30, 40), 100, 50);
    EXPECT_EQ(sized->getContentSize(), Size(100, 50));
    EXPECT_EQ(sized->getColor4B(), Color4B(10, 20, 30, 40));
    EXPECT_STREQ(sized->getDumpType(), "LayerColor");
}
