#pragma once
// What the event boards show, as plain functions of the saved counts and the clock: the feast's
// step with its bar, labels, next reward and list position; the cake's stage with its bar; the
// win streak's stage; and the time left of the event period in its two forms.
#include <string>

namespace event_board {

// Seconds of an event period, from its start in timed record 0.
inline constexpr int kPeriodSeconds = 259200;
// Below this many seconds left the countdown shows hours, minutes and seconds.
inline constexpr int kClockFormBelow = 90000;

struct FeastBoard {
    int stage = 0;       // 0..20: the reward steps reached
    int progress = 0;    // strawberries past the step's start (below 0 while no feast runs)
    int step = 0;        // the step's size
    int percentage = 0;  // the bar, 0..100
    int icon = 0;        // the next reward's picture and tag
    int page = 1;        // 1 (the rules) before the first step, else 2 (the list)
    float listOffsetY = 0;
};
// The feast board of a count. Past the last step no threshold follows: the bar reads full and
// the labels and the icon are those of the last step.
FeastBoard FeastBoardOf(int count);

struct CakeBoard {
    int stage = 0;       // 0..2: the cake picture, and the boxes below it are complete
    int progress = 0;    // wins within the stage
    int size = 0;        // the stage's size (0 while no activity runs)
    int percentage = 0;  // the bar, 0..100
};
CakeBoard CakeBoardOf(int count);

// The win streak's stage: the streak held to 0..3.
int WinStreakStageOf(int streak);

struct PeriodLeft {
    bool over = false;
    bool clock = false;  // hours, minutes, seconds; else days and hours
    int hours = 0, minutes = 0, seconds = 0;
    std::string days, dayHours;
};
// The time left of a period that started at `start`, the difference taken signed in 32 bits.
PeriodLeft PeriodLeftOf(unsigned now, unsigned start);

}  // namespace event_board
