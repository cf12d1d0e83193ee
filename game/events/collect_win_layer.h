#pragma once
// The strawberry feast's board: opened at (0, 0) over its opener at z 3, tag 800.
#include "game/events/event_board_layer.h"
#include "game/shell/screen_create.h"

class CollectWinLayer : public EventBoardLayer {
public:
    GAME_CREATE_FUNC(CollectWinLayer)

protected:
    CollectWinLayer() = default;
};
