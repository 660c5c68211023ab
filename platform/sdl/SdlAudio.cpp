/*
 * Plays clips as mixer chunks, each addressed by its index in clips_. LoadClip only records a
 * path; the samples come later, either through Decoded, which blocks, or through DecodeAside and
 * Settled, which do not. Play starts a settled or uncompressed clip at once and otherwise queues
 * it in waiting_, which Update empties as decodes finish. Queued, main and one-shot sounds all
 * reach the mixer through Start, which notes in uses_ who took the channel. When the device did
 * not open, open_ stays false and the playing calls do nothing.
 */
#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/app/Log.h"
#include "platform/audio/AudioClip.h"

namespace engine {

namespace {

constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 256;

// Out-of-range volumes are clamped before scaling: with MIX_MAX_VOLUME at 128, 0.5 gives 64 and
// 1.5 gives 128.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Pitch in whole hundredths, so nearly equal pitches share one cached copy: 1.004 gives 100, the
// same as 1.
int PitchKey(float pitch) { return static_cast<int>(std::lround(pitch * 100.0f)); }

}  // namespace

SdlAudio::SdlAudio() {
    // An audio subsystem someone else started is used but not owned, so the destructor leaves it
    // running.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning("[Audio] no audio device ({0}); the game runs silent", SDL_GetError());
            return;
        }
        ownsSubsystem_ = true;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning("[Audio] no audio device ({0}); the game runs silent", Mix_GetError());
        return;
    }
    open_ = true;
    // The format is read back from the open device because LengthOf and Resample calculate with
    // it.
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    // uses_ is kept as long as the mixer's channel list, so a channel number is a valid index into
    // it.
    uses_.resize(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)));
}

SdlAudio::~SdlAudio() {
    // Decoding threads call into the mixer, so they are waited for before it closes. Finish also
    // stores their chunks in the clips, where the loop below frees them.
    for (Clip& c : clips_) {
        if (c.decoding.valid()) Finish(c);
    }
    if (open_) {
        // Channels point into the chunks they play, so they are halted before any chunk is freed.
        Mix_HaltChannel(-1);
        for (Clip& c : clips_) {
            if (c.chunk) Mix_FreeChunk(c.chunk);
        }
        // A copy that could not be made is a null entry here, which Mix_FreeChunk ignores.
        for (auto& [key, c] : pitched_) Mix_FreeChunk(c);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip> SdlAudio::LoadClip(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    if (!open_) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            Log::Warning("[Audio] no sound file at {0}", path);
            return nullptr;
        }
        return std::make_shared<AudioClip>(name, 0.0f);  // silent: nothing to decode into
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Warning("[Audio] cannot load the sound {0}: no such file", path);
        return nullptr;
    }
    // The handle is an index into clips_, so clips must not be removed or reordered while handles
    // are in use.
    const int handle = static_cast<int>(clips_.size());
    clips_.emplace_back().path = path;
    std::weak_ptr<SdlAudio*> self = self_;
    // The first request for a length may block while the file is decoded. Once the backend is gone
    // the lock fails and the length reads 0.
    auto length = [self, handle] {
        auto audio = self.lock();
        return audio ? (*audio)->LengthOf(handle) : 0.0f;
    };
    return std::make_shared<AudioClip>(name, length, handle);
}

namespace {
// Safe off the main thread: it reads the mixer's format, fixed once the device is open, and
// SDL keeps its error text per thread.
Mix_Chunk* LoadChunk(const std::string& path, std::string& error) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) error = Mix_GetError();
    return chunk;
}

// The extension alone decides, in either case; a file without one counts as compressed.
bool Compressed(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext != ".wav";
}
}  // namespace

void SdlAudio::Finish(Clip& clip) {
    // get() blocks until the thread is done and leaves the future invalid, so each decode is taken
    // in once.
    Decode done = clip.decoding.get();
    clip.chunk = done.chunk;
    clip.failed = clip.chunk == nullptr;
    if (clip.failed) Log::Warning("[Audio] cannot load the sound {0}: {1}", clip.path, done.error);
}

