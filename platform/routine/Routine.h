#pragma once
// A step routine: a C++20 coroutine that waits on frames, game time, real time, a condition or
// another routine between its steps. Created suspended; a Behaviour starts it (StartRoutine runs
// the first segment at once) and the engine's scheduler resumes it, innermost routine first.
#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, Condition, Child };

// What a suspended routine waits for. The scheduler stamps the frame and the deadline when it
// next regains control, so the awaiters need no clock of their own.
struct WaitState {
    WaitKind kind = WaitKind::None;
    bool stamped = false;
    bool whileTrue = false;  // WaitWhile: wait as long as the condition holds
    int sinceFrame = 0;
    float seconds = 0;
    float realTarget = 0;
    bool (*test)(void*) = nullptr;
    void* testObject = nullptr;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitState wait;
        Handle child;   // the routine this one awaits; owned by this promise
        Handle parent;  // the routine awaiting this one
        bool failed = false;

        ~promise_type() {
            if (child) child.destroy();
        }
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    Handle release() { return std::exchange(handle_, {}); }

    // `co_await routine` runs it to its end: its first segment runs now; if it does not finish
    // at once, the awaiting routine takes ownership and waits for it.
    bool await_ready();
    void await_suspend(Handle awaiting);
    void await_resume() const {}

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace engine
