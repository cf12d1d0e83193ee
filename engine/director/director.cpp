/*
 * Runs the frame loop and hands the screen from one scene to the next. Apart from the very first
 * scene, a request is parked in pending_ with its own reference and applied near the end of a
 * frame, after input, actions, hooks and timers have run. The change is either a direct swap or a
 * fade, during which the old scene waits in outgoing_ until its time is up. Frame hooks sit in
 * lists that may be changed while they are walked, and other threads hand in work through tasks_,
 * which tasksMutex_ guards.
 */
#include "engine/director/director.h"

#include <algorithm>
#include <cmath>

#include "engine/base/frame_services.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/director/transition.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {
// Rounding can leave the summed frame times a hair under the fade's duration; this slack ends the
// fade on that frame instead of one later.
constexpr double kTransitionEpsilon = 1e-6;
}

Director* Director::createInstance() {
    // Never destroyed: nodes freed during static destruction still reach the managers.
    static Director* instance = new Director();
    // Pairs with the acquire load in getInstance: a thread that sees the pointer also sees the
    // finished object.
    instance_.store(instance, std::memory_order_release);
    return instance;
}

Director::Director() {
    updateVisibleSize();
}

// ---- scenes

void Director::startScene(Scene* scene) {
    scene->retain();
    // Set before onEnter, so that scene code run from there already finds itself running and a
    // runWithScene call becomes a replacement. If onEnter leads to reset(), running_ no longer
    // matches and the finish call is skipped.
    running_ = scene;
    scene->onEnter();
    if (running_ == scene) scene->onEnterTransitionDidFinish();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director: runWithScene without a scene");
        return;
    }
    if (running_ || pending_) {
        replaceScene(scene);
        return;
    }
    // With no scene to fade from, the fade is unwrapped and its scene entered directly.
    if (auto* fade = dynamic_cast<TransitionFade*>(scene)) scene = fade->getInScene();
    startScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director: replaceScene without a scene ignored");
        return;
    }
    if (pending_) {
        // First request wins (see the header).
        log("Director: a scene change is already pending; this request is dropped");
        return;
    }
    Scene* target = scene;
    if (auto* fade = dynamic_cast<TransitionFade*>(scene)) target = fade->getInScene();
    // During a fade the running scene is the incoming one: asking for it again changes nothing
    // (applied later, it would exit and clean up the scene it then enters again).
    if (target == running_) {
        log("Director: replaceScene with the running scene ignored");
        return;
    }
    // Keeps the request alive through the pool drains until the change, which may be many frames
    // away during a fade; applyPendingScene or reset gives the reference back.
    scene->retain();
    pending_ = scene;
}

float Director::getTransitionProgress() const {
    if (!outgoing_) return 0;
    if (fadeDuration_ <= 0) return 1;
    return static_cast<float>(std::min(1.0, fadeElapsed_ / fadeDuration_));
}

void Director::finishTransition() {
    Scene* out = outgoing_;
    // Cleared before the callbacks, so they see the transition as over and a reset from one of
    // them cannot exit this scene a second time.
    outgoing_ = nullptr;
    out->onExit();
    out->cleanup();
    out->release();
    if (running_) running_->onEnterTransitionDidFinish();
}

void Director::applyPendingScene() {
    Scene* request = pending_;
    pending_ = nullptr;
    // Taken before pending_'s reference is dropped, since the request is still read below and that
    // may have been its last one.
    RefPtr<Scene> keepRequest(request);
    request->release();

    auto* fade = dynamic_cast<TransitionFade*>(request);
    Scene* incoming = fade ? fade->getInScene() : request;
    Scene* old = running_;
    running_ = nullptr;

    // A fade needs a positive duration and a scene to leave; otherwise the change is a plain one.
    // Here the old scene's onExit and cleanup, and the new one's onEnterTransitionDidFinish, are
    // left to finishTransition.
    if (fade && fade->getDuration() > 0 && old) {
        outgoing_ = old;  // keeps the reference running_ held
        fadeDuration_ = fade->getDuration();
        fadeElapsed_ = 0;
        old->onExitTransitionDidStart();
        incoming->retain();
        running_ = incoming;
        incoming->onEnter();
        return;
    }
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    startScene(incoming);
}

// ---- resolution

void Director::setFrameSize(float width, float height) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes;
    // updateVisibleSize divides by these numbers.
    if (!(width > 0) || !(height > 0)) {
        log("Director: frame size %gx%g ignored", width, height);
        return;
    }
    frameSize_ = Size(width, height);
    updateVisibleSize();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0) || !(height > 0)) {
        log("Director: design size %gx%g ignored", width, height);
        return;
    }
    designSize_ = Size(width, height);
    policy_ = policy;
    updateVisibleSize();
}

void Director::updateVisibleSize() {
    const double fw = frameSize_.width, fh = frameSize_.height;
    if (policy_ == ResolutionPolicy::FIXED_WIDTH) {
        // Rounding up keeps the visible area from falling short of the frame: a 480 wide design on
        // a 1080x1920 frame needs 853.33 and gets 854.
        visibleSize_ = Size(designSize_.width, static_cast<float>(std::ceil(designSize_.width * fh / fw)));
    } else {
        visibleSize_ = Size(static_cast<float>(std::ceil(designSize_.height * fw / fh)), designSize_.height);
    }
}

// ---- hooks

std::uint64_t Director::addFrameTicker(std::function<void(float)> fn) {
    if (!fn) return 0;
    // Tickers and pollers share this counter. It starts at 1, which leaves 0 to mean that no hook
    // was added.
    std::uint64_t id = nextHookId_++;
    tickers_.add(id, std::move(fn));
    return id;
}

