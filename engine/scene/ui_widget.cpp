/*
 * Turns the callbacks of one touch listener into BEGAN, MOVED, ENDED and CANCELED events for the
 * widget's handler. Two flags carry the state between callbacks: tracking_ from a claimed begin
 * until the end or cancel, and cancelled_ once the handler has been given CANCELED early. Each
 * claimed touch is also reported to handOff_, which tells whether a scroll view has taken it.
 * Handlers run game code that may release the widget, so the paths that call them hold a reference
 * first.
 */
#include "engine/scene/ui_widget.h"

#include <new>

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene_util.h"

namespace engine::ui {

namespace {
EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}
}  // namespace

Widget* Widget::create() {
    return finishCreate(new (std::nothrow) Widget(), [](Widget* w) { return w->init(); });
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    listener_.reset(EventListenerTouchOneByOne::create());
    if (!listener_) return false;
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return touchBeganHandler(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { touchMovedHandler(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { touchEndedHandler(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { touchCancelledHandler(t, e); };
    return true;
}

Widget::~Widget() {
    // The lambdas hold this widget: the listener must not outlive it in the dispatcher.
    if (listener_ && listener_->isRegistered()) dispatcher()->removeEventListener(listener_.get());
}

void Widget::onEnter() {
    Node::onEnter();
    // Registered on entry (again after a clean-up removed it); the began handler checks the
    // flags, so enabling touches later needs no registration.
    if (listener_ && !listener_->isRegistered()) {
        dispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    }
}

// Overwrites the bright flag as well, so a look chosen with setBright has to be set again
// afterwards. The highlight is cleared directly, not through setHighlighted, so that onLookChanged
// runs once, with all three flags in place.
void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    bright_ = enabled;
    if (!enabled) highlighted_ = false;
    onLookChanged();
}

// The flag is read only when a touch begins; turning it off does not stop a touch already in
// progress.
void Widget::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
}

void Widget::setSwallowTouches(bool swallow) {
    if (listener_) listener_->setSwallowTouches(swallow);
}

bool Widget::isSwallowTouches() const {
    return listener_ && listener_->isSwallowTouches();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    onLookChanged();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    return enabled_ && Node::hitTest(worldPoint) &&
           ScrollView::isPointInsideScrollingAncestors(this, worldPoint);
}

void Widget::emit(TouchEventType type) {
    RefPtr<Widget> keep(this);
    // Copies: a handler may replace itself while it runs.
    if (TouchHandler cb = touchCallback_) cb(this, type);
    if (type == TouchEventType::ENDED) {
        // Read after the touch handler has returned, so a click handler set during ENDED is the
        // one that runs.
        if (ClickHandler click = clickCallback_) click(this);
    }
}

void Widget::cancelCurrentTouch() {
    if (!tracking_ || cancelled_) return;
    RefPtr<Widget> keep(this);
    // tracking_ stays set, so later moves and the end of this touch still reach handOff_ while the
    // handler hears nothing more. Setting the flag before emitting makes a nested call from the
    // handler return at once.
    cancelled_ = true;
    setHighlighted(false);
    emit(TouchEventType::CANCELED);
}

bool Widget::touchBeganHandler(Touch* touch, Event*) {
    if (!touch || !enabled_ || !touchEnabled_ || !isRunning()) return false;
    if (!hitTest(touch->getLocation())) return false;
    RefPtr<Widget> keep(this);
    // All touch state is in place before BEGAN goes out, so the handler can already call
    // cancelCurrentTouch.
    tracking_ = true;
    cancelled_ = false;
    touchBegan_ = touchMoved_ = touch->getLocation();
    setHighlighted(true);
    handOff_.began(this, touch);
    emit(TouchEventType::BEGAN);
    return true;
}

void Widget::touchMovedHandler(Touch* touch, Event*) {
    if (!tracking_ || !touch) return;
    RefPtr<Widget> keep(this);
    touchMoved_ = touch->getLocation();
    // Asked before the cancelled_ test, so that the scroll view keeps getting the moves of a touch
    // this widget has given up. On later moves cancelCurrentTouch does nothing, because cancelled_
    // is already set.
    if (handOff_.moved(touch) == ScrollTouchHandOff::Result::TAKEN) {
        cancelCurrentTouch();
        return;
    }
    if (cancelled_) return;
    // The pressed look follows the finger: sliding off clears it and sliding back on restores it,
    // within the same touch.
    setHighlighted(hitTest(touchMoved_));
    emit(TouchEventType::MOVED);
}

void Widget::touchEndedHandler(Touch* touch, Event*) {
    if (!tracking_ || !touch) return;
    RefPtr<Widget> keep(this);
    touchEnded_ = touch->getLocation();
    bool viewHadIt = handOff_.ended(touch, false);
    // The flag is copied and both are reset before emitting, so the handler sees no touch in
    // progress and a cancelCurrentTouch from it cannot send a second CANCELED.
    bool wasCancelled = cancelled_;
    tracking_ = false;
    cancelled_ = false;
    if (wasCancelled) return;
    setHighlighted(false);
    // The hit test also covers the enabled flag: a widget disabled during the touch gets CANCELED,
    // and so no click, even if the finger lifts on it.
    if (!viewHadIt && hitTest(touchEnded_)) {
        emit(TouchEventType::ENDED);
    } else {
        emit(TouchEventType::CANCELED);
    }
}

void Widget::touchCancelledHandler(Touch* touch, Event*) {
    if (!tracking_) return;
    RefPtr<Widget> keep(this);
    handOff_.ended(touch, true);
    // Same order as for an ended touch, but the position does not matter: the handler gets
    // CANCELED unless it already had it.
    bool wasCancelled = cancelled_;
    tracking_ = false;
    cancelled_ = false;
    if (wasCancelled) return;
    setHighlighted(false);
    emit(TouchEventType::CANCELED);
}

void Widget::appendDumpFields(DumpFields& out) const {
    out.emplace_back("enabled", jsonBool(enabled_));
    out.emplace_back("touchEnabled", jsonBool(touchEnabled_));
}

}  // namespace engine::ui
