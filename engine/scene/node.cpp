/*
 * Keeps the scene tree: child lists, transforms, shown state and the enter and exit hooks, with
 * thin calls to the action manager, scheduler and dispatcher. A parent holds one reference to each
 * child. It keeps children in a lazily sorted drawing list and in an index by tag, and both must
 * change together. Hooks run user code that may alter the tree, so passes over children work on
 * copies and recheck the parent. World transforms and displayed opacity are worked out up the
 * parent chain on each call, not stored.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/action/action.h"
#include "engine/action/action_manager.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/director/scheduler.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/scene.h"

namespace engine {

static_assert(Node::REPEAT_FOREVER == Scheduler::REPEAT_FOREVER);

namespace {
// One counter for all nodes, raised on each add and reorder, so no two children ever share an
// arrival_ value.
std::uint64_t g_arrival = 0;
// Raised whenever a child is added, removed or reordered; moving, scaling or hiding a node leaves
// it alone.
std::uint64_t g_treeRevision = 0;
const char* const kUpdateKey = "update";

ActionManager* actions() {
    return Director::getInstance()->getActionManager();
}
Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// Children may be added or removed by the hooks being called, so each pass works on a retained
// copy and skips those that left meanwhile.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return {children.begin(), children.end()};
}
}  // namespace

Node::Node() = default;

Node* Node::create() {
    auto* n = new (std::nothrow) Node();
    if (!n || !n->init()) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

bool Node::init() {
    return true;
}

Node::~Node() {
    // A node dropped without clean-up must not leave anything pointing at it.
    Director* d = Director::getInstance();
    d->getActionManager()->forgetTarget(this);
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
    // A child may outlive its parent through other references, so its links are cut before the
    // release. No exit or clean-up hooks are called on it here.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->nextSameTag_ = child->prevSameTag_ = nullptr;
        child->release();
    }
    children_.clear();
    firstByTag_.clear();
}

std::uint64_t Node::treeRevision() {
    return g_treeRevision;
}

// ---- tree

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) {
        log("Node: addChild with a null child ignored");
        return;
    }
    child->setName(name);
    addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log("Node: addChild with a null child ignored");
        return;
    }
    if (child->parent_) {
        log("Node: the child already has a parent; addChild ignored");
        return;
    }
    // Walks up from this node to the root. The child has no parent at this point, so it can match
    // only the root, which is this node itself when the tree has one level.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            log("Node: a node cannot be added below itself");
            return;
        }
    }
    // The parent's reference, given back by autorelease on removal or by release in the
    // destructor.
    child->retain();
    child->parent_ = this;
    child->tag_ = tag;
    child->localZOrder_ = localZOrder;
    // Both start equal. reorderChild renews only arrival_, so insertionSeq_ keeps the order of
    // adding, which the tag and name lookups use.
    child->insertionSeq_ = child->arrival_ = ++g_arrival;
    // The newest child goes last in drawing order unless a child before it has a higher z.
    if (!children_.empty() && children_.back()->localZOrder_ > localZOrder) childrenDirty_ = true;
    children_.push_back(child);
    linkTag(child);
    ++g_treeRevision;
    // A child added to a running node is entered at once. Its onEnter may remove it again, hence
    // the parent test before the second hook.
    if (running_) {
        RefPtr<Node> keep(child);
        child->onEnter();
        if (transitionFinished_ && child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

// The index holds the earliest added child of each tag, so duplicates resolve to that one without
// a scan.
Node* Node::getChildByTag(int tag) const {
    auto it = firstByTag_.find(tag);
    return it == firstByTag_.end() ? nullptr : it->second;
}

void Node::setTag(int tag) {
    // Only a child in its parent's list is in the index (not one whose removal hooks are running).
    const bool indexed = parent_ && prevSameTag_;
    // Must come before tag_ changes, because unlinkTag finds the list by the child's current tag.
    if (indexed) parent_->unlinkTag(this);
    tag_ = tag;
    if (indexed) parent_->linkTag(this);
}

// Inserts the child into its tag's list, ordered by insertionSeq_. The first child's prevSameTag_
// points to the last one, so appending needs no walk, and the last child's nextSameTag_ is null. A
// lone child is its own prevSameTag_; the link is thus non-null for every indexed child, which
// setTag relies on.
void Node::linkTag(Node* child) {
    auto [it, inserted] = firstByTag_.try_emplace(child->tag_, child);
    if (inserted) {
        child->prevSameTag_ = child;
        child->nextSameTag_ = nullptr;
        return;
    }
    Node* first = it->second;
    // Older than the current first: the child becomes the head and takes over the pointer to the
    // last one.
    if (child->insertionSeq_ < first->insertionSeq_) {
        child->nextSameTag_ = first;
        child->prevSameTag_ = first->prevSameTag_;
        first->prevSameTag_ = child;
        it->second = child;
        return;
    }
    // A new child is the newest and goes last at once; a re-tagged one walks back to its place.
    Node* before = first->prevSameTag_;
    while (before->insertionSeq_ > child->insertionSeq_) before = before->prevSameTag_;
    // The walk stops at the first child at the latest, since an older child has returned above.
    // With 3 and 9 in the list, a re-tagged 5 starts at 9, steps back to 3 and goes between them.
    child->prevSameTag_ = before;
    child->nextSameTag_ = before->nextSameTag_;
    if (before->nextSameTag_) {
        before->nextSameTag_->prevSameTag_ = child;
    } else {
        // The child is now the last one, so the head's pointer to the last must follow.
        first->prevSameTag_ = child;
    }
    before->nextSameTag_ = child;
}

void Node::unlinkTag(Node* child) {
    auto it = firstByTag_.find(child->tag_);
    if (it == firstByTag_.end()) return;
    Node* first = it->second;
    if (child == first) {
        if (Node* next = child->nextSameTag_) {
            // Hands the pointer to the last child on to the new head. If only that head remains,
            // it is itself the last and ends up pointing at itself.
            next->prevSameTag_ = child->prevSameTag_;
            it->second = next;
        } else {
            firstByTag_.erase(it);
        }
    } else {
        child->prevSameTag_->nextSameTag_ = child->nextSameTag_;
        if (child->nextSameTag_) {
            child->nextSameTag_->prevSameTag_ = child->prevSameTag_;
        } else {
            first->prevSameTag_ = child->prevSameTag_;
        }
    }
    // Null links mark the child as not indexed, so a later setTag leaves the parent's index alone.
    child->nextSameTag_ = child->prevSameTag_ = nullptr;
}

// Names have no index, so all children are scanned. Among equal names the earliest added wins,
// whatever the drawing order, as with tags.
Node* Node::getChildByName(const std::string& name) const {
    Node* best = nullptr;
    for (Node* c : children_)
        if (c->name_ == name && (!best || c->insertionSeq_ < best->insertionSeq_)) best = c;
    return best;
}

bool Node::drawsBefore(const Node* a, const Node* b) {
    // Arrival numbers differ, so siblings never tie: std::sort needs no stability, and the binary
    // search in findChild lands on the exact child.
    return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_ : a->arrival_ < b->arrival_;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    std::sort(children_.begin(), children_.end(), drawsBefore);
    childrenDirty_ = false;
}

// Gives the live list, not a copy; adding, removing or reordering children while iterating over it
// can invalidate the iterators.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // The root is the scene only if it is of that type; in a detached tree this gives null.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Children are kept sorted by (z, arrival) unless a change is pending, so a child is found by a
// binary search rather than a scan.
std::vector<Node*>::iterator Node::findChild(Node* child) {
    if (!childrenDirty_) {
        auto it = std::lower_bound(children_.begin(), children_.end(), child, drawsBefore);
        return it != children_.end() && *it == child ? it : children_.end();
    }
    return std::find(children_.begin(), children_.end(), child);
}

// Runs the exit hooks, then the clean-up, and only then unlinks the child, so the hooks can still
// reach its parent and scene. Without cleanup, actions, scheduled calls and listeners stay with
// the child for a later re-adding.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = findChild(child);
    if (it == children_.end()) return;
    // The child stays alive through its own exit hooks even if they drop other references.
    RefPtr<Node> keep(child);
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The hooks may have moved things around; look the child up again.
    it = findChild(child);
    // If a hook has already removed the child, this test fails, and the parent's single reference
    // is not given back twice.
    if (it != children_.end() && child->parent_ == this) {
        children_.erase(it);
        unlinkTag(child);
        child->parent_ = nullptr;
        ++g_treeRevision;
        // Freed at the end of the frame, not here: the call-back that removed it (often a member
        // of the node itself or of an ancestor) is still running.
        child->autorelease();
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> gone;
    // The list is emptied before any hook runs. A removeChild call from a hook then finds nothing
    // and returns, and a child added by a hook goes into the new list and stays.
    gone.swap(children_);
    firstByTag_.clear();
    childrenDirty_ = false;
    ++g_treeRevision;
    for (Node* child : gone) {
        child->nextSameTag_ = child->prevSameTag_ = nullptr;
        if (child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
    for (Node* child : gone) child->autorelease();  // freed at frame end, as in removeChild
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A fresh arrival puts the child above siblings of the same z, even when its own z has not
    // changed.
    child->arrival_ = ++g_arrival;
    // Sorting waits until the order is next needed, so many reorders in a row cost one sort.
    childrenDirty_ = true;
    ++g_treeRevision;
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

// ---- transform

void Node::setPosition(const Vec2& p) {
    position_ = p;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}

void Node::setScale(float s) {
    setScaleX(s);
    setScaleY(s);
}

void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
}

float Node::getScale() const {
    // Gives the x scale only: after setScale(2, 3) this returns 2.
    return scaleX_;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

AffineTransform Node::getNodeToParentTransform() const {
    // Scale, then skew, then a clockwise rotation, all about the anchor; then the position. A
    // node that ignores its anchor for positioning has its unscaled corner at the position.
    const Vec2 ap = getAnchorPointInPoints();
    // Negated because rotation_ counts clockwise while the matrix turns counter-clockwise with y
    // up. At 90 degrees, cr is 0 and sr is -1, so the node's x axis points down.
    const float r = -degreesToRadians(rotation_);
    const float cr = std::cos(r), sr = std::sin(r);
    const float kx = std::tan(degreesToRadians(skewX_)), ky = std::tan(degreesToRadians(skewY_));
    // M = R * K * S with K = [[1, kx], [ky, 1]].
    const float m00 = scaleX_ * (cr - sr * ky), m01 = scaleY_ * (cr * kx - sr);
    const float m10 = scaleX_ * (sr + cr * ky), m11 = scaleY_ * (sr * kx + cr);
    Vec2 origin = position_;
    // Adding the anchor offset cancels its subtraction below when the node is unscaled, unskewed
    // and unrotated. For size 100 x 50, middle anchor and position (10, 20), the corner lands at
    // (10, 20) when the anchor is ignored and at (-40, -5) otherwise.
    if (ignoreAnchor_) origin += ap;
    AffineTransform t;
    t.a = m00;
    t.b = m10;
    t.c = m01;
    t.d = m11;
    // Chosen so that the anchor point maps exactly onto origin, which keeps it fixed under scale
    // and rotation.
    t.tx = origin.x - (m00 * ap.x + m01 * ap.y);
    t.ty = origin.y - (m10 * ap.x + m11 * ap.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().invert();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Goes from the node outwards, applying its own transform first and the root's last; the order
    // matters, as matrix products do not commute.
    for (const Node* p = parent_; p; p = p->parent_) t = t.concat(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().invert();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measures from the anchor instead of the corner: in a 100 x 50 node with a middle anchor, the
    // corner reads as (-50, -25).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- display state

void Node::setOpacity(GLubyte opacity) {
    opacity_ = opacity;
}

GLubyte Node::getDisplayedOpacity() const {
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    // Multiplies up the chain for as long as each parent cascades, dropping fractions: 128 under a
    // parent displayed at 128 gives 128 * 128 / 255 = 64.
    return static_cast<GLubyte>(opacity_ * parent_->getDisplayedOpacity() / 255);
}

// A zero scale on either axis counts as hidden. Opacity is not looked at, so a fully transparent
// node is still shown here and can be hit.
bool Node::isShownInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_ || n->scaleX_ == 0 || n->scaleY_ == 0) return false;
    return true;
}

bool Node::hitTest(const Vec2& worldPoint) const {
    // Also guards the conversion below: a node or ancestor with zero scale has a matrix that
    // cannot be inverted.
    if (!isShownInTree()) return false;
    const Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p);
}

// ---- life cycle

void Node::onEnter() {
    // Set before the children are entered, so a child added by a hook is entered by addChild
    // itself; the running_ test in the loop then keeps it from being entered twice.
    running_ = true;
    transitionFinished_ = false;
    sortChildrenIfNeeded();
    for (const RefPtr<Node>& c : snapshot(children_))
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    sortChildrenIfNeeded();
    for (const RefPtr<Node>& c : snapshot(children_))
        if (c->parent_ == this && c->running_) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    sortChildrenIfNeeded();
    for (const RefPtr<Node>& c : snapshot(children_))
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    // Cleared first, so a child added during the exit hooks is not entered.
    running_ = false;
    transitionFinished_ = false;
    sortChildrenIfNeeded();
    for (const RefPtr<Node>& c : snapshot(children_))
        if (c->parent_ == this && c->running_) c->onExit();
}

void Node::cleanup() {
    // Clears this node first, then its subtree, whether or not the nodes are running.
    stopAllActions();
    unscheduleAllCallbacks();
    dispatcher()->removeEventListenersForTarget(this);
    for (const RefPtr<Node>& c : snapshot(children_))
        if (c->parent_ == this) c->cleanup();
}

void Node::pause() {
    paused_ = true;
}

void Node::resume() {
    paused_ = false;
}

// Flips the flags of the whole subtree without calling any enter or exit hook.
void Node::setRunningRecursive(bool running) {
    running_ = running;
    for (Node* c : children_) c->setRunningRecursive(running);
}

// ---- actions

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node: runAction with a null action ignored");
        return nullptr;
    }
    // Null tells the caller that the action manager did not take the action.
    return actions()->addAction(action, this) ? action : nullptr;
}

void Node::stopAllActions() {
    actions()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // An action started on another node is left running.
    if (action && action->getOriginalTarget() == this) actions()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actions()->removeActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actions()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return actions()->getNumberOfRunningActionsInTarget(this);
}

std::size_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return actions()->getNumberOfRunningActionsByTag(this, tag);
}

// ---- scheduler

void Node::schedule(const Selector& selector, float interval, unsigned repeat, float delay) {
    scheduler()->schedule(this, selector.key, selector.fn, interval, repeat, delay);
}

void Node::schedule(SchedulerFunc fn, const std::string& key, float interval, unsigned repeat, float delay) {
    scheduler()->schedule(this, key, std::move(fn), interval, repeat, delay);
}

void Node::scheduleOnce(const Selector& selector, float delay) {
    scheduler()->schedule(this, selector.key, selector.fn, 0, 0, delay);
}

void Node::scheduleOnce(SchedulerFunc fn, float delay, const std::string& key) {
    scheduler()->schedule(this, key, std::move(fn), 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    scheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(this, key);
}

// Registered under the plain key "update", so unschedule("update") stops it as well. The lambda
// holds a bare pointer to the node, which is why the destructor has to unschedule everything.
void Node::scheduleUpdate() {
    scheduler()->schedule(
        this, kUpdateKey, [this](float dt) { update(dt); }, 0);
}

void Node::unscheduleUpdate() {
    scheduler()->unschedule(this, kUpdateKey);
}

// ---- drawing order

void Node::visit(const std::function<void(Node*)>& fn) {
    sortChildrenIfNeeded();
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(fn);
    fn(this);
    for (; i < children_.size(); ++i) children_[i]->visit(fn);
}

}  // namespace engine
