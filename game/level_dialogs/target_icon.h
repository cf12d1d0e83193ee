#pragma once
// The icon of a level target, shared by every screen that shows a level's targets as a row of
// pictures. The screens differ only in the two switches.
namespace engine {
class Sprite;
}

// A new icon (no parent yet) for target kind `kind`, with its child where the kind has one, or
// null when the kind has no icon (or its picture cannot be made). `fruitForKinds7To9` gives kinds
// 7..9 the fruit of kind - 6; `juiceCupFromSheet` takes "Target_JuiceCup.png" from the sprite
// sheet instead of its file.
engine::Sprite* CreateTargetIcon(int kind, bool fruitForKinds7To9, bool juiceCupFromSheet);
