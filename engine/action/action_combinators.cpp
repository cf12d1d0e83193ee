/*
 * Turns one clock into the start, progress, finish and stop calls of child actions. In the finite
 * combinators step() and update() both lead to advanceTo(), which works from absolute time;
 * RepeatForever has no end to measure against and tracks the time within its current cycle
 * instead. Starting, updating or stopping a child can run code that stops or restarts the parent,
 * so the loops note runId_ first and return once it has changed. Running flags tell which children
 * still need a stop().
 */
#include "engine/action/action_combinators.h"

#include <algorithm>
#include <new>

#include "engine/action/action_checks.h"

namespace engine {

using action_detail::autoreleased;

namespace {

// Runs before anything is allocated or retained, so a refusal leaves the actions' reference counts
// as they were. A count of 0 passes.
bool checkSteps(FiniteTimeAction* const* actions, std::size_t count, const char* who) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!actions[i]) {
            log("%s: a null action", who);
            return false;
        }
    }
    return true;
}

// Clones every action; false when one of them cannot be cloned.
bool cloneAll(const std::vector<FiniteTimeAction*>& actions, std::vector<FiniteTimeAction*>& out) {
    out.clear();
    for (const FiniteTimeAction* a : actions) {
        // The cast keeps a null clone() null. Copies already made need no release on failure,
        // since clone() hands out autoreleased objects.
        auto* c = dynamic_cast<FiniteTimeAction*>(a->clone());
        if (!c) return false;
        out.push_back(c);
    }
    return true;
}

}  // namespace

// ---- CompositeAction

void CompositeAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++runId_;
    active_ = true;
}

void CompositeAction::stop() {
    ++runId_;
    active_ = false;
    ActionInterval::stop();
}

void CompositeAction::dropTarget() {
    ++runId_;
    active_ = false;
    ActionInterval::dropTarget();
}

void CompositeAction::step(float dt) {
    elapsed_ += dt;
    // Near the end the flag, not the time, finishes the children: duration_ is a float, so it can
    // lie slightly below the double sum of the steps' durations.
    const bool end = elapsed_ + kActionTimeEpsilon >= duration_;
    advanceTo(end ? duration_ : elapsed_, end);
}

void CompositeAction::update(float t) {
    // elapsed_ plays no part here; the position comes from t alone. With a 2 s duration, t = 0.25
    // means 0.5 s, and t = 1 finishes everything even if the duration is 0.
    const bool end = t >= 1;
    advanceTo(end ? duration_ : static_cast<double>(t) * duration_, end);
}

// ---- Sequence

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& steps) {
    return create(steps.data(), steps.size());
}

Sequence* Sequence::create(FiniteTimeAction* const* steps, std::size_t count) {
    if (!checkSteps(steps, count, "Sequence")) return nullptr;
    auto* s = new (std::nothrow) Sequence();
    if (!s) return nullptr;
    double total = 0;
    s->steps_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Each start is the sum of the durations before it: steps of 1.2, 0.16 and 0.15 s start at
        // 0, 1.2 and 1.36, and the total is 1.51.
        s->steps_.push_back({steps[i], total});
        total += steps[i]->getDuration();
    }
    s->initWithDuration(static_cast<float>(total));
    // One retain per entry, matched by the destructor, so an action listed twice is held twice.
    for (const Step& step : s->steps_) step.action->retain();
    return autoreleased(s);
}

Sequence::~Sequence() {
    for (const Step& step : steps_) step.action->release();
}

std::vector<FiniteTimeAction*> Sequence::getSteps() const {
    std::vector<FiniteTimeAction*> out;
    out.reserve(steps_.size());
    for (const Step& step : steps_) out.push_back(step.action);
    return out;
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    if (!cloneAll(getSteps(), copies)) return nullptr;
    return create(copies);
}

void Sequence::startWithTarget(Node* target) {
    // A restart in mid-run must stop the old step while index_ still points to it. The first step
    // is not started here but by the next advanceTo().
    if (stepRunning_) steps_[index_].action->stop();
    CompositeAction::startWithTarget(target);
    index_ = 0;
    stepRunning_ = false;
}

void Sequence::stop() {
    // The flag is cleared and the run ended before the step's stop() is called, so a call-back
    // that stops this sequence again does not stop the step twice.
    const bool wasRunning = stepRunning_;
    stepRunning_ = false;
    CompositeAction::stop();
    if (wasRunning && index_ < steps_.size()) steps_[index_].action->stop();
}

