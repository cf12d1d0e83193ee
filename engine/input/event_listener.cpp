/*
 * Makes touches and listeners as autoreleased objects and moves a touch from one location to the
 * next.
 */
#include "engine/input/event_listener.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) {
    auto* t = new Touch();
    t->id_ = id;
    t->location_ = t->previous_ = t->start_ = location;
    t->autorelease();
    return t;
}

void Touch::setTouchInfo(const Vec2& location) {
    // Saved before the overwrite: for a move from (10, 10) to (14, 10), getDelta() gives (4, 0),
    // not zero.
    previous_ = location_;
    location_ = location;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

}  // namespace engine
