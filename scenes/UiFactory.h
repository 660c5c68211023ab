#pragma once
// Builds interface elements for the scene builders: canvases, images, labels, buttons and
// sliders with the game's look, the way an editor would place and wire them.
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/text/Label.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "scenes/UiLayout.h"

class ui_translation;

class UiFactory {
public:
    // A root screen-space canvas scaled from 1920x1080.
    static engine::GameObject* Canvas(const std::string& name, int sortingOrder,
                                      engine::Transform* parent = nullptr);
    // An empty element (a group or a panel root).
    static engine::RectTransform* Rect(const std::string& name, engine::Transform* parent,
                                       const UiLayout& layout);
    // An image of a plain colour, or of the sprite at `spritePath` tinted by `color` when given.
    static engine::Image* Image(const std::string& name, engine::Transform* parent, const UiLayout& layout,
                                engine::Color color, const std::string& spritePath = "");
    static engine::Label* Label(const std::string& name, engine::Transform* parent, const UiLayout& layout,
                                const std::string& text, float fontSize,
                                engine::TextAlign align = engine::TextAlign::MiddleCenter,
                                engine::Color color = engine::Color::white());
    // A failure notice: a centred line in the colour of a warning, hidden until its panel shows it.
    static engine::Label* Notice(const std::string& name, engine::Transform* parent, const UiLayout& layout,
                                 float fontSize);
    // A framed button with a centred caption (the caption label is the child "Text").
    static engine::Button* Button(const std::string& name, engine::Transform* parent, const UiLayout& layout,
                                  const std::string& caption, float fontSize, std::function<void()> onClick);
    // A horizontal 0..1 slider with a track, a fill and a handle.
    static engine::Slider* Slider(const std::string& name, engine::Transform* parent, const UiLayout& layout);
    // A modal panel: a dim backdrop over the whole parent that takes every pointer hit, a framed
    // panel of `frameSize` in its middle and a title at the frame's top.
    struct Modal {
        engine::RectTransform* root;
        engine::Transform* frame;
        engine::Label* title;
    };
    static Modal ModalPanel(const std::string& name, engine::Transform* parent, engine::Vector2 frameSize,
                            const std::string& title);
    // A text table for the labels of one panel, read from text/ui/<table>.csv, on `owner`.
    static ui_translation* TextTable(engine::GameObject* owner, const std::string& table);
    // Makes `label` show text `id` of the table, in the current interface language.
    static void Translate(ui_translation* table, size_t id, engine::Label* label);
    // The caption label of a button made by Button().
    static engine::Label* CaptionOf(const engine::Button* button);
    static engine::RectTransform* RectOf(engine::GameObject* object);
};
