#pragma once
// Fits a speech bubble's background to its text after each frame's updates: the text's
// preferred size within maxWidth plus padding, never wider than maxWidth.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/text/Label.h"
#include "platform/ui/RectTransform.h"

class resizedialoguebackground : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> background;
    engine::Ref<engine::Label> text;
    engine::Vector2 padding{20, 10};
    float maxWidth = 800;

protected:
    void LateUpdate() override;
};
