/*
 * Creates interface elements as GameObjects with a RectTransform, placed from a UiLayout and given
 * the game's look. Larger elements are put together from smaller ones: a button is a framed image
 * with a label child, a modal panel is a backdrop, a frame and a title. Child names tie the parts
 * together, as CaptionOf() finds a button's label by the name Button() gave it. Inside the
 * members, names such as Image and Label mean the factory functions, so the component types are
 * written with engine::.
 */
#include "scenes/UiFactory.h"

#include "Script/mobile/ShrinkToScreen.h"
#include "Script/ui_translation.h"
#include "scenes/ContentAssets.h"
#include "scenes/UiPalette.h"

#include "platform/io/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"

using namespace engine;

namespace {

// The frame pictures are small and drawn sliced, so their borders (in pixels, the same on every
// side) keep their width on panels and buttons of any size. tools/make_art.py draws them.
float FrameBorder(const std::string& spritePath) {
    // Paths are matched exactly. A picture not listed here has no border and is not drawn sliced.
    if (spritePath == "ui/panel") return 22;
    if (spritePath == "ui/button") return 18;
    return 0;
}

// How far a button's caption may shrink to stay on one line, as a share of its size.
constexpr float kSmallestCaption = 0.75f;

// With the anchors apart, the size is a difference from the span between them: Fill(8) gives {-16,
// -16}, an element 16 smaller than its parent on each axis.
RectTransform* Place(GameObject* go, const UiLayout& layout) {
    auto* rt = UiFactory::RectOf(go);
    rt->setAnchorMin(layout.anchorMin);
    rt->setAnchorMax(layout.anchorMax);
    rt->setPivot(layout.pivot);
    rt->setSizeDelta(layout.size);
    rt->setAnchoredPosition(layout.position);
    return rt;
}
}  // namespace

// The cast is unchecked: `object` must have been created with a RectTransform, as the functions
// here do.
RectTransform* UiFactory::RectOf(GameObject* object) {
    return static_cast<RectTransform*>(object->transform());
}

GameObject* UiFactory::Canvas(const std::string& name, int sortingOrder, Transform* parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return go;
}

RectTransform* UiFactory::Rect(const std::string& name, Transform* parent, const UiLayout& layout) {
    return Place(GameObject::CreateWith<RectTransform>(name, parent), layout);
}

Image* UiFactory::Image(const std::string& name, Transform* parent, const UiLayout& layout, Color color,
                        const std::string& spritePath) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    Place(go, layout);
    auto* image = go->AddComponent<engine::Image>();
    image->color = color;
    if (spritePath.empty()) return image;
    std::shared_ptr<Sprite> sprite = Resources::LoadSprite(spritePath);
    // The null test keeps WithBorder() from being called on a sprite that did not load; the image
    // then keeps its plain colour and has no picture.
    if (float border = FrameBorder(spritePath); sprite && border > 0) {
        sprite = sprite->WithBorder({border, border, border, border});
        image->type = engine::Image::Type::Sliced;
    }
    image->sprite = std::move(sprite);
    return image;
}

Label* UiFactory::Label(const std::string& name, Transform* parent, const UiLayout& layout,
                        const std::string& text, float fontSize, TextAlign align, Color color) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    Place(go, layout);
    auto* label = go->AddComponent<engine::Label>();
    label->setFontSize(fontSize);
    label->setAlignment(align);
    label->color = color;
    // Text lets pointer hits through, so a caption does not keep clicks from the button beneath
    // it.
    label->raycastTarget = false;
    label->setText(text);
    return label;
}

engine::Label* UiFactory::Notice(const std::string& name, Transform* parent, const UiLayout& layout,
                                float fontSize) {
    engine::Label* notice = Label(name, parent, layout, "", fontSize, TextAlign::MiddleCenter, UiPalette::alert);
    notice->gameObject()->SetActive(false);
    return notice;
}

