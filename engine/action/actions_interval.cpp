/*
 * Changes a node's position, scale, rotation, opacity or colour gradually over a duration. The
 * factories check their arguments, store the settings and hand back an autoreleased action.
 * startWithTarget then records the node's current state, and update(t) computes a value from that
 * record and the progress, so it must not run before the start. Any progress of 1 or more writes
 * the end value directly, while eased progress below 0 reaches the formulas as it is. MoveBy,
 * JumpBy and RotateBy also remember what they last wrote, which lets them combine with other
 * actions on the same property. Clones carry the settings over, not the recorded state.
 */
#include "engine/action/actions_interval.h"

#include <cmath>
#include <new>

#include "engine/action/action_checks.h"
#include "engine/scene/node.h"

namespace engine {

using action_detail::autoreleased;
using action_detail::checkDuration;
using action_detail::checkFinite;

namespace {

// Keeps NaN and infinity out of the stored settings, from where they would spread into every
// position computed later.
bool checkPoint(const Vec2& p, const char* who, const char* what) {
    return checkFinite(p.x, who, what) && checkFinite(p.y, who, what);
}

// Progress is not clamped: from 100 to 200, t = -0.1 gives 90, which is how a back ease pulls a
// node behind its start.
Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
    return a + (b - a) * t;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

float cubicBezier(float a, float b, float c, float d, float t) {
    // The four weights add up to 1 for every t, so the curve begins at a and ends at d, while b
    // and c merely pull on it. Values 0, 0, 10, 10 at t = 0.5 give 3.75 + 1.25 = 5.
    const float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

// The height of the hop at progress t: `jumps` parabolas of `height`, zero at every landing.
float hop(float height, int jumps, float t) {
    // The fraction restarts at each landing: with 2 jumps, t = 0.25 gives f = 0.5, the top of the
    // first hop, and t = 0.5 gives f = 0. With 0 jumps f stays 0 and the path is flat.
    const float f = std::fmod(t * static_cast<float>(jumps), 1.0f);
    // f * (1 - f) peaks at 0.25, so the factor 4 makes the top equal to height.
    return height * 4 * f * (1 - f);
}

// The cardinal spline segment between p1 and p2 at local progress t, with tangents scaled by
// (1 - tension) / 2.
Vec2 cardinalPoint(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    // The weights below always add up to 1 and give exactly p1 at t = 0 and p2 at t = 1, whatever
    // the tension, so the curve passes through its points. A tension of 1 makes s zero, which
    // removes p0 and p3 and leaves straight lines.
    const float s = (1 - tension) / 2;
    const float b1 = s * (-t3 + 2 * t2 - t);
    const float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    const float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    const float b4 = s * (t3 - t2);
    return p0 * b1 + p1 * b2 + p2 * b3 + p3 * b4;
}

}  // namespace

// ---- DelayTime

DelayTime* DelayTime::create(float duration) {
    if (!checkDuration(duration, "DelayTime")) return nullptr;
    auto* a = new (std::nothrow) DelayTime();
    if (a) a->initWithDuration(duration);
    return autoreleased(a);
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

// ---- MoveTo

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    // Checking before allocating means a refused call has nothing to free; most factories here
    // follow this order.
    if (!checkDuration(duration, "MoveTo") || !checkPoint(position, "MoveTo", "position")) return nullptr;
    auto* a = new (std::nothrow) MoveTo();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->end_ = position;
    return autoreleased(a);
}

MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at every start, so a restarted action sets off from wherever the node is by then.
    if (target) start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    // Writes an absolute position, which overrides anything another action did to it in the
    // meantime. Using end_ itself at the end avoids the rounding error of the interpolation.
    target_->setPosition(t >= 1 ? end_ : lerp(start_, end_, t));
}

// ---- MoveBy

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    if (!checkDuration(duration, "MoveBy") || !checkPoint(delta, "MoveBy", "delta")) return nullptr;
    auto* a = new (std::nothrow) MoveBy();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->delta_ = delta;
    return autoreleased(a);
}

// Variant that applies the whole shift in startWithTarget, after which update() leaves the node
// alone.
MoveBy* MoveBy::create(const Vec2& delta) {
    MoveBy* a = create(0, delta);
    if (a) a->immediate_ = true;
    return a;
}

MoveBy* MoveBy::clone() const {
    // The flag has to pick the factory: a copy made from the zero duration alone would lose
    // immediate_ and move in update() instead of at the start.
    MoveBy* a = immediate_ ? create(delta_) : create(duration_, delta_);
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    start_ = previous_ = target->getPosition();
    if (immediate_) target->setPosition(start_ + delta_);
}

