/*
 * Gives actions their default behaviour and the two timed kinds their clocks. An interval action
 * sums dt, turns it into progress for update() and counts as done only once it has been started;
 * an instant one ignores dt. stop() clears the current target but keeps the original one, while
 * dropTarget() clears both.
 */
#include "engine/action/action.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::step(float) {}

void Action::update(float) {}

void Action::dropTarget() {
    target_ = nullptr;
    originalTarget_ = nullptr;
}

bool ActionInterval::initWithDuration(float duration) {
    // Negative, NaN and infinite durations act as no duration at all.
    duration_ = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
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
    // With a 0.5 s duration, 0.2 s elapsed gives 0.4; within the margin of the end t stays exactly
    // 1.
    float t = 1.0f;
    if (elapsed_ + kActionTimeEpsilon < duration_) {
        t = std::clamp(static_cast<float>(elapsed_ / duration_), 0.0f, 1.0f);
    }
    update(t);
}

bool ActionInterval::isDone() const {
    return started_ && elapsed_ + kActionTimeEpsilon >= duration_;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

}  // namespace engine
