/*
 * Moves a container node inside a fixed rectangle, from code, by timed steps or by a finger. These
 * routes meet in setContentOffset, which places the container, runs the subclass hook and then
 * reports to the delegate. A touch comes either from the view's own listener or from a widget
 * through ScrollTouchHandOff; both drive the same tracking methods, and trackSource_ records which
 * of them does. Hooks and delegates run synchronously and may call back into the view, so the
 * order of state changes around them matters.
 */
#include "engine/scene/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/scene_util.h"

namespace engine {

namespace {

constexpr const char* kScrollTimerKey = "ScrollView::scrollStep";
// A delegate that keeps moving the offset from inside its own report is cut off after this many
// extra reports, so that two fighting rules cannot hang the frame.
constexpr int kMaxExtraReports = 8;

EventDispatcher* eventDispatcher() {
    Director* director = Director::getInstance();
    return director ? director->getEventDispatcher() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Hand-off

void ScrollTouchHandOff::began(Node* widget, Touch* touch) {
    view_.reset(widget ? ScrollView::findScrollingAncestor(widget) : nullptr);
    taken_ = false;
    passive_ = false;
    if (!view_ || !touch) {
        view_.reset();
        return;
    }
    if (view_->trackedTouch_.get() == touch) {
        // The view's own listener has this touch already: only report its decision.
        passive_ = true;
        return;
    }
    // Only the nearest scroll view is asked; if it cannot scroll now, the touch stays with the
    // widget and no outer view is tried.
    if (!view_->canScrollNow()) {
        view_.reset();
        return;
    }
    view_->beginTracking(touch, ScrollView::TrackSource::HAND_OFF, widget);
}

ScrollTouchHandOff::Result ScrollTouchHandOff::moved(Touch* touch) {
    if (!view_ || !touch) return Result::KEEP;
    if (passive_) {
        taken_ = view_->dragging_;
    } else if (view_->trackedTouch_.get() == touch) {
        RefPtr<ScrollView> keep(view_);
        taken_ = keep->trackMove(touch->getLocation());
    }
    return taken_ ? Result::TAKEN : Result::KEEP;
}

bool ScrollTouchHandOff::ended(Touch* touch, bool cancelled) {
    if (!view_) return false;
    // Moving view_ out empties the hand-off before any callback runs, so a second ended() answers
    // false.
    RefPtr<ScrollView> keep(std::move(view_));
    bool had = taken_;
    if (passive_) {
        // The view's listener may have ended the touch first and cleared dragging_, so the answer
        // from the last moved() counts as well.
        had = had || keep->dragging_;
    } else if (touch && keep->trackedTouch_.get() == touch) {
        keep->endTracking(cancelled, touch->getLocation(), /*mayTap=*/false);
    }
    taken_ = false;
    passive_ = false;
    return had;
}

ScrollTouchHandOff::~ScrollTouchHandOff() {
    // A widget destroyed in the middle of a touch must not leave the view waiting for it.
    if (view_ && !passive_ && view_->trackSource_ == ScrollView::TrackSource::HAND_OFF) {
        view_->resetTracking();
    }
}

// ---------------------------------------------------------------------------------------------
// ScrollView

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() {
    if (listener_) {
        // The listener's callbacks hold a plain pointer to this view, so it must leave the
        // dispatcher before the view goes.
        if (auto* dispatcher = eventDispatcher()) dispatcher->removeEventListener(listener_);
        listener_->release();
    }
    if (container_) container_->release();
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return finishCreate(new (std::nothrow) ScrollView(),
                        [&](ScrollView* v) { return v->initWithViewSize(viewSize, container); });
}

ScrollView* ScrollView::create() {
    return create(Size(200, 200), nullptr);
}

bool ScrollView::init() {
    return initWithViewSize(Size(200, 200), nullptr);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    // Qualified, because init() is overridden here to call this method and would recurse.
    if (!Node::init()) return false;
    if (viewSize.width < 0 || viewSize.height < 0) {
        log("ScrollView: negative view size %gx%g", static_cast<double>(viewSize.width),
            static_cast<double>(viewSize.height));
        return false;
    }
    setViewSize(viewSize);
    if (!container) {
        container = Node::create();
        if (!container) return false;
        container->setContentSize(viewSize);
    }
    setContainer(container);

    // Registered here rather than on enter, so that listeners that the owner adds to this view
    // later are served after the view's own one.
    listener_ = EventListenerTouchOneByOne::create();
    if (!listener_) return false;
    // Retained before a later step can fail, since the destructor releases listener_ whenever it
    // is set.
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return touchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { touchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { touchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { touchCancelled(t, e); };
    auto* dispatcher = eventDispatcher();
    if (!dispatcher) {
        log("ScrollView: no event dispatcher");
        return false;
    }
    dispatcher->addEventListenerWithSceneGraphPriority(listener_, this);
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    // Qualified: the virtual setContentSize leads back to setViewSize and would never end.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    setViewSize(size);
}

void ScrollView::setContainer(Node* container) {
    // Setting the same container again must stop here, as the release below could destroy it
    // before the retain.
    if (!container || container == container_) return;
    if (container_) {
        container_->removeFromParentAndCleanup(true);
        container_->release();
    }
    container_ = container;
    container_->retain();
    // With the anchor at its bottom-left corner, the container's position is the content offset.
    // It is reset here without a hook call or a report.
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2(0, 0));
    container_->setPosition(Vec2(0, 0));
    addChild(container_);
}

void ScrollView::setContainerSize(const Size& size) {
    if (container_) container_->setContentSize(size);
}

Size ScrollView::getContainerSize() const {
    return container_ ? container_->getContentSize() : Size();
}

Vec2 ScrollView::getContentOffset() const {
    return container_ ? container_->getPosition() : Vec2();
}

// A 200x200 view on 500x800 content gives (-300, -600). An axis where the content is smaller comes
// out positive, which clampOffset deals with.
Vec2 ScrollView::minContainerOffset() const {
    Size content = getContainerSize();
    return Vec2(viewSize_.width - content.width, viewSize_.height - content.height);
}

// The limits must be ordered, as std::clamp is undefined for lo > hi. Content 150 wide in a view
// of 200 has lo 50 and hi 0, so lo drops to 0.
Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    Vec2 lo = minContainerOffset();
    Vec2 hi = maxContainerOffset();
    // Content smaller than the view: its start edge stays at the view's start edge.
    lo.x = std::min(lo.x, hi.x);
    lo.y = std::min(lo.y, hi.y);
    return Vec2(std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y));
}

// A direct set does not stop a running animation, as animateStep comes through here too, and the
// next step overwrites the offset. Call stopScrollAnimation first to keep the new one.
void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, ANIMATED_SCROLL_DURATION);
        return;
    }
    if (!container_) return;
    container_->setPosition(offset);
    RefPtr<ScrollView> keep(this);
    onOffsetChanged();
    reportScroll();
}

