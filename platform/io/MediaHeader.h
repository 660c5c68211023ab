#pragma once
// What a picture or sound file says about itself, read from its first and last bytes before
// anything decodes it: a decoder believes the header, so a small file that declares 65535 x 65535
// pixels or hours of sound would take gigabytes. Only the formats the game ships are accepted
// (PNG; Ogg Vorbis and WAV), since the decoders behind them would take other formats too.
#include <cstdint>
#include <string>

namespace engine {

class MediaHeader {
public:
    // The largest picture side the game draws: the texture limit of common phone GPUs, over four
    // times the reference screen.
    static constexpr int kMaxPictureSide = 4096;
    // The longest sound the game plays, and the most channels and the highest rate it mixes.
    static constexpr double kMaxSoundSeconds = 600;
    static constexpr int kMaxSoundChannels = 8;
    static constexpr int kMaxSoundRate = 192000;

    // Empty when the file at `path` is a PNG picture within the limits (and within the read
    // cap); otherwise why not ("declares 65535 x 65535 pixels, more than 4096 a side").
    static std::string PictureProblem(const std::string& path);
    // As PictureProblem, for a sound (.ogg or .wav).
    static std::string SoundProblem(const std::string& path);

    // The parts of a header the checks use; exposed for the fuzz target and the tests.
    struct Picture {
        uint32_t width = 0;
        uint32_t height = 0;
    };
    struct Sound {
        int channels = 0;
        uint32_t rate = 0;
        double seconds = 0;
    };
    // False with the reason when `head` (the first bytes of the file) is no PNG header.
    static bool ReadPng(const std::string& head, Picture& out, std::string& why);
    // `head` the first bytes, `tail` the last ones (for Ogg, whose length is in its last page).
    static bool ReadOgg(const std::string& head, const std::string& tail, Sound& out, std::string& why);
    static bool ReadWav(const std::string& head, Sound& out, std::string& why);
};

}  // namespace engine
