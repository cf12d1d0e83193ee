// The state object itself, its store helpers, the loading of the saved state and the plain
// saved settings, purse and offer families.
#include "game/shell/global_data.h"

#include <algorithm>

#include <cstdint>
#include <cstdlib>

#include "engine/assets/plist.h"
#include "engine/base/log.h"
#include "engine/base/value.h"
#include "engine/services/key_value_store.h"
#include "game/shell/global_data_internal.h"
#include "game/shell/global_data_keys.h"

using namespace engine;
using namespace global_data_detail;

namespace {

// Holds the one state object, null before the first instance() call and again after a release. A
// new object starts with its in-class defaults, so LoadPlayerData has to run before the getters
// answer from the store. After that a setter changes the member and its key together, and getters
// read only the member.
GlobalData* s_instance = nullptr;

}  // namespace

GlobalData* GlobalData::instance() {
    // Created once and kept until the process ends: screens hold the pointer freely.
    if (!s_instance) {
        // The static initialiser registers the exit handler once, even when ResetForTests makes
        // instance() build several objects. The handler looks at s_instance when it runs, so it
        // releases whichever object is current, or nothing when there is none.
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

// Gives up the reference held here, so a pointer taken from instance() before this call must not
// be used after it. The next object has m_bPlayerDataLoaded false again, which lets LoadPlayerData
// run its once-only part a second time, as after a restart.
void GlobalData::ResetForTests(bool freshStore) {
    if (s_instance) s_instance->release();
    s_instance = nullptr;
    if (freshStore) KeyValueStore::instance().openInMemory();
}

GlobalData::GlobalData() = default;
GlobalData::~GlobalData() = default;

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
    // A separator at the very end leaves start equal to the size, so no empty piece follows it:
    // "3,,5," gives "3", "" and "5". Empty text gives no pieces.
    if (start < text.size()) pieces.push_back(text.substr(start));
}

// Does not clear `values`, so a caller that reuses a vector gets the new numbers after the old
// ones. An empty piece counts as 0: "1,,4" appends 1, 0 and 4.
void GlobalData::TransferStringToIntArr(const std::string& text, std::vector<int>& values) {
    std::vector<std::string> pieces;
    SeperateStringArr(text, pieces, ',');
    for (const std::string& piece : pieces) {
        // strtol with a range clamp: atoi's rules without its undefined overflow.
        const long v = std::strtol(piece.c_str(), nullptr, 10);
        values.push_back(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v));
    }
}

// Returns a copy. Both lists stay empty until the once-only part of LoadPlayerData has read the
// layout.
std::vector<int> GlobalData::GetLevelChoosePosition(int selector) const {
    return selector != 0 ? m_vPositionList : m_vPageButtonNum;
}

// --- Loading ------------------------------------------------------------------------------

void GlobalData::LoadPlayerData() {
    // Everything down to the guard runs at each call: these rows are read again and the in-memory
    // counters go back to 0. Keys of the AtStart rows are read only on the first call.
    LoadKeys(KeyLoad::EveryLoad);
    m_iWatchVideoNum = 0;
    m_iNotTouchScreen = 0;
    m_iNetNum = 0;
    for (int& t : m_iCinemaOverTime) t = 0;

    // The rest runs once per process. The map layout list marks it as the game always did, and
    // a flag of our own keeps a missing layout file from running it twice (which would append
    // the recipes again).
    if (!m_vPageButtonNum.empty() || m_bPlayerDataLoaded) return;
    m_bPlayerDataLoaded = true;

    // Reading has no effect on the store, so every key is read first; the first-run seeding
    // below then writes over the members it seeds, as reading after it would give.
    LoadKeys(KeyLoad::AtStart);
    // Corrects the member only; the stored value stays as it is until setTotalCoin next writes the
    // purse.
    if (m_iQianBi < 0) m_iQianBi = 0;

    const ValueMap layout = readPlistDictionary("Mode1_Level.plist");
    if (layout.empty()) log("GlobalData: the level map layout \"Mode1_Level.plist\" could not be read");
    TransferStringToIntArr(valueAt(layout, "PositionList").asString(), m_vPositionList);
    TransferStringToIntArr(valueAt(layout, "PageButtonNum").asString(), m_vPageButtonNum);

    // The seed stores 10 in this field, so the test fails at the next start and the player's own
    // mission progress is not overwritten.
    if (m_iDailyMissonType[0][2] == 0) SeedDailyMissions();
    // Field 0 of slot 0 stands for the whole set of orders. If the recipe file supplied no value
    // for it, it stays 0 and the seeding is tried again in the next process.
    if (m_iFoodBillData[0][0] == 0) SeedFirstOrders();
    InitFoodBillPlist();

    // Fail type 1 is FailMoves and mode 1 is ModeNormal. The gift type starts at -1 because 0 is
    // what the member already holds by default.
    m_iFailType = 1;
    m_iGiftType = -1;
    m_iModeOfGame = 1;

    // Both of the first two slots must be 0 for this call, so a stored number in either one keeps
    // the challenge data as loaded.
    if (m_iChallengeLevelData[0] == 0 && m_iChallengeLevelData[1] == 0) SetChallengeLevelData(0, 0);

    // The statistics records start every process empty.
    for (int& v : m_iLevelCountResult) v = 0;
    for (int& v : m_iBillCountResult) v = 0;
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
    // Going through the setter updates member and key together. The zeros in the table are written
    // too, so field 1 of each mission gets an explicit 0 in the store.
    for (const auto& s : kSeed) setDailyMissonType(s[0], s[1], s[2]);
}

