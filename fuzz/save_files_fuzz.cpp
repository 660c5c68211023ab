// Feeds arbitrary bytes to every reader of the saves subsystem's files: a save slot file, the save
// index, the read history and the achievement file. None may crash, hang or trip a sanitizer,
// and whatever a reader accepts must survive being written and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Script/Achievement/AchievementManager.h"
#include "Script/SaveSystem/SaveFileReader.h"
#include "Script/SaveSystem/SerializableHistory.h"
#include "platform/io/Json.h"

namespace {

// A record the reader accepted is written the way the game writes it and must read back.
template <class Record, class Reader>
void RoundTrip(const Record& record, Reader read) {
    const std::string again = engine::Json::Write(record, true);
    Record back;
    if (!read(again, back)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    SaveData slot;
    if (SaveFileReader::ReadSlot(text, slot)) {
        RoundTrip(slot, [](std::string_view t, SaveData& out) { return SaveFileReader::ReadSlot(t, out); });
    }

    SaveMetaList index;
    std::string why;
    if (SaveFileReader::ReadMeta(text, index, &why)) {
        if (index.slots.size() < 50) std::abort();
        RoundTrip(index,
                  [](std::string_view t, SaveMetaList& out) { return SaveFileReader::ReadMeta(t, out); });
    }

    // The read history's file goes through the platform's record reader.
    SerializableHistory history;
    std::string error;
    if (engine::Json::Read(text, history, &error)) {
        RoundTrip(history,
                  [](std::string_view t, SerializableHistory& out) { return engine::Json::Read(t, out); });
    }

    AchievementManager::AchievementSaveData achievements;
    if (AchievementManager::ReadSaveText(text, achievements, error)) {
        RoundTrip(achievements, [](std::string_view t, AchievementManager::AchievementSaveData& out) {
            std::string e;
            return AchievementManager::ReadSaveText(t, out, e);
        });
    }
    return 0;
}
