/*
 * Checks the director's frame loop, its scene changes and its reset by comparing a journal of
 * events with an exact expected list. Scenes, listeners, timers and pool objects append a line
 * when they are reached, so a wrong order fails as surely as a missing call. Scene requests made
 * between frames take effect at the end of the next one, which is why the frame counts in the fade
 * tests are one higher than the fade's length alone. Tests that need a journalled first scene
 * reset the director to drop the one the fixture started.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core_fixture.h"
#include "engine/base/frame_services.h"
#include "engine/director/transition.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/layer.h"

using namespace engine;
using core_test::CallAction;
using core_test::CoreTest;
using core_test::kFrame;
using core_test::ProbeAction;

namespace {

using Journal = std::vector<std::string>;

// A scene that writes its life cycle into a journal.
class JournalScene : public Scene {
public:
    static JournalScene* create(Journal* journal, std::string name) {
        auto* s = new JournalScene();
        s->init();
        // The life-cycle methods write through this pointer unchecked, so it has to be set before
        // the scene is given to the director.
        s->journal_ = journal;
        s->name_ = std::move(name);
        s->autorelease();
        return s;
    }
    void onEnter() override {
        // Each override writes its line before calling the base class, so the scene's line comes
        // ahead of anything that the base call sets off.
        journal_->push_back(name_ + " enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        journal_->push_back(name_ + " finished");
        Scene::onEnterTransitionDidFinish();
    }
    void onExit() override {
        journal_->push_back(name_ + " exit");
        Scene::onExit();
    }
    void cleanup() override {
        journal_->push_back(name_ + " cleanup");
        Scene::cleanup();
    }

private:
    Journal* journal_ = nullptr;
    std::string name_;
};

// Writes into the journal when the pool frees it.
class PoolProbe : public Ref {
public:
    explicit PoolProbe(Journal* j) : journal_(j) {}
    // The line appears when the last reference goes. A probe that is only autoreleased therefore
    // marks the moment the pool is drained.
    ~PoolProbe() override { journal_->push_back("pool"); }

private:
    Journal* journal_;
};

// Returning true from onTouchBegan claims the touch; without that the listener would not be told
// of its end. The name is captured by value because the callbacks run after this function has
// returned.
EventListenerTouchOneByOne* touchRecorder(Journal* journal, const std::string& name) {
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [journal, name](Touch*, Event*) {
        journal->push_back(name + " began");
        return true;
    };
    l->onTouchEnded = [journal, name](Touch*, Event*) { journal->push_back(name + " ended"); };
    return l;
}

// The journal outlives the tear-down, which exits the scenes that write into it.
class DirectorTest : public CoreTest {
protected:
    // A journal local to a test body would already be destroyed when TearDown resets the director,
    // and that reset still calls onExit and cleanup on a running journal scene.
    Journal journal;
};

}  // namespace

TEST_F(DirectorTest, OneFrameRunsItsPhasesInOrder) {
    Node* n = addNode();
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchRecorder(&journal, "input"),
                                                                             n);
    director()->getEventDispatcher()->queueTouchBegan({1, 1});
    n->runAction(CallAction::create([&] { journal.push_back("action"); }));
    director()->addFrameTicker([&](float) { journal.push_back("ticker"); });
    // With a delay of 0 the timer is due in the first frame, so it takes its place among the other
    // phases.
    n->scheduleOnce([&](float) { journal.push_back("timer"); }, 0, "t");
    // The service is a lambda without captures, so it reaches the journal through a static
    // pointer, which is set again on each run of the test.
    static Journal* serviceJournal = nullptr;
    serviceJournal = &journal;
    const FrameService service = [] { serviceJournal->push_back("service"); };
    registerFrameService(service);
    director()->addPoller([&] { journal.push_back("poller"); });
    director()->runOnMainThread([&] { journal.push_back("task"); });
    director()->replaceScene(JournalScene::create(&journal, "scene"));
    (new PoolProbe(&journal))->autorelease();
    frames(1);
    // The service is taken out before the journal it writes to goes away with the test.
    unregisterFrameService(service);
    // The scene change comes after the queued tasks, so a task can still ask for a scene in the
    // same frame. The pool is drained last, after the change.
    EXPECT_EQ(journal, (Journal{"input began", "action", "ticker", "timer", "service", "poller", "task",
                                "scene enter", "scene finished", "pool"}));
    EXPECT_EQ(director()->getFrameCount(), 1u);
    EXPECT_NEAR(director()->getTotalTime(), kFrame, 1e-9);
}

TEST_F(DirectorTest, HooksCanBeRemovedFromInsideAndTasksComeFromAnyThread) {
    int ticks = 0, polls = 0, tasks = 0;
    std::uint64_t ticker = 0;
    // The id is declared before the lambda and captured by reference, because addFrameTicker
    // returns it only after the lambda has been built. The ticker removes itself during its second
    // call.
    ticker = director()->addFrameTicker([&](float) {
        if (++ticks == 2) director()->removeFrameTicker(ticker);
    });
    std::uint64_t poller = director()->addPoller([&] { ++polls; });
    std::thread worker([&] { director()->runOnMainThread([&] { ++tasks; }); });
    // Joining before the first frame makes sure the task is already queued, so the count does not
    // depend on thread timing.
    worker.join();
    frames(3);
    director()->removePoller(poller);
    frames(1);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(tasks, 1);
}

// A ticker's walk runs the tickers present when it starts: one removed by an earlier one that
// frame does not run and is destroyed at once, one that removes itself is destroyed only after
// its call returns, and one added during the walk runs from the next frame.
TEST_F(DirectorTest, TickersChangedDuringTheWalk) {
    Journal journal;
    // Destroyed with the function that holds it: the journal shows when.
    struct Witness {
        Witness(Journal* j, std::string n) : journal(j), name(std::move(n)) {}
        ~Witness() { journal->push_back(name + " destroyed"); }
        Journal* journal;
        std::string name;
    };
    std::uint64_t self = 0, victim = 0;
    // The witness sits in a shared pointer because std::function needs a copyable callable. Copies
    // of the function then share one witness, which reports only when the last copy is gone.
    self = director()->addFrameTicker([&, w = std::make_shared<Witness>(&journal, "self")](float) {
        journal.push_back("self runs");
        // The victim is registered but has not had its turn, so its line must appear between "self
        // runs" and "self returns", and "victim runs" must never appear.
        director()->removeFrameTicker(victim);
        director()->removeFrameTicker(self);
        director()->addFrameTicker([&](float) { journal.push_back("added runs"); });
        journal.push_back("self returns");
    });
    victim = director()->addFrameTicker(
        [&, w = std::make_shared<Witness>(&journal, "victim")](float) { journal.push_back("victim runs"); });
    director()->addFrameTicker([&](float) { journal.push_back("last runs"); });
    frames(1);
    EXPECT_EQ(journal, (Journal{"self runs", "victim destroyed", "self returns", "self destroyed", "last runs"}));
    journal.clear();
    frames(1);
    // The ticker added during the first walk goes to the end of the list, behind the one
    // registered before it.
    EXPECT_EQ(journal, (Journal{"last runs", "added runs"}));
}

TEST_F(DirectorTest, VisibleSizeFollowsTheFrameAndPolicy) {
    // FIXED_WIDTH keeps 480 across and derives the height, rounded up: 720 / 480 is a scale of
    // 1.5, and 1280 / 1.5 = 853.3 gives 854. FIXED_HEIGHT keeps 800 down: 1024 / 800 is 1.28, and
    // 768 / 1.28 gives 600.
    struct Case {
        float w, h;
        ResolutionPolicy policy;
        Size visible;
    } cases[] = {
        {480, 800, ResolutionPolicy::FIXED_WIDTH, {480, 800}},
        {720, 1280, ResolutionPolicy::FIXED_WIDTH, {480, 854}},
        {1080, 2400, ResolutionPolicy::FIXED_WIDTH, {480, 1067}},
        {768, 1024, ResolutionPolicy::FIXED_HEIGHT, {600, 800}},
        {1200, 1920, ResolutionPolicy::FIXED_HEIGHT, {500, 800}},
        {1000, 1600, ResolutionPolicy::FIXED_HEIGHT, {500, 800}},
    };
    for (const Case& c : cases) {
        director()->setFrameSize(c.w, c.h);
        director()->setDesignResolutionSize(480, 800, c.policy);
        EXPECT_EQ(director()->getVisibleSize(), c.visible) << c.w << "x" << c.h;
        EXPECT_EQ(director()->getWinSize(), c.visible);
        EXPECT_EQ(director()->getVisibleOrigin(), Vec2::ZERO);
    }
    director()->setFrameSize(0, 100);  // refused, the last good size stays
    EXPECT_EQ(director()->getFrameSize(), Size(1000, 1600));
    EXPECT_FLOAT_EQ(static_cast<float>(director()->getAnimationInterval()), 1.0f / 60);
    EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), 1.0f);
}

TEST_F(DirectorTest, PlainReplaceExitsTheOldSceneAndEntersTheNewAtFrameEnd) {
    director()->reset();
    director()->runWithScene(JournalScene::create(&journal, "old"));
    Scene* next = JournalScene::create(&journal, "new");
    director()->replaceScene(next);
    EXPECT_NE(director()->getRunningScene(), next) << "nothing changes before the frame ends";
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), next);
    // Without a transition the two scenes never overlap: the old one has exited and been cleaned
    // up before the new one enters.
    EXPECT_EQ(journal,
              (Journal{"old enter", "old finished", "old exit", "old cleanup", "new enter", "new finished"}));
}

TEST_F(DirectorTest, FadeEntersAtItsStartAndExitsTheOldSceneAtItsEnd) {
    director()->reset();
    Scene* old = JournalScene::create(&journal, "old");
    director()->runWithScene(old);
    int oldTicks = 0;
    old->schedule([&](float) { ++oldTicks; }, "old tick", 0);
    Scene* next = JournalScene::create(&journal, "new");
    int armedAt = 0, frame = 0;
    // The timer is armed while its scene is not running, so its time must not count yet. The scene
    // enters at the end of frame 1, and 0.1 s is then the six frames 2 to 7.
    next->scheduleOnce([&](float) { armedAt = frame; }, 0.1f, "armed before entry");
    journal.clear();

    director()->replaceScene(TransitionFade::create(0.3f, next));
    // The change happens at the end of frame 1, so the 18 frames of the 0.3 s fade are frames 2 to
    // 19. After frame 18 the old scene is still running, although the director already names the
    // new one as the running scene.
    for (frame = 1; frame <= 18; ++frame) director()->mainLoop(kFrame);
    EXPECT_EQ(journal, (Journal{"new enter"}));
    EXPECT_TRUE(director()->isTransitionRunning());
    EXPECT_EQ(director()->getRunningScene(), next);
    EXPECT_TRUE(old->isRunning());
    EXPECT_EQ(oldTicks, 18) << "the outgoing scene keeps running during the fade";
    EXPECT_EQ(armedAt, 7) << "counted from the entry at the end of frame 1";

    director()->mainLoop(kFrame);
    EXPECT_EQ(journal, (Journal{"new enter", "old exit", "old cleanup", "new finished"}));
    EXPECT_FALSE(director()->isTransitionRunning());
    frames(3);
    // The old scene's timer still fires in frame 19, since the exit comes only at the end of that
    // frame; the three frames after it add nothing.
    EXPECT_EQ(oldTicks, 19);
}

TEST_F(DirectorTest, NoInputReachesAnySceneDuringAFade) {
    Node* oldNode = addNode();
    EventDispatcher* input = director()->getEventDispatcher();
    input->addEventListenerWithSceneGraphPriority(touchRecorder(&journal, "old"), oldNode);
    Scene* next = Scene::create();
    Node* newNode = Node::create();
    next->addChild(newNode);
    input->addEventListenerWithSceneGraphPriority(touchRecorder(&journal, "new"), newNode);
    director()->replaceScene(TransitionFade::create(0.3f, next));
    // This frame puts the fade in place. Input queued before it would still be handed out ahead of
    // the change.
    frames(1);
    input->queueTouchBegan({5, 5});
    input->queueTouchEnded({5, 5});
    input->queueKeyReleased(KeyCode::KEY_BACK);
    frames(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(input->getQueuedCount(), 0u) << "dropped, not kept for later";
    // With the two frames already run this makes 22, past the end of the fade in frame 19, so the
    // new scene's listener can be reached.
    frames(20);
    input->queueTouchBegan({5, 5});
    input->queueTouchEnded({5, 5});
    frames(1);
    EXPECT_EQ(journal, (Journal{"new began", "new ended"}));
}

TEST_F(DirectorTest, FirstSceneRequestOfAFrameWins) {
    // The loading scene builds the board in a timer; the board fails while it is being built and
    // asks for the level map; the loading scene then asks for the board. The player must end on
    // the map.
    Scene* map = JournalScene::create(&journal, "map");
    // The reference keeps the map valid for the comparisons below, whatever becomes of the
    // requests.
    RefPtr<Scene> mapRef(map);
    scene->scheduleOnce(
        [&](float) {
            Scene* board = JournalScene::create(&journal, "board");
            // Both requests are made within one timer call. The first holds its place and the
            // second is dropped with a log line, so the board never enters and writes nothing.
            director()->replaceScene(TransitionFade::create(0.2f, map));  // from the board's init
            director()->replaceScene(TransitionFade::create(0.3f, board));
        },
        0, "load");
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), map);
    EXPECT_EQ(logLines.size(), 1u) << "the dropped request is logged";
    // Thirty frames outlast either fade, which shows that the dropped request is not carried out
    // later.
    frames(30);
    EXPECT_EQ(director()->getRunningScene(), map);
    EXPECT_EQ(journal, (Journal{"map enter", "map finished"}));
}

TEST_F(DirectorTest, RequestDuringAFadeIsHeldUntilItEnds) {
    Scene* second = JournalScene::create(&journal, "second");
    Scene* third = JournalScene::create(&journal, "third");
    RefPtr<Scene> keepThird(third);
    director()->replaceScene(TransitionFade::create(0.3f, second));
    frames(5);
    director()->replaceScene(third);
    // Five and thirteen make 18 frames, one short of the end of the fade, so the request must
    // still be pending. The next frame both finishes the fade and carries out the held change.
    frames(13);
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_TRUE(director()->hasPendingScene());
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), third);
    EXPECT_EQ(journal, (Journal{"second enter", "second finished", "second exit", "second cleanup",
                                "third enter", "third finished"}));
}

TEST_F(DirectorTest, RequestForTheSceneAlreadyRunningChangesNothing) {
    struct Case {
        const char* name;
        bool duringFade;
    } cases[] = {{"no transition", false}, {"during the fade into it", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        logLines.clear();
        Scene* next = JournalScene::create(&journal, "next");
        int ticks = 0;
        next->schedule([&](float) { ++ticks; }, "tick", 0);
        director()->replaceScene(TransitionFade::create(0.3f, next));
        frames(c.duringFade ? 5 : 30);
        // One request wraps the running scene in a new fade and the other names it directly. Both
        // must be recognised as the same scene and refused, with a log line each.
        director()->replaceScene(TransitionFade::create(0.3f, next));
        director()->replaceScene(next);
        EXPECT_EQ(logLines.size(), 2u);
        EXPECT_FALSE(director()->hasPendingScene());
        frames(40);
        EXPECT_EQ(director()->getRunningScene(), next);
        EXPECT_EQ(journal, (Journal{"next enter", "next finished"}));
        // 45 or 70 is the number of frames run in all, 5 or 30 before the requests and 40 after.
        // One is taken off because the scene enters at the end of the first frame and misses its
        // tick.
        EXPECT_EQ(ticks, (c.duringFade ? 45 : 70) - 1) << "its timers were never stopped";
        // Moves off the scene so that the next round starts outside it. The lines this writes are
        // cleared at the top of the loop.
        director()->replaceScene(Scene::create());
        frames(1);
    }
}

TEST_F(DirectorTest, StoppedAnimationOnlyDrainsThePool) {
    Node* n = addNode();
    RefPtr<ProbeAction> a(ProbeAction::create(1));
    n->runAction(a.get());
    int timer = 0;
    n->schedule([&](float) { ++timer; }, "t", 0);
    director()->stopAnimation();
    (new PoolProbe(&journal))->autorelease();
    // Three frames pass with the animation stopped, yet actions, timers and the frame counter
    // stand still. The pool must be drained all the same, or autoreleased objects would pile up
    // meanwhile.
    frames(3);
    EXPECT_EQ(journal, Journal{"pool"});
    EXPECT_EQ(a->updates, 0);
    EXPECT_EQ(timer, 0);
    EXPECT_EQ(director()->getFrameCount(), 0u);
    director()->startAnimation();
    frames(1);
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(timer, 1);
}

TEST_F(DirectorTest, ResetDropsEverything) {
    director()->reset();
    Scene* s = JournalScene::create(&journal, "s");
    director()->runWithScene(s);
    Layer* layer = Layer::create();
    s->addChild(layer);
    layer->setKeyboardEnabled(true);
    layer->runAction(ProbeAction::create(1));
    layer->schedule([](float) {}, "t", 1);
    // No frame runs after this request, so it is still pending when the reset comes and the reset
    // has to drop it. The layer's action, timer and key listener must go with the running scene.
    director()->replaceScene(Scene::create());
    director()->addFrameTicker([](float) {});
    frames(0);
    director()->reset();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_FALSE(director()->hasPendingScene());
    EXPECT_EQ(director()->getActionManager()->getActionCount(), 0u);
    EXPECT_EQ(director()->getScheduler()->getTimerCount(), 0u);
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), 0u);
    // The running scene is exited and cleaned up in the normal way, not just let go.
    EXPECT_EQ(journal, (Journal{"s enter", "s finished", "s exit", "s cleanup"}));
}

TEST_F(DirectorTest, TouchHeldWhenAFadeStartsIsCancelled) {
    Node* n = addNode();
    auto* l = touchRecorder(&journal, "held");
    l->onTouchCancelled = [this](Touch*, Event*) { journal.push_back("held cancelled"); };
    EventDispatcher* input = director()->getEventDispatcher();
    input->addEventListenerWithSceneGraphPriority(l, n);
    input->queueTouchBegan({1, 1});
    // The touch begins early in the frame and the fade starts at its end, so the listener holds a
    // touch whose end would be dropped as input during a fade. The cancel is what lets it let go.
    director()->replaceScene(TransitionFade::create(0.3f, Scene::create()));
    frames(1);
    input->queueTouchEnded({1, 1});
    frames(1);
    EXPECT_EQ(journal, (Journal{"held began", "held cancelled"}));
    EXPECT_FALSE(input->hasActiveTouch()) << "the next touch after the fade can begin";
}

TEST_F(DirectorTest, FirstSceneMayComeThroughAFade) {
    director()->reset();
    Scene* first = JournalScene::create(&journal, "first");
    // There is no old scene to fade from, so the target enters and finishes within this call,
    // before any frame has run.
    director()->runWithScene(TransitionFade::create(0.5f, first));
    EXPECT_EQ(director()->getRunningScene(), first);
    EXPECT_FALSE(director()->isTransitionRunning());
    EXPECT_EQ(journal, (Journal{"first enter", "first finished"}));
    // A null scene and a fade with no target are both refused with one log line each, and the
    // first scene is not replaced.
    director()->runWithScene(nullptr);
    EXPECT_EQ(TransitionFade::create(0.3f, nullptr), nullptr);
    EXPECT_EQ(logLines.size(), 2u);
}
