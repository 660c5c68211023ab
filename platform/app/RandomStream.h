#pragma once
// One seedable stream of random draws with a generator and range mapping of our own (PCG32 and
// an unbiased multiply-and-reject mapping), so a seed gives the same draws under any standard
// library and on any processor. std:: distributions are not used: their mapping is left to each
// library.
#include <cstdint>

namespace engine {

class RandomStream {
public:
    explicit RandomStream(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

    void Seed(uint64_t seed);
    // The next raw 32-bit output.
    uint32_t NextU32();
    // A uniform integer in [0, span); span 0 stands for the whole 32-bit range.
    uint32_t Below(uint32_t span);
    // An integer in [min, max); an empty range returns min and draws nothing.
    int Range(int min, int max);
    // k / 2^24 for a uniform k in [0, 2^24]: both 0 and 1 can come out.
    float Unit();
    // A float in [min, max], both ends included; exactly max when the unit draw is 1.
    float Range(float min, float max);

private:
    uint64_t state_ = 0;
    uint64_t increment_ = 0;
};

}  // namespace engine
