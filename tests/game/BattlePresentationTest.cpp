// The battle's presentation pieces: the hit effects on unscaled time under a hit-freeze, the
// speech bubble and its background, buff icons with their long-press texts, the tutorial
// overlay's hit filter and mark through the scene, and a save made in the battle scene.
#include <fstream>

#include "Script/SaveSystem/SaveManager.h"
#include "Script/battle/BattleEffects.h"
#include "Script/battle/BattleReturnPoint.h"
#include "Script/battle/ui/buffmanager.h"
#include "Script/battle/ui/bufftips_slot.h"
#include "Script/battle/ui/damageprefab.h"
#include "Script/battle/ui/enemy_dialogue.h"
#include "Script/battle/ui/resizedialoguebackground.h"
#include "Script/camera/CameraShake.h"
#include "platform/app/Time.h"
#include "platform/text/Utf16.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/game/BattleSceneFixture.h"

using namespace engine;

namespace {
// A canvas with one target rect and a component to run routines on.
class Runner : public Behaviour {};

struct EffectStage {
    HeadlessGame game;
    Runner* runner = nullptr;
    RectTransform* target = nullptr;
    Image* flash = nullptr;
    damageprefab* number = nullptr;
    CameraShake* camera = nullptr;
    EffectStage() {
        game.LoadScene([this] {
            GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
            canvas->AddComponent<Canvas>();
            GameObject* t = GameObject::CreateWith<RectTransform>("Target", canvas->transform());
            target = RectTransform::Of(t->transform());
            target->setAnchoredPosition({100, 50});
            GameObject* f = GameObject::CreateWith<RectTransform>("Flash", canvas->transform());
            flash = f->AddComponent<Image>();
            f->SetActive(false);
            GameObject* n = GameObject::CreateWith<RectTransform>("Number", canvas->transform());
            number = n->AddComponent<damageprefab>();
            GameObject* cam = GameObject::Create("Camera");
            cam->transform()->setLocalPosition({0, 0, -10});
            camera = cam->AddComponent<CameraShake>();
            runner = GameObject::Create("Runner")->AddComponent<Runner>();
        });
        game.Step();
    }
    ~EffectStage() { Time::setTimeScale(1); }
    float X() const { return target->anchoredPosition().x; }
};
constexpr float kFrame = 0.012f;
}  // namespace

