#pragma once
// The things a routine can wait for: `co_await NextFrame{}`, `co_await WaitSeconds{1.5f}`,
// `co_await WaitRealtime{0.3f}`, `co_await WaitUntil(pred)`, `co_await WaitWhile(pred)`.
// All are trivially destructible on purpose: g++ 12 destroys a temporary with a destructor
// built inside a co_await expression twice.
#include <type_traits>

#include "platform/routine/Routine.h"

namespace engine {

namespace detail {
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = state; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame.
struct NextFrame : detail::WaitAwaiter {
    NextFrame() { state.kind = WaitKind::NextFrame; }
};

// Game seconds: stalls while the time scale is 0; 0 seconds lasts one frame.
struct WaitSeconds : detail::WaitAwaiter {
    explicit WaitSeconds(float seconds) {
        state.kind = WaitKind::GameSeconds;
        state.seconds = seconds;
    }
};

// Real (unscaled) seconds: keeps running at time scale 0.
struct WaitRealtime : detail::WaitAwaiter {
    explicit WaitRealtime(float seconds) {
        state.kind = WaitKind::RealSeconds;
        state.seconds = seconds;
    }
};

// Waits until the predicate is true, checked once per frame from the next frame on. The
// predicate must be a named object that outlives the wait (a local of the routine):
//   auto ready = [this] { return loaded; };
//   co_await WaitUntil(ready);
template <class F>
struct WaitUntil : detail::WaitAwaiter {
    explicit WaitUntil(F& predicate) {
        state.kind = WaitKind::Condition;
        state.test = [](void* p) { return static_cast<bool>((*static_cast<F*>(p))()); };
        state.testObject = &predicate;
    }
    WaitUntil(F&&) {
        static_assert(!std::is_same_v<F, F>,
                      "WaitUntil needs a named predicate: `auto pred = [..]{..}; co_await WaitUntil(pred);`");
    }
};

// Waits as long as the predicate is true; same rules as WaitUntil.
template <class F>
struct WaitWhile : WaitUntil<F> {
    explicit WaitWhile(F& predicate) : WaitUntil<F>(predicate) { this->state.whileTrue = true; }
};

}  // namespace engine
