#pragma once
// One purchase asked for by an offer screen, kept until the store answers it. While the screen
// is up it hears the answer itself; once it has gone (or left the scene), a completed purchase
// runs the screen's late grant: what the screen would have granted, where the goods table's row
// of the product gives other goods.
#include <functional>

#include "engine/base/ref.h"
#include "game/shop/purchases.h"

class ModalLayer;

class ScreenPurchase : public HeldPurchaseCalls {
public:
    using LateGrant = std::function<void(int product)>;
    // Asks the store for `product` with the store-wait cover over `screen`; false when nothing
    // could be asked.
    static bool Ask(int product, ModalLayer* screen, PurchaseCalls* calls, LateGrant late);

    void PurchaseCompleted(int product) override;
    void PurchaseFailed(int product) override;

private:
    ScreenPurchase() = default;
    // The screen's calls while it is up, else null.
    PurchaseCalls* Screen() const;

    engine::WeakRef<ModalLayer> m_pScreen;
    PurchaseCalls* m_pCalls = nullptr;
    LateGrant m_Late;
};