void MoveBy::update(float t) {
    if (!target_ || immediate_) return;
    // Keep whatever other actions did to the position since our last update.
    const Vec2 current = target_->getPosition();
    // Example on one axis: start 0, delta 100, and t = 0.5 wrote 50. If another action then adds
    // 10, current is 60 and start_ becomes 10, so t = 0.6 writes 70. Two MoveBy actions on one
    // node therefore add up.
    start_ += current - previous_;
    const Vec2 next = start_ + (t >= 1 ? delta_ : delta_ * t);
    target_->setPosition(next);
    previous_ = next;
}

// ---- JumpBy

bool JumpBy::initJump(float duration, const Vec2& delta, float height, int jumps) {
    // These checks run on an object that already exists, so create() has to delete it when they
    // fail.
    if (!checkDuration(duration, "JumpBy") || !checkPoint(delta, "JumpBy", "delta") ||
        !checkFinite(height, "JumpBy", "height")) {
        return false;
    }
    // Zero is allowed and turns the jump into a straight move, as hop() then returns 0.
    if (jumps < 0) {
        log("JumpBy: bad number of jumps %d", jumps);
        return false;
    }
    initWithDuration(duration);
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return true;
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = new (std::nothrow) JumpBy();
    if (a && !a->initJump(duration, delta, height, jumps)) {
        delete a;
        return nullptr;
    }
    return autoreleased(a);
}

JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    const Vec2 current = target_->getPosition();
    start_ += current - previous_;
    // The hop is left out at the end, where the node has landed exactly on start_ + delta_.
    const Vec2 next = t >= 1 ? start_ + delta_ : start_ + delta_ * t + Vec2(0, hop(height_, jumps_, t));
    target_->setPosition(next);
    // Has to be the value with the hop included; otherwise the next update would take the hop for
    // an outside move and add it to start_.
    previous_ = next;
}

// ---- JumpTo

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    if (!checkDuration(duration, "JumpTo") || !checkPoint(position, "JumpTo", "position") ||
        !checkFinite(height, "JumpTo", "height")) {
        return nullptr;
    }
    if (jumps < 0) {
        log("JumpTo: bad number of jumps %d", jumps);
        return nullptr;
    }
    auto* a = new (std::nothrow) JumpTo();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->end_ = position;
    a->height_ = height;
    a->jumps_ = jumps;
    return autoreleased(a);
}

JumpTo* JumpTo::clone() const {
    return create(duration_, end_, height_, jumps_);
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getPosition();
}

void JumpTo::update(float t) {
    if (!target_) return;
    // Only the line from start_ to end_ and the hop decide the position, so outside moves are
    // overwritten here, unlike in JumpBy.
    target_->setPosition(t >= 1 ? end_ : lerp(start_, end_, t) + Vec2(0, hop(height_, jumps_, t)));
}

// ---- BezierBy / BezierTo

