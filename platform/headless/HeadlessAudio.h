#pragma once
// The audio backend of the headless host: plays nothing and records the latest requests, so
// tests can assert on what the game asked to hear. Sounds last their clip's length (divided by
// the pitch) of the engine's unscaled time; looping ones until stopped.
#include <cstddef>
#include <deque>
#include <map>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace engine {

// One request as the game made it; volume is the final one (a one-shot's includes its scale).
struct AudioRequest {
    enum class Kind { Play, OneShot, Stop, Volume };
    Kind kind = Kind::Play;
    int source = 0;
    std::string clip;  // empty for Stop and Volume
    float volume = 1;
    float pitch = 1;
    bool loop = false;
};

class HeadlessAudio : public AudioBackend {
public:
    // A clip named after the file's stem; a WAV file's length comes from its header, any other
    // sound lasts one second. Null with a warning when the file is missing.
    std::shared_ptr<AudioClip> LoadClip(const std::string& path) override;
    void Play(int source, const AudioClip& clip, const AudioVoice& voice) override;
    void PlayOneShot(int source, const AudioClip& clip, const AudioVoice& voice, float volumeScale) override;
    void Stop(int source) override;
    void SetVolume(int source, float volume) override;
    bool IsPlaying(int source) const override;

    // Only the newest requests are kept, oldest first: a test reads a few since its last clear,
    // while a soak or a fuzzer asks for sounds for hours and must not grow with them.
    static constexpr std::size_t kKeptRequests = 1024;
    const std::deque<AudioRequest>& requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }

private:
    // A sound that started and has not been stopped; it ends by itself unless it loops.
    struct Sounding {
        float start;
        float duration;
        bool loop;
        bool Over(float now) const { return !loop && now - start >= duration; }
    };
    static float Now();
    void Record(AudioRequest request);

    std::deque<AudioRequest> requests_;
    std::map<int, Sounding> main_;
    std::multimap<int, Sounding> oneShots_;
};

}  // namespace engine
