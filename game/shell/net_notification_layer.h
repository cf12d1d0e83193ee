#pragma once
// A modal board telling the player that the network is missing; it only closes.
#include "engine/base/geometry.h"
#include "game/shell/modal_layer.h"
#include "game/shell/screen_create.h"

namespace engine {
class Ref;
class Sprite;
}  // namespace engine

class NetNotificationLayer : public ModalLayer {
public:
    GAME_CREATE_FUNC(NetNotificationLayer)

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void PopUpShow(float dt);
    void GuanbiCallback(engine::Ref* sender);
    void RemoveitselfCallBack();

    engine::Size m_visibleSize;
    engine::Sprite* m_pBoard = nullptr;

protected:
    NetNotificationLayer() = default;
};
