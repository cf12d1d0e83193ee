#pragma once
// The one button of a dialog whose goods are not on sale yet: a close button at the top right
// of the visible area, in a menu of its own.
#include <functional>

namespace engine {
class Node;
class Ref;
}  // namespace engine

// Adds the menu (tag `menuTag`) with its close item (tag `closeTag`) to `dialog`; false when
// the button cannot be made.
bool AddStandInClose(engine::Node* dialog, int menuTag, int closeTag,
                     const std::function<void(engine::Ref*)>& onClose);
