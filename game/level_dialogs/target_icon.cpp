/*
 * Turns a target kind into a sprite by trying the number ranges first (fruits, then juice cups)
 * and after them a table with one row per remaining kind. Two kinds also get a second node laid
 * over the picture. A kind that matches nothing gives null, so callers have to test the result.
 */
#include "game/level_dialogs/target_icon.h"

#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/scene/sprite.h"

using namespace engine;

namespace {

// fromSheet decides how the picture is looked up: as a frame of an already loaded sprite sheet, or
// as an image file of its own. The flag must match where the picture really lives, or no icon
// comes back.
struct IconRow {
    int kind;
    const char* picture;
    bool fromSheet;
};

// Kinds 1..9 and the juice cups are handled before this table.
constexpr IconRow kIconRows[] = {
    {10, "Brambles_1.png", true},
    {11, "Coconut_2.png", true},
    {13, "QV_EmptyCube.png", true},
    {14, "Target_DoubleRainbow.png", false},
    {15, "Game_Key_Gold.png", false},
    {16, "Target_Stick.png", false},
    {17, "ColorObstacle_Target.png", false},
    {18, "ColorObstacle_Target.png", false},
    {19, "Target_Bear.png", false},
    {20, "ice_cube.png", true},
    {21, "Target_Arrow.png", false},
    {51, "Target_Pest.png", true},
    {200, "Target_Bomb.png", false},
    {-1, "obstacleDrop1.png", false},
    {-2, "obstacleDrop2.png", false},
    {-3, "obstacleDrop3.png", false},
    {-5, "obstale1.png", false},
    {-6, "obstale2.png", false},
    {-7, "obstale3.png", false},
    {-10, "Diffuse.png", false},
    {-11, "DropGem_1.png", false},
    {-14, "DropGem_Gem.png", false},
    {-18, "Ore_2.png", false},
    {-21, "Mushroom_7.png", false},
    {-38, "Target_PlantStatue.png", false},
    {-44, "StreetLight_0.png", false},
    {-45, "Fishbowl_CollectIcon.png", true},
    {-46, "Snail_0.png", false},
};

Sprite* MakePicture(const std::string& name, bool fromSheet) {
    if (name.empty()) return nullptr;
    return fromSheet ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
}

void AddCentredChild(Sprite* icon, Node* child) {
    if (!child) return;
    const Size& size = icon->getContentSize();
    // A child's position counts from its parent's lower left corner, so half the size is the
    // centre.
    child->setPosition(size.width / 2, size.height / 2);
    icon->addChild(child, 2);
}

}  // namespace

Sprite* CreateTargetIcon(int kind, bool fruitForKinds7To9, bool juiceCupFromSheet) {
    if (kind >= 1 && kind <= 6) return MakePicture(formatName64("Fruit%d.png", kind), true);
    // The kind is part of the picture's name: 4 gives "Fruit4.png".
    if (kind >= 7 && kind <= 9) {
        if (!fruitForKinds7To9) return nullptr;
        // With the switch on, kind 8 shows "Fruit2.png".
        return MakePicture(formatName64("Fruit%d.png", kind - 6), true);
    }
    // Both ends belong to the range, so seven kinds share this one picture.
    if (kind >= -56 && kind <= -50) return MakePicture("Target_JuiceCup.png", juiceCupFromSheet);
    for (const IconRow& row : kIconRows) {
        if (row.kind != kind) continue;
        Sprite* icon = MakePicture(row.picture, row.fromSheet);
        // Has to come before the children, since AddCentredChild reads the icon's size without a
        // null test.
        if (!icon) return nullptr;
        // The colour ball stays in its first pose; the snail shows its shell over the body.
        if (kind == 13) AddCentredChild(icon, Armature::create("SpecialElement_Effect"));
        if (kind == -46) AddCentredChild(icon, Sprite::create("Snail_1.png"));
        return icon;
    }
    // Reached by kinds in the gaps of the table, such as 12.
    return nullptr;
}
