#pragma once
// The display over the level map: the top row of lives, coins and stars, the two columns of
// feature buttons, the bottom board with the order shop, the challenge, the coin shop and the
// newest level, and the settings gear with its folding panel. It runs the life timer, the
// countdowns of the timed buttons and the free-coins video.
#include <array>

#include "engine/base/ref.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "game/map/map_display_calls.h"
#include "game/map/map_popups.h"
#include "game/shell/rewarded_video.h"
#include "game/shell/screen_create.h"
#include "game/shop/product_goods.h"

class LifeBuyLayer;

class ChooseLevelUpShow : public engine::Layer, public MapDisplayCalls, public RewardedVideoAsker,
                          public ProductGoodsDisplay {
public:
    GAME_CREATE_FUNC(ChooseLevelUpShow)
    ~ChooseLevelUpShow() override;
    bool init() override;
    void onExit() override;

    // ---- buttons
    void DailyIconCall(engine::Ref* sender);
    void BillShopCall(engine::Ref* sender);
    void LockMenuItemCall(engine::Ref* sender);
    void BoxBonusMenuCall(engine::Ref* sender);
    void GetLuckyWheelCall(engine::Ref* sender);
    void RemoveAdsCall(engine::Ref* sender);
    void GetGiftButtonCall(engine::Ref* sender);
    void SuperValuePackCall(engine::Ref* sender) override;
    void BuyCoinButtonCall(engine::Ref* sender);
    void CurrentLevelEnterCall(engine::Ref* sender);
    void GetCoinButtonCall(engine::Ref* sender);
    void LifeEnterCall(engine::Ref* sender);
    void LifeZeroEnterCall(engine::Ref* sender);
    void GetDailyMissionCall(engine::Ref* sender);
    void ShowSafeCoinback() override;
    void SettingMenuCall(engine::Ref* sender);
    void MenuShowOFF();
    void MusicButtonCallFor(engine::Ref* sender);
    void SoundButtonCallFor(engine::Ref* sender);
    void ExitToMainScreen(engine::Ref* sender);
    void PingjiaCallback(engine::Ref* sender);

    // ---- what pop-ups call back
    void ButtonShowMove() override;
    void SetCoinNewNum() override;
    void UpdateLifeNum(int lives) override;
    void SetCheckMenuNum() override;
    void SpeciaOfferCallBack(int product) override;
    void GiftRewardsCallBack(int kind) override;
    void StartScheduleCheck() override;
    // ---- the calendar day: the check 0.8 s after the schedules start, and the day's chain
    void DailyRewardCheck(float dt);
    void GetTimeDay();
    void GoToDailyMission() override;
    // The chain after the missions (step 1) or after the coin safe (step 2).
    void GoToTinyValuePack(int step) override;
    // The hint over the order shop: the screen darkened but for a hole around its button.
    void OrderTipShow();
    void SetCheckMenuNum2(float dt);

    // ---- clockwork
    void CheckLifeTime(float dt);
    // The lives dialog over the display, which the life timer keeps in step; null when none.
    LifeBuyLayer* LifeDialog() const;
    void CheckOfferTime(float dt);
    void CheckMenuItemTime(unsigned start, unsigned length, int slot);
    void ShowTimeOnMenuItem(engine::Node* button, int slot);
    void CloseMenuItemTime(unsigned end, int slot);
    void SetCoinFlyNum(int value, int total);
    void CoinFlyOverCall(engine::Node* sprite);
    void LifeRewardRemoveIt(engine::Node* node);
    void CheckTheWatchButton(float dt);
    void GetCoinContinuePlayGame() override;

    // ---- rewarded video
    void VideoRewarded(VideoButton button) override;

    // ---- read by tests and the host
    int LivesShown() const { return m_iLifeNum; }
    int CoinsShown() const { return m_iCoinNum; }
    int LifeCursor() const { return m_iMinuteCursor; }
    bool ColumnsOut() const { return m_bColumnsOut; }
    engine::Menu* MainMenu() const { return m_pMainMenu.get(); }
    engine::MenuItemImage* OrderShopButton() const { return m_pOrderShop.get(); }
    engine::Menu* SettingsMenu() const { return m_pSettingsMenu.get(); }
    engine::Label* LifeLabel() const { return m_pLifeLabel.get(); }
    engine::Label* MinutesLabel() const { return m_pMinutes.get(); }
    engine::Label* SecondsLabel() const { return m_pSeconds.get(); }
    engine::Label* HoursLabel() const { return m_pHours.get(); }
    engine::Label* CoinLabel() const { return m_pCoinLabel.get(); }
    engine::Node* LifePanel() const { return m_pLifePanel.get(); }
    unsigned SlotStart(int slot) const { return slot >= 0 && slot < 5 ? m_Slots[slot].start : 0; }
    unsigned SlotLength(int slot) const { return slot >= 0 && slot < 5 ? m_Slots[slot].length : 0; }
    int PendingLifeSeconds() const { return m_iPendingLife; }
    void SetPendingLifeSeconds(int seconds) { m_iPendingLife = seconds; }

    // Grants the goods of a product index on the map and shows the purchase-complete board.
    void SpeciaOfferCallBack(int product, int restore) override { SpeciaOfferGrant(this, product, restore); }

protected:
    ChooseLevelUpShow() = default;

private:
    struct Slot {
        unsigned start = 0;
        unsigned length = 0;
        engine::RefPtr<engine::Label> hours, colon1, minutes, colon2, seconds;
    };

    engine::MenuItemImage* AddButton(const char* normal, const char* pressed, int tag, void (ChooseLevelUpShow::*call)(engine::Ref*),
                                     engine::Vec2 at, float scale = 1, int z = 0);
    engine::Node* SideButton(int tag) const;
    void PlaceRight(engine::Node* button);
    void PlaceLeft(engine::Node* button);
    bool OpenPopup(MapPopup kind, bool slideColumns);
    void OpenFromButton(MapPopup kind);
    void VideoHintRule(int answer);
    void ShowLifeFull();
    void CheckTheRewardNum(float dt);
    void ApplyBuildRules(unsigned now);
    bool DayCheckBlocked() const;
    void SameDayPopups(unsigned now);
    bool OpenDayPopup(MapPopup kind, int windowType);
    engine::Label* TimeLabel(engine::Node* parent, const engine::Vec2& at, const char* text, float scale);

    float m_fWidth = 480, m_fHeight = 800;
    int m_iFitX = 0, m_iFitY = 0, m_iColumn = 45;
    float m_fYRight = 0, m_fYLeft = 0, m_fYBottom = 0, m_fYRow = 0;
    int m_iNewest = 1;
    int m_iLifeMax = 5;
    int m_iLifeNum = 0;
    int m_iCoinNum = 0;
    int m_iMinuteCursor = 30;
    unsigned m_uLifeLimit = 0;
    int m_iPendingLife = 0;
    int m_iContinueWin = -1;
    int m_iEventCycle = 0;
    int m_iWelcomeFlag = 0;
    int m_iOfferDays = 0;
    int m_iLevelEvent = -1;
    int m_iChallenge = -1;
    bool m_bOrderTip = false;
    bool m_bColumnsOut = false;
    int m_iFlights = 0, m_iLanded = 0;
    std::array<int, 5> m_FirstPopup{-1, -1, -1, -1, -1};
    std::array<Slot, 5> m_Slots;

    engine::RefPtr<engine::Node> m_pTopLayer;
    engine::RefPtr<engine::Menu> m_pMainMenu, m_pSettingsMenu, m_pGearMenu;
    engine::RefPtr<engine::Node> m_pBoard, m_pLifePanel, m_pLifeFull;
    engine::RefPtr<engine::Label> m_pLifeLabel, m_pHours, m_pColon1, m_pMinutes, m_pColon2, m_pSeconds;
    engine::RefPtr<engine::Label> m_pCoinLabel, m_pStarLabel;
    engine::RefPtr<engine::MenuItemImage> m_pSpecialOffer, m_pFreeCoins, m_pSweetCinema, m_pOrderShop;
    engine::RefPtr<engine::MenuItemImage> m_pMusicItem, m_pSoundItem, m_pBackItem, m_pRateItem;
};
