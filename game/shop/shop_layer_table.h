#pragma once
// The coin shop. Its goods are not on sale yet: it stands over its opener, says so once in the
// log, and closes through its close button, calling its opener back as its window type says.
#include "game/shell/modal_layer.h"
#include "game/shop/coin_shop_calls.h"

// Tags of the shop's nodes: on its opener 105/1/1 is the close button.
enum CoinShopTag {
    ShopLayerTableTag = 105,  // the shop, a child of its opener
    ShopLayerTableMenuTag = 1,
    ShopLayerTableCloseTag = 1,
};

class ShopLayerTable : public ModalDialog<CoinShopCalls> {
public:
    static ShopLayerTable* create(OpenerLink<CoinShopCalls> opener = {});
    bool init() override;

    // The window type read when the shop was built.
    int WindowType() const { return m_iWindowType; }
    // The coin total changed: the opener redraws its coins (window types 4, 16 and 18).
    void SetNewCoinChange();
    // The close button: the board's GetCoinContinuePlayGame for window type 1, then the shop goes.
    void RemoveitselfCallBack(engine::Ref* sender);

protected:
    ShopLayerTable() = default;

private:
    int m_iWindowType = 0;
    bool m_bClosing = false;
};
