#pragma once
// The win streak's board in its bee form: opened at (0, 0) over its opener at z 3, tag 800.
#include "game/events/event_board_layer.h"
#include "game/shell/screen_create.h"

class ContinueWinBee : public EventBoardLayer {
public:
    GAME_CREATE_FUNC(ContinueWinBee)

protected:
    ContinueWinBee() = default;
};
