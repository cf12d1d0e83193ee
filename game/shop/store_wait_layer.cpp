/*
 * Builds an overlay that ends itself: a stretched dim picture, three loading pictures stacked at
 * the centre with one of them spinning, and a one-shot timer started last. It keeps no purchase
 * state, and no store answer reaches it here.
 */
#include "game/shop/store_wait_layer.h"

#include <new>

#include "engine/action/actions.h"
#include "engine/director/director.h"
#include "engine/scene/sprite.h"
#include "game/shell/screen_layout.h"
#include "game/shop/purchases.h"

using namespace engine;

namespace {

constexpr std::uint8_t kDarkOpacity = 180;
constexpr float kLoadingScale = 0.8f;

}  // namespace

StoreWaitLayer* StoreWaitLayer::create() {
    return CreateModal(new (std::nothrow) StoreWaitLayer(), [](StoreWaitLayer&) {});
}

bool StoreWaitLayer::init() {
    if (!InitModal(ModalStyle{})) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 centre(visible.width / 2, visible.height / 2);
    if (Sprite* dark = Sprite::createWithFileOrFrame("QV_Win_Black.png")) {
        dark->setPosition(centre);
        dark->setOpacity(kDarkOpacity);
        ScaleToCover(dark, visible);
        addChild(dark, 0, kDarkTag);
    }
    // The loading board stands on the overlay itself rather than on the stretched dark picture,
    // so that it keeps its shape on every screen.
    for (const auto& [picture, tag] :
         {std::pair{"Iap_Loading_Board.png", kBoardTag}, std::pair{"Iap_Loading_Progress.png", kProgressTag},
          std::pair{"Iap_Loading_Element.png", kElementTag}}) {
        Sprite* layer = Sprite::create(picture);
        // A missing picture is skipped, so the layer still comes up and its timer is still set.
        if (!layer) continue;
        layer->setPosition(centre);
        layer->setScale(kLoadingScale);
        addChild(layer, 1, tag);
        // One RotateBy lasts a second and covers 270 degrees, so a full turn takes 4/3 of a
        // second.
        if (tag == kProgressTag)
            layer->runAction(RepeatForever::create(RotateBy::create(1.0f, kTurnPerSecond)));
    }
    scheduleOnce([this](float) { LeaveThen(); }, purchases::kStoreWaitSeconds, "StoreWaitTimeout");
    return true;
}
