#pragma once
// Small helpers the board's source files share.
#include <cstdlib>

#include "engine/scene/node.h"

// The centre of a node in its own space, where a child picture sits centred on it.
inline engine::Vec2 CentreOf(const engine::Node* node) {
    return engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2);
}

// A one-in-n chance drawn from rand(); never for n below 1.
inline bool ChanceHits(int n) {
    return n >= 1 && std::rand() % n == 0;
}