namespace {
bool checkBezier(const BezierConfig& c, const char* who) {
    return checkPoint(c.controlPoint_1, who, "control point") &&
           checkPoint(c.controlPoint_2, who, "control point") && checkPoint(c.endPosition, who, "end");
}

// Evaluates each axis on its own. The parameter a is the start of the curve and decides how the
// config is read: BezierBy passes zero and treats the points as offsets, BezierTo passes the
// node's start and treats them as positions.
Vec2 bezierPoint(const Vec2& a, const BezierConfig& c, float t) {
    return {cubicBezier(a.x, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t),
            cubicBezier(a.y, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t)};
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    if (!checkDuration(duration, "BezierBy") || !checkBezier(config, "BezierBy")) return nullptr;
    auto* a = new (std::nothrow) BezierBy();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->config_ = config;
    return autoreleased(a);
}

BezierBy* BezierBy::clone() const {
    return create(duration_, config_);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    const Vec2 offset = t >= 1 ? config_.endPosition : bezierPoint(Vec2::ZERO, config_, t);
    // The offset is added to the position recorded at the start, without the correction MoveBy
    // makes, so moves by other actions during the run are lost.
    target_->setPosition(start_ + offset);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    if (!checkDuration(duration, "BezierTo") || !checkBezier(config, "BezierTo")) return nullptr;
    auto* a = new (std::nothrow) BezierTo();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->config_ = config;
    return autoreleased(a);
}

BezierTo* BezierTo::clone() const {
    return create(duration_, config_);
}

void BezierTo::update(float t) {
    if (!target_) return;
    target_->setPosition(t >= 1 ? config_.endPosition : bezierPoint(start_, config_, t));
}

// ---- PointArray and the splines

PointArray* PointArray::create(std::size_t capacity) {
    auto* a = new (std::nothrow) PointArray();
    // Capacity only reserves storage; the array still starts with no points.
    if (a) a->points_.reserve(capacity);
    return autoreleased(a);
}

// The index is signed and clamped, so callers may ask for neighbours beyond either end: with 3
// points, -1 gives the first and 7 the last. An empty array gives the zero vector.
Vec2 PointArray::getControlPointAtIndex(long index) const {
    if (points_.empty()) return Vec2::ZERO;
    const long last = static_cast<long>(points_.size()) - 1;
    return points_[static_cast<std::size_t>(index < 0 ? 0 : (index > last ? last : index))];
}

bool CardinalSplineTo::initSpline(float duration, const PointArray* points, float tension, const char* who) {
    if (!checkDuration(duration, who) || !checkFinite(tension, who, "tension")) return false;
    // At least one point is required; a single one is valid and simply holds the node there. The
    // PointArray itself is not retained.
    if (!points || points->count() == 0) {
        log("%s: no control points", who);
        return false;
    }
    for (const Vec2& p : points->getControlPoints()) {
        if (!checkPoint(p, who, "control point")) return false;
    }
    // Fields are set only after every check has passed, so a failed call leaves the action
    // unchanged.
    initWithDuration(duration);
    points_ = points->getControlPoints();
    tension_ = tension;
    return true;
}

CardinalSplineTo* CardinalSplineTo::create(float duration, const PointArray* points, float tension) {
    auto* a = new (std::nothrow) CardinalSplineTo();
    if (a && !a->initSpline(duration, points, tension, "CardinalSplineTo")) {
        delete a;
        return nullptr;
    }
    return autoreleased(a);
}

CardinalSplineTo* CardinalSplineTo::clone() const {
    // Filled field by field because create() wants a PointArray, which the action does not keep;
    // the values were already checked when the original was initialised.
    auto* a = new (std::nothrow) CardinalSplineTo();
    if (!a) return nullptr;
    a->initWithDuration(duration_);
    a->points_ = points_;
    a->tension_ = tension_;
    return autoreleased(a);
}

void CardinalSplineTo::update(float t) {
    if (!target_ || points_.empty()) return;
    const long last = static_cast<long>(points_.size()) - 1;
    // A single point makes last zero, and the segment length below would divide by it. The path
    // starts at the first point, not at the node's own position, so a node placed elsewhere jumps
    // there.
    if (t >= 1 || last == 0) {
        target_->setPosition(t >= 1 ? points_.back() : points_.front());
        return;
    }
    // Segment p runs from point p to point p + 1; indices outside the array repeat the ends.
    const float segment = 1.0f / static_cast<float>(last);
    // With 4 points a segment is 1/3 long: t = 0.5 gives p = 1 and local = 0.5, halfway between
    // points 1 and 2, with points 0 and 3 shaping the tangents.
    long p = static_cast<long>(std::floor(t / segment));
    // Eased progress below 0 would select a segment before the first; it stays on segment 0 with a
    // negative local progress instead.
    if (p < 0) p = 0;
    // Rounding just below t = 1 could give p = last, which has no following point to run to.
    if (p > last - 1) p = last - 1;
    const float local = (t - segment * static_cast<float>(p)) / segment;
    auto at = [&](long i) { return points_[static_cast<std::size_t>(i < 0 ? 0 : (i > last ? last : i))]; };
    target_->setPosition(cardinalPoint(at(p - 1), at(p), at(p + 1), at(p + 2), tension_, local));
}

CatmullRomTo* CatmullRomTo::create(float duration, const PointArray* points) {
    auto* a = new (std::nothrow) CatmullRomTo();
    // The fixed tension of 0.5 becomes a tangent factor of 0.25 in cardinalPoint.
    if (a && !a->initSpline(duration, points, 0.5f, "CatmullRomTo")) {
        delete a;
        return nullptr;
    }
    return autoreleased(a);
}

CatmullRomTo* CatmullRomTo::clone() const {
    auto* a = new (std::nothrow) CatmullRomTo();
    if (!a) return nullptr;
    a->initWithDuration(duration_);
    a->points_ = points_;
    a->tension_ = tension_;
    return autoreleased(a);
}

// ---- ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    if (!checkDuration(duration, "ScaleTo") || !checkFinite(scaleX, "ScaleTo", "scale") ||
        !checkFinite(scaleY, "ScaleTo", "scale")) {
        return nullptr;
    }
    auto* a = new (std::nothrow) ScaleTo();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return autoreleased(a);
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // The axes are interpolated separately, so an uneven scale can change its proportions along
    // the way.
    target_->setScaleX(t >= 1 ? endX_ : lerp(startX_, endX_, t));
    target_->setScaleY(t >= 1 ? endY_ : lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    if (!checkDuration(duration, "ScaleBy") || !checkFinite(factorX, "ScaleBy", "factor") ||
        !checkFinite(factorY, "ScaleBy", "factor")) {
        return nullptr;
    }
    auto* a = new (std::nothrow) ScaleBy();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->factorX_ = factorX;
    a->factorY_ = factorY;
    return autoreleased(a);
}

