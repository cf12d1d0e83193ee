#pragma once
// A progress timer shows part of a sprite: a radial sweep or a bar. Headless it keeps the
// state; the percentage is a float clamped to 0..100 on every set and read back exactly as set.
//
// ProgressTo and ProgressFromTo take their start value when they start (ProgressTo from the
// timer's current percentage), move linearly and set exactly their end value at the end.
#include "engine/action/action.h"
#include "engine/scene/node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    // Null and one log line without a sprite.
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // The radial centre, or where a bar grows from (with the change rate).
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Per axis, how much of the bar's extent changes with the percentage (0 fixed, 1 full).
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    void setReverseProgress(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }

    const char* getDumpType() const override { return "ProgressTimer"; }
    std::string getDumpName() const override;
    void appendDumpFields(DumpFields& out) const override;

protected:
    ProgressTimer() = default;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
    float percentage_ = 0;
};

// Moves a progress timer's percentage to `to` (from its value at the start). On another node
// kind it does nothing for its duration.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float to);
    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTo() = default;
    float from_ = 0, to_ = 0;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float from, float to);
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void update(float t) override;

protected:
    ProgressFromTo() = default;
    float from_ = 0, to_ = 0;
};

}  // namespace engine
