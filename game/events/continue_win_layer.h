#pragma once
// The win streak's board in its box form: opened at (0, 0) over its opener at z 3, tag 800.
#include "game/events/event_board_layer.h"
#include "game/shell/screen_create.h"

class ContinueWinLayer : public EventBoardLayer {
public:
    GAME_CREATE_FUNC(ContinueWinLayer)

protected:
    ContinueWinLayer() = default;
};
