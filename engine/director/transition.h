#pragma once
// A request to change scenes through a fade: pass it to Director::replaceScene. The incoming
// scene enters when the fade starts; the outgoing one keeps running until the fade ends, then
// exits and is cleaned up, and the incoming one gets onEnterTransitionDidFinish. The transition
// object itself never enters the tree.
#include "engine/base/color.h"
#include "engine/scene/scene.h"

namespace engine {

class TransitionFade : public Scene {
public:
    // Null (and a log line) without a scene.
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    ~TransitionFade() override;

    Scene* getInScene() const { return inScene_; }
    float getDuration() const { return duration_; }
    const Color3B& getFadeColor() const { return fadeColor_; }
    const char* getDumpType() const override { return "TransitionFade"; }

protected:
    TransitionFade() = default;

private:
    Scene* inScene_ = nullptr;  // retained
    float duration_ = 0;
    Color3B fadeColor_;
};

}  // namespace engine
