#pragma once
// The save index file: one entry per slot, addressed by position (entry i is slot i; the stored
// slotIndex is never compared with the position). A new list holds 50 empty entries.
#include <vector>

#include "Script/SaveSystem/SlotMeta.h"
#include "platform/io/Json.h"

struct SaveMetaList {
    static constexpr int kSlots = 50;
    std::vector<SlotMeta> slots = std::vector<SlotMeta>(kSlots);
};
JSON_RECORD(SaveMetaList, slots)
