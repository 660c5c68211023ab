#pragma once
// The battle controller: the state of one dice battle and its turns. Set-up from the player
// record and the libraries, the dice pool and the player's turn, skill use and damage, the
// enemy's turn and the result, buffs and talents all live here, split by topic over
// battlemag_<topic>.cpp. What is shown goes through a BattlePresentation found by type; the
// battle scene adds its panels (tooltips, book switch) in files of its own.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Script/battle/BattlePresentation.h"
#include "Script/battle/BattleStats.h"
#include "Script/battle/TalentManager.h"
#include "Script/battle/battlemag_button.h"
#include "Script/battle/data/BattleEnums.h"
#include "Script/battle/data/EnemyLibrary.h"
#include "Script/battle/data/SkillLibrary.h"
#include "Script/battle/data/skill.h"
#include "Script/battle/data/skill_.h"
#include "Script/battle/data/skillbuff.h"
#include "Script/battle/enemycontrol.h"
#include "Script/battle/playercontrol.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/math/Color.h"
#include "platform/render/Animator.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/routine/Routine.h"
#include "platform/text/Label.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

class playerdata_;
// Scene parts of the battle scene, declared here so fields can hold them.
class matmanager;
class CameraShake;
class DiceSelectSlot;
class panel_skills_slot;
class TutorialOverlay;
class buffmanager;

class battlemag : public engine::Behaviour {
public:
    static constexpr int BASE_DICE_START = 3;
    static constexpr int BASE_DICE_CAP = 6;
    static constexpr float REST_HP_RATE = 0.01f;
    static constexpr float REST_MP_RATE = 0.01f;
    static constexpr float CRIT_DAMAGE_MULT = 1.4f;
    static constexpr float CRIT_RATE_CAP = 0.3f;
    // The rollable faces; a roll picks one entry uniformly.
    static constexpr std::array<DieFace, 4> DICE_DISTRIBUTION{DieFace::JIN, DieFace::QI, DieFace::DING,
                                                              DieFace::BIAN};

