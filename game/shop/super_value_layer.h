#pragma once
// The welcome pack board: a one-time pack (product 16: 4000 coins, three of each pre-level
// booster, two hours of unlimited lives, ads off for good) sold through the store over the map
// display (window type 0), the pre-level board (2) or the continue offer (3).
//
// Buy hands the pack to the store and takes no further press while the store answers; a failed
// or cancelled purchase lets the board sell again. The goods come with the store's completed
// report, once: over the map the display's goods routine grants them (its own purchase-complete
// board waits under this one), over the level boards this board grants them itself. Then the
// offer flies up and the granted-goods board says what arrived. A purchase the store completes
// after the board has gone still grants the pack and ends the offer, so it never sells twice.
//
// The board marks in memory when it was last built (time slot 1): the lives dialog and the
// continue offer wait a while after that mark before they show it again.
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "game/level_dialogs/relife_offer_calls.h"
#include "game/map/map_display_calls.h"
#include "game/shell/modal_layer.h"
#include "game/shop/coin_shop_calls.h"
#include "game/shop/purchases.h"

namespace engine {
class Sprite;
}

class SuperValueLayer : public ModalLayer, public PurchaseCalls {
public:
    // Tags: on its opener (800 over the map, 8 over the level boards) 1 is the offer board,
    // 1/1/1 its Buy and 1/1/2 its close button; 100 is the granted-goods board, 100/1/1 its OK
    // and 100/1/2 its close button.
    static constexpr int kBoardTag = 1;
    static constexpr int kMenuTag = 1;
    static constexpr int kBuyTag = 1;
    static constexpr int kCloseTag = 2;
    static constexpr int kRewardBoardTag = 100;
    // Over the level boards: its drawing order and tag on the opener.
    static constexpr int kZ = 4;
    static constexpr int kOnBoardTag = 8;

    // The board over the pre-level board (window type 2): its coins are refreshed when the
    // granted-goods board closes.
    static SuperValueLayer* create(OpenerLink<CoinShopCalls> opener = {});
    // The board over the map display (window type 0).
    static SuperValueLayer* createOnMap(OpenerLink<MapDisplayCalls> display);
    // The board over the continue offer (window type 3).
    static SuperValueLayer* createOnOffer(OpenerLink<RelifeOfferCalls> offer);
    bool init() override;
    // A board taken away between the store's completed report and its hand-over still grants
    // the pack.
    void onExit() override;

    int WindowType() const { return m_iWindowType; }
    int KeptWindowType() const override { return m_iWindowType; }
    // The offer's close, once the board has come in (a player who never pays buys nothing).
    engine::Node* PlainWayOut() override;
    int ProductIndex() const { return m_iProductIndex; }
    bool GrantRunning() const { return m_bGrantRunning; }

    // Buy: product 16 goes to the store.
    void ToolBuyCallBack(engine::Ref* sender);
    // The close button of the offer.
    void NextSceneCallBack(engine::Ref* sender);
    // OK and close of the granted-goods board.
    void GuanbiCallback(engine::Ref* sender);

    // PurchaseCalls: the store's answer while the board is up.
    void PurchaseCompleted(int product) override;
    void PurchaseFailed(int product) override;

    // The goods of a welcome pack whose purchase the store completed after its board had gone
    // (or while it was closing): the pack, the flag cleared, the sale's statistics, and the
    // counters of an opener still on screen.
    static void LateGrant(int windowType, MapDisplayCalls* display, CoinShopCalls* board,
                          RelifeOfferCalls* offer);

protected:
    SuperValueLayer() = default;

private:
    void SetNewCoinNum();
    void BuyOverRemoveItself();
    void BuySuccessShowReward();
    void RemoveitselfCallBack();
    void RemoveItself();
    void FillLevelRecord();
    bool Counts() const;  // the level's statistics are kept (normal mode, over a level board)

    engine::Size m_VisibleSize;
    int m_iWindowType = 0;
    int m_iMode = 0;
    int m_iProductIndex = -1;
    bool m_bGrantRunning = false;  // Buy was pressed and the store has not said no
    bool m_bGranted = false;       // the store completed the purchase (once)
    bool m_bGoodsGiven = false;    // the pack's goods were handed out
    bool m_bClosing = false;       // one close, of either board
    engine::WeakRef<engine::Sprite> m_pDim;
    engine::WeakRef<engine::Sprite> m_pBoard;
    // The one opener it was made for.
    OpenerLink<CoinShopCalls> m_Board;
    OpenerLink<MapDisplayCalls> m_Display;
    OpenerLink<RelifeOfferCalls> m_Offer;
};
