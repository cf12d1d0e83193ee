#pragma once
// The game's one state object. Every screen reads and writes the player's progress through it
// and hands values to the next screen through it. Saved fields live in the key-value store under
// fixed keys (the table in global_data_keys.h); each setter writes its key the moment it runs, so
// there is no save step.
//
// Indexed accessors check their index: an index outside the family's range reads as the key's
// default and writes nothing (one log line), so a corrupt stored value used as an index can never
// reach past an array.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "game/shell/level_data.h"

namespace engine {
class HttpClient;
struct HttpResponse;
}  // namespace engine

// A row of the table of saved keys (game/shell/global_data_keys.h), named by its key text.
enum class SavedKeyRow : std::size_t {};
enum class KeyLoad : int;

class GlobalData : public engine::Ref {
public:
    static GlobalData* instance();
    // Tests only: drops the object so that the next instance() is a fresh one; with freshStore
    // the process store also becomes an empty in-memory one (else it is kept, as for a restart).
    static void ResetForTests(bool freshStore = true);

    ~GlobalData() override;

    // --- Loading --------------------------------------------------------------------------
    void LoadPlayerData();
    // Whether the once-per-process part of LoadPlayerData has run.
    bool IsPlayerDataLoaded() const { return m_bPlayerDataLoaded; }
    // Pieces between separators, an empty one where two meet; the rest after the last one only
    // when it is not empty.
    static void SeperateStringArr(const std::string& text, std::vector<std::string>& pieces, char separator);
    // Appends the decimal value of every comma-separated piece (atoi rules) to `values`.
    static void TransferStringToIntArr(const std::string& text, std::vector<int>& values);
    // "PositionList" for a non-zero selector, "PageButtonNum" for 0.
    std::vector<int> GetLevelChoosePosition(int selector) const;
    void InitFoodBillPlist();

    // --- Layout ---------------------------------------------------------------------------
    void SetFrameSize(int width, int height);
    float GetScaleFit() const;
    void SetSizeFit(int x, int y);
    int GetSizeFit(int axis) const;

    // --- Settings and account -------------------------------------------------------------
    bool GetBacakMusicFlagOfGame() const { return m_BackMusicFlag; }
    void SetBackMusicFlag(bool on);
    bool GetSoundFlagOfGame() const { return m_isSound; }
    void SetSoundFlagOfGame(bool on);
    int GetGameShake() const { return m_iGameShake; }
    void SetGameShake(int value);
    int getUserLanguage() const { return m_iUserLanguage; }
    void setUserLanguage(int value);
    int getIsRate() const;
    void SeRateFlag(int ignored);
    int GetPlayerID() const { return m_iPlayerId; }
    void SetPlayerID(int id);
    void SetGameRecord(int delta);
    int GetChooseLayerY() const { return m_iChooseLayerY; }
    void SetChooseLayerY(int y);
    int GetPlayerRecord() const { return m_TopLevel1; }
    // The cloud copy of the progress: 0 fetches it (and merges the reply), any other value
    // uploads the local progress; nothing is sent without a player id.
    void UpdatePlayerIdData(int direction);
    // The fetch's reply: merged into the saved state by bounds that never lower level or coins.
    void GetPlayerRecordResult(engine::HttpClient* client, const engine::HttpResponse* response);
    // The upload's reply: read and dropped.
    void UploadPlayerRecordResult(engine::HttpClient* client, const engine::HttpResponse* response);
    // After the account server confirmed a deletion: every saved key removed, the state in
    // memory read again from the empty store (so no old value is written back later), then
    // level 1, map scroll 0 and no player id.
    void WipeSavedState();
    // A fetched booster count is taken only within 0..this.
    static constexpr int kCloudBoosterMax = 9999;

    // --- Purse, lives and boosters --------------------------------------------------------
    int getTotalCoin() const { return m_iQianBi; }
    void setTotalCoin(int delta);
    int getSafeCoin() const { return m_iSafeCoin; }
    void setSafeCoin(int delta);
    int getLifeNum() const { return m_iLifeNum; }
    void setLifeNum(int lives);
    int getLifeMax() const { return m_iLifeMax; }
    void setLifeMax(int max);
    int getLifeBoxNum() const { return m_iLifeBoxNum; }
    void setLifeBoxNum(int count);
    int getToolNum(int type) const;
    void setToolNum(int type, int count);
    int getSpecialToolNum(int index) const;
    void setSpecialToolNum(int index, int count);

