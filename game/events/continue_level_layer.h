#pragma once
// The cake activity's board: opened at (0, 0) over its opener at z 3, tag 800.
#include "game/events/event_board_layer.h"
#include "game/shell/screen_create.h"

class ContinueLevelLayer : public EventBoardLayer {
public:
    GAME_CREATE_FUNC(ContinueLevelLayer)

protected:
    ContinueLevelLayer() = default;
};
