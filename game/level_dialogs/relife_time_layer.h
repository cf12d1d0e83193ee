#pragma once
// The continue offer when the moves run out or a bomb went off (interim: only its creation and
// its hand-backs to the board; prices, videos and offers come with the in-level dialogs).
#include "engine/scene/layer.h"
#include "game/shell/screen_create.h"

class RelifeTimeLayer : public engine::Layer {
public:
    GAME_CREATE_FUNC(RelifeTimeLayer)
    bool init() override;

    // Continue with `moves`: PlayingGameScene::ContinueGameStart, then the offer goes.
    void ContinueCallBack(int moves);
    // Refused: window type 18, level statistic 22 = 0, PlayingGameScene::LevelFailShow.
    void CloseCallBack(engine::Ref* sender);
    // After the coin total changed: the board redraws its booster badges.
    void SetCoinNewNum();

protected:
    RelifeTimeLayer() = default;
};