    // --- Level progress and the level in play ---------------------------------------------
    void SetModeOfGame(int mode) { m_iModeOfGame = mode; }
    int GetModeOfCurrent() const { return m_iModeOfGame; }
    void setCurrentLevel(int index) { m_iCurrentLevel = index; }
    int GetCurrentLevel() const { return m_iCurrentLevel; }
    void setHardLevel(int hard) { m_iHardLevel = hard; }
    int getHardLevel() const { return m_iHardLevel; }
    void setCurrentLevelData(const LevelData& data) { m_CurrentLevelData = data; }
    LevelData GetCurrentLevelData() const { return m_CurrentLevelData; }
    void SetStarOfLevel(int stars) { m_iStarOfLevel = stars; }
    int GetStarOfLevel() const { return m_iStarOfLevel; }
    void SetLimitMoves(int moves) { m_iLimitMoves = moves; }
    int GetLimitMoves() const { return m_iLimitMoves; }
    void SetFailType(int type) { m_iFailType = type; }
    int GetFailType() const { return m_iFailType; }
    void SetPlayChance(int chance);
    int GetChance() const { return m_iChance; }
    void SetRelifeFlag(bool flag) { m_bRelifeFlag = flag; }
    bool GetRelifeFlag() const { return m_bRelifeFlag; }
    void setRelifeTime(int count) { m_iRelifeTime = count; }
    int getRelifeTime() const { return m_iRelifeTime; }
    void SetRewardNum(int count) { m_iRewardNum = count; }
    int GetRewardNum() const { return m_iRewardNum; }
    void setLevelRewardCoin(int coins) { m_iLevelRewardCoin = coins; }
    int getLevelRewardCoin() const { return m_iLevelRewardCoin; }
    void setTargetNumArr(int index, int count);
    int getTargetNumArr(int index) const;
    void setLevelBeginReward(int index, int flag);
    int getLevelBeginReward(int index) const;
    void SetWatchVideoNum(int delta);
    int GetWatchVideoNum() const { return m_iWatchVideoNum; }
    void SetNetNum(int delta);
    int GetNetNum() const { return m_iNetNum; }
    void InitLevelToolUsed();
    void SetLevelToolUsed(int type);
    int GetLevelToolUsed(int type) const;

    void SetLevelStar(int stars);
    int GetCurrentGroupStars() const { return m_iCurrentGroupStars; }
    int GetChallengeGroupStars() const { return m_iChallengeGroupStars; }
    void SetLevelScore(int score);
    int GetLevelScore() const { return m_iLevelScore; }
    int GetLevelRecordScore() const;
    void SetLevelCurrentNum(int delta);
    void SetLevelOfCurrent(int level);
    int GetLevelOfCurrent() const { return m_iLevelOfCurrent; }
    int getDynamicDifficult() const { return m_DynamicTime; }
    void setDynamicDifficult(int value);
    int getDailyLevelQuest(int index) const;
    void setDailyLevelQuest(int index, int value);
    int GetLevelCountResult(int slot) const;
    void SetLevelCountResult(int slot, int value);
    // The statistics counters that the order shop, the stuck offer and the continue offer share
    // (slots 0..17); in memory only, cleared by the loading.
    static constexpr int kBillCountSlots = 18;
    int GetBillCountResult(int slot) const;
    void SetBillCountResult(int slot, int value);
    // Hands a statistics document to the Java side and sets back what it sent. Kind 1 is the
    // level record (slots 0..22 in normal mode, 0..23 in challenge mode, sent under the mode's
    // kind); the shared counters go as kind 3 (order shop: 0..13, counter 13 set to the visit's
    // level first, and the store flushed after), 5 (missions: 0..1), 6 (stuck offer) and 7
    // (welcome pack), both 0..13, and 8 (continue offer: 0..17). Other kinds send nothing. What
    // is sent is set back to 0, also when the Java side has no method to take it.
    void SendLevelCountResult(int kind);
    // The purchase document of a grant (kind 4): where it was bought (the window type's label),
    // the product's label and price tier, and the player's coins, lives and boosters; `inShop`
    // is 1 when the coin shop sold it. Changes no state.
    void SendIapResult(int windowType, int product, int inShop);

