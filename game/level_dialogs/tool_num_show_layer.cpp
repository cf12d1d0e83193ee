/*
 * Builds a row of three boosters with a count beside each and keeps the counts on screen in step
 * with GlobalData. init makes the items and labels once; after that UpdateToolUsedNum rewrites one
 * count at a time. Booster types run 1..3 while the tables and member arrays run 0..2, so each
 * lookup subtracts one. A picture or label that cannot be made leaves its slot null.
 */
#include "game/level_dialogs/tool_num_show_layer.h"

#include <vector>

#include "engine/base/format.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/shell/global_data.h"

using namespace engine;

namespace {

// x serves both the item and GetTheToolPosition, so a flight ends on the item. label is a point of
// its own, 33 right of and 17 below the item's centre: 140 and 90 give 173 and 73.
struct ToolRow {
    const char* normal;
    const char* disabled;
    float x;
    Vec2 label;
};
constexpr ToolRow kToolRows[ToolNumShowLayer::kTools] = {
    {"Booster_lollipop_1.png", "Booster_lollipop_0.png", 140, {173, 73}},
    {"Booster_Rainbow_1.png", "Booster_Rainbow_0.png", 240, {273, 73}},
    {"Booster_Reorder_1.png", "Booster_Reorder_0.png", 340, {373, 73}},
};
constexpr float kRowY = 90;

}  // namespace

bool ToolNumShowLayer::init() {
    if (!Layer::init()) return false;
    m_pCounterLayer = Layer::create();
    if (m_pCounterLayer) addChild(m_pCounterLayer, 2);

    if (Sprite* background = Sprite::create("Booster_Background.png")) {
        background->setPosition(240, kRowY);
        background->setScale(1.0f, 0.9f);
        addChild(background, 1);
    }

    std::vector<MenuItem*> items;
    for (int t = 1; t <= kTools; ++t) {
        const ToolRow& row = kToolRows[t - 1];
        MenuItemImage* item = MenuItemImage::create(row.normal, row.normal, row.disabled,
                                                    [this](Ref* sender) { ToolSpecialCall(sender); });
        if (!item) continue;
        item->setTag(t);
        item->setPosition(row.x, kRowY);
        if (Sprite* board = Sprite::create("Booster_Num_Board.png")) {
            const Size& size = item->getContentSize();
            board->setPosition(size.width / 2, size.height / 2 + 2);
            item->addChild(board, 1, kCountBoardTag);
        }
        // Filed by type and not by place in items, so a booster whose picture is missing does not
        // shift the others.
        m_pToolItem[t - 1] = item;
        items.push_back(item);
    }
    m_pMenu = Menu::createWithArray(items);
    if (m_pMenu) {
        m_pMenu->setPosition(0, 0);
        addChild(m_pMenu, 1);
    }

    GlobalData* data = GlobalData::instance();
    for (int t = 1; t <= kTools; ++t) {
        m_iShownCount[t - 1] = data->getToolNum(t);
        // Shown whatever the count: 0 reads 0 and the unlimited stock -1.
        Label* label =
            Label::createWithBMFont("Booster_Num_Font.fnt", formatName64("%d", m_iShownCount[t - 1]));
        if (!label || !m_pCounterLayer) continue;
        label->setPosition(kToolRows[t - 1].label);
        m_pCounterLayer->addChild(label, 0);
        m_pCountLabel[t - 1] = label;
    }
    return true;
}

Vec2 ToolNumShowLayer::GetTheToolPosition(int type) const {
    const int row = type == 1 || type == 2 ? type - 1 : 2;
    return Vec2(kToolRows[row].x, kRowY);
}

void ToolNumShowLayer::UpdateToolUsedNum(int type, int delta) {
    if (!Valid(type)) return;
    // Reads the store afresh, so deltas do not add up: with 4 stored, two calls with -1 both show
    // 3.
    const int shown = GlobalData::instance()->getToolNum(type) + delta;
    m_iShownCount[type - 1] = shown;
    Label* label = m_pCountLabel[type - 1];
    if (!label) return;
    label->setVisible(shown >= 1);
    label->setString(formatName64("%d", shown));
}

void ToolNumShowLayer::ToolSpecialCall(Ref*) {}
