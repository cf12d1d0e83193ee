/*
 * Holds the fill state of a progress node and the two timed actions that drive it. On each update
 * an action looks up its target as a ProgressTimer and writes through setPercentage, so the clamp
 * there also covers values that an action computes. The actions differ in their start value: one
 * reads it from the timer when started, the other gets it at creation.
 */
#include "engine/scene/progress_timer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/log.h"
#include "engine/scene/scene_util.h"
#include "engine/scene/sprite.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return finishCreate(new (std::nothrow) ProgressTimer(),
                        [&](ProgressTimer* p) { return p->initWithSprite(sprite); });
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    if (!sprite) {
        log("ProgressTimer: no sprite");
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // Null keeps the current sprite and size instead of emptying the timer.
    if (!sprite) return;
    sprite_.reset(sprite);
    // Taken once: a later size change of the sprite is not followed until setSprite runs again.
    setContentSize(sprite->getContentSize());
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = Vec2(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN would compare false everywhere: treat it as empty.
    if (std::isnan(percentage)) percentage = 0;
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

std::string ProgressTimer::getDumpName() const {
    return sprite_ ? sprite_->getPictureName() : std::string();
}

void ProgressTimer::appendDumpFields(DumpFields& out) const {
    out.emplace_back("percentage", jsonNumber(percentage_));
    // Fields are raw JSON, so the string value carries its own quotes.
    out.emplace_back("progressType", type_ == Type::RADIAL ? "\"radial\"" : "\"bar\"");
}

// ---------------------------------------------------------------------------------------------

ProgressTo* ProgressTo::create(float duration, float to) {
    return finishCreate(new (std::nothrow) ProgressTo(), [&](ProgressTo* a) {
        a->to_ = to;
        return a->initWithDuration(duration);
    });
}

ProgressTo* ProgressTo::clone() const {
    // from_ is not passed on, as the clone reads its own when it starts.
    return create(getDuration(), to_);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* p = dynamic_cast<ProgressTimer*>(target)) from_ = p->getPercentage();
}

void ProgressTo::update(float t) {
    auto* p = dynamic_cast<ProgressTimer*>(target_);
    if (!p) return;
    // The last step uses to_ itself, because the sum could round to a neighbouring float. From 20
    // to 80, t = 0.5 gives 50.
    p->setPercentage(t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    return finishCreate(new (std::nothrow) ProgressFromTo(), [&](ProgressFromTo* a) {
        a->from_ = from;
        a->to_ = to;
        return a->initWithDuration(duration);
    });
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(getDuration(), from_, to_);
}

ProgressFromTo* ProgressFromTo::reverse() const {
    return create(getDuration(), to_, from_);
}

void ProgressFromTo::update(float t) {
    auto* p = dynamic_cast<ProgressTimer*>(target_);
    if (!p) return;
    p->setPercentage(t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

}  // namespace engine
