/*
 * Assembles the exploration scene in code and wires it to its controllers; the rules of play live
 * in the components added here. Build makes the story engine and the round controller first, then
 * the helpers create widgets and store them in those objects' fields. Several helpers walk
 * parallel arrays in one attribute order, so a reordering has to touch them together. Call order
 * matters where one step feeds another: the event panel comes before the place buttons, and the
 * save and settings panels before the menu that opens them.
 */
#include "scenes/ExplorationScene.h"

#include <array>

#include "Script/DialogueSystem/DialogueAnimator.h"
#include "Script/DialogueSystem/ExtraData.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/SaveSystem/SavePanelUI.h"
#include "Script/TrainingSystem/TrainingCardFile.h"
#include "Script/TrainingSystem/traningcard.h"
#include "Script/exploremanager/DailyTrainingButton.h"
#include "Script/exploremanager/EventLibrary.h"
#include "Script/exploremanager/EventManager.h"
#include "Script/exploremanager/eventmanager_.h"
#include "Script/exploremanager/eventplace_button.h"
#include "Script/exploremanager/traningSlot.h"
#include "Script/mobile/PlaceConfirmController.h"
#include "Script/mobile/TrainingConfirmController.h"
#include "Script/ui_audio/button_aud.h"
#include "Script/ui_translation.h"
#include "Script/uiclosemyself.h"
#include "platform/app/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Resources.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/MouseButtonTrigger.h"
#include "scenes/AchievementPanelTemplate.h"
#include "scenes/AudioHubBuilder.h"
#include "scenes/ContentAssets.h"
#include "scenes/KeptRecords.h"
#include "scenes/PlayerScreens.h"
#include "scenes/SavePanelTemplate.h"
#include "scenes/SceneTexts.h"
#include "scenes/SettingsPanelTemplate.h"
#include "scenes/StoryBoxes.h"
#include "scenes/UiFactory.h"
#include "scenes/UiPalette.h"

using namespace engine;

