#pragma once
// The seven-day bonus board over the map display. On a new day (found by the board itself when
// the display's button opens it, or handed over by the map's day check in the day's chain) it
// opens the day's gift, shows the reward and lets the player take it once, or three times over
// after a rewarded video; on a day already taken it shows the week and closes at once.
//
// One claim grants once, whichever button or video brings it; coin rewards fly in as pieces
// that are counted as they land, and the close waits for the last one. Opened in the day's
// chain it hands over to the daily missions when it closes.
#include "engine/base/ref.h"
#include "game/map/map_display_calls.h"
#include "game/shell/modal_layer.h"
#include "game/shell/rewarded_video.h"

namespace engine {
class MenuItemImage;
class Node;
class Sprite;
}  // namespace engine

class DailyBonusLayer : public ModalDialog<MapDisplayCalls>, public RewardedVideoAsker {
public:
    // Tags. On the display (800): 1 the board, 1/10/1 its close button, 1/d the picture of day
    // d; 22 the dimming picture, 23 the gift, 25 the reward picture; 24 the claim menu with
    // 24/1 claim x3 and 24/2 claim.
    static constexpr int kBoardTag = 1;
    static constexpr int kCloseMenuTag = 10;
    static constexpr int kCloseTag = 1;
    static constexpr int kTipTag = 11;
    static constexpr int kDimTag = 22;
    static constexpr int kGiftTag = 23;
    static constexpr int kClaimMenuTag = 24;
    static constexpr int kRewardTag = 25;
    static constexpr int kClaimTripleTag = 1;
    static constexpr int kClaimTag = 2;
    static constexpr int kPulseActionTag = 12;
    static constexpr int kZ = 4;

    // The board for the map display; the window type in force (1 from its button, 15 in the
    // day's chain) is read here.
    static DailyBonusLayer* create(OpenerLink<MapDisplayCalls> display);
    bool init() override;
    void onExit() override;

    // ---- buttons
    void GuanbiCallback(engine::Ref* sender);
    // With the pressed button the day's amount; without a sender three times that.
    void ClaimCallback(engine::Ref* sender);
    void WatchVideoCall(engine::Ref* sender);

    // ---- clockwork
    void TheBarProgressRun(float dt);
    void TheRewardsShow(float dt);
    void TheTipTextTrans(float dt);
    void CoinSoundCall(float dt);
    void RemoveItself(engine::Node* node);
    void RemoveitselfToCoin();
    void CoinFlyOverCall(engine::Node* piece);
    void SetCoinFlyNumCall(int value, int amount);

    // ---- rewarded video
    void VideoRewarded(VideoButton button) override;

    // ---- the host's bot and dumps
    engine::Node* PlainWayOut() override;
    int KeptWindowType() const override { return m_iWindowType; }

    // ---- read by tests
    int StreakDay() const { return m_iDay; }
    bool NewDay() const { return m_bNewDay; }
    bool Claimed() const { return m_bClaimed; }
    int CoinsExpected() const { return m_iCoinExpected; }
    int CoinsLanded() const { return m_iCoinLanded; }
    engine::MenuItemImage* CloseItem() const { return m_pClose.get(); }

protected:
    DailyBonusLayer() = default;

private:
    void EnableClose();
    void CloseSequence();

    int m_iWindowType = 0;
    int m_iDay = 1;
    int m_iKind = 0;
    int m_iTipToggle = 0;
    int m_iCoinExpected = 0, m_iCoinLanded = 0;
    int m_iCoinValue = 0;  // of each flying piece
    float m_fWidth = 480, m_fHeight = 800;
    int m_iFitX = 0, m_iFitY = 0;
    bool m_bNewDay = false;
    bool m_bShowReward = false;  // the day's gift and reward are shown (a new day, or the chain)
    bool m_bClaimed = false;     // one grant, whichever button or video brings it
    bool m_bClosing = false;     // one close
    engine::RefPtr<engine::MenuItemImage> m_pClose;
    engine::WeakRef<engine::Sprite> m_pBoard;
    engine::WeakRef<engine::Node> m_pTip;
    engine::WeakRef<engine::Node> m_pReward;
    engine::WeakRef<engine::MenuItemImage> m_pClaim;
    engine::WeakRef<engine::MenuItemImage> m_pClaimTriple;
};
