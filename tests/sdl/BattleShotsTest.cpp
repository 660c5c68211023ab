// Screenshots of the battle scene through the real renderer, in both languages: the opening, a
// revealed dice pool, the tutorial overlay, a skill preview with its tooltip, a hit with its
// damage number, the book switch panel and the win banner.
#include <gtest/gtest.h>

#include "Script/SettingPanel.h"
#include "Script/TutorialOverlay.h"
#include "Script/battle/battlemag.h"
#include "Script/battle/ui/BattleSkillConfirmController.h"
#include "Script/battle/ui/buffmanager.h"
#include "Script/battle/ui/panel_skills_slot.h"
#include "Script/playerdata_.h"
#include "platform/app/Random.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BattleScene.h"
#include "scenes/SceneTable.h"
#include "tests/sdl/ScreenPoints.h"
#include "tests/sdl/SdlTestDriver.h"

using namespace engine;

namespace {
struct BattleShots : testing::TestWithParam<const char*> {
    SdlTestDriver driver{1280, 720};
    void SetUp() override {
        SettingPanel::ResetForTest();
        Random::InitState(5);
        RegisterScenes(driver.engine());
    }
    void TearDown() override { SettingPanel::ResetForTest(); }
    void Tap(const Component* c) { driver.Click(CentreOf(c->transform())); }
    std::string Name(const char* what) const { return std::string("battle_") + what + "_" + GetParam(); }
    battlemag* battle() const { return FindObjectOfType<battlemag>(); }
    battlemag_button* Button(buttonstate s) const {
        for (const auto& b : battle()->all_button)
            if (b && b->mystate == s) return b.get();
        return nullptr;
    }
    void StepUntil(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) driver.Step();
    }
};
}  // namespace