    // === 敵人資料庫 ===
    std::shared_ptr<EnemyLibrary> enemyLibrary;
    // === 武功資料庫 === (used first; without it, or without the book, the legacy table serves)
    std::shared_ptr<SkillLibrary> skillLibrary;
    // === 戰鬥設定 === the enemy id, copied from the player record at start.
    std::string battleID;
    // The equipped book's skills; skill button i uses skills[i].
    std::vector<skill> skills;
    std::vector<engine::Ref<battlemag_button>> all_button;
    engine::Ref<engine::Label> 提示名稱, 提示內容, 提示威力;
    engine::Ref<engine::Label> 剩餘DiceTMP;
    // The battle round: +1 after each enemy attack the player survives.
    int current_round_note = 0;
    engine::Ref<engine::Label> round__note_TMP;
    // The player's shield display, shown only while basic_shield > 0.
    engine::Ref<engine::GameObject> shield_slot;
    engine::Ref<engine::Label> shield_ugui;
    engine::Color basic_normalbutton_color = engine::Color::white();
    engine::Color basic_normalUGUI_color = engine::Color::black();
    engine::Color basic_highlightbutton_color = engine::Color::white();
    engine::Color basic_highlightUGUI_color = engine::Color::black();
    engine::Color aphla_half_color{1, 1, 1, 0.5f};
    engine::Color aphla_full_color = engine::Color::white();
    engine::Ref<enemycontrol> enemy;
    engine::Ref<playercontrol> player;
    engine::Ref<playerdata_> pdata;
    engine::Ref<matmanager> mat;
    bool restbutton_clicked = false;
    // A rest is being resolved (skills never set it).
    bool isResolvingPlayerAction = false;
    // From set-up and from each player turn end until the next player turn starts.
    bool isTurnTransitioning = false;
    // === 五維屬性換算係數 ===
    float hp_per_體魄 = 10;
    float mp_per_神識 = 8;
    float maxAtk_per_勁道 = 3;
    float minAtk_per_氣脈 = 2;
    float critRate_per_悟性 = 0.5f;
    bool hasSwitchedThisTurn = false;
    // The book fought with when the player record names none (or one that does not exist).
    inline static const std::string kDefaultBookId = "i0000";
    bool lastTurnWasCrit = false;
    bool lastTurnWasRest = false;
    // Dice added to the next pool.
    int extraDiceNextTurn = 0;
    // Damage of the last enemy attack.
    int lastEnemyDamage = 0;
    // === 天賦系統 ===
    engine::Ref<TalentManager> talentManager;
    engine::Ref<engine::GameObject> dicepanel;
    std::vector<engine::Ref<engine::GameObject>> dices_go;
    engine::Ref<engine::Image> enemyImage;
    engine::Ref<engine::SpriteRenderer> enemyBackground;
    engine::Template damagePrefab_enemyuse, damagePrefab_playeruse;
    engine::Ref<engine::Transform> damageSpawnParent_enemyhurt, damageSpawnParent_playerhurt;
    engine::Template hphealingPrefab, mphealingPrefab;
    engine::Ref<engine::Transform> shield_damagespawnpoint;
    engine::Ref<CameraShake> camshake;
    engine::Ref<engine::Animator> Scene_anim;
    engine::Ref<engine::GameObject> switchskillpanel, diceSelectPanel;
    engine::Ref<engine::Transform> diceSelectParent;
    engine::Template diceSelectPrefab;
    engine::Ref<engine::Button> diceSelectSummitButton;
    // The switch panel's submit: off while the previewed book is the one already equipped.
    engine::Ref<engine::Button> switchSubmitButton;
    engine::Template diceRollingPrefab;
    engine::Ref<DiceSelectSlot> selectedDiceSlot;
    std::vector<engine::Ref<panel_skills_slot>> 秘笈button, 招式button;
    // The book equipped at battle start, and the one whose skills are in use.
    std::string player裝備秘笈ID;
    std::string current裝備秘笈ID;
    engine::Ref<engine::Label> skillNameTMP, skillDescTMP, skillCostTMP, skillPassiveTMP;
    // === 新手教學 ===
    engine::Ref<TutorialOverlay> tutorialOverlay;
    BattlePhase currentPhase = BattlePhase::PlayerTurn;
    engine::Ref<buffmanager> buffUI;
    // This battle's enemy asset (inside enemyLibrary); null when it was not found.
    const EnemyData* edata = nullptr;
    // 武功的屬性圖標:拳、劍、刀、棍
    std::shared_ptr<const engine::Sprite> quan, jian, dao, gun;
    // 武功音效:拳、劍、刀、棍
    std::shared_ptr<engine::AudioClip> sfx_quan, sfx_jian, sfx_dao, sfx_gun;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Image> screenFlashImage;
    engine::Ref<engine::Transform> player狀態Parent, enemy狀態Parent;  // read by nothing
    engine::Ref<engine::GameObject> bufftips_player, bufftips_enemy;   // read by nothing
    skillState lastPlayerSkillState = skillState::none;
    // A player turn has started and not yet ended.
    bool isPlayerTurnStarting = false;
    engine::Ref<engine::Transform> healingparent;
    engine::Ref<engine::GameObject> tipspanel;
    engine::Ref<engine::Animator> tipspanel_animator;

    // Ours: what is shown (found by type at start; the rules run without it).
    engine::Ref<BattlePresentation> presentation;
    // The dice reveal is running: commands wait for it.
    bool isDiceRevealing = false;
    // The battle result has been decided (it runs once).
    bool battleResultStarted = false;
    // Player hits still running (each lasts 0.6 s); a player who waits for 0 makes the same
    // choices at any frame rate.
    int pendingHits = 0;

    // ---- set-up (battlemag_setup.cpp) ----
    void startbattle();
    void LoadEnemyFromLibrary();
    void LoadTalentsFromData();
    void loadPlayerSkillsFromBook();
    // Loads the skills of one book (skill library first, then the legacy table); false when
    // neither holds it, leaving `skills` as it was.
    bool TryLoadSkillsOf(const std::string& id);
    void InitSkillCD();
    void insertdata();
    void ApplyStatsFromPlayerData();
    float GetCritRate() const;
    void InitEnemyShield();
    void UpdateEnemyStateSprite();
    engine::Routine StartBattleSequence();
    // The first entry with the id over the library's books, or null.
    const SkillEntry* GetSkillEntry(const std::string& skillId) const;
    BattleStats::Rates StatRates() const;

