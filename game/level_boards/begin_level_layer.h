#pragma once
// The pre-level board: the dialog over the match board before a level starts. It shows the
// level's number on the art of its difficulty, the targets (or the flowers of a challenge run),
// the pre-level boosters and Play and Close. Play slides the board away and hands over to the
// board's target panel; Close goes back to the map. On the retry path (the level was lost) it
// charges the lost attempt's life, plays the loss animations and may offer the stuck pack first.
//
// Everything it shows it reads from GlobalData when it is built; the board that opens it is its
// only call-back path.
#include <array>

#include "engine/base/ref.h"
#include "game/board/board_dialog_calls.h"
#include "game/level_boards/begin_level_boosters.h"
#include "game/level_boards/special_tool_buy_calls.h"
#include "game/shell/modal_layer.h"
#include "game/shell/rewarded_video.h"
#include "game/shop/coin_shop_calls.h"
#include "game/shop/life_buy_calls.h"

namespace engine {
class Label;
class Menu;
class MenuItemImage;
class Node;
class Sprite;
}  // namespace engine

class BeginLevelLayer : public ModalDialog<BoardDialogCalls>,
                        public CoinShopCalls,
                        public LifeBuyCalls,
                        public SpecialToolBuyCalls,
                        public RewardedVideoAsker {
public:
    // Tags of the items in the board's menu (the boosters take 0..2).
    static constexpr int kPlayTag = 10;
    static constexpr int kCloseTag = 11;
    static constexpr int kVideoTag = 12;
    // Tags on the dialog and on the board picture.
    static constexpr int kBoardTag = 1;          // the board picture, on the dialog
    static constexpr int kMenuTag = 5;           // the menu, on the board picture
    static constexpr int kFlowerBackTag = 45;    // the challenge flowers, on the board picture
    static constexpr int kStuckOfferTag = 77;    // the stuck offer, on the dialog
    static constexpr int kSideDialogTag = 8;     // the lives dialog and the welcome pack
    static constexpr int kTutorialTag = 300;     // the booster tutorial overlay, on the dialog
    static constexpr int kStreakBadgeTag = 222;  // the win-streak badge, on the dialog
    static constexpr int kLeaveActionTag = 22;   // the board picture's leave motion
    // Tags of the stuck offer's menu and items: 77/1/1 closes it, 77/1/2 buys.
    static constexpr int kOfferMenuTag = 1;
    static constexpr int kOfferCloseTag = 1;
    static constexpr int kOfferBuyTag = 2;

    static BeginLevelLayer* create(OpenerLink<BoardDialogCalls> board = {});
    bool init() override;
    ~BeginLevelLayer() override;

    // Play (also called with no item by the booster video): the lives check, the challenge
    // entry fee, then the board slides away and the target panel takes over.
    void SpecialToolCallBack(engine::Ref* sender);
    // Close: back to the map of the mode through the loading scene.
    void ReturnMenuCallBack(engine::Ref* sender);
    // The coin total changed (entry fee paid, coin shop or welcome pack closed): the fee's coin
    // label and the board's booster badges are redrawn.
    void SetCoinNewNum() override;
    // The lives dialog closed with the welcome pack due: the welcome pack opens over the board.
    void ShowSuperBuyLayer() override;

    // The info boards (the unlock gift, the stuck offer) close through here.
    void BonusCloseCallBack(engine::Ref* sender);
    void BonusRemoveItself(engine::Node* node);
    // The stuck offer's Buy: the store is asked for the stuck pack; nothing is granted here.
    void ToolBuyCallBack(engine::Ref* sender);
    // The leave motion has ended: the target panel is asked for and the dialog goes.
    void RemoveItself(engine::Node* node);
    // Removes a node with the sound of the mode (the win-streak badge uses it).
    void SimpleRemoveItself(engine::Node* node);

    // The buttons and the booster row, and the stuck offer board.
    void InitSpecialToolNum();
    void ShowStockSpecialOffer(float dt);
    // The entrance and what follows it.
    void ShowInterstitalAds(float dt);
    void ShowHardLevelAmatrueTip(float dt);
    void WatchButtonShin(float dt);
    // The retry path's loss animations, 0.3 s after the entrance, and what follows a refused
    // continue.
    void QuietGirlActionCall(float dt);
    void LifeActionCall();
    // Unlimited lives whose window has run out become a full stock again.
    void ShowLifeNum();

    engine::Menu* GetMenu() const;
    engine::Node* GetBoard() const;
    engine::Node* GetInfoBoard() const;
    int WindowType() const { return m_iWindowType; }
    int Lives() const { return m_iLifeNum; }
    // Whether the challenge run asks its entry fee at Play (stage 1, no free run, three flowers,
    // not on the retry path), and the fee then.
    bool EntryFeeDue() const;
    static int EntryFee(int runsLeft);

    // --- The pre-level boosters (begin_level_boosters.cpp) ---------------------------------
    // Lays the three booster items into the menu (tags 0..2, between Close and the video item)
    // and sets up their state.
    void InitBoosterSlots();
    // While a fresh start of the level is built: when an unlock gift is due, its board is
    // scheduled and true is returned (the buttons then wait for it to close).
    bool TestUnlockGift();
    // After the unlock board closed and the buttons were built: the gift is credited.
    void CreditUnlockGift();
    // Close: a pending unlock gift is taken back.
    void TakeBackUnlockGift();
    // Play: the chosen boosters are charged (the video's prize is not).
    void ChargeBoostersAtPlay(bool byVideo);
    // The video item, calling ShowVideoAD; null when its picture is missing.
    engine::MenuItemImage* CreateBoosterVideoItem();
    // The booster video's call-back and outcome.
    void ShowVideoAD(engine::Ref* sender);
    void VideoRewarded(VideoButton button) override;
    // Redraws booster j from the board's state and the stored window (the per-second tick calls
    // it once it has cleared an ended window).
    void SpecialButtonFreshShow(int j);
    void TimeShowBoard(engine::Node* item, float x, float y, int j);
    // The minutes (0), ":" (1) and seconds (2) labels on booster j's time board, which the
    // per-second tick writes; null while no window runs.
    engine::Label* BoosterClockLabel(int j, int which) const;
    // The booster shop's result: `delta` boosters added to the booster last tapped.
    void SpecialToolShowNum(int delta) override;
    // A booster button.
    void OpenToolCallBack(engine::Ref* sender);
    // One-shot: the unlock board, and the tutorial overlay over the gift's button.
    void ShowUnlockTool(float dt);
    void ShowTipBlack(float dt);
    const PreLevelBoosters& Boosters() const { return m_Boosters; }

    // --- The timed events ----------------------------------------------------------------
    // Once the board is built: the event rules restart the win streak, bring the badges on the
    // newest level, take a streak back on a retry and tick once a second.
    void InitEventBadges();

protected:
    BeginLevelLayer() = default;

private:
    void ReadState();
    void BuildDarkBackground();
    bool BuildBoard();
    void AddHardLevelTip();
    void ShowBeginTargetLayer();
    void ShowChallengeDisplay();
    void ShowEntryFee();
    // The life charge and the stuck-offer test of a retry; true when the offer is due.
    bool ChargeRetryLife();
    void FillStuckOfferRecord();

public:
    // Read when the dialog is built (see ReadState).
    int m_iGameMode = 0;
    int m_iHardLevel = 0;
    int m_iEventCycle = -1;
    int m_iWindowType = 0;
    int m_iCurrentLevel = 0;
    int m_iNewestLevel = 0;
    int m_iLifeNum = 0;
    int m_iLifeMax = 0;
    int m_iRunsLeft = 3;
    int m_iReportLevel = 0;
    int m_iContinueWin = -1;
    int m_iContinueLevel = -1;
    int m_iFitX = 0;
    int m_iFitY = 0;
    float m_fWidth = 0;
    float m_fHeight = 0;
    int m_iHalfWidth = 0;
    int m_iTargetCount = 0;
    int m_iCoinCopy = 0;
    int m_iClosing = 0;
    int m_iUnlockGiftCode = 0;
    int m_iLastBooster = -1;

private:
    engine::WeakRef<engine::Node> m_pDarkBack;
    engine::WeakRef<engine::Sprite> m_pBoard;
    engine::WeakRef<engine::Node> m_pContainer;
    engine::WeakRef<engine::Label> m_pLevelLabel;
    engine::WeakRef<engine::Node> m_pHardTip;
    engine::WeakRef<engine::Menu> m_pMenu;
    engine::WeakRef<engine::MenuItemImage> m_pPlayItem;
    engine::WeakRef<engine::MenuItemImage> m_pVideoItem;
    engine::WeakRef<engine::Sprite> m_pCoinSprite;
    engine::WeakRef<engine::Label> m_pCoinLabel;
    engine::WeakRef<engine::Sprite> m_pInfoBoard;
    PreLevelBoosters m_Boosters;
};
