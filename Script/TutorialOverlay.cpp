/*
 * Covers the screen except for a hole over the current step's target, and shows that step's text.
 * ShowStep sets currentStep first, because the hole and the text are both worked out from it.
 * holeTargets decides how many steps there are; the text and press lists may be shorter.
 * UpdateHole also keeps the hole's rectangle for IsRaycastLocationValid, and Hide returns
 * currentStep to -1.
 */
#include "Script/TutorialOverlay.h"

#include "platform/app/Log.h"
#include "platform/app/Screen.h"
#include "platform/math/Vector4.h"
#include "platform/ui/Image.h"

using engine::Log;

void TutorialOverlay::ShowStep(int stepIndex) {
    const int steps = static_cast<int>(holeTargets.size());
    if (stepIndex < 0 || stepIndex >= steps) {
        Log::Warning("[TutorialOverlay] stepIndex {0} 超出範圍（共 {1} 步）", stepIndex, steps);
        return;
    }
    EnsureInitialized();
    currentStep = stepIndex;
    gameObject()->SetActive(true);
    UpdateHole();
    UpdateText();
}

void TutorialOverlay::NextStep() {
    // With three targets, step 2 is the last and leads to Hide. After Hide the step is -1, so the
    // next call starts again at step 0.
    if (currentStep + 1 < static_cast<int>(holeTargets.size()))
        ShowStep(currentStep + 1);
    else
        Hide();
}

void TutorialOverlay::Hide() {
    HideAllTexts();
    currentStep = -1;
    gameObject()->SetActive(false);
}

void TutorialOverlay::EnsureInitialized() {
    if (isInitialized) return;
    if (!overlayMaterial) {
        Log::Error("[TutorialOverlay] 請在場景中指定 overlayMaterial（使用 TutorialCutout Shader 的材質）");
        // isInitialized stays false, so the next ShowStep tries again.
        return;
    }
    matInstance = overlayMaterial->Instance();
    if (auto* image = gameObject()->GetComponent<engine::Image>()) image->material = matInstance;
    matInstance->SetColor("_Color", overlayColor);
    isInitialized = true;
}

void TutorialOverlay::UpdateHole() {
    if (currentStep < 0 || !matInstance) return;
    engine::RectTransform* target = holeTargets[static_cast<size_t>(currentStep)].get();
    if (!target) {
        Log::Warning("[TutorialOverlay] Step {0} 的 holeTarget 為 null", currentStep);
        return;
    }
    engine::Vector3 corners[4];
    target->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite each other, so these two are enough for the whole rectangle.
    const float x0 = corners[0].x, y0 = corners[0].y, x2 = corners[2].x, y2 = corners[2].y;
    currentHoleScreenRect = {x0, y0, x2 - x0, y2 - y0};
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // The shader gets two corners as fractions of the screen, not a corner and a size. On a
    // 1920×1080 screen, a target from (480, 270) to (960, 540) gives (0.25, 0.25, 0.5, 0.5).
    matInstance->SetVector("_HoleRect", {x0 / w, y0 / h, x2 / w, y2 / h});
}

void TutorialOverlay::UpdateText() {
    HideAllTexts();
    if (currentStep < 0 || currentStep >= static_cast<int>(tutorialswordTargets.size())) return;
    if (engine::GameObject* text = tutorialswordTargets[static_cast<size_t>(currentStep)].get())
        text->SetActive(true);
}

void TutorialOverlay::HideAllTexts() {
    for (const auto& text : tutorialswordTargets)
        if (text) text->SetActive(false);
}

// True means the overlay takes the press itself, false lets it through to what lies beneath. Only
// a step whose tutorialboolTargets entry is set opens the hole to presses.
bool TutorialOverlay::IsRaycastLocationValid(engine::Vector2 p) const {
    if (currentStep < 0) return true;
    if (currentStep >= static_cast<int>(tutorialboolTargets.size()) ||
        !tutorialboolTargets[static_cast<size_t>(currentStep)])
        return true;
    const engine::Rect& r = currentHoleScreenRect;
    // The lower edges belong to the hole and the upper ones do not: x 100 with width 50 covers 100
    // up to, but not including, 150.
    const bool inside = p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
    return !inside;
}