namespace {
using Property = AnimationClip::Property;

// Ids of the scene's text table (text/ui/explore_scene.csv).
enum TextId {
    // The gaps in the numbering are runs reached by adding an index: kFirstAttribute + i covers 7
    // to 11 for the five attributes, and kFirstPlace + i covers 15 to 21 for the seven places. A
    // new id must stay out of those ranges and match its row in the table.
    kRest = 0,
    kGoConfirm = 1,
    kTrainConfirm = 2,
    kGoCancel = 3,
    kTrainCancel = 4,
    kOutTip = 5,
    kClose = 6,
    kFirstAttribute = 7,
    kSave = 12,
    kLoad = 13,
    kToTitle = 14,
    kFirstPlace = 15,
    kPlacesHeader = 22,
    kTrainingHeader = 23,
    kHome = 24,
    kCity = 25,
    kPressToGoOn = 26,
    kOldNotes = 27,
    kSectToken = 28,
    kSettings = 29,
    kMorningRun = 30,
};

// The index in this array is the attribute's index throughout the file. BuildAttributes pairs it
// with its label and slider arrays, and TrainingSlot pairs it with kTypes, so the orders must
// agree or a value would show beside the wrong name. The strings also end up in flag names, such
// as "f_Traning_tipo".
constexpr const char* kAttributeKeys[] = {"tipo", "shenshi", "jindao", "qimai", "wuxing"};
const Color kBackdrop{0.07f, 0.06f, 0.05f, 1};
const Color kPanel{0.13f, 0.11f, 0.09f, 0.97f};
const Color kSeal{0.6f, 0.19f, 0.14f, 1};  // cinnabar, the colour of a seal's ink
const Color kHairline{0.7f, 0.65f, 0.55f, 0.45f};

using Texts = SceneTexts;

// A data file handed to a component as a text asset.
TextAssetRef DataText(const std::string& path) {
    // The loaded string is moved into the asset, so it is not copied a second time. A failed load
    // is logged and gives null, and the scene still goes on building with that null in the
    // component's field.
    std::string text;
    if (!Resources::LoadText(path, text)) {
        Log::Error("[ExplorationScene] 找不到資料: {0}", path);
        return nullptr;
    }
    return TextAsset::Make(path, std::move(text));
}

std::shared_ptr<const Sprite> SpriteAt(const std::string& path) { return Resources::LoadSprite(path); }

// ---- the event canvas: round, objective, action points, pictures, attributes ----

void BuildStatus(eventmanager_* rounds, Transform* canvas, Texts& texts) {
    // The labels that show changing state start with empty text; the controller keeps hold of them
    // so that it can fill them in. Negative y offsets count down from the top edge the label is
    // anchored to.
    rounds->timelineUGUI = UiFactory::Label("RoundName", canvas, UiLayout::At({0.5f, 1}, {0, -50}, {560, 76}),
                                            "", 54, TextAlign::MiddleCenter, UiPalette::gold);
    rounds->missionObjectiveUGUI =
        UiFactory::Label("Objective", canvas, UiLayout::At({0.5f, 1}, {0, -118}, {1000, 46}), "", 30,
                         TextAlign::MiddleCenter, UiPalette::ink);
    rounds->staminaUGUI =
        UiFactory::Label("ActionPoints", canvas, UiLayout::At({1, 1}, {-190, -45}, {340, 56}), "", 34,
                         TextAlign::MiddleCenter, UiPalette::ink);
    for (int i = 0; i < 5; ++i) {
        // The x offsets from the right edge run -290, -240, -190, -140, -90, which centres the
        // five icons under the action point label at -190. The spacing of 50 leaves 10 between
        // icons 40 wide.
        Image* icon = UiFactory::Image("ActionPoint" + std::to_string(i), canvas,
                                       UiLayout::At({1, 1}, {-290 + 50.0f * i, -100}, {40, 40}),
                                       Color::white(), "ui/explore/action_point");
        rounds->actionPointIcons.push_back(icon->gameObject());
    }
    // With a width of 500 and centres at -260 and 260, the pictures leave a gap of 20 in the
    // middle and reach 510 to either side. The event panel is 1060 wide, so it extends 20 past
    // them on both sides; widening the pictures means widening it too.
    rounds->home_image =
        UiFactory::Image("HomePicture", canvas, UiLayout::Center({-260, 210}, {500, 282}), Color::white());
    rounds->city_image =
        UiFactory::Image("CityPicture", canvas, UiLayout::Center({260, 210}, {500, 282}), Color::white());
    // The caption is a child of the picture, so it moves and hides with it.
    texts.MakeLabel(kHome, rounds->home_image->transform(), UiLayout::At({0, 1}, {60, -24}, {110, 40}), 28,
                    UiPalette::ink);
    texts.MakeLabel(kCity, rounds->city_image->transform(), UiLayout::At({0, 1}, {60, -24}, {110, 40}), 28,
                    UiPalette::ink);
    const std::array slots = {"day", "evening", "night", "deepnight"};
    // These hold the addresses of the controller's sprite fields, so that the loop can assign them
    // by index. Entry i must be the field for slots[i]: index 2, for example, loads
    // "ui/explore/home_night" into home_night and "ui/explore/city_night" into city_night.
    std::shared_ptr<const Sprite>* home[] = {&rounds->home_day, &rounds->home_evening, &rounds->home_night,
                                             &rounds->home_deepnight};
    std::shared_ptr<const Sprite>* city[] = {&rounds->city_day, &rounds->city_evening, &rounds->city_night,
                                             &rounds->city_deep_night};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        *home[i] = SpriteAt(std::string("ui/explore/home_") + slots[i]);
        *city[i] = SpriteAt(std::string("ui/explore/city_") + slots[i]);
    }
}