    // ---- player turn (battlemag_turn.cpp) ----
    void player_startTurn();
    void GenerateDicePool();
    DieFace RollDie();
    static int GetBaseDiceCount(int turnIndex);
    engine::Routine ShowDicePoolAnimation();
    // 勁 氣 定 變 全 (Simplified in "cn"); "?" for any other value.
    static std::string DieFaceToText(DieFace face);
    static bool HasRequiredFaces(const std::vector<DieFace>& pool, const std::vector<DieFace>& cost);
    void ConsumeFaces(const std::vector<DieFace>& cost);
    std::vector<int> GetConsumeIndices(const std::vector<DieFace>& cost) const;
    void player_click_rest();
    engine::Routine playerhealing();
    void player_endTurn();
    engine::Routine player_endTurn_();
    void player_gethurt(int damage, const std::string& skillname, int dmgg, DamageNumberPlace goo);
    void enemy_gethurt(int damage);
    void player_statecheck();
    void enemy_statecheck();
    bool checkplayerdead();
    void HandlePlayerDeath();
    bool checkenemydead() const;

    // ---- skills and damage (battlemag_skills.cpp) ----
    void calldice(int count, const std::string& skillid, const std::string& skillname, int mpamount);
    void calldice_diceControl(const skill& targetSkill, const std::string& skillname, int mpamount);
    void calldice_buffOnly(const skill& targetSkill, const std::string& skillname, int mpamount);
    void calldice_symbol(const std::vector<DieFace>& costFaces, const std::string& skillid,
                         const std::string& skillname, int mpamount, float skillPower,
                         skillState playerSkillState, StatType statType, float statBonusRate,
                         StatType statType2, float statBonusRate2, SpecialEffect specialEffect,
                         float effectParam);
    void calldice_(int count, const std::string& skillid, const std::string& skillname, int mpamount);
    float GetStatValue(StatType statType) const;
    bool CheckCastCondition(CastCondition cond) const;
    static std::string GetCastConditionName(CastCondition cond);
    void ApplySkillBuffs(const skill& targetSkill);
    // The skill is held by value: replacing `skills` while the hits run cannot pull it away.
    engine::Routine SequentialAttack(int dmg, bool isCrit, std::string skillname,
                                     std::optional<skill> tgtSkill, int extraHits);
    engine::Routine player_attack_(int dmg, std::string skillname);
    // Game time stops for `seconds` of real time (the hit-freeze), then runs again.
    engine::Routine Hitlag(float seconds);
    void player_attack(int dmg, const std::string& skillname);
    engine::Routine ForceEndPlayerTurn();
    static bool CheckCounterRelation(skillState playerState, skillState enemyState);
    void ApplyCounterEffect();
    void RecoverEnemyShield();
    void UpdateEnemyShieldUI();
    void PlaySkillSFX(skillState state);
    std::shared_ptr<engine::AudioClip> GetSkillStateSFX(skillState state) const;
    void spawnDamagePrefab(const std::string& skillname, int dmg, DamageNumberPlace place);
    void spawnHealPrefab(bool mp, int amount);

    // ---- enemy turn and result (battlemag_enemy.cpp) ----
    void enemy_startTurn();
    engine::Routine enemy_startTurn_();
    bool CheckEnemyUseCondition(UseCondition cond) const;
    // The index in enemy_skill_list of the skill the enemy uses among the ready ones, or -1.
    int ChooseEnemySkill() const;
    // The skill is named by its index, so the cooldown lands on the enemy's own entry.
    void enemy_attack(int skillIndex);
    engine::Routine enemy_attack_(int skillIndex);
    // The tail of an enemy turn without an attack: cooldowns fall, the round and the enemy's
    // buff rounds move on, the player's turn starts.
    engine::Routine enemy_skipAttack_();
    // Every cooling skill but the one used (by index; -1 when none was) and its namesakes.
    void reduce_enemy_cooldowns(int skill_notinclude);
    void nextround();
    void HandleBattleResult(bool playerWin);
    engine::Routine ExecuteBattleResult(BattleResultAction action, bool playerWin);
    engine::Routine DefaultBattleResult(bool playerWin);
    void setGO_Chapter(int chapterIndex, int groupId);
    void ReturnToPreviousLocation();
    void goScene(int sceneid);

