#pragma once
// A training slot of the exploration scene, one per attribute: shows the level card chosen by
// its story flag (初級, 中級, 高級), previews on a tap and trains once the scene's confirm
// button is pressed.
#include <memory>
#include <string>
#include <vector>

#include "Script/TrainingSystem/traningcard.h"
#include "Script/exploremanager/EventCardData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class Button;
class Label;
}  // namespace engine

class SettingPanel;
class eventmanager_;

class traningSlot : public engine::Behaviour {
public:
    engine::Ref<engine::Label> training_title_UGUI;
    engine::Ref<engine::Label> training_cost_UGUI;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Label> tranning_description_UGUI;
    engine::Ref<engine::Label> tranning_description_plus_UGUI;
    // Shown by the older card display; no longer fed.
    std::shared_ptr<const EventCardData> eventData;
    // 初級, 中級, 高級 in that order.
    std::vector<std::shared_ptr<const traningcard>> trainingLevels;
    // The story flag holding the slot's level.
    std::string flagName;
    std::shared_ptr<const traningcard> currentCard;
    engine::Ref<engine::Button> slotButton;
    // Plays "show" and "close".
    engine::Ref<engine::Animator> anim;
    engine::Ref<eventmanager_> emag;
    // The scene's settings panel, found at start; nothing reads it yet.
    engine::Ref<SettingPanel> savem;

    void BindTrainingData();
    void TapToPreview();
    void HideDetails();
    void clickthis();
    void UpdateAffordableState();
    void BindEventData(std::shared_ptr<const EventCardData> data);
    void set_data(const std::string& title, const std::string& cost, const std::string& traningdes,
                  const std::string& trainingplus);
    std::string GetEventId() const { return eventData ? eventData->eventId : ""; }
    bool HasTrainingData() const { return currentCard != nullptr; }

protected:
    void Awake() override;
    void Start() override;
    // A language change shows in the title at once.
    void LateUpdate() override;

private:
    void ShowTitle();
    void PlayState(const char* state);
};
