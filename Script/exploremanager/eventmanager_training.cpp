// The round controller's training: slot training with its animation, and event-card training
// from the event card library.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/FlagManager.h"
#include "Script/SettingPanel.h"
#include "Script/exploremanager/EventLibrary.h"
#include "Script/exploremanager/eventmanager_.h"
#include "Script/exploremanager/traningSlot.h"
#include "Script/playerdata_.h"
#include "platform/app/Input.h"
#include "platform/app/Log.h"
#include "platform/app/Random.h"
#include "platform/core/Find.h"
#include "platform/math/Mathf.h"
#include "platform/text/Label.h"
#include "platform/ui/Image.h"

using engine::Log;

namespace {
// The player record's field for one of the five attributes; null for the other types.
float* AttributeField(playerdata_& record, AttributeType type) {
    // The pointer leads into the record itself, so writing through it changes the player's value
    // directly. It is good for as long as the record lives. A new attribute needs a case here, or
    // training it has no effect.
    switch (type) {
        case AttributeType::體魄:
            return &record.體魄;
        case AttributeType::神識:
            return &record.神識;
        case AttributeType::勁道:
            return &record.勁道;
        case AttributeType::氣脈:
            return &record.氣脈;
        case AttributeType::悟性:
            return &record.悟性;
        default:
            return nullptr;
    }
}

// Drops the fraction, so 12.9 shows as 12. RoundToInt then merely converts a value that is already
// whole.
int Truncated(float value) { return engine::Mathf::RoundToInt(std::trunc(value)); }

// Any key, mouse button or new touch this frame.
bool AnyPress() {
    if (engine::Input::anyKeyDown()) return true;
    for (int b = 0; b < 3; ++b)
        if (engine::Input::GetMouseButtonDown(b)) return true;
    // Touches count in the frame they begin, so a finger still resting on the screen from before
    // is not a press.
    for (int t = 0; t < engine::Input::touchCount(); ++t)
        if (engine::Input::GetTouch(t).phase == engine::TouchPhase::Began) return true;
    return false;
}
}  // namespace

float eventmanager_::GetAttributeValue(AttributeType type) const {
    // Being const, this reads the cached reference and does not search for the record as Record()
    // does. A missing record and a type without a field both read as 0.
    playerdata_* record = pdata.get();
    if (!record) return 0;
    float* field = AttributeField(*record, type);
    return field ? *field : 0.0f;
}

void eventmanager_::ApplyTrainingValue(AttributeType type, int value) {
    playerdata_* record = Record();
    if (!record) return;
    // A type outside the five is skipped silently. The sum is stored as it comes, with no limit
    // applied here.
    if (float* field = AttributeField(*record, type)) *field += static_cast<float>(value);
}

std::string eventmanager_::GetAttributeName(AttributeType type) {
    // The language is read at each call, so a name fetched after a language change is in the new
    // one. 悟性 is written the same way in both scripts.
    const bool tc = SettingPanel::IsTraditional();
    switch (type) {
        case AttributeType::體魄:
            return tc ? "體魄" : "体魄";
        case AttributeType::神識:
            return tc ? "神識" : "神识";
        case AttributeType::勁道:
            return tc ? "勁道" : "劲道";
        case AttributeType::氣脈:
            return tc ? "氣脈" : "气脉";
        case AttributeType::悟性:
            return "悟性";
        default:
            return AttributeTypeName(type);
    }
}

const eventmanager_::SpriteList& eventmanager_::GetAttributeSprites(AttributeType type) const {
    // The function returns a reference, so the empty list has to be static: a local one would be
    // gone before the caller could read it.
    static const SpriteList kNone;
    switch (type) {
        case AttributeType::體魄:
            return 體魄sprite;
        case AttributeType::神識:
            return 神識sprite;
        case AttributeType::勁道:
            return 勁道sprite;
        case AttributeType::氣脈:
            return 氣脈sprite;
        case AttributeType::悟性:
            return 悟性sprite;
        default:
            return kNone;
    }
}

