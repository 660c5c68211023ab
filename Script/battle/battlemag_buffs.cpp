// Buffs on the two fighters: adding and lengthening, the skill entries, the per-turn ticks of
// each side and the count-down.
#include <algorithm>

#include "Script/battle/BuffHelper.h"
#include "Script/battle/battlemag.h"
#include "platform/math/Mathf.h"
#include "platform/routine/Waits.h"

namespace {
int R(float x) { return engine::Mathf::RoundToInt(x); }
float F(int i) { return static_cast<float>(i); }

// One entry per kind: giving a kind again only adds rounds.
template <class List, class Kind>
void AddOrUpdate(List& list, Kind kind, int roundToAdd) {
    // Updating the existing entry in place keeps at most one per kind, which the ticks rely on,
    // since each entry ticks by itself. Giving 3 rounds to a kind with 2 left makes 5, and its
    // stacks stay as they were. The round count is stored unchecked, so a new entry of 0 rounds
    // stays listed until the next count-down.
    for (auto& entry : list) {
        if (entry.buffstate == kind) {
            entry.buffround += roundToAdd;
            return;
        }
    }
    list.push_back({kind, roundToAdd, 1});
}

// From last to first: a round off, and out at 0 or below.
template <class List>
void CountDown(List& list) {
    // Going backwards, an erase moves only entries already counted, so none is skipped or counted
    // twice. An entry at 2 stays with 1, one at 1 goes. An empty list never enters the loop.
    for (size_t i = list.size(); i-- > 0;) {
        if (--list[i].buffround <= 0) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// The heals of 回氣, 回春 and 冥想 on one fighter; the amounts shown go to `show`.
template <class Fighter, class Show>
bool HealTick(Fighter& f, positivebuff kind, int stacks, Show show) {
    // Amounts come from the maximum, not the current value: 回春 with 2 stacks on 200 max HP gives
    // 200 * 0.05 * 2 = 20. There is no minimum, so a small maximum can round to 0. `show` gets
    // this computed amount even when the fighter is nearly full, and 冥想 calls it for neither of
    // its heals. The result says whether the kind heals at all, not whether anything changed.
    const float k = F(stacks);
    switch (kind) {
        case positivebuff::b_009回氣: {
            const int a = R(F(f.maxMp) * 0.05f * k);
            f.curMp = BattleStats::Healed(f.curMp, a, f.maxMp);
            show(true, a);
            return true;
        }
        case positivebuff::b_008回春: {
            const int a = R(F(f.maxHP) * 0.05f * k);
            f.curHp = BattleStats::Healed(f.curHp, a, f.maxHP);
            show(false, a);
            return true;
        }
        case positivebuff::b_004冥想:
            f.curHp = BattleStats::Healed(f.curHp, R(F(f.maxHP) * 0.03f * k), f.maxHP);
            f.curMp = BattleStats::Healed(f.curMp, R(F(f.maxMp) * 0.03f * k), f.maxMp);
            return true;
        default:
            return false;
    }
}

// The HP a damaging debuff takes per tick, or 0 for other debuffs.
int DebuffTickDamage(negativebuff kind, int maxHP, int stacks) {
    // The floor of 1 keeps 0 free to mean "not a damaging debuff", which both callers test to skip
    // an entry. 中毒 on 10 max HP rounds 0.3 to 0 and still takes 1.
    if (kind == negativebuff::b_054內傷) return std::max(1, R(F(maxHP) * 0.05f * F(stacks)));
    if (kind == negativebuff::b_051中毒) return std::max(1, R(F(maxHP) * 0.03f * F(stacks)));
    return 0;
}
}  // namespace

// These four change only the lists; the icon is a separate call to ShowBuffIcon.
void battlemag::p_AddOrUpdatePositiveBuff(positivebuff buffType, int roundToAdd) {
    AddOrUpdate(player->positive_buff_list, buffType, roundToAdd);
}
void battlemag::p_AddOrUpdateNegativeBuff(negativebuff buffType, int roundToAdd) {
    AddOrUpdate(player->negative_buff_list, buffType, roundToAdd);
}
void battlemag::e_AddOrUpdatePositiveBuff(positivebuff buffType, int roundToAdd) {
    AddOrUpdate(enemy->positive_buff_list, buffType, roundToAdd);
}
void battlemag::e_AddOrUpdateNegativeBuff(negativebuff buffType, int roundToAdd) {
    AddOrUpdate(enemy->negative_buff_list, buffType, roundToAdd);
}

void battlemag::player_callbuff(const skillbuff& sb) { BuffHelper::ApplyPlayerBuff(sb, *this); }
void battlemag::enemy_callbuff(const skillbuff& sb) { BuffHelper::ApplyEnemyBuff(sb, *this); }

void battlemag::ShowBuffIcon(bool playerSide, const std::string& code, int rounds) {
    if (presentation) presentation->AddBuffIcon(playerSide, code, rounds);
}

// Debuffs tick before heals, and the state check follows each damaging entry, so it sees the
// lowered HP before a heal can raise it. Rounds are not touched here.
void battlemag::playerbuff_effect() {
    playercontrol& p = *player;
    for (size_t i = 0; i < p.negative_buff_list.size(); ++i) {
        const negative_buff_state b = p.negative_buff_list[i];
        const int d = DebuffTickDamage(b.buffstate, p.maxHP, b.stacks);
        if (d == 0) continue;
        p.curHp = engine::Mathf::SubtractSaturated(p.curHp, d);
        player_statecheck();
    }
    for (size_t i = 0; i < p.positive_buff_list.size(); ++i) {
        const positive_buff_state b = p.positive_buff_list[i];
        auto show = [this](bool mp, int a) { spawnHealPrefab(mp, a); };
        if (HealTick(p, b.buffstate, b.stacks, show)) player_statecheck();
    }
}

// Each damaging debuff holds the routine for 0.4 s, so with both 內傷 and 中毒 the heals come 0.8 s
// later. `enemy` is read afresh after each wait instead of being kept as a reference.
engine::Routine battlemag::enemybuff_effect() {
    // The list's size is read again at every step: a fall or a talent may change it.
    for (size_t i = 0; i < enemy->negative_buff_list.size(); ++i) {
        const negative_buff_state b = enemy->negative_buff_list[i];
        const int d = DebuffTickDamage(b.buffstate, enemy->maxHP, b.stacks);
        if (d == 0) continue;
        const bool inner = b.buffstate == negativebuff::b_054內傷;
        enemy->curHp = engine::Mathf::SubtractSaturated(enemy->curHp, d);
        spawnDamagePrefab(inner ? "內傷" : "中毒", d, DamageNumberPlace::OverEnemy);
        Flash(inner ? engine::Color{0.8f, 0.2f, 0, 1} : engine::Color{0.5f, 0, 0.8f, 1}, 0.15f, 0.2f);
        enemy_statecheck();
        co_await engine::WaitSeconds(0.4f);
    }
    for (size_t i = 0; i < enemy->positive_buff_list.size(); ++i) {
        const positive_buff_state b = enemy->positive_buff_list[i];
        // The empty callback means enemy heals change HP and MP without a number on screen.
        if (HealTick(*enemy, b.buffstate, b.stacks, [](bool, int) {})) enemy_statecheck();
    }
}

// Separate from the ticks, so the order of the two calls matters: an entry with 1 round left still
// acts only if its tick runs before this.
void battlemag::DecreaseInternalPlayerBuffRounds() {
    CountDown(player->positive_buff_list);
    CountDown(player->negative_buff_list);
}

void battlemag::DecreaseInternalEnemyBuffRounds() {
    CountDown(enemy->positive_buff_list);
    CountDown(enemy->negative_buff_list);
}
