// A save resumed on small in-memory stories: the screen and the state after a load are those of
// the moment of saving (the saved line's own commands are not counted twice, portraits that left
// before it stay gone, tints, the picture and the question line under a choice come back), and
// the story goes on from there exactly as it would have without the save and load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Script/DialogueSystem/ChapterData.h"
#include "Script/DialogueSystem/DialogueAnimator.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/FlagManager.h"
#include "Script/SaveSystem/ReadHistory.h"
#include "Script/SaveSystem/SaveManager.h"
#include "Script/SettingPanel.h"
#include "Script/playerdata_.h"
#include "Script/selection_button.h"
#include "Script/swipe_function.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/Resources.h"
#include "platform/io/TextAsset.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/Label.h"
#include "platform/text/Regex.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/MediaBytes.h"

using namespace engine;

namespace {

constexpr Vector2 kStoryArea{960, 900};

Label* LabelUnder(const char* name, Transform* parent) {
    return GameObject::CreateWith<RectTransform>(name, parent)->AddComponent<Label>();
}

// One run of a story in a fresh game: a title scene holding the kept records, and the dialogue
// scene whose story engine plays the script from the record's group.
class StoryRun {
public:
    StoryRun(std::string script, std::string selection)
        : script_(std::move(script)), selection_(std::move(selection)) {
        SettingPanel::ResetForTest();
        SaveManager::pendingFlags.reset();
        const std::string root = game.dataFolder() + "/resources";
        for (const char* sprite :
             {"character/hero", "character/friend", "character/foe", "background/hall", "CG/rain"})
            AddSprite(root, sprite);
        oldRoot_ = Resources::root();
        Resources::SetRoot(root);
        game.engine().RegisterScene(0, "Title", [] {
            GameObject::Create("player")->AddComponent<playerdata_>();
            GameObject::Create("saves")->AddComponent<SaveManager>();
            GameObject::Create("history")->AddComponent<ReadHistory>();
        });
        game.engine().RegisterScene(1, "dialogueScene", [this] { BuildStory(); });
        game.engine().Boot(0);
        game.Step();
        SceneManager::LoadScene(1);
        game.Step(2);
        Settle();
    }
    ~StoryRun() {
        Resources::SetRoot(oldRoot_);
        SettingPanel::ResetForTest();
        SaveManager::pendingFlags.reset();
    }

    static dialogue_system* Story() { return FindObjectOfType<dialogue_system>(); }
    void Settle() { game.StepSeconds(1.5f); }

    // A click in the story area, or the first usable row while a choice is shown.
    void Advance() {
        // The swipe's animation is scene content; here it calls back at once.
        if (Story()->swipeAnimation->activeSelf()) {
            auto* swipe = Story()->swipeAnimation->GetComponent<swipe_function>();
            swipe->changeThing();
            swipe->closeME();
            Settle();
            return;
        }
        for (const auto& row : Story()->Selection) {
            auto* choice = row->GetComponent<selection_button>();
            if (row->activeSelf() && !choice->disabled) {
                choice->clickME();
                Settle();
                return;
            }
        }
        game.Click(kStoryArea);
        Settle();
    }
    void AdvanceTo(int line) {
        for (int i = 0; i < 20 && Story()->index != line; ++i) Advance();
        ASSERT_EQ(Story()->index, line);
    }

    // Saves, loads the slot and lets the dialogue scene the load switched to settle.
    void SaveAndLoad() {
        ASSERT_TRUE(SaveManager::instance->Save(0, ""));
        ASSERT_TRUE(SaveManager::instance->Load(0));
        SceneManager::LoadScene("dialogueScene");
        game.Step(2);
        Settle();
    }

    // What a save must bring back, one fact per line.
    static std::string Describe() {
        const dialogue_system& s = *Story();
        const playerdata_& r = *playerdata_::instance;
        std::ostringstream o;
        o << "group " << r.story_group << " line " << s.index << " round " << r.eventround << " books "
          << r.i0101 << "|" << r.player秘籍 << "\nflags";
        for (const auto& [name, value] : FlagManager::instance->GetAllFlags())
            o << " " << name << "=" << value;
        o << "\n";
        for (const SpriteRenderer* p : {s.player_0.get(), s.player_1.get(), s.player_2.get()}) {
            o << "portrait " << (p->sprite ? p->sprite->name : "-") << " " << p->color.r << "," << p->color.a
              << " at " << p->transform()->localPosition().x << "\n";
        }
        o << "background " << (s.background_->sprite ? s.background_->sprite->name : "-") << " picture "
          << (s.cg_sprite->sprite ? s.cg_sprite->sprite->name : "-") << "\n";
        // At a choice the question line was marked read as the story left it, so after a load it
        // shows in the read colour: there only its words are compared.
        bool choice = false;
        for (const auto& row : s.Selection) choice = choice || row->activeSelf();
        static const Regex tags("<[^>]*>");
        const std::string text = s.textComponent->text();
        o << "box " << s.textbox->activeSelf() << " name " << s.namebox->activeSelf() << " '"
          << s.name_textComponent->text() << "' text '" << (choice ? tags.ReplaceAll(text, "") : text)
          << "'\n";
        for (const auto& row : s.Selection) {
            if (row->activeSelf())
                o << "row '" << row->GetComponent<selection_button>()->text_->text() << "'\n";
        }
        return o.str();
    }

