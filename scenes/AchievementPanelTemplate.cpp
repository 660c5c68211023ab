/*
 * Assembles the achievement list and the unlock banner in code and exposes each as a Template. The
 * builders create the objects through UiFactory, add the script component and hand it the labels
 * it needs. List and Popup wrap BuildList and BuildPopup in function-local statics, so each
 * template is constructed at the first call and shared from then on.
 */
#include "scenes/AchievementPanelTemplate.h"

#include "Script/Achievement/AchievementPanelUI.h"
#include "Script/Achievement/AchievementPopupUI.h"
#include "Script/ui_translation.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "scenes/ScrollList.h"
#include "scenes/UiFactory.h"
#include "scenes/UiPalette.h"

using namespace engine;

namespace {

// One entry: the name above its description.
GameObject* BuildEntry(Transform* parent) {
    Image* frame = UiFactory::Image("Achievement", parent, UiLayout::Center({0, 0}, {1280, 120}),
                                    Color::white(), "ui/button");
    // Keeps pointer raycasts from stopping at the entry's frame.
    frame->raycastTarget = false;
    UiFactory::Label("NameText", frame->transform(), UiLayout::At({0, 0.5f}, {340, 22}, {600, 56}), "", 38,
                     TextAlign::MiddleLeft, UiPalette::gold);
    UiFactory::Label("DescText", frame->transform(), UiLayout::At({0, 0.5f}, {640, -28}, {1200, 50}), "", 28,
                     TextAlign::MiddleLeft, UiPalette::ink);
    return frame->gameObject();
}

GameObject* BuildList(Transform* parent) {
    UiFactory::Modal modal = UiFactory::ModalPanel("AchievementPanel", parent, {1500, 960}, "");
    RectTransform* root = modal.root;
    // Created before the close button, whose callback captures this pointer. Both belong to the
    // same built hierarchy.
    auto* panel = root->gameObject()->AddComponent<AchievementPanelUI>();
    panel->progressText =
        UiFactory::Label("Progress", modal.frame, UiLayout::At({1, 1}, {-220, -60}, {300, 60}), "", 32,
                         TextAlign::MiddleRight, UiPalette::ink);
    panel->contentParent =
        ScrollList::Build(modal.frame, UiLayout{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-120, -280}}, 12);
    // Passes on the recipe for an entry; no entry is built here.
    panel->entryPrefab = Template(BuildEntry);
    Button* close = UiFactory::Button("CloseButton", modal.frame, UiLayout::At({0.5f, 0}, {0, 70}, {300, 80}),
                                      "", 36, [panel] { panel->Close(); });
    ui_translation* texts = UiFactory::TextTable(root->gameObject(), "achievement_panel");
    // The numbers are positions in the "achievement_panel" table. The banner uses entry 2 of the
    // same table, so reordering its texts affects both builders.
    UiFactory::Translate(texts, 0, modal.title);
    UiFactory::Translate(texts, 1, UiFactory::CaptionOf(close));
    // Comes last, when the children and references are in place.
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

GameObject* BuildPopup(Transform* parent) {
    Image* banner =
        UiFactory::Image("AchievementPopup", parent, UiLayout::At({0.5f, 1}, {0, -110}, {900, 150}),
                         Color::white(), "ui/panel");
    banner->raycastTarget = false;
    // Added ahead of AchievementPopupUI, so the group is already on the object when that component
    // arrives.
    banner->gameObject()->AddComponent<CanvasGroup>();
    auto* popup = banner->gameObject()->AddComponent<AchievementPopupUI>();
    Label* heading =
        UiFactory::Label("Heading", banner->transform(), UiLayout::At({0, 1}, {150, -30}, {260, 40}), "", 26,
                         TextAlign::MiddleLeft, UiPalette::ink);
    UiFactory::Translate(UiFactory::TextTable(banner->gameObject(), "achievement_panel"), 2, heading);
    // Name and description start empty and are reached through the popup's fields, while the
    // heading gets its text from the table.
    popup->nameText = UiFactory::Label("Name", banner->transform(), UiLayout::Center({0, 10}, {820, 60}), "",
                                       42, TextAlign::MiddleCenter, UiPalette::gold);
    popup->descText = UiFactory::Label("Desc", banner->transform(), UiLayout::Center({0, -40}, {820, 44}), "",
                                       28, TextAlign::MiddleCenter, UiPalette::ink);
    return banner->gameObject();
}
}  // namespace

const Template& AchievementPanelTemplate::List() {
    // Initialised once, even with concurrent first calls; the returned reference stays valid until
    // static objects are destroyed at exit.
    static const Template list(BuildList);
    return list;
}

const Template& AchievementPanelTemplate::Popup() {
    static const Template popup(BuildPopup);
    return popup;
}
