#pragma once
// Base classes of timed actions. An action runs on one target node; the action manager steps it
// every frame with the frame's dt until it is done, then calls stop().
//
// Decided semantics:
// - step(dt) adds the whole dt on the first step too (no zero first tick), and calls
//   update(min(1, elapsed / duration)); an interval action is done once elapsed reaches its
//   duration (within 1e-6 s), and its last update is exactly update(1).
// - Combinators never clone the actions they are given; clone() and reverse() may give null.
#include "engine/base/ref.h"

namespace engine {

class ActionManager;
class Node;

// An interval action is done once its elapsed time reaches its duration within this margin, so
// that sums of frame times such as 18 x (1/60) end a 0.3 s action in the expected frame.
inline constexpr double kActionTimeEpsilon = 1e-6;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Called by the action manager when the action is run on a node.
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is stopped; the target is cleared afterwards.
    virtual void stop();
    virtual bool isDone() const;
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies progress t in 0..1.
    virtual void update(float t);
    // Forgets the target without stop(): its node is being destroyed, so nothing may touch it
    // again, not even a later restart that would stop what was running. Combinators pass it on
    // to the actions they are running.
    virtual void dropTarget();

    // An autoreleased copy that has not started, or null when the action cannot be copied.
    virtual Action* clone() const { return nullptr; }
    virtual Action* reverse() const { return nullptr; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;

private:
    friend class ActionManager;
    // The manager running this action and its record there, so that finding it takes no look-up.
    ActionManager* manager_ = nullptr;
    void* managerEntry_ = nullptr;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    // Brings the action to `localTime` seconds after its start, as a combinator does with its
    // running step: update() with the progress; composites go by their own time (exactly).
    virtual void driveTo(double localTime) {
        update(duration_ > 0 ? static_cast<float>(localTime / duration_) : 1.0f);
    }

protected:
    float duration_ = 0;
};

// Base of every action with a duration; custom actions (the game's shake) derive from it and
// override startWithTarget, update and stop.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return static_cast<float>(elapsed_); }

protected:
    // Seconds since the start, summed in double so that long actions end in the expected frame.
    double elapsed_ = 0;
    bool started_ = false;
};

// An action without duration: it acts on its first step and is done.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    bool done_ = false;
};

}  // namespace engine
