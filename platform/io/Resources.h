#pragma once
// Content loaded by resource path: relative to assets/resources/, with '/' separators and without
// the extension, which is found by itself (sprites .png; sounds .ogg, .wav; text .txt, .json,
// .csv). A path that already names a file of its kind works too. Script text turns into resource
// paths, so absolute paths, backslashes and ".." segments are refused, and so is a file that a
// symbolic link places outside the folder; only regular files are read. Results are cached by path.
#include <memory>
#include <string>

namespace engine {

class AudioClip;
class Sprite;

class Resources {
public:
    // The whole image as a sprite (100 pixels per unit), from the host's texture loader.
    // Null with a warning when refused, missing or unreadable; likewise below.
    static std::shared_ptr<Sprite> LoadSprite(const std::string& path);
    // As LoadSprite, but null without a word when no picture exists at the path: for content
    // that names pictures which may be absent on purpose (the story's "none" and "null").
    static std::shared_ptr<Sprite> TryLoadSprite(const std::string& path);
    // A sound from the host's audio backend.
    static std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path);
    // The file's bytes; false (out untouched) when refused or missing.
    static bool LoadText(const std::string& path, std::string& out);

    // The resource folder; JIANGHU_ASSETS/resources unless a test points it elsewhere.
    // Changing it clears the cache.
    static void SetRoot(const std::string& folder);
    static const std::string& root();
    // The root joined with a resource path (extension included).
    static std::string FullPath(const std::string& resourcePath);
    // Forgets every cached result (hosts call it when their textures and sounds go away).
    static void ClearCache();
};

}  // namespace engine