void BuildAttributes(eventmanager_* rounds, Transform* canvas, Texts& texts) {
    // The rows are placed relative to this column, so the whole block can be moved by changing
    // this one layout.
    RectTransform* column =
        UiFactory::Rect("Attributes", canvas, UiLayout::At({0, 0.5f}, {230, 210}, {400, 300}));
    // The values and bars are listed in the order of kAttributeKeys and of the text ids from
    // kFirstAttribute. The three are tied together by the loop index alone; nothing checks that
    // they match.
    Ref<Label>* values[] = {&rounds->體魄TMP, &rounds->神識TMP, &rounds->勁力TMP, &rounds->氣脈TMP,
                            &rounds->悟性TMP};
    Ref<Slider>* bars[] = {&rounds->體魄Slider, &rounds->神識Slider, &rounds->勁力Slider, &rounds->氣脈Slider,
                           &rounds->悟性Slider};
    for (int i = 0; i < 5; ++i) {
        // Rows run from y = 120 down to -120 in steps of 60, symmetric about the column's centre.
        // A sixth row would land at -180, outside the column's half height of 150.
        const float y = 120 - 60.0f * i;
        texts.MakeLabel(kFirstAttribute + i, column, UiLayout::Center({-140, y}, {110, 50}), 30,
                        UiPalette::gold);
        *values[i] = UiFactory::Label(std::string("Value_") + kAttributeKeys[i], column,
                                      UiLayout::Center({-55, y}, {90, 50}), "", 30, TextAlign::MiddleCenter);
        Slider* bar = UiFactory::Slider(std::string("Bar_") + kAttributeKeys[i], column,
                                        UiLayout::Center({90, y}, {170, 16}));
        // The slider serves as a gauge here: it takes no input, and its handle is hidden so that
        // it does not look draggable.
        bar->setInteractable(false);
        bar->handleRect->gameObject()->SetActive(false);
        *bars[i] = bar;
    }
}

// ---- the free-round interface ----

std::vector<std::shared_ptr<const traningcard>> LevelCards(const std::vector<traningcard>& all,
                                                           AttributeType type) {
    // Cards keep the order they have in the file, so that order becomes the order of the levels.
    // The matching cards are copied into shared objects, which lets a slot keep them after the
    // caller's list is gone. A type without cards gives an empty list.
    std::vector<std::shared_ptr<const traningcard>> levels;
    for (const traningcard& card : all)
        if (card.cardtype == type) levels.push_back(std::make_shared<const traningcard>(card));
    return levels;
}

std::vector<traningcard> ReadTrainingCards() {
    std::string text;
    // A missing file is logged and gives an empty list. The five training slots are then still
    // built, but with no levels in them.
    if (!Resources::LoadText("data/training_cards.json", text)) {
        Log::Error("[ExplorationScene] data/training_cards.json 無法讀取");
        return {};
    }
    return TrainingCardFile::Parse(text, "data/training_cards.json");
}

GameObject* BuildPlaces(EventManager* places, Transform* parent, Texts& texts, GameObject* eventPanel,
                        Label* panelTitle, Label* panelText) {
    // From the left edge, clear of the column of buttons on the right in a window as narrow as 16:10.
    RectTransform* row = UiFactory::Rect("Places", parent, UiLayout::At({0, 0.5f}, {840, -35}, {1400, 80}));
    // The header is parented beside the row rather than in it, at the same height. It spans 20 to
    // 130 from the left edge, and the row starts at 840 - 700 = 140.
    texts.MakeLabel(kPlacesHeader, parent, UiLayout::At({0, 0.5f}, {75, -35}, {110, 50}), 30, UiPalette::gold);
    // Three things share the index i here: this list, EventManager::kPlaceNames and the text ids
    // from kFirstPlace. A place that is added or moved must change in all three, and the loop's
    // bound of 7 with them.
    Ref<eventplace_button>* fields[] = {&places->宅邸大廳_button, &places->市區_button, &places->鏢行_button,
                                        &places->比武場_button,   &places->市集_button, &places->黑市_button,
                                        &places->郊外_button};
    for (int i = 0; i < 7; ++i) {
        // Centres run from -608 to -608 + 192 * 6 = 544, and buttons 180 wide leave gaps of 12.
        // The handler is null because the component it has to call can be added only once the
        // button exists.
        Button* button = texts.MakeButton(kFirstPlace + i, row,
                                          UiLayout::Center({-608 + 192.0f * i, 0}, {180, 72}), 32, nullptr);
        auto* place = button->gameObject()->AddComponent<eventplace_button>();
        button->onClick.AddListener([place] { place->TapToPreview(); });
        place->placeName = std::string(EventManager::kPlaceNames[i]);
        // The component gets the button's own caption, so the label that the text table fills is
        // the same one the place refers to.
        place->placeNameText = UiFactory::CaptionOf(button);
        Label* mark =
            UiFactory::Label("EventMark", button->transform(), UiLayout::At({1, 1}, {-14, -14}, {36, 36}),
                             "！", 30, TextAlign::MiddleCenter, Color{1, 0.55f, 0.2f, 1});
        place->eventIndicator = mark->gameObject();
        // The seven places share one panel and its two labels, so the panel can show one place's
        // event at a time and a later one overwrites the text of the one before.
        place->eventContentPanel = eventPanel;
        place->eventTitleText = panelTitle;
        place->eventContentText = panelText;
        *fields[i] = place;
    }
    return row->gameObject();
}

