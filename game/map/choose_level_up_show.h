#pragma once
// The display over the level map: coins, lives and the feature buttons (interim: only its creation until the map is built).
#include "engine/scene/layer.h"
#include "game/shell/screen_create.h"

class ChooseLevelUpShow : public engine::Layer {
public:
    GAME_CREATE_FUNC(ChooseLevelUpShow)

protected:
    ChooseLevelUpShow() = default;
};
