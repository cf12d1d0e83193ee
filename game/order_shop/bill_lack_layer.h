#pragma once
// The missing-food notice: the pictures of the up to three dishes an order still lacks (handed
// over through the food-lack values), a close and an OK that both close it.
#include "engine/base/ref.h"
#include "game/shell/modal_layer.h"

class BillLackLayer : public ModalLayer {
public:
    static constexpr int kBoardTag = 1;
    static constexpr int kMenuTag = 1;  // on the board
    static constexpr int kCloseTag = 1;
    static constexpr int kOkTag = 2;

    static BillLackLayer* create();
    bool init() override;
    engine::Node* PlainWayOut() override;
    int Missing(int place) const { return place >= 1 && place <= 3 ? m_iLack[place - 1] : 0; }
    void GuanbiCallback(engine::Ref* sender);

protected:
    BillLackLayer() = default;

private:
    engine::WeakRef<engine::Node> m_pBoard;
    engine::WeakRef<engine::Node> m_pCloseItem;
    int m_iLack[3] = {};
    bool m_bClosing = false;
};
