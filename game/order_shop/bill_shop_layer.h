#pragma once
// The order shop: the kitchen with its two machines above, the customers' orders below (3 slots,
// 4 on tall screens), the day's progress bar with its gift boxes at the bottom. Opened from the
// end board (window type 3) it has the end board redraw its coins and recount the servable
// orders as it closes; opened from the map display (window type 0) it has the display redraw its
// coins, recount its badges and bring its side columns back as it closes. It closes once.
//
// Every change of a slot is written to the screen's copy and to the saved state at once; the
// boards' motions only show what the state already says, so a close at any moment loses nothing.
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "game/level_boards/end_board_calls.h"
#include "game/map/map_display_calls.h"
#include "game/shell/modal_layer.h"

namespace engine {
class Armature;
class Label;
class Menu;
class MenuItemImage;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace engine

class BillShopLayer : public ModalDialog<EndBoardCalls> {
public:
    // Children of the screen.
    static constexpr int kKitchenTag = 1;
    static constexpr int kOrderBoardTag = 2;
    static constexpr int kCoinTag = 211;   // every flying coin
    static constexpr int kPopupTag = 800;  // the making menu, the notices, the order dialogs
    static constexpr int kGiftTag = 801;   // the gift box, the small gift
    static constexpr int kTutorialMaskTag = 112;
    static constexpr int kTutorialHandTag = 113;
    static constexpr int kTutorialMenuTag = 114;
    // Children of the kitchen.
    static constexpr int kMenuTag = 1;
    static constexpr int kMachineTag = 3;
    static constexpr int kCookTag = 4;
    static constexpr int kCoinLabelTag = 5;
    // Items of the kitchen's menu.
    static constexpr int kCloseTag = 1;
    static constexpr int kDrinkWorkTag = 0;
    static constexpr int kDessertWorkTag = 20;
    static constexpr int kReadyBadgeTag = 33;
    static constexpr int kWorkProgressTag = 34;
    // Children of the order board layer: the slots 0..3, then the day's progress board with its
    // bar (holding the gift boxes 1..3) and its record button.
    static constexpr int kProgressBoardTag = 10;
    static constexpr int kProgressBarTag = 1;
    static constexpr int kRecordButtonTag = 2;
    static constexpr int kLeavingTag = 99;  // a board fading out after its slot was emptied
    // Children of an order board.
    static constexpr int kCustomerTag = 222;
    static constexpr int kGiftPaneTag = 333;
    static constexpr int kAllReadyTag = 22;
    static constexpr int kServeTag = 23;
    static constexpr int kDeleteTag = 24;
    static constexpr int kTimePanelTag = 222;  // on the customer
    static constexpr int kReadyMarkTag = 22;   // on a dish
    static constexpr int kRemindMarkTag = 23;  // on a dish
    static constexpr int kGlowTag = 88;        // on the serve button
    static constexpr int kTipCoinTag = 20;     // on the serve button
    static constexpr int kPriceLabelTag = 22;  // on the serve button
    static constexpr int kTipLabelTag = 23;    // on the serve button
    static constexpr int kMovingAction = 111;

    static BillShopLayer* create(OpenerLink<EndBoardCalls> opener = {});
    // The shop the map display opens: it calls the display back.
    static BillShopLayer* createOnMap(OpenerLink<MapDisplayCalls> display);
    bool init() override;

    int WindowType() const { return m_iWindowType; }
    int BoardCount() const { return m_iBoardCount; }
    int TutorialStep() const { return m_iTipStep; }
    bool IsClosing() const { return m_bClosing; }
    engine::Node* OrderBoard() const { return m_pOrderBoard.get(); }
    engine::Node* SlotNode(int slot) const;
    engine::ProgressTimer* MachineProgress(int kind) const;
    engine::Label* CoinLabel() const { return m_pCoinLabel.get(); }
    int Price(int slot) const { return ValidSlot(slot) ? m_Slots[slot].price : 0; }
    // What the host's dump and the terminal show of the screen, as one JSON object.
    std::string DumpOrdersJson() const;

    // The close button: the shop leaves (once), hands everything owed over, then its opener hears
    // of it as its window type says.
    void NextSceneCallBack(engine::Ref* sender);
    // The stand-in's name of the close, kept for its callers.
    void LayerRemoveItself(engine::Ref* sender) { NextSceneCallBack(sender); }
    engine::Node* PlainWayOut() override;

    // Coins and lives, relayed to the opener by the window type.
    void SetCoinNewNum();
    void UpdateLifeNum(int lives);

    // Boards and waits.
    void ShowShopBillList(int slot);
    void CheckOfferTime(float dt);
    void CheckBillCreateTime(int start, int length, int slot, int kind);
    void ShopBillListUpdate(int exceptSlot);
    int CheckShopBillList(int slot, int place);
    void CreateBillBoard(int slot, bool fromWait);
    void CreateBillTimeBoard(float dt);
    void FreshCreateOrder(int slot);
    // A paid new order for the slot that `node` (a board or a new-order button) stands in now,
    // once the node has stopped moving; nothing when it is gone.
    void PaidChange(engine::Node* node);
    void BillBoardMove(int slot);