// Nested calls only set a flag, and the loop here calls the delegate again instead of recursing.
// With 8 extra reports allowed, one outer change brings at most 9.
void ScrollView::reportScroll() {
    if (!delegate_) return;
    if (reporting_) {
        reportAgain_ = true;
        return;
    }
    RefPtr<ScrollView> keep(this);
    reporting_ = true;
    int extra = 0;
    do {
        reportAgain_ = false;
        Vec2 before = getContentOffset();
        delegate_->scrollViewDidScroll(this);
        // Only a change made from inside is worth another report; a delegate that sets the same
        // offset again (a clamp that is already satisfied) ends the round.
        if (reportAgain_ && getContentOffset() == before) reportAgain_ = false;
    } while (reportAgain_ && delegate_ && ++extra <= kMaxExtraReports);
    if (reportAgain_) log("ScrollView: the delegate keeps moving the offset; reports stopped");
    reportAgain_ = false;
    reporting_ = false;
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    // Written so that NaN also takes this branch.
    if (!(duration > 0)) {
        stopScrollAnimation();
        setContentOffset(offset, false);
        return;
    }
    animating_ = true;
    animFrom_ = getContentOffset();
    animTo_ = offset;
    animDuration_ = duration;
    animElapsed_ = 0;
    schedule([this](float dt) { animateStep(dt); }, kScrollTimerKey, 0);
}

