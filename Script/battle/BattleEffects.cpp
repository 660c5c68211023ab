/*
 * Each effect is a coroutine that takes one step per frame, writes the target's position, scale or
 * colour, and suspends until the next frame. The static entry points pass their arguments to
 * member routines on one shared instance. Position and scale effects first take a HomeLease, which
 * counts the effects running on that target and hands each of them the same resting value. Every
 * step is worked out from that home and not from the current pose, so overlapping effects do not
 * drift. Time comes from the unscaled clock, and a target that has gone ends its routine early.
 */
#include "Script/battle/BattleEffects.h"

#include <map>

#include "Script/battle/HitFreeze.h"
#include "platform/app/Random.h"
#include "platform/app/Time.h"
#include "platform/math/Mathf.h"
#include "platform/routine/Waits.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {
// The home of each target while effects run on it: where it stood when the first one began.
template <class Value>
struct Homes {
    // The entry exists only while at least one lease on the target is alive, so `running` is 1 or
    // more between lease operations.
    struct Entry {
        Value home;
        int running = 0;
    };
    std::map<int, Entry> entries;
};
// Positions and scales live in separate maps, both keyed by instance id, so a punch and a shake on
// one target keep separate homes and counts.
Homes<Vector2>& PositionHomes() {
    static Homes<Vector2> homes;
    return homes;
}
Homes<Vector3>& ScaleHomes() {
    static Homes<Vector3> homes;
    return homes;
}

// Holds a target's home for one effect; the last effect to go puts the target back. Lives in
// the routine's frame, so a stopped or destroyed routine lets go as well.
template <class Value>
class HomeLease {
public:
    // try_emplace stores `current` only when the target has no entry yet. If a shake has moved a
    // target from (0, 0) to (5, 3) and a lunge then starts, the lunge still gets (0, 0) as home
    // and the count becomes 2.
    HomeLease(Homes<Value>& homes, int id, Value current) : homes_(homes), id_(id) {
        auto [it, fresh] = homes_.entries.try_emplace(id, typename Homes<Value>::Entry{current, 0});
        (void)fresh;
        ++it->second.running;
        home_ = it->second.home;
    }
    // Erasing the entry at zero lets the next effect record the target's position afresh, so a
    // target moved between effects gets a new home. Only the stored id is used, so the target
    // itself may already be gone.
    ~HomeLease() {
        auto it = homes_.entries.find(id_);
        if (it != homes_.entries.end() && --it->second.running <= 0) homes_.entries.erase(it);
    }
    // A copy would lower the count a second time on destruction and drop the home while another
    // effect still needs it.
    HomeLease(const HomeLease&) = delete;
    HomeLease& operator=(const HomeLease&) = delete;
    Value home() const { return home_; }

private:
    Homes<Value>& homes_;
    int id_;
    Value home_;
};

// Eases with a flat slope at both ends: 0.25 gives about 0.16, 0.5 gives 0.5 and 1 gives 1. It
// expects t in 0..1, so callers clamp first.
float Smooth(float t) { return t * t * (3 - 2 * t); }

Vector3 LerpClamped(Vector3 a, Vector3 b, float p) { return a + (b - a) * Mathf::Clamp01(p); }
}  // namespace

// Counts only leases on the position map; a running punch or flash does not show up here. A null
// target gives 0.
int BattleEffects::RunningOn(const engine::RectTransform* target) {
    if (!target) return 0;
    auto it = PositionHomes().entries.find(target->GetInstanceID());
    return it == PositionHomes().entries.end() ? 0 : it->second.running;
}

// The class has no data members, so any number of overlapping routines can share this instance;
// what they share per target sits in the home maps.
BattleEffects& BattleEffects::Runner() {
    static BattleEffects runner;
    return runner;
}

engine::Routine BattleEffects::Shake(engine::Ref<engine::RectTransform> target, float duration,
                                     float magnitude) {
    return Runner().ShakeRoutine(std::move(target), duration, magnitude);
}

// The sign of `distance` picks the direction along x.
engine::Routine BattleEffects::AttackLunge(engine::Ref<engine::RectTransform> target, float distance,
                                           float duration) {
    return Runner().OutAndBack(std::move(target), distance, duration, 0.4f);
}

engine::Routine BattleEffects::Knockback(engine::Ref<engine::RectTransform> target, float distance,
                                         float duration) {
    return Runner().OutAndBack(std::move(target), distance, duration, 0.35f);
}

engine::Routine BattleEffects::PunchScale(engine::Ref<engine::Transform> target, float duration,
                                          float punchAmount) {
    return Runner().PunchRoutine(std::move(target), duration, punchAmount);
}

engine::Routine BattleEffects::ScreenFlash(engine::Ref<engine::Image> flashImage, engine::Color color,
                                           float duration, float maxAlpha) {
    return Runner().FlashRoutine(std::move(flashImage), color, duration, maxAlpha);
}

namespace {
// The freeze routine belongs to one lasting object: clang 14 with the fuzzer instrumentation
// cannot emit a coroutine without an object parameter.
struct FreezeRunner {
    engine::Routine Run(float seconds) {
        HitFreeze hold;
        co_await engine::WaitRealtime(seconds);
    }
};
}  // namespace

