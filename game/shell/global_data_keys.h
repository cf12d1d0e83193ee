#pragma once
// The table of every saved key of GlobalData: the key text exactly as stored (a printf pattern
// for the indexed families), the member it fills with its type and extents, the indices that
// have a key, the default that stands in for an absent key, whether its setter flushes, and when
// it is read. The loading, the setters' writes, "dump state" and the key test all work from it.
#include <climits>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

#include "game/shell/global_data.h"

enum class SavedType { Int, Unsigned, Bool };

enum class KeyLoad : int {
    EveryLoad,  // every call of LoadPlayerData
    AtStart,    // the once-per-process part of LoadPlayerData
    AtUse,      // read from the store by its getter at every use
};

// The indices of one dimension of a family. A scalar key has none (hi < lo); `only` narrows the
// range to the listed indices.
struct KeyIndices {
    int lo = 0;
    int hi = -1;
    std::span<const int> only = {};

    constexpr bool Empty() const { return hi < lo; }
    constexpr bool Has(int i) const {
        if (Empty()) return i == 0;
        if (i < lo || i > hi) return false;
        if (only.empty()) return true;
        for (int v : only)
            if (v == i) return true;
        return false;
    }
    // Calls f with each index (once with 0 for no index). The per-level records, whose indices
    // have no bound, are never walked.
    template <class F>
    void ForEach(F&& f) const {
        if (Empty()) {
            f(0);
        } else if (!only.empty()) {
            for (int v : only) f(v);
        } else {
            for (int i = lo; i <= hi; ++i) f(i);
        }
    }
};

// The value of an absent key: a constant, a list by the first index (for the first field of a
// two-index family; other fields take `value`), or the clock in whole seconds at the read.
struct KeyDefault {
    int value = 0;
    std::span<const int> byFirst = {};
    bool clock = false;

    constexpr KeyDefault(int v = 0) : value(v) {}
    constexpr KeyDefault(std::span<const int> list, int others = 0) : value(others), byFirst(list) {}
    static constexpr KeyDefault Clock() {
        KeyDefault d;
        d.clock = true;
        return d;
    }
    int At(int i, int j) const;
};

// Where a key's value lives in GlobalData: the element type, the extents of the member (0 for a
// scalar's), and the member's address in a given object.
struct KeyField {
    const char* member = nullptr;  // null for the records kept only in the store
    SavedType type = SavedType::Int;
    int extent[2] = {0, 0};
    const void* (*address)(const GlobalData&) = nullptr;
};

struct SavedKey {
    const char* key;    // as stored; "%d" takes the first and then the second index
    KeyField field;     // the member the key fills
    KeyIndices first;   // indices of the key's first "%d"
    KeyIndices second;  // indices of its second "%d"
    KeyDefault def;     // the value of an absent key, never written back
    bool flush;         // whether the setter's write ends with a flush of the store
    KeyLoad load = KeyLoad::AtStart;

    // Where the element of indices (i, j) sits in the member, counted in elements.
    constexpr int Offset(int i, int j) const {
        if (field.extent[0] == 0) return 0;
        return field.extent[1] == 0 ? i : i * field.extent[1] + j;
    }
    constexpr bool IndexOk(int i, int j) const { return first.Has(i) && second.Has(j); }
};

namespace saved_keys_detail {

template <class T>
struct Member;
template <class C, class T>
struct Member<T C::*> {
    using type = T;
};

template <auto M>
const void* AddressOf(const GlobalData& g) {
    return &(g.*M);
}

template <auto M>
constexpr KeyField Field(const char* name) {
    using T = typename Member<decltype(M)>::type;
    using E = std::remove_all_extents_t<T>;
    static_assert(std::is_same_v<E, int> || std::is_same_v<E, unsigned int> || std::is_same_v<E, bool>);
    static_assert(std::rank_v<T> <= 2);
    KeyField f;
    f.member = name;
    f.type = std::is_same_v<E, bool>  ? SavedType::Bool
             : std::is_same_v<E, int> ? SavedType::Int
                                      : SavedType::Unsigned;
    f.extent[0] = static_cast<int>(std::extent_v<T, 0>);
    f.extent[1] = static_cast<int>(std::extent_v<T, 1>);
    f.address = &AddressOf<M>;
    return f;
}

}  // namespace saved_keys_detail

