#pragma once
// The season-pass board. Opened from the end board with window type 2, it hands the end board
// its coin refresh when it closes.
#include "game/events/event_board_layer.h"

// What the season-pass board calls on the screen that opened it.
class ZeltPassCalls {
public:
    virtual void SetCoinNewNum() = 0;

protected:
    ~ZeltPassCalls() = default;
};

class ZeltPassLayer : public EventBoardLayer {
public:
    static ZeltPassLayer* create(OpenerLink<ZeltPassCalls> opener = {});

protected:
    ZeltPassLayer() = default;
    void OnClosed() override;
    bool HasPlayButton() const override { return false; }

private:
    OpenerLink<ZeltPassCalls> m_Opener;
};
