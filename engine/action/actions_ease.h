#pragma once
// Ease wrappers: they run an interval action (any, whole sequences included) with its progress
// remapped by an easing curve, so call-backs inside a sequence fire at the eased time. Every curve
// gives exactly 0 at t = 0 and exactly 1 at t = 1; back and elastic curves overshoot in between.
#include "engine/action/action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void dropTarget() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }
    // The curve itself, for t strictly between 0 and 1.
    virtual float ease(float t) const = 0;

protected:
    bool initWithAction(ActionInterval* action, const char* who);
    ActionInterval* inner_ = nullptr;
};

// Curves with a rate: EaseIn t^rate, EaseOut t^(1/rate), EaseInOut the two halves of t^rate.
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return rate_; }

protected:
    bool initWithRate(ActionInterval* action, float rate, const char* who);
    float rate_ = 1;
};

#define PELMORA_DECLARE_EASE(Name)                   \
    class Name : public ActionEase {                 \
    public:                                          \
        static Name* create(ActionInterval* action); \
        Name* clone() const override;                \
        float ease(float t) const override;          \
    }

#define PELMORA_DECLARE_RATE_EASE(Name)                          \
    class Name : public EaseRateAction {                         \
    public:                                                      \
        static Name* create(ActionInterval* action, float rate); \
        Name* clone() const override;                            \
        float ease(float t) const override;                      \
    }

PELMORA_DECLARE_RATE_EASE(EaseIn);
PELMORA_DECLARE_RATE_EASE(EaseOut);
PELMORA_DECLARE_RATE_EASE(EaseInOut);
PELMORA_DECLARE_EASE(EaseSineIn);
PELMORA_DECLARE_EASE(EaseSineOut);
PELMORA_DECLARE_EASE(EaseSineInOut);
PELMORA_DECLARE_EASE(EaseExponentialIn);
PELMORA_DECLARE_EASE(EaseExponentialOut);
PELMORA_DECLARE_EASE(EaseExponentialInOut);
PELMORA_DECLARE_EASE(EaseBackIn);
PELMORA_DECLARE_EASE(EaseBackOut);
PELMORA_DECLARE_EASE(EaseBackInOut);
PELMORA_DECLARE_EASE(EaseBounceIn);
PELMORA_DECLARE_EASE(EaseBounceOut);
PELMORA_DECLARE_EASE(EaseBounceInOut);
PELMORA_DECLARE_EASE(EaseQuadraticIn);
PELMORA_DECLARE_EASE(EaseQuadraticOut);
PELMORA_DECLARE_EASE(EaseQuadraticInOut);

#undef PELMORA_DECLARE_EASE
#undef PELMORA_DECLARE_RATE_EASE

// Elastic curves with a period (0.3 by default).
class EaseElastic : public ActionEase {
public:
    float getPeriod() const { return period_; }

protected:
    bool initWithPeriod(ActionInterval* action, float period, const char* who);
    float period_ = 0.3f;
};

class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = 0.3f);
    EaseElasticIn* clone() const override;
    float ease(float t) const override;
};

class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticOut* clone() const override;
    float ease(float t) const override;
};

class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticInOut* clone() const override;
    float ease(float t) const override;
};

}  // namespace engine
