#pragma once
// The end board after a won level (interim: only its creation; it reads the result the board
// stored in GlobalData when the end board itself is built).
#include "game/shell/modal_layer.h"
#include "game/shell/screen_create.h"

class CompleteGameLayer : public ModalLayer {
public:
    GAME_CREATE_FUNC(CompleteGameLayer)
    bool init() override;
    // Leaving the scene sends the level record of the won level.
    void onExit() override;

protected:
    CompleteGameLayer() = default;
};
