#pragma once
// Shared pieces of the core tests: a director reset around every case and two tiny actions
// (the concrete actions live in another library).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/action/action.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace core_test {

constexpr float kFrame = 1.0f / 60;

// Records every update and stop; optionally runs a hook on each step.
class ProbeAction : public engine::ActionInterval {
public:
    static ProbeAction* create(float duration, std::vector<std::string>* log = nullptr,
                               std::string name = {}) {
        auto* a = new ProbeAction();
        a->initWithDuration(duration);
        a->log_ = log;
        a->name_ = std::move(name);
        a->autorelease();
        return a;
    }
    void update(float t) override {
        ++updates;
        lastT = t;
        if (log_) log_->push_back(name_);
        if (onUpdate) onUpdate(t);
    }
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }
    std::function<void(float)> onUpdate;
    int updates = 0;
    int stops = 0;
    float lastT = -1;

private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

// Runs a function on its one step.
class CallAction : public engine::ActionInstant {
public:
    static CallAction* create(std::function<void()> fn) {
        auto* a = new CallAction();
        a->fn_ = std::move(fn);
        a->autorelease();
        return a;
    }
    void update(float) override {
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

// Reset, a 480x800 screen, a running scene and captured log lines.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        director()->setFrameSize(480, 800);
        director()->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::FIXED_WIDTH);
        previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        scene = engine::Scene::create();
        director()->runWithScene(scene);
    }
    void TearDown() override {
        director()->reset();
        engine::setLogSink(previousSink_);
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->mainLoop(kFrame);
    }
    // A running child of the scene.
    engine::Node* addNode(engine::Node* parent = nullptr, int z = 0, int tag = -1) {
        engine::Node* n = engine::Node::create();
        (parent ? parent : scene)->addChild(n, z, tag);
        return n;
    }

    engine::Scene* scene = nullptr;
    std::vector<std::string> logLines;

private:
    engine::LogSink previousSink_;
};

}  // namespace core_test
