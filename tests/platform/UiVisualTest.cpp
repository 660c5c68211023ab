// Interface layout and drawing through the headless host: rect placement, canvas scaling, canvas
// groups, the frame's draw list (order, y flip, clipping), labels, materials and sprites.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/DrawListQuery.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/GlyphSource.h"
#include "platform/text/Label.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/IHitFilter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

// Placement of a RectTransform in its parent.
struct Placement {
    // The defaults give a 100 x 100 box centred on its parent, which is what tests passing {} rely
    // on. Where the two anchors differ on an axis, size is added to the span between them, so -20
    // means 20 less than the span.
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, size{100, 100}, position;
};

RectTransform* MakeRect(const std::string& name, Transform* parent, const Placement& p) {
    // The cast holds because CreateWith<RectTransform> gives the object a RectTransform as its
    // transform. A null parent makes a root object, whose pivot the tests below find at the world
    // origin.
    auto* rt = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
    rt->setAnchorMin(p.anchorMin);
    rt->setAnchorMax(p.anchorMax);
    rt->setPivot(p.pivot);
    rt->setSizeDelta(p.size);
    rt->setAnchoredPosition(p.position);
    return rt;
}

// Bottom-left and top-right world corners.
Rect WorldRect(const RectTransform& rt) {
    Vector3 c[4];
    rt.GetWorldCorners(c);
    // Corners 0 and 2 are opposite each other, so they are enough for a rect that is not rotated.
    // A rotated one would need all four.
    return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
}

// Used both for world rects, with y up from the bottom of the screen, and for draw list bounds,
// with y down from the top. The caller has to give the expected rect in the matching direction.
// The tolerance absorbs rounding from scales such as 2/3.
void ExpectRect(Rect expected, Rect actual, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

class UiTest : public ::testing::Test {
protected:
    // Unless a test changes the resolution, the screen is 1920 x 1080 and a canvas has scale 1, so
    // canvas units and pixels are the same and {960, 540} is the centre.
    HeadlessGame game;

    // The list describes the last frame that was run. After changing an object, a test has to call
    // Step before it looks here.
    DrawList& list() { return game.engine().drawList(); }

    Canvas* MakeCanvas(int sortingOrder = 0, const std::string& name = "Canvas") {
        auto* canvas = GameObject::CreateWith<RectTransform>(name)->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }

    // A plain-colour image filling `p` under `parent`.
    Image* MakeImage(const std::string& name, Transform* parent, const Placement& p,
                     Color c = Color::white()) {
        Image* image = MakeRect(name, parent, p)->gameObject()->AddComponent<Image>();
        image->color = c;
        return image;
    }

    Label* MakeLabel(Transform* parent, const std::string& text, Vector2 size, float fontSize = 20) {
        // Anchors and pivot are all at the top-left, so the label starts at its parent's top-left
        // corner and its characters run right and down from local (0, 0).
        Label* label = MakeRect("Label", parent, {{0, 1}, {0, 1}, {0, 1}, size, {0, 0}})
                           ->gameObject()
                           ->AddComponent<Label>();
        label->setFontSize(fontSize);
        label->setText(text);
        return label;
    }

    // Instance ids of the quads' objects in draw order, repeats collapsed.
    std::vector<int> DrawOrder() {
        std::vector<int> order;
        for (int id : list().quadSources) {
            // Only neighbouring repeats are merged. A label with many quads gives one entry, but
            // an object whose quads were split by another object's would appear twice, which makes
            // such a mix-up visible.
            if (order.empty() || order.back() != id) order.push_back(id);
        }
        return order;
    }

    static int Id(const Component* c) { return c->gameObject()->GetInstanceID(); }
};

// ---- RectTransform

TEST_F(UiTest, RectPlacementTable) {
    // Parent: 400 x 200 with its lower-left corner at the world origin.
    RectTransform* parent =
        MakeRect("Parent", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}, {0, 0}});
    struct Case {
        const char* name;
        Placement placement;
        Rect world;
    };
    // Three rows worked out: with stretched anchors the span is 400 x 200 and a size of -20 gives
    // 380 x 180, centred at 10, 10. The top strip is 30 high below the upper edge, so it starts at
    // 200 - 30 = 170. A pivot of x = 2 lies two widths from the left edge, so that edge is at 200
    // - 2 * 50 = 100.
    const Case cases[] = {
        {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}}, {150, 75, 100, 50}},
        {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {5, 5}}, {5, 5, 10, 20}},
        {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {40, 40}, {-10, -10}}, {350, 150, 40, 40}},
        {"stretch with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}}, {10, 10, 380, 180}},
        {"top strip", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, 0}}, {0, 170, 400, 30}},
        {"stretch, pivot lower-left", {{0, 0}, {1, 1}, {0, 0}, {-20, 0}, {10, 0}}, {10, 0, 380, 200}},
        {"pivot off the rect", {{0.5f, 0.5f}, {0.5f, 0.5f}, {2, 0}, {50, 50}, {0, 0}}, {100, 100, 50, 50}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = MakeRect(c.name, parent, c.placement);
        ExpectRect(c.world, WorldRect(*rt), c.name);
        EXPECT_EQ(rt->anchoredPosition(), c.placement.position) << c.name;
    }
    // The size is 400 - 20 by 200 - 40, centred, so the corners lie at (10, 20) and (390, 180).
    // The offsets measure each corner from its own anchor: (10, 20) from the lower left and (-10,
    // -20) from the upper right.
    RectTransform* stretch = MakeRect("offsets", parent, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}});
    EXPECT_EQ(stretch->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(stretch->offsetMax(), Vector2(-10, -20));
    // Only the upper-right corner moves, to (370, 200). The lower-left one stays at (10, 20),
    // which leaves 360 x 180, so the setter has to adjust both size and position.
    stretch->setOffsetMax({-30, 0});
    ExpectRect({10, 20, 360, 180}, WorldRect(*stretch), "offsetMax set");
    // The value is the final height, not a size delta. The anchors span 200 here, so a delta of 50
    // would have given 250.
    stretch->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
    EXPECT_FLOAT_EQ(stretch->rect().height, 50);
}

