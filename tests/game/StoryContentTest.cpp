// The content pack read as a player reads it: from the title's new game through the prologue
// into the first chapter, clicking through every line of every road, to its ending or on into
// exploration, in both languages; every speaker is on screen and lit while speaking.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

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
#include "scenes/SceneTable.h"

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

// The engine runs only the first portrait command of a kind on a line, so the scripts never
// hold two: a second one would leave a speaker missing or the wrong one lit.
TEST(StoryContentScripts, AtMostOnePortraitCommandOfAKindPerLine) {
    const char* kinds[] = {"{Call_",   "{Close_",   "{LC",   "{RC_",    "{SlideIn_", "{SlideOut_",
                           "{FadeIn_", "{FadeOut_", "{CCG_", "{SetBG_", "{CBG_"};
    for (const char* script : {"prologue_tc", "prologue_cn", "chapter1_tc", "chapter1_cn"}) {
        std::string text;
        ASSERT_TRUE(Resources::LoadText(std::string("text/story/") + script, text)) << script;
        int number = 0;
        for (size_t start = 0; start < text.size(); ++number) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(start, end - start);
            start = end + 1;
            for (const char* kind : kinds) {
                size_t first = line.find(kind);
                bool twice = first != std::string::npos && line.find(kind, first + 1) != std::string::npos;
                EXPECT_FALSE(twice) << script << " line " << number + 1 << " holds two " << kind << ": "
                                    << line;
            }
        }
    }
}
