#pragma once
// The coin safe's board over the map display: the saved coins (as they were when it opened), a
// bar towards the full safe of 5000, the rules animation and the pay-out. The pay-out is a sale
// (product 20) through the store; the safe's coins reach the purse once, when the store
// completes it, through the display's goods routine, whose purchase-complete board reopens this
// board. A pay-out the store completes after the board has gone is still credited once.
//
// Opened with the day's chain's window type (15) its close hands the chain on to the daily
// deal; opened from the display's own buttons (0) its close slides the side columns back.
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "game/map/map_display_calls.h"
#include "game/shell/modal_layer.h"
#include "game/shop/purchases.h"

namespace engine {
class Sprite;
}

class SafeCoinLayer : public ModalLayer, public PurchaseCalls {
public:
    // Tags: on the display (800) 1 is the board, 1/1 its menu with close 1, pay-out 2 and rules
    // 3; 5 is the open rules display (a touch anywhere closes it).
    static constexpr int kBoardTag = 1;
    static constexpr int kMenuTag = 1;
    static constexpr int kCloseTag = 1;
    static constexpr int kPayOutTag = 2;
    static constexpr int kRulesButtonTag = 3;
    static constexpr int kTipTag = 4;       // the tip on the board; the amount board hangs on it
    static constexpr int kProgressTag = 5;  // the bar on the board
    static constexpr int kAmountTag = 1;    // the amount board on the tip, its label under it
    static constexpr int kRulesTag = 5;
    static constexpr int kRulesArmatureTag = 222;

    static SafeCoinLayer* create(OpenerLink<MapDisplayCalls> display = {});
    bool init() override;
    // A board taken away between the store's completed report and its hand-over still credits
    // the pay-out.
    void onExit() override;
    engine::Node* PlainWayOut() override;

    int WindowType() const { return m_iWindowType; }
    int SavedCoins() const { return m_iSavedCoins; }
    int ProductIndex() const { return m_iProductIndex; }
    bool PayOutRunning() const { return m_bPayOut; }

    void GuanbiCallback(engine::Ref* sender);
    void ToolBuyCallBack(engine::Ref* sender);
    void TipButtonCall(engine::Ref* sender);

    void PurchaseCompleted(int product) override;
    void PurchaseFailed(int product) override;

    // The pay-out's goods and statistics when no board hands it over: the safe's coins once,
    // the display's counters when it still stands.
    static void LatePayOut(int windowType, MapDisplayCalls* display);

protected:
    SafeCoinLayer() = default;

private:
    void SetNewCoinNum();
    void BuyOverRemoveItself();
    void RemoveitselfCallBack();
    void CloseRules();

    engine::Size m_VisibleSize;
    int m_iWindowType = 0;
    int m_iSavedCoins = 0;
    int m_iProductIndex = -1;
    bool m_bPayOut = false;      // pay-out pressed and the store has not said no
    bool m_bGranted = false;     // the store completed it (once)
    bool m_bHandedOver = false;  // its coins went to the purse
    bool m_bClosing = false;
    engine::WeakRef<engine::Sprite> m_pBoard;
    engine::WeakRef<engine::Node> m_pRules;
    OpenerLink<MapDisplayCalls> m_Display;
};
