#pragma once
// The pre-level board (interim: its creation, its board picture with Play, Close and the booster
// row, the info board of an unlock gift; the level facts and the offers come with the level
// boards).
#include "engine/base/ref.h"
#include "game/board/board_dialog_calls.h"
#include "game/level_boards/begin_level_boosters.h"
#include "game/level_boards/special_tool_buy_calls.h"
#include "game/shell/modal_layer.h"
#include "game/shell/rewarded_video.h"

namespace engine {
class Label;
class Menu;
class MenuItemImage;
class Node;
class Sprite;
}  // namespace engine

class BeginLevelLayer : public ModalDialog<BoardDialogCalls>,
                        public SpecialToolBuyCalls,
                        public RewardedVideoAsker {
public:
    // Tags of the items in the board's menu (the boosters take 0..2).
    static constexpr int kPlayTag = 10;
    static constexpr int kCloseTag = 11;
    static constexpr int kVideoTag = 12;
    // Tags on the dialog and on the board picture.
    static constexpr int kBoardTag = 1;       // the board picture, on the dialog
    static constexpr int kMenuTag = 5;        // the menu, on the board picture
    static constexpr int kTutorialTag = 300;  // the booster tutorial overlay, on the dialog

    static BeginLevelLayer* create(OpenerLink<BoardDialogCalls> board = {});
    bool init() override;

    // Play (also called with no item by the booster video): the chosen boosters are charged, the
    // dialog goes and the board shows its target panel (the board's ShowTargetLayer).
    void SpecialToolCallBack(engine::Ref* sender);
    // Close: back to the map through the loading scene.
    void ReturnMenuCallBack(engine::Ref* sender);
    // After the coin total changed: the board redraws its booster badges.
    void SetCoinNewNum();
    // The info board (the unlock gift) closes through here; the buttons come when it has gone.
    void BonusCloseCallBack(engine::Ref* sender);
    void BonusRemoveItself(engine::Node* node);
    // The menu with Play, Close, the boosters and the video.
    void InitSpecialToolNum();

    engine::Menu* GetMenu() const;
    engine::Node* GetBoard() const;
    engine::Node* GetInfoBoard() const;

    // --- The pre-level boosters (begin_level_boosters.cpp) ---------------------------------
    // Lays the three booster items into the menu where the board puts them and sets up their
    // state; the menu lies on the board picture.
    void InitBoosterSlots();
    // While the board is built: the unlock gift of a first start of the newest level. True when
    // one is due; its board then comes after 1 s and the buttons wait until it is closed.
    bool TestUnlockGift();
    // After the unlock board closed and the buttons were built: the gift is added to the stock.
    void CreditUnlockGift();
    // Close: a gift not played with is taken back.
    void TakeBackUnlockGift();
    // Play: each chosen booster spends one of its stock (`byVideo`: the video's prize is free).
    void ChargeBoostersAtPlay(bool byVideo);
    // The video item, calling ShowVideoAD; null when its picture is missing.
    engine::MenuItemImage* CreateBoosterVideoItem();
    // Redraws booster j from the board's state and the stored window.
    void SpecialButtonFreshShow(int j);
    void TimeShowBoard(engine::Node* item, float x, float y, int j);
    // The minutes (0), ":" (1) and seconds (2) labels on booster j's time board, which the
    // per-second tick writes; null while no window runs.
    engine::Label* BoosterClockLabel(int j, int which) const;
    // The booster shop's result: `delta` boosters added to the booster last tapped.
    void SpecialToolShowNum(int delta) override;
    // A booster button.
    void OpenToolCallBack(engine::Ref* sender);
    // The booster video's call-back and outcome.
    void ShowVideoAD(engine::Ref* sender);
    void VideoRewarded(VideoButton button) override;
    // One-shot: the unlock board, and the tutorial overlay over the gift's button.
    void ShowUnlockTool(float dt);
    void ShowTipBlack(float dt);
    const PreLevelBoosters& Boosters() const { return m_Boosters; }

protected:
    BeginLevelLayer() = default;

public:
    // Read when the dialog is built.
    int m_iGameMode = 0;
    int m_iWindowType = 0;
    int m_iCurrentLevel = 0;
    int m_iNewestLevel = 0;
    int m_iReportLevel = 0;
    float m_fWidth = 0;
    float m_fHeight = 0;
    int m_iHalfWidth = 0;
    int m_iUnlockGiftCode = 0;
    int m_iLastBooster = -1;

private:
    engine::WeakRef<engine::Sprite> m_pBoard;
    engine::WeakRef<engine::Menu> m_pMenu;
    engine::WeakRef<engine::MenuItemImage> m_pVideoItem;
    engine::WeakRef<engine::Sprite> m_pInfoBoard;
    int m_iLeaving = 0;  // Play or Close has acted; later presses do nothing
    bool m_bInfoClosing = false;
    PreLevelBoosters m_Boosters;
};
