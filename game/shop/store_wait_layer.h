#pragma once
// The overlay that covers a screen while the store answers a purchase: it darkens the screen,
// keeps every touch from it, and goes after six seconds whatever the store says. It grants
// nothing: the goods come from the store's report alone.
#include "game/shell/modal_layer.h"

class StoreWaitLayer : public ModalLayer {
public:
    static StoreWaitLayer* create();
    bool init() override;

protected:
    StoreWaitLayer() = default;
};