TEST_F(UiTest, ChildrenKeepAnchoredPositionWhenParentResizes) {
    RectTransform* parent =
        MakeRect("Parent", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}, {0, 0}});
    RectTransform* corner = MakeRect("Corner", parent, {{1, 1}, {1, 1}, {1, 1}, {40, 40}, {-10, -10}});
    RectTransform* fill = MakeRect("Fill", parent, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}});
    RectTransform* grandchild = MakeRect("Grandchild", fill, {{1, 0}, {1, 0}, {1, 0}, {10, 10}, {0, 0}});
    // The parent's pivot is its lower-left corner, so it grows up and to the right while its
    // origin stays. The corner box then starts at 600 - 10 - 40 = 550 and 300 - 10 - 40 = 250. The
    // grandchild moves as well, though nothing was set on it or on its own parent.
    parent->setSizeDelta({600, 300});
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-10, -10));
    ExpectRect({550, 250, 40, 40}, WorldRect(*corner), "corner follows the top-right");
    ExpectRect({10, 10, 580, 280}, WorldRect(*fill), "stretched child grows");
    ExpectRect({580, 10, 10, 10}, WorldRect(*grandchild), "grandchild follows its stretched parent");

    // A new child sits on its anchors; re-parenting keeps the world position by default.
    auto* fresh =
        static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Fresh", parent)->transform());
    ExpectRect({250, 100, 100, 100}, WorldRect(*fresh), "new child centred");
    Rect before = WorldRect(*corner);
    // Anchored positions are measured from the parent's anchors, so moving to another parent means
    // working the value out again. Keeping the old number would move the box whenever the two
    // parents' anchor points differ.
    corner->SetParent(fill);
    ExpectRect(before, WorldRect(*corner), "world position kept across SetParent");
}

TEST_F(UiTest, CanvasScalesFromReferenceResolution) {
    game.host().SetResolution(1280, 720, WindowMode::Windowed);
    Canvas* canvas = MakeCanvas();
    // 1280 / 1920 and 720 / 1080 are both 2/3, so at this shape it makes no difference whether
    // width or height is matched.
    EXPECT_NEAR(canvas->scaleFactor(), 2.0f / 3.0f, 1e-5f);
    RectTransform* box =
        MakeRect("Box", canvas->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 150}, {0, 0}});
    RectTransform* full =
        MakeRect("Full", canvas->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    RectTransform* topRight =
        MakeRect("TopRight", canvas->transform(), {{1, 1}, {1, 1}, {1, 1}, {90, 30}, {-30, 0}});
    // 300 x 150 units become 200 x 100 pixels, centred at (1280 - 200) / 2 = 540 and (720 - 100) /
    // 2 = 310. Offsets scale too: the corner box's -30 becomes -20, so it starts at 1280 - 20 - 60
    // = 1200.
    ExpectRect({540, 310, 200, 100}, WorldRect(*box), "centred box");
    ExpectRect({0, 0, 1280, 720}, WorldRect(*full), "full-screen stretch");
    ExpectRect({1200, 700, 60, 20}, WorldRect(*topRight), "top-right corner");
    // The canvas keeps its size in reference units and the scale does the rest, so children are
    // laid out in the same numbers at every window size of this shape.
    EXPECT_EQ(canvas->rectTransform()->rect().size(), Vector2(1920, 1080));
    EXPECT_TRUE(RectTransform::ContainsScreenPoint(*box, {545, 315}));
    EXPECT_FALSE(RectTransform::ContainsScreenPoint(*box, {535, 315}));
    EXPECT_EQ(Canvas::ScreenToCanvas(*canvas, {640, 360}), Vector2(0, 0));

    // A window with another shape: width and height disagree, match blends them on a log scale.
    game.host().SetResolution(1920, 540, WindowMode::Windowed);
    // The width ratio is 1920 / 1920 = 1 and the height ratio 540 / 1080 = 0.5. Halfway between
    // their logarithms is 2^-0.5, about 0.707; a plain average would give 0.75.
    const std::pair<float, float> matches[] = {{0, 1}, {0.5f, std::sqrt(0.5f)}, {1, 0.5f}};
    for (auto [match, scale] : matches) {
        canvas->matchWidthOrHeight = match;
        EXPECT_NEAR(canvas->scaleFactor(), scale, 1e-5f) << match;
    }
    game.Step();  // the frame resizes the canvas to the new screen
    ExpectRect({0, 0, 1920, 540}, WorldRect(*full), "stretch after resize");
}

TEST_F(UiTest, ZeroScaleCollapsesWithoutNaN) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt =
        MakeRect("Flat", canvas->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}});
    rt->gameObject()->AddComponent<Image>();
    // With no width every corner falls on the pivot's x, the centre of the screen at 960. Turning
    // a screen point back into local space would divide by this zero, so the hit tests below have
    // to answer no, even for a point exactly on the collapsed line.
    rt->setLocalScale({0, 1, 1});
    Vector3 c[4];
    rt->GetWorldCorners(c);
    for (const Vector3& p : c) {
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
        EXPECT_FLOAT_EQ(p.x, 960);
    }
    EXPECT_FALSE(RectTransform::ContainsScreenPoint(*rt, {960, 540}));
    EXPECT_FALSE(rt->gameObject()->GetComponent<Image>()->Raycast({960, 540}));
    game.Step();
    EXPECT_EQ(DrawListQuery::QuadCount(list(), rt->gameObject()->GetInstanceID()), 0);
}

// ---- canvas groups and the draw list

TEST_F(UiTest, NestedCanvasGroupsMultiplyAlphaAndAndFlags) {
    Canvas* canvas = MakeCanvas();
    RectTransform* outer = MakeRect("Outer", canvas->transform(), {});
    RectTransform* inner = MakeRect("Inner", outer, {});
    Image* image = MakeImage("Image", inner, {});
    auto* g1 = outer->gameObject()->AddComponent<CanvasGroup>();
    auto* g2 = inner->gameObject()->AddComponent<CanvasGroup>();
    g1->alpha = 0.5f;
    g2->alpha = 0.5f;
    // One group that is not interactable is enough to switch off everything below it, whatever the
    // inner group says. Blocking raycasts is a flag of its own and stays on.
    g1->interactable = false;
    GameObject* go = image->gameObject();
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(go), 0.25f);
    EXPECT_FALSE(CanvasGroup::Interactable(go));
    EXPECT_TRUE(CanvasGroup::BlocksRaycasts(go));
    game.Step();
    // 0.5 * 0.5 * 255 = 63.75, which is rounded to 64 and not cut down to 63.
    EXPECT_EQ(DrawListQuery::TopAt(list(), {960, 540})->color.a, 64);

    // The walk up the parents ends at this group, so the outer alpha and the outer interactable
    // flag no longer count.
    g2->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(go), 0.5f);
    EXPECT_TRUE(CanvasGroup::Interactable(go));
    // A disabled group is skipped altogether. The alpha is 0.5 again, but this time it comes from
    // the outer group, since the inner one no longer has a say.
    g2->set_enabled(false);
    g2->ignoreParentGroups = false;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(go), 0.5f);
    g1->alpha = 0;
    game.Step();
    EXPECT_EQ(DrawListQuery::QuadCount(list(), Id(image)), 0) << "a faded-out group draws nothing";
}

