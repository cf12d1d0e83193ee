#pragma once
// The continue offer when the moves run out or a bomb went off: more moves for coins at a price
// that rises with each continue of the level, on the first offer a rewarded video for 3 moves,
// while a season runs without its pass the pass's activation, and a close button that gives the
// level up (on the newest level only at its second press, after a warning of what is lost).
#include <string>

#include "engine/armature/armature.h"
#include "engine/base/geometry.h"
#include "engine/scene/ui_widget.h"
#include "game/board/board_dialog_calls.h"
#include "game/events/zelt_pass_pack.h"
#include "game/level_dialogs/loss_warning.h"
#include "game/level_dialogs/relife_offer_calls.h"
#include "game/shell/modal_layer.h"
#include "game/shell/rewarded_video.h"
#include "game/shop/coin_shop_calls.h"

namespace engine {
class Label;
class Menu;
}  // namespace engine

// Price and moves of a coin continue by the continue of the level (1..5, later ones as 5).
int RelifePrice(int relifeNum);
// The moves a coin continue grants: 5 on the first and second continue, 8 from the third on; on
// the first, 8 more for every failed try of the newest level past the difficulty step, at most 33.
int RelifeMoves(int relifeNum, int dynamicDifficult, int difficultyStep);
// 3 below level 60, 4 up to 99, 5 from 100 on (by the newest level).
int RelifeDifficultyStep(int newestLevel);
inline constexpr int kRelifeMovesCap = 33;
inline constexpr int kRelifeVideoMoves = 3;

class RelifeTimeLayer : public ModalDialog<BoardDialogCalls>,
                        public RewardedVideoAsker,
                        public RelifeOfferCalls,
                        public ZeltPassPackCalls,
                        public CoinShopCalls {
public:
    // Tags: the board on the layer (it carries the target box and the loss warning); the menu on
    // the board; the buttons in the menu.
    static constexpr int kBoardTag = 22;
    static constexpr int kMenuTag = 10;
    static constexpr int kCoinButtonTag = 1;
    static constexpr int kVideoButtonTag = 2;
    static constexpr int kCloseButtonTag = 3;
    static constexpr int kHideToggleTag = 5;
    static constexpr int kTargetBoxTag = ::kTargetBoxTag;
    static constexpr int kMoveNumberTag = 200;
    static constexpr int kZeltPassOfferTag = 222;
    static constexpr int kZeltPassButtonTag = 1;
    static constexpr int kSlideActionTag = 100;

    static RelifeTimeLayer* create(OpenerLink<BoardDialogCalls> board = {});
    bool init() override;
    // Leaving the scene sends the continue record, once per panel, whichever way it went.
    void onExit() override;

    // The hide toggle (touch ended only), the close button, the coin continue, the video.
    void CheckButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void ReturnToolCallBack(engine::Ref* sender);
    void NextSceneCallBack(engine::Ref* sender);
    void WatchVideoCallBack(engine::Ref* sender);

    void ShowRelifeNum(float dt);
    void RelifeGirlActionCall(float dt);
    void AddMoveFlyOverItself(engine::Node* node);
    void AmartureCallback(engine::Armature* armature, engine::MovementEventType type,
                          const std::string& name);

    // The coin total changed outside (coin shop, welcome pack): show it, redraw the board's counts.
    void SetCoinNewNum() override;
    // The season pass was activated: continue with the offered moves, no coins taken.
    void ZeltPassBuySuccessBack() override;
    void ShowZeltPassPack(float dt);
    void ZeltPassButtonCall(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void ShowBigWelcomePack(float dt);

    // The ends of every continue and every give-up sequence.
    void ContinueRemoveItself(engine::Node* node);
    void RemoveItself(engine::Node* node);
    void SimpleRemoveItself(engine::Node* node);

    // The target box on the board, and the first fields of the continue record (when the girl
    // plays); the loss warning after the first close on the newest level: its girl, its content.
    void StartShowTarget(float dt);
    void SetBillCountDataInit(float dt);
    void ShowDailyBg(float dt);
    void ShowDailyQuest(float dt);

    void VideoRewarded(VideoButton button) override;
    void VideoFailed(VideoButton button) override;

    // What the offer was built with and where it stands.
    int m_iMode = 1;
    int m_iHardLevel = 0;
    int m_iNewestLevel = 1;
    int m_iCurrentLevel = 0;
    int m_iLevelId = 0;
    int m_iRelifeNum = 1;
    int m_iFailType = 1;
    int m_iCoinNum = 0;
    int m_iMovesOffered = 5;
    int m_iDifficultyStep = 3;
    int m_iZeltPassState = -1;
    bool m_bTwoOptions = false;
    int m_iContinueWin = -1;
    int m_iStrawberryNum = 0;
    int m_iEventCycle = -1;
    int m_iLossForm = LossFormNone;

protected:
    RelifeTimeLayer() = default;

private:
    // The offer's board, the layer's child with its tag; null once it is gone.
    engine::Node* Board() const { return getChildByTag(kBoardTag); }

    enum class Paid { Nothing, Coins, Video, ZeltPass };

    void BuildOptions(float boardWidth);
    void NetworkCheck();
    void AddBonusMovesFlight(engine::Node* coinsOption, float boardWidth);
    // Starts the panel's way out: after `delay` it moves to `to`, then `done`. Every later press
    // of a button that pays or gives up does nothing.
    void LeaveBy(float delay, const engine::Vec2& to, bool moveBy, Paid paid, bool giveUp);

    engine::Size m_VisibleSize;
    int m_iFitX = 0;
    int m_iFitY = 0;
    Paid m_Paid = Paid::Nothing;
    bool m_bLeaving = false;
    bool m_bRecordSent = false;
    engine::WeakRef<engine::Label> m_pCoinLabel;
    engine::WeakRef<engine::Label> m_pMovesLabel;
    engine::WeakRef<engine::Node> m_pMovesBack;
    engine::WeakRef<engine::Armature> m_pHideArmature;
    engine::WeakRef<engine::Armature> m_pGirl;
};
