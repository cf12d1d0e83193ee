#pragma once
// A particle effect, headless: no particles are simulated (and nothing draws random numbers);
// the system keeps its timing. It emits for `duration` seconds (-1: for ever) and is done once
// the last particle has died, `life + lifeVar` seconds after emission stopped. With auto-remove
// on, a done system removes itself from its parent (with clean-up) in the frame's ticker phase.
//
// The timing comes from a particle plist under the asset roots ("duration", "particleLifespan",
// "particleLifespanVariance"), else from the asset catalogue's "particles"; an unknown name
// fails. Time counts while the system is running and not paused, scaled like actions.
#include <cstdint>
#include <string>

#include "engine/base/color.h"
#include "engine/scene/node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    static constexpr float DURATION_INFINITY = -1;
    enum class PositionType { FREE, RELATIVE, GROUPED };

    static ParticleSystem* create(const std::string& plist);
    bool initWithFile(const std::string& plist);
    ~ParticleSystem() override;

    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    // Emitting new particles.
    bool isActive() const { return active_; }
    // Every particle has died (never for an endless system that was not stopped).
    bool isDone() const { return done_; }
    // Stops emitting; the system is done when the particles alive now have died.
    void stopSystem();
    // Starts over: emitting from now for the whole duration.
    void resetSystem();

    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    float getLife() const { return life_; }
    void setLife(float life) { life_ = life; }
    float getLifeVar() const { return lifeVar_; }
    void setLifeVar(float lifeVar) { lifeVar_ = lifeVar; }
    // Seconds since the start (or the last reset).
    double getElapsed() const { return elapsed_; }
    const std::string& getPlistFile() const { return plist_; }

    // Stored only.
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    void setTotalParticles(int n) { totalParticles_ = n; }
    int getTotalParticles() const { return totalParticles_; }
    void setBlendAdditive(bool additive) { blendAdditive_ = additive; }
    bool isBlendAdditive() const { return blendAdditive_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // Advances the timing by dt (the frame ticker calls it); removes the system when it becomes
    // done with auto-remove on.
    void advance(float dt);

    void onEnter() override;
    void onExit() override;
    const char* getDumpType() const override { return "ParticleSystem"; }
    std::string getDumpName() const override { return plist_; }
    void appendDumpFields(DumpFields& out) const override;

protected:
    ParticleSystem() = default;

private:
    void removeTicker();
    std::string plist_;
    float duration_ = DURATION_INFINITY;
    float life_ = 0, lifeVar_ = 0;
    double elapsed_ = 0;
    double stoppedAt_ = -1;  // when emission ended by stopSystem, else -1
    bool active_ = true;
    bool done_ = false;
    bool autoRemove_ = false;
    PositionType positionType_ = PositionType::FREE;
    int totalParticles_ = 0;
    bool blendAdditive_ = false;
    BlendFunc blend_;
    std::uint64_t ticker_ = 0;
    std::uint64_t enteredInFrame_ = 0;  // the frame of entry when it happened inside one
};

class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create(const std::string& plist);

protected:
    ParticleSystemQuad() = default;
};

}  // namespace engine
