/*
 * Creates the fade request and owns its reference to the incoming scene, taken in create and given
 * back in the destructor.
 */
#include "engine/director/transition.h"

#include <algorithm>
#include <new>

#include "engine/base/log.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    if (!scene) {
        log("TransitionFade: no scene to fade to");
        return nullptr;
    }
    if (dynamic_cast<TransitionFade*>(scene)) {
        log("TransitionFade: a fade cannot lead to another fade");
        return nullptr;
    }
    auto* t = new (std::nothrow) TransitionFade();
    if (!t || !t->init()) {
        delete t;
        return nullptr;
    }
    // Set only after init succeeds, so deleting a failed object releases no scene.
    t->inScene_ = scene;
    scene->retain();
    t->duration_ = std::max(0.0f, duration);
    t->fadeColor_ = color;
    t->autorelease();
    return t;
}

TransitionFade::~TransitionFade() {
    if (inScene_) inScene_->release();
}

}  // namespace engine
