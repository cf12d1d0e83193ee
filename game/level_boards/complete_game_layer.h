#pragma once
// The end board after a won level (interim: only its creation; it reads the result the board
// stored in GlobalData when the end board itself is built).
#include "game/shell/modal_layer.h"
#include "game/shell/screen_create.h"

class EndBoardEvents;

class CompleteGameLayer : public ModalLayer {
public:
    static constexpr int kPanelTag = 10;
    GAME_CREATE_FUNC(CompleteGameLayer)
    bool init() override;
    // Leaving the scene sends the level record of the won level.
    void onExit() override;

    // The end board's timed events, its own rewards and the season pass, each started by one
    // call of the build.
    void InitEventBadges();
    void InitRewardsAndMissions();
    void InitEventProgress();

private:
    EndBoardEvents* Events();

public:
protected:
    CompleteGameLayer() = default;
};
