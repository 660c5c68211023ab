// Feeds arbitrary bytes to the battle's data readers: the first byte picks an enemy, a skill
// book, the enemy, skill or talent library, or the buff description table; the rest is the file.
// Then walks what was read through the look-ups the battle makes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Script/battle/data/BattleContent.h"
#include "Script/battle/data/BuffTable.h"
#include "fuzz/FuzzWorld.h"
#include "platform/io/DataAsset.h"

using namespace engine;

namespace {
struct World : FuzzWorld {
    World() {
        Boot([] {});
    }
};

void Walk(const EnemyData& e) {
    (void)e.GetName();
    (void)e.IsValid();
    for (const auto& s : e.Skills) (void)s.GetSkillName();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 6) {
        case 0: {
            EnemyData e;
            if (DataAsset::Read(text, "fuzz", e)) Walk(e);
            break;
        }
        case 1: {
            SkillBookData b;
            if (DataAsset::Read(text, "fuzz", b)) (void)b.ToLegacySkillList();
            break;
        }
        case 2: {
            EnemyLibrary lib;
            if (DataAsset::Read(text, "fuzz", lib)) {
                for (const std::string& id : lib.GetAllEnemyIds())
                    if (const EnemyData* e = lib.GetEnemyById(id)) Walk(*e);
                (void)lib.GetEnemyByIndex(-1);
            }
            break;
        }
        case 3: {
            SkillLibrary lib;
            if (DataAsset::Read(text, "fuzz", lib))
                for (const std::string& id : lib.GetAllBookIds()) (void)lib.GetSkillsAsLegacyList(id);
            break;
        }
        case 4: {
            TalentLibrary lib;
            if (DataAsset::Read(text, "fuzz", lib)) (void)lib.GetTalentById("t_001");
            break;
        }
        default: {
            auto rows = BuffTable::Parse(text);
            (void)BuffTable::Find(rows, "b_001");
            break;
        }
    }
    world.logs.Clear();
    return 0;
}