    // --- Route codes ----------------------------------------------------------------------
    void setWindowType(int type) { m_iWindowType = type; }
    int getWindowType() const { return m_iWindowType; }
    void setBuyType(int type) { m_iBuyType = type; }
    int getBuyType() const { return m_iBuyType; }
    void SetGiftType(int type) { m_iGiftType = type; }
    int GetGiftType() const { return m_iGiftType; }
    void setDoubleCoin(int coins) { m_iDoubleCoin = coins; }
    int getDoubleCoin() const { return m_iDoubleCoin; }
    void setDoubleType(int type) { m_iDoubleType = type; }
    int getDoubleType() const { return m_iDoubleType; }

    // --- Clock records and the ads state --------------------------------------------------
    void setTimeRecord(int month, int day);
    int GetTimeRecordMonth();
    int GetTimeRecordDay();
    int GetTheDayReward();
    void setTheDayReward(int day);
    void setTimeRecord(unsigned int time);
    unsigned int getTimeRecord() const { return m_uTimeRecord; }
    // The unlimited-lives window reads as start 0 and length 0 while no window runs (no length,
    // or its length has passed), so a grant made then starts its window at the time of the grant.
    // A new start while no window runs also drops the length left from the old one, so a grant
    // stores the start before the length.
    void setLifeInfiniteRecord(unsigned int time);
    unsigned int getLifeInfiniteRecord() const;
    void setLifeLimitTime(unsigned int seconds);
    unsigned int getLifeLimitTime() const;
    void setSpecialToolLimit(int index, int field, unsigned int value);
    unsigned int getSpecialToolLimit(int index, int field) const;
    void setSecialOfferTimeRecord(int index, unsigned int time);
    unsigned int getSecialOfferTimeRecord(int index) const;
    void setOverTimeRecord(int index, unsigned int time);
    unsigned int getOverTimeRecord(int index) const;
    void setCinemaOverTime(int index, int time);
    int getCinemaOverTime(int index) const;
    int getAdShow();
    void setAdShow(int state);
    void setAdsLimit(unsigned int seconds);
    unsigned int getAdsLimit() const { return m_uAdsLimit; }
    void setAdsTimeRecord(unsigned int time);
    unsigned int getAdsTimeRecord() const { return m_uAdsTimeRecord; }
    void setSplashTimeRecord(unsigned int time) { m_uSplashTimeRecord = time; }
    unsigned int getSplashTimeRecord() const { return m_uSplashTimeRecord; }

    // --- Offers, pop-ups and daily rewards ------------------------------------------------
    int getOfferNum() const { return m_iOfferNum; }
    void setOfferNum(int value);
    int getSecialOfferType(int index) const;
    void setSecialOfferType(int index, int state);
    int GetFirstGouMai(int index) const;
    void setFirstGouMai(int index, int state);
    int getWelcomePackFlag() const { return m_WelcomePack; }
    void setWelcomePackFlag(int state);
    int GetDailyPackType() const { return m_iDailyPackType; }
    void setDailyPackType(int type);
    int getGiftPackShow() const { return m_iDALIBAOXIANSHI; }
    int getVipData(int index) const;
    void setVipData(int index, int value);
    int getLuckyWheelFree() const { return m_iLWMianFei; }
    void setLuckyWheelNum(int count);
    void setLuckyWheelFree(int delta);
    int getLuckyWheelRotateTime() const { return m_iLWXUANCHUANCISHU; }
    void setLuckyWheelRotateTime(int count);
    int getVideoNum(int kind) const;
    void setVideoNum(int kind, int count);
    int getLifeVideoRecord() const { return m_iLifeVideoRecord; }
    void setLifeVideoRecord(int count);
    int getLifeVideoTotal() const { return m_iLifeVideoTotal; }
    int getDailyMissonType(int mission, int field) const;
    void setDailyMissonType(int mission, int field, int value);
    int getDailyMissonTotal();
    int getMissonGiftData(int index) const;
    void setMissonGiftData(int index, int value);
    int getCinemaData(int slot, int field) const;
    void setCinemaData(int slot, int field, int value);
    void FreshCinemaData();
    int getNotTouchScreen() const { return m_iNotTouchScreen; }

