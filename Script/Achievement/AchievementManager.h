#pragma once
// The registry of the game's 18 ending achievements: the fixed table, the unlocked ids (kept in
// "achievements.json" across runs, apart from save slots) and an event for each new unlock.
// The first instance is kept across scene loads; a later copy destroys its own object.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Script/Achievement/AchievementDef.h"
#include "Script/Achievement/AchievementSaveData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"

class AchievementManager : public engine::Behaviour {
public:
    using AchievementDef = ::AchievementDef;
    using AchievementSaveData = ::AchievementSaveData;

    // The kept registry; null while no scene has one.
    static inline AchievementManager* instance = nullptr;

    // Raised once per new unlock, inside Unlock, before it logs and returns.
    engine::Event<const AchievementDef&> OnAchievementUnlocked;

    // True when the id was locked and is now unlocked; ids compare exactly (case-sensitive).
    bool Unlock(const std::string& id);
    bool IsUnlocked(const std::string& id) const { return unlockedLookup.count(id) > 0; }
    // Null for an id that is not in the table.
    const AchievementDef* GetDef(const std::string& id) const;
    // The table, in display order.
    static std::span<const AchievementDef> GetAllDefs() { return allAchievements; }
    // Ids in the set, unknown ones from the file included.
    int UnlockedCount() const { return static_cast<int>(unlockedSet.size()); }
    static int TotalCount() { return static_cast<int>(allAchievements.size()); }
    // Empties the set and writes the file.
    void ResetAll();

    // Reads the file's text; false with `error` set when it is no JSON object. Entries of
    // "unlockedIds" that are not strings are skipped with a warning.
    static bool ReadSaveText(std::string_view text, AchievementSaveData& out, std::string& error);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Load();
    void Save();
    void Insert(const std::string& id);

    static const std::array<AchievementDef, 18> allAchievements;
    // Unlocked ids in unlock order (the file's order), with a lookup beside it.
    std::vector<std::string> unlockedSet;
    std::unordered_set<std::string> unlockedLookup;
    // Id to its position in allAchievements.
    std::unordered_map<std::string, std::size_t> defLookup;
    std::string savePath;
};
