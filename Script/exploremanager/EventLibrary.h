#pragma once
// The event card library: every event card, with lookups by id, kind and rarity (maps built on
// first use), a pick weighted by rarity and a shuffled draw, both through the rules stream.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Script/exploremanager/EventCardData.h"

class EventLibrary {
public:
    using CardRef = std::shared_ptr<const EventCardData>;
    // All cards in the authors' order; entries may be null.
    std::vector<CardRef> allEvents;

    // The card, or null with a warning.
    CardRef GetEventById(const std::string& eventId);
    std::vector<CardRef> GetEventsByType(EventCardType type);
    std::vector<CardRef> GetEventsByRarity(int rarity);
    // One card by weight 11 - rarity, or null when no card qualifies.
    CardRef GetRandomEventByWeight(std::optional<EventCardType> filterType = std::nullopt) const;
    // Up to `count` distinct cards in random order.
    std::vector<CardRef> GetRandomEvents(int count,
                                         std::optional<EventCardType> filterType = std::nullopt) const;
    int GetEventCount() const { return static_cast<int>(allEvents.size()); }
    bool HasEvent(const std::string& eventId);
    std::vector<std::string> GetAllEventIds() const;
    void RefreshDictionaries();

    // A library from its data asset: {"allEvents": [card, ...]}; null with an error when the text
    // is not such a record.
    static std::shared_ptr<EventLibrary> FromJson(std::string_view json, std::string_view assetName);
    static std::shared_ptr<EventLibrary> Load(const std::string& resourcePath);

private:
    void EnsureMaps();
    std::vector<CardRef> Candidates(std::optional<EventCardType> filterType) const;

    bool mapsBuilt_ = false;
    std::map<std::string, CardRef> eventDictionary;
    std::map<EventCardType, std::vector<CardRef>> eventsByType;
    std::map<int, std::vector<CardRef>> eventsByRarity;
};
