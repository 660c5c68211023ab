// Feeds arbitrary bytes to the exploration data readers: the timeline table, the place event
// file (migrations and the availability test included) and the event card library with its
// lookups, weighted pick and shuffled draw.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Script/exploremanager/EventLibrary.h"
#include "Script/exploremanager/ExploreEventFile.h"
#include "Script/exploremanager/TimelineTable.h"
#include "platform/app/LogCapture.h"
#include "platform/app/Random.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static LogCapture logs;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Random::InitState(static_cast<uint32_t>(size));

    if (auto table = TimelineTable::Parse(text)) {
        if (table->RoundCount() <= 0 || table->bgm.size() != table->eventid.size()) __builtin_trap();
    }

    for (const EventContent& event : ExploreEventFile::Parse(text)) {
        for (int round : {0, 1, 29})
            event.IsAvailable(round, [](const std::string& flag) { return static_cast<int>(flag.size()); });
    }

    if (auto library = EventLibrary::FromJson(text, "fuzz")) {
        for (const std::string& id : library->GetAllEventIds()) {
            if (auto card = library->GetEventById(id)) {
                card->GetCostDescription();
                card->GetEffectsDescription();
            }
        }
        library->GetRandomEventByWeight();
        library->GetRandomEventByWeight(EventCardType::Training);
        library->GetRandomEvents(3);
        library->GetEventsByRarity(1);
    }
    logs.Clear();
    return 0;
}
