// Text fields and the modelled keyboard: attach and detach with the delegate's refusals,
// switching fields, forced detach when a field goes, typing, deleting and secure entry.
#include "engine/scene/text_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/scene/ime.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// Records every question and answers with the refusals it was given.
class Answers : public TextFieldDelegate {
public:
    bool onTextFieldAttachWithIME(TextField* f) override {
        calls.push_back("attach " + f->getName());
        return refuseAttach;
    }
    bool onTextFieldDetachWithIME(TextField* f) override {
        calls.push_back("detach " + f->getName());
        return refuseDetach;
    }
    bool onTextFieldInsertText(TextField* f, const char* text, std::size_t len) override {
        calls.push_back("insert " + std::string(text, len) + " after " + f->getString());
        return refuseInsert;
    }
    bool onTextFieldDeleteBackward(TextField* f, const char* text, std::size_t len) override {
        calls.push_back("delete " + std::string(text, len));
        return refuseDelete;
    }
    bool refuseAttach = false, refuseDetach = false, refuseInsert = false, refuseDelete = false;
    std::vector<std::string> calls;
};

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        InputMethod::instance().dismiss();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        a_ = makeField("a", &da_);
        b_ = makeField("b", &db_);
    }
    void TearDown() override {
        InputMethod::instance().dismiss();
        Director::getInstance()->reset();
    }
    TextField* makeField(const std::string& name, TextFieldDelegate* d) {
        TextField* f = TextField::create();
        f->setName(name);
        f->setDelegate(d);
        scene_->addChild(f);
        return f;
    }
    static InputMethod& ime() { return InputMethod::instance(); }

    Scene* scene_ = nullptr;
    Answers da_, db_;
    TextField* a_ = nullptr;
    TextField* b_ = nullptr;
};

