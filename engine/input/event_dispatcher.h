#pragma once
// Delivers touches and key releases to listeners.
//
// Order of service: fixed priorities below 0 (lowest first), then the listeners bound to nodes
// of the running scene in reverse drawing order (the node drawn last first; listeners on one
// node in registration order), then fixed priorities of 0 and above. Listeners that are
// disabled or paused, and those whose node is not running or is paused, are skipped.
//
// Touches: one active touch at a time. A listener whose began answers true claims the touch and
// gets its moved, ended and cancelled phases; a claiming listener that swallows keeps the touch
// from every listener after it. The dispatcher does not hit-test: a listener's began does.
// Keys: a key release reaches every eligible keyboard listener; nothing swallows it.
//
// The queue is what the host and the harness use: queued events are delivered in the first
// phase of the next frame, and dropped while a scene transition runs.
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/input/event_listener.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    // Both retain the listener; false (and a log line) when it is null or already registered.
    bool addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    bool addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(const Node* node, bool recursive = false);
    void resumeEventListenersForTarget(const Node* node, bool recursive = false);
    std::size_t getListenerCount() const { return listeners_.size(); }
    std::vector<EventListener*> getListenersForTarget(const Node* node) const;

    // Immediate delivery at design coordinates. Began answers whether any listener claimed it;
    // a began while another touch is active is ignored.
    bool dispatchTouchBegan(const Vec2& location);
    void dispatchTouchMoved(const Vec2& location);
    void dispatchTouchEnded(const Vec2& location);
    void dispatchTouchCancelled(const Vec2& location);
    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);
    bool hasActiveTouch() const { return activeTouch_.get() != nullptr; }

    // Queued delivery (next frame).
    void queueTouchBegan(const Vec2& location) { queue_.push_back({QueuedKind::BEGAN, location, {}}); }
    void queueTouchMoved(const Vec2& location) { queue_.push_back({QueuedKind::MOVED, location, {}}); }
    void queueTouchEnded(const Vec2& location) { queue_.push_back({QueuedKind::ENDED, location, {}}); }
    void queueTouchCancelled(const Vec2& location) {
        queue_.push_back({QueuedKind::CANCELLED, location, {}});
    }
    void queueKeyPressed(KeyCode key) { queue_.push_back({QueuedKind::KEY_PRESSED, {}, key}); }
    void queueKeyReleased(KeyCode key) { queue_.push_back({QueuedKind::KEY_RELEASED, {}, key}); }
    std::size_t getQueuedCount() const { return queue_.size(); }
    // Delivers (or, when `drop`, discards) what was queued before the call. Dropping also ends an
    // active touch with a cancel, so that the next touch can begin.
    void deliverQueued(bool drop);

    // Drops listeners, the queue and the active touch.
    void reset();

    // Watches what becomes of touches that begin, so that a test host can tell whether a tap
    // was taken and by whom: `began` before a began is served, `claimed` for each listener that
    // claims it (its node, null for a fixed-priority listener; called while the node is alive),
    // `dropped` once for each began discarded during a transition. Kept across reset().
    struct TouchObserver {
        std::function<void()> began;
        std::function<void(Node* claimer)> claimed;
        std::function<void()> dropped;
    };
    void setTouchObserver(TouchObserver observer) { observer_ = std::move(observer); }

private:
    enum class QueuedKind { BEGAN, MOVED, ENDED, CANCELLED, KEY_PRESSED, KEY_RELEASED };
    struct Queued {
        QueuedKind kind;
        Vec2 location;
        KeyCode key;
    };

    bool add(EventListener* listener, Node* node, int priority);
    void unregister(EventListener* listener);
    // Eligible listeners of one type in service order, retained for the dispatch.
    std::vector<RefPtr<EventListener>> ordered(EventListener::Type type) const;
    static bool eligible(const EventListener* l);
    void finishTouch(bool cancelled, const Vec2& location);
    void forEachInSubtree(const Node* node, bool recursive, void (*fn)(EventListener*)) const;

    std::vector<EventListener*> listeners_;  // retained, registration order
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode_;
    std::uint64_t nextSeq_ = 1;
    std::deque<Queued> queue_;
    RefPtr<Touch> activeTouch_;
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers_;
    TouchObserver observer_;
};

}  // namespace engine
