#pragma once
// The order-shop screen (its orders, machines and dishes come with the order shop). It keeps
// the window type it finds when it is built. Opened from the end board (window type 3) it has
// the end board redraw its coins when its coin total changes and recount the servable orders
// when it closes; opened from the map display (window type 0) it has the display recount its
// badges, bring its side columns back and start its schedules again when it closes.
#include "game/level_boards/end_board_calls.h"
#include "game/map/map_display_calls.h"
#include "game/shell/modal_layer.h"

class BillShopLayer : public ModalDialog<EndBoardCalls> {
public:
    static constexpr int kMenuTag = 1;
    static constexpr int kCloseTag = 1;

    static BillShopLayer* create(OpenerLink<EndBoardCalls> opener = {});
    // The shop the map display opens: it calls the display back.
    static BillShopLayer* createOnMap(OpenerLink<MapDisplayCalls> display);
    bool init() override;

    int WindowType() const { return m_iWindowType; }
    void SetCoinChange();
    // The close button: the screen goes, then its opener hears of it as its window type says.
    void LayerRemoveItself(engine::Ref* sender);

protected:
    BillShopLayer() = default;

private:
    OpenerLink<MapDisplayCalls> m_Display;
    int m_iWindowType = 0;
    bool m_bClosing = false;
};
