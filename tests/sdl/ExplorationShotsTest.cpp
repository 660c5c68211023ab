// Screenshots of the exploration scene through the real renderer, in both languages: a free
// round, a place preview, the training animation and an extra-content page on the dialogue
// canvas. The pictures land in the build folder's screenshots/.
#include <gtest/gtest.h>

#include "Script/SettingPanel.h"
#include "Script/exploremanager/eventmanager_.h"
#include "Script/playerdata_.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "scenes/ExplorationScene.h"
#include "scenes/SceneTable.h"
#include "tests/sdl/SdlTestDriver.h"

using namespace engine;

namespace {
Vector2 CentreOf(const std::string& name) {
    for (Button* b : FindObjectsOfType<Button>()) {
        if (b->gameObject()->name() != name) continue;
        Vector3 c[4];
        static_cast<RectTransform*>(b->transform())->GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    ADD_FAILURE() << "no button " << name;
    return {};
}

struct ExplorationShots : testing::TestWithParam<bool> {
    SdlTestDriver driver{1280, 720};
    void SetUp() override {
        SettingPanel::ResetForTest();
        RegisterScenes(driver.engine());
        driver.engine().Boot(0);
        driver.host().SetResolution(1280, 720, WindowMode::Windowed);
        driver.Step(2);
    }
    void TearDown() override { SettingPanel::ResetForTest(); }
    void EnterAt(float round) {
        FindObjectOfType<playerdata_>()->eventround = round;
        SceneManager::LoadSceneAsync(ExplorationScene::kBuildIndex);
        driver.Step(100);
        if (!GetParam()) FindObjectOfType<SettingPanel>(true)->SetLanguageCN();
        driver.Step(2);
    }
    std::string Name(const char* what) const { return std::string("explore_") + what + (GetParam() ? "_tc" : "_cn"); }
};
}  // namespace

TEST_P(ExplorationShots, FreeRoundPlaceTrainingAndExtraContent) {
    EnterAt(0);
    ASSERT_EQ(SceneManager::activeSceneName(), ExplorationScene::kName);
    ASSERT_FALSE(driver.Shot(Name("free_round")).empty());

    driver.Click(CentreOf("Button15"));  // 宅邸大廳
    driver.Shot(Name("place_preview"));

    driver.Click(CentreOf("TrainingSlot2"));
    driver.Click(CentreOf("Button2"));  // 確定訓練
    driver.Step(200);
    EXPECT_TRUE(FindObjectOfType<eventmanager_>()->isTrainingAnimPlaying);
    driver.Shot(Name("training"));

    EnterAt(1);
    FindObjectOfType<eventmanager_>()->Rest();  // round 2 plays extra content
    driver.Step(150);
    driver.Shot(Name("extra_content"));
    EXPECT_EQ(driver.logs().Count(LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Languages, ExplorationShots, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "tc" : "cn"; });