TEST_F(UiTest, DrawOrderFollowsCanvasSortingThenHierarchy) {
    Canvas* front = MakeCanvas(5, "Front");
    Canvas* back = MakeCanvas(-1, "Back");
    Image* frontImage = MakeImage("FrontImage", front->transform(), {});
    Image* parent = MakeImage("Parent", back->transform(), {});
    Image* first = MakeImage("First", parent->transform(), {});
    Image* second = MakeImage("Second", parent->transform(), {});
    Image* grandchild = MakeImage("Grandchild", first->transform(), {});
    Image* hidden = MakeImage("Hidden", parent->transform(), {});
    // An inactive object and a disabled component are two different ways to be left out. Neither
    // this image nor the next one may appear in the orders expected below.
    hidden->gameObject()->SetActive(false);
    Image* disabled = MakeImage("Disabled", parent->transform(), {});
    disabled->set_enabled(false);
    // A nested canvas that sorts on its own draws in its turn, after the front canvas.
    auto* popupCanvas = MakeRect("Popup", second->transform(), {})->gameObject()->AddComponent<Canvas>();
    popupCanvas->overrideSorting = true;
    popupCanvas->sortingOrder = 10;
    Image* popup = MakeImage("PopupImage", popupCanvas->transform(), {});
    game.Step();
    // Back comes first because -1 sorts below 5, although Front was made earlier. Inside a canvas
    // a parent is drawn before its children, and each child's whole subtree before the next
    // sibling, so Grandchild comes before Second.
    EXPECT_EQ(DrawOrder(), (std::vector<int>{Id(parent), Id(first), Id(grandchild), Id(second),
                                             Id(frontImage), Id(popup)}));

    // Sibling order decides what is drawn on top, so Second now comes before First. With
    // overrideSorting off, the popup's sortingOrder of 10 has no effect and it is drawn as an
    // ordinary child of Second, behind the front canvas.
    second->transform()->SetAsFirstSibling();
    popupCanvas->overrideSorting = false;
    game.Step();
    EXPECT_EQ(DrawOrder(), (std::vector<int>{Id(parent), Id(second), Id(popup), Id(first), Id(grandchild),
                                             Id(frontImage)}));
    EXPECT_EQ(DrawListQuery::TopAt(list(), {960, 540})->sourceId, Id(frontImage));
}

TEST_F(UiTest, DrawListFlipsYAndMergesCommands) {
    Canvas* canvas = MakeCanvas();
    Image* low =
        MakeImage("Low", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {0, 0}}, Color::red());
    MakeImage("High", canvas->transform(), {{0, 1}, {0, 1}, {0, 1}, {100, 50}, {0, 0}}, Color::blue());
    game.Step();
    // Canvas space has y up and the draw list y down: a box from 0 to 50 above the bottom of a
    // 1080 pixel screen lies at 1030 to 1080 in the list.
    std::optional<Rect> bounds = DrawListQuery::Bounds(list(), Id(low));
    ASSERT_TRUE(bounds);
    ExpectRect({0, 1030, 100, 50}, *bounds, "bottom of the canvas is the bottom of the screen");
    EXPECT_EQ(DrawListQuery::TopAt(list(), {10, 1070})->color, Color32(255, 0, 0));
    EXPECT_EQ(DrawListQuery::TopAt(list(), {10, 10})->color, Color32(0, 0, 255));
    EXPECT_EQ(list().commands.size(), 1u) << "same texture, no clip: one command";
    // Two quads of two triangles each, 2 * 6 indices.
    EXPECT_EQ(list().commands[0].indexCount, 12);
}

TEST_F(UiTest, RectMaskClipsAndCullsChildren) {
    Canvas* canvas = MakeCanvas();
    // Viewport: 200 x 100 with its lower-left at (100, 100) y up, i.e. y 880..980 down.
    RectTransform* viewport =
        MakeRect("Viewport", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {200, 100}, {100, 100}});
    viewport->gameObject()->AddComponent<RectMask2D>();
    // In world space this image covers x 150 to 250 and y 150 to 350, while the viewport ends at y
    // 200. Only its lowest 50 units show, at 880 to 930 counted from the top.
    Image* across = MakeImage("Across", viewport, {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {50, 50}});
    Image* outside = MakeImage("Outside", viewport, {{0, 0}, {0, 0}, {0, 0}, {50, 50}, {0, 300}});
    Image* free = MakeImage("Free", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0}});
    game.Step();
    EXPECT_EQ(DrawListQuery::QuadCount(list(), Id(outside)), 0) << "wholly outside the viewport: skipped";
    ASSERT_EQ(DrawListQuery::QuadCount(list(), Id(across)), 1);
    // The viewport has no graphic of its own, so the first command belongs to the first visible
    // image inside it.
    const DrawCommand& clipped = list().commands[0];
    EXPECT_TRUE(clipped.clip);
    EXPECT_EQ(clipped.clipRect, (RectInt{100, 880, 200, 100}));
    EXPECT_FALSE(list().commands.back().clip) << "the free image is a command of its own";
    // TopAt takes points with y down and Raycast takes them with y up. {200, 900} here is 180 up,
    // inside both the image and the viewport; {200, 860} is 220 up, still in the image but above
    // the viewport.
    EXPECT_EQ(DrawListQuery::TopAt(list(), {200, 900})->sourceId, Id(across));
    EXPECT_FALSE(DrawListQuery::TopAt(list(), {200, 860})) << "inside the image, above the viewport";
    EXPECT_TRUE(across->Raycast({200, 150}));
    EXPECT_FALSE(across->Raycast({200, 230})) << "clipped parts take no hits";
    EXPECT_EQ(DrawListQuery::QuadCount(list(), Id(free)), 1);

    // A label whose rect lies below the viewport but whose text overflows up into it still draws.
    Label* overflowing = MakeLabel(viewport, "A\nB\nC", {50, 20});
    overflowing->rectTransform()->setAnchorMin({0, 0});
    overflowing->rectTransform()->setAnchorMax({0, 0});
    overflowing->rectTransform()->setPivot({0, 1});
    overflowing->rectTransform()->setAnchoredPosition({10, -5});
    // The rect covers y 75 to 95, just under the viewport's lower edge at 100. Three lines of 20
    // stacked up from the bottom reach 135, so the text shows although the rect does not. Culling
    // therefore has to look at the text's extent; a single line ends at 95 and can be skipped.
    overflowing->setAlignment(TextAlign::LowerLeft);
    game.Step(2);
    EXPECT_EQ(DrawListQuery::QuadCount(list(), Id(overflowing)), 3) << "clipped by the command, not skipped";
    overflowing->setText("A");
    game.Step(2);
    EXPECT_EQ(DrawListQuery::QuadCount(list(), Id(overflowing)), 0) << "fits its rect, wholly outside";
}