Button* UiFactory::Button(const std::string& name, Transform* parent, const UiLayout& layout,
                          const std::string& caption, float fontSize, std::function<void()> onClick) {
    engine::Image* frame = Image(name, parent, layout, Color::white(), "ui/button");
    auto* button = frame->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = frame;
    button->colors.highlightedColor = Color{1.0f, 0.92f, 0.7f, 1};
    button->colors.pressedColor = Color{0.75f, 0.65f, 0.45f, 1};
    engine::Label* text = Label("Text", frame->transform(), UiLayout::Fill(8), caption, fontSize,
                                TextAlign::MiddleCenter, UiPalette::gold);
    // A caption is one line: a longer name is set a little smaller rather than broken in two.
    text->setMinFontSize(fontSize * kSmallestCaption);
    // An empty function is not added, since calling one throws std::bad_function_call.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

engine::Slider* UiFactory::Slider(const std::string& name, Transform* parent, const UiLayout& layout) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    Place(go, layout);
    engine::Image* track = Image("Track", go->transform(), UiLayout::Fill(), UiPalette::track);
    track->raycastTarget = true;
    RectTransform* fillArea = Rect("Fill Area", go->transform(), UiLayout::Fill());
    engine::Image* fill = Image("Fill", fillArea, UiLayout::Fill(), UiPalette::gold);
    fill->raycastTarget = false;
    RectTransform* handleArea = Rect("Handle Slide Area", go->transform(), UiLayout::Fill());
    // The handle stands out 8 above and 8 below the slider: a layout 24 high gives a handle of 28
    // by 40.
    engine::Image* handle = Image("Handle", handleArea, UiLayout::Center({0, 0}, {28, layout.size.y + 16}),
                                  Color{0.98f, 0.9f, 0.7f, 1});
    auto* slider = go->AddComponent<engine::Slider>();
    slider->fillRect = RectOf(fill->gameObject());
    slider->handleRect = RectOf(handle->gameObject());
    slider->targetGraphic = handle;
    return slider;
}

UiFactory::Modal UiFactory::ModalPanel(const std::string& name, Transform* parent, Vector2 frameSize,
                                       const std::string& title) {
    RectTransform* root = Rect(name, parent, UiLayout::Fill());
    Image("Backdrop", root, UiLayout::Fill(), Color{0, 0, 0, 0.7f});
    engine::Image* frame =
        Image("Frame", root, UiLayout::Center({0, 0}, frameSize), Color::white(), "ui/panel");
    // On the frame and not on the root, so the backdrop keeps filling the parent whatever size the
    // frame takes.
    frame->gameObject()->AddComponent<ShrinkToScreen>();
    // Centred 60 below the frame's top edge and 80 high, so the title spans from 20 to 100 below
    // that edge.
    engine::Label* caption = Label("Title", frame->transform(), UiLayout::At({0.5f, 1}, {0, -60}, {800, 80}),
                                   title, 48, TextAlign::MiddleCenter, UiPalette::gold);
    // The panel is returned visible. A caller that wants it closed at first hides the root, as
    // StatPanel does.
    return {root, frame->transform(), caption};
}

Label* UiFactory::CaptionOf(const engine::Button* button) {
    Transform* text = button->transform()->Find("Text");
    return text ? text->gameObject()->GetComponent<engine::Label>() : nullptr;
}

ui_translation* UiFactory::TextTable(GameObject* owner, const std::string& table) {
    auto* texts = owner->AddComponent<ui_translation>();
    texts->ui_csvdata = ContentAssets::Text("ui/" + table + ".csv");
    return texts;
}

void UiFactory::Translate(ui_translation* table, size_t id, engine::Label* label) {
    // Ids may come in any order: id 8 on an empty table makes nine slots, with 0 to 7 empty until
    // their labels arrive. A second label under the same id takes the first one's place.
    if (table->text.size() <= id) table->text.resize(id + 1);
    table->text[id] = label;
}
