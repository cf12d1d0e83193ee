/*
 * Plain color and blend-state values that compare member by member. The color types default to
 * white, opaque where they have alpha. The named constants are only declared inside their types
 * and defined further down, because a type is still incomplete within its own body.
 */
#pragma once
#include <cstdint>

namespace engine {

using GLubyte = std::uint8_t;

struct Color3B {
    GLubyte r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(GLubyte r_, GLubyte g_, GLubyte b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B&) const = default;
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;
};

struct Color4B {
    GLubyte r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(GLubyte r_, GLubyte g_, GLubyte b_, GLubyte a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4B&) const = default;
    static const Color4B WHITE, BLACK;
};

// Channels here use 1 for full where the byte types use 255. Without constructors, values left out
// of the braces keep the default: Color4F{0, 0, 0} is opaque black.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color4F&) const = default;
};

inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};

// Additive and normal blending, kept as state only (nothing is drawn).
struct BlendFunc {
    unsigned src = 1;      // one
    unsigned dst = 0x303;  // one minus source alpha
    bool operator==(const BlendFunc&) const = default;
    static const BlendFunc ALPHA_PREMULTIPLIED, ADDITIVE;
};
// The source factor is one because the color was already multiplied by its alpha; at alpha 0.5 the
// destination keeps half.
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{1, 0x303};
inline constexpr BlendFunc BlendFunc::ADDITIVE{0x302, 1};  // source alpha, one

}  // namespace engine
