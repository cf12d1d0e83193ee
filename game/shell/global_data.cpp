// The state object itself, its store helpers, the loading of the saved state and the plain
// saved settings, purse and offer families.
#include "game/shell/global_data.h"

#include <cstdint>
#include <cstdlib>

#include "engine/assets/plist.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/value.h"
#include "engine/services/key_value_store.h"
#include "game/shell/global_data_internal.h"

using namespace engine;
using namespace global_data_detail;

namespace {

GlobalData* s_instance = nullptr;

int ReadInt(const char* key, int defaultValue) {
    return KeyValueStore::instance().getIntegerForKey(key, defaultValue);
}

// Reads a formatted key; a name that does not fit is logged by the formatter and reads as the
// default.
int ReadKey(const std::string& key, int defaultValue) {
    if (key.empty()) return defaultValue;
    return KeyValueStore::instance().getIntegerForKey(key.c_str(), defaultValue);
}

unsigned int ReadUnsigned(const char* key, unsigned int defaultValue) {
    return static_cast<unsigned int>(ReadInt(key, static_cast<int>(defaultValue)));
}

}  // namespace

GlobalData* GlobalData::instance() {
    // Created once and kept until the process ends: screens hold the pointer freely.
    if (!s_instance) {
        static const bool registered = [] {
            std::atexit([] {
                if (s_instance) s_instance->release();
                s_instance = nullptr;
            });
            return true;
        }();
        (void)registered;
        s_instance = new GlobalData();
    }
    return s_instance;
}

void GlobalData::ResetForTests(bool freshStore) {
    if (s_instance) s_instance->release();
    s_instance = nullptr;
    if (freshStore) KeyValueStore::instance().openInMemory();
}

GlobalData::GlobalData() = default;
GlobalData::~GlobalData() = default;

void GlobalData::StoreInt(const char* key, int value, bool flush) {
    KeyValueStore& store = KeyValueStore::instance();
    store.setIntegerForKey(key, value);
    if (flush) store.flush();
}

void GlobalData::StoreKey(const std::string& key, int value, bool flush) {
    if (key.empty()) return;  // the formatter has logged the name that did not fit
    StoreInt(key.c_str(), value, flush);
}

// --- Text lists ---------------------------------------------------------------------------

void GlobalData::SeperateStringArr(const std::string& text, std::vector<std::string>& pieces,
                                   char separator) {
    pieces.clear();
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type at = text.find(separator, start);
        if (at == std::string::npos) break;
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    if (start < text.size()) pieces.push_back(text.substr(start));
}

void GlobalData::TransferStringToIntArr(const std::string& text, std::vector<int>& values) {
    std::vector<std::string> pieces;
    SeperateStringArr(text, pieces, ',');
    for (const std::string& piece : pieces) {
        // strtol with a range clamp: atoi's rules without its undefined overflow.
        const long v = std::strtol(piece.c_str(), nullptr, 10);
        values.push_back(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v));
    }
}

std::vector<int> GlobalData::GetLevelChoosePosition(int selector) const {
    return selector != 0 ? m_vPositionList : m_vPageButtonNum;
}

// --- Loading ------------------------------------------------------------------------------