    // ---- buffs (battlemag_buffs.cpp) ----
    void p_AddOrUpdatePositiveBuff(positivebuff buffType, int roundToAdd);
    void p_AddOrUpdateNegativeBuff(negativebuff buffType, int roundToAdd);
    void e_AddOrUpdatePositiveBuff(positivebuff buffType, int roundToAdd);
    void e_AddOrUpdateNegativeBuff(negativebuff buffType, int roundToAdd);
    void player_callbuff(const skillbuff& sb);
    void enemy_callbuff(const skillbuff& sb);
    void playerbuff_effect();
    engine::Routine enemybuff_effect();
    void DecreaseInternalPlayerBuffRounds();
    void DecreaseInternalEnemyBuffRounds();
    // Buff icons, through the presentation when there is one.
    void ShowBuffIcon(bool playerSide, const std::string& code, int rounds);

    // ---- command panel (battlemag_panel.cpp) ----
    void checkbutton();
    void checkdice();
    // Whether skill i of `skills` can be used now (faces or dice, MP, cast condition).
    bool IsSkillUsable(int index) const;
    std::string GetDicePoolDisplay() const;
    void HighlightDiceForSkill(const std::vector<DieFace>& costFaces);
    void ClearDiceHighlight();
    // The switch button's command: the battle scene's book switch panel opens.
    void RequestBookSwitchPanel();

    // ---- added by the battle scene (its own files): tooltips, book switch ----
    void call指令(battlemag_button* bb, engine::Image* butimage, engine::Label* uguitext,
                  const std::string& skillid, bool active, bool tipsactive);
    void call基礎指令(buttonstate bs, engine::Image* butimage, engine::Label* uguitext, bool active,
                      bool tipsactive, bool isin);
    std::string GetStatName(StatType statType) const;
    // The tooltip's attribute lines of a skill ("" when it scales with none).
    std::string StatLines(const skill& s) const;
    std::shared_ptr<const engine::Sprite> GetSkillStateSprite(skillState state) const;
    void callSwitchskillPanel();
    void update秘笈UI();
    void update招式UI();
    void SwitchSkillBook(const std::string& newBookID);
    void ShowSkillInfo(const std::string& name, const std::string& desc, const std::string& cost);
    void ClearSkillInfo();
    void submitSwitchSkillPanel();
    void cancelSwitchSkillPanel();
    void OpenDiceSelectPanel();
    void OnDiceSelectSlotClicked(DiceSelectSlot* clickedSlot);
    void confirmDiceSelect();
    void cancelDiceSelect();
    std::string GetBookName(const std::string& bookId) const;
    std::string GetBookPassive(const std::string& bookId) const;
    // The book's skills (the library's first, else the legacy table's), or null.
    std::optional<std::vector<skill>> GetSkillListForBook(const std::string& bookId) const;
    // The book switch may start or go on: the player's turn, no turn change, dice left.
    bool CanSwitchBookNow() const;
    // Closes the switch panels and puts the preview back on the equipped book.
    void CloseBookSwitchPanels();
    void TutorialNext();

protected:
    void Start() override;

private:
    // Labels and bars of one fighter: current value, "/" and maximum.
    void RefreshPlayerDisplay();
    void RefreshEnemyDisplay();
    void Flash(engine::Color color, float duration = 0.25f, float maxAlpha = 0.2f);
    // The player carries an entry of that kind.
    bool PlayerHasBuff(positivebuff kind) const;
    // The skill of `skills` with that id (first match), or null.
    const skill* FindSkill(const std::string& skillid) const;
    bool warnedNoSpeechBubble_ = false;
};
