#pragma once
// The purchase-complete board the map display shows once a product's goods are given: a picture
// of the goods (the coin safe's tip after a safe pay-out), OK and close. Closing hands back to the
// map display: the safe opens again after its pay-out, otherwise the side columns slide back.
#include <functional>
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "game/shell/modal_layer.h"
#include "game/shop/product_goods.h"

namespace engine {
class Sprite;
}

// Tags: on the display 806/1 is the board, 806/1/1/1 its OK button and 806/1/1/2 its close button
// (the coin shop's own complete board uses the same menu and button tags).
enum BuySuccessTag {
    BuySuccessLayerTag = 806,
    BuySuccessBoardTag = 1,
    BuySuccessMenuTag = 1,
    BuySuccessOkTag = 1,
    BuySuccessCloseTag = 2,
    BuySuccessGoodsTag = 3,  // the goods picture on the board
};

// The complete board both the coin shop and this board show: "Shop_Complete_Board.png" popping
// in at `pos` on `parent`, the light behind the goods picture (which, after 0.25 s, scales
// through `pulse` in 0.2, 0.1 and 0.1 s), and OK and close buttons that both call `close`.
// Null when the board picture is missing.
struct CompleteBoardLook {
    std::string goodsPicture;
    float baseScale = 1;
    float pulse[3] = {1, 1, 1};
};
engine::Sprite* AddCompleteBoard(engine::Node* parent, const engine::Vec2& pos, int z, int tag,
                                 const CompleteBoardLook& look,
                                 const std::function<void(engine::Ref*)>& close);

class BuySuccessLayer : public ModalDialog<BuySuccessCalls> {
public:
    static BuySuccessLayer* create(OpenerLink<BuySuccessCalls> opener = {});
    bool init() override;

    // The OK and close buttons.
    void GuanbiCallback(engine::Ref* sender);
    // The end of the closing motion: the hand-back to the display, then the board goes.
    void RemoveitselfCallBack(engine::Node* node);

    int WindowType() const { return m_iWindowType; }
    int KeptWindowType() const override { return m_iWindowType; }
    int BuyType() const { return m_iBuyType; }

protected:
    BuySuccessLayer() = default;

private:
    engine::WeakRef<engine::Sprite> m_pBackdrop;
    engine::WeakRef<engine::Sprite> m_pBoard;
    int m_iWindowType = 0;
    int m_iBuyType = 0;
    bool m_bClosing = false;
};
