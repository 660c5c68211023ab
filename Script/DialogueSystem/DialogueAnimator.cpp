/*
 * Moves, fades and shakes portraits, text boxes and the camera in routines that advance one step
 * per frame. Two tables keyed by instance id remember where each target belongs and which routine
 * currently owns it. Starting a routine claims the target and raises its generation number, so an
 * older routine on the same target finds its number outdated after its next wait and quits without
 * writing. The routine that reaches its end restores the resting state and releases the claim.
 */
#include "Script/DialogueSystem/DialogueAnimator.h"

#include "platform/app/Random.h"
#include "platform/app/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

DialogueAnimator::DialogueAnimator() = default;

DialogueAnimator::~DialogueAnimator() = default;

// ---------------------------------------------------------------------------------------------
// Bookkeeping of portraits and shaken targets
// ---------------------------------------------------------------------------------------------

DialogueAnimator::PortraitState& DialogueAnimator::StateOf(SpriteRenderer* character) {
    // Home and resting alpha are recorded only when a portrait is first seen, so that first call
    // has to come before anything moves or fades it. Later calls return the stored values, even in
    // the middle of a slide.
    auto [it, added] = portraits_.try_emplace(character->GetInstanceID());
    if (added) {
        it->second.home = character->transform()->localPosition();
        it->second.restAlpha = character->color.a;
    }
    return it->second;
}

Vector3 DialogueAnimator::HomePosition(SpriteRenderer* character) { return StateOf(character).home; }

// Makes the caller the portrait's owner and returns the number it must keep for StillOwns and
// Release. If the old routine held 3, this returns 4 and the old one stops at its next check.
// ownAlpha receives the alpha to treat as full: the current one for an idle portrait, the recorded
// resting one for a busy portrait, whose current alpha may be half faded.
unsigned DialogueAnimator::Claim(SpriteRenderer* character, float& ownAlpha) {
    PortraitState& state = StateOf(character);
    if (state.busy) {
        // The superseded routine never reaches its end state: take it over from here.
        character->transform()->setLocalPosition(state.home);
        ownAlpha = state.restAlpha;
    } else {
        ownAlpha = character->color.a;
    }
    state.busy = true;
    return ++state.generation;
}

// Ends a running portrait routine from outside, at once, leaving the portrait at home and fully
// opaque with its sprite unchanged. Unlike Claim it names no new owner, and an idle or unknown
// portrait is left alone.
void DialogueAnimator::TakeOver(SpriteRenderer* character) {
    if (!character) return;
    auto it = portraits_.find(character->GetInstanceID());
    if (it == portraits_.end() || !it->second.busy) return;
    PortraitState& state = it->second;
    ++state.generation;  // the running routine sees it at its next step and stops untouched
    state.busy = false;
    state.restAlpha = 1;
    character->transform()->setLocalPosition(state.home);
    SetAlpha(character, 1);
}

bool DialogueAnimator::StillOwns(int id, unsigned generation) const {
    auto it = portraits_.find(id);
    return it != portraits_.end() && it->second.generation == generation;
}

// Only the current owner can release. A late call with an old number would otherwise mark the
// portrait idle while a newer routine is still moving it.
void DialogueAnimator::Release(int id, unsigned generation, float restAlpha) {
    auto it = portraits_.find(id);
    if (it == portraits_.end() || it->second.generation != generation) return;
    it->second.busy = false;
    it->second.restAlpha = restAlpha;
}

// Example: a box resting at (0, 0) is at (4, -2) when a second shake starts. Busy is still set, so
// the second shake also gets (0, 0) and ends there; taking the current position would leave the
// box displaced for good.
unsigned DialogueAnimator::ClaimShake(int id, Vector3 current, Vector3& origin) {
    ShakeState& state = shakes_[id];
    // A shake still under way has moved the target: the earlier origin is the true one.
    if (!state.busy) state.origin = current;
    state.busy = true;
    origin = state.origin;
    return ++state.generation;
}

bool DialogueAnimator::StillShaking(int id, unsigned generation) const {
    auto it = shakes_.find(id);
    return it != shakes_.end() && it->second.generation == generation;
}

void DialogueAnimator::ReleaseShake(int id, unsigned generation) {
    auto it = shakes_.find(id);
    if (it != shakes_.end() && it->second.generation == generation) it->second.busy = false;
}

void DialogueAnimator::SetAlpha(SpriteRenderer* character, float alpha) { character->color.a = alpha; }

// The inner clamp handles the last frame, where 0.45 s of a 0.4 s slide would be 1.125; the outer
// one cuts off a curve that swings outside 0 to 1. Both callers get here only when slideDuration
// is above 0, so the division is defined.
float DialogueAnimator::SlideProgress(float elapsed) const {
    return Mathf::Clamp01(slideCurve.Evaluate(Mathf::Clamp01(elapsed / slideDuration)));
}

