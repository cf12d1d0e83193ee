// The in-memory state as JSON for the host's "dump state", every field under its member name.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>
#include <string>
#include <type_traits>
#include <vector>

#include "game/shell/global_data.h"

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

void Put(JsonWriter& w, const char* name, int v) {
    w.Key(name);
    w.Int(v);
}
void Put(JsonWriter& w, const char* name, unsigned int v) {
    w.Key(name);
    w.Uint(v);
}
void Put(JsonWriter& w, const char* name, bool v) {
    w.Key(name);
    w.Bool(v);
}

template <class T, std::size_t N>
void WriteArray(JsonWriter& w, const T (&a)[N]) {
    w.StartArray();
    for (const T& v : a) {
        if constexpr (std::is_array_v<T>) {
            WriteArray(w, v);
        } else if constexpr (std::is_same_v<T, unsigned int>) {
            w.Uint(v);
        } else if constexpr (std::is_same_v<T, float>) {
            w.Double(static_cast<double>(v));
        } else {
            w.Int(v);
        }
    }
    w.EndArray();
}

template <class T, std::size_t N>
void Put(JsonWriter& w, const char* name, const T (&a)[N]) {
    w.Key(name);
    WriteArray(w, a);
}

void PutList(JsonWriter& w, const char* name, const std::vector<int>& list) {
    w.Key(name);
    w.StartArray();
    for (int v : list) w.Int(v);
    w.EndArray();
}

template <std::size_t N>
void PutLists(JsonWriter& w, const char* name, const std::array<std::vector<int>, N>& lists) {
    w.Key(name);
    w.StartArray();
    for (const auto& list : lists) {
        w.StartArray();
        for (int v : list) w.Int(v);
        w.EndArray();
    }
    w.EndArray();
}

void PutLevelData(JsonWriter& w, const char* name, const LevelData& d) {
    w.Key(name);
    w.StartObject();
    Put(w, "m_iMoves", d.m_iMoves);
    Put(w, "m_iScoreGoal", d.m_iScoreGoal);
    Put(w, "m_iBomb", d.m_iBomb);
    Put(w, "m_iFruitLock", d.m_iFruitLock);
    Put(w, "m_iTargetCount", d.m_iTargetCount);
    Put(w, "m_iBarrel", d.m_iBarrel);
    Put(w, "m_iBox", d.m_iBox);
    Put(w, "m_iRadishBox", d.m_iRadishBox);
    Put(w, "m_iTargetType", d.m_iTargetType);
    Put(w, "m_iTargetNum", d.m_iTargetNum);
    Put(w, "m_iEnergyColor", d.m_iEnergyColor);
    Put(w, "m_iEnergyNeed", d.m_iEnergyNeed);
    Put(w, "m_iTargetPos", d.m_iTargetPos);
    Put(w, "m_iLevelReward", d.m_iLevelReward);
    w.EndObject();
}

}  // namespace

std::string GlobalData::DumpStateJson() const {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
#define PUT(member) Put(w, #member, member)
    PUT(m_fFrameSize);
    PUT(m_iSizeFit);

    PUT(m_BackMusicFlag);
    PUT(m_isSound);
    PUT(m_iGameShake);
    PUT(m_iUserLanguage);
    PUT(m_GivenStar);
    PUT(m_iPlayerId);
    PUT(m_iGetRecordTime);
    PUT(m_iChooseLayerY);

    PUT(m_iQianBi);
    PUT(m_iSafeCoin);
    PUT(m_iLifeNum);
    PUT(m_iLifeMax);
    PUT(m_iLifeBoxNum);
    PUT(m_iToolNum);
    PUT(m_iSpecialToolNum);

    PUT(m_iLevelOfCurrent);
    PUT(m_iCurrentGroupStars);
    PUT(m_iChallengeGroupStars);
    PUT(m_TopLevel1);
    PUT(m_DynamicTime);
    PUT(m_iDailyLevelQuest);

    PUT(m_uTimeRecord);
    PUT(m_uLifeInfiniteRecord);
    PUT(m_uLifeLimitTime);
    PUT(m_uSpecialToolLimit);
    PUT(m_uSecialOfferTimeRecord);
    PUT(m_uOverTimeRecord);
    PUT(m_iRecordMonth);
    PUT(m_iRecordDay);
    PUT(m_iDayReward);
    PUT(m_iShowGuangGao);
    PUT(m_uAdsLimit);
    PUT(m_uAdsTimeRecord);

    PUT(m_iOfferNum);
    PUT(m_iSecialOfferType);
    PUT(m_iFirstGouMai);
    PUT(m_WelcomePack);
    PUT(m_iDailyPackType);
    PUT(m_iDALIBAOXIANSHI);
    PUT(m_iVipData);
    PUT(m_iLWMianFei);
    PUT(m_iLWXUANCHUANCISHU);
    PUT(m_iVideoNum);
    PUT(m_iLifeVideoRecord);
    PUT(m_iLifeVideoTotal);
    PUT(m_iDailyMissonType);
    PUT(m_iMissonGiftData);
    PUT(m_iCinemaData);

    PUT(m_ContinueWin);
    PUT(m_ContinueLevel);
    PUT(m_ContinueLevelNum);
    PUT(m_iChallengeLevel);
    PUT(m_iChallengeLevelData);
    PUT(m_iChallengCiShu);
    PUT(m_iZeltPassData);
    PUT(m_iZeltPassReward);

    PUT(m_iFoodBillData);
    PUT(m_iBillCreateTime);
    PUT(m_iMaterialNum);
    PUT(m_iFoodTotalData);
    PUT(m_BillCount);
    PUT(m_BillCountTotal);
    PUT(m_iOrderTipShow);
    PUT(m_iBillDailyRecord);
    PUT(m_iBillDailyDataRecord);
    PutLists(w, "m_vDrinkingList", m_vDrinkingList);
    PutLists(w, "m_vCakeList", m_vCakeList);
    PUT(m_iFoodLackNum);
    PUT(m_iOrderChooseNum);

    PUT(m_iModeOfGame);
    PUT(m_iCurrentLevel);
    PUT(m_iHardLevel);
    PutLevelData(w, "m_CurrentLevelData", m_CurrentLevelData);
    PUT(m_iStarOfLevel);
    PUT(m_iLevelScore);
    PUT(m_iLimitMoves);
    PUT(m_iFailType);
    PUT(m_iChance);
    PUT(m_bRelifeFlag);
    PUT(m_iRelifeTime);
    PUT(m_iRewardNum);
    PUT(m_iLevelRewardCoin);
    PUT(m_iTargetNumArr);
    PUT(m_iLevelBeginReward);
    PUT(m_iWatchVideoNum);
    PUT(m_iNetNum);
    PUT(m_iLevelToolUsed);

    PUT(m_iWindowType);
    PUT(m_iBuyType);
    PUT(m_iGiftType);
    PUT(m_iDoubleCoin);
    PUT(m_iDoubleType);

    PUT(m_uSplashTimeRecord);
    PUT(m_iCinemaOverTime);
    PUT(m_iDailyMissonTotal);
    PutList(w, "m_vPageButtonNum", m_vPageButtonNum);
    PutList(w, "m_vPositionList", m_vPositionList);
    PUT(m_iNotTouchScreen);
    PUT(m_iLevelCountResult);
    PUT(m_iBillCountResult);
    PUT(m_bPlayerDataLoaded);
#undef PUT
    w.EndObject();
    return buffer.GetString();
}
