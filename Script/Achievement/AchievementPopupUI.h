#pragma once
// The unlock banner: slides in from above for each new unlock, stays, slides out, and shows the
// next queued one 0.3 s later. It runs on real time, so it keeps moving at any time scale, and
// never blocks pointer input. Unlocks while it is disabled are not shown.
#include <deque>

#include "Script/Achievement/AchievementDef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineHandle.h"

namespace engine {
class CanvasGroup;
class Label;
class RectTransform;
}  // namespace engine

class AchievementManager;

class AchievementPopupUI : public engine::Behaviour {
public:
    engine::Ref<engine::Label> nameText;
    engine::Ref<engine::Label> descText;
    // Seconds fully shown.
    float displayDuration = 3;
    // Seconds of the slide-in and of the slide-out.
    float slideDuration = 0.4f;
    // Height of the hidden position above the resting one, in interface units.
    float slideOffset = 120;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Subscribe();
    void Unsubscribe();
    void OnUnlocked(const AchievementDef& def);
    engine::Routine SubscribeNextFrame();
    engine::Routine ShowQueue();
    // One slide over slideDuration of real time, alpha and position blended by smoothstep.
    engine::Routine Slide(bool in);
    void Place(float alpha, engine::Vector2 position);
    engine::Vector2 HiddenPos() const { return {originalPos.x, originalPos.y + slideOffset}; }

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::RectTransform> rectTransform;
    // Resting anchored position, taken when the popup is created.
    engine::Vector2 originalPos;
    std::deque<AchievementDef> queue;
    bool isShowing = false;
    bool subscribed = false;
    // The registry and listener of the subscription.
    engine::Ref<AchievementManager> subscribedTo;
    engine::ListenerId listener = 0;
    engine::RoutineHandle showRoutine;
};
