// Feeds arbitrary bytes to the training cards reader ("data/training_cards.json") and picks the
// level cards of each attribute as the exploration scene does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Script/TrainingSystem/TrainingCardFile.h"
#include "platform/app/LogCapture.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static LogCapture logs;
    const std::string text(reinterpret_cast<const char*>(data), size);
    int levels[5] = {};
    for (const traningcard& card : TrainingCardFile::Parse(text, "data/training_cards.json")) {
        const int type = static_cast<int>(card.cardtype);
        if (type >= 0 && type < 5) ++levels[type];
        if (card.cardname_TC.size() + card.cardname_CN.size() > size) __builtin_trap();
    }
    logs.Clear();
    return 0;
}
