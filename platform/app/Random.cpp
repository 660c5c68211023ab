/*
 * Keeps two independent random streams, one for game rules and one for cosmetic draws. Rules draws
 * look first in a queue of scripted values, one for integers and one for floats, and fall back to
 * the generator when it is empty. A scripted value doesn't advance the generator, and the cosmetic
 * functions never touch the rules state.
 */
#include "platform/app/Random.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <numbers>
#include <random>

#include "platform/app/Log.h"
#include "platform/app/RandomStream.h"

namespace engine {

namespace {

struct RandomState {
    RandomStream engine{std::random_device{}()};
    std::deque<int> scriptedInts;
    std::deque<float> scriptedFloats;
};

RandomState& State() {
    static RandomState state;
    return state;
}

float EngineValue() { return State().engine.Unit(); }

bool TakeScriptedFloat(float& out) {
    auto& queue = State().scriptedFloats;
    if (queue.empty()) return false;
    out = queue.front();
    queue.pop_front();
    return true;
}

}  // namespace

// Only the generator is reseeded; scripted values still queued are returned first, so call
// ClearScript as well for a clean start.
void Random::InitState(uint32_t seed) { State().engine.Seed(seed); }

int Random::Range(int min, int max) {
    // Checked before the queue, so an empty range leaves the next scripted value for a later draw.
    if (max <= min) return min;
    auto& queue = State().scriptedInts;
    if (!queue.empty()) {
        int value = queue.front();
        queue.pop_front();
        // Only tests queue values; one outside the range asked is the test's own mistake and
        // would let a wrong bound pass unseen.
        if (value < min || value >= max) {
            Log::Error("[Random] 預排的整數 {0} 不在所要求的範圍 [{1}, {2}) 內", value, min, max);
            // A captured log may never be printed: say it where the crash is read.
            std::fprintf(stderr, "[Random] scripted int %d outside the range asked [%d, %d)\n", value, min,
                         max);
            std::abort();
        }
        return value;
    }
    return State().engine.Range(min, max);
}

float Random::Range(float min, float max) {
    float scripted;
    // Scripted floats are returned without a range check, unlike the integers, and value() takes
    // from the same queue, so the order of calls decides who gets which.
    if (TakeScriptedFloat(scripted)) return scripted;
    return State().engine.Range(min, max);
}

float Random::value() {
    float scripted;
    if (TakeScriptedFloat(scripted)) return scripted;
    return EngineValue();
}

namespace {
// Square root of the radius draw spreads the points evenly over the area.
Vector2 PointInUnitCircle(RandomStream& stream) {
    // The angle is drawn before the radius, and swapping the two would change the points a seed
    // gives.
    float angle = stream.Unit() * 2.0f * std::numbers::pi_v<float>;
    // A draw of 0.25 gives radius 0.5: a quarter of the points fall within half the radius, which
    // is a quarter of the area. Without the root they would crowd the centre.
    float radius = std::sqrt(stream.Unit());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}
}  // namespace

Vector2 Random::insideUnitCircle() { return PointInUnitCircle(State().engine); }

void Random::ScriptInts(std::vector<int> values) {
    // Appended behind values still waiting, so several calls queue up in order.
    State().scriptedInts.insert(State().scriptedInts.end(), values.begin(), values.end());
}

void Random::ScriptFloats(std::vector<float> values) {
    State().scriptedFloats.insert(State().scriptedFloats.end(), values.begin(), values.end());
}

void Random::ClearScript() {
    State().scriptedInts.clear();
    State().scriptedFloats.clear();
}

namespace {
// A separate static with its own seed, so Random::InitState has no effect on it; seed it through
// CosmeticRandom::InitState for repeatable visuals.
RandomStream& Cosmetic() {
    static RandomStream stream{std::random_device{}()};
    return stream;
}
}  // namespace

void CosmeticRandom::InitState(uint32_t seed) { Cosmetic().Seed(seed); }
int CosmeticRandom::Range(int min, int max) { return Cosmetic().Range(min, max); }
float CosmeticRandom::Range(float min, float max) { return Cosmetic().Range(min, max); }
float CosmeticRandom::value() { return Cosmetic().Unit(); }
Vector2 CosmeticRandom::insideUnitCircle() { return PointInUnitCircle(Cosmetic()); }

}  // namespace engine
