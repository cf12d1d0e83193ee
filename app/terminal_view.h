#pragma once
// The running screen as text for interactive play: an outline of the visible nodes with their
// tag paths (what `press` takes), kinds, names, texts and places.
#include <string>

namespace engine {
class Node;
}

namespace pelmora {

// At most `maxLines` lines; invisible subtrees are left out. Views added to the HostRegistry
// (the board as a grid) follow the outline.
std::string renderScreenText(const engine::Node* scene, std::size_t maxLines = 60);

}  // namespace pelmora
