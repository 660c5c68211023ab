/*
 * Assembles the settings panel under a given parent: a root that carries SettingPanel and the text
 * table, a dim backdrop, and a framed panel with the controls. Controls are stored in
 * SettingPanel's fields, wired to its methods, or both. Captions enter the text table in the order
 * they are made, so that order decides which text each one shows. The close button gets no action
 * here; CloseButtonOf() finds it by its path so that a scene can connect it.
 */
#include "scenes/SettingsPanelTemplate.h"

#include "Script/SettingPanel.h"
#include "Script/ui_translation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/io/Resources.h"
#include "platform/io/TextAsset.h"
#include "platform/ui/EventTrigger.h"
#include "scenes/ContentAssets.h"
#include "scenes/UiFactory.h"
#include "scenes/UiPalette.h"

using namespace engine;

namespace {

// One labelled row of the panel: the caption on the left at height y.
Label* RowCaption(Transform* panel, float y, std::vector<Ref<Label>>& texts) {
    Label* caption = UiFactory::Label("Caption", panel, UiLayout::Center({-390, y}, {300, 60}), "", 34,
                                      TextAlign::MiddleLeft, UiPalette::ink);
    texts.push_back(caption);
    return caption;
}

// `texts` may be null: the button then takes no slot in the table and the caller sets its caption.
// An empty `click` adds no listener.
Button* ChoiceButton(const char* name, Transform* panel, Vector2 pos, float width,
                     std::vector<Ref<Label>>* texts, std::function<void()> click) {
    Button* b = UiFactory::Button(name, panel, UiLayout::Center(pos, {width, 70}), "", 30, std::move(click));
    if (texts) texts->push_back(UiFactory::CaptionOf(b));
    return b;
}

// UiFactory::Button() puts the Button on the frame image's own object, so this is the picture of
// the button itself.
Image* ImageOf(Button* b) { return b->gameObject()->GetComponent<Image>(); }

GameObject* Build(Transform* parent) {
    RectTransform* root = UiFactory::Rect("SettingsPanel", parent, UiLayout::Fill());
    // The dim backdrop takes every pointer hit, so nothing behind the panel reacts.
    UiFactory::Image("Backdrop", root, UiLayout::Fill(), Color{0, 0, 0, 0.6f});
    Image* frame =
        UiFactory::Image("Panel", root, UiLayout::Center({0, 0}, {1200, 900}), Color::white(), "ui/panel");
    Transform* panel = frame->transform();
    auto* settings = root->gameObject()->AddComponent<SettingPanel>();
    auto* table = root->gameObject()->AddComponent<ui_translation>();
    table->ui_csvdata = ContentAssets::Text("ui/settings_panel.csv");
    // Ids follow the pushes below: 0 title, 1 and 2 volume captions, 3 to 5 language, 6 to 8
    // window mode, 9 resolution caption, 10 save, 11 close, 12 failure notice. A push added in
    // between shifts every id after it against the csv.
    std::vector<Ref<Label>>& texts = table->text;

    texts.push_back(UiFactory::Label("Title", panel, UiLayout::Center({0, 370}, {600, 80}), "", 48,
                                     TextAlign::MiddleCenter, Color{0.85f, 0.72f, 0.42f, 1}));
    RowCaption(panel, 250, texts);
    settings->bgmSlider = UiFactory::Slider("BGMSlider", panel, UiLayout::Center({80, 250}, {520, 24}));
    // The value changes with the slider, so its label stays out of the text table. Across the row
    // the caption ends at -240, the slider runs from -180 to 340 and this label from 370 to 510.
    settings->bgmValueText = UiFactory::Label("BGMValue", panel, UiLayout::Center({440, 250}, {140, 60}), "",
                                              32, TextAlign::MiddleRight, UiPalette::ink);
    RowCaption(panel, 150, texts);
    settings->sfxSlider = UiFactory::Slider("SFXSlider", panel, UiLayout::Center({80, 150}, {520, 24}));
    settings->sfxValueText = UiFactory::Label("SFXValue", panel, UiLayout::Center({440, 150}, {140, 60}), "",
                                              32, TextAlign::MiddleRight, UiPalette::ink);

    RowCaption(panel, 50, texts);
    SettingPanel* s = settings;
    settings->cnButtonImage =
        ImageOf(ChoiceButton("CNButton", panel, {20, 50}, 260, &texts, [s] { s->SetLanguageCN(); }));
    settings->tcButtonImage =
        ImageOf(ChoiceButton("TCButton", panel, {300, 50}, 260, &texts, [s] { s->SetLanguageTC(); }));

    RowCaption(panel, -50, texts);
    settings->windowedButtonImage =
        ImageOf(ChoiceButton("WindowedButton", panel, {20, -50}, 260, &texts, [s] { s->SetWindowed(); }));
    settings->fullscreenButtonImage = ImageOf(
        ChoiceButton("FullscreenButton", panel, {300, -50}, 260, &texts, [s] { s->SetFullscreen(); }));

    RowCaption(panel, -150, texts);
    // Buttons 190 wide stand 200 apart from x = -60: the third is centred on 340 and ends at 435.
    // A fourth would end at 635, beyond the frame's edge at 600.
    for (int i = 0; i < static_cast<int>(SettingPanel::Resolutions.size()); ++i) {
        // The index is captured by value, as the loop variable is gone by the time of a click.
        // Null for `texts` keeps these captions from taking ids in the table.
        Button* b = ChoiceButton("ResolutionButton", panel, {-60.0f + 200.0f * i, -150}, 190, nullptr,
                                 [s, i] { s->SetResolution(i); });
        Vector2Int r = SettingPanel::Resolutions[i];
        UiFactory::CaptionOf(b)->setText(std::to_string(r.x) + "×" + std::to_string(r.y));
        settings->resolutionButtonImages.push_back(ImageOf(b));
    }
    settings->resolutionText =
        UiFactory::Label("ResolutionText", panel, UiLayout::Center({0, -220}, {600, 50}), "", 28,
                         TextAlign::MiddleCenter, Color{0.8f, 0.75f, 0.65f, 1});
    ChoiceButton("SaveButton", panel, {-160, -375}, 280, &texts, [s] { s->SaveSettings(); });
    ChoiceButton("CloseButton", panel, {160, -375}, 280, &texts, nullptr);
    // Just above the save button it answers.
    Label* failed = UiFactory::Notice("SaveFailed", panel, UiLayout::Center({0, -295}, {1100, 40}), 28);
    texts.push_back(failed);
    settings->saveFailedNotice = failed->gameObject();

    settings->bgmSlider->onValueChanged.AddListener([s](float v) { s->OnBGMSliderChanged(v); });
    settings->sfxSlider->onValueChanged.AddListener([s](float v) { s->OnSFXSliderChanged(v); });
    auto* trigger = settings->sfxSlider->gameObject()->AddComponent<EventTrigger>();
    trigger->onEndDrag.AddListener([s] { s->OnSFXSliderDragEnd(); });
    auto* preview = root->gameObject()->AddComponent<AudioSource>();
    settings->sfxPreviewSource = preview;
    settings->sfxPreviewClip = Resources::LoadAudioClip("audio/sfx/click");

    root->gameObject()->SetActive(false);
    return root->gameObject();
}
}  // namespace

const Template& SettingsPanelTemplate::Get() {
    static const Template panel(Build);
    return panel;
}

// `panel` must be the root that Build() returns, since the path starts below it; a path that is
// not found gives null. Renaming "Panel" or "CloseButton" in Build() breaks the lookup.
Button* SettingsPanelTemplate::CloseButtonOf(GameObject* panel) {
    Transform* t = panel->transform()->Find("Panel/CloseButton");
    return t ? t->gameObject()->GetComponent<Button>() : nullptr;
}