Mix_Chunk* SdlAudio::Decoded(int handle) {
    if (handle < 0 || handle >= static_cast<int>(clips_.size())) return nullptr;
    Clip& clip = clips_[static_cast<size_t>(handle)];
    // A decode under way is waited for instead of being repeated. The failed flag keeps a bad file
    // from being read and warned about again on each play.
    if (clip.decoding.valid()) {
        Finish(clip);
    } else if (!clip.chunk && !clip.failed) {
        std::string error;
        clip.chunk = LoadChunk(clip.path, error);
        clip.failed = clip.chunk == nullptr;
        if (clip.failed) Log::Warning("[Audio] cannot load the sound {0}: {1}", clip.path, error);
    }
    return clip.chunk;
}

bool SdlAudio::Settled(int handle) {
    // An unknown handle counts as settled, since there is nothing to wait for.
    if (handle < 0 || handle >= static_cast<int>(clips_.size())) return true;
    Clip& clip = clips_[static_cast<size_t>(handle)];
    // A zero timeout only polls, so this can run every frame without holding it up.
    if (clip.decoding.valid() && clip.decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        Finish(clip);
    return clip.chunk || clip.failed;
}

void SdlAudio::DecodeAside(int handle) {
    // The handle is not checked here; Play has already checked its range.
    Clip& clip = clips_[static_cast<size_t>(handle)];
    if (clip.chunk || clip.failed || clip.decoding.valid()) return;
    // The thread gets its own copy of the path because LoadClip may grow clips_ and move the Clip
    // meanwhile.
    clip.decoding = std::async(std::launch::async, [path = clip.path] {
        Decode d;
        d.chunk = LoadChunk(path, d.error);
        return d;
    });
}

float SdlAudio::LengthOf(int handle) {
    const Mix_Chunk* chunk = Decoded(handle);
    if (!chunk) return 0.0f;
    // A frame is one sample for every channel: 16-bit stereo takes 2 * 2 = 4 bytes, so at 48000 Hz
    // 192000 bytes last one second.
    const int frameBytes = (SDL_AUDIO_BITSIZE(format_) / 8) * channels_;
    return static_cast<float>(chunk->alen) / static_cast<float>(frameBytes * frequency_);
}

Mix_Chunk* SdlAudio::ChunkFor(int handle, float pitch) {
    Mix_Chunk* chunk = Decoded(handle);
    if (!chunk) return nullptr;
    int key = PitchKey(pitch);
    if (key == 100) return chunk;
    // The null entry goes in first and stays if resampling fails, so a failed pitch is not tried
    // again.
    auto [it, added] = pitched_.try_emplace({handle, key}, nullptr);
    if (added) it->second = Resample(*chunk, static_cast<float>(key) / 100.0f);
    return it->second;
}

Mix_Chunk* SdlAudio::Resample(const Mix_Chunk& chunk, float pitch) const {
    // Read the samples as if recorded at freq * pitch and convert them to the device's rate:
    // higher pitch gives fewer samples, played faster.
    int fromRate = std::max(1, static_cast<int>(std::lround(static_cast<float>(frequency_) * pitch)));
    SDL_AudioStream* stream = SDL_NewAudioStream(format_, static_cast<Uint8>(channels_), fromRate, format_,
                                                 static_cast<Uint8>(channels_), frequency_);
    if (!stream) return nullptr;
    Mix_Chunk* out = nullptr;
    if (SDL_AudioStreamPut(stream, chunk.abuf, static_cast<int>(chunk.alen)) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        int bytes = SDL_AudioStreamAvailable(stream);
        auto* buffer = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(std::max(bytes, 1))));
        int got = buffer ? SDL_AudioStreamGet(stream, buffer, bytes) : -1;
        if (got >= 0) {
            // Allocated with SDL_malloc, as the buffer is, because Mix_FreeChunk releases both
            // with SDL's own free.
            out = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
            out->allocated = 1;  // Mix_FreeChunk frees the buffer too
            out->abuf = buffer;
            out->alen = static_cast<Uint32>(got);
            out->volume = MIX_MAX_VOLUME;
        } else {
            SDL_free(buffer);
        }
    }
    SDL_FreeAudioStream(stream);
    if (!out) Log::Warning("[Audio] cannot change the pitch of a sound to {0}", pitch);
    return out;
}