// A slot: the card's title on its face; a details panel above it with the description and the
// gain range.
traningSlot* TrainingSlot(Transform* parent, int i, AttributeType type,
                          const std::vector<traningcard>& cards) {
    // Centres run from -516 to 516 in steps of 258. With a width of 240 the outer edges fall at
    // -636 and 636, which is exactly the 1272 width of the row made in BuildTraining.
    Button* button = UiFactory::Button("TrainingSlot" + std::to_string(i), parent,
                                       UiLayout::Center({-516 + 258.0f * i, 0}, {240, 90}), "", 30, nullptr);
    button->gameObject()->AddComponent<button_aud>();
    auto* slot = button->gameObject()->AddComponent<traningSlot>();
    slot->training_title_UGUI = UiFactory::CaptionOf(button);
    // The slot receives its own copies of the cards of its type, so it does not depend on the
    // lifetime of the list passed in.
    slot->trainingLevels = LevelCards(cards, type);
    // The key is chosen by i and the cards by type, so the caller must pass a matching pair. Slot
    // 2, for example, gets "f_Traning_jindao" and must come with the 勁道 type.
    slot->flagName = std::string("f_Traning_") + kAttributeKeys[i];
    Image* details = UiFactory::Image("Details", button->transform(), UiLayout::Center({0, -105}, {250, 110}),
                                      kPanel, "ui/panel");
    // The panel hangs off the button, its top edge at -50 and the button's lower edge at -45.
    // Without raycasts its image does not catch presses meant for whatever lies under it.
    details->raycastTarget = false;
    slot->tranning_description_UGUI =
        UiFactory::Label("Description", details->transform(), UiLayout::Center({0, 24}, {240, 40}), "", 26);
    slot->tranning_description_plus_UGUI =
        UiFactory::Label("Gain", details->transform(), UiLayout::Center({0, -22}, {240, 40}), "", 28,
                         TextAlign::MiddleCenter, UiPalette::gold);
    slot->training_cost_UGUI =
        UiFactory::Label("Cost", details->transform(), UiLayout::Center({0, -48}, {240, 16}), "", 16);
    slot->panel = details->gameObject();
    details->gameObject()->SetActive(false);
    // The slot pointer is captured by value. The slot and the button sit on the same object, so
    // the handler and its target belong together.
    button->onClick.AddListener([slot] { slot->TapToPreview(); });
    return slot;
}

GameObject* BuildTraining(eventmanager_* rounds, Transform* parent, Texts& texts) {
    RectTransform* row = UiFactory::Rect("Training", parent, UiLayout::At({0, 0.5f}, {784, -205}, {1272, 100}));
    texts.MakeLabel(kTrainingHeader, parent, UiLayout::At({0, 0.5f}, {75, -205}, {110, 50}), 30, UiPalette::gold);
    // The file is read once for the five slots. This list is local and goes away at the end of the
    // function, which is why LevelCards copies out of it.
    const std::vector<traningcard> cards = ReadTrainingCards();
    // Must follow the order of kAttributeKeys, since TrainingSlot takes the type from here and the
    // key from there by the same index.
    constexpr AttributeType kTypes[] = {AttributeType::體魄, AttributeType::神識, AttributeType::勁道,
                                        AttributeType::氣脈, AttributeType::悟性};
    for (int i = 0; i < 5; ++i) rounds->traningslot.push_back(TrainingSlot(row, i, kTypes[i], cards));
    return row->gameObject();
}

