// The base of the modal screens, driven through the engine's test host: what it keeps from the
// screens below, its backdrop, its motions, the back key, and the call-back to its opener from
// a screen that has just removed itself.
#include "game/shell/modal_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

// The opener finds the dialog by this tag, which is how the tests see whether it is still
// attached.
constexpr int kDialogTag = 102;

// What the test screen asks of its opener.
class AnswerCalls {
public:
    virtual void Answered(int choice) = 0;

protected:
    // Protected and not virtual: nobody can delete an opener through this interface. Its life
    // belongs to the reference count of the node.
    ~AnswerCalls() = default;
};

class Opener : public Node, public AnswerCalls {
public:
    static Opener* create() {
        // After autorelease the new node needs an owner, so the caller has to add it to a parent
        // or hold a reference before the frame ends.
        auto* opener = new Opener();
        opener->init();
        opener->autorelease();
        return opener;
    }
    void Answered(int choice) override {
        answers.push_back(choice);
        // Recorded at the moment of the call: false means that the dialog had left the opener
        // before it answered.
        dialogStillUp.push_back(getChildByTag(kDialogTag) != nullptr);
    }
    std::vector<int> answers;
    std::vector<bool> dialogStillUp;
};

// A screen with one button in the middle that answers 1; the back key answers -1 after the
// exit motion, when `backCloses`.
class AnswerDialog : public ModalDialog<AnswerCalls> {
public:
    static AnswerDialog* create(OpenerLink<AnswerCalls> opener, const ModalStyle& style,
                                bool backCloses = false) {
        auto* made = new (std::nothrow) AnswerDialog();
        if (made) {
            // init() reads the style, so it has to be set before CreateFor takes over. The
            // allocation does not throw, and a null pointer is passed on to CreateFor.
            made->style_ = style;
            made->backCloses_ = backCloses;
        }
        return CreateFor(made, std::move(opener));
    }
    bool init() override {
        if (!InitModal(style_)) return false;
        const Size visible = Director::getInstance()->getVisibleSize();
        panel = Node::create();
        panel->setPosition(visible.width / 2, visible.height / 2);
        addChild(panel, 0);
        // Names the node that the pop motion scales, so that the dialog itself keeps its size.
        SetPanel(panel);
        button = MenuItem::create([this](Ref*) { Choose(1); });
        button->setContentSize(Size(120, 60));
        button->setPosition(visible.width / 2, visible.height / 2);
        Menu* menu = Menu::create(button);
        // With the menu at the origin, the button's position counts from the corner of the dialog,
        // and the button lies in the middle of the visible area.
        menu->setPosition(0, 0);
        addChild(menu, 1);
        return true;
    }
    void Choose(int choice) {
        // LeaveThen takes the screen off its parent first and then runs the call-back, which still
        // uses members of this object. Opener() gives null once the opener is gone, so it is asked
        // at this late point and checked.
        LeaveThen([this, choice] {
            leftBeforeAnswer = getParent() == nullptr;
            if (AnswerCalls* opener = Opener()) opener->Answered(choice);
        });
    }

    Node* panel = nullptr;
    MenuItem* button = nullptr;
    bool leftBeforeAnswer = false;

protected:
    void OnBackKey() override {
        if (!backCloses_) return;
        // The screen stays on its opener while the exit runs. It leaves in the call-back at the
        // end, and only then does the answer go out.
        PlayExit([this] {
            LeaveThen([this] {
                if (AnswerCalls* opener = Opener()) opener->Answered(-1);
            });
        });
    }

private:
    ModalStyle style_;
    bool backCloses_ = false;
};

class ModalLayerTest : public ::testing::Test {
protected:
    void Boot(Size frame = Size(720, 1280)) {
        HarnessOptions options;
        options.frameSize = frame;
        // An ASSERT in a helper ends the helper but not the test that called it; the test goes on
        // and fails at its own checks.
        ASSERT_TRUE(harness_.boot(options));
        scene_ = Scene::create();
        ASSERT_TRUE(harness_.runScene(scene_));
        opener_ = Opener::create();
        scene_->addChild(opener_, 0);
    }
    // Tests that boot once per case have already shut the harness down at the end of their loop,
    // so this can be the second shutdown in a row.
    void TearDown() override { harness_.shutdown(); }

    // Opens a screen on the opener and runs a frame, after which the opener is its only owner.
    AnswerDialog* Open(const ModalStyle& style, bool backCloses = false) {
        AnswerDialog* dialog = AnswerDialog::create(opener_, style, backCloses);
        if (!dialog) return nullptr;
        dialog->OpenOn(opener_, 5, kDialogTag);
        harness_.step();
        return dialog;
    }

    Harness harness_;
    Scene* scene_ = nullptr;
    Opener* opener_ = nullptr;
};

}  // namespace

