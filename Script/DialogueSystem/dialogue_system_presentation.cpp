// The story engine's presentation commands: portrait slides and fades, shakes and text effects
// asked for by a line, the click-holding wait and the full-screen fade.
#include <string>

#include "Script/DialogueSystem/DialogueAnimator.h"
#include "Script/DialogueSystem/StoryLine.h"
#include "Script/DialogueSystem/StoryText.h"
#include "Script/DialogueSystem/TMPTextAnimator.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/audiomanager.h"
#include "platform/app/Log.h"
#include "platform/app/Parse.h"
#include "platform/app/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {

// The slot digit of a slide or fade tag; -1 when it names no portrait slot.
int SlotOf(const RegexMatch& m) {
    const std::string digit = m.str(1);
    return digit.size() == 1 && digit[0] >= '0' && digit[0] <= '2' ? digit[0] - '0' : -1;
}

}  // namespace

void dialogue_system::ProcessAnimationCommands(const std::string& content) {
    auto has = [&](std::string_view part) { return StoryText::Contains(content, part); };
    if (has("{Shake_box}") && dialogueAnimator && textbox) {
        if (auto* rect = dynamic_cast<RectTransform*>(textbox->transform()))
            StartRoutine(dialogueAnimator->ShakeObject(rect));
    }
    if (has("{Shake_screen}") && dialogueAnimator) StartRoutine(dialogueAnimator->ShakeCamera(-1, -1));
    if (textAnimator) {
        if (has("{TextShake}")) textAnimator->PlayShake(-1);
        if (has("{TextWave}")) textAnimator->PlayWave(-1);
        if (has("{TextStop}")) textAnimator->StopEffect();
    }
    if (!dialogueAnimator) return;
    // These run on the story engine and no line stop cuts them: a slide under way always lands.
    if (std::optional<RegexMatch> m = SlideInRegex.Search(content)) {
        const int slot = SlotOf(*m);
        if (SpriteRenderer* renderer = GetPlayer(slot))
            StartRoutine(dialogueAnimator->SlideInCharacter(renderer, slot, ParseSlideDirection(m->str(2))));
    }
    if (std::optional<RegexMatch> m = SlideOutRegex.Search(content)) {
        const int slot = SlotOf(*m);
        if (SpriteRenderer* renderer = GetPlayer(slot))
            StartRoutine(dialogueAnimator->SlideOutCharacter(renderer, slot, ParseSlideDirection(m->str(2))));
    }
    if (std::optional<RegexMatch> m = FadeInRegex.Search(content)) {
        if (SpriteRenderer* renderer = GetPlayer(SlotOf(*m)))
            StartRoutine(dialogueAnimator->FadeInCharacter(renderer));
    }
    if (std::optional<RegexMatch> m = FadeOutRegex.Search(content)) {
        if (SpriteRenderer* renderer = GetPlayer(SlotOf(*m)))
            StartRoutine(dialogueAnimator->FadeOutCharacter(renderer, -1));
    }
}

std::string dialogue_system::RemoveAnimationCommands(const std::string& content) const {
    static const Regex kSlideIn(R"(\{SlideIn_\d(?:_[LRUD])?\})");
    static const Regex kSlideOut(R"(\{SlideOut_\d(?:_[LRUD])?\})");
    static const Regex kFadeIn(R"(\{FadeIn_\d\})");
    static const Regex kFadeOut(R"(\{FadeOut_\d\})");
    std::string text = content;
    for (std::string_view tag : {"{Shake_box}", "{Shake_screen}", "{TextShake}", "{TextWave}", "{TextStop}"})
        text = StoryText::ReplaceAll(text, tag, "");
    for (const Regex* pattern : {&kSlideIn, &kSlideOut, &kFadeIn, &kFadeOut})
        text = pattern->ReplaceAll(text, "");
    return text;
}

