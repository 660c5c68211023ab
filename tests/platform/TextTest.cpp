// Text layer: UTF-16 counting, rich-text parsing and layout with the fixed headless metrics.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/FixedFontMetrics.h"
#include "platform/text/RichText.h"
#include "platform/text/TextLayout.h"
#include "platform/text/Utf16.h"

using namespace engine;

namespace {

// U+20BB7, outside the BMP: four UTF-8 bytes, two UTF-16 units.
const std::string kJi = "\xF0\xA0\xAE\xB7";

// ---- UTF-16 ----------------------------------------------------------------------------------------------

TEST(TextUtf16, LengthCountsUnits) {
    struct Case {
        std::string text;
        int units;
    };
    // An invalid sequence counts as one unit, the one U+FFFD it decodes to. The literal with the
    // broken sequence is split because a hex escape takes in every hex digit after it and would
    // swallow the a.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"中文", 2},
        {kJi, 2},
        {"a" + kJi + "b", 4},
        {"\xFF", 1},      // invalid lead byte
        {"\xE4\xB8", 1},  // sequence cut short at the end
        {"\xE4\xB8"
         "a",
         2},              // broken sequence, then ASCII
        {"\xC0\xAF", 1},  // overlong encoding
    };
    for (const Case& c : cases) EXPECT_EQ(Utf16::Length(c.text), c.units) << c.text;
}

TEST(TextUtf16, ConvertsBothWaysAndRepairs) {
    std::string text = "a中" + kJi;
    std::u16string wide = Utf16::ToUtf16(text);
    // The pair for U+20BB7: taking off 0x10000 leaves 0x10BB7, whose upper bits 0x42 go onto
    // 0xD800 and whose lower ten bits 0x3B7 go onto 0xDC00.
    EXPECT_EQ(wide, (std::u16string{u'a', u'中', char16_t(0xD842), char16_t(0xDFB7)}));
    EXPECT_EQ(Utf16::ToUtf8(wide), text);
    EXPECT_EQ(Utf16::ToUtf16("a\xFF"
                             "b"),
              (std::u16string{u'a', char16_t(0xFFFD), u'b'}));
    EXPECT_EQ(Utf16::ToUtf8(std::u16string{char16_t(0xD842), u'x'}),
              "\xEF\xBF\xBD"
              "x");  // lone surrogate
}

TEST(TextUtf16, SubstringNeverSplitsAPair) {
    std::string text = "a" + kJi + "b";  // units: a=0, pair=1..2, b=3
    struct Case {
        int start, length;
        std::string expected;
    };
    // Limits inside the pair shrink the result: (0, 2) ends mid-pair and gives up the pair, (2, 2)
    // starts mid-pair and goes on with b. A start at or past the end, or a length of zero or less,
    // gives empty text.
    const Case cases[] = {
        {0, 1, "a"},  {0, 2, "a"}, {0, 3, "a" + kJi}, {1, 2, kJi}, {2, 2, "b"}, {1, 100, kJi + "b"},
        {-1, 2, "a"}, {4, 1, ""},  {9, 1, ""},        {0, 0, ""},  {0, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf16::Substring(text, c.start, c.length), c.expected) << c.start << "," << c.length;
}

TEST(TextUtf16, ByteOffsetSnapsToThePairStart) {
    std::string text = "a" + kJi + "中";
    // Bytes: a=0, pair=1..4, 中=5..7, end=8. Unit 2 is the pair's second half and maps to byte 1;
    // units outside the text clamp to 0 or 8.
    const std::pair<int, size_t> cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 5}, {4, 8}, {99, 8}};
    for (auto [unit, byte] : cases) EXPECT_EQ(Utf16::ByteOffset(text, unit), byte) << unit;
}

TEST(TextUtf16, DecodeGivesUnitIndices) {
    std::vector<int> index;
    std::vector<char32_t> cps = Utf16::Decode("a" + kJi + "中\xFF", index);
    EXPECT_EQ(cps, (std::vector<char32_t>{U'a', 0x20BB7, U'中', 0xFFFD}));
    EXPECT_EQ(index, (std::vector<int>{0, 1, 3, 4}));
}

// ---- Rich text -------------------------------------------------------------------------------------------

