/*
 * Keeps every number over the board as a label on one counter layer and changes those labels in
 * place as the board reports events. The booster and cell labels are built once in init, while
 * target labels are added slot by slot through InitTargetLabel and stay at scale 0 until
 * TargetNumShowOut shows them. Labels are hidden by scale or visibility and not removed, so the
 * stored pointers stay usable for the next update. Calls that take a slot, booster type or cell
 * check its range first, and the getters answer null or 0 outside it.
 */
#include "game/level_dialogs/show_level_time.h"

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "game/shell/global_data.h"

using namespace engine;

namespace {
bool IsToolType(int type) {
    return type >= 1 && type <= 3;
}
bool IsTargetSlot(int slot) {
    return slot >= 0 && slot < ShowLevelTime::kTargetSlots;
}
bool IsCell(int cell) {
    return cell >= 0 && cell < ShowLevelTime::kCells;
}
}  // namespace

bool ShowLevelTime::init() {
    if (!Layer::init()) return false;
    GlobalData* data = GlobalData::instance();
    m_iFitX = data->GetSizeFit(0);
    m_iFitY = data->GetSizeFit(1);

    m_pCounterLayer = Layer::create();
    if (!m_pCounterLayer) return false;
    addChild(m_pCounterLayer, 0);

    // Each cell gets its label up front at scale 0, so a monster appearing later needs no
    // allocation: SetMonsterNum only has to fill, place and grow the label that is waiting there.
    for (int cell = 0; cell < kCells; ++cell) {
        m_iCellCount[cell] = 0;
        Label* label = Label::createWithBMFont("DiffuseKingFont.fnt", "0");
        if (!label) return false;
        label->setScale(0);
        m_pCounterLayer->addChild(label, 0);
        m_pCellLabel[cell] = label;
    }

    m_iToolRowY = m_iFitY + 80;
    for (int type = 1; type <= 3; ++type) {
        const int count = data->getToolNum(type);
        m_iToolShownNum[type] = count;
        Label* label = Label::createWithBMFont("Booster_Num_Font.fnt", formatName64("%d", count));
        if (!label) return false;
        // Types 1, 2 and 3 stand 100 apart, at m_iFitX + 168, + 268 and + 368. The height is a
        // first value that UpdateToolNumPositionY can replace.
        label->setPosition(static_cast<float>(m_iFitX + 68 + 100 * type), static_cast<float>(m_iToolRowY));
        m_pCounterLayer->addChild(label, 0);
        // Neither an empty stock nor the unlimited one shows a number.
        label->setVisible(count >= 1);
        m_pToolLabel[type] = label;
    }
    m_iTargetLabelCount = 0;
    return true;
}

Label* ShowLevelTime::TargetLabel(int slot) const {
    return IsTargetSlot(slot) ? m_pTargetLabel[slot] : nullptr;
}
Label* ShowLevelTime::ToolLabel(int type) const {
    return IsToolType(type) ? m_pToolLabel[type] : nullptr;
}
Label* ShowLevelTime::CellLabel(int cell) const {
    return IsCell(cell) ? m_pCellLabel[cell] : nullptr;
}
int ShowLevelTime::CellCount(int cell) const {
    return IsCell(cell) ? m_iCellCount[cell] : 0;
}
int ShowLevelTime::ToolShownNum(int type) const {
    return IsToolType(type) ? m_iToolShownNum[type] : 0;
}

void ShowLevelTime::UpdateToolNumPositionY(int y) {
    // The numbers sit 15 below the height passed in: y = 200 puts all three at 185.
    m_iToolRowY = y - 15;
    for (int type = 1; type <= 3; ++type) {
        if (m_pToolLabel[type]) m_pToolLabel[type]->setPositionY(static_cast<float>(m_iToolRowY));
    }
}

