/*
 * Pairs a vector that keeps first-write order with an index from name to position; Set and Clear
 * change both together.
 */
#include "Script/FlagMap.h"

FlagMap::FlagMap(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) Set(e.first, e.second);
}

const std::int32_t* FlagMap::Find(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

std::size_t FlagMap::Set(const std::string& name, std::int32_t value) {
    // The size before appending is the new entry's position; for a known name it is ignored.
    auto [it, added] = index_.try_emplace(name, entries_.size());
    if (added) {
        entries_.emplace_back(name, value);
    } else {
        entries_[it->second].second = value;
    }
    return it->second;
}

void FlagMap::Clear() {
    entries_.clear();
    index_.clear();
}
