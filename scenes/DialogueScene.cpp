/*
 * Builds the dialogue scene in code: one dialogue_system object, the stage, and four canvases for
 * the story, the overlay, the settings and save panels, and popups. Each helper creates a group of
 * widgets, stores pointers to them in the dialogue_system and mostly leaves the group inactive
 * until it is needed. Control flows back through button handlers and through animation events that
 * are looked up by name. Creation order matters within a canvas, where later siblings cover
 * earlier ones, while sorting orders decide between canvases.
 */
#include "scenes/DialogueScene.h"

#include "Script/DialogueSystem/ChapterData.h"
#include "Script/DialogueSystem/DialogueAnimator.h"
#include "Script/DialogueSystem/GameClearPanel.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/mobile/DialogueSettingsOpener.h"
#include "Script/SaveSystem/SavePanelUI.h"
#include "Script/close_animself.h"
#include "Script/selection_button.h"
#include "Script/swipe_function.h"
#include "Script/ui_audio/button_aud.h"
#include "Script/ui_translation.h"
#include "Script/wiggleselection.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/MouseButtonTrigger.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/AchievementPanelTemplate.h"
#include "scenes/AudioHubBuilder.h"
#include "scenes/ContentAssets.h"
#include "scenes/KeptRecords.h"
#include "scenes/SavePanelTemplate.h"
#include "scenes/SettingsPanelTemplate.h"
#include "scenes/StoryBoxes.h"
#include "scenes/StoryChapters.h"
#include "scenes/UiFactory.h"
#include "scenes/UiPalette.h"

using namespace engine;

