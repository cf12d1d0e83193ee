#pragma once
// The target panel that opens a level: it slides in over the empty board, shows the targets
// with their counts, flies them to the board's own target icons, asks the board to build its
// pieces meanwhile, and leaves upward, after which the board starts play.
#include "engine/base/geometry.h"
#include "engine/scene/layer.h"
#include "game/board/board_dialog_calls.h"
#include "game/shell/modal_layer.h"

namespace engine {
class Armature;
class Label;
class Node;
class Sprite;
}  // namespace engine

class TargetShowLayer : public ModalDialog<BoardDialogCalls> {
public:
    static constexpr int kSlots = 3;

    // It slides in from the left when opened; without a board it shows its targets only.
    static TargetShowLayer* create(OpenerLink<BoardDialogCalls> board = {});
    bool init() override;

    void ActorStartShow(float dt);
    void TargetFlyStart(float dt);
    void SpecialToolCallBack(engine::Ref* sender);
    void ShowPlayFruit(float dt);
    void FlyToTarget(engine::Node* node);
    void RemoveItself(engine::Node* node);
    // A level without a single icon has nothing to land: its exit starts when a landing would.
    void NothingToLand(float dt);

    int FlightState() const { return m_iFlightState; }
    engine::Sprite* Icon(int slot) const { return slot >= 0 && slot < kSlots ? m_pIcon[slot] : nullptr; }
    engine::Label* CountLabel(int slot) const {
        return slot >= 0 && slot < kSlots ? m_pCountLabel[slot] : nullptr;
    }
    engine::Sprite* PanelBoard() const { return m_pPanelBoard; }

protected:
    TargetShowLayer() = default;

private:
    int m_iFlightState = -1;
    int m_iTargetCount = 0;
    engine::Sprite* m_pPanelBoard = nullptr;
    engine::Armature* m_pOpenningArmature = nullptr;
    engine::Layer* m_pIconLayer = nullptr;
    engine::Sprite* m_pIcon[kSlots] = {};
    engine::Vec2 m_Destination[kSlots];
    engine::Label* m_pCountLabel[kSlots] = {};
};
