#pragma once
// The prompt that asks the player to rate the game, over the end board. Rate opens the store
// page and marks the game as rated for good; Close only dismisses it.
#include "engine/base/geometry.h"
#include "game/shell/modal_layer.h"
#include "game/shell/screen_create.h"

class RateStarsLayer : public ModalLayer {
public:
    // Tags: the panel on the prompt, the menu on the panel, its two buttons.
    static constexpr int kPanelTag = 2;
    static constexpr int kMenuTag = 1;
    static constexpr int kCloseTag = 1;
    static constexpr int kRateTag = 2;

    GAME_CREATE_FUNC(RateStarsLayer)
    bool init() override;

    void GuanbiCallback(engine::Ref* sender);
    void RateCallback(engine::Ref* sender);
    void RemoveitselfCallBack(engine::Node* node);

protected:
    RateStarsLayer() = default;

private:
    engine::Size m_VisibleSize;
    engine::WeakRef<engine::Node> m_pBackdrop;
    engine::WeakRef<engine::Node> m_pPanel;
    bool m_bClosing = false;
};
