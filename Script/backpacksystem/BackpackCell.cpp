/*
 * Remembers the image's colour on waking, so that a highlight can be undone later.
 */
#include "Script/backpacksystem/BackpackCell.h"

void BackpackCell::Awake() {
    image = GetComponent<engine::Image>();
    if (image) baseColor = image->color;
}

void BackpackCell::SetHighlight(std::optional<engine::Color> color) {
    if (!image) return;
    image->color = color ? *color : baseColor;
}
