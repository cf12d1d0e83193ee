#pragma once
// The short screen between a level and everything around it: after 0.7 s it replaces itself
// with the board, or with a map when the window type says the player is going back to one.
// On the way to the board it reads the mode's level list at 0.4 s, in a frame of its own after
// the fade that brought it in, so that neither that frame nor the board's creation parses it.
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
    void ReadLevelList(float dt);

    int m_iSizeFitX = 0;
    int m_iSizeFitY = 0;

protected:
    LoadingTransformLayer() = default;
};
