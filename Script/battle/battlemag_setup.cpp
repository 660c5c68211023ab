// The battle's set-up: the enemy from the library, the talents, the equipped book's skills, the
// derived stats of the player, and the opening that hands over to the first player turn.
#include <algorithm>

#include "Script/audiomanager.h"
#include "Script/battle/LegacySkillSource.h"
#include "Script/battle/battlemag.h"
#include "Script/playerdata_.h"
#include "platform/app/Log.h"
#include "platform/core/Find.h"
#include "platform/routine/Waits.h"

using engine::Log;

// Finds the scene's parts and starts the battle. Enemy and player are required and their absence
// stops here; presentation and player record may be missing, and later code tests for them before
// use.
void battlemag::Start() {
    if (!presentation) presentation = engine::FindObjectOfType<BattlePresentation>();
    if (!presentation) Log::Warning("[battlemag] 場景沒有戰鬥演出（BattlePresentation），只進行規則運算");
    enemy = engine::FindObjectOfType<enemycontrol>();
    player = engine::FindObjectOfType<playercontrol>();
    pdata = playerdata_::instance ? playerdata_::instance : engine::FindObjectOfType<playerdata_>();
    if (!audioSource) audioSource = gameObject()->AddComponent<engine::AudioSource>();
    if (!enemy || !player) {
        // Nothing to fight with: the scene is not a battle scene.
        Log::Error("[battlemag] 場景缺少 enemycontrol 或 playercontrol，無法開始戰鬥");
        return;
    }
    // Without a player record the id is empty; LoadEnemyFromLibrary then keeps the enemy as the
    // scene has set it up.
    battleID = pdata ? pdata->battle_id : std::string();
    startbattle();
}

// Resets the battle's state and then loads in a fixed order: the enemy data first, because
// talents, cooldowns and HP build on it, and the book before checkbutton, which copies the skills
// onto the buttons.
void battlemag::startbattle() {
    restbutton_clicked = hasSwitchedThisTurn = isPlayerTurnStarting = false;
    // Must be set before insertdata: its checkdice call could meet a pool without dice and would
    // otherwise end a turn that has not begun.
    isTurnTransitioning = true;
    player->playerTurnIndex = 0;
    current_round_note = 0;
    if (round__note_TMP) round__note_TMP->setText("0");
    lastTurnWasCrit = lastTurnWasRest = false;
    extraDiceNextTurn = lastEnemyDamage = 0;
    battleResultStarted = false;

    // A missing record and an empty id both lead to the default book, so the loading below has an
    // id to look for.
    player裝備秘笈ID = pdata && !pdata->player秘籍.empty() ? pdata->player秘籍 : kDefaultBookId;
    current裝備秘笈ID = player裝備秘笈ID;
    LoadEnemyFromLibrary();
    if (!talentManager) talentManager = engine::FindObjectOfType<TalentManager>();
    LoadTalentsFromData();
    // Uses the book id set above and may replace it with the default one.
    loadPlayerSkillsFromBook();
    InitSkillCD();
    insertdata();
    if (presentation) presentation->RefreshBookPanel();
    checkbutton();
    // From here on the battle runs in routines; startbattle itself returns before the first turn
    // begins.
    StartRoutine(StartBattleSequence());
}

// Each early return leaves the enemy component's own values in place. An unknown id also leaves
// edata null, and the code that reads enemy data elsewhere tests for that.
void battlemag::LoadEnemyFromLibrary() {
    if (!enemyLibrary) {
        Log::Info("[battlemag] 未設定 EnemyLibrary，使用預設敵人資料");
        return;
    }
    if (battleID.empty()) {
        Log::Warning("[battlemag] battleID 為空，無法載入敵人");
        return;
    }
    edata = enemyLibrary->GetEnemyById(battleID);
    if (!edata) {
        Log::Warning("[battlemag] 找不到敵人 ID: {0}", battleID);
        return;
    }
    enemy->LoadFromEnemyData(edata);
    if (enemyImage && edata->enemySprite) enemyImage->sprite = edata->enemySprite.asset;
    if (enemyBackground && edata->enemyBackground) enemyBackground->sprite = edata->enemyBackground.asset;
    if (edata->battleBGM) {
        auto* hub = engine::FindObjectOfType<audiomanager>();
        if (hub && hub->bgm_as) {
            hub->bgm_as->set_clip(edata->battleBGM.asset);
            hub->bgm_as->Play();
        }
    }
    // Comes after edata is set, because the stance starts from its basicShield.
    InitEnemyShield();
    UpdateEnemyStateSprite();
    Log::Info("[battlemag] 已從 EnemyLibrary 載入敵人: {0}", edata->enemyName);
}