void GlobalData::SeedFirstOrders() {
    const ValueMap food = readPlistDictionary("OrderShop/FoodList.plist");
    const ValueVector& bills = valueAt(food, "BillList").asValueVector();
    if (bills.size() < 4)
        log("GlobalData: \"OrderShop/FoodList.plist\" holds %zu of the 4 first orders in \"BillList\"",
            bills.size());
    // Bounded by both the four slots and the strings present, so a short list fills the first
    // slots and leaves the others at their loaded values.
    for (int slot = 0; slot < 4 && slot < static_cast<int>(bills.size()); ++slot) {
        // Declared inside the loop because TransferStringToIntArr appends; a shared vector would
        // give every slot the first order's numbers.
        std::vector<int> numbers;
        TransferStringToIntArr(bills[slot].asString(), numbers);
        // Only the customer and the three dishes come from the file. A string "5,2,7,0,9" fills
        // fields 0..3 with 5, 2, 7 and 0, and the 9 is dropped.
        for (int f = 0; f < 4 && f < static_cast<int>(numbers.size()); ++f) {
            Save(SavedKeyOf("FoodBill_%d_%d"), slot, f, numbers[f]);
        }
    }
}

// String i goes to dish list i, and the numbers are appended. A second call would lengthen each
// recipe, which is why LoadPlayerData guards it. When the file can't be read at the first load the
// lists stay empty, and IsFoodReady then answers 0 for every dish.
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
    // Kept as floats so that the division in GetScaleFit keeps its fraction.
    m_fFrameSize[0] = static_cast<float>(width);
    m_fFrameSize[1] = static_cast<float>(height);
}

// Height over width, so taller screens give larger values: 480 x 800 gives about 1.67 and 1080 x
// 2340 about 2.17. MarkNewBillDay picks its slot count from this ratio.
float GlobalData::GetScaleFit() const {
    // A frame not yet recorded has no shape; answer the design's own ratio rather than divide by 0.
    if (m_fFrameSize[0] <= 0.0f) return 800.0f / 480.0f;
    return m_fFrameSize[1] / m_fFrameSize[0];
}

void GlobalData::SetSizeFit(int x, int y) {
    m_iSizeFit[0] = x;
    m_iSizeFit[1] = y;
}

// Any axis other than 0 answers the y value.
int GlobalData::GetSizeFit(int axis) const {
    return axis == 0 ? m_iSizeFit[0] : m_iSizeFit[1];
}

// --- Settings and account -----------------------------------------------------------------

void GlobalData::SetBackMusicFlag(bool on) {
    Save(SavedKeyOf("m_BackMusicFlag"), on ? 1 : 0);
}

void GlobalData::SetSoundFlagOfGame(bool on) {
    Save(SavedKeyOf("m_isSound"), on ? 1 : 0);
}

