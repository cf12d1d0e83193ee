/*
 * Builds a layer on Node and ties its input listeners to the layer's life. Touch listeners get
 * their claim call-back wrapped, while the keyboard listener is made on demand and held by a
 * reference of the layer's own. That reference ends in setKeyboardEnabled(false), cleanup or the
 * destructor, whichever comes first.
 */
#include "engine/scene/layer.h"

#include <new>
#include <utility>

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"

namespace engine {

Layer* Layer::create() {
    auto* l = new (std::nothrow) Layer();
    if (!l || !l->init()) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

Layer::~Layer() {
    if (keyboardListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(keyboardListener_);
        keyboardListener_->release();
    }
}

void Layer::addTouchListener(EventListenerTouchOneByOne* listener) {
    if (!listener) return;
    // Only the claim is gated: the moved and ended phases of a claimed touch always arrive.
    listener->onTouchBegan = [this, began = std::move(listener->onTouchBegan)](Touch* touch, Event* event) {
        // touchEnabled_ is read at each new touch, so the switch also works on listeners
        // registered earlier; a listener with no began call-back claims nothing.
        return touchEnabled_ && began && began(touch, event);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void Layer::setKeyboardEnabled(bool enabled) {
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    if (enabled && !keyboardListener_) {
        keyboardListener_ = EventListenerKeyboard::create();
        // Balanced by one release; setKeyboardEnabled and cleanup null the pointer after it, so
        // the destructor does not release again.
        keyboardListener_->retain();
        keyboardListener_->onKeyReleased = [this](KeyCode key, Event* e) { onKeyReleased(key, e); };
        d->addEventListenerWithSceneGraphPriority(keyboardListener_, this);
    } else if (!enabled && keyboardListener_) {
        d->removeEventListener(keyboardListener_);
        keyboardListener_->release();
        keyboardListener_ = nullptr;
    }
}

void Layer::cleanup() {
    // Clean-up removes the node's listeners; forget ours so that it can be enabled again.
    if (keyboardListener_) {
        keyboardListener_->release();
        keyboardListener_ = nullptr;
    }
    Node::cleanup();
}

}  // namespace engine
