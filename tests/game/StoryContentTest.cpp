// The content pack read as a player reads it: from the title's new game through the prologue
// into the first chapter, clicking through every line of every road, to its ending or on into
// exploration, in both languages; then every group of every story and extra-content script the
// game ships, from its first line to where it leaves. Every speaker is on screen and lit while
// speaking.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Script/DialogueSystem/ChapterData.h"
#include "Script/DialogueSystem/ExtraData.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/FlagManager.h"
#include "Script/SettingPanel.h"
#include "Script/goscnemanager.h"
#include "Script/playerdata_.h"
#include "Script/selection_button.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/Files.h"
#include "platform/io/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/Label.h"
#include "scenes/DialogueScene.h"
#include "scenes/SceneTable.h"
#include "scenes/StoryChapters.h"
#include "tests/game/ExplorationSceneFixture.h"

using namespace engine;

namespace {
// Which row to take at each choice, in order, and the panel the road ends on.
struct Road {
    const char* name;
    const char* language;
    std::vector<int> picks;
    // The road leaves chapter 1 for the exploration scene; otherwise it ends on the game-over panel.
    bool explores;
};

// Each speaker's portrait picture.
const std::map<std::string, std::string> kPortraitOf = {
    {"林遠", "linyuan"}, {"林远", "linyuan"}, {"老七", "laoqi"},   {"黑衣人", "heiyi"},
    {"蘇晴", "suqing"},  {"苏晴", "suqing"},  {"沈長風", "elder"}, {"沈长风", "elder"},
    {"周掌櫃", "zhou"},  {"周掌柜", "zhou"},  {"藥鋪老闆", "yaopu"}, {"药铺老板", "yaopu"},
    {"蒙面人", "mengmian"},
};

selection_button* ShownRow(const dialogue_system& story, int row) {
    int shown = 0;
    for (const auto& object : story.Selection) {
        if (!object || !object->activeSelf()) continue;
        if (shown++ == row) return object->GetComponent<selection_button>();
    }
    return nullptr;
}

bool Shown(const Ref<GameObject>& panel) { return panel && panel->activeSelf(); }

bool Lit(const dialogue_system& story, const SpriteRenderer& r) {
    const Color& c = r.color;
    const Color& n = story.normalcolor;
    return c.r == n.r && c.g == n.g && c.b == n.b;
}

// Empty when the speaker of the shown line is on screen and lit, else what is wrong.
std::string SpeakerProblem(const dialogue_system& story) {
    if (!Shown(story.textbox) || !Shown(story.namebox)) return "";
    const std::string speaker = story.name_textComponent->text();
    auto it = kPortraitOf.find(speaker);
    if (it == kPortraitOf.end()) return "an unknown speaker " + speaker;
    for (const SpriteRenderer* slot : {story.player_0.get(), story.player_1.get(), story.player_2.get()}) {
        if (!slot || !slot->sprite || slot->sprite->name != it->second) continue;
        return Lit(story, *slot) ? "" : speaker + " speaks in the dark";
    }
    return speaker + " speaks off screen";
}
}  // namespace

class StoryContentTest : public testing::TestWithParam<Road> {
protected:
    StoryContentTest() { SettingPanel::ResetForTest(); }
    ~StoryContentTest() override { SettingPanel::ResetForTest(); }
};

