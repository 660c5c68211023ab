// Feeds arbitrary bytes to the character creation screen's talent list reader and checks what
// it must always hold: no cell holds a comma, and no line gives more than one talent.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Script/playerCreate/csvreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<TalentData> talents = csvreader::Parse(text);
    const auto lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    if (talents.size() > lines) __builtin_trap();
    for (const TalentData& t : talents) {
        for (const std::string* cell : {&t.id, &t.name, &t.description})
            if (cell->find(',') != std::string::npos) __builtin_trap();
    }
    return 0;
}
