#pragma once
// A multicast event: listeners are called in the order they were added. Adding or removing
// listeners from inside a listener is safe: one removed during a dispatch is not called later
// in that dispatch, one added during a dispatch is first called by the next Invoke.
// Destroying the Event itself from inside one of its listeners is not supported.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener; ids are never reused by this event. An empty
    // function is ignored and gets id 0.
    ListenerId AddListener(Listener listener) {
        if (!listener) return 0;
        ListenerId id = ++lastId_;
        entries_.push_back(Entry{id, std::move(listener), true});
        ++liveCount_;
        return id;
    }

    // Returns false when no live listener has this id.
    bool RemoveListener(ListenerId id) {
        for (Entry& entry : entries_) {
            if (entry.id == id && entry.live) {
                Kill(entry);
                Compact();
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() {
        for (Entry& entry : entries_) {
            if (entry.live) Kill(entry);
        }
        Compact();
    }

    void Invoke(Args... args) {
        DispatchScope scope(*this);
        // Only the listeners present at the start; entries stay in place while dispatching
        // (a deque keeps references on push_back, and nothing is erased until the end).
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = entries_[i];
            if (entry.live) entry.listener(args...);
        }
    }

    std::size_t listenerCount() const { return liveCount_; }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        bool live;
    };

    // Keeps the dispatch depth right even when a listener throws.
    struct DispatchScope {
        Event& event;
        explicit DispatchScope(Event& e) : event(e) { ++event.dispatchDepth_; }
        ~DispatchScope() {
            --event.dispatchDepth_;
            event.Compact();
        }
    };

    // The function is kept until compaction: it may be the one running right now.
    void Kill(Entry& entry) {
        entry.live = false;
        --liveCount_;
        hasDead_ = true;
    }

    void Compact() {
        if (dispatchDepth_ > 0 || !hasDead_) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.live; });
        hasDead_ = false;
    }

    std::deque<Entry> entries_;
    ListenerId lastId_ = 0;
    std::size_t liveCount_ = 0;
    int dispatchDepth_ = 0;
    bool hasDead_ = false;
};

}  // namespace engine
