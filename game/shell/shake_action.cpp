/*
 * Throws its target to a random offset on every update. The start position noted in
 * startWithTarget() is the base for those offsets and the place stop() returns to.
 */
#include "game/shell/shake_action.h"

#include <cstdlib>
#include <new>

#include "engine/scene/node.h"

ShakeAction* ShakeAction::create(float duration, float strength) {
    auto* action = new (std::nothrow) ShakeAction();
    if (action && action->initWithDuration(duration, strength)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool ShakeAction::initWithDuration(float duration, float strength) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    m_strength_x = strength;
    m_strength_y = strength;
    return true;
}

void ShakeAction::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    m_initial_x = target->getPositionX();
    m_initial_y = target->getPositionY();
}

void ShakeAction::update(float t) {
    // x is drawn before y; rand() runs 0..2^31-1, so r is in [0, 1).
    float r1 = static_cast<float>(std::rand()) / 2147483648.0f;
    // Maps r onto -strength to strength, then scales by progress: strength 10, r 0.75 and t 0.5
    // give (15 - 10) * 0.5 = 2.5.
    float dx = (r1 * 2 * m_strength_x - m_strength_x) * t;
    float r2 = static_cast<float>(std::rand()) / 2147483648.0f;
    float dy = (r2 * 2 * m_strength_y - m_strength_y) * t;
    // Offsets add to the start position, not the current one, so they do not pile up.
    if (target_) target_->setPosition(m_initial_x + dx, m_initial_y + dy);
}

void ShakeAction::stop() {
    if (target_) target_->setPosition(m_initial_x, m_initial_y);
    ActionInterval::stop();
}
