#pragma once
// The daily missions window: five missions with their progress and claim buttons, the key bar
// with its three boxes, two refreshes a cycle (a video or 400 coins each) and the countdown to
// the next cycle. The map display opens it from its missions button (window type 0) and in the
// day's pop-up chain (window type 15); it keeps that window type and hands back by it on close.
//
// The window carries out the rules of game/daily/daily_missions.h while it is open: the cycle is
// checked every second, missions are drawn, read and claimed here only.
//
// Nothing in flight is lost: while a key flies, the bar steps or a box is open (or waits to
// open), the close, the claims, the refreshes and a new cycle wait. Each box a claim's keys
// newly reach opens in turn, highest first, and pays once.
#include <array>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "game/daily/daily_missions.h"
#include "game/map/map_display_calls.h"
#include "game/shell/modal_layer.h"
#include "game/shell/rewarded_video.h"
#include "game/shop/coin_shop_calls.h"

namespace engine {
class Label;
class Layer;
class Menu;
class MenuItemImage;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace engine

class MissonDailyLayer : public ModalLayer, public CoinShopCalls, public RewardedVideoAsker {
public:
    // Tags. On the window: 1 the board, 2 the coin counter, 105 a coin shop. On the board (i the
    // record 0..4): 10 i the completion glow, 10 i + 1..4 the row's pictures and bars, 50 + i the
    // claimed stamp, 60 the row layer (claim i + 1, refresh 55 + i), 61 the close menu (1 close),
    // 62 the key bar (1 its key label), 63 the countdown (1..5 hours, colon, minutes, colon,
    // seconds), 105..107 the boxes (22 a box's ready mark), 222 an open box's dim, 223 its
    // animation, 224 its claim menu (1 claim), 500 + kind a flying key, 3334 the tip, 4000 the
    // refresh board (its menu 1: 1 video, 2 coins, 3 close).
    static constexpr int kBoardTag = 1;
    static constexpr int kCoinCounterTag = 2;
    static constexpr int kCoinShopTag = 105;
    static constexpr int kRowLayerTag = 60;
    static constexpr int kCloseMenuTag = 61;
    static constexpr int kCloseTag = 1;
    static constexpr int kKeyBarTag = 62;
    static constexpr int kKeyLabelTag = 1;
    static constexpr int kCountdownTag = 63;
    static constexpr int kRefreshButtonTag = 55;
    static constexpr int kStampTag = 50;
    static constexpr int kBoxTag = 105;
    static constexpr int kReadyMarkTag = 22;
    static constexpr int kDimTag = 222;
    static constexpr int kBoxAnimationTag = 223;
    static constexpr int kBoxClaimMenuTag = 224;
    static constexpr int kBoxClaimTag = 1;
    static constexpr int kKeyTag = 500;
    static constexpr int kTipTag = 3334;
    static constexpr int kRefreshBoardTag = 4000;
    static constexpr int kRefreshMenuTag = 1;
    static constexpr int kRefreshVideoTag = 1;
    static constexpr int kRefreshCoinTag = 2;
    static constexpr int kRefreshCloseTag = 3;
    static constexpr int kBarStepTag = 222;
    static constexpr int kRefreshPrice = 400;

    static MissonDailyLayer* create(OpenerLink<MapDisplayCalls> display = {});
    bool init() override;

    int WindowType() const { return m_iWindowType; }
    int Keys() const { return m_iKeys; }
    int CoinsShown() const { return m_iCoinNum; }
    bool IsClosing() const { return m_bClosing; }
    // A key flies, the bar steps, or a box is open or waits to open.
    bool IsBusy() const;

    // The rules' steps (see daily_missions.h).
    void CheckTimeGo(float elapsed);
    void DailyMissonDataCall(int record);
    int DailyMissonDataFresh(int record);
    void CoinDeleteRemoveCall(engine::Node* board);

    // The coins changed (a refresh paid, a box's coins, the coin shop over the window).
    void SetCoinNewNum() override;

    // Buttons.
    void ClaimRewardButtonCall(engine::Ref* sender);
    void RefreshBoxCallback(engine::Ref* sender);
    void GiftBoxCallback(engine::Ref* sender);
    void GuanbiCallback(engine::Ref* sender);
    void RreshOverItself(engine::Ref* sender);
    void CoinDeleteOrderCall(engine::Ref* sender);
    void FreshVideoCall(engine::Ref* sender);
    void ClaimRewardCallback(engine::Ref* sender);

    // RewardedVideoAsker
    void VideoRewarded(VideoButton button) override;

    engine::Node* PlainWayOut() override;

protected:
    MissonDailyLayer() = default;

private:
    void BuildKeyBar();
    void BuildBoxes();
    void BuildCloseAndCoins();
    void ResetTimeShow();
    void CheckTimeNum(long long secondsLeft);
    void CheckSavedRecords();
    void NewCycle();
    void DrawMissions();
    void BuildRow(int record, int percent);
    void SaveRecord(int record, int field, int value);
    void KeyRemoveItself(engine::Node* key, int kind);
    void GiftProgressOver(int before);
    void MarkReadyBoxes();
    void GiftGetRewardCall(float);
    void GiftOpenRewards(int box);
    void ToolLayerRemoveIt();
    void LifeUnlimitUpdate(unsigned int seconds);
    void ChargeRefresh();
    void CloseRefreshBoard();
    void RemoveRefreshButtons();
    void PopTip();
    void ShowClaimTip(const engine::Vec2& at);
    void RemoveitselfCallBack();
    bool KeyInFlight() const;
    bool BarStepping() const;
    bool BoxShowing() const { return m_bBoxShowing || !m_BoxQueue.empty() || m_iFadingDims > 0; }
    engine::Node* RowButton(int tag) const;

    OpenerLink<MapDisplayCalls> m_Display;
    int m_iWindowType = 0;
    float m_fWidth = 480, m_fHeight = 800;
    int m_iFitX = 0, m_iFitY = 0;
    int m_iLevel = 1;
    int m_iCoinNum = 0;
    std::array<std::array<int, 6>, kDailyMissionCount> m_Records{};
    int m_iStart = 0;
    int m_iKeys = 0;
    int m_iNewReady = 0;
    int m_iRefreshRecord = 0;
    bool m_bRefreshCharged = false;
    bool m_bBoxShowing = false;
    int m_iFadingDims = 0;        // dims of claimed boxes still fading out
    int m_iOpenBox = -1;          // the box whose claim button is up, -1 none
    std::vector<int> m_BoxQueue;  // boxes reached by the last step and not opened yet
    bool m_bClosing = false;

    engine::WeakRef<engine::Sprite> m_pBoard, m_pCoinCounter;
    engine::WeakRef<engine::Layer> m_pRowLayer;
    engine::WeakRef<engine::ProgressTimer> m_pKeyBar;
    engine::WeakRef<engine::Label> m_pKeyLabel, m_pCoinLabel;
    engine::WeakRef<engine::Node> m_pTip, m_pRefreshBoard, m_pBoxClaim, m_pCloseMenu;
    engine::WeakRef<engine::MenuItemImage> m_pCloseItem;
    std::array<engine::WeakRef<engine::Label>, 5> m_pTimers;
    std::array<engine::WeakRef<engine::Node>, kDailyMissionBoxes> m_pBoxes;
};
