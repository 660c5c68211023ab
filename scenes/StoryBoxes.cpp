#include "scenes/StoryBoxes.h"

#include "Script/DialogueSystem/TMPTextAnimator.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "platform/core/GameObject.h"
#include "scenes/UiFactory.h"
#include "scenes/UiPalette.h"

using namespace engine;

Image* StoryBoxes::BuildTextBox(dialogue_system* story, Transform* canvas) {
    Image* box =
        UiFactory::Image("TextBox", canvas, UiLayout::Bottom(300, 80, 30), Color{1, 1, 1, 0.95f}, "ui/panel");
    story->textbox = box->gameObject();
    Label* text = UiFactory::Label("DialogueText", box->transform(), UiLayout::Fill(50), "", 40,
                                   TextAlign::UpperLeft, UiPalette::ink);
    text->setLineSpacing(0.3f);
    story->textAnimator = text->gameObject()->AddComponent<TMPTextAnimator>();
    story->textComponent = text;
    story->arrow_ = UiFactory::Label("NextArrow", box->transform(), UiLayout::At({1, 0}, {-60, 45}, {60, 60}),
                                     "▼", 34, TextAlign::MiddleCenter, UiPalette::gold)
                        ->gameObject();
    return box;
}

void StoryBoxes::BuildNameBox(dialogue_system* story, Transform* canvas) {
    Image* nameBox = UiFactory::Image("NameBox", canvas, UiLayout::At({0, 0}, {300, 350}, {360, 84}),
                                      Color::white(), "ui/button");
    story->namebox = nameBox->gameObject();
    story->name_textComponent = UiFactory::Label("NameText", nameBox->transform(), UiLayout::Fill(6), "", 38,
                                                 TextAlign::MiddleCenter, UiPalette::gold);
}
