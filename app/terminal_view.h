#pragma once
// The running screen as text for interactive play: an outline of the nodes a player can see,
// with their tag paths (what `press` takes), kinds, names, texts and places.
#include <cstddef>
#include <string>

namespace engine {
class Node;
}

namespace pelmora {

// The screen in at most `maxLines` lines (a terminal's height), with one exception: the topmost
// modal layer (a dialog, a panel, a shop) comes first and whole, so that its buttons can always
// be pressed from what is shown; what lies under it follows. The views added to the
// HostRegistry (the board as a grid, the level map) come after the outline; while a dialog is
// up, a view that no longer fits is named with its length instead. Wherever lines are cut, the
// text says how many.
//
// Nothing a player cannot see is listed: invisible nodes and those at scale 0 (with their
// subtrees), nodes at opacity 0, and nodes whose box lies off the screen. A run of three or
// more alike siblings without children of their own (the board's tiles) is one line with their
// tags.
std::string renderScreenText(const engine::Node* scene, std::size_t maxLines = 60);

}  // namespace pelmora
