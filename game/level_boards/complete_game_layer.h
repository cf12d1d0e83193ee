#pragma once
// The end board after a won level: it records the result (stars, the next level, statistics,
// daily-quest counts, challenge progress), shows the stars, the level number, the coin total and
// the coins earned, pays the reward out (Next: a first part and the rest as flying coins; Close:
// all at once), offers the double-coins and free-coins videos, the interstitial with the
// ad-removal offer and the order shop, asks for a rating on some levels, and then leads on to
// the next level (in challenge mode to the challenge map) or back to the map. It stays until its
// scene is replaced.
#include <string>
#include <vector>

#include "engine/armature/armature.h"
#include "engine/base/geometry.h"
#include "game/level_boards/end_board_calls.h"
#include "game/shell/level_data.h"
#include "game/shell/modal_layer.h"
#include "game/shell/rewarded_video.h"
#include "game/shell/screen_create.h"

namespace engine {
class Label;
class Menu;
class MenuItemImage;
}  // namespace engine

class CompleteGameLayer : public ModalLayer, public EndBoardCalls, public RewardedVideoAsker {
public:
    // Tags on the end board: the backdrop, the board, the free-coins board and its menu, the
    // dialogs over it, the strawberry-feast reward, the order-shop hint's cover, guide and menu.
    static constexpr int kBackdropTag = 1;
    static constexpr int kBoardTag = 10;
    static constexpr int kFreeCoinsBoardTag = 777;
    static constexpr int kFreeCoinsMenuTag = 778;
    static constexpr int kFreeCoinsButtonTag = 1;
    static constexpr int kDialogTag = 800;
    static constexpr int kStrawberryRewardTag = 666;
    static constexpr int kHintCoverTag = 112;
    static constexpr int kHintGuideTag = 113;
    static constexpr int kHintMenuTag = 114;
    static constexpr int kHintButtonTag = 1;
    // On the board: the menu, the flower back (challenge mode) with its flowers 1..3.
    static constexpr int kMenuTag = 20;
    static constexpr int kFlowerBackTag = 45;
    // In the menu: the double-coins button (2 when offered, 666 when not) and the others.
    static constexpr int kDoubleCoinsTag = 2;
    static constexpr int kDoubleCoinsHiddenTag = 666;
    static constexpr int kCloseTag = 3;
    static constexpr int kNextTag = 4;
    static constexpr int kOrderShopTag = 5;
    static constexpr int kRemoveAdsTag = 6;
    // On the order-shop button: its badge of servable orders.
    static constexpr int kOrderBadgeTag = 22;

    GAME_CREATE_FUNC(CompleteGameLayer)
    bool init() override;
    // Leaving the scene sends the level record of the won level and saves the progress online.
    void onExit() override;

    // The star display.
    void ShowStarSchedule(float dt);
    void ShowStarShin1(float dt);
    void ShowStarShin2(float dt);
    void ShowStarShin3(float dt);
    void ShowShinPic(engine::Vec2 position, int star);
    void ShowHuiStarPic();
    // The coin panel, the order-shop materials and the coin quest (0.7 s after building).
    void ShowCompleteNum(float dt);
    // The rate prompt's timer and the reveal of the way-on buttons.
    void ShowPingjia(float dt);
    // Next and its hand-over; the in-place hand-over of quick presses; Close.
    void NextSceneCallBack(engine::Ref* sender);
    void NextLevelCallBack(float dt);
    void NextReplaceScene(float dt);
    void ReturnToolCallBack(engine::Ref* sender);
    void UpdateLifeNum(int lives, int seconds);
    void RemoveItSelf(engine::Node* node);
    void RemoveItself(engine::Node* node);
    void ArmatureEndCallback(engine::Armature* armature, engine::MovementEventType type,
                             const std::string& name);

    // Coins: their flight to the total, the refresh of the total, the reward label.
    void SetCoinFlyNum(int value, int amount, int kind);
    void CoinFlyOverCall(engine::Node* coin);
    void FirstCoinFlyOverCall(engine::Node* coin);
    void CoinSoundCall(float dt);
    void SetCoinNewNum() override;
    void ShowRewardUpdate(int delta);
    // The videos: the press, the prize.
    void ShowVideoAD(engine::Ref* sender);
    void VideoRewarded(VideoButton button) override;
    // The interstitial and the ad-removal dialog, the pulses of the buttons.
    void ShowStarAds(float dt);
    void AdsRemoveShow(float dt);
    void VipButtonCall(engine::Ref* sender);
    void SuperValuePackShow(float dt);
    void ButtonActionRepeat(engine::Node* node);
    // The order shop, its badge and its first-time hint.
    void BillShopCall(engine::Ref* sender);
    void BillShopCheckNum() override;
    void BillTipShow(float dt);
    // The rate prompt.
    void RateStarShow(float dt);

