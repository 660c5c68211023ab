#pragma once
// A float curve over time, used for easing tweens and designer-tuned ramps.

#include <initializer_list>
#include <vector>

#include "platform/math/Keyframe.h"

namespace engine {

// Cubic Hermite spline through keys sorted by time; flat before the first and after the last key.
class AnimationCurve {
public:
    // Kept sorted by time; code that edits it directly must keep it so.
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> list);

    // Inserts in time order; returns the index, or -1 if a key already has that time.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }

    // 0 for an empty curve; the key's value for a single key.
    float Evaluate(float t) const;

    // Zero tangents at both ends: slow out, slow in.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // Straight line: both tangents equal the slope.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
};

}  // namespace engine
