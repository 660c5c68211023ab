/*
 * Finds enemies by id through a map built from the list, or by position in the list itself. The
 * map holds bare pointers to the listed assets, so a change to the list after the first look-up
 * needs RefreshDictionary.
 */
#include "Script/battle/data/EnemyLibrary.h"

#include "platform/app/Log.h"

void EnemyLibrary::BuildIndex() {
    if (enemyDictionary) return;
    enemyDictionary = std::make_unique<std::map<std::string, const EnemyData*>>();
    for (const auto& entry : enemies) {
        if (!entry || entry->enemyId.empty()) continue;
        // emplace keeps the entry already there, so the first enemy with a repeated id wins.
        if (!enemyDictionary->emplace(entry->enemyId, entry.get()).second)
            engine::Log::Warning("[EnemyLibrary] 重複的敵人 ID: {0}", entry->enemyId);
    }
}

const EnemyData* EnemyLibrary::GetEnemyById(const std::string& enemyId) {
    BuildIndex();
    auto it = enemyDictionary->find(enemyId);
    if (it != enemyDictionary->end()) return it->second;
    engine::Log::Warning("[EnemyLibrary] 找不到敵人 ID: {0}", enemyId);
    return nullptr;
}

const EnemyData* EnemyLibrary::GetEnemyByIndex(int index) const {
    // A valid index whose asset is missing gives null without the warning below.
    if (index >= 0 && index < GetEnemyCount()) return enemies[static_cast<size_t>(index)].get();
    engine::Log::Warning("[EnemyLibrary] 無效的敵人索引: {0}", index);
    return nullptr;
}

bool EnemyLibrary::HasEnemy(const std::string& enemyId) {
    BuildIndex();
    return enemyDictionary->count(enemyId) > 0;
}

std::vector<std::string> EnemyLibrary::GetAllEnemyIds() const {
    std::vector<std::string> ids;
    for (const auto& entry : enemies)
        if (entry && !entry->enemyId.empty()) ids.push_back(entry->enemyId);
    return ids;
}

void EnemyLibrary::RefreshDictionary() {
    // BuildIndex returns early while a map exists, so the old one must go first.
    enemyDictionary.reset();
    BuildIndex();
}
