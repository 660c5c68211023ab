/*
 * Each unlock event puts a copy of the definition in a queue, and one routine, ShowQueue, empties
 * it banner by banner. isShowing marks that routine as running, so unlocks arriving meanwhile only
 * join the queue. The subscription is tried in OnEnable and again one frame after Start, and is
 * dropped in OnDisable together with the queue and any running banner.
 */
#include "Script/Achievement/AchievementPopupUI.h"

#include "Script/Achievement/AchievementManager.h"
#include "platform/app/Time.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/routine/Waits.h"
#include "platform/text/Label.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {

// Pause between two banners, in real seconds.
constexpr float kGapSeconds = 0.3f;

// Eases both ends of a slide: 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 stays 0.5. The clamp
// matters because the last frame of a slide usually runs past its duration.
float SmoothStep01(float x) {
    const float t = Mathf::Clamp01(x);
    return t * t * (3 - 2 * t);
}

}  // namespace

void AchievementPopupUI::Awake() {
    canvasGroup = GetComponent<CanvasGroup>();
    rectTransform = RectTransform::Of(transform());
    // Has to be read before the first Place moves the banner, since HiddenPos and both slides are
    // measured from it.
    if (rectTransform) originalPos = rectTransform->anchoredPosition();
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        canvasGroup->blocksRaycasts = false;
        canvasGroup->interactable = false;
    }
}

void AchievementPopupUI::OnEnable() { Subscribe(); }

// Covers a registry whose Awake runs after this popup's OnEnable; if that first attempt worked,
// the second returns at once.
void AchievementPopupUI::Start() { StartRoutine(SubscribeNextFrame()); }

void AchievementPopupUI::OnDisable() {
    Unsubscribe();
    // A sequence cut short would otherwise leave isShowing set for good and no later unlock would
    // show; the banner goes back to hidden and what was waiting is dropped, like any unlock that
    // arrives while the popup is disabled.
    queue.clear();
    if (!isShowing) return;
    StopRoutine(showRoutine);
    showRoutine = {};
    isShowing = false;
    Place(0, HiddenPos());
}

Routine AchievementPopupUI::SubscribeNextFrame() {
    co_await NextFrame{};
    Subscribe();
}

void AchievementPopupUI::Subscribe() {
    AchievementManager* registry = AchievementManager::instance;
    if (subscribed || !registry) return;
    listener =
        registry->OnAchievementUnlocked.AddListener([this](const AchievementDef& def) { OnUnlocked(def); });
    subscribedTo = registry;
    subscribed = true;
}

void AchievementPopupUI::Unsubscribe() {
    if (!subscribed) return;
    // Removes the listener from the registry it was added to, which need not be the current
    // instance, and skips this when that registry is gone.
    if (subscribedTo) subscribedTo->OnAchievementUnlocked.RemoveListener(listener);
    subscribedTo = nullptr;
    listener = 0;
    subscribed = false;
}

void AchievementPopupUI::OnUnlocked(const AchievementDef& def) {
    queue.push_back(def);
    if (!isShowing) showRoutine = StartRoutine(ShowQueue());
}

void AchievementPopupUI::Place(float alpha, Vector2 position) {
    if (canvasGroup) canvasGroup->alpha = alpha;
    if (rectTransform) rectTransform->setAnchoredPosition(position);
}

Routine AchievementPopupUI::Slide(bool in) {
    float elapsed = 0;
    while (elapsed < slideDuration) {
        elapsed += Time::unscaledDeltaTime();
        const float t = SmoothStep01(elapsed / slideDuration);
        const float shown = in ? t : 1 - t;
        // With the default 0.4 s and offset 120, 0.1 s into the slide-in shown is 0.156, so the
        // banner sits about 101 units above its resting place.
        Place(shown, HiddenPos() + (originalPos - HiddenPos()) * shown);
        co_await NextFrame{};
    }
}

Routine AchievementPopupUI::ShowQueue() {
    isShowing = true;
    while (!queue.empty()) {
        // Copied, because pop_front destroys the queued element while the texts are still needed.
        const AchievementDef def = queue.front();
        queue.pop_front();
        if (nameText) nameText->setText(def.displayName);
        if (descText) descText->setText(def.description);
        Place(0, HiddenPos());
        Routine slideIn = Slide(true);
        co_await slideIn;
        // Sets the exact end state, also when slideDuration is 0 and the slide loop does not run
        // at all.
        Place(1, originalPos);
        co_await WaitRealtime{displayDuration};
        Routine slideOut = Slide(false);
        co_await slideOut;
        Place(0, HiddenPos());
        if (!queue.empty()) co_await WaitRealtime{kGapSeconds};
    }
    isShowing = false;
    showRoutine = {};
}
