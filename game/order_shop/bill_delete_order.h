#pragma once
// The refresh dialog of an order board: the order replaced by a new one, for a video or 200 coins.
#include "game/order_shop/bill_order_dialog.h"

class BillDeleteOrder : public BillOrderDialog {
public:
    // `board` is the order's board.
    static BillDeleteOrder* create(BillShopLayer* shop, engine::Node* board);

protected:
    BillDeleteOrder();
};
