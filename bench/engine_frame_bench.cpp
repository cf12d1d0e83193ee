// Time per frame of a busy scene: 2000 nodes each running an action and 200 repeating timers,
// reported against the 16.7 ms budget of a 60 fps frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "engine/action/action.h"
#include "engine/director/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr double kBudgetSeconds = 1.0 / 60;

// Moves its node on a small circle for ever (restarts itself when done), standing in for the
// game's move, scale and fade actions.
class Wobble : public engine::ActionInterval {
public:
    static Wobble* create(float duration) {
        auto* w = new Wobble();
        w->initWithDuration(duration);
        w->autorelease();
        return w;
    }
    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        origin_ = target->getPosition();
    }
    void update(float t) override {
        float a = t * 6.2831853f;
        target_->setPosition(origin_.x + 3 * std::cos(a), origin_.y + 3 * std::sin(a));
        target_->setOpacity(static_cast<engine::GLubyte>(155 + 100 * t));
    }
    bool isDone() const override { return false; }
    void step(float dt) override {
        ActionInterval::step(dt);
        if (ActionInterval::isDone()) elapsed_ = 0;
    }

private:
    engine::Vec2 origin_;
};

void BM_BusySceneFrame(benchmark::State& state) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    int fired = 0;
    for (int i = 0; i < 2000; ++i) {
        engine::Node* n = engine::Node::create();
        n->setPosition(static_cast<float>(i % 48) * 10, static_cast<float>(i / 48) * 10);
        scene->addChild(n, i % 7, i);
        n->runAction(Wobble::create(0.5f + static_cast<float>(i % 10) * 0.1f));
        if (i % 10 == 0)
            n->schedule([&fired](float) { ++fired; }, "tick", 0.02f * static_cast<float>(1 + i % 50));
    }
    director->mainLoop(kFrame);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        director->mainLoop(kFrame);
    }
    std::chrono::duration<double> total = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(fired);
    // Share of the frame budget one frame takes (1.0 = the whole 16.7 ms).
    state.counters["budget_ratio"] = total.count() / static_cast<double>(state.iterations()) / kBudgetSeconds;
    director->reset();
}
BENCHMARK(BM_BusySceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
