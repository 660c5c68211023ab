#pragma once
// Plays whole battles headless with a simple player policy through the battle's own command
// buttons: the first skill button the command panel's usability pass lets through, else the rest
// button. Each battle is one load of a small battle scene on one headless engine, stepped at the
// longest frame the engine allows, with a key down every frame so dice reveals pass at once.
// Every player turn leaves a digest of the battle's state. Shared by the simulation and digest
// tests and the battle benchmark.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Script/battle/BattlePresentation.h"
#include "Script/battle/TalentManager.h"
#include "Script/battle/battlemag.h"
#include "Script/battle/battlemag_button.h"
#include "Script/battle/data/BattleContent.h"
#include "Script/SettingPanel.h"
#include "Script/playerdata_.h"
#include "platform/app/LogCapture.h"
#include "platform/app/Random.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessGame.h"

namespace battlesim {

// What one battle came to.
struct BattleRun {
    bool ended = false;  // a result was shown and its action ran
    int results = 0;     // results shown (one in a sound battle)
    int storyLoads = 0;  // loads of the story scene (none for a game over)
    bool playerWon = false;
    int playerTurns = 0;
    int mostPressesInATurn = 0;  // skill and rest presses in the busiest player turn
    int frames = 0;
    bool valuesSound = true;  // no HP or MP below 0 at any frame
    size_t warnings = 0, errors = 0;
    uint64_t trace = 0;  // a hash of every log line, in order: equal traces, equal battles
    std::string firstProblem;
    // One digest per player turn start and one at the end: HP, MP, dice, buffs, cooldowns, stance
    // and the enemy skills used since the last one.
    std::vector<uint64_t> turnDigests;
    // The same state as text, turn by turn, when asked for (to find where two builds part).
    std::vector<std::string> turnStates;
};

// What one battle's rules hold at a moment, as text: the same text, the same battle.
inline std::string BattleStateText(const battlemag& b, const std::string& enemySkillsUsed) {
    std::string t;
    auto add = [&t](const auto&... values) { ((t += std::to_string(values), t += ' '), ...); };
    const playercontrol& p = *b.player;
    const enemycontrol& e = *b.enemy;
    add(p.playerTurnIndex, p.curHp, p.maxHP, p.curMp, p.maxMp, e.curHp, e.maxHP, e.curMp, e.currentShield,
        static_cast<int>(e.isBreakdown), e.breakdownActionCount, b.current_round_note, b.lastEnemyDamage,
        b.extraDiceNextTurn, static_cast<int>(b.lastTurnWasCrit), static_cast<int>(b.battleResultStarted));
    t += "| dice";
    for (DieFace f : p.dicePool) t += ' ' + std::to_string(static_cast<int>(f));
    auto buffs = [&t](const char* side, const auto& list) {
        t += side;
        for (const auto& x : list)
            t += ' ' + std::to_string(static_cast<int>(x.buffstate)) + ':' + std::to_string(x.buffround) +
                 ':' + std::to_string(x.stacks);
    };
    buffs(" | p+", p.positive_buff_list);
    buffs(" p-", p.negative_buff_list);
    buffs(" e+", e.positive_buff_list);
    buffs(" e-", e.negative_buff_list);
    t += " | cd";
    for (const skill_& k : e.enemy_skill_list) t += ' ' + std::to_string(k.currentCD);
    return t + " | used" + enemySkillsUsed;
}

inline uint64_t Fnv1a(const std::string& text, uint64_t h = 14695981039346656037ull) {
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

class BattleSimulator {
public:
    static constexpr float kFrame = 1.0f / 3.0f;  // the longest frame the engine counts
    static constexpr int kMaxFrames = 200000;
    // A skill that costs no die and no MP stays usable (the rules allow it), so a turn could take
    // presses without end. Past this many only the rest button is pressed, which ends the turn.
    static constexpr int kMaxPressesPerTurn = 40;

    // The shipped content, read once the engine exists (its pictures need the host).
    BattleSimulator() : BattleSimulator(nullptr, nullptr, nullptr) {
        SetLibraries(BattleContent::LoadEnemyLibrary(), BattleContent::LoadSkillLibrary(),
                     BattleContent::LoadTalentLibrary());
    }
    // Battles on libraries of the caller's (the fuzz target's data).
    BattleSimulator(std::shared_ptr<EnemyLibrary> enemies, std::shared_ptr<SkillLibrary> books,
                    std::shared_ptr<TalentLibrary> talents)
        : enemies_(std::move(enemies)), books_(std::move(books)), talents_(std::move(talents)) {
        SettingPanel::CurrentLanguage();  // the settings are read once, before any battle
        engine::Engine& e = game_.engine();
        e.RegisterScene(1, "dialogueScene", [this] { ++storyLoads_; });
        e.RegisterScene(3, "battle", [this] { BuildBattle(); });
    }

    // The log lines of the last battle.
    const engine::LogCapture& logs() { return game_.logs(); }
    std::vector<std::string> EnemyIds() const { return enemies_->GetAllEnemyIds(); }
    std::vector<std::string> BookIds() const { return books_->GetAllBookIds(); }

    // Without it the battle runs with no presentation object at all (no bubble, no numbers).
    bool withPresentation = true;
    // Keep each turn's state as text in the run as well.
    bool keepStates = false;
    // Stop after this many player turns (0: play to the end).
    int maxTurns = 0;

    void SetLibraries(std::shared_ptr<EnemyLibrary> enemies, std::shared_ptr<SkillLibrary> books,
                      std::shared_ptr<TalentLibrary> talents) {
        enemies_ = std::move(enemies);
        books_ = std::move(books);
        talents_ = std::move(talents);
    }

    // `frame`: the frame length to step with (the battle must come out the same at any).
    BattleRun Run(uint32_t seed, const std::string& enemyId, const std::string& bookId,
                  std::vector<std::string> talentIds = {}, float frame = kFrame) {
        run_ = BattleRun{};
        enemyId_ = enemyId;
        bookId_ = bookId;
        talentIds_ = std::move(talentIds);
        results_ = 0;
        storyLoads_ = 0;
        engine::Random::ClearScript();
        engine::Random::InitState(seed);
        engine::CosmeticRandom::InitState(seed ^ 0x9e3779b9u);
        game_.logs().Clear();
        game_.engine().Boot(3);

        BattleRun& run = run_;
        // After the result, long enough for its animation, delay and load (1.5 s + 2 s).
        int afterResult = static_cast<int>(6.0f / frame);
        for (; run.frames < kMaxFrames && storyLoads_ == 0 && afterResult > 0 &&
               (maxTurns == 0 || turns_ <= maxTurns);
             ++run.frames) {
            if (battle_ && storyLoads_ == 0) {
                if (battle_->battleResultStarted && !resultSeen_) {
                    resultSeen_ = true;
                    if (!withPresentation) won_ = enemy_->curHp <= 0;
                    Digest();
                }
                if (!withPresentation) results_ = battle_->battleResultStarted ? 1 : 0;
                Act();
                if (enemy_->curHp < 0 || player_->curHp < 0 || player_->curMp < 0) run.valuesSound = false;
            }
            if (results_ > 0) --afterResult;
            game_.engine().input().PressKey();
            game_.Step(1, frame);
        }
        run.results = results_;
        run.storyLoads = storyLoads_;
        run.ended = results_ == 1 && (storyLoads_ == 1 || afterResult == 0);
        run.playerWon = won_;
        run.playerTurns = turns_;
        for (const engine::LogLine& line : game_.logs().lines()) {
            if (line.level == engine::LogLevel::Warning) ++run.warnings;
            if (line.level == engine::LogLevel::Error) ++run.errors;
            if (line.level != engine::LogLevel::Info && run.firstProblem.empty())
                run.firstProblem = line.text;
            for (unsigned char c : line.text) run.trace = (run.trace ^ c) * 1099511628211ull;
            run.trace = (run.trace ^ static_cast<uint64_t>(line.level)) * 1099511628211ull;
        }
        BattleRun done = std::move(run_);
        return done;
    }

private:
    // Counts results; the battle needs a speech bubble and nothing else shown.
    class Show : public BattlePresentation {
    public:
        BattleSimulator* sim = nullptr;
        bool HasSpeechBubble() override { return true; }
        void BattleResultShown(bool playerWin) override {
            ++sim->results_;
            sim->won_ = playerWin;
        }
    };

    void BuildBattle() {
        // The player record is kept across scene loads, as in the game: the first one serves all.
        playerdata_* record = playerdata_::instance;
        if (!record) record = engine::GameObject::Create("player")->AddComponent<playerdata_>();
        record->battle_id = enemyId_;
        record->player秘籍 = bookId_;
        record->playerTalentIds = talentIds_;
        record->battletutorial = 1;
        enemy_ = engine::GameObject::Create("enemy")->AddComponent<enemycontrol>();
        player_ = engine::GameObject::Create("hero")->AddComponent<playercontrol>();
        engine::GameObject::Create("talents")->AddComponent<TalentManager>()->talentLibrary = talents_;
        if (withPresentation) engine::GameObject::Create("show")->AddComponent<Show>()->sim = this;
        battle_ = engine::GameObject::Create("battle")->AddComponent<battlemag>();
        battle_->enemyLibrary = enemies_;
        battle_->skillLibrary = books_;
        // The command panel's buttons: four skill slots and the rest, as the battle scene has.
        buttons_.clear();
        for (int i = 0; i < 5; ++i) {
            auto* button = engine::GameObject::Create("command")->AddComponent<battlemag_button>();
            button->mystate = i < 4 ? static_cast<buttonstate>(static_cast<int>(buttonstate::技能_1) + i)
                                    : buttonstate::休息;
            button->bmm = battle_;
            battle_->all_button.emplace_back(button);
            buttons_.push_back(button);
        }
        turns_ = 0;
        lastTurnIndex_ = 0;
        pressesThisTurn_ = 0;
        won_ = false;
        resultSeen_ = false;
        logsRead_ = 0;
    }

    // The turn's digest, with the enemy skills used since the last one.
    void Digest() {
        std::string used;
        const auto& lines = game_.logs().lines();
        for (; logsRead_ < lines.size(); ++logsRead_)
            if (lines[logsRead_].text.rfind("使用了", 0) == 0) used += ' ' + lines[logsRead_].text;
        const std::string state = BattleStateText(*battle_, used);
        run_.turnDigests.push_back(Fnv1a(state));
        if (keepStates) run_.turnStates.push_back(state);
    }

    // One command when the player may act: the first skill button the panel lets through, else
    // (or once the turn has had its presses) the rest button.
    void Act() {
        battlemag& b = *battle_;
        if (b.currentPhase != BattlePhase::PlayerTurn || !b.isPlayerTurnStarting || b.isTurnTransitioning ||
            b.isDiceRevealing || b.isResolvingPlayerAction || b.battleResultStarted || b.pendingHits > 0)
            return;
        if (player_->playerTurnIndex != lastTurnIndex_) {
            lastTurnIndex_ = player_->playerTurnIndex;
            ++turns_;
            pressesThisTurn_ = 0;
            Digest();
        }
        b.checkbutton();
        b.checkdice();
        const bool restOnly = pressesThisTurn_ >= kMaxPressesPerTurn;
        for (battlemag_button* button : buttons_) {
            // A slot past the book's skills has nothing to use (the scene hides it).
            if (!button->canuse || (button->IsSkillSlot() && (button->skillID.empty() || restOnly))) continue;
            run_.mostPressesInATurn = std::max(run_.mostPressesInATurn, ++pressesThisTurn_);
            button->ExecuteSkill();
            return;
        }
    }

    engine::HeadlessGame game_;
    std::shared_ptr<EnemyLibrary> enemies_;
    std::shared_ptr<SkillLibrary> books_;
    std::shared_ptr<TalentLibrary> talents_;
    std::string enemyId_, bookId_;
    std::vector<std::string> talentIds_;
    battlemag* battle_ = nullptr;
    enemycontrol* enemy_ = nullptr;
    playercontrol* player_ = nullptr;
    std::vector<battlemag_button*> buttons_;
    BattleRun run_;
    size_t logsRead_ = 0;
    int results_ = 0, storyLoads_ = 0, turns_ = 0, lastTurnIndex_ = 0, pressesThisTurn_ = 0;
    bool won_ = false, resultSeen_ = false;
};

}  // namespace battlesim
