#pragma once
// Real-money purchases. A Buy hands the product index to the store and grants nothing itself:
// the goods of a product come only when the store reports that purchase completed.
namespace engine {
class Node;
}

namespace purchases {

// Asks the store for product `product`; with a `parent`, the store-wait overlay covers it while
// the store answers.
void RequestPurchase(int product, engine::Node* parent = nullptr);

}  // namespace purchases
