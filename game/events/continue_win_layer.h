#pragma once
// The win streak's board in its box form (even event cycles): the girl, the box's stage of the
// streak, close and Play. Opened at (0, 0) over its opener at z 3, tag 800.
#include "game/events/event_board_layer.h"

class ContinueWinLayer : public EventBoardLayer {
public:
    // Opened by a level board, or by the map display with its call-backs.
    static ContinueWinLayer* create(OpenerLink<MapDisplayCalls> display = {});
    bool init() override;
    // The stage shown: the streak at opening, held to 0..3.
    int Stage() const { return m_iStage; }

protected:
    ContinueWinLayer() = default;

private:
    int m_iStage = 0;
};
