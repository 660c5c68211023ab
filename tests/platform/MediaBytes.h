#pragma once
// The first bytes of picture and sound files, for tests whose hosts never decode them but whose
// resource loader reads the header: a PNG up to its IHDR chunk, an Ogg Vorbis stream of one
// identification page and one last page, a WAV of silence.
#include <cstdint>
#include <string>

namespace engine::testing_media {

inline std::string Bytes(uint64_t v, int n, bool big) {
    std::string s(static_cast<std::size_t>(n), '\0');
    for (int i = 0; i < n; ++i)
        s[static_cast<std::size_t>(big ? n - 1 - i : i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// Signature and IHDR (8-bit RGBA); the CRC is not checked by the loader.
inline std::string Png(uint32_t width = 64, uint32_t height = 64) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + Bytes(13, 4, true) + "IHDR" + Bytes(width, 4, true) +
           Bytes(height, 4, true) + std::string("\x08\x06\x00\x00\x00", 5) + Bytes(0, 4, true);
}

// One page holding the identification packet, one last page at `samples` samples.
inline std::string Ogg(uint64_t samples = 44100, uint32_t rate = 44100, int channels = 2) {
    const std::string id = std::string("\x01vorbis", 7) + Bytes(0, 4, false) + static_cast<char>(channels) +
                           Bytes(rate, 4, false) + std::string(13, '\0');
    auto page = [](uint64_t granule, const std::string& body) {
        return std::string("OggS\0\x02", 6) + Bytes(granule, 8, false) + std::string(12, '\0') + "\x01" +
               static_cast<char>(body.size()) + body;
    };
    return page(0, id) + page(samples, std::string(8, '\0'));
}

// Mono 16-bit PCM at 8000 Hz, `samples` silent samples.
inline std::string Wav(uint32_t samples) {
    const uint32_t data = samples * 2;
    return "RIFF" + Bytes(36 + data, 4, false) + "WAVE" + "fmt " + Bytes(16, 4, false) + Bytes(1, 2, false) +
           Bytes(1, 2, false) + Bytes(8000, 4, false) + Bytes(16000, 4, false) + Bytes(2, 2, false) +
           Bytes(16, 2, false) + "data" + Bytes(data, 4, false) + std::string(data, '\0');
}

}  // namespace engine::testing_media
