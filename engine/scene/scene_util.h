#pragma once
// Small helpers shared by the node kinds of this folder.
#include <string>

namespace engine {

// Finishes a two-phase create: runs init on the fresh object and autoreleases it, or releases it
// and gives null when allocation or init failed.
template <class T, class Init>
T* finishCreate(T* object, Init&& init) {
    if (!object) return nullptr;
    if (!init(object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// A string as a JSON string literal, for the raw fields of scene dumps.
std::string jsonQuote(const std::string& text);
// A float as JSON (whole numbers without decimals; NaN and infinities as 0).
std::string jsonNumber(double v);
inline std::string jsonBool(bool v) {
    return v ? "true" : "false";
}

}  // namespace engine
