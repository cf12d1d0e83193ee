#pragma once
// Per-node timers keyed by name. One timer per (node, key): scheduling a key again replaces its
// interval, repeat count and delay (a pending once-only call moves to the new delay); it never
// adds a second timer.
//
// Timing (all in double seconds, scaled by the time scale):
// - the first call comes after delay + interval; interval 0 means every frame;
// - a repeating timer fires at most once per frame; the time past its due point carries over
//   to the next interval, capped at one interval;
// - the elapsed argument is the time since its last call, or since it was scheduled;
// - a timer counts only while its node is running and not paused, and a timer armed during a
//   frame starts counting with the next frame (so "once after 0 s" fires on the next frame);
// - due timers fire by due time, ties in scheduling order;
// - a timer that makes its last call leaves the scheduler before the call, so re-arming it from
//   inside gives a fresh pending call that nothing cancels when the current call returns.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/director/selector.h"

namespace engine {

class Node;

class Scheduler {
public:
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;
    // A timer is due when its remaining time is at most this (sums of frame times drift).
    static constexpr double kDueEpsilon = 1e-6;

    struct TimerInfo {
        std::string key;
        float interval = 0;
        unsigned repeat = 0;    // calls left after the next one; REPEAT_FOREVER for ever
        double timeToNext = 0;  // counted time until the next call
    };

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // `repeat` is the number of calls after the first one (0 = once only).
    void schedule(Node* target, const std::string& key, SchedulerFunc fn, float interval,
                  unsigned repeat = REPEAT_FOREVER, float delay = 0);
    void unschedule(const Node* target, const std::string& key);
    void unscheduleAllForTarget(const Node* target);
    void unscheduleAll();
    bool isScheduled(const Node* target, const std::string& key) const;
    // The pending timers of a node in scheduling order (for dumps and tests).
    std::vector<TimerInfo> getTimers(const Node* target) const;
    // The counted time until the next call of the target's timer with the key; negative when it
    // has none (what getTimers tells of that timer, without copying the others).
    double timeToNext(const Node* target, const std::string& key) const;
    std::size_t getTimerCount() const;

    // A scale that is not finite and above 0 is refused with a log line (one NaN frame would
    // leave every timer never due and every action stuck at its end); the old scale stays.
    void setTimeScale(float scale);
    float getTimeScale() const { return timeScale_; }

    // Marks the start of a frame: timers armed from now on wait for the next frame.
    void beginFrame() { frameStartSeq_ = nextSeq_; }
    // Counts dt (already scaled) and fires the due timers.
    void update(float dt);

private:
    struct Timer {
        Node* target = nullptr;
        std::string key;
        SchedulerFunc fn;
        double interval = 0;
        unsigned repeat = 0;
        unsigned calls = 0;
        double remaining = 0;
        double sinceLast = 0;
        std::uint64_t seq = 0;
        bool alive = true;
    };
    using TimerPtr = std::shared_ptr<Timer>;

    TimerPtr find(const Node* target, const std::string& key) const;
    void detach(const TimerPtr& timer);
    void detachAlive(Timer* timer);
    void compact();

    std::vector<TimerPtr> timers_;  // in scheduling order
    std::vector<Timer*> due_;       // the update's due timers, kept for its storage
    std::unordered_map<const Node*, std::vector<TimerPtr>> byTarget_;
    std::uint64_t nextSeq_ = 1;
    std::uint64_t frameStartSeq_ = 1;
    std::size_t dead_ = 0;
    bool updating_ = false;
    float timeScale_ = 1.0f;
};

}  // namespace engine
