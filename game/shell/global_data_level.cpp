// Level progress: stars, scores, the newest level, the level in play, daily-quest counters and
// the statistics records.
#include <climits>
#include <iterator>
#include <string>

#include "engine/services/key_value_store.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/global_data_internal.h"
#include "game/shell/global_data_keys.h"
#include "game/shell/java_side.h"

using namespace engine;
using namespace global_data_detail;

namespace {
constexpr int kNewestLevelMax = 999999;
}

void GlobalData::SetPlayChance(int chance) {
    if (chance == PlayChanceWin) {
        m_iChance = ChanceWon;
        m_bRelifeFlag = true;
    } else {
        m_iChance = 0;
    }
}

void GlobalData::setTargetNumArr(int index, int count) {
    if (IndexOk(index, 0, 2, "target counts")) m_iTargetNumArr[index] = count;
}

int GlobalData::getTargetNumArr(int index) const {
    return IndexOk(index, 0, 2, "target counts") ? m_iTargetNumArr[index] : 0;
}

void GlobalData::setLevelBeginReward(int index, int flag) {
    if (IndexOk(index, 0, 2, "level-start rewards")) m_iLevelBeginReward[index] = flag;
}

int GlobalData::getLevelBeginReward(int index) const {
    return IndexOk(index, 0, 2, "level-start rewards") ? m_iLevelBeginReward[index] : 0;
}

