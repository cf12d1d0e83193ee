#pragma once
// The win streak's board in its bee form (odd event cycles): the fox, the bees' stage of the
// streak, close and Play. Opened at (0, 0) over its opener at z 3, tag 800.
#include "game/events/event_board_layer.h"

class ContinueWinBee : public EventBoardLayer {
public:
    // Opened by a level board, or by the map display with its call-backs.
    static ContinueWinBee* create(OpenerLink<MapDisplayCalls> display = {});
    bool init() override;
    // The stage shown: the streak at opening, held to 0..3.
    int Stage() const { return m_iStage; }

protected:
    ContinueWinBee() = default;

private:
    int m_iStage = 0;
};
