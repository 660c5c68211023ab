#include "platform/app/Random.h"

#include <cmath>
#include <deque>
#include <numbers>
#include <random>

namespace engine {

namespace {

struct RandomState {
    std::mt19937 engine{std::random_device{}()};
    std::deque<int> scriptedInts;
    std::deque<float> scriptedFloats;
};

RandomState& State() {
    static RandomState state;
    return state;
}

constexpr uint32_t kUnitSteps = 1u << 24;  // floats represent every k / 2^24 exactly

float EngineValue() {
    std::uniform_int_distribution<uint32_t> steps(0, kUnitSteps);
    return static_cast<float>(steps(State().engine)) / static_cast<float>(kUnitSteps);
}

bool TakeScriptedFloat(float& out) {
    auto& queue = State().scriptedFloats;
    if (queue.empty()) return false;
    out = queue.front();
    queue.pop_front();
    return true;
}

}  // namespace

void Random::InitState(uint32_t seed) { State().engine.seed(seed); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    auto& queue = State().scriptedInts;
    if (!queue.empty()) {
        int value = queue.front();
        queue.pop_front();
        return value;
    }
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(State().engine);
}

float Random::Range(float min, float max) {
    float scripted;
    if (TakeScriptedFloat(scripted)) return scripted;
    // lerp returns max exactly at 1, where min + (max - min) * 1 may round away from it.
    return std::lerp(min, max, EngineValue());
}

float Random::value() {
    float scripted;
    if (TakeScriptedFloat(scripted)) return scripted;
    return EngineValue();
}

Vector2 Random::insideUnitCircle() {
    // Square root of the radius draw spreads the points evenly over the area.
    float angle = EngineValue() * 2.0f * std::numbers::pi_v<float>;
    float radius = std::sqrt(EngineValue());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

void Random::ScriptInts(std::vector<int> values) {
    State().scriptedInts.insert(State().scriptedInts.end(), values.begin(), values.end());
}

void Random::ScriptFloats(std::vector<float> values) {
    State().scriptedFloats.insert(State().scriptedFloats.end(), values.begin(), values.end());
}

void Random::ClearScript() {
    State().scriptedInts.clear();
    State().scriptedFloats.clear();
}

}  // namespace engine