void Sequence::dropTarget() {
    // Only the running step is told: earlier ones have been stopped and later ones have not
    // started in this run.
    if (stepRunning_ && index_ < steps_.size()) steps_[index_].action->dropTarget();
    stepRunning_ = false;
    CompositeAction::dropTarget();
}

void Sequence::advanceTo(double time, bool toEnd) {
    if (!active_) return;
    // A step's call-back may drop the last other reference to this sequence.
    RefPtr<Sequence> self(this);
    const unsigned run = runId_;
    while (index_ < steps_.size()) {
        FiniteTimeAction* s = steps_[index_].action;
        const double start = steps_[index_].start;
        // For steps of 1.2 and 0.16 s, time 1.3 finishes the first and drives the second to 0.1 s.
        // A step without duration finishes as soon as it is reached.
        const bool finishes = toEnd || time + kActionTimeEpsilon >= start + s->getDuration();
        if (!stepRunning_) {
            // Set before the start call, so that a stop() made from inside it also reaches this
            // step.
            stepRunning_ = true;
            s->startWithTarget(target_);
            if (run != runId_) return;
        }
        if (!finishes) {
            s->driveTo(time - start);
            return;
        }
        s->update(1);
        // Whoever ended the run has already dealt with this step, and a restart has reset index_,
        // so neither may be touched from here on.
        if (run != runId_) return;
        stepRunning_ = false;
        s->stop();
        if (run != runId_) return;
        ++index_;
    }
}

// ---- Spawn

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& parts) {
    return create(parts.data(), parts.size());
}

Spawn* Spawn::create(FiniteTimeAction* const* parts, std::size_t count) {
    if (!checkSteps(parts, count, "Spawn")) return nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        // An action holds a single clock and target, so it cannot serve as two parts at once.
        // Sequence needs no such check because its steps run one after another.
        if (std::find(parts + i + 1, parts + count, parts[i]) != parts + count) {
            log("Spawn: the same action twice");
            return nullptr;
        }
    }
    auto* s = new (std::nothrow) Spawn();
    if (!s) return nullptr;
    // Starting from 0 gives an empty list a duration of 0, so it ends on its first step.
    float longest = 0;
    for (std::size_t i = 0; i < count; ++i) longest = std::max(longest, parts[i]->getDuration());
    s->initWithDuration(longest);
    s->parts_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) s->parts_.push_back({parts[i], false});
    for (const Part& part : s->parts_) part.action->retain();
    return autoreleased(s);
}

Spawn::~Spawn() {
    for (const Part& part : parts_) part.action->release();
}

std::vector<FiniteTimeAction*> Spawn::getParts() const {
    std::vector<FiniteTimeAction*> out;
    out.reserve(parts_.size());
    for (const Part& part : parts_) out.push_back(part.action);
    return out;
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    if (!cloneAll(getParts(), copies)) return nullptr;
    return create(copies);
}

void Spawn::startWithTarget(Node* target) {
    for (Part& part : parts_) {
        if (part.running) part.action->stop();
    }
    CompositeAction::startWithTarget(target);
    const unsigned run = runId_;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        // Unlike a sequence, all parts start here, before any time is applied. The flag goes up
        // first so that a stop() from the part's own start reaches it.
        parts_[i].running = true;
        parts_[i].action->startWithTarget(target);
        if (run != runId_) return;
    }
}

void Spawn::stop() {
    CompositeAction::stop();
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (!parts_[i].running) continue;
        // Cleared before the call, so a nested stop() skips this part and handles only those still
        // running.
        parts_[i].running = false;
        parts_[i].action->stop();
    }
}

void Spawn::dropTarget() {
    for (Part& part : parts_) {
        if (part.running) part.action->dropTarget();
        part.running = false;
    }
    CompositeAction::dropTarget();
}

void Spawn::advanceTo(double time, bool toEnd) {
    if (!active_) return;
    RefPtr<Spawn> self(this);
    const unsigned run = runId_;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (!parts_[i].running) continue;
        FiniteTimeAction* p = parts_[i].action;
        // All parts start at 0, so time needs no offset. With parts of 0.2 and 0.5 s, time 0.3
        // finishes the first and drives the second to 0.3 s; the finished one is skipped from then
        // on.
        if (toEnd || time + kActionTimeEpsilon >= p->getDuration()) {
            p->update(1);
            if (run != runId_) return;
            parts_[i].running = false;
            p->stop();
        } else {
            p->driveTo(time);
        }
        if (run != runId_) return;
    }
}

