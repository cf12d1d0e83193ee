// The interactive host's outline of the screen and its answers to touches that do nothing: a
// player in a terminal must find a dialog's buttons, and learn why a press was lost.
#include "app/terminal_view.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/java_side.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/testing/harness.h"
#include "game/shell/modal_layer.h"

using namespace pelmora;
using engine::CommandResult;

namespace {

// A dialog as the game's screens make them: the swallowing backdrop of the modal base, and a
// menu of its own.
class TestDialog : public ModalLayer {
public:
    static TestDialog* create() {
        auto* dialog = new (std::nothrow) TestDialog();
        if (dialog && dialog->init()) {
            dialog->autorelease();
            return dialog;
        }
        delete dialog;
        return nullptr;
    }
    bool init() override {
        ModalStyle style;
        style.backdropOpacity = 150;
        return InitModal(style);
    }
};

class TerminalView : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.boot(engine::HarnessOptions{}));
        java = std::make_unique<JavaSide>(harness);
        table = std::make_unique<CommandTable>(harness, *java);
        scene = engine::Scene::create();
        ASSERT_TRUE(harness.runScene(scene));
    }
    void TearDown() override {
        table.reset();
        java.reset();
        harness.shutdown();
    }

    // A button of `size` at `at` (world = menu space: the menu sits at the origin), counting
    // its presses.
    engine::MenuItem* AddButton(engine::Menu* menu, int tag, engine::Vec2 at, int* presses) {
        engine::MenuItem* item = engine::MenuItem::create([presses](engine::Ref*) { ++*presses; });
        item->setContentSize(engine::Size(80, 80));
        item->setPosition(at);
        menu->addChild(item, 0, tag);
        return item;
    }
    engine::Menu* AddMenu(engine::Node* parent, int tag) {
        engine::Menu* menu = engine::Menu::create();
        menu->setPosition(0, 0);
        parent->addChild(menu, 0, tag);
        return menu;
    }
    engine::Sprite* AddPicture(engine::Node* parent, int tag, engine::Vec2 at, float side = 40) {
        engine::Sprite* sprite = engine::Sprite::create();
        sprite->setContentSize(engine::Size(side, side));
        sprite->setPosition(at);
        parent->addChild(sprite, 0, tag);
        return sprite;
    }
    static std::size_t Lines(const std::string& text) {
        std::size_t n = 0;
        for (char c : text) n += c == '\n';
        return n;
    }

    engine::Harness harness;
    std::unique_ptr<JavaSide> java;
    std::unique_ptr<CommandTable> table;
    engine::Scene* scene = nullptr;
};

// Under a dialog lie a board's worth of nodes that each say something (so that none merge):
// the dialog still comes first with every button, and the cut says how much is left out.
TEST_F(TerminalView, TheTopmostDialogComesFirstAndWholeAndTheCutIsCounted) {
    engine::Node* board = engine::Node::create();
    scene->addChild(board, 0, 88);
    for (int i = 0; i < 80; ++i) {
        engine::Label* label = engine::Label::create();
        label->setString("cell " + std::to_string(i));
        label->setPosition(20 + (i % 8) * 50, 100 + (i / 8) * 50);
        board->addChild(label, 0, 1000 + i);
    }
    int presses = 0;
    TestDialog* lower = TestDialog::create();
    lower->OpenOn(board, 10, 101);
    AddButton(AddMenu(lower, 1), 1, {100, 300}, &presses);
    TestDialog* dialog = TestDialog::create();
    dialog->OpenOn(board, 20, 102);
    engine::Menu* menu = AddMenu(dialog, 1);
    for (int b = 1; b <= 3; ++b) AddButton(menu, b, {100.f * b, 400}, &presses);
    harness.step(1);

    const std::string text = renderScreenText(scene, 30);
    EXPECT_EQ(text.rfind("[dialog 88/102", 0), 0u) << text;
    for (const char* path : {"88/102/1/1  MenuItem", "88/102/1/2  MenuItem", "88/102/1/3  MenuItem"})
        EXPECT_NE(text.find(path), std::string::npos) << path << "\n" << text;
    EXPECT_LT(text.find("88/102/1/3"), text.find("[under the dialog]")) << text;
    EXPECT_NE(text.find("88/102  (the dialog shown above)"), std::string::npos) << text;
    EXPECT_LE(Lines(text), 30u) << text;
    // Every line of the outline is either shown or counted.
    const std::size_t at = text.find("  ... ");
    ASSERT_NE(at, std::string::npos) << text;
    const std::size_t leftOut = std::stoul(text.substr(at + 6));
    const std::string whole = renderScreenText(scene, 1000);
    const std::size_t shownUnder = Lines(text.substr(text.find("[under the dialog]"))) - 2;
    const std::size_t wholeUnder = Lines(whole.substr(whole.find("[under the dialog]"))) - 1;
    EXPECT_EQ(shownUnder + leftOut, wholeUnder) << text << "\n----\n" << whole;
    EXPECT_EQ(whole.find("  ... "), std::string::npos) << whole;
    // The dialog under the top one is part of what lies under it.
    EXPECT_GT(whole.find("88/101/1/1  MenuItem"), whole.find("[under the dialog]")) << whole;
}