TEST_F(UiTest, DestroyedGraphicsLeaveTheDrawList) {
    Canvas* canvas = MakeCanvas();
    Image* image = MakeImage("Image", canvas->transform(), {});
    GameObject* go = image->gameObject();
    int id = go->GetInstanceID();
    game.Step();
    EXPECT_EQ(DrawListQuery::QuadCount(list(), id), 1);
    // Only the component goes and the object lives on, which is why a label can be added to it
    // below. The draw list must not keep the destroyed image.
    game.engine().Destroy(image);
    game.Step();
    EXPECT_EQ(DrawListQuery::QuadCount(list(), id), 0);
    go->AddComponent<Label>()->setText("AB");
    game.Step();
    EXPECT_EQ(DrawListQuery::QuadCount(list(), id), 2) << "a graphic added later is found";
    game.engine().Destroy(go);
    game.Step();
    EXPECT_EQ(list().quadCount(), 0);
}

// Takes hits only on the left half of its rect.
struct LeftHalf : Behaviour, IHitFilter {
    // The screen is 1920 wide and the tested image is centred on it, from 860 to 1060, so 960 is
    // its middle.
    bool IsRaycastLocationValid(Vector2 p) const override { return p.x < 960; }
};

TEST_F(UiTest, RaycastHonoursTargetFlagAndHitFilters) {
    Canvas* canvas = MakeCanvas();
    Image* image = MakeImage("Image", canvas->transform(),
                             {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {0, 0}});
    EXPECT_TRUE(image->Raycast({1000, 540}));
    // Both test points lie inside the rect, so only the filter tells them apart. Image finds it as
    // a component on its own object, and disabling that component takes its say away.
    auto* filter = image->gameObject()->AddComponent<LeftHalf>();
    EXPECT_FALSE(image->Raycast({1000, 540}));
    EXPECT_TRUE(image->Raycast({900, 540}));
    filter->set_enabled(false);
    EXPECT_TRUE(image->Raycast({1000, 540}));
    image->raycastTarget = false;
    EXPECT_FALSE(image->Raycast({900, 540}));
}

// ---- Label

TEST_F(UiTest, LabelTextReadsBackByteForByte) {
    Canvas* canvas = MakeCanvas();
    const std::string texts[] = {"plain",    "<color=#FF0000>red</color> <b>bold</b> <i>kept</i>",
                                 "a\r\nb\n", std::string("bad \xFF\xC3 bytes"),
                                 "江湖 😀 <", ""};
    Label* label = MakeLabel(canvas->transform(), "x", {200, 100});
    for (const std::string& t : texts) {
        // The label keeps the text as it was given, with tags, line endings and broken bytes, and
        // does not hand back a cleaned-up copy. Code that reads a text, changes it and sets it
        // again loses nothing.
        label->setText(t);
        EXPECT_EQ(label->text(), t);
    }
    label->setText("<b>X</b>\xF0\x9F\x98\x80Y");
    ASSERT_EQ(label->characterCount(), 3);
    // Indices count UTF-16 units of the raw text, tags included. X follows the three units of <b>
    // and is at 3; the four of </b> take 4 to 7, so the emoji is at 8; it is a surrogate pair of
    // two units, so Y is at 10.
    EXPECT_EQ(label->CharacterInfo(0).utf16Index, 3);
    EXPECT_EQ(label->CharacterInfo(1).utf16Index, 8);
    EXPECT_EQ(label->CharacterInfo(2).utf16Index, 10);
}

TEST_F(UiTest, LabelPreferredSizeWithWrapping) {
    Canvas* canvas = MakeCanvas();
    // Fixed metrics at size 20: a CJK character is 20 wide, a Latin one 10; a line is 20 tall.
    Label* label = MakeLabel(canvas->transform(), "一二三四五六七八九十", {100, 100});
    // The preferred width is that of the unwrapped text, 10 * 20 = 200, even though the rect is
    // only 100 wide. The preferred height does follow the rect's width.
    EXPECT_FLOAT_EQ(label->preferredWidth(), 200);
    EXPECT_FLOAT_EQ(label->preferredHeight(), 40);  // two lines at the rect's width
    // A width of 60 holds three characters, so ten of them need four lines, 80 high. A width of 0
    // means no limit, not a column of zero width, and gives one line.
    EXPECT_EQ(label->GetPreferredValues(60), Vector2(60, 80));
    EXPECT_EQ(label->GetPreferredValues(0), Vector2(200, 20));
    // The spacing is a share of the font size added between lines: 20 + 0.5 * 20 + 20 = 50.
    // Nothing is added after the last line, as the single line of 20 below shows.
    label->setLineSpacing(0.5f);
    EXPECT_FLOAT_EQ(label->preferredHeight(), 50);
    label->setWrap(false);
    EXPECT_FLOAT_EQ(label->preferredHeight(), 20);
    label->setText("ab cd");
    EXPECT_FLOAT_EQ(label->preferredWidth(), 50);
    // Characters sit in local space from the rect's top-left (pivot at the top-left here).
    CharQuad first = label->CharacterInfo(0);
    EXPECT_TRUE(first.visible);
    // Corner 1 is the top-left and corner 3 the bottom-right. y is up in local space, so a line
    // below the top has negative values.
    EXPECT_EQ(first.corners[1], Vector2(0, 0));
    EXPECT_EQ(first.corners[3], Vector2(10, -20));
}

