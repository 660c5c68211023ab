#pragma once
// The older explore manager kept beside the round controller: shows the round as text,
// refreshes the place buttons when the round changes or a flag is set, deals random faces to
// the explore cards and deals a row of random Training event cards into slot copies. Using a
// card of the row only logs, sets its flag and deals again.
#include <memory>
#include <string>
#include <vector>

#include "Script/exploremanager/EventContent.h"
#include "Script/exploremanager/EventLibrary.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace engine {
class Label;
class Transform;
}  // namespace engine

class EventManager;
class card_;
class eventmanager_;
class eventplace_button;

class exploremanager : public engine::Behaviour {
public:
    // === 事件資料庫 ===
    std::shared_ptr<EventLibrary> eventLibrary;
    engine::Ref<eventmanager_> roundManager;
    engine::Ref<EventManager> eventManager;
    std::vector<engine::Ref<eventplace_button>> placeButtons;
    engine::Ref<engine::Label> descriptionUGUI;
    engine::Ref<engine::GameObject> eventDetailPanel;
    engine::Ref<engine::Label> eventNameText;
    engine::Ref<engine::Label> eventCostText;
    engine::Ref<engine::Label> eventEffectsText;
    engine::Ref<engine::Label> currentRoundText;
    engine::Ref<engine::Transform> trainingSlotContainer;
    engine::Template trainingSlotPrefab;
    int trainingEventCount = 3;
    std::vector<engine::Ref<card_>> allcard;
    // === 舊版相容 (將逐步移除) ===
    std::vector<EventLibrary::CardRef> currentTrainingEvents;
    EventLibrary::CardRef selectedEvent;
    int lastCheckedRound = -1;

    void RefreshAllPlaceButtons();
    void GenerateTrainingEvents();
    void RefreshAllEvents();
    void OnTrainingEventClicked(EventLibrary::CardRef eventData);
    void ExecuteEvent(const EventCardData& eventData);
    void SetFlag(const std::string& flagKey, int flagValue);
    int GetFlagValue(const std::string& flagKey) const;
    int GetCurrentRound() const;
    std::vector<EventContent> GetAvailableEventsForPlace(const std::string& placeName) const;
    EventLibrary::CardRef GetEventById(const std::string& eventId) const;
    std::vector<EventLibrary::CardRef> GetCurrentTrainingEvents() const { return currentTrainingEvents; }
    bool CanAffordEvent(const EventCardData*) const { return true; }
    void ShowEventDetail(const EventCardData& eventData);
    void HideEventDetail();
    void showdescription(int) {}

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnRoundChanged(int newRound);
    void UpdateRoundDisplay();
    void randomizecard();
    void CreateTrainingSlot(EventLibrary::CardRef eventData);
    void ApplyEventCosts(const EventCardData& eventData);
    void ApplyEventEffects(const EventCardData& eventData);
    void ApplyAttributeEffect(const AttributeEffect& effect);
    void TriggerDialogue(int groupId);
    void ShowMessage(const std::string& message);
};
