// Feeds arbitrary bytes to the picture and sound header readers, which see every file before a
// decoder does: the first byte splits the rest into the file's head and its tail (for Ogg).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/io/MediaHeader.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t split = bytes.size() * data[0] / 255;
    const std::string head = bytes.substr(0, split);
    const std::string tail = bytes.substr(split);
    std::string why;
    MediaHeader::Picture picture;
    MediaHeader::ReadPng(bytes, picture, why);
    MediaHeader::Sound sound;
    if (MediaHeader::ReadWav(bytes, sound, why) && !(sound.seconds >= 0)) __builtin_trap();
    sound = {};
    if (MediaHeader::ReadOgg(head, tail, sound, why) && !(sound.seconds >= 0)) __builtin_trap();
    return 0;
}
