#pragma once
// The director: the running scene, scene changes (plain or through a fade), the design
// resolution, and the main loop that drives everything else.
//
// One frame, mainLoop(dt), in this order:
//   1. deliver queued input (dropped while a transition runs);
//   2. step the running actions, in the order they were started;
//   3. frame tickers (armatures, particles);
//   4. fire due timers;
//   5. frame services (the shared HTTP client, see engine/base/frame_services.h), main-thread
//      pollers and posted tasks;
//   6. advance a running fade, then apply a pending scene change;
//   7. drain the autorelease pool (nodes removed during the frame are freed here).
// Steps 2-4 get dt times the scheduler's time scale; the fade runs on real time.
//
// Scene changes: the first request of a frame wins, later ones in that frame are logged and
// dropped (a board that fails while it is being built asks for the level map, and the loading
// scene's own request for the board right after it must not override that). A request made
// while a transition runs is held until the transition ends, and requests after it are dropped
// as well: at most one change waits at any time.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/action/action_manager.h"
#include "engine/base/geometry.h"
#include "engine/director/scheduler.h"
#include "engine/director/transition.h"  // so that one include gives replaceScene with a fade
#include "engine/input/event_dispatcher.h"

namespace engine {

enum class ResolutionPolicy {
    FIXED_WIDTH,   // the width is the design width, the height grows with the screen
    FIXED_HEIGHT,  // the height is the design height, the width grows
};

class Director {
public:
    // Inline: nodes, actions and armatures ask for it many times a frame.
    static Director* getInstance() {
        Director* d = instance_.load(std::memory_order_acquire);
        return d ? d : createInstance();
    }

    // ---- scenes
    // Enters the first scene at once. With a scene already running it acts as replaceScene.
    void runWithScene(Scene* scene);
    // Asks for a change at the end of the current (or next) frame. A TransitionFade made with
    // TransitionFade::create(duration, scene) changes through a fade.
    void replaceScene(Scene* scene);
    // The running scene; during a fade, the incoming one.
    Scene* getRunningScene() const { return running_; }
    bool isTransitionRunning() const { return outgoing_ != nullptr; }
    // 0..1 while a fade runs, else 0.
    float getTransitionProgress() const;
    // The scene leaving through the running fade, or null.
    Scene* getOutgoingScene() const { return outgoing_; }
    bool hasPendingScene() const { return pending_ != nullptr; }

    // ---- resolution
    // Frame (screen) size in pixels.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // (design w, ceil(design w * frame h / frame w)) at fixed width, (ceil(design h * frame w /
    // frame h), design h) at fixed height; the origin is always (0, 0).
    Size getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    Size getWinSize() const { return visibleSize_; }
    void setContentScaleFactor(float f) { contentScaleFactor_ = f; }
    float getContentScaleFactor() const { return contentScaleFactor_; }

    // ---- main loop
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // While stopped, mainLoop only drains the autorelease pool.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void mainLoop(float dt);
    std::uint64_t getFrameCount() const { return frames_; }
    // Sum of the dt of every frame run (unscaled).
    double getTotalTime() const { return totalTime_; }
    // True inside mainLoop.
    bool isInFrame() const { return inFrame_; }

    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actions_; }
    EventDispatcher* getEventDispatcher() { return &dispatcher_; }

    // Called every frame in phase 3 with the scaled dt; the id removes it (also from inside).
    std::uint64_t addFrameTicker(std::function<void(float)> fn);
    void removeFrameTicker(std::uint64_t id);
    // Called every frame in phase 5.
    std::uint64_t addPoller(std::function<void()> fn);
    void removePoller(std::uint64_t id);
    // Runs fn in phase 5 of the next frame; callable from any thread.
    void runOnMainThread(std::function<void()> fn);

    // For tests, which run many cases in one process: drops the scenes, every action, timer,
    // listener, ticker, poller and task, drains the pool and zeroes the frame count and time.
    // The resolution settings stay.
    void reset();

private:
    Director();
    void updateVisibleSize();
    void applyPendingScene();
    void startScene(Scene* scene);
    void finishTransition();

    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher dispatcher_;

    Scene* running_ = nullptr;   // retained
    Scene* outgoing_ = nullptr;  // retained while a fade runs
    Scene* pending_ = nullptr;   // retained; a TransitionFade or a plain scene
    double fadeDuration_ = 0, fadeElapsed_ = 0;

    Size frameSize_{480, 800};
    Size designSize_{480, 800};
    ResolutionPolicy policy_ = ResolutionPolicy::FIXED_WIDTH;
    Size visibleSize_{480, 800};
    float contentScaleFactor_ = 1.0f;
    double animationInterval_ = 1.0f / 60;
    bool animating_ = true;
    bool inFrame_ = false;
    std::uint64_t frames_ = 0;
    double totalTime_ = 0;

    // Frame hooks in id order (ids only grow, so adding appends). A walk runs the hooks present
    // when it starts; one removed during the walk is destroyed at once, unless it is the one
    // running, which is destroyed when its call returns. Every frame walks these, so they are a
    // flat array rather than a tree walked by look-up.
    template <class F>
    class HookList {
    public:
        void add(std::uint64_t id, F fn);
        void remove(std::uint64_t id);
        void clear();
        template <class Call>
        void run(Call call);

    private:
        struct Slot {
            std::uint64_t id = 0;
            std::unique_ptr<F> fn;  // null once removed during a walk
        };
        std::vector<Slot> slots_;
        std::unique_ptr<F> removedWhileRunning_;
        std::size_t running_ = 0;  // index of the hook being called, while walking
        bool walking_ = false;
        bool dead_ = false;
    };
    HookList<std::function<void(float)>> tickers_;
    HookList<std::function<void()>> pollers_;
    std::uint64_t nextHookId_ = 1;

    static Director* createInstance();
    static inline std::atomic<Director*> instance_{nullptr};
    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace engine
