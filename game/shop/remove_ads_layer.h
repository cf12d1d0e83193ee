#pragma once
// The ad-removal dialog. Its offer (the ad-removal pack) is bought through the store; the pack's
// goods come with the store's report, not from the press. It keeps the window type it finds
// when it is built; opened from the end board (window type 2), it has the end board redraw its
// coins after a purchase; opened from the map display (window type 0), the display's side
// columns come back when it closes.
#include "game/level_boards/end_board_calls.h"
#include "game/map/map_display_calls.h"
#include "game/shell/modal_layer.h"
#include "game/shop/purchases.h"

class RemoveAdsLayer : public ModalDialog<EndBoardCalls>, public PurchaseCalls {
public:
    // Tags: the menu on the dialog, its buttons.
    static constexpr int kMenuTag = 1;
    static constexpr int kCloseTag = 1;
    static constexpr int kBuyTag = 2;

    static RemoveAdsLayer* create(OpenerLink<EndBoardCalls> opener = {});
    // The dialog the map display opens: it calls the display back.
    static RemoveAdsLayer* createOnMap(OpenerLink<MapDisplayCalls> display);
    bool init() override;

    int WindowType() const { return m_iWindowType; }
    int KeptWindowType() const override { return m_iWindowType; }
    // Buy: hands the ad-removal pack to the store.
    void BuyCallBack(engine::Ref* sender);
    // After coins were bought: the opener redraws its coin total (window type 2).
    void SetNewCoinChange();
    // The store completed the pack: its goods, then the opener's coin total.
    void PurchaseCompleted(int product) override;
    void RemoveitselfCallBack(engine::Ref* sender);

protected:
    RemoveAdsLayer() = default;

private:
    OpenerLink<MapDisplayCalls> m_Display;
    int m_iWindowType = 0;
    bool m_bClosing = false;
};
