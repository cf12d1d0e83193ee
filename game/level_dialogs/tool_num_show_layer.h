#pragma once
// The booster counter panel: the three in-play boosters with the count of each that the player
// holds. Screens outside a level that grant boosters (the map's display, the lucky wheel, the
// coin shop) keep one, fly each granted booster to its item and refresh its count once the
// new stock is stored. The panel writes nothing and calls nothing outside itself.
#include "engine/base/geometry.h"
#include "engine/scene/layer.h"
#include "game/shell/screen_create.h"

namespace engine {
class Label;
class Menu;
class MenuItemImage;
}  // namespace engine

class ToolNumShowLayer : public engine::Layer {
public:
    static constexpr int kTools = 3;  // ToolHammer 1, ToolRainbowBomb 2, ToolRearrange 3
    static constexpr int kCountBoardTag = 22;

    GAME_CREATE_FUNC(ToolNumShowLayer)
    bool init() override;

    // Where the item of a booster stands in the panel's coordinates; the holder places the panel
    // at its own origin, so the point serves as the end of a flight there. Any type but 1 and 2
    // answers the third item's place.
    engine::Vec2 GetTheToolPosition(int type) const;
    // Shows the stored count of booster `type` (1..3) plus `delta`; the label hides below 1.
    // Any other type changes nothing.
    void UpdateToolUsedNum(int type, int delta);
    // The items' tap: nothing happens.
    void ToolSpecialCall(engine::Ref* sender);

    engine::Label* CountLabel(int type) const { return Valid(type) ? m_pCountLabel[type - 1] : nullptr; }
    engine::MenuItemImage* ToolItem(int type) const { return Valid(type) ? m_pToolItem[type - 1] : nullptr; }
    int ShownCount(int type) const { return Valid(type) ? m_iShownCount[type - 1] : 0; }

protected:
    ToolNumShowLayer() = default;

private:
    static bool Valid(int type) { return type >= 1 && type <= kTools; }

    engine::Layer* m_pCounterLayer = nullptr;
    engine::MenuItemImage* m_pToolItem[kTools] = {};
    engine::Menu* m_pMenu = nullptr;
    engine::Label* m_pCountLabel[kTools] = {};
    int m_iShownCount[kTools] = {};
};
