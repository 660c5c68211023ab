/*
 * Turns JSON text into a slot record or a slot index. Both readers build a local result and move
 * it into the caller's object as their last step, so a failure part-way changes nothing there.
 */
#include "Script/SaveSystem/SaveFileReader.h"

#include <utility>

using engine::Json;
using engine::OrderedJson;

namespace {

bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

}  // namespace

bool SaveFileReader::ReadSlot(std::string_view text, SaveData& out, std::string* why) {
    OrderedJson json;
    std::string error;
    if (!Json::Parse(text, json, &error)) return Fail(why, error);
    if (!json.is_object()) return Fail(why, "not an object");
    OrderedJson flags;
    // Flags are taken out before the record is converted, then converted one by one, so an entry
    // that fails costs only itself and not the whole save. A missing or non-array value gives an
    // empty list.
    if (auto it = json.find("flags"); it != json.end()) {
        flags = std::move(*it);
        json.erase(it);
    }
    SaveData data;
    if (!Json::FromJson(json, data, &error)) return Fail(why, error);
    if (flags.is_array()) {
        for (OrderedJson& entry : flags) {
            if (!entry.is_object()) continue;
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
        // One bad entry refuses the whole index, unlike a bad flag: an entry's position is its
        // slot number, so skipping one would move the later ones to other slots.
        if (!entry.is_object()) return Fail(why, "a slot entry is not an object");
        SlotMeta meta;
        if (!Json::FromJson(entry, meta, &error)) return Fail(why, error);
        list.slots.push_back(std::move(meta));
    }
    out = std::move(list);
    return true;
}
