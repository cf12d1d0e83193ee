#pragma once
// The season-pass activation dialog. The pass is bought through the store (product 18); its
// goods come with the store's completed report: the life maximum and the lives become 8 and the
// pass is active. The dialog keeps the window type it finds when it is built and, when it closes,
// calls back the screen that opened it through that screen's own interface: the coin shop
// (window type 4) closes with it, the lives dialog (window type 0) shows the lives again, and the
// continue offer (window type 3) continues its level once the pass was activated.
//
// Its board, reward panel and the pass's rows come with the season pass; here it is the frame of
// a dialog that stands over its opener with a Buy and a close button.
#include "game/shell/modal_layer.h"
#include "game/shop/purchases.h"

namespace engine {
class Ref;
}

// What the activation dialog calls back on the screen that opened it; each opener overrides the
// call its window type leads to.
class ZeltPassPackCalls {
public:
    // The coin shop that opened the dialog (window type 4) closes with it.
    virtual void GuanbiCallback(engine::Ref* sender) {}
    // The lives dialog that opened it (window type 0) shows the lives and the maximum stored.
    virtual void UpdateLifeNum(int change, int keepMapOut) {}
    // The continue offer that opened it (window type 3): the pass was activated.
    virtual void ZeltPassBuySuccessBack() {}

protected:
    ~ZeltPassPackCalls() = default;
};

class ZeltPassPack : public ModalDialog<ZeltPassPackCalls>, public PurchaseCalls {
public:
    // Tags: on its opener 8 is the dialog, 8/1/1 its close button and 8/1/2 its Buy button.
    static constexpr int kTag = 8;
    static constexpr int kZ = 4;
    static constexpr int kMenuTag = 1;
    static constexpr int kCloseTag = 1;
    static constexpr int kBuyTag = 2;

    static ZeltPassPack* create(OpenerLink<ZeltPassPackCalls> opener = {});
    bool init() override;

    int WindowType() const { return m_iWindowType; }
    bool Activated() const { return m_bActivated; }

    // Buy: hands product 18 to the store; nothing more while the store answers.
    void ToolBuyCallBack(engine::Ref* sender);
    // The store completed the purchase: the activation goods, once; the Buy button goes.
    void PurchaseCompleted(int product) override;
    void PurchaseFailed(int product) override;
    // The close button: the dialog goes, then its opener hears of it as its window type says.
    void NextSceneCallBack(engine::Ref* sender);

protected:
    ZeltPassPack() = default;

private:
    int m_iWindowType = 0;
    bool m_bWaiting = false;
    bool m_bActivated = false;
    bool m_bClosing = false;
};

// Opens the dialog on `parent` at z 4 with tag 8; the caller has stored the window type. False
// when the dialog could not be built.
bool OpenZeltPassPack(engine::Node* parent, OpenerLink<ZeltPassPackCalls> opener);
