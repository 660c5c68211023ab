/*
 * Deals states to the cards and training events to the slots when the scene starts, and keeps the
 * place buttons and the round label in step with the round controller. Awake() fills in the
 * references that Start() relies on; after that Update() watches currentRound and hands a change
 * to OnRoundChanged(). A click on a dealt slot passes through OnTrainingEventClicked() to
 * ExecuteEvent(), which ends by dealing a new set. Flags are kept by the EventManager and the
 * round by eventmanager_, so queries here fall back to 0 or an empty list when those are missing.
 */
#include "Script/exploremanager/exploremanager.h"

#include <fmt/format.h>

#include "Script/exploremanager/EventManager.h"
#include "Script/exploremanager/card_.h"
#include "Script/exploremanager/eventmanager_.h"
#include "Script/exploremanager/eventplace_button.h"
#include "Script/exploremanager/traningSlot.h"
#include "platform/app/Log.h"
#include "platform/app/Random.h"
#include "platform/core/Find.h"
#include "platform/core/Transform.h"
#include "platform/text/Label.h"
#include "platform/ui/Button.h"

using engine::Log;

void exploremanager::Awake() {
    if (!roundManager) roundManager = engine::FindObjectOfType<eventmanager_>();
    if (!eventManager) eventManager = engine::FindObjectOfType<EventManager>();
    // A list filled in the scene is taken as it is; the search runs only when it is empty, so a
    // partly filled list is not completed.
    if (placeButtons.empty())
        for (eventplace_button* button : engine::FindObjectsOfType<eventplace_button>())
            placeButtons.push_back(button);
}

void exploremanager::Start() {
    allcard.clear();
    // The list is rebuilt before randomizecard(), which works on allcard alone. A card created
    // later gets no state until it is added there.
    for (card_* card : engine::FindObjectsOfType<card_>()) allcard.push_back(card);
    randomizecard();
    if (eventLibrary) GenerateTrainingEvents();
    RefreshAllPlaceButtons();
    UpdateRoundDisplay();
}

// The round is polled, not announced. A jump from round 2 to 5 between two frames therefore gives
// one OnRoundChanged(5), with no calls for 3 and 4.
void exploremanager::Update() {
    if (!roundManager || roundManager->currentRound == lastCheckedRound) return;
    OnRoundChanged(roundManager->currentRound);
    lastCheckedRound = roundManager->currentRound;
}

void exploremanager::OnRoundChanged(int newRound) {
    Log::Info("[ExploreManager] 回合變化: {0}", newRound);
    RefreshAllPlaceButtons();
    UpdateRoundDisplay();
}

void exploremanager::RefreshAllPlaceButtons() {
    if (placeButtons.empty()) return;
    // Destroyed buttons are skipped but stay in the list, so the number logged below can be higher
    // than the number refreshed.
    for (const auto& button : placeButtons)
        if (button) button->CheckAvailableEvents();
    Log::Info("[ExploreManager] 已刷新 {0} 個地點按鈕", placeButtons.size());
}

void exploremanager::UpdateRoundDisplay() {
    if (currentRoundText && roundManager)
        currentRoundText->setText(fmt::format("回合: {0}", roundManager->currentRound));
}

void exploremanager::randomizecard() {
    for (const auto& card : allcard) {
        if (!card) continue;
        // The state is assigned first, so setCard() runs with the new value in place.
        card->state_ = static_cast<cardstate>(engine::Random::Range(1, 6));
        card->setCard();
    }
}

void exploremanager::GenerateTrainingEvents() {
    if (!eventLibrary) return;
    if (trainingSlotContainer) {
        // Walking forward relies on engine::Destroy leaving the child list unchanged during the
        // loop. If children vanished at once, indices would shift: of three slots the first and
        // third would go and the middle one would stay.
        for (int i = 0; i < trainingSlotContainer->childCount(); ++i)
            engine::Destroy(trainingSlotContainer->GetChild(i)->gameObject());
    }
    // A negative count in the scene deals nothing rather than reaching the library.
    currentTrainingEvents =
        eventLibrary->GetRandomEvents(std::max(trainingEventCount, 0), EventCardType::Training);
    // The events are drawn before this check, so currentTrainingEvents is filled even when there
    // is nowhere to show them.
    if (!trainingSlotContainer || !trainingSlotPrefab.valid()) return;
    for (const EventLibrary::CardRef& card : currentTrainingEvents) CreateTrainingSlot(card);
}

void exploremanager::CreateTrainingSlot(EventLibrary::CardRef eventData) {
    engine::GameObject* copy = trainingSlotPrefab.Instantiate(trainingSlotContainer.get());
    if (!copy) return;
    traningSlot* slot = copy->GetComponent<traningSlot>();
    if (!slot) return;
    slot->set_data(eventData->eventName, eventData->GetCostDescription(), eventData->description,
                   eventData->GetEffectsDescription());
    auto* button = copy->GetComponent<engine::Button>();
    if (!button) return;
    // The listener keeps its own CardRef, so it does not depend on currentTrainingEvents, which
    // the next deal replaces. It also holds a plain `this`, so the slot must not be clicked after
    // this manager is gone.
    button->onClick.AddListener([this, eventData] { OnTrainingEventClicked(eventData); });
}

