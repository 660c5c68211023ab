/*
 * Turns the file's text into cards in two stages: text that cannot be read as a cards list gives
 * an empty result, then each card's ranges are checked. The checks only report and count; a card
 * that fails stays in the returned list.
 */
#include "Script/TrainingSystem/TrainingCardFile.h"

#include <string>

#include "platform/app/Log.h"
#include "platform/io/ContentCheck.h"
#include "platform/io/Json.h"

using namespace engine;

namespace {

constexpr const char* kReader = "TrainingCards";

// A card the slots can show and train: one of the five attributes, a gain range from 0 up.
bool Usable(const traningcard& card, std::string_view file, size_t at) {
    const std::string key = "cards[" + std::to_string(at) + "]";
    bool ok =
        ContentCheck::InRange(kReader, file, key + ".cardtype", static_cast<int>(card.cardtype),
                              static_cast<int>(AttributeType::體魄), static_cast<int>(AttributeType::悟性));
    // The check stands left of && so it runs even after an earlier failure. A range of 5 to 3
    // fails here, since 5 exceeds maxvalue.
    ok = ContentCheck::InRange(kReader, file, key + ".minvalue", card.minvalue, 0, card.maxvalue) && ok;
    ok = ContentCheck::InRange(kReader, file, key + ".maxvalue", card.maxvalue, 0, 1e9) && ok;
    return ok;
}

}  // namespace

std::vector<traningcard> TrainingCardFile::Parse(std::string_view text, std::string_view fileName) {
    std::vector<traningcard> cards;
    if (!ContentCheck::Text(kReader, fileName, text)) return cards;
    OrderedJson json;
    std::string error = "no cards list";
    // The order matters: "cards" is looked up only in a parsed object that has it. The preset
    // error text serves when parsing succeeds but the list is absent.
    if (!Json::Parse(text, json, &error) || !json.is_object() || !json.contains("cards") ||
        !Json::FromJson(json["cards"], cards, &error)) {
        Log::Error("[ExplorationScene] {0} 無法讀取: {1}", fileName, error);
        return {};
    }
    size_t usable = 0;
    for (size_t i = 0; i < cards.size(); ++i) usable += Usable(cards[i], fileName, i);
    // Also reached by an empty list, whose count stays 0.
    if (usable == 0) ContentCheck::NoRecords(kReader, fileName);
    return cards;
}