void GlobalData::LoadPlayerData() {
    m_BackMusicFlag = ReadInt("m_BackMusicFlag", 1) != 0;
    m_isSound = ReadInt("m_isSound", 1) != 0;
    m_iWatchVideoNum = 0;
    m_iNotTouchScreen = 0;
    m_iNetNum = 0;
    for (int& t : m_iCinemaOverTime) t = 0;

    // The rest runs once per process. The map layout list marks it as the game always did, and
    // a flag of our own keeps a missing layout file from running it twice (which would append
    // the recipes again).
    if (!m_vPageButtonNum.empty() || m_bPlayerDataLoaded) return;
    m_bPlayerDataLoaded = true;

    m_iChooseLayerY = ReadInt("ChooseLayerY", 0);
    m_iLevelOfCurrent = ReadInt("Mode1_Level", 1);
    m_iPlayerId = ReadInt("PlayerId", 0);
    m_iGetRecordTime = ReadInt("m_GetRecordTime1", 0);
    m_TopLevel1 = ReadInt("m_TopLevel1", 0);
    m_iUserLanguage = ReadInt("User_Language", 0);
    m_GivenStar = ReadInt("m_GivenStar", 0);
    m_iQianBi = ReadInt("m_iQianBi", 200);
    m_iSafeCoin = ReadInt("SafeCoin", 0);
    m_WelcomePack = ReadInt("m_WelcomePack", 1);
    m_iLifeMax = ReadInt("LifeMaxNum", 5);
    m_ContinueWin = ReadInt("m_ContinueWin", -1);
    m_ContinueLevel = ReadInt("m_ContinueLevel", -1);
    m_ContinueLevelNum = ReadInt("m_ContinueLevelNum", -1);
    m_iChallengeLevel[0] = ReadInt("m_iChallengeLevel_0", kChallengeLevelDefaults[0]);
    m_iGameShake = ReadInt("GameShake", 1);
    if (m_iQianBi < 0) m_iQianBi = 0;
    m_iShowGuangGao = ReadInt("m_iShowGuangGao", 1);
    m_iDALIBAOXIANSHI = ReadInt("m_iDALIBAOXIANSHI", 1);
    m_iLWMianFei = ReadInt("m_iLWMianFei", 3);
    m_iLWXUANCHUANCISHU = ReadInt("m_iLWXUANCHUANCISHU", 0);
    m_iLifeNum = ReadInt("YOUXI_SHENGMING", 5);
    m_uTimeRecord = ReadUnsigned("last_time", NowSeconds());
    m_uLifeInfiniteRecord = ReadUnsigned("LifeInfiniteTime", NowSeconds());
    m_iLifeBoxNum = ReadInt("YOUXI_SHENGMINGADD", 0);
    m_iLifeVideoRecord = ReadInt("SHENGMINGSHIPINGJiLu", 0);
    m_iLifeVideoTotal = ReadInt("SHENGMINGSHIPINGZongShu", 10);
    m_uAdsLimit = ReadUnsigned("AdsLimit_time", 0);
    m_uAdsTimeRecord = ReadUnsigned("AdsTimeRecord_time", 0);
    m_uLifeLimitTime = ReadUnsigned("LifeLimit_time", 0);
    m_iDailyPackType = ReadInt("DailyPackType", 1);
    m_DynamicTime = ReadInt("m_DynamicTime", 0);
    m_iVideoNum[0] = ReadInt("VideoLimit_0", kVideoNumDefaults[0]);
    m_iVideoNum[1] = ReadInt("VideoLimit_1", kVideoNumDefaults[1]);
    m_iOfferNum = ReadInt("SpecialOffer", 2);
    m_iChallengCiShu = ReadInt("ChallengCishu", 0);
    m_BillCount = ReadInt("m_BillCount", 0);
    m_BillCountTotal = ReadInt("m_BillCountTotal", 0);
    m_iOrderTipShow = ReadInt("m_iOrderTipShow", 1);
    m_iBillDailyRecord[0] = ReadInt("BillDailyRecord_0", 0);
    m_iBillDailyRecord[1] = ReadInt("BillDailyRecord_1", 0);

    const ValueMap layout = readPlistDictionary("Mode1_Level.plist");
    if (layout.empty()) log("GlobalData: the level map layout \"Mode1_Level.plist\" could not be read");
    TransferStringToIntArr(valueAt(layout, "PositionList").asString(), m_vPositionList);
    TransferStringToIntArr(valueAt(layout, "PageButtonNum").asString(), m_vPageButtonNum);

    if (ReadInt("DailyMissonType_0_2", 0) == 0) SeedDailyMissions();

    for (int i = 0; i < 3; ++i)
        m_iZeltPassData[i] = ReadKey(formatName64("ZeltPass_%d", i), kZeltPassDataDefaults[i]);
    for (int i = 1; i <= 3; ++i) m_iToolNum[i] = ReadKey(formatName64("TOOLNUM_%d", i), 0);
    for (int i = 0; i < 3; ++i) m_iSpecialToolNum[i] = ReadKey(formatName64("SpecialToolNum_%d", i), 0);
    for (int i = 0; i < 3; ++i)
        for (int f = 0; f < 2; ++f)
            m_uSpecialToolLimit[i][f] =
                static_cast<unsigned int>(ReadKey(formatName64("SpecialToolLimit_%d_%d", i, f), 0));
    for (int s = 0; s < 4; ++s)
        for (int f : {0, 1, 2, 3, 6})
            m_iFoodBillData[s][f] = ReadKey(formatName64("FoodBill_%d_%d", s, f), 0);
    for (int i = 0; i < 3; ++i) m_iMissonGiftData[i] = ReadKey(formatName64("MissonGift_%d", i), 0);
    for (int i = 0; i < 5; ++i)
        m_uSecialOfferTimeRecord[i] =
            static_cast<unsigned int>(ReadKey(formatName64("SpecialTimeRecord_%d", i), 0));
    for (int i = 0; i < 4; ++i)
        m_uOverTimeRecord[i] = static_cast<unsigned int>(ReadKey(formatName64("m_iOverTimeRecord_%d", i), 0));
    for (int s = 0; s < 4; ++s)
        for (int f = 0; f < 3; ++f)
            m_iBillCreateTime[s][f] = ReadKey(formatName64("m_BillTimeCreate_%d_%d", s, f), 0);
    for (int i = 0; i < 5; ++i) m_iFirstGouMai[i] = ReadKey(formatName64("FirstMenuPop_%d", i), -1);
    for (int i = 1; i <= 5; ++i) m_iSecialOfferType[i] = ReadKey(formatName64("SpecialOffer_%d", i), -1);
    for (int i = 1; i < 7; ++i)
        m_iChallengeLevel[i] = ReadKey(formatName64("m_iChallengeLevel_%d", i), kChallengeLevelDefaults[i]);
    for (int m = 0; m < 5; ++m)
        for (int f = 0; f < 6; ++f)
            m_iDailyMissonType[m][f] = ReadKey(formatName64("DailyMissonType_%d_%d", m, f), 0);

    if (m_iFoodBillData[0][0] == 0) SeedFirstOrders();
    InitFoodBillPlist();

    m_iFailType = 1;
    m_iGiftType = -1;
    m_iModeOfGame = 1;

    m_iCurrentGroupStars = ReadInt("Mode1_Stars", 0);
    m_iChallengeGroupStars = ReadInt("Mode2_Stars", 0);

    for (int i = 0; i < 6; ++i) m_iVipData[i] = ReadKey(formatName64("VipData_%d", i), 0);
    for (int i = 0; i < 12; ++i)
        m_iChallengeLevelData[i] = ReadKey(formatName64("m_iChallengeLevelData_%d", i), 0);
    if (m_iChallengeLevelData[0] == 0 && m_iChallengeLevelData[1] == 0) SetChallengeLevelData(0, 0);

    for (int i = 0; i < 13; ++i) m_iMaterialNum[i] = ReadKey(formatName64("FoodMaterail_%d", i), 0);
    for (int i = 0; i < 40; ++i) m_iFoodTotalData[i] = ReadKey(formatName64("FoodTotal_%d", i), 0);
    for (int i = 0; i < 46; ++i) m_iDailyLevelQuest[i] = ReadKey(formatName64("MISSION_QUEST_%d", i), 0);
    for (int t = 0; t < 2; ++t)
        for (int s = 0; s < kZeltPassSlots; ++s)
            m_iZeltPassReward[t][s] = ReadKey(formatName64("ZeltPassGetReward_%d_%d", t, s), 1);
    for (int d = 0; d < 3; ++d)
        for (int e = 0; e < 11; ++e)
            m_iBillDailyDataRecord[d][e] = ReadKey(formatName64("BillDailyRecordData_%d_%d", d, e), 0);
    for (int s = 0; s < 9; ++s) {
        m_iCinemaData[s][0] = ReadKey(formatName64("Cinema_%d_%d", s, 0), kCinemaPrizeDefaults[s]);
        m_iCinemaData[s][1] = ReadKey(formatName64("Cinema_%d_%d", s, 1), 0);
    }

    for (int& v : m_iLevelCountResult) v = 0;
    for (int i = 0; i < 16; ++i) m_iBillCountResult[i] = 0;
    m_iLimitMoves = -1;
    m_bRelifeFlag = true;
    InitLevelToolUsed();
}

