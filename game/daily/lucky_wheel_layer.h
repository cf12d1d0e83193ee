#pragma once
// The lucky wheel over the level map: ten segments, a spin for 500 coins or, while free spins
// are left today, for a rewarded video. The wheel turns for 12 to 16 s, stops on a prize drawn by
// a centre-weighted rule, grants it at once and shows it until it is claimed. Every spin fills a
// gauge; at ten the gift (coins and in-level boosters) can be taken.
//
// One thing happens at a time: no spin while a spin runs, its prize waits for the claim, the
// free-spin video is polled or the gift's coins and boosters fly; no close while the wheel turns
// or the gift flies; and the wheel closes once. The spin counter lives in the wheel while it is
// up and is stored when it closes.
#include "engine/base/ref.h"
#include "game/daily/lucky_wheel_rules.h"
#include "game/map/map_display_calls.h"
#include "game/shell/modal_layer.h"
#include "game/shell/rewarded_video.h"
#include "game/shop/coin_shop_calls.h"

namespace engine {
class Armature;
class Label;
class Menu;
class MenuItemImage;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace engine
class ToolNumShowLayer;

class LuckyWheelLayer : public ModalLayer, public CoinShopCalls, public RewardedVideoAsker {
public:
    // Tags. On the wheel: 1 the board, 3 the coin panel, 105 a coin shop, 4 the booster panel.
    // On the board: 1 the menu (1 close, 2 spin, 3 gift, 4 video, 666 claim), 666 the prize
    // panel.
    static constexpr int kBoardTag = 1;
    static constexpr int kCoinPanelTag = 3;
    static constexpr int kToolPanelTag = 4;
    static constexpr int kCoinShopTag = 105;
    static constexpr int kMenuTag = 1;
    static constexpr int kCloseTag = 1;
    static constexpr int kSpinTag = 2;
    static constexpr int kGiftTag = 3;
    static constexpr int kVideoTag = 4;
    static constexpr int kPrizeTag = 666;

    // The wheel the map display opens; it calls the display back.
    static LuckyWheelLayer* createOnMap(OpenerLink<MapDisplayCalls> display);
    bool init() override;

    // Buttons.
    void ReturnToolCallBack(engine::Ref* sender);
    void NextSceneCallBack(engine::Ref* sender);
    void WatchVideoCallBack(engine::Ref* sender);
    void GiftToolCallBack(engine::Ref* sender);
    void RewardClaimCall(engine::Ref* sender);

    // Starts a spin (its price is paid or its video watched).
    void LuckyWheelStartRotate();
    // The spin has stopped: grants and shows the drawn segment's prize.
    void StopRotateItself();
    // Grants the prize of a segment (what the stop does, before the prize is shown).
    void GrantPrize(int segment);
    // Grants: a booster of a ToolType; lives (1 or 3, or the grand prize's 7200); coins at once.
    void SetToolNewNum(int type, int count);
    void SetLifeAddNum(int kind, int amount);
    void SetCoinFlyNum(int amount);

    // Reloads the coins into the wheel's label and the map display's (the coin shop calls it).
    void SetCoinNewNum() override;

    // Flights: coin pieces of a value making up an amount, each adding its value as it lands;
    // an in-level booster flying to the booster panel and counted as it lands.
    void SetCoinFlyNumCall(int value, int amount);
    void SetToolNewNumCall(int type, int count);
    void ToolNumCall(float);

    // RewardedVideoAsker
    void VideoRewarded(VideoButton button) override;

    // The prize's claim while one is shown, else the close; nothing while the board grows in,
    // the wheel turns, the gift flies, the coin shop is up or the wheel closes.
    engine::Node* PlainWayOut() override;

    int RotateTime() const { return m_iRotateTime; }
    int Segment() const { return m_iSegment; }
    int CoinsShown() const { return m_iCoinNum; }
    bool IsSpinning() const { return m_bSpinning; }
    bool IsPrizeShown() const { return m_bPrizeShown; }
    bool IsClosing() const { return m_bClosing; }
    // The gift's coins or boosters are on their way.
    bool IsGiftFlying() const;
    engine::Sprite* Wheel() const { return m_pWheel.get(); }
    engine::ProgressTimer* Gauge() const { return m_pGauge.get(); }
    ToolNumShowLayer* ToolPanel() const { return m_pToolPanel.get(); }

protected:
    LuckyWheelLayer() = default;

private:
    void BuildBoard();
    void BuildCoinPanel();
    void BuildMenu();
    bool MaySpin() const;
    void ShowPrize(const WheelPrize& prize);
    void CoinFlyOverCall(engine::Node* piece);
    void PieceLanded(int value);
    void CoinSoundCall(float);
    void ToolFlyOverCall(engine::Node* picture, int type, int count);
    void ToolLayerRemoveIt();
    void RotateLightLow(float);
    void ContinueRemoveItself(engine::Node* node);
    void RemoveItself();
    void PulseGift(float scale);
    void AddLifeCoins();

    OpenerLink<MapDisplayCalls> m_Display;
    float m_fWidth = 480, m_fHeight = 800;
    int m_iFitX = 0, m_iFitY = 0;
    int m_iLifeMax = 5;
    int m_iCoinNum = 0;
    int m_iRotateTime = 0;
    int m_iSegment = 0;
    // Coin pieces expected and landed; during the gift's boosters, the steps expected and done.
    int m_iFlyExpected = 0;
    int m_iFlyLanded = 0;
    bool m_bBoosterSteps = false;
    bool m_bSpinning = false;
    bool m_bPrizeShown = false;
    bool m_bClosing = false;

    engine::WeakRef<engine::Sprite> m_pBackdrop, m_pBoard, m_pWheel, m_pCoinPanel;
    engine::WeakRef<engine::ProgressTimer> m_pGauge;
    engine::WeakRef<engine::Label> m_pCounterLabel, m_pCoinLabel;
    engine::WeakRef<engine::Menu> m_pMenu;
    engine::WeakRef<engine::MenuItemImage> m_pClose, m_pSpin, m_pGift, m_pVideo;
    engine::WeakRef<engine::Armature> m_pArmature;
    engine::WeakRef<ToolNumShowLayer> m_pToolPanel;
};
