#include "game/shop/store_wait_layer.h"

#include <new>

#include "game/shop/purchases.h"

StoreWaitLayer* StoreWaitLayer::create() {
    return CreateModal(new (std::nothrow) StoreWaitLayer(), [](StoreWaitLayer&) {});
}

bool StoreWaitLayer::init() {
    ModalStyle style;
    style.backdropOpacity = 120;
    if (!InitModal(style)) return false;
    scheduleOnce([this](float) { LeaveThen(); }, purchases::kStoreWaitSeconds, "StoreWaitTimeout");
    return true;
}
