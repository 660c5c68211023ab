// Feeds arbitrary bytes to the chapter data reader ("data/chapter_N.json") and reads the chapter
// as the story engine would: its label and name, and its scripts in both languages (script fields
// name resources by path, so refused and missing paths are fuzzed too).
#include <cstddef>
#include <cstdint>
#include <string>

#include "Script/DialogueSystem/ChapterData.h"
#include "platform/app/LogCapture.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static LogCapture logs;  // script fields load text resources: no engine needed
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto chapter = ChapterData::FromJson(text, "data/chapter_fuzz.json")) {
        chapter->GetDisplayName();
        for (const char* lang : {"tc", "cn"}) {
            chapter->GetDialogueAsset(lang);
            chapter->GetSelectionAsset(lang);
        }
    }
    logs.Clear();
    return 0;
}
