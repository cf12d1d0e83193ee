#pragma once
// Helpers shared by the action tests: a manager-like driver and custom actions that record what
// the combinators do to them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/action/actions.h"
#include "engine/base/ref.h"
#include "engine/scene/node.h"

namespace engine::action_test {

// Drains the autorelease pool after each test, as the director does after each frame.
class ActionTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::instance().clear(); }
};

// Steps an action the way the action manager does: step, then stop once it is done.
// Returns true when the action finished in this step.
inline bool stepOnce(Action* action, float dt) {
    action->step(dt);
    if (!action->isDone()) return false;
    action->stop();
    return true;
}

// Starts the action on the node and steps it until done; returns the number of steps (or -1).
inline int runToEnd(Action* action, Node* node, float dt, int maxSteps = 100000) {
    action->startWithTarget(node);
    for (int i = 1; i <= maxSteps; ++i) {
        if (stepOnce(action, dt)) return i;
    }
    return -1;
}

inline std::string fixed2(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

// An interval action that writes "name start", "name update T" and "name stop" to a log, and
// cannot be cloned (as the game's own custom actions).
class Recorder : public ActionInterval {
public:
    static Recorder* create(float duration, std::string name, std::vector<std::string>* log) {
        auto* r = new Recorder();
        r->initWithDuration(duration);
        r->name_ = std::move(name);
        r->log_ = log;
        r->autorelease();
        return r;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        ++starts;
        log_->push_back(name_ + " start");
    }
    void update(float t) override { log_->push_back(name_ + " update " + fixed2(t)); }
    void stop() override {
        ++stops;
        log_->push_back(name_ + " stop");
        ActionInterval::stop();
    }
    int starts = 0;
    int stops = 0;

private:
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

// Like the game's shake: jitters the position around where it started and puts the node back
// there in stop(). Each update moves by a different amount, so restarting from a jittered
// position would drift.
class Jitter : public ActionInterval {
public:
    static Jitter* create(float duration) {
        auto* j = new Jitter();
        j->initWithDuration(duration);
        j->autorelease();
        return j;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        start_ = target->getPosition();
    }
    void update(float t) override {
        ++updates_;
        target_->setPosition(
            start_ + Vec2(static_cast<float>(updates_ % 5) + 1, -static_cast<float>(updates_ % 3) - 1));
    }
    void stop() override {
        if (target_) target_->setPosition(start_);
        ActionInterval::stop();
    }

private:
    Vec2 start_;
    int updates_ = 0;
};

// Records the progress it is given; used to read the ease curves.
class Probe : public ActionInterval {
public:
    static Probe* create(float duration = 1) {
        auto* p = new Probe();
        p->initWithDuration(duration);
        p->autorelease();
        return p;
    }
    void update(float t) override { last = t; }
    float last = -100;
};

}  // namespace engine::action_test