DialogueAnimator::SlideDirection dialogue_system::ParseSlideDirection(const std::string& dirStr) {
    using D = DialogueAnimator::SlideDirection;
    if (dirStr == "L") return D::L;
    if (dirStr == "R") return D::R;
    if (dirStr == "U") return D::U;
    if (dirStr == "D") return D::D;
    return D::Auto;
}

engine::Routine dialogue_system::DelayRoutine(int seconds) {
    // Our first step runs before the caller stores our handle, so delayCoroutine still names the
    // older wait: stop it, or its end would release the clicks while this wait still holds them.
    // An auto-advance wait shares the handle and is left alone.
    if (delayCoroutine && autoAdvanceWait_ != AutoAdvanceWait::InDelay) StopRoutine(delayCoroutine);
    const int line = index;
    const unsigned groupStart = groupStarts_;
    delaying = true;
    if (arrow_) arrow_->SetActive(false);
    cantype = false;
    co_await WaitSeconds{static_cast<float>(seconds)};
    cantype = true;
    delaying = false;
    if (textbox && textbox->activeInHierarchy()) {
        if (arrow_) arrow_->SetActive(true);
        if (soundicon && audiomag && audiomag->curentvoice) soundicon->SetActive(true);
    }
    ContinueAutoSkipAfterHold(line, groupStart);
}

void dialogue_system::ContinueAutoSkipAfterHold(int line, unsigned groupStart) {
    // Auto-skip turned on during the hold takes the line now that nothing holds it. A hold left
    // over from an earlier line does not; a command-only line's runner moves on by itself.
    if (!autoskipread || !cantype || autoAdvanceWait_ != AutoAdvanceWait::None) return;
    if (line != index || groupStart != groupStarts_ || index < 0 || index >= static_cast<int>(lines.size()))
        return;
    const std::string& raw = lines[index];
    if (StoryLine::IsFlowLine(raw) || IsCommandOnlyLine(raw)) return;
    Dialogue_ing();
}

bool dialogue_system::TryParseFadeSeconds(const std::string& raw, float& seconds) {
    return Parse::TryFloat(raw, seconds);
}

void dialogue_system::StartScreenFade(engine::Routine routine) {
    if (!screenFadeOverlay) {
        Log::Warning("[DialogueSystem] screenFadeOverlay 未指定，略過 ScreenFade 指令。");
        return;
    }
    // Only the routine: the overlay stays where it stands, and the new fade goes on from there.
    if (screenFadeCoroutine) StopRoutine(screenFadeCoroutine);
    // A fade of 0 s or less ends in this call, and then no handle comes back.
    screenFadeCoroutine = StartRoutine(std::move(routine));
}

engine::Routine dialogue_system::ScreenFadeRoutine(float duration, bool fadeToBlack) {
    Ref<CanvasGroup> overlay = screenFadeOverlay;
    if (!overlay) co_return;
    const int line = index;
    const unsigned groupStart = groupStarts_;
    delaying = true;
    cantype = false;
    if (arrow_) arrow_->SetActive(false);
    if (soundicon) soundicon->SetActive(false);
    overlay->gameObject()->SetActive(true);
    overlay->blocksRaycasts = true;
    const float startAlpha = overlay->alpha;
    const float target = fadeToBlack ? 1.0f : 0.0f;

    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += Time::deltaTime();
        overlay->alpha = startAlpha + (target - startAlpha) * Mathf::Clamp01(elapsed / duration);
        co_await NextFrame{};
        if (!overlay) co_return;
    }
    overlay->alpha = target;
    if (!fadeToBlack) {
        overlay->blocksRaycasts = false;
        overlay->gameObject()->SetActive(false);
    }
    cantype = true;
    delaying = false;
    if (textbox && textbox->activeInHierarchy()) {
        if (arrow_) arrow_->SetActive(true);
        if (soundicon && audiomag && audiomag->curentvoice) soundicon->SetActive(true);
    }
    screenFadeCoroutine = {};
    ContinueAutoSkipAfterHold(line, groupStart);
}
