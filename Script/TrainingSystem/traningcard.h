#pragma once
// One level of one attribute's training: the attribute, the card's title in both languages and
// the inclusive range of the gain. The game's fifteen cards come from a data asset.
#include <string>

#include "Script/exploremanager/EventCardData.h"
#include "platform/io/Json.h"

struct traningcard {
    AttributeType cardtype = AttributeType::體魄;
    std::string cardname_TC;
    std::string cardname_CN;
    int minvalue = 0;
    // Inclusive.
    int maxvalue = 0;
};
JSON_RECORD(traningcard, cardtype, cardname_TC, cardname_CN, minvalue, maxvalue)

// A level description of a card; nothing in the game reads it.
struct cardAttributeEffect {
    AttributeType attributeType = AttributeType::體魄;
    int minvalue = 0;
    int maxvalue = 0;
    std::string levelDescription;
};
