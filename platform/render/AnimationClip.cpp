/*
 * Builds clips and samples their tracks; AddKey and AddEvent insert at the sorted place, an order
 * the binary search in Evaluate relies on.
 */
#include "platform/render/AnimationClip.h"

#include <algorithm>

namespace engine {

Vector4 AnimationClip::Track::Evaluate(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // With sorted keys the two returns above leave a key on both sides of time, so next - 1 is
    // valid and the divisor below is positive.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    if (property == Property::Active) return a.value;
    // Keys at 1 and 3 sampled at 1.5 give t = 0.25.
    float t = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * t;
}

AnimationClip::Track& AnimationClip::Track::AddKey(float time, Vector4 value) {
    auto at =
        std::lower_bound(keys.begin(), keys.end(), time, [](const Key& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == time) {
        at->value = value;
    } else {
        keys.insert(at, Key{time, value});
    }
    return *this;
}

AnimationClip::Track& AnimationClip::AddTrack(std::string path, Property property) {
    tracks.push_back(Track{std::move(path), property, {}});
    return tracks.back();
}

AnimationClip& AnimationClip::AddEvent(float time, std::string method, int intArgument) {
    // Events with equal times stay in the order they were added.
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const Marker& m) { return t < m.time; });
    events.insert(at, Marker{time, std::move(method), intArgument});
    return *this;
}

}  // namespace engine
