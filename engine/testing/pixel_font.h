#pragma once
// A tiny 5x7 pixel font for the schematic pictures: digits, capitals and common punctuation;
// small letters are drawn as capitals, anything else as a hollow box.
#include <array>
#include <cstdint>

namespace engine::testing_detail {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kGlyphAdvance = 6;

// Seven rows, top first; bit 4 is the leftmost pixel.
std::array<std::uint8_t, kGlyphHeight> glyphRows(char c);

}  // namespace engine::testing_detail