namespace {
using Property = AnimationClip::Property;

// Ids of the scene's own texts in text/ui/dialogue_scene.csv.
enum SceneText : size_t {
    // The values are positions in the text table, so a new entry in the middle shifts every id
    // after it and the table has to follow.
    kAutoSkip,
    kMenu,
    kMenuItems,  // six menu items from here, top to bottom
    // The menu items take ids 2 to 7, which makes this 8. The 6 must equal the number of entries
    // in the items array of BuildMenus.
    kLogTitle = kMenuItems + 6,
    kLogClose,
    // Each end panel's title is followed directly by its button, because EndPanel finds the
    // button's text at title + 1.
    kGameOverTitle,
    kGameOverReturn,
    kGameClearTitle,
    kGameClearReturn,
};

void BuildTextBox(dialogue_system* story, Transform* canvas) {
    Image* box = StoryBoxes::BuildTextBox(story, canvas);
    Label* sound = UiFactory::Label("SoundIcon", box->transform(), UiLayout::At({1, 0}, {-120, 45}, {60, 60}),
                                    "♪", 36, TextAlign::MiddleCenter, UiPalette::gold);
    story->soundicon = sound->gameObject();

    // The tips box hangs on the canvas and not on the text box, so it can be shown and hidden on
    // its own.
    Image* tips = UiFactory::Image("TipsBox", canvas, UiLayout::At({1, 0}, {-380, 420}, {560, 150}),
                                   Color::white(), "ui/panel");
    story->tips_textbox = tips->gameObject();
    story->tips_textComponent = UiFactory::Label("TipsText", tips->transform(), UiLayout::Fill(20), "", 32,
                                                 TextAlign::MiddleCenter, UiPalette::ink);
    tips->gameObject()->SetActive(false);

    StoryBoxes::BuildNameBox(story, canvas);
}

// The four rows are made once and kept inactive, ready for the story to use as many as a choice
// needs.
void BuildChoices(dialogue_system* story, Transform* canvas) {
    RectTransform* rows = UiFactory::Rect("Selection", canvas, UiLayout::Center({0, 130}, {900, 480}));
    for (int i = 0; i < 4; ++i) {
        // The row centres are 180, 60, -60 and -180; with a height of 96 that leaves 24 between
        // rows and keeps all four inside the 480 high area.
        Button* row =
            UiFactory::Button("Choice" + std::to_string(i), rows,
                              UiLayout::Center({0, 180.0f - 120.0f * i}, {860, 96}), "", 38, nullptr);
        auto* choice = row->gameObject()->AddComponent<selection_button>();
        choice->text_ = UiFactory::CaptionOf(row);
        row->onClick.AddListener([choice] { choice->clickME(); });
        // Pushed from top to bottom, so an index in Selection is also the row's place on the
        // screen.
        story->Selection.push_back(row->gameObject());
        // Rows sway on a small circle, upright, so that they stay easy to read.
        auto* sway = row->gameObject()->AddComponent<wiggleselection>();
        sway->moveAmount = 2, sway->moveSpeed = 0.8f, sway->rotateAmount = 0;
        row->gameObject()->SetActive(false);
    }
}

// The chapter card fades in, holds and hides itself after five seconds, when the story jumps.
void BuildChapterCard(dialogue_system* story, Transform* canvas) {
    Image* card = UiFactory::Image("ChapterCard", canvas, UiLayout::Fill(), Color{0, 0, 0, 0.92f});
    // The clip below animates this group's alpha, which fades the card and both its labels
    // together.
    card->gameObject()->AddComponent<CanvasGroup>();
    story->chapterAnimation_Title =
        UiFactory::Label("Title", card->transform(), UiLayout::Center({0, 80}, {1400, 180}), "", 120,
                         TextAlign::MiddleCenter, UiPalette::gold);
    story->chapterAnimation_Content =
        UiFactory::Label("Content", card->transform(), UiLayout::Center({0, -80}, {1400, 100}), "", 56,
                         TextAlign::MiddleCenter, UiPalette::ink);
    auto* animator = card->gameObject()->AddComponent<Animator>();
    AnimationClip clip("Show", 5.0f);
    // The empty path means the animator's own object, where the CanvasGroup sits. The card is
    // fully visible from 0.8 to 4.2 seconds and gone at 4.9.
    clip.AddTrack("", Property::CanvasGroupAlpha)
        .AddKey(0.0f, 0.0f)
        .AddKey(0.8f, 1.0f)
        .AddKey(4.2f, 1.0f)
        .AddKey(4.9f, 0.0f);
    // Fires after the alpha has reached 0 and before the clip ends at 5.0, so the card is never
    // seen to vanish abruptly. The handler is found by this string, so the two have to be renamed
    // together.
    clip.AddEvent(4.95f, "closethisanim");
    card->gameObject()->AddComponent<close_animself>();
    animator->AddState(std::move(clip));
    // Must match the name given to the clip.
    animator->defaultState = "Show";
    story->chapterAnimation_panel = card->gameObject();
    card->gameObject()->SetActive(false);
}

// The swipe: a band of ink sweeps across, the scene changes under it, and it sweeps away.
void BuildSwipe(dialogue_system* story, Transform* canvas) {
    RectTransform* root = UiFactory::Rect("SwipeAnimation", canvas, UiLayout::Fill());
    // Sits on the same object as the animator, whose clip sends it the events below.
    root->gameObject()->AddComponent<swipe_function>();
    // The band is 2400 wide and centred at -2400, so it starts out covering x from -3600 to -1200,
    // left of the middle of the screen.
    UiFactory::Image("Ink", root, UiLayout::Center({-2400, 0}, {2400, 1200}), Color{0.05f, 0.05f, 0.06f, 1});
    auto* animator = root->gameObject()->AddComponent<Animator>();
    AnimationClip clip("Swipe", 1.2f);
    // The track finds its target by the child's name, so the image must stay called "Ink". The
    // band covers -1200 to 1200 while it rests between 0.5 and 0.7 seconds, then leaves to the
    // right.
    clip.AddTrack("Ink", Property::AnchoredPosition)
        .AddKey(0.0f, Vector2{-2400, 0})
        .AddKey(0.5f, Vector2{0, 0})
        .AddKey(0.7f, Vector2{0, 0})
        .AddKey(1.2f, Vector2{2400, 0});
    // The change happens at 0.55, inside the rest, so the ink hides it. Moving the event outside
    // 0.5 to 0.7 would let the player see the scene switch.
    clip.AddEvent(0.55f, "changeThing").AddEvent(1.2f, "closeME");
    animator->AddState(std::move(clip));
    animator->defaultState = "Swipe";
    story->swipeAnimation = root->gameObject();
    root->gameObject()->SetActive(false);
}

// The end panels cover the whole story, so nothing of the last line competes with their title.
// `title` is the id of the panel's title; the id after it is its button's.
GameObject* EndPanel(const char* name, Transform* canvas, ui_translation* texts, size_t title, Color tint) {
    Image* panel = UiFactory::Image(name, canvas, UiLayout::Fill(), tint);
    UiFactory::Translate(
        texts, title,
        UiFactory::Label("Title", panel->transform(), UiLayout::Center({0, 120}, {1400, 200}), "", 110,
                         TextAlign::MiddleCenter, UiPalette::gold));
    // Scene 0 is the title scene, which the menu's return item loads too.
    Button* back =
        UiFactory::Button("ReturnButton", panel->transform(), UiLayout::Center({0, -150}, {420, 96}), "", 40,
                          [] { SceneManager::LoadScene(0); });
    UiFactory::Translate(texts, title + 1, UiFactory::CaptionOf(back));
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

void BuildEndPanels(dialogue_system* story, Transform* canvas, ui_translation* texts) {
    story->gameoverPanel =
        EndPanel("GameOverPanel", canvas, texts, kGameOverTitle, Color{0.08f, 0.02f, 0.02f, 1});
    GameObject* clear =
        EndPanel("GameClearPanel", canvas, texts, kGameClearTitle, Color{0.05f, 0.07f, 0.1f, 1});
    // The component and the animator share the panel's object, so the clip's event can reach it.
    clear->AddComponent<GameClearPanel>();
    auto* animator = clear->AddComponent<Animator>();
    // This clip has no tracks; it exists only to carry the event at its start.
    AnimationClip clip("Enter", 0.1f);
    // Time 0 starts the music as the panel enters, with 0 as the event's argument.
    clip.AddEvent(0.0f, "PlayBGM", 0);
    animator->AddState(std::move(clip));
    animator->defaultState = "Enter";
    story->gameclearPanel = clear;
}

void BuildExDialogue(dialogue_system* story, Transform* canvas) {
    RectTransform* root = UiFactory::Rect("ExDialogueBox", canvas, UiLayout::Fill());
    // One group over the picture, the shade and the text lets them fade as a single unit.
    root->gameObject()->AddComponent<CanvasGroup>();
    story->exBackground = UiFactory::Image("ExBackground", root, UiLayout::Fill(), Color::white());
    // Lies between picture and text: made after the background so that it darkens it, and before
    // the label so that the words stay bright.
    UiFactory::Image("Shade", root, UiLayout::Fill(), Color{0, 0, 0, 0.55f});
    Label* text =
        UiFactory::Label("ExText", root, UiLayout::Fill(160), "", 44, TextAlign::UpperLeft, UiPalette::ink);
    text->setLineSpacing(0.6f);
    story->exDialogueText = text;
    story->exDialogueBox = root->gameObject();
    root->gameObject()->SetActive(false);
}

void BuildLog(dialogue_system* story, Transform* canvas, ui_translation* texts) {
    UiFactory::Modal modal = UiFactory::ModalPanel("DialogueLogPanel", canvas, {1500, 900}, "");
    UiFactory::Translate(texts, kLogTitle, modal.title);
    RectTransform* root = modal.root;
    Transform* frame = modal.frame;
    // The anchors stretch with the frame and the negative sizes are margins: in a frame of 1500 by
    // 900 the viewport is 1380 by 640. Its nearly clear image is there for the pointer to hit, not
    // to be seen.
    Image* viewport =
        UiFactory::Image("Viewport", frame, UiLayout{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -20}, {-120, -260}},
                         Color{0, 0, 0, 0.01f});
    // Cuts off log text that runs past the viewport's edges.
    viewport->gameObject()->AddComponent<RectMask2D>();
    // Viewport > Content > text, so sizing the text's parent moves the content, not the viewport.
    RectTransform* content = UiFactory::Rect("Content", viewport->transform(),
                                             UiLayout{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}});
    // Like its parent, the text is anchored and pivoted at the top, so a longer log grows downward
    // from a fixed first line. The height of 100 is only a starting size.
    Label* text = UiFactory::Label("LogText", content, UiLayout{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}},
                                   "", 34, TextAlign::UpperLeft, UiPalette::ink);
    text->setLineSpacing(0.25f);
    auto* scroll = frame->gameObject()->AddComponent<ScrollRect>();
    scroll->viewport = UiFactory::RectOf(viewport->gameObject());
    scroll->content = content;
    scroll->horizontal = false;
    scroll->scrollSensitivity = 60;
    Button* close = UiFactory::Button("CloseButton", frame, UiLayout::At({0.5f, 0}, {0, 70}, {300, 80}), "",
                                      36, [story] { story->CloseDialogueLog(); });
    UiFactory::Translate(texts, kLogClose, UiFactory::CaptionOf(close));
    story->dialogueLogText = text;
    // The modal's root is stored and not its frame, so that hiding the log hides the whole modal.
    story->dialogueLogPanel = root->gameObject();
    root->gameObject()->SetActive(false);
}

