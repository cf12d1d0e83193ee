#pragma once
// The ad-removal dialog: its one offer, the ad-removal pack (product 14: ads off for good and
// one of each pre-level booster), is sold once through the store; while a pause of the ads runs
// it also counts the pause down. It keeps the window type it finds when it is built: opened
// from the end board (window type 2) it has the end board redraw its coins after the pack came;
// opened from the map display (0) the display's side columns come back when it closes, and an
// interstitial may follow then.
//
// The offer takes no press while its purchase waits for the store or once ads are removed for
// good; a refusal lets it sell again. The pack's goods come once with the store's completed
// report, also after the dialog has gone. Once the pack is in, a running pause countdown stops
// and never turns the ads on again.
#include <array>

#include "engine/base/ref.h"
#include "game/level_boards/end_board_calls.h"
#include "game/map/map_display_calls.h"
#include "game/shell/modal_layer.h"
#include "game/shop/purchases.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class RemoveAdsLayer : public ModalDialog<EndBoardCalls>, public PurchaseCalls {
public:
    // Tags: on its opener (800) 1 is the board, 1/1/1 its close and 1/1/111 the offer; 1/2 the
    // countdown layer (its labels 1/2/1 .. 1/2/5: hours, colon, minutes, colon, seconds); 1/11
    // the time-left picture while the countdown runs.
    static constexpr int kBoardTag = 1;
    static constexpr int kMenuTag = 1;
    static constexpr int kCloseTag = 1;
    static constexpr int kBuyTag = 111;
    static constexpr int kCountdownTag = 2;
    static constexpr int kTimeLeftTag = 11;

    static RemoveAdsLayer* create(OpenerLink<EndBoardCalls> opener = {});
    // The dialog the map display opens: it calls the display back.
    static RemoveAdsLayer* createOnMap(OpenerLink<MapDisplayCalls> display);
    bool init() override;
    engine::Node* PlainWayOut() override;

    int WindowType() const { return m_iWindowType; }
    bool Buying() const { return m_bBuying; }
    bool CountdownRunning() const { return m_bCounting; }

    // The offer: hands the ad-removal pack to the store.
    void BuyCallBack(engine::Ref* sender);
    // After the pack came: the opener redraws its coin total (window type 2).
    void SetNewCoinChange();
    void PurchaseCompleted(int product) override;
    void PurchaseFailed(int product) override;
    // The pause countdown, every second while it runs.
    void CheckTimeGo(float dt);
    // The close button.
    void GuanbiCallback(engine::Ref* sender);

    // The pack's goods and statistics without the dialog.
    static void LateGrant(int windowType);

protected:
    RemoveAdsLayer() = default;

private:
    void RemoveitselfCallBack();
    void StopCountdown();
    void FloatTip();

    OpenerLink<MapDisplayCalls> m_Display;
    int m_iWindowType = 0;
    unsigned m_uPauseLength = 0;
    unsigned m_uPauseStart = 0;
    bool m_bBuying = false;
    bool m_bCounting = false;
    bool m_bClosing = false;
    engine::WeakRef<engine::Sprite> m_pBoard;
    engine::WeakRef<engine::Node> m_pCountdown;
    std::array<engine::WeakRef<engine::Label>, 5> m_Labels;
};