    HeadlessGame game;

private:
    static void AddSprite(const std::string& root, const std::string& path) {
        std::filesystem::path file = root + "/" + path + ".png";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << engine::testing_media::Png();
    }

    void BuildStory() {
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        auto* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
        canvasObject->AddComponent<Canvas>();
        Transform* ui = canvasObject->transform();
        auto* story = GameObject::Create("story")->AddComponent<dialogue_system>();
        story->dialogueAnimator = story->gameObject()->AddComponent<DialogueAnimator>();
        story->textbox = GameObject::CreateWith<RectTransform>("textbox", ui);
        story->textComponent = LabelUnder("text", story->textbox->transform());
        story->namebox = GameObject::CreateWith<RectTransform>("namebox", ui);
        story->name_textComponent = LabelUnder("name", story->namebox->transform());
        story->arrow_ = GameObject::CreateWith<RectTransform>("arrow", ui);
        story->swipeAnimation = GameObject::CreateWith<RectTransform>("swipe", ui);
        story->swipeAnimation->AddComponent<swipe_function>();
        story->swipeAnimation->SetActive(false);
        for (int r = 0; r < 2; ++r) {
            GameObject* row = GameObject::CreateWith<RectTransform>("row", ui);
            row->AddComponent<selection_button>()->text_ = LabelUnder("label", row->transform());
            row->SetActive(false);
            story->Selection.push_back(row);
        }
        SpriteRenderer* slots[3];
        for (int i = 0; i < 3; ++i) {
            slots[i] = GameObject::Create("portrait")->AddComponent<SpriteRenderer>();
            slots[i]->transform()->setLocalPosition({-4.0f + 4.0f * i, 0, 0});
        }
        story->player_0 = slots[0];
        story->player_1 = slots[1];
        story->player_2 = slots[2];
        story->background_ = GameObject::Create("background")->AddComponent<SpriteRenderer>();
        story->cg_sprite = GameObject::Create("cg")->AddComponent<SpriteRenderer>();
        story->darkcolor = Color(0.5f, 0.5f, 0.5f, 1);
        story->textSpeed = 0.01f;
        story->canCall = true;
        auto chapter = std::make_shared<ChapterData>();
        chapter->dialogueAsset = TextAsset::Make("story", script_);
        chapter->selectionAsset = TextAsset::Make("selection", selection_);
        story->mainChapters = {chapter};
    }

    std::string script_;
    std::string selection_;
    std::string oldRoot_;
};

}  // namespace

// Each story is played twice in fresh games: once straight through, once with a save and a load at
// the saved line. The load must show what the save saw, and every line after it must come out as
// in the straight run (a flag counted twice would flip the branch at the end).
TEST(Resume, LoadShowsTheMomentOfSavingAndTheStoryGoesOnAsWithoutIt) {
    struct Case {
        const char* what;
        std::string script;
        int savedLine;
    };
    const std::string branch = "{IF_gold=15:G_1:G_2}\n【Group_1】\n富\n【Group_2】\n窮\n";
    const Case cases[] = {
        {"add-flag and round on the saved mixed line",
         "【Group_0】\n{addflag:gold:10}\n拿到{addflag:gold:5}{addcurrentround}\n" + branch, 1},
        {"set then add to one flag on the saved line",
         "【Group_0】\n一\n重設{setflag:gold:10}{addflag:gold:5}\n" + branch, 1},
        {"add-flag on line 0, saved at line 0",
         "【Group_0】\n開始{addflag:gold:15}{GetBook_i0101}\n" + branch, 0},
        {"portraits faded and slid out before the saved line",
         "【Group_0】\n{Call_0:hero}{Call_1:friend}{Call_2:foe}\n一\n{FadeOut_0}\n二{SlideOut_1}\n三\n", 4},
        {"a closed slot called into again, a mixed-line tint and the picture",
         "【Group_0】\n{Call_1:hero}\n一\n{Close_1}\n{Call_1:friend}\n甲：二{CCG_rain}{RC_1_Dark}\n三\n", 5},
        {"a swipe left portraits and a background",
         "【Group_0】\n{FUNC:swipe:hero:hall:}\n一\n二{LC1_Dark}\n", 2},
        {"a choice keeps its question line under the rows",
         "【Group_0】\n{Call_0:hero}\n甲：走哪條路？\n{S_1}\n【Group_1】\n左\n", 2},
    };
    const std::string selection = "【SE_1】\nButtonset:往左:{G_1}\nButtonset:往右:{G_1}\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string saved, straightEnd;
        {
            StoryRun straight(c.script, selection);
            straight.AdvanceTo(c.savedLine);
            saved = StoryRun::Describe();
            for (int i = 0; i < 4; ++i) straight.Advance();
            straightEnd = StoryRun::Describe();
        }
        StoryRun resumed(c.script, selection);
        resumed.AdvanceTo(c.savedLine);
        ASSERT_EQ(StoryRun::Describe(), saved);
        resumed.SaveAndLoad();
        EXPECT_EQ(StoryRun::Describe(), saved) << "after the load";
        for (int i = 0; i < 4; ++i) resumed.Advance();
        EXPECT_EQ(StoryRun::Describe(), straightEnd) << "after going on from the load";
    }
}