TEST(TextRichText, VisibleText) {
    struct Case {
        std::string markup, visible;
    };
    // A tag that is malformed, unknown or closes nothing stays as plain text. Quotes around a
    // colour are optional but must be paired, and the colour is six or eight hex digits or a known
    // name, whatever the name's case.
    const Case cases[] = {
        {"plain", "plain"},
        {"<", "<"},
        {"a<b", "a<b"},
        {"a > b", "a > b"},
        {"<<b>x", "<x"},
        {"<i>x</i>", "<i>x</i>"},  // unknown tag
        {"<B>x", "<B>x"},          // tag names are lower case
        {"<b>x</b>", "x"},
        {"</b>x", "</b>x"},  // nothing open
        {"</color>x", "</color>x"},
        {"<color=#FF0000>x</color>", "x"},
        {"<color=#FF000080>x", "x"},
        {"<color=red>x", "x"},
        {"<color=\"red\">x", "x"},
        {"<color='Red'>x", "x"},
        {"<color=\"red>x", "<color=\"red>x"},
        {"<color=#12345>x", "<color=#12345>x"},
        {"<color=#GG0000>x", "<color=#GG0000>x"},
        {"<color=nosuch>x", "<color=nosuch>x"},
        {"<color=>x", "<color=>x"},
        {"<color=red x", "<color=red x"},
        {"<color=red><b>中文</b></color>", "中文"},
    };
    for (const Case& c : cases) {
        // Three functions read the same markup and must agree on what is a tag. Parse gives one
        // entry per code point, while VisibleUtf16Length counts units, so each is held against the
        // matching count of the visible text.
        EXPECT_EQ(RichText::StripTags(c.markup), c.visible) << c.markup;
        EXPECT_EQ(RichText::Parse(c.markup).size(), Utf16::Decode(c.visible).size()) << c.markup;
        EXPECT_EQ(RichText::VisibleUtf16Length(c.markup), Utf16::Length(c.visible)) << c.markup;
    }
}