engine::Routine BattleEffects::Hitlag(float duration) {
    static FreezeRunner runner;
    return runner.Run(duration);
}

engine::Routine BattleEffects::ShakeRoutine(engine::Ref<engine::RectTransform> target, float duration,
                                            float magnitude) {
    if (!target) co_return;
    HomeLease<Vector2> lease(PositionHomes(), target->GetInstanceID(), target->anchoredPosition());
    const Vector2 home = lease.home();
    // The step is added after the routine resumes, so the first offset is drawn at t = 0. A
    // duration of 0 or less skips the loop and goes straight to home.
    for (float t = 0; t < duration; t += engine::Time::unscaledDeltaTime()) {
        // The target may be destroyed while the routine is suspended, so it is tested again on
        // every pass before use.
        if (!target) co_return;
        const float x = engine::CosmeticRandom::Range(-1.0f, 1.0f) * magnitude;
        const float y = engine::CosmeticRandom::Range(-1.0f, 1.0f) * magnitude;
        target->setAnchoredPosition(home + Vector2{x, y});
        co_await engine::NextFrame{};
    }
    if (target) target->setAnchoredPosition(home);
}

// Moves out linearly, then returns with easing. With distance 100, duration 0.5 and outShare 0.4,
// the way out takes 0.2 and the way back 0.3; at t = 0.35 the return is half done and the target
// stands 50 from home.
engine::Routine BattleEffects::OutAndBack(engine::Ref<engine::RectTransform> target, float distance,
                                          float duration, float outShare) {
    if (!target) co_return;
    HomeLease<Vector2> lease(PositionHomes(), target->GetInstanceID(), target->anchoredPosition());
    const Vector2 home = lease.home();
    const Vector2 far = home + Vector2{distance, 0};
    const float outTime = duration * outShare;
    const float backTime = duration - outTime;
    for (float t = 0; t < duration; t += engine::Time::unscaledDeltaTime()) {
        if (!target) co_return;
        Vector2 at;
        if (t < outTime) {
            const float p = Mathf::Clamp01(outTime > 0 ? t / outTime : 1);
            at = home + (far - home) * p;
        } else {
            const float p = Smooth(Mathf::Clamp01(backTime > 0 ? (t - outTime) / backTime : 1));
            at = far + (home - far) * p;
        }
        target->setAnchoredPosition(at);
        co_await engine::NextFrame{};
    }
    // The last frame of the loop falls short of the end, so the exact home is written once more.
    if (target) target->setAnchoredPosition(home);
}

engine::Routine BattleEffects::PunchRoutine(engine::Ref<engine::Transform> target, float duration,
                                            float punchAmount) {
    if (!target) co_return;
    HomeLease<Vector3> lease(ScaleHomes(), target->GetInstanceID(), target->localScale());
    const Vector3 rest = lease.home();
    // Both extremes scale the resting value, so a target whose rest is not 1 keeps its
    // proportions. An amount of 0.2 gives 0.8 and 1.1 times rest; at u = 0.45 the scale is halfway
    // between them, 0.95.
    const Vector3 squish = rest * (1 - punchAmount);
    const Vector3 expand = rest * (1 + 0.5f * punchAmount);
    for (float t = 0; t < duration; t += engine::Time::unscaledDeltaTime()) {
        if (!target) co_return;
        const float u = duration > 0 ? t / duration : 1;
        Vector3 s;
        if (u < 0.3f)
            s = LerpClamped(rest, squish, u / 0.3f);
        else if (u < 0.6f)
            s = LerpClamped(squish, expand, (u - 0.3f) / 0.3f);
        else
            s = LerpClamped(expand, rest, (u - 0.6f) / 0.4f);
        target->setLocalScale(s);
        co_await engine::NextFrame{};
    }
    if (target) target->setLocalScale(rest);
}

engine::Routine BattleEffects::FlashRoutine(engine::Ref<engine::Image> flashImage, engine::Color color,
                                            float duration, float maxAlpha) {
    if (!flashImage) co_return;
    flashImage->gameObject()->SetActive(true);
    // The image covers input while it is active, so it must not catch pointer hits during the
    // flash.
    flashImage->raycastTarget = false;
    const float rise = duration * 0.3f;
    const float fall = duration - rise;
    for (float t = 0; t < duration; t += engine::Time::unscaledDeltaTime()) {
        if (!flashImage) co_return;
        // With duration 1 and maxAlpha 0.8, the alpha is 0.4 at t = 0.15 on the way up and 0.4
        // again at t = 0.65 on the way down.
        const float a = t < rise ? maxAlpha * Mathf::Clamp01(rise > 0 ? t / rise : 1)
                                 : maxAlpha * (1 - Mathf::Clamp01(fall > 0 ? (t - rise) / fall : 1));
        flashImage->color = {color.r, color.g, color.b, a};
        co_await engine::NextFrame{};
    }
    if (!flashImage) co_return;
    flashImage->color = {color.r, color.g, color.b, 0};
    flashImage->gameObject()->SetActive(false);
}