void battlemag::LoadTalentsFromData() {
    if (!talentManager) return;
    if (edata && !edata->talentIds.empty()) talentManager->LoadEnemyTalents(edata->talentIds);
    if (pdata && !pdata->playerTalentIds.empty()) talentManager->LoadPlayerTalents(pdata->playerTalentIds);
}

void battlemag::loadPlayerSkillsFromBook() {
    if (TryLoadSkillsOf(current裝備秘笈ID)) return;
    if (current裝備秘笈ID != kDefaultBookId) {
        // A stale or mistyped id would leave the four buttons empty for the whole battle; the
        // battle fights with the default book instead (the player record keeps its id).
        Log::Warning("[battlemag] 秘笈 {0} 不存在，改用預設秘笈 {1}", current裝備秘笈ID, kDefaultBookId);
        current裝備秘笈ID = player裝備秘笈ID = kDefaultBookId;
        if (TryLoadSkillsOf(current裝備秘笈ID)) return;
    }
    Log::Error("找不到秘笈ID：{0} 對應的技能", current裝備秘笈ID);
}

// Asks the new library first and the legacy source second. Both give a copy into `skills`, so the
// battle can change its list without touching the source. On failure `skills` is left as it was,
// which lets the caller try another id.
bool battlemag::TryLoadSkillsOf(const std::string& id) {
    Log::Info("尋找的 book ID : {0}", id);
    // HasBook has to be tested first, since the list returned for the id is dereferenced straight
    // away.
    if (skillLibrary && skillLibrary->HasBook(id)) {
        skills = *skillLibrary->GetSkillsAsLegacyList(id);
        Log::Info("[SkillLibrary] 已載入秘笈 {0} 的 {1} 個技能", id, skills.size());
        return true;
    }
    auto* legacy = engine::FindObjectOfType<LegacySkillSource>();
    const std::vector<skill>* list = legacy ? legacy->FindBookSkills(id) : nullptr;
    if (!list) return false;
    skills = *list;
    Log::Info("[skilllibrary_] 已載入秘笈 {0} 的 {1} 個技能（舊版）", id, skills.size());
    return true;
}

// The enemy's skills start cooling down rather than ready: with cdtime 2 the end of its first two
// turns brings the value to 0, so the skill can be chosen in the third. A cdtime of 0 is ready at
// once.
void battlemag::InitSkillCD() {
    for (skill_& s : enemy->enemy_skill_list) s.currentCD = s.cdtime;
}

// Fills both fighters to their maximum. The maxima must be final before the current values are
// copied from them, which is why the enemy's are corrected first and the player's are derived
// first.
void battlemag::insertdata() {
    if (enemy->maxHP <= 0) {
        // Ratios of HP to its maximum would divide by zero; the battle goes on with 1.
        Log::Warning("[battlemag] 敵人最大生命值 {0} 無效，改為 1", enemy->maxHP);
        enemy->maxHP = 1;
    }
    // Keeps a negative authored maximum from becoming the starting MP; zero is allowed, since MP
    // is not used as a divisor here.
    enemy->maxMp = std::max(0, enemy->maxMp);
    enemy->curHp = enemy->maxHP;
    enemy->curMp = enemy->maxMp;
    if (enemy->name_TMP) enemy->name_TMP->setText(enemy->name_);
    if (enemy->title_TMP) enemy->title_TMP->setText(enemy->title_);
    RefreshEnemyDisplay();

    // Replaces the player's maxima and attack range, so it has to come before HP and MP are
    // filled.
    ApplyStatsFromPlayerData();
    player->curHp = player->maxHP;
    player->curMp = player->maxMp;
    if (player->name_TMP) player->name_TMP->setText(player->name_);
    player->currentDice = player->maxDice;
    RefreshPlayerDisplay();
    if (剩餘DiceTMP) 剩餘DiceTMP->setText(std::to_string(player->currentDice));
    checkdice();
}

