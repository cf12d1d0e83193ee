#pragma once
// The daily deal over the map display: a small pack of one of two types (product 24: 2000
// coins and boosters; product 25: 5000 coins, boosters and unlimited lives and boosters for a
// while), sold through the store. The day's chain (window type 15) draws a new type and saves
// it; the map's other pop-up (0) shows the saved one.
//
// Buy hands the pack to the store and takes no further press while it answers; a refusal lets
// the deal sell again. The goods come once with the store's completed report, with the deal's
// time mark (now + 7200), then the offer flies up and the granted-goods board says what came.
// A purchase completed after the deal has gone still grants its goods and its mark. Closing
// marks the time (the same-day pop-up then waits) and ends the day's chain.
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "game/map/map_display_calls.h"
#include "game/shell/modal_layer.h"
#include "game/shop/purchases.h"

namespace engine {
class Sprite;
}

class TinyValueLayer : public ModalLayer, public PurchaseCalls {
public:
    // Tags: on the display (802) 1 is the deal board, 1/1/1 its Buy and 1/1/2 its close; 100 is
    // the granted-goods board, 100/1/1 its OK and 100/1/2 its close.
    static constexpr int kBoardTag = 1;
    static constexpr int kMenuTag = 1;
    static constexpr int kBuyTag = 1;
    static constexpr int kCloseTag = 2;
    static constexpr int kRewardBoardTag = 100;

    static TinyValueLayer* create(OpenerLink<MapDisplayCalls> display = {});
    bool init() override;
    engine::Node* PlainWayOut() override;

    int WindowType() const { return m_iWindowType; }
    int DealType() const { return m_iDealType; }
    int ProductIndex() const { return m_iProductIndex; }
    bool GrantRunning() const { return m_bGrantRunning; }

    void ToolBuyCallBack(engine::Ref* sender);
    void NextSceneCallBack(engine::Ref* sender);
    void GuanbiCallback(engine::Ref* sender);

    void PurchaseCompleted(int product) override;
    void PurchaseFailed(int product) override;

    // The deal's goods, mark and statistics, and the counters of a display still up.
    static void LateGrant(int windowType, int dealType, MapDisplayCalls* display);

protected:
    TinyValueLayer() = default;

private:
    void SetNewCoinNum();
    void BuySuccessShowReward();
    void RemoveitselfCallBack();
    void RemoveItself();

    engine::Size m_VisibleSize;
    int m_iWindowType = 0;
    int m_iDealType = 1;
    int m_iProductIndex = -1;
    bool m_bGrantRunning = false;  // Buy pressed and the store has not said no
    bool m_bGranted = false;       // the store completed it (once)
    bool m_bClosing = false;       // one close, of either board
    engine::WeakRef<engine::Sprite> m_pDim;
    engine::WeakRef<engine::Sprite> m_pBoard;
    OpenerLink<MapDisplayCalls> m_Display;
};