void exploremanager::RefreshAllEvents() {
    GenerateTrainingEvents();
    randomizecard();
}

// Taking the reference by value keeps it usable to the end of the call, although ExecuteEvent()
// replaces the list it was dealt from.
void exploremanager::OnTrainingEventClicked(EventLibrary::CardRef eventData) {
    if (!eventData) return;
    selectedEvent = eventData;
    ExecuteEvent(*eventData);
}

void exploremanager::ExecuteEvent(const EventCardData& eventData) {
    Log::Info("[ExploreManager] 執行事件: {0}", eventData.eventName);
    ApplyEventCosts(eventData);
    ApplyEventEffects(eventData);
    if (!eventData.setFlagName.empty()) SetFlag(eventData.setFlagName, eventData.setFlagValue);
    // Here 0 means no dialogue, unlike the place buttons, where group 0 can be played.
    if (eventData.triggerDialogueGroupId > 0) TriggerDialogue(eventData.triggerDialogueGroupId);
    // Comes last because it removes the current slots, among them the one whose click led here.
    GenerateTrainingEvents();
}

void exploremanager::ApplyEventCosts(const EventCardData& eventData) {
    Log::Info("[ExploreManager] 消耗: 體力-{0}, 內力-{1}, 金錢-{2}", eventData.staminaCost, eventData.mpCost,
              eventData.moneyCost);
}

void exploremanager::ApplyEventEffects(const EventCardData& eventData) {
    for (const AttributeEffect& effect : eventData.effects) ApplyAttributeEffect(effect);
}

void exploremanager::ApplyAttributeEffect(const AttributeEffect& effect) {
    // The plus sign is added by hand, since a negative number brings its own: 5 prints as +5, 0 as
    // +0 and -3 as -3.
    Log::Info("[ExploreManager] 屬性變化: {0} {1}{2}", AttributeTypeName(effect.attributeType),
              effect.minvalue >= 0 ? "+" : "", effect.minvalue);
}

void exploremanager::TriggerDialogue(int groupId) {
    Log::Info("[ExploreManager] 觸發對話 Group ID: {0}", groupId);
}

// The buttons are refreshed after the flag is set, because the events a place offers can depend on
// it; the other way round they would show the old state until the next refresh.
void exploremanager::SetFlag(const std::string& flagKey, int flagValue) {
    if (!eventManager) return;
    eventManager->SetDebugFlag(flagKey, flagValue);
    Log::Info("[ExploreManager] 設置旗標: {0} = {1}", flagKey, flagValue);
    RefreshAllPlaceButtons();
}

// Without a manager the answer is 0, which a caller cannot tell from a flag that holds 0.
// GetCurrentRound() has the same ambiguity with round 0.
int exploremanager::GetFlagValue(const std::string& flagKey) const {
    return eventManager ? eventManager->GetFlagValue(flagKey) : 0;
}

int exploremanager::GetCurrentRound() const { return roundManager ? roundManager->currentRound : 0; }

// Asks the EventManager directly instead of reading a button's stored list, so the answer fits the
// current flags and round even if no button has been refreshed.
std::vector<EventContent> exploremanager::GetAvailableEventsForPlace(const std::string& placeName) const {
    if (!eventManager || !roundManager) return {};
    return eventManager->GetAvailableEvents(placeName, roundManager->currentRound);
}

EventLibrary::CardRef exploremanager::GetEventById(const std::string& eventId) const {
    return eventLibrary ? eventLibrary->GetEventById(eventId) : nullptr;
}

void exploremanager::ShowEventDetail(const EventCardData& eventData) {
    if (eventDetailPanel) eventDetailPanel->SetActive(true);
    if (eventNameText) eventNameText->setText(eventData.eventName);
    if (eventCostText) eventCostText->setText(eventData.GetCostDescription());
    if (eventEffectsText) eventEffectsText->setText(eventData.GetEffectsDescription());
    if (descriptionUGUI) descriptionUGUI->setText(eventData.description);
}

void exploremanager::HideEventDetail() {
    if (eventDetailPanel) eventDetailPanel->SetActive(false);
    // This label is shared with ShowMessage(), so it is emptied separately from hiding the panel.
    // The name, cost and effects keep their text until the next ShowEventDetail().
    if (descriptionUGUI) descriptionUGUI->setText("");
}

// Writes to the label that also holds an event's description, so a message replaces the
// description while the detail panel is open.
void exploremanager::ShowMessage(const std::string& message) {
    Log::Info("[ExploreManager] {0}", message);
    if (descriptionUGUI) descriptionUGUI->setText(message);
}
