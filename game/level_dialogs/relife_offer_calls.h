#pragma once
// What the welcome pack board that the continue offer opens over itself calls back on it, and
// the opener of that board.
//
// The welcome pack board (window type 3) calls SetCoinNewNum when its granted-goods board closes
// (and when a late purchase of the pack was granted while the offer is still up). (The coin shop
// and the season-pass dialog call the offer through their own interfaces.)
#include "game/shell/modal_layer.h"

namespace engine {
class Node;
}

class RelifeOfferCalls {
public:
    virtual void SetCoinNewNum() = 0;

protected:
    ~RelifeOfferCalls() = default;
};

// Builds the welcome pack board and adds it to `parent` at z 4 with tag 8; false when no board
// was added (the offer then stays open as it is).
bool OpenWelcomePackOn(engine::Node* parent, OpenerLink<RelifeOfferCalls> opener);
