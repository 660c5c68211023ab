// A window reshaped by hand in the middle of a scene: the picture stays whole between bars, every
// button is found by the pointer where the window now draws it, and controls answer a press
// there, by mouse and by finger.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Script/SettingPanel.h"
#include "Script/battle/battlemag.h"
#include "Script/battle/battlemag_button.h"
#include "Script/battle/ui/BattleSkillConfirmController.h"
#include "Script/exploremanager/eventmanager_.h"
#include "Script/exploremanager/eventplace_button.h"
#include "Script/mobile/PlaceConfirmController.h"
#include "Script/playerdata_.h"
#include "platform/app/Random.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/render/DrawListQuery.h"
#include "platform/app/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RaycastResult.h"
#include "scenes/BattleScene.h"
#include "scenes/ExplorationScene.h"
#include "scenes/SceneTable.h"
#include "tests/sdl/ScreenPoints.h"
#include "tests/sdl/SdlTestDriver.h"

using namespace engine;

namespace {

struct WindowShape : testing::Test {
    SdlTestDriver driver{1280, 720};

    void SetUp() override {
        SettingPanel::ResetForTest();
        Random::InitState(5);
        RegisterScenes(driver.engine());
        driver.engine().Boot(0);
        driver.host().SetResolution(1280, 720, WindowMode::Windowed);
        driver.Step(2);
    }
    void TearDown() override { SettingPanel::ResetForTest(); }

    // The player drags the window's frame: SDL resizes it, and the game is told by its events.
    void Reshape(int width, int height) {
        SDL_SetWindowSize(driver.host().window(), width, height);
        driver.Step(3);
        ASSERT_EQ(driver.host().ScreenSize(), Vector2Int(width, height));
    }
    // Where the window now shows the element's own picture (window pixels, y down), if anywhere.
    std::optional<Rect> Drawn(const Component* c) {
        return DrawListQuery::Bounds(driver.engine().drawList(), c->gameObject()->GetInstanceID());
    }
    // The centre of that picture, which must lie wholly in the window and in the game's view.
    SDL_Point DrawnCentre(const Component* c, const char* what) {
        const std::optional<Rect> drawn = Drawn(c);
        if (!drawn) {
            ADD_FAILURE() << what << " is not drawn";
            return {};
        }
        const RectInt view = driver.engine().view();
        EXPECT_TRUE(drawn->x >= view.x && drawn->y >= view.y && drawn->xMax() <= view.xMax() &&
                    drawn->yMax() <= view.yMax())
            << what << " at " << drawn->x << "," << drawn->y << " " << drawn->width << "x" << drawn->height;
        return {static_cast<int>(drawn->x + drawn->width / 2), static_cast<int>(drawn->y + drawn->height / 2)};
    }
    // Every control on screen (the buttons and any `extra`), pointed at where the window draws
    // it, is what the pointer finds there: SDL's motion goes through the host's input and the
    // game's view to the raycast.
    void ExpectEveryControlFoundWhereItIsDrawn(const char* when, std::vector<const Component*> extra = {}) {
        std::vector<const Component*> controls = std::move(extra);
        for (Button* button : FindObjectsOfType<Button>())
            if (button->interactable()) controls.push_back(button);
        int checked = 0;
        for (const Component* control : controls) {
            const Image* image = control->gameObject()->GetComponent<Image>();
            if (!image || !image->raycastTarget) continue;
            const std::string name = control->gameObject()->name();
            if (!Drawn(image)) continue;
            const SDL_Point at = DrawnCentre(image, name.c_str());
            driver.PushMotion(at);
            driver.Step();
            std::vector<RaycastResult> hits;
            EventSystem::current()->RaycastAll(Input::mousePosition(), hits);
            ASSERT_FALSE(hits.empty()) << when << ": nothing under " << name;
            bool onIt = false;
            for (const Transform* t = hits.front().gameObject->transform(); t && !onIt; t = t->parent())
                onIt = t == control->transform();
            EXPECT_TRUE(onIt) << when << ": " << name << " is drawn at " << at.x << "," << at.y
                              << " but the pointer there finds " << hits.front().gameObject->name();
            ++checked;
        }
        EXPECT_GT(checked, 5) << when;
    }
    void StepUntil(const std::function<bool()>& done, int frames = 900) {
        for (int i = 0; i < frames && !done(); ++i) driver.Step();
    }
};

battlemag* Battle() { return FindObjectOfType<battlemag>(); }

const Image* CommandImage(buttonstate s) {
    for (const auto& b : Battle()->all_button)
        if (b && b->mystate == s) return b->gameObject()->GetComponent<Image>();
    return nullptr;
}

// The picture of the active button of that name (a test failure when there is none).
const Image* ImageOf(const std::string& buttonName) {
    for (Button* b : FindObjectsOfType<Button>())
        if (b->gameObject()->name() == buttonName) return b->gameObject()->GetComponent<Image>();
    ADD_FAILURE() << "no button " << buttonName;
    return nullptr;
}

// The battle's command rows and buttons, which are pressed through their own handler.
std::vector<const Component*> Commands() {
    std::vector<const Component*> out;
    for (const auto& b : Battle()->all_button)
        if (b && b->gameObject()->activeInHierarchy()) out.push_back(b.get());
    return out;
}

}  // namespace

