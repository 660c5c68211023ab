// The game's 16:9 picture in windows of other shapes: where it lies, what the game measures in it,
// where it is drawn, and which presses reach it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Input.h"
#include "platform/app/Screen.h"
#include "platform/core/ViewRect.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/render/DrawList.h"
#include "platform/render/DrawListQuery.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

TEST(ViewRect, TheAuthoredShapeIsKeptWholeAndCentred) {
    struct Case {
        Vector2Int screen;
        RectInt view;
    };
    const Vector2Int shape{1920, 1080};
    const Case cases[] = {
        {{1920, 1080}, {0, 0, 1920, 1080}},  // the shape itself
        {{1280, 720}, {0, 0, 1280, 720}},
        {{1366, 768}, {0, 0, 1366, 768}},   // 16:9 but for a pixel: taken whole
        {{1024, 768}, {0, 96, 1024, 576}},  // 4:3: bars above and below
        {{1920, 1200}, {0, 60, 1920, 1080}},  // 16:10
        {{1440, 960}, {0, 75, 1440, 810}},    // 3:2
        {{1560, 720}, {140, 0, 1280, 720}},   // 19.5:9: bars beside
        {{1720, 720}, {220, 0, 1280, 720}},   // 21:9
        {{2400, 1080}, {240, 0, 1920, 1080}},  // a 20:9 phone
        {{801, 800}, {0, 174, 801, 451}},      // odd sizes round, and stay inside
    };
    for (const Case& c : cases) {
        const RectInt view = FitView(c.screen, shape);
        EXPECT_EQ(view, c.view) << c.screen.x << "x" << c.screen.y << ": " << view.x << "," << view.y << " "
                                << view.width << "x" << view.height;
    }
    EXPECT_EQ(FitView({1024, 768}, {0, 0}), (RectInt{0, 0, 1024, 768})) << "no shape: the whole screen";
}

namespace {

// A 4:3 window showing a 16:9 game: one button filling the game's picture, under a camera that
// clears to grey.
struct ViewInWindow : testing::Test {
    HeadlessGame game;
    Button* button = nullptr;
    int clicks = 0;

    void SetUp() override {
        game.host().SetResolution(1024, 768, WindowMode::Windowed);
        game.engine().SetViewShape({1920, 1080});
        game.LoadScene([this] {
            GameObject::Create("EventSystem")->AddComponent<EventSystem>();
            auto* canvas = GameObject::CreateWith<RectTransform>("Canvas");
            canvas->AddComponent<Canvas>();
            auto* go = GameObject::CreateWith<RectTransform>("Whole", canvas->transform());
            auto* rt = static_cast<RectTransform*>(go->transform());
            rt->setAnchorMin({0, 0});
            rt->setAnchorMax({1, 1});
            rt->setSizeDelta({0, 0});
            go->AddComponent<Image>();
            button = go->AddComponent<Button>();
            button->onClick.AddListener([this] { ++clicks; });
        });
        game.Step();
    }
    // A point of the window (pixels, y up), not of the view.
    void ClickWindow(Vector2 at) {
        game.engine().input().MoveMouse(at);
        game.engine().input().PressMouse(0);
        game.Step();
        game.engine().input().ReleaseMouse(0);
        game.Step();
    }
    void TapWindow(Vector2 at, int finger) {
        game.engine().input().SetTouches({Touch{finger, at, {}, TouchPhase::Began}});
        game.Step();
        game.engine().input().SetTouches({Touch{finger, at, {}, TouchPhase::Ended}});
        game.Step();
    }
};

}  // namespace

TEST_F(ViewInWindow, TheGameMeasuresInItsViewAndIsDrawnBetweenBlackBars) {
    EXPECT_EQ(Screen::width(), 1024);
    EXPECT_EQ(Screen::height(), 576);
    Vector3 c[4];
    RectTransform::Of(button->transform())->GetWorldCorners(c);
    EXPECT_EQ(Vector2(c[0].x, c[0].y), Vector2(0, 0));
    EXPECT_EQ(Vector2(c[2].x, c[2].y), Vector2(1024, 576));

    const DrawList& list = game.engine().drawList();
    const std::optional<Rect> drawn = DrawListQuery::Bounds(list, button->gameObject()->GetInstanceID());
    ASSERT_TRUE(drawn);
    EXPECT_NEAR(drawn->y, 96.0f, 0.01f) << "drawn below the top bar";
    EXPECT_NEAR(drawn->height, 576.0f, 0.01f);
    for (Vector2 bar : {Vector2{500, 10}, Vector2{500, 760}}) {
        const std::optional<DrawHit> top = DrawListQuery::TopAt(list, bar);
        ASSERT_TRUE(top);
        EXPECT_EQ(top->color, Color32(0, 0, 0, 255)) << "bar at y " << bar.y;
    }
    EXPECT_NE(DrawListQuery::TopAt(list, {500, 400})->sourceId, 0) << "the picture between them";
}

// The bars take no presses, by mouse or by finger; a press in the picture is mapped into it.
TEST_F(ViewInWindow, PressesOnTheBarsReachNothing) {
    const float top = 768 - 96;  // the view's top edge, y up
    for (Vector2 bar : {Vector2{500, 10}, Vector2{500, top + 5}, Vector2{0, 767}}) {
        ClickWindow(bar);
        TapWindow(bar, 3);
        EXPECT_FALSE(game.engine().input().buttonUp(0));
    }
    EXPECT_EQ(clicks, 0);

    game.engine().input().MoveMouse({512, 100});
    game.Step();
    EXPECT_EQ(Input::mousePosition(), Vector2(512, 4)) << "measured from the view's corner";
    ClickWindow({512, 100});
    EXPECT_EQ(clicks, 1);
    TapWindow({512, 100}, 4);
    EXPECT_EQ(clicks, 2);
}

// A press that begins in the picture and ends on a bar still ends (nothing stays held), and a
// finger that went down on a bar stays off the game when it slides into the picture.
TEST_F(ViewInWindow, APressKeepsTheSideItBeganOn) {
    InputState& input = game.engine().input();
    input.MoveMouse({512, 300});
    input.PressMouse(0);
    game.Step();
    EXPECT_TRUE(input.buttonHeld(0));
    input.MoveMouse({512, 20});
    input.ReleaseMouse(0);
    game.Step();
    EXPECT_TRUE(input.buttonUp(0));
    EXPECT_FALSE(input.buttonHeld(0));

    input.SetTouches({Touch{7, {512, 20}, {}, TouchPhase::Began}});
    game.Step();
    input.SetTouches({Touch{7, {512, 300}, {}, TouchPhase::Moved}});
    game.Step();
    EXPECT_TRUE(input.touches().empty());
    input.SetTouches({Touch{7, {512, 300}, {}, TouchPhase::Ended}});
    game.Step();
    EXPECT_TRUE(input.touches().empty());
    EXPECT_EQ(clicks, 0);
    input.SetTouches({Touch{7, {512, 300}, {}, TouchPhase::Began}});  // the same finger, again
    game.Step();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].position, Vector2(512, 204));
}
