#pragma once
// The short screen between a level and everything around it: after 0.7 s it replaces itself
// with the board, or with a map when the window type says the player is going back to one.
#include "engine/scene/layer.h"
#include "game/shell/screen_create.h"

namespace engine {
class Scene;
}

class LoadingTransformLayer : public engine::Layer {
public:
    static engine::Scene* scene();
    GAME_CREATE_FUNC(LoadingTransformLayer)

    bool init() override;
    void TansToNextScene(float dt);

    int m_iSizeFitX = 0;
    int m_iSizeFitY = 0;

protected:
    LoadingTransformLayer() = default;
};
