/*
 * Passes one store answer to the screen's own calls while its layer is running, or else gives a
 * completed purchase to the late grant; a refusal with no screen left is dropped.
 */
#include "game/shop/screen_purchase.h"

#include <new>
#include <utility>

#include "game/shell/game_constants.h"
#include "game/shell/modal_layer.h"

bool ScreenPurchase::Ask(int product, ModalLayer* screen, PurchaseCalls* calls, LateGrant late) {
    auto* made = new (std::nothrow) ScreenPurchase();
    if (!made) return false;
    made->autorelease();
    made->m_pScreen = screen;
    made->m_pCalls = calls;
    made->m_Late = std::move(late);
    purchases::RequestHeldPurchase(product, screen, made);
    return product >= 1 && product < kProductCount;
}

PurchaseCalls* ScreenPurchase::Screen() const {
    ModalLayer* screen = m_pScreen.get();
    // m_pCalls is a plain pointer, so it is handed out only after the weak reference shows that
    // the screen still stands.
    return screen && screen->isRunning() ? m_pCalls : nullptr;
}

void ScreenPurchase::PurchaseCompleted(int product) {
    if (PurchaseCalls* screen = Screen()) {
        screen->PurchaseCompleted(product);
    } else if (m_Late) {
        m_Late(product);
    }
}

void ScreenPurchase::PurchaseFailed(int product) {
    if (PurchaseCalls* screen = Screen()) screen->PurchaseFailed(product);
}
