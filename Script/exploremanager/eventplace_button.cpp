/*
 * Drives one place's button from a list of available events that is refreshed on start, on each
 * tap and after a confirm. Only the front event of that list is previewed or run. Running it sets
 * its flag first and then takes at most one route: a coroutine that fades and loads the story
 * scene, or a group played on this scene's dialogue canvas. The second route comes back through a
 * static method, which works on the round controller instead of on a button. That controller, its
 * hint label and the event panel are shared between places, so a button checks that they show its
 * own content before rewriting them.
 */
#include "Script/exploremanager/eventplace_button.h"

#include <cmath>

#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/exploremanager/EventManager.h"
#include "Script/exploremanager/eventmanager_.h"
#include "Script/mobile/PlaceConfirmController.h"
#include "Script/playerdata_.h"
#include "platform/app/Log.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/math/Mathf.h"
#include "platform/text/Label.h"
#include "platform/ui/Button.h"

using engine::Log;

engine::Ref<eventmanager_> eventplace_button::staticRoundManager;

// References already set are kept and only the empty ones are searched for. The static reference
// is overwritten by each button that starts, so it ends up holding the round controller of the
// last one.
void eventplace_button::Start() {
    if (!eventManager) eventManager = engine::FindObjectOfType<EventManager>();
    if (!roundManager) roundManager = engine::FindObjectOfType<eventmanager_>();
    if (!dialogueSystem) dialogueSystem = engine::FindObjectOfType<dialogue_system>();
    if (!placeButton) placeButton = gameObject()->GetComponent<engine::Button>();
    staticRoundManager = roundManager;
    CheckAvailableEvents();
}

// Retries the lookup on every call while a reference is empty, so a manager that appears after
// Start is still picked up.
bool eventplace_button::FindManagers() {
    if (!eventManager) eventManager = engine::FindObjectOfType<EventManager>();
    if (!roundManager) roundManager = engine::FindObjectOfType<eventmanager_>();
    return eventManager && roundManager;
}

// The round comes from the round controller at the moment of the call, so callers run this again
// whenever the round or a flag may have changed. If either manager is missing, the previous list
// and button state stay as they were.
void eventplace_button::CheckAvailableEvents() {
    if (!FindManagers()) return;
    availableEvents = eventManager->GetAvailableEvents(placeName, roundManager->currentRound);
    const bool any = !availableEvents.empty();
    if (eventIndicator) eventIndicator->SetActive(any);
    if (placeButton) placeButton->setInteractable(any);
    Log::Info("[eventplace_button] {0} 在回合 {1} 有 {2} 個可用事件，按鈕狀態: {3}", placeName,
              roundManager->currentRound, availableEvents.size(), any ? "啟用" : "關閉");
}

void eventplace_button::ShowNoEventPanel() {
    Log::Info("[eventplace_button] {0} 沒有可用事件", placeName);
    if (eventContentPanel) eventContentPanel->SetActive(true);
    ShowPanelTitle();
    if (eventContentText) eventContentText->setText("這裡目前沒有特別的事件。");
}

std::string eventplace_button::ShownName() const {
    const std::string caption = placeNameText ? placeNameText->text() : std::string();
    return caption.empty() ? placeName : caption;
}

void eventplace_button::ShowPanelTitle() {
    titleShown_ = ShownName();
    if (eventTitleText) eventTitleText->setText(titleShown_);
}

// Refreshes first, so an event that became unavailable since the last refresh is not previewed.
// Nothing is run here and currentEvent is left alone. An event with an empty hint leaves the hint
// label untouched.
void eventplace_button::TapToPreview() {
    CheckAvailableEvents();
    if (availableEvents.empty()) return ShowNoEventPanel();
    const EventContent& first = availableEvents.front();
    if (roundManager && roundManager->placeHintTMP && !first.hint.empty()) {
        roundManager->placeHintTMP->setText(first.Hint());
        roundManager->placeHintTMP->gameObject()->SetActive(true);
    }
    if (PlaceConfirmController* confirm = PlaceConfirmController::instance)
        confirm->Select(this);
    else
        Log::Warning("[eventplace_button] 場景中找不到 PlaceConfirmController");
}

void eventplace_button::HideHint() {
    if (roundManager && roundManager->placeHintTMP)
        roundManager->placeHintTMP->gameObject()->SetActive(false);
}

void eventplace_button::clickme() {
    CheckAvailableEvents();
    if (availableEvents.empty()) return ShowNoEventPanel();
    // A copy, because CheckAvailableEvents replaces the list and would leave a reference into it
    // dangling while the event runs.
    const EventContent first = availableEvents.front();
    Log::Info("[eventplace_button] 觸發事件: {0} - {1}", first.key, first.hint);
    ShowEventPanel(first);
    RunEvent(first);
}

void eventplace_button::ShowEventPanel(const EventContent& event) {
    currentEvent = event;
    if (eventContentPanel) eventContentPanel->SetActive(true);
    ShowPanelTitle();
    if (eventContentText) eventContentText->setText(event.Hint());
}

// Rewrites only what is already on show and opens nothing. The hint needs this place to be the
// selected one, and the title needs the shared label to still hold the text this place last wrote.
void eventplace_button::ShowLanguage() {
    // The hint label shows this place's hint while the place is the one selected.
    PlaceConfirmController* confirm = PlaceConfirmController::instance;
    const bool selected = confirm && confirm->Selected() == this;
    if (selected && roundManager && roundManager->placeHintTMP && !availableEvents.empty() &&
        !availableEvents.front().hint.empty())
        roundManager->placeHintTMP->setText(availableEvents.front().Hint());
    const bool panelOpen = eventContentPanel && eventContentPanel->activeSelf();
    // The comparison has to use the old title, since ShowPanelTitle replaces titleShown_ with the
    // caption as it reads now.
    if (panelOpen && eventTitleText && !titleShown_.empty() && eventTitleText->text() == titleShown_)
        ShowPanelTitle();
    if (currentEvent && panelOpen && eventContentText) eventContentText->setText(currentEvent->Hint());
}

