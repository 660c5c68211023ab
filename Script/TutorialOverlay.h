#pragma once
// The battle tutorial: a full-screen mask with a rectangular hole over the control each step
// explains, one text per step, and on steps marked for it clicks pass through the hole.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/Material.h"
#include "platform/ui/IHitFilter.h"
#include "platform/ui/RectTransform.h"

class TutorialOverlay : public engine::Behaviour, public engine::IHitFilter {
public:
    // 遮罩 Material（使用 TutorialCutout Shader）
    std::shared_ptr<engine::Material> overlayMaterial;
    // 每個教學步驟對應的洞（Index = 步驟編號）: its length is the number of steps.
    std::vector<engine::Ref<engine::RectTransform>> holeTargets;
    std::vector<engine::Ref<engine::GameObject>> tutorialswordTargets;
    // true: clicks inside the hole reach the control below; false: every click is caught.
    std::vector<bool> tutorialboolTargets;
    // 遮罩顏色與透明度
    engine::Color overlayColor{0, 0, 0, 0.75f};
    int currentStep = -1;
    std::shared_ptr<engine::Material> matInstance;
    // The hole in screen pixels, origin bottom left.
    engine::Rect currentHoleScreenRect;
    bool isInitialized = false;

    void ShowStep(int stepIndex);
    void NextStep();
    void Hide();
    // True: the overlay takes the pointer at that point and nothing below gets it.
    bool IsRaycastLocationValid(engine::Vector2 screenPoint) const override;

private:
    void EnsureInitialized();
    void UpdateHole();
    void UpdateText();
    void HideAllTexts();
};