void GlobalData::SeedDailyMissions() {
    // Mission, field, value; fields not listed stay absent.
    static constexpr int kSeed[][3] = {
        {0, 0, 0},   {0, 1, 0}, {0, 2, 10}, {0, 3, 2},  {0, 5, 2}, {1, 0, 3}, {1, 1, 0},
        {1, 2, 300}, {1, 3, 1}, {2, 0, 25}, {2, 1, 0},  {2, 2, 2}, {2, 3, 1}, {3, 0, 30},
        {3, 1, 0},   {3, 2, 4}, {3, 3, 1},  {4, 0, 39}, {4, 1, 0}, {4, 2, 2}, {4, 3, 1},
    };
    for (const auto& s : kSeed) setDailyMissonType(s[0], s[1], s[2]);
}

void GlobalData::SeedFirstOrders() {
    const ValueMap food = readPlistDictionary("OrderShop/FoodList.plist");
    const ValueVector& bills = valueAt(food, "BillList").asValueVector();
    if (bills.size() < 4)
        log("GlobalData: \"OrderShop/FoodList.plist\" holds %zu of the 4 first orders in \"BillList\"",
            bills.size());
    for (int slot = 0; slot < 4 && slot < static_cast<int>(bills.size()); ++slot) {
        std::vector<int> numbers;
        TransferStringToIntArr(bills[slot].asString(), numbers);
        for (int f = 0; f < 4 && f < static_cast<int>(numbers.size()); ++f) {
            m_iFoodBillData[slot][f] = numbers[f];
            StoreKey(formatName64("FoodBill_%d_%d", slot, f), numbers[f], false);
        }
    }
}

