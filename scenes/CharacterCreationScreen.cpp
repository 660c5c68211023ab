/*
 * Builds the character creation screen as one canvas that starts hidden. The canvas carries a ccs
 * component, and the helpers fill in that component's labels and buttons while their click
 * handlers call back into it, so ccs has to exist before any helper runs. Captions are created
 * empty and registered by id with a ScreenTexts taken from the canvas. Talent buttons are not made
 * here: csvreader receives the list file, a parent and a button template.
 */
#include "scenes/CharacterCreationScreen.h"

#include "Script/playerCreate/ccs.h"
#include "Script/playerCreate/csvreader.h"
#include "Script/ui_audio/button_aud.h"
#include "platform/ui/GridLayoutGroup.h"
#include "scenes/ContentAssets.h"
#include "scenes/ScreenTexts.h"
#include "scenes/UiFactory.h"
#include "scenes/UiPalette.h"

using namespace engine;

namespace {
const Color kPanel{0.13f, 0.11f, 0.09f, 0.96f};
const Color kPaper{0.95f, 0.92f, 0.85f, 1};
const Color kInk{0.18f, 0.13f, 0.09f, 1};

// Both the object's name and its caption come from the id, so two buttons under one parent need
// different ids to keep their names apart.
Button* MenuButton(Transform* parent, ScreenTexts& texts, int id, const UiLayout& layout,
                   std::function<void()> click) {
    Button* b = UiFactory::Button("Button" + std::to_string(id), parent, layout, "", 36, std::move(click));
    b->gameObject()->AddComponent<button_aud>();
    texts.Set(id, UiFactory::CaptionOf(b));
    return b;
}

// The five values in one label, their names beside it on the label's own lines.
void BuildRoll(ccs* screen, Transform* parent, ScreenTexts& texts) {
    Image* box =
        UiFactory::Image("Roll", parent, UiLayout::Center({-560, 60}, {460, 620}), kPanel, "ui/panel");
    box->raycastTarget = false;
    Label* values = UiFactory::Label("Values", box->transform(), UiLayout::Center({90, 20}, {160, 440}),
                                     "0.0", 48, TextAlign::UpperRight, UiPalette::ink);
    // Set before measuring, because the row step worked out below depends on the line spacing.
    values->setLineSpacing(0.6f);
    const float one = values->GetPreferredValues(0).y;
    // The height of two lines minus the height of one gives the true distance between lines,
    // spacing included, so the names stay level with the values if the font or size changes.
    values->setText("0.0\n0.0");
    const float step = values->GetPreferredValues(0).y - one;
    // Removes the measuring sample, so that it does not show as a value.
    values->setText("");
    screen->屬性_TMP = values;
    for (int i = 0; i < 5; ++i) {
        // The values label is centred at 20 and 440 high, so its top is at 240, and the first
        // row's centre lies half a line below that. With a line of 50 and a step of 70, the names
        // would sit at 215, 145, 75, 5 and -65.
        const float y = 20 + 220 - one / 2 - step * static_cast<float>(i);
        texts.Set(ScreenTexts::kFirstRollName + i,
                  UiFactory::Label("Name" + std::to_string(i), box->transform(),
                                   UiLayout::Center({-90, y}, {160, one}), "", 40, TextAlign::MiddleLeft,
                                   UiPalette::gold));
    }
    screen->extraTMP =
        UiFactory::Label("Extra", box->transform(), UiLayout::At({0.5f, 0}, {0, 110}, {400, 44}), "", 30,
                         TextAlign::MiddleCenter, UiPalette::dim);
    MenuButton(box->transform(), texts, ScreenTexts::kReroll, UiLayout::At({0.5f, 0}, {0, 50}, {260, 70}),
               [screen] { screen->random_dice(); });
}

// The reader gets the data, the list and the description label, while the screen gets the confirm
// button and its caption.
csvreader* BuildTalents(ccs* screen, Transform* parent, ScreenTexts& texts) {
    texts.Set(ScreenTexts::kTalents,
              UiFactory::Label("TalentsTitle", parent, UiLayout::Center({120, 330}, {600, 56}), "", 40,
                               TextAlign::MiddleCenter, UiPalette::gold));
    RectTransform* list = UiFactory::Rect("Talents", parent, UiLayout::Center({120, 10}, {620, 560}));
    auto* layout = list->gameObject()->AddComponent<GridLayoutGroup>();
    layout->cellSize = {300, 92};
    layout->spacing = {20, 20};
    layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Two cells of 300 and one gap of 20 fill the list's width of 620 exactly. Five rows take 5 *
    // 92 + 4 * 20 = 540 of its 560 height.
    layout->constraintCount = 2;
    auto* reader = list->gameObject()->AddComponent<csvreader>();
    reader->talent_csvFile = ContentAssets::Text(CharacterCreationScreen::kTalentList);
    reader->buttonParent = list;
    // A paper-coloured face, so that the chosen tint (gold, green under the pointer) shows.
    reader->buttonPrefab = Template([](Transform* at) {
        Image* face =
            UiFactory::Image("TalentButton", at, UiLayout::Center({0, 0}, {300, 92}), kPaper, "ui/white");
        auto* b = face->gameObject()->AddComponent<Button>();
        b->targetGraphic = face;
        b->gameObject()->AddComponent<button_aud>();
        UiFactory::Label("Text", face->transform(), UiLayout::Fill(8), "", 34, TextAlign::MiddleCenter, kInk);
        return face->gameObject();
    });

    Image* box =
        UiFactory::Image("Description", parent, UiLayout::Center({680, 60}, {440, 620}), kPanel, "ui/panel");
    box->raycastTarget = false;
    // One label serves twice: it is registered under the hint's id and is also where the reader
    // puts descriptions.
    reader->descriptionText =
        texts.Set(ScreenTexts::kTalentHint,
                  UiFactory::Label("Text", box->transform(), UiLayout::Center({0, 80}, {360, 380}), "", 32,
                                   TextAlign::UpperLeft, UiPalette::ink));
    reader->descriptionText->setWrap(true);
    Button* confirm =
        UiFactory::Button("ConfirmTalent", box->transform(), UiLayout::At({0.5f, 0}, {0, 70}, {240, 76}), "",
                          34, [screen] { screen->comfirmTalent(); });
    confirm->gameObject()->AddComponent<button_aud>();
    screen->comfirmbutton = confirm->gameObject();
    screen->comfirmbutton_UI = UiFactory::CaptionOf(confirm);
    // Hidden at the start; the screen holds the object and its caption separately.
    confirm->gameObject()->SetActive(false);
    return reader;
}
}  // namespace

