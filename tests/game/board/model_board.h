#pragma once
// The board layer with the model behaviour only: its initialisation is the bare layer's, so a
// test builds, plays and refills the board through the same functions the frame calls.
#include <new>

#include "engine/scene/layer.h"
#include "game/board/playing_game_scene.h"

class ModelBoard : public PlayingGameScene {
public:
    static ModelBoard* create() {
        auto* board = new (std::nothrow) ModelBoard();
        if (board && board->init()) {
            board->autorelease();
            return board;
        }
        delete board;
        return nullptr;
    }
    bool init() override { return engine::Layer::init(); }
};