void GlobalData::InitFoodBillPlist() {
    const ValueMap food = readPlistDictionary("OrderShop/FoodList.plist");
    if (food.empty()) {
        log("GlobalData: the recipes \"OrderShop/FoodList.plist\" could not be read");
        return;
    }
    // Ten dishes per kind; further strings have no dish to go to.
    const auto fill = [](const ValueVector& strings, std::array<std::vector<int>, 10>& lists) {
        for (std::size_t i = 0; i < strings.size() && i < lists.size(); ++i)
            TransferStringToIntArr(strings[i].asString(), lists[i]);
    };
    fill(valueAt(food, "DrinkingList").asValueVector(), m_vDrinkingList);
    fill(valueAt(food, "CakeList").asValueVector(), m_vCakeList);
}

// --- Layout -------------------------------------------------------------------------------

void GlobalData::SetFrameSize(int width, int height) {
    m_fFrameSize[0] = static_cast<float>(width);
    m_fFrameSize[1] = static_cast<float>(height);
}

float GlobalData::GetScaleFit() const {
    // A frame not yet recorded has no shape; answer the design's own ratio rather than divide by 0.
    if (m_fFrameSize[0] <= 0.0f) return 800.0f / 480.0f;
    return m_fFrameSize[1] / m_fFrameSize[0];
}

void GlobalData::SetSizeFit(int x, int y) {
    m_iSizeFit[0] = x;
    m_iSizeFit[1] = y;
}

int GlobalData::GetSizeFit(int axis) const {
    return axis == 0 ? m_iSizeFit[0] : m_iSizeFit[1];
}

// --- Settings and account -----------------------------------------------------------------

void GlobalData::SetBackMusicFlag(bool on) {
    m_BackMusicFlag = on;
    StoreInt("m_BackMusicFlag", on ? 1 : 0, true);
}

void GlobalData::SetSoundFlagOfGame(bool on) {
    m_isSound = on;
    StoreInt("m_isSound", on ? 1 : 0, true);
}

void GlobalData::SetGameShake(int value) {
    m_iGameShake = value;
    StoreInt("GameShake", value, true);
}

void GlobalData::setUserLanguage(int value) {
    m_iUserLanguage = value;
    StoreInt("User_Language", value, true);
}

int GlobalData::getIsRate() const {
    if (m_GivenStar != 0) return 0;
    const int every = m_iLevelOfCurrent < 25 ? 6 : 12;
    return (m_iCurrentLevel > 0 && m_iCurrentLevel % every == 0) ? 1 : 0;
}

