#pragma once
// The generator's own random numbers: the same seed gives the same files on every machine and
// with every C library, which rand() would not.
#include <cstdint>

namespace level_gen {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        // splitmix64: tiny, full period, good enough for level content.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1; 0 for n below 1.
    int below(int n) { return n < 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // lo .. hi inclusive.
    int range(int lo, int hi) { return hi <= lo ? lo : lo + below(hi - lo + 1); }
    // True with probability permille / 1000.
    bool permille(int p) { return below(1000) < p; }

private:
    std::uint64_t state_;
};

// A seed for one level of one list, independent of the order in which levels are made.
inline std::uint64_t levelSeed(std::uint64_t list, int index, std::uint64_t salt = 0) {
    Rng mix(list * 0x100000001B3ull ^ (static_cast<std::uint64_t>(index) << 20) ^ salt);
    return mix.next();
}

}  // namespace level_gen
