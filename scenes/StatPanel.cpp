/*
 * Fills a modal frame with two columns of caption and value rows and gives each value label to the
 * PlayerStatPanel on the root. Captions belong to the caller's text table, values to the
 * component. The rows are made in loops, so the field arrays must follow the order of the ids in
 * ScreenTexts.
 */
#include "scenes/StatPanel.h"

#include "Script/UI/PlayerStatPanel.h"
#include "scenes/UiFactory.h"
#include "scenes/UiPalette.h"

using namespace engine;

namespace {
// One row: its caption (a text of the table) on the left, the value on the right.
Label* Row(Transform* parent, ScreenTexts& texts, int id, float x, float y) {
    // Only the caption enters the table; the value label is returned for the caller to store, so
    // no fixed text is assigned to it.
    texts.Set(id,
              UiFactory::Label("Name" + std::to_string(id), parent, UiLayout::Center({x - 110, y}, {300, 56}),
                               "", 34, TextAlign::MiddleLeft, UiPalette::gold));
    return UiFactory::Label("Value" + std::to_string(id), parent, UiLayout::Center({x + 150, y}, {200, 56}),
                            "", 36, TextAlign::MiddleRight, UiPalette::ink);
}
}  // namespace

GameObject* StatPanel::Build(Transform* parent, ScreenTexts& texts) {
    UiFactory::Modal modal = UiFactory::ModalPanel("StatPanel", parent, {1200, 900}, "");
    texts.Set(ScreenTexts::kStatsTitle, modal.title);
    Transform* frame = modal.frame;
    GameObject* root = modal.root->gameObject();
    auto* panel = root->AddComponent<PlayerStatPanel>();
    // Pointers to the component's fields, so the loop assigns straight into them. Entry i pairs
    // with id 8 + i: the last, i = 4, gets id 12 and height -100.
    Ref<Label>* attributes[] = {&panel->tmp_體魄, &panel->tmp_神識, &panel->tmp_勁道, &panel->tmp_氣脈,
                                &panel->tmp_悟性};
    for (int i = 0; i < 5; ++i)
        *attributes[i] = Row(frame, texts, ScreenTexts::kFirstAttribute + i, -280, 260 - 90.0f * i);
    // Same pairing from kMaxHP on: tmp_critRate is entry 3 and takes id 16, kCrit. Reordering
    // either side would put a caption beside the wrong value.
    Ref<Label>* combat[] = {&panel->tmp_maxHP,    &panel->tmp_maxMP,  &panel->tmp_attack,
                            &panel->tmp_critRate, &panel->tmp_restHP, &panel->tmp_restMP};
    for (int i = 0; i < 6; ++i) *combat[i] = Row(frame, texts, ScreenTexts::kMaxHP + i, 250, 260 - 90.0f * i);
    texts.Set(ScreenTexts::kStatsNote,
              UiFactory::Label("Note", frame, UiLayout::At({0.5f, 0}, {0, 150}, {1000, 40}), "", 24,
                               TextAlign::MiddleCenter, UiPalette::dim));
    Button* close = UiFactory::Button("CloseButton", frame, UiLayout::At({0.5f, 0}, {0, 70}, {240, 76}), "",
                                      32, [root] { root->SetActive(false); });
    texts.Set(ScreenTexts::kClosePanel, UiFactory::CaptionOf(close));
    root->SetActive(false);
    return root;
}
