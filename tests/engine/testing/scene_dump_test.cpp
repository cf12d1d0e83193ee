/*
 * Builds small node trees under a running scene, turns them into JSON text with dumpNodeTree, and
 * reads the parsed result back field by field. ProbeNode feeds its name, text and raw extra field
 * into the dump through the dump hooks. The last test takes the opposite direction and finds nodes
 * from a path of tags. The Director singleton is shared by the tests, so the fixture resets it on
 * both sides of each one.
 */
#include "engine/testing/scene_dump.h"

#include <gtest/gtest.h>

#include "engine/action/actions_interval.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "engine/testing/tag_path.h"
#include "testing_support.h"

using namespace engine;
using testing_test::parseJson;
using testing_test::ProbeNode;

namespace {

// The scene pointer is borrowed: the fixture hands the scene to the Director and never releases it
// itself, so it must not be used after TearDown has reset the Director.
class SceneDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::getInstance()->reset(); }
    Scene* scene = nullptr;
};

TEST_F(SceneDumpTest, NodeCarriesEveryField) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    scene->addChild(parent, 3, 22);
    ProbeNode* child = ProbeNode::create("Fruit_1.png", "Level 7");
    child->setPosition(10, 5);
    child->setContentSize(Size(40, 30));
    child->setScale(0.5f, 1.5f);
    child->setRotation(90);
    child->setOpacity(128);
    child->setVisible(false);
    Action* delay = DelayTime::create(5);
    delay->setTag(111);
    // The action starts before the child has a parent, and no frame is run before the dump, so the
    // 5 second delay is still listed under its tag 111.
    child->runAction(delay);
    parent->addChild(child, -1, 7);

    auto doc = parseJson(dumpNodeTree(scene));
    ASSERT_FALSE(doc.HasParseError());
    // p and c are references into doc, so doc has to outlive them. The index operator asserts on a
    // missing member, so a dropped field stops the test here.
    const auto& p = doc["children"][0];
    EXPECT_STREQ(p["type"].GetString(), "Node");
    EXPECT_EQ(p["tag"].GetInt(), 22);
    EXPECT_EQ(p["z"].GetInt(), 3);
    const auto& c = p["children"][0];
    EXPECT_STREQ(c["type"].GetString(), "Probe");
    EXPECT_EQ(c["tag"].GetInt(), 7);
    EXPECT_EQ(c["z"].GetInt(), -1);
    EXPECT_STREQ(c["name"].GetString(), "Fruit_1.png");
    EXPECT_STREQ(c["text"].GetString(), "Level 7");
    EXPECT_EQ(c["pos"][0].GetDouble(), 10);
    EXPECT_EQ(c["pos"][1].GetDouble(), 5);
    // The parent's scale of 2 applies to the child's offset.
    EXPECT_EQ(c["world"][0].GetDouble(), 120);
    // World y is 200 + 2 * 5 = 210, just as x is 100 + 2 * 10 = 120. The child's own scale and
    // rotation do not shift its position.
    EXPECT_EQ(c["world"][1].GetDouble(), 210);
    EXPECT_EQ(c["size"][0].GetDouble(), 40);
    EXPECT_EQ(c["size"][1].GetDouble(), 30);
    EXPECT_DOUBLE_EQ(c["scale"][0].GetDouble(), 0.5);
    EXPECT_DOUBLE_EQ(c["scale"][1].GetDouble(), 1.5);
    EXPECT_EQ(c["rotation"].GetDouble(), 90);
    EXPECT_EQ(c["opacity"].GetInt(), 128);
    EXPECT_FALSE(c["visible"].GetBool());
    ASSERT_EQ(c["actions"].Size(), 1u);
    EXPECT_EQ(c["actions"][0].GetInt(), 111);
    // A leaf still carries a children array, so a reader can loop over it without testing for the
    // key.
    EXPECT_TRUE(c["children"].IsArray());
}

// Order is by z first, then by order of adding. Tag 2 at z -2 comes first, and tags 1 and 3, both
// at z 5, keep the order in which they were added.
TEST_F(SceneDumpTest, ChildrenInDrawingOrder) {
    scene->addChild(ProbeNode::create("a"), 5, 1);
    scene->addChild(ProbeNode::create("b"), -2, 2);
    scene->addChild(ProbeNode::create("c"), 5, 3);
    auto doc = parseJson(dumpNodeTree(scene));
    ASSERT_EQ(doc["children"].Size(), 3u);
    EXPECT_EQ(doc["children"][0]["tag"].GetInt(), 2);
    EXPECT_EQ(doc["children"][1]["tag"].GetInt(), 1);
    EXPECT_EQ(doc["children"][2]["tag"].GetInt(), 3);
}

TEST_F(SceneDumpTest, FaultyFieldStaysValidJson) {
    ProbeNode* n = ProbeNode::create("x");
    // ProbeNode passes raw_ on without quotes, so this text would break the whole document if it
    // were copied in as it is. The dump has to deliver it as a string instead.
    n->raw_ = "{not json";
    scene->addChild(n);
    auto doc = parseJson(dumpNodeTree(scene));
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_STREQ(doc["children"][0]["extra"].GetString(), "{not json");
}

TEST_F(SceneDumpTest, NullRootIsNull) {
    EXPECT_EQ(dumpNodeTree(nullptr), "null");
}

TEST_F(SceneDumpTest, TagPaths) {
    Node* a = Node::create();
    scene->addChild(a, 0, 22);
    Node* b = Node::create();
    a->addChild(b, 0, 7);
    Node* first = Node::create();
    Node* second = Node::create();
    // Same tag twice: the first added wins even when drawn later.
    b->addChild(first, 9, 1);
    b->addChild(second, 0, 1);
    // A null errorPart marks a lookup that must succeed. A well-formed path that leads nowhere is
    // reported with the full path, while an empty step or a non-number is reported as bad.
    struct Case {
        const char* path;
        Node* expected;
        const char* errorPart;
    } cases[] = {
        {"22", a, nullptr},
        {"22/7", b, nullptr},
        {"22/7/1", first, nullptr},
        {"22/8", nullptr, "22/8"},
        {"22/7/1/4", nullptr, "22/7/1/4"},
        {"", nullptr, "bad tag path"},
        {"22//1", nullptr, "bad"},
        {"22/x", nullptr, "bad"},
        {"22/7/", nullptr, "bad"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(findByTagPath(scene, c.path, &error), c.expected) << c.path;
        if (c.errorPart) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.path << ": " << error;
        }
    }
    // The error argument may be left out, and a null root finds nothing. Negative tags are legal
    // in a path.
    EXPECT_EQ(findByTagPath(nullptr, "1"), nullptr);
    EXPECT_EQ(parseTagPath("-1/3"), (std::vector<int>{-1, 3}));
}

}  // namespace
