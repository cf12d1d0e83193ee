// The in-memory state as JSON for the host's "dump state", every field under its member name.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>
#include <string>
#include <type_traits>
#include <vector>

#include "game/shell/global_data.h"
#include "game/shell/global_data_keys.h"

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// One overload per scalar type, picked from the member's declared type. Without the bool one a
// bool would promote to int and show as 1 or 0 instead of true or false.
void PutField(JsonWriter& w, const char* name, int v) {
    w.Key(name);
    w.Int(v);
}
// Unsigned members need their own call: through Int, a value such as 3000000000 would show as
// -1294967296.
void PutField(JsonWriter& w, const char* name, unsigned int v) {
    w.Key(name);
    w.Uint(v);
}
void PutField(JsonWriter& w, const char* name, bool v) {
    w.Key(name);
    w.Bool(v);
}

// Each call peels off one dimension and recurses, so an int[2][3] gives [[a,b,c],[d,e,f]]. The
// branch is chosen while compiling; an element type that is neither an array, unsigned int nor
// float takes the Int branch.
template <class T, std::size_t N>
void WriteArray(JsonWriter& w, const T (&a)[N]) {
    w.StartArray();
    for (const T& v : a) {
        if constexpr (std::is_array_v<T>) {
            WriteArray(w, v);
        } else if constexpr (std::is_same_v<T, unsigned int>) {
            w.Uint(v);
        } else if constexpr (std::is_same_v<T, float>) {
            // The writer has no call for float. Widening keeps the exact value, so a stored 0.1f
            // shows as 0.10000000149011612.
            w.Double(static_cast<double>(v));
        } else {
            w.Int(v);
        }
    }
    w.EndArray();
}

// An array could also reach the bool overload by way of a pointer. This template binds it exactly
// and is preferred, so the entries are written and not a lone true.
template <class T, std::size_t N>
void PutField(JsonWriter& w, const char* name, const T (&a)[N]) {
    w.Key(name);
    WriteArray(w, a);
}

void PutList(JsonWriter& w, const char* name, const std::vector<int>& list) {
    w.Key(name);
    w.StartArray();
    for (int v : list) w.Int(v);
    w.EndArray();
}

// The lists may differ in length, and an empty one is still written as [], so the position in the
// outer array stays the list's index.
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

// One element of a saved member, as its type keeps it.
void PutElement(JsonWriter& w, const SavedKey& row, const void* base, int at) {
    // The index counts elements, not bytes, so the cast to the member's type comes first. A new
    // SavedType needs a case here as well: without one, a scalar's key would be left with no value
    // and the JSON would be broken.
    switch (row.field.type) {
        case SavedType::Int:
            w.Int(static_cast<const int*>(base)[at]);
            break;
        case SavedType::Unsigned:
            w.Uint(static_cast<const unsigned int*>(base)[at]);
            break;
        case SavedType::Bool:
            w.Bool(static_cast<const bool*>(base)[at]);
            break;
    }
}

// The whole member a row fills (arrays with every entry, also those without a key).
void PutSaved(JsonWriter& w, const SavedKey& row, const GlobalData& g) {
    w.Key(row.field.member);
    // The row table sets member and address together, so a row that has a name also has an address
    // to call.
    const void* base = row.field.address(g);
    const int rows = row.field.extent[0];
    const int cols = row.field.extent[1];
    // An extent of 0 marks a scalar, written bare and without brackets.
    if (rows == 0) {
        PutElement(w, row, base, 0);
        return;
    }
    w.StartArray();
    for (int i = 0; i < rows; ++i) {
        if (cols == 0) {
            PutElement(w, row, base, i);
            continue;
        }
        w.StartArray();
        // The same row-major position as SavedKey::Offset: with 6 columns, entry [2][3] is element
        // 15. The loops run over the member's extents and not over the indices that have a key.
        for (int j = 0; j < cols; ++j) PutElement(w, row, base, i * cols + j);
        w.EndArray();
    }
    w.EndArray();
}

void PutLevelData(JsonWriter& w, const char* name, const LevelData& d) {
    w.Key(name);
    w.StartObject();
    PutField(w, "m_iMoves", d.m_iMoves);
    PutField(w, "m_iScoreGoal", d.m_iScoreGoal);
    PutField(w, "m_iBomb", d.m_iBomb);
    PutField(w, "m_iFruitLock", d.m_iFruitLock);
    PutField(w, "m_iTargetCount", d.m_iTargetCount);
    PutField(w, "m_iBarrel", d.m_iBarrel);
    PutField(w, "m_iBox", d.m_iBox);
    PutField(w, "m_iRadishBox", d.m_iRadishBox);
    PutField(w, "m_iTargetType", d.m_iTargetType);
    PutField(w, "m_iTargetNum", d.m_iTargetNum);
    PutField(w, "m_iEnergyColor", d.m_iEnergyColor);
    PutField(w, "m_iEnergyNeed", d.m_iEnergyNeed);
    PutField(w, "m_iTargetPos", d.m_iTargetPos);
    PutField(w, "m_iLevelReward", d.m_iLevelReward);
    w.EndObject();
}

}  // namespace

std::string GlobalData::DumpStateJson() const {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
// The key is made from the member's own name, so a renamed member changes its key in the dump too.
#define PUT(member) PutField(w, #member, member)
    PUT(m_fFrameSize);
    PUT(m_iSizeFit);

    // The saved members, each under its name, in the order of the table of saved keys. A key
    // read at every use shows the stored value (or its default), as its getter reads it.
    for (std::size_t i = 0; i < std::size(GlobalDataKeys::kTable); ++i) {
        const SavedKey& row = GlobalDataKeys::kTable[i];
        // The star and score records of single levels have no member and an unbounded index range,
        // so there is nothing finite to list.
        if (!row.field.member) continue;
        if (row.load == KeyLoad::AtUse) {
            // No indices are passed because the rows read at use that have a member are scalars:
            // month, day and day reward. An indexed one would need a loop here.
            PutField(w, row.field.member, Stored(static_cast<SavedKeyRow>(i)));
        } else {
            PutSaved(w, row, *this);
        }
    }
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
    PutField(w, "m_iDailyMissonTotal", DailyMissonTotalNow());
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
