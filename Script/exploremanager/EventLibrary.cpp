/*
 * Loads event cards from JSON into one list and answers lookups and random draws from it. The
 * lookups by id, type and rarity go through maps that the first such call builds from the list,
 * while the random draws and the id listing scan the list itself. Code that changes allEvents
 * after a lookup must call RefreshDictionaries, or the maps keep answering from the old contents.
 * Slots may be null, so each scan skips them.
 */
#include "Script/exploremanager/EventLibrary.h"

#include <utility>

#include "platform/app/Log.h"
#include "platform/app/Random.h"
#include "platform/io/ContentCheck.h"
#include "platform/io/Resources.h"

using engine::Log;

namespace {
// Rarity 1 weighs 10, rarity 10 weighs 1; in float, so no rarity from a file overflows.
float Weight(const EventCardData& card) { return 11.0f - static_cast<float>(card.rarity); }
}  // namespace

void EventLibrary::EnsureMaps() {
    if (mapsBuilt_) return;
    mapsBuilt_ = true;
    for (const CardRef& card : allEvents) {
        // A card without an id enters none of the three maps, yet the random draws can still
        // return it because they read allEvents.
        if (!card || card->eventId.empty()) continue;
        // The first card with an id keeps it. A later duplicate is unreachable by id but is still
        // added to the type and rarity lists below.
        if (eventDictionary.contains(card->eventId))
            Log::Warning("[EventLibrary] 重複的事件 ID: {0}", card->eventId);
        else
            eventDictionary.emplace(card->eventId, card);
        eventsByType[card->eventType].push_back(card);
        eventsByRarity[card->rarity].push_back(card);
    }
}

void EventLibrary::RefreshDictionaries() {
    eventDictionary.clear();
    eventsByType.clear();
    eventsByRarity.clear();
    mapsBuilt_ = false;
    EnsureMaps();
}

EventLibrary::CardRef EventLibrary::GetEventById(const std::string& eventId) {
    EnsureMaps();
    auto it = eventDictionary.find(eventId);
    if (it != eventDictionary.end()) return it->second;
    Log::Warning("[EventLibrary] 找不到事件 ID: {0}", eventId);
    return nullptr;
}

std::vector<EventLibrary::CardRef> EventLibrary::GetEventsByType(EventCardType type) {
    EnsureMaps();
    auto it = eventsByType.find(type);
    return it == eventsByType.end() ? std::vector<CardRef>{} : it->second;
}

std::vector<EventLibrary::CardRef> EventLibrary::GetEventsByRarity(int rarity) {
    EnsureMaps();
    auto it = eventsByRarity.find(rarity);
    return it == eventsByRarity.end() ? std::vector<CardRef>{} : it->second;
}

bool EventLibrary::HasEvent(const std::string& eventId) {
    EnsureMaps();
    return eventDictionary.contains(eventId);
}

// Reads the list and not the map, so the ids come in list order and a duplicated id appears as
// often as it occurs.
std::vector<std::string> EventLibrary::GetAllEventIds() const {
    std::vector<std::string> ids;
    for (const CardRef& card : allEvents)
        if (card && !card->eventId.empty()) ids.push_back(card->eventId);
    return ids;
}

std::vector<EventLibrary::CardRef> EventLibrary::Candidates(std::optional<EventCardType> filterType) const {
    std::vector<CardRef> candidates;
    for (const CardRef& card : allEvents)
        if (card && (!filterType || card->eventType == *filterType)) candidates.push_back(card);
    return candidates;
}

// Draws a point between 0 and the summed weights and returns the first card whose running sum
// reaches it. With rarities 1 and 10 the weights are 10 and 1: a point of 4 picks the first card,
// and 10.5 passes its sum of 10 and picks the second.
EventLibrary::CardRef EventLibrary::GetRandomEventByWeight(std::optional<EventCardType> filterType) const {
    const std::vector<CardRef> candidates = Candidates(filterType);
    if (candidates.empty()) return nullptr;
    float total = 0;
    for (const CardRef& card : candidates) total += Weight(*card);
    const float r = engine::Random::Range(0.0f, total);
    float running = 0;
    for (const CardRef& card : candidates) {
        running += Weight(*card);
        if (running >= r) return card;
    }
    // Fallback so that a non-empty candidate list yields a card even if no running sum reached the
    // drawn point.
    return candidates.back();
}

std::vector<EventLibrary::CardRef> EventLibrary::GetRandomEvents(
    int count, std::optional<EventCardType> filterType) const {
    std::vector<CardRef> candidates = Candidates(filterType);
    // Shuffles from the back: slot i swaps with a slot from 0 to i, itself included. The whole
    // list is shuffled whatever the count, so the number of random draws depends on the candidates
    // alone.
    for (int i = static_cast<int>(candidates.size()) - 1; i >= 1; --i) {
        const int j = engine::Random::Range(0, i + 1);
        std::swap(candidates[i], candidates[j]);
    }
    // Must come before the cast below, where a negative count would become a huge size and return
    // every candidate instead of none.
    if (count < 0) count = 0;
    if (static_cast<std::size_t>(count) < candidates.size()) candidates.resize(count);
    return candidates;
}

std::shared_ptr<EventLibrary> EventLibrary::FromJson(std::string_view json, std::string_view assetName) {
    engine::ContentCheck::NotEmpty("EventLibrary", assetName, json);
    engine::OrderedJson root;
    std::string error;
    if (!engine::Json::Parse(json, root, &error) || !root.is_object()) {
        // Text that parses but is not an object leaves the error empty, hence the substitute
        // message.
        Log::Error("[EventLibrary] {0} 解析失敗：{1}", assetName, error.empty() ? "not an object" : error);
        return nullptr;
    }
    auto library = std::make_shared<EventLibrary>();
    auto events = root.find("allEvents");
    // A missing, wrongly typed or empty list still gives a usable empty library; null is kept for
    // text that cannot be read as an object.
    if (events == root.end() || !events->is_array() || events->empty()) {
        engine::ContentCheck::NoRecords("EventLibrary", assetName);
        return library;
    }
    // An effect's range is below 0 for a cost; flag values may be too.
    engine::ContentCheck::NegativeNumbers("EventLibrary", assetName, *events,
                                          {"minvalue", "maxvalue", "setFlagValue", "value"});
    // A null or malformed entry stays an empty slot, as an unset entry of the editor list would.
    for (const engine::OrderedJson& entry : *events) {
        EventCardData card;
        if (entry.is_object() && engine::Json::FromJson(entry, card))
            library->allEvents.push_back(std::make_shared<const EventCardData>(std::move(card)));
        else
            library->allEvents.push_back(nullptr);
    }
    return library;
}

std::shared_ptr<EventLibrary> EventLibrary::Load(const std::string& resourcePath) {
    std::string text;
    if (!engine::Resources::LoadText(resourcePath, text)) {
        Log::Error("[EventLibrary] 找不到資料: {0}", resourcePath);
        return nullptr;
    }
    return FromJson(text, resourcePath);
}
