#pragma once
// Remembers every story line the player has been shown, across runs and save slots. Marks reach
// "read_history.json" at a pause, a quit, on request, when the story moves on to another group,
// and a few seconds after the first mark not yet written, so a crash or a kill loses little.
#include <set>
#include <string>

#include "Script/SaveSystem/SerializableHistory.h"
#include "platform/core/Behaviour.h"

class ReadHistory : public engine::Behaviour {
public:
    using SerializableHistory = ::SerializableHistory;

    // The kept instance; null when none exists (callers then treat every line as unread).
    static ReadHistory* instance;

    ReadHistory();
    ~ReadHistory() override;

    void MarkRead(int chapterIndex, int groupId, int lineIndex);
    bool IsRead(int chapterIndex, int groupId, int lineIndex) const;
    // MarkRead for lines 0 to upToLineIndex inclusive.
    void MarkReadUpTo(int chapterIndex, int groupId, int upToLineIndex);
    int Count() const { return static_cast<int>(readLines.size()); }
    void ForceSave();
    void ClearAll();
    // The marks differ from the file.
    bool dirty() const { return isDirty; }
    // Real-time seconds a mark may wait in memory before it is written.
    static constexpr float kFlushDelay = 3.0f;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void Update() override;

private:
    static std::string FilePath();
    // "chapter_group_line" in plain decimals: the one definition of a read-line key.
    static std::string MakeKey(int chapterIndex, int groupId, int lineIndex);
    void LoadFromDisk();
    void FlushToDisk();

    std::set<std::string> readLines;
    bool isDirty = false;
    // Unscaled time of the oldest unwritten mark (or of the last failed write).
    float dirtySince = 0;
    // The chapter and group of the last new mark: a mark in another one ends that group.
    int lastChapter = -1;
    int lastGroup = -1;
};
