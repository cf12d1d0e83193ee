#pragma once
// The display over the level map: coins, lives and the feature buttons (interim: only its creation until the map is built).
#include "engine/scene/layer.h"
#include "game/shell/screen_create.h"
#include "game/shop/product_goods.h"

class ChooseLevelUpShow : public engine::Layer, public ProductGoodsDisplay {
public:
    GAME_CREATE_FUNC(ChooseLevelUpShow)

    // Grants the goods of a product index on the map and shows the purchase-complete board.
    void SpeciaOfferCallBack(int product, int restore) { SpeciaOfferGrant(this, product, restore); }

protected:
    ChooseLevelUpShow() = default;
};
