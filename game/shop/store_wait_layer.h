#pragma once
// The overlay that covers a screen while the store answers a purchase: a dark picture over the
// visible area with the turning loading board at its centre. It keeps every touch from the screen
// under it and goes after six seconds whatever the store says. It grants nothing: the goods come
// from the store's report alone. Every screen that waits for the store shows this one overlay.
#include "game/shell/modal_layer.h"

class StoreWaitLayer : public ModalLayer {
public:
    // Tags of its pictures: the dark picture, then the loading board's three layers.
    static constexpr int kDarkTag = 1;
    static constexpr int kBoardTag = 2;
    static constexpr int kProgressTag = 3;
    static constexpr int kElementTag = 4;
    // Degrees the progress ring turns every second.
    static constexpr float kTurnPerSecond = 270.0f;

    static StoreWaitLayer* create();
    bool init() override;

protected:
    StoreWaitLayer() = default;
};
