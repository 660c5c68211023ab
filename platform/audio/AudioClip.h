#pragma once
// A sound loaded by the audio backend: its name (the file's stem), its length at pitch 1 and the
// backend's own handle for its samples. Shared by every source that plays it. A backend that
// decodes a sound only when it is first played gives its length as a function, asked once.
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, float length, int handle = -1)
        : name_(std::move(name)), length_(length), handle_(handle) {}
    AudioClip(std::string name, std::function<float()> lazyLength, int handle)
        : name_(std::move(name)), lazyLength_(std::move(lazyLength)), handle_(handle) {}

    const std::string& name() const { return name_; }
    // Seconds at pitch 1.
    float length() const {
        if (!length_) length_ = lazyLength_ ? lazyLength_() : 0.0f;
        return *length_;
    }
    // The backend's index of the samples; -1 when there are none (a silent run).
    int handle() const { return handle_; }

private:
    std::string name_;
    mutable std::optional<float> length_;
    std::function<float()> lazyLength_;
    int handle_;
};

}  // namespace engine
