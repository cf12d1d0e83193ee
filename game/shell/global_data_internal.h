#pragma once
// Helpers shared by the GlobalData source files; not part of its interface.
#include <cstdint>

#include "engine/base/log.h"
#include "engine/services/clock.h"

namespace global_data_detail {

// True when lo <= index <= hi; otherwise one log line naming the family.
inline bool IndexOk(int index, int lo, int hi, const char* family) {
    if (index >= lo && index <= hi) return true;
    engine::log("GlobalData: index %d of %s is outside %d..%d", index, family, lo, hi);
    return false;
}

// a + b held in 32 bits: a corrupt stored value must not overflow.
inline int AddClamped(int a, long long b) {
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int>(sum);
}

inline unsigned int NowSeconds() {
    return static_cast<unsigned int>(engine::Clock::instance().now());
}

}  // namespace global_data_detail
