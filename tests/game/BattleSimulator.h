#pragma once
// Plays whole battles headless with a simple player policy: the first usable skill of the
// equipped book, else a rest. Each battle is one load of a small battle scene on one headless
// engine, stepped at the longest frame the engine allows, with a key down every frame so dice
// reveals pass at once. Shared by the simulation test and the battle benchmark.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Script/battle/BattlePresentation.h"
#include "Script/battle/TalentManager.h"
#include "Script/battle/battlemag.h"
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
    int frames = 0;
    bool valuesSound = true;  // no HP or MP below 0 at any frame
    size_t warnings = 0, errors = 0;
    uint64_t trace = 0;  // a hash of every log line, in order: equal traces, equal battles
    std::string firstProblem;
};

class BattleSimulator {
public:
    static constexpr float kFrame = 1.0f / 3.0f;  // the longest frame the engine counts
    static constexpr int kMaxFrames = 200000;

    BattleSimulator()
        : enemies_(BattleContent::LoadEnemyLibrary()),
          books_(BattleContent::LoadSkillLibrary()),
          talents_(BattleContent::LoadTalentLibrary()) {
        SettingPanel::CurrentLanguage();  // the settings are read once, before any battle
        engine::Engine& e = game_.engine();
        e.RegisterScene(1, "dialogueScene", [this] { ++storyLoads_; });
        e.RegisterScene(3, "battle", [this] { BuildBattle(); });
    }

    // The log lines of the last battle.
    const engine::LogCapture& logs() { return game_.logs(); }
    std::vector<std::string> EnemyIds() const { return enemies_->GetAllEnemyIds(); }
    std::vector<std::string> BookIds() const { return books_->GetAllBookIds(); }

    // `frame`: the frame length to step with (the battle must come out the same at any).
    BattleRun Run(uint32_t seed, const std::string& enemyId, const std::string& bookId,
                  std::vector<std::string> talentIds = {}, float frame = kFrame) {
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

        BattleRun run;
        // After the result, long enough for its animation, delay and load (1.5 s + 2 s).
        int afterResult = static_cast<int>(6.0f / frame);
        for (; run.frames < kMaxFrames && storyLoads_ == 0 && afterResult > 0; ++run.frames) {
            if (results_ > 0) --afterResult;
            if (battle_ && storyLoads_ == 0) {
                Act();
                if (enemy_->curHp < 0 || player_->curHp < 0 || player_->curMp < 0) run.valuesSound = false;
            }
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
        return run;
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
        engine::GameObject::Create("show")->AddComponent<Show>()->sim = this;
        battle_ = engine::GameObject::Create("battle")->AddComponent<battlemag>();
        battle_->enemyLibrary = enemies_;
        battle_->skillLibrary = books_;
        turns_ = 0;
        lastTurnIndex_ = 0;
        won_ = false;
    }

    // One command when the player may act: the first usable skill, else a rest.
    void Act() {
        battlemag& b = *battle_;
        if (b.currentPhase != BattlePhase::PlayerTurn || !b.isPlayerTurnStarting || b.isTurnTransitioning ||
            b.isDiceRevealing || b.isResolvingPlayerAction || b.battleResultStarted || b.pendingHits > 0)
            return;
        if (player_->playerTurnIndex != lastTurnIndex_) {
            lastTurnIndex_ = player_->playerTurnIndex;
            ++turns_;
        }
        for (int i = 0; i < static_cast<int>(b.skills.size()); ++i) {
            if (!b.IsSkillUsable(i)) continue;
            const skill& s = b.skills[static_cast<size_t>(i)];
            b.calldice(s.skill_dicecost, s.skillid, s.skillname_tc, s.skill_mpcost);
            return;
        }
        b.player_click_rest();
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
    int results_ = 0, storyLoads_ = 0, turns_ = 0, lastTurnIndex_ = 0;
    bool won_ = false;
};

}  // namespace battlesim
