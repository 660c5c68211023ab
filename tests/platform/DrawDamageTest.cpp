// What a host that keeps the last picture draws again: the pixels of the quads that changed, with
// idle motion left where it was between its own frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/DrawDamage.h"
#include "platform/render/DrawList.h"

using namespace engine;

namespace {

const Vector2Int kScreen{640, 480};

// A line of "glyphs" (10 px squares, 12 px apart) with each glyph's shadow drawn before all the
// glyphs, as a label with a shadow draws them, over a background that may be marked idle motion.
DrawList Line(int glyphs, float backgroundX = 0, bool backgroundIdle = false) {
    DrawList list;
    list.ambient = backgroundIdle;
    list.AddRect(backgroundX, 0, 640, 480, {40, 40, 60, 255}, 1, std::nullopt);
    list.ambient = false;
    for (int g = 0; g < glyphs; ++g) list.AddRect(101.0f + 12 * g, 201, 10, 10, {0, 0, 0, 128}, 2, std::nullopt);
    for (int g = 0; g < glyphs; ++g) list.AddRect(100.0f + 12 * g, 200, 10, 10, {250, 240, 200, 255}, 3, std::nullopt);
    list.AddRect(600, 440, 20, 20, {200, 0, 0, 255}, 4, std::nullopt);  // a button after the text
    return list;
}

bool Inside(RectInt outer, RectInt inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() && inner.yMax() <= outer.yMax();
}

}  // namespace

TEST(DrawDamage, OnlyWhatChangedIsDrawnAgain) {
    struct Case {
        std::string what;
        DrawList shown, next;
        std::optional<RectInt> expected;  // nothing, or the rect exactly
        RectInt mustCover{};              // when `expected` is not given exactly
    };
    DrawList recoloured = Line(3);
    recoloured.vertices[4 * 6].color = {255, 0, 0, 255};  // a corner of the last glyph
    DrawList clipped;
    clipped.AddRect(0, 0, 300, 300, {9, 9, 9, 255}, 1, RectInt{50, 50, 20, 20});
    DrawList clippedMoved;
    clippedMoved.AddRect(5, 0, 300, 300, {9, 9, 9, 255}, 1, RectInt{50, 50, 20, 20});
    DrawList dark = Line(3);
    dark.clearColor = {1, 2, 3, 255};
    DrawList offScreen = Line(3), offScreenMoved = Line(3);
    offScreen.AddRect(700, 10, 10, 10, {1, 1, 1, 255}, 5, std::nullopt);
    offScreenMoved.AddRect(720, 10, 10, 10, {1, 1, 1, 255}, 5, std::nullopt);
    std::vector<Case> cases;
    cases.push_back({"the same frame", Line(3), Line(3), std::nullopt});
    cases.push_back({"a moved background, a third of a pixel", Line(3), Line(3, 0.3f), std::nullopt});
    // A typed glyph adds its shadow in one place and itself in another: both, and nothing else.
    cases.push_back({"a glyph typed", Line(3), Line(4), RectInt{}, RectInt{136, 200, 11, 11}});
    cases.push_back({"a glyph's colour", Line(3), recoloured, RectInt{}, RectInt{124, 200, 10, 10}});
    cases.push_back({"a moved quad, within its clip", clipped, clippedMoved, RectInt{50, 50, 20, 20}});
    cases.push_back({"another clear colour", Line(3), dark, RectInt{0, 0, 640, 480}});
    cases.push_back({"a change off the screen", offScreen, offScreenMoved, std::nullopt});
    for (const Case& c : cases) {
        const std::optional<RectInt> damage = DrawDamage::Between(c.shown, c.next, kScreen);
        if (c.mustCover.empty()) {
            EXPECT_EQ(damage, c.expected) << c.what;
            continue;
        }
        ASSERT_TRUE(damage.has_value()) << c.what;
        EXPECT_TRUE(Inside(*damage, c.mustCover)) << c.what;
        // A pixel of rounding around the changed quads, and never the line's other glyphs.
        EXPECT_LE(damage->width, c.mustCover.width + 4) << c.what;
        EXPECT_LE(damage->height, c.mustCover.height + 4) << c.what;
    }
}

// A frame drawn for a typed glyph leaves the drifting background where the window shows it; the
// drift's own frames then move it, and nothing idle is kept that moved for another reason.
TEST(DrawDamage, IdleMotionStaysWhereItWasShownUntilItsOwnFrame) {
    const DrawList shown = Line(3, 0, true);
    DrawList next = Line(4, 2, true);
    EXPECT_TRUE(DrawDamage::KeepAmbientFrom(shown, next));
    EXPECT_EQ(next.vertices[0].position.x, shown.vertices[0].position.x) << "the drift was not kept";
    const std::optional<RectInt> damage = DrawDamage::Between(shown, next, kScreen);
    ASSERT_TRUE(damage.has_value());
    EXPECT_LT(damage->width, 40) << "the kept drift still damaged the screen";

    DrawList still = Line(4, 0, true);
    EXPECT_FALSE(DrawDamage::KeepAmbientFrom(shown, still)) << "nothing idle had moved";
    DrawList notIdle = Line(4, 2, false);  // the background's motion stopped being idle
    EXPECT_FALSE(DrawDamage::KeepAmbientFrom(shown, notIdle));
    EXPECT_EQ(notIdle.vertices[0].position.x, 2.0f);
}

// What stays put above idle motion: the quads after its last, compared on the pixel grid.
TEST(DrawDamage, TheLayerAboveIdleMotionIsWhatFollowsItsLastQuad) {
    const DrawList a = Line(3, 0, true), b = Line(3, 5, true);
    EXPECT_EQ(DrawDamage::AmbientEnd(a), 1);
    EXPECT_EQ(DrawDamage::AmbientEnd(Line(3)), 0);
    EXPECT_TRUE(DrawDamage::SameTail(a, 1, b, 1)) << "only the background moved";
    EXPECT_FALSE(DrawDamage::SameTail(a, 1, Line(4, 0, true), 1)) << "a glyph more";
    EXPECT_FALSE(DrawDamage::SameTail(a, 0, b, 0)) << "the background itself moved";
}