// Confirm and cancel of one kind of selection; the group is the controller's confirm button.
template <class Controller>
void BuildConfirm(Transform* parent, Texts& texts, const UiLayout& at, bool sideBySide, int confirmId,
                  int cancelId) {
    // Building the name from the text id keeps the two groups apart: "Confirm1" for places and
    // "Confirm2" for training.
    RectTransform* group = UiFactory::Rect("Confirm" + std::to_string(confirmId), parent, at);
    auto* controller = group->gameObject()->AddComponent<Controller>();
    // The controller is given the whole group as its confirm button, so switching that object on
    // or off takes the cancel button with it. The group is left active here. A type used for
    // Controller needs a confirmButton field and the methods Confirm and Cancel.
    controller->confirmButton = group->gameObject();
    // Side by side, confirm spans -225 to -5 and cancel 15 to 215, inside the 460 width that Build
    // passes. Stacked, confirm spans 4 to 76 in height and cancel -77 to -13, inside a height of
    // 170.
    const UiLayout confirm =
        sideBySide ? UiLayout::Center({-115, 0}, {220, 72}) : UiLayout::Center({0, 40}, {240, 72});
    const UiLayout cancel =
        sideBySide ? UiLayout::Center({115, 0}, {200, 64}) : UiLayout::Center({0, -45}, {240, 64});
    texts.MakeButton(confirmId, group, confirm, 32, [controller] { controller->Confirm(); });
    texts.MakeButton(cancelId, group, cancel, 28, [controller] { controller->Cancel(); });
}