// A negative chapter or group means none, while 0 is a valid number. The chapter wins: with
// mainChapter 2 and dialogueGroupId 5 the story jump runs and group 5 is ignored. With both
// negative, only the flag is set.
void eventplace_button::RunEvent(const EventContent& event) {
    if (!event.setFlagKey.empty() && eventManager) {
        eventManager->SetDebugFlag(event.setFlagKey, event.setFlagValue);
        Log::Info("[eventplace_button] 設置旗標: {0} = {1}", event.setFlagKey, event.setFlagValue);
    }
    if (event.mainChapter >= 0) {
        StartRoutine(MainStoryJump(event.mainChapter, event.mainGroup));
    } else if (event.dialogueGroupId >= 0) {
        // A save made while it plays reopens this event's panel beneath the dialogue.
        if (roundManager) roundManager->placeEventPlaying = event.key;
        PlayExtraGroup(event.dialogueGroupId);
    }
}

void eventplace_button::ConfirmEvent() {
    if (!currentEvent) return;
    Log::Info("[eventplace_button] 確認執行事件: {0}", currentEvent->key);
    // RunEvent takes a reference, so it gets a copy that stays valid even if currentEvent is reset
    // or replaced during the run.
    const EventContent event = *currentEvent;
    RunEvent(event);
    if (eventContentPanel) eventContentPanel->SetActive(false);
    // The event's flag may have changed what this place offers, so the indicator and button are
    // brought up to date.
    CheckAvailableEvents();
}

void eventplace_button::CancelEvent() {
    if (eventContentPanel) eventContentPanel->SetActive(false);
    // With no current event, a later ConfirmEvent returns at once.
    currentEvent.reset();
}

// Takes plain numbers by value, so nothing here depends on the event still existing after the fade
// suspends the coroutine.
engine::Routine eventplace_button::MainStoryJump(int chapter, int group) {
    if (eventContentPanel) eventContentPanel->SetActive(false);
    if (roundManager && roundManager->fadeOverlay) {
        // The fade is awaited before the record is written and the scene loaded, so the change
        // happens behind the black overlay. Without an overlay the jump goes ahead at once.
        engine::Routine fade = roundManager->FadeToBlack();
        co_await fade;
    }
    playerdata_* record =
        playerdata_::instance ? playerdata_::instance : engine::FindObjectOfType<playerdata_>();
    // The target is passed on through the player record, so it must be written before LoadScene.
    // Without a record the scene is loaded all the same.
    if (record) {
        record->story_chapter = chapter;
        record->story_group = group;
        Log::Info("[eventplace_button] 主線跳轉 → chapter={0}, group={1}", chapter, group);
    } else {
        Log::Warning("[eventplace_button] 找不到 playerdata_，主線跳轉可能無法定位正確章節");
    }
    engine::SceneManager::LoadScene(mainDialogueSceneName);
}

void eventplace_button::PlayExtraGroup(int group) {
    if (!dialogueSystem) dialogueSystem = engine::FindObjectOfType<dialogue_system>();
    if (!dialogueSystem) return;
    if (roundManager) {
        if (roundManager->eventCanvas) roundManager->eventCanvas->SetActive(false);
        if (roundManager->dialogue_Canvas) roundManager->dialogue_Canvas->SetActive(true);
    }
    Log::Info("[eventplace_button] 切換到對話 Canvas");
    dialogueSystem->LoadExtraContent(group);
    Log::Info("[eventplace_button] 觸發 ExtraContent 對話 Group ID: {0}", group);
    // A group the content lacks never starts; the player keeps the event canvas.
    const bool started = group < static_cast<int>(dialogueSystem->dialogue_list.size()) &&
                         !dialogueSystem->dialogue_list[group].dictionary.empty();
    // The bounds test comes before the indexing: with 10 groups loaded, group 10 fails 10 < 10 and
    // the list is never read.
    if (!started) SwitchToEventCanvas();
}

void eventplace_button::SwitchToEventCanvas() {
    // The cached controller is tried first and the scene is searched only when it is gone. With
    // neither, nothing changes.
    eventmanager_* rounds = staticRoundManager.get();
    if (rounds) {
        Log::Info("[eventplace_button] 切換回事件 Canvas");
    } else if ((rounds = engine::FindObjectOfType<eventmanager_>())) {
        Log::Info("[eventplace_button] 切換回事件 Canvas (通過查找)");
    } else {
        return;
    }
    rounds->ShowEventCanvas();
    rounds->ClosePlaceEventPanel();
    // The round is copied from the record before the timeline and the places are refreshed, as
    // both follow it. Truncating before rounding drops the fraction: 3.75 gives round 3, where
    // rounding alone would give 4.
    if (playerdata_* record = engine::FindObjectOfType<playerdata_>())
        rounds->currentRound = engine::Mathf::RoundToInt(std::trunc(record->eventround));
    rounds->UpdateTimelineUI();
    // A group that ends without {RETURNMAIN} would otherwise leave a timeline round with no
    // controls at all: the free-round interface comes back (it is already up after a place).
    if (!rounds->IsShownUIActive() && !rounds->isTrainingAnimPlaying) rounds->SetShownUIActive(true);
    // The event just played may have set flags: a place it used up goes, one it opened comes, in
    // this round, as after a round step (the setup call actions are applied here too).
    rounds->RefreshAllPlaceEvents();
    rounds->DebugDumpState("eventplace_button.SwitchToEventCanvas");
}
