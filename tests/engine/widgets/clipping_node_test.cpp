// Clipping nodes: the stencil is kept outside the children but lives with the clipping node.
#include "engine/scene/clipping_node.h"

#include <gtest/gtest.h>

#include "engine/action/actions_interval.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "widgets_fixture.h"

using namespace engine;
using widgets_test::WidgetsTest;

namespace {

using ClippingNodeTest = WidgetsTest;

TEST_F(ClippingNodeTest, StencilRunsExactlyWhileTheClippingNodeRuns) {
    Node* stencil = Node::create();
    stencil->setTag(666);
    ClippingNode* clip = ClippingNode::create(stencil);
    ASSERT_NE(clip, nullptr);
    RefPtr<ClippingNode> keep(clip);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(LayerColor::create(Color4B(0, 0, 0, 140)), 1);
    // The stencil is not among the children.
    EXPECT_EQ(clip->getChildrenCount(), 1u);
    EXPECT_EQ(clip->getChildByTag(666), nullptr);
    EXPECT_EQ(clip->getStencil(), stencil);

    stencil->runAction(MoveBy::create(1, Vec2(60, 0)));
    frames(10);
    EXPECT_EQ(stencil->getPositionX(), 0);  // not running yet

    scene->addChild(clip, 3);
    EXPECT_TRUE(stencil->isRunning());
    frames(30);
    EXPECT_NEAR(stencil->getPositionX(), 30, 1e-3);

    // Holes added and removed at run time run with it as well.
    Sprite* hole = Sprite::create("Board.png");
    stencil->addChild(hole);
    EXPECT_TRUE(hole->isRunning());
    stencil->removeAllChildren();

    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_EQ(stencil->getNumberOfRunningActions(), 0u);  // cleaned up with it
}

TEST_F(ClippingNodeTest, StencilSetLaterEntersAtOnceAndTheOldOneLeaves) {
    ClippingNode* clip = ClippingNode::create();
    scene->addChild(clip);
    Node* first = Node::create();
    clip->setStencil(first);
    EXPECT_TRUE(first->isRunning());
    Node* second = Node::create();
    RefPtr<Node> keepFirst(first);
    clip->setStencil(second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    // A node with a parent cannot be a stencil.
    Node* child = Node::create();
    scene->addChild(child);
    clip->setStencil(child);
    EXPECT_EQ(clip->getStencil(), second);
}

TEST_F(ClippingNodeTest, DumpShowsTheStencilAndFlags) {
    Sprite* hole = Sprite::create("Board.png");
    hole->setPosition(10, 20);
    ClippingNode* clip = ClippingNode::create(hole);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    DumpFields fields;
    clip->appendDumpFields(fields);
    EXPECT_EQ(fields, (DumpFields{{"inverted", "true"},
                                  {"alphaThreshold", "0.5"},
                                  {"stencil",
                                   "{\"type\":\"Sprite\",\"tag\":-1,\"name\":\"Board.png\",\"pos\":[10,20],"
                                   "\"children\":[]}"}}));
}

}  // namespace
