#pragma once
// The story flag store: named 32-bit integers (absent ones read as 0) with set, add, the flag
// condition test and the seed-file loader. The first store is kept across scene loads; a later
// copy destroys its own object. A load that finds no store parks its flags on the save store,
// and the next store takes them over when it starts.
#include <cstdint>
#include <string>
#include <vector>

#include "Script/FlagMap.h"
#include "platform/core/Behaviour.h"
#include "platform/io/TextAsset.h"

class FlagManager : public engine::Behaviour {
public:
    // The kept store; null until one wakes, and again once it is destroyed.
    static FlagManager* instance;

    // 旗標調試顯示: "name = value" per flag in the map's order, kept current after every change
    // (one entry per write, so a story that sets many flags does not pay for all of them each time).
    std::vector<std::string> debugFlagList;

    std::int32_t GetFlag(const std::string& name) const;
    // Inserts or overwrites, and logs the write.
    void SetFlag(const std::string& name, std::int32_t value);
    // A sum outside the 32-bit range is held at the nearest end, with a warning.
    void AddFlag(const std::string& name, std::int32_t amount);
    bool HasFlag(const std::string& name) const;
    FlagMap GetAllFlags() const { return flags; }
    // Replaces every flag by a copy of `loaded` and marks the store initialised. `caller` names
    // the calling method in the trace; leave it to its default.
    void LoadFlags(const FlagMap& loaded, const char* caller = __builtin_FUNCTION());
    // Removes every flag and marks the store not initialised, so the next story start seeds it.
    void ClearAllFlags(const char* caller = __builtin_FUNCTION());
    // Seeds the flags from "name: value" lines unless the store already holds a game's flags.
    void InitializeFromTextAsset(const engine::TextAssetRef& asset);
    // "name op number", op the first of >=, <=, !=, =, >, < found in the text.
    bool CheckCondition(const std::string& condition) const;
    bool IsInitialized() const { return initialized; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RebuildDebugList();
    // Brings the debug list up to date after a write of the entry at `position`.
    void UpdateDebugEntry(std::size_t position);

    FlagMap flags;
    // True while the flags hold a game's state (seeded or loaded); seeding is skipped then.
    bool initialized = false;
};
