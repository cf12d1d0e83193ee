#pragma once
// Argument checks shared by the action factories: a bad argument gives null and one log line.
#include <cmath>

#include "engine/base/log.h"

namespace engine::action_detail {

inline bool checkDuration(float duration, const char* who) {
    if (std::isfinite(duration) && duration >= 0) return true;
    log("%s: bad duration %f", who, static_cast<double>(duration));
    return false;
}

inline bool checkFinite(float value, const char* who, const char* what) {
    if (std::isfinite(value)) return true;
    log("%s: bad %s %f", who, what, static_cast<double>(value));
    return false;
}

inline bool checkNotNull(const void* p, const char* who, const char* what) {
    if (p) return true;
    log("%s: no %s", who, what);
    return false;
}

// Hands the new object to the autorelease pool, as every create() does.
template <class T>
T* autoreleased(T* object) {
    if (object) object->autorelease();
    return object;
}

}  // namespace engine::action_detail
