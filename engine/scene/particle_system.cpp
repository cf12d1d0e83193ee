/*
 * Runs the clock of a particle effect, from emission through the last particle's death to optional
 * self-removal. Entering the tree registers a frame ticker that feeds advance(), and leaving it or
 * destruction unregisters the ticker. Stopping, whether by request or by reaching the duration,
 * records a time on the elapsed clock, and advance() measures the remaining particle life from
 * there.
 */
#include "engine/scene/particle_system.h"

#include <new>

#include "engine/assets/asset_catalogue.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/scene_util.h"

namespace engine {
namespace {
// The same margin actions use, so that frame sums like 60 x (1/60) end a 1 s effect on time.
constexpr double kDoneEpsilon = 1e-6;
}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plist) {
    return finishCreate(new (std::nothrow) ParticleSystem(),
                        [&](ParticleSystem* p) { return p->initWithFile(plist); });
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plist) {
    return finishCreate(new (std::nothrow) ParticleSystemQuad(),
                        [&](ParticleSystemQuad* p) { return p->initWithFile(plist); });
}

bool ParticleSystem::initWithFile(const std::string& plist) {
    if (!Node::init()) return false;
    std::optional<ParticleInfo> info =
        plist.empty() ? std::nullopt : AssetCatalogue::instance().particle(plist);
    if (!info) {
        log("ParticleSystem: no particle effect \"%s\"", plist.c_str());
        return false;
    }
    plist_ = plist;
    // Any negative duration becomes -1, which advance() never treats as reached, so such an effect
    // emits until stopSystem().
    duration_ = info->duration < 0 ? DURATION_INFINITY : info->duration;
    life_ = info->life;
    lifeVar_ = info->lifeVar;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

ParticleSystem::~ParticleSystem() {
    removeTicker();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    Director* director = Director::getInstance();
    // Entered during a frame, the effect starts counting with the next one, as timers do.
    enteredInFrame_ = director->isInFrame() ? director->getFrameCount() : 0;
    // A non-zero id means a ticker is already registered, so entering twice adds no second one.
    // The callback holds a bare `this`, hence the removal in both onExit() and the destructor.
    if (ticker_ == 0) {
        ticker_ = director->addFrameTicker([this](float dt) {
            if (enteredInFrame_ != 0 && Director::getInstance()->getFrameCount() == enteredInFrame_) return;
            advance(dt);
        });
    }
}

void ParticleSystem::onExit() {
    removeTicker();
    Node::onExit();
}

void ParticleSystem::removeTicker() {
    if (ticker_ != 0) Director::getInstance()->removeFrameTicker(ticker_);
    ticker_ = 0;
}

void ParticleSystem::stopSystem() {
    // A repeated stop must not move stoppedAt_ forward, which would prolong the effect.
    if (!active_) return;
    active_ = false;
    stoppedAt_ = elapsed_;
}

void ParticleSystem::resetSystem() {
    elapsed_ = 0;
    stoppedAt_ = -1;
    active_ = true;
    done_ = false;
}

void ParticleSystem::advance(float dt) {
    if (done_ || isPaused() || !isRunning()) return;
    elapsed_ += dt;
    if (active_ && duration_ >= 0 && elapsed_ + kDoneEpsilon >= duration_) {
        active_ = false;
        // Uses the nominal end, not the overshot clock: with duration 1, life 0.5 and steps of
        // 0.3, emission ends at 1.2 but the effect is done at 1.5, not 1.8.
        stoppedAt_ = duration_;
    }
    if (active_ || stoppedAt_ < 0) return;
    if (elapsed_ + kDoneEpsilon < stoppedAt_ + life_ + lifeVar_) return;
    done_ = true;
    if (autoRemove_ && getParent()) {
        // Holds a reference so that the object outlives its own removal call.
        RefPtr<ParticleSystem> keep(this);
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::appendDumpFields(DumpFields& out) const {
    out.emplace_back("active", jsonBool(active_));
    out.emplace_back("done", jsonBool(done_));
}

}  // namespace engine