    // --- Events, challenge and season pass ------------------------------------------------
    int GetContinueWin() const { return m_ContinueWin; }
    void SetContinueWin(int value);
    int GetContinueLevel() const { return m_ContinueLevel; }
    void SetContinueLevel(int value);
    int GetContinueLevelNum() const { return m_ContinueLevelNum; }
    void SetContinueLevelNum(int delta);
    int GetChallengeLevel(int index) const;
    void SetChallengeLevel(int index, int value);
    int GetChallengeLevelData(int slot) const;
    // The level number a challenge level reports to the statistics: the drawn number of its slot
    // for the twelve slots of a run; a level past them (the host plays every entry of the
    // challenge list) reports its own index.
    int GetChallengeReportLevel(int level) const;
    void SetChallengeLevelData(int unused1, int unused2);
    int getChallengCiShu() const { return m_iChallengCiShu; }
    void setChallengCiShu(int value);
    int getZeltPassData(int index) const;
    void setZeltPassData(int index, int value);
    int getZeltPassReward(int track, int slot) const;
    void setZeltPassReward(int track, int slot, int value);
    void getZeltPassAllReward();
    // Timed goods: unlimited lives for N s (a new window only when the stored one is not
    // longer; true when it was set), and a pre-level booster unlimited for N s (a new window
    // that replaces any).
    bool GrantUnlimitedLives(unsigned int seconds);
    void GrantSpecialToolWindow(int index, unsigned int seconds);

    // --- Order-shop family (its operations come with the order shop) ----------------------
    int getOrderTipShow() const { return m_iOrderTipShow; }
    void setOrderTipShow(int value);
    int getFoodBillData(int slot, int field) const;
    int getBillCreateTime(int slot, int field) const;
    // A slot's timer (field 0 express start, 1 wait start, 2 wait length); saved and flushed.
    void setBillCreateTime(int slot, int field, int value);
    // The shop's day record: index 0 is the new-day mark (set to the value), index 1 the count of
    // roll-overs (the value is added). Saved without a flush.
    int GetBillDailyRecord(int index) const;
    void SetBillDailyRecord(int index, int value);
    // Marks a new order-shop day: the shown slots' express start becomes now and the new-day mark
    // 1, so the shop rolls its day over when it next opens. The day check and the daily bonus
    // both call it on a new calendar day.
    void MarkNewBillDay();
    int getMaterialNum(int slot) const;
    // Adds delta to the stock of a material (0-based), kept within 0..20; saved without a flush.
    void setMaterialChange(int slot, int delta);
    int getFoodTotalData(int dish) const;
    // The ten recipe lists of drinks for kind 1, of desserts for any other kind.
    std::vector<std::vector<int>> getFoodDataVec(int kind) const;
    // 1 when dish `dish` (drinks 1..10, desserts 21..30) can be made now: the newest level has
    // reached its unlock level and every material of its recipe is in stock in the amount it
    // needs; else 0 (also for any other id, and for a recipe too short to hold its unlock level).
    int IsFoodReady(int dish) const;
    // An order field (0 customer, 1..3 dishes, 6 gift flag); saved without a flush.
    void setFoodBillData(int slot, int field, int value);
    // Adds change to the stock of a dish, kept at 0 or above; saved and flushed.
    void setFoodTotalData(int dish, int change);
    // Orders drawn since the first start; only the order generator reads it.
    void setBillCountChange(int change);
    // In memory only: the dish an order lacks in each place 1..3, for the missing-food notice,
    // and the slot whose order dialog is open.
    int getFoodLackNum(int place) const;
    void setFoodLackNum(int place, int dish);
    int getOrderChooseNum() const { return m_iOrderChooseNum; }
    void setOrderChooseNum(int slot);
    // How many of the ten dishes of a kind (1 drinks, any other value desserts) can be made now.
    int getFoodReadyNum(int kind) const;
    // Orders served on the current order-shop day; a reset adds the negated value. Not flushed.
    int getBillCountTotal() const { return m_BillCountTotal; }
    void setBillCountTotal(int delta);
    // The daily statistics by row and field (game/shell/bill_daily_stats.h). A value other than 0
    // sets the field; else the increment is added, to today's row also in the all-time row.
    int GetBillDailyDataRecord(int row, int field) const;
    void SetBillDailyDataRecord(int row, int field, int value, int increment);
    // The day's roll-over: today's score and rate, the best score, then yesterday takes today.
    void SetBillDailyDataClear();
    // Draws the next order into a slot (customer and dishes; not the gift flag, not the timers):
    // a scripted one while the recipe file has one left, else one from the newest level's pools.
    // The caller has counted the order with the order counter first.
    void ReadFoodBillPlist(int slot);

