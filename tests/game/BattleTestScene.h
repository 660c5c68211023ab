#pragma once
// A battle scene for the rules' tests: the player record, both fighters, the battle controller
// with the shipped libraries, a talent manager and a presentation that records what the battle
// asked it to show. Options set the battle id, book, attributes and talents before the battle
// starts; the helpers step frames and play turns.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Script/battle/BattlePresentation.h"
#include "Script/battle/TalentManager.h"
#include "Script/battle/battlemag.h"
#include "Script/battle/data/BattleContent.h"
#include "Script/playerdata_.h"
#include "platform/app/Random.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessGame.h"

namespace battletest {

// Records the presentation calls the tests look at.
class RecordingPresentation : public BattlePresentation {
public:
    struct Number {
        std::string label;
        int value;
        DamageNumberPlace place;
    };
    std::vector<Number> damageNumbers;
    std::vector<std::pair<bool, int>> healNumbers;  // (mp, amount)
    std::vector<bool> results;                      // one entry per result shown
    std::vector<bool>* kept = nullptr;              // the same, outliving the scene
    std::vector<std::string> speech;
    int tutorialShown = 0;
    bool speechBubble = true;

    struct Flash {
        float r, g, b, maxAlpha;
    };
    std::vector<Flash> flashes;
    std::vector<std::pair<float, float>> cameraShakes;  // (duration, magnitude)
    std::vector<bool> hitLooks;                         // per player hit: the critical look
    // Buff icons per strip (true: the player's), as code and rounds left, in order.
    std::vector<std::pair<std::string, int>> icons[2];

