#pragma once
// Nodes named by a path of tags from a root: "22/7/1" is the child tagged 1 of the child tagged
// 7 of the root's child tagged 22 (each step the first child with that tag).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

// The tags of a path, or nothing when a step is not an integer (or the path is empty).
std::optional<std::vector<int>> parseTagPath(std::string_view path);
// The node, or null (with the reason in `error` when given).
Node* findByTagPath(Node* root, std::string_view path, std::string* error = nullptr);

}  // namespace engine
