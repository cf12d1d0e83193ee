#pragma once
// The motions and the backdrop that the map's offer boards share: a board pops in from 0.7 and
// leaves by growing to 1.12 and shrinking to 0.7; behind it the dark sprite covers the screen.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// From 0.7 to `peak` in 0.17 s, then to 1 in 0.12 s.
void PopInBoard(engine::Node* board, float peak);
// After `delay`, to 1.12 in `grow` s and to 0.7 in `shrink` s, then `done`.
void PopOutBoard(engine::Node* board, float delay, float grow, float shrink,
                 const std::function<void()>& done);
// The dark sprite "QV_Win_Black.png" at the centre of `parent`'s visible area at z -3,
// stretched to cover it, fading from 0 to `opacity` in `fade` s. Null when it is missing.
engine::Sprite* AddOfferDim(engine::Node* parent, const engine::Size& visible, std::uint8_t opacity,
                            float fade);
// Breathes for ever between the scales (x1, y1) in `first` s and (x2, y2) in `second` s.
void Breathe(engine::Node* node, float x1, float y1, float first, float x2, float y2, float second);
// A picture name with one number in it ("DailyDeal_%d.png"), in the 64-byte buffer names use.
std::string NameWith(const char* format, int n);