void GlobalData::SetWatchVideoNum(int delta) {
    const long long sum = static_cast<long long>(m_iWatchVideoNum) + delta;
    m_iWatchVideoNum = sum < 0 ? 0 : sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

void GlobalData::SetNetNum(int delta) {
    const long long sum = static_cast<long long>(m_iNetNum) + delta;
    m_iNetNum = sum < -4 ? -5 : sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

void GlobalData::InitLevelToolUsed() {
    for (int& n : m_iLevelToolUsed) n = 0;
}

void GlobalData::SetLevelToolUsed(int type) {
    if (IndexOk(type, 1, 3, "booster uses")) m_iLevelToolUsed[type] = AddClamped(m_iLevelToolUsed[type], 1);
}

int GlobalData::GetLevelToolUsed(int type) const {
    return IndexOk(type, 1, 3, "booster uses") ? m_iLevelToolUsed[type] : 0;
}

void GlobalData::SetLevelStar(int stars) {
    m_iStarOfLevel = stars;
    constexpr SavedKeyRow kLevelStars = SavedKeyOf("Mode%d_Level%d_Star");
    const int stored = Stored(kLevelStars, m_iModeOfGame, m_iCurrentLevel);
    if (stored >= stars && stored < 4) return;
    // One commit for the writes below, made durable off the frame (see GlobalData::Write).
    KeyValueStore::Transaction saving;

    // Each mode keeps its own total: challenge stars never count towards the level map's total.
    const long long gain = static_cast<long long>(stars) - stored;
    const bool challenge = m_iModeOfGame == ModeChallenge;
    const int total = AddClamped(challenge ? m_iChallengeGroupStars : m_iCurrentGroupStars, gain);
    constexpr SavedKeyRow kQuest = SavedKeyOf("MISSION_QUEST_%d");
    Put(kQuest, MissionQuestStar, AddClamped(m_iDailyLevelQuest[MissionQuestStar], gain));
    Put(challenge ? SavedKeyOf("Mode2_Stars") : SavedKeyOf("Mode1_Stars"), total);
    Put(kLevelStars, m_iModeOfGame, m_iCurrentLevel, stars);

    if (m_iModeOfGame == ModeNormal && static_cast<long long>(m_iCurrentLevel) + 1 >= m_iLevelOfCurrent) {
        const int newest = m_iCurrentLevel > kNewestLevelMax - 3 ? kNewestLevelMax : m_iCurrentLevel + 2;
        Put(kQuest, MissionQuestReachLv, AddClamped(m_iDailyLevelQuest[MissionQuestReachLv], 1));
        Put(kQuest, MissionQuestLv, AddClamped(m_iDailyLevelQuest[MissionQuestLv], 1));
        Put(SavedKeyOf("Mode1_Level"), newest);
    }
    KeyValueStore::instance().flush();
}

void GlobalData::SetLevelScore(int score) {
    m_iLevelScore = score;
    constexpr SavedKeyRow kBest = SavedKeyOf("Mode1_Level%d_Score");
    if (score <= Stored(kBest, m_iCurrentLevel)) return;
    // The end board opens on a frame of play: the best score is committed when the scope ends and
    // its flush is the background sync, not a checkpoint that waits for the disk on that frame.
    KeyValueStore::Transaction saving;
    Save(kBest, m_iCurrentLevel, score);
}

int GlobalData::GetLevelRecordScore() const {
    return Stored(SavedKeyOf("Mode1_Level%d_Score"), m_iCurrentLevel);
}

void GlobalData::SetLevelCurrentNum(int delta) {
    if (static_cast<unsigned int>(m_iCurrentLevel) > 99998u) return;
    const long long moved = static_cast<long long>(m_iCurrentLevel) + delta;
    m_iCurrentLevel = moved > INT_MAX - 1 ? INT_MAX - 1 : moved < INT_MIN ? INT_MIN : static_cast<int>(moved);
    if (m_iCurrentLevel >= m_iLevelOfCurrent) {
        Save(SavedKeyOf("Mode1_Level"), m_iCurrentLevel + 1);
    }
}

void GlobalData::SetLevelOfCurrent(int level) {
    Save(SavedKeyOf("Mode1_Level"), level);
}

void GlobalData::setDynamicDifficult(int value) {
    Save(SavedKeyOf("m_DynamicTime"), value);
}

int GlobalData::getDailyLevelQuest(int index) const {
    return IndexOk(index, 0, kMissionQuestCount - 1, "MISSION_QUEST") ? m_iDailyLevelQuest[index] : 0;
}

void GlobalData::setDailyLevelQuest(int index, int value) {
    Save(SavedKeyOf("MISSION_QUEST_%d"), index, value);
}

int GlobalData::GetLevelCountResult(int slot) const {
    return IndexOk(slot, 0, kLevelCountSlots - 1, "level statistics") ? m_iLevelCountResult[slot] : 0;
}

void GlobalData::SetLevelCountResult(int slot, int value) {
    if (IndexOk(slot, 0, kLevelCountSlots - 1, "level statistics")) m_iLevelCountResult[slot] = value;
}

namespace {
// The member names of the level record by slot, in normal and challenge mode.
constexpr const char* kLevelCountKeys[2][kLevelCountSlots] = {
    {"level_id", "BeginTool_1", "BeginTool_2", "BeginTool_3", "Begin_FreeTool", "Play_Tool_1", "Play_Tool_2",
     "Play_Tool_3", "Relife_Video", "Relife_CoinCost", "is_Win", "Left_Moves", "Creat_ColorBall", "Current_Life",
     "Continue_Win", "Total_Coin", "BeginTool_1_Total", "BeginTool_2_Total", "BeginTool_3_Total",
     "PlayTool_1_Total", "PlayTool_2_Total", "PlayTool_3_Total", "is_PauseQuit", nullptr},
    {"level_id", "BeginTool_1", "BeginTool_2", "BeginTool_3", "Begin_FreeTool", "Play_Tool_1", "Play_Tool_2",
     "Play_Tool_3", "Relife_Video", "Relife_CoinCost", "is_Win", "Left_Moves", "Creat_ColorBall", "Flower_Life",
     "TrueLevel", "Total_Coin", "BeginTool_1_Total", "BeginTool_2_Total", "BeginTool_3_Total",
     "PlayTool_1_Total", "PlayTool_2_Total", "PlayTool_3_Total", "is_PauseQuit", "ChallengeTime"},
};
// The member names of the shared counters, by document kind and counter.
constexpr const char* kOrderShopKeys[] = {
    "CustmerNum",        "Custmer_Creating", "FinishOrder_Angry", "FinishOrder_Smile",
    "FinishOrder_Happy", "Finish_Drinking",  "Finish_Cake",       "BillCreate_Video",
    "BillCreate_Coin",   "BillFresh_Video",  "BillFresh_Cost",    "Food_CanBeMake",
    "Enter_Window",      "c_Level"};
constexpr const char* kMissionKeys[] = {"Mission_Type", "Current_Key"};
constexpr const char* kStuckOfferKeys[] = {
    "Level_Id",         "c_PlayTime",       "c_Life",           "Total_Coin",      "ContinueWin",
    "BeginTool1_Total", "BeginTool2_Total", "BeginTool3_Total", "GameTool1_Total", "GameTool2_Total",
    "GameTool3_Total",  "Press_Quit",       "Press_Buy",        "Buy_Success"};
constexpr const char* kRelifeKeys[] = {
    "Level_Id",         "c_PlayTime",       "c_Life",           "Total_Coin",      "Relife_Time",
    "BeginTool1_Total", "BeginTool2_Total", "BeginTool3_Total", "GameTool1_Total", "GameTool2_Total",
    "GameTool3_Total",  "Press_Quit",       "Press_Buy",        "Buy_Success",     "Pay_Coin",
    "Watch_Video",      "SuperValue_Show",  "SuperValue_Quit"};
static_assert(std::size(kRelifeKeys) == GlobalData::kBillCountSlots);

// Counter i under keys[i] for the first `count` counters, each set back to 0 once written.
std::string TakeCounters(int* counters, const char* const* keys, std::size_t count) {
    std::string document = "{";
    for (std::size_t slot = 0; slot < count; ++slot) {
        if (slot > 0) document += ",";
        document += "\"";
        document += keys[slot];
        document += "\":" + std::to_string(counters[slot]);
        counters[slot] = 0;
    }
    return document + "}";
}
}  // namespace

void GlobalData::SendLevelCountResult(int kind) {
    std::string document;
    switch (kind) {
        case LevelReportOrderShop:
            // The level the visit belongs to: the one in play when the shop was opened from a level.
            m_iBillCountResult[13] = m_iBillCountResult[12] != 0 ? m_iCurrentLevel + 1 : GetLevelOfCurrent();
            document = TakeCounters(m_iBillCountResult, kOrderShopKeys, std::size(kOrderShopKeys));
            break;
        case LevelReportMission:
            document = TakeCounters(m_iBillCountResult, kMissionKeys, std::size(kMissionKeys));
            break;
        // The stuck offer's and the welcome pack's records share their members.
        case LevelReportStuckOffer:
        case LevelReportWelcomePack:
            document = TakeCounters(m_iBillCountResult, kStuckOfferKeys, std::size(kStuckOfferKeys));
            break;
        case LevelReportRelife:
            document = TakeCounters(m_iBillCountResult, kRelifeKeys, std::size(kRelifeKeys));
            break;
        default:
            break;
    }
    if (!document.empty()) {
        PelmoraJava::LevelResultCount(kind, document);
        // A visit of the order shop ends with its state on disk, sent or not.
        if (kind == LevelReportOrderShop) KeyValueStore::instance().flush();
        return;
    }
    if (kind != LevelReportLevel) return;
    m_iLevelCountResult[LevelCountTotalCoin] = getTotalCoin();
    // Normal mode leaves the last slot (the challenge runs of the day) out and keeps it.
    const bool challenge = GetModeOfCurrent() == ModeChallenge;
    const std::size_t slots = challenge ? kLevelCountSlots : kLevelCountSlots - 1;
    PelmoraJava::LevelResultCount(
        challenge ? ModeChallenge : ModeNormal,
        TakeCounters(m_iLevelCountResult, kLevelCountKeys[challenge ? 1 : 0], slots));
}

int GlobalData::GetBillCountResult(int slot) const {
    return IndexOk(slot, 0, kBillCountSlots - 1, "bill statistics") ? m_iBillCountResult[slot] : 0;
}

void GlobalData::SetBillCountResult(int slot, int value) {
    if (IndexOk(slot, 0, kBillCountSlots - 1, "bill statistics")) m_iBillCountResult[slot] = value;
}