TEST(BattleEffectsTimeline, HitEffectsRunOnRealTimeWhileTheHitFreezeHoldsGameTime) {
    EffectStage s;
    const Vector2 numberStart = s.number->rectTransform->anchoredPosition();
    const float numberTimer = s.number->timer;
    s.runner->StartRoutine(BattleEffects::Hitlag(0.06f));
    s.runner->StartRoutine(BattleEffects::AttackLunge(s.target, -30, 0.12f));
    s.runner->StartRoutine(BattleEffects::ScreenFlash(s.flash, Color{1, 0, 0, 1}, 0.25f, 0.3f));
    s.camera->Shake(0.2f, 0.3f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(s.X(), 100) << "the first pose shows at once";
    EXPECT_TRUE(s.flash->gameObject()->activeSelf());
    s.game.Step(4, kFrame);  // 0.048 s: the lunge point
    EXPECT_NEAR(s.X(), 70, 0.5f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Game time stood still: the number has not risen, the camera jitters on the spot.
    EXPECT_EQ(s.number->rectTransform->anchoredPosition().y, numberStart.y);
    EXPECT_EQ(s.number->timer, numberTimer);
    s.game.Step(2, kFrame);  // 0.072 s: peak of the flash at 0.075 is next
    s.game.Step(1, kFrame);
    EXPECT_NEAR(s.flash->color.a, 0.3f, 0.02f);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the freeze ended after 0.06 s of real time";
    s.game.Step(4, kFrame);  // 0.132 s: the lunge is home
    EXPECT_FLOAT_EQ(s.X(), 100);
    EXPECT_GT(s.number->rectTransform->anchoredPosition().y, numberStart.y) << "game time runs again";
    s.game.Step(12, kFrame);  // past 0.25 s
    EXPECT_FALSE(s.flash->gameObject()->activeSelf());
    EXPECT_EQ(s.flash->color.a, 0.0f);
    s.game.StepSeconds(0.3f);
    EXPECT_EQ(s.camera->transform()->localPosition(), (Vector3{0, 0, -10}));
}

// Mended: effects that overlap on one target share its home, so a shake that starts during a
// knockback (and so finds the target pushed away) cannot leave it there.
TEST(BattleEffectsTimeline, OverlappingEffectsEndWithTheTargetAtHome) {
    struct Case {
        const char* name;
        float secondStartsAfter;
        bool shakeFirst;
    };
    const Case cases[] = {{"shake inside a knockback", 0.05f, false},
                          {"knockback starting during a shake", 0.05f, true},
                          {"shake outliving the knockback", 0.2f, false}};
    for (const Case& c : cases) {
        EffectStage s;
        auto knock = [&] { s.runner->StartRoutine(BattleEffects::Knockback(s.target, 20, 0.25f)); };
        auto shake = [&] { s.runner->StartRoutine(BattleEffects::Shake(s.target, 0.15f, 8)); };
        c.shakeFirst ? shake() : knock();
        s.game.StepSeconds(c.secondStartsAfter);
        EXPECT_NE(s.X(), 100) << c.name;
        c.shakeFirst ? knock() : shake();
        EXPECT_EQ(BattleEffects::RunningOn(s.target), 2) << c.name;
        s.game.StepSeconds(0.6f);
        EXPECT_EQ(s.target->anchoredPosition(), (Vector2{100, 50})) << c.name;
        EXPECT_EQ(BattleEffects::RunningOn(s.target), 0) << c.name;
    }
    // Punches overlap the same way on the scale.
    EffectStage s;
    s.runner->StartRoutine(BattleEffects::PunchScale(Ref<Transform>(s.target), 0.2f, 0.15f));
    s.game.StepSeconds(0.1f);
    s.runner->StartRoutine(BattleEffects::PunchScale(Ref<Transform>(s.target), 0.2f, 0.15f));
    s.game.StepSeconds(0.5f);
    EXPECT_EQ(s.target->localScale(), (Vector3{1, 1, 1}));
}

// Mended: the bubble types whole characters, never half of a surrogate pair; a character of two
// units takes the time of two.
TEST(SpeechBubble, TypesWholeCharactersAndFitsItsBackground) {
    HeadlessGame game;
    enemy_dialogue* speech = nullptr;
    resizedialoguebackground* fit = nullptr;
    game.LoadScene([&] {
        GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* box = GameObject::CreateWith<RectTransform>("Bubble", canvas->transform());
        GameObject* text = GameObject::CreateWith<RectTransform>("Text", box->transform());
        speech = GameObject::Create("Speech")->AddComponent<enemy_dialogue>();
        speech->dialoguebox = box;
        speech->dialogueText = text->AddComponent<Label>();
        fit = box->AddComponent<resizedialoguebackground>();
        fit->background = RectTransform::Of(box->transform());
        fit->text = speech->dialogueText.get();
        box->SetActive(false);
    });
    game.Step();
    const std::string line = "劍\xF0\xA0\x80\x8B氣";  // 劍, U+2000B (two units), 氣
    ASSERT_EQ(Utf16::Length(line), 4);
    bool done = false;
    auto typing = [&]() -> Routine {
        Routine r = speech->TypeText(line);
        co_await r;
        done = true;
    };
    speech->StartRoutine(typing());
    EXPECT_TRUE(speech->dialoguebox->activeSelf());
    std::vector<std::string> seen;
    int frames = 0;
    for (; frames < 200 && !done; ++frames) {
        const std::string& shown = speech->dialogueText->text();
        if (seen.empty() || seen.back() != shown) seen.push_back(shown);
        game.Step(1, 0.01f);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"劍", "劍\xF0\xA0\x80\x8B", line}));
    EXPECT_NEAR(frames * 0.01f, 4 * 0.05f + 0.5f, 0.025f);

    speech->StartRoutine(speech->closeDialogue(0.5f));
    game.StepSeconds(0.55f);
    EXPECT_FALSE(speech->dialoguebox->activeSelf());

    // The background follows the text, never wider than the limit.
    speech->ShowFullText("長長的一句話，" + std::string(200, 'x'));
    game.Step();
    EXPECT_EQ(fit->background->sizeDelta().x, 800);
    speech->ShowFullText("短");
    game.Step();
    const Vector2 preferred = speech->dialogueText->GetPreferredValues(800);
    EXPECT_EQ(fit->background->sizeDelta(), (Vector2{preferred.x + 40, preferred.y + 20}));
}

class BattleScenePresentation : public BattleSceneFixture {};

TEST_F(BattleScenePresentation, BuffIconsLengthenCountDownAndShowTheirTextsOnALongPress) {
    StartBattle();
    battlemag& b = *battle();
    Transform* strip = b.buffUI->playerBuffParent.get();
    b.presentation->AddBuffIcon(true, "b_007", 2);
    b.presentation->AddBuffIcon(true, "b_007", 2);
    b.presentation->AddBuffIcon(true, "b_050", 1);
    game.Step();
    std::vector<bufftips_slot*> icons = buffmanager::Icons(strip);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0]->left_roundUGUI->text(), "4");
    EXPECT_EQ(icons[0]->contentUGUI->text(), "<<color=#79FF79>護體</color>(4)>\n受到的傷害減少20%。");
    // A long press shows the panel; lifting the finger hides it.
    game.MoveTo(Centre(icons[0]->transform()));
    game.Press(Centre(icons[0]->transform()));
    game.StepSeconds(0.6f);
    EXPECT_TRUE(icons[0]->tipsPanel->activeSelf());
    game.Release();
    EXPECT_FALSE(icons[0]->tipsPanel->activeSelf());
    b.presentation->ClearDebuffIcons(true);  // only the debuff icon goes
    b.presentation->CountDownBuffIcons(true);
    game.Step();
    icons = buffmanager::Icons(strip);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->left_round, 3);
}

