#pragma once
// The board layer with the model behaviour only: its initialisation is the bare layer's, so a
// test builds, plays and refills the board through the same functions the frame calls.
#include <new>
#include <utility>
#include <vector>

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

    // The booster hints asked for, as (kind, category), in order.
    void ToolFigerShow(int kind, int category) override {
        m_BoosterHints.emplace_back(kind, category);
        PlayingGameScene::ToolFigerShow(kind, category);
    }
    std::vector<std::pair<int, int>> m_BoosterHints;
};