ScaleBy* ScaleBy::clone() const {
    return create(duration_, factorX_, factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
    // Has to come first, as it records the start scale that the factors multiply. A scale of 2
    // with factor 1.5 ends at 3, and a second start would take it to 4.5; a scale of 0 stays 0.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// ---- RotateTo / RotateBy

RotateTo* RotateTo::create(float duration, float degrees) {
    if (!checkDuration(duration, "RotateTo") || !checkFinite(degrees, "RotateTo", "angle")) return nullptr;
    auto* a = new (std::nothrow) RotateTo();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->end_ = degrees;
    return autoreleased(a);
}

RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // fmod keeps the sign of the start; then one turn at most is taken off the difference, so a
    // target of several turns still spins all but one of them.
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = end_ - start_;
    // Prefers the shorter way round: from 350 to 10 the difference is -340, which becomes 20. A
    // difference of exactly 180 or -180 is left as it is, so its sign decides the direction.
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    if (!target_) return;
    // The final value is start_ + diff_, which can differ from end_ by a full turn: 350 to 10
    // finishes at 370, the same heading.
    target_->setRotation(t >= 1 ? start_ + diff_ : start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    if (!checkDuration(duration, "RotateBy") || !checkFinite(degrees, "RotateBy", "angle")) return nullptr;
    auto* a = new (std::nothrow) RotateBy();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->delta_ = degrees;
    return autoreleased(a);
}

RotateBy* RotateBy::clone() const {
    return create(duration_, delta_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The angle is not wrapped here, so a delta of several turns is carried out in full.
    if (target) start_ = previous_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (!target_) return;
    // Adds rotation done by others since the last update to the base, as MoveBy does for position.
    start_ += target_->getRotation() - previous_;
    const float next = start_ + (t >= 1 ? delta_ : delta_ * t);
    target_->setRotation(next);
    previous_ = next;
}

// ---- FadeTo / FadeIn / FadeOut

FadeTo* FadeTo::create(float duration, GLubyte opacity) {
    // Only the duration needs checking, since every byte is a valid opacity.
    if (!checkDuration(duration, "FadeTo")) return nullptr;
    auto* a = new (std::nothrow) FadeTo();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->to_ = opacity;
    return autoreleased(a);
}

FadeTo* FadeTo::clone() const {
    return create(duration_, to_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        target_->setOpacity(to_);
        return;
    }
    // Computed in float because byte arithmetic could not hold a falling difference or an
    // overshoot. Fading from 250 to 0 at t = -0.1 gives 275, which is cut to 255; kept as a byte
    // it would wrap to 19. Fractions are dropped, so 127.5 becomes 127.
    const float v = static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * t;
    // Eased progress may leave 0..1; the byte must not wrap.
    target_->setOpacity(static_cast<GLubyte>(static_cast<int>(v < 0 ? 0 : (v > 255 ? 255 : v))));
}

FadeIn* FadeIn::create(float duration) {
    if (!checkDuration(duration, "FadeIn")) return nullptr;
    auto* a = new (std::nothrow) FadeIn();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    // The end value is fixed, which leaves the duration as the one setting clone() has to pass on.
    a->to_ = 255;
    return autoreleased(a);
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    if (!checkDuration(duration, "FadeOut")) return nullptr;
    auto* a = new (std::nothrow) FadeOut();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->to_ = 0;
    return autoreleased(a);
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

// ---- TintTo

TintTo* TintTo::create(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    if (!checkDuration(duration, "TintTo")) return nullptr;
    auto* a = new (std::nothrow) TintTo();
    if (!a) return nullptr;
    a->initWithDuration(duration);
    a->to_ = Color3B(red, green, blue);
    return autoreleased(a);
}

TintTo* TintTo::clone() const {
    return create(duration_, to_.r, to_.g, to_.b);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    // The end colour is written as stored, so no channel is off by one from the truncation below.
    if (t >= 1) {
        target_->setColor(to_);
        return;
    }
    // Each channel is limited on its own: red going from 10 to 200 at t = -0.1 gives -9 and is
    // held at 0, where a plain conversion to a byte would show 247.
    auto channel = [t](GLubyte a, GLubyte b) {
        const float v = lerp(static_cast<float>(a), static_cast<float>(b), t);
        return static_cast<GLubyte>(static_cast<int>(v < 0 ? 0 : (v > 255 ? 255 : v)));
    };
    target_->setColor(Color3B(channel(from_.r, to_.r), channel(from_.g, to_.g), channel(from_.b, to_.b)));
}

}  // namespace engine
