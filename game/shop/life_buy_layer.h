#pragma once
// The lives dialog. Lives are not on sale here yet: the dialog stands over its opener and closes
// through its close button. When it was opened from the pre-level board (window type 2) and the
// player is still without lives, it hands the welcome pack to its opener, as the shop's rules say;
// opened from the map display (window type 0), the display's side columns come back when it
// closes.
#include "game/map/map_display_calls.h"
#include "game/shell/modal_layer.h"
#include "game/shop/life_buy_calls.h"

class LifeBuyLayer : public ModalDialog<LifeBuyCalls> {
public:
    // Tags: on its opener 8/1/1 is the close button.
    static constexpr int kMenuTag = 1;
    static constexpr int kCloseTag = 1;

    static LifeBuyLayer* create(OpenerLink<LifeBuyCalls> opener = {});
    // The dialog the map display opens: it calls the display back.
    static LifeBuyLayer* createOnMap(OpenerLink<MapDisplayCalls> display);
    bool init() override;

    int WindowType() const { return m_iWindowType; }
    // Whether closing now hands the welcome pack to the opener.
    static bool WelcomePackDue(int windowType);
    void RemoveitselfCallBack(engine::Ref* sender);

protected:
    LifeBuyLayer() = default;

private:
    OpenerLink<MapDisplayCalls> m_Display;
    int m_iWindowType = 0;
    bool m_bClosing = false;
};