    void ScreenFlash(engine::Color c, float, float maxAlpha) override {
        flashes.push_back({c.r, c.g, c.b, maxAlpha});
    }
    void CameraShake(float duration, float magnitude) override {
        cameraShakes.emplace_back(duration, magnitude);
    }
    void EnemyHitEffects(bool criticalLook) override { hitLooks.push_back(criticalLook); }
    void AddBuffIcon(bool playerSide, const std::string& code, int rounds) override {
        auto& strip = icons[playerSide];
        for (auto& icon : strip) {
            if (icon.first == code) {
                icon.second += rounds;
                return;
            }
        }
        strip.emplace_back(code, rounds);
    }
    void CountDownBuffIcons(bool playerSide) override {
        auto& strip = icons[playerSide];
        for (size_t i = strip.size(); i-- > 0;)
            if (--strip[i].second <= 0) strip.erase(strip.begin() + static_cast<std::ptrdiff_t>(i));
    }
    void RemoveBuffIcon(bool playerSide, const std::string& code) override {
        auto& strip = icons[playerSide];
        for (size_t i = 0; i < strip.size(); ++i) {
            if (strip[i].first == code) {
                strip.erase(strip.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    void ClearDebuffIcons(bool playerSide) override {
        auto& strip = icons[playerSide];
        std::erase_if(strip, [](const auto& icon) { return icon.first >= "b_050"; });
    }
    // The codes on one strip, in order.
    std::vector<std::string> Codes(bool playerSide) const {
        std::vector<std::string> codes;
        for (const auto& icon : icons[playerSide]) codes.push_back(icon.first);
        return codes;
    }

    void SpawnDamageNumber(const std::string& label, int damage, DamageNumberPlace place) override {
        damageNumbers.push_back({label, damage, place});
    }
    void SpawnHealNumber(bool mp, int amount) override { healNumbers.emplace_back(mp, amount); }
    void BattleResultShown(bool playerWin) override {
        results.push_back(playerWin);
        if (kept) kept->push_back(playerWin);
    }
    bool HasSpeechBubble() override { return speechBubble; }
    engine::Routine SpeechTypeText(std::string line) override {
        speech.push_back(line);
        co_return;
    }
    void ShowTutorialFirstStep() override { ++tutorialShown; }
};

// The shipped libraries, read once for every test of the run.
struct Libraries {
    std::shared_ptr<EnemyLibrary> enemies;
    std::shared_ptr<SkillLibrary> books;
    std::shared_ptr<TalentLibrary> talents;
    static const Libraries& Shipped() {
        static const Libraries libs{BattleContent::LoadEnemyLibrary(), BattleContent::LoadSkillLibrary(),
                                    BattleContent::LoadTalentLibrary()};
        return libs;
    }
};

struct BattleScene {
    engine::HeadlessGame game;
    playerdata_* record = nullptr;
    battlemag* battle = nullptr;
    enemycontrol* enemy = nullptr;
    playercontrol* player = nullptr;
    TalentManager* talents = nullptr;
    RecordingPresentation* shown = nullptr;
    int scenesLoaded = 0;  // loads of the scenes standing in for the story
    // The results shown, kept here since the presentation goes with the battle scene.
    std::vector<bool> results;

    struct Options {
        std::string battleId = "e_bandit";
        std::string book;  // "" is the default book
        std::vector<std::string> playerTalents;
        bool withPresentation = true;
        bool withTalentManager = true;
        bool withLibraries = true;
        int tutorialMark = 1;
        // The rules stream's seed, so every test plays the same battle each run.
        uint32_t seed = 1;
        // Runs inside the scene builder, after the parts exist and before anything wakes.
        std::function<void(BattleScene&)> configure;
    };

    // Builds the scene; Start runs on the first frame, the opening takes 1.5 s more.
    void Build(const Options& o) {
        Libraries::Shipped();  // read outside any capture, once
        engine::Random::InitState(o.seed);
        engine::Random::ClearScript();
        game.engine().RegisterScene(1, "dialogueScene", [this] { ++scenesLoaded; });
        game.engine().RegisterScene(2, "explore", [this] { ++scenesLoaded; });
        game.LoadScene(
            [this, o] {
                record = engine::GameObject::Create("player")->AddComponent<playerdata_>();
                record->battle_id = o.battleId;
                record->player秘籍 = o.book;
                record->playerTalentIds = o.playerTalents;
                record->battletutorial = o.tutorialMark;
                enemy = engine::GameObject::Create("enemy")->AddComponent<enemycontrol>();
                player = engine::GameObject::Create("hero")->AddComponent<playercontrol>();
                if (o.withTalentManager) {
                    talents = engine::GameObject::Create("talents")->AddComponent<TalentManager>();
                    if (o.withLibraries) talents->talentLibrary = Libraries::Shipped().talents;
                }
                if (o.withPresentation) {
                    shown = engine::GameObject::Create("show")->AddComponent<RecordingPresentation>();
                    shown->kept = &results;
                }
                battle = engine::GameObject::Create("battle")->AddComponent<battlemag>();
                if (o.withLibraries) {
                    battle->enemyLibrary = Libraries::Shipped().enemies;
                    battle->skillLibrary = Libraries::Shipped().books;
                }
                if (o.configure) o.configure(*this);
            },
            3, "battle");
    }

    // Steps frames (with a key down each frame when `press`) until done() or the time is up.
    bool StepUntil(const std::function<bool()>& done, float seconds = 30, bool press = true) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            if (press) game.engine().input().PressKey();
            game.Step();
        }
        return done();
    }
    // The player may act: the turn has started and its dice are revealed.
    bool PlayerReady() const {
        return battle->currentPhase == BattlePhase::PlayerTurn && battle->isPlayerTurnStarting &&
               !battle->isTurnTransitioning && !battle->isDiceRevealing && !battle->battleResultStarted;
    }
    bool WaitForPlayerTurn(float seconds = 30) {
        return StepUntil([this] { return PlayerReady(); }, seconds);
    }
    // Builds and steps into the first player turn with its dice shown.
    void Start(const Options& o) {
        Build(o);
        ASSERT_TRUE(WaitForPlayerTurn()) << "no first player turn";
    }
    // Sets the pool as a test wants it.
    void SetPool(std::vector<DieFace> pool) {
        player->dicePool = std::move(pool);
        player->currentDice = player->maxDice = static_cast<int>(player->dicePool.size());
    }
    const skill& Skill(const std::string& id) const {
        for (const skill& s : battle->skills)
            if (s.skillid == id) return s;
        static const skill none;
        ADD_FAILURE() << "no skill " << id;
        return none;
    }
    void Use(const std::string& id) {
        const skill& s = Skill(id);
        battle->calldice(s.skill_dicecost, s.skillid, s.skillname_tc, s.skill_mpcost);
    }
    bool Logged(const std::string& part) const {
        return const_cast<engine::HeadlessGame&>(game).logs().Contains(part);
    }
};

}  // namespace battletest
