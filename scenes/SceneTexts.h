#pragma once
// A scene's fixed interface texts as its builder places them: label i of the scene's text table
// shows text i, and the buttons and labels made here join the table as they are made.
#include <functional>
#include <string>
#include <utility>

#include "Script/ui_audio/button_aud.h"
#include "Script/ui_translation.h"
#include "scenes/UiFactory.h"
#include "scenes/UiPalette.h"

struct SceneTexts {
    ui_translation* table;
    void Set(int id, engine::Label* label) {
        if (static_cast<int>(table->text.size()) <= id) table->text.resize(id + 1);
        table->text[id] = label;
    }
    engine::Button* MakeButton(int id, engine::Transform* parent, const UiLayout& layout, float size,
                               std::function<void()> click) {
        engine::Button* b =
            UiFactory::Button("Button" + std::to_string(id), parent, layout, "", size, std::move(click));
        b->gameObject()->AddComponent<button_aud>();
        Set(id, UiFactory::CaptionOf(b));
        return b;
    }
    engine::Label* MakeLabel(int id, engine::Transform* parent, const UiLayout& layout, float size,
                             engine::Color color = UiPalette::ink) {
        engine::Label* l = UiFactory::Label("Text" + std::to_string(id), parent, layout, "", size,
                                            engine::TextAlign::MiddleCenter, color);
        Set(id, l);
        return l;
    }
};