// Gives the off-stage end of a slide: the start of a slide-in, the target of a slide-out. Auto
// takes the side from the position, 0 left, 1 below, 2 right; an explicit direction ignores the
// position. With slideDistance 10, D turns (2, 1) into (2, -5).
Vector3 DialogueAnimator::SlideOffsetPosition(Vector3 from, int position, SlideDirection direction) const {
    if (direction == SlideDirection::Auto) {
        switch (position) {
            case 0:
                direction = SlideDirection::L;
                break;
            case 1:
                direction = SlideDirection::D;
                break;
            case 2:
                direction = SlideDirection::R;
                break;
            default:
                // An unknown position has no side, so start and target coincide and the slide
                // becomes a plain fade in place.
                return from;
        }
    }
    switch (direction) {
        case SlideDirection::L:
            from.x -= slideDistance;
            break;
        case SlideDirection::R:
            from.x += slideDistance;
            break;
        case SlideDirection::U:
            from.y += slideDistance;
            break;
        // A rise from below reads better when it is shorter than the sideways slides.
        case SlideDirection::D:
            from.y -= 0.6f * slideDistance;
            break;
        case SlideDirection::Auto:
            break;
    }
    return from;
}

// ---------------------------------------------------------------------------------------------
// Portrait routines. Each re-checks the animator, the portrait and its claim after every wait.
// ---------------------------------------------------------------------------------------------

Routine DialogueAnimator::SlideInCharacter(SpriteRenderer* character, int position,
                                           SlideDirection direction) {
    if (!character) co_return;
    // The animator or the portrait may be destroyed during a wait. These references reveal that,
    // and the id is copied so that the claim can be checked without touching the portrait.
    Ref<DialogueAnimator> self(this);
    Ref<SpriteRenderer> portrait(character);
    const int id = character->GetInstanceID();
    float fullAlpha = 1;
    // Claimed before the alpha is set to 0, since Claim reads the alpha this slide has to end on.
    const unsigned generation = Claim(character, fullAlpha);
    const Vector3 target = HomePosition(character);
    const Vector3 start = SlideOffsetPosition(target, position, direction);
    character->transform()->setLocalPosition(start);
    SetAlpha(character, 0);

    float elapsed = 0;
    while (elapsed < slideDuration) {
        elapsed += Time::deltaTime();
        const float k = SlideProgress(elapsed);
        portrait->transform()->setLocalPosition(start + (target - start) * k);
        SetAlpha(portrait.get(), k * fullAlpha);
        co_await NextFrame{};
        // The order counts: StillOwns reads this object's table, so self is tested first. A
        // superseded routine leaves without restoring anything, because the portrait now belongs
        // to its successor.
        if (!self || !portrait || !StillOwns(id, generation)) co_return;
    }
    // Puts the portrait exactly on its end state, whatever the curve's last value was, and also
    // when slideDuration is 0 and no step ran.
    portrait->transform()->setLocalPosition(target);
    SetAlpha(portrait.get(), fullAlpha);
    Release(id, generation, fullAlpha);
}

Routine DialogueAnimator::SlideOutCharacter(SpriteRenderer* character, int position,
                                            SlideDirection direction) {
    if (!character) co_return;
    Ref<DialogueAnimator> self(this);
    Ref<SpriteRenderer> portrait(character);
    const int id = character->GetInstanceID();
    float unusedAlpha = 1;
    // The fade continues from what is on screen, even when it cuts into another routine.
    const float startAlpha = character->color.a;
    // Claim puts an interrupted portrait back at home, so the movement starts from there while the
    // alpha carries on: cut in at 0.3, it is 0.15 once k reaches 0.5.
    const unsigned generation = Claim(character, unusedAlpha);
    const Vector3 start = HomePosition(character);
    const Vector3 target = SlideOffsetPosition(start, position, direction);

    float elapsed = 0;
    while (elapsed < slideDuration) {
        elapsed += Time::deltaTime();
        const float k = SlideProgress(elapsed);
        portrait->transform()->setLocalPosition(start + (target - start) * k);
        SetAlpha(portrait.get(), startAlpha * (1 - k));
        co_await NextFrame{};
        if (!self || !portrait || !StillOwns(id, generation)) co_return;
    }
    // With the sprite removed the portrait is invisible, so it can return home at full alpha
    // unseen and the next character starts from a clean state.
    portrait->transform()->setLocalPosition(start);
    portrait->sprite = nullptr;
    SetAlpha(portrait.get(), 1);  // ready for the next sprite
    Release(id, generation, 1);
}