void GlobalData::SeRateFlag(int /*ignored*/) {
    m_GivenStar = 1;
    StoreInt("m_GivenStar", 1, true);
}

void GlobalData::SetPlayerID(int id) {
    m_iPlayerId = id;
    StoreInt("PlayerId", id, true);
}

void GlobalData::SetGameRecord(int delta) {
    m_iGetRecordTime = AddClamped(m_iGetRecordTime, delta);
    StoreInt("m_GetRecordTime1", m_iGetRecordTime, false);
}

void GlobalData::SetChooseLayerY(int y) {
    m_iChooseLayerY = y;
    StoreInt("ChooseLayerY", y, false);
}

// --- Purse, lives and boosters ------------------------------------------------------------

void GlobalData::setTotalCoin(int delta) {
    const long long sum = static_cast<long long>(m_iQianBi) + delta;
    m_iQianBi = sum < 0 ? 0 : sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum);
    StoreInt("m_iQianBi", m_iQianBi, true);
}

void GlobalData::setSafeCoin(int delta) {
    const long long sum = static_cast<long long>(m_iSafeCoin) + delta;
    m_iSafeCoin = sum < 0 ? 0 : sum > 5000 ? 5000 : static_cast<int>(sum);
    StoreInt("SafeCoin", m_iSafeCoin, false);
}

void GlobalData::setLifeNum(int lives) {
    m_iLifeNum = lives;
    StoreInt("YOUXI_SHENGMING", lives, true);
}

void GlobalData::setLifeMax(int max) {
    m_iLifeMax = max;
    StoreInt("LifeMaxNum", max, true);
}

void GlobalData::setLifeBoxNum(int count) {
    m_iLifeBoxNum = count;
    StoreInt("YOUXI_SHENGMINGADD", count, true);
}

int GlobalData::getToolNum(int type) const {
    if (!IndexOk(type, 1, 3, "TOOLNUM")) return 0;
    return m_iToolNum[type];
}

void GlobalData::setToolNum(int type, int count) {
    if (!IndexOk(type, 1, 3, "TOOLNUM")) return;
    m_iToolNum[type] = count;
    StoreKey(formatName64("TOOLNUM_%d", type), count, true);
}

int GlobalData::getSpecialToolNum(int index) const {
    if (!IndexOk(index, 0, 2, "SpecialToolNum")) return 0;
    return m_iSpecialToolNum[index];
}

void GlobalData::setSpecialToolNum(int index, int count) {
    if (!IndexOk(index, 0, 2, "SpecialToolNum")) return;
    m_iSpecialToolNum[index] = count;
    StoreKey(formatName64("SpecialToolNum_%d", index), count, true);
}

// --- Offers, pop-ups and daily rewards ----------------------------------------------------

void GlobalData::setOfferNum(int value) {
    m_iOfferNum = value;
    StoreInt("SpecialOffer", value, false);
}

int GlobalData::getSecialOfferType(int index) const {
    if (!IndexOk(index, 1, 5, "SpecialOffer")) return -1;
    return m_iSecialOfferType[index];
}

void GlobalData::setSecialOfferType(int index, int state) {
    if (!IndexOk(index, 1, 5, "SpecialOffer")) return;
    m_iSecialOfferType[index] = state;
    StoreKey(formatName64("SpecialOffer_%d", index), state, true);
}

int GlobalData::GetFirstGouMai(int index) const {
    if (!IndexOk(index, 0, 4, "FirstMenuPop")) return -1;
    return m_iFirstGouMai[index];
}

void GlobalData::setFirstGouMai(int index, int state) {
    if (!IndexOk(index, 0, 4, "FirstMenuPop")) return;
    m_iFirstGouMai[index] = state;
    StoreKey(formatName64("FirstMenuPop_%d", index), state, true);
}

void GlobalData::setWelcomePackFlag(int state) {
    m_WelcomePack = state;
    StoreInt("m_WelcomePack", state, true);
}

void GlobalData::setDailyPackType(int type) {
    m_iDailyPackType = type;
    StoreInt("DailyPackType", type, false);
}

int GlobalData::getVipData(int index) const {
    if (!IndexOk(index, 0, 5, "VipData")) return 0;
    return m_iVipData[index];
}

