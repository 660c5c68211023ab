#pragma once
// Sizes its own rect to what its content asks for (a layout group or a Label on the same
// object), on each axis that is not left unconstrained.
#include "platform/core/Behaviour.h"

namespace engine {

class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Resizes now when the wanted size differs from the current one (widths first, so a wrapped
    // label's height follows its width).
    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override;
};

}  // namespace engine