    // The state under the members' names, as one JSON object. A member that only caches a value
    // its getter reads afresh at every use (the day record, the daily-mission count) shows what
    // that getter would answer now. Reading the state changes nothing.
    std::string DumpStateJson() const;

    // Season-pass reward of one level: kind and amount.
    struct ZeltReward {
        int kind;
        int amount;
    };
    // Claim states per track, by pass level 0..30; the bonus bank keeps its state in level 0
    // of the activated track.
    static constexpr int kZeltPassSlots = 31;
    static constexpr int kZeltPassTopLevel = 30;
    static constexpr int kZeltPassBonusBankCoins = 3000;
    // The pass board and the collect-all share these tables. Both run from the top level down:
    // entry i is the reward of level 30 - i (free track levels 0..30, activated track 1..30).
    static const std::array<ZeltReward, kZeltPassSlots>& ZeltPassFreeRewards();
    static const std::array<ZeltReward, kZeltPassSlots - 1>& ZeltPassActivatedRewards();
    // What a claim of a reward grants (kinds 1..8 at once; a box's kind grants its bundle), and
    // the bundles of the gift boxes (1..6 free, 10..15 activated; any other grants nothing).
    // True when they set a new window of unlimited lives.
    bool GrantZeltReward(int kind, int amount);
    bool GrantZeltBundle(int bundle);

private:
    GlobalData();

    // The table of saved keys binds its rows to the members below.
    friend struct GlobalDataKeys;

    // Writes the member and the key of a row (with its indices) at once, then flushes when the
    // row's setter rule says so. Put writes the same and leaves the flush to its caller, which
    // writes several keys first and flushes once. Indices without a key write nothing (one log
    // line).
    void Save(SavedKeyRow row, int value) { Write(row, 0, 0, value, true); }
    void Save(SavedKeyRow row, int i, int value) { Write(row, i, 0, value, true); }
    void Save(SavedKeyRow row, int i, int j, int value) { Write(row, i, j, value, true); }
    void Put(SavedKeyRow row, int value) { Write(row, 0, 0, value, false); }
    void Put(SavedKeyRow row, int i, int value) { Write(row, i, 0, value, false); }
    void Put(SavedKeyRow row, int i, int j, int value) { Write(row, i, j, value, false); }
    void Write(SavedKeyRow row, int i, int j, int value, bool flushByRule);
    // The value the store holds under a row's key, or the row's default when it holds none.
    static int Stored(SavedKeyRow row, int i = 0, int j = 0);
    // Reads every key of the rows loaded at that moment into their members.
    void LoadKeys(KeyLoad when);
    void SeedDailyMissions();
    // The number of daily missions the newest level opens.
    int DailyMissonTotalNow() const;
    void SeedFirstOrders();

    // Layout
    float m_fFrameSize[2] = {};
    int m_iSizeFit[2] = {};

    // Settings and account
    bool m_BackMusicFlag = false;
    bool m_isSound = false;
    int m_iGameShake = 0;
    int m_iUserLanguage = 0;
    int m_GivenStar = 0;
    int m_iPlayerId = 0;
    int m_iGetRecordTime = 0;
    int m_iChooseLayerY = 0;

    // Purse, lives and boosters
    int m_iQianBi = 0;
    int m_iSafeCoin = 0;
    int m_iLifeNum = 0;
    int m_iLifeMax = 0;
    int m_iLifeBoxNum = 0;
    int m_iToolNum[4] = {};  // indexed by ToolType 1..3; entry 0 unused
    int m_iSpecialToolNum[3] = {};

    // Level progress
    int m_iLevelOfCurrent = 0;
    int m_iCurrentGroupStars = 0;
    int m_iChallengeGroupStars = 0;
    int m_TopLevel1 = 0;
    int m_DynamicTime = 0;
    int m_iDailyLevelQuest[46] = {};

