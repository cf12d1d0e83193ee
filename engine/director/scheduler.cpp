/*
 * Runs timers that belong to scene nodes. schedule puts a timer in timers_ for the frame loop and
 * in byTarget_ for lookups by node and key. update counts dt on the eligible timers, then sorts
 * the due ones and calls them. Removal marks a timer dead and takes it out of byTarget_ at once,
 * while compact drops it from timers_ later. beginFrame must move its mark forward before update,
 * or newly armed timers are never counted. Targets are not retained, so a node's timers must be
 * unscheduled before it is destroyed.
 */
#include "engine/director/scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/scene/node.h"

namespace engine {

namespace {
bool counts(const Node* n) {
    return n->isRunning() && !n->isPaused();
}
}  // namespace

void Scheduler::setTimeScale(float scale) {
    // NaN <= 0 is false, so the comparison alone would let NaN through.
    if (!std::isfinite(scale) || scale <= 0) {
        log("Scheduler: time scale %g refused: it must be finite and above 0 (stays %g)", scale, timeScale_);
        return;
    }
    timeScale_ = scale;
}

Scheduler::TimerPtr Scheduler::find(const Node* target, const std::string& key) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return nullptr;
    // The lists in byTarget_ hold live timers only, so a match needs no alive check.
    for (const TimerPtr& t : it->second)
        if (t->key == key) return t;
    return nullptr;
}

void Scheduler::detach(const TimerPtr& timer) {
    detachAlive(timer.get());
}

void Scheduler::detachAlive(Timer* timer) {
    if (!timer->alive) return;
    timer->alive = false;
    ++dead_;
    auto it = byTarget_.find(timer->target);
    if (it != byTarget_.end()) {
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(), [timer](const TimerPtr& t) { return t.get() == timer; }),
                   list.end());
        if (list.empty()) byTarget_.erase(it);
    }
    // Compacting only when more than half are dead spreads its cost over many removals: 65 dead of
    // 129 compacts, 65 of 130 does not.
    if (!updating_ && dead_ > 64 && dead_ * 2 > timers_.size()) compact();
}

void Scheduler::compact() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const TimerPtr& t) { return !t->alive; }),
                  timers_.end());
    dead_ = 0;
}

void Scheduler::schedule(Node* target, const std::string& key, SchedulerFunc fn, float interval,
                         unsigned repeat, float delay) {
    if (!target || !fn) {
        log("Scheduler: schedule of \"%s\" without a target or a function ignored", key.c_str());
        return;
    }
    // Re-scheduling replaces the timer: the old object stays intact for a call in progress.
    if (TimerPtr old = find(target, key)) detach(old);
    auto t = std::make_shared<Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    // With 0.0f as the first argument, max turns NaN into 0 as well as negative values.
    t->interval = std::max(0.0f, interval);
    t->repeat = repeat;
    // A delay of 0.5 and an interval of 0.2 give a first call after 0.7 s.
    t->remaining = static_cast<double>(std::max(0.0f, delay)) + t->interval;
    t->seq = nextSeq_++;
    timers_.push_back(t);
    byTarget_[target].push_back(std::move(t));
}

void Scheduler::unschedule(const Node* target, const std::string& key) {
    if (TimerPtr t = find(target, key)) detach(t);
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    std::vector<TimerPtr> list = std::move(it->second);
    byTarget_.erase(it);
    // The entry is already gone from byTarget_, so the timers are marked here instead of through
    // detachAlive, which would search for it.
    for (const TimerPtr& t : list) {
        t->alive = false;
        ++dead_;
    }
    if (!updating_ && dead_ > 64 && dead_ * 2 > timers_.size()) compact();
}

void Scheduler::unscheduleAll() {
    for (const TimerPtr& t : timers_) t->alive = false;
    byTarget_.clear();
    dead_ = timers_.size();
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return find(target, key) != nullptr;
}

double Scheduler::timeToNext(const Node* target, const std::string& key) const {
    const TimerPtr t = find(target, key);
    // A due timer that has not been called yet can have a negative remaining time; it reads as 0,
    // so -1 keeps its meaning of no timer.
    return t ? std::max(0.0, t->remaining) : -1;
}

std::vector<Scheduler::TimerInfo> Scheduler::getTimers(const Node* target) const {
    std::vector<TimerInfo> out;
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return out;
    for (const TimerPtr& t : it->second) {
        // With repeat 3 and one call made, 2 are left after the next one.
        unsigned left =
            t->repeat == REPEAT_FOREVER ? REPEAT_FOREVER : t->repeat - std::min(t->repeat, t->calls);
        out.push_back({t->key, static_cast<float>(t->interval), left, std::max(0.0, t->remaining)});
    }
    return out;
}

std::size_t Scheduler::getTimerCount() const {
    return timers_.size() - dead_;
}

void Scheduler::update(float dt) {
    // Raw pointers are safe here: timers_ keeps every timer (dead ones too) until the compaction
    // at the end, which no call during the update runs. A nested update gets its own list.
    std::vector<Timer*> nested;
    std::vector<Timer*>& due = updating_ ? nested : due_;
    due.clear();
    updating_ = true;
    for (const TimerPtr& t : timers_) {
        if (!t->alive || t->seq >= frameStartSeq_ || !counts(t->target)) continue;
        t->remaining -= dt;
        t->sinceLast += dt;
        if (t->remaining <= kDueEpsilon) due.push_back(t.get());
    }
    // The sequence numbers are unique, so the order is total and a plain sort gives the same
    // order as a stable one; usually only a few are due, which insertion sorts best.
    const auto before = [](const Timer* a, const Timer* b) {
        if (a->remaining != b->remaining) return a->remaining < b->remaining;
        return a->seq < b->seq;
    };
    for (std::size_t i = 1; i < due.size(); ++i) {
        Timer* t = due[i];
        std::size_t j = i;
        for (; j > 0 && before(t, due[j - 1]); --j) due[j] = due[j - 1];
        due[j] = t;
    }
    for (std::size_t i = 0; i < due.size(); ++i) {
        Timer* t = due[i];
        // An earlier call this frame may have unscheduled it or paused its node.
        if (!t->alive || !counts(t->target)) continue;
        RefPtr<Node> keep(t->target);
        double elapsed = t->sinceLast;
        // The timer's state is brought up to date before the call, so queries from inside the
        // function see the next interval.
        t->sinceLast = 0;
        ++t->calls;
        // With repeat 2 the third call is the last: calls becomes 3 and the timer is detached
        // first.
        if (t->repeat != REPEAT_FOREVER && t->calls > t->repeat) {
            detachAlive(t);
        } else {
            // With interval 0.1, being 0.03 late leaves 0.07 to wait; being 0.25 late is capped at
            // 0.1 and leaves 0.
            double late = std::clamp(-t->remaining, 0.0, t->interval);
            t->remaining = t->interval - late;
        }
        t->fn(static_cast<float>(elapsed));
    }
    due.clear();
    updating_ = false;
    if (dead_) compact();
}

}  // namespace engine
