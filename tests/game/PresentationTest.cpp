// Presentation effects of the story: portrait slides and fades (with overlapping commands on one
// slot), text box and camera shakes, per-character text effects, the screen fade and the wait.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Script/DialogueSystem/DialogueAnimator.h"
#include "Script/DialogueSystem/TMPTextAnimator.h"
#include "Script/SaveSystem/ReadHistory.h"
#include "platform/app/Random.h"
#include "platform/app/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "tests/game/StorySceneFixture.h"

using namespace engine;

namespace {

using Dir = DialogueAnimator::SlideDirection;

// Home positions of the three portrait slots; z must never move.
const Vector3 kHome[3] = {{-4, 0, 1}, {0, -1, 2}, {4, 0.5f, 3}};

// Builds one small story scene and runs effects in it, then steps the headless game by frames or
// seconds and reads back positions, alpha and story state. Effects start in two ways: Play feeds
// script lines, so commands are parsed and may hold the story, while Run starts an animator
// routine directly and can overlap it with another. The pointers below stay null until
// BuildWithEffects has run, so it has to come first in a test. The scene objects keep their state
// between several Play calls in one test, which is why loops over cases often reset what the
// previous case changed.
class Presentation : public StorySceneFixture {
protected:
    // The scene with both animators, the black overlay (hidden, clear) and a main camera.
    void BuildWithEffects() {
        // Build has to come first: the steps below use the story, text label, text box and
        // portraits. The fixed seed makes draws from this stream repeat from run to run.
        Build();
        Random::InitState(7);
        animator = story->gameObject()->AddComponent<DialogueAnimator>();
        story->dialogueAnimator = animator;
        textAnimator = textLabel->gameObject()->AddComponent<TMPTextAnimator>();
        story->textAnimator = textAnimator;
        GameObject* overlayObject =
            GameObject::CreateWith<RectTransform>("overlay", textbox->transform()->parent());
        overlayObject->AddComponent<Image>()->color = Color::black();
        overlay = overlayObject->AddComponent<CanvasGroup>();
        overlay->alpha = 0;
        overlay->blocksRaycasts = false;
        // Starts inactive, so a screen fade has to switch the object on itself before its alpha
        // can be seen.
        overlayObject->SetActive(false);
        story->screenFadeOverlay = overlay;
        camera = GameObject::Create("camera")->AddComponent<Camera>();
        // The camera and the text box both rest away from zero, so an effect that resets to the
        // origin instead of the saved position is caught.
        camera->transform()->setLocalPosition({1, 2, -10});
        // Set before a routine runs, because the portraits' rest positions are what the slides
        // must return to. The three differ, so using another slot's home would show.
        for (int i = 0; i < 3; ++i) portraits[i]->transform()->setLocalPosition(kHome[i]);
        boxRect()->setAnchoredPosition({30, 40});
    }
    // The cast is unchecked and relies on the text box having been made with a RectTransform.
    RectTransform* boxRect() const { return static_cast<RectTransform*>(textbox->transform()); }
    Vector3 Pos(int slot) const { return portraits[slot]->transform()->localPosition(); }
    float Alpha(int slot) const { return portraits[slot]->color.a; }
    void Run(Routine routine) { story->StartRoutine(std::move(routine)); }
    // A portrait with a sprite, so emptying the slot shows.
    void GiveSprite(int slot) { portraits[slot]->sprite = std::make_shared<Sprite>(); }

