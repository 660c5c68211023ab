#pragma once
// Every enemy, by id. The list names each enemy's data asset by path; an entry whose asset is
// missing stays in the list as none. The index is built on the first look-up.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Script/battle/data/EnemyData.h"
#include "platform/io/DataAsset.h"

class EnemyLibrary {
public:
    std::vector<engine::AssetRef<EnemyData>> enemies;

    // Null with a warning when no enemy has the id.
    const EnemyData* GetEnemyById(const std::string& enemyId);
    // Null with a warning outside 0 <= index < count.
    const EnemyData* GetEnemyByIndex(int index) const;
    int GetEnemyCount() const { return static_cast<int>(enemies.size()); }
    bool HasEnemy(const std::string& enemyId);
    // Ids of the present entries with an id, in list order, repeats included.
    std::vector<std::string> GetAllEnemyIds() const;
    void RefreshDictionary();

private:
    void BuildIndex();
    std::unique_ptr<std::map<std::string, const EnemyData*>> enemyDictionary;
};
JSON_RECORD(EnemyLibrary, enemies)
