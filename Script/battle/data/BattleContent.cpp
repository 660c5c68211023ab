/*
 * Loads the battle's content. The three libraries come whole from DataAsset, while the buff table
 * is plain text that is picked by language, checked and then parsed. Nothing is kept here between
 * calls.
 */
#include "Script/battle/data/BattleContent.h"

#include "platform/io/ContentCheck.h"
#include "platform/io/DataAsset.h"
#include "platform/io/Resources.h"

std::shared_ptr<EnemyLibrary> BattleContent::LoadEnemyLibrary() {
    return engine::DataAsset::Load<EnemyLibrary>(kEnemyLibrary);
}

std::shared_ptr<SkillLibrary> BattleContent::LoadSkillLibrary() {
    return engine::DataAsset::Load<SkillLibrary>(kSkillLibrary);
}

std::shared_ptr<TalentLibrary> BattleContent::LoadTalentLibrary() {
    return engine::DataAsset::Load<TalentLibrary>(kTalentLibrary);
}

std::string BattleContent::BuffTablePath(const std::string& language) {
    return language == "tc" ? "data/battle/buff_tc.csv" : "data/battle/buff_cn.csv";
}

std::vector<buffstate> BattleContent::LoadBuffTable(const std::string& language) {
    std::string text;
    const std::string path = BuffTablePath(language);
    // A file that cannot be loaded gives an empty list, which callers cannot tell from a table
    // without rows.
    if (!engine::Resources::LoadText(path, text)) return {};
    const bool readable = engine::ContentCheck::Text("BuffTable", path, text);
    std::vector<buffstate> rows = BuffTable::Parse(text);
    // Asked only of text that passed the check, so unreadable text is not also reported as lacking
    // records.
    if (readable && rows.empty()) engine::ContentCheck::NoRecords("BuffTable", path);
    return rows;
}
