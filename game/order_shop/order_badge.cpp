/*
 * Counts the customer slots whose order can be served at this moment and shows the number as an
 * armature on a button. The count is taken afresh from GlobalData, so a badge on screen stays as
 * it is until RefreshOrderBadge runs again.
 */
#include "game/order_shop/order_badge.h"

#include "engine/armature/armature.h"
#include "engine/scene/node.h"
#include "game/level_boards/end_board_rules.h"
#include "game/shell/global_data.h"

using namespace engine;

namespace {

bool DishAvailable(const GlobalData* data, int dish) {
    return dish < 1 || dish > 30 || data->getFoodTotalData(dish) > 0 || data->IsFoodReady(dish) == 1;
}

}  // namespace

int ServableOrderCount() {
    const GlobalData* data = GlobalData::instance();
    const int slots = OrderSlotCount(data->GetScaleFit());
    int servable = 0;
    for (int slot = 0; slot < slots; ++slot) {
        if (data->getBillCreateTime(slot, 1) > 0) continue;
        bool ready = true;
        // Each place is judged by itself, so one dish in stock satisfies several slots that ask
        // for it.
        for (int place = 1; place <= 3 && ready; ++place) ready = DishAvailable(data, data->getFoodBillData(slot, place));
        servable += ready ? 1 : 0;
    }
    return servable;
}

void RefreshOrderBadge(Node* button, const Vec2& inset) {
    if (!button) return;
    button->removeChildByTag(kOrderBadgeTag);
    const int servable = ServableOrderCount();
    if (servable < 1) return;
    Armature* badge = Armature::create("Level_Remind");
    if (!badge) return;
    const Size size = button->getContentSize();
    badge->setPosition(size.width - inset.x, size.height - inset.y);
    button->addChild(badge, 1, kOrderBadgeTag);
    // Movement indices start at 0: three servable orders play movement 2. The return on a count
    // below 1 keeps the index from becoming -1.
    badge->getAnimation()->playWithIndex(servable - 1, -1, 1);
}
