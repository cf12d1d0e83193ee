#pragma once
// The base of every screen and dialog: a node the size of the visible area that ignores its
// anchor for positioning.
//
// The touch-enabled flag is stored state only; touches reach a layer through the listeners it
// registers, whatever the flag says. setKeyboardEnabled registers a keyboard listener that calls
// onKeyReleased (and removes it again).
#include "engine/input/event_listener.h"
#include "engine/scene/node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return keyboardListener_ != nullptr; }
    virtual void onKeyReleased(KeyCode key, Event* event) {}

    void cleanup() override;
    const char* getDumpType() const override { return "Layer"; }

protected:
    Layer() = default;

private:
    bool touchEnabled_ = false;
    EventListenerKeyboard* keyboardListener_ = nullptr;  // retained
};

}  // namespace engine
