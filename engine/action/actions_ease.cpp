/*
 * Wraps an interval action and feeds it altered progress, so the inner action follows a curve
 * while the wrapper keeps the time. Control comes in through ActionEase::update, which settles the
 * two ends itself, asks the subclass's ease() for values in between and passes the result to the
 * inner action. Start, stop and dropTarget are forwarded, so both actions share one target and
 * life cycle. The wrapper holds a reference to the inner action from initialisation until its
 * destructor. Macros generate the repeated create() and clone() pairs, leaving the curve formulas
 * to be written by hand.
 */
#include "engine/action/actions_ease.h"

#include <cmath>
#include <new>

#include "engine/action/action_checks.h"

namespace engine {

using action_detail::autoreleased;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas with the same steepness, each shifted so that neighbours meet at height 1. Since
// 2.75 squared is 7.5625, the first reaches exactly 1 at t = 1/2.75; the later ones dip to 0.75,
// 0.9375 and 0.984375. At t = 0.5 the second applies: t becomes about -0.0455 and the result is
// 0.015625 + 0.75 = 0.765625.
float bounceTime(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float elasticIn(float t, float period) {
    // A quarter period of phase shift puts the sine at its extreme when t reaches the end, so the
    // result there is exactly 1. The power of two makes the swings grow from about a thousandth to
    // full size.
    const float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
}

float elasticOut(float t, float period) {
    const float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}
}  // namespace

// ---- ActionEase

bool ActionEase::initWithAction(ActionInterval* action, const char* who) {
    if (!action_detail::checkNotNull(action, who, "action")) return false;
    // The duration is read once, here; a later change to the inner action's duration does not
    // reach the wrapper.
    initWithDuration(action->getDuration());
    inner_ = action;
    inner_->retain();
    return true;
}

ActionEase::~ActionEase() {
    // inner_ is still null when create() deletes a wrapper whose initialisation failed.
    if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action must start as well, because actions such as MoveTo read the node's state at
    // that moment and interpolate from it.
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::dropTarget() {
    // ActionManager::forgetTarget calls this for a node being destroyed; without forwarding, the
    // inner action would keep its pointer to that node.
    inner_->dropTarget();
    ActionInterval::dropTarget();
}

void ActionEase::update(float t) {
    // The inner action's call-backs may stop and release this wrapper.
    RefPtr<ActionEase> self(this);
    // Clamped so that the ends are exact and no curve sees a progress it is not made for.
    float eased;
    // Written as a negated comparison so that a NaN progress also lands here and becomes 0.
    if (!(t > 0)) {
        eased = 0;
    } else if (t >= 1) {
        eased = 1;
    } else {
        eased = ease(t);
    }
    inner_->update(eased);
}

bool EaseRateAction::initWithRate(ActionInterval* action, float rate, const char* who) {
    // Zero has to be refused because EaseOut divides by the rate. The check comes before
    // initWithAction, so a refused wrapper has not retained anything.
    if (!std::isfinite(rate) || rate <= 0) {
        log("%s: bad rate %f", who, static_cast<double>(rate));
        return false;
    }
    if (!initWithAction(action, who)) return false;
    rate_ = rate;
    return true;
}

bool EaseElastic::initWithPeriod(ActionInterval* action, float period, const char* who) {
    if (!std::isfinite(period) || period <= 0) {
        log("%s: bad period %f", who, static_cast<double>(period));
        return false;
    }
    if (!initWithAction(action, who)) return false;
    period_ = period;
    return true;
}

// ---- rate curves

#define PELMORA_DEFINE_RATE_EASE(Name)                                \
    Name* Name::create(ActionInterval* action, float rate) {          \
        auto* e = new (std::nothrow) Name();                          \
        if (e && !e->initWithRate(action, rate, #Name)) {             \
            delete e;                                                 \
            return nullptr;                                           \
        }                                                             \
        return autoreleased(e);                                       \
    }                                                                 \
    Name* Name::clone() const {                                       \
        auto* inner = dynamic_cast<ActionInterval*>(inner_->clone()); \
        return inner ? create(inner, rate_) : nullptr;                \
    }

// A wrapper that fails to initialise is deleted directly, as it has not been autoreleased yet.
// clone() copies the inner action too, so original and copy never share running state, and gives
// null when that copy fails or is not an interval action.
PELMORA_DEFINE_RATE_EASE(EaseIn)
PELMORA_DEFINE_RATE_EASE(EaseOut)
PELMORA_DEFINE_RATE_EASE(EaseInOut)

float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

float EaseOut::ease(float t) const {
    return std::pow(t, 1 / rate_);
}

float EaseInOut::ease(float t) const {
    // Doubling t lets each half use the full curve, the second one mirrored. With rate 2, t = 0.25
    // gives 0.125 and t = 0.75 gives 0.875.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1.0f - 0.5f * std::pow(2 - t, rate_);
}

// ---- plain curves

#define PELMORA_DEFINE_EASE(Name)                                     \
    Name* Name::create(ActionInterval* action) {                      \
        auto* e = new (std::nothrow) Name();                          \
        if (e && !e->initWithAction(action, #Name)) {                 \
            delete e;                                                 \
            return nullptr;                                           \
        }                                                             \
        return autoreleased(e);                                       \
    }                                                                 \
    Name* Name::clone() const {                                       \
        auto* inner = dynamic_cast<ActionInterval*>(inner_->clone()); \
        return inner ? create(inner) : nullptr;                       \
    }

PELMORA_DEFINE_EASE(EaseSineIn)
PELMORA_DEFINE_EASE(EaseSineOut)
PELMORA_DEFINE_EASE(EaseSineInOut)
PELMORA_DEFINE_EASE(EaseExponentialIn)
PELMORA_DEFINE_EASE(EaseExponentialOut)
PELMORA_DEFINE_EASE(EaseExponentialInOut)
PELMORA_DEFINE_EASE(EaseBackIn)
PELMORA_DEFINE_EASE(EaseBackOut)
PELMORA_DEFINE_EASE(EaseBackInOut)
PELMORA_DEFINE_EASE(EaseBounceIn)
PELMORA_DEFINE_EASE(EaseBounceOut)
PELMORA_DEFINE_EASE(EaseBounceInOut)
PELMORA_DEFINE_EASE(EaseQuadraticIn)
PELMORA_DEFINE_EASE(EaseQuadraticOut)
PELMORA_DEFINE_EASE(EaseQuadraticInOut)

float EaseSineIn::ease(float t) const {
    return 1 - std::cos(t * kPi / 2);
}

float EaseSineOut::ease(float t) const {
    return std::sin(t * kPi / 2);
}

float EaseSineInOut::ease(float t) const {
    return -0.5f * (std::cos(kPi * t) - 1);
}

float EaseExponentialIn::ease(float t) const {
    // Just above t = 0 this is about -0.00002 and just below t = 1 about 0.999; the exact 0 and 1
    // come from ActionEase::update.
    return std::pow(2.0f, 10 * (t - 1)) - 0.001f;
}

float EaseExponentialOut::ease(float t) const {
    return 1 - std::pow(2.0f, -10 * t);
}

float EaseExponentialInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
    return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
}

float EaseBackIn::ease(float t) const {
    // Negative for the first part of the run: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about
    // -0.088, so a move first backs away from its goal.
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

float EaseBackOut::ease(float t) const {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

float EaseBackInOut::ease(float t) const {
    const float o = kBackOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return t * t * ((o + 1) * t - o) / 2;
    // Shifts the second half to -1..0, where the mirrored cubic gives 0.5 at its start and so
    // joins the first half.
    t -= 2;
    return t * t * ((o + 1) * t + o) / 2 + 1;
}

float EaseBounceIn::ease(float t) const {
    return 1 - bounceTime(1 - t);
}

float EaseBounceOut::ease(float t) const {
    return bounceTime(t);
}

float EaseBounceInOut::ease(float t) const {
    if (t < 0.5f) return (1 - bounceTime(1 - 2 * t)) * 0.5f;
    return bounceTime(2 * t - 1) * 0.5f + 0.5f;
}

float EaseQuadraticIn::ease(float t) const {
    return t * t;
}

float EaseQuadraticOut::ease(float t) const {
    return -t * (t - 2);
}

float EaseQuadraticInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * t * t;
    t -= 1;
    // Equals 1 - (1 - t)^2 / 2 for the shifted t: an input of 0.75 arrives here as 0.5 and gives
    // 0.875.
    return -0.5f * (t * (t - 2) - 1);
}

// ---- elastic curves

#define PELMORA_DEFINE_ELASTIC_EASE(Name)                             \
    Name* Name::create(ActionInterval* action, float period) {        \
        auto* e = new (std::nothrow) Name();                          \
        if (e && !e->initWithPeriod(action, period, #Name)) {         \
            delete e;                                                 \
            return nullptr;                                           \
        }                                                             \
        return autoreleased(e);                                       \
    }                                                                 \
    Name* Name::clone() const {                                       \
        auto* inner = dynamic_cast<ActionInterval*>(inner_->clone()); \
        return inner ? create(inner, period_) : nullptr;              \
    }

// These go through initWithPeriod, which refuses a period of zero or less because the curves
// divide by it.
PELMORA_DEFINE_ELASTIC_EASE(EaseElasticIn)
PELMORA_DEFINE_ELASTIC_EASE(EaseElasticOut)
PELMORA_DEFINE_ELASTIC_EASE(EaseElasticInOut)

#undef PELMORA_DEFINE_EASE
#undef PELMORA_DEFINE_RATE_EASE
#undef PELMORA_DEFINE_ELASTIC_EASE

float EaseElasticIn::ease(float t) const {
    return elasticIn(t, period_);
}

float EaseElasticOut::ease(float t) const {
    return elasticOut(t, period_);
}

float EaseElasticInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * elasticIn(t, period_);
    // Both halves meet at 0.5, since elasticIn(1) is 1 and elasticOut(0) is 0.
    return 0.5f * (elasticOut(t - 1, period_) - 1) + 1;
}

}  // namespace engine