TEST_F(ModalLayerTest, KeepsTouchesFromTheScreenBelowButItsButtonsTakeTheirs) {
    struct Case {
        bool swallow;
        int belowTouches;
    } cases[] = {{true, 0}, {false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swallow);
        Boot();
        int below = 0;
        auto* listener = EventListenerTouchOneByOne::create();
        // The comma expression counts the touch and then claims it.
        listener->onTouchBegan = [&below](Touch*, Event*) { return ++below, true; };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                              opener_);

        ModalStyle style;
        style.swallowTouches = c.swallow;
        AnswerDialog* dialog = Open(style);
        ASSERT_NE(dialog, nullptr);
        // The button is 120 by 60 around the centre, so this point is well outside it. The tap
        // must not close the dialog either.
        harness_.tap(Vec2(20, 20));  // beside the button
        EXPECT_EQ(below, c.belowTouches);
        EXPECT_EQ(dialog->getParent(), opener_);

        ASSERT_TRUE(harness_.tapNode(dialog->button));
        EXPECT_EQ(opener_->answers, std::vector<int>{1});
        // The button takes its own touch in both cases: without swallowing, the count stays at the
        // 1 from the first tap.
        EXPECT_EQ(below, c.belowTouches);
        harness_.shutdown();
    }
}

TEST_F(ModalLayerTest, TheBackdropCoversTheVisibleAreaOnEveryScreenShape) {
    const Size frames[] = {{720, 1280}, {1080, 2400}, {1536, 2048}, {1280, 720}};
    for (const Size& frame : frames) {
        SCOPED_TRACE(std::to_string(frame.width) + "x" + std::to_string(frame.height));
        Boot(frame);
        ModalStyle style;
        style.backdropOpacity = 150;
        style.backdropFadeIn = 0.5f;
        AnswerDialog* dialog = Open(style);
        ASSERT_NE(dialog, nullptr);
        Node* dark = dialog->Backdrop();
        ASSERT_NE(dark, nullptr);
        ASSERT_NE(dynamic_cast<LayerColor*>(dark), nullptr);
        const Size visible = harness_.visibleSize();
        // Both corners are turned into world coordinates, because the visible area is measured
        // there. The backdrop may reach beyond the edges, which is why the checks are not for
        // equality.
        const Vec2 low = dark->convertToWorldSpace(Vec2(0, 0));
        const Vec2 high =
            dark->convertToWorldSpace(Vec2(dark->getContentSize().width, dark->getContentSize().height));
        EXPECT_LE(low.x, 0);
        EXPECT_LE(low.y, 0);
        EXPECT_GE(high.x, visible.width);
        EXPECT_GE(high.y, visible.height);
        // Drawn under everything else of the screen.
        for (Node* child : dialog->getChildren()) {
            if (child != dark) {
                EXPECT_GT(child->getLocalZOrder(), dark->getLocalZOrder());
            }
        }

        // One frame has run in Open(), so the fade has begun but is not finished. After the full
        // 0.5 seconds it must stand at exactly the opacity of the style.
        EXPECT_LT(dark->getOpacity(), 150);
        harness_.wait(0.5);
        EXPECT_EQ(dark->getOpacity(), 150);
        harness_.shutdown();
    }
}

TEST_F(ModalLayerTest, AScreenWithoutBackdropOpacityHasNone) {
    Boot();
    AnswerDialog* dialog = Open(ModalStyle{});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Backdrop(), nullptr);
}

TEST_F(ModalLayerTest, TheEntrancesEndAtHome) {
    Boot();
    const float width = harness_.visibleSize().width;
    {
        ModalStyle style;
        style.entrance = ModalStyle::Entrance::SlideFromLeft;
        // Created directly and not through Open(), which runs a frame and would move the dialog
        // off its starting position before it is checked.
        AnswerDialog* dialog = AnswerDialog::create(opener_, style);
        ASSERT_NE(dialog, nullptr);
        dialog->OpenOn(opener_, 5, kDialogTag);
        EXPECT_EQ(dialog->getPosition(), Vec2(-width, 0));
        harness_.wait(0.35);
        // The slide runs past its goal: after 0.35 seconds the dialog is 30 to the right of home,
        // and it comes back to 0 by 0.5 seconds.
        EXPECT_NEAR(dialog->getPositionX(), 30, 0.5);
        harness_.wait(0.15);
        EXPECT_EQ(dialog->getPosition(), Vec2(0, 0));
        // Leaving without a call-back just removes the dialog, so that the next block finds the
        // opener without one.
        dialog->LeaveThen();
    }
    {
        ModalStyle style;
        style.entrance = ModalStyle::Entrance::Pop;
        AnswerDialog* dialog = AnswerDialog::create(opener_, style);
        ASSERT_NE(dialog, nullptr);
        dialog->OpenOn(opener_, 5, kDialogTag);
        EXPECT_EQ(dialog->getPosition(), Vec2(0, 0));
        // The pop starts the panel at 0.7 while the dialog stays at 1, so a backdrop would keep
        // covering the whole screen.
        EXPECT_FLOAT_EQ(dialog->panel->getScale(), 0.7f);
        EXPECT_FLOAT_EQ(dialog->getScale(), 1.0f);
        harness_.wait(0.3);
        EXPECT_FLOAT_EQ(dialog->panel->getScale(), 1.0f);
    }
}

