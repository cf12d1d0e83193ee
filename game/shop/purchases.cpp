#include "game/shop/purchases.h"

#include "game/shell/java_side.h"

namespace purchases {

void RequestPurchase(int product, engine::Node*) {
    PelmoraJava::BillPayButtonCall(product);
}

}  // namespace purchases