    // Clock records and ads state
    unsigned int m_uTimeRecord = 0;
    unsigned int m_uLifeInfiniteRecord = 0;
    unsigned int m_uLifeLimitTime = 0;
    unsigned int m_uSpecialToolLimit[3][2] = {};
    unsigned int m_uSecialOfferTimeRecord[5] = {};
    unsigned int m_uOverTimeRecord[4] = {};
    int m_iRecordMonth = 0;
    int m_iRecordDay = 0;
    int m_iDayReward = 0;
    int m_iShowGuangGao = 0;
    unsigned int m_uAdsLimit = 0;
    unsigned int m_uAdsTimeRecord = 0;

    // Offers, pop-ups and daily rewards
    int m_iOfferNum = 0;
    int m_iSecialOfferType[6] = {};  // indexed by offer 1..5; entry 0 unused
    int m_iFirstGouMai[5] = {};
    int m_WelcomePack = 0;
    int m_iDailyPackType = 0;
    int m_iDALIBAOXIANSHI = 0;
    int m_iVipData[6] = {};
    int m_iLWMianFei = 0;
    int m_iLWXUANCHUANCISHU = 0;
    int m_iVideoNum[2] = {};
    int m_iLifeVideoRecord = 0;
    int m_iLifeVideoTotal = 0;
    int m_iDailyMissonType[5][6] = {};
    int m_iMissonGiftData[3] = {};
    int m_iCinemaData[9][2] = {};

    // Events, challenge and season pass
    int m_ContinueWin = 0;
    int m_ContinueLevel = 0;
    int m_ContinueLevelNum = 0;
    int m_iChallengeLevel[7] = {};
    int m_iChallengeLevelData[12] = {};
    int m_iChallengCiShu = 0;
    int m_iZeltPassData[3] = {};
    int m_iZeltPassReward[2][31] = {};

    // Order-shop family
    int m_iFoodBillData[4][8] = {};
    int m_iBillCreateTime[4][3] = {};
    int m_iMaterialNum[13] = {};
    int m_iFoodTotalData[40] = {};
    int m_BillCount = 0;
    int m_BillCountTotal = 0;
    int m_iOrderTipShow = 0;
    int m_iBillDailyRecord[2] = {};
    int m_iBillDailyDataRecord[3][11] = {};
    std::array<std::vector<int>, 10> m_vDrinkingList;
    std::array<std::vector<int>, 10> m_vCakeList;
    int m_iFoodLackNum[4] = {};  // indexed by the order place 1..3; entry 0 unused
    int m_iOrderChooseNum = 0;

    // The level in play (in memory)
    int m_iModeOfGame = 0;
    int m_iCurrentLevel = 0;
    int m_iHardLevel = 0;
    LevelData m_CurrentLevelData;
    int m_iStarOfLevel = 0;
    int m_iLevelScore = 0;
    int m_iLimitMoves = 0;
    int m_iFailType = 0;
    int m_iChance = 0;
    bool m_bRelifeFlag = false;
    int m_iRelifeTime = 0;
    int m_iRewardNum = 0;
    int m_iLevelRewardCoin = 0;
    int m_iTargetNumArr[3] = {};
    int m_iLevelBeginReward[3] = {};
    int m_iWatchVideoNum = 0;
    int m_iNetNum = 0;
    int m_iLevelToolUsed[4] = {};  // indexed by ToolType 1..3; entry 0 unused

    // Route codes (in memory)
    int m_iWindowType = 0;
    int m_iBuyType = 0;
    int m_iGiftType = 0;
    int m_iDoubleCoin = 0;
    int m_iDoubleType = 0;

    // Clocks and other in-memory state
    unsigned int m_uSplashTimeRecord = 0;
    int m_iCinemaOverTime[4] = {};
    int m_iDailyMissonTotal = 0;
    std::vector<int> m_vPageButtonNum;
    std::vector<int> m_vPositionList;
    int m_iNotTouchScreen = 0;
    int m_iLevelCountResult[24] = {};
    int m_iBillCountResult[kBillCountSlots] = {};
    // The once-per-process part of the loading has run (also when a data file was missing).
    bool m_bPlayerDataLoaded = false;
};