    // Serving.
    void BillFoodGetCoin(int slot);
    void BillFoodNoEnough(int slot);
    void SetCoinFlyNum(const engine::Vec2& from, int amount);
    void BillNumCount();
    // The small gift of a served gift order was claimed: the order counts now.
    void LittleGiftCounted();

    // Machines.
    void MakingBoardCallBack(engine::Ref* sender);
    void BillFoodButtonCall(int dish);
    void MakeFoodStart(int kind, int slot);
    void ProgressOverItself(engine::Node* bar);
    bool MachineBusy(int kind) const;

    // The tutorial.
    void BillTipStartShow(float delay);
    void BillTipShow(int shown);
    void TipMenuCall(engine::Ref* sender);
    // The making menu takes the tutorial's overlay away (its make or its missing-material
    // notice); with no dish to wait for, the screen's buttons come back.
    void TipOverlayTaken(bool cooking);

protected:
    BillShopLayer() = default;

private:
    struct SlotCopy {
        int customer = 0;
        int place[3] = {};
        int price = 0;
        int gift = 0;
        int timer[3] = {};  // express start, wait start, wait length
        // The countdown labels of the express window (0) and of the wait (1): minutes, colon,
        // seconds.
        engine::WeakRef<engine::Node> countdown[2][3];
    };

    static bool ValidSlot(int slot) { return slot >= 0 && slot < 4; }
    void BuildKitchen();
    void BuildOrderBoard();
    void ReadSlot(int slot);
    void SaveOrder(int slot);
    void SetTimer(int slot, int field, int value);
    void ForgetCountdown(int slot, int kind);
    engine::Vec2 SlotPosition(int slot) const;
    bool NodeMoving(int slot) const;
    bool ColumnStill() const;
    bool CoinsFlying() const;
    int WaitingSlots() const;
    bool GiftShown() const;
    int NeededOf(int slot, int dish) const;
    bool PlaceInStock(int slot, int place) const;
    void BuildOrderBoardNode(int slot);
    void BuildWaitButton(int slot);
    void BillCreateTimeShow(engine::Node* node, int slot, int kind);
    void CheckCustmerTimeShow(engine::Node* customer, int minutes, int bound, int tag);
    void CustmerShowSomething(int slot);
    void SetServeHandler(int slot);
    void CloseBubble();
    void BillOrderGiftCall(int box);
    void RefreshReadyBadges();
    void LandCoin(engine::Node* coin, int value);
    void FinishDish(int dish);
    void HandOverOwed();
    void DoPaidChanges();
    void RemoveTipOverlay();
    void TutorialServe();
    engine::Node* TipTapItem() const;
    bool AllInStock(int slot) const;
    void LittleGiftRewardGetCall(float dt);
    void onExit() override;
    void ReturnToOpener();
    void StartChiefShowOut(float dt);
    void CakeMakeAmartureCallback(engine::Armature* cook, int kind, const std::string& movement);

    OpenerLink<MapDisplayCalls> m_Display;
    engine::Size m_VisibleSize;
    int m_iSizeFit[2] = {};
    float m_fScaleFit = 0;
    int m_iBoardCount = 3;
    std::vector<int> m_vDrinkPrice;
    std::vector<int> m_vCakePrice;
    int m_iWindowType = 0;
    int m_iNewestLevel = 0;
    int m_iTipStep = 0;
    int m_iCoinNum = 0;
    int m_iBillCountTotal = 0;
    SlotCopy m_Slots[4];
    int m_iNextWaitSlot = -1;
    bool m_bWaitPending = false;
    bool m_bLittleGiftPending = false;
    int m_iCoinsInFlight = 0;
    int m_iCookingDish[2] = {};  // the dish each machine cooks, 0 when idle
    unsigned m_iRefreshPending = 0;
    std::vector<engine::WeakRef<engine::Node>>
        m_vPaidChanges;  // slots whose paid new order comes in 0.2 s (a bit each)
    bool m_bClosing = false;
    bool m_bTipDue = false;  // a tutorial step is about to be shown

    engine::WeakRef<engine::Node> m_pOrderBoard;
    engine::WeakRef<engine::Node> m_pKitchen;
    engine::WeakRef<engine::Menu> m_pMenu;
    engine::WeakRef<engine::MenuItemImage> m_pCloseItem;
    engine::WeakRef<engine::MenuItemImage> m_pWorkItem[2];
    engine::WeakRef<engine::ProgressTimer> m_pWorkProgress[2];
    engine::WeakRef<engine::Armature> m_pMachine;
    engine::WeakRef<engine::Armature> m_pCook;
    engine::WeakRef<engine::Label> m_pCoinLabel;
    engine::WeakRef<engine::Label> m_pServedLabel;
    engine::WeakRef<engine::ProgressTimer> m_pDailyBar;
    engine::WeakRef<engine::Node> m_pBubble;
};
