#include "engine/action/action.h"

#include <algorithm>

namespace engine {

namespace {
// Interval actions are done when their elapsed time reaches the duration within this margin, so
// that sums of frame times such as 18 x (1/60) end a 0.3 s action in the expected frame.
constexpr float kDoneEpsilon = 1e-6f;
}  // namespace

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() { target_ = nullptr; }

bool Action::isDone() const { return true; }

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(duration, 0.0f);
    elapsed_ = 0;
    started_ = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    started_ = true;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = duration_ <= kDoneEpsilon ? 1.0f : std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
    if (elapsed_ + kDoneEpsilon >= duration_) t = 1.0f;
    update(t);
}

bool ActionInterval::isDone() const { return started_ && elapsed_ + kDoneEpsilon >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

}  // namespace engine
