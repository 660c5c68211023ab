// Step routines driven through the headless game: the synchronous first segment, nesting,
// stopping (by the owner, by itself, by deactivation), resume order, every kind of wait and
// exceptions. Routines are member functions taking values, as game code writes them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Find.h"
#include "platform/headless/HeadlessGame.h"

namespace engine {
namespace {

// Holds the log that the tests here compare against. Routine bodies, frame guards and OnDisable
// append words through Note, and Take joins them with single spaces and empties the log, so an
// expected string covers just what happened since the last Take. Frames pass through game.Step,
// which lets a test place each word either in the StartRoutine call or in a given frame. The log
// is global, so every test has to begin with it empty.
std::vector<std::string> trace;

void Note(const std::string& line) { trace.push_back(line); }

std::string Take() {
    std::string out;
    for (const auto& line : trace) out += (out.empty() ? "" : " ") + line;
    trace.clear();
    return out;
}

// Notes "<tag>.freed" when the routine frame that holds it is destroyed.
struct FrameGuard {
    std::string tag;
    // As a local of a coroutine this runs both when the body ends and when a suspended frame is
    // destroyed, so one word in the trace covers either way out.
    ~FrameGuard() { Note(tag + ".freed"); }
};

// Owns the routines under test; the frame number is noted where timing matters.
struct Runner : Behaviour {
    RoutineHandle self;
    bool flag = false;

    void OnDisable() override { Note("OnDisable"); }

