// The purchase document handed to the Java side's statistics at every grant.
#include <string>

#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"

namespace {

constexpr int kLevelReportIap = 4;

// The pay is a whole number, not the exact price: SuperOffer_1.99 is reported as 2.
struct IapLabel {
    const char* type;
    int pay;
};

// Indexed by product; a null label leaves "Iap_Type" and "Iap_Pay" out (0, 7, 19).
constexpr IapLabel kIapLabels[kProductCount] = {
    {nullptr, 0},           {"Beginner_Pack", 2},   {"Traveler_Pack", 6},   {"Warrior_Pack", 13},
    {"Super_Pack", 25},     {"Mega_Pack", 55},      {"Master_Pack", 100},   {nullptr, 0},
    {"BuyCoin_1000", 1},    {"BuyCoin_6000", 5},    {"BuyCoin_13000", 10},  {"BuyCoin_29000", 20},
    {"BuyCoin_78000", 50},  {"BuyCoin_150000", 80}, {"RemoveAds_Pack", 1},  {"SuperValue_Pack", 2},
    {"SuperValue_Pack", 2}, {"Stuck_Pack", 2},      {"ZeltPass_Pack", 5},   {nullptr, 0},
    {"Safe_Buy", 3},        {"SuperOffer_0.99", 1}, {"SuperOffer_1.99", 2}, {"SuperOffer_2.99", 3},
    {"DailyOffer_1.99", 2}, {"DailyOffer_0.99", 1},
};

// Expects a document that already holds its opening brace: a length above 1 means an entry is
// there and a comma is due. The value is not escaped, so it must contain no quotes or backslashes.
void AddText(std::string& doc, const char* key, const std::string& value) {
    doc += doc.size() > 1 ? ",\"" : "\"";
    doc += key;
    doc += "\":\"" + value + "\"";
}

void AddInt(std::string& doc, const char* key, int value) {
    doc += doc.size() > 1 ? ",\"" : "\"";
    doc += key;
    doc += "\":" + std::to_string(value);
}

}  // namespace

// Counts are read at the moment of the call, so they include the purchase only if it was granted
// before.
void GlobalData::SendIapResult(int windowType, int product, int inShop) {
    std::string doc = "{";
    AddText(doc, "Iap_Window", WindowTypePurchaseLabel(windowType));
    // The range is tested before the table is indexed. An unknown product loses only its label and
    // pay; the rest is still sent.
    if (product >= 0 && product < kProductCount && kIapLabels[product].type) {
        std::string type = kIapLabels[product].type;
        // Both products share one table label, split here by where they were bought; inShop of 1
        // wins over the window type.
        if (product == ProductSuperValuePack15 || product == ProductSuperValuePack) {
            type = inShop == 1                          ? "SuperValue_InShop"
                   : windowType == WindowTypeLevelBoard ? "SuperValue_Pack_BeginLevel"
                                                        : "SuperValue_Pack";
        }
        AddText(doc, "Iap_Type", type);
        AddInt(doc, "Iap_Pay", kIapLabels[product].pay);
    }
    AddInt(doc, "c_Group", GetModeOfCurrent());
    AddInt(doc, "c_Coin", getTotalCoin());
    AddInt(doc, "c_Level", GetLevelOfCurrent());
    // Outside the normal mode this key carries entry 1 of the challenge data instead of the life
    // count.
    AddInt(doc, "c_Life", GetModeOfCurrent() == ModeNormal ? getLifeNum() : GetChallengeLevel(1));
    AddInt(doc, "BeginTool_1", getSpecialToolNum(0));
    AddInt(doc, "BeginTool_2", getSpecialToolNum(1));
    AddInt(doc, "BeginTool_3", getSpecialToolNum(2));
    AddInt(doc, "GameTool_1", getToolNum(1));
    AddInt(doc, "GameTool_2", getToolNum(2));
    AddInt(doc, "GameTool_3", getToolNum(3));
    doc += "}";
    PelmoraJava::LevelResultCount(kLevelReportIap, doc);
}
