/*
 * Builds the root node in two phases, deleting the object if init fails and autoreleasing it
 * otherwise; the size is read from the director once, in init.
 */
#include "engine/scene/scene.h"

#include <new>

#include "engine/director/director.h"

namespace engine {

Scene* Scene::create() {
    auto* s = new (std::nothrow) Scene();
    if (!s || !s->init()) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace engine