TEST_P(StoryContentTest, NewGameReadsToAnEnding) {
    const Road& road = GetParam();
    HeadlessGame game;
    std::string settings = std::string(R"({"language": ")") + road.language + "\"}";
    ASSERT_TRUE(Files::WriteAllText(Files::DataPath("game_settings.json"), settings));
    RegisterScenes(game.engine());
    game.engine().Boot(0);
    game.Step(2);
    FindObjectOfType<goscnemanager>()->resetdata();
    FindObjectOfType<goscnemanager>()->goSc(1);
    game.Step(3);
    ASSERT_EQ(SceneManager::activeSceneName(), "dialogueScene");

    size_t pick = 0;
    dialogue_system* story = nullptr;
    std::vector<std::string> problems;
    for (int step = 0; step < 600; ++step) {
        if (SceneManager::activeSceneName() != "dialogueScene") break;
        story = FindObjectOfType<dialogue_system>();
        ASSERT_NE(story, nullptr);
        if (Shown(story->gameclearPanel) || Shown(story->gameoverPanel)) break;
        if (std::string problem = SpeakerProblem(*story); !problem.empty()) {
            std::string where = story->lines[story->index];
            if (problems.empty() || problems.back() != problem + ": " + where)
                problems.push_back(problem + ": " + where);
        }
        if (ShownRow(*story, 0)) {
            ASSERT_LT(pick, road.picks.size()) << "an unexpected choice at step " << step;
            selection_button* chosen = ShownRow(*story, road.picks[pick++]);
            ASSERT_NE(chosen, nullptr);
            EXPECT_FALSE(chosen->disabled) << "the road takes a row whose condition fails";
            chosen->clickME();
        } else {
            game.Click({400, 900});
        }
        game.StepSeconds(0.4f);
    }
    for (const std::string& p : problems) ADD_FAILURE() << p;
    EXPECT_EQ(pick, road.picks.size());
    EXPECT_EQ(FindObjectOfType<playerdata_>()->player秘籍, "i0101");
    // Normal play of the shipped content has nothing to warn about.
    for (const LogLine& line : game.logs().lines()) {
        if (line.level != LogLevel::Info) ADD_FAILURE() << line.text;
    }
    if (road.explores) {
        EXPECT_EQ(SceneManager::activeSceneName(), "exploreScene");
        return;
    }
    ASSERT_NE(story, nullptr);
    bool onLine = story->index >= 0 && story->index < static_cast<int>(story->lines.size());
    SCOPED_TRACE("the story stopped at: " + (onLine ? story->lines[story->index] : std::string("no line")));
    EXPECT_TRUE(Shown(story->gameoverPanel));
    EXPECT_EQ(story->currentChapterIndex, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, StoryContentTest,
    testing::Values(Road{"Brave", "tc", {0, 0}, true}, Road{"BraveThenHumble", "tc", {0, 1}, true},
                    Road{"Timid", "tc", {1, 1}, false}, Road{"BraveCn", "cn", {0, 0}, true},
                    Road{"BraveThenHumbleCn", "cn", {0, 1}, true}, Road{"TimidCn", "cn", {1, 1}, false}),
    [](const testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

// Every story script the game ships (each chapter's and the extra content's, in both languages).
std::vector<TextAssetRef> ShippedScripts() {
    std::vector<TextAssetRef> scripts;
    for (const char* language : {"tc", "cn"}) {
        for (const auto& chapter : StoryChapters::Main()) scripts.push_back(chapter->GetDialogueAsset(language));
        scripts.push_back(ExtraData::Load("data/extra_content.json")->GetDialogueAsset(language));
    }
    return scripts;
}

// The engine runs only the first portrait command of a kind on a line, so the scripts never
// hold two: a second one would leave a speaker missing or the wrong one lit.
TEST(StoryContentScripts, AtMostOnePortraitCommandOfAKindPerLine) {
    const char* kinds[] = {"{Call_",   "{Close_",   "{LC",   "{RC_",    "{SlideIn_", "{SlideOut_",
                           "{FadeIn_", "{FadeOut_", "{CCG_", "{SetBG_", "{CBG_"};
    const std::vector<TextAssetRef> scripts = ShippedScripts();
    ASSERT_EQ(scripts.size(), 8u);
    for (const TextAssetRef& script : scripts) {
        ASSERT_NE(script, nullptr);
        const std::string& text = script->text;
        int number = 0;
        for (size_t start = 0; start < text.size(); ++number) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(start, end - start);
            start = end + 1;
            for (const char* kind : kinds) {
                size_t first = line.find(kind);
                bool twice = first != std::string::npos && line.find(kind, first + 1) != std::string::npos;
                EXPECT_FALSE(twice) << script->name << " line " << number + 1 << " holds two " << kind << ": "
                                    << line;
            }
        }
    }
}

namespace {
// Reads one group from its first line until the story leaves it (another group, another scene,
// an end panel, a choice) or stands still; collects every line whose speaker is missing or dark.
// `stillReading` says whether the group's screen is still up.
template <class StillReading>
void ReadGroup(HeadlessGame& game, const std::string& where, Vector2 clickAt, StillReading stillReading,
               std::vector<std::string>& problems, bool needsBackground = false) {
    playerdata_* record = FindObjectOfType<playerdata_>();
    const int group = record->story_group;
    int still = 0;
    int lastIndex = -1;
    for (int step = 0; step < 200 && still < 12; ++step) {
        dialogue_system* story = FindObjectOfType<dialogue_system>();
        if (!story || !stillReading() || record->story_group != group) return;
        if (Shown(story->gameclearPanel) || Shown(story->gameoverPanel) || ShownRow(*story, 0)) return;
        std::string problem = SpeakerProblem(*story);
        // Nothing else fills the screen behind the exploration scene's dialogue box.
        if (problem.empty() && needsBackground && Shown(story->textbox) && !story->background_->sprite)
            problem = "a line over an empty stage";
        if (!problem.empty()) {
            std::string line = story->index < static_cast<int>(story->lines.size()) ? story->lines[story->index] : "";
            std::string entry = where + ": " + problem + ": " + line;
            if (problems.empty() || problems.back() != entry) problems.push_back(entry);
        }
        still = story->index == lastIndex ? still + 1 : 0;
        lastIndex = story->index;
        game.Click(clickAt);
        game.StepSeconds(0.4f);
    }
}

int GroupCount(const TextAssetRef& script) {
    int headers = 0;
    for (size_t at = script->text.find("【Group_"); at != std::string::npos;
         at = script->text.find("【Group_", at + 1))
        ++headers;
    return headers;
}
}  // namespace

class EveryScriptTest : public testing::TestWithParam<const char*> {
protected:
    EveryScriptTest() { SettingPanel::ResetForTest(); }
    ~EveryScriptTest() override { SettingPanel::ResetForTest(); }
};

// Each group of each chapter, started as a save or a place event starts it: the dialogue scene
// with the player record at that chapter and group.
TEST_P(EveryScriptTest, EveryChapterGroupShowsItsSpeakers) {
    const std::string language = GetParam();
    HeadlessGame game;
    ASSERT_TRUE(Files::WriteAllText(Files::DataPath("game_settings.json"), "{\"language\": \"" + language + "\"}"));
    RegisterScenes(game.engine());
    game.engine().Boot(0);
    game.Step(2);
    std::vector<std::string> problems;
    const auto chapters = StoryChapters::Main();
    int groups = 0;
    for (size_t c = 0; c < chapters.size(); ++c) {
        const TextAssetRef script = chapters[c]->GetDialogueAsset(language);
        for (int g = 0; g <= GroupCount(script); ++g) {
            if (dialogue_system::GroupLineCount(script, g) <= 0) continue;
            playerdata_* record = FindObjectOfType<playerdata_>();
            record->story_chapter = static_cast<int>(c);
            record->story_group = g;
            SceneManager::LoadScene(DialogueScene::kBuildIndex);
            game.Step(3);
            ++groups;
            ReadGroup(game, script->name + " group " + std::to_string(g), {400, 900},
                      [] { return SceneManager::activeSceneName() == DialogueScene::kName; }, problems);
        }
    }
    EXPECT_EQ(groups, 23);
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryScriptTest, testing::Values("tc", "cn"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

class EveryExtraGroupTest : public ExplorationSceneFixture, public testing::WithParamInterface<bool> {};

// Each group of the extra content, played on the exploration scene's dialogue canvas as a place
// event plays it.
TEST_P(EveryExtraGroupTest, ShowsItsSpeakers) {
    Enter(0);
    UseLanguage(GetParam());
    const TextAssetRef script =
        ExtraData::Load("data/extra_content.json")->GetDialogueAsset(SettingPanel::CurrentLanguage());
    std::vector<std::string> problems;
    int groups = 0;
    for (int g = 0; g <= GroupCount(script); ++g) {
        if (dialogue_system::GroupLineCount(script, g) <= 0) continue;
        Enter(0);
        ASSERT_TRUE(FreeRoundShown());
        rounds()->eventCanvas->SetActive(false);
        rounds()->dialogue_Canvas->SetActive(true);
        story()->LoadExtraContent(g);
        game.Step();
        ++groups;
        ReadGroup(game, script->name + " group " + std::to_string(g), {960, 700},
                  [this] { return rounds() && DialogueShown(); }, problems, true);
    }
    EXPECT_EQ(groups, GroupCount(script));  // every group the script has
    for (const std::string& p : problems) ADD_FAILURE() << p;
    ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryExtraGroupTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "tc" : "cn"; });
