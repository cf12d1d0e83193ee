#pragma once
// The JSON dump of a node tree, one object per node:
//   type, tag, z, name, pos, world, size, scale, rotation, opacity, visible, actions,
//   the node kind's own fields (text, movement, percentage, ...), children.
#include <string>

namespace engine {

class Node;

// One line of JSON (no newline); "null" for a null node.
std::string dumpNodeTree(const Node* root);

}  // namespace engine