TEST_F(UiTest, LabelWithASmallestSizeShrinksToKeepOneLine) {
    Canvas* canvas = MakeCanvas();
    // Fixed metrics: a CJK character is one size wide. The box is 100 wide, one line of 20 tall.
    struct Case {
        const char* text;
        float minSize;
        float shown;
        int lines;
    } cases[] = {
        {"一二三", 10, 20, 1},           // fits: kept as given
        {"一二三四五六", 10, 16.5f, 1},  // 120 wide: the largest half size that fits
        {"一二三四五六", 18, 18, 2},     // not below the smallest size: it wraps after all
        {"一二三四五六", 0, 20, 2},      // no smallest size: wraps as before
        {"一二三四五\n一二三四五六", 10, 16.5f, 2},  // the widest line decides
    };
    // Sizes go down in steps of a half: six characters at 16.5 are 99 wide and fit in 100, while
    // at 17 they would be 102. With a smallest size of 18 they would need 108, so the label stays
    // at 18 and wraps to two lines.
    for (const Case& c : cases) {
        Label* label = MakeLabel(canvas->transform(), c.text, {100, 20});
        label->setMinFontSize(c.minSize);
        EXPECT_FLOAT_EQ(label->shownFontSize(), c.shown) << c.text << " min " << c.minSize;
        // fontSize stays what the caller set and shownFontSize is what came out of the fitting.
        // Storing the shrunken size as the font size would make it impossible to grow back when
        // the text gets shorter.
        EXPECT_FLOAT_EQ(label->fontSize(), 20) << "the size asked for is kept";
        EXPECT_EQ(label->lineCount(), c.lines) << c.text << " min " << c.minSize;
        game.Step();
        EXPECT_LE(DrawListQuery::Bounds(list(), Id(label))->width, 100) << c.text << " drawn inside its box";
    }
    Label* label = MakeLabel(canvas->transform(), "一二三四五六", {100, 20});
    label->setMinFontSize(10);
    label->setText("一二");
    EXPECT_FLOAT_EQ(label->shownFontSize(), 20) << "a shorter text grows back";
    label->setText("一二三四五六");
    label->rectTransform()->setSizeDelta({60, 20});
    // Six characters at 10 are exactly 60 wide, so the smallest size still fits on the edge. The
    // change of the rect alone, with no new text, has to trigger the fitting again.
    EXPECT_FLOAT_EQ(label->shownFontSize(), 10) << "a narrower box shrinks it further";
}

TEST_F(UiTest, LabelLaysOutOnlyWhenSomethingChanged) {
    Canvas* canvas = MakeCanvas();
    Label* label = MakeLabel(canvas->transform(), "ABCDE", {200, 100});
    game.Step(3);
    // Three frames but one layout: the result is kept between frames and made again only when
    // something it depends on changes.
    EXPECT_EQ(label->layoutCount(), 1);
    label->setText("ABCDE");
    // Colour is applied when the quads are drawn, so fading or tinting a label each frame does not
    // cost a layout.
    label->color = Color::red();
    game.Step();
    EXPECT_EQ(label->layoutCount(), 1) << "same text, colour only";
    // The text fits on one line at either width, yet the new size counts as a change.
    label->rectTransform()->setSizeDelta({300, 100});
    game.Step();
    EXPECT_EQ(label->layoutCount(), 2) << "new size";
}

TEST_F(UiTest, LabelMaxVisibleCharacters) {
    Canvas* canvas = MakeCanvas();
    Label* label = MakeLabel(canvas->transform(), "AB CDE", {400, 100});
    // The limit counts characters, and the space is one although it draws nothing: 3 shows A, B
    // and the space, which is two quads, and 4 adds the C. -1 means no limit, and a number past
    // the end shows all five quads.
    const std::pair<int, int> cases[] = {{-1, 5}, {0, 0}, {2, 2}, {3, 2}, {4, 3}, {100, 5}};
    for (auto [max, quads] : cases) {
        label->maxVisibleCharacters = max;
        game.Step();
        EXPECT_EQ(DrawListQuery::QuadCount(list(), Id(label)), quads)
            << "max " << max << " (the space draws nothing)";
    }
}

TEST_F(UiTest, LabelVertexOffsetsApplyToAFreshCopyEachFrame) {
    Canvas* canvas = MakeCanvas();
    Label* label = MakeLabel(canvas->transform(), "AB", {400, 100});
    int calls = 0;
    // This single slot and the list filled by AddVertexModifier work side by side, and both run on
    // the same quads in one frame. The lambda captures the local counter by reference, so no frame
    // may be run once the test has returned.
    label->vertexModifier = [&](Label&, std::vector<CharQuad>& quads) {
        ++calls;
        for (CharQuad& q : quads)
            for (Vector2& c : q.corners) c.y += 5;
    };
    // The returned number is the handle for taking this modifier away again later.
    int lift = label->AddVertexModifier(
        [](Label&, std::vector<CharQuad>& quads) { quads[1].color = Color::green(); });
    game.Step();
    Rect once = *DrawListQuery::Bounds(list(), Id(label));
    game.Step(3);
    // One call for the first frame and three for the next ones, so a modifier runs once per frame
    // even when no new layout is made.
    EXPECT_EQ(calls, 4);
    ExpectRect(once, *DrawListQuery::Bounds(list(), Id(label)), "offsets never build up");
    EXPECT_FLOAT_EQ(once.y, -5) << "moved up 5 from the top of the screen";
    EXPECT_EQ(label->CharacterInfo(0).corners[1], Vector2(0, 0)) << "layout itself untouched";
    // B spans x 10 to 20 and, after the lift, y -5 to 15, so this point is inside it. After the
    // modifier is removed the same point is white again: the colour was set on that frame's copy
    // and not on the layout.
    EXPECT_EQ(DrawListQuery::TopAt(list(), {15, 5})->color, Color32(0, 255, 0));
    label->RemoveVertexModifier(lift);
    game.Step();
    EXPECT_EQ(DrawListQuery::TopAt(list(), {15, 5})->color, Color32(255, 255, 255));
}

TEST_F(UiTest, LabelColourSpansAndCharacterColours) {
    Canvas* canvas = MakeCanvas();
    Label* label = MakeLabel(canvas->transform(), "A<color=#FF0000>B</color>C", {400, 100});
    // Half of 255 is 127.5, which is rounded up to the 128 expected below.
    label->color = Color(1, 1, 1, 0.5f);
    game.Step();
    // Latin characters are 10 wide at size 20, so x = 5, 15 and 25 are the middles of the three
    // letters.
    auto colourAt = [&](float x) { return DrawListQuery::TopAt(list(), {x, 10})->color; };
    EXPECT_EQ(colourAt(5), Color32(255, 255, 255, 128));
    EXPECT_EQ(colourAt(15), Color32(255, 0, 0, 128)) << "a span fades with its label";
    EXPECT_EQ(colourAt(25), Color32(255, 255, 255, 128));
    // The index counts shown characters and not bytes of the text, so C is 2 despite the tags
    // before it. The given colour replaces the label's colour with its alpha: the quad is fully
    // opaque although the label is at half.
    label->SetCharacterColor(2, Color::blue());
    game.Step();
    EXPECT_EQ(colourAt(25), Color32(0, 0, 255));
    EXPECT_EQ(label->CharacterInfo(2).color, Color::blue());
    label->setText("A<color=#FF0000>B</color>D");
    game.Step();
    EXPECT_EQ(colourAt(25), Color32(255, 255, 255, 128)) << "a new text drops the override";
}

