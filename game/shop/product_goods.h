#pragma once
// The goods of every product index, and the map display's grant of them.
//
// One table row per product: coins, the in-level hammer and rainbow bomb, the three pre-level
// boosters, unlimited-life seconds, and whether the goods turn ads off for good. The gift bundles
// (1..6) also count one booster purchase for the day's missions; the season-pass activation (18)
// and the coin safe's pay-out (20) have goods of their own besides the row.
#include "game/shell/modal_layer.h"

namespace engine {
class Node;
}

struct ProductGoods {
    int coins = 0;
    int hammer = 0;       // ToolHammer
    int rainbowBomb = 0;  // ToolRainbowBomb
    int special[3] = {};  // ToolArrow, ToolRainbowBall, ToolDoubleBees
    // Unlimited-life seconds; 0 for a row without them.
    unsigned int lifeSeconds = 0;
    bool adsOff = false;
};

// The row of a product, or null outside 1..25 (0, the free video's coins, is no product here).
const ProductGoods* ProductGoodsOf(int product);

// What a grant gave.
struct GivenGoods {
    bool given = false;  // false for a product outside 1..25
    int coins = 0;       // for the safe, what the safe paid out
    unsigned int lifeSeconds = 0;
};

// Unlimited lives for `seconds`: the lives become -1; a window whose stored start is 60 or less
// starts now, a running one keeps its start; the window's length grows by the seconds.
void GrantUnlimitedLifeTime(unsigned int seconds);

// Gives the goods of a product and saves them, in the order coins (with the coin record to the
// Java side), in-level boosters, pre-level boosters, the row's other goods, unlimited lives, then
// ads off. Shows nothing.
GivenGoods GiveProductGoods(int product);

// What the purchase-complete board calls back on the map display when it closes.
class BuySuccessCalls {
public:
    // Reopens the coin safe (after the safe's pay-out).
    virtual void ShowSafeCoinback() {}
    // Slides the side columns back.
    virtual void ButtonShowMove() {}

protected:
    ~BuySuccessCalls() = default;
};

// What the map display's grant asks of the display.
class ProductGoodsDisplay : public BuySuccessCalls {
public:
    virtual void SetCoinNewNum() {}
    virtual void UpdateLifeNum(int lives) {}

protected:
    ~ProductGoodsDisplay() = default;
};

// The map display's grant of a product (its SpeciaOfferCallBack): the goods, the display's
// counters, with restore flag 1 (other than for the safe) the side columns back and the window
// type 0, then the purchase-complete board on `display` at z 3. Nothing below product 1.
void SpeciaOfferGrant(engine::Node* display, ProductGoodsDisplay* calls, OpenerLink<BuySuccessCalls> board,
                      int product, int restore);

template <class Display>
void SpeciaOfferGrant(Display* display, int product, int restore) {
    SpeciaOfferGrant(display, display, OpenerLink<BuySuccessCalls>(display), product, restore);
}

// The welcome pack bought from the map: its own side button (tag 46) leaves the display's main
// menu and the free-coins video button moves up by 100 in 0.2 s.
inline constexpr int kWelcomePackSideButtonTag = 46;
void WelcomePackBoughtOnMap(engine::Node* mainMenu, engine::Node* freeCoinsButton);
