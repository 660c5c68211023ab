// Animator: keyframed tracks on the object and its children, events by name, restarts and loops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/HeadlessGame.h"
#include "platform/render/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {

// Counts the events it gets and keeps each one's time and int argument.
struct Listener : Behaviour {
    // Set by the fixture after both components exist. The "Hit" handler reads through it, so it
    // must be set before a clip with that event plays.
    Animator* animator = nullptr;
    std::vector<std::pair<float, int>> hits;
    Listener() {
        // Both values are read inside the callback, so a hit stores the clock of the frame that
        // passed the event, not the event's own time.
        RegisterMethod("Hit", [this] { hits.emplace_back(animator->time(), animator->currentEventInt()); });
    }
};

class AnimatorTest : public testing::Test {
protected:
    void SetUp() override {
        // The empty scene is loaded first, so the objects below are made at run time and belong to
        // no scene build.
        game.LoadScene([] {});
        root = GameObject::CreateWith<RectTransform>("Root");
        child = GameObject::CreateWith<RectTransform>("Child", root->transform());
        child->AddComponent<Image>();
        child->AddComponent<CanvasGroup>();
        animator = root->AddComponent<Animator>();
        listener = root->AddComponent<Listener>();
        listener->animator = animator;
    }
    // Steps 0.1 s frames.
    void Run(float seconds) { game.Step(static_cast<int>(seconds * 10 + 0.5f), 0.1f); }
    size_t hits() const { return listener->hits.size(); }

    HeadlessGame game;
    GameObject* root = nullptr;
    GameObject* child = nullptr;
    Animator* animator = nullptr;
    Listener* listener = nullptr;
};

TEST_F(AnimatorTest, TracksBlendBetweenKeys) {
    using P = AnimationClip::Property;
    AnimationClip clip("Show", 1);
    clip.AddTrack("", P::LocalScale).AddKey(0, Vector3(0, 0, 1)).AddKey(1, Vector3(2, 4, 1));
    // At 0.8 s the blend is (0.8 - 0.5) / (1 - 0.5) = 0.6, which gives x = 10 + 0.6 * 10 = 16 and
    // y = 0.6 * -10 = -6.
    clip.AddTrack("Child", P::AnchoredPosition).AddKey(0.5f, Vector2(10, 0)).AddKey(1, Vector2(20, -10));
    clip.AddTrack("Child", P::LocalRotationZ).AddKey(0, 0.0f).AddKey(1, 90.0f);
    clip.AddTrack("Child", P::GraphicColor).AddKey(0, Color::black()).AddKey(1, Color(1, 0, 1, 0));
    clip.AddTrack("Child", P::CanvasGroupAlpha).AddKey(0, 1.0f).AddKey(1, 0.0f);
    // The key at 0.85 lies between two 0.1 s frames: at 0.8 s the object is still active, at 0.9 s
    // it is not.
    clip.AddTrack("Child", P::Active).AddKey(0, true).AddKey(0.85f, false);
    // A path that matches no child is reported in the log, and the clip's other tracks still run.
    clip.AddTrack("Missing", P::LocalPosition).AddKey(0, Vector3(1, 1, 1));
    animator->AddState(clip);
    animator->Play("Show");
    EXPECT_TRUE(game.logs().Contains("no object at Missing"));

    auto* rt = static_cast<RectTransform*>(child->transform());
    // At Play the first frame shows at once.
    EXPECT_EQ(root->transform()->localScale(), Vector3(0, 0, 1));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(10, 0));  // held before its first key
    Run(0.5f);
    EXPECT_EQ(root->transform()->localScale(), Vector3(1, 2, 1));
    EXPECT_NEAR(child->transform()->localEulerAngles().z, 45, 1e-3);
    EXPECT_EQ(child->GetComponent<Image>()->color, Color(0.5f, 0, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(child->GetComponent<CanvasGroup>()->alpha, 0.5f);
    EXPECT_TRUE(child->activeSelf());
    Run(0.3f);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(16, -6));
    EXPECT_TRUE(child->activeSelf());  // steps, never blends
    Run(0.1f);
    EXPECT_FALSE(child->activeSelf());
    // The clock goes from 0.9 s past the end at 1 s. The clip stops with its last keys applied, so
    // the scale is the full (2, 4, 1).
    Run(1);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(root->transform()->localScale(), Vector3(2, 4, 1));
    root->transform()->setLocalScale(Vector3::one());
    Run(0.2f);
    EXPECT_EQ(root->transform()->localScale(), Vector3::one());  // a finished clip writes nothing
}