    // Writes steps + 1 words: tag0 in the first segment, then one per frame. The tag is taken by
    // value because a coroutine keeps its parameters in its frame, while a reference could dangle
    // after the first wait.
    Routine Steps(std::string tag, int steps) {
        // Declared before the first Note, so the guard dies after the last one, as in "s2
        // s.freed".
        FrameGuard guard{tag};
        Note(tag + "0");
        for (int i = 1; i <= steps; ++i) {
            co_await NextFrame{};
            Note(tag + std::to_string(i));
        }
    }
    Routine Parent(std::string tag, int childSteps) {
        FrameGuard guard{tag};
        Note(tag + ".begin");
        co_await Steps(tag + ".child", childSteps);
        Note(tag + ".end");
        co_await NextFrame{};
        Note(tag + ".after");
    }
    Routine Grandparent() {
        Note("g.begin");
        co_await Parent("p", 1);
        Note("g.end");
    }
    Routine StopsItself() {
        FrameGuard guard{"self"};
        // StartRoutine returns at this wait, which gives the test the chance to store the handle
        // in self before StopRoutine reads it.
        co_await NextFrame{};
        Note("stopping");
        StopRoutine(self);
        Note("still running this segment");
        co_await NextFrame{};
        Note("never");
    }
    Routine StopsAllInFirstSegment() {
        FrameGuard guard{"first"};
        StopAllRoutines();
        co_await NextFrame{};
        Note("never");
    }
    Routine DeactivatesOwner() {
        FrameGuard guard{"deact"};
        co_await NextFrame{};
        gameObject()->SetActive(false);
        Note("rest of segment");
        co_await NextFrame{};
        Note("never");
    }
    Routine Throws(bool atOnce) {
        FrameGuard guard{"thrower"};
        // The co_await in the body makes this a coroutine even when atOnce skips it, so the throw
        // happens inside the routine and not in the plain call that creates it.
        if (!atOnce) co_await NextFrame{};
        throw std::runtime_error("broken step");
    }
    Routine SurvivesThrowingChild() {
        co_await Throws(false);
        Note("parent goes on");
    }
    // Counts the frames a wait lasts; `wait` is one of the awaiters.
    template <class Wait>
    Routine Measure(Wait wait) {
        // Read in the first segment, so it is the frame StartRoutine was called in. The awaiter is
        // a by-value parameter and so stays in the coroutine frame for the whole suspension.
        int start = Time::frameCount();
        co_await wait;
        Note(std::to_string(Time::frameCount() - start));
    }
    Routine UntilFlag(bool until) {
        std::string name = "a predicate with a heap-sized capture, so ASan sees a double free";
        auto shared = std::make_shared<int>(7);
        // A named local, not a temporary, with its own copy of name, so the predicate and the
        // frame's other locals must each be destroyed exactly once. With flag set, the call also
        // reads the captured name and pointer, so captures freed too early would be touched.
        auto isSet = [this, name, shared] { return flag && !name.empty() && *shared == 7; };
        if (until) {
            co_await WaitUntil(isSet);
        } else {
            co_await WaitWhile(isSet);
        }
        Note("resumed@" + std::to_string(Time::frameCount()));
    }
    Routine InstantChild() {
        Note("instant");
        co_return;
    }
    Routine AwaitsInstantChildren(int count) {
        for (int i = 0; i < count; ++i) co_await InstantChild();
        Note("after instants");
        co_await NextFrame{};
        for (int i = 0; i < count; ++i) co_await InstantChild();
        Note("done");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // gtest builds a new fixture for each test, but trace is global; words noted while the
        // previous game was torn down after TearDown are dropped here.
        trace.clear();
        game.LoadScene([this] { runner = GameObject::Create("runner")->AddComponent<Runner>(); });
    }
    void TearDown() override { trace.clear(); }
    HeadlessGame game;
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, FirstSegmentRunsInsideStartRoutineThenOneStepPerFrame) {
    Note("before");
    RoutineHandle h = runner->StartRoutine(runner->Steps("s", 2));
    Note("after");
    EXPECT_TRUE(h);
    EXPECT_EQ(Take(), "before s0 after");
    game.Step();
    EXPECT_EQ(Take(), "s1");
    game.Step();
    EXPECT_EQ(Take(), "s2 s.freed");
    game.Step();
    EXPECT_EQ(Take(), "");
    EXPECT_EQ(game.engine().routines().runningCount(), 0u);
    EXPECT_FALSE(runner->StartRoutine(runner->Steps("done", 0)))
        << "finished in its first segment: no handle";
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    runner->StartRoutine(runner->Grandparent());
    EXPECT_EQ(Take(), "g.begin p.begin p.child0");
    game.Step();
    EXPECT_EQ(Take(), "p.child1 p.child.freed p.end") << "a finished child hands back in the same frame";
    game.Step();
    EXPECT_EQ(Take(), "p.after p.freed g.end");
}

TEST_F(RoutineTest, ChildThatFinishesAtOnceIsFreedOnceAndTheParentGoesOnAtOnce) {
    runner->StartRoutine(runner->AwaitsInstantChildren(3));
    EXPECT_EQ(Take(), "instant instant instant after instants");
    game.Step();
    EXPECT_EQ(Take(), "instant instant instant done");
}

TEST_F(RoutineTest, StoppingTheParentDestroysTheChildAtOnce) {
    RoutineHandle h = runner->StartRoutine(runner->Parent("p", 5));
    game.Step();
    Take();
    runner->StopRoutine(h);
    // The parent's locals go first, then the child's, though the child was the one suspended on
    // the frame wait.
    EXPECT_EQ(Take(), "p.freed p.child.freed");
    game.Step(3);
    EXPECT_EQ(Take(), "");
    runner->StopRoutine(h);  // stopping again, or a stale handle, is harmless
    runner->StopRoutine({});
}

TEST_F(RoutineTest, RoutineStopsItselfAtItsNextWait) {
    runner->self = runner->StartRoutine(runner->StopsItself());
    game.Step();
    EXPECT_EQ(Take(), "stopping still running this segment self.freed");
    game.Step(2);
    EXPECT_EQ(Take(), "");

    // Here the stop comes in the first segment, before any handle exists. The frame is freed at
    // the first wait, still inside StartRoutine, and the returned handle is empty.
    EXPECT_FALSE(runner->StartRoutine(runner->StopsAllInFirstSegment()));
    EXPECT_EQ(Take(), "first.freed");
    game.Step(2);
    EXPECT_EQ(Take(), "");
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnerEndsAtItsNextWait) {
    runner->StartRoutine(runner->DeactivatesOwner());
    game.Step();
    EXPECT_EQ(Take(), "OnDisable rest of segment deact.freed");
    runner->gameObject()->SetActive(true);
    game.Step(2);
    EXPECT_EQ(Take(), "") << "reactivation does not bring it back";
}

TEST_F(RoutineTest, RoutinesResumeInTheOrderTheyWereStarted) {
    Runner* other = GameObject::Create("other")->AddComponent<Runner>();
    runner->StartRoutine(runner->Steps("c", 2));
    // Started between two routines of runner, to show that the order is that of the starts across
    // components and not one component after the other.
    other->StartRoutine(other->Steps("a", 2));
    runner->StartRoutine(runner->Steps("b", 2));
    EXPECT_EQ(Take(), "c0 a0 b0");
    game.Step();
    EXPECT_EQ(Take(), "c1 a1 b1");
    game.Step();
    EXPECT_EQ(Take(), "c2 c.freed a2 a.freed b2 b.freed");
}

TEST_F(RoutineTest, DisablingTheComponentKeepsRoutinesDeactivatingOrDestroyingStopsThem) {
    struct Case {
        const char* name;
        std::function<void(Runner&)> act;
        const char* next;  // the trace of the frame after `act`
    };
    // Where the routine stops, s.freed precedes OnDisable, so the routines are gone before the
    // callback runs. Disabling only the component gives OnDisable and then s2 from the next frame.
    const Case cases[] = {
        {"disabled", [](Runner& r) { r.set_enabled(false); }, "OnDisable s2"},
        {"deactivated", [](Runner& r) { r.gameObject()->SetActive(false); }, "s.freed OnDisable"},
        {"parent deactivated", [](Runner& r) { r.transform()->parent()->gameObject()->SetActive(false); },
         "s.freed OnDisable"},
        {"destroyed", [](Runner& r) { Destroy(r.gameObject()); }, "s.freed OnDisable"},
        {"component destroyed", [](Runner& r) { Destroy(&r); }, "s.freed OnDisable"},
        {"all stopped", [](Runner& r) { r.StopAllRoutines(); }, "s.freed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = GameObject::Create("parent");
        auto* r = GameObject::Create("r", parent->transform())->AddComponent<Runner>();
        r->StartRoutine(r->Steps("s", 4));
        game.Step();
        Take();
        c.act(*r);
        // Covers both a stop made inside act and one carried out during the next frame, since both
        // land in the same trace.
        game.Step();
        EXPECT_EQ(Take(), c.next);
        Destroy(parent);
        game.Step();
        Take();
    }
}

TEST_F(RoutineTest, InactiveOwnerCannotStartARoutine) {
    runner->gameObject()->SetActive(false);
    Take();
    EXPECT_FALSE(runner->StartRoutine(runner->Steps("s", 1)));
    // There is no s.freed either: the guard is a local of a body that was not entered.
    EXPECT_EQ(Take(), "") << "the body never ran";
    EXPECT_EQ(game.engine().routines().runningCount(), 0u);
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "cannot start a routine"));
}

// How many frames each wait lasts, from the frame it starts in.
TEST(RoutineWaits, WaitsLastTheirFramesOnGameOrRealTime) {
    struct Case {
        const char* name;
        float timeScale;
        // Only creates the routine; Measure reads its start frame once StartRoutine runs the first
        // segment.
        std::function<Routine(Runner&)> make;
        const char* frames;  // "" when still waiting after 40 frames
    };
    // At 0.125 s per frame, 0.5 s lasts 4 frames, while 0.3 s needs 2.4 frames and so ends on the
    // 3rd. At half speed a frame adds 0.0625 s of game time, giving 8. Zero and negative waits
    // still cost one frame, and a zero wait does so even with time stopped.
    const Case cases[] = {
        {"next frame", 1, [](Runner& r) { return r.Measure(NextFrame{}); }, "1"},
        {"zero seconds", 1, [](Runner& r) { return r.Measure(WaitSeconds(0)); }, "1"},
        {"zero seconds, paused", 0, [](Runner& r) { return r.Measure(WaitSeconds(0)); }, "1"},
        {"negative seconds", 1, [](Runner& r) { return r.Measure(WaitSeconds(-1)); }, "1"},
        {"half a second", 1, [](Runner& r) { return r.Measure(WaitSeconds(0.5f)); }, "4"},
        {"between frames", 1, [](Runner& r) { return r.Measure(WaitSeconds(0.3f)); }, "3"},
        {"half speed", 0.5f, [](Runner& r) { return r.Measure(WaitSeconds(0.5f)); }, "8"},
        {"paused", 0, [](Runner& r) { return r.Measure(WaitSeconds(0.5f)); }, ""},
        {"real time", 1, [](Runner& r) { return r.Measure(WaitRealtime(0.5f)); }, "4"},
        {"real time, paused", 0, [](Runner& r) { return r.Measure(WaitRealtime(0.5f)); }, "4"},
        {"real time, zero", 0, [](Runner& r) { return r.Measure(WaitRealtime(0)); }, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        HeadlessGame game;
        Runner* r = nullptr;
        game.LoadScene([&] { r = GameObject::Create("r")->AddComponent<Runner>(); });
        Time::setTimeScale(c.timeScale);
        game.Step(3, 0.125f);  // waits are measured from the frame they start in, not from boot
        r->StartRoutine(c.make(*r));
        game.Step(40, 0.125f);
        EXPECT_EQ(Take(), c.frames);
    }
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileCheckANamedPredicateFromTheNextFrameOn) {
    runner->flag = false;
    runner->StartRoutine(runner->UntilFlag(true));
    game.Step(3);
    EXPECT_EQ(Take(), "");
    runner->flag = true;
    game.Step(2);
    EXPECT_EQ(Take(), "resumed@4");

    runner->StartRoutine(runner->UntilFlag(true));
    game.Step();
    EXPECT_EQ(Take(), "resumed@6") << "a condition true at once still waits one frame";

    runner->StartRoutine(runner->UntilFlag(false));
    // flag is still true from above, so WaitWhile holds through frames 7 and 8 and lets go in
    // frame 9.
    game.Step(2);
    EXPECT_EQ(Take(), "");
    runner->flag = false;
    game.Step();
    EXPECT_EQ(Take(), "resumed@9");

    // Stopped while waiting: the predicate's captures are freed with the frame.
    runner->flag = false;
    RoutineHandle h = runner->StartRoutine(runner->UntilFlag(true));
    game.Step();
    runner->StopRoutine(h);
    runner->flag = true;
    game.Step(2);
    EXPECT_EQ(Take(), "");
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    runner->StartRoutine(runner->Steps("other", 2));
    // The exception does not leave StartRoutine; it is logged and the handle is empty, as for a
    // routine that finished.
    EXPECT_FALSE(runner->StartRoutine(runner->Throws(true)));
    EXPECT_EQ(Take(), "other0 thrower.freed");
    runner->StartRoutine(runner->Throws(false));
    runner->StartRoutine(runner->SurvivesThrowingChild());
    game.Step();
    EXPECT_EQ(Take(), "other1 thrower.freed thrower.freed parent goes on")
        << "a child that throws ends; the routine awaiting it goes on";
    game.Step();
    EXPECT_EQ(Take(), "other2 other.freed");
    // One error each for the throw in the first segment, the throw after a frame and the throw in
    // the awaited child.
    EXPECT_EQ(game.logs().Count(LogLevel::Error), 3u);
    EXPECT_TRUE(game.logs().Contains(LogLevel::Error, "broken step"));
}

TEST_F(RoutineTest, RoutineStartedFromAnotherRoutineRunsItsFirstSegmentAtOnce) {
    struct Starter : Runner {
        Routine Outer() {
            co_await NextFrame{};
            Note("outer");
            // The handle is dropped and the routine still runs. It is added while the engine is
            // resuming routines, yet its own next step waits for the following frame.
            StartRoutine(Steps("inner", 1));
            Note("outer after start");
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<Starter>();
    s->StartRoutine(s->Outer());
    game.Step();
    EXPECT_EQ(Take(), "outer inner0 outer after start");
    game.Step();
    EXPECT_EQ(Take(), "inner1 inner.freed");
}

}  // namespace
}  // namespace engine
