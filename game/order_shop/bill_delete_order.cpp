/*
 * Configures the shared order dialog for replacing an order: the constructor hands its settings to
 * the base, and create passes shop and board to CreateOn.
 */
#include "game/order_shop/bill_delete_order.h"

#include <new>

#include "game/shell/game_constants.h"

BillDeleteOrder::BillDeleteOrder()
    : BillOrderDialog({"OrderShop/Order1_Refresh_Txt.png", WindowTypeBillDeleteOrder, 9, 2, 10, 1, 2,
                       MissionQuestExchangeOrder, VideoButton::OrderShopRefresh}) {}

BillDeleteOrder* BillDeleteOrder::create(BillShopLayer* shop, engine::Node* board) {
    return CreateOn(new (std::nothrow) BillDeleteOrder(), shop, board);
}