// A glyph source that records the pixel sizes asked and hands out glyphs of one atlas.
struct FakeGlyphs : GlyphSource {
    std::vector<int> sizes;
    GlyphImage Glyph(char32_t, int pixelSize, bool) override {
        // Every request is recorded, repeats as well, so the length of this list tells how many
        // lookups were made and not only which sizes were used.
        sizes.push_back(pixelSize);
        float s = static_cast<float>(pixelSize);
        // The texture is number 7. At 20 pixels the box is 10 wide and 20 high and starts at -16,
        // which is 0.8 of the size above the pen position.
        return {7, Rect(0, 0, 0.5f, 0.5f), Rect(0, -0.8f * s, s / 2, s)};
    }
};

struct GlyphHost : HeadlessHost {
    FakeGlyphs glyphs;
    // Half of 1920 x 1080 in both directions, so a canvas gets a scale of exactly 0.5 and a font
    // size of 40 is drawn at 20 pixels.
    GlyphHost() : HeadlessHost({960, 540}) {}
    // The pointer leads into the host itself, so the host has to outlive the engine. The tests
    // declare it first, which makes it the last to be destroyed.
    GlyphSource* glyphSource() override { return &glyphs; }
};

// A label of `size` at the top-left of a new canvas.
Label* TopLeftLabel(Vector2 size, float fontSize) {
    // A free function because these tests run on their own host and engine and not on the fixture.
    // The callers construct the Engine before they make any objects.
    auto* canvas = GameObject::CreateWith<RectTransform>("Canvas")->AddComponent<Canvas>();
    auto* rt = static_cast<RectTransform*>(
        GameObject::CreateWith<RectTransform>("Label", canvas->transform())->transform());
    rt->setAnchorMin({0, 1});
    rt->setAnchorMax({0, 1});
    rt->setPivot({0, 1});
    rt->setSizeDelta(size);
    Label* label = rt->gameObject()->AddComponent<Label>();
    label->setFontSize(fontSize);
    return label;
}

TEST(UiGlyphTest, LabelDrawsGlyphsAtTheCanvasPixelSize) {
    GlyphHost host;
    Engine engine(host);
    Label* label = TopLeftLabel({400, 100}, 40);
    RectTransform* rt = label->rectTransform();
    label->setText("A B");
    engine.Frame(1.0f / 60);
    EXPECT_EQ(host.glyphs.sizes, (std::vector<int>{20, 20}))
        << "40 at canvas scale 0.5; no glyph for the space";
    const DrawList& list = engine.drawList();
    ASSERT_EQ(list.quadCount(), 2);
    // The number is the one FakeGlyphs hands out, so the glyph's own atlas reached the draw
    // command.
    EXPECT_EQ(list.commands[0].texture, 7u);
    // Glyphs 10 x 20 pixels from the top-left of the screen; B after A's and the space's advances.
    ExpectRect({0, 0, 30, 20}, *DrawListQuery::Bounds(list, rt->gameObject()->GetInstanceID()),
               "glyph boxes");
    engine.Frame(1.0f / 60);
    // The count includes the two lookups of the first frame, so the second frame made none. Asking
    // the source again every frame would raise it to 4.
    EXPECT_EQ(host.glyphs.sizes.size(), 2u) << "glyphs are looked up once per layout";
}

TEST(UiGlyphTest, ShrunkLabelDrawsGlyphsAtItsShownSize) {
    GlyphHost host;
    Engine engine(host);
    Label* label = TopLeftLabel({60, 40}, 40);
    label->setMinFontSize(10);
    label->setText("一二三");  // 120 wide at 40: set at 20 to fit 60
    engine.Frame(1.0f / 60);
    EXPECT_EQ(host.glyphs.sizes, (std::vector<int>{10, 10, 10})) << "20 at canvas scale 0.5";
}

// ---- materials and sprites

TEST_F(UiTest, MaterialTintFlashAndInstances) {
    Canvas* canvas = MakeCanvas();
    Image* image = MakeImage("Image", canvas->transform(), {}, Color::blue());
    auto shared = std::make_shared<Material>("UI");
    image->material = shared;
    struct Case {
        const char* name;
        std::function<void(Material&)> set;
        Color32 expected;
    };
    // Blue halfway to white is 127.5 in red and green, rounded to 128, with blue staying at 255.
    // At full flash the red replaces the image's colour completely, but the alpha still comes from
    // the tint. A property the drawing does not know changes nothing.
    const Case cases[] = {
        {"no known property", [](Material& m) { m.SetFloat("_Glow", 3); }, {0, 0, 255, 255}},
        {"tint", [](Material& m) { m.SetColor("_Color", Color(1, 1, 1, 0.5f)); }, {0, 0, 255, 128}},
        {"half flash",
         [](Material& m) {
             m.SetFloat("_FlashAmount", 0.5f);
             m.SetColor("_FlashColor", Color::white());
         },
         {128, 128, 255, 255}},
        {"full flash keeps alpha",
         [](Material& m) {
             m.SetColor("_Color", Color(1, 1, 1, 0.5f));
             m.SetFloat("_FlashAmount", 1);
             m.SetColor("_FlashColor", Color::red());
         },
         {255, 0, 0, 128}},
    };
    for (const Case& c : cases) {
        // A new material for each case, since properties set on a shared one would carry over into
        // the next case.
        auto material = std::make_shared<Material>();
        c.set(*material);
        image->material = material;
        game.Step();
        EXPECT_EQ(DrawListQuery::TopAt(list(), {960, 540})->color, c.expected) << c.name;
    }
    shared->SetFloat("_FlashAmount", 0.25f);
    // The copy starts with the same properties but keeps its own values, so one object can flash
    // without every user of the shared material flashing with it.
    auto copy = shared->Instance();
    copy->SetFloat("_FlashAmount", 1);
    EXPECT_FLOAT_EQ(shared->GetFloat("_FlashAmount"), 0.25f);
    EXPECT_TRUE(copy->HasProperty("_FlashAmount"));
    EXPECT_FALSE(copy->HasProperty("_Missing"));
    EXPECT_EQ(copy->GetColor("_FlashAmount"), Color::clear()) << "a float read as a colour";
}

