/*
 * Builds the save and load panel in code and offers it as a shared template. Build creates the
 * frame, list, notices and confirmation question and stores them in SavePanelUI, which also
 * receives BuildRow as the template for its slots. No press handlers are attached here; the
 * buttons are handed over bare. Fixed captions take their words from the "save_panel" text table,
 * whose ids are shared between the panel and its rows.
 */
#include "scenes/SavePanelTemplate.h"

#include "Script/SaveSystem/SavePanelUI.h"
#include "Script/SaveSystem/SaveSlotUI.h"
#include "Script/ui_translation.h"
#include "platform/core/GameObject.h"
#include "platform/ui/LayoutElement.h"
#include "scenes/ScrollList.h"
#include "scenes/UiFactory.h"
#include "scenes/UiPalette.h"

using namespace engine;

namespace {

// One row: its number, then either the empty mark or the time, chapter and line of the save.
GameObject* BuildRow(Transform* parent) {
    Image* frame = UiFactory::Image("SaveSlot", parent, UiLayout::Center({0, 0}, {1280, 120}), Color::white(),
                                    "ui/button");
    auto* button = frame->gameObject()->AddComponent<Button>();
    // The button tints its target graphic, so without this link the highlight colour set below
    // would have nothing to act on.
    button->targetGraphic = frame;
    button->colors.highlightedColor = Color{1.0f, 0.92f, 0.7f, 1};
    auto* row = frame->gameObject()->AddComponent<SaveSlotUI>();
    Transform* t = frame->transform();
    row->slotNumberText = UiFactory::Label("Number", t, UiLayout::At({0, 0.5f}, {80, 0}, {120, 100}), "", 44,
                                           TextAlign::MiddleCenter, UiPalette::gold);
    // The empty and damaged marks occupy the same rectangle, so one at most should be visible.
    // Only the damaged one is switched off here; SaveSlotUI holds both objects and can choose
    // between them.
    Label* empty = UiFactory::Label("Empty", t, UiLayout::Center({60, 0}, {900, 100}), "— 空 —", 36,
                                    TextAlign::MiddleCenter, UiPalette::dim);
    row->emptyLabel = empty->gameObject();
    Label* damaged = UiFactory::Label("Damaged", t, UiLayout::Center({60, 0}, {900, 100}), "— 存檔損壞 —", 36,
                                      TextAlign::MiddleCenter, UiPalette::dim);
    row->damagedLabel = damaged->gameObject();
    damaged->gameObject()->SetActive(false);
    // A row carries its own text table because it is made from a separate template, apart from the
    // panel. It uses ids 3 and 4 of the same table from which the panel takes 0 to 2 and 5 to 7.
    ui_translation* texts = UiFactory::TextTable(frame->gameObject(), "save_panel");
    UiFactory::Translate(texts, 3, empty);
    UiFactory::Translate(texts, 4, damaged);
    // Chapter, time and summary hang from one full-size group, so a row without a readable save
    // can hide them with a single switch.
    RectTransform* info = UiFactory::Rect("Info", t, UiLayout::Fill());
    row->infoGroup = info->gameObject();
    // In a row 1280 wide the chapter spans 210 to 630 and the time, anchored on the right, 900 to
    // 1260, so they cannot meet on their shared line. The summary goes below them at -28.
    row->chapterLabelText = UiFactory::Label("Chapter", info, UiLayout::At({0, 0.5f}, {420, 22}, {420, 56}),
                                             "", 34, TextAlign::MiddleLeft, UiPalette::gold);
    row->saveTimeText = UiFactory::Label("Time", info, UiLayout::At({1, 0.5f}, {-200, 22}, {360, 56}), "", 28,
                                         TextAlign::MiddleRight, UiPalette::dim);
    row->chapterLabelContentText =
        UiFactory::Label("Summary", info, UiLayout::At({0, 0.5f}, {640, -28}, {1000, 50}), "", 28,
                         TextAlign::MiddleLeft, UiPalette::ink);
    return frame->gameObject();
}

// A failure notice between the rows and the close button. The panel shows one at a time, so they
// share the place.
GameObject* Notice(const char* name, Transform* frame, ui_translation* texts, int textId) {
    Label* notice = UiFactory::Notice(name, frame, UiLayout::At({0.5f, 0}, {0, 126}, {1300, 40}), 30);
    UiFactory::Translate(texts, textId, notice);
    return notice->gameObject();
}

GameObject* Build(Transform* parent) {
    UiFactory::Modal modal = UiFactory::ModalPanel("SavePanel", parent, {1500, 960}, "");
    RectTransform* root = modal.root;
    auto* panel = root->gameObject()->AddComponent<SavePanelUI>();
    panel->titleText = modal.title;
    // The list stretches with the frame and is smaller by 120 and 280, which leaves 60 free at
    // either side and 140 at top and bottom. The close button, whose top edge is at 110, fits in
    // the lower strip.
    panel->slotContainer =
        ScrollList::Build(modal.frame, UiLayout{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-120, -280}}, 12);
    // Passes on the recipe for a row; this function does not place any rows in the list itself.
    panel->slotPrefab = Template(BuildRow);
    panel->closeButton = UiFactory::Button("CloseButton", modal.frame,
                                           UiLayout::At({0.5f, 0}, {0, 70}, {300, 80}), "", 36, nullptr);
    // The title and the question are the panel's own texts; the buttons follow the language.
    ui_translation* texts = UiFactory::TextTable(root->gameObject(), "save_panel");
    UiFactory::Translate(texts, 0, UiFactory::CaptionOf(panel->closeButton.get()));
    panel->saveFailedNotice = Notice("SaveFailed", modal.frame, texts, 5);
    panel->loadFailedNotice = Notice("LoadFailed", modal.frame, texts, 6);
    panel->damagedSlotNotice = Notice("DamagedSlot", modal.frame, texts, 7);

