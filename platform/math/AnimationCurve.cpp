/*
 * Builds curves as time-sorted key lists and samples them by interpolation. The constructor sorts
 * and AddKey inserts in place, and Evaluate relies on that order for its binary search. The
 * factories go through AddKey, so they may be given their end points in either order.
 */
#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> list) : keys(list) {
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
}

int AnimationCurve::AddKey(Keyframe key) {
    auto at = std::lower_bound(keys.begin(), keys.end(), key, EarlierThan);
    // lower_bound stops at the first key not earlier than the new one, so a key with the same time
    // can only be here.
    if (at != keys.end() && at->time == key.time) return -1;
    // Index first: insert may reallocate, and the operand order of "insert(...) - begin()" is unspecified.
    auto index = at - keys.begin();
    keys.insert(at, key);
    return static_cast<int>(index);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // First key later than a numeric t, so k0.time <= t < k1.time and dt is positive even when the
    // constructor was given keys with equal times.
    auto right = std::upper_bound(keys.begin(), keys.end(), Keyframe{t}, EarlierThan);
    const Keyframe& k0 = *(right - 1);
    const Keyframe& k1 = *right;
    float dt = k1.time - k0.time;
    float m0 = k0.outTangent;
    float m1 = k1.inTangent;
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;  // stepped segment
    float u = (t - k0.time) / dt;
    float u2 = u * u;
    float u3 = u2 * u;
    float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    float h10 = u3 - 2.0f * u2 + u;
    float h01 = -2.0f * u3 + 3.0f * u2;
    float h11 = u3 - u2;
    return h00 * k0.value + h10 * dt * m0 + h01 * k1.value + h11 * dt * m1;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    c.AddKey(Keyframe{t0, v0});
    c.AddKey(Keyframe{t1, v1});
    return c;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // With equal times the slope falls back to 0 instead of dividing by zero, and the second
    // AddKey is refused, leaving one key with v0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    AnimationCurve c;
    c.AddKey(Keyframe{t0, v0, slope, slope});
    c.AddKey(Keyframe{t1, v1, slope, slope});
    return c;
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return EaseInOut(t0, value, t1, value);
}

}  // namespace engine
