/*
 * Checks PNG, WAV and Ogg Vorbis files against size and length limits without decoding them.
 * PictureProblem and SoundProblem get the file's ends from ReadEnds, let a Read method pick the
 * declared figures out of those bytes, then compare the figures with the limits. Reasons travel as
 * text, an empty one meaning no objection, and the first reason found ends the check. The Read
 * methods work on strings alone and check lengths before calling Big or Little, which do no bounds
 * checks.
 */
#include "platform/io/MediaHeader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "platform/io/Files.h"

namespace engine {

namespace {

// ReadWav sees no further than this, so a WAV whose "data" chunk header starts later is refused.
constexpr std::size_t kHeadBytes = 4096;
constexpr std::size_t kTailBytes = 65536;  // an Ogg page is at most 65307 bytes

uint64_t Big(const std::string& s, std::size_t at, int bytes) {
    uint64_t v = 0;
    // Without the cast, a byte of 0x80 or more could be sign-extended and set all the higher bits
    // of v.
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

uint64_t Little(const std::string& s, std::size_t at, int bytes) {
    uint64_t v = 0;
    // Goes from the last byte down, so the bytes 44 AC 00 00 give 0xAC44, which is 44100.
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

// The file's size, and its first and (when asked) last bytes; the reason when it cannot be had.
std::string ReadEnds(const std::string& path, std::string& head, std::string* tail) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "it is no regular file";
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return "its size cannot be read";
    if (size > Files::kMaxReadBytes)
        return fmt::format("it holds {0} bytes, more than the {1} a file may", size, Files::kMaxReadBytes);
    std::ifstream in(path, std::ios::binary);
    // Sized to what the file holds, because read fails when it gets fewer bytes than asked. An
    // empty file gives an empty head, which the Read methods refuse.
    head.assign(static_cast<std::size_t>(std::min<uintmax_t>(size, kHeadBytes)), '\0');
    if (!in.read(head.data(), static_cast<std::streamsize>(head.size()))) return "it cannot be read";
    if (tail) {
        // A file of up to 65536 bytes lands in the tail whole, overlapping the head.
        const uintmax_t n = std::min<uintmax_t>(size, kTailBytes);
        tail->assign(static_cast<std::size_t>(n), '\0');
        in.seekg(static_cast<std::streamoff>(size - n));
        if (!in.read(tail->data(), static_cast<std::streamsize>(n))) return "it cannot be read";
    }
    return "";
}

std::string SoundLimits(const MediaHeader::Sound& s) {
    if (s.channels < 1 || s.channels > MediaHeader::kMaxSoundChannels)
        return fmt::format("it declares {0} channels", s.channels);
    if (s.rate < 1 || s.rate > MediaHeader::kMaxSoundRate) return fmt::format("it declares {0} Hz", s.rate);
    // The negated form refuses NaN too, for which a plain > would be false.
    if (!(s.seconds <= MediaHeader::kMaxSoundSeconds))
        return fmt::format("it lasts {0:.0f} s, more than {1:.0f} s", s.seconds,
                           MediaHeader::kMaxSoundSeconds);
    return "";
}

}  // namespace

bool MediaHeader::ReadPng(const std::string& head, Picture& out, std::string& why) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // 24 bytes cover the 8-byte signature, the chunk's length and name, and the width and height
    // at 16 and 20. Their values are judged by PictureProblem, not here.
    if (head.size() < 24 || head.compare(0, 8, kSignature) != 0 || head.compare(12, 4, "IHDR") != 0) {
        why = "it is no PNG picture";
        return false;
    }
    out.width = static_cast<uint32_t>(Big(head, 16, 4));
    out.height = static_cast<uint32_t>(Big(head, 20, 4));
    return true;
}

bool MediaHeader::ReadWav(const std::string& head, Sound& out, std::string& why) {
    if (head.size() < 12 || head.compare(0, 4, "RIFF") != 0 || head.compare(8, 4, "WAVE") != 0) {
        why = "it is no WAV sound";
        return false;
    }
    uint64_t bytesPerSecond = 0;
    for (std::size_t at = 12; at + 8 <= head.size();) {
        const uint64_t size = Little(head, at + 4, 4);
        // The chunk body starts at + 8, and its first 16 bytes must lie in the head before the
        // fields are read.
        if (head.compare(at, 4, "fmt ") == 0 && size >= 16 && at + 24 <= head.size()) {
            out.channels = static_cast<int>(Little(head, at + 10, 2));
            out.rate = static_cast<uint32_t>(Little(head, at + 12, 4));
            bytesPerSecond = Little(head, at + 16, 4);
        } else if (head.compare(at, 4, "data") == 0) {
            // The byte rate must come from an earlier "fmt " chunk; stopping at zero also avoids
            // dividing by it.
            if (bytesPerSecond == 0) break;
            // Uses the declared size, not the bytes present: 1764000 bytes at 176400 a second last
            // 10 s.
            out.seconds = static_cast<double>(size) / static_cast<double>(bytesPerSecond);
            return true;
        }
        // Chunk bodies are padded to an even length, so one of 5 bytes moves at by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    why = "its header has no format or no sound data";
    return false;
}

bool MediaHeader::ReadOgg(const std::string& head, const std::string& tail, Sound& out, std::string& why) {
    // The first page carries the Vorbis identification packet: 0x01 "vorbis", version, channels,
    // rate. The page header is 27 bytes and a segment table.
    if (head.size() < 28 || head.compare(0, 4, "OggS") != 0) {
        why = "it is no Ogg sound";
        return false;
    }
    // Byte 26 counts the segment table's one-byte entries; with one entry the packet starts at 28.
    const std::size_t packet = 27 + static_cast<unsigned char>(head[26]);
    if (head.size() < packet + 16 || head.compare(packet, 7, "\x01vorbis") != 0) {
        why = "it is no Ogg Vorbis sound";
        return false;
    }
    out.channels = static_cast<unsigned char>(head[packet + 11]);
    out.rate = static_cast<uint32_t>(Little(head, packet + 12, 4));
    // The last page's granule position is the number of samples per channel in the stream.
    std::size_t last = tail.rfind("OggS");
    // A page needs 14 bytes here to hold its granule position, and a version byte of 0. The last >
    // 0 test keeps last - 1 from wrapping round.
    while (last != std::string::npos && last > 0 && (last + 14 > tail.size() || tail[last + 4] != '\0'))
        last = tail.rfind("OggS", last - 1);  // "OggS" inside the sound data, not a page
    if (last == std::string::npos || last + 14 > tail.size() || out.rate == 0) {
        why = "its last page cannot be found";
        return false;
    }
    // 480000 samples at 48000 Hz give 10 s. A position of all 0xFF bytes becomes a huge length,
    // which SoundLimits refuses.
    out.seconds = static_cast<double>(Little(tail, last + 6, 8)) / out.rate;
    return true;
}

std::string MediaHeader::PictureProblem(const std::string& path) {
    std::string head;
    if (std::string why = ReadEnds(path, head, nullptr); !why.empty()) return why;
    Picture picture;
    std::string why;
    if (!ReadPng(head, picture, why)) return why;
    // Both ends are checked: a side of 4096 passes, while 0 and 4097 are refused.
    if (picture.width == 0 || picture.height == 0 || picture.width > kMaxPictureSide ||
        picture.height > kMaxPictureSide)
        return fmt::format("it declares {0} x {1} pixels; a side may be 1 to {2}", picture.width,
                           picture.height, kMaxPictureSide);
    return "";
}

std::string MediaHeader::SoundProblem(const std::string& path) {
    std::string head, tail;
    if (std::string why = ReadEnds(path, head, &tail); !why.empty()) return why;
    Sound sound;
    std::string why;
    // The extension alone picks the reader, and anything but exactly ".ogg" is read as WAV, so Ogg
    // data named .wav is refused.
    const bool ogg = std::filesystem::path(path).extension() == ".ogg";
    if (!(ogg ? ReadOgg(head, tail, sound, why) : ReadWav(head, sound, why))) return why;
    return SoundLimits(sound);
}

}  // namespace engine