// ---------------------------------------------------------------------------------------------
// Slot training
// ---------------------------------------------------------------------------------------------

void eventmanager_::ExecuteTrainingCard(traningSlot* clickedSlot) {
    // Slot training uses up the round and not an action point. Clicks during an animation are
    // ignored, since a second one would add another gain and, once dismissed, another round step.
    if (!clickedSlot || !clickedSlot->currentCard || isTrainingAnimPlaying) return;
    const traningcard card = *clickedSlot->currentCard;
    // The upper bound of Range is exclusive, hence the 1 added: a card of 3 to 7 calls Range(3, 8)
    // and can give 7. INT_MAX is passed unchanged because adding 1 would overflow a signed int.
    const int upper = card.maxvalue == INT_MAX ? card.maxvalue : card.maxvalue + 1;
    const int gain = engine::Random::Range(card.minvalue, upper);
    // Record() comes before the old value is read because it refills the cached reference that
    // GetAttributeValue depends on.
    playerdata_* record = Record();
    const float oldValue = GetAttributeValue(card.cardtype);
    if (record) {
        ApplyTrainingValue(card.cardtype, gain);
        Log::Info("[EventManager] {0} +{1}", AttributeTypeName(card.cardtype), gain);
    }
    const float newValue = GetAttributeValue(card.cardtype);
    // The value is already stored; the animation just tells it. With 10.6 and a gain of 3 the
    // record holds 13.6 and the panel shows 10 > 13(+3).
    StartRoutine(PlayTrainingAnimation(GetAttributeSprites(card.cardtype), GetAttributeName(card.cardtype),
                                       Truncated(oldValue), Truncated(newValue), gain));
}

// The round moves on after the player has dismissed the result, and isTrainingAnimPlaying is
// already false by then. The arguments are taken by value because the routine runs on after its
// caller has returned.
engine::Routine eventmanager_::PlayTrainingAnimation(SpriteList sprites, std::string attrName, int oldVal,
                                                     int newVal, int addVal) {
    {
        engine::Routine shown =
            AnimateGains(std::move(sprites), {TrainingGain{attrName, oldVal, newVal, addVal}});
        co_await shown;
    }
    MoveToNextTime();
}

engine::Routine eventmanager_::ShowEventCardGains(SpriteList sprites, std::vector<TrainingGain> gains,
                                                  int dialogueGroup) {
    {
        engine::Routine shown = AnimateGains(std::move(sprites), std::move(gains));
        co_await shown;
    }
    // Waiting for the dismissal keeps the dialogue canvas from coming up over gains still being
    // read. A group of 0 or less means the card has no dialogue.
    if (dialogueGroup >= 1) TriggerDialogue(dialogueGroup);
}

