#include "platform/routine/RoutineScheduler.h"

#include <algorithm>

namespace engine {

namespace {
Routine::Handle Innermost(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}
}  // namespace

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine.valid()) return {};
    entries_.push_back(std::make_unique<Entry>(Entry{nextId_++, owner, std::move(routine)}));
    Entry* entry = entries_.back().get();
    perOwner_[owner].push_back(entry);
    RunStep(*entry, entry->root.handle());
    if (entry->stopped) return {};
    return RoutineHandle{entry->id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i].get();
        if (e->id != handle.id || e->stopped) continue;
        MarkStopped(*e);
        // A routine stopping itself keeps its frame until it suspends (RunStep frees it then).
        if (!e->executing) e->root = Routine();
        return;
    }
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    auto it = perOwner_.find(owner);
    if (it == perOwner_.end()) return;
    // A copy: freeing a frame runs its locals' destructors, which may start or stop routines.
    // Entries themselves stay put until the next Compact, at the end of a poll.
    std::vector<Entry*> running = it->second;
    for (Entry* e : running) {
        if (e->stopped) continue;
        MarkStopped(*e);
        if (!e->executing) e->root = Routine();
    }
}

void RoutineScheduler::MarkStopped(Entry& entry) {
    entry.stopped = true;
    needsCompact_ = true;
    auto it = perOwner_.find(entry.owner);
    std::erase(it->second, &entry);
    if (it->second.empty()) perOwner_.erase(it);
}

void RoutineScheduler::SetClock(int frame, float deltaTime, float unscaledTime) {
    frame_ = frame;
    deltaTime_ = deltaTime;
    unscaledTime_ = unscaledTime;
}

void RoutineScheduler::Poll() {
    // By index: routines started during the poll are appended and wait for their own next frame.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i].get();
        if (e->stopped) continue;
        Routine::Handle inner = Innermost(e->root.handle());
        if (WaitOver(inner.promise().wait)) RunStep(*e, inner);
    }
    Compact();
}

size_t RoutineScheduler::runningCount() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; });
}

void RoutineScheduler::RunStep(Entry& entry, Routine::Handle inner) {
    entry.executing = true;
    ++executingCount_;
    inner.resume();
    // A finished child hands control straight back to the routine that awaited it.
    while (!entry.stopped && inner.done() && inner.promise().parent) {
        Routine::Handle parent = inner.promise().parent;
        parent.promise().child = {};
        inner.destroy();
        inner = parent;
        inner.resume();
    }
    entry.executing = false;
    --executingCount_;
    if (!entry.stopped && inner.done()) MarkStopped(entry);
    if (entry.stopped) {
        entry.root = Routine();
        return;
    }
    Stamp(Innermost(entry.root.handle()));
}

void RoutineScheduler::Stamp(Routine::Handle inner) const {
    WaitState& w = inner.promise().wait;
    if (w.stamped) return;
    w.stamped = true;
    w.sinceFrame = frame_;
    if (w.kind == WaitKind::RealSeconds) w.realTarget = unscaledTime_ + w.seconds;
}

bool RoutineScheduler::WaitOver(WaitState& w) const {
    if (frame_ <= w.sinceFrame) return false;
    switch (w.kind) {
        case WaitKind::GameSeconds:
            w.seconds -= deltaTime_;
            return w.seconds <= 0;
        case WaitKind::RealSeconds:
            return unscaledTime_ >= w.realTarget;
        case WaitKind::Condition:
            return w.test(w.testObject) != w.whileTrue;
        default:
            return true;
    }
}

void RoutineScheduler::Compact() {
    if (!needsCompact_ || executingCount_ > 0) return;
    needsCompact_ = false;
    std::erase_if(entries_, [](const auto& e) { return e->stopped; });
}

}  // namespace engine
