#pragma once
// The game's own exploration scene on the headless host, reached by build index as a story
// line reaches it, with handles to its round controller, place buttons, training slots and
// confirm controllers, and helpers that play a free round as a player would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script/DialogueSystem/StoryLine.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/FlagManager.h"
#include "Script/SaveSystem/SaveManager.h"
#include "Script/SettingPanel.h"
#include "Script/exploremanager/EventManager.h"
#include "Script/exploremanager/eventmanager_.h"
#include "Script/exploremanager/eventplace_button.h"
#include "Script/exploremanager/traningSlot.h"
#include "Script/mobile/PlaceConfirmController.h"
#include "Script/mobile/TrainingConfirmController.h"
#include "Script/playerdata_.h"
#include "platform/app/Random.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/text/Label.h"
#include "platform/ui/CanvasGroup.h"
#include "scenes/ExplorationScene.h"
#include "scenes/SceneTable.h"

class ExplorationSceneFixture : public ::testing::Test {
protected:
    ExplorationSceneFixture() {
        SettingPanel::ResetForTest();
        engine::Random::ClearScript();
        engine::Random::InitState(7);
        RegisterScenes(game.engine());
        game.engine().Boot(0);
        game.Step(2);
    }
    ~ExplorationSceneFixture() override {
        engine::Random::ClearScript();
        SettingPanel::ResetForTest();
    }

    // Loads the exploration scene with the player record at `round`, and lets the round check
    // (one frame after start) and any fade run out.
    void Enter(float round = 0) {
        if (playerdata_* record = engine::FindObjectOfType<playerdata_>()) record->eventround = round;
        engine::SceneManager::LoadSceneAsync(ExplorationScene::kBuildIndex);
        game.Step(3);
        Settle();
        ASSERT_EQ(engine::SceneManager::activeSceneName(), ExplorationScene::kName);
    }
    void Settle(float seconds = 1.5f) { game.StepSeconds(seconds); }
    // Loads a save slot and the scene it names, as the save/load panel does.
    void LoadSlot(int slot) {
        ASSERT_TRUE(SaveManager::instance->Load(slot));
        const std::string scene = SaveManager::instance->pendingSceneName;
        SaveManager::instance->pendingSceneName.clear();
        engine::SceneManager::LoadScene(scene);
        game.Step(3);
        Settle();
    }

    eventmanager_* rounds() const { return engine::FindObjectOfType<eventmanager_>(); }
    dialogue_system* story() const { return engine::FindObjectOfType<dialogue_system>(); }
    playerdata_* record() const { return engine::FindObjectOfType<playerdata_>(); }
    FlagManager* flags() const { return FlagManager::instance; }
    bool FreeRoundShown() const { return rounds() && rounds()->IsShownUIActive(); }
    bool DialogueShown() const { return rounds()->dialogue_Canvas->activeSelf(); }

    eventplace_button* Place(const std::string& name) const {
        for (eventplace_button* place : engine::FindObjectsOfType<eventplace_button>(true))
            if (place->placeName == name) return place;
        return nullptr;
    }
    std::vector<eventplace_button*> OpenPlaces() const {
        std::vector<eventplace_button*> open;
        for (eventplace_button* place : engine::FindObjectsOfType<eventplace_button>())
            if (!place->GetAvailableEvents().empty()) open.push_back(place);
        return open;
    }
    // Tap, then the 確定前往 button.
    void Visit(eventplace_button* place) {
        place->TapToPreview();
        PlaceConfirmController::instance->Confirm();
        game.Step();
    }
    // Tap, then the 確定訓練 button.
    void Train(int slot) {
        rounds()->traningslot[slot]->TapToPreview();
        TrainingConfirmController::instance->Confirm();
    }
    // Clicks through dialogue on the dialogue canvas until it closes (or `clicks` run out).
    void ReadDialogue(int clicks = 40) {
        for (int i = 0; i < clicks && rounds() && DialogueShown(); ++i) {
            game.Click({960, 700});
            game.StepSeconds(0.3f);
        }
        Settle();
    }
    // Waits out the training animation and dismisses it with a press.
    void FinishTrainingAnimation() {
        game.StepSeconds(3.0f);
        game.engine().input().PressKey();
        game.Step();
        Settle();
    }
    // The first line of the playing group that is typed (the portrait commands above it run by
    // themselves).
    int FirstSpokenLine() const {
        const std::vector<std::string>& lines = story()->lines;
        for (int i = 0; i < static_cast<int>(lines.size()); ++i)
            if (!StoryLine::IsCommandOnlyLine(lines[i])) return i;
        return -1;
    }
    // The morning run's card trained straight (whatever the round): its gain shown and
    // dismissed, then its dialogue read.
    void MorningRun() {
        rounds()->Training("card_morning_run");
        FinishTrainingAnimation();
        ReadDialogue();
    }
    // Chooses the interface language through the scene's settings panel.
    void UseLanguage(bool traditional) {
        SettingPanel* panel = engine::FindObjectOfType<SettingPanel>(true);
        ASSERT_NE(panel, nullptr);
        traditional ? panel->SetLanguageTC() : panel->SetLanguageCN();
    }
    void ExpectNoErrors() {
        for (const engine::LogLine& line : game.logs().lines())
            if (line.level == engine::LogLevel::Error) ADD_FAILURE() << line.text;
    }

    engine::HeadlessGame game;
};
