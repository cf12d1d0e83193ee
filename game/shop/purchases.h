#pragma once
// Real-money purchases. A Buy hands the product index to the store and grants nothing itself:
// the goods of a product come only when the store reports that purchase completed, once per
// purchase, on the main thread in the frame after the report.
//
// Each request waits in a list until the store answers it. A completed report grants the goods
// of the oldest waiting request of its product and ends that request; a failed report ends it
// with nothing granted. A report that matches no waiting request (a repeat, or a product nobody
// asked for) grants nothing and logs one line. A store that never answers grants nothing.
#include <vector>

#include "engine/base/ref.h"
#include "game/shell/modal_layer.h"

namespace engine {
class Node;
}

// What the screen that asked for a purchase hears of it. A purchase asked for without one (or
// whose asker has gone by the time the store answers) grants the goods of the product's row in
// the goods table, so a paid purchase is never lost.
class PurchaseCalls {
public:
    // The store completed the purchase: grant the goods of the product (once).
    virtual void PurchaseCompleted(int product) = 0;
    // The store reported the purchase failed or cancelled; nothing is granted.
    virtual void PurchaseFailed(int product) {}

protected:
    ~PurchaseCalls() = default;
};

// An asker of its own that outlives the screen that asked: the request holds it until the store
// answers, so a purchase completed after the screen has gone still gets what that screen would
// have granted (where the goods table's row differs).
class HeldPurchaseCalls : public engine::Ref, public PurchaseCalls {};

namespace purchases {

// Seconds the store-wait overlay stays at most; it goes sooner when the store answers.
inline constexpr float kStoreWaitSeconds = 6.0f;
// The store-wait overlay's tag and drawing order on the node it covers.
inline constexpr int kStoreWaitTag = 990;
inline constexpr int kStoreWaitZ = 1000;

// Asks the store for product `product` (1..25); with a `parent`, the store-wait overlay covers
// it while the store answers. The outcome goes to `asker` while it lives. A product outside
// 1..25 is refused with a log line and nothing is asked.
void RequestPurchase(int product, engine::Node* parent = nullptr, OpenerLink<PurchaseCalls> asker = {});
// The same with an asker that the request keeps alive until the store answers it.
void RequestHeldPurchase(int product, engine::Node* parent, engine::RefPtr<HeldPurchaseCalls> asker);

// The store's answer for a product: callable from any thread, handled on the main thread in the
// next frame.
void ReportPurchase(int product, bool completed);

// The products of the requests still waiting for the store, oldest first.
std::vector<int> PendingPurchases();

// Forgets every waiting request (tests, which run many games in one process).
void ResetForTests();

}  // namespace purchases