    // Rewards and daily missions, challenge gifts and the cake box: filled in by the rewards
    // rules. Runs where the board records the daily missions (both modes).
    void InitRewardsAndMissions();
    // Strawberry-feast and season-pass progress: filled in by the event-progress rules. Runs
    // once the board and the coin total stand.
    void InitEventProgress();
    // The win-streak and level-event badges with their tick: filled in by the event-badge rules.
    // Runs as the last step of building, before the free-coins offer.
    void InitEventBadges();
    // The season-pass stars fly from the reveal when the season-pass value is 0 or more; filled
    // in by the event-progress rules, which reveal the way-on buttons as their coins land.
    void ShowZeltPassStarFly(int stars);
    // Whether a full cake stage holds the board for the cake box (Next's hand-over and Close);
    // filled in by the rewards rules, which then show the box.
    bool CakeBoxHoldsBoard();

    // Next and the double-coins button grow in (the reveal after the stars).
    void RevealWayOnButtons();
    // Credits at once every coin still in flight (before the board hands over).
    void FinishCoinFlights();

    // What the board was built with.
    engine::Size m_VisibleSize;
    int m_iSizeFitX = 0;
    int m_iSizeFitY = 0;
    int m_iMode = 1;
    int m_iHardLevel = 0;
    int m_iCurrentLevel = 0;
    int m_iNewestLevel = 1;
    int m_iFlowers = 0;
    int m_iStarNum = 0;
    float m_fCharacterY = 350;
    LevelData m_LevelRecord;
    bool m_bNewestWon = false;
    int m_iSavedDifficulty = 0;
    int m_iZeltPassValue = 0;
    int m_iTotalCoin = 0;
    int m_iRewardShown = 0;
    int m_iDoubleDivisor = 3;
    // Where Next and Close stand.
    int m_iPressCount = 0;
    int m_iFirstPart = 0;
    int m_iVideoKind = 0;
    bool m_bTripled = false;
    bool m_bHandedOver = false;
    // The coin flight under way.
    int m_iCoinsInFlight = 0;
    int m_iCoinsLanded = 0;

    engine::Node* Board() const { return m_pBoard; }
    engine::Menu* GetMenu() const { return m_pMenu; }
    engine::MenuItemImage* NextItem() const { return m_pNextItem; }
    engine::MenuItemImage* DoubleCoinsItem() const { return m_pDoubleItem; }
    engine::MenuItemImage* RemoveAdsItem() const { return m_pRemoveAdsItem; }
    engine::MenuItemImage* OrderShopItem() const { return m_pOrderShopItem; }
    engine::MenuItemImage* FreeCoinsItem() const { return m_pFreeCoinsItem; }
    engine::Label* CoinTotalLabel() const { return m_pCoinLabel; }
    engine::Label* RewardLabel() const { return m_pRewardLabel; }
    // Whether the double-coins button is offered (tag 2).
    bool DoubleCoinsOffered() const;

protected:
    CompleteGameLayer() = default;

private:
    struct FlyingCoin {
        engine::WeakRef<engine::Node> node;
        int credit = 0;     // coins it brings when it lands
        int labelDrop = 0;  // what it takes off the reward label
    };

    void BuildButtons();
    void AddFreeCoinsOffer();
    void AddChallengeFlowers();
    void AddMaterialRow();
    void StarAt(int star);
    void LandCoin(engine::Node* coin, bool first);
    void HandOverToMap();
    void GrantChallengeMaterials();
    // A dialog over the board (tag 800) or the strawberry-feast reward is up.
    bool DialogUp() const;

    engine::Vec2 m_StarPos[3];
    std::vector<FlyingCoin> m_vFlyingCoins;
    engine::WeakRef<engine::Node> m_pBoard;
    engine::WeakRef<engine::Menu> m_pMenu;
    engine::WeakRef<engine::MenuItemImage> m_pCloseItem;
    engine::WeakRef<engine::MenuItemImage> m_pNextItem;
    engine::WeakRef<engine::MenuItemImage> m_pDoubleItem;
    engine::WeakRef<engine::MenuItemImage> m_pRemoveAdsItem;
    engine::WeakRef<engine::MenuItemImage> m_pOrderShopItem;
    engine::WeakRef<engine::MenuItemImage> m_pFreeCoinsItem;
    engine::WeakRef<engine::Label> m_pCoinLabel;
    engine::WeakRef<engine::Label> m_pRewardLabel;
};