TEST(TextRichText, ColoursNestAndOpenTagsRunToTheEnd) {
    // Closing the inner colour before d brings back the red around it, so open colours nest like a
    // stack. e lies outside both and has no colour of its own, and blue, never closed, lasts to
    // the end. Alpha 0x80 is 128 of 255.
    std::vector<RichChar> chars =
        RichText::Parse("a<color=#FF0000>b<color=#00FF0080>c</color>d</color>e<color=blue>f");
    ASSERT_EQ(chars.size(), 6u);
    EXPECT_FALSE(chars[0].hasColor);
    EXPECT_EQ(chars[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(chars[2].color, Color(0, 1, 0, 128.0f / 255.0f));
    EXPECT_EQ(chars[3].color, Color(1, 0, 0, 1));
    EXPECT_FALSE(chars[4].hasColor);
    EXPECT_TRUE(chars[5].hasColor);
    EXPECT_EQ(chars[5].color, Color(0, 0, 1, 1));
}

TEST(TextRichText, NamedColours) {
    const std::pair<const char*, Color> cases[] = {
        {"yellow", {1, 1, 0}},
        {"red", {1, 0, 0}},
        {"green", {0, 128 / 255.0f, 0}},
        {"blue", {0, 0, 1}},
        {"white", {1, 1, 1}},
        {"black", {0, 0, 0}},
        {"orange", {1, 165 / 255.0f, 0}},
        {"purple", {128 / 255.0f, 0, 128 / 255.0f}},
        {"GREY", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f}},
    };
    for (const auto& [name, color] : cases) {
        std::vector<RichChar> chars = RichText::Parse(std::string("<color=") + name + ">x");
        ASSERT_EQ(chars.size(), 1u) << name;
        EXPECT_TRUE(chars[0].hasColor) << name;
        EXPECT_EQ(chars[0].color, color) << name;
    }
}

TEST(TextRichText, BoldNests) {
    std::vector<RichChar> chars = RichText::Parse("<b>a<b>b</b>c</b>d");
    ASSERT_EQ(chars.size(), 4u);
    EXPECT_TRUE(chars[0].bold);
    EXPECT_TRUE(chars[1].bold);
    // The first closing tag ends just the inner bold; a plain on/off flag would fail here.
    EXPECT_TRUE(chars[2].bold);
    EXPECT_FALSE(chars[3].bold);
}

TEST(TextRichText, PositionsMapBackToTheSource) {
    // Source units: "<b>"=0..2, pair=3..4, "</b>"=5..8, x=9, "中"=10, "<"=11, "y"=12.
    std::vector<RichChar> chars = RichText::Parse("<b>" + kJi + "</b>x中<y");
    ASSERT_EQ(chars.size(), 5u);
    // Positions count the tags too. The pair takes bytes 3..6 but units 3..4, so x, after the
    // closing tag, is at byte 11 and unit 9. The unfinished tag before y stays as text and keeps
    // its place.
    const int bytes[] = {3, 11, 12, 15, 16};
    const int units[] = {3, 9, 10, 11, 12};
    for (size_t i = 0; i < chars.size(); ++i) {
        EXPECT_EQ(chars[i].sourceByte, bytes[i]) << i;
        EXPECT_EQ(chars[i].utf16Index, units[i]) << i;
    }
    EXPECT_EQ(chars[0].cp, char32_t(0x20BB7));
}

// ---- Layout ----------------------------------------------------------------------------------------------

// Font size 10 with the fixed metrics: wide 10, narrow 5, ascent 8, descent 2, line height 10.
class TextLayoutTest : public ::testing::Test {
protected:
    TextLayoutTest() { style.fontSize = 10; }

    TextLayoutResult Lay(const std::string& markup, Vector2 box) {
        // Kept in the fixture because results refer to characters by index, and Lines and the
        // tests look them up in chars. Each call replaces the previous list.
        chars = RichText::Parse(markup);
        return TextLayout::Layout(chars, style, box, metrics);
    }

    // The visible text of each line, to compare breaks as strings.
    std::vector<std::string> Lines(const std::string& text, float width) {
        TextLayoutResult result = Lay(text, {width, 1000});
        std::vector<std::string> lines;
        // line.end is one past the last character, which for the last line has no entry in chars
        // and maps to the end of the text. The slices are cut from the source, so a text with tags
        // would show them in the result.
        auto byteOf = [&](int index) {
            return index < static_cast<int>(chars.size()) ? static_cast<std::size_t>(chars[index].sourceByte)
                                                          : text.size();
        };
        for (const LineInfo& line : result.lines)
            lines.push_back(text.substr(byteOf(line.first), byteOf(line.end) - byteOf(line.first)));
        return lines;
    }

    FixedFontMetrics metrics;
    TextStyle style;
    std::vector<RichChar> chars;
};

TEST_F(TextLayoutTest, PreferredSize) {
    struct Case {
        std::string text;
        float maxWidth, lineSpacing;
        Vector2 size;
    };
    // A maxWidth of 0 sets no limit. At 35 three wide characters of 10 fit, giving 30 by two
    // lines; abcdefghij at 20 breaks into 4, 4 and 2 letters, so 20 by 30. A final line feed adds
    // an empty line to the height.
    const Case cases[] = {
        {"", 0, 0, {0, 0}},
        {"abc", 0, 0, {15, 10}},
        {"中文", 0, 0, {20, 10}},
        {kJi + "a", 0, 0, {15, 10}},
        {"<b><color=red>中</color></b>a", 0, 0, {15, 10}},  // tags take no width
        {"ab\ncde", 0, 0, {15, 20}},
        {"ab\n", 0, 0, {10, 20}},
        {"a\nb\nc", 0, 0.5f, {5, 40}},  // two steps of 15, then one line of 10
        {"中文中文中文", 0, 0, {60, 10}},
        {"中文中文中文", 40, 0, {40, 20}},
        {"中文中文", 40, 0, {40, 10}},  // an exact fit does not wrap
        {"中文中文中", 35, 0, {30, 20}},
        {"hello world", 40, 0, {25, 20}},  // the space at the wrap does not count
        {"abcdefghij", 20, 0, {20, 30}},
    };
    for (const Case& c : cases) {
        style.lineSpacing = c.lineSpacing;
        Vector2 size = TextLayout::PreferredSize(c.text, style, c.maxWidth, metrics);
        EXPECT_EQ(size, c.size) << c.text << " @" << c.maxWidth << ": " << size.x << "x" << size.y;
    }
    style.wrap = false;
    EXPECT_EQ(TextLayout::PreferredSize("中文中文中文", style, 40, metrics), Vector2(60, 10));
}

TEST_F(TextLayoutTest, CjkWrapsAtTheBoxWidth) {
    TextLayoutResult result = Lay("一二三四五六七八九十", {40, 100});
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_EQ(result.lines[0].end, 4);
    EXPECT_EQ(result.lines[1].end, 8);
    EXPECT_EQ(result.lines[2].end, 10);
    EXPECT_FLOAT_EQ(result.lines[1].width, 40);
    for (const LaidChar& lc : result.chars) EXPECT_LE(lc.corners[2].x, 40.0f) << lc.index;
    EXPECT_EQ(result.chars[4].corners[1], Vector2(0, 10));  // 五 starts the second line
    EXPECT_EQ(result.chars[4].line, 1);
}

TEST_F(TextLayoutTest, LineBreaks) {
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    // In the long-word case a goes alone, verylo and ngword each fill 30, and the space after
    // ngword hangs past the box. In the first case 。 would start line two, so 四 moves down with
    // it; with 」。 both marks follow 四.
    const Case cases[] = {
        // Closing punctuation takes the character before it along.
        {"一二三四。五", 40, {"一二三", "四。五"}},
        {"一二三四，", 40, {"一二三", "四，"}},
        {"一二三四」。", 40, {"一二三", "四」。"}},
        {"abcd,", 20, {"abc", "d,"}},
        // Only punctuation: nothing to carry, so it may start a line.
        {"。。。。。", 20, {"。。", "。。", "。"}},
        // An opening bracket stays with what follows.
        {"一「二", 20, {"一", "「二"}},
        // Latin words break at spaces, which hang at the end of the line; a long word breaks anywhere.
        {"the quick brown fox", 50, {"the quick ", "brown fox"}},
        {"a verylongword b", 30, {"a ", "verylo", "ngword ", "b"}},
        {"Hello, world.", 35, {"Hello, ", "world."}},
        // Between CJK and Latin.
        {"中文abc", 30, {"中文", "abc"}},
        // '\n' always breaks and belongs to the line it ends; a final '\n' leaves an empty line.
        {"ab\n\ncd\n", 100, {"ab\n", "\n", "cd\n", ""}},
        {"一二\n三四五", 20, {"一二\n", "三四", "五"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text << " @" << c.width;
}

TEST_F(TextLayoutTest, ClosingPunctuationNeverStartsALine) {
    const std::string text = "一，二。三、四！五？六；七：八」九』十）甲》乙〉丙,丁.戊!己?庚;辛:";
    // Starts at two wide characters, the room that a mark and the character it follows can need.
    for (float width = 20; width <= 80; width += 5) {
        TextLayoutResult result = Lay(text, {width, 1000});
        for (size_t l = 1; l < result.lines.size(); ++l) {
            char32_t first = chars[static_cast<size_t>(result.lines[l].first)].cp;
            EXPECT_FALSE(TextLayout::IsClosingPunctuation(first)) << "width " << width << " line " << l;
        }
        for (const LineInfo& line : result.lines) EXPECT_LE(line.width, width);
    }
}

TEST_F(TextLayoutTest, AlignmentOffsets) {
    // Lines 10 and 20 wide, block 20 tall, in a 100 x 50 box.
    struct Case {
        TextAlign align;
        float x0, x1, baseline0;
    };
    // Across, the free space is 100 - 10 and 100 - 20, halved for centre: 45 and 40. Down it is 50
    // - 20 = 30, so the first line starts at 0, 15 or 30, and the ascent of 8 puts its baseline at
    // 8, 23 or 38.
    const Case cases[] = {
        {TextAlign::UpperLeft, 0, 0, 8},       {TextAlign::UpperCenter, 45, 40, 8},
        {TextAlign::UpperRight, 90, 80, 8},    {TextAlign::MiddleLeft, 0, 0, 23},
        {TextAlign::MiddleCenter, 45, 40, 23}, {TextAlign::MiddleRight, 90, 80, 23},
        {TextAlign::LowerLeft, 0, 0, 38},      {TextAlign::LowerCenter, 45, 40, 38},
        {TextAlign::LowerRight, 90, 80, 38},
    };
    for (const Case& c : cases) {
        style.align = c.align;
        TextLayoutResult result = Lay("ab\nabcd", {100, 50});
        ASSERT_EQ(result.lines.size(), 2u);
        EXPECT_FLOAT_EQ(result.lines[0].x, c.x0);
        EXPECT_FLOAT_EQ(result.lines[1].x, c.x1);
        EXPECT_FLOAT_EQ(result.lines[0].baseline, c.baseline0);
        EXPECT_FLOAT_EQ(result.lines[1].baseline, c.baseline0 + 10);
        // Corners run lower left, upper left, upper right, lower right, with y growing downward:
        // the bottom is the descent of 2 below the baseline and the top the ascent of 8 above it.
        const Vector2* q = result.chars[0].corners;
        EXPECT_EQ(q[0], Vector2(c.x0, c.baseline0 + 2));
        EXPECT_EQ(q[1], Vector2(c.x0, c.baseline0 - 8));
        EXPECT_EQ(q[2], Vector2(c.x0 + 5, c.baseline0 - 8));
        EXPECT_EQ(q[3], Vector2(c.x0 + 5, c.baseline0 + 2));
    }
}

TEST_F(TextLayoutTest, CharactersCarryStyleAndVisibility) {
    style.color = Color(0.5f, 0.5f, 0.5f);
    TextLayoutResult result = Lay("a <color=red><b>中</b></color>\r\nb", {100, 100});
    ASSERT_EQ(result.chars.size(), 6u);
    // The characters are a, space, 中, carriage return, line feed, b. The space counts as visible,
    // while the two line-end characters stay in the result unseen, so indices match the parsed
    // list.
    const bool visible[] = {true, true, true, false, false, true};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(result.chars[i].visible, visible[i]) << i;
    EXPECT_EQ(result.chars[0].color, style.color);
    EXPECT_EQ(result.chars[2].color, Color(1, 0, 0));
    EXPECT_TRUE(result.chars[2].bold);
    EXPECT_FALSE(result.chars[0].bold);
    EXPECT_FLOAT_EQ(result.chars[2].advance, 10);
    EXPECT_FLOAT_EQ(result.chars[3].advance, 0);  // '\r' takes no room
    EXPECT_FLOAT_EQ(result.lines[0].width, 20);
    EXPECT_EQ(result.chars[5].line, 1);
    EXPECT_EQ(result.chars[5].corners[1], Vector2(0, 10));
}

TEST_F(TextLayoutTest, TruncateDropsLinesThatDoNotFit) {
    style.align = TextAlign::MiddleLeft;
    style.overflow = Overflow::Truncate;
    TextLayoutResult result = Lay("a\nb\nc", {100, 25});
    ASSERT_EQ(result.lines.size(), 2u);
    EXPECT_FALSE(result.chars[4].visible);
    // A dropped character keeps its entry but belongs to no line.
    EXPECT_EQ(result.chars[4].line, -1);
    // The preferred size still counts all three lines, so it tells how much room the whole text
    // wants.
    EXPECT_EQ(result.preferredSize, Vector2(5, 30));
    EXPECT_FLOAT_EQ(result.lines[0].baseline, 2.5f + 8);  // the two kept lines are centred

    style.overflow = Overflow::Overflow;
    result = Lay("a\nb\nc", {100, 25});
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_TRUE(result.chars[4].visible);
    // (25 - 30) / 2 = -2.5: centring 30 in 25 lets the block stick out above and below the box.
    EXPECT_FLOAT_EQ(result.lines[0].baseline, -2.5f + 8);
}

// Pulls "AV" together, to check kerning moves the pen and counts toward wrapping.
class KernedMetrics : public FixedFontMetrics {
public:
    // Acts on A followed by V alone, so V followed by A keeps its full distance. The amount is
    // fixed; the unnamed third argument has no effect on it.
    float Kerning(char32_t left, char32_t right, float) const override {
        return left == 'A' && right == 'V' ? -2.0f : 0.0f;
    }
};

TEST_F(TextLayoutTest, KerningMovesThePen) {
    KernedMetrics kerned;
    chars = RichText::Parse("AVAV");
    // The pen puts A at 0, V at 5 - 2 = 3, A at 8 and V at 13 - 2 = 11, and ends at 16.
    TextLayoutResult result = TextLayout::Layout(chars, style, {100, 100}, kerned);
    EXPECT_FLOAT_EQ(result.chars[1].corners[1].x, 3);
    EXPECT_FLOAT_EQ(result.chars[3].corners[1].x, 11);
    EXPECT_FLOAT_EQ(result.lines[0].width, 16);
    // Without kerning the text would be 20 wide and wrap at 16 into two lines; the height of 10
    // shows it did not.
    EXPECT_EQ(TextLayout::PreferredSize(chars, style, 16, kerned), Vector2(16, 10));
}

}  // namespace
