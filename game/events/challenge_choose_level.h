#pragma once
// The challenge map (interim: only its scene until the challenge mode is built).
#include "engine/scene/layer.h"
#include "game/shell/screen_create.h"

namespace engine {
class Scene;
}

class ChallengeChooseLevel : public engine::Layer {
public:
    // A scene with the challenge map at z -1, tag 22.
    static engine::Scene* createScene();
    GAME_CREATE_FUNC(ChallengeChooseLevel)

protected:
    ChallengeChooseLevel() = default;
};
