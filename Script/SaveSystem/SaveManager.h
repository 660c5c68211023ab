#pragma once
// The save store: 50 slots in the persistent data folder ("saves/save_slot_{0}.json", one file
// per used slot) and the index "saves/save_meta.json" that the save/load panel lists. Saving
// copies the player record, the story flags, the story line and the round state into a slot;
// loading writes the player record back at once and leaves the rest as the pending load state,
// which the next scene's components each take once. The first instance is kept across scene
// loads; a later copy destroys its own object.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Script/FlagMap.h"
#include "Script/SaveSystem/SaveData.h"
#include "Script/SaveSystem/SaveMetaList.h"
#include "Script/SaveSystem/SlotMeta.h"
#include "platform/core/Behaviour.h"

class ChapterData;
class FlagManager;
class playerdata_;

class SaveManager : public engine::Behaviour {
public:
    // The kept store; null while no scene has placed one.
    static SaveManager* instance;
    // Flags of a load that found no flag store; the next flag store (or story start) takes them.
    static std::optional<FlagMap> pendingFlags;
    // A scene that cannot be resumed by its own name (the battle) rewrites where a save made in
    // it returns to; unset elsewhere.
    static std::function<void(SaveData&)> sceneSaveHook;
    // Valid slots are 0 to SLOT_COUNT - 1.
    static constexpr int SLOT_COUNT = SaveMetaList::kSlots;

    // Negative: none.
    int pendingActionPoints = -1;
    // 0 or less: none.
    int pendingDialogueIndex = -1;
    // Stored and cleared with pendingDialogueIndex, never read.
    int pendingChapterIdx = -1;
    int pendingDialogueGroup = -1;
    // Empty: the save panel's default scene.
    std::string pendingSceneName;
    // The exploration scene's view of the loaded save, taken by its round controller: the
    // extra-content group to resume at the pending line (-1: none), the place event that
    // started it, and whether the round's event was over.
    int pendingExtraGroup = -1;
    std::string pendingPlaceEventKey;
    bool pendingFreeRound = false;
    // Set by a load: the pending line comes from a save whose flags already hold what the lines
    // before it did, so the resume's silent replay leaves the flags alone.
    bool resumeWithSavedFlags = false;
    // The main chapters a saved story position must lie in (set with the scenes' chapters);
    // empty: positions are not checked.
    // Read on the first check when empty and `loadMainChapters` is set, so that the scripts of
    // both languages are not read before the title shows.
    mutable std::vector<std::shared_ptr<ChapterData>> mainChapters;
    std::function<std::vector<std::shared_ptr<ChapterData>>()> loadMainChapters;
    // The scene whose story starts the saved chapter at the saved group; in saves made elsewhere
    // the group may be one of the extra content, so only the chapter is checked there.
    std::string storySceneName = "dialogueScene";

    // True when the slot file and the index were both written. A failed slot write leaves the
    // slot's file and index entry as they were.
    bool Save(int slot, const std::string& chapterLabel);
    // True when the player record was written. Checks everything before it writes anything.
    bool Load(int slot);
    bool HasSave(int slot) const;
    // The slot's file is there but cannot be read: listed as no save, shown as damaged, and
    // overwritten only after asking.
    bool IsDamaged(int slot) const;
    // Whether the story starting in `sceneName` resumes the line of the last load; true once.
    // The first story start after a load takes the answer away in any case, so a later scene
    // never treats its own first line as a resumed one.
    bool TakeSavedLine(std::string_view sceneName);
    // Null outside 0..49.
    const SlotMeta* GetSlotMeta(int slot) const;
    // Every index entry (at least 50; a longer index read from disk stays whole).
    const std::vector<SlotMeta>& GetAllSlotMeta() const { return metaList.slots; }
    void DeleteSlot(int slot);

    // What the new-game reset leaves: no scene name, every pending number -1 (pendingFlags stays).
    void ClearPendingLoadState();
    // Tags removed, white space trimmed, cut to 20 UTF-16 units (never inside a pair) plus "..".
    static std::string Summary(std::string_view text);
    // Gives parked flags to the store now, so a story that starts before the store's own start
    // (and resumes a saved line) already sees the saved flags.
    static void HandPendingFlagsTo(FlagManager& store);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static std::string SaveDir();
    static std::string MetaPath();
    static std::string SlotPath(int slot);
    static bool InRange(int slot) { return slot >= 0 && slot < SLOT_COUNT; }
    // Creates the folder and removes temporary files that an interrupted write left behind.
    void EnsureSaveDir();
    // Reads the index and brings it in line with the slot files on disk, or rebuilds it when it is
    // missing, unreadable or holds fewer than 50 entries.
    void LoadMeta();
    // An index of 50 entries, taking in the slot files found on disk; written at once.
    void RebuildMeta();
    // Entries 0..49 made to match the slot files: a readable file gives its entry, a missing or
    // unreadable one an empty entry. Returns how many entries changed.
    int SyncWithSlotFiles();
    bool FlushMeta();
    // Null when the save's chapter and group lie in the story; else what is wrong with them.
    std::optional<std::string> StoryPositionFault(const SaveData& data, const std::string& scene) const;
    // Reads slot i's file; false (with the reason) when it is there but cannot be read.
    static bool ReadSlotFile(int slot, SaveData& data, std::string& why);
    // Fills the slot label, the summary and the round fields from the scene's story engine and
    // round controller (each when the scene has one).
    static void FillFromScene(SaveData& data, const std::string& chapterLabel, const playerdata_& record);

    static float GetFloat(const playerdata_& record, std::string_view field);
    static void SetFloat(playerdata_& record, std::string_view field, float value);
    static std::string GetString(const playerdata_& record, std::string_view field);
    static void SetString(playerdata_& record, std::string_view field, const std::string& value);

    SaveMetaList metaList;
    std::vector<bool> damaged_ = std::vector<bool>(SLOT_COUNT, false);
    // Set by a load until the next story start takes it; "" = whichever scene loads next.
    bool savedLinePending_ = false;
    std::string savedLineScene_;
};
