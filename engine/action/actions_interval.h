#pragma once
// Timed actions on a node's position, scale, rotation, opacity and colour, and the delay.
//
// Every action ends exactly on its target value: its last update is update(1), which sets the
// end value itself instead of interpolating towards it.
//
// Additive actions (MoveBy, JumpBy, RotateBy) apply only their own change per update, relative to
// where they left the node last time, so concurrent ones add up and other actions' movement is
// kept. Absolute actions (MoveTo, JumpTo, the Bezier paths, the splines) set the value outright.
#include <vector>

#include "engine/action/action.h"
#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 start_, end_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    // Without a duration the move is immediate: the node moves by delta when the action starts.
    static MoveBy* create(const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_, start_, previous_;
    bool immediate_ = false;
};

// Hops `jumps` times of `height` while moving by delta; additive like MoveBy.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initJump(float duration, const Vec2& delta, float height, int jumps);
    Vec2 delta_, start_, previous_;
    float height_ = 0;
    int jumps_ = 1;
};

// Hops to an absolute position and lands exactly on it.
class JumpTo : public ActionInterval {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 end_, start_;
    float height_ = 0;
    int jumps_ = 1;
};

struct BezierConfig {
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
    Vec2 endPosition;
};

// A cubic Bezier path from the node's position; BezierBy's points are relative to the start.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig config_;
    Vec2 start_;
};

// Control points and end are absolute positions in the parent's space.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    void update(float t) override;
};

// The control points of a spline path, in the parent's space.
class PointArray : public Ref {
public:
    static PointArray* create(std::size_t capacity = 0);
    void addControlPoint(const Vec2& p) { points_.push_back(p); }
    // The point at the index clamped into the array (Vec2::ZERO when the array is empty).
    Vec2 getControlPointAtIndex(long index) const;
    std::size_t count() const { return points_.size(); }
    const std::vector<Vec2>& getControlPoints() const { return points_; }

private:
    PointArray() = default;
    std::vector<Vec2> points_;
};

// A cardinal spline through absolute points: the path starts at the first point (the node jumps
// there) and ends exactly on the last. The points are copied when the action is made.
class CardinalSplineTo : public ActionInterval {
public:
    static CardinalSplineTo* create(float duration, const PointArray* points, float tension);
    CardinalSplineTo* clone() const override;
    void update(float t) override;
    const std::vector<Vec2>& getPoints() const { return points_; }
    float getTension() const { return tension_; }

protected:
    bool initSpline(float duration, const PointArray* points, float tension, const char* who);
    std::vector<Vec2> points_;
    float tension_ = 0;
};

// The cardinal spline of tension 0.5.
class CatmullRomTo : public CardinalSplineTo {
public:
    static CatmullRomTo* create(float duration, const PointArray* points);
    CatmullRomTo* clone() const override;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Multiplies the start scale by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    float factorX_ = 1, factorY_ = 1;
};

// Turns to an angle the short way round from the start rotation taken modulo 360 (sign kept).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float end_ = 0, start_ = 0, diff_ = 0;
};

// Turns by an angle; additive like MoveBy.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float delta_ = 0, start_ = 0, previous_ = 0;
};

// Opacity = (int)(start + (end - start) t), and exactly the end byte at t = 1.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, GLubyte opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    GLubyte from_ = 255, to_ = 255;
};

// To 255 from the current opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
};

// To 0 from the current opacity.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, GLubyte red, GLubyte green, GLubyte blue);
    static TintTo* create(float duration, const Color3B& color) {
        return create(duration, color.r, color.g, color.b);
    }
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B from_, to_;
};

}  // namespace engine
