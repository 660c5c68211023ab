#pragma once
// The game's own battle scene on the headless host, reached by build index as the story reaches
// it, with handles to its parts and helpers that play it as a player does: clicks at the centre
// of the scene's own buttons, taps to hurry the dice reveal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Script/SettingPanel.h"
#include "Script/TutorialOverlay.h"
#include "Script/battle/battlemag.h"
#include "Script/battle/ui/BattleSkillConfirmController.h"
#include "Script/battle/ui/BattleStage.h"
#include "Script/playerdata_.h"
#include "platform/app/Random.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BattleScene.h"
#include "scenes/SceneTable.h"

class BattleSceneFixture : public ::testing::Test {
protected:
    BattleSceneFixture() {
        SettingPanel::ResetForTest();
        engine::Random::ClearScript();
        engine::Random::InitState(11);
        RegisterScenes(game.engine());
        game.engine().Boot(0);
        game.Step(2);
    }
    ~BattleSceneFixture() override {
        engine::Random::ClearScript();
        SettingPanel::ResetForTest();
    }

    playerdata_* record() const { return engine::FindObjectOfType<playerdata_>(); }
    battlemag* battle() const { return engine::FindObjectOfType<battlemag>(); }
    std::string Scene() const { return engine::SceneManager::activeSceneName(); }

    // Loads the battle scene against `enemyId`, with the tutorial mark and the owned books given.
    void Enter(const std::string& enemyId, int tutorialMark = 1, std::vector<std::string> books = {}) {
        playerdata_* r = record();
        ASSERT_NE(r, nullptr);
        r->battle_id = enemyId;
        r->battletutorial = tutorialMark;
        for (const std::string& id : books) ASSERT_TRUE(r->TrySetString(id, "1")) << id;
        engine::SceneManager::LoadSceneAsync(BattleScene::kBuildIndex);
        game.Step(3);
        ASSERT_EQ(Scene(), BattleScene::kName);
    }

    // The player may act: the turn has started and its dice are revealed.
    bool PlayerReady() const {
        battlemag* b = battle();
        return b && b->currentPhase == BattlePhase::PlayerTurn && b->isPlayerTurnStarting &&
               !b->isTurnTransitioning && !b->isDiceRevealing && !b->battleResultStarted &&
               !b->isResolvingPlayerAction;
    }
    // Steps until done(), tapping the screen (as a player hurrying the dice) every few frames.
    bool StepUntil(const std::function<bool()>& done, float seconds = 30) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            if (i % 10 == 0 && !Blocked()) {
                game.Click({960, 1000});
            } else {
                game.Step();
            }
        }
        return done();
    }
    bool WaitForPlayerTurn(float seconds = 30) {
        return StepUntil([this] { return PlayerReady() || !battle() || battle()->battleResultStarted; },
                         seconds) &&
               PlayerReady();
    }

    // The centre of an element in screen pixels (y up), where a player taps it.
    static engine::Vector2 Centre(const engine::Transform* t) {
        engine::Vector3 c[4];
        engine::RectTransform::Of(t)->GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    void Tap(const engine::Component* element) { game.Click(Centre(element->transform())); }

    battlemag_button* Button(buttonstate state) const {
        for (const auto& b : battle()->all_button)
            if (b && b->mystate == state) return b.get();
        return nullptr;
    }
    // The confirm button of tap-to-confirm.
    engine::GameObject* ConfirmButton() const {
        return BattleSkillConfirmController::instance
                   ? BattleSkillConfirmController::instance->confirmButton.get()
                   : nullptr;
    }
    // A tutorial step shows: taps on the screen would go to its mask, not through.
    bool Blocked() const {
        battlemag* b = battle();
        return b && b->tutorialOverlay && b->tutorialOverlay->gameObject()->activeSelf();
    }

    // One player turn by taps: the first usable skill button (tap, confirm), else rest.
    void PlayTurn() {
        for (int i = 0; i < 4; ++i) {
            battlemag_button* b = Button(static_cast<buttonstate>(static_cast<int>(buttonstate::技能_1) + i));
            if (!b || !b->canuse || !b->gameObject()->activeInHierarchy()) continue;
            Tap(b);
            ASSERT_TRUE(ConfirmButton()->activeSelf());
            Tap(ConfirmButton()->transform()->gameObject()->GetComponent<engine::Image>());
            return;
        }
        Tap(Button(buttonstate::休息));
        Tap(ConfirmButton()->GetComponent<engine::Image>());
    }
    // Plays turns until the result: by skills, or only by resting (to lose).
    void PlayToResult(bool restOnly = false, int maxTurns = 60) {
        for (int turn = 0; turn < maxTurns; ++turn) {
            if (!WaitForPlayerTurn()) break;
            if (restOnly) {
                Tap(Button(buttonstate::休息));
                Tap(ConfirmButton()->GetComponent<engine::Image>());
            } else {
                PlayTurn();
            }
            // The action's hits and numbers play out before the next decision.
            game.StepSeconds(1.5f);
        }
        ASSERT_TRUE(battle() == nullptr || battle()->battleResultStarted)
            << "no result after " << maxTurns << " turns; last lines:\n"
            << LastLines(40);
    }

    std::string LastLines(size_t n) {
        const auto& lines = game.logs().lines();
        std::string out;
        for (size_t i = lines.size() > n ? lines.size() - n : 0; i < lines.size(); ++i)
            out += lines[i].text + "\n";
        return out;
    }
    // Sets the pool as a test wants it and runs the usability pass over it.
    void SetPool(std::vector<DieFace> pool) {
        battlemag* b = battle();
        b->player->dicePool = std::move(pool);
        b->player->currentDice = static_cast<int>(b->player->dicePool.size());
        b->checkdice();
    }
    void SetLanguage(const std::string& code) {
        auto* panel = engine::GameObject::Create("Language")->AddComponent<SettingPanel>();
        if (code == "cn")
            panel->SetLanguageCN();
        else
            panel->SetLanguageTC();
        engine::Destroy(panel->gameObject());
    }
    // Enters the battle and steps into the first player turn with its dice shown.
    void StartBattle(const std::string& enemyId = "tournament", std::vector<std::string> books = {}) {
        Enter(enemyId, 1, std::move(books));
        ASSERT_TRUE(WaitForPlayerTurn()) << "no first player turn";
    }

    bool Logged(const std::string& part) { return game.logs().Contains(part); }
    void ExpectNoErrors() {
        for (const engine::LogLine& line : game.logs().lines())
            if (line.level == engine::LogLevel::Error) ADD_FAILURE() << line.text;
    }
    // Normal play logs no warning either: the shipped content must be clean.
    void ExpectNoWarningsOrErrors() {
        for (const engine::LogLine& line : game.logs().lines())
            if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;
    }

    engine::HeadlessGame game;
};
