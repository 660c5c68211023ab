/*
 * Creates the camera, sprites and boxes through which a story is shown and stores them in the
 * given dialogue_system. The stage consists of world objects without a parent, while the two boxes
 * are interface objects under the caller's canvas. Each method fills its own fields of the story,
 * so none reads what another has made.
 */
#include "scenes/StoryBoxes.h"

#include "Script/DialogueSystem/TMPTextAnimator.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/UiFactory.h"
#include "scenes/UiPalette.h"

using namespace engine;

namespace {
// Backgrounds are 960x540 pictures; the camera shows 10 world units of height.
constexpr float kBackgroundScale = 10.0f / 5.4f;
constexpr float kPortraitScale = 0.9f;

// Creates a sprite object with no picture yet. The order decides what covers what, since all the
// stage's sprites lie at z 0.
SpriteRenderer* WorldSprite(const char* name, Vector3 position, float scale, int order) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setLocalPosition(position);
    go->transform()->setLocalScale({scale, scale, 1});
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->sortingOrder = order;
    return renderer;
}
}  // namespace

void StoryBoxes::BuildStage(dialogue_system* story) {
    GameObject* camera = GameObject::Create("Main Camera");
    // Set back from the sprites' plane at z 0, so that they lie in front of the camera.
    camera->transform()->setLocalPosition({0, 0, -10});
    camera->AddComponent<Camera>();
    story->background_ = WorldSprite("Background", {0, 0, 0}, kBackgroundScale, 0);
    // Portraits stand left, centre and right, 5.6 units apart. Their orders 2, 3 and 4 keep them
    // above the background and settle overlaps: the one further right is in front.
    story->player_0 = WorldSprite("Portrait0", {-5.6f, -1.2f, 0}, kPortraitScale, 2);
    story->player_1 = WorldSprite("Portrait1", {0, -1.2f, 0}, kPortraitScale, 3);
    story->player_2 = WorldSprite("Portrait2", {5.6f, -1.2f, 0}, kPortraitScale, 4);
    // Order 10 places the CG above the portraits, and the background's scale lets a picture of the
    // same size cover the full view.
    story->cg_sprite = WorldSprite("CG", {0, 0, 0}, kBackgroundScale, 10);
}

Image* StoryBoxes::BuildTextBox(dialogue_system* story, Transform* canvas) {
    Image* box =
        UiFactory::Image("TextBox", canvas, UiLayout::Bottom(300, 80, 30), Color{1, 1, 1, 0.95f}, "ui/panel");
    story->textbox = box->gameObject();
    Label* text = UiFactory::Label("DialogueText", box->transform(), UiLayout::Fill(50), "", 40,
                                   TextAlign::UpperLeft, UiPalette::ink);
    text->setLineSpacing(0.3f);
    // The animator sits on the label's own object, and the story keeps both.
    story->textAnimator = text->gameObject()->AddComponent<TMPTextAnimator>();
    story->textComponent = text;
    // Kept as an object rather than a label, so the arrow can be switched on and off as a whole.
    story->arrow_ = UiFactory::Label("NextArrow", box->transform(), UiLayout::At({1, 0}, {-60, 45}, {60, 60}),
                                     "▼", 34, TextAlign::MiddleCenter, UiPalette::gold)
                        ->gameObject();
    return box;
}

void StoryBoxes::BuildNameBox(dialogue_system* story, Transform* canvas) {
    // A child of the canvas, not of the text box, so hiding one box leaves the other as it is.
    Image* nameBox = UiFactory::Image("NameBox", canvas, UiLayout::At({0, 0}, {300, 350}, {360, 84}),
                                      Color::white(), "ui/button");
    story->namebox = nameBox->gameObject();
    story->name_textComponent = UiFactory::Label("NameText", nameBox->transform(), UiLayout::Fill(6), "", 38,
                                                 TextAlign::MiddleCenter, UiPalette::gold);
}
