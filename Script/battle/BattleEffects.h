#pragma once
// The battle's hit effects as step routines on unscaled time, so they keep moving while a
// hit-freeze holds game time at 0. The caller starts each on one of its components. Effects
// that move or scale a target share one home per target: however they overlap, the target
// ends where it stood before the first of them began.
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

class BattleEffects {
public:
    // Jitters the target by up to `magnitude` on each axis until `duration` has passed.
    static engine::Routine Shake(engine::Ref<engine::RectTransform> target, float duration, float magnitude);
    // Out by `distance` along x over the first 0.4 of `duration`, eased back over the rest.
    static engine::Routine AttackLunge(engine::Ref<engine::RectTransform> target, float distance,
                                       float duration);
    // Squash to 1 - amount, stretch to 1 + amount / 2, back to rest: 0.3, 0.3 and 0.4 of `duration`.
    static engine::Routine PunchScale(engine::Ref<engine::Transform> target, float duration,
                                      float punchAmount);
    // Alpha up to `maxAlpha` over the first 0.3 of `duration`, down to 0 over the rest; then hidden.
    static engine::Routine ScreenFlash(engine::Ref<engine::Image> flashImage, engine::Color color,
                                       float duration, float maxAlpha);
    // The lunge's timing with the push over the first 0.35 and the return over 0.65.
    static engine::Routine Knockback(engine::Ref<engine::RectTransform> target, float distance,
                                     float duration);
    // Game time stands still for `duration` real seconds; the time scale always comes back to 1.
    static engine::Routine Hitlag(float duration);

    // Position effects still running on the target (0 when none).
    static int RunningOn(const engine::RectTransform* target);

private:
    // The routines themselves are members of one lasting instance: clang 14 with the fuzzer and
    // undefined-behaviour instrumentation cannot emit debug info for coroutines without an
    // object parameter.
    static BattleEffects& Runner();
    engine::Routine ShakeRoutine(engine::Ref<engine::RectTransform> target, float duration, float magnitude);
    engine::Routine OutAndBack(engine::Ref<engine::RectTransform> target, float distance, float duration,
                               float outShare);
    engine::Routine PunchRoutine(engine::Ref<engine::Transform> target, float duration, float punchAmount);
    engine::Routine FlashRoutine(engine::Ref<engine::Image> flashImage, engine::Color color, float duration,
                                 float maxAlpha);
};
