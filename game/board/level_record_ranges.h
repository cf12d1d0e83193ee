#pragma once
// The ranges a level record's numbers must stay within. A record read from a file may hold any
// number; one far beyond what a level can mean (moves near the integer limit, weights whose sum
// overflows, a difficulty class of 1e10) is refused like any other broken record.
#include <string>

#include "engine/base/value.h"

// What is out of range, naming the key, the value and its range; empty when every number of the
// record lies within its range. Absent keys are not checked here.
std::string LevelRecordRangeFault(const engine::ValueMap& record);
