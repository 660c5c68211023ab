#pragma once
// A sound loaded by the audio backend: its name (the file's stem), its length at pitch 1 and the
// backend's own handle for its samples. Shared by every source that plays it.
#include <string>
#include <utility>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, float length, int handle = -1)
        : name_(std::move(name)), length_(length), handle_(handle) {}

    const std::string& name() const { return name_; }
    // Seconds at pitch 1.
    float length() const { return length_; }
    // The backend's index of the samples; -1 when there are none (a silent run).
    int handle() const { return handle_; }

private:
    std::string name_;
    float length_;
    int handle_;
};

}  // namespace engine
