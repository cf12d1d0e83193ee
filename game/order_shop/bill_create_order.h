#pragma once
// The new-order dialog of a waiting slot: its next order at once, for a video or 200 coins.
#include "game/order_shop/bill_order_dialog.h"

class BillCreateOrder : public BillOrderDialog {
public:
    // `button` is the waiting slot's new-order button.
    static BillCreateOrder* create(BillShopLayer* shop, engine::Node* button);

protected:
    BillCreateOrder();
};
