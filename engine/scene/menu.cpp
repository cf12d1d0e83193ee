/*
 * Turns touches into item selection and activation, and lays items out in a column or a row. The
 * listener made in initWithArray forwards the touch phases to the touch methods; onEnter registers
 * it and the destructor removes it. tracking_ marks a claimed touch, selected_ the item it
 * presses, and handOff_ tells whether a scroll view has taken the drag.
 */
#include "engine/scene/menu.h"

#include <new>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/scene/scene_util.h"

namespace engine {

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return finishCreate(new (std::nothrow) Menu(), [&](Menu* m) { return m->initWithArray(items); });
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getVisibleSize());
    setPosition(Vec2::ZERO);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    for (MenuItem* item : items) {
        // An item listed twice is refused by addChild the second time, since it has a parent by
        // then.
        if (item) addChild(item, 0);
    }
    listener_.reset(EventListenerTouchOneByOne::create());
    if (!listener_) return false;
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return touchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { touchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { touchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { touchCancelled(t, e); };
    return true;
}

Menu::~Menu() {
    // The lambdas hold this menu: the listener must not outlive it in the dispatcher.
    if (listener_ && listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    }
}

void Menu::onEnter() {
    Node::onEnter();
    // Registered on entry (again after a clean-up removed it), served while running.
    if (listener_ && !listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(),
                                                                                              this);
    }
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled && selected_) {
        // Drops the press at once; touchEnded tests enabled_ again, so a touch that ends while the
        // menu is disabled activates nothing.
        select(nullptr);
    }
}

void Menu::removeChild(Node* child, bool cleanup) {
    // A pressed item is let go before it leaves, so the touch in progress cannot activate it
    // later.
    if (child && child == selected_.get()) {
        selected_->unselected();
        selected_.reset();
    }
    Node::removeChild(child, cleanup);
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    if (!touch) return nullptr;
    const Vec2 p = touch->getLocation();
    const std::vector<Node*>& children = getChildren();
    // getChildren is in drawing order, so the walk from its end meets the topmost item first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->hitTest(p)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (item == selected_.get()) return;
    RefPtr<MenuItem> old = selected_;
    // selected_ changes before the hooks run, so a hook that asks for the selected item gets the
    // new one; `old` keeps the previous item alive for its unselected call.
    selected_.reset(item);
    if (old) old->unselected();
    if (item) item->selected();
}

bool Menu::touchBegan(Touch* touch, Event*) {
    if (!enabled_ || !isRunning() || !isShownInTree()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    // Item hooks and call-backs may drop the last other reference to the menu; this one lasts
    // until the method returns.
    RefPtr<Menu> keep(this);
    tracking_ = true;
    select(item);
    handOff_.began(this, touch);
    return true;
}

void Menu::touchMoved(Touch* touch, Event*) {
    if (!tracking_) return;
    RefPtr<Menu> keep(this);
    if (handOff_.moved(touch) == ScrollTouchHandOff::Result::TAKEN) {
        // The scroll view drags from now on; the item is no longer pressed.
        select(nullptr);
        return;
    }
    select(itemForTouch(touch));
}

void Menu::touchEnded(Touch* touch, Event*) {
    if (!tracking_) return;
    RefPtr<Menu> keep(this);
    tracking_ = false;
    bool viewHadIt = handOff_.ended(touch, false);
    // Taken before select(nullptr) clears selected_. The item is unselected before it is
    // activated, so its call-back already sees it released.
    RefPtr<MenuItem> item = selected_;
    select(nullptr);
    if (viewHadIt || !item || !enabled_) return;
    // Only an item still under the finger (and still hit) acts.
    if (itemForTouch(touch) != item.get()) return;
    item->activate();
}

void Menu::touchCancelled(Touch* touch, Event*) {
    if (!tracking_) return;
    RefPtr<Menu> keep(this);
    tracking_ = false;
    handOff_.ended(touch, true);
    select(nullptr);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starts at minus one padding because n items have n - 1 gaps. Two items 40 high with padding
    // 5 give -5 + 45 + 45 = 85, so their centres land at 22.5 and -22.5 about the menu's own (0,
    // 0), which is its corner.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : getChildren()) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : getChildren()) {
        float w = child->getContentSize().width * child->getScaleX();
        // The position is the item's centre, which relies on the middle anchor set by MenuItem.
        // Widths 100 and 60 with padding 10 total 170, so x starts at -85 and the centres are -35
        // and 55.
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::appendDumpFields(DumpFields& out) const {
    out.emplace_back("enabled", jsonBool(enabled_));
}

}  // namespace engine