engine::Routine eventmanager_::AnimateGains(SpriteList sprites, std::vector<TrainingGain> gains) {
    // The player has chosen what to do: a place picked before is no longer pending.
    ClearRoundSelections();
    // Stays true from before the first wait until the dismissal. It blocks further slot training
    // and keeps an event card from starting a second animation on the same panel.
    isTrainingAnimPlaying = true;
    if (traninganimationPanel) traninganimationPanel->SetActive(true);
    // The sprite loop has no end of its own, so its handle is kept in frameLoop_ for stopping it
    // later. It gets its own copy of the list.
    if (!sprites.empty() && traninganimationimage) frameLoop_ = StartRoutine(AnimateSpriteLoop(sprites));
    const bool tc = SettingPanel::IsTraditional();
    const std::string training = tc ? "訓練中" : "训练中";
    const std::string success = tc ? "訓練成功！" : "训练成功！";
    auto show = [this](const std::string& text) {
        if (traninganimationUGUI) traninganimationUGUI->setText(text);
    };
    // Three steps of 0.5 seconds, then three of 0.4, make about 2.7 seconds before the full result
    // appears.
    for (const char* dots : {".", "..", "..."}) {
        show(training + dots);
        co_await engine::WaitSeconds{0.5f};
    }
    show(success);
    co_await engine::WaitSeconds{0.4f};
    // An empty list is replaced by a blank gain, as front() on an empty vector is undefined.
    const TrainingGain first = gains.empty() ? TrainingGain{} : gains.front();
    show(fmt::format("{0}\n{1} {2}", success, first.name, first.oldVal));
    co_await engine::WaitSeconds{0.4f};
    show(fmt::format("{0}\n{1} {2} >", success, first.name, first.oldVal));
    co_await engine::WaitSeconds{0.4f};
    // The picture stays on the last sprite shown while the result is read. Clearing the handle
    // leaves nothing old to stop next time.
    StopRoutine(frameLoop_);
    frameLoop_ = {};
    std::string result = success;
    // Each gain adds its own line, such as "體魄 10 > 13(+3)！", in the order the gains were applied.
    for (const TrainingGain& gain : gains)
        result += fmt::format("\n{0} {1} > {2}(+{3})！", gain.name, gain.oldVal, gain.newVal, gain.addVal);
    show(result);
    UpdateAttributeUI();
    auto pressed = [] { return AnyPress(); };
    // The wait begins after the result is up, so a press during the build-up does not skip it.
    co_await engine::WaitUntil(pressed);
    if (traninganimationPanel) traninganimationPanel->SetActive(false);
    isTrainingAnimPlaying = false;
}

engine::Routine eventmanager_::AnimateSpriteLoop(SpriteList sprites) {
    std::size_t index = 0;
    while (true) {
        // With three sprites the index runs 0, 1, 2, 0, changing every 0.3 seconds. The empty test
        // also protects the remainder from a division by zero. The image is tested on each pass
        // because it may go away while the loop runs.
        if (traninganimationimage && !sprites.empty()) {
            traninganimationimage->sprite = sprites[index];
            index = (index + 1) % sprites.size();
        }
        co_await engine::WaitSeconds{0.3f};
    }
}

// ---------------------------------------------------------------------------------------------
// Event-card training
// ---------------------------------------------------------------------------------------------

void eventmanager_::Training(const std::string& trainingEventId) {
    if (!eventLibrary) return;
    EventLibrary::CardRef card = eventLibrary->GetEventById(trainingEventId);
    // An unknown id ends here, before an action point is spent.
    if (!card) {
        Log::Warning("[EventManager] 找不到事件 ID: {0}", trainingEventId);
        return;
    }
    ExecuteTraining(*card);
}

void eventmanager_::ExecuteTraining(const EventCardData& eventData, traningSlot* clickedSlot) {
    // Event-card training costs one action point and leaves the round where it is. The point is
    // taken before the effects are looked at, so a card without effects costs the same.
    if (actionPoints <= 0) {
        Log::Info("[EventManager] 行動點不足！當前: {0}", actionPoints);
        ShowInsufficientStaminaMessage();
        return;
    }
    Log::Info("[EventManager] 執行訓練: {0}", eventData.eventName);
    --actionPoints;
    UpdateStaminaUI();
    // The gains are shown as slot training shows its gain; the card's dialogue follows.
    std::vector<TrainingGain> gains;
    const SpriteList* frames = nullptr;
    // Effects are applied one after another, with the value read before and after each. Two
    // effects on one attribute therefore give two linked lines, such as 10 > 16 and 16 > 23.
    for (const AttributeEffect& effect : eventData.effects) {
        const float before = GetAttributeValue(effect.attributeType);
        ApplyAttributeEffect(effect);
        playerdata_* record = Record();
        // A type without a field in the record gets no line in the animation. The sprites come
        // from the first effect that does, so frames is set whenever gains is not empty; the call
        // below relies on this when it dereferences frames.
        if (!record || !AttributeField(*record, effect.attributeType)) continue;
        const int oldVal = Truncated(before);
        const int newVal = Truncated(GetAttributeValue(effect.attributeType));
        gains.push_back({GetAttributeName(effect.attributeType), oldVal, newVal, newVal - oldVal});
        if (!frames) frames = &GetAttributeSprites(effect.attributeType);
    }
    UpdateAttributeUI();
    if (!eventData.setFlagName.empty()) SetFlag(eventData.setFlagName, eventData.setFlagValue);
    const int group = eventData.triggerDialogueGroupId;
    // Exactly one path starts the dialogue: the animation does so after its dismissal, or it
    // starts at once when there is nothing to show, no panel, or an animation already running.
    if (!gains.empty() && traninganimationPanel && !isTrainingAnimPlaying)
        StartRoutine(ShowEventCardGains(*frames, std::move(gains), group));
    else if (group >= 1)
        TriggerDialogue(group);
    // The used slot is hidden first, so the refresh that follows passes over it.
    if (clickedSlot) clickedSlot->gameObject()->SetActive(false);
    UpdateAllSlotsInteractable();
    if (actionPoints <= 0) OnStaminaDepleted();
}

