#pragma once
// What the board benchmarks share: the thread's processor clock, and a level's start set up as a
// level button sets it up (normal mode, the current and newest level, entering a level, no
// streak), with the run's fixed rand() seed.
#include <cstdlib>
#include <ctime>

#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"

inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline void SetUpLevelStart(int index, int newestLevel, unsigned seed) {
    std::srand(seed);
    GlobalData* data = GlobalData::instance();
    data->SetModeOfGame(ModeNormal);
    data->setCurrentLevel(index);
    data->SetLevelOfCurrent(newestLevel);
    data->setWindowType(WindowTypeEnterLevel);
    data->SetContinueWin(0);
    data->SetContinueLevelNum(0);
}
