/*
 * Keeps the registered listeners and passes touches and keys to them, either at once or from a
 * queue. listeners_ owns one reference per listener, and byNode_ indexes the node-bound ones
 * without owning them, so add and unregister must change both together. A dispatch takes a
 * retained snapshot from ordered and checks eligible again before each call-back, because handlers
 * may remove listeners or stop nodes. A began fills claimers_, which the moved, ended and
 * cancelled phases then use instead of a new search. deliverQueued feeds queued events through the
 * same dispatch methods.
 */
#include "engine/input/event_dispatcher.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine {

EventDispatcher::~EventDispatcher() {
    reset();
}

// A listener can be registered once at a time, since its node, priority and sequence number are
// stored in the listener itself. Registering clears an earlier pause.
bool EventDispatcher::add(EventListener* listener, Node* node, int priority) {
    if (!listener) {
        log("EventDispatcher: null listener ignored");
        return false;
    }
    if (listener->registered_) {
        log("EventDispatcher: the listener is already registered");
        return false;
    }
    listener->retain();
    listener->registered_ = true;
    listener->paused_ = false;
    listener->node_ = node;
    listener->fixedPriority_ = priority;
    listener->seq_ = nextSeq_++;
    listeners_.push_back(listener);
    if (node) byNode_[node].push_back(listener);
    return true;
}

bool EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        log("EventDispatcher: a scene-graph listener needs a node");
        return false;
    }
    // The priority 0 has no effect here: ordered places node-bound listeners by drawing order.
    return add(listener, node, 0);
}

bool EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    return add(listener, nullptr, priority);
}

// Clearing registered_ makes a dispatch in progress skip the listener, even though its snapshot or
// claimers_ still holds it. The release comes last because it may destroy the listener.
void EventDispatcher::unregister(EventListener* listener) {
    listener->registered_ = false;
    if (listener->node_) {
        auto it = byNode_.find(listener->node_);
        if (it != byNode_.end()) {
            auto& list = it->second;
            list.erase(std::remove(list.begin(), list.end(), listener), list.end());
            if (list.empty()) byNode_.erase(it);
        }
    }
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
    // The node may be going away: never keep a pointer to it.
    listener->node_ = nullptr;
    listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    // The flag alone does not tell which dispatcher holds the listener. Without this search,
    // unregister could release a reference that was not taken here.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) return;
    unregister(listener);
}

void EventDispatcher::removeEventListenersForTarget(const Node* node, bool recursive) {
    if (!node) return;
    auto it = byNode_.find(node);
    if (it != byNode_.end()) {
        // A copy is needed because unregister shrinks this list and erases the map entry with its
        // last listener.
        std::vector<EventListener*> list = it->second;
        for (EventListener* l : list) unregister(l);
    }
    if (recursive)
        for (const Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
}

// The active touch stays, so a new began is still refused until that touch is ended or cancelled.
void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all = listeners_;
    for (EventListener* l : all) unregister(l);
    claimers_.clear();
}

// Walks the live lists, so fn must not add or remove listeners.
void EventDispatcher::forEachInSubtree(const Node* node, bool recursive, void (*fn)(EventListener*)) const {
    if (!node) return;
    auto it = byNode_.find(node);
    if (it != byNode_.end())
        for (EventListener* l : it->second) fn(l);
    if (recursive)
        for (const Node* child : node->getChildren()) forEachInSubtree(child, true, fn);
}

// The pause is set on the listeners present now; one added to the node afterwards starts unpaused.
void EventDispatcher::pauseEventListenersForTarget(const Node* node, bool recursive) {
    forEachInSubtree(node, recursive, [](EventListener* l) { l->paused_ = true; });
}

void EventDispatcher::resumeEventListenersForTarget(const Node* node, bool recursive) {
    forEachInSubtree(node, recursive, [](EventListener* l) { l->paused_ = false; });
}

std::vector<EventListener*> EventDispatcher::getListenersForTarget(const Node* node) const {
    auto it = byNode_.find(node);
    return it == byNode_.end() ? std::vector<EventListener*>{} : it->second;
}

// Fixed-priority listeners have no node and depend on their own flags only.
bool EventDispatcher::eligible(const EventListener* l) {
    if (!l->registered_ || !l->enabled_ || l->paused_) return false;
    if (l->node_ && (!l->node_->isRunning() || l->node_->isPaused())) return false;
    return true;
}

