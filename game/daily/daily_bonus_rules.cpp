/*
 * Works out the daily bonus streak, its reward and its coin pieces, and carries out what a new day
 * changes. The streak, reward and coin functions use only their arguments and a constant table and
 * save nothing, so storing the result of NewDayRule is left to its caller. RunDailyResets and
 * VipCardDayChange write straight to GlobalData. Neither of them tests whether the day has
 * changed; that answer is the newDay flag of NewDayRule.
 */
#include "game/daily/daily_bonus_rules.h"

#include <array>

#include "game/shell/global_data.h"

namespace {

constexpr std::array<DailyReward, 7> kRewards = {{
    {"Reward_Coins.png", "Reward_Coins_10.png", 0, 100},
    {"BoosterItem4_Pic.png", "Reward_Hammer_1.png", 1, 1},
    {"Reward_Coins.png", "Reward_Coins_20.png", 0, 200},
    {"BoosterItem5_Pic.png", "Reward_Hammer_1.png", 2, 1},
    {"Reward_Coins.png", "Reward_Coins_30.png", 0, 300},
    {"BoosterItem6_Pic.png", "Reward_Hammer_1.png", 3, 1},
    {"Reward_Coins.png", "Reward_Coins_500.png", 0, 500},
}};

// The slots of the card record.
enum VipField { VipRunning = 0, VipYear = 1, VipMonth = 2, VipDay = 3, VipClaim1 = 4, VipClaim2 = 5 };
constexpr int kAdsVip = -2;

}  // namespace

int LastDayOfMonth(int month) {
    switch (month) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12:
            return 31;
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2:
            return 29;
        default:
            return 0;
    }
}

DayChange NewDayRule(int recordMonth, int recordDay, int streak, int month, int day) {
    if (month == recordMonth && day == recordDay) return {false, streak};
    DayChange change{true, 1};
    if (recordMonth == 0 && recordDay == 0) return change;
    bool next = false;
    if (month == recordMonth) {
        next = day == recordDay + 1;
    } else {
        // February ends on the 28th or the 29th: without the year both count as its last day.
        const bool lastDay =
            recordDay == LastDayOfMonth(recordMonth) || (recordMonth == 2 && recordDay == 28);
        // The remainder turns December into January: 12 % 12 + 1 = 1, so 31 December followed by 1
        // January continues the streak.
        next = lastDay && day == 1 && month == recordMonth % 12 + 1;
    }
    change.streak = next ? streak + 1 : 1;
    // Day 7 gives 8 here and wraps to 1.
    if (change.streak > 7) change.streak = 1;
    return change;
}

const DailyReward& DailyRewardOf(int streak) {
    // An invalid streak is caught before the subtraction, so the index stays within 0..6.
    return kRewards[ValidStreakDay(streak) ? static_cast<std::size_t>(streak - 1) : 0];
}

int BonusCoinPieceValue(int total) {
    if (total % 2 != 0) return 1;
    return total > 100 ? 100 : 20;
}

int BonusCoinPieces(int value, int total) {
    return value > 0 ? total / value : 0;
}

void RunDailyResets(unsigned now) {
    GlobalData* data = GlobalData::instance();
    data->SetChallengeLevel(6, 3);
    data->setLifeVideoRecord(0);
    const int slots = data->GetScaleFit() > 1.8f ? 4 : 3;
    for (int i = 0; i < slots; ++i) data->setBillCreateTime(i, 0, static_cast<int>(now));
    data->setLuckyWheelNum(3);
    data->SetBillDailyRecord(0, 1);
    data->setVideoNum(0, 10);
    data->setVideoNum(1, 5);
}

void VipCardDayChange(int year, int month, int day) {
    GlobalData* data = GlobalData::instance();
    if (data->getVipData(VipRunning) != 1) return;
    data->setVipData(VipClaim1, 0);
    data->setVipData(VipClaim2, 0);
    // The expiry date is read before the loop below clears its slots.
    const int endYear = data->getVipData(VipYear), endMonth = data->getVipData(VipMonth),
              endDay = data->getVipData(VipDay);
    // The first differing part decides, year before month before day. With year and month equal,
    // the expiry day itself already counts as ended.
    const bool ended = year != endYear     ? year > endYear
                       : month != endMonth ? month > endMonth
                                           : day >= endDay;
    if (!ended) return;
    for (int i = VipRunning; i <= VipClaim2; ++i) data->setVipData(i, 0);
    if (data->getAdShow() == kAdsVip) data->setAdShow(1);
}