TEST_P(BattleShots, OpeningDiceTutorialPreviewHitSwitchAndWin) {
    driver.engine().Boot(0);
    driver.host().SetResolution(1280, 720, WindowMode::Windowed);
    driver.Step(2);
    if (std::string(GetParam()) == "cn")
        GameObject::Create("Language")->AddComponent<SettingPanel>()->SetLanguageCN();
    playerdata_* record = FindObjectOfType<playerdata_>();
    ASSERT_NE(record, nullptr);
    record->battle_id = "tournament";
    record->battletutorial = 0;
    record->i0101 = "1";
    record->i0201 = "1";
    SceneManager::LoadSceneAsync(BattleScene::kBuildIndex);
    driver.Step(24);
    driver.Shot(Name("opening"));

    StepUntil([&] { return battle()->dicepanel->activeSelf(); });
    driver.Step(50);
    driver.Shot(Name("dice"));
    StepUntil([&] { return battle()->tutorialOverlay->gameObject()->activeSelf(); }, 900);
    for (int i = 0; i < 60 && !battle()->tutorialOverlay->gameObject()->activeSelf(); ++i)
        driver.Click({640, 40});
    driver.Step(3);
    driver.Shot(Name("tutorial"));
    // Each step, so that what its hole shows can be checked against what its text explains.
    for (int step = 0; battle()->tutorialOverlay->gameObject()->activeSelf(); ++step) {
        if (step > 0) driver.Shot(Name(("tutorial_step" + std::to_string(step)).c_str()));
        Transform* next = battle()->tutorialOverlay->transform()->Find("Button18");
        ASSERT_NE(next, nullptr);
        driver.Click(CentreOf(next));
    }

    // A pool that lets the first skill (a plain attack) land, so the hit shows its number.
    battle()->player->dicePool = {DieFace::JIN, DieFace::QI, DieFace::DING, DieFace::BIAN};
    battle()->player->currentDice = 4;
    battle()->checkdice();
    battlemag_button* usable = Button(buttonstate::技能_1);
    Tap(usable);
    driver.Step(10);
    driver.Shot(Name("preview"));
    Tap(BattleSkillConfirmController::instance->confirmButton.get()
            ->transform()
            ->gameObject()
            ->GetComponent<Image>());
    driver.Step(12);
    driver.Shot(Name("hit"));

    StepUntil(
        [&] {
            return battle()->currentPhase == BattlePhase::PlayerTurn && !battle()->isDiceRevealing &&
                   !battle()->isTurnTransitioning;
        },
        900);
    for (int i = 0; i < 40 && battle()->isDiceRevealing; ++i) driver.Click({640, 40});
    driver.Step(5);
    Tap(Button(buttonstate::切換武功));
    driver.Step(5);
    driver.Shot(Name("switch"));
    // The other book previewed (its row marked apart from the equipped one), a skill row open.
    Tap(battle()->秘笈button[1].get());
    Tap(battle()->招式button[0].get());
    driver.Step(3);
    driver.Shot(Name("switch_preview"));
    battle()->cancelSwitchSkillPanel();

    // A buff's long-press tip on the first icon of the player's strip, by the screen's left edge.
    battle()->presentation->AddBuffIcon(true, "b_007", 2);
    driver.Step(3);
    Transform* icon = battle()->buffUI->playerBuffParent->GetChild(0);
    driver.MoveMouse(CentreOf(icon));
    driver.Step();
    driver.PressMouse(CentreOf(icon));
    driver.Step(45);
    driver.Shot(Name("buff_tip"));
    driver.ReleaseMouse(CentreOf(icon));
    driver.Step(2);
    // The enemy's stance box with its number.
    driver.Shot(Name("stance"));

    battle()->enemy->curHp = 0;
    battle()->enemy_statecheck();
    driver.Step(40);
    driver.Shot(Name("win"));
    EXPECT_EQ(driver.logs().Count(LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Languages, BattleShots, testing::Values("tc", "cn"));

// A plain hit and a critical one side by side, then a debuff on each side whose icon leaves the
// strip when the debuff ends: the tournament in Traditional, the final duel in Simplified.
TEST_P(BattleShots, PlainAndCriticalHitsAndDebuffIconsLeaving) {
    const bool tc = std::string(GetParam()) == "tc";
    driver.engine().Boot(0);
    driver.host().SetResolution(1280, 720, WindowMode::Windowed);
    driver.Step(2);
    if (!tc) GameObject::Create("Language")->AddComponent<SettingPanel>()->SetLanguageCN();
    playerdata_* record = FindObjectOfType<playerdata_>();
    ASSERT_NE(record, nullptr);
    record->battle_id = tc ? "tournament" : "heiyifinal";
    record->battletutorial = 1;
    SceneManager::LoadSceneAsync(BattleScene::kBuildIndex);
    driver.Step(3);
    auto ready = [&] {
        battlemag* b = battle();
        return b && b->currentPhase == BattlePhase::PlayerTurn && b->isPlayerTurnStarting &&
               !b->isDiceRevealing && !b->isTurnTransitioning;
    };
    auto waitTurn = [&] {
        for (int i = 0; i < 1200 && !ready(); ++i) {
            if (battle()->isDiceRevealing && i % 5 == 0)
                driver.Click({640, 40});
            else
                driver.Step();
        }
        ASSERT_TRUE(ready());
    };
    waitTurn();
    battlemag& b = *battle();
    b.player->maxHP = b.player->curHp = 9999;
    b.player->curMp = b.player->maxMp;
    b.enemy->maxHP = b.enemy->curHp = 9999;
    b.player_callbuff({allskillbuff::賦予敵人_中毒, 2});  // on the enemy, two of its turns
    b.enemy_callbuff({allskillbuff::賦予敵人_內傷, 1});   // on the player, one turn end

    // The two hits, each caught 8 frames after the tap that confirms it.
    for (const bool critical : {false, true}) {
        b.player->dicePool = {DieFace::JIN, DieFace::QI, DieFace::DING, DieFace::BIAN, DieFace::JIN};
        b.player->currentDice = 5;
        b.checkdice();
        Tap(Button(buttonstate::技能_1));
        driver.Step(3);
        Random::ScriptFloats({critical ? 0.0f : 0.99f});
        Tap(BattleSkillConfirmController::instance->confirmButton.get()
                ->transform()
                ->gameObject()
                ->GetComponent<Image>());
        driver.Step(8);
        Random::ClearScript();
        driver.Shot(Name(critical ? "critical_hit" : "plain_hit"));
        driver.Step(60);
    }
    ASSERT_EQ(b.player->negative_buff_list.size(), 1u);
    driver.Shot(Name("debuffs_both_sides"));

    // The player's turn end ticks the injury once and takes it off with its icon; the enemy's
    // poison keeps one round.
    b.player_endTurn();
    waitTurn();
    EXPECT_TRUE(b.player->negative_buff_list.empty());
    ASSERT_EQ(b.enemy->negative_buff_list.size(), 1u);
    driver.Shot(Name("player_debuff_gone"));
    b.player_endTurn();
    waitTurn();
    EXPECT_TRUE(b.enemy->negative_buff_list.empty());
    driver.Shot(Name("enemy_debuff_gone"));
    EXPECT_EQ(driver.logs().Count(LogLevel::Error), 0u);
}
