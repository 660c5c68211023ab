#pragma once
// Identifies a started routine so its owner can stop it; 0 means none.
#include <cstdint>

namespace engine {

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
