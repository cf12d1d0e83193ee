#pragma once
// Looking up what a dialog shows: the first node under a root (the root itself included) with
// a given picture, armature or label text, depth first in child order.
#include <string>

#include "engine/armature/armature.h"
#include "engine/scene/label.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

template <class T, class Match>
T* FindNode(engine::Node* root, const Match& match) {
    if (!root) return nullptr;
    if (auto* node = dynamic_cast<T*>(root); node && match(*node)) return node;
    for (engine::Node* child : root->getChildren()) {
        if (T* found = FindNode<T>(child, match)) return found;
    }
    return nullptr;
}

inline engine::Sprite* FindPicture(engine::Node* root, const std::string& name) {
    return FindNode<engine::Sprite>(root,
                                    [&](const engine::Sprite& s) { return s.getPictureName() == name; });
}

inline engine::Armature* FindArmature(engine::Node* root, const std::string& name) {
    return FindNode<engine::Armature>(root,
                                      [&](const engine::Armature& a) { return a.getArmatureName() == name; });
}

inline engine::Label* FindLabel(engine::Node* root, const std::string& text) {
    return FindNode<engine::Label>(root, [&](const engine::Label& l) { return l.getString() == text; });
}