void ScrollView::animateStep(float dt) {
    if (!animating_) {
        unschedule(kScrollTimerKey);
        return;
    }
    animElapsed_ += static_cast<double>(dt);
    double t = animElapsed_ / static_cast<double>(animDuration_);
    // The tolerance lets a sum of frame times that rounds just short of the duration finish in
    // this frame.
    if (t >= 1.0 - 1e-6) {
        // Stopped before the last report, so that a delegate can start a new animation from inside
        // it without having it cancelled.
        stopScrollAnimation();
        setContentOffset(animTo_, false);
        return;
    }
    float f = static_cast<float>(t);
    // Worked out from the fixed start, not the current offset: going from 0 to -300 in 0.15 s,
    // 0.05 s gives -100.
    setContentOffset(animFrom_ + (animTo_ - animFrom_) * f, false);
}

void ScrollView::stopScrollAnimation() {
    if (!animating_) return;
    animating_ = false;
    unschedule(kScrollTimerKey);
}

void ScrollView::setTouchEnabled(bool enabled) {
    // Disabling the listener blocks only the view's own touches; hand-offs are refused by
    // canScrollNow, which reads this flag.
    touchEnabled_ = enabled;
    if (listener_) listener_->setEnabled(enabled);
    if (!enabled) resetTracking();
}

bool ScrollView::isPointInsideView(const Vec2& worldPoint) const {
    if (!isShownInTree()) return false;
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(local);
}

ScrollView* ScrollView::findScrollingAncestor(const Node* node) {
    for (Node* p = node ? node->getParent() : nullptr; p; p = p->getParent()) {
        if (auto* view = dynamic_cast<ScrollView*>(p)) return view;
    }
    return nullptr;
}

bool ScrollView::isPointInsideScrollingAncestors(const Node* node, const Vec2& worldPoint) {
    for (Node* p = node ? node->getParent() : nullptr; p; p = p->getParent()) {
        auto* view = dynamic_cast<ScrollView*>(p);
        // A point inside an inner view may still lie outside an outer one, so the walk goes on to
        // the root. A hidden clipping view rejects every point.
        if (view && view->clipping_ && !view->isPointInsideView(worldPoint)) return false;
    }
    return true;
}

bool ScrollView::canScrollNow() const {
    return touchEnabled_ && isRunning() && direction_ != Direction::NONE && isShownInTree();
}

Vec2 ScrollView::restrictToDirection(const Vec2& delta) const {
    switch (direction_) {
        case Direction::HORIZONTAL:
            return Vec2(delta.x, 0);
        case Direction::VERTICAL:
            return Vec2(0, delta.y);
        case Direction::BOTH:
            return delta;
        case Direction::NONE:
            break;
    }
    return Vec2(0, 0);
}

void ScrollView::beginTracking(Touch* touch, TrackSource source, Node* widget) {
    stopScrollAnimation();
    trackedTouch_.reset(touch);
    trackSource_ = source;
    handOffWidget_.reset(widget);
    dragging_ = false;
    touchStart_ = touch->getLocation();
    touchLast_ = touchStart_;
    // A handed-over touch began on a widget, so onTouchDown is skipped, though onTouchReleased
    // still runs when endTracking ends it.
    if (source == TrackSource::OWN) onTouchDown(touchStart_);
}

