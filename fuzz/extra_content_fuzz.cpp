// Feeds arbitrary bytes to the exploration and side-quest content reader
// ("data/extra_content.json") and asks it what the story engine asks: its scripts in both
// languages and which kind of group a number is.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Script/DialogueSystem/ExtraData.h"
#include "platform/app/LogCapture.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static LogCapture logs;  // script fields load text resources: no engine needed
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto extra = ExtraData::FromJson(text, "data/extra_content.json")) {
        for (const char* lang : {"tc", "cn"}) {
            extra->GetDialogueAsset(lang);
            extra->GetSelectionAsset(lang);
        }
        for (int group : {-1, 0, 1000, 1999, 2000, 2147483647}) {
            extra->IsExplorationGroup(group);
            extra->IsSideQuestGroup(group);
        }
    }
    logs.Clear();
    return 0;
}