TEST_F(TerminalView, NodesAPlayerCannotSeeAreNotListed) {
    engine::Node* layer = engine::Node::create();
    scene->addChild(layer, 0, 5);
    struct Case {
        int tag;
        const char* name;
        void (*hide)(engine::Node*);
    } cases[] = {
        {1, "invisible", [](engine::Node* n) { n->setVisible(false); }},
        {2, "at scale 0", [](engine::Node* n) { n->setScale(0); }},
        {3, "at scale 0 across", [](engine::Node* n) { n->setScaleX(0); }},
        {4, "at opacity 0", [](engine::Node* n) { n->setOpacity(0); }},
        {5, "off the screen to the left", [](engine::Node* n) { n->setPosition(-200, 300); }},
        {6, "above the screen", [](engine::Node* n) { n->setPosition(200, 2000); }},
    };
    for (const Case& c : cases) {
        engine::Sprite* sprite = AddPicture(layer, c.tag, {200, 300});
        // What an unseen node holds is not seen either, when it is hidden with it.
        engine::Label* inside = engine::Label::create();
        inside->setString(std::string("inside ") + c.name);
        sprite->addChild(inside, 0, 1);
        c.hide(sprite);
    }
    engine::Node* hiddenHolder = engine::Node::create();
    hiddenHolder->setVisible(false);
    layer->addChild(hiddenHolder, 0, 7);
    AddPicture(hiddenHolder, 1, {200, 300});
    AddPicture(layer, 8, {200, 300});  // seen

    const std::string text = renderScreenText(scene, 100);
    for (const Case& c : cases) {
        EXPECT_EQ(text.find("5/" + std::to_string(c.tag) + "  "), std::string::npos) << c.name << "\n"
                                                                                     << text;
        // What is hidden hides its subtree; opacity and place are each node's own.
        if (c.tag <= 3) {
            EXPECT_EQ(text.find(std::string("inside ") + c.name), std::string::npos) << c.name << "\n"
                                                                                     << text;
        }
    }
    EXPECT_EQ(text.find("5/7"), std::string::npos) << text;
    EXPECT_NE(text.find("5/8  Sprite"), std::string::npos) << text;
}

TEST_F(TerminalView, AlikePlainSiblingsAreOneLineAndButtonsNeverMerge) {
    engine::Node* board = engine::Node::create();
    scene->addChild(board, 0, 88);
    for (int i = 0; i < 10; ++i) AddPicture(board, 9000 + i, {30.f + 40 * i, 300});
    int presses = 0;
    engine::Menu* menu = AddMenu(board, 101);
    for (int b = 1; b <= 4; ++b) AddButton(menu, b, {60.f * b, 500}, &presses);

    const std::string text = renderScreenText(scene, 100);
    EXPECT_NE(text.find("88/9000  Sprite"), std::string::npos) << text;
    EXPECT_NE(text.find("(and 9 more Sprite alike: 88/9001 .. 88/9009)"), std::string::npos) << text;
    EXPECT_EQ(text.find("88/9005"), std::string::npos) << text;
    for (int b = 1; b <= 4; ++b)
        EXPECT_NE(text.find("88/101/" + std::to_string(b) + "  MenuItem"), std::string::npos) << text;
}

// Each way a press or a tap does nothing is an error that says why; a press that reaches its
// button is none.
TEST_F(TerminalView, PressAndTapSayWhyATouchDidNothing) {
    engine::Node* board = engine::Node::create();
    scene->addChild(board, 0, 88);
    int presses = 0;
    engine::Menu* hud = AddMenu(board, 101);
    AddButton(hud, 1, {100, 100}, &presses);
    AddButton(hud, 2, {240, 900}, &presses);  // above the screen
    engine::Label* label = engine::Label::create();
    label->setString("Level 3");
    label->setPosition(300, 300);
    board->addChild(label, 0, 5);

    CommandResult r = table->run("press 88/101/1");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(presses, 1);

    struct Case {
        const char* line;
        const char* says;
    } alone[] = {
        {"press 88/101/2", "off the screen"},
        {"press 88/5", "nothing took the touch"},
        {"tap 600 100", "off the screen"},
        {"tap 100 -1", "off the screen"},
    };
    for (const Case& c : alone) {
        r = table->run(c.line);
        EXPECT_FALSE(r.ok) << c.line;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.line << ": " << r.error;
    }
    // Tapping where nothing takes a touch is what a finger may do: no error.
    EXPECT_TRUE(table->run("tap 400 600").ok);
    EXPECT_EQ(presses, 1);

    // A dialog over the button takes the touch; its own button that is switched off leaves the
    // touch to the dialog's backdrop.
    TestDialog* dialog = TestDialog::create();
    dialog->OpenOn(board, 20, 102);
    engine::MenuItem* off = AddButton(AddMenu(dialog, 1), 1, {300, 500}, &presses);
    off->setEnabled(false);
    harness.step(1);
    r = table->run("press 88/101/1");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("the touch went to 88/102 Layer"), std::string::npos) << r.error;
    r = table->run("press 88/102/1/1");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("only the dialog 88/102"), std::string::npos) << r.error;
    off->setEnabled(true);
    EXPECT_TRUE(table->run("press 88/102/1/1").ok);
    EXPECT_EQ(presses, 2);

    // During a scene transition input is dropped.
    engine::Scene* next = engine::Scene::create();
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1, next));
    harness.step(2);
    ASSERT_TRUE(engine::Director::getInstance()->isTransitionRunning());
    for (const char* line : {"tap 100 100", "down 100 100"}) {
        r = table->run(line);
        EXPECT_FALSE(r.ok) << line;
        EXPECT_NE(r.error.find("dropped: a scene transition is running"), std::string::npos)
            << line << ": " << r.error;
    }
    EXPECT_EQ(presses, 2);
}

// A touch still down keeps the next one from beginning.
TEST_F(TerminalView, ATapWhileATouchIsDownSaysSo) {
    ASSERT_TRUE(table->run("down 100 100").ok);
    CommandResult r = table->run("tap 200 200");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("another touch is still down"), std::string::npos) << r.error;
    ASSERT_TRUE(table->run("up 100 100").ok);
    EXPECT_TRUE(table->run("tap 200 200").ok);
}

}  // namespace
