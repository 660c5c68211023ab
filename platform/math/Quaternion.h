#pragma once
// Unit quaternion rotations; on the 2D stage mostly rotations about z.

#include "platform/math/Vector3.h"

namespace engine {

// Rotation as (x, y, z, w). Euler angles are degrees applied z first, then x, then y.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // q = qy * qx * qz, so a vector is turned about z, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Rotation of deg degrees about axis (normalised here); identity for a zero axis.
    static Quaternion AngleAxis(float deg, Vector3 axis);
    // Euler angles in degrees, each in [0, 360), such that Euler(eulerAngles()) gives this rotation.
    Vector3 eulerAngles() const;

    Quaternion normalized() const;
    // The inverse rotation (conjugate over squared norm).
    static Quaternion Inverse(Quaternion q);
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Shortest-path spherical interpolation; t clamped to 0..1.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // As Slerp, extrapolating for t outside 0..1; normalised lerp when a and b nearly coincide.
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Angle in degrees of the rotation taking a to b.
    static float Angle(Quaternion a, Quaternion b);

    // Applies b first, then a.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates v by q (q assumed unit length).
    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        Vector3 u(q.x, q.y, q.z);
        Vector3 t = 2.0f * Vector3::Cross(u, v);
        return v + q.w * t + Vector3::Cross(u, t);
    }
    // Same rotation: q and -q compare equal.
    friend bool operator==(Quaternion a, Quaternion b) {
        float d = Dot(a, b);
        return 1.0f - (d < 0 ? -d : d) < 1e-6f;
    }
};

}  // namespace engine
