#pragma once
// The season-pass activation pack. The pass is bought through the store (product 18); its goods
// come with the store's completed report, once: 2000 coins, the life maximum and the lives 8, the
// three pre-level boosters unlimited for an hour, the pass active and ads off for good. The pack's
// board then slides away and a reward panel shows what was bought; only when that panel closes
// does the pack call back the screen that opened it, by the window type it found when it was
// built: the lives dialog (0) shows its lives again, the season-pass board (2) opens its activated
// track, the continue offer (3) continues its level, the coin shop (4) closes. Closed without a
// purchase it calls nobody.
#include "engine/base/ref.h"
#include "game/shell/modal_layer.h"
#include "game/shop/purchases.h"

namespace engine {
class Ref;
class Node;
class Sprite;
}  // namespace engine

// What the activation pack calls back on the screen that opened it; each opener overrides the
// call its window type leads to.
class ZeltPassPackCalls {
public:
    // The coin shop that opened the pack (window type 4) closes with it.
    virtual void GuanbiCallback(engine::Ref* sender) {}
    // The lives dialog that opened it (window type 0) shows the lives and the maximum stored.
    virtual void UpdateLifeNum(int change, int keepMapOut) {}
    // The continue offer that opened it (window type 3): the pass was activated.
    virtual void ZeltPassBuySuccessBack() {}
    // The season-pass board that opened it (window type 2): the activated track opens.
    virtual void ZeltPassBuyScuccessBack() {}

protected:
    ~ZeltPassPackCalls() = default;
};

class ZeltPassPack : public ModalDialog<ZeltPassPackCalls>, public PurchaseCalls {
public:
    // Tags: on its opener 8 is the pack. On the pack: 1 the board (1/1 its menu: 1 close, 2 Buy),
    // 100 the reward panel (100/1 its menu: 1 OK, 2 close).
    static constexpr int kTag = 8;
    static constexpr int kZ = 4;
    static constexpr int kBoardTag = 1;
    static constexpr int kMenuTag = 1;
    static constexpr int kCloseTag = 1;
    static constexpr int kBuyTag = 2;
    static constexpr int kPanelTag = 100;
    static constexpr int kOkTag = 1;
    static constexpr int kPanelCloseTag = 2;

    static ZeltPassPack* create(OpenerLink<ZeltPassPackCalls> opener = {});
    bool init() override;

    int WindowType() const { return m_iWindowType; }
    bool Activated() const { return m_bActivated; }

    // Buy: hands product 18 to the store; nothing more while the store answers.
    void ToolBuyCallBack(engine::Ref* sender);
    // The store completed the purchase: the activation goods, once; the board slides away.
    void PurchaseCompleted(int product) override;
    void PurchaseFailed(int product) override;
    // The grant's end, the reward panel and its OK and close.
    void BuyOverRemoveItself(engine::Node* board);
    void BuySuccessShowReward();
    void GuanbiCallback(engine::Ref* sender);
    // The close button: the pack goes without calling anybody.
    void NextSceneCallBack(engine::Ref* sender);

    engine::Node* PlainWayOut() override;

protected:
    ZeltPassPack() = default;

private:
    void RemoveitselfCallBack();

    int m_iWindowType = 0;
    bool m_bWaiting = false;
    bool m_bActivated = false;
    bool m_bClosing = false;
    engine::WeakRef<engine::Node> m_pDark;
    engine::WeakRef<engine::Node> m_pBoard;
    engine::WeakRef<engine::Node> m_pBuy;
};

// Opens the pack on `parent` at z 4 with tag 8; the caller has stored the window type. False
// when the pack could not be built.
bool OpenZeltPassPack(engine::Node* parent, OpenerLink<ZeltPassPackCalls> opener);
