#pragma once
// The missing-material notice over the making menu: materials are won in levels, so its Play
// leaves the shop for the newest level (only when the shop was opened from the map display).
#include "engine/base/ref.h"
#include "game/shell/modal_layer.h"

class BillQuitLevel : public ModalLayer {
public:
    static constexpr int kBoardTag = 1;
    static constexpr int kMenuTag = 1;  // on the board
    static constexpr int kCloseTag = 1;
    static constexpr int kPlayTag = 2;

    static BillQuitLevel* create();
    bool init() override;
    engine::Node* PlainWayOut() override;
    void GuanbiCallback(engine::Ref* sender);
    void TransToLevel(engine::Ref* sender);

protected:
    BillQuitLevel() = default;

private:
    engine::WeakRef<engine::Node> m_pBoard;
    engine::WeakRef<engine::Node> m_pCloseItem;
    bool m_bClosing = false;
};