// The event panel of the places: title, hint and a close button. It hangs from the top edge just
// below the round's objective (which ends 141 px down), so the objective stays readable, ends
// above the row of the go-out tip and the place hint in a 16:9 window, and covers the two
// time-slot pictures whole rather than leaving their edges showing at its sides.
GameObject* BuildEventPanel(Transform* canvas, Texts& texts, Label*& title, Label*& text) {
    // The panel's centre is 312 down and its half height 160, so it reaches from 152 to 472 below
    // the top edge. Raising it by more than 11 would run it into the objective.
    Image* panel = UiFactory::Image("EventPanel", canvas, UiLayout::At({0.5f, 1}, {0, -312}, {1060, 320}),
                                    kPanel, "ui/panel");
    // The title and text labels go back to the caller through the reference parameters, because
    // BuildPlaces has to hand them to the place buttons.
    title = UiFactory::Label("Title", panel->transform(), UiLayout::At({0.5f, 1}, {0, -50}, {880, 64}), "",
                             44, TextAlign::MiddleCenter, UiPalette::gold);
    text = UiFactory::Label("Text", panel->transform(), UiLayout::Center({0, 8}, {860, 110}), "", 34);
    auto* closer = panel->gameObject()->AddComponent<uiclosemyself>();
    texts.MakeButton(kClose, panel->transform(), UiLayout::At({0.5f, 0}, {0, 50}, {240, 70}), 30,
                     [closer] { closer->closemyself(); });
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

// A thing the story has given the player, shown as a keepsake rather than a control: a seal with
// its mark, its name in plain ink beside it and a hairline under them, as in a list of belongings.
// Framed boxes and gold captions on this screen are buttons, so it has neither; it takes no presses.
GameObject* SetupItem(Transform* canvas, Texts& texts, const std::string& name, int nameId,
                      const char* mark) {
    // In the column of the rest button, clear of the screen's edge.
    RectTransform* item = UiFactory::Rect(name, canvas, UiLayout::At({1, 0.5f}, {-170, 300}, {240, 80}));
    Image* seal = UiFactory::Image("Mark", item, UiLayout::At({0, 0.5f}, {42, 0}, {56, 56}), kSeal);
    seal->raycastTarget = false;
    UiFactory::Label("Glyph", seal->transform(), UiLayout::Fill(), mark, 36, TextAlign::MiddleCenter,
                     UiPalette::ink);
    texts.MakeLabel(nameId, item, UiLayout::At({0, 0.5f}, {152, 0}, {160, 50}), 30, UiPalette::ink);
    Image* rule = UiFactory::Image("Rule", item, UiLayout::Bottom(2, 8, 2), kHairline);
    rule->raycastTarget = false;
    // Items start hidden and appear when a setup that lists them is applied.
    item->gameObject()->SetActive(false);
    return item->gameObject();
}

// Two setup call actions the extra content can ask for: a note, then the sect token in its place.
void BuildSetups(eventmanager_* rounds, Transform* canvas, Texts& texts) {
    // SetupItem gives both items the same spot on the screen, so they must not be shown together.
    // That is why the second setup names the notes in its first list, to clear them away, and the
    // token in its second.
    GameObject* notes = SetupItem(canvas, texts, "OldNotes", kOldNotes, "札");
    GameObject* token = SetupItem(canvas, texts, "SectToken", kSectToken, "令");
    rounds->setup_callaction.push_back(Setup_UI{{}, {notes}});
    rounds->setup_callaction.push_back(Setup_UI{{notes}, {token}});
}

void BuildSaveButtons(Transform* canvas, Texts& texts, SavePanelUI* saves) {
    // These layouts and ids are used on both the event canvas and the dialogue canvas, so the two
    // buttons sit in the same place on either. Any parent canvas needs a text table that holds ids
    // 12 and 13.
    texts.MakeButton(kSave, canvas, UiLayout::At({0, 1}, {95, -50}, {150, 64}), 28,
                     [saves] { saves->OpenSaveMode(); });
    texts.MakeButton(kLoad, canvas, UiLayout::At({0, 1}, {260, -50}, {150, 64}), 28,
                     [saves] { saves->OpenLoadMode(); });
}

void BuildMenu(Transform* canvas, Texts& texts, SavePanelUI* saves, GameObject* settings) {
    BuildSaveButtons(canvas, texts, saves);
    // Continues the row begun by the save and load buttons: centres at 95, 260, 425 and 590 with a
    // width of 150 leave gaps of 15.
    texts.MakeButton(kSettings, canvas, UiLayout::At({0, 1}, {425, -50}, {150, 64}), 28,
                     [settings] { settings->SetActive(true); });
    texts.MakeButton(kToTitle, canvas, UiLayout::At({0, 1}, {590, -50}, {150, 64}), 28,
                     [] { SceneManager::LoadScene(0); });
}

void BuildSwipe(eventmanager_* rounds, Transform* canvas) {
    RectTransform* root = UiFactory::Rect("Swipe", canvas, UiLayout::Fill());
    // The ink is as wide as its starting offset: centred at -2400 it covers -3600 to -1200, and at
    // the end of its run 1200 to 3600. It therefore starts and finishes clear of the middle 2400
    // units and sweeps across them in between.
    Image* ink = UiFactory::Image("Ink", root, UiLayout::Center({-2400, 0}, {2400, 1200}),
                                  Color{0.05f, 0.05f, 0.06f, 1});
    ink->raycastTarget = false;
    auto* animator = root->gameObject()->AddComponent<Animator>();
    AnimationClip clip("Swipe", 1.0f);
    clip.AddTrack("Ink", Property::AnchoredPosition)
        .AddKey(0.0f, Vector2{-2400, 0})
        .AddKey(1.0f, Vector2{2400, 0});
    // The empty path addresses the animator's own object, where "Ink" names its child. The swipe
    // thus switches itself off at 0.98, just before the clip's end at 1.0, and does not have to be
    // hidden by another object.
    clip.AddTrack("", Property::Active).AddKey(0.0f, true).AddKey(0.98f, false);
    // The clip is moved into the animator and must not be used after this line. The default state
    // has to carry the clip's name.
    animator->AddState(std::move(clip));
    animator->defaultState = "Swipe";
    rounds->swipeAnim = root->gameObject();
    root->gameObject()->SetActive(false);
}

// ---- the dialogue canvas and the story engine that plays extra content on it ----

GameObject* BuildDialogueCanvas(dialogue_system* story) {
    // Sorting order 5 puts the text box and name box above the event canvas at 0 and below the
    // fade overlay at 15.
    GameObject* canvas = UiFactory::Canvas("DialogueCanvas", 5);
    Transform* root = canvas->transform();
    // The stage lies under the event canvas, which covers it while the free round shows.
    StoryBoxes::BuildStage(story);
    StoryBoxes::BuildTextBox(story, root);
    StoryBoxes::BuildNameBox(story, root);
    // Hidden until extra content is played. The stage is built without this canvas as its parent,
    // so it does not depend on this switch.
    canvas->SetActive(false);
    return canvas;
}

dialogue_system* BuildStory() {
    GameObject* system = GameObject::Create("DialogueSystem");
    auto* story = system->AddComponent<dialogue_system>();
    // The animator component is placed on the same object as the story engine. The boxes, the
    // stage and the save panel are attached later, once their canvases exist.
    story->dialogueAnimator = system->AddComponent<DialogueAnimator>();
    story->canCall = false;
    story->extraData = ExtraData::Load("data/extra_content.json");
    story->textSpeed = 0.035f;
    story->endTypeTime = 30;
    return story;
}

// Covers and blocks the whole screen while it plays.
void BuildTrainingAnimation(eventmanager_* rounds, Texts& texts) {
    // Order 16 lies just above the fade overlay at 15, so the animation stays visible over a black
    // screen, and below the panels at 20.
    GameObject* canvas = UiFactory::Canvas("TrainingCanvas", 16);
    Image* panel = UiFactory::Image("TrainingAnimation", canvas->transform(), UiLayout::Fill(),
                                    Color{0.02f, 0.02f, 0.03f, 0.97f});
    rounds->traninganimationimage = UiFactory::Image("Frames", panel->transform(),
                                                     UiLayout::Center({0, 150}, {360, 360}), Color::white());
    rounds->traninganimationUGUI =
        UiFactory::Label("Text", panel->transform(), UiLayout::Center({0, -150}, {1200, 200}), "", 54,
                         TextAlign::MiddleCenter, UiPalette::ink);
    texts.MakeLabel(kPressToGoOn, panel->transform(), UiLayout::At({0.5f, 0}, {0, 80}, {800, 50}), 28,
                    UiPalette::dim);
    // The first entry spells out std::pair and so fixes the element type; the brace lists after it
    // are converted to that type. The pointers refer to the controller's own sprite lists, which
    // the loop fills in place.
    for (const auto& [frames, key] : {std::pair{&rounds->體魄sprite, "tipo"},
                                      {&rounds->神識sprite, "shenshi"},
                                      {&rounds->勁道sprite, "jindao"},
                                      {&rounds->氣脈sprite, "qimai"},
                                      {&rounds->悟性sprite, "wuxing"}}) {
        // Two frames are loaded per attribute, for example "ui/explore/train_tipo_0" and
        // "ui/explore/train_tipo_1". They are appended in order, so the index in the list is the
        // frame number.
        for (int f = 0; f < 2; ++f)
            frames->push_back(SpriteAt(std::string("ui/explore/train_") + key + "_" + std::to_string(f)));
    }
    rounds->traninganimationPanel = panel->gameObject();
    panel->gameObject()->SetActive(false);
}
}  // namespace