void eventmanager_::ApplyEventEffects(const EventCardData& eventData) {
    // Changes attributes alone: no action point, flag, dialogue or label is touched here.
    for (const AttributeEffect& effect : eventData.effects) ApplyAttributeEffect(effect);
}

void eventmanager_::ApplyAttributeEffect(const AttributeEffect& effect) {
    playerdata_* record = Record();
    if (!record) return;
    // The strength of an effect is the number of '+' signs in its description. Each sign draws 5
    // to 8, so "++" gives between 10 and 16, and a text without the sign gives 0. The sum is kept
    // in 64 bits and capped at INT_MAX before it is narrowed.
    const auto count = std::count(effect.levelDescription.begin(), effect.levelDescription.end(), '+');
    std::int64_t gain = 0;
    for (std::int64_t i = 0; i < count; ++i) gain += engine::Random::Range(5, 9);
    const int total = static_cast<int>(std::min<std::int64_t>(gain, INT_MAX));
    float* field = AttributeField(*record, effect.attributeType);
    if (!field) {
        Log::Info("[EventManager] 未處理的屬性類型: {0}", AttributeTypeName(effect.attributeType));
        return;
    }
    *field += static_cast<float>(total);
    Log::Info("[EventManager] {0} +{1} (共 {2} 個+)", AttributeTypeName(effect.attributeType), total, count);
}

void eventmanager_::SetFlag(const std::string& flagName, int flagValue) {
    Log::Info("[EventManager] 設置旗標: {0} = {1}", flagName, flagValue);
    // Without a flag manager the flag is logged but not stored.
    if (FlagManager* flags = FlagManager::instance) flags->SetFlag(flagName, flagValue);
}

void eventmanager_::TriggerDialogue(int groupId) {
    Log::Info("[EventManager] 觸發對話 Group ID: {0}", groupId);
    dialogue_system* story = engine::FindObjectOfType<dialogue_system>();
    if (!story) return;
    // Played where the player sees it, as a place's group is, from the extra content in the
    // language of now; its end gives the free round back (the static return of the places).
    SetCanvases(true);
    placeEventPlaying.clear();
    story->LoadExtraContent(groupId);
    // As in the round check, the loaded list tells whether the group has lines; if not, the event
    // canvas comes back. The test has no lower bound, so groupId must not be negative; both
    // callers here pass 1 or more.
    const bool started = groupId < static_cast<int>(story->dialogue_list.size()) &&
                         !story->dialogue_list[groupId].dictionary.empty();
    if (!started) SetCanvases(false);
}

void eventmanager_::UpdateAllSlotsInteractable() {
    // Empty references and hidden slots are skipped, so a slot already used is not refreshed.
    for (const auto& slot : traningslot)
        if (slot && slot->gameObject()->activeSelf()) slot->UpdateAffordableState();
}

void eventmanager_::OnStaminaDepleted() { Log::Info("[EventManager] 行動點耗盡，需要休息"); }

void eventmanager_::ShowInsufficientStaminaMessage() { Log::Info("[EventManager] 顯示行動點不足訊息"); }