// ---- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action_detail::checkNotNull(action, "Repeat", "action")) return nullptr;
    auto* r = new (std::nothrow) Repeat();
    if (!r) return nullptr;
    // With 0 times the duration is 0: the first step counts as the end and the loop in advanceTo()
    // never runs.
    r->initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
    r->inner_ = action;
    r->times_ = times;
    action->retain();
    return autoreleased(r);
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

Repeat* Repeat::clone() const {
    auto* inner = dynamic_cast<FiniteTimeAction*>(inner_->clone());
    return inner ? create(inner, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    if (innerRunning_) inner_->stop();
    CompositeAction::startWithTarget(target);
    cycle_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    // Same order as in Sequence::stop(): the run is over before the inner action's stop() can call
    // back.
    const bool wasRunning = innerRunning_;
    innerRunning_ = false;
    CompositeAction::stop();
    if (wasRunning) inner_->stop();
}

void Repeat::dropTarget() {
    if (innerRunning_) inner_->dropTarget();
    innerRunning_ = false;
    CompositeAction::dropTarget();
}

void Repeat::advanceTo(double time, bool toEnd) {
    if (!active_) return;
    RefPtr<Repeat> self(this);
    const unsigned run = runId_;
    const double d = inner_->getDuration();
    while (cycle_ < times_) {
        // Multiplying instead of adding up keeps rounding errors from growing with the cycles.
        // With d = 0.5 and 3 times, time 1.2 finishes two cycles and drives the third to 0.2 s. If
        // d is 0, all cycles run in one call.
        const double start = d * cycle_;
        const bool finishes = toEnd || time + kActionTimeEpsilon >= start + d;
        if (!innerRunning_) {
            innerRunning_ = true;
            inner_->startWithTarget(target_);
            if (run != runId_) return;
        }
        if (!finishes) {
            inner_->driveTo(time - start);
            return;
        }
        inner_->update(1);
        if (run != runId_) return;
        innerRunning_ = false;
        inner_->stop();
        if (run != runId_) return;
        ++cycle_;
    }
}

// ---- RepeatForever

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action_detail::checkNotNull(action, "RepeatForever", "action")) return nullptr;
    auto* r = new (std::nothrow) RepeatForever();
    if (!r) return nullptr;
    r->inner_ = action;
    action->retain();
    return autoreleased(r);
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

RepeatForever* RepeatForever::clone() const {
    auto* inner = dynamic_cast<FiniteTimeAction*>(inner_->clone());
    return inner ? create(inner) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    if (innerRunning_) inner_->stop();
    Action::startWithTarget(target);
    // This class does not derive from CompositeAction, so it keeps its own runId_ and active_
    // under the same rules.
    ++runId_;
    active_ = true;
    cycleTime_ = 0;
    innerRunning_ = false;
}

void RepeatForever::stop() {
    const bool wasRunning = innerRunning_;
    innerRunning_ = false;
    ++runId_;
    active_ = false;
    Action::stop();
    if (wasRunning) inner_->stop();
}

void RepeatForever::dropTarget() {
    if (innerRunning_) inner_->dropTarget();
    innerRunning_ = false;
    ++runId_;
    active_ = false;
    Action::dropTarget();
}

void RepeatForever::step(float dt) {
    if (!active_) return;
    RefPtr<RepeatForever> self(this);
    const unsigned run = runId_;
    const double d = inner_->getDuration();
    // Leftover time is carried over: with d = 0.5, a dt of 1.2 on the first step ends two cycles
    // and drives the third to 0.2 s.
    cycleTime_ += dt;
    for (;;) {
        if (!innerRunning_) {
            innerRunning_ = true;
            inner_->startWithTarget(target_);
            if (run != runId_) return;
        }
        if (cycleTime_ + kActionTimeEpsilon < d) {
            inner_->driveTo(cycleTime_);
            return;
        }
        inner_->update(1);
        if (run != runId_) return;
        innerRunning_ = false;
        inner_->stop();
        if (run != runId_) return;
        // Subtracting a zero d would never bring cycleTime_ down, and the loop would not end.
        if (d <= kActionTimeEpsilon) {
            // Without duration, one cycle per frame; the next one starts on the next step.
            cycleTime_ = 0;
            return;
        }
        cycleTime_ -= d;
    }
}

}  // namespace engine
