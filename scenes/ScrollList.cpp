/*
 * Nests a content rect in a masked viewport and lets the layout, the size fitter and the scroll
 * rect work on it together: the layout stacks the rows, the fitter takes its height from them, and
 * the scroll rect moves it.
 */
#include "scenes/ScrollList.h"

#include "platform/core/GameObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "scenes/UiFactory.h"

using namespace engine;

RectTransform* ScrollList::Build(Transform* parent, const UiLayout& viewportLayout, float spacing) {
    // A faint image makes the whole viewport take wheel and drag events.
    Image* viewport = UiFactory::Image("Viewport", parent, viewportLayout, Color{0, 0, 0, 0.01f});
    viewport->gameObject()->AddComponent<RectMask2D>();
    // Anchored along the viewport's top edge with the pivot at its own top, so it grows downward
    // from zero height.
    RectTransform* content = UiFactory::Rect("Content", viewport->transform(),
                                             UiLayout{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    auto* layout = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->spacing = spacing;
    layout->childControlWidth = true;
    // Rows are stretched to the content's width but keep their own height, so each row must bring
    // one. Three rows of 100 with spacing 10 give a content height of 320.
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = viewport->gameObject()->AddComponent<ScrollRect>();
    scroll->viewport = UiFactory::RectOf(viewport->gameObject());
    scroll->content = content;
    scroll->horizontal = false;
    scroll->scrollSensitivity = 60;
    return content;
}