void GlobalData::SetGameShake(int value) {
    Save(SavedKeyOf("GameShake"), value);
}

void GlobalData::setUserLanguage(int value) {
    Save(SavedKeyOf("User_Language"), value);
}

// Answers 1 at every sixth level until the newest level reaches 25, then at every twelfth. With
// newest level 20, level 18 gives 1; with newest level 30, 18 % 12 is 6 and gives 0, while 24
// gives 1. Level 0 is excluded explicitly, since 0 is a multiple of everything.
int GlobalData::getIsRate() const {
    if (m_GivenStar != 0) return 0;
    const int every = m_iLevelOfCurrent < 25 ? 6 : 12;
    return (m_iCurrentLevel > 0 && m_iCurrentLevel % every == 0) ? 1 : 0;
}

// The argument has no effect: a call stores 1, and from then on getIsRate answers 0.
void GlobalData::SeRateFlag(int /*ignored*/) {
    Save(SavedKeyOf("m_GivenStar"), 1);
}

void GlobalData::SetPlayerID(int id) {
    Save(SavedKeyOf("PlayerId"), id);
}

void GlobalData::SetGameRecord(int delta) {
    Save(SavedKeyOf("m_GetRecordTime1"), AddClamped(m_iGetRecordTime, delta));
}

void GlobalData::SetChooseLayerY(int y) {
    Save(SavedKeyOf("ChooseLayerY"), y);
}

// --- Purse, lives and boosters ------------------------------------------------------------

void GlobalData::setTotalCoin(int delta) {
    // The argument is a change, not a new total. The sum is made in 64 bits so it can't overflow
    // before the clamp. With 100 coins, a delta of -250 leaves 0 and reports nothing, so a caller
    // that sells something has to compare the price with getTotalCoin first.
    const long long sum = static_cast<long long>(m_iQianBi) + delta;
    Save(SavedKeyOf("m_iQianBi"), sum < 0 ? 0 : sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum));
}

void GlobalData::setSafeCoin(int delta) {
    const long long sum = static_cast<long long>(m_iSafeCoin) + delta;
    // Kept within 0..5000; what goes over the top is lost: 4900 plus 300 stores 5000.
    Save(SavedKeyOf("SafeCoin"), sum < 0 ? 0 : sum > 5000 ? 5000 : static_cast<int>(sum));
}

void GlobalData::setLifeNum(int lives) {
    // Replaces the count, unlike the coin setters that add. The value isn't compared with
    // m_iLifeMax here.
    Save(SavedKeyOf("YOUXI_SHENGMING"), lives);
}

void GlobalData::setLifeMax(int max) {
    Save(SavedKeyOf("LifeMaxNum"), max);
}

void GlobalData::setLifeBoxNum(int count) {
    Save(SavedKeyOf("YOUXI_SHENGMINGADD"), count);
}

int GlobalData::getToolNum(int type) const {
    if (!IndexOk(type, 1, 3, "TOOLNUM")) return 0;
    return m_iToolNum[type];
}

void GlobalData::setToolNum(int type, int count) {
    Save(SavedKeyOf("TOOLNUM_%d"), type, count);
}

// Index is the booster type minus 4, so ToolArrow (4) reads entry 0 and ToolDoubleBees (6) entry
// 2.
int GlobalData::getSpecialToolNum(int index) const {
    if (!IndexOk(index, 0, 2, "SpecialToolNum")) return 0;
    return m_iSpecialToolNum[index];
}

void GlobalData::setSpecialToolNum(int index, int count) {
    Save(SavedKeyOf("SpecialToolNum_%d"), index, count);
}

// --- Offers, pop-ups and daily rewards ----------------------------------------------------

void GlobalData::setOfferNum(int value) {
    Save(SavedKeyOf("SpecialOffer"), value);
}

int GlobalData::getSecialOfferType(int index) const {
    if (!IndexOk(index, 1, 5, "SpecialOffer")) return -1;
    return m_iSecialOfferType[index];
}

void GlobalData::setSecialOfferType(int index, int state) {
    Save(SavedKeyOf("SpecialOffer_%d"), index, state);
}

