/*
 * Measures missions against GlobalData's counters and writes the capped progress back into the
 * mission records.
 */
#include "game/daily/daily_mission_progress.h"

#include <algorithm>

#include "game/shell/global_data.h"

int DailyMissionValue(int type) {
    GlobalData* data = GlobalData::instance();
    return type == 0 ? data->GetLevelOfCurrent() : data->getDailyLevelQuest(type);
}

int DailyMissionProgress(int value, int target) {
    return std::min(value, target);
}

int DailyMissionPercent(int progress, int target) {
    // The product is widened to 64 bits first, so a large progress cannot overflow; 7 of 20 gives
    // 35.
    return target == 0 ? 0 : static_cast<int>(static_cast<long long>(progress) * 100 / target);
}

void StoreDailyMissionProgress(int missionsToday) {
    GlobalData* data = GlobalData::instance();
    // The cap of 5 holds even when missionsToday is larger.
    for (int slot = 0; slot < std::min(missionsToday, 5); ++slot) {
        const int value = DailyMissionValue(data->getDailyMissonType(slot, 0));
        data->setDailyMissonType(slot, 1, DailyMissionProgress(value, data->getDailyMissonType(slot, 2)));
    }
}
