#include "Script/SaveSystem/SaveFileReader.h"

#include <climits>
#include <initializer_list>
#include <utility>

using engine::Json;
using engine::OrderedJson;

namespace {

bool FitsInt(const OrderedJson& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        return v >= INT_MIN && v <= INT_MAX;
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        return v > static_cast<double>(INT_MIN) - 1.0 && v < static_cast<double>(INT_MAX) + 1.0;
    }
    return true;  // not a number: the record reader rejects it by type
}

// A number outside the int range would be cast with undefined results; dropping the key leaves
// the field at its default, as for any other value of the wrong type.
void DropOutOfRangeInts(OrderedJson& object, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        auto it = object.find(key);
        if (it != object.end() && !FitsInt(*it)) object.erase(it);
    }
}

bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

}  // namespace

bool SaveFileReader::ReadSlot(std::string_view text, SaveData& out) {
    OrderedJson json;
    if (!Json::Parse(text, json) || !json.is_object()) return false;
    DropOutOfRangeInts(json, {"slotIndex", "storyChapter", "storyGroup", "eventRound", "actionPoints",
                              "battletutorial", "dialogueIndex", "currentChapterIdx", "dialogueGroup"});
    OrderedJson flags;
    if (auto it = json.find("flags"); it != json.end()) {
        flags = std::move(*it);
        json.erase(it);
    }
    SaveData data;
    if (!Json::FromJson(json, data)) return false;
    if (flags.is_array()) {
        for (OrderedJson& entry : flags) {
            if (!entry.is_object()) continue;
            DropOutOfRangeInts(entry, {"value"});
            FlagEntry flag;
            if (Json::FromJson(entry, flag)) data.flags.push_back(std::move(flag));
        }
    }
    out = std::move(data);
    return true;
}

bool SaveFileReader::ReadMeta(std::string_view text, SaveMetaList& out, std::string* why) {
    OrderedJson json;
    std::string error;
    if (!Json::Parse(text, json, &error)) return Fail(why, error);
    if (!json.is_object()) return Fail(why, "not an object");
    auto slots = json.find("slots");
    if (slots == json.end() || !slots->is_array()) return Fail(why, "no slots array");
    if (slots->size() < static_cast<std::size_t>(SaveMetaList::kSlots)) {
        return Fail(why, std::to_string(slots->size()) + " slots");
    }
    SaveMetaList list;
    list.slots.clear();
    list.slots.reserve(slots->size());
    for (OrderedJson& entry : *slots) {
        if (!entry.is_object()) return Fail(why, "a slot entry is not an object");
        DropOutOfRangeInts(entry, {"slotIndex"});
        SlotMeta meta;
        if (!Json::FromJson(entry, meta, &error)) return Fail(why, error);
        list.slots.push_back(std::move(meta));
    }
    out = std::move(list);
    return true;
}
