#include "platform/app/RandomStream.h"

namespace engine {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint32_t kUnitSteps = 1u << 24;  // floats represent every k / 2^24 exactly
}  // namespace

void RandomStream::Seed(uint64_t seed) {
    // PCG32's own seeding: the stream constant is odd, the state is stirred once before use.
    state_ = 0;
    increment_ = (seed << 1u) | 1u;
    NextU32();
    state_ += seed ^ 0xda3e39cb94b95bdbULL;
    NextU32();
}

uint32_t RandomStream::NextU32() {
    uint64_t old = state_;
    state_ = old * kMultiplier + increment_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t RandomStream::Below(uint32_t span) {
    if (span == 0) return NextU32();
    // Lemire's multiply-shift; the few low products that would bias the result are redrawn.
    uint64_t product = static_cast<uint64_t>(NextU32()) * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        uint32_t threshold = static_cast<uint32_t>(-span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextU32()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32u);
}

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(Below(span)));
}

float RandomStream::Unit() {
    return static_cast<float>(Below(kUnitSteps + 1)) / static_cast<float>(kUnitSteps);
}

float RandomStream::Range(float min, float max) {
    float t = Unit();
    // At 1 the sum may round away from max, so max is returned as it is.
    if (t >= 1.0f) return max;
    return min + (max - min) * t;
}

}  // namespace engine
