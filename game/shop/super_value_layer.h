#pragma once
// The welcome pack board. Its pack is not on sale here yet: the board marks the time it was
// shown, stands over its opener and closes through its close button, handing the coin total
// back to its opener (window type 2: the pre-level board).
#include "game/shell/modal_layer.h"
#include "game/shop/coin_shop_calls.h"

class SuperValueLayer : public ModalDialog<CoinShopCalls> {
public:
    // Tags: on its opener 8/1/1 is the close button.
    static constexpr int kMenuTag = 1;
    static constexpr int kCloseTag = 1;

    static SuperValueLayer* create(OpenerLink<CoinShopCalls> opener = {});
    bool init() override;

    int WindowType() const { return m_iWindowType; }
    void RemoveitselfCallBack(engine::Ref* sender);

protected:
    SuperValueLayer() = default;

private:
    int m_iWindowType = 0;
    bool m_bClosing = false;
};
