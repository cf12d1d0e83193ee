#pragma once
// The seven-day bonus's rules, with no scene: how the streak moves from one calendar day to the
// next, the day's reward, how a coin reward splits into flying pieces, and what a new day
// resets. The map's day check and the bonus board both use them, so a day is counted once and
// the same way whichever finds it first.

// The last day of a month 1..12 (February counts 29, whatever the year: the year is not kept);
// 0 for a month outside 1..12.
int LastDayOfMonth(int month);

// What the new-day rule makes of the recorded day (month, day and streak as saved) on today's
// month and day.
struct DayChange {
    bool newDay = false;  // false: the same month and day as recorded; nothing changes
    int streak = 1;       // the streak day to store on a new day; the stored one on the same day
};
// Never recorded (month and day 0): day 1. The day after the recorded one (across a month's or
// the year's end too) moves the streak on, any other day starts it again at 1, and after day 7
// comes day 1. The same month and day a year later is the same day. A stored streak that is
// garbage stays garbage on the next day (the caller opens no gift for it).
DayChange NewDayRule(int recordMonth, int recordDay, int streak, int month, int day);

// A streak day that names a reward.
inline bool ValidStreakDay(int streak) {
    return streak >= 1 && streak <= 7;
}

// The reward of a streak day 1..7: kind 0 is coins, kinds 1..3 the pre-level boosters at index
// kind - 1 (arrow, rainbow ball, double bees).
struct DailyReward {
    const char* picture;
    const char* caption;
    int kind;
    int amount;
};
// Day 1's row for a day outside 1..7 (never shown: such a day opens no gift).
const DailyReward& DailyRewardOf(int streak);

// The value of each flying coin piece for a coin total: 1 when it is odd, 100 above 100, else
// 20. The pieces are total / value (integer division).
int BonusCoinPieceValue(int total);
int BonusCoinPieces(int value, int total);

// The resets of a new day, in their order: the day's challenge runs, life videos, the order
// slots' creation time, the free spins, the order shop's day record and the video allowances.
void RunDailyResets(unsigned now);

// The day change of a running card record: both daily claims back to 0; on or after its expiry
// date (year, month, day) it ends, and ads turned off by it come back on.
void VipCardDayChange(int year, int month, int day);