namespace {

// The listener lists of `node`'s subtree in drawing order (as Node::visit walks it: children with
// z < 0, the node, children with z >= 0), without a call-back or a list of every node per touch.
void collectInDrawingOrder(const Node* node,
                           const std::unordered_map<const Node*, std::vector<EventListener*>>& byNode,
                           std::vector<const std::vector<EventListener*>*>& out) {
    // The first loop stops at the first child with z >= 0, so the order relies on children sorted
    // by z. With children A (-1), B (0) and C (2) the result is A, the node, B, C, which ordered
    // then reads backwards.
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectInDrawingOrder(children[i], byNode, out);
    if (auto it = byNode.find(node); it != byNode.end()) out.push_back(&it->second);
    for (; i < children.size(); ++i) collectInDrawingOrder(children[i], byNode, out);
}

}  // namespace

// Builds the service order in three parts. Fixed priorities -1, 3, -5 and 0 become -5, -1, then
// the scene's listeners, then 0, 3. A node outside the running scene is not reached by the walk,
// so its listeners get nothing. The result holds references, so a listener removed by a handler
// outlives the loop.
std::vector<RefPtr<EventListener>> EventDispatcher::ordered(EventListener::Type type) const {
    std::vector<EventListener*> fixedLow, fixedHigh;
    for (EventListener* l : listeners_) {
        if (l->type_ != type || l->node_) continue;
        (l->fixedPriority_ < 0 ? fixedLow : fixedHigh).push_back(l);
    }
    // The sequence number breaks ties, so equal priorities are served in registration order
    // although std::sort is not stable.
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_
                                                      : a->seq_ < b->seq_;
    };
    std::sort(fixedLow.begin(), fixedLow.end(), byPriority);
    std::sort(fixedHigh.begin(), fixedHigh.end(), byPriority);

    std::vector<RefPtr<EventListener>> out;
    for (EventListener* l : fixedLow)
        if (eligible(l)) out.emplace_back(l);
    if (Scene* scene = Director::getInstance()->getRunningScene(); scene && !byNode_.empty()) {
        // Only the nodes that have listeners are kept, front-most last.
        std::vector<const std::vector<EventListener*>*> drawn;
        collectInDrawingOrder(scene, byNode_, drawn);
        // Reversing the walk puts the front-most node first, while the listeners on one node keep
        // their registration order.
        for (auto n = drawn.rbegin(); n != drawn.rend(); ++n) {
            for (EventListener* l : **n)
                if (l->type_ == type && eligible(l)) out.emplace_back(l);
        }
    }
    for (EventListener* l : fixedHigh)
        if (eligible(l)) out.emplace_back(l);
    return out;
}

bool EventDispatcher::dispatchTouchBegan(const Vec2& location) {
    if (activeTouch_) {
        log("EventDispatcher: a second touch while one is active is ignored");
        return false;
    }
    // Set before any call-back runs, so a began sent from inside a handler is refused.
    activeTouch_ = RefPtr<Touch>(Touch::create(0, location));
    claimers_.clear();
    // A handler may end the touch, which resets activeTouch_; this reference keeps the object for
    // the rest of the loop.
    RefPtr<Touch> touch = activeTouch_;
    if (observer_.began) observer_.began();
    for (const RefPtr<EventListener>& l : ordered(EventListener::Type::TOUCH_ONE_BY_ONE)) {
        // An earlier call-back may have removed or disabled it, or stopped its node.
        if (!eligible(l.get())) continue;
        auto* t = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (!t->onTouchBegan) continue;
        // Holds the node through the handler and the observer call, even if the handler takes it
        // out of the scene.
        RefPtr<Node> keep(t->getAssociatedNode());
        Event event(Event::Type::TOUCH);
        event.setCurrentTarget(t->getAssociatedNode());
        if (!t->onTouchBegan(touch.get(), &event)) continue;
        claimers_.emplace_back(t);
        if (observer_.claimed) observer_.claimed(t->getAssociatedNode());
        // If A claims without swallowing and B claims and swallows, both become claimers and a
        // later C is not asked.
        if (t->isSwallowTouches()) break;
    }
    return !claimers_.empty();
}

void EventDispatcher::dispatchTouchMoved(const Vec2& location) {
    if (!activeTouch_) return;
    RefPtr<Touch> touch = activeTouch_;
    // The location is updated even when nobody claimed the touch, so a later cancel from
    // deliverQueued uses the latest position.
    touch->setTouchInfo(location);
    // Iterates over a copy, since a handler that ends the touch empties claimers_.
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers = claimers_;
    for (const auto& t : claimers) {
        if (!eligible(t.get()) || !t->onTouchMoved) continue;
        RefPtr<Node> keep(t->getAssociatedNode());
        Event event(Event::Type::TOUCH);
        event.setCurrentTarget(t->getAssociatedNode());
        t->onTouchMoved(touch.get(), &event);
    }
}

