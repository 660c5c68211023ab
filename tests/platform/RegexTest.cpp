// Regex: groups and offsets, options, replacement, split, bad patterns, long lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/LogCapture.h"
#include "platform/text/Regex.h"

using namespace engine;

namespace {

TEST(TextRegex, GroupsAndOffsetsPointIntoTheText) {
    Regex call(R"(\{Call_(\d):([^}]+)\})");
    std::string text = "前{Call_1:甲}後";
    auto m = call.Search(text);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->group(0), "{Call_1:甲}");
    EXPECT_EQ(m->group(1), "1");
    EXPECT_EQ(m->group(2), "甲");
    EXPECT_EQ(m->position(), 3u);    // after the three bytes of "前"
    EXPECT_EQ(m->position(2), 11u);  // 3 + strlen("{Call_1:")
    // The group points into the searched string and is no copy, so the text has to outlive the
    // match.
    EXPECT_EQ(m->group(0).data(), text.data() + 3);
    EXPECT_EQ(m->group(7), "");  // no such group
    // The brace is at byte 3, so a search from 4 has already passed it. A start beyond the end, as
    // in the next line, simply finds nothing.
    EXPECT_FALSE(call.Search(text, 4));
    EXPECT_FALSE(call.Search(text, text.size() + 5));
}

TEST(TextRegex, UnmatchedOptionalGroupIsEmpty) {
    Regex slide(R"(\{SlideIn_(\d)(?:_([LRUD]))?\})");
    auto without = slide.Search("{SlideIn_2}");
    ASSERT_TRUE(without);
    EXPECT_EQ(without->group(2), "");
    // group() gives an empty string for a group that took no part, so matched() is the way to tell
    // it from one that matched nothing.
    EXPECT_FALSE(without->matched(2));
    auto with = slide.Search("{SlideIn_2_L}");
    ASSERT_TRUE(with);
    EXPECT_EQ(with->group(2), "L");
}

TEST(TextRegex, Options) {
    // IsMatch looks anywhere in the text; the pattern doesn't have to cover all of it.
    EXPECT_TRUE(Regex("setflag", {.ignoreCase = true}).IsMatch("{SETFLAG:a:1}"));
    EXPECT_FALSE(Regex("setflag").IsMatch("{SETFLAG:a:1}"));
    EXPECT_TRUE(Regex("a.b", {.dotAll = true}).IsMatch("a\nb"));
    EXPECT_FALSE(Regex("a.b").IsMatch("a\nb"));
    // UTF mode: a dot is one character, not one byte.
    EXPECT_EQ(Regex("^.$").Search("中")->group(0), "中");
}

TEST(TextRegex, SearchAllAndReplaceAll) {
    Regex fade(R"(\{ScreenFadeOut_(\d+(?:\.\d+)?)\})");
    std::string text = "a{ScreenFadeOut_1.5}b{ScreenFadeOut_2}c";
    auto all = fade.SearchAll(text);
    // ASSERT, because the lines below index into the result.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].group(1), "1.5");
    EXPECT_EQ(all[1].group(1), "2");
    EXPECT_EQ(fade.ReplaceAll(text, ""), "abc");
    EXPECT_EQ(fade.ReplaceAll(text, "$1"), "a$1b$1c");  // literal replacement
    EXPECT_EQ(fade.ReplaceAll("none", "x"), "none");
    // Empty matches advance by whole characters and never loop.
    EXPECT_EQ(Regex("x*").ReplaceAll("中a", "-"), "-中-a-");
}

TEST(TextRegex, SplitKeepsMatchesAsPieces) {
    Regex color("(<color=[^>]+>.*?</color>)", {.dotAll = true});
    // Plain text and matches alternate, so the matches are at the odd places. That is why two
    // adjoining matches have an empty piece between them. The lazy .*? ends each match at the
    // first closing tag, where a greedy one would swallow both.
    std::vector<std::string> expected{"a", "<color=#FF0000>b\nc</color>", "", "<color=#00FF00>d</color>",
                                      "e"};
    EXPECT_EQ(color.SplitKeepingMatches("a<color=#FF0000>b\nc</color><color=#00FF00>d</color>e"), expected);
    EXPECT_EQ(color.SplitKeepingMatches(""), std::vector<std::string>{""});
}

TEST(TextRegex, BadPatternLogsOnceAndNeverMatches) {
    // The capture must exist before the pattern is built, because the error is logged while the
    // Regex is being constructed.
    LogCapture log;
    Regex bad("(unclosed");
    EXPECT_FALSE(bad.valid());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // The text equals the pattern, yet there is no match: a bad pattern isn't searched for
    // literally.
    EXPECT_FALSE(bad.Search("(unclosed"));
    EXPECT_TRUE(bad.SearchAll("x").empty());
    EXPECT_EQ(bad.ReplaceAll("keep", "y"), "keep");
    Regex copy = bad;
    EXPECT_FALSE(copy.IsMatch("x"));
    // Neither the copy nor the searches reported the error again.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(TextRegex, CopiesSearchIndependently) {
    Regex digits(R"(\d+)");
    Regex copy = digits;
    auto a = digits.Search("x12");
    // The second search runs while the first match is still in use and must not disturb its
    // groups.
    auto b = copy.Search("345");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->group(0), "12");
    EXPECT_EQ(b->group(0), "345");
}

TEST(TextRegex, LongLinesAndInvalidUtf8) {
    // A lazy span over 30,000 characters, and an alternation that backtracks per character.
    std::string body(30000, 'x');
    std::string line = "<color=#FFFFFF>" + body + "</color>";
    Regex color("(<color=[^>]+>.*?</color>)", {.dotAll = true});
    auto m = color.Search(line);
    ASSERT_TRUE(m);
    // The match covers the whole line: 15 + 30000 + 8 bytes.
    EXPECT_EQ(m->length(), line.size());
    // There is no z, so the loop takes all 30,000 characters and then gives them back one by one
    // before it fails. Matching that recursed for each character could exhaust the stack here.
    Regex alt("^(?:x|y)*z");
    EXPECT_FALSE(alt.IsMatch(body));
    // Bytes that are no UTF-8 do not stop the search for what follows them.
    std::string broken = "\xFF\xFE{G_12}";
    // The Regex is a temporary that is gone after this statement. The match is still read
    // afterwards, so it may depend only on the text.
    auto g = Regex(R"(\{G_(\d+)\})").Search(broken);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->group(1), "12");
}

}  // namespace
