/*
 * Keeps a set of text keys, one for each line shown, and writes it whole to a JSON file. Awake
 * reads the file back only in the instance that is kept. MarkRead adds a key and notes the time of
 * the first unwritten one; Update, a group change, a pause, a quit, ForceSave and ClearAll lead to
 * FlushToDisk, which does nothing unless isDirty is set. That flag is cleared only after a
 * successful write, so a failed one is tried again.
 */
#include "Script/SaveSystem/ReadHistory.h"

#include <fmt/format.h>

#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/core/Find.h"
#include "platform/io/Files.h"

using namespace engine;

ReadHistory* ReadHistory::instance = nullptr;

ReadHistory::ReadHistory() = default;

ReadHistory::~ReadHistory() {
    if (instance == this) instance = nullptr;
}

void ReadHistory::Awake() {
    if (instance && instance != this) {
        Destroy(gameObject());  // the first instance wins
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    LoadFromDisk();
}

void ReadHistory::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ReadHistory::OnApplicationPause(bool paused) {
    if (paused) FlushToDisk();
}

void ReadHistory::OnApplicationQuit() { FlushToDisk(); }

std::string ReadHistory::FilePath() { return Files::DataPath("read_history.json"); }

std::string ReadHistory::MakeKey(int chapterIndex, int groupId, int lineIndex) {
    return fmt::format("{0}_{1}_{2}", chapterIndex, groupId, lineIndex);
}

void ReadHistory::MarkRead(int chapterIndex, int groupId, int lineIndex) {
    if (!readLines.insert(MakeKey(chapterIndex, groupId, lineIndex)).second) return;
    // Set only by the first unwritten mark, so steady reading can't keep pushing the write back:
    // marks at 10, 11 and 12.5 s are written by the first Update at 13 s or later.
    if (!isDirty) dirtySince = Time::unscaledTime();
    isDirty = true;
    // The new key is already in the set, so this flush also writes the first mark of the new
    // group. A lastGroup of -1 means no group came before, so nothing ended.
    const bool groupEnded = lastGroup >= 0 && (chapterIndex != lastChapter || groupId != lastGroup);
    lastChapter = chapterIndex;
    lastGroup = groupId;
    if (groupEnded) FlushToDisk();
}

void ReadHistory::Update() {
    if (isDirty && Time::unscaledTime() - dirtySince >= kFlushDelay) FlushToDisk();
}

bool ReadHistory::IsRead(int chapterIndex, int groupId, int lineIndex) const {
    return readLines.count(MakeKey(chapterIndex, groupId, lineIndex)) > 0;
}

void ReadHistory::MarkReadUpTo(int chapterIndex, int groupId, int upToLineIndex) {
    for (int line = 0; line <= upToLineIndex; ++line) MarkRead(chapterIndex, groupId, line);
}

void ReadHistory::ForceSave() { FlushToDisk(); }

void ReadHistory::ClearAll() {
    readLines.clear();
    isDirty = true;
    FlushToDisk();
}

void ReadHistory::LoadFromDisk() {
    readLines.clear();
    isDirty = false;
    const std::string path = FilePath();
    Files::RemoveLeftoverTemporaries(path);
    if (!Files::Exists(path)) return;
    std::string text;
    std::string error;
    SerializableHistory record;
    if (!Files::ReadAllText(path, text)) {
        error = "cannot read";
    } else if (Json::Read(text, record, &error)) {
        readLines.insert(record.keys.begin(), record.keys.end());
        Log::Info("[ReadHistory] 載入 {0} 筆已讀記錄", readLines.size());
        return;
    }
    // The unreadable file stays until the next flush replaces it.
    Log::Warning("[ReadHistory] 載入失敗，重建: read_history.json: {0}", error);
}

void ReadHistory::FlushToDisk() {
    if (!isDirty) return;
    SerializableHistory record;
    // The set is sorted as text, so "1_10_0" is listed before "1_2_0".
    record.keys.assign(readLines.begin(), readLines.end());
    const std::string path = FilePath();
    if (!Json::WriteFile(path, record, false)) {
        Log::Error("[ReadHistory] 存檔失敗: cannot write " + path);
        dirtySince = Time::unscaledTime();  // still dirty: tried again later, not every frame
        return;
    }
    isDirty = false;
}
