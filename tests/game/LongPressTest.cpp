// The long-press tooltip base, pressed through the event system on unscaled time while the
// game's time scale is 0.
#include <gtest/gtest.h>

#include "Script/mobile/LongPressTooltipBase.h"
#include "platform/app/Time.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {

// Counts what the base asks of it.
class CountingTooltip : public LongPressTooltipBase {
public:
    int shows = 0;
    int hides = 0;
    // Returned by CanLongPress, so a test can have the component refuse the press without changing
    // the input it receives.
    bool allowLongPress = true;

protected:
    void ShowTooltip() override { ++shows; }
    void HideTooltip() override { ++hides; }
    bool CanLongPress() override { return allowLongPress; }
};

class LongPressTest : public ::testing::Test {
protected:
    // The card spans 100 to 300 on both axes, so (150, 150) lies inside it and (1500, 900) well
    // outside.
    static constexpr Vector2 kOn{150, 150};
    static constexpr Vector2 kAway{1500, 900};
    static constexpr float kFrame = 0.25f;  // exact in binary, so held times add up exactly

    void SetUp() override {
        game.LoadScene([this] {
            GameObject::Create("EventSystem")->AddComponent<EventSystem>();
            auto* canvas = GameObject::CreateWith<RectTransform>("Canvas");
            canvas->AddComponent<Canvas>();
            auto* card = GameObject::CreateWith<RectTransform>("card", canvas->transform());
            auto* rt = static_cast<RectTransform*>(card->transform());
            // With both anchors and the pivot at zero, the anchored position is the card's
            // lower-left corner measured from the canvas's own, which keeps the card's bounds easy
            // to compare with kOn.
            rt->setAnchorMin({0, 0});
            rt->setAnchorMax({0, 0});
            rt->setPivot({0, 0});
            rt->setSizeDelta({200, 200});
            rt->setAnchoredPosition({100, 100});
            card->AddComponent<Image>();
            tip = card->AddComponent<CountingTooltip>();
        });
        Time::setTimeScale(0);
        // The pointer starts off the card, so the first Down both enters and presses it.
        Move(kAway);
    }

    void Move(Vector2 to) {
        game.engine().input().MoveMouse(to);
        game.Step(1, kFrame);
    }
    // The frame stepped here does not count towards the held time. The tests count from the frames
    // after it: 3 × 0.25 + 0.24 gives 0.99 s, not 1.24 s.
    void Down() {
        game.engine().input().MoveMouse(kOn);
        game.engine().input().PressMouse(0);
        game.Step(1, kFrame);
    }
    // Releases wherever the pointer was last moved, so after Move(kAway) the release lands off the
    // card.
    void Up() {
        game.engine().input().ReleaseMouse(0);
        game.Step(1, kFrame);
    }

    HeadlessGame game;
    CountingTooltip* tip = nullptr;
};

TEST_F(LongPressTest, ShowsOnTheFrameTheDurationIsReachedAndNotBefore) {
    Down();
    game.Step(3, kFrame);
    game.Step(1, 0.24f);  // held 0.99 s
    EXPECT_EQ(tip->shows, 0);
    Up();
    EXPECT_EQ(tip->shows, 0);
    EXPECT_EQ(tip->hides, 0) << "nothing showed, so nothing hides";

    Down();
    game.Step(3, kFrame);
    EXPECT_EQ(tip->shows, 0);
    // 4 × 0.25 reaches the duration exactly, and that is enough: the limit is inclusive.
    game.Step(1, kFrame);  // held exactly 1.0 s
    EXPECT_EQ(tip->shows, 1);
    EXPECT_TRUE(tip->LongPressTriggered());
    EXPECT_EQ(Time::time(), 0.0f) << "game time stood still all along";

    game.Step(12, kFrame);
    EXPECT_EQ(tip->shows, 1) << "once per press";
    Up();
    EXPECT_EQ(tip->hides, 1);
}

TEST_F(LongPressTest, LeavingOrDisablingHidesAtOnce) {
    Down();
    game.Step(4, kFrame);
    ASSERT_EQ(tip->shows, 1);
    Move(kAway);
    EXPECT_EQ(tip->hides, 1);
    Up();
    EXPECT_EQ(tip->hides, 1) << "the release after the exit does nothing more";

    Down();
    game.Step(4, kFrame);
    ASSERT_EQ(tip->shows, 2);
    // No frame is stepped between this call and the check, so the hide has to come from disabling
    // itself and not from a later update. The mouse button stays down throughout, and the 2 s
    // after enabling again must not count as a new press.
    tip->set_enabled(false);
    EXPECT_EQ(tip->hides, 2);
    tip->set_enabled(true);
    game.Step(8, kFrame);
    EXPECT_EQ(tip->shows, 2) << "the disable ended the press";
}

TEST_F(LongPressTest, ShortTapClearsTheTriggerAndAPressAgainRestartsTheTimer) {
    Down();
    game.Step(4, kFrame);
    Up();
    // The trigger outlives the release and is cleared by the next press, so it can still be read
    // once the finger is up.
    ASSERT_TRUE(tip->LongPressTriggered());
    Down();
    EXPECT_FALSE(tip->LongPressTriggered());
    Up();
    EXPECT_FALSE(tip->LongPressTriggered());

    PointerEventData data;
    Down();
    game.Step(2, kFrame);
    // Called directly because the mouse button is already down. Three more frames make 1.25 s
    // since the first down but 0.75 s since this one, so a timer that was not restarted would
    // already have shown a second time.
    tip->OnPointerDown(data);  // a second down while pressing
    game.Step(3, kFrame);
    EXPECT_EQ(tip->shows, 1) << "0.75 s since the second down";
    game.Step(1, kFrame);
    EXPECT_EQ(tip->shows, 2);
    Up();
}

TEST_F(LongPressTest, RefusedPressNeverShows) {
    tip->allowLongPress = false;
    Down();
    // Two seconds, twice the duration, so the refusal and not a short hold explains the zero
    // counts.
    game.Step(8, kFrame);
    Up();
    EXPECT_EQ(tip->shows, 0);
    EXPECT_EQ(tip->hides, 0);
    EXPECT_FALSE(tip->LongPressTriggered());
}

}  // namespace
