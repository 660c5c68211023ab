/*
 * Lays out the skill-book screen inside a modal frame and hands its parts to a
 * playerstate_manager. Book buttons, skill rows and equipped-name labels are first gathered in
 * local lists, then moved into the manager together with the skill library and the four sprites.
 * Fixed captions go into the caller's ScreenTexts under their ids, while labels that depend on the
 * chosen book are reached only through the manager or its rows. The close button merely hides the
 * root, so the same panel can be shown again.
 */
#include "scenes/SkillBookPanel.h"

#include "Script/battle/data/BattleContent.h"
#include "Script/playerstate/playerstate_manager.h"
#include "Script/ui_audio/button_aud.h"
#include "platform/io/Resources.h"
#include "scenes/UiFactory.h"
#include "scenes/UiPalette.h"

using namespace engine;

namespace {
const Color kRow{0.2f, 0.16f, 0.12f, 0.92f};

// Builds one skill row and stores its icon and labels in the slot component on the row's frame.
// Centres step down by 170 from 250, giving 250, 80, -90 and -260 for the four rows; with a height
// of 156 that leaves 14 between them.
playerstate_skillslot* SkillRow(Transform* parent, int i) {
    Image* frame = UiFactory::Image("SkillRow" + std::to_string(i), parent,
                                    UiLayout::Center({200, 250 - 170.0f * i}, {1160, 156}), kRow);
    // The frame is only a picture; without this it would catch pointer events over the whole row.
    frame->raycastTarget = false;
    auto* row = frame->gameObject()->AddComponent<playerstate_skillslot>();
    Transform* t = frame->transform();
    row->skill_image =
        UiFactory::Image("Icon", t, UiLayout::At({0, 0.5f}, {70, 0}, {104, 104}), Color::white());
    row->skillname = UiFactory::Label("Name", t, UiLayout::At({0, 1}, {280, -32}, {240, 48}), "", 36,
                                      TextAlign::MiddleLeft, UiPalette::gold);
    row->skilldecrease = UiFactory::Label("Cost", t, UiLayout::At({0, 1}, {550, -32}, {280, 44}), "", 28,
                                          TextAlign::MiddleLeft, UiPalette::ink);
    row->skillbasicpower = UiFactory::Label("Power", t, UiLayout::At({0, 1}, {790, -32}, {180, 44}), "", 28,
                                            TextAlign::MiddleLeft, UiPalette::ink);
    row->skillextrabuff = UiFactory::Label("Bonus", t, UiLayout::At({1, 1}, {-135, -32}, {250, 44}), "", 26,
                                           TextAlign::MiddleRight, UiPalette::dim);
    row->skilldescription = UiFactory::Label("Description", t, UiLayout::At({0, 0.5f}, {620, -8}, {960, 40}),
                                             "", 26, TextAlign::MiddleLeft, UiPalette::ink);
    row->skilldiceeffect = UiFactory::Label("Passive", t, UiLayout::At({0, 0}, {620, 26}, {960, 36}), "", 22,
                                            TextAlign::MiddleLeft, UiPalette::dim);
    return row;
}

// Book button k is centred at 350 - 66k, from 350 down to -376 for the twelfth, with 6 between
// buttons 60 high. No click action is passed; the playerstate_button shares the object with the
// Button.
playerstate_button* BookButton(Transform* parent, int k) {
    Button* b = UiFactory::Button("BookButton", parent, UiLayout::Center({-640, 350 - 66.0f * k}, {330, 60}),
                                  "", 30, nullptr);
    b->gameObject()->AddComponent<button_aud>();
    return b->gameObject()->AddComponent<playerstate_button>();
}
}  // namespace

GameObject* SkillBookPanel::Build(Transform* parent, ScreenTexts& texts) {
    UiFactory::Modal modal = UiFactory::ModalPanel("SkillBookPanel", parent, {1760, 1000}, "");
    // The modal is created with an empty title, which the table fills through this id.
    texts.Set(ScreenTexts::kBooksTitle, modal.title);
    Transform* frame = modal.frame;
    // The manager sits on an object after the buttons and rows, so they exist when it wakes.
    std::vector<Ref<playerstate_button>> buttons;
    // List position k is also the button's place from the top, and the same holds for the rows
    // below.
    for (int k = 0; k < kBookButtons; ++k) buttons.push_back(BookButton(frame, k));
    std::vector<Ref<playerstate_skillslot>> rows;
    for (int i = 0; i < kSkillRows; ++i) rows.push_back(SkillRow(frame, i));

    RectTransform* equipped = UiFactory::Rect("Equipped", frame, UiLayout::Center({200, -400}, {1160, 70}));
    texts.Set(ScreenTexts::kEquipped,
              UiFactory::Label("Caption", equipped, UiLayout::At({0, 0.5f}, {90, 0}, {180, 60}), "", 30,
                               TextAlign::MiddleLeft, UiPalette::gold));
    std::vector<Ref<Label>> names;
    // One name for each skill row, at 290, 520, 750 and 980 from the strip's left end. A width of
    // 220 leaves 10 between neighbours, so a larger kSkillRows needs a new spacing here as well as
    // in SkillRow.
    for (int i = 0; i < kSkillRows; ++i)
        names.push_back(UiFactory::Label("EquippedSkill" + std::to_string(i), equipped,
                                         UiLayout::At({0, 0.5f}, {290 + 230.0f * i, 0}, {220, 60}), "", 28,
                                         TextAlign::MiddleCenter, UiPalette::ink));

    auto* manager =
        UiFactory::Rect("Screen", frame, UiLayout::Fill())->gameObject()->AddComponent<playerstate_manager>();
    // The three lists are moved, not copied, so buttons, rows and names must not be used after
    // these lines.
    manager->all_button = std::move(buttons);
    manager->all_skillslot = std::move(rows);
    manager->equited_skill_Name = std::move(names);
    manager->skillLibrary = BattleContent::LoadSkillLibrary();
    manager->quan = Resources::LoadSprite("ui/playerstate/quan");
    manager->jian = Resources::LoadSprite("ui/playerstate/jian");
    manager->dao = Resources::LoadSprite("ui/playerstate/dao");
    manager->gun = Resources::LoadSprite("ui/playerstate/gun");

    // Made after the manager because its click captures that pointer. It shares x -640 and the
    // width of 330 with the book buttons, which puts it in their column.
    Button* equip = UiFactory::Button("EquipButton", frame, UiLayout::At({0.5f, 0}, {-640, 60}, {330, 80}),
                                      "", 34, [manager] { manager->EquipSelectedBook(); });
    equip->gameObject()->AddComponent<button_aud>();
    texts.Set(ScreenTexts::kEquip, UiFactory::CaptionOf(equip));
    GameObject* root = modal.root->gameObject();
    Button* close = UiFactory::Button("CloseButton", frame, UiLayout::At({1, 1}, {-130, -60}, {180, 72}), "",
                                      30, [root] { root->SetActive(false); });
    // An id holds a single label: setting kClose again for another button would replace this one
    // in the table. The other panels' close captions therefore have ids of their own.
    texts.Set(ScreenTexts::kClose, UiFactory::CaptionOf(close));
    root->SetActive(false);
    return root;
}
