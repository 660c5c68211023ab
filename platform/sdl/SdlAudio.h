#pragma once
// Sound on the desktop through SDL2_mixer: every clip (music too) is a Mix_Chunk played on a
// mixer channel, decoded when it is first played (or its length first asked), not when a scene
// that may play it is built; the channels of one source form a group tagged with its id, so stopping the
// source cuts its one-shots too. A pitch other than 1 plays a resampled copy of the chunk.
// A compressed main sound (music, .ogg) not yet decoded is decoded on a thread of its own and
// starts at the first Update after, a frame later: the frame is not held up the tens of
// milliseconds a piece of music takes. WAV files (nothing to decode) and one-shots load at once,
// so the typing sound and effects sound with what starts them.
// Without an audio device the game runs silent after one warning.
#include <SDL.h>
#include <SDL_mixer.h>

#include <future>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

class SdlAudio : public AudioBackend {
public:
    // Opens the audio device (SDL's audio subsystem must be started).
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool silent() const { return !open_; }

    std::shared_ptr<AudioClip> LoadClip(const std::string& path) override;
    void Play(int source, const AudioClip& clip, const AudioVoice& voice) override;
    void PlayOneShot(int source, const AudioClip& clip, const AudioVoice& voice, float volumeScale) override;
    void Stop(int source) override;
    void SetVolume(int source, float volume) override;
    bool IsPlaying(int source) const override;
    // Starts the main sounds whose samples have been decoded since they were asked for; called
    // once a frame.
    void Update();

private:
    // Who plays on a channel, and the one-shot's own volume scale (1 for a main sound).
    struct ChannelUse {
        int source = 0;
        bool main = false;
        float scale = 1;
    };
    // The clip's samples, decoded on first use (or taken from its thread, waiting for it); null
    // (with one warning) when they cannot be.
    Mix_Chunk* Decoded(int handle);
    // The clip's samples are decoded, or known not to be, without waiting.
    bool Settled(int handle);
    // Starts decoding the clip on a thread of its own, unless it is decoded or decoding.
    void DecodeAside(int handle);
    float LengthOf(int handle);
    // The chunk to play at this pitch (the clip's own at 1, else a resampled copy, cached).
    Mix_Chunk* ChunkFor(int handle, float pitch);
    Mix_Chunk* Resample(const Mix_Chunk& chunk, float pitch) const;
    // Starts the chunk on a free channel (adding channels when all are busy); -1 when it cannot.
    int Start(Mix_Chunk* chunk, int loops, int source, bool main, float volume, float scale);
    bool Owns(int channel, int source) const;

    bool open_ = false;
    bool ownsSubsystem_ = false;  // started SDL's audio itself, so stops it too
    int frequency_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
    // Samples decoded off the main thread, or why they could not be.
    struct Decode {
        Mix_Chunk* chunk = nullptr;
        std::string error;
    };
    // A loaded clip: its file, and its samples once decoded (or while they are).
    struct Clip {
        std::string path;
        Mix_Chunk* chunk = nullptr;
        bool failed = false;
        std::future<Decode> decoding;
    };
    // A main sound asked for before its clip was decoded.
    struct Waiting {
        int source = 0;
        int handle = 0;
        AudioVoice voice;
    };
    // Takes the decoding thread's result into the clip (waiting for it).
    void Finish(Clip& clip);
    // Starts the main sound of a decoded clip.
    void StartMain(int source, int handle, const AudioVoice& voice);
    std::vector<Clip> clips_;  // by clip handle
    std::vector<Waiting> waiting_;
    // Lets a clip that outlives this backend ask for its length safely.
    std::shared_ptr<SdlAudio*> self_ = std::make_shared<SdlAudio*>(this);
    std::map<std::pair<int, int>, Mix_Chunk*> pitched_;  // (handle, pitch in 1/100) -> copy
    std::vector<ChannelUse> uses_;                       // per mixer channel
};

}  // namespace engine
