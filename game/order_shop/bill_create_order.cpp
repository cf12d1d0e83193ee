/*
 * Configures the shared order dialog for a new order: the constructor hands its settings to the
 * base, and create passes shop and button to CreateOn.
 */
#include "game/order_shop/bill_create_order.h"

#include <new>

#include "game/shell/game_constants.h"

BillCreateOrder::BillCreateOrder()
    : BillOrderDialog({"OrderShop/Order1_GetNew_Txt.png", WindowTypeBillCreateOrder, 7, 2, 8, 1, 1,
                       MissionQuestVideoOrder, VideoButton::OrderShopNewOrder}) {}

BillCreateOrder* BillCreateOrder::create(BillShopLayer* shop, engine::Node* button) {
    return CreateOn(new (std::nothrow) BillCreateOrder(), shop, button);
}
