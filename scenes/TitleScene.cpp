/*
 * Assembles the title screen from two canvases: the title with its menu, and above it a canvas for
 * the settings, save and achievement panels. The panels are created first, because the menu
 * buttons capture them in their click actions. Menu captions, headings and the notice about the
 * data folder share one text table, filled in order of creation. A new game goes through the
 * creation screen, whose callback resets the data and then changes the scene.
 */
#include "scenes/TitleScene.h"

#include "Script/Achievement/AchievementPanelUI.h"
#include "Script/SaveSystem/SavePanelUI.h"
#include "Script/goscnemanager.h"
#include "Script/objeffect/Ui_floatandwiggle.h"
#include "Script/ui_audio/button_aud.h"
#include "Script/ui_translation.h"
#include "platform/core/GameObject.h"
#include "platform/io/Files.h"
#include "platform/ui/CoveringScreen.h"
#include "platform/ui/EventSystem.h"
#include "scenes/AchievementPanelTemplate.h"
#include "scenes/AudioHubBuilder.h"
#include "scenes/CharacterCreationScreen.h"
#include "scenes/ContentAssets.h"
#include "scenes/DialogueScene.h"
#include "scenes/KeptRecords.h"
#include "scenes/SavePanelTemplate.h"
#include "scenes/SettingsPanelTemplate.h"
#include "scenes/UiFactory.h"
#include "scenes/UiPalette.h"

using namespace engine;

namespace {

// The menu's buttons, top to bottom; each caption is a text of the menu's table.
Button* MenuButton(Transform* menu, int row, std::vector<Ref<Label>>& texts, std::function<void()> click) {
    // Rows step down by 110 from 150, so the five buttons stand at 150, 40, -70, -180 and -290; a
    // height of 90 leaves 20 between them.
    Button* b = UiFactory::Button("MenuButton", menu, UiLayout::Center({0, 150.0f - 110.0f * row}, {420, 90}),
                                  "", 40, std::move(click));
    b->gameObject()->AddComponent<button_aud>();
    // The caption takes the next free text id. Buttons must therefore be made in row order, or
    // their captions change places.
    texts.push_back(UiFactory::CaptionOf(b));
    return b;
}
}  // namespace

void TitleScene::Build() {
    KeptRecords::Build();
    AudioHubBuilder::Build(nullptr, 0);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    GameObject* canvas = UiFactory::Canvas("TitleCanvas", 0);
    Transform* root = canvas->transform();
    UiFactory::Image("Background", root, UiLayout::Fill(), Color::white(), "background/title");
    auto* table = canvas->AddComponent<ui_translation>();
    table->ui_csvdata = ContentAssets::Text("ui/title_menu.csv");

    RectTransform* menu = UiFactory::Rect("Menu", root, UiLayout::At({0.75f, 0.5f}, {0, -60}, {480, 600}));
    // Both the callback for a new game and the quit button go through this one component.
    auto* hooks = menu->gameObject()->AddComponent<goscnemanager>();

    // The higher order, 10 against the title's 0, draws the panels over the menu.
    GameObject* panels = UiFactory::Canvas("PanelCanvas", 10);
    GameObject* settings = SettingsPanelTemplate::Get().Instantiate(panels->transform());
    // The template leaves its close button without an action, so the scene supplies it.
    SettingsPanelTemplate::CloseButtonOf(settings)->onClick.AddListener(
        [settings] { settings->SetActive(false); });
    // The save panel's component is on the root of the instance, so it can be fetched straight
    // from what Instantiate returns.
    auto* saves = SavePanelTemplate::Get().Instantiate(panels->transform())->GetComponent<SavePanelUI>();
    auto* achievements =
        AchievementPanelTemplate::List().Instantiate(panels->transform())->GetComponent<AchievementPanelUI>();

    std::vector<Ref<Label>>& texts = table->text;
    // New game passes through character creation before the prologue.
    GameObject* creation = CharacterCreationScreen::Build([hooks] {
        // The reset comes before the scene change, so the dialogue scene does not start on the
        // previous game's data.
        hooks->resetdata();
        hooks->goSc(DialogueScene::kBuildIndex);
    });
    // Its opaque backdrop hides the whole title: the title is off meanwhile, so its floating
    // heading draws no frames beneath.
    creation->AddComponent<CoveringScreen>()->covered = canvas;
    // The five calls take text ids 0 to 4. Another button would push the title, subtitle and
    // notice below from 5, 6 and 7 to one id higher, and the text file would have to follow.
    MenuButton(menu, 0, texts, [creation] { creation->SetActive(true); });
    MenuButton(menu, 1, texts, [saves] { saves->OpenLoadMode(); });
    MenuButton(menu, 2, texts, [achievements] { achievements->Open(); });
    MenuButton(menu, 3, texts, [settings] { settings->SetActive(true); });
    MenuButton(menu, 4, texts, [hooks] { hooks->quitgame(); });

    texts.push_back(UiFactory::Label("Title", root, UiLayout::At({0.3f, 0.62f}, {0, 0}, {900, 320}), "", 220,
                                     TextAlign::MiddleCenter, UiPalette::ink));
    // The title floats a few pixels, slowly; it neither sways nor pulses.
    auto* bob = texts.back()->gameObject()->AddComponent<Ui_floatandwiggle>();
    // Only the vertical float has an amplitude, 6; the zeros switch the other movements off.
    bob->floatAmplitude = 6, bob->floatFrequency = 0.8f, bob->wiggleAmplitude = 0, bob->rotationAmplitude = 0;
    bob->scaleAmplitude = 0;
    texts.push_back(UiFactory::Label("Subtitle", root, UiLayout::At({0.3f, 0.62f}, {0, -190}, {900, 90}), "",
                                     56, TextAlign::MiddleCenter, Color{0.85f, 0.72f, 0.42f, 1}));
    // Without a data folder nothing is kept, and the player should know before playing.
    Label* noFolder = UiFactory::Label("NoDataFolder", root, UiLayout::At({0.5f, 0}, {0, 60}, {1800, 60}), "",
                                       36, TextAlign::MiddleCenter, UiPalette::alert);
    // Listed even when it stays hidden, so that the table has the same ids with and without a data
    // folder.
    texts.push_back(noFolder);
    // Decided once, while the scene is built: an empty path shows the notice, any other hides it.
    noFolder->gameObject()->SetActive(Files::DataFolder().empty());
}
