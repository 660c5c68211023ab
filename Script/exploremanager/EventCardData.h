#pragma once
// An event card: one exploration activity with its kind, rarity, costs, attribute effects, a
// flag to set and a dialogue group to start. Read from the event card library's data asset.
#include <string>
#include <vector>

#include "platform/app/EnumNames.h"
#include "platform/io/Json.h"

// Kind of card.
enum class EventCardType {
    Training = 0,
    Adventure = 1,
    Rest = 2,
    NormalEvent = 3,
    SpecialEvent = 4,
    RandomEvent = 5
};
ENGINE_ENUM_NAMES(EventCardType, Training, Adventure, Rest, NormalEvent, SpecialEvent, RandomEvent)

// The player's five attributes first, then the card costs; texts show the member names.
enum class AttributeType {
    體魄 = 0,
    神識 = 1,
    勁道 = 2,
    氣脈 = 3,
    悟性 = 4,
    體力 = 5,
    內力 = 6,
    金錢 = 7,
    聲望 = 8
};
ENGINE_ENUM_NAMES(AttributeType, 體魄, 神識, 勁道, 氣脈, 悟性, 體力, 內力, 金錢, 聲望)

// The member name of a type, or its number for a value outside the enumeration.
std::string AttributeTypeName(AttributeType type);

// One effect of a card. Each '+' of levelDescription is one random step of event-card training.
struct AttributeEffect {
    AttributeType attributeType = AttributeType::體魄;
    int minvalue = 0;
    int maxvalue = 0;
    std::string levelDescription;
};
JSON_RECORD(AttributeEffect, attributeType, minvalue, maxvalue, levelDescription)

struct EventCardData {
    std::string eventId;
    std::string eventName;
    EventCardType eventType = EventCardType::Training;
    // 1 to 10, higher is rarer.
    int rarity = 1;
    int staminaCost = 0;
    int mpCost = 0;
    int moneyCost = 0;
    std::string description;
    // Resource path of the picture ("" none).
    std::string eventSprite;
    std::vector<AttributeEffect> effects;
    // Not read by the game.
    std::string requiredFlag;
    int requiredFlagValue = 0;
    // Below 1: none.
    int triggerDialogueGroupId = 0;
    std::string setFlagName;
    int setFlagValue = 0;

    // "[體力-1, 內力-3]", "" without costs.
    std::string GetCostDescription() const;
    // One "<n>.<attribute><plus signs>" line per effect.
    std::string GetEffectsDescription() const;
    bool IsValid() const { return !eventId.empty() && !eventName.empty(); }
};
JSON_RECORD(EventCardData, eventId, eventName, eventType, rarity, staminaCost, mpCost, moneyCost, description,
            eventSprite, effects, requiredFlag, requiredFlagValue, triggerDialogueGroupId, setFlagName,
            setFlagValue)
