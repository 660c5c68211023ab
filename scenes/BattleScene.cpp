/*
 * Assembles the battle screen in code. BattleScene::Build creates the logic objects, then runs
 * builders that make the canvases, bars, panels and buttons and store them in the fields of
 * battlemag, the two fighters and the stage. Control comes back through button callbacks, which
 * call battlemag, the confirm controller or the menu panels. The order numbers given to the
 * canvases set the layers, from 0 for the battle up to 20 for saves and settings. The logic
 * objects and the text table must exist before the builders use them, and the command panel before
 * the tutorial that points at it.
 */
#include "scenes/BattleScene.h"

#include <algorithm>
#include <array>
#include <memory>

#include "Script/SaveSystem/SaveManager.h"
#include "Script/SaveSystem/SavePanelUI.h"
#include "Script/TutorialOverlay.h"
#include "Script/battle/BattleReturnPoint.h"
#include "Script/battle/TalentManager.h"
#include "Script/battle/battlemag.h"
#include "Script/battle/data/BattleContent.h"
#include "Script/battle/ui/BattleSkillConfirmController.h"
#include "Script/battle/ui/BattleStage.h"
#include "Script/battle/ui/DiceSelectSlot.h"
#include "Script/battle/ui/TalentTooltip.h"
#include "Script/battle/ui/buffmanager.h"
#include "Script/battle/ui/bufftips_slot.h"
#include "Script/battle/ui/damageprefab.h"
#include "Script/battle/ui/enemy_dialogue.h"
#include "Script/battle/ui/panel_skills_slot.h"
#include "Script/battle/ui/resizedialoguebackground.h"
#include "Script/battle/ui/rollingdice.h"
#include "Script/camera/CameraShake.h"
#include "Script/material/matmanager.h"
#include "Script/objeffect/Ui_floatandwiggle.h"
#include "Script/reader/skilllibrary_.h"
#include "Script/reader/statelibrary_.h"
#include "Script/SettingPanel.h"
#include "Script/ui_audio/button_aud.h"
#include "Script/ui_translation.h"
#include "Script/wigglebackground.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Resources.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/TextAnchor.h"
#include "scenes/AudioHubBuilder.h"
#include "scenes/ContentAssets.h"
#include "scenes/KeptRecords.h"
#include "scenes/SavePanelTemplate.h"
#include "scenes/SceneTexts.h"
#include "scenes/SettingsPanelTemplate.h"
#include "scenes/UiFactory.h"
#include "scenes/UiPalette.h"

using namespace engine;

