#pragma once
// The one check of UTF-8 well-formedness that the JSON dumps and the host's messages share.
#include <cstddef>

namespace engine {

// The length of the well-formed UTF-8 sequence at the start of s (`left` bytes readable), 0
// when there is none: no overlong forms, no surrogates, nothing above U+10FFFF.
inline std::size_t utf8SequenceLength(const unsigned char* s, std::size_t left) {
    if (left == 0) return 0;
    const unsigned char c = s[0];
    if (c < 0x80) return 1;
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (left < n || s[1] < lo || s[1] > hi) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (s[i] < 0x80 || s[i] > 0xBF) return 0;
    return n;
}

}  // namespace engine