void ShowLevelTime::InitTargetLabel(int slot, Vec2 position, int count) {
    if (IsTargetSlot(slot)) {
        Label* label = Label::createWithBMFont("Game_Font_TargetNum.fnt", formatName64("%d", count));
        if (label) {
            label->setPosition(position.x + 10, position.y - 14);
            label->setScale(0);
            m_pCounterLayer->addChild(label, 0);
            m_pTargetLabel[slot] = label;
        }
    }
    // Counts a slot even when no label could be made for it. TargetNumShowOut walks the slots
    // below this count and skips empty ones, so a label in slot 1 is still reached when slot 0 has
    // none.
    ++m_iTargetLabelCount;
}

void ShowLevelTime::SetMonsterNum(int cell, int count, Vec2 position) {
    if (!IsCell(cell)) return;
    m_iCellCount[cell] = count;
    Label* label = m_pCellLabel[cell];
    label->setString(formatName64("%d", count));
    label->setPosition(position.x + 20, position.y - 20);
    // Grows from whatever scale the label has: from 0 for a cell that was unused or whose last
    // monster is gone.
    label->runAction(ScaleTo::create(0.5f, 1.0f));
}

// Every mode first sets the labels to scale 0.8, which is what brings new ones into view. Mode 0
// adds a short pulse that ends at 0.8 again, and mode -1 shrinks the labels away and takes their
// ticks off. Any other mode leaves them standing at 0.8.
void ShowLevelTime::TargetNumShowOut(int mode) {
    for (int slot = 0; slot < m_iTargetLabelCount && slot < kTargetSlots; ++slot) {
        Label* label = m_pTargetLabel[slot];
        if (!label) continue;
        label->setScale(0.8f);
        if (mode == 0) {
            label->runAction(Sequence::create(ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.2f, 0.8f)));
        } else if (mode == -1) {
            label->runAction(ScaleTo::create(0.2f, 0));
            m_pCounterLayer->removeChildByTag(kTickTagBase + slot);
        }
    }
}

void ShowLevelTime::UpdateTargetLabel(int slot, int count) {
    if (!IsTargetSlot(slot) || !m_pTargetLabel[slot]) return;
    Label* label = m_pTargetLabel[slot];
    // The lookup by tag (11 for slot 0 up to 13 for slot 2) keeps a met target from collecting a
    // second tick when its count is reported at zero or below again.
    if (count <= 0 && !m_pCounterLayer->getChildByTag(kTickTagBase + slot)) {
        if (Sprite* tick = Sprite::createWithSpriteFrameName("QV_Game_Tick.png")) {
            tick->setPosition(label->getPosition());
            m_pCounterLayer->addChild(tick, 1, kTickTagBase + slot);
        }
        label->setScale(0);
    }
    label->setString(formatName64("%d", count));
}

void ShowLevelTime::UpdateToolUsedNum(int type, int delta) {
    if (!IsToolType(type)) return;
    // The delta is applied to the stock held by GlobalData, not to the number shown before, so
    // repeated calls do not add up. With a stock of 5, a delta of -1 shows 4 however often it is
    // passed, until the stock itself changes.
    m_iToolShownNum[type] = GlobalData::instance()->getToolNum(type) + delta;
    Label* label = m_pToolLabel[type];
    label->setVisible(m_iToolShownNum[type] >= 1);
    label->setString(formatName64("%d", m_iToolShownNum[type]));
}

void ShowLevelTime::SetToolNumUnvisible(int type) {
    if (IsToolType(type)) m_pToolLabel[type]->setVisible(false);
}

// Takes one hit off the cell's monster and returns the hits left. From 2, the first call shows 1
// with a pulse and returns 1; the second returns 0 and hides the label. A cell outside the grid
// also returns 0.
int ShowLevelTime::UpdateMonsterNum(int cell) {
    if (!IsCell(cell) || m_iCellCount[cell] < 0) return 0;
    const int count = --m_iCellCount[cell];
    Label* label = m_pCellLabel[cell];
    label->setString(formatName64("%d", count));
    if (count != 0) {
        label->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1.0f)));
    } else {
        // Parked off the corner and scaled to nothing instead of removed, because SetMonsterNum
        // uses the same label again.
        label->setPosition(-50, -50);
        label->setScale(0);
    }
    return count;
}