// The click gate already ignores presses on buttons, so these need no smallbutton_ (which
// would close the gate while hovered and keep the auto-skip button from completing a line).
void SmallButton(Button* b) { b->gameObject()->AddComponent<button_aud>(); }

void BuildMenus(dialogue_system* story, Transform* canvas, DialogueSettingsOpener* opener,
                ui_translation* texts) {
    Button* autoButton =
        UiFactory::Button("AutoSkipButton", canvas, UiLayout::At({1, 1}, {-320, -60}, {200, 76}), "", 34,
                          [story] { story->autoskip(); });
    UiFactory::Translate(texts, kAutoSkip, UiFactory::CaptionOf(autoButton));
    // Starts with alpha 0, so it is invisible until the story raises the colour of the image it is
    // given.
    Image* glow = UiFactory::Image("AutoSkipGlow", autoButton->transform(), UiLayout::Fill(6),
                                   Color{1, 0.55f, 0.2f, 0});
    // The glow lies over the button's face, so it must let presses through to the button.
    glow->raycastTarget = false;
    // The caption already exists at this point; moving the glow to the front of the sibling list
    // draws it behind the words.
    glow->transform()->SetAsFirstSibling();
    story->autoskipButton = autoButton;
    story->autoskipButtonImage = glow;
    SmallButton(autoButton);
    Button* menuButton = UiFactory::Button("MenuButton", canvas, UiLayout::At({1, 1}, {-100, -60}, {180, 76}),
                                           "", 34, [story] { story->OpenRightClickMenu(); });
    UiFactory::Translate(texts, kMenu, UiFactory::CaptionOf(menuButton));
    SmallButton(menuButton);

    RectTransform* menu =
        UiFactory::Rect("RightClickMenu", canvas, UiLayout::At({1, 1}, {-260, -420}, {400, 600}));
    UiFactory::Image("Frame", menu, UiLayout::Fill(), Color::white(), "ui/panel");
    // Log, save, load, settings, back to the title, close the menu.
    const std::function<void()> items[] = {
        [story, menu] {
            // The menu is put away before the log opens, so that it is not still standing there
            // once the log is closed. Save and load do the same.
            menu->gameObject()->SetActive(false);
            story->OpenDialogueLog();
        },
        [story, menu] {
            menu->gameObject()->SetActive(false);
            // The save panel is looked up through the story at the moment of the click, not when
            // the menu is built.
            story->savePanelUI->OpenSaveMode();
        },
        [story, menu] {
            menu->gameObject()->SetActive(false);
            story->savePanelUI->OpenLoadMode();
        },
        [opener] { opener->Open(); },
        [] { SceneManager::LoadScene(0); },
        [story] { story->OpenRightClickMenu(); },
    };
    // The index ties three things together: the action, the caption id and the height. The centres
    // run from 230 down to -230 in steps of 92, so rows of 78 leave gaps of 14. Reordering the
    // actions means reordering the texts as well.
    for (size_t i = 0; i < std::size(items); ++i) {
        Button* item = UiFactory::Button(
            "MenuItem", menu, UiLayout::Center({0, 230.0f - 92.0f * i}, {320, 78}), "", 32, items[i]);
        UiFactory::Translate(texts, kMenuItems + i, UiFactory::CaptionOf(item));
    }
    story->rightClickMenuPanel = menu->gameObject();
    menu->gameObject()->SetActive(false);
    // The trigger goes on the menu's parent canvas, which stays active while the menu is hidden;
    // on the menu itself it could not open it. The menu button, the last menu item and this
    // trigger all call the same method.
    auto* rightClick = menu->parent()->gameObject()->AddComponent<MouseButtonTrigger>();
    rightClick->onButtonDown.AddListener([story] { story->OpenRightClickMenu(); });
}
}  // namespace