void GlobalData::setVipData(int index, int value) {
    if (!IndexOk(index, 0, 5, "VipData")) return;
    m_iVipData[index] = value;
    StoreKey(formatName64("VipData_%d", index), value, true);
}

void GlobalData::setLuckyWheelNum(int count) {
    m_iLWMianFei = count;
    StoreInt("m_iLWMianFei", count, true);
}

void GlobalData::setLuckyWheelFree(int delta) {
    m_iLWMianFei = AddClamped(m_iLWMianFei, delta);
    StoreInt("m_iLWMianFei", m_iLWMianFei, true);
}

void GlobalData::setLuckyWheelRotateTime(int count) {
    m_iLWXUANCHUANCISHU = count;
    StoreInt("m_iLWXUANCHUANCISHU", count, true);
}

int GlobalData::getVideoNum(int kind) const {
    if (!IndexOk(kind, 0, 1, "VideoLimit")) return kVideoNumDefaults[0];
    return m_iVideoNum[kind];
}

void GlobalData::setVideoNum(int kind, int count) {
    if (!IndexOk(kind, 0, 1, "VideoLimit")) return;
    m_iVideoNum[kind] = count;
    StoreKey(formatName64("VideoLimit_%d", kind), count, true);
}

void GlobalData::setLifeVideoRecord(int count) {
    m_iLifeVideoRecord = count;
    StoreInt("SHENGMINGSHIPINGJiLu", count, true);
}

int GlobalData::getDailyMissonType(int mission, int field) const {
    if (!IndexOk(mission, 0, 4, "DailyMissonType") || !IndexOk(field, 0, 5, "DailyMissonType field"))
        return 0;
    return m_iDailyMissonType[mission][field];
}

void GlobalData::setDailyMissonType(int mission, int field, int value) {
    if (!IndexOk(mission, 0, 4, "DailyMissonType") || !IndexOk(field, 0, 5, "DailyMissonType field")) return;
    m_iDailyMissonType[mission][field] = value;
    StoreKey(formatName64("DailyMissonType_%d_%d", mission, field), value, true);
}

int GlobalData::getDailyMissonTotal() {
    m_iDailyMissonTotal = m_iLevelOfCurrent <= 9 ? 1 : m_iLevelOfCurrent <= 14 ? 2 : 3;
    return m_iDailyMissonTotal;
}

int GlobalData::getMissonGiftData(int index) const {
    if (!IndexOk(index, 0, 2, "MissonGift")) return 0;
    return m_iMissonGiftData[index];
}

void GlobalData::setMissonGiftData(int index, int value) {
    if (!IndexOk(index, 0, 2, "MissonGift")) return;
    m_iMissonGiftData[index] = value;
    StoreKey(formatName64("MissonGift_%d", index), value, true);
}

// --- Order-shop family --------------------------------------------------------------------

void GlobalData::setOrderTipShow(int value) {
    m_iOrderTipShow = value;
    StoreInt("m_iOrderTipShow", value, true);
}

int GlobalData::getFoodBillData(int slot, int field) const {
    if (!IndexOk(slot, 0, 3, "FoodBill") || !IndexOk(field, 0, 7, "FoodBill field")) return 0;
    return m_iFoodBillData[slot][field];
}

int GlobalData::getBillCreateTime(int slot, int field) const {
    if (!IndexOk(slot, 0, 3, "m_BillTimeCreate") || !IndexOk(field, 0, 2, "m_BillTimeCreate field")) return 0;
    return m_iBillCreateTime[slot][field];
}

int GlobalData::getMaterialNum(int slot) const {
    if (!IndexOk(slot, 0, 12, "FoodMaterail")) return 0;
    return m_iMaterialNum[slot];
}

int GlobalData::getFoodTotalData(int dish) const {
    if (!IndexOk(dish, 0, 39, "FoodTotal")) return 0;
    return m_iFoodTotalData[dish];
}

std::vector<std::vector<int>> GlobalData::getFoodDataVec(int kind) const {
    const auto& lists = kind == 1 ? m_vDrinkingList : m_vCakeList;
    return {lists.begin(), lists.end()};
}
