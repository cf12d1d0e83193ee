#pragma once
// The pause panel over the board (interim: only its creation and its two hand-backs to the
// board; the panel's own content comes with the in-level dialogs).
#include "engine/scene/layer.h"
#include "game/shell/screen_create.h"

class PausePlayLayer : public engine::Layer {
public:
    GAME_CREATE_FUNC(PausePlayLayer)
    bool init() override;

    // Back to play: PlayingGameScene::ContinuePlayGame, then the panel goes.
    void ResumeCallBack(engine::Ref* sender);
    // To the quit confirmation: PlayingGameScene::PlayPauseShowQuit, then the panel goes.
    void QuitCallBack(engine::Ref* sender);

protected:
    PausePlayLayer() = default;
};
