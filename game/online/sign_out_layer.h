#pragma once
// The sign-out panel over the entry layer (interim: only its creation until the account panels are built).
#include "engine/scene/layer.h"
#include "game/shell/screen_create.h"

class SignOutLayer : public engine::Layer {
public:
    GAME_CREATE_FUNC(SignOutLayer)

protected:
    SignOutLayer() = default;
};