int GlobalData::GetFirstGouMai(int index) const {
    if (!IndexOk(index, 0, 4, "FirstMenuPop")) return -1;
    return m_iFirstGouMai[index];
}

void GlobalData::setFirstGouMai(int index, int state) {
    Save(SavedKeyOf("FirstMenuPop_%d"), index, state);
}

void GlobalData::setWelcomePackFlag(int state) {
    Save(SavedKeyOf("m_WelcomePack"), state);
}

void GlobalData::setDailyPackType(int type) {
    Save(SavedKeyOf("DailyPackType"), type);
}

int GlobalData::getVipData(int index) const {
    if (!IndexOk(index, 0, 5, "VipData")) return 0;
    return m_iVipData[index];
}

void GlobalData::setVipData(int index, int value) {
    Save(SavedKeyOf("VipData_%d"), index, value);
}

void GlobalData::setLuckyWheelNum(int count) {
    Save(SavedKeyOf("m_iLWMianFei"), count);
}

// Adds to the same key that setLuckyWheelNum replaces, so the two are not interchangeable.
void GlobalData::setLuckyWheelFree(int delta) {
    Save(SavedKeyOf("m_iLWMianFei"), AddClamped(m_iLWMianFei, delta));
}

void GlobalData::setLuckyWheelRotateTime(int count) {
    Save(SavedKeyOf("m_iLWXUANCHUANCISHU"), count);
}

int GlobalData::getVideoNum(int kind) const {
    // The fallback comes from the key table instead of a literal, so it follows the row's default
    // if that changes.
    if (!IndexOk(kind, 0, 1, "VideoLimit"))
        return GlobalDataKeys::At(SavedKeyOf("VideoLimit_%d")).def.At(0, 0);
    return m_iVideoNum[kind];
}

void GlobalData::setVideoNum(int kind, int count) {
    Save(SavedKeyOf("VideoLimit_%d"), kind, count);
}

void GlobalData::setLifeVideoRecord(int count) {
    Save(SavedKeyOf("SHENGMINGSHIPINGJiLu"), count);
}

int GlobalData::getDailyMissonType(int mission, int field) const {
    if (!IndexOk(mission, 0, 4, "DailyMissonType") || !IndexOk(field, 0, 5, "DailyMissonType field"))
        return 0;
    return m_iDailyMissonType[mission][field];
}

void GlobalData::setDailyMissonType(int mission, int field, int value) {
    Save(SavedKeyOf("DailyMissonType_%d_%d"), mission, field, value);
}

// Level 9 still gives 1, levels 10 to 14 give 2, and 15 onwards gives 3.
int GlobalData::DailyMissonTotalNow() const {
    return m_iLevelOfCurrent <= 9 ? 1 : m_iLevelOfCurrent <= 14 ? 2 : 3;
}

int GlobalData::getDailyMissonTotal() {
    // Recomputed at each call, because the newest level may have risen since the last one; the
    // member is only a cache. Const code can use DailyMissonTotalNow, which leaves the cache
    // alone.
    m_iDailyMissonTotal = DailyMissonTotalNow();
    return m_iDailyMissonTotal;
}

int GlobalData::getMissonGiftData(int index) const {
    if (!IndexOk(index, 0, 2, "MissonGift")) return 0;
    return m_iMissonGiftData[index];
}

void GlobalData::setMissonGiftData(int index, int value) {
    Save(SavedKeyOf("MissonGift_%d"), index, value);
}

// --- Order-shop family --------------------------------------------------------------------

void GlobalData::setOrderTipShow(int value) {
    Save(SavedKeyOf("m_iOrderTipShow"), value);
}

int GlobalData::getFoodBillData(int slot, int field) const {
    if (!IndexOk(slot, 0, 3, "FoodBill") || !IndexOk(field, 0, 7, "FoodBill field")) return 0;
    return m_iFoodBillData[slot][field];
}

int GlobalData::getBillCreateTime(int slot, int field) const {
    if (!IndexOk(slot, 0, 3, "m_BillTimeCreate") || !IndexOk(field, 0, 2, "m_BillTimeCreate field")) return 0;
    return m_iBillCreateTime[slot][field];
}

void GlobalData::setBillCreateTime(int slot, int field, int value) {
    Save(SavedKeyOf("m_BillTimeCreate_%d_%d"), slot, field, value);
}

