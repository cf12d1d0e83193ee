#pragma once
// The base of the shop's two paid shortcuts for one slot: the new-order dialog (a waiting slot's
// next order at once) and the refresh dialog (an order replaced by a new one). Both pay by a
// "SweetCinema" video or 200 coins (the coin shop opens when they fall short) and differ only in
// the values of their Twin.
//
// The dialog follows the slot's node it was opened on, also when that node moves up: the change
// happens on the node's slot at the moment it is paid for. A node that is gone by then (its wait
// ended, its gift customer left) takes nothing: the dialog closes. One payment per dialog.
#include "engine/base/ref.h"
#include "game/shell/modal_layer.h"
#include "game/shell/rewarded_video.h"
#include "game/shop/coin_shop_calls.h"

class BillShopLayer;

class BillOrderDialog : public ModalLayer, public CoinShopCalls, public RewardedVideoAsker {
public:
    static constexpr int kBoardTag = 1;
    static constexpr int kMenuTag = 1;  // on the board
    static constexpr int kCloseTag = 1;
    static constexpr int kFreeTag = 2;
    static constexpr int kCoinTag = 3;
    static constexpr int kCoinShopTag = 800;
    static constexpr int kPrice = 200;

    struct Twin {
        const char* title;
        int windowType;  // set before the coin shop
        int videoCounter;
        int videoUmeng;
        int coinCounter;
        int coinUmeng;
        int umengCode;
        int quest;  // raised when the order is replaced
        VideoButton video;
    };

    bool init() override;
    engine::Node* PlainWayOut() override;
    bool IsPaid() const { return m_bPaid; }

    void GuanbiCallback(engine::Ref* sender);
    void DeleteOrderCall(engine::Ref* sender);
    void CoinDeleteOrderCall(engine::Ref* sender);
    void SetCoinNewNum() override;
    void VideoRewarded(VideoButton button) override;
    void VideoFailed(VideoButton button) override;

protected:
    BillOrderDialog(const Twin& twin) : m_Twin(twin) {}
    template <class T>
    static T* CreateOn(T* dialog, BillShopLayer* shop, engine::Node* target) {
        return CreateModal(dialog, [&](T& made) { made.Bind(shop, target); });
    }
    void Bind(BillShopLayer* shop, engine::Node* target);

private:
    bool TargetGone() const;
    void PaidThen();
    void Shrink(bool paid);

    Twin m_Twin;
    engine::WeakRef<BillShopLayer> m_pShop;
    engine::WeakRef<engine::Node> m_pTarget;
    engine::WeakRef<engine::Node> m_pBoard;
    engine::WeakRef<engine::Node> m_pCloseItem;
    int m_iCoinNum = 0;
    bool m_bPaid = false;
    bool m_bVideoRunning = false;
    bool m_bClosing = false;
};
