#pragma once
// One key of an AnimationCurve.

namespace engine {

// Tangents are slopes (value per unit of time); an infinite tangent makes the segment a step.
struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

}  // namespace engine
