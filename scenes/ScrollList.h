#pragma once
// A vertical scroll view for the scene builders: a masked viewport and a content rect that
// grows with its rows (a vertical layout sized to its children).
#include "platform/ui/RectTransform.h"
#include "scenes/UiLayout.h"

class ScrollList {
public:
    // Returns the content rect; rows added under it stack from the top, `spacing` apart.
    static engine::RectTransform* Build(engine::Transform* parent, const UiLayout& viewport, float spacing);
};
