#pragma once
// The quit confirmation over the board (interim: only its creation and its two hand-backs).
#include "engine/scene/layer.h"
#include "game/shell/screen_create.h"

class QuitLevelLayer : public engine::Layer {
public:
    GAME_CREATE_FUNC(QuitLevelLayer)
    bool init() override;

    // Stay: PlayingGameScene::ContinuePlayGame, then the dialog goes.
    void StayCallBack(engine::Ref* sender);
    // Give up: window type 16 and PlayingGameScene::LevelFailShow.
    void QuitCallBack(engine::Ref* sender);

protected:
    QuitLevelLayer() = default;
};
