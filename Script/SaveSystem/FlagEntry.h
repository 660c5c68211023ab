#pragma once
// One saved story flag: its name and value, as a save slot file lists them.
#include <string>

#include "platform/io/Json.h"

struct FlagEntry {
    std::string key;
    int value = 0;
};
JSON_RECORD(FlagEntry, key, value)
