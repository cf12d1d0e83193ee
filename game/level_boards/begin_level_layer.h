#pragma once
// The pre-level board (interim: its creation, Play and Close; the level facts, the boosters and
// the offers come with the level boards).
#include "game/board/board_dialog_calls.h"
#include "game/shell/modal_layer.h"

namespace engine {
class Menu;
class MenuItemImage;
}  // namespace engine

class BeginLevelLayer : public ModalDialog<BoardDialogCalls> {
public:
    static constexpr int kPlayTag = 1;
    static constexpr int kCloseTag = 2;

    static BeginLevelLayer* create(OpenerLink<BoardDialogCalls> board = {});
    bool init() override;

    // Play: the dialog goes and the board shows its target panel (the board's ShowTargetLayer).
    void SpecialToolCallBack(engine::Ref* sender);
    // Close: back to the map through the loading scene.
    void ReturnMenuCallBack(engine::Ref* sender);
    // After the coin total changed: the board redraws its booster badges.
    void SetCoinNewNum();
    // The timed events' badges and their tick.
    void InitEventBadges();

    engine::Menu* GetMenu() const { return m_pMenu; }

protected:
    BeginLevelLayer() = default;

private:
    engine::Menu* m_pMenu = nullptr;
    int m_iLeaving = 0;  // Play or Close has acted; later presses do nothing
};
