// Inline commands of typed lines: what a mixed line leaves to type and what it changed, the
// command-only lines that set portraits, tints, flags, books and the round, the sprite cache,
// and malformed commands that must warn and leave things as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "StorySceneFixture.h"

using namespace engine;

namespace {

class InlineCommandTest : public StorySceneFixture {
protected:
    void SetUp() override {
        Build();
        AddSprite("character/hero");
        AddSprite("background/forest");
        AddSprite("CG/rain");
    }

    // Plays the line and lets it type to its end.
    void Type(const std::string& line) {
        Play({{line, "下一句"}});
        Settle();
    }
    // Plays the line before one that waits for a click.
    void Run(const std::string& line) { Play({{line, "等"}}); }
    bool Dark(const SpriteRenderer* r) const { return r->color == story->darkcolor; }
};

TEST_F(InlineCommandTest, MixedLinesTypeWhatTheirCommandsLeave) {
    struct Case {
        std::string line;
        std::string typed;
        std::function<bool()> ran;  // what the commands changed
    };
    const Case cases[] = {
        {"你好{RC_0_Dark}之後不見", "你好", [this] { return Dark(portraits[0]); }},
        {"甲：看{CBG_forest}", "看", [this] { return SpriteName(background) == "forest"; }},
        {"雨中{CCG_rain}", "雨中", [this] { return SpriteName(cg) == "rain"; }},
        {"旗{setflag:a:1}{addflag:b:-2}收", "旗收",
         [this] { return flags->GetFlag("a") == 1 && flags->GetFlag("b") == -2; }},
        {"大寫{SetFlag:c:3}", "大寫", [this] { return flags->GetFlag("c") == 3; }},
        {"得書{GetBook_i0102}", "得書", [this] { return record->i0102 == "1"; }},
        {"回合{addcurrentround}", "回合", [this] { return record->eventround == 4.0f; }},
        {"不走{non_reduceevent}", "不走", [this] { return story->roundKeptAtReturn(); }},
        // Tags a mixed line does not handle stay in the typed text and change nothing.
        {"字{SetBG_forest}", "字{SetBG_forest}", [this] { return SpriteName(background) == "(none)"; }},
        {"字{Call_1:hero}", "字{Call_1:hero}", [this] { return SpriteName(portraits[1]) == "(none)"; }},
        // Cutting tags drop what follows them, commands included.
        {"前{RC_1_Dark}{setflag:z:5}", "前", [this] { return flags->GetFlag("z") == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        record->eventround = 3;
        Type(c.line);
        EXPECT_EQ(Text(), c.typed);
        EXPECT_TRUE(c.ran());
    }
}

TEST_F(InlineCommandTest, SpeakerLineKeepsItsName) {
    Type("甲：你好{RC_1_Light}");
    EXPECT_EQ(nameLabel->text(), "甲");
    EXPECT_EQ(Text(), "你好");
    EXPECT_FALSE(Dark(portraits[1]));
}

TEST_F(InlineCommandTest, ReaderModeRemovesStateTagsWithoutRunning) {
    story->isReaderMode = true;
    Type("讀{setflag:a:1}{GetBook_i0101}{set_equip_skill:i0000}{addcurrentround}");
    EXPECT_EQ(Text(), "讀");
    EXPECT_EQ(flags->GetFlag("a"), 0);
    EXPECT_EQ(record->i0101, "");
    EXPECT_EQ(record->player秘籍, "");
    EXPECT_EQ(record->eventround, 0.0f);
}

TEST_F(InlineCommandTest, CommandOnlyLinesSetPortraitsAndTints) {
    Run("{Call_1:hero}{LC1_Dark}");
    EXPECT_EQ(SpriteName(portraits[1]), "hero");
    EXPECT_TRUE(Dark(portraits[1]));
    Run("{LCbg_Dark}{SetBG_forest}{CCG_rain}");
    EXPECT_EQ(SpriteName(background), "forest");
    EXPECT_TRUE(Dark(background));
    EXPECT_EQ(SpriteName(cg), "rain");
    Run("{LC2_Light}{RC_bg_Light}");  // the {LC...} form wins; the background keeps its tint
    EXPECT_TRUE(Dark(background));
    // Command-only lines move on by themselves, so both lines of a group run here.
    Play({{"{Call_1:hero}", "{Call_3:hero}", "等"}});
    EXPECT_EQ(SpriteName(portraits[1]), "hero");  // slot 3 does not exist: nothing changes
    Play({{"{Call_1:hero}", "{Close_1}", "等"}});
    EXPECT_EQ(SpriteName(portraits[1]), "(none)");  // closed at once without an animator
}

TEST_F(InlineCommandTest, FlagsOnCommandOnlyLines) {
    flags->SetFlag("b", 5);
    Play({{"{setflag:a:7}{addflag:b:-2}{AddFlag: c :4}"}});
    EXPECT_EQ(flags->GetFlag("a"), 7);
    EXPECT_EQ(flags->GetFlag("b"), 3);
    EXPECT_EQ(flags->GetFlag("c"), 4);
    // The pattern takes any case, but only once a gate's own spelling let the line through.
    Play({{"{SETFLAG:d:1}"}});
    EXPECT_EQ(flags->GetFlag("d"), 0);
    Play({{"{SetFlag:e:1}{SETFLAG:d:2}"}});
    EXPECT_EQ(flags->GetFlag("e"), 1);
    EXPECT_EQ(flags->GetFlag("d"), 2);
}

TEST_F(InlineCommandTest, BookAndEquipCommands) {
    struct Case {
        std::string line;
        std::string owned;  // value of i0103 before the line
        std::string equipped;
        std::string log;
        LogLevel level;
    };
    const Case cases[] = {
        {"{GetBook_ i0102 }", "", "", "獲得秘籍: i0102", LogLevel::Info},
        {"{GetBook_i0999}", "", "", "GetBook: 找不到欄位 'i0999'", LogLevel::Warning},
        {"{set_equip_skill:i0103}", "", "", "SetEquipSkill: 玩家未持有秘籍 'i0103'", LogLevel::Warning},
        {"{set_equip_skill:i0103}", "1", "i0103", "裝備秘籍: i0103", LogLevel::Info},
        {"{set_equip_skill:i0103}", "1 ", "", "玩家未持有秘籍", LogLevel::Warning},
        {"{set_equip_skill:i0000}", "", "i0000", "裝備秘籍: i0000 (默認)", LogLevel::Info},
        {"{set_equip_skill:nothing}", "", "", "SetEquipSkill: 找不到欄位 'nothing'", LogLevel::Warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + " with i0103=\"" + c.owned + "\"");
        record->i0103 = c.owned;
        record->player秘籍.clear();
        game.logs().Clear();
        Play({{c.line}});
        EXPECT_EQ(record->player秘籍, c.equipped);
        EXPECT_TRUE(game.logs().Contains(c.level, c.log));
    }
    EXPECT_EQ(record->i0102, "1");
}

TEST_F(InlineCommandTest, RoundCommandLogsTheNewRound) {
    record->eventround = 3;
    Play({{"{addcurrentround}"}});
    EXPECT_EQ(record->eventround, 4.0f);
    EXPECT_TRUE(game.logs().Contains("[DialogueSystem] {addcurrentround} → eventround = 4"));
}

TEST_F(InlineCommandTest, SpriteCacheKeepsFoundSpritesOnly) {
    // A missing sprite is looked up again, so one added later shows up.
    Play({{"{SetBG_later}"}});
    EXPECT_EQ(SpriteName(background), "(none)");
    AddSprite("background/later");
    Play({{"{SetBG_later}"}});
    EXPECT_EQ(SpriteName(background), "later");
    // A found one is kept: the same sprite object comes back even once its file is gone.
    auto first = background->sprite;
    std::filesystem::remove(game.dataFolder() + "/resources/background/later.png");
    Resources::ClearCache();
    Play({{"{SetBG_later}"}});
    EXPECT_EQ(background->sprite, first);
    story->ClearSpriteCache();
    Play({{"{SetBG_later}"}});
    EXPECT_EQ(background->sprite, nullptr);
}

// Scripts empty a slot by naming a picture that does not exist ("none", "null"): the slot
// empties and nothing is logged. A path the resource loader refuses is still reported.
TEST_F(InlineCommandTest, NamesWithoutASpriteEmptyTheirSlotSilently) {
    AddSprite("background/forest");
    AddSprite("CG/rain");
    AddSprite("character/hero");
    // One group, so only the commands empty the slots (a group start empties them too).
    Play({{"{SetBG_forest}{CCG_rain}{Call_0:hero}", "立", "{CCG_none}", "{Call_0:null}", "字{CBG_nothing}"}});
    Settle();
    ASSERT_EQ(SpriteName(background), "forest");
    ASSERT_EQ(SpriteName(portraits[0]), "hero");
    game.Click({400, 900});
    Settle();
    ASSERT_EQ(story->index, 4);
    EXPECT_EQ(SpriteName(cg), "(none)");
    EXPECT_EQ(SpriteName(portraits[0]), "(none)");
    EXPECT_EQ(SpriteName(background), "(none)");
    EXPECT_FALSE(game.logs().Contains("[Resources]"));
    Play({{"{SetBG_../forest}"}});
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "refused"));
}

TEST_F(InlineCommandTest, ContentResultReadsTheFirstNumber) {
    EXPECT_EQ(dialogue_system::Content_Result("{Ausfx_12}{Ausfx_3}", "Ausfx"), "12");
    EXPECT_EQ(dialogue_system::Content_Result("{Ausfx_}", "Ausfx"), "");
    EXPECT_EQ(dialogue_system::Content_Result("Voice_7", "Voice"), "7");
}

TEST_F(InlineCommandTest, MalformedCommandsWarnAndChangeNothing) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        std::string line;
        std::string warning;
    };
    const Case cases[] = {
        {"{Call_1}", "Call"},
        {"{Close_x}", "Close"},
        {"{SetBG_}", "SetBG"},
        {"{setflag:a:99999999999}", "99999999999"},
        {"{addflag:a:-99999999999}", "-99999999999"},
        {"{setup_99999999999}", "setup"},
        {"字{Delay_99999999999}", "99999999999"},
        {"字{CBG_}", "CBG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        game.logs().Clear();
        Type(c.line);
        EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, c.warning));
        EXPECT_EQ(flags->GetFlag("a"), 0);
        for (SpriteRenderer* p : portraits) EXPECT_EQ(SpriteName(p), "(none)");
    }
    // An amount that would overflow the flag is the flag store's to hold at the end.
    flags->SetFlag("a", kMax);
    Play({{"{addflag:a:5}"}});
    EXPECT_EQ(flags->GetFlag("a"), kMax);
}

}  // namespace