int GlobalData::GetBillDailyRecord(int index) const {
    if (!IndexOk(index, 0, 1, "BillDailyRecord")) return 0;
    return m_iBillDailyRecord[index];
}

void GlobalData::SetBillDailyRecord(int index, int value) {
    // Any index other than 1 is treated as 0, so such a call overwrites the new-day mark.
    const int slot = index == 1 ? 1 : 0;
    Save(SavedKeyOf("BillDailyRecord_%d"), slot, slot == 1 ? m_iBillDailyRecord[1] + value : value);
}

void GlobalData::MarkNewBillDay() {
    // A ratio above 1.8 gives four slots, otherwise three: 1.67 gives three, 2.17 gives four.
    // SetFrameSize has to come first, since the fallback ratio of an unrecorded frame gives three.
    const int slots = GetScaleFit() > 1.8f ? 4 : 3;
    // Read once, so that all slots share the same start. Only field 0 is written; the wait start
    // and wait length of each slot stay.
    const int now = static_cast<int>(NowSeconds());
    for (int slot = 0; slot < slots; ++slot) setBillCreateTime(slot, 0, now);
    SetBillDailyRecord(0, 1);
}

int GlobalData::getMaterialNum(int slot) const {
    if (!IndexOk(slot, 0, 12, "FoodMaterail")) return 0;
    return m_iMaterialNum[slot];
}

void GlobalData::setMaterialChange(int slot, int delta) {
    // Checked here and not left to Save, because the current stock is read from the array to build
    // the new value. With 18 in stock, a delta of 5 stores 20; with 2, a delta of -3 stores 0.
    if (!IndexOk(slot, 0, 12, "FoodMaterail")) return;
    Save(SavedKeyOf("FoodMaterail_%d"), slot, std::clamp(m_iMaterialNum[slot] + delta, 0, 20));
}

int GlobalData::getFoodTotalData(int dish) const {
    if (!IndexOk(dish, 0, 39, "FoodTotal")) return 0;
    return m_iFoodTotalData[dish];
}

std::vector<std::vector<int>> GlobalData::getFoodDataVec(int kind) const {
    const auto& lists = kind == 1 ? m_vDrinkingList : m_vCakeList;
    // Builds a copy, so a caller can change the result without touching the recipes IsFoodReady
    // uses.
    return {lists.begin(), lists.end()};
}

// Example: the recipe 3,2,7,1,0,0,0,0,12 needs newest level 12, two of material 3 and one of
// material 7. The third pair has id 0, which ends the list, so the answer is 1 once those checks
// pass.
int GlobalData::IsFoodReady(int dish) const {
    // A recipe: four (material id, amount) pairs, then the unlock level.
    constexpr std::size_t kPairs = 4, kUnlockAt = 2 * kPairs;
    const std::vector<int>* recipe = nullptr;
    // Dish ids start at 1 for drinks and 21 for desserts, while the lists start at 0: dish 21 is
    // m_vCakeList[0]. Ids in neither range leave the pointer null.
    if (dish >= 1 && dish <= 10) recipe = &m_vDrinkingList[static_cast<std::size_t>(dish - 1)];
    if (dish >= 21 && dish <= 30) recipe = &m_vCakeList[static_cast<std::size_t>(dish - 21)];
    // Needs at least nine numbers, since the unlock level sits at index 8. This also catches an
    // empty list before anything is indexed.
    if (!recipe || recipe->size() <= kUnlockAt) return 0;
    if (GetLevelOfCurrent() < (*recipe)[kUnlockAt]) return 0;
    for (std::size_t pair = 0; pair < kPairs; ++pair) {
        const int material = (*recipe)[2 * pair];
        // The first id of 0 means no further materials, so a recipe has to fill its pairs from the
        // front; anything after a 0 is ignored.
        if (material == 0) return 1;
        // Material ids are 1-based and the stock is 0-based. The range test stands first so that
        // an id outside 1..13 never indexes the array; such a dish counts as not ready.
        if (material < 1 || material > 13 || m_iMaterialNum[material - 1] < (*recipe)[2 * pair + 1]) return 0;
    }
    return 1;
}
