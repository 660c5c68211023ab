// Content files nested far too deeply (a deep value ahead of the file's own keys): each is named
// in the log with the reason, its reader falls back as for a file that does not parse, and the
// scene that reads it comes up and keeps running.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Script/DialogueSystem/ChapterData.h"
#include "Script/DialogueSystem/ExtraData.h"
#include "Script/SettingPanel.h"
#include "Script/TrainingSystem/TrainingCardFile.h"
#include "Script/battle/battlemag.h"
#include "Script/battle/data/BattleContent.h"
#include "Script/exploremanager/EventLibrary.h"
#include "Script/exploremanager/ExploreEventFile.h"
#include "Script/goscnemanager.h"
#include "Script/playerdata_.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/Files.h"
#include "platform/io/Resources.h"
#include "scenes/BattleScene.h"
#include "scenes/DialogueScene.h"
#include "scenes/ExplorationScene.h"
#include "scenes/SceneTable.h"
#include "tests/platform/DeepJson.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// A copy of the shipped content pack, read in place of it, in which a test deepens files.
class DeepContentTest : public ::testing::Test {
protected:
    DeepContentTest() {
        SettingPanel::ResetForTest();
        shipped_ = Resources::root();
        pack_ = game.dataFolder() + "/pack";
        fs::copy(shipped_, pack_, fs::copy_options::recursive);
        Resources::SetRoot(pack_);
    }
    ~DeepContentTest() override {
        Resources::SetRoot(shipped_);
        SettingPanel::ResetForTest();
    }

    // The file (a path under the pack) with a deep value put in ahead of its keys.
    void Deepen(const std::string& file) {
        std::string text;
        ASSERT_TRUE(Files::ReadAllText(shipped_ + "/" + file, text)) << file;
        ASSERT_TRUE(Files::WriteAllText(pack_ + "/" + file, deepjson::AheadOf(text))) << file;
        Resources::ClearCache();
    }
    void Restore(const std::string& file) {
        fs::copy_file(shipped_ + "/" + file, pack_ + "/" + file, fs::copy_options::overwrite_existing);
        Resources::ClearCache();
    }

    // A warning or error that names the file (by its stem, as resource paths drop ".json") and
    // says why.
    bool Named(const std::string& file) {
        const std::string stem = fs::path(file).stem().string();
        for (const LogLine& line : game.logs().lines()) {
            if (line.level != LogLevel::Info && line.text.find(stem) != std::string::npos &&
                line.text.find("巢狀過深") != std::string::npos)
                return true;
        }
        return false;
    }

    std::string Describe() {
        std::string all;
        for (const LogLine& line : game.logs().lines())
            if (line.level != LogLevel::Info) all += line.text.substr(0, 200) + "\n";
        return all;
    }

    HeadlessGame game;
    std::string shipped_, pack_;
};

std::string Text(const std::string& file) {
    std::string text;
    EXPECT_TRUE(Resources::LoadText(file, text)) << file;
    return text;
}

// True when the reader of the file fell back as for a file that does not parse.
bool ReaderFallsBack(const std::string& file) {
    if (file.starts_with("data/chapter_")) return ChapterData::Load(file) == nullptr;
    if (file == "data/extra_content.json") return ExtraData::Load(file) == nullptr;
    if (file == "data/elibrary.json") return ExploreEventFile::Parse(Text(file)).empty();
    if (file == "data/event_library.json") return EventLibrary::Load(file) == nullptr;
    if (file == "data/training_cards.json") return TrainingCardFile::Parse(Text(file), file).empty();
    if (file == "data/battle/EnemyLibrary.json") return BattleContent::LoadEnemyLibrary() == nullptr;
    if (file == "data/battle/SkillLibrary.json") return BattleContent::LoadSkillLibrary() == nullptr;
    if (file == "data/battle/TalentLibrary.json") return BattleContent::LoadTalentLibrary() == nullptr;
    // A book or an enemy drops out of its library, which keeps the others.
    if (file.starts_with("data/battle/books/")) {
        auto library = BattleContent::LoadSkillLibrary();
        return library && library->GetAllBookIds().size() + 1 == library->skillBooks.size();
    }
    if (file.starts_with("data/battle/enemies/")) {
        auto library = BattleContent::LoadEnemyLibrary();
        return library && library->GetAllEnemyIds().size() + 1 == library->enemies.size();
    }
    ADD_FAILURE() << "no reader known for " << file;
    return false;
}

TEST_F(DeepContentTest, EveryContentFileIsNamedAndItsReaderFallsBack) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(shipped_)) {
        if (entry.path().extension() != ".json") continue;
        const std::string file = fs::relative(entry.path(), shipped_).string();
        ++files;
        Deepen(file);
        game.logs().Clear();
        EXPECT_TRUE(ReaderFallsBack(file)) << file;
        EXPECT_TRUE(Named(file)) << file << "\n" << Describe();
        Restore(file);
    }
    EXPECT_EQ(files, 30);
}

// One file a scene reads at a time: the scene comes up, names the file, and keeps running.
TEST_F(DeepContentTest, EachSceneComesUpWithOneOfItsFilesNestedTooDeeply) {
    struct Case {
        const char* file;
        int scene;
        const char* name;
    };
    const Case cases[] = {
        {"data/chapter_0.json", DialogueScene::kBuildIndex, DialogueScene::kName},
        {"data/elibrary.json", ExplorationScene::kBuildIndex, ExplorationScene::kName},
        {"data/event_library.json", ExplorationScene::kBuildIndex, ExplorationScene::kName},
        {"data/training_cards.json", ExplorationScene::kBuildIndex, ExplorationScene::kName},
        {"data/extra_content.json", ExplorationScene::kBuildIndex, ExplorationScene::kName},
        {"data/battle/enemies/e_bandit.json", BattleScene::kBuildIndex, BattleScene::kName},
        {"data/battle/books/i0000.json", BattleScene::kBuildIndex, BattleScene::kName},
        {"data/battle/EnemyLibrary.json", BattleScene::kBuildIndex, BattleScene::kName},
        {"data/battle/SkillLibrary.json", BattleScene::kBuildIndex, BattleScene::kName},
        {"data/battle/TalentLibrary.json", BattleScene::kBuildIndex, BattleScene::kName},
    };
    RegisterScenes(game.engine());
    game.engine().Boot(0);
    game.Step(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Deepen(c.file);
        FindObjectOfType<goscnemanager>()->resetdata();
        FindObjectOfType<playerdata_>()->battle_id = "e_bandit";
        game.logs().Clear();
        SceneManager::LoadSceneAsync(c.scene);
        game.Step(3);
        game.StepSeconds(3);
        ASSERT_EQ(SceneManager::activeSceneName(), c.name) << Describe();
        EXPECT_TRUE(Named(c.file)) << Describe();
        Restore(c.file);
        SceneManager::LoadScene(0);
        game.Step(2);
    }
}

}  // namespace