    DialogueAnimator* animator = nullptr;
    TMPTextAnimator* textAnimator = nullptr;
    CanvasGroup* overlay = nullptr;
    Camera* camera = nullptr;
};

// Depth is compared exactly even when x and y have slack, since a slide may not touch z at all. A
// tolerance of 0 demands an exact landing in x and y too.
void ExpectAt(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_EQ(actual.z, expected.z);
}

// ---- portraits -------------------------------------------------------------------------------

TEST_F(Presentation, SlideInStartsFromTheOffsetAndLandsHome) {
    BuildWithEffects();
    struct Case {
        const char* line;
        int slot;
        Vector3 offset;
    };
    // Each offset is the starting point relative to home. Sideways and upward slides start 3 units
    // away, but a slide from below starts only 3 * 0.6 = 1.8 units away, both when asked for with
    // D and as slot 1's automatic choice.
    const Case cases[] = {
        {"{SlideIn_0}", 0, {-3, 0, 0}},     // auto: slot 0 from the left
        {"{SlideIn_1}", 1, {0, -1.8f, 0}},  // auto: slot 1 rises from six tenths below
        {"{SlideIn_2}", 2, {3, 0, 0}},      // auto: slot 2 from the right
        {"{SlideIn_2_U}", 2, {0, 3, 0}},     {"{SlideIn_1_L}", 1, {-3, 0, 0}},
        {"{SlideIn_0_D}", 0, {0, -1.8f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Play({{c.line, "後"}});
        // The first step has already run with one frame's time: nearly at the start, nearly clear.
        ExpectAt(Pos(c.slot), kHome[c.slot] + c.offset, 0.03f);
        EXPECT_LT(Alpha(c.slot), 0.01f);
        // The slide takes about 0.4 s, so this is its middle. For slot 0 from the left, x goes
        // from -7 to -4 and should be near -5.5; the 0.3 slack covers a couple of frames.
        game.StepSeconds(0.2f);
        const Vector3 half = Pos(c.slot);
        EXPECT_NEAR(half.x, kHome[c.slot].x + c.offset.x * 0.5f, 0.3f);
        EXPECT_NEAR(half.y, kHome[c.slot].y + c.offset.y * 0.5f, 0.3f);
        EXPECT_NEAR(Alpha(c.slot), 0.5f, 0.1f);
        // Now 0.45 s in, past the end. The last step must set home and full alpha exactly, not
        // stop at the last fraction reached.
        game.StepSeconds(0.25f);
        ExpectAt(Pos(c.slot), kHome[c.slot], 0);
        EXPECT_EQ(Alpha(c.slot), 1);
    }
}

TEST_F(Presentation, SlideOutAndFadeOutEmptyTheSlotAtFullAlpha) {
    BuildWithEffects();
    // The three commands look different on the way but must share one end state: no sprite, alpha
    // 1 and the home position.
    for (const char* line : {"{SlideOut_2}", "{FadeOut_2}", "{SlideOut_2_U}"}) {
        SCOPED_TRACE(line);
        Play({{line, "後"}});
        GiveSprite(2);  // the group start emptied the slot; the routine is already under way
        game.StepSeconds(0.2f);
        EXPECT_GT(Alpha(2), 0.2f);
        EXPECT_LT(Alpha(2), 0.8f);
        // Only this command moves along x. Halfway through its 3 units it should be near 4 + 1.5 =
        // 5.5, while the plain fade stays put and the U slide moves in y.
        if (std::string(line) == "{SlideOut_2}") {
            EXPECT_NEAR(Pos(2).x, kHome[2].x + 1.5f, 0.3f);
        }
        game.StepSeconds(0.25f);
        EXPECT_EQ(portraits[2]->sprite, nullptr);
        // Alpha goes back to 1 once the sprite is gone; otherwise the next portrait put in this
        // slot would be invisible.
        EXPECT_EQ(Alpha(2), 1);
        ExpectAt(Pos(2), kHome[2], 0);
    }
}

TEST_F(Presentation, FadeInRisesToFullAlphaOrToThePortraitsOwn) {
    BuildWithEffects();
    // A portrait that is already clear gives no useful target, so the fade rises to 1. The second
    // half of the test starts at 0.6 and must end at 0.6, not at 1.
    portraits[1]->color.a = 0;
    Run(animator->FadeInCharacter(portraits[1]));
    EXPECT_LT(Alpha(1), 0.1f);
    // Half of a fade of about 0.3 s, hence an alpha near 0.5.
    game.StepSeconds(0.15f);
    EXPECT_NEAR(Alpha(1), 0.5f, 0.1f);
    game.StepSeconds(0.2f);
    EXPECT_EQ(Alpha(1), 1);

    portraits[0]->color.a = 0.6f;
    Run(animator->FadeInCharacter(portraits[0]));
    game.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(Alpha(0), 0.6f);
    ExpectAt(Pos(0), kHome[0], 0);
}

// Two routines write the same position, alpha and sprite here. The later one has to win, and the
// earlier one may not finish its own ending afterwards.
TEST_F(Presentation, OverlappingRoutinesOnOneSlotLeaveItHomeAndOpaque) {
    BuildWithEffects();
    struct Case {
        const char* what;
        Routine (*first)(DialogueAnimator&, SpriteRenderer*);
        Routine (*second)(DialogueAnimator&, SpriteRenderer*);
        bool emptied;
    };
    // The unary plus turns a lambda without captures into a plain function pointer, which is what
    // the Case fields hold.
    auto slideIn =
        +[](DialogueAnimator& a, SpriteRenderer* r) { return a.SlideInCharacter(r, 0, Dir::Auto); };
    auto slideOut =
        +[](DialogueAnimator& a, SpriteRenderer* r) { return a.SlideOutCharacter(r, 0, Dir::Auto); };
    auto slideUp = +[](DialogueAnimator& a, SpriteRenderer* r) { return a.SlideInCharacter(r, 0, Dir::U); };
    auto fadeIn = +[](DialogueAnimator& a, SpriteRenderer* r) { return a.FadeInCharacter(r); };
    auto fadeOut = +[](DialogueAnimator& a, SpriteRenderer* r) { return a.FadeOutCharacter(r, -1); };
    const Case cases[] = {
        {"slide in, then out", slideIn, slideOut, true},
        {"slide out, then in", slideOut, slideIn, false},
        {"slide in, then in again", slideIn, slideUp, false},
        {"slide in, then fade out", slideIn, fadeOut, true},
        {"slide in, then fade in", slideIn, fadeIn, false},
        {"fade out, then fade in", fadeOut, fadeIn, false},
        {"fade out, then slide in", fadeOut, slideIn, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have emptied the slot, so sprite and alpha are put back; without the
        // sprite, the check on emptying would pass or fail for the wrong reason.
        GiveSprite(0);
        portraits[0]->color.a = 1;
        Run(c.first(*animator, portraits[0]));
        // The first routine is still running at 0.15 s, so the second finds the portrait part
        // clear and, after a slide, away from home. Taking that position as home would leave the
        // portrait displaced for good.
        game.StepSeconds(0.15f);
        Run(c.second(*animator, portraits[0]));
        // Long enough for both routines to have ended, including an older one that was wrongly
        // left running.
        game.StepSeconds(0.6f);
        ExpectAt(Pos(0), kHome[0], 0);
        EXPECT_EQ(Alpha(0), 1);
        // The last command decides: an out command leaves the slot empty, an in command keeps the
        // sprite.
        EXPECT_EQ(portraits[0]->sprite == nullptr, c.emptied);
        // The remembered home is checked as well as the position, since a wrong one would only
        // show at the next slide.
        ExpectAt(animator->HomePosition(portraits[0]), kHome[0], 0);
    }
}

TEST_F(Presentation, NewCallTakesTheSlotOverFromARunningCloseFade) {
    BuildWithEffects();
    AddSprite("character/hero");
    AddSprite("character/friend");
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> groups;
    };
    // In both cases a single click leads from the first line to the second, with the close fade
    // still running when the new portrait arrives. The second case adds the clean-up of a group
    // start in between.
    const Case cases[] = {
        {"in the same group", {{"{Call_1:hero}", "一", "{Close_1}", "{Call_1:friend}", "二"}}},
        {"across a group start", {{"{Call_1:hero}", "一", "{Close_1}", "{G_1}"}, {"{Call_1:friend}", "二"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(c.groups);
        Settle(0.5f);
        ASSERT_EQ(SpriteName(portraits[1]), "hero");
        game.Click({960, 540});  // the close fade starts and the call follows at once
        ASSERT_EQ(Text(), "二");
        // A full second outlasts the close fade, so its ending would have struck the new sprite by
        // now if it were still alive.
        Settle(1);
        EXPECT_EQ(SpriteName(portraits[1]), "friend") << "the older fade must not empty the new portrait";
        EXPECT_EQ(Alpha(1), 1);
        ExpectAt(Pos(1), kHome[1], 0);
    }
}

TEST_F(Presentation, AutoSkipTurnedOnDuringAHoldGoesOnWhenTheHoldEnds) {
    BuildWithEffects();
    auto* history = GameObject::Create("history")->AddComponent<ReadHistory>();
    // Marks take chapter, group and line; these cover the four lines played below, so auto-skip
    // may pass them.
    for (int line = 0; line < 4; ++line) history->MarkRead(0, 0, line);
    for (const char* hold : {"{Delay_2}", "{ScreenFadeOut_2}"}) {
        SCOPED_TRACE(hold);
        Play({{"一", std::string("二") + hold, "三", "四"}});
        Settle(0.5f);
        // Moves to the second line, whose hold starts as the line does, before its text has been
        // typed.
        game.Click({960, 540});
        Settle(0.5f);
        ASSERT_EQ(story->index, 1);
        ASSERT_TRUE(story->delaying);
        story->autoskip();  // the 快進 button, pressed while the hold runs
        EXPECT_TRUE(story->autoskipread);
        // About 1 s of the 2 s hold has passed, so the button must not have cut it short.
        Settle(0.5f);
        EXPECT_EQ(story->index, 1) << "the hold still runs";
        Settle(2);
        EXPECT_EQ(story->index, 3) << "auto-skip took over once the hold ended";
        EXPECT_TRUE(story->autoskipread);
        // The flag outlives the group, so it is switched off before the next case; otherwise that
        // case would skip from its first line.
        story->StopAutoSkip();
    }
}

TEST_F(Presentation, SlotsOutsideZeroToTwoAndMissingAnimatorAreSkipped) {
    BuildWithEffects();
    // There are only three portraits, so 5 and 7 must be rejected before they are used as an
    // index.
    Play({{"{SlideIn_5}{FadeOut_7}", "後"}});
    game.StepSeconds(0.5f);
    for (int i = 0; i < 3; ++i) ExpectAt(Pos(i), kHome[i], 0);

    // With no animator the commands must do nothing and raise no error: portrait and text box stay
    // where they were.
    story->dialogueAnimator = nullptr;
    Play({{"{SlideIn_0}{Shake_box}{Shake_screen}", "後"}});
    EXPECT_EQ(Pos(0).x, kHome[0].x);
    EXPECT_EQ(boxRect()->anchoredPosition().x, 30);
}

// ---- shakes ----------------------------------------------------------------------------------

TEST_F(Presentation, BoxShakeShrinksAndReturnsExactly) {
    BuildWithEffects();
    const Vector2 origin = boxRect()->anchoredPosition();
    Play({{"{Shake_box}", "後"}});
    float largest = 0;
    bool moved = false;
    // Time starts at one frame because Play has already run the first step. The last pass is at
    // about 0.33 s.
    for (float t = 1.0f / 60; t < 0.34f; t += 1.0f / 60) {
        const Vector2 p = boxRect()->anchoredPosition();
        const float dx = std::fabs(p.x - origin.x);
        const float dy = std::fabs(p.y - origin.y);
        // Without this, a shake that never moved the box would pass the upper bounds.
        moved = moved || dx > 0.5f;
        // The allowed swing falls by 8 units a second: about 7.9 at the first frame and 5.9 at 0.3
        // s. The extra 0.3 covers about two frames of that fall.
        EXPECT_LE(dx, 8 * (1 - t) + 0.3f) << t;
        EXPECT_LE(dy, 8 * (1 - t) + 0.3f) << t;
        largest = std::max(largest, std::max(dx, dy));
        game.Step();
    }
    EXPECT_TRUE(moved);
    EXPECT_LE(largest, 8);
    game.StepSeconds(0.1f);
    // Exact equality, because the end must write the saved position back; undoing offsets one by
    // one would leave rounding errors.
    EXPECT_EQ(boxRect()->anchoredPosition().x, origin.x);
    EXPECT_EQ(boxRect()->anchoredPosition().y, origin.y);
}

TEST_F(Presentation, OverlappingShakesReturnToTheFirstOrigin) {
    BuildWithEffects();
    const Vector2 origin = boxRect()->anchoredPosition();
    const Vector3 cameraHome = camera->transform()->localPosition();
    Play({{"{Shake_box}{Shake_screen}", "後"}});
    game.StepSeconds(0.1f);
    // Both targets are off their rest position at this moment. A second shake that saved the
    // present position as its origin would leave them shifted when it ended.
    Run(animator->ShakeObject(boxRect()));
    Run(animator->ShakeCamera(0.5f, 0.2f));
    game.StepSeconds(0.5f);
    EXPECT_EQ(boxRect()->anchoredPosition().x, origin.x);
    EXPECT_EQ(boxRect()->anchoredPosition().y, origin.y);
    const Vector3 c = camera->transform()->localPosition();
    EXPECT_EQ(c.x, cameraHome.x);
    EXPECT_EQ(c.y, cameraHome.y);
    EXPECT_EQ(c.z, cameraHome.z);
}

TEST_F(Presentation, CameraShakeStaysInItsCircleAndKeepsDepth) {
    BuildWithEffects();
    const Vector3 home = camera->transform()->localPosition();
    Run(animator->ShakeCamera(-1, -1));  // the defaults: 0.15 units for 0.3 s
    bool moved = false;
    // 17 frames are about 0.28 s, just inside the 0.3 s shake.
    for (int frame = 0; frame < 17; ++frame) {
        const Vector3 p = camera->transform()->localPosition();
        // The distance is measured, not x and y apart: an offset of 0.15 in both would lie outside
        // the circle, at about 0.21.
        EXPECT_LE(std::hypot(p.x - home.x, p.y - home.y), 0.15f + 1e-5f);
        EXPECT_EQ(p.z, home.z);
        moved = moved || p.x != home.x;
        game.Step();
    }
    EXPECT_TRUE(moved);
    game.StepSeconds(0.1f);
    EXPECT_EQ(camera->transform()->localPosition().x, home.x);
    EXPECT_EQ(camera->transform()->localPosition().y, home.y);
}

// Shakes are looks: however many frames they run, the rules stream gives the draws it would give
// without them.
TEST_F(Presentation, ShakesLeaveTheRulesStreamAlone) {
    BuildWithEffects();
    engine::Random::InitState(5);
    // Takes the first draw after seed 5, then reseeds and repeats it after the shakes. The wide
    // range makes an equal result by chance practically impossible.
    const int expected = engine::Random::Range(0, 1 << 30);
    engine::Random::InitState(5);
    Run(animator->ShakeObject(boxRect()));
    Run(animator->ShakeCamera(0.5f, 0.3f));
    game.StepSeconds(0.4f);
    EXPECT_EQ(engine::Random::Range(0, 1 << 30), expected);
}

// ---- text effects ----------------------------------------------------------------------------

// Records the quads each frame's draw hands to the label's modifiers after the text effect.
struct QuadSpy {
    std::vector<CharQuad> seen;
    int frames = 0;
    // The modifier keeps a pointer to this spy, so the label must not be drawn after the spy has
    // gone out of scope.
    void Attach(Label* label) {
        label->AddVertexModifier([this](Label&, std::vector<CharQuad>& quads) {
            seen = quads;
            ++frames;
        });
    }
};

TEST_F(Presentation, TextOffsetsAreFreshEachFrameAndStopPutsCharactersBack) {
    BuildWithEffects();
    textLabel->setText("春眠不覺曉");
    textAnimator->PlayWave(-1);
    QuadSpy spy;
    spy.Attach(textLabel);
    for (int frame = 0; frame < 5; ++frame) {
        game.Step();
        ASSERT_EQ(spy.seen.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            // CharacterInfo gives the layout without the effect. Measuring against it in each
            // frame would reveal offsets that pile up on the previous frame's quads.
            const CharQuad base = textLabel->CharacterInfo(i);
            // A wave 5 units high at 3 radians a second, with each character half a radian ahead
            // of the one before. At time 0 the third character (i = 2) is raised by 5 * sin(1),
            // about 4.2.
            const float expected = 5 * std::sin(Time::time() * 3 + 0.5f * i);
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(spy.seen[i].corners[k].x, base.corners[k].x);
                EXPECT_NEAR(spy.seen[i].corners[k].y - base.corners[k].y, expected, 1e-3f)
                    << frame << " " << i;
            }
        }
    }
    textAnimator->PlayShake(-1);
    game.Step();
    for (int i = 0; i < 5; ++i) {
        const Vector2 d = spy.seen[i].corners[0] - textLabel->CharacterInfo(i).corners[0];
        EXPECT_LE(std::fabs(d.x), 2.0f);
        EXPECT_LE(std::fabs(d.y), 2.0f);
        // Asking again after the draw must give the offset that was drawn, so a shake may not pick
        // a new random value for each call within a frame.
        const Vector3 offset = textAnimator->CalculateOffset(i);
        EXPECT_NEAR(d.x, offset.x, 1e-3f);
        EXPECT_NEAR(d.y, offset.y, 1e-3f);
    }
    textAnimator->StopEffect();
    game.Step();
    for (int i = 0; i < 5; ++i) {
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(spy.seen[i].corners[k].y, textLabel->CharacterInfo(i).corners[k].y);
    }
    EXPECT_EQ(textAnimator->CalculateOffset(3).y, 0);
}

TEST_F(Presentation, TextEffectsFollowTheLinesUntilStopped) {
    BuildWithEffects();
    // The four lines cover both effects at once, a line with no command, a stop, and a start
    // written after the text.
    Play({{"{TextShake}{TextWave}甲：你好", "下一句", "停{TextStop}", "再一句{TextShake}"}});
    EXPECT_EQ(textAnimator->currentEffect, TMPTextAnimator::TextEffect::Wave);  // both asked: it waves
    EXPECT_TRUE(textAnimator->isAnimatingNow());
    Settle();
    game.Click({960, 540});
    Settle();
    EXPECT_EQ(Text(), "下一句");
    EXPECT_EQ(textAnimator->currentEffect, TMPTextAnimator::TextEffect::Wave);  // carried over
    game.Click({960, 540});
    Settle();
    EXPECT_EQ(Text(), "停");
    EXPECT_EQ(textAnimator->currentEffect, TMPTextAnimator::TextEffect::None);
    game.Click({960, 540});
    // Checked straight after the click, with no time to settle: the command acts when the line
    // starts, although it stands behind the text.
    EXPECT_EQ(textAnimator->currentEffect, TMPTextAnimator::TextEffect::Shake);
    Play({{"新的一段"}});  // a group start stops it
    EXPECT_FALSE(textAnimator->isAnimatingNow());
}

TEST_F(Presentation, TimedTextEffectStopsByItself) {
    BuildWithEffects();
    // The shake would end at 0.5 s. At 0.3 s the wave replaces it and should end at 1.3 s, so the
    // effect is still on at 0.8 s and off at 1.4 s.
    textAnimator->PlayShake(0.5f);
    game.StepSeconds(0.3f);
    EXPECT_TRUE(textAnimator->isAnimatingNow());
    textAnimator->PlayWave(1.0f);  // the later timer wins
    game.StepSeconds(0.5f);
    EXPECT_TRUE(textAnimator->isAnimatingNow());
    game.StepSeconds(0.6f);
    EXPECT_FALSE(textAnimator->isAnimatingNow());
}

TEST_F(Presentation, MixedLineShowsItsTextWithoutAnimationTags) {
    BuildWithEffects();
    // Commands stand before, between and after characters here; removing them may not take or
    // split a neighbouring character.
    Play(
        {{"你{Shake_box}好{SlideOut_1_R}啊{FadeIn_2}{FadeOut_0}{TextStop}{SlideIn_0_U}{Shake_screen}{"
          "TextWave}嗎"}});
    Settle();
    EXPECT_EQ(Text(), "你好啊嗎");
}

// ---- the screen fade -------------------------------------------------------------------------

TEST_F(Presentation, ScreenFadeHoldsTheStoryAndEndsByDirection) {
    BuildWithEffects();
    Play({{"{ScreenFadeOut_1.5}", "黑幕後", "{ScreenFadeIn_0}", "亮了"}});
    EXPECT_TRUE(story->delaying);
    EXPECT_FALSE(story->cantype);
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    EXPECT_TRUE(overlay->blocksRaycasts);
    // Half of the 1.5 s fade. The slack of 0.03 is a little under three frames of change.
    game.StepSeconds(0.75f);
    EXPECT_NEAR(overlay->alpha, 0.5f, 0.03f);
    EXPECT_EQ(story->index, 0);  // a command-only line waits for its fade
    game.StepSeconds(0.8f);
    EXPECT_EQ(overlay->alpha, 1);
    EXPECT_TRUE(overlay->gameObject()->activeSelf());  // black stays shown and blocking
    EXPECT_TRUE(overlay->blocksRaycasts);
    EXPECT_FALSE(story->delaying);
    EXPECT_EQ(story->index, 1);
    Settle();
    EXPECT_EQ(Text(), "黑幕後");
    game.Click({960, 540});
    game.Step();
    EXPECT_EQ(story->index, 3);  // the 0 s fade to clear ended at once and the runner moved on
    EXPECT_EQ(overlay->alpha, 0);
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    EXPECT_FALSE(overlay->blocksRaycasts);
    EXPECT_FALSE(story->delaying);
}

TEST_F(Presentation, ScreenFadeStartsFromThePresentAlpha) {
    BuildWithEffects();
    // Black, then clear: the fade to clear starts from black.
    Play({{"{ScreenFadeOut_0.5}", "{ScreenFadeIn_1}", "後"}});
    // Just past the first 0.5 s fade, so the second line's fade to clear has only just begun.
    game.StepSeconds(0.55f);
    EXPECT_EQ(story->index, 1);
    game.StepSeconds(0.5f);
    EXPECT_NEAR(overlay->alpha, 0.5f, 0.1f);
    game.StepSeconds(0.6f);
    EXPECT_EQ(overlay->alpha, 0);
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    EXPECT_EQ(story->index, 2);

    // A shade left by hand: the fade goes on from it.
    Play({{"前", "{ScreenFadeIn_1}", "後"}});
    // Done after Play, because a group start clears and hides the overlay and would wipe the shade
    // out.
    overlay->gameObject()->SetActive(true);
    overlay->alpha = 0.8f;
    game.Click({960, 540});
    game.Click({960, 540});
    EXPECT_EQ(story->index, 1);
    game.StepSeconds(0.5f);
    // The fade runs from 0.8 to 0 over its full second, so halfway it stands near 0.4.
    EXPECT_NEAR(overlay->alpha, 0.4f, 0.1f);
}

TEST_F(Presentation, NewScreenFadeTakesOverARunningOne) {
    BuildWithEffects();
    auto* history = GameObject::Create("history")->AddComponent<ReadHistory>();
    history->MarkRead(0, 0, 0);
    history->MarkRead(0, 0, 1);
    story->autoskipread = true;
    // Under auto-skip the long first line types in half a second (a character a frame) while the
    // fade darkens, then the second line's fade to clear takes over from where the first stands.
    Play({{std::string(30, 'a') + "{ScreenFadeOut_1}", "b{ScreenFadeIn_1}", "c"}});
    // The first 30 frames darken the overlay to about 0.5. The fade to clear then brings it from
    // there to 0 over 1 s, losing about 0.1 in the 0.2 s left, so roughly 0.4 is expected.
    game.StepSeconds(0.7f);
    EXPECT_EQ(story->index, 2);
    const float now = overlay->alpha;
    EXPECT_GT(now, 0.3f);
    EXPECT_LT(now, 0.7f);
    // Were the older fade still writing alpha, the value could rise or jump between the two.
    game.StepSeconds(0.2f);
    EXPECT_LT(overlay->alpha, now);  // only the fade to clear runs
    game.StepSeconds(1.0f);
    EXPECT_EQ(overlay->alpha, 0);
    EXPECT_FALSE(story->delaying);
}

TEST_F(Presentation, GroupStartClearsTheOverlayAndMissingOverlayWarns) {
    BuildWithEffects();
    // A fade of 0 s is finished by the time Play returns, so no stepping is needed before the
    // check for black.
    Play({{"{ScreenFadeOut_0}", "後"}});
    EXPECT_EQ(overlay->alpha, 1);
    Play({{"新"}});
    EXPECT_EQ(overlay->alpha, 0);
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    EXPECT_FALSE(overlay->blocksRaycasts);

    story->screenFadeOverlay = nullptr;
    // Cleared so that a warning found below must come from this Play.
    game.logs().Clear();
    Play({{"{ScreenFadeOut_1}", "後"}});
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning,
                                     "[DialogueSystem] screenFadeOverlay 未指定，略過 ScreenFade 指令。"));
    EXPECT_FALSE(story->delaying);
    EXPECT_EQ(story->index, 1);  // nothing held: the runner moved on
}

// ---- the wait --------------------------------------------------------------------------------

TEST_F(Presentation, DelayTypesButHoldsClicksForWholeSeconds) {
    BuildWithEffects();
    // The wait blocks moving on, not typing: the tag sits behind the text, yet the hold is already
    // on when Play returns.
    Play({{"你好{Delay_2}", "後"}});
    EXPECT_TRUE(story->delaying);
    Settle(0.5f);
    EXPECT_EQ(Text(), "你好");  // the text types during the wait
    EXPECT_FALSE(Shown(story->arrow_.get()));
    // The line is fully typed by now, so only the wait can be what keeps this click from moving
    // on.
    game.Click({960, 540});
    EXPECT_EQ(story->index, 0);
    // About 2.1 s in total, just past the wait. The arrow may show only from here on, since it
    // tells the player that a click will work.
    game.StepSeconds(1.6f);
    EXPECT_FALSE(story->delaying);
    EXPECT_TRUE(story->cantype);
    EXPECT_TRUE(Shown(story->arrow_.get()));
    game.Click({960, 540});
    EXPECT_EQ(story->index, 1);
}

TEST_F(Presentation, NewDelayStopsTheOlderOne) {
    BuildWithEffects();
    auto* history = GameObject::Create("history")->AddComponent<ReadHistory>();
    history->MarkRead(0, 0, 0);
    history->MarkRead(0, 0, 1);
    story->autoskipread = true;
    // Auto-skip runs through both waits at once; the older, shorter one must not end the hold.
    Play({{"一{Delay_1}", "二{Delay_3}", "三"}});
    game.StepSeconds(0.2f);
    EXPECT_EQ(story->index, 2);
    // 1.5 s in: the older 1 s wait would have ended by now, the 3 s one is still running. If the
    // older one were alive, it would have cleared the hold here.
    game.StepSeconds(1.3f);
    EXPECT_TRUE(story->delaying);
    EXPECT_FALSE(Shown(story->arrow_.get()));  // the line waits on the wait, not on a click
    // About 3.2 s in total, past the newer wait, which now gives typing and the arrow back.
    game.StepSeconds(1.7f);
    EXPECT_FALSE(story->delaying);
    EXPECT_TRUE(story->cantype);
    EXPECT_TRUE(Shown(story->arrow_.get()));
}

}  // namespace
