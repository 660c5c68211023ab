#pragma once
// What the engine asks of the machine's sound: load clips, and per source (by its instance id)
// play a main sound, play one-shots over it, change the volume and stop them all.
// The SDL host mixes with SDL2_mixer; the headless host records the requests.
#include <memory>
#include <string>

namespace engine {

class AudioClip;

// How a sound is played: volume (0..1, mute already applied), pitch (1 = as recorded), loop.
struct AudioVoice {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend();

    // Reads a sound file (.ogg or .wav); null, with a warning, when it cannot be read.
    virtual std::shared_ptr<AudioClip> LoadClip(const std::string& path) = 0;
    // Starts the source's main sound from the beginning, replacing the one it had.
    virtual void Play(int source, const AudioClip& clip, const AudioVoice& voice) = 0;
    // Plays the clip once alongside whatever the source plays; `voice.volume` is the source's,
    // scaled by `volumeScale` for this sound only (it follows later volume changes).
    virtual void PlayOneShot(int source, const AudioClip& clip, const AudioVoice& voice,
                             float volumeScale) = 0;
    // Cuts the main sound and every one-shot of the source.
    virtual void Stop(int source) = 0;
    // The source's volume changed (or it was muted): applies to everything it is playing.
    virtual void SetVolume(int source, float volume) = 0;
    // True while the main sound or a one-shot of the source is sounding.
    virtual bool IsPlaying(int source) const = 0;
};

}  // namespace engine