// A battle waiting for a command, narrowed to 4:3 and then widened to 21:9: 切換武功 opens its
// panel at a click, 休息 ends the turn at a finger's taps.
TEST_F(WindowShape, ABattleWaitingForACommandKeepsItsControlsWhereTheyAreDrawn) {
    playerdata_* record = FindObjectOfType<playerdata_>();
    record->battle_id = "tournament";
    record->battletutorial = 1;  // no tutorial in the way
    record->i0101 = record->i0201 = "1";  // two books: the switch has one to offer
    SceneManager::LoadSceneAsync(BattleScene::kBuildIndex);
    driver.Step(24);
    auto waiting = [&] {
        battlemag* b = Battle();
        return b && b->currentPhase == BattlePhase::PlayerTurn && !b->isDiceRevealing && !b->isTurnTransitioning;
    };
    StepUntil([&] {
        if (Battle() && Battle()->isDiceRevealing) driver.Click({640, 40});
        return waiting();
    });
    ASSERT_TRUE(waiting()) << int(Battle()->currentPhase) << Battle()->isDiceRevealing << Battle()->isTurnTransitioning;

    Reshape(960, 700);
    driver.Shot("window_shape_battle_960x700");
    ExpectEveryControlFoundWhereItIsDrawn("battle at 960x700", Commands());
    driver.ClickWindow(DrawnCentre(CommandImage(buttonstate::切換武功), "切換武功"));
    driver.Step(5);
    EXPECT_TRUE(Battle()->switchskillpanel->activeSelf()) << "the switch panel opens";
    Battle()->cancelSwitchSkillPanel();
    driver.Step(5);

    Reshape(1720, 720);
    driver.Shot("window_shape_battle_1720x720");
    ExpectEveryControlFoundWhereItIsDrawn("battle at 1720x720", Commands());
    const int hp = Battle()->player->curHp;
    Battle()->player->curHp = hp / 2;
    driver.TapWindow(DrawnCentre(CommandImage(buttonstate::休息), "休息"));
    driver.Step(5);
    // A touch press selects first and asks for a confirm, which also lies where it is drawn.
    BattleSkillConfirmController* confirm = BattleSkillConfirmController::instance;
    if (confirm && confirm->confirmButton && confirm->confirmButton->activeSelf())
        driver.TapWindow(DrawnCentre(confirm->confirmButton.get()->GetComponent<Image>(), "確定"));
    driver.Step(10);
    EXPECT_GT(Battle()->player->curHp, hp / 2) << "resting heals";
    EXPECT_EQ(driver.logs().Count(LogLevel::Error), 0u);
}

// A free round reshaped to a phone's 19.5:9 and a tablet's 4:3: a place opens its panel where it
// is drawn, and a tap on the bar beside the picture does nothing.
TEST_F(WindowShape, AFreeRoundKeepsItsPlacesWhereTheyAreDrawn) {
    FindObjectOfType<playerdata_>()->eventround = 0;
    SceneManager::LoadSceneAsync(ExplorationScene::kBuildIndex);
    driver.Step(100);
    PlaceConfirmController* places = PlaceConfirmController::instance;
    ASSERT_NE(places, nullptr);

    Reshape(1560, 720);
    driver.Shot("window_shape_free_round_1560x720");
    ExpectEveryControlFoundWhereItIsDrawn("free round at 1560x720");
    driver.TapWindow({30, 360});  // the bar left of the picture
    driver.ClickWindow({1540, 700});
    EXPECT_EQ(places->Selected(), nullptr) << "the bars take no presses";

    driver.TapWindow(DrawnCentre(ImageOf("Button15"), "宅邸大廳"));
    EXPECT_NE(places->Selected(), nullptr) << "the place is chosen";

    Reshape(1024, 768);
    driver.Shot("window_shape_free_round_1024x768");
    driver.ClickWindow(DrawnCentre(ImageOf("Button1"), "確定前往"));
    driver.Step(30);
    EXPECT_TRUE(FindObjectOfType<eventmanager_>()->dialogue_Canvas->activeSelf()) << "the place's event plays";
    EXPECT_EQ(driver.logs().Count(LogLevel::Error), 0u);
}
