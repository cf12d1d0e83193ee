/*
 * Keeps the list of purchases asked of the store and matches each answer to the oldest request of
 * its product. Request adds an entry and then calls the store; ReportPurchase carries the answer
 * to the main thread, where HandleReport ends the entry. The list has no lock, so everything
 * except ReportPurchase belongs on the main thread.
 */
#include "game/shop/purchases.h"

#include <algorithm>
#include <deque>

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/director/director.h"
#include "engine/scene/node.h"
#include "game/shell/game_constants.h"
#include "game/shell/java_side.h"
#include "game/shop/product_goods.h"
#include "game/shop/store_wait_layer.h"

namespace purchases {

namespace {

// One request in flight. The asker and the overlay are links that may have gone by the time the
// answer comes; only held keeps its object alive.
struct Waiting {
    int product = 0;
    OpenerLink<PurchaseCalls> asker;
    engine::RefPtr<HeldPurchaseCalls> held;  // alive until the answer has been handled
    engine::WeakRef<engine::Node> overlay;
};

// The requests the store has not answered yet, oldest first. Main thread only.
std::deque<Waiting>& WaitingList() {
    static std::deque<Waiting> list;
    return list;
}

void HandleReport(int product, bool completed) {
    std::deque<Waiting>& list = WaitingList();
    auto it =
        std::find_if(list.begin(), list.end(), [product](const Waiting& w) { return w.product == product; });
    if (it == list.end()) {
        engine::log(
            "purchase: a %s report for product %d matches no purchase waiting for the store; nothing granted",
            completed ? "completed" : "failed", product);
        return;
    }
    // The entry leaves the list before the asker is called, so an asker that buys again from its
    // callback can't disturb this one. The local copy keeps a held asker alive until the function
    // returns.
    Waiting done = std::move(*it);
    list.erase(it);
    // The overlay may already have left by itself, in which case the weak link is null.
    if (engine::Node* overlay = done.overlay.get()) overlay->removeFromParentAndCleanup(true);
    PurchaseCalls* asker = done.asker.get();
    if (!completed) {
        if (asker) asker->PurchaseFailed(product);
        return;
    }
    if (asker) {
        // The asker does the granting here. Calling GiveProductGoods as well would give the goods
        // twice.
        asker->PurchaseCompleted(product);
    } else {
        GiveProductGoods(product);
    }
}

void Request(int product, engine::Node* parent, OpenerLink<PurchaseCalls> asker,
             engine::RefPtr<HeldPurchaseCalls> held) {
    if (product < 1 || product >= kProductCount) {
        engine::log("purchase: product %d is not on sale; nothing asked of the store", product);
        return;
    }
    Waiting waiting;
    waiting.product = product;
    waiting.asker = std::move(asker);
    waiting.held = std::move(held);
    if (parent) {
        // The overlay is only a cover: if it can't be created, the purchase goes ahead without it.
        if (StoreWaitLayer* overlay = StoreWaitLayer::create()) {
            overlay->OpenOn(parent, kStoreWaitZ, kStoreWaitTag);
            waiting.overlay = overlay;
        }
    }
    // The request is listed before the store is called, so its answer finds an entry to match.
    WaitingList().push_back(std::move(waiting));
    PelmoraJava::BillPayButtonCall(product);
}

}  // namespace

void RequestPurchase(int product, engine::Node* parent, OpenerLink<PurchaseCalls> asker) {
    Request(product, parent, std::move(asker), {});
}

void RequestHeldPurchase(int product, engine::Node* parent, engine::RefPtr<HeldPurchaseCalls> asker) {
    // The pointer is taken first because moving the reference into the call empties asker.
    HeldPurchaseCalls* calls = asker.get();
    Request(product, parent, OpenerLink<PurchaseCalls>(calls), std::move(asker));
}

void ReportPurchase(int product, bool completed) {
    engine::Director::getInstance()->runOnMainThread(
        [product, completed] { HandleReport(product, completed); });
}

std::vector<int> PendingPurchases() {
    std::vector<int> products;
    for (const Waiting& w : WaitingList()) products.push_back(w.product);
    return products;
}

void ResetForTests() {
    // This also releases held askers but leaves open overlays alone. A later report for a
    // forgotten request only logs.
    WaitingList().clear();
}

}  // namespace purchases
