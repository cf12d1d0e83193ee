#pragma once
// The base of the UI widgets (Button, ImageView): a node with enabled and touch-enabled flags
// and its own swallowing one-touch listener that reports touch phases to a handler.
//
// Touches: a widget claims a touch that begins on it while it is enabled, touch-enabled and
// shown, and the point lies inside every clipping scroll view above it. The handler gets BEGAN,
// then MOVED for every move, then ENDED when the touch ends on the widget or CANCELED when it
// ends off it or is cancelled. Inside a scroll view, a touch that moves more than the view's
// hand-off distance is taken over by the view: the handler gets CANCELED at that moment and
// nothing more of that touch (cancelCurrentTouch does the same on request).
//
// The widget stays alive until its handler returns, even when the handler removes it.
#include <functional>

#include "engine/input/event_listener.h"
#include "engine/scene/node.h"
#include "engine/scene/scroll_view.h"

namespace engine::ui {

class Widget : public Node {
public:
    enum class TouchEventType : int { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    // Where a widget's pictures come from: picture files, or frames of a loaded sprite sheet.
    enum class TextureResType : int { LOCAL = 0, PLIST = 1 };
    using TouchHandler = std::function<void(Ref*, TouchEventType)>;
    using ClickHandler = std::function<void(Ref*)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // A disabled widget shows its disabled look and takes no touch.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Stored look only ("bright" is the normal look, else the disabled one).
    void setBright(bool bright) { bright_ = bright; }
    bool isBright() const { return bright_; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;

    // Replaces the handler (also from inside a handler).
    void addTouchEventListener(const TouchHandler& callback) { touchCallback_ = callback; }
    // Called after ENDED.
    void addClickEventListener(const ClickHandler& callback) { clickCallback_ = callback; }

    // An integer the game keeps on the widget (a level index, a slot).
    void setActionTag(int tag) { actionTag_ = tag; }
    int getActionTag() const { return actionTag_; }

    // Pressed look, while a touch is on the widget.
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

    // Ends the touch in progress for this widget: the handler gets CANCELED now and ignores the
    // rest of the touch. Nothing happens without a touch in progress.
    void cancelCurrentTouch();
    bool isTrackingTouch() const { return tracking_ && !cancelled_; }

    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }

    // Disabled widgets are not hit; neither are points outside a clipping scroll view above.
    bool hitTest(const Vec2& worldPoint) const override;

    void onEnter() override;
    const char* getDumpType() const override { return "Widget"; }
    void appendDumpFields(DumpFields& out) const override;

protected:
    Widget() = default;
    // Subclasses change their picture here.
    virtual void onLookChanged() {}
    void emit(TouchEventType type);

private:
    bool touchBeganHandler(Touch* touch, Event* event);
    void touchMovedHandler(Touch* touch, Event* event);
    void touchEndedHandler(Touch* touch, Event* event);
    void touchCancelledHandler(Touch* touch, Event* event);

    bool enabled_ = true;
    bool bright_ = true;
    bool touchEnabled_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool cancelled_ = false;
    int actionTag_ = 0;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    TouchHandler touchCallback_;
    ClickHandler clickCallback_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    ScrollTouchHandOff handOff_;
};

using TextureResType = Widget::TextureResType;

}  // namespace engine::ui
