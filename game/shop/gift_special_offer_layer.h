#pragma once
// The special offer's board over the map display: the offer's picture by its offer number, the
// countdown to the end of the offer period (pushed in by the display every second) and one or
// two buy buttons (products 21 to 23), sold through the store. When the store completes a sale
// the period ends and the display's goods routine grants the product and shows its
// purchase-complete board; a sale completed after the board has gone still grants the goods
// and ends the period.
#include <array>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "game/map/map_display_calls.h"
#include "game/shell/modal_layer.h"
#include "game/shop/purchases.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class GiftSpecialOfferLayer : public ModalLayer, public PurchaseCalls {
public:
    // Tags: on the display (801) 1 is the board, 1/1/1 its close and 1/1/21, 1/1/22, 1/1/23 the
    // buy buttons (each tagged with its product); 1/2 the countdown frame, whose labels are
    // 1/3 .. 1/7 (hours, colon, minutes, colon, seconds).
    static constexpr int kBoardTag = 1;
    static constexpr int kMenuTag = 1;
    static constexpr int kCloseTag = 1;
    static constexpr int kFrameTag = 2;
    static constexpr int kHoursTag = 3;

    static GiftSpecialOfferLayer* create(OpenerLink<MapDisplayCalls> display = {});
    bool init() override;
    engine::Node* PlainWayOut() override;

    int WindowType() const { return m_iWindowType; }
    int OfferNumber() const { return m_iOfferNum; }
    int ProductIndex() const { return m_iProductIndex; }

    // The time left of the offer period: whole hours, minutes, seconds.
    void CheckTimeGo(int hours, int minutes, int seconds);
    void ToolBuyCallBack(engine::Ref* sender);
    void NextSceneCallBack(engine::Ref* sender);

    void PurchaseCompleted(int product) override;
    void PurchaseFailed(int product) override;

    // A sale completed without the board: its statistics, the goods, the period's end and the
    // counters of a display still up.
    static void LateGrant(int windowType, int product, MapDisplayCalls* display);

protected:
    GiftSpecialOfferLayer() = default;

private:
    void SetNewCoinNum(int product);
    void RemoveItself();

    engine::Size m_VisibleSize;
    int m_iWindowType = 0;
    int m_iOfferNum = 0;
    int m_iProductIndex = -1;  // the product asked of the store, -1 none
    bool m_bGranted = false;
    bool m_bClosing = false;
    engine::WeakRef<engine::Sprite> m_pDim;
    engine::WeakRef<engine::Sprite> m_pBoard;
    std::array<engine::WeakRef<engine::Label>, 5> m_Labels;
    OpenerLink<MapDisplayCalls> m_Display;
};
