#pragma once
// The numbers over the match board: the target counters next to the board's target icons (a
// tick once a target is met), the counts of the three in-level boosters, and the hits left on
// each honey monster. The board builds it once per level and drives it; it handles no input.
#include "engine/base/geometry.h"
#include "engine/scene/layer.h"
#include "game/shell/screen_create.h"

namespace engine {
class Label;
}

class ShowLevelTime : public engine::Layer {
public:
    static constexpr int kCells = 72;
    static constexpr int kTargetSlots = 3;
    static constexpr int kTickTagBase = 11;

    GAME_CREATE_FUNC(ShowLevelTime)
    bool init() override;

    void UpdateToolNumPositionY(int y);
    void InitTargetLabel(int slot, engine::Vec2 position, int count);
    void SetMonsterNum(int cell, int count, engine::Vec2 position);
    void TargetNumShowOut(int mode);
    void UpdateTargetLabel(int slot, int count);
    void UpdateToolUsedNum(int type, int delta);
    void SetToolNumUnvisible(int type);
    int UpdateMonsterNum(int cell);

    // Read access for the board's dumps and for tests.
    engine::Layer* CounterLayer() const { return m_pCounterLayer; }
    engine::Label* TargetLabel(int slot) const;
    engine::Label* ToolLabel(int type) const;
    engine::Label* CellLabel(int cell) const;
    int CellCount(int cell) const;
    int ToolShownNum(int type) const;
    int TargetLabelCount() const { return m_iTargetLabelCount; }

protected:
    ShowLevelTime() = default;

private:
    engine::Layer* m_pCounterLayer = nullptr;
    int m_iFitX = 0;
    int m_iFitY = 0;
    engine::Label* m_pTargetLabel[kTargetSlots] = {};
    int m_iTargetLabelCount = 0;
    engine::Label* m_pToolLabel[4] = {};  // by booster type 1..3; entry 0 unused
    int m_iToolShownNum[4] = {};
    int m_iToolRowY = 0;
    int m_iCellCount[kCells] = {};
    engine::Label* m_pCellLabel[kCells] = {};
};