TEST_F(UiTest, HoleMaterialLeavesTheHoleClear) {
    Canvas* canvas = MakeCanvas();
    Image* overlay = MakeImage("Overlay", canvas->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                               Color(0, 0, 0, 1));
    auto material = std::make_shared<Material>("Tutorial");
    material->SetColor("_Color", Color(1, 1, 1, 0.5f));
    // Left, bottom, right, top of the screen: pixels 100..300 across, 100..200 up (880..980 down).
    material->SetVector("_HoleRect", {100.0f / 1920, 100.0f / 1080, 300.0f / 1920, 200.0f / 1080});
    overlay->material = material;
    game.Step();
    // The overlay is cut into four bands around the hole, one on each side. Nothing is drawn
    // inside it, so whatever lies below stays visible at full brightness.
    EXPECT_EQ(DrawListQuery::QuadCount(list(), Id(overlay)), 4);
    EXPECT_FALSE(DrawListQuery::TopAt(list(), {200, 930})) << "inside the hole";
    // The first four points lie 10 pixels outside the hole's top, bottom, left and right edges.
    // The last two, near opposite corners of the screen, show that the bands reach all the way
    // out.
    const Vector2 around[] = {{200, 870}, {200, 990}, {90, 930}, {310, 930}, {5, 5}, {1900, 1070}};
    for (Vector2 p : around) {
        auto hit = DrawListQuery::TopAt(list(), p);
        ASSERT_TRUE(hit) << p.x << "," << p.y;
        EXPECT_EQ(hit->color, Color32(0, 0, 0, 128));
    }
    ExpectRect({0, 0, 1920, 1080}, *DrawListQuery::Bounds(list(), Id(overlay)), "covers the screen");
}

TEST_F(UiTest, SpritesDrawThroughTheMainCameraBeforeCanvases) {
    GameObject::Create("Camera")->AddComponent<Camera>()->backgroundColor = Color::gray();
    auto texture = std::make_shared<Texture>(Texture{9, 200, 100, "hero.png"});
    // The sprite takes the left 100 of the texture's 200 pixels, so its u runs from 0 to 0.5 and
    // not to 1. The uv checks below depend on that.
    auto sprite = Sprite::Create(texture, Rect(0, 0, 100, 100), 100, "hero");
    auto makeSprite = [&](const char* name, Vector3 at, int order) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(at);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->sortingOrder = order;
        return r;
    };
    // Front is made before Back and at the same place, so sortingOrder alone has to put it on top.
    // Back and Later share order 1 and come out in the order in which they were made.
    SpriteRenderer* front = makeSprite("Front", {1, 0, 0}, 2);
    SpriteRenderer* back = makeSprite("Back", {1, 0, 0}, 1);
    SpriteRenderer* later = makeSprite("Later", {-2, 1, 0}, 1);
    Image* ui = MakeImage("UI", MakeCanvas()->transform(), {});
    back->flipX = true;
    game.Step();
    // The interface image comes last although its canvas has sorting order 0 and the sprites have
    // 1 and 2: the two kinds of order are not compared with each other.
    EXPECT_EQ(DrawOrder(), (std::vector<int>{Id(back), Id(later), Id(front), Id(ui)}));
    // 1080 / (2 * 5) = 108 pixels a unit; a 100-pixel sprite at 100 ppu is one unit.
    ExpectRect({1014, 486, 108, 108}, *DrawListQuery::Bounds(list(), Id(front)), "one unit right of centre");
    ExpectRect({690, 378, 108, 108}, *DrawListQuery::Bounds(list(), Id(later)), "two left, one up");
    EXPECT_EQ(list().clearColor, Color32(Color::gray()));
    EXPECT_EQ(list().commands[0].texture, 9u);
    // Each quad takes four vertices in a row, so quad q starts at vertex 4 * q. The first of them
    // is the bottom-left corner, where v is 1 because v runs downwards.
    int backQuad = DrawListQuery::FirstQuad(list(), Id(back)),
        frontQuad = DrawListQuery::FirstQuad(list(), Id(front));
    EXPECT_EQ(list().vertices[static_cast<size_t>(backQuad * 4)].uv, Vector2(0.5f, 1))
        << "flipped: left edge shows the right";
    EXPECT_EQ(list().vertices[static_cast<size_t>(frontQuad * 4)].uv, Vector2(0, 1));
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->WorldToScreenPoint({1, 0, 0}), Vector2(1068, 540));
    EXPECT_EQ(camera->ScreenToWorldPoint({1068, 540}).xy(), Vector2(1, 0));
}

TEST_F(UiTest, ImageFillAndPreserveAspect) {
    Canvas* canvas = MakeCanvas();
    Image* image = MakeImage("Bar", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {200, 20}, {0, 0}});
    image->type = Image::Type::Filled;
    // A quarter of 200 is 50 units, kept at the left for origin 0. With origin 1 the same width
    // sits at the right end and starts at 200 - 50 = 150.
    image->fillAmount = 0.25f;
    game.Step();
    ExpectRect({0, 1060, 50, 20}, *DrawListQuery::Bounds(list(), Id(image)), "quarter from the left");
    image->fillOrigin = 1;
    game.Step();
    ExpectRect({150, 1060, 50, 20}, *DrawListQuery::Bounds(list(), Id(image)), "quarter from the right");
    // The origin counts along the current fill direction, so 0 now means the bottom. Half of 20
    // leaves 10 units, at 1070 to 1080 counted from the top.
    image->fillMethod = Image::FillMethod::Vertical;
    image->fillOrigin = 0;
    image->fillAmount = 0.5f;
    game.Step();
    ExpectRect({0, 1070, 200, 10}, *DrawListQuery::Bounds(list(), Id(image)), "lower half");

    // The fill amount of 0.5 is still set, but a simple image ignores it and draws its full
    // height.
    image->type = Image::Type::Simple;
    image->sprite = Sprite::Create(nullptr, Rect(0, 0, 10, 10));
    // The largest square that fits 200 x 20 has a side of 20, and centring it leaves (200 - 20) /
    // 2 = 90 on each side.
    image->preserveAspect = true;
    game.Step();
    ExpectRect({90, 1060, 20, 20}, *DrawListQuery::Bounds(list(), Id(image)), "square sprite, centred");
}

