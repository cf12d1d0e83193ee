#pragma once
// The dark picture behind the end board and the dialogs over it: it covers the visible area
// and fades in from transparent.
#include <cstdint>

#include "engine/base/geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// Adds "QV_Win_Black.png" (a sheet frame) at the centre of the visible area to `parent` at z 0
// with `tag`, fading to `opacity` in `seconds`; null when the frame is unknown.
engine::Sprite* AddWinBackdrop(engine::Node* parent, const engine::Size& visible, float seconds,
                               std::uint8_t opacity, int tag = -1);
