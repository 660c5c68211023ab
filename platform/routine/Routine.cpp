#include "platform/routine/Routine.h"

#include <exception>

#include "platform/app/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("[Routine] a routine stopped on an exception: {0}", e.what());
    } catch (...) {
        Log::Error("[Routine] a routine stopped on an unknown exception");
    }
}

bool Routine::await_ready() {
    if (!handle_) return true;
    handle_.resume();
    return handle_.done();
}

void Routine::await_suspend(Handle awaiting) {
    // The awaiting promise owns the child from here: the temporary Routine is left empty, so
    // destroying it (even twice, see Waits.h) never touches the child's frame.
    Handle child = release();
    child.promise().parent = awaiting;
    awaiting.promise().child = child;
    awaiting.promise().wait = WaitState{WaitKind::Child};
}

}  // namespace engine
