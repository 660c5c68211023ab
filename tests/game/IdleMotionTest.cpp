// The idle motion helpers and the small self-closing components, alone and where the scenes
// place them: what each does to its object, and that their motion is marked ambient so that the
// host may show it at its own low rate.
#include <gtest/gtest.h>

#include <cmath>

#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/NewBehaviourScript.h"
#include "Script/SettingPanel.h"
#include "Script/close_animself.h"
#include "Script/objeffect/Ui_floatandwiggle.h"
#include "Script/uiclosemyself.h"
#include "Script/wigglebackground.h"
#include "Script/wiggleselection.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/render/AmbientMotion.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scenes/DialogueScene.h"
#include "scenes/ExplorationScene.h"
#include "scenes/SceneTable.h"

using namespace engine;

namespace {

RectTransform* Element(const char* name, Vector2 at) {
    static Transform* canvas = nullptr;
    if (!canvas || !FindObjectOfType<Canvas>()) {
        canvas = GameObject::CreateWith<RectTransform>("Canvas")->transform();
        canvas->gameObject()->AddComponent<Canvas>();
    }
    auto* rt = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, canvas)->transform());
    rt->setAnchoredPosition(at);
    return rt;
}

}  // namespace

TEST(IdleMotion, FloatWithNoAmplitudeStaysAtRest) {
    HeadlessGame game;
    RectTransform* rt = nullptr;
    game.LoadScene([&] {
        rt = Element("Still", {40, -25});
        rt->setLocalScale({2, 2, 1});
        auto* f = rt->gameObject()->AddComponent<Ui_floatandwiggle>();
        f->floatAmplitude = f->wiggleAmplitude = f->rotationAmplitude = f->scaleAmplitude = 0;
    });
    game.StepSeconds(3.3f);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(40, -25));
    EXPECT_NEAR(rt->localEulerAngles().z, 0, 1e-4);
    EXPECT_EQ(rt->localScale(), Vector3(2, 2, 1));
}

TEST(IdleMotion, SelectionDriftsOnACircleAroundWhereTheSceneLeftIt) {
    HeadlessGame game;
    RectTransform* rt = nullptr;
    game.LoadScene([&] {
        rt = Element("Row", {0, 0});
        rt->gameObject()->AddComponent<wiggleselection>();
        rt->setAnchoredPosition({300, 120});  // placed after the component was added, before Start
    });
    for (int i = 0; i < 200; ++i) {
        game.Step();
        const Vector2 off = rt->anchoredPosition() - Vector2(300, 120);
        ASSERT_NEAR(std::sqrt(off.x * off.x + off.y * off.y), 10.0f, 1e-3f) << "frame " << i;
    }
}

TEST(IdleMotion, BackgroundJumpsToItsTargetAfterALongFrame) {
    HeadlessGame game;
    GameObject* bg = nullptr;
    game.LoadScene([&] {
        bg = GameObject::Create("Backdrop");
        bg->transform()->setPosition({1, 2, 0});
        auto* w = bg->AddComponent<wigglebackground>();
        w->moveAmount = 0.5f;
    });
    game.Step();
    // A frame longer than a second: real frames are capped at a third of a second, so a fast
    // game clock makes one.
    game.engine().time().timeScale = 4;
    game.Step(1, 1.0f);
    ASSERT_GT(engine::Time::deltaTime(), 1.0f);
    const float t = engine::Time::time();
    const Vector3 target{1 + 0.5f * std::sin(t), 2 + 0.5f * std::cos(t), 0};
    EXPECT_NEAR(bg->transform()->position().x, target.x, 1e-4);
    EXPECT_NEAR(bg->transform()->position().y, target.y, 1e-4);
}

TEST(IdleMotion, SelfClosingAndEmptyComponents) {
    HeadlessGame game;
    GameObject *anim = nullptr, *panel = nullptr, *empty = nullptr;
    game.LoadScene([&] {
        anim = GameObject::Create("Popup");
        anim->AddComponent<close_animself>();
        panel = GameObject::Create("Panel");
        panel->AddComponent<uiclosemyself>();
        empty = GameObject::Create("Empty");
        empty->AddComponent<NewBehaviourScript>();
        empty->transform()->setPosition({3, 4, 0});
    });
    game.Step();
    anim->GetComponent<close_animself>()->closethisanim();
    panel->GetComponent<uiclosemyself>()->closemyself();
    EXPECT_FALSE(anim->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    // Again on an inactive object: nothing changes, nothing is logged.
    anim->GetComponent<close_animself>()->closethisanim();
    panel->GetComponent<uiclosemyself>()->closemyself();
    EXPECT_FALSE(anim->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    game.Step(30);
    EXPECT_TRUE(empty->activeSelf());
    EXPECT_EQ(empty->transform()->position(), Vector3(3, 4, 0));
    EXPECT_TRUE(game.logs().lines().empty());
}

// Where the scenes place them: the story's choice rows sway (ambient), the chapter card closes itself at the end of its animation, and the place panel's
// close button closes its panel.
class IdleMotionInScenes : public ::testing::Test {
protected:
    IdleMotionInScenes() {
        SettingPanel::ResetForTest();
        RegisterScenes(game.engine());
    }
    ~IdleMotionInScenes() override { SettingPanel::ResetForTest(); }
    HeadlessGame game;
};

TEST_F(IdleMotionInScenes, StoryRowsSwayAndTheChapterCardClosesItself) {
    game.engine().Boot(DialogueScene::kBuildIndex);
    game.Step(3);
    auto* story = FindObjectOfType<dialogue_system>();
    ASSERT_NE(story, nullptr);
    ASSERT_FALSE(story->Selection.empty());
    for (const auto& row : story->Selection) {
        EXPECT_NE(row->GetComponent<wiggleselection>(), nullptr);
        EXPECT_EQ(row->GetComponent<wiggleselection>()->rotateAmount, 0) << "rows stay upright";
    }
    // A shown row is ambient: its motion alone does not draw at full rate.
    story->Selection[0]->SetActive(true);
    game.Step(2);
    EXPECT_TRUE(AmbientMotion::Under(story->Selection[0].get()));
    story->Selection[0]->SetActive(false);

    story->chapterAnimation_panel->SetActive(true);
    game.StepSeconds(4.0f);
    EXPECT_TRUE(story->chapterAnimation_panel->activeSelf());
    game.StepSeconds(1.2f);
    EXPECT_FALSE(story->chapterAnimation_panel->activeSelf());
}

TEST_F(IdleMotionInScenes, PlacePanelClosesThroughItsOwnComponent) {
    game.engine().Boot(0);
    game.Step(2);
    SceneManager::LoadScene(ExplorationScene::kBuildIndex);
    game.Step(5);
    auto* closer = FindObjectOfType<uiclosemyself>(true);
    ASSERT_NE(closer, nullptr);
    GameObject* panel = closer->gameObject();
    panel->SetActive(true);
    game.Step();
    Button* close = nullptr;
    for (Button* b : FindObjectsOfType<Button>())
        if (b->transform()->parent() == panel->transform()) close = b;
    ASSERT_NE(close, nullptr);
    close->onClick.Invoke();
    EXPECT_FALSE(panel->activeSelf());
}
