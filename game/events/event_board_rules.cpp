/*
 * Turns saved counts and clock readings into the plain values that the event boards draw. The
 * functions hold no state and don't call each other, so order doesn't matter. Stages and steps
 * come from the shared event rules; what is added here is the percentages, the list position and
 * the split of the time left.
 */
#include "game/events/event_board_rules.h"

#include <algorithm>

#include "game/level_boards/event_rules.h"
#include "game/level_boards/strawberry_feast_stages.h"

namespace event_board {

FeastBoard FeastBoardOf(int count) {
    const StrawberryStage s = StrawberryStageOf(count);
    FeastBoard b;
    b.stage = s.stage;
    if (s.stage >= kStrawberryLastStage) {
        const int last = StrawberryFeastThresholds[kStrawberryLastStage] -
                         StrawberryFeastThresholds[kStrawberryLastStage - 1];
        b.progress = last;
        b.step = last;
        b.percentage = 100;
        b.icon = kStrawberryLastStage - 1;
    } else {
        b.progress = s.progress;
        b.step = s.goal;
        // A step of 0 gives 0 instead of a division by zero, and a progress below 0 is clamped to
        // an empty bar.
        const long long percent = b.step > 0 ? static_cast<long long>(b.progress) * 100 / b.step : 0;
        b.percentage = static_cast<int>(std::clamp<long long>(percent, 0, 100));
        b.icon = s.stage;
    }
    b.page = b.stage == 0 ? 1 : 2;
    // Stage 5 gives 200 - 500 = -300 and stage 16 gives -1400; from 17 on the list stays at -1580.
    if (b.stage < 3)
        b.listOffsetY = 0;
    else if (b.stage < 17)
        b.listOffsetY = static_cast<float>(200 - 100 * b.stage);
    else
        b.listOffsetY = -1580;
    return b;
}

CakeBoard CakeBoardOf(int count) {
    CakeBoard b;
    if (count < 0) return b;
    const EventProgress p = CakeProgressOf(count);
    b.stage = p.stage;
    b.progress = p.current;
    b.size = p.step;
    // Multiplying before dividing keeps the fraction: 2 wins of 7 in stage 1 give 2 * 3 * 10 / 7 =
    // 8, plus 25 = 33.
    const int rate = b.size == 3 ? 2 : b.size == 7 ? 3 : 4;
    const long long percent =
        b.size > 0 ? static_cast<long long>(b.progress) * rate * 10 / b.size + 25 * b.stage : 25 * b.stage;
    // Past the last box the count runs on; the pointer stays on the bar.
    b.percentage = static_cast<int>(std::clamp<long long>(percent, 0, 100));
    return b;
}

int WinStreakStageOf(int streak) {
    return std::clamp(streak, 0, 3);
}

PeriodLeft PeriodLeftOf(unsigned now, unsigned start) {
    PeriodLeft t;
    const int elapsed = static_cast<int>(now - start);
    const long long left = kPeriodSeconds - static_cast<long long>(elapsed);
    // Exactly 0 seconds left still counts as running.
    if (left < 0) {
        t.over = true;
        return t;
    }
    // Hours can reach 24 here: 89999 seconds left read 24, 59, 59.
    if (left < kClockFormBelow) {
        t.clock = true;
        t.hours = static_cast<int>(left / 3600);
        t.minutes = static_cast<int>(left % 3600 / 60);
        t.seconds = static_cast<int>(left % 60);
        return t;
    }
    const DaysForm form = DaysFormOf(left);
    t.days = form.days;
    t.dayHours = form.hours;
    return t;
}

}  // namespace event_board