// The rect (pixels, y down) and uv box of each quad the object drew, in draw order.
struct QuadBox {
    Rect rect, uv;
};
std::vector<QuadBox> QuadsOf(const DrawList& list, int id) {
    std::vector<QuadBox> boxes;
    for (int q = 0; q < list.quadCount(); ++q) {
        if (list.quadSources[q] != id) continue;
        const DrawVertex* v = &list.vertices[4 * q];
        // Vertices 0, 1 and 2 are the bottom-left, top-left and top-right corners. y and v run
        // downwards, so the smaller value comes from vertex 1. Vertex 3 adds nothing for quads
        // that are not rotated.
        boxes.push_back({Rect::MinMaxRect(v[0].position.x, v[1].position.y, v[2].position.x, v[0].position.y),
                         Rect::MinMaxRect(v[0].uv.x, v[1].uv.y, v[2].uv.x, v[0].uv.y)});
    }
    return boxes;
}

// A 48-pixel frame picture with a 12-pixel border, drawn sliced at several sizes: the corners
// keep 12 units (shrinking only when the rect is narrower than two borders), the edges and the
// centre take the rest, and every part samples its own slice of the picture.
TEST_F(UiTest, SlicedImageKeepsItsBorderWidth) {
    struct Case {
        const char* what;
        Vector2 size;
        float multiplier;
        bool fillCenter;
        size_t quads;
        float cornerW, cornerH;
    };
    // A full frame is 3 x 3 = 9 parts. At 16 wide the two side borders shrink from 12 to 8 each
    // and leave no middle column, so 2 x 3 = 6 remain; the height has room and keeps 12. A
    // multiplier of 2 halves the border to 6, and leaving out the centre makes 9 - 1 = 8.
    const Case cases[] = {
        {"wide and short", {600, 60}, 1, true, 9, 12, 12},
        {"narrower than two borders", {16, 100}, 1, true, 6, 8, 12},
        {"half-width border", {200, 200}, 2, true, 9, 6, 6},
        {"frame only", {200, 200}, 1, false, 8, 12, 12},
    };
    Canvas* canvas = MakeCanvas();
    auto sprite = Sprite::Create(nullptr, Rect(0, 0, 48, 48))->WithBorder({12, 12, 12, 12});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image* image = MakeImage("Frame", canvas->transform(), {{0, 1}, {0, 1}, {0, 1}, c.size, {0, 0}});
        image->sprite = sprite;
        image->type = Image::Type::Sliced;
        image->pixelsPerUnitMultiplier = c.multiplier;
        image->fillCenter = c.fillCenter;
        game.Step();
        std::vector<QuadBox> quads = QuadsOf(list(), Id(image));
        // This has to stop the test, because front() and back() below must not be called on an
        // empty list.
        ASSERT_EQ(quads.size(), c.quads);
        // The first part is the bottom-left corner; the last the top-right one.
        ExpectRect({0, c.size.y - c.cornerH, c.cornerW, c.cornerH}, quads.front().rect, "bottom-left corner");
        ExpectRect({c.size.x - c.cornerW, 0, c.cornerW, c.cornerH}, quads.back().rect, "top-right corner");
        // The slice is 12 / 48 = 0.25 of the picture, also in the cases where the corner is drawn
        // smaller. The border is squeezed in size but still shows its whole slice. v runs
        // downwards, so the bottom slice starts at 0.75.
        ExpectRect({0, 0.75f, 0.25f, 0.25f}, quads.front().uv, "bottom-left slice of the picture");
        ExpectRect({0.75f, 0, 0.25f, 0.25f}, quads.back().uv, "top-right slice of the picture");
        Rect all = *DrawListQuery::Bounds(list(), Id(image));
        ExpectRect({0, 0, c.size.x, c.size.y}, all, "the parts cover the rect");
        Destroy(image->gameObject());
    }

    // A sprite without a border draws as one quad, as a simple image would.
    Image* plain = MakeImage("Plain", canvas->transform(), {{0, 1}, {0, 1}, {0, 1}, {100, 40}, {0, 0}});
    plain->sprite = Sprite::Create(nullptr, Rect(0, 0, 48, 48));
    plain->type = Image::Type::Sliced;
    game.Step();
    EXPECT_EQ(QuadsOf(list(), Id(plain)).size(), 1u);
}

// The desktop host skips drawing a frame that shows what the window already shows; anything
// that changes a pixel must make the lists differ, and who drew a quad must not.
TEST(DrawListTest, DrawsSameAsComparesWhatReachesTheScreen) {
    const Vector2 corners[4] = {{0, 10}, {0, 0}, {10, 0}, {10, 10}};
    const Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    // Builds the same two quads each time and then applies one change, so a case that comes out
    // different can only do so through that change.
    auto make = [&](auto change) {
        DrawList list;
        list.AddQuad(3, corners, uv, Color32(255, 255, 255, 255), 7, std::nullopt);
        // Another texture and a clip make this a command of its own, so it is commands[1] and its
        // vertices are 4 to 7; the changes below index into them.
        list.AddRect(1, 2, 3, 4, Color32(10, 20, 30, 255), 8, RectInt{0, 0, 5, 5});
        change(list);
        return list;
    };
    const DrawList base = make([](DrawList&) {});
    struct Case {
        const char* what;
        DrawList list;
        bool same;
    };
    // The comparison is exact, so even a thousandth of a pixel counts as different. ChangeFrom, by
    // contrast, works on the pixel grid and takes a third of a pixel as no change. Source ids are
    // left out because they do not alter a pixel.
    const Case cases[] = {
        {"identical", make([](DrawList&) {}), true},
        {"other source ids", make([](DrawList& l) {
             l.quadSources = {1, 2};
         }),
         true},
        {"moved a hair", make([](DrawList& l) { l.vertices[0].position.x += 0.001f; }), false},
        {"new colour", make([](DrawList& l) { l.vertices[5].color.a = 254; }), false},
        {"other uv", make([](DrawList& l) { l.vertices[2].uv.y = 0.5f; }), false},
        {"other texture", make([](DrawList& l) { l.commands[0].texture = 4; }), false},
        {"other clip", make([](DrawList& l) { l.commands[1].clipRect.width = 6; }), false},
        {"clear colour", make([](DrawList& l) { l.clearColor = Color32(0, 0, 1, 255); }), false},
        {"one more quad", make([](DrawList& l) { l.AddRect(0, 0, 1, 1, Color32(), 9, std::nullopt); }),
         false},
        {"empty", DrawList(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.list.DrawsSameAs(base), c.same) << c.what;
}

}  // namespace
}  // namespace engine
