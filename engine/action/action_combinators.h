#pragma once
// Sequence, Spawn, Repeat and RepeatForever.
//
// - Combinators retain the actions they are given and never clone them, so a custom action whose
//   clone() gives null works inside them. An action object runs on one target at a time.
// - A finished step gets update(1) and stop() before the next one starts; time left over in the
//   frame goes on to the next step, so steps of 1.2 + 0.16 + 0.15 s end 1.51 s after the start.
//   Steps without duration run in the frame in which the step before them ends, all of them.
// - A step's call-back may stop the combinator (removing the node with clean-up, stopping the
//   node's actions or this tag): the combinator then runs nothing more, even in the same frame.
// - Repeat and RepeatForever stop the inner action before restarting it with startWithTarget, so
//   an action that restores its start state in stop() does not drift from cycle to cycle.
// - Durations are fixed when the combinator is made. A forever action cannot be a step.
#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/action/action.h"

namespace engine {

// Shared machinery of the finite combinators: they are driven by absolute local time, so that
// leftover time is carried exactly and an ease around them sees its eased time.
class CompositeAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void dropTarget() override;
    void step(float dt) override;
    void update(float t) override;
    void driveTo(double localTime) override { advanceTo(localTime, false); }

    // Brings the children to `time` seconds after the start; `toEnd` finishes all of them.
    virtual void advanceTo(double time, bool toEnd) = 0;

protected:
    // Bumped by every start and stop, so a loop can tell that a call-back stopped or restarted it.
    unsigned runId_ = 0;
    // Between start and stop; a stopped combinator ignores further steps.
    bool active_ = false;
};

class Sequence : public CompositeAction {
public:
    template <class... Steps>
    requires(sizeof...(Steps) > 0 && (std::is_convertible_v<Steps*, FiniteTimeAction*> &&
                                      ...)) static Sequence* create(Steps*... steps) {
        FiniteTimeAction* const list[] = {static_cast<FiniteTimeAction*>(steps)...};
        return create(list, sizeof...(Steps));
    }
    // No steps gives an action that ends on its first step; a null step gives null.
    static Sequence* create(const std::vector<FiniteTimeAction*>& steps);
    static Sequence* create(FiniteTimeAction* const* steps, std::size_t count);
    ~Sequence() override;

    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void dropTarget() override;
    void advanceTo(double time, bool toEnd) override;
    std::vector<FiniteTimeAction*> getSteps() const;

private:
    Sequence() = default;
    struct Step {
        FiniteTimeAction* action;
        double start;  // seconds after the sequence's start
    };
    std::vector<Step> steps_;
    std::size_t index_ = 0;       // the step running or next to run
    bool stepRunning_ = false;
};

// Runs its actions together; it lasts as long as the longest, and each shorter one gets update(1)
// and stop() when its own time is up.
class Spawn : public CompositeAction {
public:
    template <class... Parts>
    requires(sizeof...(Parts) > 0 && (std::is_convertible_v<Parts*, FiniteTimeAction*> &&
                                      ...)) static Spawn* create(Parts*... parts) {
        FiniteTimeAction* const list[] = {static_cast<FiniteTimeAction*>(parts)...};
        return create(list, sizeof...(Parts));
    }
    // A null action or the same action twice gives null.
    static Spawn* create(const std::vector<FiniteTimeAction*>& parts);
    static Spawn* create(FiniteTimeAction* const* parts, std::size_t count);
    ~Spawn() override;

    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void dropTarget() override;
    void advanceTo(double time, bool toEnd) override;
    std::vector<FiniteTimeAction*> getParts() const;

private:
    Spawn() = default;
    struct Part {
        FiniteTimeAction* action;
        bool running;
    };
    std::vector<Part> parts_;
};

// Runs an action `times` times in a row (0 times: does nothing and ends on its first step).
class Repeat : public CompositeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void dropTarget() override;
    void advanceTo(double time, bool toEnd) override;
    FiniteTimeAction* getInnerAction() const { return inner_; }
    unsigned getTimes() const { return times_; }

private:
    Repeat() = default;
    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 0;
    unsigned cycle_ = 0;
    bool innerRunning_ = false;
};

// Runs an action again and again; it is never done. An inner action without duration runs once
// per frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void dropTarget() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    FiniteTimeAction* getInnerAction() const { return inner_; }

private:
    RepeatForever() = default;
    FiniteTimeAction* inner_ = nullptr;
    double cycleTime_ = 0;
    bool innerRunning_ = false;
    bool active_ = false;
    unsigned runId_ = 0;
};

}  // namespace engine