    // The question shades the rows behind it and takes every press beside it, so nothing looks
    // pressable that is not.
    Image* shade = UiFactory::Image("ConfirmShade", root, UiLayout::Fill(), Color{0, 0, 0, 0.6f});
    // The box is a child of the shade, so the two appear and vanish together.
    Image* confirm = UiFactory::Image("Confirm", shade->transform(), UiLayout::Center({0, 0}, {900, 400}),
                                      Color::white(), "ui/panel");
    // The panel is given the shade, not the box, as its confirm panel. Switching the box alone
    // would leave the shade behind, still blocking the rows.
    panel->confirmPanel = shade->gameObject();
    panel->confirmText =
        UiFactory::Label("Question", confirm->transform(), UiLayout::Center({0, 60}, {780, 160}), "", 40,
                         TextAlign::MiddleCenter, UiPalette::ink);
    // Yes spans -310 to -30 and No 30 to 310, which keeps a gap of 60 between two answers with
    // opposite effects.
    panel->confirmYesButton = UiFactory::Button("YesButton", confirm->transform(),
                                                UiLayout::Center({-170, -100}, {280, 84}), "", 36, nullptr);
    panel->confirmNoButton = UiFactory::Button("NoButton", confirm->transform(),
                                               UiLayout::Center({170, -100}, {280, 84}), "", 36, nullptr);
    UiFactory::Translate(texts, 1, UiFactory::CaptionOf(panel->confirmYesButton.get()));
    UiFactory::Translate(texts, 2, UiFactory::CaptionOf(panel->confirmNoButton.get()));
    // The question starts hidden, since an active shade would take the presses meant for the rows.
    shade->gameObject()->SetActive(false);
    // The root is the object that carries SavePanelUI itself, and the frame and the shade lie
    // under it, so hiding it also hides an open question.
    panel->panelRoot = root->gameObject();
    return root->gameObject();
}
}  // namespace

const Template& SavePanelTemplate::Get() {
    // The static local is constructed on the first call and reused afterwards, so callers share
    // one template and the returned reference stays valid between scenes.
    static const Template panel(Build);
    return panel;
}
