// Whole-scene cases of the lifetime rules: call-backs that are members of a dialog or a node and
// remove that dialog, its parent or the node itself, and a fade into a scene whose layer armed its
// timers and actions before it entered. The sanitizer checks that `this` stays valid.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/action/actions.h"
#include "engine/director/transition.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/ui_button.h"
#include "widgets_fixture.h"

namespace {

using namespace engine;
using engine::ui::Button;
using engine::ui::Widget;
using widgets_test::WidgetsTest;

enum class Removes { ITSELF, ITS_PARENT, EVERYTHING_ON_ITS_PARENT };

// A dialog with one close control whose call-back is a member function, as the game's dialogs
// have; the member goes on using the dialog after removing it.
class CloseDialog : public Layer {
public:
    static CloseDialog* create(bool useButton, Removes removes, std::vector<std::string>* journal) {
        auto* d = new CloseDialog();
        d->removes_ = removes;
        d->journal_ = journal;
        if (!d->init(useButton)) {
            delete d;
            return nullptr;
        }
        d->autorelease();
        return d;
    }
    ~CloseDialog() override { journal_->push_back("dialog freed"); }

private:
    bool init(bool useButton) {
        if (!Layer::init()) return false;
        if (useButton) {
            Button* button = Button::create("Button_Normal.png");
            if (!button) return false;
            button->setPosition(Vec2(240, 400));
            button->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) {
                if (type == Widget::TouchEventType::ENDED) CloseCallBack(sender);
            });
            addChild(button, 1, 7);
        } else {
            MenuItemImage* item = MenuItemImage::create("Button_Normal.png", "", nullptr);
            if (!item) return false;
            item->setCallback([this](Ref* sender) { CloseCallBack(sender); });
            item->setPosition(Vec2(240, 400));
            addChild(Menu::create(item, nullptr), 1, 7);
        }
        return true;
    }
    void CloseCallBack(Ref*) {
        Node* parent = getParent();
        switch (removes_) {
            case Removes::ITSELF:
                removeFromParent();
                break;
            case Removes::ITS_PARENT:
                parent->removeFromParent();
                break;
            case Removes::EVERYTHING_ON_ITS_PARENT:
                parent->removeAllChildren();
                break;
        }
        // Members and children are still there until the call-back returns.
        ++closes_;
        journal_->push_back("closed " + std::to_string(closes_) +
                            (getChildByTag(7) ? " with its control" : ""));
    }

    Removes removes_ = Removes::ITSELF;
    std::vector<std::string>* journal_ = nullptr;
    int closes_ = 0;
};

using SceneLifetimeTest = WidgetsTest;

TEST_F(SceneLifetimeTest, DialogRemovedFromItsOwnControlsCallBackLivesUntilItReturns) {
    struct Case {
        const char* name;
        bool useButton;
        Removes removes;
    } cases[] = {
        {"menu item, removes itself", false, Removes::ITSELF},
        {"menu item, removes its board", false, Removes::ITS_PARENT},
        {"menu item, board removes all its children", false, Removes::EVERYTHING_ON_ITS_PARENT},
        {"button, removes itself", true, Removes::ITSELF},
        {"button, removes its board", true, Removes::ITS_PARENT},
        {"button, board removes all its children", true, Removes::EVERYTHING_ON_ITS_PARENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> journal;
        Layer* board = Layer::create();
        scene->addChild(board, 0, 88);
        CloseDialog* dialog = CloseDialog::create(c.useButton, c.removes, &journal);
        ASSERT_NE(dialog, nullptr);
        board->addChild(dialog, 5, 800);
        frames(1);  // only the tree holds the board and the dialog now
        tap(Vec2(240, 400));
        EXPECT_EQ(journal, (std::vector<std::string>{"closed 1 with its control"}));
        EXPECT_FALSE(dialog->isRunning());
        frames(1);
        EXPECT_EQ(journal, (std::vector<std::string>{"closed 1 with its control", "dialog freed"}));
        EXPECT_FALSE(tap(Vec2(240, 400))) << "its listener went with it";
        scene->removeAllChildren();
        frames(1);
    }
}

// A dialog that closes its whole board on the back key, and is itself a child of that board.
class BackDialog : public Layer {
public:
    static BackDialog* create(std::vector<std::string>* journal) {
        auto* d = new BackDialog();
        d->journal_ = journal;
        d->init();
        d->autorelease();
        return d;
    }
    ~BackDialog() override { journal_->push_back("dialog freed"); }
    void onKeyReleased(KeyCode key, Event*) override {
        if (key != KeyCode::KEY_BACK) return;
        getParent()->removeFromParent();
        journal_->push_back(std::string("back, ") + (isRunning() ? "running" : "stopped"));
    }

private:
    std::vector<std::string>* journal_ = nullptr;
};

TEST_F(SceneLifetimeTest, BackKeyHandlerThatRemovesItsBoardLivesUntilItReturns) {
    std::vector<std::string> journal;
    Layer* board = Layer::create();
    scene->addChild(board);
    BackDialog* dialog = BackDialog::create(&journal);
    board->addChild(dialog);
    dialog->setKeyboardEnabled(true);
    frames(1);
    input()->queueKeyReleased(KeyCode::KEY_BACK);
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"back, stopped", "dialog freed"}));
    input()->queueKeyReleased(KeyCode::KEY_BACK);
    frames(1);
    EXPECT_EQ(journal.size(), 2u);
}

