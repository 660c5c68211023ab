#pragma once
// Story flags by name, in the order of their first write: what the flag store holds, what it
// hands out as a copy and what a load passes in. Names compare byte for byte.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class FlagMap {
public:
    using Entry = std::pair<std::string, std::int32_t>;

    FlagMap() = default;
    FlagMap(std::initializer_list<Entry> entries);

    // The value, or null when the name is absent.
    const std::int32_t* Find(const std::string& name) const;
    bool Contains(const std::string& name) const { return Find(name) != nullptr; }
    // Overwrites in place, or appends a new name at the end; returns the entry's position.
    std::size_t Set(const std::string& name, std::int32_t value);
    void Clear();

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    const std::vector<Entry>& entries() const { return entries_; }

    bool operator==(const FlagMap& other) const { return entries_ == other.entries_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;  // name -> position in entries_
};
