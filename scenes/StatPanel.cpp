#include "scenes/StatPanel.h"

#include "Script/UI/PlayerStatPanel.h"
#include "scenes/UiFactory.h"
#include "scenes/UiPalette.h"

using namespace engine;

namespace {
// The two columns, in the frame's units: each row's caption starts at the column's left edge and
// its value ends at the right edge, so the numbers of the left column stand well clear of the
// captions of the right one.
struct Column {
    float left, right;
};
constexpr Column kAttributes{-520, -80};
constexpr Column kCombat{40, 500};

// One row: its caption (a text of the table) on the left, the value on the right.
Label* Row(Transform* parent, ScreenTexts& texts, int id, Column column, float y) {
    constexpr float kCaptionWidth = 300, kValueWidth = 200;
    texts.Set(id, UiFactory::Label("Name" + std::to_string(id), parent,
                                   UiLayout::Center({column.left + kCaptionWidth / 2, y}, {kCaptionWidth, 56}), "",
                                   34, TextAlign::MiddleLeft, UiPalette::gold));
    return UiFactory::Label("Value" + std::to_string(id), parent,
                            UiLayout::Center({column.right - kValueWidth / 2, y}, {kValueWidth, 56}), "", 36,
                            TextAlign::MiddleRight, UiPalette::ink);
}
}  // namespace

GameObject* StatPanel::Build(Transform* parent, ScreenTexts& texts) {
    UiFactory::Modal modal = UiFactory::ModalPanel("StatPanel", parent, {1200, 900}, "");
    texts.Set(ScreenTexts::kStatsTitle, modal.title);
    Transform* frame = modal.frame;
    GameObject* root = modal.root->gameObject();
    auto* panel = root->AddComponent<PlayerStatPanel>();
    Ref<Label>* attributes[] = {&panel->tmp_體魄, &panel->tmp_神識, &panel->tmp_勁道, &panel->tmp_氣脈,
                                &panel->tmp_悟性};
    for (int i = 0; i < 5; ++i)
        *attributes[i] = Row(frame, texts, ScreenTexts::kFirstAttribute + i, kAttributes, 260 - 90.0f * i);
    Ref<Label>* combat[] = {&panel->tmp_maxHP,    &panel->tmp_maxMP,  &panel->tmp_attack,
                            &panel->tmp_critRate, &panel->tmp_restHP, &panel->tmp_restMP};
    for (int i = 0; i < 6; ++i) *combat[i] = Row(frame, texts, ScreenTexts::kMaxHP + i, kCombat, 260 - 90.0f * i);
    texts.Set(ScreenTexts::kStatsNote,
              UiFactory::Label("Note", frame, UiLayout::At({0.5f, 0}, {0, 150}, {1000, 40}), "", 24,
                               TextAlign::MiddleCenter, UiPalette::dim));
    Button* close = UiFactory::Button("CloseButton", frame, UiLayout::At({0.5f, 0}, {0, 70}, {240, 76}), "",
                                      32, [root] { root->SetActive(false); });
    texts.Set(ScreenTexts::kClosePanel, UiFactory::CaptionOf(close));
    root->SetActive(false);
    return root;
}
