#pragma once
// Where the battle's data assets live in the content pack, and their loading. The battle scene
// and the tests read the same files through these calls.
#include <memory>
#include <string>
#include <vector>

#include "Script/battle/data/BuffTable.h"
#include "Script/battle/data/EnemyLibrary.h"
#include "Script/battle/data/SkillLibrary.h"
#include "Script/battle/data/TalentLibrary.h"

class BattleContent {
public:
    static constexpr const char* kEnemyLibrary = "data/battle/EnemyLibrary";
    static constexpr const char* kSkillLibrary = "data/battle/SkillLibrary";
    static constexpr const char* kTalentLibrary = "data/battle/TalentLibrary";

    // Each null, with a warning, when its file is missing or unreadable.
    static std::shared_ptr<EnemyLibrary> LoadEnemyLibrary();
    static std::shared_ptr<SkillLibrary> LoadSkillLibrary();
    static std::shared_ptr<TalentLibrary> LoadTalentLibrary();
    // The buff description table for a language code ("tc", else Simplified).
    static std::string BuffTablePath(const std::string& language);
    static std::vector<buffstate> LoadBuffTable(const std::string& language);
};