// The one source of the rates for both the derived stats and the critical rate. The values are
// matched by position, so their order matters.
BattleStats::Rates battlemag::StatRates() const {
    return {hp_per_體魄, mp_per_神識, maxAtk_per_勁道, minAtk_per_氣脈, critRate_per_悟性};
}

// Without a player record the player component keeps the values it has from the scene.
void battlemag::ApplyStatsFromPlayerData() {
    if (!pdata) return;
    BattleStats s = BattleStats::From(*pdata, StatRates());
    player->maxHP = s.maxHP;
    player->maxMp = s.maxMp;
    player->basic_max_attack = s.basic_max_attack;
    player->basic_min_attack = s.basic_min_attack;
}

// This is the part of the chance that comes from the attribute; talents, skill effects and buffs
// are added in calldice_symbol.
float battlemag::GetCritRate() const { return pdata ? BattleStats::CritRate(*pdata, StatRates()) : 0.0f; }

// Clears the breakdown and its action count together with refilling the stance; a count left over
// would end the next breakdown too soon.
void battlemag::InitEnemyShield() {
    enemy->isBreakdown = false;
    enemy->breakdownActionCount = 0;
    enemy->currentShield = edata ? edata->basicShield : enemy->currentShield;
    UpdateEnemyShieldUI();
}

void battlemag::UpdateEnemyStateSprite() {
    if (!enemy->enemyState_SpriteImage || !edata) return;
    std::shared_ptr<const engine::Sprite> icon = GetSkillStateSprite(edata->enemyState);
    if (icon) enemy->enemyState_SpriteImage->sprite = icon;
}

engine::Routine battlemag::StartBattleSequence() {
    if (Scene_anim) Scene_anim->Play("start_battle");
    co_await engine::WaitSeconds(1.5f);
    // Battle-start talents run after the opening animation and before the first player turn, so
    // their effects are in place when that turn is set up.
    if (talentManager) talentManager->TriggerBattleStart();
    player_startTurn();
}

// Searches the books in order and returns the first entry with the id, or null. The pointer leads
// into the library's own list, so it must not be kept beyond a change to that book.
const SkillEntry* battlemag::GetSkillEntry(const std::string& skillId) const {
    if (!skillLibrary) return nullptr;
    for (const auto& book : skillLibrary->skillBooks) {
        if (!book) continue;
        for (const SkillEntry& e : book->skills)
            if (e.skillId == skillId) return &e;
    }
    return nullptr;
}

namespace {
// HP and MP labels (current value, "/", maximum) and bars of one fighter.
template <class Fighter>
void RefreshFighter(Fighter& f) {
    if (f.hp_TMP) f.hp_TMP->setText(std::to_string(f.curHp) + "/" + std::to_string(f.maxHP));
    if (f.mp_TMP) f.mp_TMP->setText(std::to_string(f.curMp) + "/" + std::to_string(f.maxMp));
    if (f.hp_slider) {
        // The maximum is set before the value, so the new value is not measured against the bar's
        // old range.
        f.hp_slider->setMaxValue(static_cast<float>(f.maxHP));
        f.hp_slider->setValue(static_cast<float>(f.curHp));
    }
    if (f.mp_slider) {
        f.mp_slider->setMaxValue(static_cast<float>(f.maxMp));
        f.mp_slider->setValue(static_cast<float>(f.curMp));
    }
}
}  // namespace

void battlemag::RefreshPlayerDisplay() { RefreshFighter(*player); }

void battlemag::RefreshEnemyDisplay() { RefreshFighter(*enemy); }
