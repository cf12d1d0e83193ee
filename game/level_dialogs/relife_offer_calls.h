#pragma once
// What the screens that the continue offer opens over itself call back on it, and the stand-ins
// for those screens while their own subsystems are not in the game yet.
//
// The welcome pack board (window type 3) calls SetCoinNewNum when it closes; the season-pass
// dialog (window type 3) calls ZeltPassBuySuccessBack when it closes after the pass was
// activated. (The coin shop calls the offer through its own CoinShopCalls.)
#include "game/shell/modal_layer.h"

namespace engine {
class Node;
}

class RelifeOfferCalls {
public:
    virtual void SetCoinNewNum() = 0;
    virtual void ZeltPassBuySuccessBack() = 0;

protected:
    ~RelifeOfferCalls() = default;
};

// Each builds its screen and adds it to `parent` at z 4 with tag 8; false when no screen was
// added. Until the welcome pack board and the season pass are built, each logs that the screen
// is not there and adds nothing, and the offer stays open as it is.
bool OpenWelcomePackOn(engine::Node* parent, OpenerLink<RelifeOfferCalls> opener);
bool OpenZeltPassPackOn(engine::Node* parent, OpenerLink<RelifeOfferCalls> opener);