void Director::removeFrameTicker(std::uint64_t id) {
    tickers_.remove(id);
}

std::uint64_t Director::addPoller(std::function<void()> fn) {
    if (!fn) return 0;
    std::uint64_t id = nextHookId_++;
    pollers_.add(id, std::move(fn));
    return id;
}

void Director::removePoller(std::uint64_t id) {
    pollers_.remove(id);
}

void Director::runOnMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks_.push_back(std::move(fn));
}

template <class F>
void Director::HookList<F>::add(std::uint64_t id, F fn) {
    // Each function has its own heap allocation, so the one being called stays put when a hook it
    // adds makes slots_ reallocate.
    slots_.push_back({id, std::make_unique<F>(std::move(fn))});
}

template <class F>
void Director::HookList<F>::remove(std::uint64_t id) {
    // The binary search relies on ids being in ascending order; a slot emptied during a walk keeps
    // its id for that reason.
    auto it = std::lower_bound(slots_.begin(), slots_.end(), id,
                               [](const Slot& s, std::uint64_t key) { return s.id < key; });
    if (it == slots_.end() || it->id != id || !it->fn) return;
    if (!walking_) {
        slots_.erase(it);
        return;
    }
    // The walk goes by index: the slot stays until the walk ends.
    dead_ = true;
    // The running function still uses its captures, so it is parked here and destroyed by run()
    // once the call returns.
    if (static_cast<std::size_t>(it - slots_.begin()) == running_) {
        removedWhileRunning_ = std::move(it->fn);
    } else {
        it->fn.reset();
    }
}

template <class F>
void Director::HookList<F>::clear() {
    if (!walking_) {
        slots_.clear();
        return;
    }
    // Slots are emptied through remove() rather than erased, so the walk's indexes stay valid.
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].fn) remove(slots_[i].id);
}

template <class F>
template <class Call>
void Director::HookList<F>::run(Call call) {
    // A nested walk is refused, as it would overwrite running_ and compact slots_ underneath the
    // outer one.
    if (slots_.empty() || walking_) return;
    walking_ = true;
    // Hooks added by a call sit past `count` and run from the next walk on.
    const std::size_t count = slots_.size();
    // With hooks 1, 2 and 3, if 1 removes 2 and adds 4, this walk calls 1 and 3, and the clean-up
    // after it leaves 1, 3 and 4.
    for (std::size_t i = 0; i < count; ++i) {
        if (!slots_[i].fn) continue;
        running_ = i;
        call(*slots_[i].fn);
        removedWhileRunning_.reset();
    }
    walking_ = false;
    if (dead_) {
        dead_ = false;
        slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.fn; }),
                     slots_.end());
    }
}

// ---- main loop

void Director::mainLoop(float dt) {
    if (!animating_) {
        AutoreleasePool::instance().clear();
        return;
    }
    inFrame_ = true;
    ++frames_;
    totalTime_ += dt;
    actions_.beginFrame();
    scheduler_.beginFrame();
    // Read once, so a time scale changed by a callback reaches these phases from the next frame
    // on.
    const float scaled = dt * scheduler_.getTimeScale();

    // 1. input
    dispatcher_.deliverQueued(isTransitionRunning());

    // 2. actions
    actions_.update(scaled);

    // 3. frame tickers; each may remove itself or others
    tickers_.run([scaled](const std::function<void(float)>& fn) { fn(scaled); });

    // 4. timers
    scheduler_.update(scaled);

    // 5. services (the HTTP client), pollers, then the tasks posted before this point
    runFrameServices();
    {
        pollers_.run([](const std::function<void()>& fn) { fn(); });
        std::vector<std::function<void()>> tasks;
        {
            // The lock covers just the swap. A task may therefore post another without
            // deadlocking, and the new one waits for the next frame.
            std::lock_guard<std::mutex> lock(tasksMutex_);
            tasks.swap(tasks_);
        }
        for (auto& task : tasks) task();
    }

    // 6. scene change
    if (outgoing_) {
        // Advancing comes before applying, so a fade that starts below gets its first step next
        // frame: 0.5 s at 0.25 s a frame ends two frames after it began, and a request held
        // meanwhile is applied in that same frame.
        fadeElapsed_ += dt;
        if (fadeElapsed_ + kTransitionEpsilon >= fadeDuration_) finishTransition();
    }
    if (pending_ && !outgoing_) applyPendingScene();

    inFrame_ = false;
    // 7. pool
    AutoreleasePool::instance().clear();
}

void Director::reset() {
    // A pending request was only parked, so it is released without exit calls, unlike the outgoing
    // and running scenes below.
    if (pending_) {
        Scene* p = pending_;
        pending_ = nullptr;
        p->release();
    }
    if (outgoing_) {
        Scene* out = outgoing_;
        outgoing_ = nullptr;
        out->onExit();
        out->cleanup();
        out->release();
    }
    if (running_) {
        Scene* s = running_;
        running_ = nullptr;
        s->onExit();
        s->cleanup();
        s->release();
    }
    actions_.removeAllActions();
    scheduler_.unscheduleAll();
    dispatcher_.reset();
    // nextHookId_ is not rewound, so an id kept from before the reset cannot remove a hook added
    // after it.
    tickers_.clear();
    pollers_.clear();
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        tasks_.clear();
    }
    AutoreleasePool::instance().clear();
    // Objects freed by the drain may have registered more; clear once more.
    actions_.removeAllActions();
    scheduler_.unscheduleAll();
    dispatcher_.reset();
    scheduler_.setTimeScale(1.0f);
    animating_ = true;
    inFrame_ = false;
    frames_ = 0;
    totalTime_ = 0;
    fadeDuration_ = fadeElapsed_ = 0;
}

}  // namespace engine
