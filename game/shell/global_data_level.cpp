// Level progress: stars, scores, the newest level, the level in play, daily-quest counters and
// the level statistics record.
#include <climits>

#include "engine/base/format.h"
#include "engine/services/key_value_store.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/global_data_internal.h"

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
    KeyValueStore& store = KeyValueStore::instance();
    const std::string levelKey = formatName64("Mode%d_Level%d_Star", m_iModeOfGame, m_iCurrentLevel);
    const int stored = levelKey.empty() ? 0 : store.getIntegerForKey(levelKey.c_str(), 0);
    if (stored >= stars && stored < 4) return;

    // Each mode keeps its own total: challenge stars never count towards the level map's total.
    const long long gain = static_cast<long long>(stars) - stored;
    int& total = m_iModeOfGame == ModeChallenge ? m_iChallengeGroupStars : m_iCurrentGroupStars;
    total = AddClamped(total, gain);
    m_iDailyLevelQuest[MissionQuestStar] = AddClamped(m_iDailyLevelQuest[MissionQuestStar], gain);
    StoreInt("MISSION_QUEST_2", m_iDailyLevelQuest[MissionQuestStar], false);
    StoreKey(formatName64("Mode%d_Stars", m_iModeOfGame), total, false);
    StoreKey(levelKey, stars, false);

    if (m_iModeOfGame == ModeNormal && static_cast<long long>(m_iCurrentLevel) + 1 >= m_iLevelOfCurrent) {
        m_iLevelOfCurrent = m_iCurrentLevel > kNewestLevelMax - 3 ? kNewestLevelMax : m_iCurrentLevel + 2;
        m_iDailyLevelQuest[MissionQuestReachLv] = AddClamped(m_iDailyLevelQuest[MissionQuestReachLv], 1);
        m_iDailyLevelQuest[MissionQuestLv] = AddClamped(m_iDailyLevelQuest[MissionQuestLv], 1);
        StoreInt("MISSION_QUEST_0", m_iDailyLevelQuest[MissionQuestReachLv], false);
        StoreInt("MISSION_QUEST_1", m_iDailyLevelQuest[MissionQuestLv], false);
        StoreInt("Mode1_Level", m_iLevelOfCurrent, false);
    }
    store.flush();
}

void GlobalData::SetLevelScore(int score) {
    m_iLevelScore = score;
    const std::string key = formatName64("Mode1_Level%d_Score", m_iCurrentLevel);
    if (key.empty()) return;
    if (score > KeyValueStore::instance().getIntegerForKey(key.c_str(), 0)) StoreKey(key, score, true);
}

int GlobalData::GetLevelRecordScore() const {
    const std::string key = formatName64("Mode1_Level%d_Score", m_iCurrentLevel);
    return key.empty() ? 0 : KeyValueStore::instance().getIntegerForKey(key.c_str(), 0);
}

void GlobalData::SetLevelCurrentNum(int delta) {
    if (static_cast<unsigned int>(m_iCurrentLevel) > 99998u) return;
    const long long moved = static_cast<long long>(m_iCurrentLevel) + delta;
    m_iCurrentLevel = moved > INT_MAX - 1 ? INT_MAX - 1 : moved < INT_MIN ? INT_MIN : static_cast<int>(moved);
    if (m_iCurrentLevel >= m_iLevelOfCurrent) {
        m_iLevelOfCurrent = m_iCurrentLevel + 1;
        StoreInt("Mode1_Level", m_iLevelOfCurrent, true);
    }
}

void GlobalData::SetLevelOfCurrent(int level) {
    m_iLevelOfCurrent = level;
    StoreInt("Mode1_Level", level, true);
}

void GlobalData::setDynamicDifficult(int value) {
    m_DynamicTime = value;
    StoreInt("m_DynamicTime", value, true);
}

int GlobalData::getDailyLevelQuest(int index) const {
    return IndexOk(index, 0, kMissionQuestCount - 1, "MISSION_QUEST") ? m_iDailyLevelQuest[index] : 0;
}

void GlobalData::setDailyLevelQuest(int index, int value) {
    if (!IndexOk(index, 0, kMissionQuestCount - 1, "MISSION_QUEST")) return;
    m_iDailyLevelQuest[index] = value;
    StoreKey(formatName64("MISSION_QUEST_%d", index), value, false);
}

int GlobalData::GetLevelCountResult(int slot) const {
    return IndexOk(slot, 0, kLevelCountSlots - 1, "level statistics") ? m_iLevelCountResult[slot] : 0;
}

void GlobalData::SetLevelCountResult(int slot, int value) {
    if (IndexOk(slot, 0, kLevelCountSlots - 1, "level statistics")) m_iLevelCountResult[slot] = value;
}