// Movement counts only along the allowed axis and must exceed 10. In a horizontal view, a touch
// going from (100, 100) to (110, 150) stays undecided; at (112, 150) it becomes a drag and the
// content shifts by the full 12.
bool ScrollView::trackMove(const Vec2& location) {
    if (!trackedTouch_) return false;
    if (!dragging_) {
        Vec2 moved = restrictToDirection(location - touchStart_);
        if (moved.length() <= HAND_OFF_DISTANCE) return false;
        dragging_ = true;
        RefPtr<ScrollView> keep(this);
        onDragStarted();
        // The content catches up with the finger from where the touch began.
        touchLast_ = touchStart_;
    }
    Vec2 delta = restrictToDirection(location - touchLast_);
    touchLast_ = location;
    // Added to the current offset, so a correction made by the delegate becomes the base of the
    // next move. Movement across the allowed axis alone brings no report.
    if (delta.x != 0 || delta.y != 0) setContentOffset(getContentOffset() + delta, false);
    return true;
}

void ScrollView::endTracking(bool cancelled, const Vec2& location, bool mayTap) {
    if (!trackedTouch_) return;
    RefPtr<ScrollView> keep(this);
    bool wasDragging = dragging_;
    // Cleared before the callbacks below, which then see no drag in progress; hence the saved
    // wasDragging.
    resetTracking();
    if (wasDragging) {
        Vec2 offset = getContentOffset();
        Vec2 clamped = clampOffset(offset);
        // Jumps back at once, and only from outside the limits, so a drag that ended inside them
        // brings no extra report. A cancelled drag is clamped too.
        if (!(clamped == offset)) setContentOffset(clamped, false);
    } else if (mayTap && !cancelled) {
        onTap(location);
    }
    onTouchReleased();
}

// Ends tracking silently, with no clamp, tap or onTouchReleased. Disabling touch or leaving the
// tree in mid-drag therefore leaves the offset where it was.
void ScrollView::resetTracking() {
    trackedTouch_.reset();
    handOffWidget_.reset();
    trackSource_ = TrackSource::NONE;
    dragging_ = false;
}

bool ScrollView::touchBegan(Touch* touch, Event* event) {
    if (!touch || !canScrollNow()) return false;
    if (trackedTouch_) {
        // A widget inside has handed this very touch to the view already.
        if (trackedTouch_.get() == touch) return false;
        resetTracking();  // left over from a touch whose end never came
    }
    Vec2 p = touch->getLocation();
    if (!isPointInsideView(p) || !isPointInsideScrollingAncestors(this, p)) return false;
    beginTracking(touch, TrackSource::OWN, nullptr);
    return true;
}

void ScrollView::touchMoved(Touch* touch, Event* event) {
    if (trackSource_ != TrackSource::OWN || trackedTouch_.get() != touch) return;
    trackMove(touch->getLocation());
}

void ScrollView::touchEnded(Touch* touch, Event* event) {
    if (trackSource_ != TrackSource::OWN || trackedTouch_.get() != touch) return;
    endTracking(false, touch->getLocation(), /*mayTap=*/true);
}

void ScrollView::touchCancelled(Touch* touch, Event* event) {
    if (trackSource_ != TrackSource::OWN || trackedTouch_.get() != touch) return;
    endTracking(true, touch->getLocation(), /*mayTap=*/false);
}

void ScrollView::onExit() {
    // The touch will never end here.
    resetTracking();
    Node::onExit();
}

void ScrollView::appendDumpFields(DumpFields& out) const {
    Vec2 o = getContentOffset();
    Size c = getContainerSize();
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal + a temporary string.
    auto pair = [](float a, float b) {
        std::string s = "[";
        s += jsonNumber(a);
        s += ", ";
        s += jsonNumber(b);
        s += "]";
        return s;
    };
    // Raw JSON arrays: an offset of (-12.5, 0) is written as [-12.5, 0].
    out.emplace_back("offset", pair(o.x, o.y));
    out.emplace_back("contentSize", pair(c.width, c.height));
}

}  // namespace engine