namespace {
using Property = AnimationClip::Property;

// Ids of the scene's text table (text/ui/battle_scene.csv).
enum TextId {
    // The numbers are written out because they must agree with the rows of the table; renumbering
    // one here makes its label show another row's text.
    kRest = 0,
    kSwitch = 1,
    kConfirm = 2,
    kTapToGoOn = 3,
    kRound = 4,
    kWin = 5,
    kLose = 6,
    kSave = 7,
    kLoad = 8,
    kSettings = 9,
    kSwitchTitle = 10,
    kBooks = 11,
    kMoves = 12,
    kSubmitSwitch = 13,
    kCancelSwitch = 14,
    kDiceSelectTitle = 15,
    kConfirmDie = 16,
    kBackFromDice = 17,
    kTutorialNext = 18,
    // Step i of the tutorial takes this id plus i, so five steps use 19 to 23. A ninth step would
    // reach 27 and show the opening banner's text.
    kFirstTutorialText = 19,
    kOpening = 27,
};
// The hole targets, tap flags and box positions in BuildTutorial each have this many entries, in
// step order.
constexpr int kTutorialSteps = 5;
// Counts buttons, not lines on the screen: the twelve books stand in two columns of six.
constexpr int kBookRows = 12;
constexpr int kSkillRows = 4;

const Color kPanel{0.13f, 0.11f, 0.09f, 0.95f};
// The box each fighter's picture fits in (portraits keep their shape inside it).
const Vector2 kFighterBox{300, 420};
const Color kHurtRed{1, 0.35f, 0.3f, 1};

using Texts = SceneTexts;

std::shared_ptr<const Sprite> SpriteAt(const std::string& path) { return Resources::LoadSprite(path); }

// ---- the arena: camera, background, the hit material holder ----

void BuildArena(battlemag* battle) {
    GameObject* camera = GameObject::Create("Main Camera");
    // The arena lies at z = 0, so the camera has to stand back from that plane to have it in front
    // of its lens.
    camera->transform()->setLocalPosition({0, 0, -10});
    camera->AddComponent<Camera>();
    battle->camshake = camera->AddComponent<CameraShake>();
    GameObject* bg = GameObject::Create("Arena");
    // Comes to about 1.96. The factor 1.06 is the spare margin, roughly three percent on each
    // side, so a stronger rotation or a wider drift needs a larger factor.
    const float scale = 10.0f / 5.4f * 1.06f;  // a little larger than the view, so the drift shows no edge
    bg->transform()->setLocalScale({scale, scale, 1});
    auto* renderer = bg->AddComponent<SpriteRenderer>();
    renderer->sprite = SpriteAt("background/mountain_gate");
    renderer->color = Color{0.75f, 0.72f, 0.7f, 1};
    auto* drift = bg->AddComponent<wigglebackground>();
    drift->rotateAmount = 0.6f;
    // A slow drift: a few pixels a second still reads as a living scene, and each pixel it moves
    // costs a whole frame on a machine that draws without a GPU.
    drift->moveSpeed = 0.3f;
    drift->rotateSpeed = 0.3f;
    battle->enemyBackground = renderer;
    auto* mats = GameObject::Create("Materials")->AddComponent<matmanager>();
    mats->normal = std::make_shared<Material>("normal");
    mats->gethurt = std::make_shared<Material>("gethurt");
    // The flash is set once on the material itself, so whatever is given gethurt gets the same
    // look, and swapping materials is enough to turn it on or off.
    mats->gethurt->SetColor("_FlashColor", Color{1, 0.2f, 0.2f, 1});
    mats->gethurt->SetFloat("_FlashAmount", 0.45f);
    battle->mat = mats;
}

// A labelled bar: the label shows "current/maximum".
Slider* Bar(const std::string& name, Transform* parent, Vector2 at, float width, Color fill,
            Ref<Label>& label) {
    Slider* bar = UiFactory::Slider(name, parent, UiLayout::Center(at, {width, 22}));
    // The bars only display a value; left interactable, a player could drag the health up and
    // down.
    bar->setInteractable(false);
    // The handle is looked up by its name in the slider's tree and hidden, since a bar that can't
    // be dragged needs no knob. A slider built without one is left as it is.
    if (Transform* handle = bar->transform()->Find("Handle Slide Area"))
        handle->gameObject()->SetActive(false);
    if (bar->fillRect) bar->fillRect->gameObject()->GetComponent<Image>()->color = fill;
    // The label goes into the caller's field through the reference while the bar is the return
    // value, so one call fills both, such as hp_slider and hp_TMP. Raised by 30, it clears the bar
    // by 2 units: half of 22 plus half of 34 is 28.
    label = UiFactory::Label(name + "Text", parent, UiLayout::Center(at + Vector2{0, 30}, {width, 34}), "",
                             26, TextAlign::MiddleCenter, UiPalette::ink);
    return bar;
}

// ---- the two fighters ----

struct Strips {
    // The strips are empty parents for icons. They are handed back to Build, which passes the buff
    // pair to buffmanager and the talent pair to TalentManager.
    Transform* playerBuffs;
    Transform* enemyBuffs;
    Transform* playerTalents;
    Transform* enemyTalents;
};

// Fills the display fields of both fighters and the few that battle and stage need, then returns
// the icon strips. The pictures stand directly on the canvas while names, bars and strips hang
// under an info box, so moving a box takes its bars and strips along but not the picture.
Strips BuildFighters(battlemag* battle, enemycontrol* enemy, playercontrol* player, BattleStage* stage,
                     Transform* canvas) {
    // Both fighters stand on one ground line in boxes of one size, so they are drawn at one scale.
    Image* enemyPicture = UiFactory::Image("EnemyPicture", canvas, UiLayout::Center({430, -120}, kFighterBox),
                                           Color::white(), "character/heiyi");
    enemyPicture->preserveAspect = true;
    // Pictures and backing plates take no raycasts throughout this scene; a decorative image that
    // did would swallow taps meant for what lies beneath it.
    enemyPicture->raycastTarget = false;
    // One picture has three users: battle and enemy hold the image, the stage holds its rectangle.
    // Whoever replaces the object has to update all three.
    battle->enemyImage = enemyPicture;
    enemy->enemySpriteImage = enemyPicture;
    stage->enemyPicture = UiFactory::RectOf(enemyPicture->gameObject());

    RectTransform* info =
        UiFactory::Rect("EnemyInfo", canvas, UiLayout::At({1, 1}, {-330, -110}, {560, 200}));
    UiFactory::Image("Back", info, UiLayout::Fill(), kPanel, "ui/panel")->raycastTarget = false;
    enemy->name_TMP = UiFactory::Label("Name", info, UiLayout::Center({-60, 55}, {300, 56}), "", 44,
                                       TextAlign::MiddleLeft, UiPalette::gold);
    enemy->title_TMP = UiFactory::Label("Title", info, UiLayout::Center({170, 55}, {180, 40}), "", 28,
                                        TextAlign::MiddleRight, UiPalette::dim);
    enemy->hp_slider = Bar("EnemyHp", info, {0, -20}, 500, kHurtRed, enemy->hp_TMP);
    enemy->mp_slider = Bar("EnemyMp", info, {0, -75}, 500, Color{0.35f, 0.55f, 1, 1}, enemy->mp_TMP);
    Image* state =
        UiFactory::Image("EnemyWeapon", info, UiLayout::At({0, 1}, {-40, -40}, {56, 56}), Color::white());
    enemy->enemyState_SpriteImage = state;
    // The stance number is black: a light face while the stance holds, the dark die face (with
    // the white 破綻) once it breaks.
    enemy->shieldImage = UiFactory::Image("Shield", canvas, UiLayout::At({1, 1}, {-650, -110}, {70, 70}),
                                          Color::white(), "ui/battle/stance");
    // Copies the sprite the image has just been given, so the unbroken face is named in one place.
    // It has to come after the image is created, as there is no sprite to copy before.
    enemy->shieldNormalSprite = enemy->shieldImage->sprite;
    enemy->shieldBreakdownSprite = SpriteAt("ui/battle/die");
    enemy->shieldTMP = UiFactory::Label("ShieldText", enemy->shieldImage->transform(), UiLayout::Fill(), "",
                                        32, TextAlign::MiddleCenter, UiPalette::ink);

    // Under the save and load buttons; its buff and talent strips below it.
    RectTransform* mine = UiFactory::Rect("PlayerInfo", canvas, UiLayout::At({0, 1}, {330, -190}, {560, 200}));
    UiFactory::Image("Back", mine, UiLayout::Fill(), kPanel, "ui/panel")->raycastTarget = false;
    // Below the strips, on the enemy's ground line.
    Image* portrait = UiFactory::Image("PlayerPicture", canvas, UiLayout::At({0, 0.5f}, {330, -120}, kFighterBox),
                                       Color::white(), "character/linyuan");
    portrait->preserveAspect = true;
    portrait->raycastTarget = false;
    player->name_TMP = UiFactory::Label("Name", mine, UiLayout::Center({0, 55}, {500, 56}), "", 44,
                                        TextAlign::MiddleLeft, UiPalette::gold);
    player->hp_slider = Bar("PlayerHp", mine, {0, -20}, 500, kHurtRed, player->hp_TMP);
    player->mp_slider = Bar("PlayerMp", mine, {0, -75}, 500, Color{0.35f, 0.55f, 1, 1}, player->mp_TMP);
    Image* shield = UiFactory::Image("PlayerShield", mine, UiLayout::At({1, 1}, {-40, -40}, {64, 64}),
                                     Color{0.6f, 0.75f, 0.9f, 1}, "ui/battle/die");
    battle->shield_slot = shield->gameObject();
    battle->shield_ugui = UiFactory::Label("Text", shield->transform(), UiLayout::Fill(), "", 28);
    // The number is a child of the icon, so switching shield_slot shows or hides both together.
    shield->gameObject()->SetActive(false);

    // Makes one row of icons, packed from the left with 8 units between them. The cast gives the
    // plain Transform that the fields of Strips hold.
    auto strip = [&](const char* name, Transform* parent, UiLayout layout) {
        RectTransform* r = UiFactory::Rect(name, parent, layout);
        auto* row = r->gameObject()->AddComponent<HorizontalLayoutGroup>();
        row->spacing = 8;
        row->childAlignment = TextAnchor::MiddleLeft;
        return static_cast<Transform*>(r);
    };
    // The order must be that of the fields in Strips. All four have the same type, so a swapped
    // pair would still compile and put icons beside the wrong fighter. The x of 280 is half the
    // box's width of 560, which centres each strip on its box.
    return {strip("PlayerBuffs", mine, UiLayout::At({0, 0}, {280, -45}, {540, 64})),
            strip("EnemyBuffs", info, UiLayout::At({0, 0}, {280, -45}, {540, 64})),
            strip("PlayerTalents", mine, UiLayout::At({0, 0}, {280, -115}, {540, 64})),
            strip("EnemyTalents", info, UiLayout::At({0, 1}, {280, 45}, {540, 64}))};
}

// ---- templates: numbers, rolling dice, icons ----

Template NumberTemplate(Color color, float size) {
    // Colour and size are copied into the template, so one function serves both kinds of damage
    // and both kinds of healing, long after its arguments are gone.
    return Template([color, size](Transform* parent) {
        GameObject* go = GameObject::CreateWith<RectTransform>("Number", parent);
        RectTransform* rt = UiFactory::RectOf(go);
        rt->setSizeDelta({360, 140});
        // Numbers that rise together (HP and MP of a rest, hits in a row) stand one above the other.
        const int n = static_cast<int>(parent->childCount());
        // The number is already attached when the children are counted, so a lone one has n = 1
        // and stands at (-20, -125). The next go to (20, 0), (60, -125) and (-60, 0), after which
        // the pattern repeats. Neighbours in time thus differ in height by 125 and sideways as
        // well.
        rt->setAnchoredPosition({-60.0f + 40.0f * static_cast<float>(n % 4), -125.0f * static_cast<float>(n % 2)});
        auto* number = go->AddComponent<damageprefab>();
        number->skillTMP = UiFactory::Label("Skill", go->transform(), UiLayout::Center({0, 45}, {360, 40}),
                                            "", 28, TextAlign::MiddleCenter, UiPalette::ink);
        number->damageTMP = UiFactory::Label("Value", go->transform(), UiLayout::Center({0, -10}, {360, 80}),
                                             "", size, TextAlign::MiddleCenter, color);
        number->damageTMP->setBold(true);
        // Numbers pass over the screen while the player may be tapping, so neither label may catch
        // a tap.
        number->skillTMP->raycastTarget = number->damageTMP->raycastTarget = false;
        return go;
    });
}

Template RollingDieTemplate() {
    return Template([](Transform* parent) {
        Image* face = UiFactory::Image("RollingDie", parent, UiLayout::Center({0, 0}, {130, 130}),
                                       Color::white(), "ui/battle/die");
        face->raycastTarget = false;
        auto* die = face->gameObject()->AddComponent<rollingdice>();
        die->dicetextUGUI = UiFactory::Label("Face", face->transform(), UiLayout::Fill(), "", 72,
                                             TextAlign::MiddleCenter, UiPalette::gold);
        die->sfx_id = 1;
        auto* anim = face->gameObject()->AddComponent<Animator>();
        // The last argument makes the clip loop. Its first and last keys hold the same grey, so
        // the face brightens and darkens without a jump where the loop starts again.
        AnimationClip rolling("dice_rolling", 0.3f, true);
        rolling.AddTrack("", Property::GraphicColor)
            .AddKey(0.0f, Color{0.8f, 0.8f, 0.8f, 1})
            .AddKey(0.15f, Color::white())
            .AddKey(0.3f, Color{0.8f, 0.8f, 0.8f, 1});
        anim->AddState(std::move(rolling));
        // Plays once: the face starts 1.3 times as large and settles to its normal size in a
        // quarter of a second. It must end at scale 1, or the stopped die would stay enlarged.
        AnimationClip stop("dice_stopanimation", 0.25f);
        stop.AddTrack("", Property::LocalScale)
            .AddKey(0.0f, Vector3{1.3f, 1.3f, 1})
            .AddKey(0.25f, Vector3{1, 1, 1});
        anim->AddState(std::move(stop));
        return face->gameObject();
    });
}

Template DiceSelectTemplate() {
    return Template([](Transform* parent) {
        // No click action is passed in. The button's own caption becomes the slot's face text and
        // its image the slot's background, so the slot changes what the button shows without extra
        // objects.
        Button* b =
            UiFactory::Button("DiceSlot", parent, UiLayout::Center({0, 0}, {120, 120}), "", 64, nullptr);
        auto* slot = b->gameObject()->AddComponent<DiceSelectSlot>();
        slot->faceTMP = UiFactory::CaptionOf(b);
        slot->background = b->gameObject()->GetComponent<Image>();
        return b->gameObject();
    });
}

// A buff icon with its rounds and a long-press panel of name, rounds and description.
Template BuffIconTemplate() {
    return Template([](Transform* parent) {
        Image* icon = UiFactory::Image("BuffIcon", parent, UiLayout::Center({0, 0}, {60, 60}), Color::white(),
                                       "ui/battle/buff");
        auto* slot = icon->gameObject()->AddComponent<bufftips_slot>();
        slot->bufficon = icon;
        slot->left_roundUGUI = UiFactory::Label("Rounds", icon->transform(), UiLayout::Fill(), "", 30);
        // The label covers the whole icon; with raycasts off, a press lands on the icon itself,
        // where bufftips_slot sits.
        slot->left_roundUGUI->raycastTarget = false;
        // The panel is a child of the icon, so it moves and disappears with it. Its lower edge is
        // 110 - 75 = 35 units above the icon's top, which leaves the icon in view while the text
        // is read.
        Image* panel = UiFactory::Image("Tips", icon->transform(),
                                        UiLayout::At({0.5f, 1}, {0, 110}, {420, 150}), kPanel, "ui/panel");
        panel->raycastTarget = false;
        slot->contentUGUI = UiFactory::Label("Content", panel->transform(), UiLayout::Fill(16), "", 26,
                                             TextAlign::UpperLeft, UiPalette::ink);
        slot->contentUGUI->raycastTarget = false;
        slot->tipsPanel = panel->gameObject();
        panel->gameObject()->SetActive(false);
        slot->longPressDuration = 0.5f;
        return icon->gameObject();
    });
}

Template TalentIconTemplate() {
    return Template([](Transform* parent) {
        Image* icon = UiFactory::Image("TalentIcon", parent, UiLayout::Center({0, 0}, {60, 60}),
                                       Color{0.85f, 0.72f, 0.42f, 1}, "ui/battle/die");
        // The same half second as the buff icons, so both kinds answer alike. No panel is made
        // here: all talent icons have to share the single tip panel that Build gives to the stage.
        icon->gameObject()->AddComponent<TalentTooltip>()->longPressDuration = 0.5f;
        UiFactory::Label("Mark", icon->transform(), UiLayout::Fill(), "天", 30)->raycastTarget = false;
        return icon->gameObject();
    });
}

// ---- the command panel ----

battlemag_button* SkillButton(Transform* row, int i) {
    // For i from 0 to 3 the centres are -510, -170, 170 and 510. Steps of 340 leave 20 units
    // between buttons of 320, and the outer edges at 670 stay inside the row's half width of 680.
    Image* frame =
        UiFactory::Image("Skill" + std::to_string(i + 1), row,
                         UiLayout::Center({-510 + 340.0f * i, 0}, {320, 150}), Color::white(), "ui/button");
    frame->gameObject()->AddComponent<button_aud>();
    auto* b = frame->gameObject()->AddComponent<battlemag_button>();
    // Counts on from 技能_1, so i = 2 gives the state two values later. The skill states must stay
    // consecutive in the enum, or a button would act as something else.
    b->mystate = static_cast<buttonstate>(static_cast<int>(buttonstate::技能_1) + i);
    b->myimage = frame;
    b->skillnameTMP = UiFactory::Label("Name", frame->transform(), UiLayout::Center({20, 30}, {240, 50}), "",
                                       38, TextAlign::MiddleCenter, UiPalette::gold);
    // The name label doubles as the general caption. Command buttons set tmpugui too, so code that
    // walks all_button can recolour the caption without asking which kind of button it has.
    b->tmpugui = b->skillnameTMP;
    b->consumeTMP =
        UiFactory::Label("Cost", frame->transform(), UiLayout::Center({0, -22}, {300, 36}), "", 26);
    b->powerTMP = UiFactory::Label("Power", frame->transform(), UiLayout::Center({0, -56}, {300, 30}), "", 22,
                                   TextAlign::MiddleCenter, UiPalette::dim);
    b->skillicon_img = UiFactory::Image("Icon", frame->transform(), UiLayout::At({0, 1}, {40, -40}, {52, 52}),
                                        Color::white());
    // Made last, so it darkens the name, the cost and the icon as well as the frame. It takes no
    // raycasts, which lets the button underneath still notice a tap while it is shaded.
    Image* shadow = UiFactory::Image("Shadow", frame->transform(), UiLayout::Fill(6), Color{0, 0, 0, 0.45f});
    shadow->raycastTarget = false;
    b->shadow = shadow->gameObject();
    for (Label* l : {b->skillnameTMP.get(), b->consumeTMP.get(), b->powerTMP.get()}) l->raycastTarget = false;
    b->skillicon_img->raycastTarget = false;
    return b;
}

battlemag_button* CommandButton(Texts& texts, int id, Transform* parent, Vector2 at, buttonstate state) {
    Image* frame = UiFactory::Image("Command" + std::to_string(id), parent, UiLayout::Center(at, {220, 90}),
                                    Color::white(), "ui/button");
    frame->gameObject()->AddComponent<button_aud>();
    // This caption comes from the text table by its id, whereas a skill button's name starts empty
    // and is filled in later.
    Label* caption = texts.MakeLabel(id, frame->transform(), UiLayout::Fill(8), 36, UiPalette::gold);
    caption->raycastTarget = false;
    auto* b = frame->gameObject()->AddComponent<battlemag_button>();
    b->mystate = state;
    b->myimage = frame;
    b->tmpugui = caption;
    // These commands are set to use no dice, unlike the skill buttons, which get no amount while
    // they are built.
    b->diceamount = 0;
    return b;
}

struct CommandPanel {
    // These rectangles leave the builder so that the tutorial can frame the controls without
    // knowing how the panel is put together.
    RectTransform* skillRow;
    RectTransform* confirm;
    RectTransform* rest;
    RectTransform* switchBook;
    // The skill row with the place where the confirm button shows once a skill is selected.
    RectTransform* previewAndConfirm;
};

// An empty rectangle around two elements that share their anchors: what a tutorial step
// points at when it explains them together.
RectTransform* Around(const std::string& name, Transform* parent, const RectTransform* a,
                      const RectTransform* b) {
    // Edges are the anchored position plus or minus half the size, which holds for centred pivots
    // and point anchors, where sizeDelta is the true size. The skill row spans x from -820 to 540
    // and y from 25 to 185, the confirm button x from 370 to 630 and y from 183 to 267. The result
    // is centred at (-95, 146) and measures 1450 by 242.
    const Vector2 aMin = a->anchoredPosition() - a->sizeDelta() / 2,
                  aMax = a->anchoredPosition() + a->sizeDelta() / 2;
    const Vector2 bMin = b->anchoredPosition() - b->sizeDelta() / 2,
                  bMax = b->anchoredPosition() + b->sizeDelta() / 2;
    const Vector2 lo{std::min(aMin.x, bMin.x), std::min(aMin.y, bMin.y)};
    const Vector2 hi{std::max(aMax.x, bMax.x), std::max(aMax.y, bMax.y)};
    // The first element's anchor is used for the result, so a second element anchored elsewhere
    // would give a wrong box. The measure is taken once: moving either element later does not move
    // this rectangle.
    return UiFactory::Rect(name, parent, UiLayout::At(a->anchorMin(), (lo + hi) / 2, hi - lo));
}

// Fills the battle's button list, colours, dice count and tip panel, and wires the confirm button.
// It must run before BuildTutorial, which needs both the returned rectangles and the dice label
// stored here.
CommandPanel BuildCommandPanel(battlemag* battle, Transform* canvas, Texts& texts) {
    RectTransform* row =
        UiFactory::Rect("SkillRow", canvas, UiLayout::At({0.5f, 0}, {-140, 105}, {1360, 160}));
    // The push order fixes the indexes in all_button: 0 to 3 are the skills, 4 is rest and 5 is
    // the book switch.
    for (int i = 0; i < 4; ++i) battle->all_button.push_back(SkillButton(row, i));
    battlemag_button* rest = CommandButton(texts, kRest, canvas, {760, -370}, buttonstate::休息);
    battlemag_button* switchBook = CommandButton(texts, kSwitch, canvas, {760, -470}, buttonstate::切換武功);
    battle->all_button.push_back(rest);
    battle->all_button.push_back(switchBook);
    battle->basic_normalbutton_color = Color::white();
    battle->basic_normalUGUI_color = UiPalette::gold;
    battle->basic_highlightbutton_color = Color{0.55f, 1, 0.35f, 1};
    battle->basic_highlightUGUI_color = Color::white();
    // Both colours have full alpha. The half one is a dark grey, so a button tinted with it looks
    // dimmed but stays opaque.
    battle->aphla_half_color = Color{0.35f, 0.35f, 0.35f, 1};
    battle->aphla_full_color = Color::white();

    Image* diceBack = UiFactory::Image("DiceLeft", canvas, UiLayout::At({0.5f, 0}, {-140, 225}, {700, 64}),
                                       kPanel, "ui/panel");
    diceBack->raycastTarget = false;
    // Build steps from this label to its parent to find the tutorial's first target, so the label
    // has to remain a direct child of the dice plate.
    battle->剩餘DiceTMP = UiFactory::Label("Text", diceBack->transform(), UiLayout::Fill(6), "", 42,
                                           TextAlign::MiddleCenter, Color{0.88f, 0.88f, 0.3f, 1});

    // The tip panel above the skill row.
    Image* tips = UiFactory::Image("TipPanel", canvas, UiLayout::At({0.5f, 0}, {-140, 390}, {860, 230}),
                                   kPanel, "ui/panel");
    // The panel's lower edge is at 390 - 115 = 275 and the dice plate's upper edge at 225 + 32 =
    // 257, so the remaining dice can be read while a tip is open.
    tips->raycastTarget = false;
    battle->提示名稱 =
        UiFactory::Label("TipName", tips->transform(), UiLayout::At({0.5f, 1}, {0, -40}, {840, 50}), "", 40,
                         TextAlign::MiddleLeft, UiPalette::gold);
    battle->提示威力 =
        UiFactory::Label("TipPower", tips->transform(), UiLayout::At({0.5f, 1}, {0, -90}, {840, 40}), "", 30,
                         TextAlign::MiddleLeft, Color{1, 0.85f, 0.5f, 1});
    battle->提示內容 =
        UiFactory::Label("TipBody", tips->transform(), UiLayout::At({0.5f, 0}, {0, 60}, {820, 100}), "", 28,
                         TextAlign::UpperLeft, UiPalette::ink);
    battle->tipspanel = tips->gameObject();
    auto* tipAnim = tips->gameObject()->AddComponent<Animator>();
    // A short pop from nine tenths to full size. The track's empty path means the animator's own
    // object, so the texts inside grow along with the panel.
    AnimationClip pop("buttontipsanimation_", 0.15f);
    pop.AddTrack("", Property::LocalScale)
        .AddKey(0.0f, Vector3{0.9f, 0.9f, 1})
        .AddKey(0.15f, Vector3{1, 1, 1});
    tipAnim->AddState(std::move(pop));
    battle->tipspanel_animator = tipAnim;
    tips->gameObject()->SetActive(false);

    // Tap-to-confirm: the controller lives apart from its button so it keeps watching the turn.
    auto* controller = GameObject::Create("SkillConfirm")->AddComponent<BattleSkillConfirmController>();
    // The controller has to exist before the button, because the callback captures its pointer;
    // the controller then gets the button in turn, so the two know each other.
    Button* confirm = texts.MakeButton(kConfirm, canvas, UiLayout::At({0.5f, 0}, {500, 225}, {260, 84}), 36,
                                       [controller] { controller->Confirm(); });
    controller->confirmButton = confirm->gameObject();
    controller->bmm = battle;

    battle->quan = SpriteAt("ui/battle/quan");
    battle->jian = SpriteAt("ui/battle/jian");
    battle->dao = SpriteAt("ui/battle/dao");
    battle->gun = SpriteAt("ui/battle/gun");
    RectTransform* confirmRect = UiFactory::RectOf(confirm->gameObject());
    // The values follow the field order of CommandPanel. All are rectangles, so a mix-up would go
    // unnoticed by the compiler and show up as a tutorial step framing the wrong control.
    return {row, confirmRect, UiFactory::RectOf(rest->gameObject()),
            UiFactory::RectOf(switchBook->gameObject()),
            Around("PreviewAndConfirm", canvas, row, confirmRect)};
}

// ---- numbers, flash, speech bubble ----

void BuildFeedback(battlemag* battle, BattleStage* stage, Transform* canvas) {
    // These tiny rectangles are spawn points, not frames: a number measures 360 by 140 and is
    // placed relative to its point. The enemy's point shares x = 430 with the picture and lies
    // above its top edge at -120 + 210 = 90. Having separate points also gives each its own count
    // of children, on which the staggering depends.
    battle->damageSpawnParent_enemyhurt =
        UiFactory::Rect("EnemyHurtNumbers", canvas, UiLayout::Center({430, 230}, {10, 10}));
    battle->damageSpawnParent_playerhurt =
        UiFactory::Rect("PlayerHurtNumbers", canvas, UiLayout::At({0, 0.5f}, {640, -20}, {10, 10}));
    battle->shield_damagespawnpoint =
        UiFactory::Rect("ShieldNumbers", canvas, UiLayout::At({0, 0.5f}, {640, 40}, {10, 10}));
    battle->healingparent =
        UiFactory::Rect("HealNumbers", canvas, UiLayout::At({0, 0.5f}, {640, 60}, {10, 10}));
    // The four templates differ just in colour and in the size of the value, so kinds of numbers
    // can be told apart at a glance.
    battle->damagePrefab_playeruse = NumberTemplate(Color{1, 0.9f, 0.4f, 1}, 72);
    battle->damagePrefab_enemyuse = NumberTemplate(kHurtRed, 64);
    battle->hphealingPrefab = NumberTemplate(Color{0.4f, 1, 0.5f, 1}, 56);
    battle->mphealingPrefab = NumberTemplate(Color{0.45f, 0.7f, 1, 1}, 56);

    Image* bubble = UiFactory::Image("SpeechBubble", canvas, UiLayout::Center({-20, 300}, {400, 90}),
                                     Color::white(), "ui/panel");
    bubble->raycastTarget = false;
    auto* bob = bubble->gameObject()->AddComponent<Ui_floatandwiggle>();  // the bubble bobs as it is read
    // Only the up and down float remains; with the other amplitudes at zero the text keeps level
    // and does not change size while it is read.
    bob->floatAmplitude = 4, bob->wiggleAmplitude = 0, bob->rotationAmplitude = 0, bob->scaleAmplitude = 0;
    // The typing runs on an object of its own: the bubble it hides would stop it.
    auto* speech = GameObject::Create("EnemyDialogue")->AddComponent<enemy_dialogue>();
    Label* text = UiFactory::Label("Text", bubble->transform(), UiLayout::Fill(20), "", 32,
                                   TextAlign::MiddleCenter, UiPalette::ink);
    text->raycastTarget = false;
    speech->dialoguebox = bubble->gameObject();
    speech->dialogueText = text;
    // The component sits on the bubble it resizes and measures the bubble's own text. The 400 by
    // 90 given above is a starting size, and 760 is the width limit.
    auto* fit = bubble->gameObject()->AddComponent<resizedialoguebackground>();
    fit->background = UiFactory::RectOf(bubble->gameObject());
    fit->text = text;
    fit->padding = {28, 18};
    fit->maxWidth = 760;
    bubble->gameObject()->SetActive(false);
    stage->speech = speech;

    // The flash has a canvas of its own, above the battle at 0 and below the dice reveal at 10. It
    // starts with alpha 0 as well as inactive, so activating it shows nothing until the alpha is
    // raised.
    Image* flash = UiFactory::Image("ScreenFlash", UiFactory::Canvas("FlashCanvas", 9)->transform(),
                                    UiLayout::Fill(), Color{1, 1, 1, 0});
    // A full-screen image that took raycasts would block every button for as long as the flash
    // lasts.
    flash->raycastTarget = false;
    flash->gameObject()->SetActive(false);
    battle->screenFlashImage = flash;
}

// The dice reveal: it covers and blocks the screen while the pool rolls.
void BuildDicePanel(battlemag* battle, BattleStage* stage, Texts& texts) {
    Transform* canvas = UiFactory::Canvas("DiceCanvas", 10)->transform();
    // Here raycastTarget is left on, unlike on the decorative images: that is what keeps taps from
    // reaching the command buttons while the dice roll.
    Image* panel = UiFactory::Image("DicePanel", canvas, UiLayout::Fill(), Color{0, 0, 0, 0.55f});
    RectTransform* row =
        UiFactory::Rect("DiceRow", panel->transform(), UiLayout::Center({0, 40}, {1400, 180}));
    auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 30;
    layout->childAlignment = TextAnchor::MiddleCenter;
    // Without this the layout would stretch the dice to fill the row. At their own 130 units with
    // 30 between them, eight take 1250 of the row's 1400 and a ninth would need 1410.
    layout->childControlWidth = layout->childControlHeight = false;
    texts.MakeLabel(kTapToGoOn, panel->transform(), UiLayout::Center({0, -120}, {800, 50}), 30,
                    UiPalette::dim);
    battle->dicepanel = panel->gameObject();
    // The die template goes to the battle and the row to the stage, so both are needed to put a
    // rolling die in its place.
    battle->diceRollingPrefab = RollingDieTemplate();
    stage->diceRow = row;
    panel->gameObject()->SetActive(false);
}

// ---- the book switch and its dice-select panel ----

panel_skills_slot* Row(Transform* parent, const std::string& name, UiLayout layout, skillslotstate state) {
    Image* back = UiFactory::Image(name, parent, layout, Color::white(), "ui/button");
    back->gameObject()->AddComponent<button_aud>();
    auto* row = back->gameObject()->AddComponent<panel_skills_slot>();
    // Books and moves share this builder; apart from name and place, the state is all that sets
    // them apart. No index is stored on the row here, so its number is its position in the
    // battle's list.
    row->mystate = state;
    row->contentTMP = UiFactory::Label("Text", back->transform(), UiLayout::Fill(6), "", 30,
                                       TextAlign::MiddleCenter, Color::white());
    row->contentTMP->raycastTarget = false;
    return row;
}

void BuildSwitchPanel(battlemag* battle, Texts& texts) {
    // Both dialogs share this canvas. The dice choice is made second and therefore draws over the
    // book switch when the two are open together.
    Transform* canvas = UiFactory::Canvas("SwitchCanvas", 12)->transform();
    UiFactory::Modal modal = UiFactory::ModalPanel("SwitchPanel", canvas, {1500, 860}, "");
    texts.Set(kSwitchTitle, modal.title);
    Transform* frame = modal.frame;
    texts.MakeLabel(kBooks, frame, UiLayout::Center({-520, 300}, {300, 44}), 32, UiPalette::gold);
    texts.MakeLabel(kMoves, frame, UiLayout::Center({-140, 300}, {300, 44}), 32, UiPalette::gold);
    for (int i = 0; i < kBookRows; ++i) {
        // The remainder picks the column and the integer division the row: book 5 is column 1 of
        // row 2, at (-430, 75). The twelfth book ends the list at y = -165.
        const float x = -600 + 170.0f * static_cast<float>(i % 2);
        const float y = 235 - 80.0f * static_cast<float>(i / 2);
        battle->秘笈button.push_back(Row(frame, "Book" + std::to_string(i),
                                         UiLayout::Center({x, y}, {160, 70}), skillslotstate::parentskill));
    }
    // Four moves go down from y = 235 to -35; steps of 90 leave 14 units between buttons 76 high.
    // The push order is again the index of the move.
    for (int i = 0; i < kSkillRows; ++i)
        battle->招式button.push_back(Row(frame, "Move" + std::to_string(i),
                                         UiLayout::Center({-140, 235 - 90.0f * i}, {300, 76}),
                                         skillslotstate::childskill));
    Image* info =
        UiFactory::Image("SkillInfo", frame, UiLayout::Center({400, 40}, {600, 560}), kPanel, "ui/panel");
    info->raycastTarget = false;
    battle->skillNameTMP =
        UiFactory::Label("Name", info->transform(), UiLayout::At({0.5f, 1}, {0, -45}, {560, 50}), "", 38,
                         TextAlign::MiddleLeft, UiPalette::gold);
    battle->skillCostTMP =
        UiFactory::Label("Cost", info->transform(), UiLayout::At({0.5f, 1}, {0, -95}, {560, 40}), "", 28,
                         TextAlign::MiddleLeft, Color{0.6f, 0.8f, 1, 1});
    battle->skillDescTMP = UiFactory::Label("Desc", info->transform(), UiLayout::Center({0, -20}, {560, 300}),
                                            "", 28, TextAlign::UpperLeft, UiPalette::ink);
    battle->skillPassiveTMP =
        UiFactory::Label("Passive", info->transform(), UiLayout::At({0.5f, 0}, {0, 45}, {560, 50}), "", 26,
                         TextAlign::MiddleLeft, Color{0.6f, 1, 0.6f, 1});
    // The submit button is kept in a field so the battle can reach it after building. The cancel
    // button next to it needs none, since its callback is its whole connection.
    battle->switchSubmitButton =
        texts.MakeButton(kSubmitSwitch, frame, UiLayout::Center({250, -340}, {260, 80}), 34,
                         [battle] { battle->submitSwitchSkillPanel(); });
    texts.MakeButton(kCancelSwitch, frame, UiLayout::Center({550, -340}, {220, 80}), 34,
                     [battle] { battle->cancelSwitchSkillPanel(); });
    battle->switchskillpanel = modal.root->gameObject();
    // Hidden once its contents are attached; the battle opens it through switchskillpanel.
    modal.root->gameObject()->SetActive(false);

    UiFactory::Modal pick = UiFactory::ModalPanel("DiceSelectPanel", canvas, {1200, 520}, "");
    texts.Set(kDiceSelectTitle, pick.title);
    RectTransform* slots = UiFactory::Rect("Slots", pick.frame, UiLayout::Center({0, 20}, {1100, 140}));
    auto* layout = slots->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 24;
    layout->childAlignment = TextAnchor::MiddleCenter;
    // Keeps the slots square at 120. With 24 between them, seven take 984 of the 1100 units, while
    // eight would need 1128.
    layout->childControlWidth = layout->childControlHeight = false;
    battle->diceSelectParent = slots;
    battle->diceSelectPrefab = DiceSelectTemplate();
    battle->diceSelectSummitButton =
        texts.MakeButton(kConfirmDie, pick.frame, UiLayout::Center({-150, -170}, {240, 80}), 34,
                         [battle] { battle->confirmDiceSelect(); });
    // Calls its own cancel function and not the one of the book switch, so going back from the
    // dice choice is a separate step from leaving the switch.
    texts.MakeButton(kBackFromDice, pick.frame, UiLayout::Center({150, -170}, {240, 80}), 34,
                     [battle] { battle->cancelDiceSelect(); });
    battle->diceSelectPanel = pick.root->gameObject();
    pick.root->gameObject()->SetActive(false);
}

// ---- the tutorial: five steps over the dice label, the skill row, preview and confirm, rest and switch ----

void BuildTutorial(battlemag* battle, Texts& texts, const CommandPanel& panel, RectTransform* diceLabel) {
    // Order 14 puts the tutorial above the battle, dice and switch canvases and below the banners
    // and menu panels.
    Transform* canvas = UiFactory::Canvas("TutorialCanvas", 14)->transform();
    // This image covers the screen and is the parent of the step texts and the next button, so
    // hiding it at the end removes the whole tutorial.
    Image* mask = UiFactory::Image("TutorialOverlay", canvas, UiLayout::Fill(), Color::white());
    auto* overlay = mask->gameObject()->AddComponent<TutorialOverlay>();
    overlay->overlayMaterial = std::make_shared<Material>("TutorialCutout");
    // The confirm button shows only while a skill is selected, so its step points at the skill
    // row together with the confirm button's place: never at an empty box.
    overlay->holeTargets = {diceLabel, panel.skillRow, panel.previewAndConfirm, panel.rest, panel.switchBook};
    // Only the skill row lets its taps through, so the player can try a preview.
    overlay->tutorialboolTargets = {false, true, false, false, false};
    // Entry i goes with entry i of holeTargets and tutorialboolTargets and with text id
    // kFirstTutorialText + i. Adding a step means extending all three lists, the constant and the
    // text table together.
    const std::array<Vector2, kTutorialSteps> at = {
        Vector2{-140, -180}, Vector2{-140, 120}, Vector2{300, -120}, Vector2{300, -220}, Vector2{300, -300}};
    for (int i = 0; i < kTutorialSteps; ++i) {
        Image* back = UiFactory::Image("Step" + std::to_string(i), mask->transform(),
                                       UiLayout::Center(at[i], {900, 120}), kPanel, "ui/panel");
        back->raycastTarget = false;
        Label* text = texts.MakeLabel(kFirstTutorialText + i, back->transform(), UiLayout::Fill(18), 30);
        text->raycastTarget = false;
        // Pushed in step order, so the overlay can pair a text with its hole by index. Each starts
        // hidden, otherwise all five would lie on the screen at once.
        overlay->tutorialswordTargets.push_back(back->gameObject());
        back->gameObject()->SetActive(false);
    }
    // Made after the step boxes, so it lies over them. It calls the battle and not the overlay,
    // which leaves the battle in charge of when the tutorial moves on or ends.
    texts.MakeButton(kTutorialNext, mask->transform(), UiLayout::At({0.5f, 1}, {0, -160}, {240, 80}), 34,
                     [battle] { battle->TutorialNext(); });
    battle->tutorialOverlay = overlay;
    mask->gameObject()->SetActive(false);
}

// ---- the opening, win and lose banners, played by the battle's scene animator ----

GameObject* Banner(Texts& texts, int id, Transform* canvas, Color color) {
    // The object's name is also its address in the animation tracks: kWin is 5, so its root is
    // found as Banner5 and its band as Banner5/Band. Changing either name here without the clips
    // would leave the banner still and unseen.
    RectTransform* root = UiFactory::Rect("Banner" + std::to_string(id), canvas, UiLayout::Fill());
    Image* band =
        UiFactory::Image("Band", root, UiLayout::Center({0, 60}, {2000, 240}), Color{0, 0, 0, 0.7f});
    band->raycastTarget = false;
    Label* text = texts.MakeLabel(id, band->transform(), UiLayout::Fill(), 120, color);
    text->setBold(true);
    text->raycastTarget = false;
    // The group gives the alpha track one value that fades band and text together, and lets taps
    // through, so a banner that stays up does not block what is beneath it.
    root->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

// Makes three hidden banners and one animator whose clips show them. Nothing else here turns a
// banner on, so it appears only when its state is played.
void BuildBanners(battlemag* battle, Texts& texts) {
    Transform* canvas = UiFactory::Canvas("ResultCanvas", 16)->transform();
    GameObject* opening = Banner(texts, kOpening, canvas, UiPalette::gold);
    Banner(texts, kWin, canvas, Color{1, 0.85f, 0.3f, 1});
    Banner(texts, kLose, canvas, Color{0.8f, 0.25f, 0.2f, 1});
    (void)opening;
    // The animator sits on the canvas because the track paths start from its own object, and the
    // banners are direct children of the canvas.
    auto* anim = canvas->gameObject()->AddComponent<Animator>();
    auto banner = [](int id, const char* state, float length, bool stays) {
        const std::string path = "Banner" + std::to_string(id);
        AnimationClip clip(state, length);
        clip.AddTrack(path, Property::Active).AddKey(0.0f, true);
        // The opening is switched on at 0 and off again at 1.4 seconds. The win and lose clips get
        // no such key, so those banners are still up after the clip has ended.
        if (!stays) clip.AddTrack(path, Property::Active).AddKey(length, false);
        // Fades in over the first 0.3 seconds and then holds, while the band below opens from a
        // fifth of its height in the same time. Both must finish within the clip, so a length
        // under 0.3 would cut them short.
        clip.AddTrack(path, Property::CanvasGroupAlpha).AddKey(0.0f, 0.0f).AddKey(0.3f, 1.0f);
        clip.AddTrack(path + "/Band", Property::LocalScale)
            .AddKey(0.0f, Vector3{1, 0.2f, 1})
            .AddKey(0.3f, Vector3{1, 1, 1});
        return clip;
    };
    // The strings are the names of the animator states, so code that plays a banner must use
    // exactly these.
    anim->AddState(banner(kOpening, "start_battle", 1.4f, false));
    anim->AddState(banner(kWin, "win_battle", 1.0f, true));
    anim->AddState(banner(kLose, "lose_battle", 1.0f, true));
    battle->Scene_anim = anim;
}

// ---- menu: save, load, settings ----

void BuildMenu(Transform* canvas, Texts& texts) {
    // Twenty is the highest order number in this scene, so saves and settings open above
    // everything, a result banner included. The three buttons stay on the battle canvas and are
    // covered along with it.
    Transform* panels = UiFactory::Canvas("PanelCanvas", 20)->transform();
    GameObject* settings = SettingsPanelTemplate::Get().Instantiate(panels);
    // Closing deactivates the one instance made here and the settings button activates it again,
    // so nothing is rebuilt in between.
    SettingsPanelTemplate::CloseButtonOf(settings)->onClick.AddListener(
        [settings] { settings->SetActive(false); });
    auto* saves = SavePanelTemplate::Get().Instantiate(panels)->GetComponent<SavePanelUI>();
    // Save and load open the same panel object in two modes, so the two can never be open side by
    // side. The buttons are 170 wide and their centres 185 apart, which leaves gaps of 15.
    texts.MakeButton(kSave, canvas, UiLayout::At({0, 1}, {100, -45}, {170, 64}), 28,
                     [saves] { saves->OpenSaveMode(); });
    texts.MakeButton(kLoad, canvas, UiLayout::At({0, 1}, {285, -45}, {170, 64}), 28,
                     [saves] { saves->OpenLoadMode(); });
    texts.MakeButton(kSettings, canvas, UiLayout::At({0, 1}, {470, -45}, {170, 64}), 28,
                     [settings] { settings->SetActive(true); });
}

// Saves made here return to the story line that set this battle up.
class BattleSaveRedirect : public Behaviour {
protected:
    // The hook is static and outlives the scene, so it is held just while this component is
    // enabled. Left set, it would go on redirecting saves made after the battle. There is room for
    // one hook: enabling replaces whatever was there, and disabling clears it.
    void OnEnable() override { SaveManager::sceneSaveHook = BattleReturnPoint::RedirectSave; }
    void OnDisable() override { SaveManager::sceneSaveHook = nullptr; }
};
}  // namespace

// Creates the logic objects first, since the builders write into battle, enemy, player and stage
// without checking for null. Then come the arena and the canvases, with the menu last.
void BattleScene::Build() {
    KeptRecords::Build();
    AudioHubBuilder::Build();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    // The redirect has an object of its own, so hiding or disabling some part of the battle does
    // not switch it off.
    GameObject::Create("SaveRedirect")->AddComponent<BattleSaveRedirect>();

    GameObject* root = GameObject::Create("Battle");
    auto* battle = root->AddComponent<battlemag>();
    battle->enemyLibrary = BattleContent::LoadEnemyLibrary();
    battle->skillLibrary = BattleContent::LoadSkillLibrary();
    auto* enemy = GameObject::Create("Enemy")->AddComponent<enemycontrol>();
    auto* player = GameObject::Create("Player")->AddComponent<playercontrol>();
    // Shown at set-up in the interface language of that moment, as the enemy's name is.
    player->name_ = SettingPanel::IsTraditional() ? "林遠" : "林远";
    auto* talents = GameObject::Create("Talents")->AddComponent<TalentManager>();
    talents->talentLibrary = BattleContent::LoadTalentLibrary();
    auto* legacy = GameObject::Create("LegacySkills")->AddComponent<skilllibrary_>();
    legacy->csvFile = ContentAssets::Text("legacy_skills.csv");
    auto* descriptions = GameObject::Create("BuffDescriptions")->AddComponent<statelibrary_>();
    // The icons' texts come in the interface language the battle starts in.
    std::string table;
    // The language is read once, here. Changing it during the battle does not reload this table.
    const std::string tablePath = BattleContent::BuffTablePath(SettingPanel::CurrentLanguage());
    // When no table can be loaded for the language, csvFile is left unset and the scene is still
    // built.
    if (Resources::LoadText(tablePath, table))
        descriptions->csvFile = TextAsset::Make(tablePath, std::move(table));
    auto* stage = GameObject::Create("Stage")->AddComponent<BattleStage>();
    // Stage and battle are linked both ways, so both must exist before either field is set.
    stage->battle = battle;
    battle->presentation = stage;
    battle->talentManager = talents;

    BuildArena(battle);
    GameObject* battleCanvas = UiFactory::Canvas("BattleCanvas", 0);
    Transform* canvas = battleCanvas->transform();
    // The table component lives on the battle canvas, and the builders get this wrapper by
    // reference, so all the scene's fixed captions come from one table. Labels made with an empty
    // string are the ones the running battle fills in.
    Texts texts{battleCanvas->AddComponent<ui_translation>()};
    texts.table->ui_csvdata = ContentAssets::Text("ui/battle_scene.csv");

    Strips strips = BuildFighters(battle, enemy, player, stage, canvas);
    auto* buffs = GameObject::Create("BuffIcons")->AddComponent<buffmanager>();
    buffs->buffPrefab = BuffIconTemplate();
    buffs->playerBuffParent = strips.playerBuffs;
    buffs->enemyBuffParent = strips.enemyBuffs;
    battle->buffUI = buffs;
    // Battle and talents are given the same buff display, so buffs from either source appear in
    // the same two strips.
    talents->buffUI = buffs;
    talents->playerTalentParent = strips.playerTalents;
    talents->enemyTalentParent = strips.enemyTalents;
    talents->talentIconPrefab = TalentIconTemplate();
    Image* talentTip =
        UiFactory::Image("TalentTip", canvas, UiLayout::Center({0, 200}, {600, 180}), kPanel, "ui/panel");
    // This tip opens over the middle of the battle and must not catch the press that belongs to
    // the icon or control behind it.
    talentTip->raycastTarget = false;
    stage->talentTipPanel = talentTip->gameObject();
    stage->talentTipName =
        UiFactory::Label("Name", talentTip->transform(), UiLayout::At({0.5f, 1}, {0, -35}, {560, 44}), "", 34,
                         TextAlign::MiddleLeft, UiPalette::gold);
    stage->talentTipDesc =
        UiFactory::Label("Desc", talentTip->transform(), UiLayout::Center({0, -25}, {560, 100}), "", 28,
                         TextAlign::UpperLeft, UiPalette::ink);
    talentTip->gameObject()->SetActive(false);

    Label* round =
        texts.MakeLabel(kRound, canvas, UiLayout::At({0.5f, 1}, {-60, -45}, {120, 60}), 34, UiPalette::dim);
    (void)round;
    // The caption covers x from -120 to 0 and the value from 0 to 80, so the number follows its
    // caption directly and has room to grow.
    battle->round__note_TMP =
        UiFactory::Label("RoundValue", canvas, UiLayout::At({0.5f, 1}, {40, -45}, {80, 60}), "0", 40,
                         TextAlign::MiddleCenter, UiPalette::gold);

    CommandPanel panel = BuildCommandPanel(battle, canvas, texts);
    BuildFeedback(battle, stage, canvas);
    BuildDicePanel(battle, stage, texts);
    BuildSwitchPanel(battle, texts);
    // The parent of the dice label is its backing plate, so the first hole frames all 700 by 64
    // units of it and not just the text. The label is set by BuildCommandPanel, so this call can't
    // move ahead of that one.
    BuildTutorial(battle, texts, panel, UiFactory::RectOf(battle->剩餘DiceTMP->transform()->parentObject()));
    BuildBanners(battle, texts);
    BuildMenu(canvas, texts);
}