TEST_F(ModalLayerTest, TheBackKeyClosesAScreenThatClosesOnItAfterItsExit) {
    struct Case {
        ModalStyle::Exit exit;
        double seconds;  // of the exit motion
    } cases[] = {{ModalStyle::Exit::None, 0}, {ModalStyle::Exit::Pop, 0.31}, {ModalStyle::Exit::Rise, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.exit));
        Boot();
        ModalStyle style;
        style.exit = c.exit;
        style.backdropOpacity = 120;
        AnswerDialog* dialog = Open(style, true);
        ASSERT_NE(dialog, nullptr);
        Node* dark = dialog->Backdrop();
        // Without an exit motion the dialog has to be gone and the answer given as soon as this
        // returns. With one, the next frame still finds it on the opener.
        harness_.back();
        if (c.seconds > 0) {
            harness_.step();
            EXPECT_EQ(opener_->getChildByTag(kDialogTag), dialog);
            EXPECT_LT(dark->getOpacity(), 120);  // the backdrop fades out with the exit
            harness_.wait(c.seconds);
        }
        EXPECT_EQ(opener_->getChildByTag(kDialogTag), nullptr);
        // Exactly one answer is expected, given after the dialog was removed.
        EXPECT_EQ(opener_->answers, std::vector<int>{-1});
        EXPECT_EQ(opener_->dialogStillUp, std::vector<bool>{false});
        harness_.shutdown();
    }
}

TEST_F(ModalLayerTest, AScreenThatDoesNothingOnTheBackKeyStaysUp) {
    Boot();
    AnswerDialog* dialog = Open(ModalStyle{});
    ASSERT_NE(dialog, nullptr);
    harness_.back();
    // As long as the slowest exit above, so a close that was merely delayed would show as well.
    harness_.wait(1);
    EXPECT_EQ(opener_->getChildByTag(kDialogTag), dialog);
    EXPECT_TRUE(opener_->answers.empty());
}

// The opener holds the only reference: the screen must outlive its own removal until the
// call-back that removed it has called the opener (the sanitizers catch a use after free).
TEST_F(ModalLayerTest, AScreenRemovedInItsOwnCallBackStillCallsItsOpener) {
    Boot();
    AnswerDialog* dialog = Open(ModalStyle{});
    ASSERT_NE(dialog, nullptr);
    // The reference from create() went with the frame in Open(), which leaves the opener's.
    // Removing the dialog therefore drops its last counted owner, the situation this test needs.
    ASSERT_EQ(dialog->getReferenceCount(), 1u);
    WeakRef<AnswerDialog> gone(dialog);
    // Called directly, as the board's timers and the tests call a dialog's call-backs: nothing
    // of the engine's dispatch holds the screen meanwhile.
    dialog->Choose(1);
    EXPECT_EQ(opener_->answers, std::vector<int>{1});
    EXPECT_EQ(opener_->dialogStillUp, std::vector<bool>{false});
    // The dialog may live until the end of the frame but no longer: the weak reference must then
    // be empty, or something still holds it.
    harness_.step();
    EXPECT_EQ(gone.get(), nullptr);
}

TEST_F(ModalLayerTest, AScreenWhoseOpenerIsGoneCallsNobody) {
    Boot();
    // The dialog sits on a node of its own, so that removing the opener does not take the dialog
    // along. Neither is part of the scene, so the test holds references to both.
    RefPtr<Node> holder = Node::create();
    RefPtr<AnswerDialog> dialog = AnswerDialog::create(opener_, ModalStyle{});
    ASSERT_NE(dialog.get(), nullptr);
    dialog->OpenOn(holder.get(), 5, kDialogTag);
    WeakRef<Opener> opener(opener_);
    opener_->removeFromParentAndCleanup(true);
    // The pointer does not own the opener and would dangle after the next frame.
    opener_ = nullptr;
    harness_.step();  // the opener's last reference goes with the frame
    ASSERT_EQ(opener.get(), nullptr);
    dialog->Choose(1);
    // This flag is set inside the call-back, so it proves that the call-back ran and that the
    // missing opener was simply passed over.
    EXPECT_TRUE(dialog->leftBeforeAnswer);
    EXPECT_EQ(holder->getChildByTag(kDialogTag), nullptr);
}