// Runs once per scene load. The dialogue_system comes before the widgets, since the helpers write
// into it and their handlers capture its pointer.
void DialogueScene::Build() {
    KeptRecords::Build();
    AudioHubBuilder::Build();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    GameObject* system = GameObject::Create("DialogueSystem");
    auto* story = system->AddComponent<dialogue_system>();
    story->dialogueAnimator = system->AddComponent<DialogueAnimator>();
    story->canCall = true;
    story->mainChapters = StoryChapters::Main();
    // If the file cannot be read this is null, with a warning in the log.
    story->flag_textAsset = ContentAssets::Text("flags_seed.txt");
    story->textSpeed = 0.035f;
    story->endTypeTime = 30;
    story->darkcolor = Color{0.42f, 0.42f, 0.48f, 1};
    StoryBoxes::BuildStage(story);

    // The sorting orders are 0 for the story, 10 for the overlay, 20 for settings and saves, and
    // 30 for popups, so a popup shows even over an open settings panel.
    Transform* canvas = UiFactory::Canvas("DialogueCanvas", 0)->transform();
    // The fade overlay sits under the text box, so narration can be read over black.
    Image* fade = UiFactory::Image("ScreenFade", canvas, UiLayout::Fill(), Color::black());
    story->screenFadeOverlay = fade->gameObject()->AddComponent<CanvasGroup>();
    BuildExDialogue(story, canvas);
    BuildTextBox(story, canvas);
    BuildChoices(story, canvas);
    // Built last on this canvas, so that the ink also passes over the text box and the choices.
    BuildSwipe(story, canvas);

    // Made before the overlay because BuildMenus needs the opener; it still draws above the
    // overlay, thanks to its higher sorting order.
    Transform* settingsCanvas = UiFactory::Canvas("SettingsCanvas", 20)->transform();
    story->savePanelUI = SavePanelTemplate::Get().Instantiate(settingsCanvas)->GetComponent<SavePanelUI>();
    AchievementPanelTemplate::Popup().Instantiate(UiFactory::Canvas("PopupCanvas", 30)->transform());
    GameObject* settings = SettingsPanelTemplate::Get().Instantiate(settingsCanvas);
    auto* opener = settingsCanvas->gameObject()->AddComponent<DialogueSettingsOpener>();
    opener->settingsPanel = settings;
    opener->dialogueSystem = story;
    // Closing goes through the opener, as opening does, because the opener holds both the panel
    // and the dialogue system.
    SettingsPanelTemplate::CloseButtonOf(settings)->onClick.AddListener([opener] { opener->Close(); });

    // The menu buttons first, so the chapter card, the end panels and the log cover them.
    Transform* top = UiFactory::Canvas("OverlayCanvas", 10)->transform();
    // One table on the overlay canvas serves the menus, the end panels and the log. The chapter
    // card does without it, as its labels are handed to the story to fill.
    ui_translation* texts = UiFactory::TextTable(top->gameObject(), "dialogue_scene");
    BuildMenus(story, top, opener, texts);
    BuildChapterCard(story, top);
    BuildEndPanels(story, top, texts);
    BuildLog(story, top, texts);
}
