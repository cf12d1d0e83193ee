#pragma once
// A rectangular view onto a larger content node (the container) that the finger drags.
//
// The content offset is the container's position inside the view: (0, 0) shows the bottom-left
// corner of the content, (viewW - contentW, viewH - contentH) its top-right corner. Setting the
// offset from code never clamps it (callers that want limits clamp in their delegate); a drag is
// brought back into [minContainerOffset, maxContainerOffset] when the finger lifts.
//
// Every offset change, programmatic ones included, is reported synchronously to the delegate,
// which may set the offset again from inside its report: the new offset applies at once and is
// reported once more after the current report returns.
//
// Touches: the view claims a touch that begins inside its rectangle. A widget inside the view
// that claimed the touch first hands it over once the finger has moved more than
// HAND_OFF_DISTANCE: the view scrolls from then on and the widget's touch is cancelled (see
// ScrollTouchHandOff below).
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/input/event_listener.h"
#include "engine/scene/node.h"

namespace engine {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // After every change of the content offset.
    virtual void scrollViewDidScroll(ScrollView* view) {}
    // Zooming is not modelled; kept so that delegates can override it.
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

// How a widget that claims touches cooperates with the scroll view around it. The widget keeps
// one of these and passes it every phase of the touch it claimed:
//   began:  handOff.began(this, touch);
//   moved:  if (handOff.moved(touch) == TAKEN) { first time: report CANCELED; return; }
//   ended:  if (handOff.ended(touch, false)) return;   // the view had it: no ENDED
//   cancel: handOff.ended(touch, true);
// Once moved() has answered TAKEN, the nearest scroll view scrolls with the rest of the touch
// (the widget keeps passing the moves) and clamps its offset at the end.
class ScrollTouchHandOff {
public:
    enum class Result { KEEP, TAKEN };
    // From the widget's touch-began handler, after it claimed the touch.
    void began(Node* widget, Touch* touch);
    // From the widget's touch-moved handler. TAKEN once the touch has moved far enough inside a
    // scrolling ancestor; every later call also answers TAKEN and scrolls the view.
    Result moved(Touch* touch);
    // From the widget's touch-ended or touch-cancelled handler; answers whether the view had the
    // touch (then the widget must not act on the end).
    bool ended(Touch* touch, bool cancelled);
    bool isTaken() const { return taken_; }

    ScrollTouchHandOff() = default;
    ScrollTouchHandOff(const ScrollTouchHandOff&) = delete;
    ScrollTouchHandOff& operator=(const ScrollTouchHandOff&) = delete;
    ~ScrollTouchHandOff();

private:
    RefPtr<ScrollView> view_;
    bool taken_ = false;
    bool passive_ = false;  // the view tracks the touch through its own listener
};

class ScrollView : public Node {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };
    // Movement (in design units) after which a touch becomes a drag.
    static constexpr float HAND_OFF_DISTANCE = 10.0f;
    // Duration of setContentOffset(p, true).
    static constexpr float ANIMATED_SCROLL_DURATION = 0.15f;

    // A view of `viewSize`; with no container, an empty node is made for it.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    static ScrollView* create();
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;

    // The view's own rectangle; also its node content size.
    void setViewSize(const Size& size);
    // The same as setViewSize: the node's rectangle is the view's.
    void setContentSize(const Size& size) override;
    Size getViewSize() const { return viewSize_; }
    // The content node (a child of the view). A new container starts at offset (0, 0).
    Node* getContainer() const { return container_; }
    void setContainer(Node* container);
    // The content's size (the container's content size).
    virtual void setContainerSize(const Size& size);
    Size getContainerSize() const;

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // Not clamped. `animated` moves there in ANIMATED_SCROLL_DURATION.
    void setContentOffset(const Vec2& offset, bool animated = false);
    // A linear move to `offset` over `duration` seconds, reported every frame, ending exactly on
    // `offset`. A duration of 0 or less sets it at once.
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    bool isScrollAnimating() const { return animating_; }
    void stopScrollAnimation();
    // (viewW - contentW, viewH - contentH) and (0, 0): the limits a drag is clamped to.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return Vec2(0, 0); }

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isDragging() const { return dragging_; }
    // Stored only: nothing is drawn, and drags never bounce past the limits.
    void setBounceable(bool b) { bounceable_ = b; }
    bool isBounceable() const { return bounceable_; }
    // Whether the view clips its content; a clipping view also clips its children's touches.
    void setClippingToBounds(bool clip) { clipping_ = clip; }
    bool isClippingToBounds() const { return clipping_; }

