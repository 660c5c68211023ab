#pragma once
// One slot's entry in the save index: what the save/load panel shows without opening the slot file.
#include <string>

#include "platform/io/Json.h"

struct SlotMeta {
    int slotIndex = 0;
    bool isEmpty = true;
    std::string saveTime;
    std::string chapterLabel;
    std::string contentText;
};
JSON_RECORD(SlotMeta, slotIndex, isEmpty, saveTime, chapterLabel, contentText)
