/*
 * Builds text from a card's numbers: costs as one bracketed list and effects as lines numbered
 * from 1, with attribute names looked up from the enum.
 */
#include "Script/exploremanager/EventCardData.h"

#include <fmt/format.h>

std::string AttributeTypeName(AttributeType type) {
    std::string_view name = engine::EnumName(type);
    return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

std::string EventCardData::GetCostDescription() const {
    std::string parts;
    auto add = [&parts](const char* label, int cost) {
        // A zero or negative cost adds neither text nor separator, so stamina 1, mp 0 and money 5
        // give "[體力-1, 金錢-5]".
        if (cost <= 0) return;
        if (!parts.empty()) parts += ", ";
        parts += fmt::format("{0}-{1}", label, cost);
    };
    add("體力", staminaCost);
    add("內力", mpCost);
    add("金錢", moneyCost);
    return parts.empty() ? "" : "[" + parts + "]";
}

std::string EventCardData::GetEffectsDescription() const {
    std::string lines;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (i > 0) lines += "\n";
        lines += fmt::format("{0}.{1}{2}", i + 1, AttributeTypeName(effects[i].attributeType),
                             effects[i].levelDescription);
    }
    return lines;
}
