#pragma once
// Layout rules shared by the game's screens.
#include "engine/base/geometry.h"

namespace engine {
class Node;
}

// A full-screen picture or armature is stretched along one axis only so that it covers the
// visible area: vertically when the visible height exceeds its height, else horizontally when
// the visible width exceeds its width.
void ScaleToCover(engine::Node* node, const engine::Size& visible);