// Builds the scene from the lasting records up to the topmost canvas. The helpers run from here
// and share the local pointers, so a step can be moved only as far as the objects it uses allow.
void ExplorationScene::Build() {
    KeptRecords::Build();
    AudioHubBuilder::Build();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    dialogue_system* story = BuildStory();

    GameObject* eventCanvas = UiFactory::Canvas("EventCanvas", 0);
    Transform* canvas = eventCanvas->transform();
    UiFactory::Image("Backdrop", canvas, UiLayout::Fill(), kBackdrop);
    Texts texts{eventCanvas->AddComponent<ui_translation>()};
    // The table's data is set before the first label is made from it. Labels and buttons made
    // through texts further down take their captions from this table.
    texts.table->ui_csvdata = ContentAssets::Text("ui/explore_scene.csv");

    GameObject* roundsObject = GameObject::Create("RoundController");
    auto* rounds = roundsObject->AddComponent<eventmanager_>();
    rounds->timelineCsvAsset = ContentAssets::Text("timeline_data.csv");
    rounds->eventLibrary = EventLibrary::Load("data/event_library.json");
    rounds->eventCanvas = eventCanvas;
    // Two different classes sit on this object: eventmanager_ holds the rounds and their display,
    // while EventManager holds the place buttons and the event text. The names are easily
    // confused, and so are the variables rounds and places.
    auto* places = roundsObject->AddComponent<EventManager>();
    places->eventText = DataText("data/elibrary.json");

    BuildStatus(rounds, canvas, texts);
    BuildAttributes(rounds, canvas, texts);
    // Both stay null until BuildEventPanel fills them in, so that call has to come before
    // BuildPlaces.
    Label* panelTitle = nullptr;
    Label* panelText = nullptr;
    RectTransform* freeRound = UiFactory::Rect("FreeRound", canvas, UiLayout::Fill());
    GameObject* eventPanel = BuildEventPanel(canvas, texts, panelTitle, panelText);
    // Whatever is parented to freeRound shows and hides with it: places, training, rest, the
    // morning run and the player screen buttons. The tips and confirm groups hang from the canvas
    // instead and have to be switched on their own.
    rounds->shownUI.push_back(freeRound->gameObject());
    BuildPlaces(places, freeRound, texts, eventPanel, panelTitle, panelText);
    BuildTraining(rounds, freeRound, texts);
    texts.MakeButton(kRest, freeRound, UiLayout::At({1, 0.5f}, {-170, 170}, {240, 84}), 36,
                     [rounds] { rounds->Rest(); });
    // Event-card training: one action point, the round goes on; once a day, in its first round.
    Button* run =
        texts.MakeButton(kMorningRun, freeRound, UiLayout::At({1, 0.5f}, {-170, 70}, {240, 76}), 24, nullptr);
    // The daily rule is kept by this component, not by the button, so the press goes through Use
    // rather than straight to the controller. The component needs the card, the flag and the round
    // controller before the first press.
    auto* daily = run->gameObject()->AddComponent<DailyTrainingButton>();
    daily->cardId = "card_morning_run";
    daily->flagName = "morning_run_day";
    daily->rounds = rounds;
    run->onClick.AddListener([daily] { daily->Use(); });
    PlayerScreens::Build(freeRound);
    Label* tip =
        texts.MakeLabel(kOutTip, canvas, UiLayout::Center({-560, 35}, {600, 44}), 26, UiPalette::dim);
    rounds->outTips = tip->gameObject();
    // The tip spans -860 to -260 and the hint -200 to 800 at the same height, so both can be shown
    // at once. The hint starts hidden, while the tip is left active.
    rounds->placeHintTMP = UiFactory::Label("PlaceHint", canvas, UiLayout::Center({300, 35}, {1000, 44}), "",
                                            32, TextAlign::MiddleCenter, UiPalette::gold);
    rounds->placeHintTMP->gameObject()->SetActive(false);
    // The group is 80 high and centred at -115, so it fills -155 to -75. That is exactly the band
    // between the row of places, which ends at -75, and the row of training slots, which begins at
    // -155.
    BuildConfirm<PlaceConfirmController>(canvas, texts, UiLayout::Center({0, -115}, {460, 80}), true,
                                         kGoConfirm, kGoCancel);
    BuildConfirm<TrainingConfirmController>(canvas, texts, UiLayout::At({1, 0}, {-170, 230}, {260, 170}),
                                            false, kTrainConfirm, kTrainCancel);
    BuildSetups(rounds, canvas, texts);
    BuildSwipe(rounds, canvas);

    rounds->dialogue_Canvas = BuildDialogueCanvas(story);
    // The overlay has a canvas of its own at 15, which covers the event and dialogue canvases but
    // not the training animation or the panels. The image is fully black; its CanvasGroup gives
    // the controller one alpha to fade it by.
    Image* fade = UiFactory::Image("FadeOverlay", UiFactory::Canvas("FadeCanvas", 15)->transform(),
                                   UiLayout::Fill(), Color::black());
    rounds->fadeOverlay = fade->gameObject()->AddComponent<CanvasGroup>();
    BuildTrainingAnimation(rounds, texts);

    Transform* panels = UiFactory::Canvas("PanelCanvas", 20)->transform();
    GameObject* settings = SettingsPanelTemplate::Get().Instantiate(panels);
    SettingsPanelTemplate::CloseButtonOf(settings)->onClick.AddListener(
        [settings] { settings->SetActive(false); });
    // One save panel serves the event canvas, the dialogue canvas and the story engine. It sits on
    // the panel canvas, so it can still be seen when either of the other canvases is hidden.
    auto* saves = SavePanelTemplate::Get().Instantiate(panels)->GetComponent<SavePanelUI>();
    // Comes after the panels because the button handlers capture the two pointers by value; called
    // earlier, they would have nothing to open.
    BuildMenu(canvas, texts, saves, settings);
    // The extra content can be saved and loaded where it stands; the open panel holds the story.
    Texts dialogueTexts{rounds->dialogue_Canvas->AddComponent<ui_translation>()};
    // The dialogue canvas has its own translation component but shares the data asset, so the save
    // and load ids mean the same on both canvases and the file is not loaded twice.
    dialogueTexts.table->ui_csvdata = texts.table->ui_csvdata;
    BuildSaveButtons(rounds->dialogue_Canvas->transform(), dialogueTexts, saves);
    story->savePanelUI = saves;
    // Order 30 is the highest in this function, so achievement popups appear even over open panels
    // and the fade.
    AchievementPanelTemplate::Popup().Instantiate(UiFactory::Canvas("PopupCanvas", 30)->transform());
}