GameObject* CharacterCreationScreen::Build(std::function<void()> startGame) {
    GameObject* canvas = UiFactory::Canvas("CharacterCreationCanvas", kSortingOrder);
    ScreenTexts texts = ScreenTexts::On(canvas);
    Transform* root = canvas->transform();
    // The title's picture, warmed and darkened to 45 %: one opaque picture, not a picture and a
    // shade blended over the whole window each frame.
    constexpr float kShade = 0.45f;
    // The shade is multiplied into the tint, giving about 0.158, 0.149 and 0.135, while alpha
    // stays 1 so that nothing behind has to be blended.
    UiFactory::Image("Backdrop", root, UiLayout::Fill(), Color{0.35f * kShade, 0.33f * kShade, 0.3f * kShade, 1},
                     "background/title");
    texts.Set(ScreenTexts::kCreationTitle,
              UiFactory::Label("Title", root, UiLayout::At({0.5f, 1}, {0, -80}, {900, 90}), "", 64,
                               TextAlign::MiddleCenter, UiPalette::gold));
    auto* screen = canvas->AddComponent<ccs>();
    screen->total_true = kTotal;
    screen->extraTotal_true = kExtra;
    BuildRoll(screen, root, texts);
    BuildTalents(screen, root, texts);
    MenuButton(root, texts, ScreenTexts::kStartJourney, UiLayout::At({0.5f, 0}, {260, 90}, {320, 90}),
               std::move(startGame));
    // Going back only hides the canvas; the screen stays built and can be shown again by
    // activating it.
    MenuButton(root, texts, ScreenTexts::kBack, UiLayout::At({0.5f, 0}, {-260, 90}, {320, 90}),
               [canvas] { canvas->SetActive(false); });
    canvas->SetActive(false);
    return canvas;
}
