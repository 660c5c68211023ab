#pragma once
// A place button of the exploration scene: a tap previews the place's first available event
// (its hint) and selects the place; confirming sets the event's flag and either jumps into the
// main story or plays a group of extra content on the scene's dialogue canvas. Its static
// return brings the event canvas back when an extra-content group ends.
#include <optional>
#include <string>
#include <vector>

#include "Script/exploremanager/EventContent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

class EventManager;
class dialogue_system;
class eventmanager_;

class eventplace_button : public engine::Behaviour {
public:
    std::string placeName;
    engine::Ref<engine::Button> placeButton;
    engine::Ref<engine::GameObject> eventIndicator;
    engine::Ref<engine::GameObject> eventContentPanel;
    engine::Ref<engine::Label> eventTitleText;
    engine::Ref<engine::Label> eventContentText;
    engine::Ref<EventManager> eventManager;
    engine::Ref<eventmanager_> roundManager;
    engine::Ref<dialogue_system> dialogueSystem;
    std::string mainDialogueSceneName = "dialogueScene";
    // The round controller of the static return; checked for being alive before use.
    static engine::Ref<eventmanager_> staticRoundManager;
    std::vector<EventContent> availableEvents;
    std::optional<EventContent> currentEvent;
    // The button's caption: the place's name as the player reads it, in the interface language.
    engine::Ref<engine::Label> placeNameText;

    void TapToPreview();
    void clickme();
    void ConfirmEvent();
    void CancelEvent();
    void CheckAvailableEvents();
    void HideHint();
    int GetAvailableEventCount() const { return static_cast<int>(availableEvents.size()); }
    std::vector<EventContent> GetAvailableEvents() const { return availableEvents; }
    static void SwitchToEventCanvas();
    // The event panel open on the event: the name on the button as title, its hint as text.
    void ShowEventPanel(const EventContent& event);
    // Shows the selected hint and the open panel's title and text in the interface language now.
    void ShowLanguage();
    // The name on the button (the place name when it has no caption): the panel's title.
    std::string ShownName() const;

protected:
    void Start() override;

private:
    void ShowNoEventPanel();
    void ShowPanelTitle();
    // Sets the event's flag and plays it: a main-story jump or an extra-content group.
    void RunEvent(const EventContent& event);
    engine::Routine MainStoryJump(int chapter, int group);
    void PlayExtraGroup(int group);
    bool FindManagers();

    // The title this place last gave the panel, which all places share: while the panel still
    // shows it, the panel is this place's.
    std::string titleShown_;
};