int SdlAudio::Start(Mix_Chunk* chunk, int loops, int source, bool main, float volume, float scale) {
    int channel = Mix_PlayChannel(-1, chunk, loops);
    // Channels double when all are busy, 16, 32, 64 and so on up to 256; after that a sound that
    // finds none free is dropped.
    if (channel < 0 && static_cast<int>(uses_.size()) < kMostChannels) {
        uses_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(uses_.size()) * 2)));
        channel = Mix_PlayChannel(-1, chunk, loops);
    }
    if (channel < 0) {
        Log::Warning("[Audio] every channel is busy; a sound is dropped");
        return -1;
    }
    // A channel keeps the volume and group of its previous sound, so both are set on every start.
    Mix_Volume(channel, MixVolume(volume * scale));
    Mix_GroupChannel(channel, source);
    uses_[static_cast<size_t>(channel)] = ChannelUse{source, main, scale};
    return channel;
}

bool SdlAudio::Owns(int channel, int source) const {
    // uses_ still names the last source after a sound has ended, so the channel must also be
    // playing.
    return uses_[static_cast<size_t>(channel)].source == source && Mix_Playing(channel);
}

void SdlAudio::Play(int source, const AudioClip& clip, const AudioVoice& voice) {
    if (!open_) return;
    for (int ch = 0; ch < static_cast<int>(uses_.size()); ++ch) {
        // Only the source's main sound is replaced; its one-shots play on.
        if (uses_[ch].main && Owns(ch, source)) Mix_HaltChannel(ch);
    }
    // A main sound still queued is dropped too, or it would start later on top of this one.
    std::erase_if(waiting_, [source](const Waiting& w) { return w.source == source; });
    const int handle = clip.handle();
    if (handle < 0 || handle >= static_cast<int>(clips_.size())) return;
    // Samples stored as they are (a WAV) load at once; only compressed ones take their time.
    if (Settled(handle) || !Compressed(clips_[static_cast<size_t>(handle)].path)) {
        StartMain(source, handle, voice);
        return;
    }
    DecodeAside(handle);
    waiting_.push_back(Waiting{source, handle, voice});
}

void SdlAudio::StartMain(int source, int handle, const AudioVoice& voice) {
    if (Mix_Chunk* chunk = ChunkFor(handle, voice.pitch))
        Start(chunk, voice.loop ? -1 : 0, source, true, voice.volume, 1);
}

void SdlAudio::Update() {
    // The index moves on only past entries that stay, since erasing shifts the next one into the
    // same place.
    for (size_t i = 0; i < waiting_.size();) {
        if (!Settled(waiting_[i].handle)) {
            ++i;
            continue;
        }
        // Copied because the erase below removes the entry before it is used.
        const Waiting w = waiting_[i];
        waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
        StartMain(w.source, w.handle, w.voice);
    }
}

void SdlAudio::PlayOneShot(int source, const AudioClip& clip, const AudioVoice& voice, float volumeScale) {
    if (!open_) return;
    // This waits for the samples if they are not decoded yet, even for a compressed clip.
    if (Mix_Chunk* chunk = ChunkFor(clip.handle(), voice.pitch))
        Start(chunk, 0, source, false, voice.volume, volumeScale);
}

void SdlAudio::Stop(int source) {
    // Without this, Update would start a queued sound after its source had been stopped.
    std::erase_if(waiting_, [source](const Waiting& w) { return w.source == source; });
    if (open_) Mix_HaltGroup(source);
}

void SdlAudio::SetVolume(int source, float volume) {
    if (!open_) return;
    // Queued sounds take the new volume as well, so they do not start at the old one.
    for (Waiting& w : waiting_) {
        if (w.source == source) w.voice.volume = volume;
    }
    for (int ch = 0; ch < static_cast<int>(uses_.size()); ++ch) {
        // The one-shot's own scale is applied again: volume 0.8 with scale 0.5 gives 0.4, or 51 of
        // 128.
        if (Owns(ch, source)) Mix_Volume(ch, MixVolume(volume * uses_[ch].scale));
    }
}

bool SdlAudio::IsPlaying(int source) const {
    if (!open_) return false;
    // A main sound waiting for its samples sounds as soon as they are there, unless they never are.
    for (const Waiting& w : waiting_) {
        if (w.source == source && !clips_[static_cast<size_t>(w.handle)].failed) return true;
    }
    for (int ch = 0; ch < static_cast<int>(uses_.size()); ++ch) {
        if (Owns(ch, source)) return true;
    }
    return false;
}

}  // namespace engine
