#pragma once
// The scrolling level map (interim: only its scene until the map is built).
#include "engine/scene/layer.h"
#include "game/shell/screen_create.h"

namespace engine {
class Scene;
}
class ChooseLevelUpShow;

// The level map's display, the one pointer shared between screens.
extern ChooseLevelUpShow* m_pGroupNumShow;

class LevelChooseLayer : public engine::Layer {
public:
    // A scene with the map at z -1, tag 88 and its display at z 0, tag 89.
    static engine::Scene* createScene();
    GAME_CREATE_FUNC(LevelChooseLayer)

protected:
    LevelChooseLayer() = default;
};
