#pragma once
// Scales a centred panel down (never up) so that it fits the screen with a margin: a window
// narrower than the layout's own shape would otherwise cut its edges off.
#include "platform/core/Behaviour.h"

class ShrinkToScreen : public engine::Behaviour {
public:
    // Pixels left between the panel and each edge of the screen.
    float margin = 8;

protected:
    void OnEnable() override { Fit(); }
    // The window can change size while the panel is open; an unchanged fit writes nothing.
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};