Routine DialogueAnimator::FadeInCharacter(SpriteRenderer* character) {
    if (!character) co_return;
    Ref<DialogueAnimator> self(this);
    Ref<SpriteRenderer> portrait(character);
    const int id = character->GetInstanceID();
    float ownAlpha = 1;
    const unsigned generation = Claim(character, ownAlpha);
    // An idle portrait left at alpha 0 would fade from nothing to nothing, so it is brought up to
    // 1 instead.
    const float targetAlpha = ownAlpha > 0 ? ownAlpha : 1;
    SetAlpha(character, 0);

    float elapsed = 0;
    while (elapsed < fadeInDuration) {
        elapsed += Time::deltaTime();
        SetAlpha(portrait.get(), targetAlpha * Mathf::Clamp01(elapsed / fadeInDuration));
        co_await NextFrame{};
        if (!self || !portrait || !StillOwns(id, generation)) co_return;
    }
    SetAlpha(portrait.get(), targetAlpha);
    Release(id, generation, targetAlpha);
}

Routine DialogueAnimator::FadeOutCharacter(SpriteRenderer* character, float duration) {
    if (!character) co_return;
    // A negative duration asks for the default. Zero is kept, and then the loop is skipped and the
    // sprite goes at once.
    if (duration < 0) duration = fadeOutDuration;
    Ref<DialogueAnimator> self(this);
    Ref<SpriteRenderer> portrait(character);
    const int id = character->GetInstanceID();
    float unusedAlpha = 1;
    const float startAlpha = character->color.a;
    const unsigned generation = Claim(character, unusedAlpha);

    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += Time::deltaTime();
        SetAlpha(portrait.get(), startAlpha * (1 - Mathf::Clamp01(elapsed / duration)));
        co_await NextFrame{};
        if (!self || !portrait || !StillOwns(id, generation)) co_return;
    }
    portrait->sprite = nullptr;
    SetAlpha(portrait.get(), 1);
    Release(id, generation, 1);
}

// ---------------------------------------------------------------------------------------------
// Shakes
// ---------------------------------------------------------------------------------------------

Routine DialogueAnimator::ShakeObject(RectTransform* target) {
    if (!target) co_return;
    Ref<DialogueAnimator> self(this);
    Ref<RectTransform> box(target);
    const int id = target->GetInstanceID();
    Vector3 origin3;
    const unsigned generation = ClaimShake(id, target->anchoredPosition(), origin3);
    // ClaimShake keeps origins as Vector3 for boxes and cameras alike; an anchored position needs
    // only x and y.
    const Vector2 origin(origin3.x, origin3.y);

    float elapsed = 0;
    while (elapsed < shakeDuration) {
        elapsed += Time::deltaTime();
        // Looks draw from the cosmetic stream: a shake must not move the story's rules draws.
        const float dx = CosmeticRandom::Range(-shakeIntensity, shakeIntensity);
        const float dy = CosmeticRandom::Range(-shakeIntensity, shakeIntensity);
        // The swing shrinks evenly with time: at intensity 10 and 0.1 s of 0.5 s, k is 0.8 and
        // each axis moves by up to 8.
        const float k = 1 - elapsed / shakeDuration;
        box->setAnchoredPosition(Vector2(origin.x + dx * k, origin.y + dy * k));
        co_await NextFrame{};
        if (!self || !box || !StillShaking(id, generation)) co_return;
    }
    box->setAnchoredPosition(origin);
    ReleaseShake(id, generation);
}

Routine DialogueAnimator::ShakeCamera(float intensity, float duration) {
    if (intensity < 0) intensity = cameraShakeIntensity;
    if (duration < 0) duration = cameraShakeDuration;
    Camera* main = Camera::main();
    if (!main) co_return;
    Ref<DialogueAnimator> self(this);
    // The camera is fixed at the start, so if another one becomes the main camera midway, the
    // shaken one is still the one put back.
    Ref<Camera> camera(main);
    const int id = main->GetInstanceID();
    Vector3 origin;
    const unsigned generation = ClaimShake(id, main->transform()->localPosition(), origin);

    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += Time::deltaTime();
        const Vector2 r = CosmeticRandom::insideUnitCircle();
        const float k = 1 - elapsed / duration;
        // The offset lies within a circle of radius intensity * k, and its z is 0, so the camera
        // keeps its depth.
        camera->transform()->setLocalPosition(origin + Vector3(r.x * intensity * k, r.y * intensity * k, 0));
        co_await NextFrame{};
        if (!self || !camera || !StillShaking(id, generation)) co_return;
    }
    camera->transform()->setLocalPosition(origin);
    ReleaseShake(id, generation);
}