    // The view's rectangle contains the world point (and the view is shown).
    bool isPointInsideView(const Vec2& worldPoint) const;
    // Whether `worldPoint` lies inside every clipping scroll view above `node` (the node itself
    // excluded). Widgets call it from their hit tests so that content scrolled out of a view
    // cannot be touched.
    static bool isPointInsideScrollingAncestors(const Node* node, const Vec2& worldPoint);
    // The nearest scroll view above `node`, or null.
    static ScrollView* findScrollingAncestor(const Node* node);

    void onExit() override;
    const char* getDumpType() const override { return "ScrollView"; }
    void appendDumpFields(DumpFields& out) const override;

protected:
    ScrollView();
    // Runs after every offset change, before the delegate hears of it.
    virtual void onOffsetChanged() {}
    // Touch hooks for subclasses: a touch began inside the view (not yet a drag), turned into a
    // drag, or ended without becoming one.
    virtual void onTouchDown(const Vec2& worldPoint) {}
    virtual void onDragStarted() {}
    virtual void onTap(const Vec2& worldPoint) {}
    virtual void onTouchReleased() {}
    void reportScroll();
    EventListenerTouchOneByOne* getTouchListener() const { return listener_; }
    // The widget inside that handed its touch to this view, while that touch lasts. Its moves
    // reach the view only through the widget, so the widget must stay in the tree until then.
    Node* getHandOffWidget() const { return handOffWidget_.get(); }

private:
    friend class ScrollTouchHandOff;
    enum class TrackSource { NONE, OWN, HAND_OFF };
    bool canScrollNow() const;
    bool touchBegan(Touch* touch, Event* event);
    void touchMoved(Touch* touch, Event* event);
    void touchEnded(Touch* touch, Event* event);
    void touchCancelled(Touch* touch, Event* event);
    // Drag bookkeeping shared by the view's own listener and the hand-off from widgets.
    void beginTracking(Touch* touch, TrackSource source, Node* widget);
    // Answers whether the touch is (now) a drag of this view.
    bool trackMove(const Vec2& location);
    void endTracking(bool cancelled, const Vec2& location, bool mayTap);
    void resetTracking();
    void animateStep(float dt);
    Vec2 restrictToDirection(const Vec2& delta) const;
    Vec2 clampOffset(const Vec2& offset) const;

    Size viewSize_;
    Node* container_ = nullptr;  // retained as a child
    Direction direction_ = Direction::BOTH;
    ScrollViewDelegate* delegate_ = nullptr;
    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
    bool touchEnabled_ = true;
    bool bounceable_ = true;
    bool clipping_ = true;

    // Touch tracking (one touch at a time).
    RefPtr<Touch> trackedTouch_;
    TrackSource trackSource_ = TrackSource::NONE;
    RefPtr<Node> handOffWidget_;
    bool dragging_ = false;
    Vec2 touchStart_;
    Vec2 touchLast_;

    // Timed offset change.
    bool animating_ = false;
    Vec2 animFrom_, animTo_;
    float animDuration_ = 0, animElapsed_ = 0;

    // Report guard: a report asked for from inside a report is delivered after it returns.
    bool reporting_ = false;
    bool reportAgain_ = false;
};

}  // namespace engine
