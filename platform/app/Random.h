#pragma once
// The game's rules stream: every draw that decides an outcome (dice, rolls, criticals, story
// chances) comes from here, on a portable generator and mapping (RandomStream), so a seed replays
// the same game under any standard library. Tests seed it with InitState or script the exact
// values the next draws return. Looks (shakes, rolling-die faces, pitch) draw from
// CosmeticRandom instead, so how often a frame runs never moves the rules stream.

#include <cstdint>
#include <vector>

#include "platform/math/Vector2.h"

namespace engine {

class Random {
public:
    // Reseeds the engine; the same seed gives the same sequence of draws. At start the
    // engine is seeded from the operating system.
    static void InitState(uint32_t seed);

    // An integer in [min, max): max is excluded. An empty range (max <= min) returns min
    // and draws nothing (neither the engine nor a scripted value is used).
    static int Range(int min, int max);
    // A float in [min, max]: both ends can come out.
    static float Range(float min, float max);
    // A float in [0, 1], both ends possible (a step of 2^-24).
    static float value();
    // A point inside or on the unit circle, uniform by area. Always drawn from the engine,
    // never from scripted floats.
    static Vector2 insideUnitCircle();

    // Queues values that the next non-empty Range(int, int) calls return as they are. A queued
    // value outside the range its draw asks for logs an error and aborts: a test that scripts
    // a value the code could never draw proves nothing about the bounds.
    static void ScriptInts(std::vector<int> values);
    // Queues values that the next Range(float, float) and value() calls return as they are.
    static void ScriptFloats(std::vector<float> values);
    // Drops every scripted value still queued.
    static void ClearScript();
};

// The cosmetic stream: its own generator, never scripted, seeded apart from the rules stream.
class CosmeticRandom {
public:
    static void InitState(uint32_t seed);
    // [min, max), an empty range returns min.
    static int Range(int min, int max);
    // [min, max], both ends included.
    static float Range(float min, float max);
    // [0, 1], both ends possible.
    static float value();
    // A point inside or on the unit circle, uniform by area.
    static Vector2 insideUnitCircle();
};

}  // namespace engine