// Ends the touch for both outcomes. The claimers are taken out and activeTouch_ is cleared before
// the first handler runs, so a handler can begin a new touch without mixing its claimers with the
// old ones.
void EventDispatcher::finishTouch(bool cancelled, const Vec2& location) {
    if (!activeTouch_) return;
    RefPtr<Touch> touch = activeTouch_;
    if (location != touch->getLocation()) touch->setTouchInfo(location);
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
    claimers.swap(claimers_);
    activeTouch_.reset();
    for (const auto& t : claimers) {
        auto& handler = cancelled ? t->onTouchCancelled : t->onTouchEnded;
        // A claimer that was removed, disabled or paused since its began gets no closing call.
        if (!eligible(t.get()) || !handler) continue;
        RefPtr<Node> keep(t->getAssociatedNode());
        Event event(Event::Type::TOUCH);
        event.setCurrentTarget(t->getAssociatedNode());
        handler(touch.get(), &event);
    }
}

void EventDispatcher::dispatchTouchEnded(const Vec2& location) {
    finishTouch(false, location);
}

void EventDispatcher::dispatchTouchCancelled(const Vec2& location) {
    finishTouch(true, location);
}

void EventDispatcher::dispatchKeyPressed(KeyCode key) {
    // The order is fixed before the first handler runs, so a listener added by a handler does not
    // receive this key.
    for (const RefPtr<EventListener>& l : ordered(EventListener::Type::KEYBOARD)) {
        auto* k = static_cast<EventListenerKeyboard*>(l.get());
        if (!eligible(k) || !k->onKeyPressed) continue;
        RefPtr<Node> keep(k->getAssociatedNode());
        Event event(Event::Type::KEYBOARD);
        event.setCurrentTarget(k->getAssociatedNode());
        k->onKeyPressed(key, &event);
    }
}

void EventDispatcher::dispatchKeyReleased(KeyCode key) {
    for (const RefPtr<EventListener>& l : ordered(EventListener::Type::KEYBOARD)) {
        auto* k = static_cast<EventListenerKeyboard*>(l.get());
        if (!eligible(k) || !k->onKeyReleased) continue;
        RefPtr<Node> keep(k->getAssociatedNode());
        Event event(Event::Type::KEYBOARD);
        event.setCurrentTarget(k->getAssociatedNode());
        k->onKeyReleased(key, &event);
    }
}

void EventDispatcher::deliverQueued(bool drop) {
    // Most frames have no input: an empty deque still allocates, so none is made for them.
    if (queue_.empty()) {
        // A touch can be active with nothing queued, so a drop must cancel it here too.
        if (drop && activeTouch_) finishTouch(true, activeTouch_->getLocation());
        return;
    }
    std::deque<Queued> batch;
    // Swapping the queue out means that events queued by handlers wait for the next call instead
    // of extending this loop.
    batch.swap(queue_);
    if (drop) {
        if (!batch.empty())
            log("EventDispatcher: %zu input event(s) dropped during a transition", batch.size());
        // For a dropped began, moved, ended and key press, the log counts 4 but the observer is
        // called once.
        if (observer_.dropped)
            for (const Queued& q : batch)
                if (q.kind == QueuedKind::BEGAN) observer_.dropped();
        // The touch's own ended may be among the discarded events, and without this cancel
        // activeTouch_ would block later touches.
        if (activeTouch_) finishTouch(true, activeTouch_->getLocation());
        return;
    }
    for (const Queued& q : batch) {
        switch (q.kind) {
            case QueuedKind::BEGAN:
                dispatchTouchBegan(q.location);
                break;
            case QueuedKind::MOVED:
                dispatchTouchMoved(q.location);
                break;
            case QueuedKind::ENDED:
                dispatchTouchEnded(q.location);
                break;
            case QueuedKind::CANCELLED:
                dispatchTouchCancelled(q.location);
                break;
            case QueuedKind::KEY_PRESSED:
                dispatchKeyPressed(q.key);
                break;
            case QueuedKind::KEY_RELEASED:
                dispatchKeyReleased(q.key);
                break;
        }
    }
}

// The active touch is discarded silently: claimers get neither an ended nor a cancelled call.
void EventDispatcher::reset() {
    queue_.clear();
    claimers_.clear();
    activeTouch_.reset();
    removeAllEventListeners();
}

}  // namespace engine
