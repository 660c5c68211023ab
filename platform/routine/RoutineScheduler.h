#pragma once
// Runs the started routines of every behaviour, in the order they were started, polling the
// innermost awaited routine first.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/routine/RoutineHandle.h"

namespace engine {

class Behaviour;

class RoutineScheduler {
public:
    // Runs the first segment at once; returns no handle when the routine finished in it.
    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour* owner);
    // Resumes every routine whose wait is over; called once per frame.
    void Poll();
    // Frame clock the waits are measured on; set by the engine each frame.
    void SetClock(int frame, float deltaTime, float unscaledTime);
    size_t runningCount() const;

private:
    struct Entry {
        uint64_t id;
        Behaviour* owner;
        Routine root;
        bool stopped = false;
        bool executing = false;  // its frame is on the call stack: free it only after it suspends
    };
    void RunStep(Entry& entry, Routine::Handle inner);
    void MarkStopped(Entry& entry);
    bool WaitOver(WaitState& wait) const;
    void Stamp(Routine::Handle inner) const;
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    // Running routines per owner, so stopping an owner's routines (every behaviour of a scene
    // being unloaded, say) costs no walk over all routines.
    std::unordered_map<const Behaviour*, std::vector<Entry*>> perOwner_;
    int executingCount_ = 0;
    uint64_t nextId_ = 1;
    int frame_ = 0;
    float deltaTime_ = 0;
    float unscaledTime_ = 0;
    bool needsCompact_ = false;
};

}  // namespace engine
