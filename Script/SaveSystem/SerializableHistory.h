#pragma once
// The read-history file's record: every read-line key, in no meaningful order.
#include <string>
#include <vector>

#include "platform/io/Json.h"

struct SerializableHistory {
    std::vector<std::string> keys;
};
JSON_RECORD(SerializableHistory, keys)
