/*
 * Keeps sound as bookkeeping instead of output: a request is logged, and a started sound is stored
 * as a start time with a duration. LoadClip fixes a clip's length, Play and PlayOneShot divide it
 * by the pitch, and IsPlaying compares the result with the engine clock. Nothing fires when a
 * sound ends, so the answer changes only as that clock advances.
 */
#include "platform/headless/HeadlessAudio.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/app/Log.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

namespace engine {

namespace {

// Little-endian: starting at the last byte puts it highest, so 44 AC 00 00 (hex) gives 0xAC44, or
// 44100. More than 4 bytes would shift the top ones out.
uint32_t ReadLe(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Seconds of sound in a PCM WAV file, from its "fmt " and "data" chunks; 1 when unreadable.
float WavLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), 12) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
        return 1.0f;
    uint32_t bytesPerSecond = 0;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        uint32_t size = ReadLe(chunk + 4, 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) break;
            // Offset 8 of the format block holds the byte rate, so length needs no channel count
            // or sample size.
            bytesPerSecond = ReadLe(fmt + 8, 4);
            // Chunks are padded to an even size, and 16 bytes are already consumed: size 18 skips
            // 2 more. The size >= 16 test keeps this unsigned subtraction from wrapping.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Only the chunk's size is used, not its samples: 176400 bytes at 88200 per second
            // give 2 seconds. A data chunk that comes before the format one falls back to 1.
            return bytesPerSecond > 0 ? static_cast<float>(size) / static_cast<float>(bytesPerSecond) : 1.0f;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 1.0f;
}

}  // namespace

void HeadlessAudio::Record(AudioRequest request) {
    requests_.push_back(std::move(request));
    if (requests_.size() > kKeptRequests) requests_.pop_front();
}

float HeadlessAudio::Now() { return Engine::exists() ? Engine::current().time().unscaledTime : 0.0f; }

std::shared_ptr<AudioClip> HeadlessAudio::LoadClip(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Warning("[Audio] no sound file at {0}", path);
        return nullptr;
    }
    std::filesystem::path p(path);
    float length = p.extension() == ".wav" ? WavLength(path) : 1.0f;
    return std::make_shared<AudioClip>(p.stem().string(), length);
}

void HeadlessAudio::Play(int source, const AudioClip& clip, const AudioVoice& voice) {
    Record(
        {AudioRequest::Kind::Play, source, clip.name(), voice.volume, voice.pitch, voice.loop});
    // One entry per source, so playing again replaces the old sound and restarts its time. A 2
    // second clip at pitch 2 lasts 1 second.
    main_[source] = Sounding{Now(), clip.length() / voice.pitch, voice.loop};
}

void HeadlessAudio::PlayOneShot(int source, const AudioClip& clip, const AudioVoice& voice,
                                float volumeScale) {
    Record(
        {AudioRequest::Kind::OneShot, source, clip.name(), voice.volume * volumeScale, voice.pitch, false});
    float now = Now();
    // Finished one-shots are dropped here, since nothing else removes them unless their source is
    // stopped.
    std::erase_if(oneShots_, [now](const auto& entry) { return entry.second.Over(now); });
    oneShots_.emplace(source, Sounding{now, clip.length() / voice.pitch, false});
}

void HeadlessAudio::Stop(int source) {
    Record({AudioRequest::Kind::Stop, source, {}, 0, 1, false});
    main_.erase(source);
    oneShots_.erase(source);
}

void HeadlessAudio::SetVolume(int source, float volume) {
    Record({AudioRequest::Kind::Volume, source, {}, volume, 1, false});
}

// Looks at both maps, because a source may have one main sound and several overlapping one-shots.
// Being const, it leaves finished entries in place.
bool HeadlessAudio::IsPlaying(int source) const {
    float now = Now();
    if (auto it = main_.find(source); it != main_.end() && !it->second.Over(now)) return true;
    auto [first, last] = oneShots_.equal_range(source);
    for (auto it = first; it != last; ++it) {
        if (!it->second.Over(now)) return true;
    }
    return false;
}

}  // namespace engine
