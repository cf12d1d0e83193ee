#pragma once
// A schematic picture of a node tree, for people reading a run: every visible node in drawing
// order, one pixel per design unit, origin bottom left. Pictures (sprites, images, buttons,
// armatures, particles) are filled boxes coloured by their name with the name written small;
// labels show their text; everything else with a size (layers, dialogs, menus) is an outline.
// Colour layers are filled with their colour and opacity. HostRegistry::setShotColouring can
// choose the fill of any picture node.
#include <string>

#include "engine/base/geometry.h"

namespace engine {

class Node;

// Writes a PNG of `size` design units. False (with the reason in `error`) when the file cannot
// be written or the size is empty or absurd.
bool writeSchematicPng(const Node* root, const Size& size, const std::string& path, std::string* error);

}  // namespace engine
