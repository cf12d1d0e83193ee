#include "engine/action/actions_instant.h"

#include <new>
#include <utility>
#include <vector>

#include "engine/action/action_checks.h"
#include "engine/scene/node.h"

namespace engine {

using action_detail::autoreleased;

namespace {

// Holds the target and all its ancestors for the length of a call-back, so that a call-back that
// removes its node or an ancestor (often the layer whose member it is) still runs on live
// objects; they go when it returns.
// Call-backs run many times a frame and trees are shallow: the chain lives on the stack unless
// it is unusually deep. Released node first, root last.
class KeepTreeAlive {
public:
    explicit KeepTreeAlive(Node* node) {
        for (Node* n = node; n; n = n->getParent()) {
            n->retain();
            if (count_ < kInline) {
                inline_[count_++] = n;
            } else {
                deep_.push_back(n);
            }
        }
    }
    KeepTreeAlive(const KeepTreeAlive&) = delete;
    KeepTreeAlive& operator=(const KeepTreeAlive&) = delete;
    ~KeepTreeAlive() {
        for (std::size_t i = 0; i < count_; ++i) inline_[i]->release();
        for (Node* n : deep_) n->release();
    }

private:
    static constexpr std::size_t kInline = 16;
    Node* inline_[kInline];
    std::size_t count_ = 0;
    std::vector<Node*> deep_;
};

template <class T>
T* makeInstant() {
    return autoreleased(new (std::nothrow) T());
}
}  // namespace

CallFunc* CallFunc::create(std::function<void()> fn) {
    if (!fn) {
        log("CallFunc: no function");
        return nullptr;
    }
    auto* a = new (std::nothrow) CallFunc();
    if (a) a->fn_ = std::move(fn);
    return autoreleased(a);
}

CallFunc* CallFunc::clone() const {
    return create(fn_);
}

void CallFunc::update(float) {
    // The function may stop this action (dropping the manager's reference) or remove the node.
    RefPtr<CallFunc> self(this);
    KeepTreeAlive keep(target_);
    fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    if (!fn) {
        log("CallFuncN: no function");
        return nullptr;
    }
    auto* a = new (std::nothrow) CallFuncN();
    if (a) a->fn_ = std::move(fn);
    return autoreleased(a);
}

CallFuncN* CallFuncN::clone() const {
    return create(fn_);
}

void CallFuncN::update(float) {
    RefPtr<CallFuncN> self(this);
    Node* node = target_;
    KeepTreeAlive keep(node);
    fn_(node);
}

Show* Show::create() {
    return makeInstant<Show>();
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return makeInstant<Hide>();
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return makeInstant<ToggleVisibility>();
}

void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new (std::nothrow) RemoveSelf();
    if (a) a->cleanup_ = cleanup;
    return autoreleased(a);
}

void RemoveSelf::update(float) {
    if (!target_) return;
    RefPtr<RemoveSelf> self(this);
    Node* node = target_;
    KeepTreeAlive keep(node);
    node->removeFromParentAndCleanup(cleanup_);
}

Place* Place::create(const Vec2& position) {
    if (!action_detail::checkFinite(position.x, "Place", "position") ||
        !action_detail::checkFinite(position.y, "Place", "position")) {
        return nullptr;
    }
    auto* a = new (std::nothrow) Place();
    if (a) a->position_ = position;
    return autoreleased(a);
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

}  // namespace engine