// A node that removes itself from a member called at the end of its own sequence.
class Flyer : public Node {
public:
    static Flyer* create(std::vector<std::string>* journal) {
        auto* f = new Flyer();
        f->journal_ = journal;
        f->init();
        f->autorelease();
        return f;
    }
    ~Flyer() override { journal_->push_back("flyer freed"); }
    void Fly() {
        runAction(Sequence::create(MoveBy::create(0.1f, Vec2(50, 0)), CallFunc::create([this] { FlyOver(); }),
                                   CallFunc::create([this] { journal_->push_back("after removal"); })));
    }

private:
    void FlyOver() {
        removeFromParent();
        journal_->push_back("landed at " + std::to_string(static_cast<int>(getPositionX())) +
                            (isRunning() ? " running" : " removed"));
    }
    std::vector<std::string>* journal_ = nullptr;
};

TEST_F(SceneLifetimeTest, SequenceCallBackThatRemovesItsNodeEndsTheSequence) {
    std::vector<std::string> journal;
    Flyer* flyer = Flyer::create(&journal);
    scene->addChild(flyer);
    flyer->Fly();
    frames(1);  // only the scene holds the flyer now
    frames(6);
    EXPECT_EQ(journal, (std::vector<std::string>{"landed at 50 removed", "flyer freed"}));
    frames(3);
    EXPECT_EQ(journal.size(), 2u) << "no later step of the stopped sequence ran";
}

// A loading layer that arms its timer and its pop-in in init, before it is in any scene.
class LoadingLayer : public Layer {
public:
    static LoadingLayer* create(std::vector<std::string>* journal) {
        auto* l = new LoadingLayer();
        l->journal_ = journal;
        l->init();
        l->autorelease();
        return l;
    }
    bool init() override {
        if (!Layer::init()) return false;
        setOpacity(0);
        runAction(FadeIn::create(0.3f));
        scheduleOnce(SCHEDULE_SELECTOR(LoadingLayer::TansToNextScene), 0.7f);
        return true;
    }
    void TansToNextScene(float) {
        journal_->push_back("next at frame " + std::to_string(Director::getInstance()->getFrameCount()) +
                            ", opacity " + std::to_string(getOpacity()));
        Scene* next = Scene::create();
        Director::getInstance()->replaceScene(TransitionFade::create(0.3f, next));
    }

private:
    std::vector<std::string>* journal_ = nullptr;
};

TEST_F(SceneLifetimeTest, FadeIntoASceneWhoseTimerWasArmedBeforeEntry) {
    std::vector<std::string> journal;
    RefPtr<Scene> loading(Scene::create());
    LoadingLayer* layer = LoadingLayer::create(&journal);
    loading->addChild(layer);
    RefPtr<LoadingLayer> keep(layer);
    frames(30);  // not in a scene yet: nothing counts
    EXPECT_EQ(layer->getOpacity(), 0);
    EXPECT_TRUE(layer->isScheduled("LoadingLayer::TansToNextScene"));

    const std::uint64_t requested = director()->getFrameCount();
    director()->replaceScene(TransitionFade::create(0.3f, loading.get()));
    frames(1);  // the fade starts and the loading scene enters at the end of this frame
    EXPECT_TRUE(layer->isRunning());
    frames(18);
    EXPECT_EQ(layer->getOpacity(), 255) << "the pop-in counted from the entry and ends exactly";
    frames(42 - 18);
    // 0.7 s from the entry at the end of the first frame, the fade-in included.
    EXPECT_EQ(journal, (std::vector<std::string>{"next at frame " + std::to_string(requested + 43) +
                                                 ", opacity 255"}));
    EXPECT_TRUE(layer->isRunning()) << "the loading scene runs on during its own fade-out";
    frames(18);
    EXPECT_FALSE(layer->isRunning());
    EXPECT_FALSE(layer->isScheduled("LoadingLayer::TansToNextScene"));
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(journal.size(), 1u);
}

}  // namespace