TEST_F(TextFieldTest, DefaultsOfASystemFontField) {
    TextField* f = TextField::create();
    EXPECT_EQ(f->getPlaceHolder(), "");
    EXPECT_EQ(f->getFontName(), "Helvetica");
    EXPECT_EQ(f->getFontSize(), 18);
    EXPECT_EQ(f->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_EQ(f->getTextColor(), Color4B::BLACK);
    EXPECT_EQ(f->getString(), "");
    EXPECT_FALSE(f->isAttachedWithIME());

    TextField* g = TextField::textFieldWithPlaceHolder("name", "Arial", 24);
    EXPECT_EQ(g->getDisplayText(), "name");
    EXPECT_EQ(g->getFontName(), "Arial");
    EXPECT_EQ(g->getFontSize(), 24);
}

TEST_F(TextFieldTest, AttachAndDetachAskTheDelegate) {
    struct Case {
        bool refuseAttach, refuseDetach;
        bool attached, detached;
    } cases[] = {
        {false, false, true, true},
        {true, false, false, false},
        {false, true, true, false},
    };
    for (const Case& c : cases) {
        ime().dismiss();
        da_ = Answers();
        da_.refuseAttach = c.refuseAttach;
        da_.refuseDetach = c.refuseDetach;
        EXPECT_EQ(a_->attachWithIME(), c.attached);
        EXPECT_EQ(a_->isAttachedWithIME(), c.attached);
        EXPECT_EQ(a_->detachWithIME(), c.detached);
        EXPECT_EQ(a_->isAttachedWithIME(), c.attached && !c.detached);
        std::vector<std::string> asked{"attach a"};
        if (c.attached) asked.push_back("detach a");
        EXPECT_EQ(da_.calls, asked);
    }
}

TEST_F(TextFieldTest, AttachingTwiceAsksOnceAndDetachingAFreeFieldDoesNothing) {
    EXPECT_TRUE(a_->attachWithIME());
    EXPECT_TRUE(a_->attachWithIME());
    EXPECT_FALSE(b_->detachWithIME());
    EXPECT_EQ(da_.calls, std::vector<std::string>{"attach a"});
    EXPECT_TRUE(db_.calls.empty());
}

TEST_F(TextFieldTest, SwitchingFieldsAsksTheCurrentOneFirst) {
    struct Case {
        const char* what;
        bool aRefusesDetach, bRefusesAttach;
        bool bGetsIt;
        std::vector<std::string> aCalls, bCalls;
    } cases[] = {
        {"both agree", false, false, true, {"attach a", "detach a"}, {"attach b"}},
        {"the current one refuses", true, false, false, {"attach a", "detach a"}, {}},
        {"the new one refuses", false, true, false, {"attach a", "detach a"}, {"attach b"}},
    };
    for (const Case& c : cases) {
        ime().dismiss();
        da_ = Answers();
        db_ = Answers();
        da_.refuseDetach = c.aRefusesDetach;
        db_.refuseAttach = c.bRefusesAttach;
        ASSERT_TRUE(a_->attachWithIME());
        bool switched = b_->attachWithIME();
        EXPECT_EQ(switched, c.bGetsIt) << c.what;
        EXPECT_EQ(ime().getAttachedField(), c.bGetsIt ? b_ : a_) << c.what;
        EXPECT_EQ(da_.calls, c.aCalls) << c.what;
        EXPECT_EQ(db_.calls, c.bCalls) << c.what;
    }
}

TEST_F(TextFieldTest, AFieldThatLeavesOrDiesLosesTheKeyboardWithoutBeingAsked) {
    da_.refuseDetach = true;
    ASSERT_TRUE(a_->attachWithIME());
    a_->removeFromParent();
    EXPECT_EQ(ime().getAttachedField(), nullptr);
    EXPECT_EQ(da_.calls, std::vector<std::string>{"attach a"});

    // A field that never entered a scene detaches when it is destroyed.
    TextField* loose = TextField::create();
    Answers dl;
    dl.refuseDetach = true;
    loose->setDelegate(&dl);
    ASSERT_TRUE(loose->attachWithIME());
    Director::getInstance()->mainLoop(1.0f / 60);  // the pool frees it
    EXPECT_EQ(ime().getAttachedField(), nullptr);
    EXPECT_FALSE(ime().insertText("x"));
}

TEST_F(TextFieldTest, TypedTextGoesToTheAttachedFieldInOneInsertion) {
    a_->setString("ab");
    ASSERT_TRUE(a_->attachWithIME());
    EXPECT_TRUE(ime().insertText("cd"));
    EXPECT_EQ(a_->getString(), "abcd");
    EXPECT_EQ(b_->getString(), "");
    EXPECT_EQ(da_.calls.back(), "insert cd after ab");

    da_.refuseInsert = true;
    ime().insertText("ef");
    EXPECT_EQ(a_->getString(), "abcd");

    ime().dismiss();
    EXPECT_FALSE(ime().insertText("gh"));
    EXPECT_EQ(a_->getString(), "abcd");
}

TEST_F(TextFieldTest, TypingCharacterByCharacterInsertsEachOnItsOwn) {
    ASSERT_TRUE(a_->attachWithIME());
    EXPECT_TRUE(ime().typeCharacters("x\xC3\xA9\ny"));
    EXPECT_EQ(a_->getString(), "x\xC3\xA9");
    EXPECT_FALSE(a_->isAttachedWithIME()) << "the line break was the return key";
    EXPECT_EQ(da_.calls, (std::vector<std::string>{"attach a", "insert x after ", "insert \xC3\xA9 after x",
                                                   "detach a"}));
}

TEST_F(TextFieldTest, ALineBreakIsTheReturnKey) {
    struct Case {
        const char* what;
        std::string typed;
        bool refuseDetach;
        std::string text;
        bool attached;
    } cases[] = {
        {"return detaches, the rest is lost", "ab\ncd", false, "ab", false},
        {"a refused return keeps typing", "ab\ncd", true, "abcd", true},
        {"return alone", "\n", false, "", false},
    };
    for (const Case& c : cases) {
        ime().dismiss();
        a_->setString("");
        da_ = Answers();
        da_.refuseDetach = c.refuseDetach;
        ASSERT_TRUE(a_->attachWithIME());
        ime().insertText(c.typed);
        EXPECT_EQ(a_->getString(), c.text) << c.what;
        EXPECT_EQ(a_->isAttachedWithIME(), c.attached) << c.what;
    }
}

TEST_F(TextFieldTest, DeleteBackwardRemovesOneCharacter) {
    ASSERT_TRUE(a_->attachWithIME());
    a_->setString("a\xC3\xA9");  // "a" and a two-byte character
    EXPECT_TRUE(ime().deleteBackward());
    EXPECT_EQ(a_->getString(), "a");
    EXPECT_EQ(da_.calls.back(), "delete \xC3\xA9");
    da_.refuseDelete = true;
    ime().deleteBackward();
    EXPECT_EQ(a_->getString(), "a");
    da_.refuseDelete = false;
    ime().deleteBackward();
    EXPECT_EQ(a_->getString(), "");
    EXPECT_FALSE(a_->deleteBackward());  // nothing left: the delegate is not asked
    EXPECT_EQ(da_.calls.back(), "delete a");
}

TEST_F(TextFieldTest, DisplayShowsPlaceholderMaskAndCursor) {
    struct Case {
        std::string placeholder, text;
        bool secure, attached, cursor;
        std::string shown;
    } cases[] = {
        {"tap here", "", false, false, true, "tap here"},
        {"tap here", "", false, true, true, "tap here|"},
        {"", "", false, true, true, "|"},
        {"", "pass", true, false, true, "****"},
        {"", "p\xC3\xA9", true, true, true, "**|"},
        {"", "name", false, true, false, "name"},
    };
    for (const Case& c : cases) {
        ime().dismiss();
        a_->setPlaceHolder(c.placeholder);
        a_->setString(c.text);
        a_->setSecureTextEntry(c.secure);
        a_->setCursorEnabled(c.cursor);
        if (c.attached) {
            ASSERT_TRUE(a_->attachWithIME());
        }
        EXPECT_EQ(a_->getDisplayText(), c.shown);
        EXPECT_EQ(a_->getString(), c.text) << "the real text is kept";
    }
}

TEST_F(TextFieldTest, DumpShowsTheDisplayedTextAndTheKeyboard) {
    a_->setSecureTextEntry(true);
    a_->setString("ab\"c");
    ASSERT_TRUE(a_->attachWithIME());
    DumpFields fields;
    a_->appendDumpFields(fields);
    EXPECT_EQ(a_->getDumpType(), std::string("TextField"));
    EXPECT_EQ(fields, (DumpFields{{"text", "\"****|\""}, {"attached", "true"}}));
    b_->setString("say \"hi\"");
    fields.clear();
    b_->appendDumpFields(fields);
    EXPECT_EQ(fields, (DumpFields{{"text", "\"say \\\"hi\\\"\""}, {"attached", "false"}}));
}

// The sign-in panels' rule: the delegate records the text from before each insertion and
// refuses to let any field go while that text is longer than 34 bytes.
class LongInputPanel : public TextFieldDelegate {
public:
    bool onTextFieldDetachWithIME(TextField*) override { return lastInput.size() > 34; }
    bool onTextFieldInsertText(TextField* sender, const char*, std::size_t) override {
        lastInput = sender->getString();
        return false;
    }
    std::string lastInput;
};

TEST_F(TextFieldTest, DelegateSeesTheTextFromBeforeEachInsertion) {
    for (std::size_t before : {34u, 35u}) {
        ime().dismiss();
        LongInputPanel panel;
        a_->setDelegate(&panel);
        a_->setString("");
        ASSERT_TRUE(a_->attachWithIME());
        ime().insertText(std::string(before, 'x'));
        ime().insertText("y");
        EXPECT_EQ(panel.lastInput.size(), before);
        EXPECT_EQ(a_->detachWithIME(), before <= 34) << before;
    }
}

}  // namespace
