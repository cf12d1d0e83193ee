#pragma once
// What the welcome pack board that the continue offer opens over itself calls back on it, and
// the stand-in for that board while the welcome pack is not in the game yet.
//
// The welcome pack board (window type 3) calls SetCoinNewNum when it closes. (The coin shop and
// the season-pass dialog call the offer through their own interfaces.)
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

// Builds the board and adds it to `parent` at z 4 with tag 8; false when no board was added.
// Until the welcome pack board is built, it logs that the board is not there and adds nothing,
// and the offer stays open as it is.
bool OpenWelcomePackOn(engine::Node* parent, OpenerLink<RelifeOfferCalls> opener);
