#pragma once
// The badge that the order-shop buttons of the map display and of the end board carry: how many
// of the customer slots the shop shows have an order that can be served now.
#include "engine/base/geometry.h"

namespace engine {
class Node;
}

// The badge's tag on its button.
inline constexpr int kOrderBadgeTag = 22;

// The slots whose order counts: the slots the shop shows (OrderSlotCount of the frame's shape)
// that are not waiting for a new customer (their wait start is 0 or less) and whose three dish
// places each hold no dish (an id outside 1..30), a dish in stock, or a dish that can be made now.
int ServableOrderCount();

// Takes the button's badge away and, with at least one servable order, puts a new one on it:
// the "Level_Remind" armature at `inset` left of and below the button's top right corner, z 1,
// playing the movement of the count less one. Nothing happens without a button.
void RefreshOrderBadge(engine::Node* button, const engine::Vec2& inset);
