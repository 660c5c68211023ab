#pragma once
// A keyframed animation built in code by scene builders: tracks that drive one property of an
// object below the animator, and events that call a method by name at a given time.
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace engine {

class AnimationClip {
public:
    // What a track drives. Values are kept as four floats; each property reads the ones it needs.
    enum class Property {
        LocalPosition,     // x, y, z
        AnchoredPosition,  // x, y (a RectTransform)
        LocalScale,        // x, y, z
        LocalRotationZ,    // x: degrees
        GraphicColor,      // r, g, b, a of the Graphic (Image, Label)
        GraphicAlpha,      // x: the Graphic colour's alpha only
        CanvasGroupAlpha,  // x
        Active,            // x: > 0.5 is active; steps, never blends
    };

    struct Key {
        float time = 0;
        Vector4 value;
    };

    // One property of one object, the object found by a child path from the animator's ("" = itself).
    struct Track {
        std::string path;
        Property property = Property::LocalPosition;
        std::vector<Key> keys;  // sorted by time

        // Linear between keys (a step for Active), held flat before the first key and after the last.
        Vector4 Evaluate(float time) const;

        // Inserted in time order; a key at a time already present replaces it.
        Track& AddKey(float time, Vector4 value);
        Track& AddKey(float time, float value) { return AddKey(time, Vector4(value, 0, 0, 0)); }
        Track& AddKey(float time, Vector2 value) { return AddKey(time, Vector4(value.x, value.y, 0, 0)); }
        Track& AddKey(float time, Vector3 value) {
            return AddKey(time, Vector4(value.x, value.y, value.z, 0));
        }
        Track& AddKey(float time, Color value) {
            return AddKey(time, Vector4(value.r, value.g, value.b, value.a));
        }
        Track& AddKey(float time, bool active) {
            return AddKey(time, Vector4(active ? 1.0f : 0.0f, 0, 0, 0));
        }
    };

    // Calls `method` (registered with Behaviour::RegisterMethod) on the animator object's
    // behaviours when playback passes `time`; the method reads intArgument from
    // Animator::currentEventInt().
    struct Marker {
        float time = 0;
        std::string method;
        int intArgument = 0;
    };

    std::string name;
    // Playback ends (or wraps, when looping) here.
    float length = 0;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Marker> events;  // kept sorted by time

    AnimationClip() = default;
    AnimationClip(std::string clipName, float clipLength, bool looping = false)
        : name(std::move(clipName)), length(clipLength), loop(looping) {}

    // A new track; add its keys on the returned reference (valid until the next AddTrack).
    Track& AddTrack(std::string path, Property property);
    AnimationClip& AddEvent(float time, std::string method, int intArgument = 0);
};

}  // namespace engine
