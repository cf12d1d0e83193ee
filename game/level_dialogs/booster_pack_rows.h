#pragma once
// What both booster shops show on their board: the coin box that drops in above the board, and
// the three pack rows (a strip per pack, the pack's picture on it, and its buy button).
#include <functional>
#include <vector>

#include "engine/base/ref.h"

namespace engine {
class Label;
class MenuItem;
class Node;
class Sprite;
}  // namespace engine

// The strips, pack pictures and buy buttons of item `item`'s packs 1..3 on `board`: the
// pictures at x `pictureX`, the buttons `buttonDrop` below their strip's centre, tagged with
// their pack and calling `onBuy`. Empty when a buy button cannot be made.
std::vector<engine::MenuItem*> AddBoosterPackRows(engine::Sprite* board, int item, float pictureX,
                                                  float buttonDrop,
                                                  const std::function<void(engine::Ref*)>& onBuy);

// The pack rows with the shop's close button (tag 4, top right, calling `onClose`) in one menu
// (tag 1) on `board`; false when a button cannot be made.
inline constexpr int kBoosterShopMenuTag = 1;
inline constexpr int kBoosterShopCloseTag = 4;
bool AddBoosterShopMenu(engine::Sprite* board, int item, float pictureX, float buttonDrop,
                        const std::function<void(engine::Ref*)>& onBuy,
                        const std::function<void(engine::Ref*)>& onClose);

// Puts `box` on `shop` at (x, top) with a label of the coins (kept in `label`), and drops it to
// `landY` after 0.25 s.
void AddShopCoinBox(engine::Node* shop, engine::Node* box, float x, float top, float landY, int coins,
                    engine::WeakRef<engine::Label>& label);
