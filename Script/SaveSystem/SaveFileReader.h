#pragma once
// Reads the save index and the save slot files from their text. Outside data: nothing here
// throws, and a value of the wrong type, or a number too large for its field, keeps the record's
// default with a warning.
#include <string>
#include <string_view>

#include "Script/SaveSystem/SaveData.h"
#include "Script/SaveSystem/SaveMetaList.h"

class SaveFileReader {
public:
    // False (out untouched, `why` set) when the text is no JSON object. A flag entry that is not an
    // object is skipped; the others are kept.
    static bool ReadSlot(std::string_view text, SaveData& out, std::string* why = nullptr);
    // False (out untouched, `why` set) unless the text is an object whose "slots" array holds at
    // least 50 objects; a longer array is kept whole.
    static bool ReadMeta(std::string_view text, SaveMetaList& out, std::string* why = nullptr);
};
