#pragma once
// Shared pieces of the fuzz targets: quiet logs, and a walk over every value read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/log.h"
#include "engine/base/value.h"

namespace fuzz {

// The readers log each fault; a fuzz run would print millions of lines. PELMORA_FUZZ_LOG set in
// the environment keeps them (to see what one input does).
inline void quietLogs() {
    if (std::getenv("PELMORA_FUZZ_LOG")) return;
    engine::setLogSink([](const std::string&) {});
}

inline std::string textOf(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Reads every value as each kind a caller may ask for, iteratively (the depth is bounded by the
// reader, but the walk should not rely on it). Answers a sum, so the reads are not optimised away.
inline long long touchAll(const engine::Value& root) {
    long long sum = 0;
    const engine::Value* stack[512];
    int top = 0;
    stack[top++] = &root;
    while (top > 0) {
        const engine::Value* v = stack[--top];
        sum +=
            v->asInt() + static_cast<long long>(v->asBool()) + static_cast<long long>(v->asString().size());
        if (v->asFloat() > 0) ++sum;
        for (const engine::Value& child : v->asValueVector())
            if (top < 512) stack[top++] = &child;
        for (const auto& [key, child] : v->asValueMap()) {
            sum += static_cast<long long>(key.size());
            if (top < 512) stack[top++] = &child;
        }
    }
    return sum;
}

}  // namespace fuzz
