/*
 * Fills a slot's labels from one of its level cards and carries a tap through to the training run.
 * BindTrainingData picks currentCard by the value of the slot's flag. A tap reaches TapToPreview,
 * which registers the slot with the confirm controller; on confirmation the controller calls
 * HideDetails and then clickthis, which hands the slot to the event manager. Cards from
 * BindEventData only feed the labels and do not change what is trained.
 */
#include "Script/exploremanager/traningSlot.h"

#include <algorithm>

#include <fmt/format.h>

#include "Script/FlagManager.h"
#include "Script/SettingPanel.h"
#include "Script/exploremanager/eventmanager_.h"
#include "Script/mobile/TrainingConfirmController.h"
#include "platform/app/Log.h"
#include "platform/core/Find.h"
#include "platform/render/Animator.h"
#include "platform/text/Label.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using engine::Log;

namespace {
void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label) label->setText(text);
}
}  // namespace

void traningSlot::Awake() {
    if (!slotButton) slotButton = gameObject()->GetComponent<engine::Button>();
    if (!anim) anim = gameObject()->GetComponent<engine::Animator>();
}

void traningSlot::Start() {
    if (!emag) emag = engine::FindObjectOfType<eventmanager_>();
    if (!savem) savem = engine::FindObjectOfType<SettingPanel>(true);
}

// Once a card is bound, a title written by BindEventData or set_data lasts only until the next
// LateUpdate; the other labels keep their text.
void traningSlot::LateUpdate() {
    if (currentCard) ShowTitle();
}

void traningSlot::ShowTitle() {
    SetText(training_title_UGUI,
            SettingPanel::CurrentLanguage() == "tc" ? currentCard->cardname_TC : currentCard->cardname_CN);
}

void traningSlot::BindTrainingData() {
    if (trainingLevels.empty()) return;
    // Without a flag manager or a flag name the slot stays at its first level.
    int level = 0;
    if (FlagManager* flags = FlagManager::instance; flags && !flagName.empty())
        level = flags->GetFlag(flagName);
    // Keeps the index inside the list: with three cards a flag of 5 gives 2 and a flag of -1 gives
    // 0. The empty check above must come first, since an upper bound of -1 would break
    // std::clamp's precondition.
    level = std::clamp(level, 0, static_cast<int>(trainingLevels.size()) - 1);
    currentCard = trainingLevels[level];
    // A null entry leaves the old label text in place and makes clickthis do nothing.
    if (!currentCard) return;
    ShowTitle();
    SetText(training_cost_UGUI, "");
    SetText(tranning_description_UGUI, fmt::format("{0} 訓練", AttributeTypeName(currentCard->cardtype)));
    // A card with minvalue 3 and maxvalue 5 reads "+3~5".
    SetText(tranning_description_plus_UGUI,
            fmt::format("+{0}~{1}", currentCard->minvalue, currentCard->maxvalue));
    UpdateAffordableState();
}

// Makes the button clickable and the image white without comparing any cost.
void traningSlot::UpdateAffordableState() {
    if (slotButton) slotButton->setInteractable(true);
    if (auto* image = gameObject()->GetComponent<engine::Image>()) image->color = engine::Color::white();
}

void traningSlot::PlayState(const char* state) {
    if (anim && anim->HasState(state)) anim->Play(state);
}

// Selecting makes the controller close the details of a different slot chosen before. Without a
// controller the preview still opens, but no confirmation can follow from here.
void traningSlot::TapToPreview() {
    PlayState("show");
    if (panel) panel->SetActive(true);
    if (TrainingConfirmController* confirm = TrainingConfirmController::instance)
        confirm->Select(this);
    else
        Log::Warning("[traningSlot] 場景中找不到 TrainingConfirmController");
}

void traningSlot::HideDetails() {
    PlayState("close");
    if (panel) panel->SetActive(false);
}

void traningSlot::clickthis() {
    // Repeats the lookup of Start in case no manager was found then.
    if (!emag) emag = engine::FindObjectOfType<eventmanager_>();
    if (emag && currentCard) emag->ExecuteTrainingCard(this);
}

void traningSlot::BindEventData(std::shared_ptr<const EventCardData> data) {
    eventData = std::move(data);
    if (eventData) {
        SetText(training_title_UGUI, eventData->eventName);
        SetText(training_cost_UGUI, eventData->GetCostDescription());
        SetText(tranning_description_UGUI, eventData->description);
        SetText(tranning_description_plus_UGUI, eventData->GetEffectsDescription());
    }
    UpdateAffordableState();
}

void traningSlot::set_data(const std::string& title, const std::string& cost, const std::string& traningdes,
                           const std::string& trainingplus) {
    SetText(training_title_UGUI, title);
    SetText(training_cost_UGUI, cost);
    SetText(tranning_description_UGUI, traningdes);
    SetText(tranning_description_plus_UGUI, trainingplus);
}
