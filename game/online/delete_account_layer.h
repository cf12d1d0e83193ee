#pragma once
// The delete-account panel over the entry layer (interim: only its creation until the account panels are built).
#include "engine/scene/layer.h"
#include "game/shell/screen_create.h"

class DeleteAccountLayer : public engine::Layer {
public:
    GAME_CREATE_FUNC(DeleteAccountLayer)

protected:
    DeleteAccountLayer() = default;
};