struct GlobalDataKeys {
private:
    static constexpr bool kFlush = true;
    static constexpr bool kNoFlush = false;
    static constexpr KeyIndices kNone = {};
    static constexpr KeyIndices kAnyIndex = {INT_MIN, INT_MAX};
    static constexpr int kFoodBillFields[] = {0, 1, 2, 3, 6};
    static constexpr int kCinemaPrizeDefaults[] = {2, 0, 4, 0, 1, 0, 0, 3, 5};
    static constexpr int kChallengeLevelDefaults[] = {-1, 3, 1, 0, 0, 0, 3};
    static constexpr int kZeltPassDataDefaults[] = {-1, -1, 0};
    static constexpr int kVideoNumDefaults[] = {10, 5};

#define GD_FIELD(member) saved_keys_detail::Field<&GlobalData::member>(#member)

public:
    // In the order of the members, which is the order of "dump state".
    static constexpr SavedKey kTable[] = {
        // Settings and account
        {"m_BackMusicFlag", GD_FIELD(m_BackMusicFlag), kNone, kNone, 1, kFlush, KeyLoad::EveryLoad},
        {"m_isSound", GD_FIELD(m_isSound), kNone, kNone, 1, kFlush, KeyLoad::EveryLoad},
        {"GameShake", GD_FIELD(m_iGameShake), kNone, kNone, 1, kFlush},
        {"User_Language", GD_FIELD(m_iUserLanguage), kNone, kNone, 0, kFlush},
        {"m_GivenStar", GD_FIELD(m_GivenStar), kNone, kNone, 0, kFlush},
        {"PlayerId", GD_FIELD(m_iPlayerId), kNone, kNone, 0, kFlush},
        {"m_GetRecordTime1", GD_FIELD(m_iGetRecordTime), kNone, kNone, 0, kNoFlush},
        {"ChooseLayerY", GD_FIELD(m_iChooseLayerY), kNone, kNone, 0, kNoFlush},

        // Purse, lives and boosters
        {"m_iQianBi", GD_FIELD(m_iQianBi), kNone, kNone, 200, kFlush},
        {"SafeCoin", GD_FIELD(m_iSafeCoin), kNone, kNone, 0, kNoFlush},
        {"YOUXI_SHENGMING", GD_FIELD(m_iLifeNum), kNone, kNone, 5, kFlush},
        {"LifeMaxNum", GD_FIELD(m_iLifeMax), kNone, kNone, 5, kFlush},
        {"YOUXI_SHENGMINGADD", GD_FIELD(m_iLifeBoxNum), kNone, kNone, 0, kFlush},
        {"TOOLNUM_%d", GD_FIELD(m_iToolNum), {1, 3}, kNone, 0, kFlush},
        {"SpecialToolNum_%d", GD_FIELD(m_iSpecialToolNum), {0, 2}, kNone, 0, kFlush},

        // Level progress; the stars and best score of single levels live only in the store.
        {"Mode1_Level", GD_FIELD(m_iLevelOfCurrent), kNone, kNone, 1, kFlush},
        {"Mode1_Stars", GD_FIELD(m_iCurrentGroupStars), kNone, kNone, 0, kFlush},
        {"Mode2_Stars", GD_FIELD(m_iChallengeGroupStars), kNone, kNone, 0, kFlush},
        {"Mode%d_Level%d_Star", {}, kAnyIndex, kAnyIndex, 0, kFlush, KeyLoad::AtUse},
        {"Mode1_Level%d_Score", {}, kAnyIndex, kNone, 0, kFlush, KeyLoad::AtUse},
        {"m_TopLevel1", GD_FIELD(m_TopLevel1), kNone, kNone, 0, kFlush},
        {"m_DynamicTime", GD_FIELD(m_DynamicTime), kNone, kNone, 0, kFlush},
        {"MISSION_QUEST_%d", GD_FIELD(m_iDailyLevelQuest), {0, 45}, kNone, 0, kNoFlush},

        // Clock records and the ads state
        {"last_time", GD_FIELD(m_uTimeRecord), kNone, kNone, KeyDefault::Clock(), kFlush},
        {"LifeInfiniteTime", GD_FIELD(m_uLifeInfiniteRecord), kNone, kNone, KeyDefault::Clock(), kFlush},
        {"LifeLimit_time", GD_FIELD(m_uLifeLimitTime), kNone, kNone, 0, kFlush},
        {"SpecialToolLimit_%d_%d", GD_FIELD(m_uSpecialToolLimit), {0, 2}, {0, 1}, 0, kFlush},
        {"SpecialTimeRecord_%d", GD_FIELD(m_uSecialOfferTimeRecord), {0, 4}, kNone, 0, kFlush},
        {"m_iOverTimeRecord_%d", GD_FIELD(m_uOverTimeRecord), {0, 3}, kNone, 0, kFlush},
        {"m_iRecordMonth", GD_FIELD(m_iRecordMonth), kNone, kNone, 0, kFlush, KeyLoad::AtUse},
        {"m_iRecordDay", GD_FIELD(m_iRecordDay), kNone, kNone, 0, kFlush, KeyLoad::AtUse},
        {"m_iDayReward", GD_FIELD(m_iDayReward), kNone, kNone, 1, kNoFlush, KeyLoad::AtUse},
        {"m_iShowGuangGao", GD_FIELD(m_iShowGuangGao), kNone, kNone, 1, kFlush},
        {"AdsLimit_time", GD_FIELD(m_uAdsLimit), kNone, kNone, 0, kFlush},
        {"AdsTimeRecord_time", GD_FIELD(m_uAdsTimeRecord), kNone, kNone, 0, kFlush},

        // Offers, pop-ups and daily rewards
        {"SpecialOffer", GD_FIELD(m_iOfferNum), kNone, kNone, 2, kNoFlush},
        {"SpecialOffer_%d", GD_FIELD(m_iSecialOfferType), {1, 5}, kNone, -1, kFlush},
        {"FirstMenuPop_%d", GD_FIELD(m_iFirstGouMai), {0, 4}, kNone, -1, kFlush},
        {"m_WelcomePack", GD_FIELD(m_WelcomePack), kNone, kNone, 1, kFlush},
        {"DailyPackType", GD_FIELD(m_iDailyPackType), kNone, kNone, 1, kNoFlush},
        {"m_iDALIBAOXIANSHI", GD_FIELD(m_iDALIBAOXIANSHI), kNone, kNone, 1, kNoFlush},
        {"VipData_%d", GD_FIELD(m_iVipData), {0, 5}, kNone, 0, kFlush},
        {"m_iLWMianFei", GD_FIELD(m_iLWMianFei), kNone, kNone, 3, kFlush},
        {"m_iLWXUANCHUANCISHU", GD_FIELD(m_iLWXUANCHUANCISHU), kNone, kNone, 0, kFlush},
        {"VideoLimit_%d", GD_FIELD(m_iVideoNum), {0, 1}, kNone, KeyDefault(kVideoNumDefaults), kFlush},
        {"SHENGMINGSHIPINGJiLu", GD_FIELD(m_iLifeVideoRecord), kNone, kNone, 0, kFlush},
        {"SHENGMINGSHIPINGZongShu", GD_FIELD(m_iLifeVideoTotal), kNone, kNone, 10, kNoFlush},
        {"DailyMissonType_%d_%d", GD_FIELD(m_iDailyMissonType), {0, 4}, {0, 5}, 0, kFlush},
        {"MissonGift_%d", GD_FIELD(m_iMissonGiftData), {0, 2}, kNone, 0, kFlush},
        {"Cinema_%d_%d",
         GD_FIELD(m_iCinemaData),
         {0, 8},
         {0, 1},
         KeyDefault(kCinemaPrizeDefaults, 0),
         kNoFlush},

        // Events, challenge and season pass
        {"m_ContinueWin", GD_FIELD(m_ContinueWin), kNone, kNone, -1, kNoFlush},
        {"m_ContinueLevel", GD_FIELD(m_ContinueLevel), kNone, kNone, -1, kNoFlush},
        {"m_ContinueLevelNum", GD_FIELD(m_ContinueLevelNum), kNone, kNone, -1, kNoFlush},
        {"m_iChallengeLevel_%d",
         GD_FIELD(m_iChallengeLevel),
         {0, 6},
         kNone,
         KeyDefault(kChallengeLevelDefaults),
         kNoFlush},
        {"m_iChallengeLevelData_%d", GD_FIELD(m_iChallengeLevelData), {0, 11}, kNone, 0, kNoFlush},
        {"ChallengCishu", GD_FIELD(m_iChallengCiShu), kNone, kNone, 0, kFlush},
        {"ZeltPass_%d", GD_FIELD(m_iZeltPassData), {0, 2}, kNone, KeyDefault(kZeltPassDataDefaults), kFlush},
        {"ZeltPassGetReward_%d_%d", GD_FIELD(m_iZeltPassReward), {0, 1}, {0, 30}, 1, kNoFlush},

        // Order-shop family (its setters come with the order shop; the flush rules are theirs)
        {"FoodBill_%d_%d", GD_FIELD(m_iFoodBillData), {0, 3}, {0, 6, kFoodBillFields}, 0, kNoFlush},
        {"m_BillTimeCreate_%d_%d", GD_FIELD(m_iBillCreateTime), {0, 3}, {0, 2}, 0, kFlush},
        {"FoodMaterail_%d", GD_FIELD(m_iMaterialNum), {0, 12}, kNone, 0, kNoFlush},
        {"FoodTotal_%d", GD_FIELD(m_iFoodTotalData), {0, 39}, kNone, 0, kFlush},
        {"m_BillCount", GD_FIELD(m_BillCount), kNone, kNone, 0, kNoFlush},
        {"m_BillCountTotal", GD_FIELD(m_BillCountTotal), kNone, kNone, 0, kNoFlush},
        {"m_iOrderTipShow", GD_FIELD(m_iOrderTipShow), kNone, kNone, 1, kFlush},
        {"BillDailyRecord_%d", GD_FIELD(m_iBillDailyRecord), {0, 1}, kNone, 0, kNoFlush},
        {"BillDailyRecordData_%d_%d", GD_FIELD(m_iBillDailyDataRecord), {0, 2}, {0, 10}, 0, kNoFlush},
    };
#undef GD_FIELD

    // The row of a key pattern, found while compiling: a name that is not in the table does not
    // compile.
    static consteval SavedKeyRow Row(std::string_view key) {
        for (std::size_t i = 0; i < std::size(kTable); ++i)
            if (std::string_view(kTable[i].key) == key) return static_cast<SavedKeyRow>(i);
        throw "not a saved key";
    }
    static constexpr const SavedKey& At(SavedKeyRow row) {
        return kTable[static_cast<std::size_t>(row)];
    }
};

// The row of a saved key, by its text.
consteval SavedKeyRow SavedKeyOf(std::string_view key) {
    return GlobalDataKeys::Row(key);
}