TEST_F(AnimatorTest, EventsFireOncePerPass) {
    // The events are added out of time order, yet the one at 0 fires first, which is why `hits[1]`
    // carries the 7.
    animator->AddState(AnimationClip("Once", 1).AddEvent(0.45f, "Hit", 7).AddEvent(0, "Hit", 1));
    animator->Play("Once");
    EXPECT_EQ(animator->currentStateName(), "Once");
    EXPECT_EQ(hits(), 0u);  // events wait for the clock
    Run(0.1f);
    EXPECT_EQ(hits(), 1u);
    Run(0.3f);
    EXPECT_EQ(hits(), 1u);
    Run(0.1f);
    ASSERT_EQ(hits(), 2u);
    EXPECT_EQ(listener->hits[1].second, 7);
    // The event at 0.45 is noticed by the frame that ends at 0.5, and that is the time the handler
    // sees.
    EXPECT_NEAR(listener->hits[1].first, 0.5f, 1e-4);
    Run(2);
    EXPECT_EQ(hits(), 2u);
    EXPECT_FALSE(animator->IsPlaying());

    animator->Play("Once");  // from its start again
    EXPECT_TRUE(animator->IsPlaying());
    // 0.6 s passes the events at 0 and at 0.45 again, so the count goes from 2 to 4.
    Run(0.6f);
    EXPECT_EQ(hits(), 4u);
    Run(0.1f);
    animator->Play("Once");  // a restart mid-way passes the events again
    Run(0.6f);
    EXPECT_EQ(hits(), 6u);
}

TEST_F(AnimatorTest, LoopFiresEachPass) {
    animator->AddState(AnimationClip("Spin", 0.5f, true).AddEvent(0.25f, "Hit", 2));
    animator->Play("Spin");
    // Passes last 0.5 s, so the event falls at 0.25, 0.75 and 1.25 s. The clock then stands 0.1 s
    // into the fourth pass.
    Run(1.6f);
    EXPECT_EQ(hits(), 3u);
    EXPECT_TRUE(animator->IsPlaying());
    // From 0.1 to 0.4 s within the pass, over the event at 0.25.
    game.Step(1, 0.3f);
    EXPECT_EQ(hits(), 4u);
    game.Step(1, 0.3f);  // wraps into the next pass, short of its event
    EXPECT_EQ(hits(), 4u);
    Run(0.1f);
    EXPECT_EQ(hits(), 5u);
    // From 0.3 s into a pass, the next frame advances 0.3 * 3 = 0.9 s to 1.2. That passes the
    // event at 0.75 and stops short of the one at 1.25.
    animator->speed = 3;
    game.Step(1, 0.3f);  // one long frame over two pass ends: the event of the pass it crosses
    EXPECT_EQ(hits(), 6u);
    animator->speed = 0;
    Run(1);
    EXPECT_EQ(hits(), 6u);
}

TEST_F(AnimatorTest, ClockChoice) {
    animator->AddState(AnimationClip("Game", 1).AddEvent(0.5f, "Hit"));
    animator->Play("Game");
    Time::setTimeScale(0);
    Run(1);
    EXPECT_EQ(hits(), 0u);
    // The time scale is still 0 here, so the hit can come from nothing but the unscaled clock.
    animator->unscaledTime = true;
    Run(1);
    EXPECT_EQ(hits(), 1u);
}

TEST_F(AnimatorTest, EventThatPlaysAnotherStateEndsThePass) {
    // Both events are due at the same moment and "Switch" was added first. Its Play("B") leaves
    // the old pass, so A's "Hit" is dropped and the first hit recorded is B's, with the 2.
    animator->AddState(AnimationClip("A", 1).AddEvent(0.2f, "Switch").AddEvent(0.2f, "Hit", 1));
    animator->AddState(AnimationClip("B", 1).AddEvent(0.35f, "Hit", 2));
    struct Switch : Behaviour {
        Animator* animator = nullptr;
        Switch() {
            RegisterMethod("Switch", [this] { animator->Play("B"); });
        }
    };
    root->AddComponent<Switch>()->animator = animator;
    animator->Play("A");
    Run(0.3f);
    EXPECT_EQ(animator->currentStateName(), "B");
    EXPECT_EQ(hits(), 0u);
    Run(0.5f);
    ASSERT_EQ(hits(), 1u);
    EXPECT_EQ(listener->hits[0].second, 2);
    // An unknown name logs a message and leaves the current state as it was.
    animator->Play("Nope");
    EXPECT_TRUE(game.logs().Contains("no state Nope"));
    EXPECT_EQ(animator->currentStateName(), "B");
}

}  // namespace