TEST_F(BattleScenePresentation, TutorialHitFilterStepsAndMark) {
    Enter("tournament", 0);
    battlemag& b = *battle();
    StepUntil([&] { return Blocked(); });
    TutorialOverlay& t = *b.tutorialOverlay;
    ASSERT_EQ(t.currentStep, 0) << "shown after the dice reveal while the mark is 0";
    EXPECT_TRUE(t.matInstance && t.matInstance->HasProperty("_HoleRect"));

    // Step 0 blocks everywhere, its hole included.
    const Rect hole0 = t.currentHoleScreenRect;
    EXPECT_TRUE(t.IsRaycastLocationValid({hole0.x + 1, hole0.y + 1}));
    t.NextStep();  // step 1: the skill row lets taps through its hole
    const Rect& h = t.currentHoleScreenRect;
    struct Probe {
        const char* name;
        Vector2 at;
        bool caught;
    };
    const Probe probes[] = {
        {"inside", {h.x + 5, h.y + 5}, false},          {"bottom-left corner", {h.x, h.y}, false},
        {"right edge", {h.x + h.width, h.y + 5}, true}, {"top edge", {h.x + 5, h.y + h.height}, true},
        {"outside", {h.x - 5, h.y + 5}, true},
    };
    for (const Probe& p : probes) EXPECT_EQ(t.IsRaycastLocationValid(p.at), p.caught) << p.name;
    const Vector4 uv = t.matInstance->GetVector("_HoleRect");
    EXPECT_FLOAT_EQ(uv.x, h.x / 1920);
    EXPECT_FLOAT_EQ(uv.w, (h.y + h.height) / 1080);

    // Through the hole a tap reaches the skill button; on a blocking step it does not.
    SetPool({DieFace::JIN, DieFace::QI, DieFace::DING});
    battlemag_button* first = Button(buttonstate::技能_1);
    Tap(first);
    EXPECT_TRUE(BattleSkillConfirmController::instance->IsSelected(first));
    BattleSkillConfirmController::instance->Cancel();
    t.NextStep();  // step 2 blocks
    Tap(first);
    EXPECT_FALSE(BattleSkillConfirmController::instance->IsSelected(first));

    game.logs().Clear();
    t.ShowStep(5);
    t.ShowStep(-1);
    EXPECT_TRUE(Logged("[TutorialOverlay] stepIndex 5 超出範圍（共 5 步）"));
    EXPECT_TRUE(Logged("[TutorialOverlay] stepIndex -1 超出範圍（共 5 步）"));
    EXPECT_EQ(t.currentStep, 2);

    // The next control steps on; past the last step the overlay hides and the mark is kept.
    Transform* next = t.transform()->Find("Button18");
    ASSERT_NE(next, nullptr);
    game.Click(Centre(next));
    game.Click(Centre(next));
    EXPECT_EQ(t.currentStep, 4);
    EXPECT_EQ(record()->battletutorial, 0);
    game.Click(Centre(next));
    EXPECT_FALSE(t.gameObject()->activeSelf());
    EXPECT_EQ(t.currentStep, -1);
    EXPECT_EQ(record()->battletutorial, 1);
    EXPECT_TRUE(t.IsRaycastLocationValid({10, 10}));

    // The next reveal shows no tutorial.
    b.player_endTurn();
    ASSERT_TRUE(WaitForPlayerTurn());
    EXPECT_FALSE(Blocked());
}

TEST_F(BattleScenePresentation, ASaveInTheBattleReturnsToTheStoryLineThatLedThere) {
    record()->story_chapter = 2;
    record()->story_group = 0;
    SceneManager::LoadScene("dialogueScene");
    game.Step(2);
    for (int i = 0; i < 200 && Scene() != BattleScene::kName; ++i) {
        game.Click({400, 900});
        game.StepSeconds(0.4f);
    }
    ASSERT_EQ(Scene(), BattleScene::kName);
    const std::optional<BattleReturnPoint::Point> point = BattleReturnPoint::Last();
    ASSERT_TRUE(point.has_value());
    ASSERT_TRUE(WaitForPlayerTurn());
    ASSERT_TRUE(SaveManager::instance->Save(4, ""));
    std::ifstream file(game.dataFolder() + "/saves/save_slot_4.json");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"saveSceneName\": \"dialogueScene\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"dialogueIndex\": " + std::to_string(point->line)), std::string::npos);

    // Loading it later (after the battle id is gone) plays the set-up line again, into the battle.
    record()->battle_id.clear();
    ASSERT_TRUE(SaveManager::instance->Load(4));
    const std::string target = SaveManager::instance->pendingSceneName;  // what the load panel opens
    EXPECT_EQ(target, "dialogueScene");
    SaveManager::instance->pendingSceneName.clear();
    SceneManager::LoadScene(target);
    game.Step(2);
    ASSERT_EQ(Scene(), "dialogueScene");
    for (int i = 0; i < 300 && Scene() != BattleScene::kName; ++i) {
        if (Scene() == "dialogueScene") game.Click({400, 900});
        game.StepSeconds(0.2f);
    }
    EXPECT_EQ(Scene(), BattleScene::kName);
    EXPECT_EQ(record()->battle_id, "tournament") << LastLines(60);
    ExpectNoErrors();
}
