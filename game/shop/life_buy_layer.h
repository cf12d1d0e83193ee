#pragma once
// The lives dialog: the player's lives with the countdown to the next one, and four ways to more
// of them: unlimited lives for six hours through the store, a refill to the maximum for 900
// coins, one life per rewarded video up to the day's number of videos, and (over the map while
// the season pass is not active) the pass's activation pack.
//
// It keeps the window type it finds when it is built: opened from the map display (0) it keeps
// the display's lives and coins in step, shows the next-life countdown the display pushes into
// it, and on closing slides the display's columns back and may hand over to the welcome pack;
// opened from the pre-level board (2) it tells nobody of changes and may open the welcome pack
// over the board when it closes.
#include <string>

#include "engine/base/ref.h"
#include "game/events/zelt_pass_pack.h"
#include "game/map/map_display_calls.h"
#include "game/shell/modal_layer.h"
#include "game/shell/rewarded_video.h"
#include "game/shop/coin_shop_calls.h"
#include "game/shop/life_buy_calls.h"
#include "game/shop/purchases.h"

namespace engine {
class Label;
class MenuItemImage;
class Node;
class Sprite;
}  // namespace engine

// What the offer layout does with the buttons, from the lives, their maximum, the videos watched
// today, the day's limit and the Java side's answer whether a video is ready.
struct LifeOffers {
    enum class Layout {
        VideoAndCoins,  // the video and refill buttons, the unlimited offer at y 95
        OfferOnly,      // neither of them, the unlimited offer at y 145
        Unchanged,      // an answer other than 0 or 1 leaves the buttons as they are
    };
    Layout layout = Layout::OfferOnly;
    // The day's count is stored again when it has reached the limit.
    bool storeWatched = false;
};
LifeOffers LifeOffersFor(int lives, int maximum, int watched, int limit, int videoReady);

// The lives after a change: unlimited lives (-1) stay unlimited, any other count grows by the
// change and stays within 0 and the maximum.
int LifeAfterChange(int stored, int change, int maximum);

// The version text as the label shows it: at most 63 bytes, cut before a character that would
// not fit whole.
std::string LifeVersionText(const std::string& javaText);

class LifeBuyLayer : public ModalDialog<LifeBuyCalls>,
                     public CoinShopCalls,
                     public ZeltPassPackCalls,
                     public RewardedVideoAsker {
public:
    // Tags. On the dialog: 1 the board, 2 the coin counter, 66 the collected view's dim, 67 its
    // total heart (67/67 its menu: 67 Next, 68 Collect), 105 a coin shop, 8 a season-pass pack.
    // On the board: 22 the heart, 1 the button menu (1 refill, 2 unlimited lives, 3 close,
    // 4 video), 7 the season-pass promotion (7/1 its button).
    static constexpr int kBoardTag = 1;
    static constexpr int kCoinCounterTag = 2;
    static constexpr int kMenuTag = 1;
    static constexpr int kCoinTag = 1;
    static constexpr int kOfferTag = 2;
    static constexpr int kCloseTag = 3;
    static constexpr int kVideoTag = 4;
    static constexpr int kHeartTag = 22;
    static constexpr int kCaptionTag = 3;
    static constexpr int kTimerLayerTag = 4;
    static constexpr int kVersionTag = 6;
    static constexpr int kPromotionTag = 7;
    static constexpr int kPromotionButtonTag = 1;
    static constexpr int kInfiniteTag = 11;
    static constexpr int kPlusTag = 100;
    static constexpr int kDimTag = 66;
    static constexpr int kTotalHeartTag = 67;
    static constexpr int kCollectMenuTag = 67;
    static constexpr int kNextTag = 67;
    static constexpr int kCollectTag = 68;
    static constexpr int kCollectTipTag = 68;
    static constexpr int kTotalLabelTag = 66;
    static constexpr int kCoinShopTag = 105;
    static constexpr int kZeltPassTag = 8;
    // Lives bought with the unlimited offer, in seconds, and the refill's price.
    static constexpr unsigned kUnlimitedSeconds = 21600;
    static constexpr int kRefillPrice = 900;

    static LifeBuyLayer* create(OpenerLink<LifeBuyCalls> opener = {});
    // The dialog the map display opens: it calls the display back.
    static LifeBuyLayer* createOnMap(OpenerLink<MapDisplayCalls> display);
    bool init() override;

    int WindowType() const { return m_iWindowType; }
    int KeptWindowType() const override { return m_iWindowType; }
    int LivesShown() const { return m_iLifeNum; }
    bool IsClosing() const { return m_bClosing; }
    bool IsBuying() const { return m_bBuying; }

    // The life update: `change` added to the stored lives; a non-zero `keepMapOut` keeps the
    // map display out of it.
    void UpdateLifeNum(int change, int keepMapOut) override;
    using CoinShopCalls::UpdateLifeNum;
    // The display's countdown: lives, hours, minutes, seconds.
    void CheckTimeGo(int lives, int hours, int minutes, int seconds);
    // The coins changed (the refill, or the coin shop over the dialog).
    void SetCoinNewNum() override;
    // The grant of unlimited lives (the store completed the purchase).
    void SetNewLifeNum(float);
    // Lays out the offers.
    void WatchButtonFresh();

    // Buttons.
    void GuanbiCallback(engine::Ref* sender) override;
    void CoinBuyCallback(engine::Ref* sender);
    void VideoWatchCallBack(engine::Ref* sender);
    void CollectLifeCall(engine::Ref* sender);
    void BillPayCallback(engine::Ref* sender);

    // The store's answers, through the purchase kept for the dialog.
    void PurchaseCompleted();
    void PurchaseFailed();

    // RewardedVideoAsker
    void VideoRewarded(VideoButton button) override;
    void VideoFailed(VideoButton button) override;

protected:
    LifeBuyLayer() = default;

private:
    void BuildBoard();
    void BuildCoinCounter();
    void BuildVersion();
    void ShowZeltPassPack(float);
    void OpenZeltPass();
    void HeartShowCallback(float);
    void CheckTheWatchButton(float);
    void SetNewCoinNum(float);
    void LifeGetShow(float);
    void LifeMoveFlyItself(engine::Node* icon);
    void RemoveitselfCallBack();
    void ShowTip(const char* picture);
    void SetCaption(const char* picture, const engine::Vec2& at);
    void ShowTimers(bool hours, bool rest);
    void CountVideo();
    void GrantVideoAtOnce();
    engine::Node* AddLifeIcon(engine::Node* totalHeart, float y);
    bool LivesFullOrUnlimited() const { return m_iLifeNum == -1 || m_iLifeNum >= m_iLifeMax; }

    OpenerLink<MapDisplayCalls> m_Display;
    int m_iWindowType = 0;
    int m_iLifeNum = 0;
    int m_iLifeMax = 5;
    int m_iVideoWatched = 0;
    int m_iVideoTotal = 10;
    int m_iCoinNum = 0;
    int m_iLivesFlying = 0;  // life icons on their way to the collected view's heart
    int m_iFitX = 0, m_iFitY = 0;
    float m_fWidth = 480, m_fHeight = 800;
    bool m_bClosing = false;
    bool m_bBuying = false;
    std::string m_Caption;

    engine::WeakRef<engine::Sprite> m_pBoard, m_pHeart, m_pCoinCounter;
    engine::WeakRef<engine::Label> m_pLifeLabel, m_pCoinLabel;
    engine::WeakRef<engine::Node> m_pMenu, m_pTimerLayer;
    engine::WeakRef<engine::MenuItemImage> m_pVideoButton;
    engine::WeakRef<engine::Label> m_pTimers[5];
};
