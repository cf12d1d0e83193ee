#pragma once
// The base of every screen and dialog: a node the size of the visible area that ignores its
// anchor for positioning.
//
// The touch switch (setTouchEnabled, off at first) gates the layer's own touch listener, the one
// registered through addTouchListener: while the switch is off that listener claims no touch, and
// the touch goes on to what lies under the layer. A touch it claimed before the switch went off
// still moves and ends there, so the layer always hears the end of a touch it began. Listeners
// that a layer registers with the dispatcher itself are not gated. setKeyboardEnabled registers
// a keyboard listener that calls onKeyReleased (and removes it again).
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
    // Registers `listener` (its call-backs already set) with the layer's scene-graph priority as
    // the layer's own touch listener, gated by the touch switch.
    void addTouchListener(EventListenerTouchOneByOne* listener);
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
