// Feeds arbitrary bytes to the battle's data readers: the first byte picks an enemy, a skill
// book, the enemy, skill or talent library, or the buff description table; the rest is the file.
// Then walks what was read through the look-ups the battle makes, and plays a few turns of a
// battle on it (the fuzzed enemy, book or talents beside the shipped content), so the rules'
// arithmetic meets every number the data can hold.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Script/battle/data/BattleContent.h"
#include "Script/battle/data/BuffTable.h"
#include "platform/io/DataAsset.h"
#include "tests/game/BattleSimulator.h"

using namespace engine;

namespace {

struct Shipped {
    std::shared_ptr<EnemyLibrary> enemies = BattleContent::LoadEnemyLibrary();
    std::shared_ptr<SkillLibrary> books = BattleContent::LoadSkillLibrary();
    std::shared_ptr<TalentLibrary> talents = BattleContent::LoadTalentLibrary();
};

// The battle world lives for the whole run, as a fuzz world does. It touches no resource while
// it is made: the cache then comes into being after the world (at the first input that loads
// something), as it did when its host outlived it at exit; the cache must survive that order.
struct World {
    battlesim::BattleSimulator sim{nullptr, nullptr, nullptr};
    std::optional<Shipped> shipped;  // read at the first battle
    World() { sim.maxTurns = 3; }

    // A few turns with these libraries (null: the shipped one).
    void Play(uint32_t seed, std::shared_ptr<EnemyLibrary> enemies, std::shared_ptr<SkillLibrary> books,
              std::shared_ptr<TalentLibrary> talents, const std::string& enemyId, const std::string& bookId,
              std::vector<std::string> talentIds = {}) {
        if (!shipped) shipped.emplace();
        sim.SetLibraries(enemies ? enemies : shipped->enemies, books ? books : shipped->books,
                         talents ? talents : shipped->talents);
        (void)sim.Run(seed, enemyId, bookId, std::move(talentIds));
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
    const uint32_t seed = static_cast<uint32_t>(size);
    switch (data[0] % 6) {
        case 0: {
            auto e = std::make_shared<EnemyData>();
            if (!DataAsset::Read(text, "fuzz", *e)) break;
            Walk(*e);
            auto lib = std::make_shared<EnemyLibrary>();
            lib->enemies.push_back(e);
            world.Play(seed, lib, nullptr, nullptr, e->enemyId, "i0000");
            break;
        }
        case 1: {
            auto b = std::make_shared<SkillBookData>();
            if (!DataAsset::Read(text, "fuzz", *b)) break;
            (void)b->ToLegacySkillList();
            auto lib = std::make_shared<SkillLibrary>();
            lib->skillBooks.push_back(b);
            world.Play(seed, nullptr, lib, nullptr, "e_bandit", b->bookId);
            break;
        }
        case 2: {
            auto lib = std::make_shared<EnemyLibrary>();
            if (!DataAsset::Read(text, "fuzz", *lib)) break;
            const auto ids = lib->GetAllEnemyIds();
            for (const std::string& id : ids)
                if (const EnemyData* e = lib->GetEnemyById(id)) Walk(*e);
            (void)lib->GetEnemyByIndex(-1);
            if (!ids.empty()) world.Play(seed, lib, nullptr, nullptr, ids.front(), "i0000");
            break;
        }
        case 3: {
            auto lib = std::make_shared<SkillLibrary>();
            if (!DataAsset::Read(text, "fuzz", *lib)) break;
            const auto ids = lib->GetAllBookIds();
            for (const std::string& id : ids) (void)lib->GetSkillsAsLegacyList(id);
            if (!ids.empty()) world.Play(seed, nullptr, lib, nullptr, "e_bandit", ids.front());
            break;
        }
        case 4: {
            auto lib = std::make_shared<TalentLibrary>();
            if (!DataAsset::Read(text, "fuzz", *lib)) break;
            (void)lib->GetTalentById("t_001");
            std::vector<std::string> ids;
            for (const auto& t : lib->talents)
                if (t) ids.push_back(t->talentId);
            world.Play(seed, nullptr, nullptr, lib, "e_bandit", "i0000", ids);
            break;
        }
        default: {
            auto rows = BuffTable::Parse(text);
            (void)BuffTable::Find(rows, "b_001");
            break;
        }
    }
    return 0;
}
