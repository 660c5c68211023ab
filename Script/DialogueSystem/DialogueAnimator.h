#pragma once
// Portrait slides and fades in the three portrait slots, and shakes of the text box and of the
// main camera. Every operation is a step routine that the story engine runs on itself.
// A new slide or fade on a portrait supersedes the one still running on it, and slides always
// measure from the portrait's home position, so overlapping commands never strand a portrait.
#include <unordered_map>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/routine/Routine.h"

namespace engine {
class RectTransform;
class SpriteRenderer;
class Transform;
}  // namespace engine

class DialogueAnimator : public engine::Behaviour {
public:
    enum class SlideDirection { Auto = 0, L = 1, R = 2, U = 3, D = 4 };

    DialogueAnimator();
    ~DialogueAnimator() override;

    // Distance of a slide, in the portrait's local units.
    float slideDistance = 3;
    float slideDuration = 0.4f;
    // Maps a slide's time fraction to its progress.
    engine::AnimationCurve slideCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float fadeInDuration = 0.3f;
    // Used when FadeOutCharacter gets a negative duration.
    float fadeOutDuration = 0.3f;
    float shakeDuration = 0.35f;
    // Largest text box offset, in interface pixels.
    float shakeIntensity = 8;
    float cameraShakeDuration = 0.3f;
    // Largest camera offset, in world units.
    float cameraShakeIntensity = 0.15f;

    engine::Routine SlideInCharacter(engine::SpriteRenderer* character, int position,
                                     SlideDirection direction);
    engine::Routine SlideOutCharacter(engine::SpriteRenderer* character, int position,
                                      SlideDirection direction);
    engine::Routine FadeInCharacter(engine::SpriteRenderer* character);
    // A negative duration means fadeOutDuration.
    engine::Routine FadeOutCharacter(engine::SpriteRenderer* character, float duration);
    engine::Routine ShakeObject(engine::RectTransform* target);
    // Negative values mean the camera defaults.
    engine::Routine ShakeCamera(float intensity, float duration);

    // Ends the slide or fade running on the portrait, if any, and leaves it at its home position
    // with alpha 1, ready for a new sprite: a new call on a slot takes it over from a fade out
    // that would otherwise empty it.
    void TakeOver(engine::SpriteRenderer* character);

    // Where a slide of this slot and direction starts (in) or ends (out), from `from`.
    engine::Vector3 SlideOffsetPosition(engine::Vector3 from, int position, SlideDirection direction) const;
    // The portrait's rest position: its local position the first time the animator saw it.
    engine::Vector3 HomePosition(engine::SpriteRenderer* character);

private:
    // What the animator remembers of one portrait.
    struct PortraitState {
        engine::Vector3 home;
        // The alpha the running routine leaves the portrait at; a successor aims for it.
        float restAlpha = 1;
        // Bumped by each new routine; an older routine that sees a newer value stops at once.
        unsigned generation = 0;
        bool busy = false;
    };
    // What the animator remembers of one shaken target (text box or camera).
    struct ShakeState {
        engine::Vector3 origin;
        unsigned generation = 0;
        bool busy = false;
    };

    PortraitState& StateOf(engine::SpriteRenderer* character);
    // Claims the portrait for a new routine: returns its generation, and the alpha to treat as
    // the portrait's own (the running routine's end alpha when one was superseded).
    unsigned Claim(engine::SpriteRenderer* character, float& ownAlpha);
    bool StillOwns(int id, unsigned generation) const;
    void Release(int id, unsigned generation, float restAlpha);
    unsigned ClaimShake(int id, engine::Vector3 current, engine::Vector3& origin);
    bool StillShaking(int id, unsigned generation) const;
    void ReleaseShake(int id, unsigned generation);
    float SlideProgress(float elapsed) const;
    static void SetAlpha(engine::SpriteRenderer* character, float alpha);

    std::unordered_map<int, PortraitState> portraits_;
    std::unordered_map<int, ShakeState> shakes_;
};
